// What the install and the uninstall share with the operator: where they
// start, the directory prompt and the notices.
#pragma once

#include <initializer_list>

#include "app/state.h"
#include "text/short_text.h"

// A procedure's start: the cursor on the first row below the menu, and
// GameDir the directory GLIXCFG.CFG remembers; without it the module's
// parent where LORD.EXE is there, else DefaultGameDir on Windows and the
// parent elsewhere.
void StartProcedure(RunState& run);
// GameDir as StartProcedure takes it, and whether it is to be believed.
void TakeRememberedDirectory(RunState& run);
// Opens GameDir as LordDir, which every later step of the procedure works
// in; false when there is no such directory the operator may search.
bool OpenLordDirectory(RunState& run);

// Asks once for the directory that holds the file shownName (as the texts
// name it; testedName is the name looked for) and makes the answer GameDir.
// True when the file is there; otherwise the prompt has said so.
bool AskForDirectory(RunState& run, const ShortText& shownName, const ShortText& testedName);

// Ends the line of the directory prompt's dots: the directory is right.
void ShowVerified();
// The line before a registry pass, and an empty line.
void ShowExamination();

// Writes the lines and waits at "<MORE>".
void Notice(std::initializer_list<ShortText> lines);
// The notice of a step left undone because the running user may not write
// what (a file or directory, as the screen names it); consequence says what
// of the procedure was left undone.
void PermissionNotice(const ShortText& what, const ShortText& consequence);
