// The console's attachment for the commands run without the screen: it
// shows nothing and reads no key. Once started, the fatal I/O error's
// report goes to standard error as it is made, a "glixcfg: " line for each
// of its lines, and never into the grid.
#pragma once

#include "console/attachment.h"

extern const ConsoleAttachment StreamsConsole;
