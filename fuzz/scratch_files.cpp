// For the targets that work on real files: they are scratch, made anew for
// every input, which no crash needs to find whole, so nothing is flushed.
#include "files/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFilesDurable(false);
  return 0;
}
