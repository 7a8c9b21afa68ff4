// Directory texts and the registry entry's command line.
#include "app/entry.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/directory.h"
#include "files/files.h"
#include "system/paths.h"
#include "text/dos_numbers.h"

namespace {

const std::string ProgramWord = "GLIX.EXE *";

bool isSeparator(char ch, char separator) { return ch == separator || (separator == '\\' && ch == '/'); }

// The names of a path's steps. On Windows the first one is the drive ("C:")
// or the server of a network path; on POSIX paths start at the root, which
// yields no step of its own.
std::vector<std::string> stepsOf(const std::string& path, char separator) {
  std::vector<std::string> steps;
  std::string step;
  for (char ch : path) {
    if (isSeparator(ch, separator)) {
      if (!step.empty()) steps.push_back(step);
      step.clear();
    } else {
      step.push_back(ch);
    }
  }
  if (!step.empty()) steps.push_back(step);
  return steps;
}

// The start of a path up to the end of its first count steps, ending in the
// separator.
std::string throughStep(const std::string& path, char separator, std::size_t count) {
  std::string prefix;
  std::size_t steps = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    prefix.push_back(path[at]);
    const bool stepEnds =
        !isSeparator(path[at], separator) && (at + 1 == path.size() || isSeparator(path[at + 1], separator));
    if (stepEnds && ++steps == count) break;
  }
  prefix.push_back(separator);
  return prefix;
}

bool sameName(const std::string& a, const std::string& b, bool ignoreCase) {
  return ignoreCase ? UpperText(a) == UpperText(b) : a == b;
}

}  // namespace

ShortText TypedDirectory(const ShortText& typed, bool namesIgnoreCase, char separator) {
  ShortText dir = namesIgnoreCase ? UpperText(typed) : typed;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir.push_back(separator);
  return dir;
}

std::string RelativeDirectory(const std::string& from, const std::string& to, char separator, bool namesIgnoreCase) {
  const std::vector<std::string> fromSteps = stepsOf(from, separator);
  const std::vector<std::string> toSteps = stepsOf(to, separator);
  auto [fromLeft, toLeft] =
      std::mismatch(fromSteps.begin(), fromSteps.end(), toSteps.begin(), toSteps.end(),
                    [&](const std::string& a, const std::string& b) { return sameName(a, b, namesIgnoreCase); });
  // On Windows the first step is the drive or the server: nothing shared.
  if (separator == '\\' && fromLeft == fromSteps.begin()) return "";
  std::string way;
  for (auto step = fromLeft; step != fromSteps.end(); ++step) way += std::string("..") + separator;
  for (auto step = toLeft; step != toSteps.end(); ++step) way += *step + separator;
  return way.empty() ? std::string(".") + separator : way;
}

bool IsDosName(const std::string& name) {
  if (name == "." || name == "..") return true;
  static const std::string forbidden = ".\"/\\[]:|<>+=;,*? ";
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (const std::string& part : {base, extension})
    for (char ch : part) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte < 32 || byte > 127 || forbidden.find(ch) != std::string::npos) return false;
    }
  // DOS opens these devices whatever the directory, with or without extension.
  static const char* const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (const char* device : devices)
    if (UpperText(base) == device) return false;
  return true;
}

EntryCommand CommandLineFor(const std::string& moduleDir, const std::string& lordDir, const std::string& shortModuleDir,
                            char separator, bool namesIgnoreCase) {
  const std::vector<std::string> module = stepsOf(moduleDir, separator);
  const std::vector<std::string> lord = stepsOf(lordDir, separator);
  // The short form names the same steps; where it does not (a form the
  // system gave back differently), the long names are all there is.
  std::vector<std::string> written = stepsOf(shortModuleDir, separator);
  if (written.size() != module.size()) written = module;

  auto [moduleLeft, lordLeft] =
      std::mismatch(module.begin(), module.end(), lord.begin(), lord.end(),
                    [&](const std::string& a, const std::string& b) { return sameName(a, b, namesIgnoreCase); });
  const bool windows = separator == '\\';
  // Another drive shares nothing with LORD's directory, so the absolute form
  // is the only one there is; its first step is the drive (or the server).
  const bool otherDrive = windows && moduleLeft == module.begin();
  const auto firstWritten = static_cast<std::size_t>(otherDrive ? 1 : moduleLeft - module.begin());

  std::string line;
  if (otherDrive) {
    line = throughStep(shortModuleDir, separator, 1);
    std::replace(line.begin(), line.end(), '/', '\\');
  } else {
    for (auto step = lordLeft; step != lord.end(); ++step) line += "..\\";
  }
  for (std::size_t step = firstWritten; step < written.size(); ++step) {
    if (!IsDosName(written[step])) return {"", throughStep(moduleDir, separator, step + 1), ""};
    line += written[step] + "\\";
  }
  return {Short(line + ProgramWord), "", ""};
}

EntryCommand CommandLineThrough(const std::string& written, const std::string& lordDir, char separator) {
  std::string line, host = lordDir;
  for (const std::string& step : stepsOf(written, separator)) {
    host += step + separator;
    if (!IsDosName(step)) return {"", host, ""};
    line += step + "\\";
  }
  return {Short(line + ProgramWord), "", ""};
}

std::string MountSentence(const ShortText& line, const std::string& lordDir, const std::string& moduleDir,
                          char separator, bool namesIgnoreCase) {
  const std::string word = line.substr(0, line.find(' '));
  if (word.find(':') != std::string::npos) {
    const std::string drive = word.substr(0, word.find(':') + 1);
    return "DOS must have the module's drive as " + drive + ", and LORD's directory " + lordDir + " on a drive.";
  }
  if (word.rfind("..\\", 0) != 0) return "Mount LORD's directory " + lordDir + " (or one above it) as a DOS drive.";
  // The directory holding both: the steps the two full paths share.
  const std::vector<std::string> lord = stepsOf(lordDir, separator);
  const std::vector<std::string> module = stepsOf(moduleDir, separator);
  const auto shared =
      std::mismatch(lord.begin(), lord.end(), module.begin(), module.end(),
                    [&](const std::string& a, const std::string& b) { return sameName(a, b, namesIgnoreCase); })
          .first -
      lord.begin();
  const std::string holder =
      shared == 0 ? std::string(1, separator) : throughStep(lordDir, separator, static_cast<std::size_t>(shared));
  return "Mount " + holder + " (or one above it) as one DOS drive: the line climbs out of LORD's directory.";
}

namespace {

// Where the handle is, or the fatal error naming it.
std::string fullPathOf(const DirectoryView& dir) {
  std::string path;
  if (!DirectoryFullPath(dir, path))
    FileOperationFailed(DosPathNotFound, "open of " + (dir.path.empty() ? std::string(".") : dir.path));
  return path;
}

// A way's steps as the entry writes them: the short forms the system keeps
// for them where it keeps any, else the way itself.
std::string writtenWay(const std::string& lordDir, const std::string& way, char separator) {
  const std::vector<std::string> shortSteps = stepsOf(ShortPathName(lordDir + way), separator);
  const std::size_t steps = stepsOf(way, separator).size();
  if (shortSteps.size() != stepsOf(lordDir, separator).size() + steps) return way;
  std::string written;
  for (std::size_t i = shortSteps.size() - steps; i < shortSteps.size(); ++i) written += shortSteps[i] + separator;
  return written;
}

}  // namespace

EntryCommand ModuleCommandLine(const DirectoryView& moduleDir, const DirectoryView& lordDir,
                               const std::string& startedDir) {
  // The directories as the handles hold them: no path is looked up again.
  const std::string module = fullPathOf(moduleDir);
  const std::string lord = fullPathOf(lordDir);
  const char separator = PathSeparator();
  const bool ignoreCase = FileNamesIgnoreCase();
  const auto finished = [&](EntryCommand command) {
    if (command.undosDir.empty()) command.mount = MountSentence(command.line, lord, module, separator, ignoreCase);
    return command;
  };
  const std::string physical = RelativeDirectory(lord, module, separator, ignoreCase);
  // The module in LORD's directory itself: "GLIX.EXE *".
  if (physical == std::string(".") + separator)
    return finished(CommandLineFor(module, lord, ShortPathName(module), separator, ignoreCase));

  // The way the program was started through: its last steps, the fewest
  // that lead from LORD's directory to the module's.
  std::optional<std::string> started;
  const std::vector<std::string> startedSteps = stepsOf(startedDir, separator);
  for (std::size_t count = 1; count <= startedSteps.size() && !started; ++count) {
    const std::string& first = startedSteps[startedSteps.size() - count];
    if (first == "." || first == ".." || (separator == '\\' && first.find(':') != std::string::npos)) break;
    std::string way;
    for (std::size_t i = startedSteps.size() - count; i < startedSteps.size(); ++i) way += startedSteps[i] + separator;
    if (LeadsTo(lordDir, way, moduleDir)) started = way;
  }
  if (started) {
    const EntryCommand through = CommandLineThrough(writtenWay(lord, *started, separator), lord, separator);
    if (through.undosDir.empty()) return finished(through);
  }
  std::vector<std::string> ways;
  // Below LORD's directory as the system resolves both (nothing shared on
  // another drive).
  if (!physical.empty() && physical.rfind("..", 0) != 0) ways.push_back(physical);
  for (const std::string& name : NamesLeadingTo(lordDir, moduleDir)) ways.push_back(name + separator);
  std::optional<EntryCommand> best, refused;
  for (const std::string& way : ways) {
    const EntryCommand through = CommandLineThrough(writtenWay(lord, way, separator), lord, separator);
    if (!through.undosDir.empty()) {
      if (!refused) refused = through;
    } else if (!best || through.line.size() < best->line.size()) {
      best = through;
    }
  }
  if (best) return finished(*best);
  if (started) return CommandLineThrough(writtenWay(lord, *started, separator), lord, separator);
  if (refused) return *refused;
  return finished(CommandLineFor(module, lord, ShortPathName(module), separator, ignoreCase));
}
