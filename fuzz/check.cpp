// The grammar checker's scan on any page, with the shipped element table or
// with element lines taken from the input itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "check/GCheckCore.h"
#include "tags/ElementData.h"

namespace {

// The shipped table is loaded once, on the first call, and its element lines are reused for every
// later input. A load failure prints the message and aborts, because no input can be checked
// without the table.
const std::vector<std::string>& ShippedLines() {
  static const std::vector<std::string> lines = [] {
    tags::ElementTable table;
    const auto r = tags::TagDataLoad(table, std::string(fuzz::DataDir()) + "/ElementList.dat");
    if (!r.Ok) {
      std::fprintf(stderr, "%s\n", r.Message.c_str());
      std::abort();
    }
    return table.ElementLines();
  }();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  check::TCheckInput input;
  input.ParenthesisCheck = in.ConsumeBool();
  input.IndispensableTagCheck = in.ConsumeBool();
  input.UnknownTagCheck = in.ConsumeBool();
  input.DbQuot = in.ConsumeBool();
  if (in.ConsumeBool()) {
    input.ElementLines = ShippedLines();
  } else {
    const std::string head = in.ConsumeRandomLengthString(512);
    size_t at = 0;
    // The <= bound yields one line per newline plus one. So "a\n" gives "a" and "", and an empty
    // head gives a single empty line.
    while (at <= head.size()) {
      size_t nl = std::min(head.find('\n', at), head.size());
      input.ElementLines.push_back(head.substr(at, nl - at));
      at = nl + 1;
    }
  }
  const std::string page = in.ConsumeRemainingBytesAsString();
  input.SourceText = page;

  const check::TCheckResult r = check::RunGrammarCheck(input);
  // Every report line ends in '\r', so a non-empty report must end in one.
  FUZZ_REQUIRE(r.ReportText.empty() || r.ReportText.back() == '\r');
  // Count must stay within the report's fixed capacity, whatever the page holds.
  FUZZ_REQUIRE(r.WorkingReport.Count >= 0 && r.WorkingReport.Count <= check::TReport::kCapacity);
  const auto lines = check::SplitReportLines(r.ReportText);
  // Counting '\r' bytes checks that SplitReportLines neither drops nor adds a line.
  FUZZ_REQUIRE(lines.size() == size_t(std::count(r.ReportText.begin(), r.ReportText.end(), '\r')));
  (void)check::DocTypeLabelFor(r.DocTypeText);
  check::TDocumentInfo info;
  check::CollectAnchors(r.WorkingReport, info);
  (void)check::IsNewAnchorName(info, page.substr(0, 8));
  for (const std::string& line : input.ElementLines) (void)check::ElementNameOfLine(line);
  return 0;
}
