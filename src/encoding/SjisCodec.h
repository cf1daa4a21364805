#pragma once
// Shift_JIS (code page 932) <-> Unicode for display, byte-preserving.
//
// The editor holds Shift_JIS text; the widget under it holds Unicode. Every
// byte string must survive DecodeSjis then EncodeSjis unchanged, whatever it
// contains, so that an arbitrary file is never altered by opening and saving
// it. Rules:
//  - CR LF decodes to a single '\n' (one line break, two bytes).
//  - A valid CP932 character that encodes back to the same bytes decodes to
//    its Unicode character.
//  - Any other byte (an invalid or unassigned sequence, a duplicate code that
//    would encode back to other bytes, NUL, a lone CR or a lone LF) decodes
//    to the escape code point kEscapeBase + byte, one per byte.
//  - Encoding: '\n', U+2028 and U+2029 (the widget's block separators) give
//    CR LF; an escape code point gives its byte; a character CP932 cannot
//    represent gives '?' (counted in *replaced).
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>

namespace enc {

// Private-use code points U+F700..U+F7FF; CP932 never maps to them.
constexpr char16_t kEscapeBase = 0xF700;

QString DecodeSjis(std::string_view sjis);
std::string EncodeSjis(QStringView text, int* replaced = nullptr);

// Number of Shift_JIS bytes that the UTF-16 code unit c becomes when encoded:
// 2 for '\n', U+2028, U+2029 and double-byte characters; 1 for ASCII,
// half-width katakana, escapes, unmappable characters and a high surrogate;
// 0 for a low surrogate (a surrogate pair encodes as one '?').
int SjisWeight(char16_t c);

// Byte length of text when encoded (sum of SjisWeight).
int64_t SjisLength(QStringView text);

// UTF-8 to code page 932 with the same mapping as EncodeSjis (no escapes, no
// line-break change). Characters CP932 cannot represent and bytes that start
// no valid UTF-8 sequence become '?', counted in *replaced.
std::string Utf8ToSjis(std::string_view utf8, int* replaced = nullptr);

}  // namespace enc
