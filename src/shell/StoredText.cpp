#include "shell/StoredText.h"

#include "encoding/SjisCodec.h"

#include <array>

namespace StoredText {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// A BMP character that Shift_JIS holds exactly and that means nothing to the
// line and key syntax of the files.
bool StaysAsIs(char16_t c) {
  if (c == u'\r' || c == u'\n') return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c >= enc::kEscapeBase && c <= enc::kEscapeBase + 0xFF) return false;
  auto roundTrips = [](char16_t ch) {
    const QString back = enc::DecodeSjis(enc::EncodeSjis(QStringView(&ch, 1)));
    return back.size() == 1 && back.front().unicode() == ch;
  };
  if (c < 0x80) {
    // ASCII is nearly every character of most values: ask the codec once.
    static const std::array<bool, 0x80> ascii = [&] {
      std::array<bool, 0x80> a{};
      for (char16_t ch = 0; ch < 0x80; ++ch) a[ch] = roundTrips(ch);
      return a;
    }();
    return ascii[c];
  }
  return roundTrips(c);
}

void AppendEscape(std::string& out, char32_t cp) {
  static const char kHex[] = "0123456789ABCDEF";
  out += kEscape;
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[cp & 0xF];
    cp >>= 4;
  } while (cp != 0);
  while (n > 0) out += digits[--n];
  out += ';';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The escaped form's body decoded, or false when it is not well formed.
bool DecodeBody(const QString& body, QString* out) {
  out->reserve(body.size());
  for (qsizetype i = 0; i < body.size(); ++i) {
    const char16_t c = body[i].unicode();
    if (c != char16_t(kEscape)) {
      out->append(QChar(c));
      continue;
    }
    char32_t cp = 0;
    int digits = 0;
    qsizetype j = i + 1;
    for (; j < body.size() && digits <= 6; ++j, ++digits) {
      const int v = HexValue(body[j].unicode());
      if (v < 0) break;
      cp = cp << 4 | char32_t(v);
    }
    if (digits == 0 || digits > 6 || j >= body.size() || body[j] != u';' || cp > 0x10FFFF)
      return false;
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out->append(QChar(char16_t(0xD800 + (v >> 10))));
      out->append(QChar(char16_t(0xDC00 + (v & 0x3FF))));
    } else {
      out->append(QChar(char16_t(cp)));
    }
    i = j;
  }
  return true;
}

}  // namespace

bool IsPlain(QStringView text) {
  if (text.isEmpty()) return true;
  if (text.front() == QLatin1Char(kEscape)) return false;
  if (IsBlank(text.front().unicode()) || IsBlank(text.back().unicode())) return false;
  for (const QChar c : text)
    if (!StaysAsIs(c.unicode())) return false;
  return true;
}

std::string Encode(QStringView text) {
  if (IsPlain(text)) return enc::EncodeSjis(text);
  const qsizetype n = text.size();
  // Blanks outside [first, last) are at an end.
  qsizetype first = 0, last = n;
  while (first < n && IsBlank(text[first].unicode())) ++first;
  while (last > first && IsBlank(text[last - 1].unicode())) --last;

  std::string out(1, kEscape);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      AppendEscape(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
      ++i;
      continue;
    }
    const bool atEnd = i < first || i >= last;
    if (c == char16_t(kEscape) || atEnd || !StaysAsIs(c))
      AppendEscape(out, c);
    else
      out += enc::EncodeSjis(QStringView(&c, 1));
  }
  return out;
}

QString Decode(std::string_view stored) {
  if (stored.empty() || stored.front() != kEscape) return enc::DecodeSjis(stored);
  QString text;
  // Only the exact form Encode writes counts as escaped; anything else is
  // somebody's plain text that happens to begin with the escape character.
  if (!DecodeBody(enc::DecodeSjis(stored.substr(1)), &text) || Encode(text) != stored)
    return enc::DecodeSjis(stored);
  return text;
}

std::string EncodeBytes(std::string_view sjis) {
  return Encode(enc::DecodeSjis(sjis));
}

std::string DecodeBytes(std::string_view stored) {
  if (stored.empty() || stored.front() != kEscape) return std::string(stored);
  return enc::EncodeSjis(Decode(stored));
}

}  // namespace StoredText
