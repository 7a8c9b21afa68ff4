// The uninstall procedure.
#pragma once

#include "app/state.h"
#include "platform/files.h"

MenuOutcome UninstallModule(RunState& run);
// Deletes name in dir where it is, saying so with the name shown.
void DeleteNoisily(const Directory& dir, const std::string& name, const ShortText& shown);
