#include "encoding/Transcode.h"

#include <cstdio>
#include <cstring>

#include "encoding/ByteScan.h"
#include "encoding/Cp932.h"
#include "encoding/KanjiConvert.h"
#include "encoding/TranscodeDetail.h"
#include "encoding/TranscodeKernels.h"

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
// Writing: one character of the document from p[i] at a time (advancing i),
// between the vector blocks of TranscodeKernels.h.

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
  const HeldChars::Entry* Held(unsigned code) const {
    return held && IsUserCode(code) ? held->Find(code) : nullptr;
  }
};

// Runs a converter over the text in chunks: `block` while it takes bytes
// (it may run up to 64 bytes past the chunk), else `step`, one character at
// a time. Both advance i and w. After a block that took nothing, steps go
// on for a stretch that doubles while blocks keep failing: an odd character
// costs one step, text the blocks cannot take costs few block attempts.
template <class Block, class Step>
void Drive(size_t n, size_t& i, Out& out, size_t expansion, Block block, Step step) {
  size_t stretch = 1;
  while (i < n) {
    const size_t end = std::min(n, i + kChunk);
    uint8_t* w = out.Room((end - i) * expansion + 256);
    while (i < end) {
      // Blocks read one byte before and up to 65 after.
      if (i > 0 && i + 66 <= n && block(w, end)) {
        stretch = 1;
        continue;
      }
      for (const size_t stop = std::min(end, i + stretch); i < stop;) w = step(w);
      stretch = std::min<size_t>(stretch * 2, 64);
    }
    out.Done(w);
  }
}

constexpr auto kNoBlock = [](uint8_t*&, size_t) { return false; };

struct EucWriter {
  WriteCtx& c;
  uint8_t* Held(const HeldChars::Entry& e, size_t at, uint8_t* w) {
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
    const unsigned j = native >= 0x100 ? c.t.jis[native] : 0;
    if (!j) return c.Fail(w, at, e.ch);
    w[0] = uint8_t(j >> 8 | 0x80);
    w[1] = uint8_t(j | 0x80);
    return w + 2;
  }
  uint8_t* Step(const uint8_t* p, size_t n, size_t& i, uint8_t* w) {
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
      if (const HeldChars::Entry* e = c.Held(code)) return Held(*e, at, w);
      if (const unsigned j = c.t.jis[code]) {
        w[0] = uint8_t(j >> 8 | 0x80);
        w[1] = uint8_t(j | 0x80);
        return w + 2;
      }
      return c.Fail(w, at, c.CharOf(code));
    }
    ++i;
    return c.Fail(w, at, kRaw + x);
  }
};

struct JisWriter {
  WriteCtx& c;
  bool twoByte = false;
  uint8_t* ToAscii(uint8_t* w) {
    if (!twoByte) return w;
    twoByte = false;
    return PutEsc(w, '(', 'B');
  }
  uint8_t* Pair(uint8_t* w, unsigned j) {
    if (!twoByte) {
      twoByte = true;
      w = PutEsc(w, '$', 'B');
    }
    w[0] = uint8_t(j >> 8);
    w[1] = uint8_t(j);
    return w + 2;
  }
  uint8_t* Fail(uint8_t* w, size_t at, char32_t ch) {
    if (c.Writes()) w = ToAscii(w);
    return c.Fail(w, at, ch);
  }
  uint8_t* Step(const uint8_t* p, size_t n, size_t& i, uint8_t* w) {
    const unsigned x = p[i];
    const size_t at = i;
    if (x < 0x80) {
      ++i;
      // Shift and escape bytes would change how the rest is read.
      if (x == 0x0E || x == 0x0F || x == kEsc) return Fail(w, at, kRaw + x);
      w = ToAscii(w);
      *w++ = uint8_t(x);
      return w;
    }
    if (IsHalfKana(x)) {
      uint8_t jis[2];
      i += HalfKanaToJis(std::string_view(reinterpret_cast<const char*>(p), n), i, KanaForm::Sjis,
                         jis);
      return Pair(w, unsigned(jis[0]) << 8 | jis[1]);
    }
    if (IsLead(x) && i + 1 < n && IsTrail(p[i + 1])) {
      const unsigned code = x << 8 | p[i + 1];
      i += 2;
      if (const HeldChars::Entry* e = c.Held(code)) {
        if (e->euc && e->euc <= 0xFFFF) return Pair(w, e->euc & 0x7F7F);
        const unsigned native = e->ch < kRaw ? c.Native(*e) : 0;
        const unsigned j = native >= 0x100 ? c.t.jis[native] : 0;
        return j ? Pair(w, j) : Fail(w, at, e->ch);
      }
      if (const unsigned j = c.t.jis[code]) return Pair(w, j);
      return Fail(w, at, c.CharOf(code));
    }
    ++i;
    return Fail(w, at, kRaw + x);
  }
};

std::string WriteSjis(const uint8_t* p, size_t n, WriteCtx& c) {
  if (!c.held || c.held->Size() == 0) return std::string(reinterpret_cast<const char*>(p), n);
  Out out(n + 16);
  size_t i = 0;
  while (i < n) {
    // Only codes with a lead byte F0-F9 can be held.
    size_t k = i;
    k += detail::OutsideRun(p + k, n - k, 0xF0, 0xF9);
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
        const HeldChars::Entry* e = c.Held(code);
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
  EucWriter e{c};
  auto step = [&](uint8_t* w) { return e.Step(p, n, i, w); };
#if defined(__SSE2__)
  const auto block = kernels::Get().sjisToEuc;
  auto vec = [&](uint8_t*& w, size_t) {
    const size_t done = block(p + i, w);
    i += done;
    w += done;
    return done != 0;
  };
  Drive(n, i, out, c.Expansion(), vec, step);
#else
  Drive(n, i, out, c.Expansion(), kNoBlock, step);
#endif
  return out.Take();
}

std::string WriteJis(const uint8_t* p, size_t n, WriteCtx& c) {
  Out out(n + n / 4 + 64);
  size_t i = 0;
  JisWriter j{c};
  auto step = [&](uint8_t* w) { return j.Step(p, n, i, w); };
#if defined(__SSE2__)
  const auto block = kernels::Get().sjisToJis;
  auto vec = [&](uint8_t*& w, size_t) {
    const size_t done = block(p + i, w, j.twoByte);
    i += done;
    return done != 0;
  };
  Drive(n, i, out, c.Expansion(), vec, step);
#else
  Drive(n, i, out, c.Expansion(), kNoBlock, step);
#endif
  // A file we write always ends in ASCII.
  out.Done(j.ToAscii(out.Room(3)));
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
      if (const HeldChars::Entry* e = c.Held(code)) {
        if (e->ch < kRaw) return PutUtf8(w, e->ch);
        if (c.held->RawSource() != kcUTF8) return c.Fail(w, at, e->ch);
        *w++ = uint8_t(e->ch);
        return w;
      }
      if (const char16_t u = t.read2[code]) return PutUtf8(w, u);
      return c.Fail(w, at, c.CharOf(code));
    }
    ++i;
    return c.Fail(w, at, kRaw + x);
  };
  // Per input byte at most three output bytes, or a reference.
  Drive(n, i, out, c.policy == Unholdable::References ? 13 : 3, kNoBlock, step);
  return out.Take();
}

// ---------------------------------------------------------------------------
// Reading, likewise.

struct ReadCtx {
  const cp932::Tables& t = cp932::Get();
  HeldChars* held;
  ReadText& result;
  Out* out;  // where positions are counted; null for none

  uint8_t* Replaced(uint8_t* w) {
    if (result.replaced++ == 0 && out) result.firstReplaced = out->Offset(w);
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
    if (held->Free() == 0) return Replaced(w);  // one "？" for one character
    ok = false;                                 // kept as bytes instead
    return w;
  }
};

inline bool IsEucByte(unsigned b) {
  return b >= 0xA1 && b <= 0xFE;
}

struct EucReader {
  ReadCtx& c;
  uint8_t* Step(const uint8_t* p, size_t n, size_t& i, uint8_t* w) {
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
  }
};

struct JisReader {
  ReadCtx& c;
  size_t asciiRun = 64;  // most ASCII bytes one step copies
  enum Mode { kAscii, kKana, kTwo, kTwo0212 } mode = kAscii;
  uint8_t* Step(const uint8_t* p, size_t n, size_t& i, uint8_t* w) {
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
    if (mode == kAscii) {
      const size_t run = detail::AsciiRunExcept(p + i, std::min(n - i, asciiRun), kEsc, '\r', '\n');
      std::memcpy(w, p + i, run);
      i += run;
      return w + run;
    }
    if (x < 0x21 || x == 0x7F) {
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
  }
  // A block in ASCII or a two-byte run, through `block` (a JIS reading
  // block of TranscodeKernels.h).
  template <class Block>
  bool Run(const uint8_t* p, size_t& i, uint8_t*& w, Block block) {
    if (mode != kAscii && mode != kTwo) return false;
    bool two = mode == kTwo;
    const size_t done = block(p + i, w, two);
    i += done;
    mode = two ? kTwo : kAscii;
    return done != 0;
  }
};

std::string ReadEuc(const uint8_t* p, size_t n, ReadCtx& c) {
  Out out(n + 64);
  c.out = &out;
  size_t i = 0;
  EucReader e{c};
  auto step = [&](uint8_t* w) { return e.Step(p, n, i, w); };
#if defined(__SSE2__)
  const auto block = kernels::Get().eucToSjis;
  auto vec = [&](uint8_t*& w, size_t) {
    const size_t done = block(p + i, w);
    i += done;
    w += done;
    return done != 0;
  };
  Drive(n, i, out, 2, vec, step);
#else
  Drive(n, i, out, 2, kNoBlock, step);
#endif
  return out.Take();
}

std::string ReadJis(const uint8_t* p, size_t n, ReadCtx& c) {
  Out out(n + 64);
  c.out = &out;
  size_t i = 0;
  JisReader r{c};
  auto step = [&](uint8_t* w) { return r.Step(p, n, i, w); };
#if defined(__SSE2__)
  const auto block = kernels::Get().jisToSjis;
  auto vec = [&](uint8_t*& w, size_t) { return r.Run(p, i, w, block); };
  Drive(n, i, out, 2, vec, step);
#else
  Drive(n, i, out, 2, kNoBlock, step);
#endif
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
  Drive(n, i, out, 2, kNoBlock, step);
  return out.Take();
}

}  // namespace

// The converters between EUC-JP and JIS without a document: one pass, the
// byte-wise rules going through Shift_JIS a character at a time.
std::string EucToJisDirect(std::string_view text) {
  const uint8_t* p = U(text);
  const size_t n = text.size();
  ReadText r;
  ReadCtx rc{cp932::Get(), nullptr, r, nullptr};
  Written wr;
  WriteCtx wc{cp932::Get(), nullptr, Unholdable::Question, wr};
  EucReader reader{rc};
  JisWriter writer{wc};
  Out out(n + n / 4 + 64);
  size_t i = 0;
  auto step = [&](uint8_t* w) {
    uint8_t sjis[8];
    uint8_t* e = reader.Step(p, n, i, sjis);
    // A half-width katakana takes its voiced-sound mark along, so that JIS
    // combines them as a Shift_JIS text would.
    if (e - sjis == 1 && IsHalfKana(sjis[0]) && i + 1 < n && p[i] == 0x8E &&
        (p[i + 1] == 0xDE || p[i + 1] == 0xDF))
      e = reader.Step(p, n, i, e);
    for (size_t k = 0, m = size_t(e - sjis); k < m;) w = writer.Step(sjis, m, k, w);
    return w;
  };
#if defined(__SSE2__)
  const auto block = kernels::Get().eucToJis;
  auto vec = [&](uint8_t*& w, size_t) {
    const size_t done = block(p + i, w, writer.twoByte);
    i += done;
    return done != 0;
  };
  Drive(n, i, out, 5, vec, step);
#else
  Drive(n, i, out, 5, kNoBlock, step);
#endif
  out.Done(writer.ToAscii(out.Room(3)));
  return out.Take();
}

std::string JisToEucDirect(std::string_view text) {
  const uint8_t* p = U(text);
  const size_t n = text.size();
  ReadText r;
  ReadCtx rc{cp932::Get(), nullptr, r, nullptr};
  Written wr;
  WriteCtx wc{cp932::Get(), nullptr, Unholdable::Question, wr};
  JisReader reader{rc, 1};
  EucWriter writer{wc};
  Out out(n + n / 2 + 64);
  size_t i = 0;
  auto step = [&](uint8_t* w) {
    uint8_t sjis[8];
    uint8_t* e = reader.Step(p, n, i, sjis);
    for (size_t k = 0, m = size_t(e - sjis); k < m;) w = writer.Step(sjis, m, k, w);
    return w;
  };
#if defined(__SSE2__)
  const auto block = kernels::Get().jisToEuc;
  auto vec = [&](uint8_t*& w, size_t) { return reader.Run(p, i, w, block); };
  Drive(n, i, out, 4, vec, step);
#else
  Drive(n, i, out, 4, kNoBlock, step);
#endif
  return out.Take();
}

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
