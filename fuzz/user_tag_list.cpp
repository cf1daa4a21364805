// UserTagList.dat lines from any bytes: fields, form decoding, the tag text.
#include <string>

#include "FuzzSupport.h"
#include "shell/AppSettings.h"
#include "shell/DataFiles.h"

// Checks, for any input bytes, that form decoding never makes the text longer, and that each line
// parses into a tag whose text ends the line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  FUZZ_REQUIRE(DataFiles::FormDecode(bytes).size() <= size);
  for (const std::string& line : DataFiles::SplitLines(bytes)) {
    const TUserTag t = ParseUserTagLine(line);
    FUZZ_REQUIRE(line.size() >= t.TagText.size() &&
                 line.compare(line.size() - t.TagText.size(), t.TagText.size(), t.TagText) == 0);
    // When Before is shorter than TagText, the tag text must be Before, a bar and After; otherwise
    // it must be exactly Before.
    const bool bar = t.Before.size() < t.TagText.size();
    FUZZ_REQUIRE(t.Before + (bar ? "|" + t.After : std::string()) == t.TagText);
    const auto fields = DataFiles::SplitCommaFields(line);
    // Both field splitters must give the same number of fields for every line.
    FUZZ_REQUIRE(fields.size() == SplitUserTagFields(line).size());
  }
  return 0;
}
