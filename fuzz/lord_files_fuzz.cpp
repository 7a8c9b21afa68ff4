// LORD's files of random contents through the installer's passes: the
// registry's listing scan, the append of the module's entry and the
// uninstall's filter, the news and bar announcements, and the reading of
// GLIXCFG.CFG, all on real files in a directory of their own and on the
// in-memory console.
//
// Nothing may crash, the cursor never leaves the grid, and the passes keep their promises whatever
// the files hold (bytes 0 and 26, lone CR and LF, very long lines):
// - after the filter no line of the registry names GLIX.EXE, and the scan
//   no longer finds the module;
// - an entry appended to a registry without a character 26 is found by the
//   filter;
// - the rotated bar file is eighteen lines ending in the new message;
// - the news file is its old text followed by the six lines of the item;
// - no temporary file is left behind.
//
// Input layout: one byte of flags, then (FuzzedDataProvider) the registry,
// the bar file, the news file and the configuration file, each ended by a
// backslash and one more character ("\\" is a backslash).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/registry.h"
#include "files/faults.h"
#include "files/files.h"
#include "fuzz_check.h"
#include "output/ansi.h"
#include "support/announcement.h"
#include "support/memory_console.h"

namespace {

namespace fs = std::filesystem;

const std::string Registry = "3RDPARTY.DAT";
const std::string Bar = "bar.txt";
const std::string News = "LOGNOW.TXT";
const std::string Config = "GLIXCFG.CFG";

// The flags byte.
constexpr std::uint8_t BarPresent = 1;
constexpr std::uint8_t NewsPresent = 2;
// Bits 2 and 3 both set: one file gets a line of 4 KiB, far beyond the 255
// characters a text holds; bits 4-5 say which (0 registry, 1 bar, 2 news,
// 3 configuration). Every pass reads every line, so longer ones cost each
// such input milliseconds under the sanitizers; lines of a megabyte, longer
// than what the file layer reads at once, are left to the bad-input tests.
constexpr std::uint8_t LongLine = 4 | 8;
constexpr int LongLineFileShift = 4;
constexpr std::size_t LongLineLength = 4 * 1024;

// LORD's directory, made and opened once and removed when the fuzzer ends.
struct LordDir {
  std::string path;
  Directory opened;
  LordDir() {
    fs::path dir = fs::temp_directory_path() / ("glix-lord-fuzz-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    path = dir.string() + "/";
    Require(OpenDirectory(path, path, opened) == 0, "could not open the fixture directory");
  }
  ~LordDir() {
    CloseDirectory(opened);
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

LordDir& lord() {
  static LordDir dir;
  return dir;
}

const std::string& lordDir() { return lord().path; }

// Unbuffered: one write of the whole, and no stream buffer to allocate.
void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out;
  out.rdbuf()->pubsetbuf(nullptr, 0);
  out.open(lordDir() + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "could not write a fixture file");
}

std::string readFile(const std::string& name) {
  std::ifstream in(lordDir() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> textLines(const std::string& bytes) {
  TextFile text = TextFromBytes(bytes);
  std::vector<std::string> lines;
  while (!TextEnded(text)) lines.emplace_back(ReadTextLine(text));
  return lines;
}

// A long line made of the file's own bytes (line ends and 26 taken
// out, so that it stays one line), put in the middle of the file.
std::string withLongLine(const std::string& bytes) {
  std::string filler;
  for (char ch : bytes)
    if (ch != '\r' && ch != '\n' && ch != TextEndMark) filler.push_back(ch);
  if (filler.empty()) filler = "GLIX.EXE ";
  std::string line;
  line.reserve(LongLineLength);
  while (line.size() < LongLineLength) line += filler;
  line.resize(LongLineLength);
  const std::size_t middle = bytes.size() / 2;
  return bytes.substr(0, middle) + line + "\r\n" + bytes.substr(middle);
}

void freshConsole() {
  ResetMemoryConsole();
  ConsoleStart();
  StartEscapeInterpreter();
  ClearFileFaults();
}

// Runs one pass; a pass may not end the program, since every file it uses
// is there and may be read and written.
template <typename Pass>
void runPass(const char* what, Pass pass) {
  try {
    pass();
  } catch (const ProgramEnd& end) {
    std::fprintf(stderr, "fuzz: %s ended the program with %d\n", what, end.code);
    Require(false, "a pass over readable files ended the program");
  }
  RequireCursorOnGrid();
}

void checkNoTemporaries() {
  const std::set<std::string> allowed = {Registry, Bar, News, Config};
  for (const auto& entry : fs::directory_iterator(lordDir()))
    Require(allowed.count(entry.path().filename().string()) == 1, "a temporary file was left behind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  FuzzedDataProvider input(data + 1, size - 1);
  std::string files[4];
  for (std::string& bytes : files) bytes = input.ConsumeRandomLengthString(4096);
  if ((flags & LongLine) == LongLine) {
    std::string& target = files[(flags >> LongLineFileShift) & 3];
    target = withLongLine(target);
  }
  const std::string& registry = files[0];
  const std::string& bar = files[1];
  const std::string& news = files[2];

  // The files this input has are written over; only the others go.
  std::set<std::string> wanted = {Registry, Config};
  if (flags & BarPresent) wanted.insert(Bar);
  if (flags & NewsPresent) wanted.insert(News);
  for (const auto& entry : fs::directory_iterator(lordDir()))
    if (wanted.count(entry.path().filename().string()) == 0) fs::remove(entry.path());
  writeFile(Registry, registry);
  if (flags & BarPresent) writeFile(Bar, bar);
  if (flags & NewsPresent) writeFile(News, news);
  writeFile(Config, files[3]);

  freshConsole();

  const Directory& dir = lord().opened;  // the module's directory too
  std::optional<RememberedDirectory> remembered;
  runPass("ReadConfigFile", [&] { remembered = ReadConfigFile(dir); });
  Require(remembered && remembered->dir.size() <= ShortTextMax, "the remembered directory is not a text");
  Require(remembered->believed, "a GLIXCFG.CFG of the running user's is not believed");

  bool registered = false;
  AppendFile pass;
  runPass("ScanRegistry", [&] { registered = ScanRegistry(dir, pass); });
  const bool announced = !registered;
  if (!registered) {
    bool landed = false;
    runPass("AppendEntry", [&] { landed = AppendEntry(pass, "QG\\GLIX.EXE *", ModuleDisplayName); });
    Require(landed, "the entry did not land in a registry nobody else touched");
    runPass("PostAnnouncements", [&] { PostAnnouncements(dir); });
  }

  FilterOutcome filtered;
  runPass("FilterRegistry", [&] { filtered = FilterRegistry(dir); });
  // The append cuts at the first Ctrl-Z, so the entry is where LORD reads.
  if (!registered) Require(filtered.found, "the filter missed the entry just appended");
  Require(filtered.lateBytes == 0, "the filter kept lines nobody appended");
  // Comments and display names may name GLIX.EXE and stay; no command line may.
  runPass("ScanRegistry after the filter", [&] {
    AppendFile after;
    registered = ScanRegistry(dir, after);
    if (!registered) EndPass(after.file);
  });
  Require(!registered, "the scan still finds the module after the filter took it out");

  if ((flags & BarPresent) && announced) {
    const std::string bar = readFile(Bar);
    Require(textLines(bar).size() == 18, "the rotated bar file is not eighteen lines");
    const std::string& message = AnnouncedBarMessage();
    Require(bar.size() >= message.size() && bar.compare(bar.size() - message.size(), message.size(), message) == 0,
            "the rotated bar file does not end in the message");
  }
  if ((flags & NewsPresent) && announced) {
    const std::string& item = AnnouncedNewsItem();
    // The old text stays, up to its first 26, and the item starts a line.
    const std::string kept = news.substr(0, news.find(TextEndMark));
    const bool lineEnded = kept.empty() || kept.back() == '\r' || kept.back() == '\n';
    Require(readFile(News) == kept + (lineEnded ? "" : "\r\n") + item,
            "the news file is not its old text and the item");
  }
  checkNoTemporaries();
  return 0;
}
