// The fault seam: the plan of the one fault armed, and the trace of every
// file operation.
#include "files/faults.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The single fault waiting to happen and its progress. Arming replaces the whole plan, so counting
// starts again at zero; CheckFileFault then advances seen for each operation matching kind (an
// empty kind matches any), hands out fault from the nth on, and disarms after the last of times.
struct FaultPlan {
  bool armed = false;
  std::string kind;
  int nth = 0;
  int seen = 0;
  int times = 1;  // operations that fail, from the nth on
  FileFault fault;
  std::function<void()> action;  // for FileFaultAction::Run
};

FaultPlan plan;

// Counts traced and untraced operations alike and is not reset by arming or clearing a fault, so
// its numbers can differ from plan.seen.
long operationCount = 0;
std::string tracePath;  // empty: no trace

void traceOperation(const char* kind, const std::string& path) {
  ++operationCount;
  if (tracePath.empty()) return;
  // Opened and closed for each line, so that the line is written out before a fault can kill the
  // process. A trace that cannot be opened is skipped.
  if (std::FILE* trace = std::fopen(tracePath.c_str(), "a")) {
    std::fprintf(trace, "%ld %s %s\n", operationCount, kind, path.c_str());
    std::fclose(trace);
  }
}

}  // namespace

void InjectFileFault(const std::string& kind, int nth, FileFaultAction action, int osError, int times) {
  plan = FaultPlan{true, kind, nth, 0, times, FileFault{action, osError}, {}};
}

void InjectFileAction(const std::string& kind, int nth, const std::function<void()>& action) {
  plan = FaultPlan{true, kind, nth, 0, 1, FileFault{FileFaultAction::Run, 0}, action};
}

void ClearFileFaults() { plan = FaultPlan{}; }

bool ArmFileFault(const std::string& text, const std::string& command) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Without a kind, "5:13" becomes "", "5", "13": the fifth operation of any kind fails with errno
  // 13.
  if (parts.size() == 2) parts.insert(parts.begin(), std::string());
  if (parts.size() != 3) return false;
  auto number = [](const std::string& digits) {
    // Nine digits at most keep the value within an int; 0 means malformed, as the callers accept
    // positive numbers only.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(digits.c_str());
  };
  const int nth = number(parts[1]);
  if (nth <= 0) return false;
  // An errno number may fail that many operations of the kind in a row: "17*3".
  int times = 1;
  if (const std::size_t star = parts[2].find('*'); star != std::string::npos) {
    times = number(parts[2].substr(star + 1));
    parts[2].resize(star);
    if (times <= 0 || number(parts[2]) <= 0) return false;
  }
  if (parts[2] == "kill") {
    InjectFileFault(parts[0], nth, FileFaultAction::Kill);
  } else if (parts[2] == "short") {
    InjectFileFault(parts[0], nth, FileFaultAction::ShortWrite);
  } else if (parts[2] == "run") {
    if (command.empty()) return false;
    // The command is captured by copy because the action runs after this call has returned.
    InjectFileAction(parts[0], nth, [command] {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "GLIX_FILE_RUN failed: %s\n", command.c_str());
    });
  } else {
    const int error = number(parts[2]);
    if (error <= 0) return false;
    InjectFileFault(parts[0], nth, FileFaultAction::Fail, error, times);
  }
  return true;
}

void TraceFileOperations(const std::string& path) { tracePath = path; }

FileFault CheckFileFault(const char* kind, const std::string& path) {
  traceOperation(kind, path);
  if (!plan.armed) return {};
  if (!plan.kind.empty() && plan.kind != kind) return {};
  if (++plan.seen < plan.nth) return {};
  // With nth 3 and times 2, the third match leaves the plan armed (3 < 4) and the fourth disarms
  // it. A Run action is thus disarmed before it starts, so its own file operations cannot set it
  // off again.
  plan.armed = plan.seen < plan.nth + plan.times - 1;
  if (plan.fault.action == FileFaultAction::Run) {
    // The action may itself work on files; it is no operation of the program's.
    const std::function<void()> action = std::move(plan.action);
    action();
    return {};
  }
  return plan.fault;
}
