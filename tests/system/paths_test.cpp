// Paths cut into directory and name.
#include <gtest/gtest.h>

#include "system/paths.h"

namespace {

// In every case dir keeps its last separator, so dir followed by name gives the path back
// unchanged. A path with no separator is all name, and one that ends in a separator has an empty
// name.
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

// Works on the text alone: "." and empty steps drop out, and ".." takes off the step before it.
// From /x/, "../../../glixcfg" loses x at the first "..", and the other two change nothing at the
// root. A path that ends in a directory step, or is empty, gives a result ending in "/".
TEST(PathFromNamedDirectory, ReadsTheStepsAsWrittenWithoutResolvingAny) {
  struct Case {
    const char* dir;
    const char* path;
    const char* joined;
  } cases[] = {
      {"/x/LORD/QG/", "glixcfg", "/x/LORD/QG/glixcfg"},
      {"/x/LORD/QG", "./glixcfg", "/x/LORD/QG/glixcfg"},
      {"/x/LORD/QG/sub/", "../glixcfg", "/x/LORD/QG/glixcfg"},  // up the name, whatever sub links to
      {"/x/LORD/", "QG/./../QG//glixcfg", "/x/LORD/QG/glixcfg"},
      {"/x/", "../../../glixcfg", "/glixcfg"},  // never above the root
      {"/x/LORD/QG/", "", "/x/LORD/QG/"},
      {"/x/LORD/QG", "", "/x/LORD/QG/"},
      {"/x/LORD/QG/", "..", "/x/LORD/"},
      {"/x/LORD/QG/", ".", "/x/LORD/QG/"},
      {"/", "..", "/"},
      {"//x//LORD", "QG/", "/x/LORD/QG/"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathFromNamedDirectory(c.dir, c.path), c.joined) << c.dir << " + " << c.path;
}

}  // namespace
