// The walker on Windows, step by step through handles: a way to a directory
// and to a file, "." and "..", a way above the directory it began from, and
// its failures as DOS numbers them. Its judging of links and owners is the
// table test's (tests/files), over a fake of these calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "files/walk_os.h"
#include "support/file_fixtures.h"
#include "system/wide_windows.h"

namespace {

// The file's volume and number, as Windows tells files apart.
std::pair<DWORD, ULONGLONG> idOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(handle, &info));
  return {info.dwVolumeSerialNumber, (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::pair<DWORD, ULONGLONG> idOfPath(const std::string& path) {
  HANDLE handle = CreateFileW(WideText(path).c_str(), FILE_READ_ATTRIBUTES, 7, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
  const auto id = idOf(handle);
  CloseHandle(handle);
  return id;
}

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

TEST(WindowsWalk, WaysEndInHandlesOfWhatTheyName) {
  TempDir temp;
  ASSERT_TRUE(CreateDirectoryW(WideText(temp / "a").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(WideText(temp / "a\\b").c_str(), nullptr));
  HANDLE file = CreateFileW(WideText(temp / "a\\f.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  WayEnd end;
  ASSERT_EQ(WalkWay(-1, "", temp / "a\\.\\b\\..\\b", WayTo::Directory, false, end), 0);
  EXPECT_EQ(idOf(handleOf(end.handle)), idOfPath(temp / "a\\b"));
  EXPECT_EQ(end.links, 0);
  CloseWayEnd(end);

  ASSERT_EQ(WalkWay(-1, "", temp / "a/f.txt", WayTo::File, false, end), 0);
  EXPECT_EQ(idOf(handleOf(end.handle)), idOfPath(temp / "a\\f.txt"));
  EXPECT_EQ(idOf(handleOf(end.parent)), idOfPath(temp / "a"));
  EXPECT_EQ(end.leaf, "f.txt");
  EXPECT_EQ(end.parentShown.substr(end.parentShown.size() - 3), "\\a\\");
  CloseWayEnd(end);

  // From a held directory, ".." goes above where the way began.
  WayEnd base;
  ASSERT_EQ(WalkWay(-1, "", temp / "a\\b", WayTo::Directory, false, base), 0);
  ASSERT_EQ(WalkWay(base.handle, "b\\", "..\\f.txt", WayTo::File, false, end), 0);
  EXPECT_EQ(idOf(handleOf(end.handle)), idOfPath(temp / "a\\f.txt"));
  EXPECT_EQ(end.leaf, "f.txt");
  CloseWayEnd(end);
  CloseWayEnd(base);
}

TEST(WindowsWalk, FailedStepsAsDosNumbersThem) {
  TempDir temp;
  HANDLE file = CreateFileW(WideText(temp / "f.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const struct {
    const char* path;
    WayTo to;
    int error;
  } cases[] = {
      {"none", WayTo::File, 2},       {"none", WayTo::Directory, 3},   {"none\\f.txt", WayTo::File, 2},
      {"f.txt", WayTo::Directory, 3}, {"f.txt\\more", WayTo::File, 3},
  };
  for (const auto& c : cases) {
    WayEnd end;
    EXPECT_EQ(WalkWay(-1, "", temp / c.path, c.to, true, end), c.error) << c.path;
    EXPECT_EQ(end.handle, -1) << c.path;
    CloseWayEnd(end);
  }
}

}  // namespace
