// What the install and the uninstall share with the operator: where they
// start, the directory prompt and the notices.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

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

// Opens text (the system's bytes, shown as reports name it) from the
// directory held, whose path as named (ending in the separator) is named:
// a text that climbs goes up named's own steps, links unresolved
// (LORD/QG/ with QG a link: LORD/), where named still leads to held;
// otherwise, as any other text, from held as the system resolves it. 0 or
// the DOS error number; taken says which way a climb went.
int OpenClimbing(const std::string& named, const DirectoryView& held, const std::string& text, const std::string& shown,
                 Directory& dir, ClimbTaken& taken);

// The directory field's width: the longest directory GLIXCFG.CFG keeps, so
// that what it proposes is always whole in the field.
constexpr int DirectoryFieldWidth = 60;

// The text GLIXCFG.CFG is to keep for LordDir (open): one that the next run
// opens as this very directory and that fits the directory field: given
// (GameDir as typed or read, where there is one) when it is such a text,
// else LordDir's full path, else its way from the module's directory. fit
// says why there is none: a name code page 437 cannot give back, or every
// form too long.
enum class DirectoryFit { Fits, NameLost, TooLong };
struct DirectoryToKeep {
  ShortText text;
  DirectoryFit fit = DirectoryFit::Fits;
};
DirectoryToKeep DirectoryToRemember(const RunState& run, const std::optional<ShortText>& given);

// Asks once for the directory that holds the file shownName (as the texts
// name it; testedName is the name looked for) and makes the answer GameDir.
// True when the file is there; otherwise the prompt has said so.
bool AskForDirectory(RunState& run, const ShortText& shownName, const ShortText& testedName);

// Ends the line of the directory prompt's dots: the directory is right.
void ShowVerified();
// The line before a registry pass, and an empty line.
void ShowExamination();

// Writes text as WriteCodesLn does; one wider than the screen's lines (its
// colour codes taking no column) is broken into lines of LineWidth at its
// spaces and path separators, each indented as the first.
void WriteNoticeLn(const std::string& text);
// Writes the lines with WriteNoticeLn and waits at "<MORE>".
void Notice(std::initializer_list<std::string> lines);
// The notice of a step left undone because the running user may not write
// what (a file or directory, as the screen names it); consequence says what
// of the procedure was left undone.
void PermissionNotice(const std::string& what, const ShortText& consequence);
