/*
 * Tests the INI store that holds the program's settings text: section and key lookup, integer
 * parsing, edits that keep the rest of the file, flushing to disk, and escaping of values that
 * would not survive as a plain line. Each read takes a default, which comes back when the key is
 * missing or its value does not parse. SetText loads text without a file, Text returns the current
 * text, and Flush writes to the path given to the constructor.
 */
#include "shell/IniStore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Mixes what a hand-edited file may hold: a comment, a padded key and value, a line with no "=",
// an LF-only break, names that differ only in case, a second [general] section, and Shift_JIS
// bytes in section names, keys and values.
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
  // Booleans go through the integer parser: any non-zero number is true, zero is false, and text
  // such as "yes" gives the default.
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
  // An empty value still counts as present, so ReadString returns "". ReadInteger on the same key
  // above fell back to its default.
  EXPECT_EQ(ini.ReadString("General", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("General", "Missing", "def"), "def");
  // ReadColor returns the 32-bit pattern unsigned, where ReadInteger gave -1 for the same text.
  EXPECT_EQ(ini.ReadColor("General", "BigHex", 0), 0xFFFFFFFFu);
}

// Accepts blanks around the number, one sign, and decimal or 0x/0X hex. Decimal must fit int32.
// Hex is taken as a 32-bit pattern and negated modulo 2^32, so "-0xFFFFFFFF" is -(-1) = 1 and
// "-0x80000000" is INT32_MIN. Anything wider than 32 bits gives no value.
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
      // Out of range, down to the magnitudes that overflow 64-bit signed
      // arithmetic: no value, never undefined behaviour.
      {"-2147483649", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"9223372036854775807", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"-0x80000000", -2147483647 - 1},
      {"-0xFFFFFFFF", 1},
      {"-0x100000000", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IniStore::ParseInteger(c.text), c.want) << '"' << c.text << '"';
}

// A write changes the value on its existing line and keeps the spelling already in the file
// (EasyBR under [TAGSETTINGS]). A new key follows the section's last non-blank line, and the
// unparsed junk line counts as part of the section. A new section gets its own header.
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

// Given a path, the store loads the file or starts empty when it is missing. Writes set Dirty
// until Flush succeeds. Flush creates the missing "sub" folder and writes CRLF lines, and the
// colour is stored in decimal.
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

// Values that overflow int32 give the default to integer and colour reads alike. ReadBool falls
// back too, here to true.
TEST(IniStore, OutOfRangeIntegersGiveTheDefault) {
  IniStore ini;
  ini.SetText(
      "[Editor]\r\nFontSize=-9223372036854775808\r\nLengthSize=9223372036854775808\r\n"
      "TextColor=0x1FFFFFFFF\r\n");
  EXPECT_EQ(ini.ReadInteger("Editor", "FontSize", 10), 10);
  EXPECT_EQ(ini.ReadInteger("Editor", "LengthSize", 110), 110);
  EXPECT_EQ(ini.ReadColor("Editor", "TextColor", 0x123456), 0x123456u);
  EXPECT_TRUE(ini.ReadBool("Editor", "FontSize", true));
}

// Each value as written, and what the file then holds on its line.
TEST(IniStore, StringValuesRoundTripExactly) {
  struct Case {
    std::string value;  // Shift_JIS
    const char* line;
  };
  // A value that a plain line would alter is written as "*" plus the text, with escapes ending in
  // ";": "*A;" for a CRLF pair, separate codes for a lone LF or CR byte, and "*20;" for a blank. A
  // value that is itself "*" must be escaped, because a leading "*" marks the escaped form.
  const Case cases[] = {
      // Plain values are written byte for byte as before.
      {"/home/u/作業/", "DWPath=/home/u/作業/"},
      {"C:\\Program Files\\ブラウザ\\x.exe", "DWPath=C:\\Program Files\\ブラウザ\\x.exe"},
      {"a = b ; c [d]", "DWPath=a = b ; c [d]"},
      {"", "DWPath="},
      // A line break would have made a new section and key.
      {"/x\r\n[Editor]\r\nFontSize=-5", "DWPath=*/x*A;[Editor]*A;FontSize=-5"},
      {"/x\n[Editor]", "DWPath=*/x*F70A;[Editor]"},  // a lone LF byte
      {"/x\r", "DWPath=*/x*F70D;"},
      // Blanks at the ends were trimmed away.
      {"  /x/  ", "DWPath=**20;*20;/x/*20;*20;"},
      {"*", "DWPath=**2A;"},
  };
  // Each value is checked three ways: the stored line, a read from the same store, and a read from
  // a fresh store loaded with the text. The fresh store must also reproduce the text exactly and
  // leave the [Editor] section that follows intact.
  for (const Case& c : cases) {
    IniStore ini;
    ini.SetText("[General]\r\nDWPath=old\r\n[Editor]\r\nFontSize=12\r\n");
    ini.WriteString("General", "DWPath", c.value);
    const std::string text = ini.Text();
    EXPECT_NE(text.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(ini.ReadString("General", "DWPath", "?"), c.value);

    IniStore again;
    again.SetText(text);
    EXPECT_EQ(again.ReadString("General", "DWPath", "?"), c.value) << text;
    EXPECT_EQ(again.ReadInteger("Editor", "FontSize", 0), 12) << text;
    EXPECT_EQ(again.Text(), text);
  }
}

// WriteText stores plain Shift_JIS when the string fits. Otherwise it uses the escaped form with
// hexadecimal code points, including ones beyond 16 bits such as "*1F600;". A value without a
// leading "*" is read as plain Shift_JIS, so a "*" later in it stays literal.
TEST(IniStore, TextValuesOutsideShiftJis) {
  IniStore ini;
  const QString path = testfiles::Q(u"/home/user/caf\u00E9/\u301C/\U0001F600.html");
  ini.WriteText("General", "DWPath", path);
  ini.WriteText("General", "IEPath", testfiles::Q(u"/opt/ブラウザ/x"));
  EXPECT_EQ(ini.Text(),
            "[General]\r\nDWPath=*/home/user/caf*E9;/*301C;/*1F600;.html\r\n"
            "IEPath=/opt/ブラウザ/x\r\n");
  IniStore again;
  again.SetText(ini.Text());
  EXPECT_EQ(again.ReadText("General", "DWPath", QString()), path);
  EXPECT_EQ(again.ReadText("general", "iepath", QString()), testfiles::Q(u"/opt/ブラウザ/x"));
  EXPECT_EQ(again.ReadText("General", "NNPath", QStringLiteral("def")), QStringLiteral("def"));
  // A file of an earlier version: plain Shift_JIS, read as it stands.
  again.SetText("[General]\r\nDWPath=/作業/*.html\r\n");
  EXPECT_EQ(again.ReadText("General", "DWPath", QString()), testfiles::Q(u"/作業/*.html"));
}

}  // namespace
