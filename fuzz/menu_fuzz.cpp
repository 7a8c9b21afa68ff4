// Random key streams through the whole program on the in-memory console:
// the main menu and whatever it leads to (install, uninstall, the automatic
// deletion), in a LORD directory of its own that is also the working
// directory and the module's, with GLIXCFG.CFG pointing at it. Nothing may
// crash or hang, the cursor never leaves the grid, the program ends in an
// orderly way (exit code 0, 254 when the keys run out, 255 for Ctrl-C) and
// never with a runtime error, since every file is there and may be written,
// and afterwards none of LORD's files is missing and no temporary file is
// left.
//
// Input layout: one byte of flags (bit 0: the module is already registered;
// bit 1: no bar and news files), then the keys as the console gives them
// ("\0H" is Up).
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/menu.h"
#include "files/faults.h"
#include "files/files.h"
#include "fuzz_check.h"
#include "output/ansi.h"
#include "support/memory_console.h"
#include "system/process.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t Registered = 1;
constexpr std::uint8_t NoAnnouncementFiles = 2;

const std::set<std::string> LordFiles = {"LORD.EXE", "3RDPARTY.DAT"};
const std::set<std::string> AnnouncementFiles = {"LOGNOW.TXT", "bar.txt"};
// The module's own files, which the automatic deletion may take.
const std::set<std::string> ModuleFiles = {"GLIX.EXE", "GLIX.DOC", "FILE_ID.DIZ", "GLIX.DAT"};

// Unbuffered: one write of the whole, and no stream buffer to allocate.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out;
  out.rdbuf()->pubsetbuf(nullptr, 0);
  out.open(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "could not write a fixture file");
}

// The module's directory, where the program keeps GLIXCFG.CFG and whose
// files the automatic deletion removes, the program itself included: the
// one the fuzzer runs from, which is therefore a directory of its own (as
// tools/fuzz.sh gives every target). LORD's files are there too, and it is
// the working directory while the program runs.
struct Sandbox {
  std::string dir;
  std::string self;  // the fuzzer's own file name
  static constexpr const char* Marker = ".menu_fuzz";
  Sandbox() {
    const fs::path program = ProgramPath();
    dir = program.parent_path().string() + "/";
    self = program.filename().string();
    // A directory once found holding the program alone is marked as this
    // target's own; any other is refused before anything is deleted.
    if (fs::exists(dir + Marker)) return;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename() == self) continue;
      std::fprintf(stderr,
                   "menu_fuzz: the automatic deletion removes the files beside the program; run it from a "
                   "directory that holds nothing else (tools/fuzz.sh does)\n");
      std::exit(2);
    }
    writeFile(dir + Marker, "");
  }
  bool ours(const std::string& name) const { return name == self || name == Marker; }
};

Sandbox& sandbox() {
  static Sandbox box;
  return box;
}

// The fuzzer keeps its own working directory between inputs.
struct InSandbox {
  fs::path previous = fs::current_path();
  InSandbox() { fs::current_path(sandbox().dir); }
  ~InSandbox() { fs::current_path(previous); }
};

void makeTree(std::uint8_t flags) {
  const std::string& dir = sandbox().dir;
  // The files this input has are written over; only the others go.
  std::set<std::string> wanted = LordFiles;
  if (!(flags & NoAnnouncementFiles)) wanted.insert(AnnouncementFiles.begin(), AnnouncementFiles.end());
  wanted.insert(ModuleFiles.begin(), ModuleFiles.end());
  wanted.insert("GLIXCFG.CFG");
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (sandbox().ours(name)) continue;
    if (wanted.count(name) == 0 || !entry.is_regular_file())
      fs::remove_all(entry.path());
    else
      present.insert(name);
  }
  // The program never writes LORD.EXE nor the module's files, which
  // therefore need making only when missing; it may change the others.
  if (present.count("LORD.EXE") == 0) writeFile(dir + "LORD.EXE", "not really LORD\r\n");
  std::string registry = "; Other Places\r\nC:\\DOORS\\SAMPLE\\SAMPLE.EXE *\r\n`0The `%Sample `0Garden\r\n";
  if (flags & Registered) registry += "GLIX.EXE *\r\n`%T`@he `%Q`@uarn `%G`@lix\r\n";
  writeFile(dir + "3RDPARTY.DAT", registry);
  if (!(flags & NoAnnouncementFiles)) {
    writeFile(dir + "LOGNOW.TXT", "  `2The daily happenings start here.\r\n\r\n");
    std::string bar;
    for (int i = 1; i <= 18; ++i) bar += "  `0Line " + std::to_string(i) + "\r\n";
    writeFile(dir + "bar.txt", bar);
  }
  for (const std::string& name : ModuleFiles)
    if (present.count(name) == 0) writeFile(dir + name, "module\r\n");
  writeFile(dir + "GLIXCFG.CFG", dir + "\r\n");
}

void checkTree(std::uint8_t flags) {
  std::set<std::string> expected = LordFiles;
  if (!(flags & NoAnnouncementFiles)) expected.insert(AnnouncementFiles.begin(), AnnouncementFiles.end());
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(sandbox().dir)) present.insert(entry.path().filename().string());
  for (const std::string& name : expected) Require(present.count(name) == 1, "one of LORD's files is missing");
  for (const std::string& name : present)
    Require(expected.count(name) == 1 || ModuleFiles.count(name) == 1 || name == "GLIXCFG.CFG" || sandbox().ours(name),
            "a temporary file was left behind");
}

// The descriptors open now. The program holds its directories open for the
// whole run, which here ends by an exception and not by the process's exit:
// what a run leaves open is closed after it, or the inputs would use up the
// descriptors.
std::set<int> openDescriptors() {
  std::set<int> open;
  DIR* listing = opendir("/proc/self/fd");
  Require(listing != nullptr, "could not list the open descriptors");
  while (const dirent* entry = readdir(listing))
    if (entry->d_name[0] != '.') open.insert(std::atoi(entry->d_name));
  open.erase(dirfd(listing));  // the listing's own
  closedir(listing);
  return open;
}

void closeWhatTheRunLeftOpen(const std::set<int>& before) {
  for (int descriptor : openDescriptors())
    if (before.count(descriptor) == 0) close(descriptor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  makeTree(flags);

  ResetMemoryConsole();
  QueueKeys(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  StartEscapeInterpreter();
  ClearFileFaults();

  int code = -1;
  InSandbox inside;
  const std::set<int> descriptors = openDescriptors();
  try {
    RunProgram();
  } catch (const ProgramEnd& end) {
    code = end.code;
  }
  closeWhatTheRunLeftOpen(descriptors);
  Require(code == 0 || code == ExitInputEnded || code == ExitBreak, "the program ended with a runtime error");
  RequireCursorOnGrid();
  checkTree(flags);
  return 0;
}
