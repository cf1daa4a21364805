// The page's own charset statement: found where a browser reads it.
#include "encoding/CharsetDecl.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/KanjiCode.h"

namespace {

// One page and the charset value it should yield; the name also becomes the test's suffix.
struct FindCase {
  const char* name;
  std::string text;  // Shift_JIS (literals are compiled as CP932)
  std::string value;  // empty: none found
};

class FindCharsetDeclTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindCharsetDeclTest, FindsTheValueAndItsPlace) {
  const FindCase& c = GetParam();
  // FindCharsetDecl returns an optional-like result holding the value and where it sits in the
  // text.
  const auto d = enc::FindCharsetDecl(c.text);
  if (c.value.empty()) {
    // googletest evaluates the streamed message only when the check fails, so d->value is read
    // only when d actually holds a result.
    EXPECT_FALSE(d) << d->value;
    return;
  }
  // ASSERT ends the test here, so the dereferences below never run on an empty result.
  ASSERT_TRUE(d);
  EXPECT_EQ(d->value, c.value);
  // The span must cover exactly the value inside the original text, so surrounding quotes and
  // spaces stay outside pos and length.
  EXPECT_EQ(c.text.substr(d->pos, d->length), c.value);
}

// The lambda names each instance after FindCase::name, so those names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pages, FindCharsetDeclTest,
    testing::Values(
        FindCase{"html5", "<html><head><meta charset=\"Shift_JIS\"><title>日本</title>",
                 "Shift_JIS"},
        FindCase{"unquoted", "<META CHARSET=euc-jp>", "euc-jp"},
        FindCase{"singleQuotes", "<meta charset = 'UTF-8' />", "UTF-8"},
        FindCase{"httpEquiv",
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\">",
                 "x-sjis"},
        FindCase{"httpEquivUpper",
                 "<meta content=\"text/html;CHARSET=ISO-2022-JP\" http-equiv=\"content-type\">",
                 "ISO-2022-JP"},
        FindCase{"secondMetaHasIt",
                 "<meta name=\"author\" content=\"表\"><meta charset=\"utf-8\">", "utf-8"},
        FindCase{"insideCommentSkipped",
                 "<!-- <meta charset=\"EUC-JP\"> --><meta charset=\"Shift_JIS\">", "Shift_JIS"},
        FindCase{"notMeta", "<p>charset=utf-8</p><metadata charset=utf-8>", ""},
        FindCase{"otherWord", "<meta data-charset=\"utf-8\">", ""},
        FindCase{"noValue", "<meta charset=\"\">", ""},
        // 83 63 is one character: its "c" starts no word.
        FindCase{"afterDoubleByte", "<meta name=\"\x83" "charset=sjis\">", ""},
        FindCase{"none", "<html><body>日本</body></html>", "" }),
    [](const testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

TEST(CharsetCodeTest, KnownLabelsAnyCase) {
  struct {
    const char* label;
    int code;
  } cases[] = {{"Shift_JIS", kcSJIS}, {"SJIS", kcSJIS},      {"windows-31j", kcSJIS},
               {"x-sjis", kcSJIS},    {"EUC-JP", kcEUC},     {"x-euc-jp", kcEUC},
               {"iso-2022-jp", kcJIS}, {"UTF-8", kcUTF8},    {"utf8", kcUTF8},
               {"iso-8859-1", 0},     {"", 0},               {"utf-16", 0}};
  // Labels match in any letter case; an empty or unknown label, including iso-8859-1 and utf-16,
  // gives 0.
  for (const auto& c : cases) EXPECT_EQ(enc::CharsetCode(c.label), c.code) << c.label;
}

TEST(CharsetCodeTest, NamesReadBackAsTheirCode) {
  // Each of the four codes must give a name that CharsetCode maps back to the same code; kcBinary
  // has an empty name.
  for (int code : {kcSJIS, kcEUC, kcJIS, kcUTF8})
    EXPECT_EQ(enc::CharsetCode(enc::CharsetName(code)), code);
  EXPECT_EQ(enc::CharsetName(kcBinary), "");
}

}  // namespace
