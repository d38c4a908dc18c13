// libFuzzer entry for the individual reader; the properties are in fuzz_checks.h.
#include <cstdio>
#include <cstdlib>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string broken = tumbits::fuzzing::checkIndividualText(text);
  if (!broken.empty()) {
    std::fprintf(stderr, "fuzz_individual: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
