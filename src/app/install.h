// The install: the menu's (screen_front.cpp; the procedure itself is
// InstallProcedure, procedures.h).
#pragma once

#include "app/entry.h"
#include "app/state.h"
#include "files/directory.h"

// The menu's install, on the screen.
MenuOutcome InstallModule(RunState& run);
