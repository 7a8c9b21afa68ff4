// ntdll's file calls, looked up when the program runs (Windows only). They
// open, rename and delete names relative to an open directory handle, which
// the Win32 calls of Windows XP cannot; every Windows NT has them.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <string>
#include <string_view>

namespace nt {

constexpr NTSTATUS Success = 0;
constexpr NTSTATUS NoMoreFiles = static_cast<NTSTATUS>(0x80000006);
constexpr NTSTATUS NotImplemented = static_cast<NTSTATUS>(0xC0000002);
constexpr NTSTATUS NoSuchFile = static_cast<NTSTATUS>(0xC000000F);
constexpr NTSTATUS ObjectNameInvalid = static_cast<NTSTATUS>(0xC0000033);
constexpr NTSTATUS ObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS ObjectPathNotFound = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS BufferOverflow = static_cast<NTSTATUS>(0x80000005);
constexpr NTSTATUS InfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

// The information classes used here (winternl.h names only some of them).
constexpr int FileAttributeTagClass = 35;
constexpr int FileDispositionExClass = 64;  // Windows 10 1607 on
constexpr int FileFsVolumeClass = 1;

struct FileAttributeTag {
  ULONG attributes;
  ULONG reparseTag;
};

// NtCreateFile of name, relative to root (an open directory, or an open file
// when name is empty: the same file opened anew) or, with no root, an
// object manager path. Names are looked up ignoring case, as Win32's are.
NTSTATUS Open(HANDLE& handle, HANDLE root, std::wstring_view name, ACCESS_MASK access, ULONG share, ULONG disposition,
              ULONG options, ULONG attributes = FILE_ATTRIBUTE_NORMAL);
NTSTATUS QueryInformation(HANDLE handle, void* buffer, ULONG size, int infoClass);
NTSTATUS SetInformation(HANDLE handle, const void* buffer, ULONG size, int infoClass);
NTSTATUS QueryVolumeInformation(HANDLE handle, void* buffer, ULONG size, int infoClass);
// The next entries of an open directory, from its first with restart.
NTSTATUS QueryDirectory(HANDLE handle, void* buffer, ULONG size, int infoClass, bool restart);
// The object manager's name of the handle's object (NtQueryObject).
NTSTATUS ObjectName(HANDLE handle, std::wstring& name);
// Renames the file of the handle (opened with DELETE access) to name in the
// directory root; a name starting with ':' names a stream of the same file.
NTSTATUS Rename(HANDLE handle, HANDLE root, std::wstring_view name, bool replace);
// The Win32 error number of a status (RtlNtStatusToDosError), which for file
// errors are DOS's own numbers.
ULONG Win32ErrorOf(NTSTATUS status);
// The character in the system's upper case, as names are compared.
wchar_t Upcase(wchar_t ch);

}  // namespace nt
