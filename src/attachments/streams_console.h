// The console's attachment for the commands run without the screen: it
// shows nothing and reads no key; the fatal I/O error's report, the only
// thing written into the grid then, goes to standard error at the end.
#pragma once

#include "console/attachment.h"

extern const ConsoleAttachment StreamsConsole;
