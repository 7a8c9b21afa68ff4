// Texts broken into lines that fit the screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The widest line of a text the program adds to the screen: one column
// short of its 80, so that no row is filled to the edge.
constexpr std::size_t LineWidth = 79;

// words as lines of at most width columns. A line breaks at a space; a word
// longer than a whole line (a long path) starts where the line stands and
// breaks after the last path separator that fits ('/' or '\\'), or at the
// edge where there is none. '\n' ends a line, and the spaces at the start
// of each such paragraph indent every line of it. With codes, a backtick and
// the character after it take no column: the writer's colour codes.
std::vector<std::string> WrappedLines(const std::string& words, std::size_t width = LineWidth, bool codes = false);
