// The system's bytes of a name on Windows and the UTF-16 Windows wants
// (Windows only).
#pragma once

#include <string>
#include <string_view>

// The program's system bytes of Windows names are the UTF-8 of their UTF-16;
// a lone surrogate, which NTFS names may hold, is encoded as if it were a
// character (as WTF-8 does), so that every name comes back as it was.
// Bytes that are no UTF-8 become U+FFFD.
std::wstring WideText(std::string_view bytes);
std::string NarrowText(std::wstring_view text);
