#pragma once
// Shared by the fuzzing targets: a property that must hold for every input
// ends the run with a message, which libFuzzer records as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// UTF-16 code units of the bytes (an odd last byte is dropped), any
// sequence including lone surrogates.
inline std::u16string Utf16(std::string_view bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// The shipped data folder of the source tree (ElementList.dat and friends).
inline const char* DataDir() {
  return TAVIX_SOURCE_DIR "/data";
}

}  // namespace fuzz
