/*
 * Pure helpers for the image dialog. They give the picture kind from the extension, a GIF's size
 * from its first ten bytes, the kilobyte text of the ALT proposal and the finished start tag.
 */
#include "assist/ImgTag.h"

#include <QFileInfo>

namespace assist {

TImageKind ImageKindOf(const QString& fileName) {
  // suffix() is the text after the last dot, so "a.tar.jpg" is a JPEG and a name with no dot is
  // Other.
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) return TImageKind::Jpeg;
  if (ext == QLatin1String("PNG")) return TImageKind::Png;
  if (ext == QLatin1String("GIF")) return TImageKind::Gif;
  return TImageKind::Other;
}

TPixelSize GifHeaderSize(std::string_view head, std::uint64_t fileSize) {
  // Fewer than ten bytes cannot hold both size words, so 0 and 0 come back.
  if (fileSize <= 10 || head.size() < 10) return {};
  const std::string_view sig = head.substr(0, 6);
  if (sig != "GIF87a" && sig != "GIF89a") return {};
  auto word = [head](std::size_t at) {
    // Low byte first: bytes 0x40 and 0x01 give 320.
    return int(static_cast<unsigned char>(head[at]) | static_cast<unsigned char>(head[at + 1])
                                                          << 8);
  };
  return {word(6), word(8)};
}

std::string ImageSizeText(std::uint64_t bytes) {
  // Hundredths of a kilobyte, cut: integer arithmetic, so no binary
  // fraction can round 12.3457 up or 0.5 down.
  const std::uint64_t hundredths = bytes / 1024 * 100 + bytes % 1024 * 100 / 1024;
  // 12 642 bytes are 12 whole kilobytes and 354 bytes: 1200 + 35 400 / 1024 = 1234 hundredths.
  std::string out = std::to_string(hundredths / 100);
  const unsigned frac = unsigned(hundredths % 100);
  if (frac != 0) {
    out += '.';
    out += char('0' + frac / 10);
    // A zero second digit is left off: 50 hundredths print ".5".
    if (frac % 10) out += char('0' + frac % 10);
  }
  return out;
}

std::string ImageAltText(std::string_view prefix, std::uint64_t bytes) {
  std::string out(prefix);
  out += "サイズ：";
  out += ImageSizeText(bytes);
  out += " KB";
  return out;
}

std::string BuildImgTag(const TImgTagFields& f) {
  std::string out = "<img";
  auto attr = [&out](const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
  };
  attr("src", f.Src);
  attr("alt", f.Alt);
  attr("width", std::to_string(f.Width));
  attr("height", std::to_string(f.Height));
  // The border width is written only when the border is on.
  if (f.Border) attr("border", std::to_string(f.BorderWidth));
  out += '>';
  return out;
}

}  // namespace assist
