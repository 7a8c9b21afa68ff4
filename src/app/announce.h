// The module's announcement in LORD's news and bar files.
#pragma once

#include "app/registry.h"
#include "files/files.h"
#include "text/short_text.h"

// Announces the module in LOGNOW.TXT and bar.txt in lordDir, LORD's
// directory, where they exist.
void PostAnnouncements(const Directory& lordDir, const PassMode& mode = {});
// What of the announcement's files the running user may not write, as the
// screen names it ("LOGNOW.TXT", "bar.txt", the directory for BAR1.BAK);
// empty when it can be posted whole.
ShortText UnwritableForAnnouncements(const Directory& lordDir);
