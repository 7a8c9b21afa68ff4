// The walker's rule, the same on every system: who owns a step against who
// owns what it leads to, and who runs the program.
#include "files/walk.h"

#include "files/files.h"
#include "files/files_os.h"
#include "runtime/runtime.h"
#include "text/dos_numbers.h"

namespace {

// Ids are compared as exact text, so both owners must be given in the same form; root passes
// whatever its id.
bool trusted(const Owner& owner, const Owner& runner) { return owner.root || owner.id == runner.id; }

std::string whose(const Owner& owner) { return owner.name.empty() ? owner.id : owner.name; }

}  // namespace

// Only the whole text matches: a longer SID that merely begins with one of these is not root.
bool RootOwnerSid(const std::string& sid) {
  return sid == "S-1-5-18" || sid == "S-1-5-32-544" ||
         sid == "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
}

// The target's own root flag does not count: run by 1000, a directory of 1001's may lead to what
// is 1001's, but not to root's.
bool MayLead(const Owner& dir, const Owner& target, const Owner& runner) {
  return trusted(dir, runner) || dir.id == target.id;
}

bool MayFollow(const Owner& link, const Owner& target, const Owner& runner) {
  return trusted(link, runner) || link.id == target.id;
}

// The runner is left out on purpose of the rule: the running user's own directory does not open
// another owner's file to change.
bool MayChangeLinkedFile(const Owner& dir, const Owner& file) { return dir.root || dir.id == file.id; }

std::string RefusedStepNote(const std::string& dirShown, const Owner& dir, const std::string& stepShown,
                            const Owner& target) {
  return dirShown + " belongs to " + whose(dir) + " and leads to " + stepShown + ", which belongs to " + whose(target) +
         ": a directory of " + whose(dir) + "'s is followed only to what is " + whose(dir) + "'s.";
}

std::string RefusedLinkNote(const std::string& linkShown, const Owner& link, const Owner& target, const Owner& runner) {
  // For root's run the runner is already named by "root's", so it is not listed twice.
  const std::string trusted = runner.root ? std::string("root's") : "root's, " + whose(runner) + "'s";
  return linkShown + " is a link of " + whose(link) + "'s to what belongs to " + whose(target) +
         ": a link is followed only when it is " + trusted + " or its target's owner's.";
}

std::string TooManyLinksNote(const std::string& shown) {
  // JudgeWay counts a link before testing it, so with a limit of 40 the 41st is refused.
  return "More than " + std::to_string(MaxLinksOnWay) + " links lead on from " + shown + ": a loop, not followed.";
}

std::string NotFollowedNote(const std::string& linkShown) {
  return linkShown + " is a link of a kind not followed: only symbolic links and junctions are.";
}

void RefuseStep(const std::string& stepShown, const std::string& note) {
  // Note and cause go first, because the call after them must not return.
  SetFatalErrorNote(note);
  NoteFailureCause(FailureCause::OthersWay);
  FileOperationFailed(DosAccessDenied, "open of " + stepShown);
}
