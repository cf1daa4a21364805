#pragma once
// Internal to the encoding library: the output buffer and the pieces the
// converters share.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace enc::detail {

// Growing output buffer. A converter asks for room for a whole chunk of
// input at its worst expansion, then writes through a raw pointer; block
// code may write up to 80 bytes past what it keeps, so every request adds
// that much.
class Out {
 public:
  explicit Out(size_t guess) { s_.resize(guess + kSlack); }
  uint8_t* Room(size_t need) {
    need += kSlack;
    if (used_ + need > s_.size()) s_.resize(std::max(used_ + need, s_.size() + s_.size() / 2));
    return reinterpret_cast<uint8_t*>(s_.data()) + used_;
  }
  void Done(uint8_t* w) { used_ = size_t(w - Base()); }
  size_t Offset(const uint8_t* w) { return size_t(w - Base()); }
  std::string Take() {
    s_.resize(used_);
    return std::move(s_);
  }

 private:
  static constexpr size_t kSlack = 128;
  uint8_t* Base() { return reinterpret_cast<uint8_t*>(s_.data()); }
  std::string s_;
  size_t used_ = 0;
};

inline const uint8_t* U(std::string_view t) {
  return reinterpret_cast<const uint8_t*>(t.data());
}

}  // namespace enc::detail

namespace enc {
// EUC-JP to JIS and back in one pass, without a document ("?" for what the
// target has no code for); the whole-text converters of KanjiConvert.h.
std::string EucToJisDirect(std::string_view text);
std::string JisToEucDirect(std::string_view text);
}  // namespace enc
