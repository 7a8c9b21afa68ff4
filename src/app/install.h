#pragma once

#include "app/command_line.h"
#include "app/state.h"

MenuOutcome InstallModule();
// The registry entry's command line, as LORD will run it, or the directory
// that keeps LORD from running it.
EntryCommand ModuleCommandLine();
