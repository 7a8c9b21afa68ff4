// A LORD installation in a temporary directory for the install and uninstall
// flows: LORD's directory, the module's directory inside it (opened as the
// program opens its own), and another directory the program is started
// from, and a fresh RunState.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "app/state.h"
#include "console/console.h"
#include "files/directory.h"
#include "files/faults.h"
#include "runtime/runtime.h"
#include "support/file_fixtures.h"
#include "support/memory_console.h"
#include "system/paths.h"
#include "system/process.h"

namespace fs = std::filesystem;

constexpr const char* DisplayNameLine = "`%T`@he `%Q`@uarn `%G`@lix";

// Lines joined with CR LF after each, as LORD's files hold them.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The text without its spaces and line ends: a notice's words, wherever its
// lines were broken (at a space or inside a path).
inline std::string Unbroken(const std::string& text) {
  std::string kept;
  for (char ch : text)
    if (ch != ' ' && ch != '\r' && ch != '\n') kept.push_back(ch);
  return kept;
}

inline std::string BarLines(int from, int to) {
  std::vector<std::string> lines;
  for (int n = from; n <= to; ++n) lines.push_back("  bar line " + std::to_string(n));
  return Crlf(lines);
}

const std::string OtherModule = Crlf({"; modules of Other Places", "C:\\X\\A.EXE *", "`%Area A"});

class LordTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short, so that the directories fit the 60 columns of the directory
    // field; fresh for each run, so that runs side by side keep apart.
    std::random_device random;
    do {
      root = fs::temp_directory_path() / ("gx" + std::to_string(random() % 1000000007));
    } while (!fs::create_directory(root));
    fs::create_directories(root / "Games" / "Lord" / "qg");
    // The module's own program, as every module directory holds it.
    std::ofstream(root / "Games" / "Lord" / "qg" / "GLIX.EXE", std::ios::binary) << "MZ";
    fs::create_directories(root / "elsewhere");
    root = fs::canonical(root);
    // Where names ignore case the program upper-cases a typed directory, so
    // the directories are written as it keeps them.
    const std::string separator(1, PathSeparator());
    lord = (root / "Games" / "Lord").string() + separator;
    if (FileNamesIgnoreCase()) lord = UpperText(lord);
    module = lord + "qg" + separator;
    elsewhere = (root / "elsewhere").string() + separator;
    if (FileNamesIgnoreCase()) elsewhere = UpperText(elsewhere);
    savedCwd = fs::current_path();
    fs::current_path(elsewhere);
    Restart();
  }
  // A fresh console and program state in the same tree, as for another run
  // of the program.
  void Restart() {
    StartMemoryConsole();
    SetFatalErrorAdvice(DosErrorAdvice);
    ClearFileFaults();
    closeDirectories();
    run = RunState();
    UseModuleDir(module);
  }
  // The module's directory as the start of the program opens it, and the
  // program's own name there.
  void UseModuleDir(const std::string& dir) {
    CloseDirectory(run.ModuleDir);
    run.ModuleDir = OpenDir(dir);
    run.OwnDir = dir;
    run.ProgramName = SplitPath(ProgramPath()).name;
  }
  void TearDown() override {
    ClearFileFaults();
    closeDirectories();
    fs::current_path(savedCwd);
    fs::remove_all(root);
  }
  void closeDirectories() {
    CloseDirectory(run.ModuleDir);
    CloseDirectory(run.LordDir);
  }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) { return fs::exists(path); }

  // LORD's directory with its program, a registry and the news and bar files.
  void MakeLord(const std::string& registry = OtherModule) {
    Write(lord + "LORD.EXE", "MZ");
    Write(lord + "3RDPARTY.DAT", registry);
    Write(lord + "LOGNOW.TXT", Crlf({"  `2Old news."}));
    Write(lord + "bar.txt", BarLines(1, 18));
  }
  void Remember(const std::string& dir) { Write(module + "GLIXCFG.CFG", dir + "\r\n"); }

  // What the console was given, as text, from the start of the flow.
  static std::string Transcript() { return MemoryConsoleLog(); }

  fs::path root, savedCwd;
  std::string lord, module, elsewhere;
  RunState run;  // the program's state, fresh for each test
};

// Keys that type a text into a directory field and end it with Enter: the
// first character typed replaces the proposed text.
inline std::string Typed(const std::string& text) { return text + "\r"; }
