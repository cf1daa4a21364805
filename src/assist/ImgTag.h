#pragma once
// What the image dialog (Insert_Img) works out without widgets: which
// picture kind a file name names, the size of a GIF from its header, the
// file size text of the ALT proposal and the image start tag. Texts are
// Shift_JIS.
//
// No Japanese literals here: widget code includes this header.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace assist {

// By the file name's extension, whatever its case.
enum class TImageKind { Other, Jpeg, Png, Gif };
TImageKind ImageKindOf(const QString& fileName);

struct TPixelSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TPixelSize&) const = default;
};

// A GIF's width and height from its first bytes `head`: the 16-bit
// little-endian numbers at offsets 6 and 8, when the file begins "GIF87a"
// or "GIF89a" and is longer than 10 bytes; otherwise 0 and 0.
TPixelSize GifHeaderSize(std::string_view head, std::uint64_t fileSize);

// A file size in kilobytes (1024 bytes), cut, not rounded, after the second
// decimal, "." as the separator, with no trailing zeros: 12 642 bytes give
// "12.34", 102 400 give "100", 512 give "0.5".
std::string ImageSizeText(std::uint64_t bytes);

// The ALT proposal: `prefix` (the relative path and a blank, or nothing),
// "サイズ：", the size text and " KB".
std::string ImageAltText(std::string_view prefix, std::uint64_t bytes);

// The dialog's fields.
struct TImgTagFields {
  std::string Src{};  // {}: designated initialisers may leave it out
  std::string Alt{};
  int Width = 0;
  int Height = 0;
  bool Border = false;  // "枠線のサイズ：" on
  int BorderWidth = 0;
};

// "<img" src, alt, width, height (always, in this order), border (only
// when on), ">"; each attribute a blank, its name, "=" and the value in
// double quotes, as it is.
std::string BuildImgTag(const TImgTagFields& fields);

}  // namespace assist
