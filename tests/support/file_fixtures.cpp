/*
 * Makes throwaway directories for the file layer's tests and brings about two conditions in them:
 * a directory that refuses writes and a disk with no room. On POSIX systems root does this with
 * real mounts in a private mount namespace, and the mount points go into one list that a TempDir's
 * destructor reads to detach its own before deleting. Where the system can't be made to refuse,
 * Means::Seam leaves the refusal to the caller.
 */
#include "support/file_fixtures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "files/directory.h"
#include "files/faults.h"
#include "support/memory_console.h"

namespace {

#ifndef _WIN32
std::vector<std::string> mounts;  // in the order they were made

// Tried once per process: state turns -1 before the attempt, so a failure is remembered and a
// success never unshares again. Making "/" private recursively keeps later mounts from spreading
// to the rest of the system.
bool privateNamespace() {
  static int state = 0;  // 0 not tried, 1 ready, -1 impossible
  if (state == 0) {
    state = -1;
    if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
      state = 1;
  }
  return state == 1;
}
#endif

}  // namespace

TempDir::TempDir() {
  // A short name: the paths show in one-line error reports on the screen.
  std::random_device random;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = "glix.";
    for (int i = 0; i < 6; ++i) name.push_back(letters[random() % letters.size()]);
    auto candidate = std::filesystem::temp_directory_path() / name;
    // False means the name is already taken, so another is drawn; other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
      path = candidate.string() + "/";
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

Directory OpenDir(const std::string& path) {
  Directory dir;
  if (int error = OpenDirectory(path, path, dir))
    throw std::runtime_error("cannot open the directory " + path + ": DOS error " + std::to_string(error));
  return dir;
}

DirectoryView TempDir::Open(const std::string& sub) {
  opened.push_back(OpenDir(path + sub));
  return opened.back();
}

TempDir::~TempDir() {
  for (Directory& dir : opened) CloseDirectory(dir);
#ifndef _WIN32
  const std::string root = path.substr(0, path.size() - 1);
  // The slash that ends path keeps a sibling out: for /tmp/glix.abc123/, a mount at
  // /tmp/glix.abc1234 doesn't match.
  auto inside = [&](const std::string& m) { return m == root || m.rfind(path, 0) == 0; };
  // Newest first, so a mount made inside another comes off before the one it stands on. This must
  // precede the deletion, which a read-only mount would refuse.
  for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
    if (inside(*it)) umount2(it->c_str(), MNT_DETACH);
  std::erase_if(mounts, inside);
#endif
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  // Directories a test left at 0555 get the owner's rights back, or their entries couldn't be
  // removed. Each is changed before the iterator steps down into it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
    if (entry.is_directory(ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  std::filesystem::remove_all(path, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool PathExists(const std::string& path) {
  std::error_code ignored;
  // The link itself is looked at, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#ifdef _WIN32
int OpenHandleCount() {
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
}

// Windows has neither binding permissions on directories nor mounts here:
// the refusals are injected.
Means MakeReadOnly(const std::string&) { return Means::Seam; }

Means MakeFullDisk(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [name, bytes] : files) WriteBytes(dir + name, bytes);
  return Means::Seam;
}
#else
Means MakeReadOnly(const std::string& dir) {
  std::string target = dir;
  // Without its last slash the name equals the root that the destructor compares with; "/" alone
  // stays whole.
  if (target.size() > 1 && target.back() == '/') target.pop_back();
  // Permission bits bind ordinary users but not root, who needs the mount below.
  if (geteuid() != 0) {
    chmod(target.c_str(), 0555);
    return Means::System;
  }
  if (!privateNamespace()) return Means::Seam;
  if (mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return Means::Seam;
  // Recorded before the remount, so the bind mount is detached even when that fails.
  mounts.push_back(target);
  // Linux ignores the read-only flag while making a bind mount, hence this second call.
  if (mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return Means::Seam;
  return Means::System;
}

Means MakeFullDisk(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  std::string target = dir;
  if (target.size() > 1 && target.back() == '/') target.pop_back();
  auto writeFiles = [&] {
    for (const auto& [name, bytes] : files) WriteBytes(dir + name, bytes);
  };
  // The files are written after the mount, since it would hide any already there.
  if (!privateNamespace() || mount("tmpfs", target.c_str(), "tmpfs", 0, "size=64k") != 0) {
    writeFiles();
    return Means::Seam;
  }
  mounts.push_back(target);
  writeFiles();
  // Fill every block that is left.
  std::ofstream filler(dir + "filler", std::ios::binary);
  std::string block(4096, 'x');
  // Flushing each block shows a refusal at once; 64k holds sixteen blocks of 4096 bytes, well
  // under the 1000 tries.
  for (int i = 0; i < 1000 && filler.write(block.data(), block.size()) && filler.flush(); ++i) {
  }
  filler.close();
  std::ofstream tail(dir + "filler2", std::ios::binary);
  // Single bytes then use up any space too small for a whole block.
  for (int i = 0; i < 4096 && tail.put('x') && tail.flush(); ++i) {
  }
  return Means::System;
}
#endif

int RunFiles(const std::function<void()>& f) {
  StartMemoryConsole();
  // Faults armed before the call are dropped, so f has to arm its own.
  ClearFileFaults();
  int code = ExitCodeOf(f);
  ClearFileFaults();
  return code;
}

std::string Report(int number, const std::string& place) {
  return "Runtime error " + std::to_string(number) + " at " + place + ".";
}
