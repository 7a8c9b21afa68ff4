// The full path of an open directory.
#include <gtest/gtest.h>

#include <filesystem>
#ifdef _WIN32
#include <windows.h>
#endif

#include "files/directory.h"
#include "system/paths.h"

namespace fs = std::filesystem;

namespace {

// Wine's ntdll alone tells its version.
bool UnderWine() {
#ifdef _WIN32
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// Where an open directory is, as the command line's layouts are worked out
// on: its full path with every link and "." and ".." step resolved.
class DirectoryFullPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root =
        fs::temp_directory_path() / ("glix_paths_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "lord" / "qg");
    root = fs::canonical(root);
  }
  void TearDown() override { fs::remove_all(root); }
  std::string dir(const fs::path& p) { return p.string() + PathSeparator(); }
  // The full path of the directory opened by path, in the system's bytes.
  static std::string fullPath(const std::string& path) {
    Directory opened;
    if (OpenDirectory(path, path, opened) != 0) return "<not opened>";
    std::string full;
    const bool told = DirectoryFullPath(opened, full);
    CloseDirectory(opened);
    return told ? full : "<not told>";
  }
  fs::path root;
};

TEST_F(DirectoryFullPathTest, DotStepsAndLinksAreResolved) {
  EXPECT_EQ(fullPath(dir(root / "lord")), dir(root / "lord"));
  EXPECT_EQ(fullPath((root / "lord").string()), dir(root / "lord"));
  EXPECT_EQ(fullPath(dir(root / "lord" / "." / "qg" / "..")), dir(root / "lord"));
  std::error_code noLinks;  // where making a link takes privileges
  fs::create_directory_symlink(root / "lord", root / "link", noLinks);
  const fs::path link = noLinks ? root / "lord" : root / "link";
  EXPECT_EQ(fullPath(dir(link / "qg")), dir(root / "lord" / "qg"));
  EXPECT_EQ(fullPath(dir(link)), dir(root / "lord"));
}

// Renamed after it was opened, the directory is told where it is now.
TEST_F(DirectoryFullPathTest, IsWhereTheHandleIsNotWhereThePathLeads) {
  // Wine keeps the path a handle was opened by when the directory is
  // renamed through another handle; Windows itself tells the new one.
  if (UnderWine()) GTEST_SKIP() << "wine tells a renamed directory's old path";
  Directory opened;
  ASSERT_EQ(OpenDirectory(dir(root / "lord" / "qg"), "qg", opened), 0);
  fs::rename(root / "lord" / "qg", root / "moved");
  fs::create_directory(root / "lord" / "qg");
  std::string full;
  EXPECT_TRUE(DirectoryFullPath(opened, full));
  EXPECT_EQ(full, dir(root / "moved"));
  CloseDirectory(opened);
}

TEST_F(DirectoryFullPathTest, RelativeAndEmptyTextsStartAtTheWorkingDirectory) {
  fs::path saved = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(fullPath(""), dir(root));
  EXPECT_EQ(fullPath("lord/qg/"), dir(root / "lord" / "qg"));
  fs::current_path(saved);
}

// The system's own bytes: code page 437 is only how the screen shows them.
TEST_F(DirectoryFullPathTest, NamesBeyondAsciiAreTheSystemsBytes) {
  const std::string name = "caf\xc3\xa9";  // "café" on the disk, in UTF-8
  fs::create_directory(root / "lord" / std::u8string(name.begin(), name.end()));
  const std::u8string top = (root / "lord").u8string();
  const std::string cafe = std::string(top.begin(), top.end()) + PathSeparator() + name + PathSeparator();
  EXPECT_EQ(fullPath(cafe + ".." + PathSeparator() + name), cafe);
  std::error_code noLinks;  // where making a link takes privileges
  fs::create_directory_symlink(root / "lord" / std::u8string(name.begin(), name.end()), root / "link", noLinks);
  if (!noLinks) {
    EXPECT_EQ(fullPath(dir(root / "link")), cafe);
  }
}

}  // namespace
