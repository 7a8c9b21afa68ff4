// What the exit codes that are DOS's error numbers mean to the operator.
#include "app/exit_codes.h"

#include "text/dos_numbers.h"
#include "text/short_text.h"

namespace {

// What the step was doing, from the place's first word.
std::string doing(const std::string& place) {
  // A place without a space is taken whole, since find then gives npos and substr runs to the end.
  const std::string operation = place.substr(0, place.find(' '));
  static const struct {
    const char* operation;
    // Opens the advice sentence, hence the capital, and is followed directly by what whose()
    // returns, hence "Setting the access of".
    const char* doing;
  } words[] = {
      {"open", "Opening"},      {"read", "Reading"},
      {"write", "Writing"},     {"create", "Creating"},
      {"delete", "Deleting"},   {"rename", "Renaming"},
      {"replace", "Replacing"}, {"lock", "Locking"},
      {"truncate", "Cutting"},  {"chmod", "Setting the access of"},
      {"sync", "Saving"},       {"size", "Measuring"},
  };
  // The match is exact and in lower case; a first word not in the table falls through to the
  // general wording below.
  for (const auto& word : words)
    if (operation == word.operation) return word.doing;
  return "Working on";
}

// Whose file the place names: LORD's own names, a directory, or the
// module's (every other file the program touches is in its directory).
std::string whose(const std::string& place) {
  // The first " of " splits the place, so a later one inside the path stays part of the path.
  const std::size_t of = place.find(" of ");
  // The empty answer makes DosErrorAdvice begin its sentence with "It".
  if (of == std::string::npos) return "";
  std::string path = place.substr(of + 4);
  // A note in parentheses after the path would spoil the name comparison. DosErrorAdvice looks for
  // such a note in the uncut place.
  path = path.substr(0, path.find(" ("));
  // This test must come before the name is taken: a path ending in a separator has an empty last
  // name and would pass for the module's file.
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return "a directory";
  const std::size_t slash = path.find_last_of("/\\");
  // The list below is in upper case, while callers may spell a name otherwise:
  // "/lord/3rdparty.dat" has its last slash at 5, so the name from 6 becomes "3RDPARTY.DAT" and
  // counts as LORD's.
  const std::string name = UpperText(path.substr(slash == std::string::npos ? 0 : slash + 1));
  for (const char* lords : {"3RDPARTY.DAT", "3RDPARTY.HOL", "LOGNOW.TXT", "BAR.TXT", "BAR1.BAK", "LORD.EXE"})
    if (name == lords) return "LORD's file";
  return "the module's own file";
}

// What the user was refused, by the place's first word: a name is made,
// deleted and renamed by its directory's permission, a file read and
// changed by its own.
std::string mayNot(const std::string& place) {
  const std::string operation = place.substr(0, place.find(' '));
  // The operation word itself goes into the sentence, as in "may not delete files in its
  // directory", so these four must read as verbs there.
  if (operation == "create" || operation == "delete" || operation == "rename" || operation == "replace")
    return operation + " files in its directory";
  if (operation == "read" || operation == "open") return "read it";
  // Also the answer for words not tested above, such as "lock", "truncate" and "chmod".
  return "change it";
}

// Error 5: what the program can tell of why.
std::string accessDenied(const FatalErrorFacts& facts, const std::string& what) {
  const bool root = facts.user == "root";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // space keeps it to the whole word.
  const bool deleting = facts.place.rfind("delete ", 0) == 0;
  // Each cause but Unknown returns its own sentence; Unknown leaves the switch for the general one
  // at the end.
  switch (facts.cause) {
    case FailureCause::CaseTwins:
      return what +
             " was refused: two names there differ only in case, and glixcfg cannot tell which one LORD "
             "uses. Remove or rename one of them, then run glixcfg again.";
    case FailureCause::OthersWay:
      return what +
             " was refused: a directory or link on the way is someone else's to change (see below), so "
             "glixcfg does not go through it. Move LORD's files where only you and root can change the way, "
             "or run glixcfg as that owner.";
    case FailureCause::ReadOnly:
      return what +
             " was refused: its file system is mounted read-only. Mount it for writing, then run "
             "glixcfg again.";
    case FailureCause::InUse:
      return what + " was refused: another program holds it" +
             (deleting ? " (the system keeps a running program's file)" : "") +
             ". End that program, then run glixcfg again.";
    case FailureCause::NoPlainFile:
      return what +
             " was refused: something other than a plain file is at that name (a directory, a device, "
             "a link not followed). Put the right file there, then run glixcfg again.";
    case FailureCause::Permission:
      // Advice to run as the owner would not help root, so this case names what can stop even
      // root.
      if (root)
        return what +
               " was refused even to root: an attribute (immutable or append-only), a security module "
               "or a network file system's mapping keeps it. Lift that, then run glixcfg again.";
      // With user "guest" and a place starting "delete ", this reads "guest may not delete files
      // in its directory, or it is a program still running".
      return what + " was refused: " + facts.user + " may not " + mayNot(facts.place) +
             (deleting ? ", or it is a program still running" : "") +
             ". Run glixcfg as the owner of those files, or give " + facts.user + " that permission.";
    case FailureCause::Unknown:
      break;
  }
  return what +
         " was refused (no plain file of LORD's, or the system's own reasons). Check the file and its "
         "directory, then run glixcfg again.";
}

}  // namespace

std::string DosErrorAdvice(const FatalErrorFacts& facts) {
  const std::string owner = whose(facts.place);
  // "read of /lord/LORD.EXE" gives "Reading LORD's file"; with no path in the place the operation
  // is dropped as well.
  const std::string what = owner.empty() ? std::string("It") : doing(facts.place) + " " + owner;
  std::string words;
  switch (facts.number) {
    case DosFileNotFound:
      words = what + " failed: the file is not there. Check LORD's directory and the module's files.";
      break;
    case DosPathNotFound:
      words = what + " failed: the directory is not there, or its path is too long. Check the path above.";
      break;
    case DosTooManyOpenFiles:
      words = what + " failed: too many files are open. Close other programs, or raise the limit.";
      break;
    case DosAccessDenied:
      // The one error number whose advice also depends on the cause and the user.
      words = accessDenied(facts, what);
      break;
    case DosOutOfMemory:
      // Leaves out the operation and file, as memory is not a matter of either.
      words = "Not enough memory: close other programs and run glixcfg again.";
      break;
    case DosWriteFault:
    case DosReadFault:
      words = what + " failed: the disk failed. Check it, then run glixcfg again.";
      break;
    case DosSharingViolation:
      words = what + " failed: another program has the file open. Let it finish, then run again.";
      break;
    case DosLockViolation:
      // The note in the place separates two failures that share this number: a file that kept
      // changing, and a lock held by another program.
      words = facts.place.find("(changed by") != std::string::npos
                  ? what +
                        " failed: another program kept changing the file all the while. Let it finish, then "
                        "run again."
                  : what +
                        " failed: another run of glixcfg or another program holds its lock. Let it finish, "
                        "then run again.";
      break;
    case DosFileExists:
      words = what +
              " failed: another program made a file of that name meanwhile. Let it finish, then run "
              "again.";
      break;
    case DosDiskFull:
      words = what + " failed: the disk is full. Make room on it, then run glixcfg again.";
      break;
    // Numbers without a case of their own still get a sentence, so the advice is never empty.
    default:
      words = what + " failed: the system refused it. Check the disk and the directory above, then run again.";
  }
  return words;
}
