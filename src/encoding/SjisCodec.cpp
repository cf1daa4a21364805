#include "encoding/SjisCodec.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <memory>

namespace enc {
namespace {

// Value in the encode table for a code point CP932 cannot represent. No
// double-byte code has lead byte FF, so it never collides with a real code.
constexpr uint16_t kNoCode = 0xFFFF;

bool IsLead(unsigned b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrail(unsigned b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

struct Tables {
  // Double-byte decode: index lead*256+trail, 0 = not a character that
  // survives a round trip. Single-byte decode likewise (byte 0 is always an
  // escape, so 0 is free as the marker).
  std::array<char16_t, 65536> dbl{};
  std::array<char16_t, 256> single{};
  // Unicode -> CP932: < 0x100 one byte, >= 0x8140 two bytes, kNoCode none.
  std::array<uint16_t, 65536> encode{};
  std::array<uint8_t, 65536> weight{};

  Tables() {
    iconv_t toU = iconv_open("UTF-16LE", "CP932");
    iconv_t toS = iconv_open("CP932", "UTF-16LE");
    // Without the converter every code point is unmappable and every byte an
    // escape: text still round-trips, it only displays as escapes.
    encode.fill(kNoCode);
    if (toS != reinterpret_cast<iconv_t>(-1)) {
      for (unsigned u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        char in[2] = {char(u & 0xFF), char(u >> 8)};
        char out[8];
        char* ip = in;
        char* op = out;
        size_t il = 2, ol = sizeof out;
        iconv(toS, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toS, &ip, &il, &op, &ol) == size_t(-1) || il != 0) continue;
        size_t n = size_t(op - out);
        auto b0 = uint8_t(out[0]), b1 = uint8_t(out[1]);
        if (n == 1)
          encode[u] = b0;
        else if (n == 2 && IsLead(b0) && IsTrail(b1))
          encode[u] = uint16_t(b0 << 8 | b1);
      }
    }
    auto decodeOne = [&](const char* bytes, size_t len) -> char16_t {
      if (toU == reinterpret_cast<iconv_t>(-1)) return 0;
      char in[2];
      std::memcpy(in, bytes, len);
      char out[8];
      char* ip = in;
      char* op = out;
      size_t il = len, ol = sizeof out;
      iconv(toU, nullptr, nullptr, nullptr, nullptr);
      if (iconv(toU, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || op - out != 2) return 0;
      return char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
    };
    for (unsigned b = 1; b < 256; ++b) {
      if (b == '\r' || b == '\n' || IsLead(b)) continue;
      char c = char(b);
      char16_t u = decodeOne(&c, 1);
      // Only characters that encode back to the very same byte.
      if (u && encode[u] == b && !(u >= kEscapeBase && u <= kEscapeBase + 0xFF)) single[b] = u;
    }
    for (unsigned l = 0x81; l <= 0xFC; ++l) {
      if (!IsLead(l)) continue;
      for (unsigned t = 0x40; t <= 0xFC; ++t) {
        if (!IsTrail(t)) continue;
        char in[2] = {char(l), char(t)};
        char16_t u = decodeOne(in, 2);
        unsigned code = l << 8 | t;
        if (u && encode[u] == code && !(u >= kEscapeBase && u <= kEscapeBase + 0xFF)) dbl[code] = u;
      }
    }
    if (toU != reinterpret_cast<iconv_t>(-1)) iconv_close(toU);
    if (toS != reinterpret_cast<iconv_t>(-1)) iconv_close(toS);

    // Escapes win over whatever the converter says about U+F7xx.
    for (unsigned b = 0; b < 256; ++b) encode[kEscapeBase + b] = uint16_t(b);
    for (unsigned u = 0; u < 0x10000; ++u) {
      uint16_t e = encode[u];
      weight[u] = (e == kNoCode || e < 0x100) ? 1 : 2;
    }
    weight['\n'] = 2;
    weight[0x2028] = 2;
    weight[0x2029] = 2;
    for (unsigned u = 0xD800; u <= 0xDBFF; ++u) weight[u] = 1;
    for (unsigned u = 0xDC00; u <= 0xDFFF; ++u) weight[u] = 0;
  }
};

const Tables& T() {
  // Built on first use; C++ guarantees the initialisation runs once even when
  // several threads arrive together.
  static const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
  return *tables;
}

}  // namespace

QString DecodeSjis(std::string_view sjis) {
  const Tables& t = T();
  const auto* p = reinterpret_cast<const uint8_t*>(sjis.data());
  const size_t n = sjis.size();
  QString result(qsizetype(n), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.data());
  char16_t* const start = out;
  size_t i = 0;
  while (i < n) {
    unsigned b = p[i];
    if (b < 0x80 && b != '\r' && b != '\n' && b != 0) {
      char16_t u = t.single[b];
      *out++ = u ? u : char16_t(kEscapeBase + b);
      ++i;
      continue;
    }
    if (b == '\r' && i + 1 < n && p[i + 1] == '\n') {
      *out++ = u'\n';
      i += 2;
      continue;
    }
    if (IsLead(b) && i + 1 < n && IsTrail(p[i + 1])) {
      char16_t u = t.dbl[b << 8 | p[i + 1]];
      if (u) {
        *out++ = u;
      } else {
        // Keep the pair together as two escapes so that the trail byte is not
        // shown as an ASCII character of its own.
        *out++ = char16_t(kEscapeBase + b);
        *out++ = char16_t(kEscapeBase + p[i + 1]);
      }
      i += 2;
      continue;
    }
    char16_t u = IsLead(b) ? 0 : t.single[b];
    *out++ = u ? u : char16_t(kEscapeBase + b);
    ++i;
  }
  result.truncate(qsizetype(out - start));
  return result;
}

std::string EncodeSjis(QStringView text, int* replaced) {
  const Tables& t = T();
  const char16_t* p = text.utf16();
  const size_t n = size_t(text.size());
  std::string result(n * 2, '\0');
  auto* out = reinterpret_cast<uint8_t*>(result.data());
  uint8_t* const start = out;
  int bad = 0;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = p[i];
    if (c == u'\n' || c == 0x2028 || c == 0x2029) {
      *out++ = '\r';
      *out++ = '\n';
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      // A pair (or a stray high surrogate) is one '?'; a low surrogate adds
      // nothing, matching SjisWeight.
      if (c <= 0xDBFF) {
        *out++ = '?';
        ++bad;
      }
      continue;
    }
    uint16_t e = t.encode[c];
    if (e == kNoCode) {
      *out++ = '?';
      ++bad;
    } else if (e < 0x100) {
      *out++ = uint8_t(e);
    } else {
      *out++ = uint8_t(e >> 8);
      *out++ = uint8_t(e);
    }
  }
  result.resize(size_t(out - start));
  if (replaced) *replaced = bad;
  return result;
}

int SjisWeight(char16_t c) {
  return T().weight[c];
}

std::string Utf8ToSjis(std::string_view utf8, int* replaced) {
  const auto& enc = T().encode;
  const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  // A UTF-8 character never yields more bytes in Shift_JIS than it has.
  std::string result(n, '\0');
  auto* out = reinterpret_cast<uint8_t*>(result.data());
  uint8_t* const start = out;
  int bad = 0;
  size_t i = 0;
  auto put = [&](uint32_t u) {
    uint16_t e = (u < 0x10000 && !(u >= kEscapeBase && u <= kEscapeBase + 0xFF)) ? enc[u] : kNoCode;
    if (e == kNoCode) {
      *out++ = '?';
      ++bad;
    } else if (e < 0x100) {
      *out++ = uint8_t(e);
    } else {
      *out++ = uint8_t(e >> 8);
      *out++ = uint8_t(e);
    }
  };
  while (i < n) {
    unsigned b = p[i];
    if (b < 0x80) {
      *out++ = uint8_t(b);
      ++i;
      continue;
    }
    auto cont = [&](size_t k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF && cont(1)) {
      put((b & 0x1F) << 6 | (p[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
      uint32_t u = (b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
      if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFFFFFF;  // overlong or surrogate
      put(u);
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
      put(0xFFFFFFFF);  // beyond the BMP: never in code page 932
      i += 4;
    } else {
      // A byte that starts no valid sequence stands for one unknown character.
      *out++ = '?';
      ++bad;
      ++i;
    }
  }
  result.resize(size_t(out - start));
  if (replaced) *replaced = bad;
  return result;
}

int64_t SjisLength(QStringView text) {
  const auto& w = T().weight;
  int64_t sum = 0;
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) sum += w[p[i]];
  return sum;
}

}  // namespace enc
