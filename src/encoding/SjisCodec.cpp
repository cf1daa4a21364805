#include "encoding/SjisCodec.h"

#include <array>
#include <memory>

#include "encoding/Cp932.h"
#include "encoding/Transcode.h"

namespace enc {
namespace {

using cp932::IsLead;
using cp932::IsTrail;
using cp932::IsUserCode;
using cp932::kNone;

bool IsEscape(char32_t u) {
  return u >= kEscapeBase && u <= kEscapeBase + 0xFF;
}

struct Tables {
  // Decoding of the characters that survive a round trip: index lead*256 +
  // trail, 0 = none. Single bytes likewise (byte 0 is always an escape, so
  // 0 is free as the marker).
  std::array<char16_t, 65536> dbl{};
  std::array<char16_t, 256> single{};
  // Unicode -> CP932 code that reads back as the same character, with the
  // escapes giving their bytes; kNone for none.
  const uint16_t* encode = nullptr;
  std::array<uint16_t, 0x100> escapes{};
  std::array<uint8_t, 65536> weight{};

  Tables() {
    const cp932::Tables& t = cp932::Get();
    encode = t.write;
    for (unsigned b = 1; b < 256; ++b) {
      if (b == '\r' || b == '\n' || IsLead(b)) continue;
      const char16_t u = t.read1[b];
      if (u && t.write[u] == b && !IsEscape(u)) single[b] = u;
    }
    for (unsigned code = 0x8140; code < 0x10000; ++code)
      if (cp932::RoundTrips(t, code) && !IsEscape(t.read2[code])) dbl[code] = t.read2[code];
    for (unsigned u = 0; u < 0x10000; ++u) {
      const uint16_t e = IsEscape(u) ? uint16_t(u - kEscapeBase) : t.write[u];
      weight[u] = e < 0x100 ? 1 : 2;  // kNone: held or "？", two bytes
    }
    weight['\n'] = 2;
    weight[0x2028] = 2;
    weight[0x2029] = 2;
    for (unsigned u = 0xD800; u <= 0xDBFF; ++u) weight[u] = 2;
    for (unsigned u = 0xDC00; u <= 0xDFFF; ++u) weight[u] = 0;
  }
};

const Tables& T() {
  // Built on first use; C++ guarantees the initialisation runs once even when
  // several threads arrive together.
  static const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
  return *tables;
}

inline char16_t* PutDisplay(char16_t* out, char32_t d) {
  if (d < 0x10000) {
    *out++ = char16_t(d);
  } else {
    d -= 0x10000;
    *out++ = char16_t(0xD800 + (d >> 10));
    *out++ = char16_t(0xDC00 + (d & 0x3FF));
  }
  return out;
}

inline uint8_t* PutCode(uint8_t* out, unsigned e) {
  if (e < 0x100) {
    *out++ = uint8_t(e);
  } else {
    *out++ = uint8_t(e >> 8);
    *out++ = uint8_t(e);
  }
  return out;
}

}  // namespace

QString DecodeSjis(std::string_view sjis, const HeldChars* held) {
  const Tables& t = T();
  if (held && held->Size() == 0) held = nullptr;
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
      const unsigned code = b << 8 | p[i + 1];
      const HeldChars::Entry* e = held && IsUserCode(code) ? held->Find(code) : nullptr;
      char16_t u = t.dbl[code];
      if (e) {
        out = PutDisplay(out, e->display);
      } else if (u) {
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
  return EncodeSjis(text, static_cast<HeldChars*>(nullptr), replaced);
}

std::string EncodeSjis(QStringView text, HeldChars* held, int* replaced) {
  const Tables& t = T();
  const char16_t* p = text.utf16();
  const size_t n = size_t(text.size());
  std::string result(n * 2, '\0');
  auto* out = reinterpret_cast<uint8_t*>(result.data());
  uint8_t* const start = out;
  int bad = 0;
  // A character that has to be held: its code, or "？".
  auto hold = [&](char32_t c) {
    const uint16_t code = held ? held->CodeForDisplay(c) : 0;
    if (code) return PutCode(out, code);
    ++bad;
    out[0] = 0x81;
    out[1] = 0x48;
    return out + 2;
  };
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u'\n' || c == 0x2028 || c == 0x2029) {
      *out++ = '\r';
      *out++ = '\n';
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
        out = hold(0x10000 + (char32_t(c - 0xD800) << 10) + (p[i + 1] - 0xDC00));
        ++i;
      } else if (c <= 0xDBFF) {
        out = hold(0xD800);  // a lone half is no character: "？"
      } else {
        ++bad;  // a lone low half weighs nothing
      }
      continue;
    }
    if (IsEscape(c)) {
      *out++ = uint8_t(c - kEscapeBase);
      continue;
    }
    if (held && held->HeldDespiteNative(c)) {
      out = hold(c);
      continue;
    }
    const uint16_t e = t.encode[c];
    if (e == kNone) {
      out = hold(c);
    } else if (held && IsUserCode(e)) {
      // A private use character of the user-defined area: its own code,
      // unless the table gave that code to another character.
      if (held->IsHeld(e)) {
        out = hold(c);
      } else {
        held->Reserve(e);
        out = PutCode(out, e);
      }
    } else {
      out = PutCode(out, e);
    }
  }
  result.resize(size_t(out - start));
  if (replaced) *replaced = bad;
  return result;
}

int HoldAll(QString& text, HeldChars* held) {
  const Tables& t = T();
  int bad = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    char32_t cp = c;
    qsizetype len = 1;
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        cp = 0x10000 + (char32_t(c - 0xD800) << 10) + (text.at(i + 1).unicode() - 0xDC00);
        len = 2;
      } else {
        cp = 0;  // a lone half
      }
    } else if (c == u'\n' || IsEscape(c) || c == 0x2028 || c == 0x2029) {
      continue;
    } else if (!(held && held->HeldDespiteNative(c))) {
      const uint16_t e = t.encode[c];
      if (e != kNone && !(held && IsUserCode(e) && held->IsHeld(e))) {
        if (held && IsUserCode(e)) held->Reserve(e);  // the character keeps its code
        continue;
      }
    }
    if (cp && held && held->CodeForDisplay(cp)) {
      i += len - 1;
      continue;
    }
    ++bad;
    text.replace(i, len, QChar(0xFF1F));
  }
  return bad;
}

int SjisWeight(char16_t c) {
  return T().weight[c];
}

int64_t SjisLength(QStringView text) {
  const auto& w = T().weight;
  int64_t sum = 0;
  const char16_t* p = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) sum += w[p[i]];
  return sum;
}

std::string Utf8ToSjis(std::string_view utf8, int* replaced) {
  ReadText r = ReadToSjis(utf8, kcUTF8, nullptr);
  if (replaced) *replaced = r.replaced;
  return std::move(r.text);
}

}  // namespace enc
