#include "support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "shell/AppSettings.h"
#include "shell/DataPaths.h"

TWindowFixture::TWindowFixture() {
  DataPaths::SetProgramLocation(dir.path());
  // A data file beside the "executable" makes it a portable install, so
  // the settings stay in this folder.
  WriteSetting("FileHistory.dat", QByteArray());
}

TWindowFixture::~TWindowFixture() {
  form.reset();
  ResetSettingsStore();
  UserTags().clear();
  DataPaths::SetProgramLocation(QString());
}

void TWindowFixture::WriteSetting(const char* name, const QByteArray& bytes) {
  QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

TMainForm* TWindowFixture::Make() {
  // The shipped element database, as an installed program has it.
  if (!QFileInfo::exists(Path(QStringLiteral("ElementList.dat"))))
    QFile::copy(qEnvironmentVariable("TAVIX_DATA_DIR") + QStringLiteral("/ElementList.dat"),
                Path(QStringLiteral("ElementList.dat")));
  // Window tests start with an empty document rather than the new-file
  // dialog the default NewFileType asks for, unless they say otherwise.
  if (!QFileInfo::exists(Path(QStringLiteral("tavix.ini"))))
    WriteSetting("tavix.ini", "[General]\r\nNewFileType=0\r\n");
  ResetSettingsStore();
  UserTags().clear();
  AppFlag() = DefaultAppFlag();
  form = std::make_unique<TMainForm>();
  auto p = std::make_unique<TScriptedPrompt>();
  prompt = p.get();
  form->SetPrompt(std::move(p));
  return form.get();
}

QString TWindowFixture::Path(const QString& name) const {
  return QDir(dir.path()).filePath(name);
}

QString TWindowFixture::WriteFile(const QString& name, const QByteArray& bytes) const {
  QFile f(Path(name));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return Path(name);
}

QByteArray TWindowFixture::Read(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

QObject* FindChildOrDie(const QObject* parent, const QString& name, const QMetaObject& type) {
  for (QObject* o : parent->findChildren<QObject*>(name))
    if (o->metaObject()->inherits(&type)) return o;
  qFatal("no %s named \"%s\"", type.className(), qPrintable(name));
}

QString ItemTexts(const QWidget* container) {
  QStringList l;
  for (QAction* a : container->actions()) {
    if (!a->isVisible()) continue;
    l << (a->isSeparator() ? QStringLiteral("-") : a->text());
  }
  return l.join(QLatin1Char('|'));
}
