#include "encoding/Cp932.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "encoding/KanjiConvert.h"

namespace enc::cp932 {
namespace {

// One conversion of a whole buffer; false when any input is refused.
bool Convert(iconv_t cd, std::string in, std::string& out) {
  out.assign(in.size() * 4 + 16, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return false;
  out.resize(size_t(op - out.data()));
  return true;
}

// UTF-16LE code units of a conversion result.
std::vector<char16_t> Units(const std::string& utf16) {
  std::vector<char16_t> u(utf16.size() / 2);
  for (size_t i = 0; i < u.size(); ++i)
    u[i] = char16_t(uint8_t(utf16[2 * i]) | uint8_t(utf16[2 * i + 1]) << 8);
  return u;
}

bool IsIbm(unsigned code) {
  return code >= 0xFA40 && code <= 0xFC4B;
}

void Build(Tables& t) {
  std::memset(t.read2, 0, sizeof t.read2);
  std::memset(t.read1, 0, sizeof t.read1);
  std::fill(std::begin(t.write), std::end(t.write), kNone);
  std::memset(t.jis, 0, sizeof t.jis);
  std::fill(std::begin(t.canon), std::end(t.canon), kNone);

  // Without the converter every table stays empty: text is then kept as
  // bytes and nothing is written to the other encodings.
  iconv_t toU = iconv_open("UTF-16LE", "CP932");
  iconv_t toS = iconv_open("CP932", "UTF-16LE");
  if (toU == reinterpret_cast<iconv_t>(-1) || toS == reinterpret_cast<iconv_t>(-1)) {
    if (toU != reinterpret_cast<iconv_t>(-1)) iconv_close(toU);
    if (toS != reinterpret_cast<iconv_t>(-1)) iconv_close(toS);
    return;
  }
  std::string out;
  for (unsigned b = 1; b < 0x100; ++b) {
    // 80, A0 and FD-FF are no characters of the text, whatever the
    // converter makes of them.
    if (IsLead(b) || (b >= 0x80 && !IsHalfKana(b))) continue;
    if (Convert(toU, std::string(1, char(b)), out) && out.size() == 2) t.read1[b] = Units(out)[0];
  }
  // Double-byte codes a lead byte at a time; a lead with holes is read code
  // by code.
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLead(lead)) continue;
    std::string row;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
      if (IsTrail(trail)) row += {char(lead), char(trail)};
    if (Convert(toU, row, out) && out.size() == row.size()) {
      const auto u = Units(out);
      for (size_t k = 0; k < u.size(); ++k) t.read2[lead << 8 | uint8_t(row[2 * k + 1])] = u[k];
      continue;
    }
    for (size_t k = 0; k < row.size(); k += 2)
      if (Convert(toU, row.substr(k, 2), out) && out.size() == 2)
        t.read2[lead << 8 | uint8_t(row[k + 1])] = Units(out)[0];
  }

  // What CP932 writes for each character it reads, in one conversion.
  std::vector<char16_t> chars;
  std::vector<bool> seen(65536);
  auto note = [&](char16_t u) {
    if (u && !seen[u]) {
      seen[u] = true;
      chars.push_back(u);
    }
  };
  for (unsigned b = 0; b < 0x100; ++b) note(t.read1[b]);
  for (unsigned c = 0; c < 0x10000; ++c) note(t.read2[c]);
  std::string in;
  for (char16_t u : chars) in += {char(u & 0xFF), char(u >> 8)};
  if (Convert(toS, in, out)) {
    size_t p = 0;
    for (char16_t u : chars) {
      if (p >= out.size()) break;
      const unsigned b = uint8_t(out[p]);
      unsigned code = b;
      if (IsLead(b) && p + 1 < out.size()) {
        code = b << 8 | uint8_t(out[p + 1]);
        p += 2;
      } else {
        p += 1;
      }
      const char16_t back = code < 0x100 ? t.read1[code] : t.read2[code];
      if (back == u) t.write[u] = uint16_t(code);
    }
  }
  iconv_close(toU);
  iconv_close(toS);
  t.write[0] = 0;

  // Folding: an IBM extension character is written to EUC-JP and JIS as the
  // lowest other code CP932 reads as the same character (a JIS X 0208 or NEC
  // row 13 code before an NEC-selected one).
  std::vector<uint16_t> lowest(65536, kNone);
  for (unsigned c = 0x8140; c < 0xF000; ++c) {
    const char16_t u = t.read2[c];
    if (u && lowest[u] == kNone) lowest[u] = uint16_t(c);
  }
  for (unsigned c = 0x8140; c < 0x10000; ++c) {
    const char16_t u = t.read2[c];
    if (!u || IsUserCode(c)) continue;
    const unsigned from = IsIbm(c) ? lowest[u] : c;
    if (from != kNone) {
      const auto [j1, j2] = SjisToJisPair(uint8_t(from >> 8), uint8_t(from));
      const bool row = (j1 >= 0x21 && j1 <= 0x74) || (j1 >= 0x79 && j1 <= 0x7C);
      if (row && j2 >= 0x21 && j2 <= 0x7E) t.jis[c] = uint16_t(j1 << 8 | j2);
    }
    t.canon[c] = t.write[u] != kNone ? t.write[u] : uint16_t(c);
  }
}

struct Jis0212Table {
  char32_t cell[94][94] = {};
  Jis0212Table() {
    iconv_t cd = iconv_open("UTF-32LE", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    std::string out;
    for (unsigned r = 0; r < 94; ++r) {
      for (unsigned c = 0; c < 94; ++c) {
        const std::string in = {char(0x8F), char(0xA1 + r), char(0xA1 + c)};
        if (Convert(cd, in, out) && out.size() == 4) {
          char32_t u = 0;
          for (int k = 3; k >= 0; --k) u = u << 8 | uint8_t(out[size_t(k)]);
          cell[r][c] = u;
        }
      }
    }
    iconv_close(cd);
  }
};

}  // namespace

const Tables& Get() {
  static const std::unique_ptr<Tables> tables = [] {
    auto t = std::make_unique<Tables>();
    Build(*t);
    return t;
  }();
  return *tables;
}

char32_t Jis0212(unsigned b1, unsigned b2) {
  static const std::unique_ptr<Jis0212Table> table = std::make_unique<Jis0212Table>();
  if (b1 < 0xA1 || b1 > 0xFE || b2 < 0xA1 || b2 > 0xFE) return 0;
  return table->cell[b1 - 0xA1][b2 - 0xA1];
}

}  // namespace enc::cp932
