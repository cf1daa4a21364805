/*
 * Builds and writes the preview copy of a document. PreviewBytes turns the editor's Shift_JIS text
 * into the document's own encoding, and WritePreviewFile stores those bytes under a fresh "_tmp_"
 * name made from RandomPart. The remaining helpers give the encoding name a browser assumes, check
 * that a browser path can be run, and format the command line for messages.
 */
#include "preview/PreviewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "encoding/KanjiCode.h"
#include "encoding/Transcode.h"

namespace preview {

QString PreviewFileName(QStringView random) {
  return QStringLiteral("_tmp_") + random.toString() + QStringLiteral(".htm");
}

QString RandomPart() {
  // The array holds 36 characters before its terminating NUL; bounded(36) yields 0 to 35, so the
  // NUL is never picked.
  static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  QString s;
  for (int i = 0; i < 10; ++i)
    s += QLatin1Char(kChars[QRandomGenerator::system()->bounded(36)]);
  return s;
}

TPreviewFile WritePreviewFile(const QString& folder, std::string_view bytes,
                              const std::function<QString()>& random) {
  TPreviewFile out;
  const QDir dir(folder);
  // Each attempt asks random() for a new name, so a generator that keeps returning a taken name
  // ends with "no free name" after 100 tries.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString path = dir.filePath(PreviewFileName(random()));
    QFile f(path);
    // O_CREAT | O_EXCL: fails on any existing entry, a link included.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // A name taken by a file, a folder or a link leads to another try; a dangling link fails
      // exists() but passes isSymLink(). Any other open failure is reported at once.
      if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
      out.Error = f.errorString();
      return out;
    }
    const qint64 n = f.write(bytes.data(), qint64(bytes.size()));
    // A short write or a failed flush removes the half-written file, so a path is returned only
    // for a complete copy.
    if (n != qint64(bytes.size()) || !f.flush()) {
      out.Error = f.errorString();
      f.close();
      QFile::remove(path);
      return out;
    }
    f.close();
    out.Path = path;
    return out;
  }
  out.Error = QStringLiteral("no free name");
  return out;
}

std::string PreviewBytes(std::string_view sjis, int charCode, bool hadBom,
                         const enc::HeldChars* held) {
  if (charCode == kcBinary) return std::string(sjis);
  // Any code other than EUC, JIS or UTF-8 is written as Shift_JIS, and only a UTF-8 copy can get
  // the byte-order mark.
  const int code = charCode == kcEUC || charCode == kcJIS || charCode == kcUTF8 ? charCode : kcSJIS;
  std::string out = code == kcUTF8 && hadBom ? std::string("\xEF\xBB\xBF") : std::string();
  out += enc::WriteFromSjis(sjis, held, code, enc::Unholdable::References).bytes;
  return out;
}

const char* BrowserEncodingName(int charCode) {
  switch (charCode) {
    case kcEUC:
      return "EUC-JP";
    case kcJIS:
      return "ISO-2022-JP";
    case kcUTF8:
      return "UTF-8";
    default:
      return "Shift_JIS";
  }
}

bool IsExecutableFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

QString CommandLineText(const QString& program, const QString& file) {
  return program + QStringLiteral(" \"") + file + QLatin1Char('"');
}

}  // namespace preview
