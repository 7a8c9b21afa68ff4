// The program's ends, the fatal I/O error, the end of the memory and the
// clock, on the hooks of what runs the program.
#include "runtime/runtime.h"

#include <cstdlib>
#include <new>

#include "runtime/clock.h"
#include "runtime/hooks.h"
#include "text/dos_numbers.h"
#include "text/wrap.h"

namespace {

RuntimeHooks hooks = {};
ReportLine reportLine = nullptr;
std::string fatalErrorNote;
std::string (*fatalErrorAdvice)(const FatalErrorFacts& facts) = nullptr;
void (*fatalErrorAnswer)(const std::string& report) = nullptr;

// Memory set aside at the start, given back when the memory runs out, so
// that the report and the terminal's restoring have some to work with.
char* memoryReserve = nullptr;

void memoryRanOut() {
  delete[] memoryReserve;
  memoryReserve = nullptr;
  std::set_new_handler(nullptr);
  FatalIoError(DosOutOfMemory, "memory allocation", "");  // its words name no one
}

void report(const std::string& line) {
  if (reportLine) reportLine(line);
}

}  // namespace

void SetRuntimeHooks(const RuntimeHooks& given) { hooks = given; }
void SetFatalErrorAdvice(std::string (*advice)(const FatalErrorFacts& facts)) { fatalErrorAdvice = advice; }
void SetFatalErrorReport(ReportLine report) { reportLine = report; }

void EndProgram(int code, EndKind kind, const std::string& farewell) {
  if (hooks.end) hooks.end(code, kind, farewell);
  std::exit(code);  // an end hook does not come back; should it, the program still ends
}

void ReportOutOfMemory() {
  if (!memoryReserve) memoryReserve = new (std::nothrow) char[64 * 1024];
  std::set_new_handler(memoryRanOut);
}

void SetFatalErrorNote(const std::string& note) { fatalErrorNote = note; }
void SetFatalErrorAnswer(void (*answer)(const std::string& report)) { fatalErrorAnswer = answer; }

void FatalIoError(int number, const std::string& place, const std::string& user, FailureCause cause) {
  report(RuntimeErrorReport(number, place));
  // What it means, in words, and what of the run's work stands.
  if (fatalErrorAdvice)
    for (const std::string& line : WrappedLines(fatalErrorAdvice({number, place, user, cause}))) report(line);
  if (!fatalErrorNote.empty())
    for (const std::string& line : WrappedLines(fatalErrorNote)) report(line);
  if (fatalErrorAnswer) fatalErrorAnswer(RuntimeErrorReport(number, place));
  EndProgram(number, EndKind::LeftShowing);
}

std::int64_t MonotonicMilliseconds() { return hooks.milliseconds(); }

void SleepMilliseconds(std::int64_t ms) {
  if (ms > 0) hooks.sleep(ms);
}
