#pragma once

#include "app/state.h"

MenuOutcome UninstallModule();
void DeleteNoisily(const ShortText& name);
