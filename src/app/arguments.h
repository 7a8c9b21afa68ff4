// The program's arguments, parsed once: the full-screen program, a command
// for scripts, or a plain answer.
#pragma once

#include <string>
#include <vector>

#include "app/commands.h"

enum class Request { Menu, Help, Version, Command, Usage };

// What the arguments after the program's name ask for: none runs the menu,
// "--help" or "--version" alone asks for that text, a command of its form
// runs it, anything else is wrong.
struct Arguments {
  Request request = Request::Usage;
  Command command;  // what to run, when request is Request::Command
};

// The command line parsed, once, for the whole program.
Arguments ArgumentsOf(const std::vector<std::string>& arguments);

// Answers a request other than Menu and Command on the standard streams,
// without the console: help and version on standard output (exit code 0),
// the usage lines on standard error (exit code 2). Returns the exit code; 1
// when the text could not be written.
int AnswerRequest(Request request);

// The program's texts for those answers.
std::string HelpText();
std::string VersionText();
std::string UsageText();
