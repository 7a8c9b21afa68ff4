// The walk's judging over a fake of the system's calls: a tree of
// directories, files, symbolic links and junctions with their owners, so
// that chains no test system can make (another user's link in the middle of
// a chain, a junction of another user's, a loop) are walked on any system.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/walk.h"
#include "files/walk_os.h"
#include "text/dos_numbers.h"

namespace {

// An Owner here is an identity, whether it counts as root, and the name for reports. Only Root has
// the flag set, so Sysop and Nobody are ordinary users who differ by identity alone.
const Owner Root{"root", true, "root"};
const Owner Sysop{"sysop", false, "sysop"};
const Owner Nobody{"nobody", false, "nobody"};

// Link stands for symbolic links and junctions alike; they differ only in their text. Unread is a
// link whose text comes back as not to be followed.
enum class Kind { Directory, File, Link, Unread };

// Nodes refer to each other by index into Tree::nodes, since the vector moves its elements as it
// grows. The root's parent is -1.
struct Node {
  Kind kind;
  Owner owner;
  int parent;
  std::map<std::string, int> children;
  LinkText text;  // a link's
};

// The tree, and the handles the walk holds of it.
struct Tree {
  std::vector<Node> nodes{Node{Kind::Directory, Root, -1, {}, {}}};
  // Open handles, each with its node's index. One node may be held by several handles, and each of
  // them has to be closed.
  std::map<std::intptr_t, int> open;
  // Handles count up and are not given out twice, so one used after its close is reported, not
  // taken for a newer one. The fixture has fewer than 100 nodes, so a node's index passed as a
  // handle is caught too.
  std::intptr_t next = 100;

  int add(int parent, const std::string& name, Kind kind, const Owner& owner, LinkText text = {}) {
    nodes.push_back(Node{kind, owner, parent, {}, text});
    nodes[parent].children[name] = static_cast<int>(nodes.size()) - 1;
    return static_cast<int>(nodes.size()) - 1;
  }
  std::intptr_t hold(int node) {
    open[next] = node;
    return next++;
  }
  // An unknown handle fails the test but yields the root's index, so the walk can run on to its
  // end.
  int nodeOf(std::intptr_t handle) {
    const auto found = open.find(handle);
    if (found == open.end()) {
      ADD_FAILURE() << "handle " << handle << " is not open";
      return 0;
    }
    return found->second;
  }

  // The functions returned capture this tree, so it must outlive them and stay where it is.
  WalkCalls calls() {
    WalkCalls calls;
    calls.separators = "\\/";
    calls.openStep = [this](std::intptr_t dir, const std::string& name, WalkEntry& entry) {
      const Node& node = nodes[nodeOf(dir)];
      const auto found = node.children.find(name);
      // A file has no children, so a step below one ends here too. The table expects
      // DosPathNotFound for that, and for a missing directory: the walk itself has to turn this
      // number into the other.
      if (found == node.children.end()) return DosFileNotFound;
      const Kind kind = nodes[found->second].kind;
      // The handle given is the link's own, not its target's: following is left to the walk.
      entry.link = kind == Kind::Link || kind == Kind::Unread;
      entry.directory = kind == Kind::Directory;
      entry.handle = hold(found->second);
      return 0;
    };
    calls.readLink = [this](std::intptr_t link, LinkText& text) {
      const Node& node = nodes[nodeOf(link)];
      text = node.text;
      if (node.kind == Kind::Unread) text.followed = false;
      return 0;
    };
    calls.ownerOf = [this](std::intptr_t handle, bool named, Owner& owner) {
      owner = nodes[nodeOf(handle)].owner;
      // The name is there only when asked for, so a report built from an owner fetched without it
      // would show a blank.
      if (!named) owner.name.clear();
      return 0;
    };
    calls.openRoot = [this](const std::string& root, std::intptr_t& handle) {
      // Only the root that absolute() writes can be opened.
      if (root != "\\??\\C:\\") return DosPathNotFound;
      handle = hold(0);
      return 0;
    };
    calls.openParent = [this](std::intptr_t handle, std::intptr_t& parent) {
      const int node = nodeOf(handle);
      // The root is its own parent, so ".." there stays put. Even then the handle is a new one, to
      // be closed separately.
      parent = hold(nodes[node].parent < 0 ? node : nodes[node].parent);
      return 0;
    };
    calls.close = [this](std::intptr_t handle) {
      if (open.erase(handle) == 0) ADD_FAILURE() << "handle " << handle << " closed twice or never opened";
    };
    // The runner is not root and owns nothing in the fixture's tree, so no step passes merely for
    // being the runner's own.
    calls.runner = Sysop;
    return calls;
  }
};

LinkText relative(const std::string& text) { return LinkText{"", "", text, true}; }
LinkText absolute(const std::string& rest) { return LinkText{"\\??\\C:\\", "C:\\", rest, true}; }

// C:\ L\ (root's: LORD's), S\ and N\ (nobody's), R\ and V\ (root's).
struct Fixture {
  Tree tree;
  int secret, mine, x, lordDir;
  Fixture() {
    const int l = tree.add(0, "L", Kind::Directory, Root);
    const int s = tree.add(0, "S", Kind::Directory, Nobody);
    const int r = tree.add(0, "R", Kind::Directory, Root);
    const int v = tree.add(0, "V", Kind::Directory, Root);
    const int n = tree.add(0, "N", Kind::Directory, Nobody);
    secret = tree.add(v, "secret", Kind::File, Root);
    x = tree.add(r, "x", Kind::File, Root);
    mine = tree.add(s, "mine", Kind::File, Nobody);
    // Chains of three: root's, another's in the middle, root's; all root's.
    tree.add(l, "DAT", Kind::Link, Root, relative("..\\S\\DAT"));
    // The one link of this chain that isn't root's, and it leads to root's R\DAT. The table counts
    // 3 links for the refused way: R\DAT has been met by the time S\DAT is refused.
    tree.add(s, "DAT", Kind::Link, Nobody, relative("..\\R\\DAT"));
    tree.add(r, "DAT", Kind::Link, Root, relative("..\\V\\secret"));
    tree.add(l, "GOOD", Kind::Link, Root, relative("../R/GOOD"));
    tree.add(r, "GOOD", Kind::Link, Root, relative("..\\R\\LAST"));
    tree.add(r, "LAST", Kind::Link, Root, absolute("V\\secret"));
    tree.add(l, "JUNC", Kind::Link, Root, absolute("R"));
    tree.add(l, "FJUNC", Kind::Link, Nobody, absolute("V"));
    // The two links lead to each other, so odd links of the way are LOOP and even ones LOOP2. The
    // bound is even, so the link one past it is LOOP, the one the table expects refused.
    tree.add(l, "LOOP", Kind::Link, Root, relative("LOOP2"));
    tree.add(l, "LOOP2", Kind::Link, Root, relative(".\\LOOP"));
    for (int k = 0; k < MaxLinksOnWay; ++k)
      tree.add(l, "C" + std::to_string(k), Kind::Link, Root, relative("C" + std::to_string(k + 1)));
    // C0 begins a way of MaxLinksOnWay + 1 links and C1 one of exactly MaxLinksOnWay, so one chain
    // tests both sides of the bound. The table's C40 is this last link, for a bound of 40.
    tree.add(l, "C" + std::to_string(MaxLinksOnWay), Kind::Link, Root, relative("..\\V\\secret"));
    tree.add(l, "ODD", Kind::Unread, Root);
    tree.add(s, "OWN", Kind::Link, Nobody, relative("mine"));
    // The link and its target are root's, but S is nobody's: the refusal comes from the directory
    // the link lies in.
    tree.add(s, "UP", Kind::Link, Root, relative("..\\R"));
    const int m = tree.add(n, "M", Kind::Directory, Root);
    lordDir = tree.add(m, "LORD", Kind::Directory, Root);
  }
};

TEST(WalkJudge, EveryLinkOfAChainAndEveryStepJudged) {
  const struct {
    const char* what;
    const char* path;
    WayTo to;
    int error;
    const char* refused;  // the refused step as reports name it
    int links;
    const char* parentShown;  // where the way ended, for a way that did
  } cases[] = {
      {"another user's link in the middle of a chain of three", "L\\DAT", WayTo::File, 5, "C:\\S\\DAT", 3, ""},
      {"a chain of root's links, relative and absolute", "L\\GOOD", WayTo::File, 0, "", 3, "C:\\V\\"},
      {"root's junction to root's directory", "L\\JUNC\\x", WayTo::File, 0, "", 1, "C:\\R\\"},
      {"another user's junction to root's directory", "L\\FJUNC\\secret", WayTo::File, 5, "C:\\L\\FJUNC", 1, ""},
      {"a loop of links", "L\\LOOP", WayTo::File, 5, "C:\\L\\LOOP", MaxLinksOnWay + 1, ""},
      {"one link more than the bound", "L\\C0", WayTo::File, 5, "C:\\L\\C40", MaxLinksOnWay + 1, ""},
      {"as many links as the bound", "L\\C1", WayTo::File, 0, "", MaxLinksOnWay, "C:\\V\\"},
      {"a link of a kind not followed", "L\\ODD", WayTo::File, 5, "C:\\L\\ODD", 1, ""},
      {"another user's directory at a middle step", "N\\M\\LORD", WayTo::Directory, 5, "C:\\N\\M\\", 0, ""},
      {"root's link in another user's directory to root's", "S\\UP", WayTo::Directory, 5, "C:\\S\\UP", 1, ""},
      {"another user's link to their own file", "S\\OWN", WayTo::File, 0, "", 1, "C:\\S\\"},
      {"a missing file", "L\\none", WayTo::File, DosFileNotFound, "", 0, ""},
      {"a missing directory", "L\\none", WayTo::Directory, DosPathNotFound, "", 0, ""},
      {"a file where a directory is wanted", "V\\secret\\more", WayTo::File, DosPathNotFound, "", 0, ""},
  };
  // Each case has its own tree, so the handles left open afterwards are those of this way alone.
  for (const auto& c : cases) {
    Fixture fixture;
    WayEnd end;
    const int error = JudgeWay(fixture.tree.calls(), fixture.tree.hold(0), "C:\\", c.path, c.to, true, end);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(end.refused, c.refused) << c.what;
    // A way that merely finds nothing has an error but neither a refused step nor a note.
    EXPECT_EQ(end.note.empty(), std::string(c.refused).empty()) << c.what;
    EXPECT_EQ(end.links, c.links) << c.what;
    EXPECT_EQ(end.parentShown, c.parentShown) << c.what;
    // Nothing is left open but the way's end.
    std::set<std::intptr_t> left;
    for (const auto& [handle, node] : fixture.tree.open) left.insert(handle);
    std::set<std::intptr_t> ended;
    if (end.handle != -1) ended.insert(end.handle);
    if (end.parent != -1) ended.insert(end.parent);
    // Equal sets rule out both a handle left open, the starting one included, and an end whose
    // handle was already closed.
    EXPECT_EQ(left, ended) << c.what;
  }
}

TEST(WalkJudge, TheWayEndsInTheFileAndItsDirectory) {
  Fixture fixture;
  WayEnd end;
  ASSERT_EQ(JudgeWay(fixture.tree.calls(), fixture.tree.hold(0), "C:\\", "L\\GOOD", WayTo::File, true, end), 0);
  EXPECT_EQ(fixture.tree.open[end.handle], fixture.secret);
  // The parent is V, where the last link leads, and the leaf is the file's name there, not the
  // GOOD that was asked for.
  EXPECT_EQ(fixture.tree.nodes[fixture.tree.open[end.parent]].children.at("secret"), fixture.secret);
  EXPECT_EQ(end.leaf, "secret");

  // With true as the flag before end, the table has N\M\LORD refused at M; with false the way
  // passes. The ".." and "." steps must still come out at LORD.
  ASSERT_EQ(JudgeWay(fixture.tree.calls(), fixture.tree.hold(0), "C:\\", "N\\M\\..\\M\\LORD\\.", WayTo::Directory,
                     false, end),
            0);
  EXPECT_EQ(fixture.tree.open[end.handle], fixture.lordDir);
}

// The words say who owns the link and what it leads to.
TEST(WalkJudge, ARefusalNamesTheOwners) {
  Fixture fixture;
  WayEnd end;
  JudgeWay(fixture.tree.calls(), fixture.tree.hold(0), "C:\\", "L\\DAT", WayTo::File, true, end);
  EXPECT_EQ(end.note, RefusedLinkNote("C:\\S\\DAT", Nobody, Root, Sysop));
}

}  // namespace
