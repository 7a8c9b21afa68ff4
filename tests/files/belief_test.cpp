// Whether a file could have been written by anyone but the running user and
// root: the rule alone, for owners and users a test run cannot become.
#include <gtest/gtest.h>

#include "files/text_file.h"

namespace {

constexpr std::uint32_t Root = 0, Alice = 1000, Bob = 1001;

TEST(NoOtherWriter, OwnersAndWhoMayWrite) {
  struct Case {
    const char* name;
    WriteAccess file, dir;
    std::uint32_t user;
    bool none;
  } cases[] = {
      {"root's file in root's directory, run by root", {Root, 0644}, {Root, 0755}, Root, true},
      {"the user's file in the user's directory", {Alice, 0644}, {Alice, 0755}, Alice, true},
      {"root's file in the user's directory", {Root, 0644}, {Alice, 0700}, Alice, true},
      {"the user's file in root's directory", {Alice, 0600}, {Root, 0755}, Alice, true},
      {"root's file in the user's directory, run by root", {Root, 0644}, {Alice, 0755}, Root, false},
      {"another user's file", {Bob, 0644}, {Alice, 0755}, Alice, false},
      {"a directory of another user's, however its bits", {Alice, 0644}, {Bob, 0555}, Alice, false},
      {"root's file others may write", {Root, 0666}, {Root, 0755}, Root, false},
      {"root's file others may write, run by a user", {Root, 0646}, {Alice, 0755}, Alice, false},
      {"a directory others may write", {Root, 0644}, {Root, 0757}, Root, false},
      {"a sticky directory others may write", {Alice, 0644}, {Root, 01777}, Alice, false},
      {"a sticky directory of root's only", {Root, 0644}, {Root, 01755}, Root, true},
      // A group's write: someone else for root, the user's own business otherwise.
      {"a group may write the file, run by root", {Root, 0664}, {Root, 0755}, Root, false},
      {"a group may write the directory, run by root", {Root, 0644}, {Root, 0775}, Root, false},
      {"a group may write the user's file", {Alice, 0664}, {Alice, 0775}, Alice, true},
      {"a group may write root's file, run by a user", {Root, 0664}, {Root, 0775}, Alice, true},
      {"set-id bits alone", {Root, 06644}, {Root, 02755}, Root, true},
  };
  for (const Case& c : cases) EXPECT_EQ(NoOtherWriter(c.file, c.dir, c.user), c.none) << c.name;
}

}  // namespace
