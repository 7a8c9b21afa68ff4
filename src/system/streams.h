// Plain text on the standard streams, for answers given without the console.
#pragma once

#include <string>

// Writes the text as it is and flushes; false when it could not all be written.
// Once a write to standard output has failed, later ones write nothing and
// fail too: what the reader got is what came before.
bool WriteStandardOutput(const std::string& text);
bool WriteStandardError(const std::string& text);

// How standard output has fared so far: every write went out, the reader
// went away (a closed pipe), or a write failed otherwise (a full disk, a
// closed descriptor).
enum class OutputFate { Written, ReaderGone, Failed };
OutputFate StandardOutputFate();
// The system's words for the failed write, when it failed.
std::string StandardOutputFailure();

// From now on a reader that goes away shows as a failed write, not as a
// death by SIGPIPE in the middle of a run.
void TakeBrokenPipesAsErrors();
