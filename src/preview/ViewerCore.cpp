/*
 * Holds the viewers' file rules without widgets. UpperExtension feeds both the picture test and
 * the page test, and ViewerSizeText formats a byte count. ReadViewText reads one byte past
 * kViewTextLimit so that ViewerText can tell a longer file, cut it at a line break and then
 * normalize it.
 */
#include "preview/ViewerCore.h"

#include <QFile>
#include <cstdio>
#include <cstring>

#include "encoding/KanjiConvert.h"

namespace preview {

QString UpperExtension(QStringView path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder, so "dir.d/readme" has no extension; only '/'
  // counts as a separator.
  if (dot < 0 || dot < slash) return QString();
  QString ext = path.mid(dot).toString();
  for (QChar& c : ext)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return ext;
}

TPictureKind PictureKindOf(QStringView path) {
  const QString ext = UpperExtension(path);
  if (ext == u".GIF") return TPictureKind::Gif;
  if (ext == u".JPG" || ext == u".JPEG") return TPictureKind::Jpeg;
  if (ext == u".PNG") return TPictureKind::Png;
  return TPictureKind::None;
}

bool IsPagePath(QStringView path) {
  // ".HTM", ".HTML" and any other extension starting with ".HTM" match; ".XHTML" does not.
  return UpperExtension(path).contains(u".HTM");
}

QString ViewerSizeText(qint64 bytes) {
  // The shortest decimal form of the quotient (15 significant digits), cut
  // two digits after its point.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", double(bytes < 0 ? 0 : bytes) / 1024.0);
  // %.15g switches to exponent form only for quotients of about 10^15 and more; those fall back to
  // a fixed form with two decimals.
  if (std::strchr(buf, 'e')) std::snprintf(buf, sizeof buf, "%.2f", double(bytes) / 1024.0);
  std::string s(buf);
  const size_t point = s.find('.');
  // Cut, not rounded: 1234 bytes gives "1.205078125", which is kept as "1.20".
  if (point != std::string::npos && s.size() > point + 3) s.resize(point + 3);
  return QString::fromLatin1(s.c_str()) + QStringLiteral("KB");
}

TViewText ViewerText(std::string bytes) {
  TViewText out;
  if (qint64(bytes.size()) > kViewTextLimit) {
    out.Cut = true;
    bytes.resize(size_t(kViewTextLimit));
    // Whole lines only, so no character is cut in two.
    const size_t lf = bytes.find_last_of("\r\n");
    if (lf != std::string::npos) bytes.resize(lf + 1);
  }
  NormalizeText(bytes);
  out.Sjis = std::move(bytes);
  return out;
}

TViewText ReadViewText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return TViewText();
  // One byte past the limit, so ViewerText can see that the file goes on.
  const QByteArray head = f.read(kViewTextLimit + 1);
  return ViewerText(std::string(head.constData(), size_t(head.size())));
}

}  // namespace preview
