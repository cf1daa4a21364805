#pragma once
// How one text value (an INI value, one FileHistory.dat line) is written in
// the Shift_JIS settings files, so that any QString comes back exactly.
//
// Paths live in memory as QString. The files are Shift_JIS, and some text
// has no exact Shift_JIS form: characters code page 932 lacks (é, emoji,
// Hangul), characters it maps one way only (U+301C 〜 is written as 81 60,
// which reads back as U+FF5E ～), line breaks (they would end the line and
// start a new key or history entry) and blanks at either end (the INI reader
// trims them).
//
// Plain form: a value that needs none of this is written as its Shift_JIS
// bytes and nothing else, exactly as earlier versions and hand editing wrote
// it. Every such file reads back unchanged.
//
// Escaped form: otherwise the value is written as "*" followed by its
// characters, where each character that cannot stay as it is becomes
// "*" + its Unicode code point in upper-case hexadecimal without leading
// zeros + ";":
//   - a character that does not survive Shift_JIS and back unchanged,
//     or any private-use code point U+F700..U+F7FF (the byte escapes of
//     enc::DecodeSjis); a surrogate pair is one code point ("*1F600;");
//   - CR ("*D;") and LF ("*A;");
//   - blanks and tabs at the start or the end ("*20;", "*9;");
//   - "*" itself ("*2A;").
// Everything else stays Shift_JIS, so Japanese text remains readable:
//   "/home/user/café/〜.html" -> "*/home/user/caf*E9;/*301C;.html"
//   "/作業/😀/a.html"          -> "*/作業/*1F600;/a.html"
//   "*notes"                  -> "**2A;notes"
//
// Reading takes a value as escaped only when it begins with "*" and is
// exactly what writing its decoded text would produce (canonical: upper-case
// hex, no leading zeros, nothing escaped without need). Anything else is
// plain text. So a real path is never mistaken for an escape: a value we
// write that begins with "*" always goes through the escaped form, "*" never
// begins a path of an earlier version (they were absolute paths), is
// forbidden in Windows file names, and a hand-written value beginning with
// "*" is read as an escape only if it is character for character the
// canonical form.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace StoredText {

constexpr char kEscape = '*';

// The bytes to write for `text`.
std::string Encode(QStringView text);
// The text of stored bytes: the escaped form decoded, or the plain bytes
// through enc::DecodeSjis (byte-preserving).
QString Decode(std::string_view stored);

// The same for values held as Shift_JIS bytes: any byte string comes back
// unchanged (CR LF, lone CR or LF and invalid bytes included).
std::string EncodeBytes(std::string_view sjis);
std::string DecodeBytes(std::string_view stored);

// True when `text` is written in the plain form.
bool IsPlain(QStringView text);

}  // namespace StoredText
