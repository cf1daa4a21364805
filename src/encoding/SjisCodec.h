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
//  - A code the document's held-character table holds (HeldChars.h) decodes
//    to the character it holds (HeldChars::Display: the real character, or
//    a plane-16 stand-in for a held byte).
//  - Any other byte (an invalid or unassigned sequence, a duplicate code that
//    would encode back to other bytes, NUL, a lone CR or a lone LF) decodes
//    to the escape code point kEscapeBase + byte, one per byte.
//  - Encoding: '\n', U+2028 and U+2029 (the widget's block separators) give
//    CR LF; an escape code point gives its byte; a character with a CP932
//    code that reads back as itself gives that code; any other character is
//    held in the table (given a code of the user-defined area), or, without
//    a table or with the table full, becomes the full-width "？" (81 48),
//    counted in *replaced.
//
// The editor calls these with its document's table for everything it takes
// from or gives to the widget (text, selection, lines, clipboard), so held
// characters are shown, copied and typed as themselves.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding/HeldChars.h"

namespace enc {

// Private-use code points U+F700..U+F7FF; CP932 never maps to them.
constexpr char16_t kEscapeBase = 0xF700;

QString DecodeSjis(std::string_view sjis, const HeldChars* held = nullptr);
std::string EncodeSjis(QStringView text, int* replaced = nullptr);
std::string EncodeSjis(QStringView text, HeldChars* held, int* replaced = nullptr);

// Holds every character of text that needs it, so that encoding it later
// cannot fail; a character that cannot be held (no table, table full) is
// replaced in text by the full-width "？" (U+FF1F). Returns how many were
// replaced. For text about to enter the editor.
int HoldAll(QString& text, HeldChars* held);

// Number of Shift_JIS bytes that the UTF-16 code unit c becomes when encoded
// into a document: 2 for '\n', U+2028, U+2029 and every character without a
// one-byte CP932 code of its own (double-byte characters, held characters,
// "？"); 1 for ASCII, half-width katakana and escapes; 2 for a high surrogate
// and 0 for a low one (a pair is one held character). The same with or
// without a table, so editor positions never depend on it.
int SjisWeight(char16_t c);

// Byte length of text when encoded (sum of SjisWeight).
int64_t SjisLength(QStringView text);

// UTF-8 to code page 932 (no escapes, no line-break change, no table).
// Characters CP932 cannot represent (or reads back as others) and bytes that
// start no valid UTF-8 sequence become '?', counted in *replaced.
std::string Utf8ToSjis(std::string_view utf8, int* replaced = nullptr);

}  // namespace enc
