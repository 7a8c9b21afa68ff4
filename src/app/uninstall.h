// The uninstall procedure.
#pragma once

#include "app/state.h"

MenuOutcome UninstallModule(RunState& run);
void DeleteNoisily(const ShortText& name);
