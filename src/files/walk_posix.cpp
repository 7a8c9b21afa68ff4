// The walker on POSIX systems: one step at a time with openat(O_PATH |
// O_NOFOLLOW), each handle judged by fstat and a link read through its own
// handle (readlinkat), so no name is looked up twice.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "files/files_os.h"
#include "files/walk.h"
#include "files/walk_os.h"
#include "system/process.h"
#include "text/cp437.h"
#include "text/dos_numbers.h"

namespace {

#ifdef O_PATH
constexpr int StepHandle = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int StepHandle = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
#endif

Owner ownerOf(uid_t uid, bool named = false) {
  Owner owner = OwnerOfUid(uid);
  if (!named) return owner;
  owner.name = SystemNameToCp437(UserNameOf(uid));
  return owner;
}

// The steps of a path; a leading "/" makes the way start at the root.
void pushSteps(std::deque<std::string>& rest, const std::string& path) {
  std::vector<std::string> steps;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t cut = path.find('/', at);
    const std::size_t end = cut == std::string::npos ? path.size() : cut;
    if (end > at) steps.push_back(path.substr(at, end - at));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  rest.insert(rest.begin(), steps.begin(), steps.end());
}

// A link looked at but not yet judged: it is judged against what its text
// reaches, once the way is back to the steps that followed it.
struct Pending {
  uid_t link;
  uid_t dir;
  std::string linkShown;
  std::string dirShown;
  std::size_t remaining;
};

// Reads the link of the handle (or of name in dir, where handles cannot
// name links).
int readLink(int handle, int dir, const std::string& name, std::string& text) {
  std::vector<char> buffer(PATH_MAX + 1);
#ifdef O_PATH
  (void)dir;
  (void)name;
  const ssize_t length = readlinkat(handle, "", buffer.data(), buffer.size() - 1);
#else
  (void)handle;
  const ssize_t length = readlinkat(dir, name.c_str(), buffer.data(), buffer.size() - 1);
#endif
  if (length < 0) return errno;
  text.assign(buffer.data(), static_cast<std::size_t>(length));
  return 0;
}

}  // namespace

Owner OwnerOfUid(unsigned uid) { return Owner{std::to_string(uid), uid == 0, {}}; }

void CloseWayEnd(WayEnd& end) {
  if (end.handle >= 0) close(static_cast<int>(end.handle));
  if (end.parent >= 0) close(static_cast<int>(end.parent));
  end.handle = end.parent = -1;
}

int WalkWay(std::intptr_t base, const std::string& baseShown, const std::string& path, WayTo to, bool judgeSteps,
            WayEnd& end) {
  end = WayEnd{};
  constexpr int DirectoryStep = StepHandle | O_DIRECTORY;
  const bool toDirectory = to == WayTo::Directory;
  auto failed = [&](int error) { return DosErrorOfErrno(error, toDirectory, false); };
  const bool absolute = !path.empty() && path[0] == '/';
  int cur = absolute     ? open("/", DirectoryStep)
            : base == -1 ? open(".", DirectoryStep)
                         : fcntl(static_cast<int>(base), F_DUPFD_CLOEXEC, 0);
  if (cur < 0) return failed(errno);
  struct stat curInfo;
  if (fstat(cur, &curInfo) != 0) {
    const int error = errno;
    close(cur);
    return failed(error);
  }
  std::string curShown = absolute ? std::string("/") : baseShown;
  int parent = -1;
  std::deque<std::string> rest;
  pushSteps(rest, path);
  std::vector<Pending> pending;
  const uid_t runner = geteuid();

  auto stop = [&](int error) {
    if (cur >= 0) close(cur);
    if (parent >= 0) close(parent);
    return error;
  };
  auto refuse = [&](const std::string& at, const std::string& note) {
    end.refused = at;
    end.note = note;
    return stop(DosAccessDenied);
  };
  // Judges the links whose text the way has just come to the end of.
  auto judgeLinks = [&]() -> int {
    while (!pending.empty() && pending.back().remaining == rest.size()) {
      const Pending link = pending.back();
      pending.pop_back();
      const Owner target = ownerOf(curInfo.st_uid);
      if (!MayFollow(ownerOf(link.link), target, ownerOf(runner)))
        return refuse(link.linkShown, RefusedLinkNote(link.linkShown, ownerOf(link.link, true),
                                                      ownerOf(curInfo.st_uid, true), ownerOf(runner, true)));
      // The file at the way's end is judged by its own names, not by the
      // directory of the link.
      const bool endFile = rest.empty() && !S_ISDIR(curInfo.st_mode);
      if (judgeSteps && !endFile && !MayLead(ownerOf(link.dir), target, ownerOf(runner)))
        return refuse(link.linkShown, RefusedStepNote(link.dirShown, ownerOf(link.dir, true), link.linkShown,
                                                      ownerOf(curInfo.st_uid, true)));
    }
    return 0;
  };

  while (!rest.empty()) {
    const std::string step = rest.front();
    rest.pop_front();
    if (step == ".") {
      if (int error = judgeLinks()) return error;
      continue;
    }
    if (step == "..") {
      // Not judged: a directory's owner does not choose what holds it.
      const int up = openat(cur, "..", DirectoryStep);
      if (up < 0) return stop(failed(errno));
      close(cur);
      cur = up;
      if (fstat(cur, &curInfo) != 0) return stop(failed(errno));
      curShown += "../";
      if (int error = judgeLinks()) return error;
      continue;
    }
    const std::string stepShown = curShown + SystemNameToCp437(step);
    const int next = openat(cur, step.c_str(), StepHandle);
    if (next < 0) {
      const int error = errno;
      return stop(failed(error));
    }
    struct stat info;
    if (fstat(next, &info) != 0) {
      const int error = errno;
      close(next);
      return stop(failed(error));
    }
    if (S_ISLNK(info.st_mode)) {
      std::string text;
      const int error = ++end.links > MaxLinksOnWay ? ELOOP : readLink(next, cur, step, text);
      close(next);
      if (end.links > MaxLinksOnWay) return refuse(stepShown, TooManyLinksNote(stepShown));
      if (error != 0) return stop(failed(error));
      pending.push_back(Pending{info.st_uid, curInfo.st_uid, stepShown, curShown, rest.size()});
      pushSteps(rest, text);
      if (!text.empty() && text[0] == '/') {
        const int root = open("/", DirectoryStep);
        if (root < 0) return stop(failed(errno));
        close(cur);
        cur = root;
        if (fstat(cur, &curInfo) != 0) return stop(failed(errno));
        curShown = "/";
      }
      if (int failure = judgeLinks()) return failure;
      continue;
    }
    const bool directory = S_ISDIR(info.st_mode);
    if (!directory && (!rest.empty() || toDirectory)) {
      close(next);
      return stop(DosPathNotFound);  // a file where a directory was expected
    }
    if (judgeSteps && directory && !MayLead(ownerOf(curInfo.st_uid), ownerOf(info.st_uid), ownerOf(runner))) {
      close(next);
      return refuse(stepShown + "/", RefusedStepNote(curShown, ownerOf(curInfo.st_uid, true), stepShown + "/",
                                                     ownerOf(info.st_uid, true)));
    }
    if (rest.empty()) {
      parent = cur;
      end.leaf = step;
      end.parentShown = curShown;
    } else {
      close(cur);
    }
    cur = next;
    curInfo = info;
    curShown = directory ? stepShown + "/" : stepShown;
    if (int error = judgeLinks()) return error;
  }
  end.handle = cur;
  end.parent = parent;
  return 0;
}
