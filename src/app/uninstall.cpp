#include "app/uninstall.h"

MenuOutcome UninstallModule() { return MenuOutcome::BackToMenu; }
void DeleteNoisily(const ShortText&) {}
