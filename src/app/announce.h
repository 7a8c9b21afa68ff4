// The module's announcement in LORD's news and bar files.
#pragma once

void PostAnnouncements();
