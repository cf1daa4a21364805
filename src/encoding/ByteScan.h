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
  const __m128i va = _mm_set1_epi8(char(a)), vb = _mm_set1_epi8(char(b)),
                vc = _mm_set1_epi8(char(c));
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

// Number of bytes from p (at most n) before the first one in lo..hi.
inline size_t OutsideRun(const uint8_t* p, size_t n, uint8_t lo, uint8_t hi) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i bias = _mm_set1_epi8(char(0x80 - lo)), limit = _mm_set1_epi8(char(hi - lo - 0x80));
  while (i + 16 <= n) {
    // (b - lo) as signed, at most hi - lo: in the range.
    const __m128i t = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), bias);
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(t, limit))) ^ 0xFFFF;
    if (mask) return i + unsigned(__builtin_ctz(mask));
    i += 16;
  }
#endif
  while (i < n && !(p[i] >= lo && p[i] <= hi)) ++i;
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
    unsigned mask =
        unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
    if (mask) return i + unsigned(__builtin_ctz(mask));
    i += 16;
  }
#endif
  while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
  return i;
}

}  // namespace enc::detail

#if defined(__SSE2__)
namespace enc::detail {

// Bytes of v in lo..hi (unsigned) as FF, others 00.
inline __m128i InRange(__m128i v, uint8_t lo, uint8_t hi) {
  __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(char(lo)));
  return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(char(hi - lo))), t);
}
inline __m128i Eq(__m128i v, uint8_t b) {
  return _mm_cmpeq_epi8(v, _mm_set1_epi8(char(b)));
}
inline uint64_t Bits(__m128i v) {
  return uint64_t(unsigned(_mm_movemask_epi8(v)));
}

// 16 mask bits back to bytes FF / 00.
inline __m128i ByteMask(unsigned m16) {
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i v =
      _mm_unpacklo_epi64(_mm_set1_epi8(char(m16 & 0xFF)), _mm_set1_epi8(char(m16 >> 8)));
  return _mm_cmpeq_epi8(_mm_and_si128(v, bits), bits);
}

// Given the positions (bits) where a two-byte step may start, the positions
// that are the second byte of a step actually taken. Inside a run of set bits
// only every other position starts a step, counted from the run's beginning:
// the escaped-character problem of JSON parsers, solved with one addition.
// carry: in, whether bit 0 is taken by the block before; out, the same for
// the block after.
inline uint64_t SecondBytes(uint64_t starts, uint64_t& carry) {
  constexpr uint64_t kEven = 0x5555555555555555ull;
  starts &= ~carry;
  const uint64_t follows = starts << 1 | carry;
  const uint64_t oddStarts = starts & ~kEven & ~follows;
  uint64_t evenSeq;
  carry = __builtin_add_overflow(oddStarts, starts, &evenSeq) ? 1 : 0;
  return (kEven ^ (evenSeq << 1)) & follows;
}

}  // namespace enc::detail
#endif
