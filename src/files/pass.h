// A pass: a read-modify-write of one file under an advisory exclusive lock,
// held by the pass's own object. The pass ends when its lock goes: by
// EndPass, by the replace or the append that finishes it (replace.h,
// append.h), or, where the run stops on a failure, with the object.
#pragma once

#include <cstdint>
#include <string>

#include "files/directory.h"
#include "files/text_file.h"

// The locked handle of a pass, closed when its owner goes: moved, never
// copied.
struct PassLock {
  std::intptr_t handle = -1;

  PassLock() = default;
  explicit PassLock(std::intptr_t held) : handle(held) {}
  PassLock(PassLock&& other) noexcept : handle(other.handle) { other.handle = -1; }
  PassLock& operator=(PassLock&& other) noexcept;
  PassLock(const PassLock&) = delete;
  PassLock& operator=(const PassLock&) = delete;
  ~PassLock();
};

// A file's text read under its pass's lock: the text reads from the locked
// handle.
struct LockedText {
  TextFile text;
  PassLock lock;
};

// Starts a read-modify-write pass that replaces the file: opens the existing
// file for reading under an advisory exclusive lock, waiting a few seconds for
// another program's pass to end (else the fatal I/O error 33, "lock of
// PATH"), and starts reading it. When the name was given another file while
// waiting, that file is locked instead. The lock is held until the pass
// ends.
LockedText LockTextFile(const DirectoryView& dir, const std::string& name);
// Ends a pass that changes nothing: its lock goes (a failure to let it go
// is the fatal I/O error, "close of PATH").
void EndPass(LockedText& pass);
