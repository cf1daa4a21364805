#pragma once
// ASCII-only helpers on Shift_JIS byte strings, shared by every subsystem.
// Global namespace, like the rest of the encoding library's text functions.
//
// A double-byte character is a lead byte (81-9F, E0-FC) followed by a trail
// byte (40-7E, 80-FC); a lead byte followed by anything else stands alone.
// Trail bytes include the ASCII letters and symbols, so byte-wise folding and
// searching must step over whole characters: positions found or kept here
// always equal positions in the unfolded text.
#include <cstddef>
#include <string>
#include <string_view>

constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Bytes of the character starting at pos: 2 for a double-byte character,
// otherwise 1 (0 at or past the end).
size_t SjisCharLength(std::string_view text, size_t pos);

// True when the byte at pos is the second byte of a double-byte character
// (scans from the start of the text).
bool IsTrailAt(std::string_view text, size_t pos);

// Folds the ASCII letters only; trail bytes and everything else are kept.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Equality ignoring the case of ASCII letters.
bool AsciiSameText(std::string_view a, std::string_view b);

// First occurrence of needle at or after byte offset from (0-based) whose
// first byte starts a character; std::string::npos when there is none or
// when needle is empty.
size_t SjisFind(std::string_view hay, std::string_view needle, size_t from = 0);

// The first occurrence as a 1-based position, 0 when absent (same argument
// order as SjisFind).
size_t SjisPos(std::string_view hay, std::string_view needle);

// Replaces every occurrence of oldText in source by newText in one
// left-to-right pass; the search resumes behind the inserted text, so newText
// may contain oldText. An empty oldText returns source unchanged.
std::string Replace(std::string_view source, std::string_view oldText, std::string_view newText);
