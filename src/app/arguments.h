// The program's arguments, parsed once: the full-screen program, a command
// for scripts, or a plain answer.
#pragma once

#include <string>
#include <vector>

#include "app/commands.h"

enum class Request { Menu, Help, Version, Command, Usage };

// What the arguments after the program's name ask for: none runs the menu,
// "--help" (or "-h") or "--version" alone asks for that text, as does a
// command followed by "--help"; a command of its form runs it, anything
// else is a usage error.
struct Arguments {
  Request request = Request::Usage;
  Command command;    // what to run, when request is Request::Command
  std::string fault;  // for Request::Usage: the argument at fault and why, terminal-safe
};

// The command line parsed, once, for the whole program.
Arguments ArgumentsOf(const std::vector<std::string>& arguments);

// Answers a request other than Menu and Command on the standard streams,
// without the console: help and version on standard output (exit code 0),
// the fault and the usage lines on standard error (ExitUsage). Returns the
// exit code, as AnsweredExit gives it.
int AnswerRequest(const Arguments& parsed);

// The exit code of a run that ended with code, given how its standard
// output fared: code when every write went out; ExitReaderGone, quietly, when
// the reader went away; ExitOutputLost, said on standard error, when a write
// failed otherwise.
int AnsweredExit(int code);

// The program's texts for those answers.
std::string HelpText();
std::string VersionText();
std::string UsageText();
// The table of the exit codes, in --help.
std::string ExitCodesHelpText();
