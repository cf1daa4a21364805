#pragma once
// The viewers' rules, without widgets: which files are pictures, the size
// text, and the text shown for any other file.
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <string>
#include <string_view>

namespace preview {

// By the path's extension (from its last ".", case ignored). GIF pictures
// are shown too: Qt decodes them (animated ones move).
enum class TPictureKind { None, Gif, Jpeg, Png };
TPictureKind PictureKindOf(QStringView path);

// The extension, from the last "." of the file name, ASCII letters
// upper-cased; empty without one.
QString UpperExtension(QStringView path);

// The lower-cased extension contains ".htm": a page the viewers colour and
// the edit button opens.
bool IsPagePath(QStringView path);

// The size in KB with at most two digits after the point, cut rather than
// rounded, then "KB": 1234 bytes "1.20KB", 512 "0.5KB", 2048 "2KB".
QString ViewerSizeText(qint64 bytes);

// How much of a file the viewers show as text.
inline constexpr qint64 kViewTextLimit = 10 * 1024 * 1024;

// The text of a file for the viewers: `bytes` are its first bytes (at most
// kViewTextLimit of them, more meaning the file goes on), brought to
// Shift_JIS with CR LF like an opened document. A longer file is cut at the
// last line break within the limit. Binary data comes back as it is.
struct TViewText {
  std::string Sjis;
  bool Cut = false;
};
TViewText ViewerText(std::string bytes);

// ViewerText of the file at `path`, reading no more than it shows; an empty
// text when the file cannot be read.
TViewText ReadViewText(const QString& path);

}  // namespace preview
