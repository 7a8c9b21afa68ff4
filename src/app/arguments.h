// What the command line asks for: the full-screen program, or a plain answer.
#pragma once

#include <string>
#include <vector>

enum class Request { Menu, Help, Version, Command, Usage };

// The request of the arguments after the program's name: none runs the menu,
// "--help" or "--version" alone asks for that text, a command of its form
// (commands.h) runs it, anything else is wrong.
Request RequestOf(const std::vector<std::string>& arguments);

// Answers a request other than Menu and Command on the standard streams,
// without the console: help and version on standard output (exit code 0),
// the usage lines on standard error (exit code 2). Returns the exit code; 1
// when the text could not be written.
int AnswerRequest(Request request);

// The program's texts for those answers.
std::string HelpText();
std::string VersionText();
std::string UsageText();
