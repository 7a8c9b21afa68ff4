// The way to a directory or file of LORD's, judged at every step.
//
// Whoever owns a directory decides what its names lead to, so a name is
// believed only as far as its directory's owner is. The walker goes step
// by step from a directory it holds (a handle that only names each step,
// never a path looked up again) and judges each step by the rules below,
// as systemd's chase() with CHASE_SAFE and the kernel's protected_symlinks
// judge theirs:
//
// - A directory owned by neither root nor the running user may lead, by a
//   step or by a link in it, only to what its own owner owns.
// - A symbolic link, wherever it stands in a chain, is followed only when
//   it belongs to root, to the running user, or to the owner of what it
//   leads to (what the rest of its text reaches, links followed).
// - The file at the end is not judged by its directory's owner: a file
//   with one name is that directory's whoever owns it (root's LOGNOW.TXT in
//   the board user's directory). A pass that changes a file with more than
//   one name needs the directory holding it to be root's or the file
//   owner's (MayChangeLinkedFile).
// - ".." is not judged: a directory's owner cannot choose what holds it.
// - At most MaxLinksOnWay links are followed on one way.
//
// A refused step stops the run: the fatal I/O error 5 at "open of STEP",
// with a note saying who owns what.
#pragma once

#include <string>

// Who owns a step: the system's number or SID as a text, root standing for
// root on POSIX systems and for Administrators, SYSTEM and TrustedInstaller
// on Windows. name is for the words of a refusal.
struct Owner {
  std::string id;
  bool root = false;
  std::string name;
};

constexpr int MaxLinksOnWay = 40;

// Whether a Windows owner (a SID in its text form) counts as root: the
// Administrators group, SYSTEM or TrustedInstaller.
bool RootOwnerSid(const std::string& sid);

// Whether a directory owned by dir may lead to what target owns.
bool MayLead(const Owner& dir, const Owner& target, const Owner& runner);
// Whether a link owned by link may be followed to what target owns.
bool MayFollow(const Owner& link, const Owner& target, const Owner& runner);
// Whether a changing pass may take a file owned by file, with more than one
// name, in a directory owned by dir.
bool MayChangeLinkedFile(const Owner& dir, const Owner& file);

// The words of a refused step (the fatal error's note).
std::string RefusedStepNote(const std::string& dirShown, const Owner& dir, const std::string& stepShown,
                            const Owner& target);
std::string RefusedLinkNote(const std::string& linkShown, const Owner& link, const Owner& target, const Owner& runner);
std::string TooManyLinksNote(const std::string& shown);
// A link of a kind the walker does not follow (a reparse point that does
// not name another file by its text).
std::string NotFollowedNote(const std::string& linkShown);

// Stops the run at a refused step: the fatal I/O error 5 at "open of
// stepShown", note its words.
[[noreturn]] void RefuseStep(const std::string& stepShown, const std::string& note);
