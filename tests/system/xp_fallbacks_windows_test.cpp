// What the program does on Windows XP in place of the calls XP lacks, each
// compared with the newer call itself where the tests run.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/file_fixtures.h"
#include "system/wide_windows.h"
#include "system/xp_windows.h"

namespace {

// Looks the function up at run time, so the tests also load on a Windows whose kernel32.dll has no
// such export. GetProcAddress gives null for an unknown name, so a caller has to check the result
// before calling through it. GetModuleHandleW takes no reference on the library, so there is
// nothing to release.
template <typename Call>
Call systemCall(const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Leaves only the order, so a fallback that returns any negative or positive number still compares
// equal to -1 or 1.
int sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

TEST(XpFallbacks, OrdinalComparisonIgnoringCaseAsTheSystemsOwn) {
  using Compare = int(WINAPI*)(LPCWCH, int, LPCWCH, int, BOOL);
  const Compare system = systemCall<Compare>("CompareStringOrdinal");
  ASSERT_NE(system, nullptr) << "the tests need a Windows that has CompareStringOrdinal";
  // Letters of several scripts, the units between the upper- and lower-case
  // ASCII letters (ordered by the upper case), lengths, surrogates.
  // clang-format off
  const std::wstring texts[] = {
      L"", L"a", L"A", L"abc", L"ABD", L"ab",
      L"_", L"[", L"`", L"{",
      L"\u00e4", L"\u00c4", L"\u00df", L"SS",
      L"\u03c3", L"\u03a3", L"\u03c2",
      L"\u0131", L"I", L"\u0130", L"i",
      L"\u0430", L"\u0410", L"\u01c4", L"\u01c5", L"\u01c6", L"\uff41", L"\uff21",
      L"\U0001d11e", L"\xd801\xdc28", L"\xd801\xdc00",
      L"qg\\glix.exe", L"QG\\GLIX.EXE"};
  // clang-format on
  for (const std::wstring& a : texts) {
    // Each ordered pair is tried, a text with itself included, so swapped arguments must give the
    // opposite sign. "_" (0x5F) against "a" shows why the case folded to matters: upper case "A"
    // (0x41) sorts before "_", lower case "a" (0x61) after it.
    for (const std::wstring& b : texts) {
      // CompareStringOrdinal returns 1, 2 or 3 for less, equal and greater; less 2, that is -1, 0
      // or 1. A failed call returns 0 and gives -2, which sign() never returns, so it cannot pass
      // as an order.
      const int expected = system(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) - 2;
      EXPECT_EQ(sign(xp::CompareOrdinalIgnoringCase(a, b)), expected)
          << "\"" << NarrowText(a) << "\" and \"" << NarrowText(b) << "\"";
    }
  }
}

TEST(XpFallbacks, ObjectPathsAsDosPaths) {
  // One device name begins another on purpose: matched as bare text, HarddiskVolume1 would also
  // fit HarddiskVolume10\LORD. A device has to match up to a backslash or the end of the path,
  // which is why HarddiskVolume100 has no drive here.
  const std::vector<xp::DriveDevice> drives = {{L'C', L"\\Device\\HarddiskVolume1"},
                                               {L'D', L"\\Device\\HarddiskVolume10"},
                                               {L'E', L"\\Device\\CdRom0"},
                                               {L'S', L"\\??\\C:\\LORD"},  // a SUBST drive
                                               {L'Z', L"\\Device\\LanmanRedirector\\;Z:0000000000012345\\bbs\\doors"}};
  struct Case {
    const wchar_t* objectPath;
    const wchar_t* dosPath;  // nullptr: none
  };
  // A device alone gives the drive's root, with its backslash. A redirector path whose ;Z: part is
  // in the table becomes that drive; ;Y: is not in it, so that part is dropped and the rest
  // becomes \\bbs\games\LORD.
  const Case cases[] = {
      {L"\\Device\\HarddiskVolume1\\LORD\\QG", L"C:\\LORD\\QG"},
      {L"\\device\\harddiskvolume1\\LORD", L"C:\\LORD"},
      {L"\\Device\\HarddiskVolume1", L"C:\\"},
      {L"\\Device\\HarddiskVolume1\\", L"C:\\"},
      {L"\\Device\\HarddiskVolume10\\LORD", L"D:\\LORD"},
      {L"\\Device\\HarddiskVolume100\\LORD", nullptr},
      {L"\\Device\\CdRom0\\GAMES", L"E:\\GAMES"},
      {L"\\??\\C:\\LORD\\QG", L"C:\\LORD\\QG"},
      {L"\\??\\Z:", L"Z:\\"},
      {L"\\??\\UNC\\bbs\\doors\\LORD", L"\\\\bbs\\doors\\LORD"},
      {L"\\DosDevices\\C:\\LORD", L"C:\\LORD"},
      {L"\\Device\\LanmanRedirector\\;Z:0000000000012345\\bbs\\doors\\LORD", L"Z:\\LORD"},
      {L"\\Device\\LanmanRedirector\\;Y:0000000000012345\\bbs\\games\\LORD", L"\\\\bbs\\games\\LORD"},
      {L"\\Device\\LanmanRedirector\\bbs\\games\\LORD", L"\\\\bbs\\games\\LORD"},
      {L"\\Device\\Mup\\bbs\\games\\LORD", L"\\\\bbs\\games\\LORD"},
      {L"\\Device\\Mup\\", nullptr},
      {L"\\Device\\Floppy0\\LORD", nullptr},
      {L"", nullptr},
  };
  for (const Case& c : cases) {
    std::wstring path;
    const bool found = xp::DosPathOf(c.objectPath, drives, path);
    EXPECT_EQ(found, c.dosPath != nullptr) << NarrowText(c.objectPath);
    // Guards the nullptr of a case without a path, which must not be made into a string; a wrong
    // answer was already reported by the line before.
    if (c.dosPath && found) {
      EXPECT_EQ(NarrowText(path), NarrowText(c.dosPath)) << NarrowText(c.objectPath);
    }
  }
}

// A directory and a file in it, each held open as the file layer holds them.
struct Opened {
  // Destroyed after the destructor's body has run, so both handles are closed before the directory
  // object goes.
  TempDir dir;
  HANDLE handles[2];
  Opened() {
    WriteBytes(dir / "GLIX.DAT", "x");
    const std::wstring root = WideText(dir.path);
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
    handles[0] = CreateFileW(root.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The name is appended with no separator, so dir.path has to end in one.
    handles[1] =
        CreateFileW((root + L"GLIX.DAT").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~Opened() {
    for (HANDLE handle : handles) CloseHandle(handle);
  }
};

TEST(XpFallbacks, FullPathsAsTheSystemGivesThem) {
  Opened opened;
  for (HANDLE handle : opened.handles) {
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    std::wstring system, fallback;
    ASSERT_TRUE(FullPathOf(handle, system));
    ASSERT_TRUE(xp::FullPathOf(handle, fallback));
    EXPECT_EQ(NarrowText(fallback), NarrowText(system));
    EXPECT_EQ(system.find(L"\\\\?\\"), std::wstring::npos) << NarrowText(system);
  }
}

TEST(XpFallbacks, VolumeFeaturesAsTheSystemGivesThem) {
  Opened opened;
  for (HANDLE handle : opened.handles) {
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD system = 0, fallback = 0;
    ASSERT_TRUE(VolumeFeaturesOf(handle, system));
    ASSERT_TRUE(xp::VolumeFeaturesOf(handle, fallback));
    EXPECT_EQ(fallback, system);
  }
}

TEST(XpFallbacks, TickCountWidenedAcrossItsWraps) {
  struct Case {
    // The last widened count, passed by reference and replaced with the new one on each call.
    std::uint64_t state;
    std::uint32_t now;
    std::uint64_t ticks;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 5, 5},
      {5, 5, 5},
      {0x00000000FFFFFFF0, 0xFFFFFFFF, 0x00000000FFFFFFFF},
      {0x00000000FFFFFFF0, 0x10, 0x0000000100000010},
      {0x0000000100000010, 0x20, 0x0000000100000020},
      {0x00000001FFFFFFFF, 0, 0x0000000200000000},
  };
  // A count lower than the state's low half means a wrap: after 0xFFFFFFF0, 0x10 carries one into
  // the high half and gives 0x100000010. An equal count, 5 after 5, is no wrap. Two wraps between
  // calls would look like one, so the state has to be refreshed at least once in 2^32 ms, about
  // 49.7 days.
  for (const Case& c : cases) {
    std::uint64_t state = c.state;
    EXPECT_EQ(xp::ExtendTicks(state, c.now), c.ticks) << c.state << " then " << c.now;
    EXPECT_EQ(state, c.ticks) << "the state after " << c.now;
  }
  // GetTickCount's count, widened (the subtractions count across a wrap).
  const DWORD before = GetTickCount();
  const std::uint64_t ticks = xp::TickCount64();
  const DWORD after = GetTickCount();
  // With before 0xFFFFFFF0, ticks 0x10 and after 0x18 the differences are 0x20 and 0x28, so the
  // order holds where a plain comparison of the counts would fail.
  EXPECT_LE(static_cast<DWORD>(ticks) - before, after - before);
  EXPECT_GE(xp::TickCount64(), ticks);
}

}  // namespace
