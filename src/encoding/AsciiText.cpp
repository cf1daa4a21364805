/*
 * Case folding, comparison, searching and replacing on Shift_JIS bytes, each walking the text one
 * character at a time so that an ASCII-looking trail byte is never folded or matched as a
 * character start. Fold, AsciiSameText and IsTrailAt walk with Step directly, while SjisFind,
 * SjisPos and Replace share Finder, which pairs memmem with a boundary walk that only moves
 * forward.
 */
#include "encoding/AsciiText.h"

#include <cstring>

namespace {

// A lead byte counts as two bytes only when a trail byte follows inside the text; a lead byte at
// the end, or one before a non-trail byte, is a single byte.
inline size_t Step(const unsigned char* p, size_t n, size_t i) {
  return (IsLeadByte(p[i]) && i + 1 < n && IsTrailByte(p[i + 1])) ? 2 : 1;
}

template <bool Lower>
std::string Fold(std::string_view text) {
  std::string out(text);
  auto* p = reinterpret_cast<unsigned char*>(out.data());
  const size_t n = out.size();
  for (size_t i = 0; i < n;) {
    unsigned char b = p[i];
    if (b < 0x80) {
      // XOR 0x20 flips the case, and only bytes reached as character starts get here; in 82 61,
      // for example, the 61 is kept.
      if (Lower ? (b >= 'A' && b <= 'Z') : (b >= 'a' && b <= 'z')) p[i] = b ^ 0x20;
      ++i;
    } else {
      i += Step(p, n, i);
    }
  }
  return out;
}

// Finds matches of needle and keeps only those on a character start. The walk
// over character boundaries only moves forward, so the whole search is linear.
class Finder {
 public:
  Finder(std::string_view hay, std::string_view needle)
      : p_(reinterpret_cast<const unsigned char*>(hay.data())),
        n_(hay.size()),
        hay_(hay),
        needle_(needle) {}

  size_t Next(size_t from) {
    while (from + needle_.size() <= n_) {
      const void* hit = memmem(hay_.data() + from, n_ - from, needle_.data(), needle_.size());
      if (!hit) return std::string::npos;
      size_t at = size_t(static_cast<const char*>(hit) - hay_.data());
      while (boundary_ < at) boundary_ += Step(p_, n_, boundary_);
      if (boundary_ == at) return at;
      from = at + 1;  // the match started on a trail byte
    }
    return std::string::npos;
  }

 private:
  const unsigned char* p_;
  size_t n_;
  std::string_view hay_, needle_;
  size_t boundary_ = 0;  // a character start at or before every later hit
};

}  // namespace

size_t SjisCharLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  return Step(reinterpret_cast<const unsigned char*>(text.data()), text.size(), pos);
}

bool IsTrailAt(std::string_view text, size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < pos && i < text.size()) i += Step(p, text.size(), i);
  // i lands past pos only when a two-byte step covered it; for 82 A0 with pos 1 the walk steps
  // from 0 to 2, giving true.
  return i > pos && pos < text.size();
}

std::string AsciiLower(std::string_view text) {
  return Fold<true>(text);
}
std::string AsciiUpper(std::string_view text) {
  return Fold<false>(text);
}

bool AsciiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(a.data());
  const auto* q = reinterpret_cast<const unsigned char*>(b.data());
  const size_t n = a.size();
  for (size_t i = 0; i < n;) {
    // Character widths come from a alone; b's bytes are compared at the same offsets.
    if (Step(p, n, i) == 2) {
      // A double-byte character must match exactly, trail byte included.
      if (p[i] != q[i] || p[i + 1] != q[i + 1]) return false;
      i += 2;
      continue;
    }
    unsigned char x = p[i], y = q[i];
    if (x >= 'A' && x <= 'Z') x |= 0x20;
    if (y >= 'A' && y <= 'Z') y |= 0x20;
    if (x != y) return false;
    ++i;
  }
  return true;
}

size_t SjisFind(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty() || from > hay.size()) return std::string::npos;
  return Finder(hay, needle).Next(from);
}

size_t SjisPos(std::string_view hay, std::string_view needle) {
  size_t at = SjisFind(hay, needle, 0);
  return at == std::string::npos ? 0 : at + 1;
}

std::string Replace(std::string_view source, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return std::string(source);
  Finder finder(source, oldText);
  std::string out;
  size_t done = 0;
  for (size_t at = finder.Next(0); at != std::string::npos; at = finder.Next(done)) {
    if (out.empty())
      out.reserve(source.size() + (newText.size() > oldText.size() ? source.size() / 8 : 0));
    out.append(source.data() + done, at - done);
    out.append(newText);
    // Occurrences do not overlap: replacing "aa" in "aaa" matches at 0, resumes at 2 and keeps the
    // last "a".
    done = at + oldText.size();
  }
  // oldText is not empty, so done is still 0 only when nothing matched, and the source is returned
  // unchanged.
  if (done == 0) return std::string(source);
  out.append(source.data() + done, source.size() - done);
  return out;
}
