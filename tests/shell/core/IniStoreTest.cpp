#include "shell/IniStore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

const char* const kSample =
    "; written by hand\r\n"
    "[General]\r\n"
    "NewFileType=2\r\n"
    "  PutCode = 3  \r\n"
    "IEPath=C:\\Program Files\\ブラウザ\\x.exe\r\n"
    "Empty=\r\n"
    "Hex=0x1F\r\n"
    "BigHex=0xFFFFFFFF\r\n"
    "Neg=-5\r\n"
    "Junk=12abc\r\n"
    "this line is junk\r\n"
    "\r\n"
    "[TAGSETTINGS]\r\n"
    "EasyBR=0\r\n"
    "ElementType=2\r\n"
    "AttrType=0\r\n"
    "TagPaster=yes\r\n"
    "[Editor]\r\n"
    "FontName=ＭＳ ゴシック\r\n"
    "BackColor=16777215\n"
    "[ゾーン]\r\n"
    "Key=ゾ]\r\n"
    "[general]\r\n"
    "NewFileType=9\r\n";

TEST(IniStore, ReadsIntegersStringsAndBooleans) {
  IniStore ini;
  ini.SetText(kSample);

  struct IntCase {
    const char* section;
    const char* key;
    int def;
    int want;
  };
  const IntCase ints[] = {
      {"General", "NewFileType", 1, 2},  // the first of two same-named sections
      {"general", "NEWFILETYPE", 1, 2},  // names ignore case
      {"General", "PutCode", 0, 3},      // blanks around key and value
      {"General", "Hex", 0, 31},        {"General", "BigHex", 0, -1},  // a 32-bit pattern
      {"General", "Neg", 0, -5},        {"General", "Junk", 7, 7},     // not a number: the default
      {"General", "Empty", 4, 4},       {"General", "Missing", 10, 10},
      {"Nowhere", "NewFileType", 1, 1}, {"Editor", "BackColor", 0, 0xFFFFFF},  // LF-only line break
  };
  for (const auto& c : ints)
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;

  struct BoolCase {
    const char* key;
    bool def;
    bool want;
  };
  const BoolCase bools[] = {
      {"EasyBr", true, false},                                    // written EasyBR, read EasyBr
      {"ElementType", false, true},                               // 2 reads as true
      {"AttrType", true, false},    {"TagPaster", false, false},  // non-numeric: the default
      {"TagPaster", true, true},    {"Missing", true, true},
  };
  for (const auto& c : bools) EXPECT_EQ(ini.ReadBool("TagSettings", c.key, c.def), c.want) << c.key;

  EXPECT_EQ(ini.ReadString("Editor", "fontname", ""), "ＭＳ ゴシック");
  // ゾ is 83 5D: its second byte is no closing bracket.
  ASSERT_EQ(std::string("ゾ"), "\x83\x5D");
  EXPECT_EQ(ini.ReadString("ゾーン", "key", ""), "ゾ]");
  EXPECT_EQ(ini.ReadString("General", "IEPath", ""), "C:\\Program Files\\ブラウザ\\x.exe");
  EXPECT_EQ(ini.ReadString("General", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("General", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadColor("General", "BigHex", 0), 0xFFFFFFFFu);
}

TEST(IniStore, ParseIntegerTable) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> want;
  };
  const Case cases[] = {
      {"0", 0},
      {"110", 110},
      {" 42 ", 42},
      {"-1", -1},
      {"+3", 3},
      {"0x800040", 0x800040},
      {"0XfF", 255},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", -2147483647 - 1},
      {"0x100000000", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"1.5", std::nullopt},
      {"--1", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IniStore::ParseInteger(c.text), c.want) << '"' << c.text << '"';
}

TEST(IniStore, WritingKeepsUnknownLinesAndExistingSpelling) {
  IniStore ini;
  ini.SetText(kSample);
  ini.WriteBool("tagsettings", "EASYBR", true);    // existing key, other spelling
  ini.WriteInteger("General", "FileHistory", 20);  // new key in an existing section
  ini.WriteString("Window", "Top", "5");           // new section
  const std::string text = ini.Text();
  EXPECT_NE(text.find("; written by hand\r\n"), std::string::npos);
  EXPECT_NE(text.find("this line is junk\r\n"), std::string::npos);
  EXPECT_NE(text.find("[TAGSETTINGS]\r\nEasyBR=1\r\n"), std::string::npos);
  // Appended after the last entry of the section, before its blank line.
  EXPECT_NE(text.find("this line is junk\r\nFileHistory=20\r\n\r\n[TAGSETTINGS]"),
            std::string::npos);
  EXPECT_NE(text.find("[Window]\r\nTop=5\r\n"), std::string::npos);
  EXPECT_TRUE(ini.ReadBool("TagSettings", "EasyBr", false));
  EXPECT_EQ(ini.ReadInteger("GENERAL", "filehistory", 0), 20);
}

TEST(IniStore, FlushWritesAtomicallyAndReloads) {
  testfiles::TempFolder dir;
  ASSERT_TRUE(dir.IsValid());
  const QString path = dir.File("sub/tavix.ini");
  {
    IniStore ini(path);  // missing file: empty store
    EXPECT_EQ(ini.ReadInteger("General", "PutCode", 3), 3);
    ini.WriteString("Editor", "FontName", "ＭＳ ゴシック");
    ini.WriteColor("Editor", "BackColor", 0xFFFFFF);
    EXPECT_TRUE(ini.Dirty());
    ASSERT_TRUE(ini.Flush());
    EXPECT_FALSE(ini.Dirty());
  }
  EXPECT_EQ(testfiles::ReadFile(path),
            "[Editor]\r\nFontName=ＭＳ ゴシック\r\nBackColor=16777215\r\n");

  IniStore again(path);
  EXPECT_EQ(again.ReadString("editor", "FONTNAME", ""), "ＭＳ ゴシック");
  EXPECT_EQ(again.ReadColor("Editor", "BackColor", 0), 0xFFFFFFu);
}

}  // namespace
