// KeyList.dat lines and shortcut texts from any bytes.
#include <string>

#include "FuzzSupport.h"
#include "shell/AppSettings.h"
#include "shell/DataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  (void)ParseShortcutText(bytes);
  for (const std::string& line : DataFiles::SplitLines(bytes)) {
    const TKeyListEntry e = ParseKeyListLine(line);
    FUZZ_REQUIRE(line.compare(0, e.Caption.size(), e.Caption) == 0);
    if (!e.HasShortcut) continue;
    // A shortcut read is written in its canonical form and read back alike.
    const std::string canonical = ShortcutText(e.Shortcut);
    FUZZ_REQUIRE(!canonical.empty());
    FUZZ_REQUIRE(ParseShortcutText(canonical) == e.Shortcut);
    if (e.Caption.find('{') == std::string::npos) {
      const TKeyListEntry back = ParseKeyListLine(KeyListLine(e.Caption, e.Shortcut, true));
      FUZZ_REQUIRE(back.HasShortcut && back.Shortcut == e.Shortcut);
    }
  }
  return 0;
}
