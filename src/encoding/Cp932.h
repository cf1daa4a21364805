#pragma once
// Internal to the encoding library: code page 932 as tables, built once from
// the C library's converter, and the JIS X 0212 characters of EUC-JP's 8F
// sequences. Plain C++ (no Qt).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace enc::cp932 {

// Shift_JIS byte classes.
constexpr bool IsLead(unsigned b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrail(unsigned b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
constexpr bool IsHalfKana(unsigned b) {
  return b >= 0xA1 && b <= 0xDF;
}

// The user-defined area F040-F9FC: 10 leads of 188 codes each.
constexpr unsigned kUserFirst = 0xF040, kUserLast = 0xF9FC;
constexpr int kUserCodes = 1880;
constexpr bool IsUserCode(unsigned code) {
  return code >= kUserFirst && code <= kUserLast && IsTrail(code & 0xFF);
}
// Index 0..1879 of a user-defined code, and back.
constexpr int UserIndex(unsigned code) {
  const unsigned t = code & 0xFF;
  return int(((code >> 8) - 0xF0) * 188 + (t - 0x40) - (t > 0x7F ? 1 : 0));
}
constexpr uint16_t UserCode(int index) {
  const unsigned lead = 0xF0 + unsigned(index) / 188;
  unsigned t = 0x40 + unsigned(index) % 188;
  if (t >= 0x7F) ++t;
  return uint16_t(lead << 8 | t);
}

// No code: never a Shift_JIS code (no lead byte is FF).
constexpr uint16_t kNone = 0xFFFF;

struct Tables {
  // Every double-byte code CP932 reads as a character (lead*256+trail), to
  // its UTF-16 code unit; 0 for none. Includes the codes CP932 reads but
  // does not write (NEC-selected duplicates of IBM extension characters and
  // the like).
  char16_t read2[65536];
  // Single bytes CP932 reads as characters (0 for none; NUL reads as 0 too,
  // so byte 0 is special-cased by the users).
  char16_t read1[256];
  // Unicode (BMP) to the code CP932 writes for it, only where reading that
  // code gives the same character back: < 0x100 one byte, else two bytes;
  // kNone when CP932 has no such code.
  uint16_t write[65536];
  // Shift_JIS code to the JIS X 0208 row and cell (7-bit, row << 8 | cell)
  // that EUC-JP and ISO-2022-JP write for it, after folding IBM extension
  // characters to their NEC codes; 0 when the target has no code for it
  // (user-defined area, unassigned codes, invalid pairs).
  uint16_t jis[65536];
  // Code to write when reading a JIS X 0208 cell gave `code`: the code CP932
  // writes for the same character (NEC-selected codes become the IBM codes,
  // NEC row 13 duplicates of JIS X 0208 characters become those); the code
  // itself when it round-trips; kNone when CP932 reads nothing there.
  uint16_t canon[65536];
};

// Built on first use (thread-safe).
const Tables& Get();

// Whether code (a Shift_JIS pair) is a character CP932 writes back to itself.
inline bool RoundTrips(const Tables& t, unsigned code) {
  const char16_t u = t.read2[code];
  return u && t.write[u] == code;
}

// The JIS X 0212 character of EUC-JP 8F b1 b2 (b1, b2 in A1-FE), or 0 when
// the cell is unassigned. Built on first use.
char32_t Jis0212(unsigned b1, unsigned b2);

}  // namespace enc::cp932
