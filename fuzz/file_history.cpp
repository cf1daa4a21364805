// FileHistory.dat from any bytes: each line is a stored text; the entries
// read are written back as lines that read as the same entries.
#include <QString>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/DataFiles.h"
#include "shell/StoredText.h"

namespace {

std::vector<QString> Entries(std::string_view file) {
  std::vector<QString> out;
  for (const std::string& line : DataFiles::SplitLines(file)) out.push_back(StoredText::Decode(line));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<QString> entries = Entries(fuzz::Bytes(data, size));
  std::string written;
  for (const QString& e : entries) {
    const std::string line = StoredText::Encode(e);
    FUZZ_REQUIRE(line.find_first_of("\r\n") == std::string::npos);
    written += line + "\r\n";  // as WriteLines writes them
  }
  FUZZ_REQUIRE(Entries(written) == entries);

  // Any text, not only what a file gives, survives a line of its own.
  const QString any = QString::fromStdU16String(fuzz::Utf16(fuzz::Bytes(data, size)));
  FUZZ_REQUIRE(Entries(StoredText::Encode(any) + "\r\n") == std::vector<QString>{any});
  const std::string bytes(fuzz::Bytes(data, size));
  FUZZ_REQUIRE(StoredText::DecodeBytes(StoredText::EncodeBytes(bytes)) == bytes);
  return 0;
}
