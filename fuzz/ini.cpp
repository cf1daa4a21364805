// The INI store on any file content: reading every key, writing a key and
// reading it back after the text is written and parsed again.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <string>

#include "FuzzSupport.h"
#include "shell/IniStore.h"

namespace {

// A name the store can hold: ASCII letters and digits only.
std::string Name(FuzzedDataProvider& in) {
  std::string s;
  for (char c : in.ConsumeRandomLengthString(12))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) s += c;
  return s.empty() ? "K" : s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = Name(in), key = Name(in);
  const std::string value = in.ConsumeRandomLengthString(64);
  const std::string file = in.ConsumeRemainingBytesAsString();

  IniStore ini;
  ini.SetText(file);
  const std::string text = ini.Text();
  IniStore again;
  again.SetText(text);
  FUZZ_REQUIRE(again.Text() == text);

  (void)ini.ReadRaw(section, key);
  (void)ini.ReadString(section, key, "d");
  (void)ini.ReadInteger(section, key, 7);
  (void)ini.ReadBool(section, key, true);
  (void)ini.ReadColor(section, key, 0xFFFFFF);
  (void)IniStore::ParseInteger(value);
  (void)IniStore::ParseInteger(file);

  // Every value comes back exactly, also after the text is parsed again.
  ini.WriteString(section, key, value);
  FUZZ_REQUIRE(ini.ReadString(section, key, "d") == value);
  const QString text16 = QString::fromStdU16String(fuzz::Utf16(value));
  ini.WriteText(section, key + "T", text16);
  IniStore reread;
  reread.SetText(ini.Text());
  FUZZ_REQUIRE(reread.ReadString(section, key, "d") == value);
  FUZZ_REQUIRE(reread.ReadText(section, key + "T", QString()) == text16);
  return 0;
}
