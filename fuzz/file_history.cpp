// FileHistory.dat from any bytes: the lines read are written back as the
// same lines.
#include <string>

#include "FuzzSupport.h"
#include "shell/DataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = DataFiles::SplitLines(fuzz::Bytes(data, size));
  std::string written;
  for (const std::string& l : lines) {
    FUZZ_REQUIRE(l.find_first_of("\r\n") == std::string::npos);
    written += l + "\r\n";  // as WriteLines writes them
  }
  FUZZ_REQUIRE(DataFiles::SplitLines(written) == lines);
  return 0;
}
