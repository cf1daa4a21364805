/*
 * Builds the starting texts of new pages from fixed lists of lines. Join puts CR LF between lines
 * and none after the last one, while Lines ends every line with CR LF. Each page builder ends with
 * a Join, so no document ends with a line break. Html401Body and Xhtml10Strict serve both the
 * dialog skeletons and the wizard's single page, and FramePageText stacks a head, a frameset and a
 * closing part.
 */
#include "files/Skeletons.h"

#include <initializer_list>

namespace files {
namespace {

constexpr char kCrLf[] = "\r\n";

std::string Join(std::initializer_list<std::string_view> lines) {
  std::string out;
  bool first = true;
  for (std::string_view l : lines) {
    // The first flag keeps the separator away from the front: {"a", "b"} gives "a\r\nb".
    if (!first) out += kCrLf;
    out += l;
    first = false;
  }
  return out;
}

// The text goes between the quotes as given, with no escaping.
std::string Quoted(std::string_view s) {
  std::string q = "\"";
  q += s;
  q += '"';
  return q;
}

std::string Html401StrictDeclaration() {
  return "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" " + Quoted(kHtml401StrictDtd) + ">";
}

std::string XhtmlRoot() {
  return "<html xmlns=" + Quoted(kXhtmlNamespace) + " xml:lang=\"ja\" lang=\"ja\">";
}

// The opening tag is a parameter so that the HTML 4.01 frame page can use one with a lang
// attribute.
std::string Title(std::string_view open, std::string_view title) {
  std::string t(open);
  t += title;
  t += "</title>";
  return t;
}

// Lines 2 to 11 of the HTML 4.01 pages, after the declaration.
std::string Html401Body(std::string_view title) {
  // The leading empty entry puts CR LF before the html line, which ends the declaration line that
  // callers put in front.
  return Join({"", "<html lang=\"ja-JP\">", "<head>",
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">",
               "<meta http-equiv=\"Content-Language\" content=\"ja\">", Title("<title>", title),
               "</head>", "<body>", "<p>ここに本文を書きます</p>", "</body>", "</html>"});
}

std::string Xhtml10Strict(std::string_view title) {
  return Join({"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" " +
                   Quoted(kXhtml10StrictDtd) + ">",
               XhtmlRoot(), "<head>",
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\" />",
               "<meta http-equiv=\"Content-Language\" content=\"ja\" />", Title("<title>", title),
               "</head>", "<body>", "<p>", "ここに本文を書きます。<br />", "</p>", "</body>",
               "</html>"});
}

// Each line followed by CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += kCrLf;
  }
  return out;
}

}  // namespace

std::string Html401StrictSkeleton() {
  return Html401StrictDeclaration() + Html401Body("新規HTML4.01Strict文書");
}

std::string Xhtml10StrictSkeleton() {
  return Xhtml10Strict("新規XHTML1.0Strict文書");
}

std::string SinglePageText(TPageVersion version, std::string_view title) {
  switch (version) {
    case TPageVersion::Html401Strict:
      return Html401StrictDeclaration() + Html401Body(title);
    case TPageVersion::Html401Transitional:
      // This declaration carries no system identifier, unlike the Strict one.
      return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">" +
             Html401Body(title);
    case TPageVersion::Xhtml10Strict:
      return Xhtml10Strict(title);
    case TPageVersion::None:
      break;
  }
  // Only None reaches this line, because every other case returns: the text is the body alone.
  return Html401Body(title);
}

std::string FramePageText(TFrameVersion version, TFrameLayout layout, std::string_view title) {
  std::string text;
  if (version == TFrameVersion::Html401Frameset) {
    // Every head line, the last one included, ends with CR LF, so the frameset line follows
    // directly. With TFrameVersion::None the head stays empty and the text starts at the frameset.
    text = Lines({"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">",
                  "<html lang=\"ja\">", "<head>",
                  "<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\">",
                  Title("<title lang=\"ja\">", title), "</head>"});
  } else if (version == TFrameVersion::Xhtml10Frameset) {
    // The declaration is split over two lines: the public identifier on the first, and the quoted
    // system identifier with ">" on the next.
    text = Lines({"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
                  "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\"",
                  Quoted(kXhtml10FramesetDtd) + ">", XhtmlRoot(), "<head>",
                  "<meta http-equiv=\"content-type\" content=\"text/html;charset=Shift_JIS\" />",
                  "<meta http-equiv=\"Content-Language\" content=\"ja\" />",
                  Title("<title>", title), "</head>"});
  }
  // XHTML frames are written as empty elements ending in " />"; HTML 4.01 and None use a plain
  // ">".
  const std::string slash = version == TFrameVersion::Xhtml10Frameset ? " /" : "";
  auto frame = [&slash](const char* file) {
    return std::string(" <frame src=\"") + file + "\" title=\"フレーム名\"" + slash + ">";
  };
  const std::string a = frame("fileA.html"), b = frame("fileB.html"), c = frame("fileC.html");
  switch (layout) {
    case TFrameLayout::TwoRows:
      text += Lines({"<frameset rows=\"50%,50%\" title=\"フレームセット名\">", a, b});
      break;
    case TFrameLayout::TwoColumns:
      text += Lines({"<frameset cols=\"50%,50%\" title=\"フレームセット名\">", a, b});
      break;
    case TFrameLayout::TopOverTwoColumns:
      // The inner frameset is closed here. The outer one, like the single frameset of the other
      // layouts, is closed by the closing part.
      text +=
          Lines({"<frameset rows=\"30%,70%\" title=\"フレームセット名\">", a,
                 "<frameset cols=\"20%,80%\" title=\"フレームセット名\">", b, c, "</frameset>"});
      break;
    case TFrameLayout::ThreeRows:
      text += Lines({"<frameset rows=\"33%,33%,34%\" title=\"フレームセット名\">", a, b, c});
      break;
  }
  // Join leaves no line break after "</html>".
  text += Join({"<noframes>", "<body>", "ここにフレーム未対応ブラウザ用の文書を書きます。",
                "</body>", "</noframes>", "</frameset>", "</html>"});
  return text;
}

}  // namespace files
