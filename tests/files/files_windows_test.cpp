// The file layer on Windows: names are looked up in the directory's own
// handle (so DOS's device names are names of files there, and a directory
// renamed meanwhile keeps its files), listings of any length, names outside
// the Basic Multilingual Plane, and files with more than one name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
// Windows' own ReplaceFile is a macro of windows.h.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "files/append.h"
#include "files/directory.h"
#include "files/faults.h"
#include "files/probes.h"
#include "files/replace.h"
#include "files/text_file.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"
#include "system/wide_windows.h"

namespace {

using ::testing::HasSubstr;

Directory openDirectory(const std::string& path) {
  Directory dir;
  EXPECT_EQ(OpenDirectory(path, path, dir), 0) << path;
  return dir;
}

void writeWide(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << NarrowText(path);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// The directory's entries as Windows lists them, in the system's bytes.
std::vector<std::string> wideEntries(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW((WideText(dir) + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(NarrowText(name));
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

TEST(WindowsFiles, DeviceNamesAreNamesOfTheDirectory) {
  TempDir temp;
  Directory dir = openDirectory(temp.path);
  for (const char* name : {"CON", "NUL", "AUX", "PRN", "COM1", "LPT1", "CONIN$", "nul.txt"}) {
    RunFiles([&] { EXPECT_FALSE(FileExists(dir, name)) << name; });
    EXPECT_EQ(RunFiles([&] { ReadTextFile(dir, name); }), 2) << name;
    EXPECT_THAT(ScreenDump(), HasSubstr(Report(2, "open of " + temp.path + name)));
  }
  CloseDirectory(dir);
}

TEST(WindowsFiles, ADirectoryRenamedWhileOpenKeepsItsFiles) {
  TempDir temp;
  ASSERT_TRUE(CreateDirectoryW(WideText(temp / "LORD").c_str(), nullptr));
  WriteBytes(temp / "LORD/3RDPARTY.DAT", "; modules\r\n");
  Directory dir = openDirectory(temp / "LORD/");
  // Others are not kept from renaming it while the program holds it. (Wine
  // renames nothing relative to a directory renamed meanwhile, nor tells
  // its new path: replacements are not asked here.)
  ASSERT_TRUE(MoveFileW(WideText(temp / "LORD").c_str(), WideText(temp / "MOVED").c_str())) << GetLastError();
  ASSERT_TRUE(CreateDirectoryW(WideText(temp / "LORD").c_str(), nullptr));
  EXPECT_EQ(RunFiles([&] {
              EXPECT_TRUE(FileExists(dir, "3rdparty.dat"));
              AppendFile registry = OpenForAppend(dir, "3rdparty.dat");
              AppendLine(registry, "QG\\GLIX.EXE *");
              EXPECT_TRUE(CloseAppend(registry));
              TextFile read = ReadTextFile(dir, "3RDPARTY.DAT");
              EXPECT_EQ(ReadTextLine(read), "; modules");
              EXPECT_EQ(ReadTextLine(read), "QG\\GLIX.EXE *");
              EXPECT_TRUE(TextEnded(read));
            }),
            -1)
      << ScreenDump();
  EXPECT_EQ(ReadBytes(temp / "MOVED/3RDPARTY.DAT"), "; modules\r\nQG\\GLIX.EXE *\r\n");
  EXPECT_TRUE(Entries(temp / "LORD").empty());
  CloseDirectory(dir);
}

TEST(WindowsFiles, ListingsLongerThanOneCallGives) {
  TempDir temp;
  // Far more than the 64 KiB one listing call is given.
  const std::string stem(120, 'n');
  for (int i = 0; i < 800; ++i) WriteBytes(temp / (stem + std::to_string(i) + ".DAT"), "x");
  WriteBytes(temp / "LAST.DAT", "line\r\n");
  Directory dir = openDirectory(temp.path);
  // The report names the file by its own name: it was found in the listing.
  const struct {
    std::string asked, own;
  } names[] = {{"last.dat", "LAST.DAT"}, {stem + "799.dat", stem + "799.DAT"}, {stem + "0.dat", stem + "0.DAT"}};
  for (const auto& name : names) {
    EXPECT_EQ(RunFiles([&] {
                InjectFileFault("read", 1, FileFaultAction::Fail, EIO);
                ReadTextFile(dir, name.asked);
              }),
              30);
    // The report's rows run together: the name is longer than one.
    std::string report = ScreenDump();
    std::erase(report, '\n');
    EXPECT_THAT(report, HasSubstr(Report(30, "read of " + temp.path + name.own)));
  }
  CloseDirectory(dir);
}

TEST(WindowsFiles, NamesOutsideTheBasicPlane) {
  TempDir temp;
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a pair of surrogates in UTF-16
  writeWide(WideText(temp.path + clef + ".TXT"), "bar\r\n");
  Directory dir = openDirectory(temp.path);
  EXPECT_EQ(RunFiles([&] {
              EXPECT_TRUE(FileExists(dir, clef + ".txt"));
              TextFile file = ReadTextFile(dir, clef + ".txt");
              EXPECT_EQ(file.name, clef + ".TXT");
              EXPECT_EQ(ReadTextLine(file), "bar");
              ReplaceFile(dir, clef + ".txt", "BAR.TMP", "new\r\n");
            }),
            -1)
      << ScreenDump();
  CloseDirectory(dir);
  EXPECT_EQ(wideEntries(temp.path), std::vector<std::string>{clef + ".TXT"});
}

TEST(WindowsFiles, AFileWithTwoNamesOfTheDirectorysOwnerMayChange) {
  TempDir temp;
  WriteBytes(temp / "3RDPARTY.DAT", "; modules\r\n");
  ASSERT_TRUE(CreateHardLinkW(WideText(temp / "COPY.DAT").c_str(), WideText(temp / "3RDPARTY.DAT").c_str(), nullptr));
  Directory dir = openDirectory(temp.path);
  EXPECT_EQ(RunFiles([&] {
              AppendFile registry = OpenForAppend(dir, "3RDPARTY.DAT");
              AppendLine(registry, "QG\\GLIX.EXE *");
              EXPECT_TRUE(CloseAppend(registry));
            }),
            -1)
      << ScreenDump();
  EXPECT_EQ(ReadBytes(temp / "COPY.DAT"), "; modules\r\nQG\\GLIX.EXE *\r\n");
  CloseDirectory(dir);
}

// A rename refused while another program holds a file (5 for the old file
// held open, whatever its sharing; 32 and 33 for a sharing or lock
// violation) is tried again within the lock's bound, for a replace and for
// a file made anew alike. Refused all the while, the run stops with that
// number and says the file was held, having changed nothing.
TEST(WindowsFiles, RenamesRefusedWhileAFileIsHeldAreWaitedOut) {
  for (const int number : {5, 32, 33}) {
    for (const bool existing : {true, false}) {
      for (const int times : {3, 1000000}) {
        const std::string label = std::to_string(number) + (existing ? " over bar.txt" : " making bar.txt") +
                                  (times == 3 ? ", a few times" : ", all the while");
        TempDir temp;
        if (existing) WriteBytes(temp / "bar.txt", "old\r\n");
        Directory dir = openDirectory(temp.path);
        const int code = RunFiles([&] {
          InjectFileFault("rename", 1, FileFaultAction::FailSystem, number, times);
          ReplaceFile(dir, "bar.txt", "BAR1.BAK", "new\r\n");
        });
        std::string screen = ScreenDump();  // the report as one line
        screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
        if (times == 3) {
          EXPECT_EQ(code, -1) << label << "\n" << screen;
          EXPECT_EQ(ReadBytes(temp / "bar.txt"), "new\r\n") << label;
        } else {
          EXPECT_EQ(code, number) << label;
          EXPECT_THAT(screen, HasSubstr(Report(number, "rename of " + temp / "BAR1.BAK (" + temp / "bar.txt" +
                                                           " held by another program all the while)")))
              << label << "\n"
              << screen;
          EXPECT_EQ(ReadBytes(temp / "bar.txt"), existing ? "old\r\n" : "<missing>") << label;
        }
        EXPECT_FALSE(PathExists(temp / "BAR1.BAK")) << label;
        CloseDirectory(dir);
      }
    }
  }
}

}  // namespace
