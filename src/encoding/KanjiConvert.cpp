#include "encoding/KanjiConvert.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "encoding/ByteScan.h"
#include "encoding/KanjiDetect.h"
#include "encoding/SjisCodec.h"

using enc::detail::AsciiRun;

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kDakuten = 0xDE, kHandakuten = 0xDF;

// Full-width JIS X 0208 cell of each half-width katakana, by k & 7F (21-5F).
constexpr uint8_t kHalfKanaCell[0x60] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0x23, 0x56, 0x57, 0x22, 0x26, 0x72, 0x21, 0x23, 0x25, 0x27, 0x29, 0x63, 0x65, 0x67, 0x43,
    0x3C, 0x22, 0x24, 0x26, 0x28, 0x2A, 0x2B, 0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37, 0x39, 0x3B, 0x3D,
    0x3F, 0x41, 0x44, 0x46, 0x48, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x52, 0x55, 0x58, 0x5B, 0x5E,
    0x5F, 0x60, 0x61, 0x62, 0x64, 0x66, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x73, 0x2B, 0x2C,
};

// Growing output buffer. Each converter asks for room for a whole chunk of
// input at its worst expansion, then writes through a raw pointer.
class Out {
 public:
  explicit Out(size_t guess) { s_.resize(guess); }
  uint8_t* Room(size_t need) {
    if (used_ + need > s_.size()) s_.resize(std::max(used_ + need, s_.size() + s_.size() / 2));
    return reinterpret_cast<uint8_t*>(s_.data()) + used_;
  }
  void Done(uint8_t* w) { used_ = size_t(w - reinterpret_cast<uint8_t*>(s_.data())); }
  std::string Take() {
    s_.resize(used_);
    return std::move(s_);
  }

 private:
  std::string s_;
  size_t used_ = 0;
};

constexpr size_t kChunk = 1 << 16;

// Runs a converter over the text in chunks: 64 bytes at a time through
// `block` while it can take them (it returns 0 when a block needs the
// byte-wise rules), else `step`, one character at a time. `room(k)` is the
// output room that k input bytes may need. `step` and `i` share state with
// the caller: `step` advances `i` and returns the new write position.
template <class Block, class Step, class Room>
void RunChunked(const uint8_t* p, size_t n, size_t& i, Out& out, Room room, Block block,
                Step step) {
  while (i < n) {
    const size_t end = std::min(n, i + kChunk);
    uint8_t* w = out.Room(room(end - i));
    while (i < end) {
#if defined(__SSE2__)
      if (i + 65 <= n) {
        if (size_t done = block(p + i, w)) {
          i += done;
          w += done;
        } else {
          for (const size_t stop = i + 64; i < stop;) w = step(w);
        }
        continue;
      }
#else
      (void)block;
#endif
      w = step(w);
    }
    out.Done(w);
  }
}

// The pair arithmetic split into per-byte tables. The formulas branch on
// the second byte, which in Japanese text is close to random; table lookups
// keep the converters free of mispredicted branches.
struct PairTables {
  uint8_t sjisLead[256];     // (s1 - row offset) << 1
  uint8_t sjisAdjust[256];   // 1 when s2 < 9F
  uint8_t sjisTrail[256];    // s2 - cell offset
  uint8_t jisLead[256];      // ((j1 + 1) >> 1) + row offset
  uint8_t jisTrail[2][256];  // j2 + cell offset, by the parity of j1
};

constexpr PairTables MakePairTables() {
  PairTables t{};
  for (unsigned b = 0; b < 256; ++b) {
    t.sjisLead[b] = SjisToJisPair(uint8_t(b), 0xA0).first;
    t.sjisAdjust[b] = b < 0x9F ? 1 : 0;
    t.sjisTrail[b] = SjisToJisPair(0x88, uint8_t(b)).second;
    t.jisLead[b] = JisToSjisPair(uint8_t(b), 0x21).first;
    t.jisTrail[0][b] = JisToSjisPair(0x30, uint8_t(b)).second;
    t.jisTrail[1][b] = JisToSjisPair(0x31, uint8_t(b)).second;
  }
  return t;
}

constexpr PairTables kPair = MakePairTables();

inline void SjisPairToJis(uint8_t s1, uint8_t s2, uint8_t* w) {
  w[0] = uint8_t(kPair.sjisLead[s1] - kPair.sjisAdjust[s2]);
  w[1] = kPair.sjisTrail[s2];
}

inline void JisPairToSjis(uint8_t j1, uint8_t j2, uint8_t* w) {
  w[0] = kPair.jisLead[j1];
  w[1] = kPair.jisTrail[j1 & 1][j2];
}

inline const uint8_t* U(std::string_view t) {
  return reinterpret_cast<const uint8_t*>(t.data());
}

inline uint8_t* PutEsc(uint8_t* w, uint8_t a, uint8_t b) {
  w[0] = kEsc;
  w[1] = a;
  w[2] = b;
  return w + 3;
}

// JIS input: consumes the escape at p[i]; returns false when it is cut off by
// the end of the text, which ends the conversion.
inline bool TakeEscape(const uint8_t* p, size_t n, size_t& i, bool& twoByte) {
  if (i + 3 > n) return false;
  if (p[i + 1] == '$')
    twoByte = true;
  else if (p[i + 1] == '(')
    twoByte = false;
  i += 3;
  return true;
}

#if defined(__SSE2__)
using enc::detail::ByteMask;
using enc::detail::InRange;

// 64 bytes of Shift_JIS at p (p[64] readable) to EUC-JP at w, when no
// half-width katakana changes the length. Returns the bytes done: 64, or 63
// when the last byte starts a pair (the next block begins with it), or 0 when
// the block needs the byte-wise loop.
inline size_t SjisToEucBlock(const uint8_t* p, uint8_t* w) {
  __m128i v[4];
  uint64_t pairs = 0, kana = 0;
  for (int k = 0; k < 4; ++k) {
    v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const uint64_t hi = enc::detail::Bits(v[k]);
    const uint64_t kn = enc::detail::Bits(InRange(v[k], 0xA1, 0xDF));
    pairs |= (hi & ~kn) << (16 * k);
    kana |= kn << (16 * k);
  }
  uint64_t carry = 0;
  const uint64_t second = enc::detail::SecondBytes(pairs, carry);
  if (kana & ~second) return 0;
  const uint64_t first = pairs & ~second;
  const __m128i x80 = _mm_set1_epi8(char(0x80));
  for (int k = 0; k < 4; ++k) {
    const __m128i b = v[k];
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 1));
    // First byte: ((s1 - row) << 1) - adjust, row 70 below A0 else B0.
    const __m128i below = _mm_andnot_si128(InRange(b, 0xA0, 0xFF), _mm_set1_epi8(-1));
    const __m128i d = _mm_sub_epi8(
        b, _mm_sub_epi8(_mm_set1_epi8(char(0xB0)), _mm_and_si128(below, _mm_set1_epi8(0x40))));
    const __m128i adjustNext = _mm_andnot_si128(InRange(b1, 0x9F, 0xFF), _mm_set1_epi8(-1));
    const __m128i j1 = _mm_or_si128(_mm_add_epi8(_mm_add_epi8(d, d), adjustNext), x80);
    // Second byte: s2 - cell, cell 7E from 9F up, else 20 above 7F, else 1F.
    const __m128i adjust = _mm_andnot_si128(InRange(b, 0x9F, 0xFF), _mm_set1_epi8(-1));
    const __m128i small = _mm_sub_epi8(_mm_set1_epi8(0x1F), InRange(b, 0x80, 0xFF));
    const __m128i cell =
        _mm_or_si128(_mm_and_si128(adjust, small), _mm_andnot_si128(adjust, _mm_set1_epi8(0x7E)));
    const __m128i j2 = _mm_or_si128(_mm_sub_epi8(b, cell), x80);
    const __m128i m1 = ByteMask(unsigned(first >> (16 * k)) & 0xFFFF);
    const __m128i m2 = ByteMask(unsigned(second >> (16 * k)) & 0xFFFF);
    __m128i out = _mm_or_si128(_mm_and_si128(m1, j1), _mm_and_si128(m2, j2));
    out = _mm_or_si128(out, _mm_andnot_si128(_mm_or_si128(m1, m2), b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 16 * k), out);
  }
  return carry ? 63 : 64;
}

// 64 bytes of EUC-JP at p (p[64] readable) to Shift_JIS at w, when no 8E
// changes the length. Same contract as SjisToEucBlock.
inline size_t EucToSjisBlock(const uint8_t* p, uint8_t* w) {
  __m128i v[4];
  uint64_t pairs = 0, ss2 = 0;
  for (int k = 0; k < 4; ++k) {
    v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    pairs |= enc::detail::Bits(InRange(v[k], 0x81, 0xFE)) << (16 * k);
    ss2 |= enc::detail::Bits(enc::detail::Eq(v[k], 0x8E)) << (16 * k);
  }
  uint64_t carry = 0;
  const uint64_t second = enc::detail::SecondBytes(pairs, carry);
  const uint64_t first = pairs & ~second;
  if (ss2 & first) return 0;
  const __m128i x7F = _mm_set1_epi8(0x7F);
  for (int k = 0; k < 4; ++k) {
    const __m128i b = v[k];
    // The byte before: position 0 of a block is never a second byte.
    const __m128i prev = k == 0 ? _mm_slli_si128(b, 1)
                                : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k - 1));
    // First byte: ((j1 + 1) >> 1) + row, row 70 below 5F else B0.
    const __m128i j1 = _mm_and_si128(b, x7F);
    const __m128i below = _mm_andnot_si128(InRange(j1, 0x5F, 0xFF), _mm_set1_epi8(-1));
    const __m128i row =
        _mm_sub_epi8(_mm_set1_epi8(char(0xB0)), _mm_and_si128(below, _mm_set1_epi8(0x40)));
    const __m128i s1 = _mm_add_epi8(_mm_avg_epu8(j1, _mm_setzero_si128()), row);
    // Second byte: j2 + cell, cell 7E after an even first byte, else 1F up
    // to 5F and 20 above.
    const __m128i j2 = _mm_and_si128(b, x7F);
    const __m128i even = _mm_cmpeq_epi8(_mm_and_si128(prev, _mm_set1_epi8(1)), _mm_setzero_si128());
    const __m128i upTo5F = _mm_andnot_si128(InRange(j2, 0x60, 0xFF), _mm_set1_epi8(-1));
    const __m128i odd = _mm_add_epi8(_mm_set1_epi8(0x20), upTo5F);
    const __m128i cell =
        _mm_or_si128(_mm_and_si128(even, _mm_set1_epi8(0x7E)), _mm_andnot_si128(even, odd));
    const __m128i s2 = _mm_add_epi8(j2, cell);
    const __m128i m1 = ByteMask(unsigned(first >> (16 * k)) & 0xFFFF);
    const __m128i m2 = ByteMask(unsigned(second >> (16 * k)) & 0xFFFF);
    __m128i out = _mm_or_si128(_mm_and_si128(m1, s1), _mm_and_si128(m2, s2));
    out = _mm_or_si128(out, _mm_andnot_si128(_mm_or_si128(m1, m2), b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 16 * k), out);
  }
  return carry ? 63 : 64;
}
// 16 bytes of a JIS two-byte run at p, starting on a pair, to EUC-JP or
// Shift_JIS at w; false when an escape or a line break is among them.
template <bool ToEuc>
inline bool JisRun16(const uint8_t* p, uint8_t* w) {
  using enc::detail::Eq;
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(Eq(v, kEsc), Eq(v, '\r')), Eq(v, '\n'))))
    return false;
  __m128i out;
  if (ToEuc) {
    out = _mm_or_si128(v, _mm_and_si128(InRange(v, 0x21, 0x7E), _mm_set1_epi8(char(0x80))));
  } else {
    // First bytes: ((j1 + 1) >> 1) + row, row 70 below 5F else B0.
    const __m128i below = _mm_andnot_si128(InRange(v, 0x5F, 0xFF), _mm_set1_epi8(-1));
    const __m128i row =
        _mm_sub_epi8(_mm_set1_epi8(char(0xB0)), _mm_and_si128(below, _mm_set1_epi8(0x40)));
    const __m128i s1 = _mm_add_epi8(_mm_avg_epu8(v, _mm_setzero_si128()), row);
    // Second bytes: j2 + cell, by the parity of the byte before.
    const __m128i prev = _mm_slli_si128(v, 1);
    const __m128i even = _mm_cmpeq_epi8(_mm_and_si128(prev, _mm_set1_epi8(1)), _mm_setzero_si128());
    const __m128i upTo5F = _mm_andnot_si128(InRange(v, 0x60, 0xFF), _mm_set1_epi8(-1));
    const __m128i odd = _mm_add_epi8(_mm_set1_epi8(0x20), upTo5F);
    const __m128i cell =
        _mm_or_si128(_mm_and_si128(even, _mm_set1_epi8(0x7E)), _mm_andnot_si128(even, odd));
    const __m128i s2 = _mm_add_epi8(v, cell);
    const __m128i firsts = _mm_set1_epi16(0x00FF);
    out = _mm_or_si128(_mm_and_si128(firsts, s1), _mm_andnot_si128(firsts, s2));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(w), out);
  return true;
}
#endif

enum class JisTarget { Euc, Sjis };

template <JisTarget To>
std::string FromJis(std::string_view text) {
  const uint8_t* p = U(text);
  const size_t n = text.size();
  Out out(n + 16);
  bool twoByte = false;
  size_t i = 0;
  while (i < n) {
    const size_t end = std::min(n, i + kChunk);
    uint8_t* w = out.Room(end - i + 4);
    while (i < end) {
      if (!twoByte) {
        const void* e = std::memchr(p + i, kEsc, end - i);
        size_t stop = e ? size_t(static_cast<const uint8_t*>(e) - p) : end;
        std::memcpy(w, p + i, stop - i);
        w += stop - i;
        i = stop;
        if (i == end) break;
      }
#if defined(__SSE2__)
      else {
        while (i + 16 <= end && JisRun16<To == JisTarget::Euc>(p + i, w)) {
          i += 16;
          w += 16;
        }
        if (i >= end) break;
      }
#endif
      uint8_t x = p[i];
      if (x == kEsc) {
        // Each escape of a series is taken in turn; none is passed as data.
        if (!TakeEscape(p, n, i, twoByte)) {
          i = n;
          break;
        }
        continue;
      }
      if (x == '\r' || x == '\n') {
        // A line break ends a two-byte run that lacks its closing escape.
        twoByte = false;
        *w++ = x;
        ++i;
        continue;
      }
      if constexpr (To == JisTarget::Euc) {
        *w++ = (x >= 0x21 && x <= 0x7E) ? uint8_t(x | 0x80) : x;
        ++i;
      } else {
        uint8_t y = 0;
        if (i + 1 < n && p[i + 1] != '\r' && p[i + 1] != '\n') {
          y = p[i + 1];
          i += 2;
        } else {
          i += 1;  // the line break or the end is never half of a pair
        }
        JisPairToSjis(x, y, w);
        w += 2;
      }
    }
    out.Done(w);
  }
  return out.Take();
}

size_t HalfKana(const uint8_t* p, size_t n, size_t pos, KanaForm form, uint8_t out[2]) {
  const size_t width = form == KanaForm::Euc ? 2 : 1;  // bytes per katakana
  const size_t kAt = pos + width - 1;
  const unsigned k = kAt < n ? p[kAt] : 0;
  const unsigned idx = k & 0x7F;
  if (idx < 0x21 || idx > 0x5F) {
    // Not a katakana at all: the JIS substitution mark instead of reading
    // outside the table.
    out[0] = 0x22;
    out[1] = 0x2E;
    return kAt < n ? width : n - pos;
  }
  unsigned cell = kHalfKanaCell[idx];
  const bool punct = idx <= 0x25 || idx == 0x30 || idx == 0x5E || idx == 0x5F;
  out[0] = punct ? 0x21 : 0x25;
  // The voiced-sound mark that may follow.
  unsigned mark = 0;
  const size_t mAt = kAt + width;
  if (mAt < n && (form == KanaForm::Sjis || p[mAt - 1] == 0x8E)) mark = p[mAt];
  size_t used = width;
  if (mark == kDakuten || mark == kHandakuten) {
    bool voiced = mark == kDakuten;
    if (idx == 0x33 && voiced) {
      cell = 0x74;
      used += width;
    } else if (idx >= 0x36 && idx <= 0x44 && voiced) {
      cell += 1;
      used += width;
    } else if (idx >= 0x4A && idx <= 0x4E) {
      cell += voiced ? 1 : 2;
      used += width;
    }
  }
  out[1] = uint8_t(cell);
  return used;
}

enum class JisSource { Euc, Sjis };

template <JisSource From>
std::string ToJis(std::string_view text) {
  const uint8_t* p = U(text);
  const size_t n = text.size();
  Out out(n + n / 4 + 16);
  bool twoByte = false;
  size_t i = 0;
  while (i < n) {
    const size_t end = std::min(n, i + kChunk);
    // Worst case per input byte: an escape and two bytes.
    uint8_t* w = out.Room((end - i) * 5 + 16);
    while (i < end) {
      uint8_t x = p[i];
      if (x < 0x80) {
        if (twoByte) {
          w = PutEsc(w, '(', 'J');
          twoByte = false;
        }
        size_t run = AsciiRun(p + i, end - i);
        std::memcpy(w, p + i, run);
        w += run;
        i += run;
        continue;
      }
      if (!twoByte) {
        w = PutEsc(w, '$', 'B');
        twoByte = true;
      }
      if constexpr (From == JisSource::Euc) {
        if (x == 0x8E) {
          i += HalfKana(p, n, i, KanaForm::Euc, w);
          w += 2;
          continue;
        }
        const uint8_t y = i + 1 < n ? p[i + 1] : 0;
        w[0] = x & 0x7F;
        w[1] = y & 0x7F;
      } else {
        if (x >= 0xA1 && x <= 0xDF) {
          i += HalfKana(p, n, i, KanaForm::Sjis, w);
          w += 2;
          continue;
        }
        const uint8_t y = i + 1 < n ? p[i + 1] : 0;
        SjisPairToJis(x, y, w);
      }
      w += 2;
      i += 2;
    }
    out.Done(w);
  }
  // A file we write always ends in one-byte mode.
  if (twoByte) out.Done(PutEsc(out.Room(3), '(', 'J'));
  return out.Take();
}

}  // namespace

size_t HalfKanaToJis(std::string_view text, size_t pos, KanaForm form, uint8_t out[2]) {
  return HalfKana(U(text), text.size(), pos, form, out);
}

std::string JisToEuc(std::string_view text) {
  return FromJis<JisTarget::Euc>(text);
}
std::string JisToSjis(std::string_view text) {
  return FromJis<JisTarget::Sjis>(text);
}
std::string EucToJis(std::string_view text) {
  return ToJis<JisSource::Euc>(text);
}
std::string SjisToJis(std::string_view text) {
  return ToJis<JisSource::Sjis>(text);
}

std::string EucToSjis(std::string_view text) {
  const uint8_t* p = U(text);
  const size_t n = text.size();
  Out out(n + 80);
  size_t i = 0;
  // One character from i; returns the output end.
  auto step = [&](uint8_t* w) {
    const uint8_t x = p[i];
    const uint8_t y = i + 1 < n ? p[i + 1] : 0;
    if (x <= 0x80 || x == 0xFF) {
      *w++ = x;
      i += 1;
    } else if (x == 0x8E) {
      *w++ = y;  // half-width katakana: the byte alone
      i += 2;
    } else {
      JisPairToSjis(x & 0x7F, y & 0x7F, w);
      w += 2;
      i += 2;
    }
    return w;
  };
  RunChunked(
      p, n, i, out, [](size_t k) { return k + 80; },
      [](const uint8_t* in, uint8_t* w) { return EucToSjisBlock(in, w); }, step);
  return out.Take();
}

std::string SjisToEuc(std::string_view text) {
  const uint8_t* p = U(text);
  const size_t n = text.size();
  Out out(n + n / 64 + 80);
  size_t i = 0;
  auto step = [&](uint8_t* w) {
    const uint8_t x = p[i];
    if (x < 0x80) {
      *w++ = x;
      i += 1;
    } else if (x >= 0xA1 && x <= 0xDF) {
      w[0] = 0x8E;
      w[1] = x;
      w += 2;
      i += 1;
    } else {
      const uint8_t y = i + 1 < n ? p[i + 1] : 0;
      SjisPairToJis(x, y, w);
      w[0] |= 0x80;
      w[1] |= 0x80;
      w += 2;
      i += 2;
    }
    return w;
  };
  RunChunked(
      p, n, i, out, [](size_t k) { return (k)*2 + 160; },
      [](const uint8_t* in, uint8_t* w) { return SjisToEucBlock(in, w); }, step);
  return out.Take();
}

std::string ConvertKanjiCodeFrom(std::string_view text, int source, int target) {
  const bool jis = source == scJisB || source == scJisAt;
  switch (target) {
    case scJisB:
      if (source == scEUC) return EucToJis(text);
      if (source == scSJIS) return SjisToJis(text);
      break;
    case scEUC:
      if (jis) return JisToEuc(text);
      if (source == scSJIS) return SjisToEuc(text);
      break;
    case scSJIS:
      if (jis) return JisToSjis(text);
      if (source == scEUC) return EucToSjis(text);
      break;
    default:
      break;
  }
  return std::string(text);
}

std::string ConvertKanjiCode(std::string_view text, int target) {
  return ConvertKanjiCodeFrom(text, ScanCodeType(text), target);
}

void NormalizeLineBreaks(std::string& text) {
  // CR and LF are never the second byte of a double-byte character (those are
  // 40-7E and 80-FC), so a plain byte scan cannot split a character.
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  // Most texts already use CR LF throughout: find the first lone break.
  for (;;) {
    i += enc::detail::LineBreakFree(p + i, n - i);
    if (i >= n) return;
    if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
      i += 2;
      continue;
    }
    break;
  }
  std::string out;
  out.reserve(n + n / 16 + 16);
  out.append(text, 0, i);
  while (i < n) {
    size_t run = enc::detail::LineBreakFree(p + i, n - i);
    out.append(reinterpret_cast<const char*>(p + i), run);
    i += run;
    if (i >= n) break;
    out.append("\r\n", 2);
    i += (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
  }
  text = std::move(out);
}

TKanjiCode NormalizeText(std::string& text, int* replaced) {
  if (replaced) *replaced = 0;
  if (IsBinaryText(text)) return kcBinary;
  if (DetectBom(text) == 4) {
    // Drop the mark itself rather than rely on where a converter puts it.
    text = enc::Utf8ToSjis(std::string_view(text).substr(3), replaced);
    NormalizeLineBreaks(text);
    return kcUTF8;
  }
  const TKanjiCode r = DetectKanjiCode(text);
  switch (r) {
    case kcEUC:
      text = ConvertKanjiCodeFrom(text, scEUC, scSJIS);
      break;
    case kcJIS:
      text = ConvertKanjiCode(text, scSJIS);
      break;
    case kcUTF8:
      text = enc::Utf8ToSjis(text, replaced);
      break;
    default:
      break;
  }
  NormalizeLineBreaks(text);
  return r;
}
