#pragma once
// Reading a file's bytes into the document's Shift_JIS and writing them
// back, in each encoding, with the held characters (HeldChars.h). Line
// breaks pass unchanged both ways; TextFile.h adds the line-break form, the
// byte-order mark and the choice of encoding on top.
//
// Reading never fails: whatever cannot be read as a character is held as a
// byte (and written back to the same encoding unchanged). Writing never
// writes anything invalid in the target: a character the target has no code
// for is reported, or written as a numeric character reference, or as "?".
//
// Rules of the encodings as written:
//  - EUC-JP and JIS (ISO-2022-JP) use JIS X 0208 with NEC row 13 and the
//    NEC-selected IBM extension rows 89-92, the rows the web's decoders
//    read. IBM extension characters (FA40-FC4B) are written as the NEC code
//    CP932 also has for them (the fold); reading gives the IBM code back.
//  - JIS runs open with ESC $ B and always close with ESC ( B (ASCII), also
//    before every line break and at the end; a "~" or "\" stays itself.
//    Reading takes ESC ( J as ASCII too, and ESC ( I as half-width katakana.
//  - An EUC-JP 8F sequence (JIS X 0212) is read as one character, held, and
//    written back as the same three bytes to EUC-JP; a lead byte whose next
//    byte is no second byte is never paired with it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/HeldChars.h"
#include "encoding/KanjiCode.h"

namespace enc {

// A character of the document that the target encoding cannot hold.
struct Unheld {
  size_t pos = 0;   // editor position: byte offset in the Shift_JIS text
  char32_t ch = 0;  // the character, or HeldChars::kRawByte + byte for a
                    // byte that reads as no character
  bool operator==(const Unheld&) const = default;
};

// What writing does with a character the target cannot hold.
enum class Unholdable {
  Report,      // list it and write nothing for it (the caller asks the user)
  References,  // "&#x1F600;" (a byte that is no character: "&#xFFFD;")
  Question,    // "?" (the older converters' rule)
};

struct Written {
  std::string bytes;
  size_t unheld = 0;          // how many characters the target could not hold
  std::vector<Unheld> first;  // the first of them, at most kListed
  static constexpr size_t kListed = 1000;
};

struct ReadText {
  std::string text;          // Shift_JIS, the line breaks as they were
  int replaced = 0;          // characters written "？" (81 48): the table was full
  size_t firstReplaced = 0;  // editor position of the first of them
};

// The bytes of a file in `code` (kcSJIS, kcEUC, kcJIS, kcUTF8; anything else
// is taken as Shift_JIS) as Shift_JIS. Characters are held in *held; without
// a table each of them becomes "?" (counted in replaced). The UTF-8 byte-order
// mark is not removed here.
ReadText ReadToSjis(std::string_view bytes, int code, HeldChars* held);

// Document text (Shift_JIS, with the table it was read or typed with; may be
// null) to `code` (kcSJIS, kcEUC, kcJIS, kcUTF8). Shift_JIS keeps every byte
// of the text except held codes. No byte-order mark is added here.
Written WriteFromSjis(std::string_view sjis, const HeldChars* held, int code, Unholdable policy);

// "U+1F600"-style name of an unheld character, for messages ("byte 0x8F"
// for a held byte).
std::string UnheldName(char32_t ch);

}  // namespace enc
