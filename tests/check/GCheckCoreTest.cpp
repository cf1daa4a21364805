// Golden tests of the checker's scan. This file is compiled as CP932, so
// the Japanese literals are the Shift_JIS bytes that the report holds.
#include "check/GCheckCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "encoding/KanjiConvert.h"

using namespace check;

namespace {

// Builds one line per known element in the "+name&..." form the checker reads. ElementNameOfLine
// takes the name between the leading "+" and the "&", and the rest of the line is kept as is.
std::vector<std::string> Elements() {
  std::vector<std::string> lines;
  for (const char* name : {"html", "head", "title", "body", "p", "br", "img", "a", "meta", "link",
                           "script", "style", "ul", "li", "u", "div", "center", "font"})
    lines.push_back(std::string("+") + name + "&e2N2$s*e*@");
  return lines;
}

// Holds one working-report entry as its kind, text and byte position. The defaulted equality lets
// whole vectors be compared in one expectation.
struct Item {
  int32_t kind;
  std::string text;
  int32_t position;
  bool operator==(const Item&) const = default;
};

// On failure, gtest shows an item as its kind name, its position and its quoted text.
void PrintTo(const Item& i, std::ostream* os) {
  *os << ItemKindName(i.kind) << "@" << i.position << ":" << testing::PrintToString(i.text);
}

std::vector<Item> ItemsOf(const TReport& r) {
  std::vector<Item> v;
  // The report keeps parallel arrays, and only the first Count entries are copied.
  for (int i = 0; i < r.Count; ++i) v.push_back({r.Kinds[i], r.Items[i], r.Positions[i]});
  return v;
}

// Each bit except kAll turns a check off. kAll turns on IndispensableTagCheck, which adds the
// start and title notes and the deprecated-tag notes. Switches of 0 therefore run the bracket,
// unknown-tag and quote checks.
enum Switch : unsigned { kNoBrackets = 1, kAll = 2, kNoUnknown = 4, kNoQuotes = 8 };

struct Case {
  const char* name;
  std::string text;
  unsigned switches;
  std::string report;
  std::vector<Item> items;
  std::string docType;
};

// Fills the checker's input from the switches with the fixed file title "t.html". The element list
// defaults to Elements().
TCheckResult Check(const std::string& text, unsigned switches,
                   std::vector<std::string> elements = Elements()) {
  TCheckInput in;
  in.SourceText = text;
  in.ElementLines = std::move(elements);
  in.FileTitle = "t.html";
  in.ParenthesisCheck = !(switches & kNoBrackets);
  in.IndispensableTagCheck = switches & kAll;
  in.UnknownTagCheck = !(switches & kNoUnknown);
  in.DbQuot = !(switches & kNoQuotes);
  return RunGrammarCheck(in);
}

const std::string kStartNote = "[注意]：一番初めが!DOCTYPEや?xmlで始まっていません\r";
const std::string kNoTitleNote = "[注意]：タイトルが指定されていません\r";
const std::string kHead = "<!DOCTYPE html><title>t</title>";  // 15 + 16 bytes
// The title item's position is one past the "<" of "<title>": the 15-byte declaration plus 1 gives
// 16.
const Item kHeadTitle{ikOther, "題名[t]\r", 16};

// Each case gives the report text, the working report's items and the DOCTYPE text. Report lines
// end in "\r", and most of them end with a byte offset in parentheses. Item texts end in "\r",
// except image and import entries, which sit inside "<" and ">". Unknown-tag offsets point at the
// "<", while title, deprecation and MARQUEE offsets point one past it.
std::vector<Case> Cases() {
  // A comment item longer than 19 bytes is cut to 18 bytes plus "…". Twenty digits keep eighteen
  // and nineteen stay whole. "a" plus ten double-byte characters keeps "a" and eight of them, 17
  // bytes, because the ninth would straddle byte 18. Each image is listed once, and a ":" later in
  // the tag marks it remote. Deprecation notes come in a fixed order, not page order: CENTER at 66
  // comes before FONT at 52.
  return {
      {"Empty", "", 0, "", {}, ""},
      {"EmptyAll", "", kAll, kStartNote + kNoTitleNote, {}, ""},
      {"BracketHint",
       "<p>a > b",
       0,
       "ヒント：タグの括弧の数に注意して下さい｛開始1/終了2｝\r",
       {},
       ""},
      {"BracketHintOff", "<p>a > b", kNoBrackets, "", {}, ""},
      {"ScriptAnyCaseSuppressesHint", "<Script>a>b</sCRIPT>", 0, "", {}, ""},
      {"Html401",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
       0,
       "",
       {},
       "HTML 4.01 Transitional"},
      {"XhtmlStrict",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
       0,
       "",
       {},
       "XHTML 1.0 Strict"},
      {"Html5DoctypeHasNoLabel", "<!DOCTYPE html>", 0, "", {}, ""},
      {"DoctypeWithoutDtdHasNoLabel", "<!DOCTYPE x \"-//EN\">", 0, "", {}, ""},
      {"LaterDoctypeWins",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><!DOCTYPE HTML PUBLIC \"-//W3C//DTD "
       "HTML 4.0//EN\">",
       0,
       "",
       {},
       "HTML 4.0"},
      {"BlankLineBeforeDoctype",
       "\r\n" + kHead,
       kAll,
       kStartNote,
       {{ikOther, "題名[t]\r", 18}},
       ""},
      {"XmlDeclarationStarts",
       "<?xml version=\"1.0\"?><title>t</title>",
       kAll,
       "",
       {{ikOther, "題名[t]\r", 22}},
       ""},
      {"TitleWithAttributes",
       "<title lang=\"ja\">a<!--c--></title>",
       kAll,
       kStartNote,
       {{ikComment, "c\r", 18}},
       ""},
      {"TitleComment",
       "<title>a<!--c--></title>",
       0,
       "[警告]：タイトルにはコメントを書けません。(8)\r",
       {{ikComment, "c\r", 8}, {ikOther, "題名[a<!--c-->]\r", 1}},
       ""},
      {"BrSlashIsUnknown", "<br/>", 0, "[警告]：不明なタグ<br/>が存在します。(0)\r", {}, ""},
      {"BrSpaceSlashIsKnown", "<br />", 0, "", {}, ""},
      {"UnknownUpperEndTag",
       "<P>x</FOO>",
       0,
       "[警告]：不明なタグ</FOO>が存在します。(4)\r",
       {},
       ""},
      {"UnknownOff", "<foo><br/>", kNoUnknown, "", {}, ""},
      {"UnknownJapaneseName", "<p>あ<ア>", 0, "[警告]：不明なタグ<ア>が存在します。(5)\r", {}, ""},
      {"LessThanInText",
       "a < b = c>",
       0,
       "[注意]：属性がダブルクォーテーション””で囲まれていません。(2)\r",
       {},
       ""},
      {"LessThanInTextQuotesOff", "a < b = c>", kNoQuotes, "", {}, ""},
      {"Unquoted",
       "<p align=center>",
       0,
       "[注意]：属性がダブルクォーテーション””で囲まれていません。(0)\r",
       {},
       ""},
      {"UnquotedEqualsLast",
       "<p a=>",
       0,
       "[注意]：属性がダブルクォーテーション””で囲まれていません。(0)\r",
       {},
       ""},
      {"OnlyFirstEqualsTested", "<p a=\"1\" b=2>", 0, "", {}, ""},
      {"UnquotedIgnoredInScript", "<script a=b>x=y</script>", 0, "", {}, ""},
      {"CommentDashes",
       "<!--abc--def-->",
       0,
       "[警告]：コメント内に--を書くのは危険です。(0)\r",
       {{ikComment, "abc\r", 0}},
       ""},
      {"CommentWithSpaces", "<!-- abc -- def -->", 0, "", {{ikComment, " abc \r", 0}}, ""},
      {"CommentNested",
       "<!--a<!--b-->",
       kNoBrackets,
       "[警告]：コメントの入れ子はできません。(0)\r",
       {{ikComment, "a<!\r", 0}, {ikComment, "b\r", 5}},
       ""},
      {"CommentBadClose",
       "<!--x--!>",
       0,
       "[警告]：コメントの閉じは--!>ではなく-->です。(0)\r",
       {{ikComment, "x\r", 0}},
       ""},
      {"CommentWarningsOff",
       "<!--abc--def--><!--a<!--b--><!--x--!>",
       kNoUnknown | kNoBrackets,
       "",
       {{ikComment, "abc\r", 0},
        {ikComment, "a<!\r", 15},
        {ikComment, "b\r", 20},
        {ikComment, "x\r", 28}},
       ""},
      {"CommentWithoutDashes", "<!--abc>", 0, "", {{ikComment, "\r", 0}}, ""},
      {"LongComment",
       "<!--12345678901234567890-->",
       0,
       "",
       {{ikComment, "123456789012345678…\r", 0}},
       ""},
      {"ShortComment",
       "<!--1234567890123456789-->",
       0,
       "",
       {{ikComment, "1234567890123456789\r", 0}},
       ""},
      // 1 + 10 double-byte characters: 18 bytes would split the ninth one.
      {"LongCommentCutAtCharacter",
       "<!--aあいうえおかきくけこ-->",
       0,
       "",
       {{ikComment, "aあいうえおかきく…\r", 0}},
       ""},
      {"NameIdClass",
       "<a name=\"top\" id=\"t1\" class=\"c\">",
       0,
       "",
       {{ikName, "top\r", 0}, {ikId, "t1\r", 0}, {ikClass, "c\r", 0}},
       ""},
      {"IdMatchesLongerAttribute", "<p data-id=\"x\">", 0, "", {{ikId, "x\r", 0}}, ""},
      {"NameInMetaIsNoAnchor", "<meta name=\"a\">", 0, "", {}, ""},
      {"ValueWithoutClosingQuote", "<p id=\"abc>", 0, "", {{ikId, "\r", 0}}, ""},
      {"DuplicateImages",
       "<img src=\"a.gif\"><img src=\"a.gif\"><img src=\"http://x/b.gif\">",
       0,
       "",
       {{ikImage, "<a.gif>", 0}, {ikRemoteImage, "<http://x/b.gif>", 34}},
       ""},
      {"ColonAfterAddressMakesRemote",
       "<img src=\"a.gif\" alt=\"x:y\">",
       0,
       "",
       {{ikRemoteImage, "<a.gif>", 0}},
       ""},
      {"BackgroundImage",
       "<div style=\"background: url(bg.png)\">",
       0,
       "",
       {{ikImage, "<bg.png>", 0}},
       ""},
      {"ScriptImport",
       "<script src=\"a.js\"></script>",
       0,
       "",
       {{ikLink, "ImportJS<a.js>\r", 0}, {ikImport, "<a.js>", 0}},
       ""},
      {"StructureInsideScript",
       "<script>document.write('<a name=\"n\" x=y>')</script>",
       0,
       "",
       {{ikName, "n\r", 24}},
       ""},
      {"MetaCharset",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
       0,
       "",
       {{ikMeta, "Shift_JIS\r", 0}},
       ""},
      {"MetaOthers",
       "<meta name=\"keywords\" content=\"norobot\">"
       "<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">"
       "<meta http-equiv=\"Content-Script-Type\" content=\"text/javascript\">"
       "<meta http-equiv=\"Refresh\" content=\"5\">"
       "<meta http-equiv=\"Page-Enter\" content=\"x\">"
       "<meta http-equiv=\"Page-Exit\" content=\"x\">",
       0,
       "",
       {{ikMeta, "NoRobot\r", 0},
        {ikMeta, "CSS使用\r", 40},
        {ikMeta, "JS使用\r", 97},
        {ikMeta, "Refresh\r", 162},
        {ikMeta, "PageEnter効果\r", 201},
        {ikMeta, "PageExit効果\r", 243}},
       ""},
      {"LinkStylesheet",
       "<link rel=\"stylesheet\" href=\"s.css\">",
       0,
       "",
       {{ikLink, "ImportCSS<s.css>\r", 0}, {ikImport, "<s.css>", 0}},
       ""},
      {"LinkIndex",
       "<link rel=\"index\" href=\"i.html\">",
       0,
       "",
       {{ikLink, "IndexURL<i.html>\r", 0}},
       ""},
      {"LinkHrefNotLast",
       "<link href=\"s.css\" rel=\"stylesheet\">",
       0,
       "",
       {{ikLink, "ImportCSS<s.css\" rel=\"stylesheet>\r", 0},
        {ikImport, "<s.css\" rel=\"stylesheet>", 0}},
       ""},
      // 0x83 0x49 is a katakana whose second byte is "I": folding it would
      // turn "Img" into "img" and invent an image.
      {"SecondBytesNotFolded", "<p \x83\x49mg src=\"a.gif\">", 0, "", {}, ""},
      {"UnderlineAfterList",
       kHead + "<UL><li>x</UL><U>u</U>",
       kAll,
       "[注意]：Uタグは非推奨タグです。スタイルシートを利用して下さい。(46)\r",
       {kHeadTitle},
       ""},
      {"DeprecatedInTableOrder",
       kHead + "<marquee>m</marquee><font>f</font><center>c</center>",
       kAll,
       "[警告]：不明なタグ<marquee>が存在します。(31)\r"
       "[警告]：不明なタグ</marquee>が存在します。(41)\r"
       "[注意]：CENTERタグは非推奨タグです。<DIV align=\"center\">で代用して下さい。(66)\r"
       "[注意]：FONTタグは非推奨タグです。スタイルシートを利用して下さい。(52)\r"
       "[警告]：MARQUEEタグはWAIで使ってはいけないタグに指定されています。(32)\r",
       {kHeadTitle},
       ""},
      {"DeprecatedOnlyWithAll", kHead + "<center>c</center>", 0, "", {kHeadTitle}, ""},
      {"LineOrder",
       "<p>>\r\n<br/><title><!--x--></title>",
       kAll,
       "ヒント：タグの括弧の数に注意して下さい｛開始5/終了6｝\r" + kStartNote +
           "[警告]：不明なタグ<br/"
           ">が存在します。(6)\r[警告]：タイトルにはコメントを書けません。(18)\r",
       {{ikComment, "x\r", 18}, {ikOther, "題名[<!--x-->]\r", 12}},
       ""},
  };
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class GoldenTest : public testing::TestWithParam<Case> {};

TEST_P(GoldenTest, ReportItemsAndDocType) {
  const Case& c = GetParam();
  // Every golden case runs with the default element list.
  TCheckResult r = Check(c.text, c.switches);
  EXPECT_EQ(r.ReportText, c.report);
  EXPECT_EQ(ItemsOf(r.WorkingReport), c.items);
  EXPECT_EQ(r.DocTypeText, c.docType);
}

// Each case is named by its name field, so those names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Check, GoldenTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.name);
                         });

TEST(CheckCore, SignatureIsTitleAndItemTexts) {
  TCheckResult r = Check("<p id=\"a\"><title>T</title>", 0);
  // The signature is the file title in brackets, then each item's text with its "\r". Positions
  // are not part of it.
  EXPECT_EQ(r.Signature, "[t.html]\ra\r題名[T]\r");
  // Positions do not enter it.
  EXPECT_EQ(Check("\r\n\r\n<p  id=\"a\"><title>T</title>", 0).Signature, r.Signature);
  // Only the file title differs from the first check, and that alone changes the signature.
  TCheckInput in;
  in.SourceText = "<p id=\"a\"><title>T</title>";
  in.FileTitle = "other.html";
  EXPECT_NE(RunGrammarCheck(in).Signature, r.Signature);
}

TEST(CheckCore, ReportStopsAtCapacity) {
  std::string page = "<title>T</title>";
  // Four hundred ids fill the report before the title item could be added.
  for (int i = 0; i < 400; ++i) page += "<p id=\"i" + std::to_string(i) + "\">";
  TCheckResult r = Check(page, 0);
  const TReport& rep = r.WorkingReport;
  // The report stops at its capacity and drops what comes after. The title item is added after the
  // tag scan, so it is among those dropped.
  ASSERT_EQ(rep.Count, TReport::kCapacity);
  EXPECT_EQ(rep.Items[0], "i0\r");
  EXPECT_EQ(rep.Items[300], "i300\r");
  EXPECT_EQ(rep.Kinds[300], ikId);
  // The title comes last and no longer fits.
  for (int i = 0; i < rep.Count; ++i) EXPECT_NE(rep.Kinds[i], ikOther);
  // The report lines are not limited.
  EXPECT_EQ(r.ReportText, "");
}

TEST(CheckCore, PairCutByCapacityKeepsFirstHalf) {
  std::string page;
  for (int i = 0; i < 300; ++i) page += "<p id=\"i" + std::to_string(i) + "\">";
  // Three hundred ids leave the script's link and import items at the boundary, and only the first
  // of the pair is kept.
  page += "<script src=\"a.js\"></script>";
  const TReport rep = Check(page, 0).WorkingReport;
  ASSERT_EQ(rep.Count, TReport::kCapacity);
  EXPECT_EQ(rep.Items[300], "ImportJS<a.js>\r");
}

TEST(CheckCore, ElementNamesFromLines) {
  EXPECT_EQ(ElementNameOfLine("+br&e2N2i1$s*@"), "br");
  // A line yields a name only with both the leading "+" and an "&" after the name.
  EXPECT_EQ(ElementNameOfLine("+br"), "");
  EXPECT_EQ(ElementNameOfLine("&x"), "");
  // Unknown when the list is empty; a name in the list is known exactly.
  EXPECT_EQ(Check("<p>", 0, {}).ReportText, "[警告]：不明なタグ<p>が存在します。(0)\r");
  EXPECT_EQ(Check("<p>", 0, {"+p&_$s*e*@"}).ReportText, "");
}

// '@' and '`' differ only in bit 0x20, and so do '[' and '{'. Folding by flipping that bit on
// every byte would make them equal, which the third case rules out. A longer tag, or one with an
// extra trailing letter, must not match a shorter entry.
TEST(CheckCore, NamesFoldOnlyAsciiLetters) {
  // The bytes around 'A'..'Z' ('@', '[', '`', '{') must stay as they are.
  const std::vector<std::string> elements = {"+ab@[`{cd&_$s*e*@", "+abcdefgh&_$s*e*@",
                                             "+xy&_$s*e*@"};
  struct {
    const char* tag;
    bool known;
  } cases[] = {{"<AB@[`{CD>", true},  {"<aB@[`{cD x=\"1\">", true}, {"<Ab`{@[cd>", false},
               {"<ABCDEFGH>", true},  {"<ABCDEFGHI>", false},       {"<XY>", true},
               {"<ab@[`{cdX>", false}};
  for (const auto& c : cases)
    EXPECT_EQ(Check(c.tag, 0, elements).ReportText.empty(), c.known) << c.tag;
}

TEST(CheckCore, StrayLessThansStayLinearInOutput) {
  // Every "<" starts a tag that runs to the one ">" at the end; the shown
  // names stop at the next "<" so the report grows with the text only, and
  // it stops at the message limit.
  std::string page(20000, '<');
  page += "x>";
  TCheckResult r = Check(page, kNoBrackets);
  // The bound allows at most 64 report bytes per page byte, so a report that grew faster than the
  // text would fail here.
  EXPECT_LT(r.ReportText.size(), page.size() * 64);
  const auto lines = SplitReportLines(r.ReportText);
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines[9999], "[警告]：不明なタグ<>が存在します。(9999)");
  EXPECT_EQ(lines.back(),
            "[注意]：メッセージが多すぎるため、10000件で打ち切りました。ほかに10000件あります。");
}

// The bracket hint counts every "<" and ">" of a long text: counts past 255
// in each byte lane (the fast counter sums its lanes in batches), the same
// lane in every block, both brackets, and a tail shorter than a block.
TEST(CheckCore, BracketHintCountsLongTexts) {
  auto repeat = [](const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
  };
  // Each piece is 16 bytes, so a repeated piece puts its "<" or ">" at the same offset of every
  // 16-byte block. The hint appears only when the counts differ, which is why the "both" case adds
  // one "<" (4801 against 4800). 256 × 16 + 15 is 256 full blocks followed by a 15-byte tail.
  struct {
    const char* name;
    std::string text;
    long long open, close;
  } cases[] = {
      {"4096 <", std::string(4096, '<'), 4096, 0},
      {"4096 >", std::string(4096, '>'), 0, 4096},
      {"< at one offset of each block", repeat("abcdefghij<lmno ", 1000), 1000, 0},
      {"> at the block's last byte", repeat("abcdefghijklmno>", 4097) + "<", 1, 4097},
      {"both, in every lane", repeat("<<<<<<<<>>>>>>>>", 600) + "<", 4801, 4800},
      {"one block past 255", std::string(256 * 16 + 15, '<'), 256 * 16 + 15, 0},
      {"tail only", std::string(15, '<'), 15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With unknown-tag lines off, the hint is the first line. An empty report compares an empty
    // string, so a missing hint fails as a mismatch.
    const auto lines = SplitReportLines(Check(c.text, kNoUnknown).ReportText);
    EXPECT_EQ(lines.empty() ? std::string() : lines[0], "ヒント：タグの括弧の数に注意して下さい｛開始" + std::to_string(c.open) +
                            "/終了" + std::to_string(c.close) + "｝");
  }
}

// The limit counts the lines in report order, the start notes and the
// bracket hint first, whichever order the steps ran in.
TEST(CheckCore, MessageLimitKeepsTheFirstLines) {
  // The limit is 10000, as the closing line's text shows.
  constexpr size_t kLimit = TGrammarChecker::kMessageLimit;
  struct {
    size_t tags;
    unsigned switches;
    size_t head;  // lines before the tag lines
  } cases[] = {{kLimit - 1, 0, 0},    {kLimit, 0, 0},        {kLimit + 1, 0, 0},
               {kLimit - 3, kAll, 2}, {kLimit - 2, kAll, 2}, {kLimit, kAll, 2},
               {3 * kLimit, kAll, 2}, {kLimit + 5, kAll, 2}};
  // With kAll the page starts without a declaration and carries "<center>" and one stray ">". So
  // the bracket hint and the start note come before the tag lines, and the deprecation note comes
  // after them. For kLimit - 3 that is 2 + 9997 + 1 = 10000 lines, all shown. For kLimit - 2 it is
  // 10001, so 10000 lines are shown and the closing line counts 1 more.
  for (const auto& c : cases) {
    std::string page;
    for (size_t i = 0; i < c.tags; ++i) page += "<q>";
    // The title keeps the no-title note out. Without kAll, "<center>" adds no note.
    page += "<title>x</title><center>";
    // The extra ">" makes the bracket counts differ.
    if (c.switches & kAll) page += ">";  // a bracket hint
    const TCheckResult r = Check(page, c.switches);
    const auto lines = SplitReportLines(r.ReportText);
    // Tag lines, then the deprecation note.
    const size_t found = c.head + c.tags + ((c.switches & kAll) ? 1 : 0);
    SCOPED_TRACE(testing::Message() << c.tags << " tags, switches " << c.switches);
    if (found <= kLimit) {
      ASSERT_EQ(lines.size(), found);
    } else {
      ASSERT_EQ(lines.size(), kLimit + 1);
      EXPECT_EQ(lines.back(), "[注意]：メッセージが多すぎるため、10000件で打ち切りました。ほかに" +
                                  std::to_string(found - kLimit) + "件あります。");
    }
    if (c.head) {
      EXPECT_EQ(lines[0].substr(0, 8), "ヒント：");
    }
    EXPECT_EQ(lines[c.head], "[警告]：不明なタグ<q>が存在します。(0)");

    // The steps one by one give the same report.
    TCheckInput in;
    in.SourceText = page;
    in.ElementLines = Elements();
    in.FileTitle = "t.html";
    in.IndispensableTagCheck = c.switches & kAll;
    // The same checks run one call at a time, with CloseReport last, and must give the same lines
    // and the same cut.
    TGrammarChecker steps(in);
    steps.CheckBrackets();
    if (c.switches & kAll) steps.CheckDocumentStart();
    steps.ScanTags();
    steps.CheckTitleAndDeprecated();
    steps.CloseReport();
    EXPECT_EQ(steps.ReportText(), r.ReportText);
  }
}

std::string ReadFile(const std::string& path) {
  // Reading in binary keeps the CR LF bytes. A file that cannot be opened gives an empty string,
  // which the callers' checks catch.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The element lines of the shipped ElementList.dat.
std::vector<std::string> ShippedElements() {
  // TAVIX_DATA_DIR names the data folder, and the working directory is used when it is unset.
  const char* dir = std::getenv("TAVIX_DATA_DIR");
  std::istringstream in(ReadFile(std::string(dir ? dir : ".") + "/ElementList.dat"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.find('+') != std::string::npos) lines.push_back(line.substr(0, line.find('\r')));
  return lines;
}

// A careful page of today's HTML (semantic elements, picture, video and
// track, details, template, dialog, the new input types, aria-* and data-*,
// module scripts, custom elements, inline SVG and MathML, tags broken over
// lines) checks clean with the shipped element data, every switch on.
TEST(CheckCore, ModernPageChecksClean) {
  const char* dir = std::getenv("TAVIX_TEST_DATA");
  std::string page = ReadFile(std::string(dir ? dir : "tests/data") + "/modern-page.html");
  ASSERT_FALSE(page.empty());
  // Starting at -1 makes the assertion prove that NormalizeText wrote the count.
  int replaced = -1;
  NormalizeText(page, &replaced);  // the fixture is UTF-8, as an editor saves it
  ASSERT_EQ(replaced, 0);
  const std::vector<std::string> elements = ShippedElements();
  // More than 200 lines guards against reading a short or wrong data file.
  ASSERT_GT(elements.size(), 200u);
  const TCheckResult r = Check(page, kAll, elements);
  EXPECT_EQ(r.ReportText, "");
  EXPECT_EQ(r.DocTypeText, "");
  // This shows the scan did walk the page and collect items.
  EXPECT_GT(r.WorkingReport.Count, 10);
}

// Names end at any white space; a hyphen makes a custom element.
TEST(CheckCore, FormatterTagsAndCustomElements) {
  // CR LF, tab and form feed each end a name, so "<img\r\n src" is the img element. A hyphenated
  // name passes as a custom element when it starts with a letter, but "<1-x>" and "<-x>" do not.
  // The name shown in a report also stops at white space, as "<bogus>" shows.
  struct {
    const char* text;
    const char* report;
  } cases[] = {
      {"<img\r\n src=\"a.png\">", ""},
      {"<div\tid=\"d\">", ""},
      {"<p\fclass=\"x\">", ""},
      {"<br\r\n/>", ""},
      {"<product-card>x</product-card>", ""},
      {"<My-Widget/>", ""},
      {"<1-x>", "[警告]：不明なタグ<1-x>が存在します。(0)\r"},
      {"<-x>", "[警告]：不明なタグ<-x>が存在します。(0)\r"},
      {"<bogus\tid=\"d\">", "[警告]：不明なタグ<bogus>が存在します。(0)\r"},
      // A comment's inner text also ends at white space: no "--" warning.
      {"<!--\r\na--b\r\n-->", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.text, 0).ReportText, c.report) << c.text;
}

TEST(CheckCore, OffsetsCountDoubleByteCharactersAndCrLf) {
  // "あ" and "い" are two bytes each in Shift_JIS and CR LF counts as two, so "<p" starts at byte 6.
  TCheckResult r = Check("あい\r\n<p id=\"日本\">", 0);
  EXPECT_EQ(ItemsOf(r.WorkingReport), (std::vector<Item>{{ikId, "日本\r", 6}}));
}

TEST(CheckCore, DocTypeLabel) {
  // An empty DOCTYPE text gives the no-declaration label, and any other text is shown as it is.
  EXPECT_EQ(DocTypeLabelFor(""), "DOCTYPE宣言なし");
  EXPECT_EQ(DocTypeLabelFor("HTML 4.01"), "HTML 4.01");
}

// The status bar's label for each kind of declaration a page starts with:
// today's "<!DOCTYPE html>" in any case and spacing is named, not reported
// missing; a version's DTD names the version; anything else stays unnamed.
TEST(CheckCore, DocTypeLabelOfPages) {
  // The later declaration wins: 4.01 followed by html gives Living Standard, and html followed by
  // svg gives no label. A SYSTEM id other than about:legacy-compat, or a name such as htmlx, gets
  // no name.
  const struct {
    std::string text;
    std::string label;
  } cases[] = {
      {"<!DOCTYPE html>\r\n<p>", "HTML Living Standard"},
      {"<!doctype html><p>", "HTML Living Standard"},
      {"<!DOCTYPE  HTML >", "HTML Living Standard"},
      {"<!DOCTYPE\r\nhtml>", "HTML Living Standard"},
      {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", "HTML Living Standard"},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", "HTML 4.01"},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x.dtd\">",
       "XHTML 1.0 Strict"},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<!DOCTYPE html>",
       "HTML Living Standard"},
      {"<!DOCTYPE html>\r\n<!DOCTYPE svg>", "DOCTYPE宣言なし"},
      {"<!DOCTYPE htmlx>", "DOCTYPE宣言なし"},
      {"<!DOCTYPE html SYSTEM \"other.dtd\">", "DOCTYPE宣言なし"},
      {"<!DOCTYPE>", "DOCTYPE宣言なし"},
      {"<html><p>html</p>", "DOCTYPE宣言なし"},
      {"", "DOCTYPE宣言なし"},
  };
  for (const auto& c : cases) {
    const TCheckResult r = Check(c.text, 0);
    EXPECT_EQ(DocTypeLabelFor(r.DocTypeText, r.HtmlDocType), c.label) << c.text;
  }
}

TEST(CheckCore, SplitReportLines) {
  // The text is split at "\r". A final "\r" leaves no empty last line, but two in a row leave an
  // empty one between them.
  EXPECT_EQ(SplitReportLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitReportLines("a\rb\r"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitReportLines("a\r\rb"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(CheckCore, AnchorNames) {
  const TReport rep =
      Check("<a name=\"top\"><p id=\"x\"><a name=\"Sec\"><meta name=\"m\"><a name=\"\">", 0)
          .WorkingReport;
  TDocumentInfo info;
  // CollectAnchors keeps only the names of a elements, so ids and meta names are skipped. Every
  // name and every position ends in "\r", which leaves an empty entry for the empty name.
  // Positions are the byte offsets of the a tags: 0, then 14 + 10 = 24, then 24 + 14 + 15 = 53.
  CollectAnchors(rep, info);
  EXPECT_EQ(info.AnchorNames, "top\rSec\r\r");
  EXPECT_EQ(info.AnchorPositions, "0\r24\r53\r");
  struct {
    const char* name;
    bool isNew;
  } cases[] = {{"top", false}, {"Sec", false}, {"sec", true}, {"to", true},
               {"x", true},    {"m", true},    {"", false}};
  // Whole names are matched with case kept, so "sec" and "to" are new. "x" and "m" are new too,
  // because ids and meta names are not anchors. "" is taken because the page has an empty anchor
  // name.
  for (const auto& c : cases) EXPECT_EQ(IsNewAnchorName(info, c.name), c.isNew) << c.name;
  // With no collected names, any name is new, even an empty one.
  EXPECT_TRUE(IsNewAnchorName(TDocumentInfo{}, "top"));
  EXPECT_TRUE(IsNewAnchorName(TDocumentInfo{}, ""));
}

}  // namespace
