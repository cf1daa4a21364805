#pragma once
// Detection of a text's Japanese encoding. Global namespace (see KanjiCode.h).
// Every function takes raw bytes, treats a NUL as the end of the text (but
// IsBinaryText, for which a NUL makes the text binary) and
// never reads past the end.
#include <cstddef>
#include <string_view>

#include "encoding/KanjiCode.h"

// The document encoding by counting typical characters: kcEUC, kcSJIS, kcJIS
// or kcUTF8. A text without any counted character is Shift_JIS.
TKanjiCode DetectKanjiCode(std::string_view text);

// The first decisive byte pattern, as a ScanClass (0-6), for the converter.
int ScanCodeType(std::string_view text);

// True when one of the first 512 bytes is 00-07 or FF.
bool IsBinaryText(std::string_view text);

// 4 for a UTF-8 mark, 5 for FF FE, 6 for FE FF, 0 for none.
int DetectBom(std::string_view text);

// The four counts DetectKanjiCode compares (exposed for tests and tools).
struct KanjiCounts {
  size_t euc = 0, sjis = 0, jis = 0, utf8 = 0;
};
// All four at once: the same numbers as the single counters below, from one
// vectorised pass plus a scan for escapes.
KanjiCounts CountKanjiChars(std::string_view text);

size_t CountEucKana(std::string_view text);
size_t CountSjisChars(std::string_view text);
size_t CountJisChars(std::string_view text);
size_t CountUtf8Kana(std::string_view text);
