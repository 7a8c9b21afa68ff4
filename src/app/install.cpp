#include "app/install.h"

MenuOutcome InstallModule() { return MenuOutcome::BackToMenu; }
ShortText ModuleCommandLine() { return OwnDir + "GLIX.EXE *"; }
