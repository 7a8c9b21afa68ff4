// LORD's module registry 3RDPARTY.DAT and the installer's GLIXCFG.CFG.
#pragma once

#include <optional>

#include "output/short_text.h"
#include "platform/files.h"

// The display name of the module's registry entry.
extern const ShortText ModuleDisplayName;

// The LORD directory remembered in GLIXCFG.CFG in ownDir; none when there
// is no such file.
std::optional<ShortText> ReadConfigFile(const ShortText& ownDir);
// Remembers gameDir in GLIXCFG.CFG in ownDir.
void WriteConfigFile(const ShortText& ownDir, const ShortText& gameDir);

// The registry passes work on 3RDPARTY.DAT in gameDir, LORD's directory.
// Lists the registered modules; true when this module is already registered.
// Otherwise the registry is left open and locked in registry for
// AppendEntry, or for EndPass(registry.file) when the install goes no
// further.
bool ScanRegistry(const ShortText& gameDir, AppendFile& registry);
// Appends the module's two-line entry, with its progress lines.
void AppendEntry(AppendFile& registry, const ShortText& commandLine, const ShortText& displayName);
// Rewrites the registry without the module's entry; true when it was there.
bool FilterRegistry(const ShortText& gameDir);
