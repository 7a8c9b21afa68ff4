// ntdll's file calls, found with GetProcAddress: mingw-w64's libntdll lacks
// some of them, and a missing one should fail a call, not the program's start.
#include "system/ntdll_windows.h"

#include <cstring>
#include <vector>

namespace {

using CreateFileCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                        ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using FileInformationCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, int);
using DirectoryCall = NTSTATUS(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG, int, BOOLEAN,
                                       PUNICODE_STRING, BOOLEAN);
using ObjectCall = NTSTATUS(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
using ErrorCall = ULONG(NTAPI*)(NTSTATUS);
using UpcaseCall = WCHAR(NTAPI*)(WCHAR);

// Each pointer stays null where ntdll lacks that export, and each function below tests only the
// pointer it needs, so one missing call leaves the others working.
struct Calls {
  CreateFileCall createFile = nullptr;
  FileInformationCall queryInformation = nullptr;
  FileInformationCall setInformation = nullptr;
  FileInformationCall queryVolume = nullptr;
  DirectoryCall queryDirectory = nullptr;
  ObjectCall queryObject = nullptr;
  ErrorCall dosError = nullptr;
  UpcaseCall upcase = nullptr;
};

template <typename Call>
Call find(HMODULE ntdll, const char* name) {
  return ntdll ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(ntdll, name))) : nullptr;
}

// The lookup runs once, at the first call from any thread: C++ makes the others wait until the
// static is built. GetModuleHandleW adds no reference to ntdll, so there is nothing to release.
const Calls& calls() {
  static const Calls found = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    Calls c;
    c.createFile = find<CreateFileCall>(ntdll, "NtCreateFile");
    c.queryInformation = find<FileInformationCall>(ntdll, "NtQueryInformationFile");
    c.setInformation = find<FileInformationCall>(ntdll, "NtSetInformationFile");
    c.queryVolume = find<FileInformationCall>(ntdll, "NtQueryVolumeInformationFile");
    c.queryDirectory = find<DirectoryCall>(ntdll, "NtQueryDirectoryFile");
    c.queryObject = find<ObjectCall>(ntdll, "NtQueryObject");
    c.dosError = find<ErrorCall>(ntdll, "RtlNtStatusToDosError");
    c.upcase = find<UpcaseCall>(ntdll, "RtlUpcaseUnicodeChar");
    return c;
  }();
  return found;
}

// The result borrows the text's characters without copying or terminating them, so the text must
// outlive it. Length counts bytes in 16 bits.
UNICODE_STRING unicodeOf(std::wstring_view text) {
  UNICODE_STRING u;
  u.Buffer = const_cast<PWSTR>(text.data());
  u.Length = u.MaximumLength = static_cast<USHORT>(text.size() * sizeof(wchar_t));
  return u;
}

}  // namespace

namespace nt {

NTSTATUS Open(HANDLE& handle, HANDLE root, std::wstring_view name, ACCESS_MASK access, ULONG share, ULONG disposition,
              ULONG options, ULONG attributes) {
  handle = INVALID_HANDLE_VALUE;
  if (!calls().createFile) return NotImplemented;
  // 32767 characters make 65534 bytes, the most a UNICODE_STRING can hold in whole characters;
  // 32768 would make 65536 and wrap to a length of 0.
  if (name.size() > 32767) return ObjectNameInvalid;
  UNICODE_STRING text = unicodeOf(name);
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE opened = nullptr;
  const NTSTATUS status =
      calls().createFile(&opened, access, &object, &io, nullptr, attributes, share, disposition, options, nullptr, 0);
  // Errors and warnings are negative as NTSTATUS, so zero and the informational codes count as
  // opened. On failure the caller keeps INVALID_HANDLE_VALUE, not null.
  if (status >= 0) handle = opened;
  return status;
}

NTSTATUS QueryInformation(HANDLE handle, void* buffer, ULONG size, int infoClass) {
  if (!calls().queryInformation) return NotImplemented;
  // The call requires this block, but its byte count is dropped: callers learn only the status and
  // what the buffer holds.
  IO_STATUS_BLOCK io{};
  return calls().queryInformation(handle, &io, buffer, size, infoClass);
}

NTSTATUS SetInformation(HANDLE handle, const void* buffer, ULONG size, int infoClass) {
  if (!calls().setInformation) return NotImplemented;
  IO_STATUS_BLOCK io{};
  return calls().setInformation(handle, &io, const_cast<void*>(buffer), size, infoClass);
}

NTSTATUS QueryVolumeInformation(HANDLE handle, void* buffer, ULONG size, int infoClass) {
  if (!calls().queryVolume) return NotImplemented;
  IO_STATUS_BLOCK io{};
  return calls().queryVolume(handle, &io, buffer, size, infoClass);
}

NTSTATUS QueryDirectory(HANDLE handle, void* buffer, ULONG size, int infoClass, bool restart) {
  if (!calls().queryDirectory) return NotImplemented;
  IO_STATUS_BLOCK io{};
  // With no event or completion routine given, and io living on this stack frame, the handle
  // should be one opened for synchronous I/O. FALSE asks for as many entries as fit, not just one,
  // and the null pattern filters none out.
  return calls().queryDirectory(handle, nullptr, nullptr, nullptr, &io, buffer, size, infoClass, FALSE, nullptr,
                                restart ? TRUE : FALSE);
}

NTSTATUS ObjectName(HANDLE handle, std::wstring& name) {
  name.clear();
  if (!calls().queryObject) return NotImplemented;
  constexpr int ObjectNameClass = 1;
  std::vector<unsigned char> buffer(1024);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status =
        calls().queryObject(handle, ObjectNameClass, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    // Every retry enlarges the buffer, to the size asked for or else to double: needed 1500 gives
    // 1500, needed 0 gives 2048. From 70000 bytes on, the status, negative in both cases, is
    // returned instead, so the loop ends.
    if ((status == BufferOverflow || status == InfoLengthMismatch) && buffer.size() < 70000) {
      buffer.resize(needed > buffer.size() ? needed : buffer.size() * 2);
      continue;
    }
    if (status < 0) return status;
    const auto* text = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
    // Length is in bytes. An object without a name has a null Buffer and gives Success with an
    // empty name, so callers must check for that too.
    if (text->Buffer) name.assign(text->Buffer, text->Length / sizeof(wchar_t));
    return Success;
  }
}

NTSTATUS Rename(HANDLE handle, HANDLE root, std::wstring_view name, bool replace) {
  const std::size_t bytes = name.size() * sizeof(wchar_t);
  // The name follows the fixed fields in one block: "new.txt" adds 14 bytes. FileNameLength marks
  // its end, so no terminator is needed.
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFORMATION) + bytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  rename->ReplaceIfExists = replace ? TRUE : FALSE;
  rename->RootDirectory = root;
  rename->FileNameLength = static_cast<ULONG>(bytes);
  std::memcpy(rename->FileName, name.data(), bytes);
  return SetInformation(handle, buffer.data(), static_cast<ULONG>(buffer.size()), FileRenameInformation);
}

ULONG Win32ErrorOf(NTSTATUS status) {
  // Without the system's table, every failure becomes the same general error.
  if (!calls().dosError) return status < 0 ? ERROR_GEN_FAILURE : ERROR_SUCCESS;
  return calls().dosError(status);
}

wchar_t Upcase(wchar_t ch) {
  if (calls().upcase) return calls().upcase(ch);
  // The fallback raises only a to z: 'b' becomes 'B', while 'é' stays as it is.
  return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

}  // namespace nt
