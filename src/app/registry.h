// LORD's module registry 3RDPARTY.DAT and the installer's GLIXCFG.CFG.
#pragma once

#include "output/short_text.h"

// The display name of the module's registry entry.
extern const ShortText ModuleDisplayName;

// GameDir from GLIXCFG.CFG in OwnDir when it exists, else stays as it is.
void ReadConfigFile();
// Remembers GameDir in GLIXCFG.CFG.
void WriteConfigFile();

#include "platform/files.h"

// Lists the registered modules; true when this module is already registered.
// Otherwise the registry is left open and locked in registry for
// AppendEntry, or for EndPass(registry.file) when the install goes no
// further.
bool ScanRegistry(AppendFile& registry);
// Appends the module's two-line entry, with its progress lines.
void AppendEntry(AppendFile& registry, const ShortText& commandLine, const ShortText& displayName);
// Rewrites the registry without the module's entry; true when it was there.
bool FilterRegistry();
