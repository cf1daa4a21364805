// The text conversions of the edit commands on any document text: plain
// text to markup, and the tag beside a caret.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "tags/TagConvert.h"

namespace {

// Reads the references HtCodeConv writes; every "&" it leaves starts one.
bool Unescape(const std::string& s, std::string& out) {
  // Only these five references are read. An '&' that starts none of them makes Unescape fail.
  static const std::pair<const char*, char> refs[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '&') {
      out += s[i++];
      continue;
    }
    bool found = false;
    for (const auto& [ref, c] : refs) {
      if (s.compare(i, std::char_traits<char>::length(ref), ref) == 0) {
        out += c;
        i += std::char_traits<char>::length(ref);
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const size_t caretPick = in.ConsumeIntegral<uint16_t>();
  const bool toRight = in.ConsumeBool();
  const std::string t = in.ConsumeRemainingBytesAsString();

  const std::string specials = tags::HtCodeConv(t, tags::TConvMode::Specials);
  // With these four characters absent, the round trip below shows that each was written as a
  // reference from the table and that nothing was lost.
  FUZZ_REQUIRE(specials.find_first_of("<>\" ") == std::string::npos);
  std::string back;
  FUZZ_REQUIRE(Unescape(specials, back) && back == t);
  const std::string breaks = tags::HtCodeConv(t, tags::TConvMode::LineBreaks);
  // Each '\r' grows the output by four bytes, and nothing else changes its length. For example,
  // "a\rb" of 3 bytes must become 7.
  FUZZ_REQUIRE(breaks.size() == t.size() + 4 * size_t(std::count(t.begin(), t.end(), '\r')));
  (void)tags::HtCodeConv(t, tags::TConvMode::Both);

  // The modulus lets the caret run from 0 to t.size() + 1, so carets past the end are exercised
  // too. With 3 bytes and a caretPick of 7, the caret is 2.
  const size_t caret = caretPick % (t.size() + 2);
  if (const auto r = tags::TagToDelete(t, caret, toRight)) {
    // A found tag spans at least two bytes inside the text, opening with '<' and closing with '>'.
    FUZZ_REQUIRE(r->Length >= 2 && r->Start + r->Length <= t.size());
    FUZZ_REQUIRE(t[r->Start] == '<' && t[r->Start + r->Length - 1] == '>');
  }
  (void)tags::TimeFormatWithoutZone(QString::fromUtf8(t.data(), qsizetype(t.size())));
  return 0;
}
