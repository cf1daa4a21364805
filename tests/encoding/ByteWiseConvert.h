#pragma once
// The rules of the converters stated byte by byte, with code page 932 taken
// from iconv directly: the yardstick for the library's table- and
// block-wise versions (the tests and the fuzzing targets use them), and
// decoders that follow the web's rules for EUC-JP and ISO-2022-JP.
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "encoding/KanjiConvert.h"

namespace bytewise {

inline std::optional<std::string> Iconv(const char* from, const char* to, std::string in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  bool ok = iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && il == 0 &&
            iconv(cd, nullptr, nullptr, &op, &ol) != size_t(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(size_t(op - out.data()));
  return out;
}

inline bool IsLead(unsigned b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsTrail(unsigned b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Code page 932 per iconv, code by code.
struct Cp932 {
  std::vector<char32_t> read = std::vector<char32_t>(65536);  // double-byte code -> character
  Cp932() {
    for (unsigned l = 0x81; l <= 0xFC; ++l) {
      if (!IsLead(l)) continue;
      for (unsigned t = 0x40; t <= 0xFC; ++t) {
        if (!IsTrail(t)) continue;
        auto u = Iconv("CP932", "UTF-32LE", std::string{char(l), char(t)});
        if (u && u->size() == 4)
          read[l << 8 | t] =
              char32_t(uint8_t((*u)[0]) | uint8_t((*u)[1]) << 8 | uint8_t((*u)[2]) << 16);
      }
    }
    for (unsigned c = 0; c < 65536; ++c) {
      if (!read[c]) continue;
      if (!preferred.count(read[c])) preferred[read[c]] = Write(read[c]);
      if (c < 0xF000 && !lowest.count(read[c])) lowest[read[c]] = c;
    }
    for (unsigned r = 0; r < 94; ++r)
      for (unsigned c = 0; c < 94; ++c) {
        auto u = Iconv("EUC-JP", "UTF-32LE", std::string{'\x8F', char(0xA1 + r), char(0xA1 + c)});
        if (u && u->size() == 4)
          jis0212[r * 94 + c] =
              char32_t(uint8_t((*u)[0]) | uint8_t((*u)[1]) << 8 | uint8_t((*u)[2]) << 16);
      }
  }
  // What CP932 writes for each character it reads.
  std::unordered_map<char32_t, unsigned> preferred;
  // The lowest code below F000 that reads as each character.
  std::unordered_map<char32_t, unsigned> lowest;
  // EUC-JP 8F A1-FE A1-FE per iconv, 0 for none.
  std::vector<char32_t> jis0212 = std::vector<char32_t>(94 * 94);
  char32_t Jis0212(unsigned b1, unsigned b2) const { return jis0212[(b1 - 0xA1) * 94 + b2 - 0xA1]; }
  // The code iconv writes for a character (0 for none), one or two bytes.
  static unsigned Write(char32_t u) {
    std::string in(4, '\0');
    for (int k = 0; k < 4; ++k) in[size_t(k)] = char(u >> (8 * k));
    auto s = Iconv("UTF-32LE", "CP932", in);
    if (!s || s->empty()) return 0;
    return s->size() == 1 ? uint8_t((*s)[0]) : unsigned(uint8_t((*s)[0])) << 8 | uint8_t((*s)[1]);
  }
  bool RoundTrips(unsigned code) const { return read[code] && Write(read[code]) == code; }
  // The code of a character that reads back as it, 0 for none.
  unsigned Own(char32_t u) const {
    if (auto it = preferred.find(u); it != preferred.end()) return it->second;
    const unsigned c = Write(u);
    if (!c) return 0;
    if (c < 0x100) {
      auto back = Iconv("CP932", "UTF-32LE", std::string(1, char(c)));
      return back && back->size() == 4 && uint8_t((*back)[0]) == (u & 0xFF) && u < 0x100 ? c : 0;
    }
    return read[c] == u ? c : 0;
  }
  // Row and cell written to EUC-JP / JIS for a document code, 0 for none:
  // an IBM extension code (FA40-FC4B) first becomes the lowest other code
  // reading as the same character.
  unsigned Jis(unsigned code) const {
    if (!read[code] || (code >= 0xF040 && code <= 0xF9FC)) return 0;
    if (code >= 0xFA40 && code <= 0xFC4B) {
      auto other = lowest.find(read[code]);
      if (other == lowest.end()) return 0;
      code = other->second;
    }
    auto [j1, j2] = SjisToJisPair(uint8_t(code >> 8), uint8_t(code));
    return unsigned(j1) << 8 | j2;
  }
};

inline const Cp932& Table() {
  static const Cp932 t;
  return t;
}

// Shift_JIS text to EUC-JP or JIS by the rules ("?" for what has no code).
inline std::string SjisToEuc(const std::string& s) {
  const Cp932& t = Table();
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned x = uint8_t(s[i]);
    if (x < 0x80) {
      out += char(x);
      i += 1;
    } else if (x >= 0xA1 && x <= 0xDF) {
      out += {'\x8E', char(x)};
      i += 1;
    } else if (IsLead(x) && i + 1 < s.size() && IsTrail(uint8_t(s[i + 1]))) {
      const unsigned j = t.Jis(x << 8 | uint8_t(s[i + 1]));
      if (j)
        out += {char(j >> 8 | 0x80), char((j & 0xFF) | 0x80)};
      else
        out += '?';
      i += 2;
    } else {
      out += '?';
      i += 1;
    }
  }
  return out;
}

// Shift_JIS text to JIS by the rules: pairs in ESC $ B runs, everything else
// in ASCII, "?" (in ASCII) for what has no code; ends in ASCII.
inline std::string SjisToJis(const std::string& s) {
  const Cp932& t = Table();
  std::string out;
  bool two = false;
  auto ascii = [&] {
    if (two) out += "\x1B(B";
    two = false;
  };
  auto pair = [&](unsigned j) {
    if (!two) out += "\x1B$B";
    two = true;
    out += {char(j >> 8), char(j & 0xFF)};
  };
  for (size_t i = 0; i < s.size();) {
    const unsigned x = uint8_t(s[i]);
    if (x < 0x80) {
      ascii();
      out += x == 0x0E || x == 0x0F || x == 0x1B ? '?' : char(x);
      i += 1;
    } else if (x >= 0xA1 && x <= 0xDF) {
      uint8_t j[2];
      i += HalfKanaToJis(s, i, KanaForm::Sjis, j);
      pair(unsigned(j[0]) << 8 | j[1]);
    } else if (IsLead(x) && i + 1 < s.size() && IsTrail(uint8_t(s[i + 1]))) {
      const unsigned j = t.Jis(x << 8 | uint8_t(s[i + 1]));
      if (j) {
        pair(j);
      } else {
        ascii();
        out += '?';
      }
      i += 2;
    } else {
      ascii();
      out += '?';
      i += 1;
    }
  }
  ascii();
  return out;
}

// The code a JIS X 0208 row and cell reads as (what CP932 writes for its
// character), 0 for none.
inline unsigned ReadJis(unsigned j1, unsigned j2) {
  auto [s1, s2] = JisToSjisPair(uint8_t(j1), uint8_t(j2));
  const char32_t u = Table().read[unsigned(s1) << 8 | s2];
  return u ? Table().preferred.at(u) : 0;
}

inline void PutCode(std::string& out, unsigned code) {
  if (code >= 0x100) out += char(code >> 8);
  out += char(code);
}

// EUC-JP to Shift_JIS by the rules, without a table of held characters.
inline std::string EucToSjis(const std::string& s) {
  std::string out;
  auto byte = [&](size_t k) -> unsigned { return k < s.size() ? uint8_t(s[k]) : 0; };
  auto euc = [](unsigned b) { return b >= 0xA1 && b <= 0xFE; };
  for (size_t i = 0; i < s.size();) {
    const unsigned x = byte(i), y = byte(i + 1), z = byte(i + 2);
    if (x < 0x80) {
      out += char(x);
      i += 1;
    } else if (x == 0x8E && y >= 0xA1 && y <= 0xDF) {
      out += char(y);
      i += 2;
    } else if (x == 0x8F && euc(y) && euc(z)) {
      const char32_t u = Table().Jis0212(y, z);
      const unsigned code = u ? Table().Own(u) : 0;
      if (code)
        PutCode(out, code);
      else if (u)
        out += '?';
      else
        out += "???";
      i += 3;
    } else if (euc(x) && euc(y)) {
      const unsigned code = ReadJis(x & 0x7F, y & 0x7F);
      if (code)
        PutCode(out, code);
      else
        out += "??";
      i += 2;
    } else {
      out += '?';
      i += 1;
    }
  }
  return out;
}

// JIS to Shift_JIS by the rules, without a table of held characters.
inline std::string JisToSjis(const std::string& s) {
  std::string out;
  enum { kAscii, kKana, kTwo, kTwo0212 } mode = kAscii;
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned x = uint8_t(s[i]);
    if (x == 0x1B) {
      const std::string seq = s.substr(i + 1, 2);
      if (seq == "(B" || seq == "(J")
        mode = kAscii;
      else if (seq == "(I")
        mode = kKana;
      else if (seq == "$B" || seq == "$@")
        mode = kTwo;
      else if (s.substr(i + 1, 3) == "$(B" || s.substr(i + 1, 3) == "$(D") {
        // The four-byte designations of JIS X 0208 and JIS X 0212.
        mode = s[i + 3] == 'B' ? kTwo : kTwo0212;
        i += 1;
      } else {
        out += '?';
        i += 1;
        continue;
      }
      i += 3;
    } else if (x == '\r' || x == '\n') {
      if (mode == kTwo || mode == kTwo0212) mode = kAscii;
      out += char(x);
      i += 1;
    } else if (x >= 0x80) {
      out += '?';
      i += 1;
    } else if (mode == kAscii || x < 0x21 || x == 0x7F) {
      out += char(x);
      i += 1;
    } else if (mode == kKana) {
      out += x <= 0x5F ? char(x | 0x80) : '?';
      i += 1;
    } else {
      const unsigned y = i + 1 < n ? uint8_t(s[i + 1]) : 0;
      if (y < 0x21 || y > 0x7E) {
        out += '?';
        i += 1;
        continue;
      }
      if (mode == kTwo0212) {
        // As EUC-JP's 8F row: one "?" for a character Shift_JIS lacks.
        const char32_t u = Table().Jis0212(x | 0x80, y | 0x80);
        const unsigned code = u ? Table().Own(u) : 0;
        if (code)
          PutCode(out, code);
        else
          out += u ? "?" : "??";
        i += 2;
        continue;
      }
      const unsigned code = ReadJis(x, y);
      if (code)
        PutCode(out, code);
      else
        out += "??";
      i += 2;
    }
  }
  return out;
}

// A decoder by the web's rules for ISO-2022-JP: ASCII, JIS-Roman, katakana
// and JIS X 0208 (with NEC row 13 and rows 89-92, as CP932 reads them)
// states; anything else, and an escape sequence right after another, is an
// error. Returns the characters, or nullopt at the first error.
inline std::optional<std::u32string> WebIso2022Jp(const std::string& s) {
  enum { kAscii, kRoman, kKana, kTwo } mode = kAscii;
  std::u32string out;
  bool escapeLast = false;
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned x = uint8_t(s[i]);
    if (x == 0x1B) {
      if (escapeLast) return std::nullopt;
      const std::string seq = s.substr(i + 1, 2);
      if (seq == "(B")
        mode = kAscii;
      else if (seq == "(J")
        mode = kRoman;
      else if (seq == "(I")
        mode = kKana;
      else if (seq == "$B" || seq == "$@")
        mode = kTwo;
      else
        return std::nullopt;
      escapeLast = true;
      i += 3;
      continue;
    }
    escapeLast = false;
    if (x >= 0x80 || x == 0x0E || x == 0x0F) return std::nullopt;
    if (mode == kAscii || mode == kRoman) {
      out += mode == kRoman && x == 0x5C   ? U'\u00A5'
             : mode == kRoman && x == 0x7E ? U'\u203E'
                                           : char32_t(x);
      i += 1;
    } else if (mode == kKana) {
      if (x < 0x21 || x > 0x5F) return std::nullopt;
      out += char32_t(0xFF61 + x - 0x21);
      i += 1;
    } else {
      const unsigned y = i + 1 < n ? uint8_t(s[i + 1]) : 0;
      if (x < 0x21 || x > 0x7E || y < 0x21 || y > 0x7E) return std::nullopt;
      auto [s1, s2] = JisToSjisPair(uint8_t(x), uint8_t(y));
      const char32_t u = Table().read[unsigned(s1) << 8 | s2];
      if (!u) return std::nullopt;
      out += u;
      i += 2;
    }
  }
  return out;
}

// The same for EUC-JP (JIS X 0212 by iconv's EUC-JP table).
inline std::optional<std::u32string> WebEucJp(const std::string& s) {
  std::u32string out;
  const size_t n = s.size();
  auto byte = [&](size_t k) -> unsigned { return k < n ? uint8_t(s[k]) : 0; };
  for (size_t i = 0; i < n;) {
    const unsigned x = byte(i), y = byte(i + 1);
    if (x < 0x80) {
      out += char32_t(x);
      i += 1;
    } else if (x == 0x8E && y >= 0xA1 && y <= 0xDF) {
      out += char32_t(0xFF61 + y - 0xA1);
      i += 2;
    } else if (x == 0x8F) {
      const unsigned z = byte(i + 2);
      if (y < 0xA1 || y > 0xFE || z < 0xA1 || z > 0xFE || !Table().Jis0212(y, z))
        return std::nullopt;
      out += Table().Jis0212(y, z);
      i += 3;
    } else if (x >= 0xA1 && x <= 0xFE && y >= 0xA1 && y <= 0xFE) {
      auto [s1, s2] = JisToSjisPair(uint8_t(x & 0x7F), uint8_t(y & 0x7F));
      const char32_t u = Table().read[unsigned(s1) << 8 | s2];
      if (!u) return std::nullopt;
      out += u;
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// CP932 text as characters (nullopt when a byte reads as none).
inline std::optional<std::u32string> ReadCp932(const std::string& s) {
  auto u = Iconv("CP932", "UTF-32LE", s);
  if (!u) return std::nullopt;
  std::u32string out;
  for (size_t k = 0; k + 3 < u->size(); k += 4)
    out += char32_t(uint8_t((*u)[k]) | uint8_t((*u)[k + 1]) << 8 | uint8_t((*u)[k + 2]) << 16);
  return out;
}

}  // namespace bytewise
