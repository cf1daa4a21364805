#pragma once
// Conversion between Shift_JIS, EUC-JP and JIS (ISO-2022-JP), and the
// normalisation of loaded text to Shift_JIS. Global namespace (see
// KanjiCode.h). Targets and sources use the ScanClass numbering: 2 JIS,
// 4 EUC-JP, 5 Shift_JIS.
//
// These are the whole-text converters without a document: they read and
// write by the rules of Transcode.h (the IBM fold, JIS runs closed with
// ESC ( B, EUC-JP 8F sequences read as one character, nothing invalid in
// the output) and write "?" for a character the target has no code for.
// The save path of a document, which keeps its held characters and asks
// about such characters instead, is TextFile.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "encoding/KanjiCode.h"

// Scans the text (ScanCodeType) and converts it to target. Plain ASCII,
// binary, undecided texts and unknown targets come back unchanged.
std::string ConvertKanjiCode(std::string_view text, int target);

// The same with the source given (ScanClass numbering), without a scan.
std::string ConvertKanjiCodeFrom(std::string_view text, int source, int target);

// Brings text to Shift_JIS with CR LF line breaks in place and returns the
// encoding it found (1-4, or 7 for binary, which is left unchanged). When
// given, *replaced receives how many characters became '?': characters
// Shift_JIS cannot represent (or reads back as others), JIS X 0212
// characters CP932 lacks, bytes that read as no character. A document keeps
// all of those with OpenText (TextFile.h) instead.
TKanjiCode NormalizeText(std::string& text, int* replaced = nullptr);

// Every CR LF, lone CR and lone LF becomes CR LF.
void NormalizeLineBreaks(std::string& text);

std::string JisToEuc(std::string_view text);
std::string EucToJis(std::string_view text);  // ends in ASCII
std::string JisToSjis(std::string_view text);
std::string EucToSjis(std::string_view text);
std::string SjisToJis(std::string_view text);  // ends in ASCII
std::string SjisToEuc(std::string_view text);

// JIS X 0208 row/cell bytes to the Shift_JIS pair (arithmetic on bytes).
constexpr std::pair<uint8_t, uint8_t> JisToSjisPair(uint8_t j1, uint8_t j2) {
  const unsigned row = j1 < 0x5F ? 0x70 : 0xB0;
  const unsigned cell = (j1 & 1) == 0 ? 0x7E : (j2 <= 0x5F ? 0x1F : 0x20);
  return {uint8_t(((j1 + 1u) >> 1) + row), uint8_t(j2 + cell)};
}

// Shift_JIS pair to JIS X 0208 row/cell bytes (arithmetic on bytes).
constexpr std::pair<uint8_t, uint8_t> SjisToJisPair(uint8_t s1, uint8_t s2) {
  const unsigned adjust = s2 < 0x9F ? 1 : 0;
  const unsigned row = s1 < 0xA0 ? 0x70 : 0xB0;
  const unsigned cell = adjust == 0 ? 0x7E : (s2 > 0x7F ? 0x20 : 0x1F);
  return {uint8_t(((s1 - row) << 1) - adjust), uint8_t(s2 - cell)};
}

enum class KanaForm { Sjis, Euc };

// Half-width katakana at text[pos] to its full-width JIS X 0208 row and cell
// (7-bit), combining a following voiced-sound mark. Shift_JIS form: the
// katakana is the byte k and a mark is DE or DF. EUC-JP form: the katakana is
// 8E k and a mark is 8E DE or 8E DF. Returns the number of bytes consumed.
size_t HalfKanaToJis(std::string_view text, size_t pos, KanaForm form, uint8_t out[2]);
