#pragma once
// Shared pieces of the main-window tests: a scripted dialog layer and a
// window built over settings in a temporary folder.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <memory>
#include <string>

#include "shell/AppSettings.h"
#include "shell/DataPaths.h"
#include "shell/Prompt.h"
#include "shell/Unit1.h"

// Answers dialogs from queues and records what was asked; an unexpected
// question is answered Cancel and recorded, so nothing ever blocks.
class TScriptedPrompt : public TPrompt {
 public:
  std::deque<QMessageBox::StandardButton> answers;
  std::deque<QString> fileNames;  // open and save dialogs; "" = cancel
  QStringList messages;           // every message box text, in order
  QList<QUrl> urls;
  bool printAccept = false;
  QString printFile;  // PDF output when printing is accepted
  QString printDocName;
  int dialogs = 0;

  QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                  QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton) override {
    messages << text;
    if (buttons == QMessageBox::Ok) return QMessageBox::Ok;
    if (answers.empty()) return QMessageBox::Cancel;
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return next(); }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return next(); }
  bool ChoosePrinter(QWidget*, QPrinter* printer) override {
    printDocName = printer->docName();
    if (printAccept) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(printFile);
    }
    return printAccept;
  }
  bool OpenUrl(const QUrl& url) override {
    urls << url;
    return true;
  }
  int Exec(QDialog*) override {
    ++dialogs;
    return 1;
  }

 private:
  QString next() {
    if (fileNames.empty()) return QString();
    const QString f = fileNames.front();
    fileNames.pop_front();
    return f;
  }
};

// A settings folder of its own for every window, so tests neither read nor
// write the build tree's settings.
struct TWindowFixture {
  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
  TScriptedPrompt* prompt = nullptr;

  TWindowFixture() {
    DataPaths::SetProgramLocation(dir.path());
    // A data file beside the "executable" makes it a portable install, so
    // the settings stay in this folder.
    WriteSetting("FileHistory.dat", QByteArray());
    // The shipped element database, as an installed program has it.
    QFile::copy(qEnvironmentVariable("TAVIX_DATA_DIR") + QStringLiteral("/ElementList.dat"),
                Path(QStringLiteral("ElementList.dat")));
  }
  ~TWindowFixture() {
    form.reset();
    ResetSettingsStore();
    DataPaths::SetProgramLocation(QString());
  }
  void WriteSetting(const char* name, const QByteArray& bytes) {
    QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  TMainForm* Make() {
    ResetSettingsStore();
    AppFlag() = DefaultAppFlag();
    form = std::make_unique<TMainForm>();
    auto p = std::make_unique<TScriptedPrompt>();
    prompt = p.get();
    form->SetPrompt(std::move(p));
    return form.get();
  }
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QString WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return Path(name);
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

inline QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), qsizetype(s.size()));
}
