// The program's texts are bytes; Windows wants UTF-16 (Windows only).
#pragma once

#include <string>

// A path or text from the program: UTF-8, or, where it is not valid UTF-8
// (a name typed on the console), code page 437.
std::wstring WideText(const std::string& text);
// The system's UTF-16 as UTF-8.
std::string NarrowText(const std::wstring& text);
