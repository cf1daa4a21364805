#pragma once
// Byte-by-byte statements of the table converters, for comparison with the
// library's block-wise versions (the tests and the fuzzing targets use them).
#include <cstdint>
#include <string>

#include "encoding/KanjiConvert.h"

namespace bytewise {

inline std::string ReferenceSjisToEuc(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    uint8_t x = uint8_t(s[i]);
    if (x < 0x80) {
      out += char(x);
      i += 1;
    } else if (x >= 0xA1 && x <= 0xDF) {
      out += '\x8E';
      out += char(x);
      i += 1;
    } else {
      uint8_t y = i + 1 < s.size() ? uint8_t(s[i + 1]) : 0;
      auto [j1, j2] = SjisToJisPair(x, y);
      out += char(j1 | 0x80);
      out += char(j2 | 0x80);
      i += 2;
    }
  }
  return out;
}

inline std::string ReferenceEucToSjis(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    uint8_t x = uint8_t(s[i]);
    uint8_t y = i + 1 < s.size() ? uint8_t(s[i + 1]) : 0;
    if (x <= 0x80 || x == 0xFF) {
      out += char(x);
      i += 1;
    } else if (x == 0x8E) {
      out += char(y);
      i += 2;
    } else {
      auto [s1, s2] = JisToSjisPair(x & 0x7F, y & 0x7F);
      out += char(s1);
      out += char(s2);
      i += 2;
    }
  }
  return out;
}

inline std::string ReferenceFromJis(const std::string& s, bool toEuc) {
  std::string out;
  bool twoByte = false;
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    uint8_t x = uint8_t(s[i]);
    if (x == 0x1B) {
      if (i + 3 > n) break;
      if (s[i + 1] == '$')
        twoByte = true;
      else if (s[i + 1] == '(')
        twoByte = false;
      i += 3;
    } else if (x == '\r' || x == '\n') {
      twoByte = false;
      out += char(x);
      i += 1;
    } else if (!twoByte) {
      out += char(x);
      i += 1;
    } else if (toEuc) {
      out += char(x >= 0x21 && x <= 0x7E ? x | 0x80 : x);
      i += 1;
    } else {
      uint8_t y = 0;
      if (i + 1 < n && s[i + 1] != '\r' && s[i + 1] != '\n') {
        y = uint8_t(s[i + 1]);
        i += 2;
      } else {
        i += 1;
      }
      auto [s1, s2] = JisToSjisPair(x, y);
      out += char(s1);
      out += char(s2);
    }
  }
  return out;
}

}  // namespace bytewise
