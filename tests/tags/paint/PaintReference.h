/*
 * Reference gives each byte of a text a colour, boldness and role by running eight search passes
 * in fixed order, where each later pass overwrites the bytes it covers, and then resets the first
 * byte to plain text. CharStarts lists the byte offsets where Shift_JIS characters begin, treating
 * a lead byte followed by a trail byte, and CR LF, as one character each.
 */
#pragma once
// The colouring passes written out plainly, for comparison with the fast
// colourer (the tests and the fuzzing targets use them).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tags/TagPaint.h"

namespace paintref {

using tags::TPaintRole;
using tags::TPaintSettings;

// The passes written out plainly: each range searched with find() from the
// start of the text and written into one attribute per byte.
struct RefAttr {
  std::uint32_t color;
  bool bold;
  TPaintRole role;
};

// Every byte starts as plain text. A pass finds its opening string, finds the end of the run from
// there, and colours [start + from, end + to); a later pass wins on any byte two passes share.
inline std::vector<RefAttr> Reference(const std::string& t, const TPaintSettings& s) {
  const auto npos = std::string::npos;
  std::vector<RefAttr> a(t.size(), {s.TextColor, false, TPaintRole::Text});
  auto fill = [&](std::size_t from, std::size_t to, std::uint32_t color, bool bold,
                  TPaintRole role) {
    // The clamp to the text size matters because a run's end plus its offset can pass the last
    // byte.
    for (std::size_t k = from; k < to && k < t.size(); ++k)
      a[k] = {color, bold && s.IsTagBold, role};
  };
  struct Pass {
    std::string start;
    std::function<std::size_t(std::size_t)> end;
    int from, to;  // range [s + from, e + to)
    std::uint32_t color;
    bool bold;
    TPaintRole role;
  };
  auto find = [&](const char* what, int offset) {
    // The end search starts offset bytes past the opening, so a "<" is never its own closing
    // match.
    return [&, what, offset](std::size_t st) { return t.find(what, st + offset); };
  };
  // A tag name ends at whichever comes first, the next space or the next ">".
  auto nameEnd = [&](std::size_t st) {
    std::size_t gt = t.find('>', st), sp = t.find(' ', st);
    return (sp != npos && (gt == npos || sp < gt)) ? sp : gt;
  };
  const Pass passes[] = {
      {"<", find(">", 1), 0, 1, s.ElementColor, false, TPaintRole::Element},
      {" ", find("=", 1), 1, 0, s.AttrColor, true, TPaintRole::Attribute},
      {"\r\n", find("=", 1), 1, 0, s.AttrColor, true, TPaintRole::Attribute},
      {"<", nameEnd, 1, 0, s.ElementColor, true, TPaintRole::Element},
      {"<!DOCTYPE", find(">", 1), 1, 2, s.DoctypeColor, true, TPaintRole::Doctype},
      {"=\"", find("\"", 2), 1, 1, s.AttrStringColor, true, TPaintRole::Value},
      {">", find("<", 1), 0, 1, s.TextColor, false, TPaintRole::Text},
      {"<!--", find("-->", 1), 1, 2, s.CommentColor, true, TPaintRole::Comment},
  };
  for (const Pass& p : passes) {
    for (std::size_t pos = 0;;) {
      std::size_t st = t.find(p.start, pos);
      if (st == npos) break;
      std::size_t e = p.end(st);
      // An unclosed construct stops that pass for the rest of the text.
      if (e == npos) break;
      fill(st + p.from, e + p.to, p.color, p.bold, p.role);
      pos = e + 1;
    }
  }
  // Byte 0 is always plain text, even when it is a "<".
  if (!t.empty()) a[0].color = s.TextColor, a[0].role = TPaintRole::Text;
  return a;
}

// For example, "a\r\nb" gives 0, 1 and 3, and a lead byte in the last position counts as a
// character of one byte.
inline std::vector<std::size_t> CharStarts(const std::string& t) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < t.size();) {
    starts.push_back(i);
    unsigned char b = static_cast<unsigned char>(t[i]);
    unsigned char n = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    bool trail = (n >= 0x40 && n <= 0x7E) || (n >= 0x80 && n <= 0xFC);
    bool pair = i + 1 < t.size() && ((lead && trail) || (b == '\r' && n == '\n'));
    i += pair ? 2 : 1;
  }
  return starts;
}

}  // namespace paintref
