// The install and the uninstall, each decided and done here alone, step by
// step in LORD's order. What they find, change and refuse is told to a
// front end (the menu's screen, a command's lines) through the functions it
// fills in; the closing words are the front end's, made from the record of
// what was done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/prompts.h"
#include "app/registry.h"
#include "app/state.h"
#include "app/uninstall.h"
#include "files/directory.h"

// Why a procedure stopped, or what it left undone.
enum class Refusal {
  NoLordProgram,     // LORD.EXE is not in LORD's directory
  NoRegistry,        // 3RDPARTY.DAT is not in LORD's directory
  RegistryGone,      // 3RDPARTY.DAT went between its examination and the append
  Unstorable,        // GLIXCFG.CFG cannot remember LORD's directory (fit says why)
  NoPermission,      // the running user may not write name in dir ("": make and rename files there)
  AlreadyInstalled,  // the module's entry is there (exact: as this install would write it)
  NoDosName,         // DOS has no name for the directory name on the module's way
  NoModuleProgram,   // GLIX.EXE is not in the module's directory
  EntryLost,         // another program put a new 3RDPARTY.DAT in place during the append
  NotInstalled,      // the registry has no entry of the module
  Undeletable,       // the running user may not delete files
};

// The step a refusal concerns.
enum class Step { Remember, Register, Announce, Filter, Delete };

struct Refused {
  Refusal which = Refusal::NoLordProgram;
  Step step = Step::Register;
  const Directory* dir = nullptr;
  std::string name;  // a file of dir, or the directory named (the system's bytes)
  DirectoryFit fit = DirectoryFit::Fits;
  bool exact = false;
  std::vector<ModuleFile> files;  // Undeletable: those the user may not delete
};
Refused RefusalOf(Refusal which, Step step, const Directory* dir, std::string name = "",
                  DirectoryFit fit = DirectoryFit::Fits);

// How a procedure ended.
enum class Ending {
  Refused,    // it stopped at a refusal (told first)
  AlreadySo,  // there was nothing to do: installed as it would be, or not installed
  Done,       // the module registered, or its entry removed
};

// What a procedure did: every change, in order, as it landed.
struct ProcedureRecord {
  Ending ending = Ending::Refused;
  std::vector<PassChange> changes;
  // The install's announcement: whether it was asked for, and each part.
  bool announceAsked = false;
  Announcement announced;
  ShortText unwritable;  // the file the user may not write, when none was posted
  // The install's entry: what the DOS world must mount for LORD to start it.
  std::string mount;
  // The uninstall: the running program's file, when left where the system
  // keeps it, and a GLIX.dat left because LORD's directory was not the
  // remembered one.
  std::vector<ModuleFile> keptFiles;
};

// Whether a change in the record was made (or, in a dry run, would be).
bool RecordChanged(const ProcedureRecord& record);
// The front end's pass report, with every change also kept in record as it
// is told.
PassReport RecordingPass(const PassReport& told, ProcedureRecord& record);

struct InstallFront {
  bool dryRun = false;
  // GLIXCFG.CFG written as soon as LORD's directory is found (the menu's
  // order, before the registry is examined), else only once the install is
  // to go on or is there already: a refusal then changes nothing at all.
  bool rememberFirst = true;
  // Whether GameDir's own text may be what GLIXCFG.CFG keeps (as typed or
  // remembered; not a --lord directory, which is the working directory's).
  bool keepGameDirText = true;
  std::function<bool(RunState&)> findLord;  // LordDir open (the menu's with LORD.EXE there); false: refused, said
  std::function<void()> verified;           // the directory stands; the registry is examined next
  std::function<void()> scanned;            // the registry's listing ended
  std::function<void()> opening;            // the checks passed; the registry is opened to append
  std::function<void()> registering;        // the entry is appended next
  std::function<void(const Refused&)> refused;
  std::function<bool()> announce;  // whether to announce the module
  PassReport pass;
};

struct UninstallFront {
  bool dryRun = false;
  // The files' deletion decided before the entry goes (a command's): its
  // preflight refuses the whole uninstall, and it is done also where the
  // module was not installed; the running program's file goes last.
  bool deleteDecided = false;
  std::function<bool(RunState&)> findLord;  // LordDir open (the menu's with 3RDPARTY.DAT there); false: refused, said
  std::function<void()> examining;          // the registry is examined next
  std::function<void()> keptLate;           // lines another program added meanwhile were kept
  std::function<void(const Refused&)> refused;
  std::function<void()> uninstalled;
  // Whether to delete the module's files; undeletable lists those the user
  // may not delete.
  std::function<bool(const std::vector<ModuleFile>& undeletable)> deleteFiles;
  std::function<void(const ModuleFile&)> deleting;  // before each file
  std::function<void(const ModuleFile&)> deleted;   // after it
  PassReport pass;
};

ProcedureRecord InstallProcedure(RunState& run, const InstallFront& front);
ProcedureRecord UninstallProcedure(RunState& run, const UninstallFront& front);

// Of the module's files there, those the running user may not delete (the
// running program's own file left out where the system keeps it).
std::vector<ModuleFile> UndeletableFiles(const std::vector<ModuleFile>& files);
// Whether the system keeps the running program's own file while it runs
// (Windows), so that the commands leave it.
bool SystemKeepsRunningProgram();
