// Calls newer than Windows XP, looked up when the program runs, and their
// XP counterparts.
#include "system/xp_windows.h"

#include <atomic>

#include "system/ntdll_windows.h"

namespace {

template <typename Call>
Call kernel32Call(const char* name) {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(kernel32, name))) : nullptr;
}

bool startsWith(std::wstring_view text, std::wstring_view start) {
  return text.size() >= start.size() && CompareOrdinalIgnoringCase(text.substr(0, start.size()), start) == 0;
}

}  // namespace

int CompareOrdinalIgnoringCase(std::wstring_view a, std::wstring_view b) {
  using Compare = int(WINAPI*)(LPCWCH, int, LPCWCH, int, BOOL);
  static const Compare system = kernel32Call<Compare>("CompareStringOrdinal");
  if (!system) return xp::CompareOrdinalIgnoringCase(a, b);
  const int result = system(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
  return result == CSTR_LESS_THAN ? -1 : result == CSTR_GREATER_THAN ? 1 : 0;
}

bool VolumeFeaturesOf(HANDLE file, DWORD& features) {
  features = 0;
  using Volume = BOOL(WINAPI*)(HANDLE, LPWSTR, DWORD, LPDWORD, LPDWORD, LPDWORD, LPWSTR, DWORD);
  static const Volume system = kernel32Call<Volume>("GetVolumeInformationByHandleW");
  if (!system) return xp::VolumeFeaturesOf(file, features);
  return system(file, nullptr, 0, nullptr, nullptr, &features, nullptr, 0) != 0;
}

bool FullPathOf(HANDLE file, std::wstring& path) {
  path.clear();
  using Final = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  static const Final system = kernel32Call<Final>("GetFinalPathNameByHandleW");
  if (!system) return xp::FullPathOf(file, path);
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    // Normalized names, with the volume's drive letter.
    const DWORD length = system(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (length == 0) return false;
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.assign(length + 1, L'\0');
  }
  if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0)
    path = L"\\\\" + buffer.substr(8);
  else if (buffer.rfind(L"\\\\?\\", 0) == 0)
    path = buffer.substr(4);
  else
    path = buffer;
  return true;
}

namespace xp {

int CompareOrdinalIgnoringCase(std::wstring_view a, std::wstring_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<std::uint16_t>(nt::Upcase(a[i])), y = static_cast<std::uint16_t>(nt::Upcase(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool VolumeFeaturesOf(HANDLE file, DWORD& features) {
  features = 0;
  std::wstring path;
  if (!xp::FullPathOf(file, path)) return false;
  std::wstring root(path.size() + 2, L'\0');
  if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) return false;
  return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &features, nullptr, 0) != 0;
}

std::vector<DriveDevice> DriveDevices() {
  std::vector<DriveDevice> drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(present & (1u << i))) continue;
    const wchar_t name[] = {static_cast<wchar_t>(L'A' + i), L':', L'\0'};
    std::wstring target(1024, L'\0');
    const DWORD length = QueryDosDeviceW(name, target.data(), static_cast<DWORD>(target.size()));
    // The first of the names the letter stands for is the one in use.
    if (length == 0) continue;
    target.resize(wcslen(target.c_str()));
    drives.push_back({name[0], target});
  }
  return drives;
}

bool DosPathOf(std::wstring_view objectPath, const std::vector<DriveDevice>& drives, std::wstring& path) {
  path.clear();
  // The device of the longest drive that holds the path, whole steps alone
  // (\Device\HarddiskVolume1 does not hold \Device\HarddiskVolume10).
  // A SUBST drive stands for a DOS path ("\??\C:\LORD"), which no name the
  // object manager gives a file starts with.
  const DriveDevice* best = nullptr;
  for (const DriveDevice& drive : drives) {
    const std::wstring_view device = drive.device;
    if (device.empty() || startsWith(device, L"\\??\\") || !startsWith(objectPath, device)) continue;
    if (objectPath.size() > device.size() && objectPath[device.size()] != L'\\' && device.back() != L'\\') continue;
    if (!best || device.size() > best->device.size()) best = &drive;
  }
  if (best) {
    std::wstring_view rest = objectPath.substr(best->device.size());
    path.assign(1, best->letter);
    path += L":";
    if (rest.empty() || rest[0] != L'\\') path += L"\\";
    path += rest;
    return true;
  }
  for (std::wstring_view dos :
       {std::wstring_view(L"\\??\\"), std::wstring_view(L"\\DosDevices\\"), std::wstring_view(L"\\GLOBAL??\\")}) {
    if (!startsWith(objectPath, dos)) continue;
    std::wstring_view rest = objectPath.substr(dos.size());
    if (startsWith(rest, L"UNC\\")) {
      path = L"\\\\" + std::wstring(rest.substr(4));
      return true;
    }
    if (rest.size() >= 2 && rest[1] == L':') {
      path = rest;
      if (path.size() == 2) path += L"\\";
      return true;
    }
    return false;
  }
  // Shares not mapped to a letter, through the network's redirectors.
  for (std::wstring_view network :
       {std::wstring_view(L"\\Device\\Mup\\"), std::wstring_view(L"\\Device\\LanmanRedirector\\")}) {
    if (!startsWith(objectPath, network)) continue;
    std::wstring_view rest = objectPath.substr(network.size());
    // A drive's connection (";Z:0000000000012345\server\share") not found
    // above is cut down to the share it names.
    if (!rest.empty() && rest[0] == L';') {
      const std::size_t cut = rest.find(L'\\');
      if (cut == std::wstring_view::npos) return false;
      rest = rest.substr(cut + 1);
    }
    if (rest.empty()) return false;
    path = L"\\\\" + std::wstring(rest);
    return true;
  }
  return false;
}

bool FullPathOf(HANDLE file, std::wstring& path) {
  path.clear();
  std::wstring name;
  if (nt::ObjectName(file, name) < 0 || name.empty()) return false;
  return DosPathOf(name, DriveDevices(), path);
}

std::uint64_t ExtendTicks(std::uint64_t& state, std::uint32_t now) {
  std::uint64_t wraps = state >> 32;
  if (now < static_cast<std::uint32_t>(state)) ++wraps;
  state = (wraps << 32) | now;
  return state;
}

std::uint64_t TickCount64() {
  static std::atomic<std::uint64_t> state{0};
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
  std::uint64_t seen = state.load();
  for (;;) {
    std::uint64_t next = seen;
    const std::uint64_t ticks = ExtendTicks(next, GetTickCount());
    // The count is read after the state it extends (again after a failed
    // exchange), so no other thread's later count is taken for a wrap.
    if (next == seen || state.compare_exchange_weak(seen, next)) return ticks;
  }
}

}  // namespace xp

#if defined(__i386__)
namespace {

// The static libwinpthread of the posix-thread runtime imports
// GetTickCount64, which XP's kernel32 lacks, so that the program would not
// start there. Its calls go through the import's slot, which the 32-bit
// program (the one for XP) defines here instead: the system's
// GetTickCount64 where there is one, else the count from GetTickCount.
ULONGLONG WINAPI tickCount64() {
  using Tick = ULONGLONG(WINAPI*)();
  if (const Tick system = kernel32Call<Tick>("GetTickCount64")) return system();
  return xp::TickCount64();
}

}  // namespace

extern "C" {
extern ULONGLONG(WINAPI* const glixTickCount64Import)() __asm__("__imp__GetTickCount64@0");
ULONGLONG(WINAPI* const glixTickCount64Import)() = tickCount64;
}
#endif
