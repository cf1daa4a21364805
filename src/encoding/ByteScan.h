#pragma once
// Internal to the encoding library: fast skips over runs of plain bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace enc::detail {

// Number of bytes from p (at most n) that are below 0x80.
inline size_t AsciiRun(const uint8_t* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    unsigned mask = unsigned(_mm_movemask_epi8(v));
    if (mask) return i + unsigned(__builtin_ctz(mask));
    i += 16;
  }
#else
  while (i + 8 <= n) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    w &= 0x8080808080808080ull;
    if (w) return i + unsigned(__builtin_ctzll(w)) / 8;  // little-endian
    i += 8;
  }
#endif
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Number of bytes from p (at most n) that are below 0x80 and none of the
// bytes a, b, c.
inline size_t AsciiRunExcept(const uint8_t* p, size_t n, uint8_t a, uint8_t b, uint8_t c) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(char(a)), vb = _mm_set1_epi8(char(b)), vc = _mm_set1_epi8(char(c));
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                               _mm_cmpeq_epi8(v, vc));
    unsigned mask = unsigned(_mm_movemask_epi8(v)) | unsigned(_mm_movemask_epi8(hit));
    if (mask) return i + unsigned(__builtin_ctz(mask));
    i += 16;
  }
#endif
  while (i < n && p[i] < 0x80 && p[i] != a && p[i] != b && p[i] != c) ++i;
  return i;
}

// Length up to the first NUL: the detection functions treat NUL as the end.
inline size_t TextLength(const char* p, size_t n) {
  const void* z = std::memchr(p, 0, n);
  return z ? size_t(static_cast<const char*>(z) - p) : n;
}

}  // namespace enc::detail

namespace enc::detail {

// Number of bytes from p (at most n) before the first CR or LF.
inline size_t LineBreakFree(const uint8_t* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    if (mask) return i + unsigned(__builtin_ctz(mask));
    i += 16;
  }
#endif
  while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
  return i;
}

}  // namespace enc::detail
