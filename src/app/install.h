#pragma once

#include "app/state.h"

MenuOutcome InstallModule();
// The registry entry's command line, as LORD will run it.
ShortText ModuleCommandLine();
