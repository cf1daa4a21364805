/*
 * Wraps Qt's file classes for the tests: a temporary folder kept behind a pointer to its
 * implementation, plus plain functions that write, read, check, remove, restrict and clean paths.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testfiles {

struct TempFolder::Impl {
  QTemporaryDir dir;
};

TempFolder::TempFolder() : d_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, so the unique_ptr can delete it; this also ends the
// QTemporaryDir, which removes the folder.
TempFolder::~TempFolder() = default;
bool TempFolder::IsValid() const {
  return d_->dir.isValid();
}
QString TempFolder::Path() const {
  return QDir::cleanPath(d_->dir.path());
}
QString TempFolder::File(const char* name) const {
  return Path() + QLatin1Char('/') + QString::fromLatin1(name);
}

bool WriteFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // A short write also counts as failure, not only a failed open.
  return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::string ReadFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads the same as one holding exactly "<missing>".
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

bool Exists(const QString& path) {
  return QFile::exists(path);
}
bool Remove(const QString& path) {
  return QFile::remove(path);
}

bool SetPrivate(const QString& dir, bool groupWritable) {
  // Others never get any bits; the group gets rwx only when asked.
  QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  if (groupWritable) p |= QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
  return QFile::setPermissions(dir, p);
}

QString CleanPath(const QString& path) {
  return QDir::cleanPath(path);
}

}  // namespace testfiles
