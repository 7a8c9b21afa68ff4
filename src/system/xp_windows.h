// Calls Windows has only since Vista, looked up when the program runs, with
// what the program does on Windows XP where they are missing (Windows only).
// The program is built for XP (_WIN32_WINNT 0x0501), so that no newer call
// can be imported by name; the XP ways are declared for the tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// CompareStringOrdinal ignoring case: below, at or above zero as a sorts
// before, with or after b.
int CompareOrdinalIgnoringCase(std::wstring_view a, std::wstring_view b);
// GetVolumeInformationByHandleW: the file system flags (FILE_NAMED_STREAMS,
// ...) of the volume holding the file of the handle.
bool VolumeFeaturesOf(HANDLE file, DWORD& features);
// GetFinalPathNameByHandleW: the full path of the handle's file or
// directory ("C:\...", "\\server\share\..."), every link resolved.
bool FullPathOf(HANDLE file, std::wstring& path);

namespace xp {

// Each unit in the system's upper case (RtlUpcaseUnicodeChar), then compared
// by number.
int CompareOrdinalIgnoringCase(std::wstring_view a, std::wstring_view b);
// The flags of the volume whose root holds the handle's path.
bool VolumeFeaturesOf(HANDLE file, DWORD& features);
// The object manager's name of the handle (NtQueryObject) as a DOS path.
// Names keep the case they were opened by.
bool FullPathOf(HANDLE file, std::wstring& path);

// A drive letter and the device it stands for (QueryDosDeviceW).
struct DriveDevice {
  wchar_t letter;
  std::wstring device;
};
std::vector<DriveDevice> DriveDevices();
// An object manager's path ("\Device\HarddiskVolume1\LORD", "\??\C:\LORD",
// "\Device\Mup\server\share") as a DOS path through the drives' devices.
bool DosPathOf(std::wstring_view objectPath, const std::vector<DriveDevice>& drives, std::wstring& path);

// GetTickCount64 from GetTickCount, whose count wraps every 49.7 days:
// state holds the last count seen and the wraps counted since.
std::uint64_t ExtendTicks(std::uint64_t& state, std::uint32_t now);
std::uint64_t TickCount64();

}  // namespace xp
