// The file layer's rules for every operation on LORD's files and the
// installer's own: how names are matched, how failures end the run, and
// whether what is written is flushed to the disk. The operations themselves
// are in directory.h (directories and the way to them), probes.h,
// text_file.h (reading), pass.h (a pass's lock), append.h and replace.h.
//
// Names: the last part of every path is matched against the entries of its
// directory without regard to case, as DOS would (also where the system
// ignores case itself, so that reports and replaced files keep a file's own
// name there too). An existing file is read, appended to and
// replaced under its own name; a file that does not exist yet is created
// under the name given. When two or more entries differ only in case, no one
// of them is the file: probes answer true, and every other operation ends in
// the fatal I/O error 5, naming the entries.
//
// Failures: every operation but FileExists ends the program with
// FileOperationFailed(DOS error number, "OPERATION of PATH") when the system
// refuses it: 2 file not found, 3 path not found, 4 too many open files, 5
// access denied, 101 disk full (also any write that stores fewer bytes than
// asked).
#pragma once

#include <string>

// The fatal I/O error of a file operation (FatalIoError), its words naming
// the user running the program.
[[noreturn]] void FileOperationFailed(int number, const std::string& place);

// Whether the passes flush what they wrote to the disk (a file, and the
// directory of a rename) before going on: on, as the program always runs.
// Off only where the files are scratch that no crash needs to find whole.
void SetFilesDurable(bool durable);
