// ElementList.dat from any bytes, and every reader of its entries.
#include <string>

#include "FuzzSupport.h"
#include "tags/ElementData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(fuzz::Bytes(data, size));
  tags::ElementTable table;
  tags::TagDataParse(table, bytes);
  // Parsing any bytes must leave exactly one element line per entry.
  FUZZ_REQUIRE(table.ElementLines().size() == table.Count());

  tags::TRestrictFilterState strict;
  // All three restrictions are switched on, so each mark is tested against every browser filter,
  // beside the empty default state below.
  strict.IEFilter = "ie3", strict.NNFilter = "NN3", strict.ImodeFilter = "i2";
  strict.UseIEOnly = strict.UseNNOnly = strict.UseImodeOnly = true;
  for (const tags::THtmlTagData& e : table.Entries()) {
    // Each entry's Line must occur verbatim in the input bytes.
    FUZZ_REQUIRE(bytes.find(e.Line) != std::string::npos);
    (void)tags::KindLabel(e);
    (void)tags::OmissionIcon(e.Line);
    for (auto family : {tags::TBrowserFamily::InternetExplorer, tags::TBrowserFamily::Netscape,
                        tags::TBrowserFamily::Imode})
      (void)tags::MarkIcon(e.Marks, family);
    (void)tags::IsFilteredOut(e.Marks, {});
    (void)tags::IsFilteredOut(e.Marks, strict);
    // A case-insensitive lookup of an entry's own name must return that very entry, compared by
    // address, even when several entries share the name.
    bool self = false;
    for (const auto* hit : table.FindElement(e.Name, tags::ElementTable::Match::NoCase))
      self = self || hit == &e;
    FUZZ_REQUIRE(self);
    (void)table.FindElement(e.Name, tags::ElementTable::Match::LoweredName);
    for (const std::string& a : e.Attributes) {
      (void)tags::TypeIcon(a);
      (void)tags::TypeLabel(a);
      (void)tags::AttributeName(a);
      (void)tags::IsFilteredOut(tags::AttributeMarks(a), strict);
    }
  }
  return 0;
}
