// The install: the menu's (screen_front.cpp; the procedure itself is
// InstallProcedure, procedures.h).
#pragma once

#include "app/entry.h"
#include "app/state.h"
#include "files/directory.h"

// The menu's install, on the screen.
MenuOutcome InstallModule(RunState& run);
// The registry entry's command line for the module in moduleDir, as LORD in
// lordDir will run it, or the directory that keeps LORD from running it (in
// the system's bytes).
EntryCommand ModuleCommandLine(const DirectoryView& moduleDir, const DirectoryView& lordDir);
