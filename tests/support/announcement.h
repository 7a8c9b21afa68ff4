// What an install with announcements must leave in LORD's files, read from
// tests/fixtures/ (the shell tests read the same files): the tests' own
// statement of the texts, apart from the program's.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The build names the directory, ending in "/".
#ifndef GLIX_FIXTURE_DIR
#error "GLIX_FIXTURE_DIR names the tests' fixture directory"
#endif

inline std::string FixtureBytes(const char* name) {
  const std::string path = std::string(GLIX_FIXTURE_DIR) + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read the fixture %s\n", path.c_str());
    std::abort();
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The news item appended to LOGNOW.TXT, CR LF line ends.
inline const std::string& AnnouncedNewsItem() {
  static const std::string bytes = FixtureBytes("news_item.txt");
  return bytes;
}

// The two lines that end the rotated bar.txt, CR LF line ends.
inline const std::string& AnnouncedBarMessage() {
  static const std::string bytes = FixtureBytes("bar_message.txt");
  return bytes;
}
