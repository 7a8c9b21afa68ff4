#include "support/memory_console.h"

#include "output/ansi.h"
#include "platform/screen.h"

void StartMemoryConsole(const std::string& keys) {
  ChooseConsole(ConsoleKind::Memory);
  ResetMemoryConsole();
  ConsoleStart();
  AllocateSnapshot();
  QueueKeys(keys);
  ResetAnsiForTests();
}

int ExitCodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end.code;
  }
  return -1;
}

std::string ScreenDump() {
  std::string dump;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string line = RowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    dump += line + "\n";
  }
  return dump;
}
