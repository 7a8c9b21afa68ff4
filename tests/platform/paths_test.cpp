// Canonical directories: what the command line's layouts are worked out on.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

TEST(SplitPath, CutsAfterTheLastSeparatorOfTheSystemGiven) {
  struct Case {
    const char* path;
    char separator;
    const char* dir;
    const char* name;
  } cases[] = {
      {"/srv/lord/GLIXCFG", '/', "/srv/lord/", "GLIXCFG"},
      {"/srv/lord/", '/', "/srv/lord/", ""},
      {"GLIXCFG", '/', "", "GLIXCFG"},
      {"", '/', "", ""},
      {"/GLIXCFG", '/', "/", "GLIXCFG"},
      {"a\\b", '/', "", "a\\b"},  // a backslash is part of a POSIX name
      {"C:\\LORD\\GLIXCFG.EXE", '\\', "C:\\LORD\\", "GLIXCFG.EXE"},
      {"C:/LORD/GLIXCFG.EXE", '\\', "C:/LORD/", "GLIXCFG.EXE"},  // Windows takes either slash
      {"C:\\LORD/QG\\x", '\\', "C:\\LORD/QG\\", "x"},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitPath(c.path, c.separator);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

class CanonicalDirectoryTest : public ::testing::Test {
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
  fs::path root;
};

TEST_F(CanonicalDirectoryTest, DotStepsAndLinksAreResolved) {
  EXPECT_EQ(CanonicalDirectory(dir(root / "lord")), dir(root / "lord"));
  EXPECT_EQ(CanonicalDirectory((root / "lord").string()), dir(root / "lord"));
  EXPECT_EQ(CanonicalDirectory(dir(root / "lord" / "." / "qg" / "..")), dir(root / "lord"));
  std::error_code noLinks;  // where making a link takes privileges
  fs::create_directory_symlink(root / "lord", root / "link", noLinks);
  const fs::path link = noLinks ? root / "lord" : root / "link";
  EXPECT_EQ(CanonicalDirectory(dir(link / "qg")), dir(root / "lord" / "qg"));
  // A directory that is not there is tidied as far as it goes.
  EXPECT_EQ(CanonicalDirectory(dir(link / "gone" / ".." / "none")), dir(root / "lord" / "none"));
}

TEST_F(CanonicalDirectoryTest, RelativeAndEmptyTextsStartAtTheWorkingDirectory) {
  fs::path saved = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(CanonicalDirectory(""), dir(root));
  EXPECT_EQ(CanonicalDirectory("lord/qg/"), dir(root / "lord" / "qg"));
  fs::current_path(saved);
}

TEST_F(CanonicalDirectoryTest, NamesBeyondAsciiAreInCodePage437) {
  const std::string name = "caf\xc3\xa9";  // "café" on the disk, in UTF-8
  fs::create_directory(root / "lord" / std::u8string(name.begin(), name.end()));
  const std::u8string top = (root / "lord").u8string();
  const std::string lord = std::string(top.begin(), top.end()) + PathSeparator();
  // As typed and shown, in code page 437 (0x82 is "é").
  const std::string typed = lord + "caf\x82" + PathSeparator();
  EXPECT_EQ(CanonicalDirectory(typed + ".." + PathSeparator() + "caf\x82"), typed);
  // A link resolved to the directory gives its name in code page 437 too.
  std::error_code noLinks;  // where making a link takes privileges
  fs::create_directory_symlink(root / "lord" / std::u8string(name.begin(), name.end()), root / "link", noLinks);
  if (!noLinks) {
    EXPECT_EQ(CanonicalDirectory(dir(root / "link")), typed);
  }
}

}  // namespace
