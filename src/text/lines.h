// DOS's text lines over bytes, whatever holds them: lines written end with
// CR LF; read, CR LF, a lone CR and a lone LF each end a line, and the
// character 26 ends the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr char TextEndMark = 26;

// Where the line that goes on at from ends in bytes: the offset of its CR
// or LF, or bytes' size when the line goes on past them.
std::size_t LineEndIn(std::string_view bytes, std::size_t from);

// Lines joined, each followed by CR LF.
std::string TextLinesBytes(const std::vector<std::string>& lines);
