// glixcfg: plugs the module into LORD's Other Places, or takes it out again.
#include "app/menu.h"
#include "platform/console.h"

int main() {
  ChooseConsole(ConsoleKind::Terminal);
  RunProgram();
}
