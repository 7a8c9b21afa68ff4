// The walker itself (walk.h has its rules), one implementation per system:
// walk_posix.cpp, and on Windows in files_windows.cpp.
#pragma once

#include <cstdint>
#include <string>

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
