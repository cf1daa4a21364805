#pragma once
// The characters a document holds as user-defined codes.
//
// A document is Shift_JIS text. A character that code page 932 cannot hold,
// or does not read back as itself (an emoji, 𠮷, ¢, a JIS X 0212 character of
// an EUC-JP page, a byte that reads as no character at all), is held in the
// text as a code of the user-defined area F040-F9FC, assigned from this
// per-document table. The text's own user-defined characters keep their
// codes: those are reserved and never assigned. The checker and the colouring
// see an ordinary double-byte character; the editor shows the real character
// (DecodeSjis / EncodeSjis with the table); saving writes it back
// (WriteFromSjis / SaveText).
//
// The table belongs to the document: the window keeps it in the document
// record (a shared_ptr, also handed to the document's editor), created by
// OpenText or, for a new document, empty. It only grows while the document
// lives, so texts taken from the editor at any time (undo, the checker's
// copy) stay readable with it. Main thread only.
#include <bitset>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "encoding/KanjiCode.h"

namespace enc {

class HeldChars {
 public:
  static constexpr int kCapacity = 1880;  // codes of F040-F9FC

  // A held byte: the file's byte b read as no character. Its "character" is
  // kRawByte + b; it is written back only to the encoding it was read from
  // (RawSource), never anywhere else.
  static constexpr char32_t kRawByte = 0x110000;

  struct Entry {
    char32_t ch = 0;  // a Unicode scalar value, or kRawByte + byte
    // The EUC-JP bytes it was read as, when no other code writes them back:
    // 0x8Fxxyy (JIS X 0212) or 0xXXYY (an NEC row 13 or NEC-selected
    // duplicate of another code); 0 for none.
    uint32_t euc = 0;
    char32_t display = 0;  // what the editor shows (see Display below)
  };

  explicit HeldChars(int rawSource = kcSJIS) : rawSource_(rawSource) {}

  // The encoding held bytes were read from (a TKanjiCode).
  int RawSource() const { return rawSource_; }

  // The entry held under a Shift_JIS code, or nullptr for any code this
  // table does not hold (including the text's own user-defined characters).
  const Entry* Find(unsigned code) const;
  bool IsHeld(unsigned code) const { return Find(code) != nullptr; }

  // The code holding a character / a character read as EUC-JP bytes / a byte,
  // assigning one when it is new. 0 when it cannot be held: the area is
  // full, or its display would be taken by another entry.
  uint16_t HoldChar(char32_t ch);
  uint16_t HoldEuc(char32_t ch, uint32_t euc);
  uint16_t HoldRawByte(uint8_t b);

  // The code of the character the editor shows as `display`, assigning one
  // for a character not held yet (0 when it cannot be held). The reverse of
  // Display, used when text comes back from the editor.
  uint16_t CodeForDisplay(char32_t display);

  // True for a BMP character with a code of its own in CP932 that this
  // document nevertheless holds under a user-defined code (an EUC-JP 8F
  // character CP932 also has, kept to write back its three bytes; a private
  // use character whose own code the table had already given away).
  bool HeldDespiteNative(char16_t c) const { return !despiteNative_.empty() && despiteNative_[c]; }

  // Marks the user-defined characters of the text as the document's own:
  // their codes are never assigned. Held codes in the text are left alone.
  void ReserveUsed(std::string_view sjis);
  void Reserve(unsigned code);

  int Size() const { return int(entries_.size()); }
  // Codes still free for new entries.
  int Free() const;

  // What the editor shows for an entry: the character itself, except a
  // held byte (U+10FF00 + byte) and a character of U+F700-U+F7FF, which
  // the editor uses for bytes of the text that read as no character
  // (U+10FE00 + low byte). Both stand-ins are plane-16 private use, two
  // UTF-16 units, so every held code weighs two bytes in the editor.
  static char32_t Display(char32_t ch);

 private:
  uint16_t Add(const Entry& e);

  int rawSource_;
  std::vector<Entry> entries_;
  std::vector<int16_t> entryOfCode_ = std::vector<int16_t>(kCapacity, -1);
  std::bitset<kCapacity> reserved_;
  std::unordered_map<char32_t, uint16_t> byDisplay_;
  std::vector<bool> despiteNative_;  // 65536 flags once one is set
  int next_ = 0;                     // every index below is held or reserved
};

}  // namespace enc
