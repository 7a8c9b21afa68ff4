// Temporary terminal attachment: plain redraw of the whole grid. To be
// replaced by the real renderer and key decoder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"

void TerminalStart() {}
void TerminalFlush() {}
bool TerminalPollInput(int) {
  unsigned char ch;
  if (read(0, &ch, 1) != 1) return false;
  PushKeyCode(ch);
  return true;
}
void TerminalScreenSaved() {}
void TerminalEnd(int code, EndKind, const std::string&) { std::exit(code); }
