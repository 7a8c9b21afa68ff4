// Plain text on the standard streams, for answers given without the console.
#pragma once

#include <string>

// Writes the text as it is and flushes; false when it could not all be written.
bool WriteStandardOutput(const std::string& text);
bool WriteStandardError(const std::string& text);
