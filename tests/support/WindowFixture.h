#pragma once
// A main window over settings in a folder of its own, for window tests and
// benchmarks: neither reads nor writes the build tree's settings. The
// shipped ElementList.dat is copied in unless the test writes its own
// before Make().
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "shell/Unit1.h"
#include "support/ScriptedPrompt.h"

struct TWindowFixture {
  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
  TScriptedPrompt* prompt = nullptr;

  TWindowFixture();
  ~TWindowFixture();
  TWindowFixture(const TWindowFixture&) = delete;
  TWindowFixture& operator=(const TWindowFixture&) = delete;

  // A settings or data file beside the "executable".
  void WriteSetting(const char* name, const QByteArray& bytes);
  // A fresh window over the folder's settings, with default settings in
  // memory and a scripted prompt.
  TMainForm* Make();
  QString Path(const QString& name) const;
  QString WriteFile(const QString& name, const QByteArray& bytes) const;
  static QByteArray Read(const QString& path);
};

inline QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), qsizetype(s.size()));
}

// The child of `parent` named `name`; stops the test when there is none.
QObject* FindChildOrDie(const QObject* parent, const QString& name, const QMetaObject& type);
template <class T>
T* Child(const QObject* parent, const char* name) {
  return static_cast<T*>(FindChildOrDie(parent, QString::fromUtf8(name), T::staticMetaObject));
}

// The visible items of a menu or bar: texts, "-" for separators.
QString ItemTexts(const QWidget* container);
