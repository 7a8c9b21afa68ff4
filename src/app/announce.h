// The module's announcement in LORD's news and bar files.
#pragma once

#include <vector>

#include "app/registry.h"
#include "files/directory.h"
#include "text/short_text.h"

// What became of one part of the announcement.
enum class Posted {
  NoFile,   // the file is not there, so the part was left out
  Landed,   // the part is in the file LORD reads (in a dry run: would be)
  Lost,     // another program put a new file at the name meanwhile: the
            // part went to the file that was there before, not to the new one
  Refused,  // not tried: the running user may not write this file or the
            // other's, so that neither part was posted
};

struct Announcement {
  Posted news = Posted::NoFile;  // the item in LOGNOW.TXT
  Posted bar = Posted::NoFile;   // the message in bar.txt
};

// Announces the module in LOGNOW.TXT and bar.txt in lordDir, LORD's
// directory, where they exist. A change line is added for a part only once
// it is in the file LORD reads.
Announcement PostAnnouncements(const DirectoryView& lordDir, const PassMode& mode = {});
// Its two parts, the news item and the bar message, each on its own.
Posted PostNews(const DirectoryView& lordDir, const PassMode& mode = {});
Posted RotateBar(const DirectoryView& lordDir, const PassMode& mode = {});
// What of the announcement's files the running user may not write, as the
// screen names it ("LOGNOW.TXT", "bar.txt", the directory for BAR1.BAK);
// empty when it can be posted whole.
ShortText UnwritableForAnnouncements(const DirectoryView& lordDir);
// A part another program's new file kept from LORD: the file, as the
// screen names it, and the part ("the news item", "the bar message").
struct LostPart {
  ShortText file;
  ShortText part;
};
// The parts of the announcement that were lost, the news item first.
std::vector<LostPart> LostParts(const Announcement& announced);
