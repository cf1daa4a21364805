// The texts new documents start from, byte for byte, and the template
// folders' listing and round trip.
#include <gtest/gtest.h>

#include <string>

#include "files/Skeletons.h"

namespace {

using files::TFrameLayout;
using files::TFrameVersion;
using files::TPageVersion;

// Expected byte for byte: CRLF line ends and no line end after the closing tag.
const char kHtml401[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
    "\"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
    "<html lang=\"ja-JP\">\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<meta http-equiv=\"Content-Language\" content=\"ja\">\r\n"
    "<title>新規HTML4.01Strict文書</title>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<p>ここに本文を書きます</p>\r\n"
    "</body>\r\n"
    "</html>";

// Same form as the HTML skeleton, with the XML declaration first and self-closing meta tags.
const char kXhtml[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ja\" lang=\"ja\">\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\" />\r\n"
    "<meta http-equiv=\"Content-Language\" content=\"ja\" />\r\n"
    "<title>新規XHTML1.0Strict文書</title>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<p>\r\n"
    "ここに本文を書きます。<br />\r\n"
    "</p>\r\n"
    "</body>\r\n"
    "</html>";

// Replaces only the first occurrence. If the piece is missing, EXPECT_NE fails the test, but the
// text is returned unchanged so the later comparison still shows the difference.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The closing part every frame page ends with: the noframes body, then the outer frameset and html
// closed.
const char kTail[] =
    "<noframes>\r\n<body>\r\nここにフレーム未対応ブラウザ用の文書を書きます。\r\n</body>\r\n"
    "</noframes>\r\n</frameset>\r\n</html>";

}  // namespace

TEST(Skeletons, DialogSkeletons) {
  // The skeletons must equal the constants exactly, including the default titles.
  EXPECT_EQ(files::Html401StrictSkeleton(), kHtml401);
  EXPECT_EQ(files::Xhtml10StrictSkeleton(), kXhtml);
}

TEST(Skeletons, SinglePages) {
  // Each expected page is built from a skeleton by swapping in the title "Top". Transitional also
  // swaps the whole doctype line.
  const std::string htmlTitled =
      Replace(kHtml401, "<title>新規HTML4.01Strict文書</title>", "<title>Top</title>");
  const std::string transitional =
      Replace(htmlTitled,
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
              "\"http://www.w3.org/TR/html4/strict.dtd\">",
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
  // Cuts everything before the first CRLF but keeps the CRLF, so the text starts with an empty
  // line.
  const std::string none = htmlTitled.substr(htmlTitled.find("\r\n"));
  const struct {
    TPageVersion version;
    std::string want;
  } cases[] = {
      {TPageVersion::Html401Strict, htmlTitled},
      {TPageVersion::Html401Transitional, transitional},
      {TPageVersion::Xhtml10Strict,
       Replace(kXhtml, "<title>新規XHTML1.0Strict文書</title>", "<title>Top</title>")},
      // No version: the declaration's line stays, empty.
      {TPageVersion::None, none},
  };
  for (const auto& c : cases) EXPECT_EQ(files::SinglePageText(c.version, "Top"), c.want);
  // Checks that the cut left the empty first line followed directly by the html tag.
  EXPECT_EQ(none.substr(0, 4), "\r\n<h");
  // A Japanese title goes in as it is.
  EXPECT_NE(files::SinglePageText(TPageVersion::Xhtml10Strict, "表示テスト")
                .find("\r\n<title>表示テスト</title>\r\n"),
            std::string::npos);
}

TEST(Skeletons, FramePages) {
  // The frame heads differ from the single-page ones: a lower-case content-type with no space
  // after the semicolon, and a lang on the HTML title.
  const std::string htmlHead =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\r\n"
      "<html lang=\"ja\">\r\n"
      "<head>\r\n"
      "<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\">\r\n"
      "<title lang=\"ja\">枠</title>\r\n"
      "</head>\r\n";
  const std::string xhtmlHead =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\"\r\n"
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ja\" lang=\"ja\">\r\n"
      "<head>\r\n"
      "<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\" />\r\n"
      "<meta http-equiv=\"Content-Language\" content=\"ja\" />\r\n"
      "<title>枠</title>\r\n"
      "</head>\r\n";
  // Builds one frame line for file letter f, self-closing for XHTML. 'A' gives a src of
  // "fileA.html".
  auto frame = [](char f, bool xhtml) {
    return std::string(" <frame src=\"file") + f + ".html\" title=\"フレーム名\"" +
           (xhtml ? " />" : ">") + "\r\n";
  };
  // The shared end of every frameset opening tag, put after its rows or cols attribute.
  const std::string set = " title=\"フレームセット名\">\r\n";
  const struct {
    TFrameVersion version;
    TFrameLayout layout;
    std::string want;
  } cases[] = {
      {TFrameVersion::Html401Frameset, TFrameLayout::TwoRows,
       htmlHead + "<frameset rows=\"50%,50%\"" + set + frame('A', false) + frame('B', false) +
           kTail},
      {TFrameVersion::Html401Frameset, TFrameLayout::TwoColumns,
       htmlHead + "<frameset cols=\"50%,50%\"" + set + frame('A', false) + frame('B', false) +
           kTail},
      {TFrameVersion::Html401Frameset, TFrameLayout::TopOverTwoColumns,
       htmlHead + "<frameset rows=\"30%,70%\"" + set + frame('A', false) +
           "<frameset cols=\"20%,80%\"" + set + frame('B', false) + frame('C', false) +
           "</frameset>\r\n" + kTail},
      {TFrameVersion::Xhtml10Frameset, TFrameLayout::ThreeRows,
       xhtmlHead + "<frameset rows=\"33%,33%,34%\"" + set + frame('A', true) + frame('B', true) +
           frame('C', true) + kTail},
      // No version: no head part; the text starts with the frameset line.
      {TFrameVersion::None, TFrameLayout::TwoRows,
       "<frameset rows=\"50%,50%\"" + set + frame('A', false) + frame('B', false) + kTail},
  };
  // The layout's number is printed with any failure to tell the cases apart.
  for (const auto& c : cases)
    EXPECT_EQ(files::FramePageText(c.version, c.layout, "枠"), c.want) << int(c.layout);
}
