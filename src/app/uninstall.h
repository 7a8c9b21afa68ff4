// The uninstall: the menu's (screen_front.cpp; the procedure itself is
// UninstallProcedure, procedures.h) and the module's files.
#pragma once

#include <string>
#include <vector>

#include "app/state.h"
#include "files/directory.h"

// The menu's uninstall, on the screen. Returns to the menu, whatever was
// done; the Auto Deletion ends the program instead, its last screen left
// showing (the program's own file is gone).
void UninstallModule(RunState& run);

// The files the Auto Deletion deletes, in its order: where, the name there,
// and how the screen shows it.
struct ModuleFile {
  const Directory* dir;
  std::string name;
  ShortText shown;
  bool running = false;  // the running program's own file
};
std::vector<ModuleFile> ModuleFiles(const RunState& run);
