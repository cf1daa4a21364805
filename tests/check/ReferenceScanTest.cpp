// Differential test: the linear-time scan against a literal, slow
// transcription of the checker's rules (copies of the rest of the text at
// every "<", whole-text folding, 1-based Pos/Copy), on random pages built
// from fragments that hit every rule, overlapping tags and double-byte
// characters whose second bytes look like ASCII.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/GCheckCore.h"
#include "encoding/AsciiText.h"

using namespace check;

namespace {

// 1-based position of needle in hay, 0 when absent.
long long Pos(std::string_view needle, std::string_view hay) {
  size_t p = hay.find(needle);
  return p == std::string_view::npos ? 0 : static_cast<long long>(p) + 1;
}

// Pascal Copy: count bytes from the 1-based index; empty when out of range.
std::string Copy(std::string_view s, long long index, long long count) {
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<long long>(s.size())) return {};
  return std::string(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

bool Has(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

struct RefResult {
  std::string report;
  TReport items;
  std::string docType;
};

std::string PrefixAtBoundary(std::string_view s, size_t max) {
  size_t cut = 0;
  while (cut < s.size()) {
    size_t w = (IsLeadByte(s[cut]) && cut + 1 < s.size() && IsTrailByte(s[cut + 1])) ? 2 : 1;
    if (cut + w > max) break;
    cut += w;
  }
  return std::string(s.substr(0, cut));
}

RefResult Reference(const std::string& text, const std::vector<std::string>& elements,
                    bool brackets, bool all, bool unknown, bool quotes) {
  RefResult r;
  // U is the upper-cased text used for every whole-text search; the title and deprecated-tag
  // positions found in U are later used to copy from or report against the original text.
  const std::string U = AsciiUpper(text);
  // Every report line ends with a carriage return alone, so ReportText has to match these
  // separators byte for byte.
  auto line = [&](const std::string& s) { r.report += s + "\r"; };
  // Messages passed here end with an open parenthesis, and this closes it after the number, for
  // example "...(12)".
  auto placed = [&](const std::string& s, long long p) { line(s + std::to_string(p) + ")"); };
  auto add = [&](std::string t, int32_t k, long long p) {
    r.items.Add(std::move(t), k, static_cast<int32_t>(p));
  };

  // The bracket count is skipped whenever "<SCRIPT" appears in any case. Otherwise every '<' and
  // '>' byte in the text is counted, including those inside comments, attribute values and second
  // bytes of double-byte characters.
  if (brackets && !Has(U, "<SCRIPT")) {
    long long o = 0, c = 0;
    for (char ch : text) o += ch == '<', c += ch == '>';
    if (o != c)
      line("ヒント：タグの括弧の数に注意して下さい｛開始" + std::to_string(o) + "/終了" +
           std::to_string(c) + "｝");
  }
  if (all) {
    // The DOCTYPE test ignores case through U, while "<?xml" must match exactly in the original
    // text.
    if (Copy(U, 1, 9) != "<!DOCTYPE" && Copy(text, 1, 5) != "<?xml")
      line("[注意]：一番初めが!DOCTYPEや?xmlで始まっていません");
    if (!Has(U, "<TITLE")) line("[注意]：タイトルが指定されていません");
  }

  std::vector<std::string> known;
  // The known name is the part of each element line from byte 2 up to the first "&". For
  // "+img&_$s*@" that gives Copy(l, 2, 3), which is "img". For "+bad" there is no "&", so Pos is
  // 0, the count is -2 and the name is empty.
  for (const auto& l : elements) known.push_back(Copy(l, 2, Pos("&", l) - 2));

  std::string rest = text;
  long long offset = 0;
  bool inScript = false, inComment = false, exempt = false;
  // Each pass drops everything up to and including the next "<". offset keeps the 1-based position
  // of that "<" in the whole text, so the work is quadratic by design.
  while (Has(rest, "<")) {
    const long long p = Pos("<", rest);
    offset += p;
    rest = rest.substr(static_cast<size_t>(p));
    // With no ">" left, Pos returns 0 and the tag below becomes empty. The flag then spares that
    // empty name from the unknown-tag warning.
    if (!Has(rest, ">")) exempt = true;
    // The tag runs to the next ">" even past another "<", so overlapping tags such as "<a<b>"
    // yield the tag "a<b".
    const std::string tag = Copy(rest, 1, Pos(">", rest) - 1);
    // The name ends at the first white space.
    const size_t blank = tag.find_first_of(" \t\r\n\f");
    std::string name = blank == std::string::npos ? tag : tag.substr(0, blank);
    const std::string orig = name;
    name = AsciiLower(name);
    // These flags are set from the lower-cased name before the slash is stripped. Because of that,
    // "/script" clears inScript rather than setting it.
    if (name == "script" || name == "style") inScript = true;
    if (name.starts_with("!--")) inComment = true;
    if (name.starts_with("?xml")) exempt = true;
    if (name == "!doctype") exempt = true;
    if (name == "/style" || name == "/script") inScript = false;
    // Any slash anywhere in the name drops its first byte. So "/p" becomes "p", but "br/" becomes
    // "r/".
    if (Has(name, "/")) name = name.substr(1);
    if (inComment) exempt = true;
    if (name == "!doctype") {
      // For the fragment with "-//W3C//DTD HTML 4.01//EN", d points at "DTD " and e at the first
      // "//EN", which gives "HTML 4.01". In "!DOCTYPE x//EN DTD y", e is less than d, the count is
      // negative and the result is empty.
      const long long d = Pos("DTD ", tag), e = Pos("//EN", tag);
      r.docType = (d > 0 && e > 0) ? Copy(tag, d + 4, e - d - 4) : "";
    }
    // at is the 0-based position of the "<". For "ab<p>", offset is 3 and at is 2.
    const long long at = offset - 1;
    if (quotes && !inScript && Has(tag, "=")) {
      // Only the first "=" in the tag is checked, so a later unquoted attribute goes unreported.
      const long long q = Pos("=", tag);
      if (Copy(tag, q + 1, 1) != "\"")
        placed("[注意]：属性がダブルクォーテーション””で囲まれていません。(", at);
    }
    const std::string low = AsciiLower(tag);
    auto after = [&](std::string_view marker) {
      // The marker is found in the lower-cased tag, but the bytes after it are taken from the
      // original-case tag up to its end. A count of 1 << 30 simply means "the rest".
      return Copy(tag, Pos(marker, low) + marker.size(), 1 << 30);
    };
    auto upTo = [&](const std::string& s, std::string_view end) {
      return Copy(s, 1, Pos(end, s) - 1);
    };
    auto image = [&](const std::string& R, std::string_view end) {
      // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "<" + s.
      std::string item = "<";
      item += upTo(R, end);
      item += '>';
      // An image already present, matched on its exact "<...>" text, is not added a second time.
      for (int i = 0; i < r.items.Count; ++i)
        if (r.items.Items[i] == item) return;
      // R is the whole remainder of the tag, so a ":" anywhere after src=", even outside the
      // quotes, marks the image as remote.
      add(item, Has(R, ":") ? ikRemoteImage : ikImage, at);
    };
    if (Has(low, "name=\"") && !Has(low, "meta"))
      add(upTo(after("name=\""), "\"") + "\r", ikName, at);
    if (Has(low, "id=\"")) add(upTo(after("id=\""), "\"") + "\r", ikId, at);
    if (Has(low, "class=\"")) add(upTo(after("class=\""), "\"") + "\r", ikClass, at);
    if (Has(low, "!--")) {
      const std::string R = after("!--");
      const long long d = Pos("--", R);
      // d is the 1-based position of "--" after "!--". For "<!--0123456789abcdefghij-->", d is 21,
      // so the text is cut to 18 bytes without splitting a two-byte pair, and "…" is appended.
      // With no closing "--", d is 0 and the text is empty.
      add((d >= 21 ? PrefixAtBoundary(R, 18) + "…" : Copy(R, 1, d - 1)) + "\r", ikComment, at);
    }
    if (Has(low, "img") && Has(low, "src=\"")) image(after("src=\""), "\"");
    if (Has(low, "style") && Has(low, "background") && Has(low, "url(")) image(after("url("), ")");
    if (Has(low, "script") && Has(low, "src=\"")) {
      const std::string a = upTo(after("src=\""), "\"");
      add("ImportJS<" + a + ">\r", ikLink, at);
      add("<" + a + ">", ikImport, at);
    }
    if (Has(low, "meta")) {
      if (Has(low, "name=\"keywords\"") && Has(low, "content=\"norobot\""))
        add("NoRobot\r", ikMeta, at);
      if (Has(low, "http-equiv=\"content-type\"") && Has(low, "charset=")) {
        const std::string cs = after("charset=");
        // The last byte, taken to be the closing quote, is dropped: 'Shift_JIS"' gives
        // "Shift_JIS".
        add(Copy(cs, 1, static_cast<long long>(cs.size()) - 1) + "\r", ikMeta, at);
      }
      if (Has(low, "http-equiv=\"content-style-type\"") && Has(low, "content=\"text/css\""))
        add("CSS使用\r", ikMeta, at);
      if (Has(low, "http-equiv=\"content-script-type\"") && Has(low, "content=\"text/javascript\""))
        add("JS使用\r", ikMeta, at);
      if (Has(low, "http-equiv=\"refresh\"")) add("Refresh\r", ikMeta, at);
      if (Has(low, "http-equiv=\"page-enter\"")) add("PageEnter効果\r", ikMeta, at);
      if (Has(low, "http-equiv=\"page-exit\"")) add("PageExit効果\r", ikMeta, at);
    }
    if (Has(low, "link") && Has(low, "href=")) {
      // Adding 6 skips "href=" and one more byte, and A drops the last byte. HREF="i.html"
      // therefore gives "i.html".
      const std::string R = Copy(tag, Pos("href=", low) + 6, 1 << 30);
      const std::string A = Copy(R, 1, static_cast<long long>(R.size()) - 1);
      if (Has(low, "rel=\"index\"")) add("IndexURL<" + A + ">\r", ikLink, at);
      if (Has(low, "rel=\"stylesheet\"")) {
        add("ImportCSS<" + A + ">\r", ikLink, at);
        add("<" + A + ">", ikImport, at);
      }
    }
    // Inside script or style, this continue also skips the exempt reset and the inComment handling
    // below, so both flags carry over into the next tag.
    if (!unknown || inScript) continue;
    bool isKnown = false;
    for (const auto& k : known) isKnown = isKnown || k == name;
    // A custom element: a letter first and a hyphen.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z' && Has(name, "-")) isKnown = true;
    // The exemption covers only this one tag and is used up here.
    if (exempt) exempt = false, isKnown = true;
    // The shown name stops at a "<" inside it.
    if (!isKnown && !orig.empty())
      placed("[警告]：不明なタグ<" + (Has(orig, "<") ? upTo(orig, "<") : orig) + ">が存在します。(",
             at);
    if (inComment) {
      inComment = false;
      // Bytes 4 through size-2 of orig are kept. For "!--a--b--" (size 9), Copy(orig, 4, 4) gives
      // "a--b", which triggers the warning. orig stops at the first blank, so "!-- x -- y --"
      // leaves only "!--" and no warning.
      const std::string inner = Copy(orig, 4, static_cast<long long>(orig.size()) - 5);
      if (Has(inner, "--")) {
        if (!Has(inner, "<!--"))
          placed("[警告]：コメント内に--を書くのは危険です。(", at);
        else
          placed("[警告]：コメントの入れ子はできません。(", at);
      }
      if (Has(orig, "--!")) placed("[警告]：コメントの閉じは--!>ではなく-->です。(", at);
    }
  }

  // Only the first "<TITLE>" and the first "</TITLE>" count, in any case. The title needs the
  // opening tag strictly before the closing one, and s + 7 skips "<TITLE>".
  const long long s = Pos("<TITLE>", U), e = Pos("</TITLE>", U);
  std::string title;
  if (s > 0 && e > 0 && s < e) title = Copy(text, s + 7, e - s - 7);
  if (Has(title, "<!--"))
    placed("[警告]：タイトルにはコメントを書けません。(", s + Pos("<!--", title) + 5);
  if (all) {
    const std::pair<const char*, const char*> rows[] = {
        {"<CENTER",
         "[注意]：CENTERタグは非推奨タグです。<DIV align=\"center\">で代用して下さい。("},
        {"<DIR", "[注意]：DIRタグは非推奨タグです。<UL>で代用して下さい。("},
        {"<MENU", "[注意]：MENUタグは非推奨タグです。<UL>で代用して下さい。("},
        {"<ISINDEX", "[注意]：ISINDEXタグは非推奨タグです。<INPUT>で代用して下さい。("},
        {"<XMP", "[注意]：XMPタグは非推奨タグです。<PRE>で代用して下さい。("},
        {"<APPLET", "[注意]：APPLETタグは非推奨タグです。<OBJECT>で代用して下さい。("},
        {"<FONT", "[注意]：FONTタグは非推奨タグです。スタイルシートを利用して下さい。("},
        {"<U>", "[注意]：Uタグは非推奨タグです。スタイルシートを利用して下さい。("},
        {"<BLINK", "[警告]：BLINKタグはWAIで使ってはいけないタグに指定されています。("},
        {"<MARQUEE", "[警告]：MARQUEEタグはWAIで使ってはいけないタグに指定されています。("},
    };
    // Each marker is reported at most once, at the 1-based position of its first upper-cased
    // occurrence.
    for (const auto& [marker, message] : rows)
      if (Has(U, marker)) placed(message, Pos(marker, U));
  }
  // The title item is added after all tag items, at the 1-based position of "<TITLE>".
  if (!title.empty()) add("題名[" + title + "]\r", ikOther, s);
  return r;
}

// Each fragment targets one rule or edge case: mixed case, tags split by line breaks, tabs or form
// feeds, stray brackets, custom elements, and raw bytes that are glued to ASCII letters.
const char* const kFragments[] = {
    "<p>",
    "<P class=\"a\">",
    "<p CLASS=\"b\" id=\"i\">",
    "<img src=\"x.gif\">",
    "<IMG SRC=\"http://y/z.png\">",
    "<img alt=\"a:b\" src=\"x.gif\">",
    "<!--c-->",
    "<!--a--b-->",
    "<!-- x -- y -->",
    "<!--a<!--b-->",
    "<!--x--!>",
    "<!--0123456789abcdefghij-->",
    "<!--あいうえおかきくけこさ-->",
    "<script>",
    "</script>",
    "<SCRIPT src=\"j.js\">",
    "<style>",
    "</STYLE>",
    "<a name=\"n\">",
    "<A NAME=\"N2\" href=x>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
    "<meta name=\"keywords\" content=\"norobot\">",
    "<META HTTP-EQUIV=\"Refresh\">",
    "<meta http-equiv=\"page-enter\"><meta http-equiv=\"page-exit\">",
    "<meta http-equiv=\"content-style-type\" content=\"text/css\">",
    "<meta http-equiv=\"content-script-type\" content=\"text/javascript\">",
    "<link rel=\"stylesheet\" href=\"s.css\">",
    "<LINK REL=\"index\" HREF=\"i.html\">",
    "<link href=\"a\" rel=\"stylesheet\">",
    "<title>",
    "</title>",
    "<TITLE>",
    "</TITLE>",
    "<title lang=\"ja\">",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">",
    "<!doctype html>",
    "<!DOCTYPE x//EN DTD y>",
    "<br/>",
    "<br />",
    "<foo>",
    "</FOO>",
    " < ",
    "<",
    ">",
    "=",
    "\"",
    "あ",
    "\x83\x49",
    "\x83\x49mg",
    "\x83\x49MG",
    "\x82\x60",
    "\r\n",
    " ",
    "<u>",
    "<U>",
    "<ul>",
    "<UL>",
    "<center>",
    "<font size=2>",
    "<marquee>",
    "a=b",
    "<div style=\"background:url(b.png)\">",
    "<div STYLE=\"BACKGROUND: URL(http://c/d.png)\">",
    "<?xml ?>",
    "<?xml version=\"1.0\"?>",
    "\x81",
    "--",
    "src=\"",
    ":",
    "<p\r\nid=\"nl\">",
    "id=\"",
    "name=\"",
    "<>",
    "</>",
    "<p/>",
    "<a/b>",
    "<a href=\"x\"/>",
    "<img\r\nsrc=\"a.png\">",
    "<dialog\tid=\"d\">",
    "<p\fclass=\"f\">",
    "<product-card>",
    "</Product-Card>",
    "<x-y/>",
    "<-a>",
    "<1-a>",
    "<!--\r\na--b\r\n-->",
    "<!--a--b\t-->",
    "<p data-id=\"q\" name=\"m\">",
    "<a href=\"x\" name=\"y\">",
    "<meta http-equiv=\"refresh\" name=\"k\">",
    "<p http-equiv=\"refresh\">",
    "<p title=\"meta\" name=\"t\">",
    "<p \x83\x6e"
    "ame=\"v\">",
    "<p \x83\x49"
    "d=\"w\">",
    "<p url(x)>",
    "<style background url(u.png)>",
    "<p!--x-->",
    "<span class=\"a\" class=\"b\">",
    "\t",
    "\n",
};

TEST(CheckReference, RandomPagesMatchLiteralRules) {
  // A fixed seed makes every run build the same 4000 pages.
  std::mt19937 rng(20261216);
  // The list ends with "+bad", which has no "&" and so adds an empty known name.
  const std::vector<std::string> elements = {
      "+p&_$s*e*@",      "+img&_$s*@",    "+a&_$s*e*@",      "+br&_$s*@",
      "+title&_$s*e*@",  "+meta&_$s*@",   "+link&_$s*@",     "+script&_$s*e*@",
      "+style&_$s*e*@",  "+u&_$s*e*@",    "+ul&_$s*e*@",     "+div&_$s*e*@",
      "+center&_$s*e*@", "+font&_$s*e*@", "+!doctype&_$s*@", "+bad"};
  constexpr size_t kCount = sizeof kFragments / sizeof kFragments[0];
  for (int iter = 0; iter < 4000; ++iter) {
    std::string page;
    // Pages hold 0 to 39 fragments, so the empty page is covered too.
    const int parts = static_cast<int>(rng() % 40);
    for (int i = 0; i < parts; ++i) page += kFragments[rng() % kCount];
    // The low four bits of one draw set the four switches, so all 16 combinations come up.
    const unsigned sw = rng();
    TCheckInput in;
    in.SourceText = page;
    in.ElementLines = elements;
    in.ParenthesisCheck = sw & 1;
    in.IndispensableTagCheck = sw & 2;
    in.UnknownTagCheck = sw & 4;
    in.DbQuot = sw & 8;
    const TCheckResult got = RunGrammarCheck(in);
    const RefResult want = Reference(page, elements, in.ParenthesisCheck, in.IndispensableTagCheck,
                                     in.UnknownTagCheck, in.DbQuot);
    // ASSERT stops at the first mismatch and prints the page, so a failure shows the smallest case
    // found so far in that run.
    ASSERT_EQ(got.ReportText, want.report)
        << testing::PrintToString(page) << " switches " << (sw & 15);
    ASSERT_EQ(got.DocTypeText, want.docType) << testing::PrintToString(page);
    ASSERT_EQ(got.WorkingReport.Count, want.items.Count) << testing::PrintToString(page);
    // Items are compared in order, by text, kind and position, so the order of additions must
    // match as well.
    for (int i = 0; i < want.items.Count; ++i) {
      ASSERT_EQ(got.WorkingReport.Items[i], want.items.Items[i])
          << i << " " << testing::PrintToString(page);
      ASSERT_EQ(got.WorkingReport.Kinds[i], want.items.Kinds[i])
          << i << " " << testing::PrintToString(page);
      ASSERT_EQ(got.WorkingReport.Positions[i], want.items.Positions[i])
          << i << " " << testing::PrintToString(page);
    }
  }
}

}  // namespace
