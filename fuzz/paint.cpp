// The colouring core on any text: the runs agree with the plain passes
// character by character, cover the text in order, never split a character,
// and every way of asking gives the same runs.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tags/TagPaint.h"
#include "tags/paint/PaintReference.h"

using tags::TPaintRun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  tags::TPaintSettings s;
  // Distinct colours keep the roles apart in the comparison.
  s.TextColor = 0x10, s.ElementColor = 0x20, s.AttrColor = 0x30;
  s.AttrStringColor = 0x40, s.DoctypeColor = 0x50, s.CommentColor = 0x60;
  s.IsTagBold = in.ConsumeBool();
  s.SimpleMode = in.ConsumeProbability<float>() < 0.02f;
  const std::string t = in.ConsumeRemainingBytesAsString();

  const std::vector<TPaintRun> runs = tags::PaintRuns(t, s);
  std::vector<TPaintRun> again = {TPaintRun{1, 2, 3}};
  tags::PaintRuns(t, s, again);
  FUZZ_REQUIRE(again == runs);
  std::vector<TPaintRun> streamed;
  tags::ForEachPaintRun(t, s, [&](const TPaintRun& r) { streamed.push_back(r); });
  FUZZ_REQUIRE(streamed == runs);
  const std::vector<TPaintRun> snippet = tags::PaintSnippetRuns(t, s, 7);

  if (s.SimpleMode || t.find('<') == std::string::npos) {
    FUZZ_REQUIRE(runs.empty());
    return 0;
  }
  FUZZ_REQUIRE(!runs.empty());
  const std::vector<size_t> starts = paintref::CharStarts(t);
  const auto ref = paintref::Reference(t, s);
  size_t at = 0, c = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TPaintRun& run = runs[r];
    FUZZ_REQUIRE(run.Start == at && run.Length > 0);
    if (r > 0) {
      const TPaintRun& prev = runs[r - 1];
      FUZZ_REQUIRE(prev.Color != run.Color || prev.Bold != run.Bold || prev.Role != run.Role);
    }
    while (c < starts.size() && starts[c] < at) ++c;
    FUZZ_REQUIRE(c < starts.size() && starts[c] == at);  // a run starts a character
    for (; c < starts.size() && starts[c] < at + run.Length; ++c) {
      const auto& want = ref[starts[c]];
      FUZZ_REQUIRE(run.Color == want.color && run.Bold == want.bold && run.Role == want.role);
    }
    at += run.Length;
  }
  FUZZ_REQUIRE(at == t.size());

  // A snippet is coloured alone, by the same rules, shifted.
  FUZZ_REQUIRE(snippet.size() == runs.size());
  for (size_t r = 0; r < runs.size(); ++r)
    FUZZ_REQUIRE(snippet[r].Start == runs[r].Start + 7 && snippet[r].Length == runs[r].Length &&
                 snippet[r].Role == runs[r].Role);
  return 0;
}
