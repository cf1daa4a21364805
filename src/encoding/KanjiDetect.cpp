#include "encoding/KanjiDetect.h"

#include <cstdint>
#include <cstring>

#include "encoding/ByteScan.h"

using enc::detail::AsciiRun;

namespace {

struct Bytes {
  const uint8_t* p;
  size_t n;
};

Bytes Prepare(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()),
          enc::detail::TextLength(text.data(), text.size())};
}

inline bool IsSjisLead(unsigned b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsSjisTrail(unsigned b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
inline bool IsSjisOnlyLead(unsigned b) {
  return (b >= 0x81 && b <= 0x8D) || (b >= 0x8F && b <= 0x9F);
}
inline bool IsEucByte(unsigned b) {
  return b >= 0xA1 && b <= 0xFE;
}
inline bool IsKanaCode(unsigned u) {
  return (u >= 0x3041 && u <= 0x3093) || (u >= 0x30A1 && u <= 0x30F3);
}

constexpr uint8_t kEsc = 0x1B;

size_t EucKana(Bytes t) {
  const uint8_t* p = t.p;
  const size_t n = t.n;
  size_t count = 0, i = 0;
  while (i + 1 < n) {
    unsigned a = p[i];
    if (a < 0x80) {
      i += AsciiRun(p + i, n - i);
      continue;
    }
    unsigned b = p[i + 1];
    if (a == 0x8E) {
      // Only a real half-width katakana counts: Shift_JIS kanji such as 8E9E
      // share this lead byte.
      count += (b >= 0xA1 && b <= 0xDF);
      i += 2;
    } else if (IsEucByte(a) && IsEucByte(b)) {
      count += ((a == 0xA4 || a == 0xA5) && b <= 0xF3);
      i += 2;
    } else {
      i += 1;
    }
  }
  return count;
}

size_t SjisChars(Bytes t) {
  const uint8_t* p = t.p;
  const size_t n = t.n;
  size_t count = 0, i = 0;
  while (i + 1 < n) {
    unsigned a = p[i];
    if (a < 0x80) {
      i += AsciiRun(p + i, n - i);
      continue;
    }
    unsigned b = p[i + 1];
    if (IsSjisLead(a) && IsSjisTrail(b)) {
      // From E380 up the codes look like the UTF-8 forms of kana.
      count += ((a << 8 | b) < 0xE380);
      i += 2;
    } else {
      i += 1;
    }
  }
  return count;
}

size_t JisChars(Bytes t) {
  const uint8_t* p = t.p;
  const size_t n = t.n;
  size_t count = 0, q = 0, r = 0;
  bool run = false, kana = false;
  while (q < n) {
    // Between escapes nothing matters but how many bytes pass in kana mode.
    const void* e = std::memchr(p + q, kEsc, n - q);
    size_t next = e ? size_t(static_cast<const uint8_t*>(e) - p) : n;
    if (kana) count += next - q;
    q = next;
    if (q >= n) break;
    if (q + 3 <= n) {
      unsigned b1 = p[q + 1], b2 = p[q + 2];
      if (b1 == '$' && (b2 == 'B' || b2 == '@')) {
        kana = false;
        run = true;
        r = q + 3;
        q += 3;
        continue;
      }
      if (b1 == '(' && b2 == 'I') {
        if (run && q > r) {
          count += (q - r) / 2;
          run = false;
        }
        kana = true;
        q += 3;
        continue;
      }
      if (b1 == '(' && (b2 == 'B' || b2 == 'J')) {
        kana = false;
        if (run) {
          count += (q - r) / 2;
          run = false;
        }
        q += 3;
        continue;
      }
    }
    if (kana) ++count;
    ++q;
  }
  return count;
}

size_t Utf8Kana(Bytes t) {
  const uint8_t* p = t.p;
  const size_t n = t.n;
  size_t count = 0, i = 0;
  while (i + 1 < n) {
    unsigned b0 = p[i];
    if (b0 < 0x80) {
      i += AsciiRun(p + i, n - i);
      continue;
    }
    unsigned b1 = p[i + 1];
    bool last = i + 2 >= n;
    unsigned b2 = last ? 0 : p[i + 2];
    if (b0 >= 0xE0 && b0 <= 0xEF && b1 >= 0x80 && b1 <= 0xBF) {
      if (b2 >= 0x80 && b2 <= 0xBF) {
        unsigned u = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
        if (IsKanaCode(u)) count += 3;
        i += 3;
      } else {
        i += 2;
      }
    } else {
      i += 1;
    }
    if (last) break;
  }
  return count;
}

// Bytes that decide nothing in the scan: 08-7F except ESC.
size_t PlainRun(const uint8_t* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i eight = _mm_set1_epi8(8), esc = _mm_set1_epi8(char(kEsc));
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Signed compare: bytes 80-FF are negative, so one test catches them
    // together with 00-07.
    __m128i stop = _mm_or_si128(_mm_cmplt_epi8(v, eight), _mm_cmpeq_epi8(v, esc));
    unsigned mask = unsigned(_mm_movemask_epi8(stop));
    if (mask) return i + unsigned(__builtin_ctz(mask));
    i += 16;
  }
#endif
  while (i < n && p[i] >= 0x08 && p[i] < 0x80 && p[i] != kEsc) ++i;
  return i;
}

#if defined(__SSE2__)
// One pass for the EUC-JP, Shift_JIS and UTF-8 counts, 64 bytes at a time.
//
// The EUC-JP and Shift_JIS counters step over two bytes where a pair may
// start (mask P) and one byte elsewhere. Which positions really start a pair
// follows from P alone: inside a run of set bits only every other position
// starts one, counted from the run's beginning. That is the escaped-character
// problem of JSON parsers, solved with one addition per 64 bits. The UTF-8
// counter needs no such care: its lead bytes E0-EF can never be skipped as
// part of an earlier sequence, whose other bytes are all 80-BF.
using enc::detail::Bits;
using enc::detail::Eq;
using enc::detail::InRange;
using enc::detail::SecondBytes;

inline unsigned Popcount(uint64_t x) {
  return unsigned(__builtin_popcountll(x));
}

struct Fused {
  size_t euc = 0, sjis = 0, utf8 = 0;
  uint64_t eucCarry = 0, sjisCarry = 0;

  // Block of 64 bytes at p; p[64] and p[65] must be readable.
  void Block(const uint8_t* p) {
    uint64_t sP = 0, sC = 0, eP = 0, eC = 0, uK = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 1));
      const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 2));
      // Shift_JIS: lead then trail; counted when the code is below E380.
      const __m128i lead = _mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC));
      const __m128i trail = _mm_andnot_si128(Eq(v1, 0x7F), InRange(v1, 0x40, 0xFC));
      const __m128i sPair = _mm_and_si128(lead, trail);
      const __m128i below =
          _mm_or_si128(_mm_andnot_si128(InRange(v, 0xE3, 0xFF), _mm_set1_epi8(-1)),
                       _mm_andnot_si128(InRange(v1, 0x80, 0xFF), Eq(v, 0xE3)));
      // EUC-JP: 8E always steps two bytes; two EUC bytes form a pair.
      const __m128i ss2 = Eq(v, 0x8E);
      const __m128i ePair =
          _mm_or_si128(ss2, _mm_and_si128(InRange(v, 0xA1, 0xFE), InRange(v1, 0xA1, 0xFE)));
      const __m128i eKana =
          _mm_or_si128(_mm_and_si128(ss2, InRange(v1, 0xA1, 0xDF)),
                       _mm_and_si128(InRange(v, 0xA4, 0xA5), InRange(v1, 0xA1, 0xF3)));
      // UTF-8 kana: E3 81 81-BF, E3 82 80-93, E3 82 A1-BF, E3 83 80-B3.
      const __m128i kana = _mm_and_si128(
          Eq(v, 0xE3),
          _mm_or_si128(
              _mm_or_si128(_mm_and_si128(Eq(v1, 0x81), InRange(v2, 0x81, 0xBF)),
                           _mm_and_si128(Eq(v1, 0x82), _mm_or_si128(InRange(v2, 0x80, 0x93),
                                                                    InRange(v2, 0xA1, 0xBF)))),
              _mm_and_si128(Eq(v1, 0x83), InRange(v2, 0x80, 0xB3))));
      const int shift = 16 * k;
      sP |= Bits(sPair) << shift;
      sC |= Bits(_mm_and_si128(sPair, below)) << shift;
      eP |= Bits(ePair) << shift;
      eC |= Bits(eKana) << shift;
      uK |= Bits(kana) << shift;
    }
    sjis += Popcount(sC & ~SecondBytes(sP, sjisCarry));
    euc += Popcount(eC & ~SecondBytes(eP, eucCarry));
    utf8 += 3 * Popcount(uK);
  }
};

void CountFused(Bytes t, size_t& euc, size_t& sjis, size_t& utf8) {
  Fused f;
  size_t i = 0;
  while (i + 66 <= t.n) {
    // A plain ASCII block counts nothing and leaves no pair open.
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.p + i)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.p + i + 16)));
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.p + i + 32)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.p + i + 48)));
    if (_mm_movemask_epi8(_mm_or_si128(a, b)) == 0) {
      f.sjisCarry = f.eucCarry = 0;
      i += 64;
      continue;
    }
    f.Block(t.p + i);
    i += 64;
  }
  // The rest, padded with zeros: a zero byte starts no pair and no sequence,
  // exactly like the end of the text.
  while (i < t.n) {
    uint8_t buf[64 + 16] = {};
    const size_t rest = t.n - i;  // below 66 here
    std::memcpy(buf, t.p + i, rest);
    f.Block(buf);
    i += 64;
  }
  euc = f.euc;
  sjis = f.sjis;
  utf8 = f.utf8;
}
#endif

}  // namespace

KanjiCounts CountKanjiChars(std::string_view text) {
  Bytes t = Prepare(text);
  KanjiCounts c;
#if defined(__SSE2__)
  CountFused(t, c.euc, c.sjis, c.utf8);
#else
  c.euc = EucKana(t);
  c.sjis = SjisChars(t);
  c.utf8 = Utf8Kana(t);
#endif
  c.jis = JisChars(t);
  return c;
}

size_t CountEucKana(std::string_view text) {
  return EucKana(Prepare(text));
}
size_t CountSjisChars(std::string_view text) {
  return SjisChars(Prepare(text));
}
size_t CountJisChars(std::string_view text) {
  return JisChars(Prepare(text));
}
size_t CountUtf8Kana(std::string_view text) {
  return Utf8Kana(Prepare(text));
}

TKanjiCode DetectKanjiCode(std::string_view text) {
  const KanjiCounts c = CountKanjiChars(text);
  const size_t e = c.euc, s = c.sjis, j = c.jis, u = c.utf8;
  if (e > 0 && e >= s && e >= j && e >= u) return kcEUC;
  if (u > 0 && u >= s && u >= j && u >= e) return kcUTF8;
  if (j > 0 && j >= e && j >= s && j >= u) return kcJIS;
  return kcSJIS;
}

int ScanCodeType(std::string_view text) {
  Bytes t = Prepare(text);
  const uint8_t* p = t.p;
  const size_t n = t.n;
  // Binary prescan: the first 512 bytes, never the last byte of the text.
  const size_t pre = n == 0 ? 0 : (n - 1 < 512 ? n - 1 : 512);
  for (size_t k = 0; k < pre; ++k)
    if (p[k] < 0x08 || p[k] == 0xFF) return scBinary;

  int result = scAscii;
  size_t i = 0;
  while ((result == scAscii || result == scUndecided) && i + 1 < n) {
    unsigned a = p[i];
    if (a >= 0x08 && a < 0x80 && a != kEsc) {
      i += 1 + PlainRun(p + i + 1, n - i - 1);
      continue;
    }
    unsigned b = p[i + 1];
    if (a == kEsc) {
      if (b == '$') {
        if (i + 2 < n) {
          unsigned c = p[i + 2];
          if (c == 'B')
            result = scJisB;
          else if (c == '@')
            result = scJisAt;
        }
        i += 3;
      } else {
        i += 2;
      }
    } else if (a < 0x08 || a == 0xFF) {
      result = scBinary;
      i += 1;
    } else if (IsSjisOnlyLead(a)) {
      result = scSJIS;
      i += 1;
    } else if (a == 0x8E) {
      if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xA0) || (b >= 0xE0 && b <= 0xFC))
        result = scSJIS;
      else if (b >= 0xA1 && b <= 0xDF)
        result = scUndecided;
      i += 2;
    } else if (a >= 0xA1 && a <= 0xDF) {
      if (b >= 0xF0 && b <= 0xFE) {
        result = scEUC;
        i += 2;
      } else if (b >= 0xA1 && b <= 0xDF) {
        result = scUndecided;
        i += 2;
      } else if (b >= 0xE0 && b <= 0xEF) {
        result = scUndecided;
        // Undecided loop: later bytes up to the next one below 40 may still
        // decide; that byte itself is skipped.
        size_t k = i + 2;
        while (k < n && result == scUndecided) {
          unsigned x = p[k];
          if (x < 0x40) break;
          if (IsSjisOnlyLead(x))
            result = scSJIS;
          else if (x == 0xFD || x == 0xFE)
            result = scEUC;
          ++k;
        }
        i = k + 1;
      } else if (b <= 0x9F) {
        result = scSJIS;
        i += 2;
      } else {
        i += 2;
      }
    } else if (a >= 0xF0 && a <= 0xFE) {
      result = scEUC;
      i += 1;
    } else if (a >= 0xE0 && a <= 0xEF) {
      if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xA0))
        result = scSJIS;
      else if (b >= 0xFD && b <= 0xFE)
        result = scEUC;
      else if (b >= 0xA1 && b <= 0xFC)
        result = scUndecided;
      i += 2;
    } else {
      i += 1;  // 80, A0
    }
  }
  return result;
}

bool IsBinaryText(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size() < 512 ? text.size() : 512;
  // Text never holds a NUL: a NUL among the first bytes (icons, fonts,
  // UTF-16 without a mark) makes the file binary too.
  for (size_t k = 0; k < n; ++k) {
    unsigned b = p[k];
    if (b <= 0x07 || b == 0xFF) return true;
  }
  return false;
}

int DetectBom(std::string_view text) {
  Bytes t = Prepare(text);
  if (t.n < 3) return 0;
  if (t.p[0] == 0xFF && t.p[1] == 0xFE) return 5;
  if (t.p[0] == 0xFE && t.p[1] == 0xFF) return 6;
  if (t.p[0] == 0xEF && t.p[1] == 0xBB && t.p[2] == 0xBF) return 4;
  return 0;
}
