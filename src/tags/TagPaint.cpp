#include "tags/TagPaint.h"

#include <array>
#include <cstring>
#include <memory>
#include <string.h>  // memmem

namespace tags {
namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Per-byte codes; each names the pass family that wrote the byte last.
enum Code : std::uint8_t {
  kPlain = 0,    // text colour, bold off (the first fill, ">...<", first char)
  kTag = 1,      // whole tags: element colour, bold off
  kAttr = 2,     // attribute names: attribute colour, bold
  kName = 3,     // element names: element colour, bold
  kDoctype = 4,  // DOCTYPE colour, bold
  kValue = 5,    // quoted values: attribute-string colour, bold
  kComment = 6,  // comment colour, bold
  kCodeCount = 7
};

struct TAttr {
  std::uint32_t Color;
  bool Bold;
  TPaintRole Role;
  bool operator==(const TAttr&) const = default;
};

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

class TScanner {
 public:
  TScanner(std::string_view t, std::uint8_t* codes) : p_(t.data()), n_(t.size()), codes_(codes) {}

  std::size_t Find(char c, std::size_t from) const {
    if (from >= n_) return npos;
    const void* r = std::memchr(p_ + from, c, n_ - from);
    return r ? static_cast<std::size_t>(static_cast<const char*>(r) - p_) : npos;
  }
  std::size_t Find(std::string_view pat, std::size_t from) const {
    if (from >= n_ || n_ - from < pat.size()) return npos;
    const void* r = ::memmem(p_ + from, n_ - from, pat.data(), pat.size());
    return r ? static_cast<std::size_t>(static_cast<const char*>(r) - p_) : npos;
  }
  // Writes [a, b) clipped to the text; ranges running past the end (the
  // DOCTYPE's one extra byte) stop there.
  void Fill(std::size_t a, std::size_t b, std::uint8_t code) {
    if (b > n_) b = n_;
    if (a < b) std::memset(codes_ + a, code, b - a);
  }

  // The common loop: start marker at or after pos, end marker from the
  // pass's own offset, next search one byte after the end marker.
  template <class Start, class End, class Range>
  void Pass(Start start, End end, Range range, std::uint8_t code) {
    std::size_t pos = 0;
    for (;;) {
      std::size_t s = start(pos);
      if (s == npos) return;
      std::size_t e = end(s);
      if (e == npos) return;
      auto [a, b] = range(s, e);
      Fill(a, b, code);
      pos = e + 1;
    }
  }

  std::size_t size() const { return n_; }

 private:
  const char* p_;
  std::size_t n_;
  std::uint8_t* codes_;
};

// The first occurrence of c at or after a position, remembered so that the
// monotonic searches of the element-name pass stay linear.
class TNextOf {
 public:
  TNextOf(const TScanner& sc, char c) : sc_(sc), c_(c) {}
  std::size_t At(std::size_t from) {
    bool valid = (found_ != npos) ? (found_ >= from && from >= searchedFrom_)
                                  : (searched_ && from >= searchedFrom_);
    if (!valid) {
      found_ = sc_.Find(c_, from);
      searchedFrom_ = from;
      searched_ = true;
    }
    return found_;
  }

 private:
  const TScanner& sc_;
  char c_;
  bool searched_ = false;
  std::size_t searchedFrom_ = 0;
  std::size_t found_ = npos;
};

void RunPasses(std::string_view text, std::uint8_t* codes) {
  const std::size_t n = text.size();
  std::memset(codes, kPlain, n);
  TScanner sc(text, codes);
  using R = std::pair<std::size_t, std::size_t>;

  // 1: whole tags, brackets included.
  sc.Pass([&](std::size_t p) { return sc.Find('<', p); },
          [&](std::size_t s) { return sc.Find('>', s + 1); },
          [](std::size_t s, std::size_t e) { return R{s, e + 1}; }, kTag);
  // 2: from after any space to before the next "=".
  sc.Pass([&](std::size_t p) { return sc.Find(' ', p); },
          [&](std::size_t s) { return sc.Find('=', s + 1); },
          [](std::size_t s, std::size_t e) { return R{s + 1, e}; }, kAttr);
  // 3: from the LF of any line break to before the next "=".
  sc.Pass([&](std::size_t p) { return sc.Find(std::string_view("\r\n"), p); },
          [&](std::size_t s) { return sc.Find('=', s + 1); },
          [](std::size_t s, std::size_t e) { return R{s + 1, e}; }, kAttr);
  // 4: element names, up to a space or ">", whichever comes first.
  {
    TNextOf nextGt(sc, '>'), nextSp(sc, ' ');
    sc.Pass([&](std::size_t p) { return sc.Find('<', p); },
            [&](std::size_t s) {
              std::size_t gt = nextGt.At(s), sp = nextSp.At(s);
              if (sp != npos && (gt == npos || sp < gt)) return sp;
              return gt;
            },
            [](std::size_t s, std::size_t e) { return R{s + 1, e}; }, kName);
  }
  // 5: the DOCTYPE from "!" through ">" and one byte more.
  sc.Pass([&](std::size_t p) { return sc.Find(std::string_view("<!DOCTYPE"), p); },
          [&](std::size_t s) { return sc.Find('>', s + 1); },
          [](std::size_t s, std::size_t e) { return R{s + 1, e + 2}; }, kDoctype);
  // 6: double-quoted values with their quotes.
  sc.Pass([&](std::size_t p) { return sc.Find(std::string_view("=\""), p); },
          [&](std::size_t s) { return sc.Find('"', s + 2); },
          [](std::size_t s, std::size_t e) { return R{s + 1, e + 1}; }, kValue);
  // 7: text between tags with the ">" before and the "<" after.
  sc.Pass([&](std::size_t p) { return sc.Find('>', p); },
          [&](std::size_t s) { return sc.Find('<', s + 1); },
          [](std::size_t s, std::size_t e) { return R{s, e + 1}; }, kPlain);
  // 8: comments from "!" through the last "-"; the brackets keep theirs.
  sc.Pass([&](std::size_t p) { return sc.Find(std::string_view("<!--"), p); },
          [&](std::size_t s) { return sc.Find(std::string_view("-->"), s + 1); },
          [](std::size_t s, std::size_t e) { return R{s + 1, e + 2}; }, kComment);
  // The first character always ends in the text colour.
  if (n > 0) codes[0] = kPlain;
}

// Smallest character start at or after b. The editor counts a double-byte
// character and a CR LF line break as one character of two bytes. A byte
// below 0x40 other than CR is a whole character or ends one, so the walk
// back to a known start is short for every boundary the passes produce.
std::size_t AlignUp(const unsigned char* t, std::size_t n, std::size_t b) {
  if (b == 0 || b >= n) return b;
  std::size_t k = b;
  while (k > 0 && t[k - 1] >= 0x40) --k;
  if (k > 0 && t[k - 1] == '\r') --k;  // a CR always starts a character
  while (k < b) {
    bool pair = k + 1 < n && ((IsLead(t[k]) && IsTrail(t[k + 1])) ||
                              (t[k] == '\r' && t[k + 1] == '\n'));
    k += pair ? 2 : 1;
  }
  return k;
}

std::array<TAttr, kCodeCount> AttrTable(const TPaintSettings& s) {
  bool b = s.IsTagBold;
  return {{
      {s.TextColor, false, TPaintRole::Text},
      {s.ElementColor, false, TPaintRole::Element},
      {s.AttrColor, b, TPaintRole::Attribute},
      {s.ElementColor, b, TPaintRole::Element},
      {s.DoctypeColor, b, TPaintRole::Doctype},
      {s.AttrStringColor, b, TPaintRole::Value},
      {s.CommentColor, b, TPaintRole::Comment},
  }};
}

}  // namespace

const char* PaintRoleName(TPaintRole role) {
  switch (role) {
    case TPaintRole::Text: return "text";
    case TPaintRole::Element: return "element";
    case TPaintRole::Attribute: return "attribute";
    case TPaintRole::Value: return "value";
    case TPaintRole::Doctype: return "doctype";
    case TPaintRole::Comment: return "comment";
  }
  return "text";
}

std::vector<TPaintRun> PaintRuns(std::string_view sjis, const TPaintSettings& settings) {
  std::vector<TPaintRun> runs;
  if (settings.SimpleMode) return runs;
  const std::size_t n = sjis.size();
  if (n == 0 || std::memchr(sjis.data(), '<', n) == nullptr) return runs;

  std::unique_ptr<std::uint8_t[]> codes(new std::uint8_t[n]);
  RunPasses(sjis, codes.get());

  const auto table = AttrTable(settings);
  const auto* t = reinterpret_cast<const unsigned char*>(sjis.data());
  const std::uint8_t* c = codes.get();

  // Emits [start, end) with attr, joining it to the previous run when equal.
  auto emit = [&](std::size_t start, std::size_t end, const TAttr& a) {
    if (start >= end) return;
    if (!runs.empty()) {
      TPaintRun& last = runs.back();
      if (last.Color == a.Color && last.Bold == a.Bold && last.Role == a.Role) {
        last.Length = end - last.Start;
        return;
      }
    }
    runs.push_back({start, end - start, a.Color, a.Bold, a.Role});
  };

  // Walk the code changes; a change inside a double-byte character moves to
  // the character's end.
  std::size_t segStart = 0;       // aligned start of the current segment
  std::uint8_t segCode = c[0];
  std::size_t i = 1;
  while (i < n) {
    // Skip eight unchanged bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t a, b;
      std::memcpy(&a, c + i - 1, 8);
      std::memcpy(&b, c + i, 8);
      if (a != b) break;
      i += 8;
    }
    std::size_t stop = (i + 8 <= n) ? i + 8 : n;
    for (; i < stop; ++i) {
      if (c[i] == c[i - 1]) continue;
      std::size_t at = AlignUp(t, n, i);
      if (at > segStart) {
        emit(segStart, at, table[segCode]);
        segStart = at;
      }
      // The character from segStart on takes the code of its first byte.
      segCode = c[segStart < n ? segStart : n - 1];
      if (at > i) {
        i = at;  // the trail byte is decided; continue after it
        break;
      }
    }
  }
  emit(segStart, n, table[segCode]);
  return runs;
}

std::vector<TPaintRun> PaintSnippetRuns(std::string_view snippet, const TPaintSettings& settings,
                                        std::size_t at) {
  std::vector<TPaintRun> runs = PaintRuns(snippet, settings);
  for (TPaintRun& r : runs) r.Start += at;
  return runs;
}

}  // namespace tags
