// The install procedure.
#pragma once

#include "app/entry.h"
#include "app/state.h"
#include "files/files.h"

MenuOutcome InstallModule(RunState& run);
