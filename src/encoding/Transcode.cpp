#include "encoding/Transcode.h"

#include <cstdio>
#include <cstring>

#include "encoding/ByteScan.h"
#include "encoding/Cp932.h"
#include "encoding/KanjiConvert.h"
#include "encoding/TranscodeDetail.h"

namespace enc {

// Full-width katakana cell of each half-width katakana, by k & 7F (21-5F).
constexpr uint8_t kHalfKanaCell[0x60] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0x23, 0x56, 0x57, 0x22, 0x26, 0x72, 0x21, 0x23, 0x25, 0x27, 0x29, 0x63, 0x65, 0x67, 0x43,
    0x3C, 0x22, 0x24, 0x26, 0x28, 0x2A, 0x2B, 0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37, 0x39, 0x3B, 0x3D,
    0x3F, 0x41, 0x44, 0x46, 0x48, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x52, 0x55, 0x58, 0x5B, 0x5E,
    0x5F, 0x60, 0x61, 0x62, 0x64, 0x66, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x73, 0x2B, 0x2C,
};

namespace {

using cp932::IsHalfKana;
using cp932::IsLead;
using cp932::IsTrail;
using cp932::IsUserCode;
using cp932::kNone;
using detail::Out;
using detail::U;

constexpr uint8_t kEsc = 0x1B;
constexpr char32_t kRaw = HeldChars::kRawByte;
constexpr size_t kChunk = 1 << 14;

inline uint8_t* PutEsc(uint8_t* w, uint8_t a, uint8_t b) {
  w[0] = kEsc;
  w[1] = a;
  w[2] = b;
  return w + 3;
}

inline uint8_t* PutCode(uint8_t* w, unsigned code) {
  if (code < 0x100) {
    *w++ = uint8_t(code);
  } else {
    *w++ = uint8_t(code >> 8);
    *w++ = uint8_t(code);
  }
  return w;
}

inline uint8_t* PutUtf8(uint8_t* w, char32_t u) {
  if (u < 0x80) {
    *w++ = uint8_t(u);
  } else if (u < 0x800) {
    *w++ = uint8_t(0xC0 | u >> 6);
    *w++ = uint8_t(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    *w++ = uint8_t(0xE0 | u >> 12);
    *w++ = uint8_t(0x80 | (u >> 6 & 0x3F));
    *w++ = uint8_t(0x80 | (u & 0x3F));
  } else {
    *w++ = uint8_t(0xF0 | u >> 18);
    *w++ = uint8_t(0x80 | (u >> 12 & 0x3F));
    *w++ = uint8_t(0x80 | (u >> 6 & 0x3F));
    *w++ = uint8_t(0x80 | (u & 0x3F));
  }
  return w;
}

}  // namespace
}  // namespace enc

size_t HalfKanaToJis(std::string_view text, size_t pos, KanaForm form, uint8_t out[2]) {
  using enc::detail::U;
  const uint8_t* p = U(text);
  const size_t n = text.size();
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
  unsigned cell = enc::kHalfKanaCell[idx];
  const bool punct = idx <= 0x25 || idx == 0x30 || idx == 0x5E || idx == 0x5F;
  out[0] = punct ? 0x21 : 0x25;
  // The voiced-sound mark that may follow.
  unsigned mark = 0;
  const size_t mAt = kAt + width;
  if (mAt < n && (form == KanaForm::Sjis || p[mAt - 1] == 0x8E)) mark = p[mAt];
  size_t used = width;
  if (mark == 0xDE || mark == 0xDF) {
    const bool voiced = mark == 0xDE;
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

namespace enc {

std::string UnheldName(char32_t ch) {
  char buf[32];
  if (ch >= kRaw)
    std::snprintf(buf, sizeof buf, "byte 0x%02X", unsigned(ch & 0xFF));
  else
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(ch));
  return buf;
}

namespace {

// ---------------------------------------------------------------------------
// Vector blocks. Each looks at 64 bytes from p (p[64] readable), converts
// the longest prefix it can do without the byte-wise rules, and returns its
// length in input bytes: 0 when the first character already needs them.
// Blocks always start on a character.

#if defined(__SSE2__)
using detail::Bits;
using detail::ByteMask;
using detail::Eq;
using detail::InRange;
using detail::SecondBytes;

inline __m128i Or(__m128i a, __m128i b) {
  return _mm_or_si128(a, b);
}
inline __m128i And(__m128i a, __m128i b) {
  return _mm_and_si128(a, b);
}
inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint8_t* w, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
}

// Pairs (lead b, trail t) in a range of Shift_JIS where CP932 assigns every
// code and writes it back, and folding changes nothing: row 1, the start
// of row 2, the digits, letters and kana of rows 3-5 and the two kanji
// levels. The rest goes through the tables.
inline __m128i FastSjisPair(__m128i b, __m128i t) {
  const __m128i trail = Or(InRange(t, 0x40, 0x7E), InRange(t, 0x80, 0xFC));
  __m128i ok = Or(Or(InRange(b, 0x89, 0x97), InRange(b, 0x99, 0x9F)), InRange(b, 0xE0, 0xE9));
  ok = Or(ok, And(Eq(b, 0x88), InRange(t, 0x9F, 0xFC)));
  ok = Or(ok, And(Eq(b, 0x98), Or(InRange(t, 0x40, 0x72), InRange(t, 0x9F, 0xFC))));
  ok = Or(ok, And(Eq(b, 0xEA), InRange(t, 0x40, 0xA4)));
  ok = Or(ok, And(Eq(b, 0x81), InRange(t, 0x40, 0xAC)));
  const __m128i row3 = Or(Or(InRange(t, 0x4F, 0x58), InRange(t, 0x60, 0x79)),
                          Or(InRange(t, 0x81, 0x9A), InRange(t, 0x9F, 0xF1)));
  ok = Or(ok, And(Eq(b, 0x82), row3));
  ok = Or(ok, And(Eq(b, 0x83), InRange(t, 0x40, 0x96)));
  return And(ok, trail);
}

// The same set as JIS X 0208 row and cell (7-bit).
inline __m128i FastJisPair(__m128i j1, __m128i j2) {
  __m128i ok = Or(Or(InRange(j1, 0x30, 0x4E), InRange(j1, 0x50, 0x73)), Eq(j1, 0x21));
  ok = Or(ok, And(Eq(j1, 0x22), InRange(j2, 0x21, 0x2E)));
  const __m128i digits =
      Or(Or(InRange(j2, 0x30, 0x39), InRange(j2, 0x41, 0x5A)), InRange(j2, 0x61, 0x7A));
  ok = Or(ok, And(Eq(j1, 0x23), digits));
  ok = Or(ok, And(Eq(j1, 0x24), InRange(j2, 0x21, 0x73)));
  ok = Or(ok, And(Eq(j1, 0x25), InRange(j2, 0x21, 0x76)));
  ok = Or(ok, And(Eq(j1, 0x4F), InRange(j2, 0x21, 0x53)));
  ok = Or(ok, And(Eq(j1, 0x74), InRange(j2, 0x21, 0x26)));
  return And(ok, InRange(j2, 0x21, 0x7E));
}

// Shift_JIS bytes b (p) with next bytes b1 (p + 1) to JIS X 0208 (7-bit):
// first bytes where m1, second bytes where m2, other bytes unchanged.
inline __m128i SjisToJis16(__m128i b, __m128i b1, __m128i m1, __m128i m2) {
  // First byte: ((s1 - row) << 1) - adjust, row 70 below A0 else B0.
  const __m128i below = _mm_andnot_si128(InRange(b, 0xA0, 0xFF), _mm_set1_epi8(-1));
  const __m128i d =
      _mm_sub_epi8(b, _mm_sub_epi8(_mm_set1_epi8(char(0xB0)), And(below, _mm_set1_epi8(0x40))));
  const __m128i adjustNext = _mm_andnot_si128(InRange(b1, 0x9F, 0xFF), _mm_set1_epi8(-1));
  const __m128i j1 = _mm_add_epi8(_mm_add_epi8(d, d), adjustNext);
  // Second byte: s2 - cell, cell 7E from 9F up, else 20 above 7F, else 1F.
  const __m128i adjust = _mm_andnot_si128(InRange(b, 0x9F, 0xFF), _mm_set1_epi8(-1));
  const __m128i small = _mm_sub_epi8(_mm_set1_epi8(0x1F), InRange(b, 0x80, 0xFF));
  const __m128i cell = Or(And(adjust, small), _mm_andnot_si128(adjust, _mm_set1_epi8(0x7E)));
  const __m128i j2 = _mm_sub_epi8(b, cell);
  const __m128i out = Or(And(m1, j1), And(m2, j2));
  return Or(out, _mm_andnot_si128(Or(m1, m2), b));
}

// JIS X 0208 bytes v (7-bit), with the byte before each in prev, to
// Shift_JIS: first bytes where m1, second bytes where m2.
inline __m128i JisToSjis16(__m128i v, __m128i prev, __m128i m1, __m128i m2) {
  // First byte: ((j1 + 1) >> 1) + row, row 70 below 5F else B0.
  const __m128i below = _mm_andnot_si128(InRange(v, 0x5F, 0xFF), _mm_set1_epi8(-1));
  const __m128i row = _mm_sub_epi8(_mm_set1_epi8(char(0xB0)), And(below, _mm_set1_epi8(0x40)));
  const __m128i s1 = _mm_add_epi8(_mm_avg_epu8(v, _mm_setzero_si128()), row);
  // Second byte: j2 + cell, cell 7E after an even first byte, else 1F up to
  // 5F and 20 above.
  const __m128i even = _mm_cmpeq_epi8(And(prev, _mm_set1_epi8(1)), _mm_setzero_si128());
  const __m128i upTo5F = _mm_andnot_si128(InRange(v, 0x60, 0xFF), _mm_set1_epi8(-1));
  const __m128i odd = _mm_add_epi8(_mm_set1_epi8(0x20), upTo5F);
  const __m128i cell = Or(And(even, _mm_set1_epi8(0x7E)), _mm_andnot_si128(even, odd));
  const __m128i s2 = _mm_add_epi8(v, cell);
  return Or(And(m1, s1), And(m2, s2));
}

inline size_t Prefix(uint64_t bad, size_t limit) {
  if (!bad) return limit;
  const size_t k = size_t(__builtin_ctzll(bad));
  return k < limit ? k : limit;
}

// What a block of Shift_JIS holds, for the writers.
struct SjisBlock {
  __m128i v[4];
  uint64_t first = 0, second = 0;
  size_t done = 0;

  explicit SjisBlock(const uint8_t* p, bool controlsBad) {
    uint64_t lead = 0, high = 0, ctrl = 0, fast = 0;
    for (int k = 0; k < 4; ++k) {
      v[k] = Load(p + 16 * k);
      const int s = 16 * k;
      lead |= Bits(Or(InRange(v[k], 0x81, 0x9F), InRange(v[k], 0xE0, 0xFC))) << s;
      high |= Bits(v[k]) << s;
      fast |= Bits(FastSjisPair(v[k], Load(p + 16 * k + 1))) << s;
      if (controlsBad) ctrl |= Bits(Or(Or(Eq(v[k], 0x0E), Eq(v[k], 0x0F)), Eq(v[k], kEsc))) << s;
    }
    uint64_t carry = 0;
    second = SecondBytes(lead, carry);
    first = lead & ~second;
    // Half-width katakana and the bytes that start nothing, user-defined and
    // other codes that need the tables, and controls JIS cannot carry.
    const uint64_t bad = (high & ~lead & ~second) | (first & ~fast) | ctrl;
    done = Prefix(bad, carry ? 63 : 64);
  }

  // The block as JIS X 0208 bytes (7-bit) where it holds pairs.
  void ToJis(const uint8_t* p, uint8_t* w, uint8_t top) const {
    const __m128i t = _mm_set1_epi8(char(top));
    for (int k = 0; k < 4; ++k) {
      const __m128i m1 = ByteMask(unsigned(first >> (16 * k)) & 0xFFFF);
      const __m128i m2 = ByteMask(unsigned(second >> (16 * k)) & 0xFFFF);
      const __m128i j = SjisToJis16(v[k], Load(p + 16 * k + 1), m1, m2);
      Store(w + 16 * k, Or(j, And(Or(m1, m2), t)));
    }
  }
};

// Shift_JIS to EUC-JP: output as long as the input.
inline size_t SjisToEucBlock(const uint8_t* p, uint8_t* w) {
  SjisBlock b(p, false);
  if (b.done) b.ToJis(p, w, 0x80);
  return b.done;
}

// Copies n bytes from a 64-byte block buffer (readable to 80) in 16-byte
// steps; up to 15 bytes past w + n are written.
inline uint8_t* CopyRun(uint8_t* w, const uint8_t* from, size_t n) {
  for (size_t c = 0; c < n; c += 16) Store(w + c, Load(from + c));
  return w + n;
}

// Shift_JIS to JIS: pairs in two-byte runs, the rest in ASCII, an escape
// sequence at each change. Output bytes advance w.
inline size_t SjisToJisBlock(const uint8_t* p, uint8_t*& w, bool& twoByte) {
  SjisBlock b(p, true);
  if (!b.done) return 0;
  alignas(16) uint8_t tmp[80];
  b.ToJis(p, tmp, 0);
  const uint64_t keep = b.done == 64 ? ~0ull : (1ull << b.done) - 1;
  const uint64_t two = (b.first | b.second) & keep;
  uint64_t change = (two ^ (two << 1 | (twoByte ? 1 : 0))) & keep;
  size_t from = 0;
  while (change) {
    const size_t at = size_t(__builtin_ctzll(change));
    change &= change - 1;
    w = CopyRun(w, tmp + from, at - from);
    w = PutEsc(w, (two >> at & 1) ? '$' : '(', 'B');
    from = at;
  }
  w = CopyRun(w, tmp + from, b.done - from);
  twoByte = two >> (b.done - 1) & 1;
  return b.done;
}

// EUC-JP to Shift_JIS: output as long as the input.
inline size_t EucToSjisBlock(const uint8_t* p, uint8_t* w) {
  __m128i v[4];
  uint64_t euc = 0, high = 0, fast = 0;
  const __m128i x7F = _mm_set1_epi8(0x7F);
  for (int k = 0; k < 4; ++k) {
    v[k] = Load(p + 16 * k);
    const int s = 16 * k;
    euc |= Bits(InRange(v[k], 0xA1, 0xFE)) << s;
    high |= Bits(v[k]) << s;
    fast |= Bits(FastJisPair(And(v[k], x7F), And(Load(p + 16 * k + 1), x7F))) << s;
  }
  uint64_t carry = 0;
  const uint64_t second = SecondBytes(euc, carry);
  const uint64_t first = euc & ~second;
  // 8E, 8F and the bytes that are no EUC-JP byte; a lead whose next byte is
  // no second byte; pairs that need the tables.
  const uint64_t bad = (high & ~euc) | ((second & ~euc) >> 1) | (first & ~fast);
  const size_t done = Prefix(bad, carry ? 63 : 64);
  if (!done) return 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i prev = k == 0 ? _mm_slli_si128(v[k], 1) : Load(p + 16 * k - 1);
    const __m128i m1 = ByteMask(unsigned(first >> (16 * k)) & 0xFFFF);
    const __m128i m2 = ByteMask(unsigned(second >> (16 * k)) & 0xFFFF);
    const __m128i s = JisToSjis16(And(v[k], x7F), And(prev, x7F), m1, m2);
    Store(w + 16 * k, Or(s, _mm_andnot_si128(Or(m1, m2), v[k])));
  }
  return done;
}

// 16 bytes of a JIS two-byte run from p, starting on a pair, to Shift_JIS
// or EUC-JP; returns the bytes done (a multiple of 2), 0 when the first
// pair needs the byte-wise rules.
template <bool ToEuc>
inline size_t JisRunBlock(const uint8_t* p, uint8_t* w) {
  const __m128i v = Load(p);
  const __m128i next = _mm_srli_si128(v, 1);
  const __m128i firsts = _mm_set1_epi16(0x00FF);
  const uint64_t fast = Bits(And(FastJisPair(v, next), firsts));
  const uint64_t bad = (~fast & 0x5555) | (Bits(InRange(v, 0x21, 0x7E)) ^ 0xFFFF);
  size_t done = Prefix(bad, 16) & ~size_t(1);
  if (!done) return 0;
  if (ToEuc) {
    Store(w, Or(v, _mm_set1_epi8(char(0x80))));
  } else {
    const __m128i prev = _mm_slli_si128(v, 1);
    Store(w, JisToSjis16(v, prev, firsts, _mm_andnot_si128(firsts, _mm_set1_epi8(-1))));
  }
  return done;
}
#endif

// ---------------------------------------------------------------------------
// Writing.

struct WriteCtx {
  const cp932::Tables& t = cp932::Get();
  const HeldChars* held;  // null when nothing is held
  Unholdable policy;
  Written& result;

  // The character a document code stands for, for a report.
  char32_t CharOf(unsigned code) const {
    if (code < 0x100) return kRaw + code;
    const char16_t u = t.read2[code];
    return u ? char32_t(u) : kRaw + (code >> 8);
  }

  // One character the target cannot hold, at document position pos.
  uint8_t* Fail(uint8_t* w, size_t pos, char32_t ch) {
    if (result.first.size() < Written::kListed) result.first.push_back({pos, ch});
    ++result.unheld;
    switch (policy) {
      case Unholdable::Report:
        return w;
      case Unholdable::Question:
        *w++ = '?';
        return w;
      case Unholdable::References: {
        char buf[16];
        const int len =
            std::snprintf(buf, sizeof buf, "&#x%X;", unsigned(ch >= kRaw ? 0xFFFD : ch));
        std::memcpy(w, buf, size_t(len));
        return w + len;
      }
    }
    return w;
  }
  bool Writes() const { return policy != Unholdable::Report; }
  // Worst output per input byte.
  size_t Expansion() const { return policy == Unholdable::References ? 13 : 5; }

  // A held character's own CP932 code (0 for none).
  unsigned Native(const HeldChars::Entry& e) const {
    if (e.ch >= 0x10000) return 0;
    const unsigned c = t.write[e.ch];
    return c == kNone ? 0 : c;
  }
};

// Runs a converter over the text in chunks: blocks while they take bytes,
// else `step`, one character at a time, for at least 16 bytes. `block` and
// `step` advance i and w themselves.
template <class Block, class Step>
void Drive(size_t n, size_t& i, Out& out, size_t expansion, Block block, Step step) {
  while (i < n) {
    const size_t end = std::min(n, i + kChunk);
    uint8_t* w = out.Room((end - i) * expansion + 128);
    while (i < end) {
      if (i + 65 <= n && block(w)) continue;
      for (const size_t stop = std::min(end, i + 16); i < stop;) w = step(w);
    }
    out.Done(w);
  }
}

std::string WriteSjis(const uint8_t* p, size_t n, WriteCtx& c) {
  if (!c.held || c.held->Size() == 0) return std::string(reinterpret_cast<const char*>(p), n);
  Out out(n + 16);
  size_t i = 0;
  while (i < n) {
    // Only codes with a lead byte F0-F9 can be held.
    size_t k = i;
    while (k < n && !(p[k] >= 0xF0 && p[k] <= 0xF9)) ++k;
    // Copy up to the last byte below 40 before it: pairs start again there.
    size_t s = k;
    while (s > i && p[s - 1] >= 0x40) --s;
    uint8_t* w = out.Room(s - i + (k - s + 2) * c.Expansion());
    std::memcpy(w, p + i, s - i);
    w += s - i;
    i = s;
    while (i <= k && i < n) {
      const unsigned x = p[i];
      if (IsLead(x) && i + 1 < n && IsTrail(p[i + 1])) {
        const unsigned code = x << 8 | p[i + 1];
        const HeldChars::Entry* e = IsUserCode(code) ? c.held->Find(code) : nullptr;
        if (!e) {
          w[0] = uint8_t(x);
          w[1] = p[i + 1];
          w += 2;
        } else if (e->ch >= kRaw && c.held->RawSource() == kcSJIS) {
          *w++ = uint8_t(e->ch);
        } else if (const unsigned native = c.Native(*e)) {
          w = PutCode(w, native);
        } else {
          w = c.Fail(w, i, e->ch);
        }
        i += 2;
      } else {
        *w++ = uint8_t(x);
        ++i;
      }
    }
    out.Done(w);
  }
  return out.Take();
}

std::string WriteEuc(const uint8_t* p, size_t n, WriteCtx& c) {
  Out out(n + n / 8 + 64);
  size_t i = 0;
  const auto& t = c.t;
  auto held = [&](const HeldChars::Entry& e, size_t at, uint8_t* w) {
    if (e.euc > 0xFFFF) {
      w[0] = uint8_t(e.euc >> 16);
      w[1] = uint8_t(e.euc >> 8);
      w[2] = uint8_t(e.euc);
      return w + 3;
    }
    if (e.euc) {
      w[0] = uint8_t(e.euc >> 8);
      w[1] = uint8_t(e.euc);
      return w + 2;
    }
    if (e.ch >= kRaw) {
      if (c.held->RawSource() != kcEUC) return c.Fail(w, at, e.ch);
      *w++ = uint8_t(e.ch);
      return w;
    }
    const unsigned native = c.Native(e);
    const unsigned j = native >= 0x100 ? t.jis[native] : 0;
    if (!j) return c.Fail(w, at, e.ch);
    w[0] = uint8_t(j >> 8 | 0x80);
    w[1] = uint8_t(j | 0x80);
    return w + 2;
  };
  auto step = [&](uint8_t* w) {
    const unsigned x = p[i];
    if (x < 0x80) {
      *w++ = uint8_t(x);
      ++i;
      return w;
    }
    if (IsHalfKana(x)) {
      w[0] = 0x8E;
      w[1] = uint8_t(x);
      ++i;
      return w + 2;
    }
    const size_t at = i;
    if (IsLead(x) && i + 1 < n && IsTrail(p[i + 1])) {
      const unsigned code = x << 8 | p[i + 1];
      i += 2;
      if (c.held && IsUserCode(code))
        if (const HeldChars::Entry* e = c.held->Find(code)) return held(*e, at, w);
      if (const unsigned j = t.jis[code]) {
        w[0] = uint8_t(j >> 8 | 0x80);
        w[1] = uint8_t(j | 0x80);
        return w + 2;
      }
      return c.Fail(w, at, c.CharOf(code));
    }
    ++i;
    return c.Fail(w, at, kRaw + x);
  };
#if defined(__SSE2__)
  auto block = [&](uint8_t*& w) {
    const size_t done = SjisToEucBlock(p + i, w);
    i += done;
    w += done;
    return done != 0;
  };
#else
  auto block = [](uint8_t*&) { return false; };
#endif
  Drive(n, i, out, c.Expansion(), block, step);
  return out.Take();
}

std::string WriteJis(const uint8_t* p, size_t n, WriteCtx& c) {
  Out out(n + n / 4 + 64);
  size_t i = 0;
  bool twoByte = false;
  const auto& t = c.t;
  auto toAscii = [&](uint8_t* w) {
    if (twoByte) {
      twoByte = false;
      return PutEsc(w, '(', 'B');
    }
    return w;
  };
  auto toTwo = [&](uint8_t* w) {
    if (!twoByte) {
      twoByte = true;
      return PutEsc(w, '$', 'B');
    }
    return w;
  };
  auto fail = [&](uint8_t* w, size_t at, char32_t ch) {
    if (c.Writes()) w = toAscii(w);
    return c.Fail(w, at, ch);
  };
  auto pair = [&](uint8_t* w, unsigned j) {
    w = toTwo(w);
    w[0] = uint8_t(j >> 8);
    w[1] = uint8_t(j);
    return w + 2;
  };
  auto step = [&](uint8_t* w) {
    const unsigned x = p[i];
    const size_t at = i;
    if (x < 0x80) {
      ++i;
      // Shift and escape bytes would change how the rest is read.
      if (x == 0x0E || x == 0x0F || x == kEsc) return fail(w, at, kRaw + x);
      w = toAscii(w);
      *w++ = uint8_t(x);
      return w;
    }
    if (IsHalfKana(x)) {
      uint8_t jis[2];
      i += HalfKanaToJis(std::string_view(reinterpret_cast<const char*>(p), n), i, KanaForm::Sjis,
                         jis);
      return pair(w, unsigned(jis[0]) << 8 | jis[1]);
    }
    if (IsLead(x) && i + 1 < n && IsTrail(p[i + 1])) {
      const unsigned code = x << 8 | p[i + 1];
      i += 2;
      if (c.held && IsUserCode(code)) {
        if (const HeldChars::Entry* e = c.held->Find(code)) {
          if (e->euc && e->euc <= 0xFFFF) return pair(w, e->euc & 0x7F7F);
          const unsigned native = e->ch < kRaw ? c.Native(*e) : 0;
          const unsigned j = native >= 0x100 ? t.jis[native] : 0;
          return j ? pair(w, j) : fail(w, at, e->ch);
        }
      }
      if (const unsigned j = t.jis[code]) return pair(w, j);
      return fail(w, at, c.CharOf(code));
    }
    ++i;
    return fail(w, at, kRaw + x);
  };
#if defined(__SSE2__)
  auto block = [&](uint8_t*& w) {
    const size_t done = SjisToJisBlock(p + i, w, twoByte);
    i += done;
    return done != 0;
  };
#else
  auto block = [](uint8_t*&) { return false; };
#endif
  Drive(n, i, out, c.Expansion(), block, step);
  // A file we write always ends in ASCII.
  if (twoByte) out.Done(PutEsc(out.Room(3), '(', 'B'));
  return out.Take();
}

std::string WriteUtf8(const uint8_t* p, size_t n, WriteCtx& c) {
  Out out(n + n / 2 + 64);
  size_t i = 0;
  const auto& t = c.t;
  auto step = [&](uint8_t* w) {
    const unsigned x = p[i];
    const size_t at = i;
    if (x < 0x80) {
      const size_t run = detail::AsciiRun(p + i, std::min(n - i, size_t(64)));
      std::memcpy(w, p + i, run);
      i += run;
      return w + run;
    }
    if (IsHalfKana(x)) {
      ++i;
      return PutUtf8(w, 0xFF61 + (x - 0xA1));
    }
    if (IsLead(x) && i + 1 < n && IsTrail(p[i + 1])) {
      const unsigned code = x << 8 | p[i + 1];
      i += 2;
      if (c.held && IsUserCode(code)) {
        if (const HeldChars::Entry* e = c.held->Find(code)) {
          if (e->ch < kRaw) return PutUtf8(w, e->ch);
          if (c.held->RawSource() != kcUTF8) return c.Fail(w, at, e->ch);
          *w++ = uint8_t(e->ch);
          return w;
        }
      }
      if (const char16_t u = t.read2[code]) return PutUtf8(w, u);
      return c.Fail(w, at, c.CharOf(code));
    }
    ++i;
    return c.Fail(w, at, kRaw + x);
  };
  auto block = [](uint8_t*&) { return false; };
  // Per input byte at most three output bytes, or a reference.
  Drive(n, i, out, c.policy == Unholdable::References ? 13 : 3, block, step);
  return out.Take();
}

// ---------------------------------------------------------------------------
// Reading.

struct ReadCtx {
  const cp932::Tables& t = cp932::Get();
  HeldChars* held;
  ReadText& result;
  Out* out;

  uint8_t* Replaced(uint8_t* w) {
    if (result.replaced++ == 0) result.firstReplaced = out->Offset(w);
    if (held) {
      w[0] = 0x81;  // "？": a held character would have taken two bytes
      w[1] = 0x48;
      return w + 2;
    }
    *w++ = '?';
    return w;
  }
  uint8_t* Held(uint8_t* w, uint16_t code) { return code ? PutCode(w, code) : Replaced(w); }
  // A byte that reads as no character.
  uint8_t* Raw(uint8_t* w, unsigned b) {
    return held ? Held(w, held->HoldRawByte(uint8_t(b))) : Replaced(w);
  }
  // A character from outside CP932 (or one it reads as another).
  uint8_t* Char(uint8_t* w, char32_t u) { return held ? Held(w, held->HoldChar(u)) : Replaced(w); }
  // A character by its Unicode value: its own code when CP932 has one.
  uint8_t* Unicode(uint8_t* w, char32_t u) {
    const unsigned e = u < 0x10000 ? t.write[u] : kNone;
    if (e == kNone) return Char(w, u);
    if (held && IsUserCode(e)) {
      // A private use character whose code already holds another one.
      if (held->IsHeld(e)) return Char(w, u);
      held->Reserve(e);
    }
    return PutCode(w, e);
  }
  // A JIS X 0208 row and cell (7-bit) read from EUC-JP or JIS: the code
  // CP932 writes for its character. A duplicate that this code would not
  // write back as the same row and cell (NEC row 13 copies of JIS X 0208
  // symbols, the NEC-selected "￢") is held with its bytes instead, so the
  // file comes back unchanged.
  uint8_t* Jis(uint8_t* w, unsigned j1, unsigned j2) {
    const auto [s1, s2] = JisToSjisPair(uint8_t(j1), uint8_t(j2));
    const unsigned code = t.canon[unsigned(s1) << 8 | s2];
    if (code == kNone) return nullptr;
    if (held && t.jis[code] != (j1 << 8 | j2)) {
      if (const uint16_t h = held->HoldEuc(t.read2[code], (j1 << 8 | j2) | 0x8080))
        return PutCode(w, h);
    }
    return PutCode(w, code);
  }
  // A JIS X 0212 character (EUC-JP 8F b1 b2 with b1, b2 in A1-FE).
  uint8_t* Jis0212(uint8_t* w, unsigned b1, unsigned b2, bool& ok) {
    const char32_t u = cp932::Jis0212(b1, b2);
    ok = u != 0;
    if (!ok) return w;
    if (!held) {
      const unsigned e = u < 0x10000 ? t.write[u] : kNone;
      return e == kNone ? Replaced(w) : PutCode(w, e);
    }
    if (const uint16_t code = held->HoldEuc(u, 0x8F0000 | b1 << 8 | b2)) return PutCode(w, code);
    ok = false;  // kept as bytes instead
    return w;
  }
};

inline bool IsEucByte(unsigned b) {
  return b >= 0xA1 && b <= 0xFE;
}

std::string ReadEuc(const uint8_t* p, size_t n, ReadCtx& c) {
  Out out(n + 64);
  c.out = &out;
  size_t i = 0;
  auto step = [&](uint8_t* w) {
    const unsigned x = p[i];
    if (x < 0x80) {
      *w++ = uint8_t(x);
      ++i;
      return w;
    }
    const unsigned y = i + 1 < n ? p[i + 1] : 0;
    if (x == 0x8E) {
      if (IsHalfKana(y)) {
        *w++ = uint8_t(y);
        i += 2;
        return w;
      }
    } else if (x == 0x8F) {
      const unsigned z = i + 2 < n ? p[i + 2] : 0;
      if (IsEucByte(y) && IsEucByte(z)) {
        bool ok = false;
        uint8_t* after = c.Jis0212(w, y, z, ok);
        if (!ok) after = c.Raw(c.Raw(c.Raw(w, x), y), z);
        i += 3;
        return after;
      }
    } else if (IsEucByte(x) && IsEucByte(y)) {
      uint8_t* after = c.Jis(w, x & 0x7F, y & 0x7F);
      if (!after) after = c.Raw(c.Raw(w, x), y);
      i += 2;
      return after;
    }
    // A lead whose next byte is no second byte stands alone.
    ++i;
    return c.Raw(w, x);
  };
#if defined(__SSE2__)
  auto block = [&](uint8_t*& w) {
    const size_t done = EucToSjisBlock(p + i, w);
    i += done;
    w += done;
    return done != 0;
  };
#else
  auto block = [](uint8_t*&) { return false; };
#endif
  Drive(n, i, out, 2, block, step);
  return out.Take();
}

std::string ReadJis(const uint8_t* p, size_t n, ReadCtx& c) {
  Out out(n + 64);
  c.out = &out;
  enum Mode { kAscii, kKana, kTwo, kTwo0212 } mode = kAscii;
  size_t i = 0;
  auto step = [&](uint8_t* w) {
    const unsigned x = p[i];
    if (x == kEsc) {
      const unsigned a = i + 1 < n ? p[i + 1] : 0, b = i + 2 < n ? p[i + 2] : 0;
      const unsigned d = i + 3 < n ? p[i + 3] : 0;
      if (a == '(' && (b == 'B' || b == 'J')) {
        mode = kAscii;  // JIS-Roman is read as ASCII: "~" and "\" stay
      } else if (a == '(' && b == 'I') {
        mode = kKana;
      } else if (a == '$' && (b == 'B' || b == '@')) {
        mode = kTwo;
      } else if (a == '$' && b == '(' && d == 'D') {
        mode = kTwo0212;
        ++i;
      } else if (a == '$' && b == '(' && d == 'B') {
        mode = kTwo;
        ++i;
      } else {
        ++i;
        return c.Raw(w, x);
      }
      i += 3;
      return w;
    }
    if (x == '\r' || x == '\n') {
      // A line break ends a run that lacks its closing escape.
      if (mode != kKana) mode = kAscii;
      *w++ = uint8_t(x);
      ++i;
      return w;
    }
    if (x >= 0x80) {
      ++i;
      return c.Raw(w, x);
    }
    if (mode == kAscii || x < 0x21 || x == 0x7F) {
      *w++ = uint8_t(x);
      ++i;
      return w;
    }
    if (mode == kKana) {
      ++i;
      if (x <= 0x5F) {
        *w++ = uint8_t(x | 0x80);
        return w;
      }
      return c.Raw(w, x);
    }
    const unsigned y = i + 1 < n ? p[i + 1] : 0;
    if (y < 0x21 || y > 0x7E) {
      ++i;
      return c.Raw(w, x);
    }
    i += 2;
    uint8_t* after = nullptr;
    if (mode == kTwo) {
      after = c.Jis(w, x, y);
    } else {
      bool ok = false;
      after = c.Jis0212(w, x | 0x80, y | 0x80, ok);
      if (!ok) after = nullptr;
    }
    return after ? after : c.Raw(c.Raw(w, x), y);
  };
  auto block = [&](uint8_t*& w) {
    if (mode == kAscii) {
      const size_t run = detail::AsciiRunExcept(p + i, n - i, kEsc, kEsc, kEsc);
      std::memcpy(w, p + i, run);
      i += run;
      w += run;
      return run != 0;
    }
#if defined(__SSE2__)
    if (mode == kTwo) {
      const size_t done = JisRunBlock<false>(p + i, w);
      i += done;
      w += done;
      return done != 0;
    }
#endif
    return false;
  };
  // The ASCII copy may take a whole chunk: room for it.
  Drive(n, i, out, 2, block, step);
  return out.Take();
}

std::string ReadUtf8(const uint8_t* p, size_t n, ReadCtx& c) {
  Out out(n + 64);
  c.out = &out;
  size_t i = 0;
  auto cont = [&](size_t k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
  auto step = [&](uint8_t* w) {
    const unsigned b = p[i];
    if (b < 0x80) {
      const size_t run = detail::AsciiRun(p + i, std::min(n - i, size_t(64)));
      std::memcpy(w, p + i, run);
      i += run;
      return w + run;
    }
    const unsigned b1 = i + 1 < n ? p[i + 1] : 0;
    char32_t u = 0;
    size_t len = 0;
    if (b >= 0xC2 && b <= 0xDF && cont(1)) {
      u = (b & 0x1F) << 6 | (b1 & 0x3F);
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
      const bool ok = b == 0xE0 ? b1 >= 0xA0 : b == 0xED ? b1 <= 0x9F : true;
      if (ok) {
        u = (b & 0x0F) << 12 | (b1 & 0x3F) << 6 | (p[i + 2] & 0x3F);
        len = 3;
      }
    } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
      const bool ok = b == 0xF0 ? b1 >= 0x90 : b == 0xF4 ? b1 <= 0x8F : true;
      if (ok) {
        u = (b & 0x07) << 18 | (b1 & 0x3F) << 12 | (p[i + 2] & 0x3F) << 6 | (p[i + 3] & 0x3F);
        len = 4;
      }
    }
    if (!len) {
      // Each byte of a malformed sequence is kept as itself.
      ++i;
      return c.Raw(w, b);
    }
    i += len;
    return c.Unicode(w, u);
  };
  auto block = [](uint8_t*&) { return false; };
  Drive(n, i, out, 2, block, step);
  return out.Take();
}

}  // namespace

ReadText ReadToSjis(std::string_view bytes, int code, HeldChars* held) {
  ReadText r;
  ReadCtx c{cp932::Get(), held, r, nullptr};
  const uint8_t* p = U(bytes);
  const size_t n = bytes.size();
  switch (code) {
    case kcEUC:
      r.text = ReadEuc(p, n, c);
      break;
    case kcJIS:
      r.text = ReadJis(p, n, c);
      break;
    case kcUTF8:
      r.text = ReadUtf8(p, n, c);
      break;
    default:
      r.text.assign(bytes);
      if (held) held->ReserveUsed(r.text);
      break;
  }
  return r;
}

Written WriteFromSjis(std::string_view sjis, const HeldChars* held, int code, Unholdable policy) {
  Written r;
  WriteCtx c{cp932::Get(), held && held->Size() ? held : nullptr, policy, r};
  const uint8_t* p = U(sjis);
  const size_t n = sjis.size();
  switch (code) {
    case kcEUC:
      r.bytes = WriteEuc(p, n, c);
      break;
    case kcJIS:
      r.bytes = WriteJis(p, n, c);
      break;
    case kcUTF8:
      r.bytes = WriteUtf8(p, n, c);
      break;
    default:
      r.bytes = WriteSjis(p, n, c);
      break;
  }
  return r;
}

}  // namespace enc
