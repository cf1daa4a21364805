#include "encoding/HeldChars.h"

#include <cstring>

#include "encoding/ByteScan.h"
#include "encoding/Cp932.h"

namespace enc {

using cp932::IsUserCode;
using cp932::UserCode;
using cp932::UserIndex;

char32_t HeldChars::Display(char32_t ch) {
  if (ch >= kRawByte) return 0x10FF00 + (ch & 0xFF);
  if (ch >= 0xF700 && ch <= 0xF7FF) return 0x10FE00 + (ch & 0xFF);
  return ch;
}

const HeldChars::Entry* HeldChars::Find(unsigned code) const {
  if (!IsUserCode(code) || entries_.empty()) return nullptr;
  const int e = entryOfCode_[size_t(UserIndex(code))];
  return e < 0 ? nullptr : &entries_[size_t(e)];
}

int HeldChars::Free() const {
  return kCapacity - int(entries_.size()) - int(reserved_.count());
}

uint16_t HeldChars::Add(const Entry& e) {
  while (next_ < kCapacity && (reserved_.test(size_t(next_)) || entryOfCode_[size_t(next_)] >= 0))
    ++next_;
  if (next_ >= kCapacity) return 0;
  const uint16_t code = UserCode(next_);
  entryOfCode_[size_t(next_)] = int16_t(entries_.size());
  entries_.push_back(e);
  byDisplay_.emplace(e.display, code);
  if (e.display < 0x10000 && cp932::Get().write[e.display] != cp932::kNone) {
    if (despiteNative_.empty()) despiteNative_.assign(65536, false);
    despiteNative_[e.display] = true;
  }
  return code;
}

uint16_t HeldChars::HoldChar(char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  const char32_t display = Display(ch);
  if (auto it = byDisplay_.find(display); it != byDisplay_.end()) {
    const Entry* e = Find(it->second);
    return e && e->ch == ch ? it->second : 0;
  }
  return Add({ch, 0, display});
}

uint16_t HeldChars::HoldEuc(char32_t ch, uint32_t euc) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  // A character CP932 writes as one byte would weigh one byte in the
  // editor, not the two of its held code.
  if (ch < 0x10000 && cp932::Get().write[ch] < 0x100) return 0;
  const char32_t display = Display(ch);
  if (auto it = byDisplay_.find(display); it != byDisplay_.end()) {
    const Entry* e = Find(it->second);
    return e && e->ch == ch && e->euc == euc ? it->second : 0;
  }
  return Add({ch, euc, display});
}

uint16_t HeldChars::HoldRawByte(uint8_t b) {
  const char32_t ch = kRawByte + b;
  const char32_t display = Display(ch);
  if (auto it = byDisplay_.find(display); it != byDisplay_.end()) {
    const Entry* e = Find(it->second);
    return e && e->ch == ch ? it->second : 0;
  }
  return Add({ch, 0, display});
}

uint16_t HeldChars::CodeForDisplay(char32_t display) {
  if (auto it = byDisplay_.find(display); it != byDisplay_.end()) return it->second;
  // A character the table has not seen. Stand-ins are never new: a
  // character from U+F700-U+F7FF reaching here is taken as itself.
  if (display >= 0xD800 && display <= 0xDFFF) return 0;
  if (Display(display) != display) return 0;
  return Add({display, 0, display});
}

void HeldChars::Reserve(unsigned code) {
  if (!IsUserCode(code)) return;
  const size_t k = size_t(UserIndex(code));
  if (entryOfCode_[k] < 0) reserved_.set(k);
}

void HeldChars::ReserveUsed(std::string_view sjis) {
  const auto* p = reinterpret_cast<const uint8_t*>(sjis.data());
  const size_t n = sjis.size();
  size_t i = 0;
#if defined(__SSE2__)
  // Which bytes start a pair, 64 at a time: a lead byte takes the next one
  // whatever it is, which finds the same starts as reading character by
  // character (a byte that is no second byte is never a lead either).
  using detail::Bits;
  using detail::InRange;
  uint64_t carry = 0;
  for (; i + 64 <= n; i += 64) {
    uint64_t lead = 0, user = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
      lead |= Bits(_mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC))) << (16 * k);
      user |= Bits(InRange(v, 0xF0, 0xF9)) << (16 * k);
    }
    if (!lead) {
      carry = 0;
      continue;
    }
    const uint64_t second = detail::SecondBytes(lead, carry);
    for (uint64_t starts = user & ~second; starts; starts &= starts - 1) {
      const size_t at = i + size_t(__builtin_ctzll(starts));
      if (at + 1 < n && cp932::IsTrail(p[at + 1])) Reserve(unsigned(p[at]) << 8 | p[at + 1]);
    }
  }
  if (carry) ++i;  // the second byte of a pair the last block began
#endif
  while (i < n) {
    const unsigned b = p[i];
    if (cp932::IsLead(b) && i + 1 < n && cp932::IsTrail(p[i + 1])) {
      Reserve(b << 8 | p[i + 1]);
      i += 2;
    } else {
      i += 1;
    }
  }
}

}  // namespace enc
