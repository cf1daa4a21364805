#pragma once
// Shared by the fuzzing targets: a property that must hold for every input
// ends the run with a message, which libFuzzer records as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_REQUIRE(cond)                                                                      \
  do {                                                                                          \
    if (!(cond)) {                                                                              \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);          \
      std::abort();                                                                             \
    }                                                                                           \
  } while (0)

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The shipped data folder of the source tree (ElementList.dat and friends).
inline const char* DataDir() {
  return TAVIX_SOURCE_DIR "/data";
}

}  // namespace fuzz
