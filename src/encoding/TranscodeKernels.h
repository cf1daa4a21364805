#pragma once
// Internal to the encoding library: the vector blocks of the converters.
//
// Each block looks at the bytes from p, converts the longest prefix it can
// do without the byte-wise rules, and returns its length in input bytes: 0
// when the first character already needs those rules. Blocks start on a
// character, read the 64 bytes from p plus one before and two after, and
// may write up to 80 bytes past what they keep. The same blocks are built
// for SSE2 (every x86-64) and for AVX2; Get() picks AVX2 when the processor
// has it.
#include <cstddef>
#include <cstdint>

namespace enc::kernels {

struct Table {
  const char* name;
  // Shift_JIS to EUC-JP, 64 bytes; the output is as long as the input.
  size_t (*sjisToEuc)(const uint8_t* p, uint8_t* w);
  // Shift_JIS to JIS, 64 bytes, escape sequences at each change of run;
  // advances w and keeps the run state in twoByte.
  size_t (*sjisToJis)(const uint8_t* p, uint8_t*& w, bool& twoByte);
  // EUC-JP to Shift_JIS, 64 bytes; the output is as long as the input.
  size_t (*eucToSjis)(const uint8_t* p, uint8_t* w);
  // EUC-JP to JIS, 64 bytes, as sjisToJis.
  size_t (*eucToJis)(const uint8_t* p, uint8_t*& w, bool& twoByte);
  // JIS to Shift_JIS or EUC-JP, 64 bytes, escape sequences taken out;
  // advances w and keeps the run state in twoByte.
  size_t (*jisToSjis)(const uint8_t* p, uint8_t*& w, bool& twoByte);
  size_t (*jisToEuc)(const uint8_t* p, uint8_t*& w, bool& twoByte);
};

const Table& Get();

// The two builds, for tests that run both on any machine. Avx2() is null
// when the processor lacks AVX2 or the build has no x86 vectors.
const Table* Sse2();
const Table* Avx2();
// Makes Get() answer t from now on (tests only).
void Use(const Table* t);

}  // namespace enc::kernels
