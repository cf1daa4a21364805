/*
 * Finds the shipped and user template folders, lists the template files in both, and reads and
 * writes one template's bytes. ListTemplates fills its result from the user folder first, then the
 * shipped folder, and skips the shipped folder when both resolve to the same place. ReadTemplate
 * turns the file's line breaks into CR LF through DataFiles::SplitLines. WriteTemplate makes the
 * parent folder and then hands the text to WriteFileSafely.
 */
#include "files/Templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "shell/DataFiles.h"
#include "shell/DataPaths.h"
#include "shell/SafeWrite.h"

namespace files {

QString ShippedTemplateDir() {
  return DataPaths::FindProgramDataFile(QStringLiteral("Template"));
}

QString UserTemplateDir() {
  // A portable install keeps user templates under the settings folder, not the user's data folder.
  if (DataPaths::IsPortable()) return DataPaths::SettingsDir() + QStringLiteral("/Template");
  QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // This fallback is used only when Qt reports no writable application-data location.
  if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.local/share/tavix");
  return QDir::cleanPath(dir) + QStringLiteral("/Template");
}

bool IsTemplateName(const QString& fileName) {
  // The length check rejects a bare extension: ".txt" alone is not a template, but "a.TXT" is.
  for (const char* ext : {".html", ".tmp", ".txt"})
    if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive) &&
        fileName.size() > qsizetype(std::char_traits<char>::length(ext)))
      return true;
  return false;
}

namespace {

void ListFolder(const QString& dir, bool user, std::vector<TTemplateEntry>& out) {
  // Hidden files are included. Entries come sorted by name, ignoring letter case. A missing folder
  // yields an empty list.
  const QFileInfoList infos =
      QDir(dir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : infos)
    if (fi.isFile() && IsTemplateName(fi.fileName()))
      out.push_back({fi.fileName(), fi.absoluteFilePath(), user});
}

QString Canonical(const QString& dir) {
  // canonicalFilePath is empty for a path that does not exist. The cleaned absolute path still
  // lets two missing folders compare equal.
  const QString c = QFileInfo(dir).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QDir(dir).absolutePath()) : c;
}

}  // namespace

std::vector<TTemplateEntry> ListTemplates(const QString& userDir, const QString& shippedDir) {
  std::vector<TTemplateEntry> out;
  ListFolder(userDir, true, out);
  if (Canonical(userDir) != Canonical(shippedDir)) ListFolder(shippedDir, false, out);
  return out;
}

bool ReadTemplate(const QString& path, std::string* text, QString* error) {
  const QFileInfo info(path);
  // A FIFO would block and a device never end: only regular files.
  if (info.exists() && !info.isFile()) {
    if (error) *error = QStringLiteral("not a regular file");
    return false;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString();
    return false;
  }
  // *text changes only after a successful read, so on failure it keeps its old content. text must
  // not be null; error may be.
  text->clear();
  // For example, bytes "a\nb" become "a\r\nb\r\n".
  for (const std::string& line :
       DataFiles::SplitLines(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    *text += line;
    *text += "\r\n";
  }
  return true;
}

bool WriteTemplate(const QString& path, std::string_view text, QString* error) {
  // The result of mkpath is ignored; a folder that cannot be made shows up as WriteFileSafely's
  // error.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return WriteFileSafely(path, text, error);
}

}  // namespace files
