// The module's announcement in LORD's news and bar files.
#pragma once

#include "platform/files.h"

// Announces the module in LOGNOW.TXT and bar.txt in lordDir, LORD's
// directory, where they exist.
void PostAnnouncements(const Directory& lordDir);
