// The install procedure.
#pragma once

#include "app/command_line.h"
#include "app/state.h"

MenuOutcome InstallModule(RunState& run);
// The registry entry's command line for the module in ownDir, as LORD in
// gameDir will run it, or the directory that keeps LORD from running it.
EntryCommand ModuleCommandLine(const ShortText& ownDir, const ShortText& gameDir);
