// AddressSanitizer's defaults for every fuzz target, so that a target run by
// hand is as fast as under tools/fuzz.sh (ASAN_OPTIONS still overrides).
//
// The quarantine holds freed memory back from reuse to catch late uses of
// it. Its default of 256 MiB outlasts hundreds of inputs, so nearly every
// allocation gets fresh pages and the kernel's page faults cost more than
// the code fuzzed. 16 MiB still spans many whole inputs, which is the reach
// a late use within one input needs.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
