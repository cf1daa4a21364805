#include "shell/TextSearch.h"

#include <algorithm>
#include <cstring>

#include "encoding/AsciiText.h"
#include "encoding/SjisCodec.h"

namespace search {
namespace {

using Bytes = const unsigned char*;

// Bytes of the character at i: a double-byte character and a CR LF line
// break are one character of two bytes.
inline std::size_t Step(Bytes p, std::size_t n, std::size_t i) {
  if (i + 1 < n) {
    const unsigned char b = p[i];
    if ((IsLeadByte(b) && IsTrailByte(p[i + 1])) || (b == '\r' && p[i + 1] == '\n')) return 2;
  }
  return 1;
}

constexpr bool IsWordByte(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_';
}
inline bool IsWordChar(QChar c) {
  return c.unicode() < 0x80 && IsWordByte(static_cast<unsigned char>(c.unicode()));
}

// A character start at or before `pos` found without scanning from the
// text's start: a byte below 40 hex is neither a lead nor a trail byte, so
// the character after it (other than the LF of a CR LF) starts there.
std::size_t SafeStart(Bytes p, std::size_t pos) {
  while (pos > 0 && !(p[pos - 1] < 0x40 && p[pos - 1] != '\r')) --pos;
  return pos;
}

// Walks character starts forward; `prev` is the start of the character
// before `at` (npos at the start of the text).
struct Walker {
  Bytes p;
  std::size_t n;
  std::size_t at;
  std::size_t prev;

  Walker(Bytes text, std::size_t size, std::size_t safe)
      : p(text), n(size), at(safe), prev(safe > 0 ? safe - 1 : std::string_view::npos) {}
  void AdvanceTo(std::size_t pos) {
    while (at < pos) {
      prev = at;
      at += Step(p, n, at);
    }
  }
};

// Every byte A-Z to a-z, trail bytes too: a quick copy to find candidates
// in, checked afterwards character by character (Same).
std::string FoldBytes(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char b = static_cast<unsigned char>(ch);
    ch = static_cast<char>(unsigned(b - 'A') < 26u ? b | 0x20 : b);
  }
  return out;
}

inline unsigned char Lower(unsigned char b) {
  return static_cast<unsigned char>(unsigned(b - 'A') < 26u ? b | 0x20 : b);
}

// Whether the text at `at` holds the pattern's characters: each the same
// length as in the pattern on its own, a double-byte one byte for byte, a
// single-byte one folded unless `matchCase`. So a match ends on a
// character boundary too.
bool Same(Bytes p, std::size_t size, std::size_t at, std::string_view pattern, bool matchCase) {
  const auto* q = reinterpret_cast<Bytes>(pattern.data());
  const std::size_t n = pattern.size();
  for (std::size_t j = 0; j < n;) {
    const std::size_t st = Step(p, size, at), sp = Step(q, n, j);
    if (st != sp) return false;
    if (st == 2) {
      if (p[at] != q[j] || p[at + 1] != q[j + 1]) return false;
    } else if (matchCase ? p[at] != q[j] : Lower(p[at]) != Lower(q[j])) {
      return false;
    }
    at += st;
    j += sp;
  }
  return true;
}

const void* Find(const char* hay, std::size_t n, std::string_view needle) {
  if (needle.size() > n) return nullptr;
  return memmem(hay, n, needle.data(), needle.size());
}

// Clamps an editor position into the text.
std::size_t Clamp(std::string_view text, int pos) {
  return pos <= 0 ? 0 : std::min<std::size_t>(std::size_t(pos), text.size());
}

// The decoded text of the lines around a range, for regular expressions:
// from the start of the line holding `from` to `to`. Character indexes map
// to editor positions by walking forward.
struct Subject {
  QString text;
  std::size_t base = 0;  // editor position of text[0]
  qsizetype offset = 0;  // character index of `from`

  Subject(std::string_view all, std::size_t from, std::size_t to) {
    const auto* p = reinterpret_cast<Bytes>(all.data());
    std::size_t s = from;
    while (s > 0 && p[s - 1] != '\n') --s;
    base = s;
    text = enc::DecodeSjis(all.substr(s, to - s));
    std::size_t bytes = 0;
    while (offset < text.size() && base + bytes < from)
      bytes += std::size_t(enc::SjisWeight(text.at(offset++).unicode()));
    mapChar_ = offset;
    mapByte_ = base + bytes;
  }

  // Editor position of character index i; i never falls below an index
  // asked for before.
  std::size_t Pos(qsizetype i) {
    if (i < mapChar_) {
      mapChar_ = 0;
      mapByte_ = base;
    }
    for (; mapChar_ < i; ++mapChar_)
      mapByte_ += std::size_t(enc::SjisWeight(text.at(mapChar_).unicode()));
    return mapByte_;
  }

 private:
  qsizetype mapChar_ = 0;
  std::size_t mapByte_ = 0;
};

}  // namespace

TSearcher::TSearcher(std::string_view pattern, TSearchOptions options)
    : pattern_(pattern), options_(options) {
  if (pattern_.empty()) return;
  if (options_.Regex) {
    QRegularExpression::PatternOptions po = QRegularExpression::MultilineOption;
    if (!options_.MatchCase) po |= QRegularExpression::CaseInsensitiveOption;
    regex_ = QRegularExpression(enc::DecodeSjis(pattern_), po);
    valid_ = regex_.isValid();
    if (!valid_) error_ = regex_.errorString();
    if (valid_) regex_.optimize();
    return;
  }
  if (!options_.MatchCase) folded_ = FoldBytes(pattern_);
  const auto* p = reinterpret_cast<Bytes>(pattern_.data());
  const std::size_t n = pattern_.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < n; i += Step(p, n, i)) last = i;
  firstIsWord_ = IsWordByte(p[0]);
  lastIsWord_ = last == n - 1 && IsWordByte(p[last]);
  valid_ = true;
}

template <class Fn>
void TSearcher::ScanPlain(std::string_view text, int loPos, int hiPos, int endPos, bool overlap,
                          Fn&& fn) const {
  const std::size_t end = Clamp(text, endPos);
  const std::size_t lo = Clamp(text, loPos);
  const std::size_t hi = std::min(Clamp(text, hiPos), end);
  const std::size_t n = pattern_.size();
  if (lo >= hi || n > end - lo) return;
  const auto* p = reinterpret_cast<Bytes>(text.data());
  const std::size_t size = text.size();
  const std::size_t safe = SafeStart(p, lo);
  // Candidates may start below hi and must end by end.
  const std::size_t limit = std::min(end, hi - 1 + n);
  std::string folded;
  const char* hay = text.data();
  std::size_t hayBase = 0;
  std::string_view needle = pattern_;
  if (!options_.MatchCase) {
    folded = FoldBytes(text.substr(lo, limit - lo));
    hay = folded.data();
    hayBase = lo;
    needle = folded_;
  }
  Walker w(p, size, safe);
  std::size_t from = lo;
  while (from < hi && from + n <= limit) {
    const void* hit = Find(hay + (from - hayBase), limit - from, needle);
    if (!hit) return;
    const std::size_t c = std::size_t(static_cast<const char*>(hit) - hay) + hayBase;
    if (c >= hi) return;
    w.AdvanceTo(c);
    if (w.at != c) {  // began inside a character
      from = w.at;
      continue;
    }
    bool ok = Same(p, size, c, pattern_, options_.MatchCase);
    if (ok && options_.WholeWord) {
      if (firstIsWord_ && w.prev != std::string_view::npos && c - w.prev == 1 &&
          IsWordByte(p[w.prev]))
        ok = false;
      if (lastIsWord_ && c + n < size && IsWordByte(p[c + n])) ok = false;
    }
    if (!ok) {
      from = c + 1;
      continue;
    }
    if (!fn(TMatch{int(c), int(n)})) return;
    from = overlap ? c + 1 : c + n;
  }
}

template <class Fn>
void TSearcher::ScanRegex(std::string_view text, int fromPos, int toPos, Fn&& fn) const {
  const std::size_t to = Clamp(text, toPos);
  const std::size_t from = Clamp(text, fromPos);
  if (from >= to) return;
  Subject s(text, from, to);
  const QString& t = s.text;
  qsizetype off = s.offset;
  // Each match would check the whole subject for broken UTF-16 again,
  // which makes many matches in a large page quadratic. Checked once here
  // (decoded Shift_JIS holds no surrogates at all, so it always passes).
  const auto check = QStringView(t).isValidUtf16()
                         ? QRegularExpression::DontCheckSubjectStringMatchOption
                         : QRegularExpression::NoMatchOption;
  while (off <= t.size()) {
    const QRegularExpressionMatch m = regex_.match(t, off, QRegularExpression::NormalMatch, check);
    if (!m.hasMatch()) return;
    const qsizetype a = m.capturedStart(), len = m.capturedLength();
    bool ok = len > 0;
    if (ok && options_.WholeWord) {
      const qsizetype b = a + len;
      if (IsWordChar(t.at(a)) && a > 0 && IsWordChar(t.at(a - 1))) ok = false;
      if (IsWordChar(t.at(b - 1)) && b < t.size() && IsWordChar(t.at(b))) ok = false;
    }
    if (!ok) {
      off = a + 1;
      continue;
    }
    const std::size_t start = s.Pos(a);
    const std::size_t stop = s.Pos(a + len);
    if (!fn(TMatch{int(start), int(stop - start)}, m)) return;
    off = a + len;
  }
}

std::optional<TMatch> TSearcher::FindForward(std::string_view text, int from, int to) const {
  std::optional<TMatch> found;
  if (!valid_) return found;
  auto take = [&found](const TMatch& m, auto&&...) {
    found = m;
    return false;
  };
  if (options_.Regex)
    ScanRegex(text, from, to, take);
  else
    ScanPlain(text, from, to, to, false, take);
  return found;
}

std::optional<TMatch> TSearcher::FindBackward(std::string_view text, int endPos) const {
  std::optional<TMatch> found;
  if (!valid_) return found;
  if (options_.Regex) {
    ScanRegex(text, 0, endPos, [&found](const TMatch& m, const QRegularExpressionMatch&) {
      found = m;
      return true;
    });
    return found;
  }
  // Windows of growing size from the end backwards: the last match of the
  // nearest window that has one is the answer, and a search near the end
  // of a large text reads only the end.
  const int end = int(Clamp(text, endPos));
  int hi = end;
  int window = 64 * 1024;
  while (hi > 0 && !found) {
    const int lo = std::max(0, hi - window);
    ScanPlain(text, lo, hi, end, true, [&found](const TMatch& m) {
      found = m;
      return true;
    });
    hi = lo;
    window = window > (1 << 29) ? window : window * 2;
  }
  return found;
}

std::vector<TMatch> TSearcher::FindAll(std::string_view text, int from, int to,
                                       std::size_t limit) const {
  std::vector<TMatch> out;
  if (!valid_ || limit == 0) return out;
  auto add = [&out, limit](const TMatch& m, auto&&...) {
    out.push_back(m);
    return out.size() < limit;
  };
  if (options_.Regex)
    ScanRegex(text, from, to, add);
  else
    ScanPlain(text, from, to, to, false, add);
  return out;
}

std::string TSearcher::ExpandWith(std::string_view r, const QRegularExpressionMatch* groups) const {
  if (!options_.Regex) return std::string(r);
  std::string out;
  out.reserve(r.size());
  const auto* p = reinterpret_cast<Bytes>(r.data());
  const std::size_t n = r.size();
  for (std::size_t i = 0; i < n;) {
    const std::size_t step = Step(p, n, i);
    // "\" (5C) is also a trail byte: only a "\" that is a character of its
    // own escapes.
    if (step == 1 && p[i] == '\\' && i + 1 < n) {
      const char c = char(p[i + 1]);
      if (c >= '0' && c <= '9') {
        if (groups) out += enc::EncodeSjis(groups->captured(c - '0'));
        i += 2;
        continue;
      }
      const char* simple = c == 'n' ? "\r\n" : c == 't' ? "\t" : c == '\\' ? "\\" : nullptr;
      if (simple) {
        out += simple;
        i += 2;
        continue;
      }
    }
    out.append(r.substr(i, step));
    i += step;
  }
  return out;
}

std::string TSearcher::Expand(std::string_view text, const TMatch& match,
                              std::string_view replacement) const {
  if (!options_.Regex || !valid_) return ExpandWith(replacement, nullptr);
  const std::size_t a = Clamp(text, match.Start);
  const std::size_t b = std::max(a, Clamp(text, match.End()));
  const QString piece = enc::DecodeSjis(text.substr(a, b - a));
  const QRegularExpressionMatch m = regex_.match(piece, 0, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
  const bool whole = m.hasMatch() && m.capturedLength() == piece.size();
  return ExpandWith(replacement, whole ? &m : nullptr);
}

std::vector<TEdit> TSearcher::ReplaceAll(std::string_view text, int from,
                                         std::string_view replacement) const {
  std::vector<TEdit> edits;
  if (!valid_) return edits;
  const int to = int(text.size());
  if (options_.Regex) {
    ScanRegex(text, from, to, [&](const TMatch& m, const QRegularExpressionMatch& g) {
      edits.push_back({m.Start, m.Length, ExpandWith(replacement, &g)});
      return true;
    });
    return edits;
  }
  const std::string with(replacement);
  ScanPlain(text, from, to, to, false, [&](const TMatch& m) {
    edits.push_back({m.Start, m.Length, with});
    return true;
  });
  return edits;
}

std::string ApplyEdits(std::string_view text, const std::vector<TEdit>& edits) {
  std::size_t size = text.size();
  for (const TEdit& e : edits) size = size - std::size_t(e.Length) + e.Text.size();
  std::string out;
  out.reserve(size);
  std::size_t at = 0;
  for (const TEdit& e : edits) {
    out.append(text.substr(at, std::size_t(e.Start) - at));
    out += e.Text;
    at = std::size_t(e.Start + e.Length);
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

}  // namespace search
