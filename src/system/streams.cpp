// Plain text on the standard streams.
#include "system/streams.h"

#include <cstdio>

namespace {

bool writeAll(std::FILE* stream, const std::string& text) {
  // fwrite may only fill the stream's buffer, so a full disk can first show at the flush, which
  // runs even after a short write.
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

}  // namespace

bool WriteStandardOutput(const std::string& text) { return writeAll(stdout, text); }
bool WriteStandardError(const std::string& text) { return writeAll(stderr, text); }
