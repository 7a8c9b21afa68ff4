// Plain text on the standard streams.
#include "system/streams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

bool writeAll(std::FILE* stream, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The flush stands first so that it runs even after a short write; buffered text may fail only
  // here.
  return std::fflush(stream) == 0 && written;
}

OutputFate outputFate = OutputFate::Written;
int outputError = 0;

}  // namespace

bool WriteStandardOutput(const std::string& text) {
  if (outputFate != OutputFate::Written) return false;
  // Cleared so that a failure that sets no errno leaves outputError at 0, not at some earlier
  // call's error.
  errno = 0;
  if (writeAll(stdout, text)) return true;
  outputError = errno;
  // EPIPE is seen here only with SIGPIPE ignored or handled; its default action ends the process
  // first.
  outputFate = outputError == EPIPE ? OutputFate::ReaderGone : OutputFate::Failed;
  return false;
}

bool WriteStandardError(const std::string& text) { return writeAll(stderr, text); }

OutputFate StandardOutputFate() { return outputFate; }

std::string StandardOutputFailure() {
  return outputError != 0 ? std::strerror(outputError) : "fewer bytes were written than given";
}

void TakeBrokenPipesAsErrors() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}
