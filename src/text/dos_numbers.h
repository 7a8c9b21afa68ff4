// DOS's error numbers, as the program reports them and ends with, and what
// each means to the operator.
#pragma once

#include <string>

constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
constexpr int DosInvalidHandle = 6;
constexpr int DosOutOfMemory = 8;
constexpr int DosNotSameDevice = 17;
constexpr int DosWriteFault = 29;
constexpr int DosReadFault = 30;
constexpr int DosGeneralFailure = 31;
constexpr int DosLockViolation = 33;
constexpr int DosFileExists = 80;
constexpr int DosInvalidParameter = 87;
constexpr int DosDiskFull = 101;  // also a write that stored fewer bytes than asked

// One line, under the "Runtime error N at PLACE." report, that says in an
// operator's words what N means there and what to do; user is who runs the
// program.
std::string DosErrorAdvice(int number, const std::string& user);
