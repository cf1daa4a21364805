// Tag pick-up, tag case and the typing aids' decisions on any text and caret.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "FuzzSupport.h"
#include "tags/TagPickup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const char32_t keys[] = {U'<', U'>', U' ', U'=', U'"', U'/', U'a', U'!', U'-', U'D', U'?',
                           tags::kKeyBackspace, tags::kKeyEnter, U'\x3042'};
  const char32_t key = in.PickValueInArray(keys);
  const bool shift = in.ConsumeBool(), flags = in.ConsumeBool();
  const size_t selFraction = in.ConsumeIntegral<uint16_t>();
  const size_t lenFraction = in.ConsumeIntegral<uint8_t>();
  const std::string t = in.ConsumeRemainingBytesAsString();
  const size_t n = t.size();

  // Pick-up at every caret position of a short text, at a few of a long one.
  for (size_t pos = 0; pos <= n + 1; pos += 1 + n / 64) {
    tags::TPickedTag state;
    state.PickedTagStart = 12345;
    if (tags::PickupTagAt(t, pos, state)) {
      FUZZ_REQUIRE(state.PickedTagStart + state.PickedTagLength <= n);
      FUZZ_REQUIRE(t[state.PickedTagStart] == '<');
      FUZZ_REQUIRE(t.compare(state.PickedTagStart, state.PickedTagLength, state.PickedTagText) == 0);
    } else if (state.PickedTagStart != 12345) {
      FUZZ_REQUIRE(state.PickedTagStart + state.PickedTagLength <= n);
    }
  }

  // Tag case changes ASCII letters only, byte for byte.
  for (bool lower : {true, false}) {
    const std::string c = tags::ConvertTagCase(t, lower);
    FUZZ_REQUIRE(c.size() == n);
    for (size_t i = 0; i < n; ++i) {
      const char x = t[i] | 0x20;
      FUZZ_REQUIRE(c[i] == t[i] || ((c[i] ^ t[i]) == 0x20 && x >= 'a' && x <= 'z'));
    }
  }
  (void)tags::UpperCaseTag(t, tags::TTagInputMode::ElementList, flags, !flags);
  (void)tags::KeyAidsApply(t);
  FUZZ_REQUIRE(tags::LeadingSpaces(t) <= n);
  (void)tags::LineBreakTag(t);

  // Script, style and comment context: a window that starts later agrees
  // with the whole text whenever it can tell.
  {
    const size_t at = n ? selFraction % (n + 1) : 0;
    const tags::TRawContext whole = tags::RawContextAt(t, 0, at);
    FUZZ_REQUIRE(whole != tags::TRawContext::NeedMore);
    const size_t from = at ? lenFraction % (at + 1) : 0;
    const tags::TRawContext part = tags::RawContextAt(std::string_view(t).substr(from), from, at);
    FUZZ_REQUIRE(part == tags::TRawContext::NeedMore || part == whole);
  }

  // One typed key at a caret (and selection) inside the text.
  tags::TKeyInput key_in;
  key_in.Text = t;
  key_in.SelStart = n ? selFraction % (n + 1) : 0;
  key_in.SelLength = lenFraction % (n - key_in.SelStart + 1);
  key_in.Key = key;
  key_in.Shift = shift;
  key_in.FileName = flags ? "page.html" : "page.htm";
  key_in.DoctypePanel = flags ? "XHTML 1.0" : "HTML 4.01";
  tags::TKeyAidSettings settings;
  settings.AutoIndent = flags;
  settings.EasyBR = !flags;
  tags::TPickedTag picked;
  tags::TTagInputMode mode = tags::TTagInputMode::ElementList;
  const tags::TKeyPlan plan = tags::SourceEditKeyPlan(key_in, settings, picked, mode);
  for (const tags::TKeyStep& step : plan.Steps) {
    if (step.kind == tags::TKeyStep::Kind::FormatRange ||
        step.kind == tags::TKeyStep::Kind::DeleteRange)
      FUZZ_REQUIRE(step.Start + step.Length <= n);
  }
  return 0;
}
