// The install procedure: find LORD, remember where, register the module in
// LORD's 3RDPARTY.DAT and announce it when asked, in that order, each step
// told to the front end that runs it.
#include "app/install.h"

#include <optional>
#include <string>
#include <utility>

#include "app/announce.h"
#include "app/entry.h"
#include "app/procedures.h"
#include "app/prompts.h"
#include "app/registry.h"
#include "files/append.h"
#include "files/directory.h"
#include "files/files.h"
#include "files/pass.h"
#include "files/probes.h"
#include "runtime/runtime.h"
#include "system/paths.h"
#include "text/dos_numbers.h"

bool RecordChanged(const ProcedureRecord& record) { return !record.changes.empty(); }

PassReport RecordingPass(const PassReport& told, ProcedureRecord& record) {
  PassReport pass = told;
  pass.changed = [told, &record](const PassChange& change) {
    record.changes.push_back(change);
    if (told.changed) told.changed(change);
  };
  return pass;
}

Refused RefusalOf(Refusal which, Step step, const Directory* dir, std::string name, DirectoryFit fit) {
  Refused refused;
  refused.which = which;
  refused.step = step;
  refused.dir = dir;
  refused.name = std::move(name);
  refused.fit = fit;
  return refused;
}

ProcedureRecord InstallProcedure(RunState& run, const InstallFront& front) {
  ProcedureRecord record;
  const PassReport pass = RecordingPass(front.pass, record);
  const PassMode mode{front.dryRun, &pass};
  const auto refuse = [&](Refused refused) {
    front.refused(refused);
    return record;
  };

  if (!front.findLord(run)) return record;
  if (!FileExists(run.LordDir, "LORD.EXE"))
    return refuse(RefusalOf(Refusal::NoLordProgram, Step::Register, &run.LordDir));
  // GLIXCFG.CFG keeps only a text the next run opens as this very directory.
  const DirectoryToKeep kept =
      DirectoryToRemember(run, front.keepGameDirText ? std::optional(run.GameDir) : std::nullopt);
  if (kept.fit != DirectoryFit::Fits)
    return refuse(RefusalOf(Refusal::Unstorable, Step::Remember, &run.LordDir, "", kept.fit));
  // Each step starts only when it can be done whole: nothing is changed
  // for want of a permission halfway.
  if (!MayWrite(run.ModuleDir, "")) return refuse(RefusalOf(Refusal::NoPermission, Step::Remember, &run.ModuleDir, ""));
  if (front.rememberFirst) WriteConfigFile(run.ModuleDir, kept.text, mode);
  front.verified();

  if (!FileExists(run.LordDir, "3rdparty.dat"))
    return refuse(RefusalOf(Refusal::NoRegistry, Step::Register, &run.LordDir));
  if (!MayWrite(run.LordDir, "3RDPARTY.DAT"))
    return refuse(RefusalOf(Refusal::NoPermission, Step::Register, &run.LordDir, "3RDPARTY.DAT"));
  AppendFile registry;
  ModuleEntry found;
  const bool registered = ScanRegistry(run.LordDir, registry, mode, &found);
  front.scanned();
  // LORD could not start a line through a directory DOS has no name for;
  // better no entry than one that fails when a player picks it.
  const EntryCommand command = ModuleCommandLine(run.ModuleDir, run.LordDir, run.StartedDir);
  if (registered) {
    Refused already = RefusalOf(Refusal::AlreadyInstalled, Step::Register, &run.LordDir);
    already.exact = command.undosDir.empty() && found.commandLine == command.line &&
                    found.displayName == std::string(ModuleDisplayName);
    // Installed as this run would install it: only where it is to be
    // remembered may be new.
    if (already.exact && !front.rememberFirst) WriteConfigFile(run.ModuleDir, kept.text, mode);
    front.refused(already);
    record.ending = already.exact ? Ending::AlreadySo : Ending::Refused;
    return record;
  }
  if (!command.undosDir.empty()) {
    // No file of LORD's stays locked while a refusal is told.
    EndPass(registry.file);
    return refuse(RefusalOf(Refusal::NoDosName, Step::Register, &run.ModuleDir, command.undosDir));
  }
  // An entry for a module that is not there would be one LORD lists and
  // cannot start.
  if (!FileExists(run.ModuleDir, "GLIX.EXE")) {
    EndPass(registry.file);
    return refuse(RefusalOf(Refusal::NoModuleProgram, Step::Register, &run.ModuleDir, "GLIX.EXE"));
  }
  front.opening();
  // The registry may have gone since it was examined.
  if (!FileExists(run.LordDir, "3rdparty.dat")) {
    EndPass(registry.file);
    return refuse(RefusalOf(Refusal::RegistryGone, Step::Register, &run.LordDir));
  }
  if (!front.rememberFirst) WriteConfigFile(run.ModuleDir, kept.text, mode);
  front.registering();
  const bool landed = AppendEntry(registry, command.line, ModuleDisplayName, mode);
  // The registry at the name is not the one written: LORD would never see
  // the entry, so nothing is announced either.
  if (!landed) return refuse(RefusalOf(Refusal::EntryLost, Step::Register, &run.LordDir));
  record.ending = Ending::Done;
  record.mount = command.mount;

  if (!front.announce()) return record;
  record.announceAsked = true;
  record.unwritable = UnwritableForAnnouncements(run.LordDir);
  if (!record.unwritable.empty()) {
    record.announced = {Posted::Refused, Posted::Refused};
    front.refused(RefusalOf(Refusal::NoPermission, Step::Announce, &run.LordDir, record.unwritable));
    return record;
  }
  // A failure from here on leaves the entry in place, and what of the
  // announcement went in: the report says so (a dry run has changed
  // nothing to tell of).
  if (!front.dryRun) SetFatalErrorNote("The Quarn Glix is registered in 3RDPARTY.DAT, but not announced.");
  record.announced.news = PostNews(run.LordDir, mode);
  if (!front.dryRun && record.announced.news == Posted::Landed)
    SetFatalErrorNote(
        "The Quarn Glix is registered in 3RDPARTY.DAT and its news item is in LOGNOW.TXT, "
        "but the bar message was not posted.");
  record.announced.bar = RotateBar(run.LordDir, mode);
  SetFatalErrorNote("");
  return record;
}
