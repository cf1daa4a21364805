/*
 * Locates the charset value of the first meta tag in Shift_JIS text, and maps charset labels to
 * and from the library's document codes. FindCharsetDecl walks character starts outside comments
 * and, for each "<meta" tag, hands the span up to its '>' to InTag. InTag reads the value that
 * follows "charset" and "=". CharsetCode and CharsetName are lookups that stand on their own.
 */
#include "encoding/CharsetDecl.h"

#include <algorithm>
#include <cstdint>

#include "encoding/KanjiCode.h"

namespace enc {
namespace {

bool IsLead(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// `word` (lower case) at p, whatever the case of the text.
bool At(std::string_view s, size_t p, std::string_view word) {
  // word must already be in lower case, because only the bytes of s are folded.
  if (p + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(s[p + i]) != word[i]) return false;
  return true;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == ':';
}

// The charset value inside the meta tag [begin, end), if any. "<", ">",
// "=", quotes and blanks are below 40 hex, so they are never a second byte;
// the letters of "charset" can be, and are only looked for on character
// starts.
std::optional<CharsetDecl> InTag(std::string_view s, size_t begin, size_t end) {
  for (size_t p = begin; p < end;) {
    const auto c = uint8_t(s[p]);
    if (IsLead(c)) {
      p += 2;
      continue;
    }
    // A name byte before "charset" rules out words such as "x-charset"; the value ends at the
    // first byte that is not a name byte, so a closing quote or ";" is left out.
    if (At(s, p, "charset") && p + 7 <= end && (p == 0 || !IsNameByte(s[p - 1]))) {
      size_t q = p + 7;
      while (q < end && IsSpace(s[q])) ++q;
      if (q < end && s[q] == '=') {
        ++q;
        while (q < end && IsSpace(s[q])) ++q;
        if (q < end && (s[q] == '"' || s[q] == '\'')) ++q;
        size_t v = q;
        while (v < end && IsNameByte(s[v])) ++v;
        // pos is an offset in the whole text; charset="shift_jis" gives pos at the s and length 9.
        if (v > q) return CharsetDecl{q, v - q, std::string(s.substr(q, v - q))};
      }
    }
    ++p;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CharsetDecl> FindCharsetDecl(std::string_view s) {
  const size_t n = s.size();
  for (size_t p = 0; p < n;) {
    const auto c = uint8_t(s[p]);
    if (IsLead(c)) {
      p += 2;
      continue;
    }
    if (c != '<') {
      ++p;
      continue;
    }
    if (At(s, p, "<!--")) {
      const size_t close = s.find("-->", p + 4);
      // An unclosed comment hides the rest of the text, so nothing is found.
      if (close == std::string_view::npos) return std::nullopt;
      p = close + 3;
      continue;
    }
    const size_t close = s.find('>', p + 1);
    // Without a '>', the tag runs to the end of the text; '>' is below 40 hex, so it is never a
    // trail byte.
    const size_t end = close == std::string_view::npos ? n : close;
    if (At(s, p, "<meta") && p + 5 < n && (IsSpace(s[p + 5]) || s[p + 5] == '/')) {
      if (auto d = InTag(s, p + 5, end)) return d;
    }
    // Only one byte is skipped, so the bytes inside a tag that is not a meta tag are still
    // scanned, including any '<' in an attribute value.
    p = p + 1;
  }
  return std::nullopt;
}

int CharsetCode(std::string_view name) {
  std::string l(name);
  // Labels are compared after the ASCII letters are lower-cased; a label not in the table gives 0.
  std::transform(l.begin(), l.end(), l.begin(), Lower);
  struct Label {
    const char* name;
    int code;
  };
  static const Label kLabels[] = {
      {"shift_jis", kcSJIS},   {"shift-jis", kcSJIS},
      {"sjis", kcSJIS},        {"x-sjis", kcSJIS},
      {"csshiftjis", kcSJIS},  {"ms_kanji", kcSJIS},
      {"ms932", kcSJIS},       {"windows-31j", kcSJIS},
      {"cp932", kcSJIS},       {"euc-jp", kcEUC},
      {"x-euc-jp", kcEUC},     {"cseucpkdfmtjapanese", kcEUC},
      {"iso-2022-jp", kcJIS},  {"csiso2022jp", kcJIS},
      {"utf-8", kcUTF8},       {"utf8", kcUTF8},
      {"unicode-1-1-utf-8", kcUTF8}, {"unicode11utf8", kcUTF8},
      {"unicode20utf8", kcUTF8},     {"x-unicode20utf8", kcUTF8},
  };
  for (const Label& label : kLabels)
    if (l == label.name) return label.code;
  return 0;
}

std::string CharsetName(int code) {
  switch (code) {
    case kcSJIS:
      return "Shift_JIS";
    case kcEUC:
      return "EUC-JP";
    case kcJIS:
      return "ISO-2022-JP";
    case kcUTF8:
      return "UTF-8";
    default:
      return {};
  }
}

}  // namespace enc
