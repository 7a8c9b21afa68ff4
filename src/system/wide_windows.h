// The program's texts are bytes; Windows wants UTF-16 (Windows only).
#pragma once

#include <string>

// A path or text from the program, in code page 437, as the system's name
// (Cp437ToSystemName, through UTF-8).
std::wstring WideText(const std::string& text);
// The system's UTF-16 as the program's text (SystemNameToCp437, through UTF-8).
std::string NarrowText(const std::wstring& text);
