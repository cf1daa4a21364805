/*
 * Decides where the settings and the shipped data live. SettingsDir checks once whether the
 * executable's folder both holds shipped files and is privately writable. If it is, that folder is
 * used as is. Otherwise the user's configuration folder is used, and any default files it lacks
 * are copied in from ProgramDataDir. The answer stays cached in g_settingsDir until
 * SetProgramLocation replaces the executable folder or base name and clears it.
 */
#include "shell/DataPaths.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

namespace DataPaths {
namespace {

QString g_exeDirOverride;
QString g_baseNameOverride;
std::optional<QString> g_settingsDir;  // decided once per location

QString ExeDir() {
  // A non-empty override set by SetProgramLocation wins over the real location; without a
  // QCoreApplication the current folder is used.
  if (!g_exeDirOverride.isEmpty()) return g_exeDirOverride;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString BaseName() {
  if (!g_baseNameOverride.isEmpty()) return g_baseNameOverride;
  if (QCoreApplication::instance()) {
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (!base.isEmpty()) return base;
  }
  return QStringLiteral("tavix");
}

// The shipped data files, or the INI file of an install already in use.
bool HoldsShippedFiles(const QString& dir) {
  const QDir d(dir);
  // The INI name follows BaseName, so overriding the base name changes which INI file marks an
  // install already in use.
  if (d.exists(BaseName() + QStringLiteral(".ini"))) return true;
  for (const char* name : kSeededFiles)
    if (d.exists(QString::fromLatin1(name))) return true;
  return d.exists(QStringLiteral("ElementList.dat"));
}

// The user's own folder: owned by us, writable by us, and not writable by
// anyone else. (A system-wide install such as /usr/bin is excluded even for
// root, because the data files are not beside its executable.)
bool IsPrivateWritable(const QString& dir) {
  const QFileInfo fi(dir);
  if (!fi.isDir() || !fi.isWritable()) return false;
  // The owner must be the effective user and neither group nor others may write, so a shared
  // folder never counts as portable.
  if (fi.ownerId() != ::geteuid()) return false;
  const auto p = fi.permissions();
  return !(p & (QFile::WriteGroup | QFile::WriteOther));
}

QString ConfigDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.config/tavix");
  return QDir::cleanPath(dir);
}

void SeedConfigDir(const QString& dir) {
  QDir().mkpath(dir);
  const QDir src(ProgramDataDir());
  for (const char* name : kSeededFiles) {
    const QString n = QString::fromLatin1(name);
    const QString target = dir + QLatin1Char('/') + n;
    // Only missing files are copied and a failed copy is ignored, so files the user already
    // changed are never overwritten.
    if (!QFileInfo::exists(target) && src.exists(n)) QFile::copy(src.filePath(n), target);
  }
}

}  // namespace

bool IsPortable() {
  const QString dir = ExeDir();
  return HoldsShippedFiles(dir) && IsPrivateWritable(dir);
}

QString SettingsDir() {
  // Decided on the first call only; a later change to the folders is not seen until
  // SetProgramLocation clears the cache.
  if (!g_settingsDir) {
    if (IsPortable()) {
      g_settingsDir = QDir::cleanPath(ExeDir());
    } else {
      g_settingsDir = ConfigDir();
      SeedConfigDir(*g_settingsDir);
    }
  }
  return *g_settingsDir;
}

QString IniFilePath() {
  return SettingsFile(BaseName() + QStringLiteral(".ini"));
}

QString SettingsFile(const QString& name) {
  return SettingsDir() + QLatin1Char('/') + name;
}

QString InstalledDataDir() {
  return QDir::cleanPath(ExeDir() + QStringLiteral("/" TAVIX_DATA_FROM_BIN));
}

QString ProgramDataDir() {
  const QString exe = QDir::cleanPath(ExeDir());
  // Checked in order: the executable folder if it holds shipped files, then the installed data
  // folder if it exists, else the executable folder anyway.
  if (HoldsShippedFiles(exe)) return exe;
  const QString shared = InstalledDataDir();
  if (QFileInfo(shared).isDir()) return shared;
  return exe;
}

QString ProgramDataFile(const QString& name) {
  return ProgramDataDir() + QLatin1Char('/') + name;
}

QString FindProgramDataFile(const QString& name) {
  const QString beside = ProgramDataFile(name);
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = InstalledDataDir() + QLatin1Char('/') + name;
  if (QFileInfo::exists(installed)) return installed;
  return beside;
}

void SetProgramLocation(const QString& exeDir, const QString& baseName) {
  g_exeDirOverride = exeDir;
  // An empty exeDir also drops the base-name override, so both fall back to the real executable.
  g_baseNameOverride = exeDir.isEmpty() ? QString() : baseName;
  g_settingsDir.reset();
}

}  // namespace DataPaths
