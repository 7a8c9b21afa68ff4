// The walker itself (walk.h has its rules), one implementation per system:
// walk_posix.cpp, and walk_windows.cpp over JudgeWay's calls below.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/walk.h"

enum class WayTo {
  Directory,  // the way must end in a directory; a missing step is 3
  File,       // the end is returned whatever it is, for the caller to judge; a missing step is 2
};

// Where a way ended: handles that only name what they hold.
struct WayEnd {
  std::intptr_t handle = -1;  // what the way reached, never a link
  std::intptr_t parent = -1;  // the directory holding it, when its last step was a name
  std::string leaf;           // that name, the system's bytes
  std::string parentShown;    // how reports name that directory, ending in the separator
  int links = 0;              // the links followed, also when the way failed
  std::string refused;        // a refused step: how reports name it
  std::string note;           // and the words saying who owns what
};

// Walks path (the system's bytes; from the open directory base, or the
// working directory when base is -1, or from the root when path is
// absolute), baseShown naming base in the reports, judging every step
// (judgeSteps) or the links alone. Returns 0, the DOS error number of a
// failed step, or 5 with refused and note set for a refused step.
int WalkWay(std::intptr_t base, const std::string& baseShown, const std::string& path, WayTo to, bool judgeSteps,
            WayEnd& end);
void CloseWayEnd(WayEnd& end);

#ifndef _WIN32
// The owner of a user number, as the rules compare owners.
Owner OwnerOfUid(unsigned uid);
#endif

// ---- The walk's judging over the system's calls -----------------------------

// What a link's text says: where an absolute one starts (root, in the
// form openRoot takes, shown as rootShown) and the steps after it.
struct LinkText {
  std::string root;
  std::string rootShown;
  std::string rest;
  bool followed = true;  // false: a kind of link the walker does not follow
};

// An entry opened as itself, a link as a link.
struct WalkEntry {
  std::intptr_t handle = -1;
  bool link = false;
  bool directory = false;
};

// The calls JudgeWay looks at the system through; each returns 0 or a DOS
// error number, a missing entry being 2. Every handle they give, JudgeWay
// closes or hands on in its WayEnd.
struct WalkCalls {
  std::string separators;  // between steps; the first one ends a directory in reports
  std::function<int(std::intptr_t dir, const std::string& name, WalkEntry& entry)> openStep;
  std::function<int(std::intptr_t link, LinkText& text)> readLink;
  std::function<int(std::intptr_t handle, bool named, Owner& owner)> ownerOf;
  std::function<int(const std::string& root, std::intptr_t& handle)> openRoot;
  // The directory holding the handle's, for a ".." above where the way began.
  std::function<int(std::intptr_t handle, std::intptr_t& parent)> openParent;
  std::function<void(std::intptr_t handle)> close;
  Owner runner;
};

// Walks path's steps from the directory start (JudgeWay's to close), shown
// as startShown, as WalkWay does. A ".." goes back along the way walked, as
// Windows reads a link's text; every link is judged against what the rest
// of its text reaches, every directory step by its owners.
int JudgeWay(const WalkCalls& calls, std::intptr_t start, const std::string& startShown, const std::string& path,
             WayTo to, bool judgeSteps, WayEnd& end);

#ifdef _WIN32
// The owner's SID of the handle's object (opened with READ_CONTROL): 0 or
// Windows's error number; empty where the file system keeps none (FAT).
unsigned long OwnerSidOf(void* handle, std::vector<unsigned char>& owner);
// The user running the program, and the owner its token gives new files.
std::vector<std::vector<unsigned char>> OwnSids();
// A Windows owner (a SID's bytes) as the rules compare owners: the SID's
// text, root being the Administrators group, SYSTEM or TrustedInstaller,
// and no owner (FAT) the system's; named for the words of a refusal.
Owner OwnerOfSid(const std::vector<unsigned char>& sid, bool named = false);
#endif
