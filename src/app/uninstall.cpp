// The uninstall procedure: take the module's entry out of LORD's
// 3RDPARTY.DAT and, when decided, delete the module's own files, each step
// told to the front end that runs it.
#include "app/uninstall.h"

#include <algorithm>
#include <optional>

#include "app/procedures.h"
#include "app/registry.h"
#include "files/directory.h"
#include "files/probes.h"
#include "system/paths.h"
#include "text/cp437.h"

std::vector<ModuleFile> ModuleFiles(const RunState& run) {
  std::vector<ModuleFile> files;
  // The module's own files, then the guide and the manual page the bundles
  // put beside this program (spelled as there), then the program and its
  // GLIXCFG.CFG: a deletion stopped on the way leaves what runs it again.
  for (const char* name : {"GLIX.exe", "GLIX.doc", "file_id.diz", "3rdparty.txt", "GLIXCFG.TXT", "glixcfg.1"})
    files.push_back({&run.ModuleDir, name, name});
  const bool named = !run.ProgramName.empty() && UpperText(run.ProgramName) != "GLIXCFG.EXE";
  if (named) files.push_back({&run.ModuleDir, run.ProgramName, SystemNameToCp437(run.ProgramName), true});
  files.push_back({&run.ModuleDir, "GLIXCFG.exe", "GLIXCFG.exe", !named && !run.ProgramName.empty()});
  files.push_back({&run.ModuleDir, "GLIXCFG.cfg", "GLIXCFG.cfg"});
  files.push_back({&run.LordDir, "GLIX.dat", run.GameDir + "GLIX.dat"});
  return files;
}

bool SystemKeepsRunningProgram() { return PathSeparator() == '\\'; }

std::vector<ModuleFile> UndeletableFiles(const std::vector<ModuleFile>& files) {
  std::vector<ModuleFile> undeletable;
  for (const ModuleFile& file : files) {
    // A file goes from its directory: deleting it is changing that. Where
    // the system keeps the running program's file, it is no failure.
    if (file.running && SystemKeepsRunningProgram()) continue;
    if (FileExists(*file.dir, file.name) && !MayWrite(*file.dir, "")) undeletable.push_back(file);
  }
  return undeletable;
}

namespace {

// The module's files deleted, each told before and after; the running
// program's own file last when the front end decided the deletion first,
// and left where the system keeps it. GLIX.dat goes only when LORD's
// directory is known to be the module's: its entry was there, or a
// believed GLIXCFG.CFG named it.
void deleteFiles(const RunState& run, const UninstallFront& front, const PassMode& mode, bool entryFound,
                 ProcedureRecord& record) {
  std::vector<ModuleFile> files = ModuleFiles(run);
  if (front.deleteDecided)
    std::stable_partition(files.begin(), files.end(), [](const ModuleFile& file) { return !file.running; });
  for (const ModuleFile& file : files) {
    const bool lords = file.dir == &run.LordDir;
    if ((lords && !entryFound && !run.GameDirRemembered) ||
        (file.running && front.deleteDecided && SystemKeepsRunningProgram())) {
      if (FileExists(*file.dir, file.name)) record.keptFiles.push_back(file);
      continue;
    }
    if (front.deleting) front.deleting(file);
    const bool there = FileExists(*file.dir, file.name);
    // Named as it is on the disk, not as the list spells it.
    const PassChange change{"delete", *file.dir, there ? OwnFileName(*file.dir, file.name) : file.name, std::nullopt};
    if (!mode.dryRun) DeleteIfExists(*file.dir, file.name);
    if (there) mode.report->changed(change);
    if (front.deleted) front.deleted(file);
  }
}

}  // namespace

ProcedureRecord UninstallProcedure(RunState& run, const UninstallFront& front) {
  ProcedureRecord record;
  const PassReport pass = RecordingPass(front.pass, record);
  const PassMode mode{front.dryRun, &pass};

  if (!front.findLord(run)) return record;
  if (!FileExists(run.LordDir, "3rdparty.dat")) {
    front.refused(RefusalOf(Refusal::NoRegistry, Step::Filter, &run.LordDir));
    return record;
  }
  front.examining();
  // The new registry is made beside the old one and renamed over it.
  if (!MayWrite(run.LordDir, "")) {
    front.refused(RefusalOf(Refusal::NoPermission, Step::Filter, &run.LordDir, ""));
    return record;
  }
  // Every deletion decided on is one that can be made, before anything goes.
  if (front.deleteDecided) {
    Refused refused = RefusalOf(Refusal::Undeletable, Step::Delete, &run.ModuleDir);
    refused.files = UndeletableFiles(ModuleFiles(run));
    if (!refused.files.empty()) {
      front.refused(refused);
      return record;
    }
  }
  const FilterOutcome filtered = FilterRegistry(run.LordDir, mode);
  if (filtered.lateBytes > 0) front.keptLate();
  if (!filtered.found) {
    front.refused(RefusalOf(Refusal::NotInstalled, Step::Filter, &run.LordDir));
    record.ending = Ending::AlreadySo;
    if (front.deleteDecided) deleteFiles(run, front, mode, false, record);
    return record;
  }
  record.ending = Ending::Done;
  front.uninstalled();
  const std::vector<ModuleFile> files = ModuleFiles(run);
  if (!front.deleteFiles(front.deleteDecided ? std::vector<ModuleFile>{} : UndeletableFiles(files))) return record;
  deleteFiles(run, front, mode, true, record);
  return record;
}
