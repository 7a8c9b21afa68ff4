// The module's announcement in LORD's news and bar files.
#pragma once

#include "output/short_text.h"

// Announces the module in LOGNOW.TXT and bar.txt in gameDir, LORD's
// directory, where they exist.
void PostAnnouncements(const ShortText& gameDir);
