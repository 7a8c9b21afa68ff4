// What the ANSI escape interpreter holds, for the checks of its bounds in
// the tests and the fuzz targets (glix_output_internals); the program has
// no use for it.
#pragma once

#include "text/short_text.h"

// The ANSI number (0-7) of the last foreground code.
int LastForegroundCode();
// What has been gathered since an escape ("[" first, then the parameters).
const ShortText& GatheredSequence();
