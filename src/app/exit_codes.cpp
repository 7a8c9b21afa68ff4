// What the exit codes that are DOS's error numbers mean to the operator.
#include "app/exit_codes.h"

#include "text/dos_numbers.h"

std::string DosErrorAdvice(int number, const std::string& user) {
  switch (number) {
    case DosFileNotFound:
      return "The file is not there: check LORD's directory and the module's files.";
    case DosPathNotFound:
      return "The directory is not there, or its path is too long: check the path above.";
    case DosTooManyOpenFiles:
      return "Too many files are open: close other programs, or raise the limit.";
    case DosAccessDenied:
      return user + " may not change it (or it is no plain file of LORD's): run glixcfg as the owner of LORD's files.";
    case DosOutOfMemory:
      return "Not enough memory: close other programs and run glixcfg again.";
    case DosWriteFault:
    case DosReadFault:
      return "The disk failed: check it, then run glixcfg again.";
    case DosLockViolation:
      return "Another run of glixcfg or another program holds the file: let it finish, then run again.";
    case DosFileExists:
      return "Another program made a file of that name meanwhile: let it finish, then run again.";
    case DosDiskFull:
      return "The disk is full: make room on it, then run glixcfg again.";
    default:
      return "The system refused it: check the disk and the directory above, then run again.";
  }
}
