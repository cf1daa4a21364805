// Relative paths, the image size texts, GIF headers and the image tag.
// Compiled as Shift_JIS: the Japanese literals are the editor's bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assist/ImgTag.h"
#include "assist/RelativePath.h"
#include "encoding/SjisCodec.h"

using assist::TImageKind;
using assist::TPixelSize;

namespace {

// Paths are written here in Shift_JIS like every literal of this file.
QString P(const char* sjis) {
  // Decodes the literal's Shift_JIS bytes into a QString, so GetRelativePath works on whole
  // characters; at 255 the result is encoded back and compared byte for byte with the expected
  // literal.
  return enc::DecodeSjis(sjis);
}

}  // namespace

// Each case gives the document's path, the target's path and the text expected relative to the
// document's folder. A double-byte name that is cut or changed shows up as a byte mismatch after
// re-encoding.
TEST(GetRelativePath, FromTheDocumentsFolder) {
  struct {
    const char* doc;
    const char* target;
    const char* expected;
  } cases[] = {
      {"/site/docs/index.html", "/site/img/a.gif", "../img/a.gif"},
      {"/site/docs/index.html", "/site/docs/a.gif", "a.gif"},
      {"/site/docs/index.html", "/site/docs/img/sub/a.gif", "img/sub/a.gif"},
      {"/site/a/b/index.html", "/site/a.gif", "../../a.gif"},
      {"/site/doc/page.html", "/site/img/a.gif", "../img/a.gif"},
      {"/home/u/page.html", "/srv/pics/a.png", "../../srv/pics/a.png"},
      {"/site/docs/index.html", "/site/docs/index.html", "index.html"},
      // Names compare exactly: "Img" and "img" are two folders here.
      {"/site/img/index.html", "/site/Img/a.gif", "../Img/a.gif"},
      // Double-byte names stay whole, 表 (95 5C) included.
      {"/site/表示/index.html", "/site/表示/画像/a.gif", "画像/a.gif"},
      {"/site/表示/index.html", "/site/ソフト/表.gif", "../ソフト/表.gif"},
      // Doubled separators and dot folders count for nothing.
      {"/site//docs/./index.html", "/site/docs/../img/a.gif", "../img/a.gif"},
      {"/index.html", "/a.gif", "a.gif"},
      {"/site/docs/index.html", "a.gif", "a.gif"},
      // A colon starts no absolute name.
      {"/site/docs/index.html", "./:a.gif", "./:a.gif"},
      {"/site/docs/index.html", ":a.gif", ":a.gif"},
  };
  // ASSERT_TRUE stops at the first case that yields no value, and the streamed document path names
  // that case.
  for (const auto& c : cases) {
    const std::optional<QString> got = assist::GetRelativePath(P(c.doc), P(c.target));
    ASSERT_TRUE(got) << c.doc;
    EXPECT_EQ(enc::EncodeSjis(*got), c.expected) << c.doc << " -> " << c.target;
  }
  // An empty document path gives no relative path at all, not an empty text.
  EXPECT_FALSE(assist::GetRelativePath(QString(), P("/site/a.gif")));
}

// The size in KB is bytes / 1024, cut after two decimals, with trailing zeros dropped. So 12642 /
// 1024 = 12.3457 gives 12.34 (rounding would give 12.35), 1023 gives 0.99, and 10 gives 0.
// 5368709120 divides to exactly 5242880 and is a value beyond 32 bits.
TEST(ImageSizeText, CutNotRounded) {
  struct {
    std::uint64_t bytes;
    const char* expected;
  } cases[] = {
      {12642, "12.34"},
      {102400, "100"},
      {512, "0.5"},
      {1024, "1"},
      {0, "0"},
      {1023, "0.99"},
      {51, "0.04"},
      {1075, "1.04"},
      {1536, "1.5"},
      {10, "0"},
      {5368709120ull, "5242880"},
  };
  for (const auto& c : cases) EXPECT_EQ(assist::ImageSizeText(c.bytes), c.expected) << c.bytes;
  // The prefix is used as given, including its own trailing space; an empty prefix leaves only the
  // size part.
  EXPECT_EQ(assist::ImageAltText("a.png ", 1024), "a.png サイズ：1 KB");
  EXPECT_EQ(assist::ImageAltText("", 12642), "サイズ：12.34 KB");
}

// The width and height follow the six-byte signature as little-endian 16-bit fields: 40 01 is 320
// and F0 00 is 240. The second argument is a length, and 11 is accepted.
TEST(GifHeaderSize, SignatureAndLength) {
  const std::string head("GIF89a\x40\x01\xF0\x00", 10);
  EXPECT_EQ(assist::GifHeaderSize(head, 11), (TPixelSize{320, 240}));
  EXPECT_EQ(assist::GifHeaderSize(std::string("GIF87a\x01\x00\x02\x00", 10), 100),
            (TPixelSize{1, 2}));
  // A length equal to the 10 header bytes is refused, so more than 10 is needed.
  EXPECT_EQ(assist::GifHeaderSize(head, 10), TPixelSize{});  // 10 bytes or less
  // Only the two signatures tested above are accepted; GIF90a and a bare signature give the empty
  // size.
  EXPECT_EQ(assist::GifHeaderSize(std::string("GIF90a\x40\x01\xF0\x00", 10), 100), TPixelSize{});
  EXPECT_EQ(assist::GifHeaderSize("GIF89a", 100), TPixelSize{});
}

// The extension compares in any case and is taken from the last path part, so a dotted folder name
// like /x.png/b counts for nothing.
TEST(ImageKindOf, ByExtensionAnyCase) {
  EXPECT_EQ(assist::ImageKindOf(QStringLiteral("/a/b.JPG")), TImageKind::Jpeg);
  EXPECT_EQ(assist::ImageKindOf(QStringLiteral("b.jpeg")), TImageKind::Jpeg);
  EXPECT_EQ(assist::ImageKindOf(QStringLiteral("b.Png")), TImageKind::Png);
  EXPECT_EQ(assist::ImageKindOf(QStringLiteral("b.gif")), TImageKind::Gif);
  EXPECT_EQ(assist::ImageKindOf(QStringLiteral("b.bmp")), TImageKind::Other);
  EXPECT_EQ(assist::ImageKindOf(QStringLiteral("/x.png/b")), TImageKind::Other);
}

// The attributes are always in the order src, alt, width, height; border is added only when Border
// is set, and its width defaults to 0.
TEST(BuildImgTag, AttributesInOrder) {
  assist::TImgTagFields f{
      .Src = "img/a.png", .Alt = "a.png サイズ：1 KB", .Width = 32, .Height = 16};
  EXPECT_EQ(assist::BuildImgTag(f),
            "<img src=\"img/a.png\" alt=\"a.png サイズ：1 KB\" width=\"32\" height=\"16\">");
  f.Border = true;
  EXPECT_EQ(assist::BuildImgTag(f),
            "<img src=\"img/a.png\" alt=\"a.png サイズ：1 KB\" width=\"32\" "
            "height=\"16\" border=\"0\">");
  EXPECT_EQ(assist::BuildImgTag({}), "<img src=\"\" alt=\"\" width=\"0\" height=\"0\">");
  // Numbers are written as given, negative ones included.
  EXPECT_EQ(assist::BuildImgTag({.Width = -5, .Height = 7, .Border = true, .BorderWidth = 2}),
            "<img src=\"\" alt=\"\" width=\"-5\" height=\"7\" border=\"2\">");
}
