// The walk's judging over the calls of a system that reads a link's text
// itself (Windows): one step at a time from a held handle, each link judged
// against what the rest of its text reaches, each directory step by its
// owners, the way ending in handles.
#include <deque>
#include <vector>

#include "files/walk.h"
#include "files/walk_os.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

// The steps of a text, put before the steps still to walk.
void pushSteps(std::deque<std::string>& rest, const std::string& text, const std::string& separators) {
  std::vector<std::string> steps;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t cut = text.find_first_of(separators, at);
    const std::size_t end = cut == std::string::npos ? text.size() : cut;
    if (end > at) steps.push_back(text.substr(at, end - at));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  rest.insert(rest.begin(), steps.begin(), steps.end());
}

// A directory of the way (or the end), with its owner.
struct Place {
  std::intptr_t handle;
  Owner owner;
  std::string shown;
  bool directory = true;
};

// A link looked at but not yet judged: it is judged against what its text
// reaches, once the way is back to the steps that followed it.
struct Pending {
  Owner link;
  Owner dirOwner;
  std::string linkShown;
  std::string dirShown;
  std::size_t remaining;
};

}  // namespace

int JudgeWay(const WalkCalls& calls, std::intptr_t start, const std::string& startShown, const std::string& path,
             WayTo to, bool judgeSteps, WayEnd& end) {
  end = WayEnd{};
  const bool toDirectory = to == WayTo::Directory;
  const std::string separator = calls.separators.substr(0, 1);
  std::vector<Place> way;
  std::deque<std::string> rest;
  std::vector<Pending> pending;
  bool endNamed = false;  // the last step was a name in the place before it

  auto stop = [&](int error) {
    for (const Place& place : way) calls.close(place.handle);
    way.clear();
    if (error != 0) {
      end.leaf.clear();
      end.parentShown.clear();
    }
    return error;
  };
  auto refuse = [&](const std::string& at, const std::string& note) {
    end.refused = at;
    end.note = note;
    return stop(DosAccessDenied);
  };
  auto failed = [&](int error) { return stop(error == DosFileNotFound && toDirectory ? DosPathNotFound : error); };
  auto named = [&](std::intptr_t handle, Owner& owner) { return calls.ownerOf(handle, true, owner); };

  Owner startOwner;
  if (int error = calls.ownerOf(start, false, startOwner)) {
    calls.close(start);
    return failed(error);
  }
  way.push_back(Place{start, startOwner, startShown});
  pushSteps(rest, path, calls.separators);

  // Judges the links whose text the way has just come to the end of.
  auto judgeLinks = [&]() -> int {
    while (!pending.empty() && pending.back().remaining == rest.size()) {
      const Pending link = pending.back();
      pending.pop_back();
      const Place& reached = way.back();
      Owner target;
      if (!MayFollow(link.link, reached.owner, calls.runner)) {
        if (int error = named(reached.handle, target)) return failed(error);
        return refuse(link.linkShown, RefusedLinkNote(link.linkShown, link.link, target, calls.runner));
      }
      // The file at the way's end is judged by its own names, not by the
      // directory of the link.
      const bool endFile = rest.empty() && !reached.directory;
      if (judgeSteps && !endFile && !MayLead(link.dirOwner, reached.owner, calls.runner)) {
        if (int error = named(reached.handle, target)) return failed(error);
        return refuse(link.linkShown, RefusedStepNote(link.dirShown, link.dirOwner, link.linkShown, target));
      }
    }
    return 0;
  };

  while (!rest.empty()) {
    const std::string step = rest.front();
    rest.pop_front();
    endNamed = false;
    if (step == ".") {
      if (int error = judgeLinks()) return error;
      continue;
    }
    if (step == "..") {
      // Not judged: a directory's owner does not choose what holds it.
      if (way.size() > 1) {
        calls.close(way.back().handle);
        way.pop_back();
      } else {
        std::intptr_t up = -1;
        if (int error = calls.openParent(way.back().handle, up)) return failed(error);
        Owner owner;
        if (int error = calls.ownerOf(up, false, owner)) {
          calls.close(up);
          return failed(error);
        }
        calls.close(way.back().handle);
        way.back() = Place{up, owner, way.back().shown + ".." + separator};
      }
      if (int error = judgeLinks()) return error;
      continue;
    }
    const Place& here = way.back();
    const std::string stepShown = here.shown + SystemNameToCp437(step);
    WalkEntry entry;
    if (int error = calls.openStep(here.handle, step, entry)) return failed(error);
    if (entry.link) {
      LinkText text;
      Owner linkOwner, dirOwner;
      int error = ++end.links > MaxLinksOnWay ? 0 : calls.readLink(entry.handle, text);
      if (error == 0 && end.links <= MaxLinksOnWay && text.followed) error = named(entry.handle, linkOwner);
      calls.close(entry.handle);
      if (end.links > MaxLinksOnWay) return refuse(stepShown, TooManyLinksNote(stepShown));
      if (error != 0) return failed(error);
      if (!text.followed) return refuse(stepShown, NotFollowedNote(stepShown));
      if (int failure = named(here.handle, dirOwner)) return failed(failure);
      pending.push_back(Pending{linkOwner, dirOwner, stepShown, here.shown, rest.size()});
      pushSteps(rest, text.rest, calls.separators);
      if (!text.root.empty()) {
        std::intptr_t root = -1;
        if (int failure = calls.openRoot(text.root, root)) return failed(failure);
        Owner owner;
        if (int failure = calls.ownerOf(root, false, owner)) {
          calls.close(root);
          return failed(failure);
        }
        stop(0);
        way.push_back(Place{root, owner, text.rootShown});
      }
      if (int failure = judgeLinks()) return failure;
      continue;
    }
    Owner owner;
    if (int error = calls.ownerOf(entry.handle, false, owner)) {
      calls.close(entry.handle);
      return failed(error);
    }
    if (!entry.directory && (!rest.empty() || toDirectory)) {
      calls.close(entry.handle);
      return stop(DosPathNotFound);  // a file where a directory was expected
    }
    if (judgeSteps && entry.directory && !MayLead(here.owner, owner, calls.runner)) {
      Owner dirNamed, stepNamed;
      int error = named(here.handle, dirNamed);
      if (error == 0) error = named(entry.handle, stepNamed);
      calls.close(entry.handle);
      if (error != 0) return failed(error);
      return refuse(stepShown + separator, RefusedStepNote(here.shown, dirNamed, stepShown + separator, stepNamed));
    }
    if (rest.empty()) {
      end.leaf = step;
      end.parentShown = here.shown;
    }
    way.push_back(Place{entry.handle, owner, entry.directory ? stepShown + separator : stepShown, entry.directory});
    endNamed = true;
    if (int error = judgeLinks()) return error;
  }
  end.handle = way.back().handle;
  way.pop_back();
  if (endNamed && !way.empty() && !end.leaf.empty()) {
    end.parent = way.back().handle;
    way.pop_back();
  } else {
    end.leaf.clear();
    end.parentShown.clear();
  }
  stop(0);
  return 0;
}
