// The walker's rule over owners alone: who owns a step, who owns what it
// leads to, who runs the program. The same on every system; on Windows the
// owners are SIDs, root standing for Administrators, SYSTEM and
// TrustedInstaller.
#include <gtest/gtest.h>

#include "files/walk.h"

namespace {

const Owner Root{"0", true, "root"};
const Owner Admins{"S-1-5-32-544", true, "Administrators"};
const Owner Operator{"1000", false, "sysop"};
const Owner Board{"65534", false, "nobody"};
const Owner Other{"1", false, "daemon"};

struct Case {
  const char* what;
  Owner from, to, runner;
  bool lead, follow;
};

// from is the directory (for MayLead) or the link (for MayFollow); to is
// what it leads to.
const Case Cases[] = {
    {"root's leads anywhere", Root, Board, Operator, true, true},
    {"an administrators' step leads anywhere", Admins, Other, Operator, true, true},
    {"the runner's own leads anywhere", Operator, Board, Operator, true, true},
    {"another user's to their own", Board, Board, Operator, true, true},
    {"another user's to root's", Board, Root, Operator, false, false},
    {"another user's to the runner's", Board, Operator, Operator, false, false},
    {"another user's to a third user's", Board, Other, Operator, false, false},
    {"another user's to root's, run by that user", Board, Root, Board, true, true},
    {"root's own run: another user's to root's", Board, Root, Root, false, false},
};

TEST(WalkRule, StepsAndLinksByTheirOwners) {
  for (const Case& c : Cases) {
    EXPECT_EQ(MayLead(c.from, c.to, c.runner), c.lead) << c.what;
    EXPECT_EQ(MayFollow(c.from, c.to, c.runner), c.follow) << c.what;
  }
}

// A file with more than one name: its directory must be root's or the
// file's owner's; the runner's own directory does not make another user's
// file its to change.
TEST(WalkRule, FilesWithOtherNamesByTheirDirectorysOwner) {
  const struct {
    const char* what;
    Owner dir, file;
    bool may;
  } cases[] = {
      {"root's directory", Root, Other, true},
      {"the administrators' directory", Admins, Other, true},
      {"the file owner's directory", Board, Board, true},
      {"another user's directory, root's file", Board, Root, false},
      {"the runner's directory, another user's file", Operator, Other, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MayChangeLinkedFile(c.dir, c.file), c.may) << c.what;
}

TEST(WalkRule, WindowsOwnersThatCountAsRoot) {
  const struct {
    const char* sid;
    bool root;
  } cases[] = {
      {"S-1-5-18", true},                                                         // SYSTEM
      {"S-1-5-32-544", true},                                                     // Administrators
      {"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", true},   // TrustedInstaller
      {"S-1-5-32-545", false},                                                    // Users
      {"S-1-5-21-1004336348-1177238915-682003330-1000", false},                   // a user
      {"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465", false},  // another service
      {"S-1-5-181", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RootOwnerSid(c.sid), c.root) << c.sid;
}

}  // namespace
