#pragma once
// The dialog layer of every window test: answers from queues, records what
// was asked, and never blocks. An unexpected question is answered Cancel
// (or, with AnswerDefault, its default button) and recorded.
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>

#include "shell/Prompt.h"

class TScriptedPrompt : public TPrompt {
 public:
  std::deque<QMessageBox::StandardButton> answers;
  std::deque<QString> fileNames;  // open and save dialogs; "" = cancel
  QStringList dialogStarts;       // where each open or save dialog started
  QStringList messages;           // every message box text, in order
  QList<QUrl> urls;
  // Choose: the index of the button pressed (-1 closes the box).
  std::deque<int> choices;
  // The save dialog with format: the choice made on OK (none: the preset is
  // kept); every preset shown is recorded.
  std::deque<TSaveChoice> saveChoices;
  QList<TSaveChoice> savePresets;
  QList<QStringList> chooseButtons;  // the buttons of every Choose
  bool answerDefault = false;  // unexpected questions get their default button
  bool printAccept = false;
  QString printFile;  // PDF output when printing is accepted
  QString printDocName;
  QString printProposed;  // the output file the window proposed
  int dialogs = 0;
  // Runs a modal dialog in place of its event loop (fill it, click its
  // buttons); its result is Exec's. Without it Exec answers 1 at once.
  std::function<int(QDialog*)> onExec;

  QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                  QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton defaultButton) override;
  QString OpenFileName(QWidget*, const QString&, const QString& dir) override {
    dialogStarts << dir;
    return Next();
  }
  QString SaveFileName(QWidget*, const QString&, const QString& initial) override {
    dialogStarts << initial;
    return Next();
  }
  QString SaveFileNameAs(QWidget*, const QString&, const QString&, TSaveChoice* choice) override;
  int Choose(QWidget*, QMessageBox::Icon, const QString& text, const QStringList& buttons,
             int defaultIndex) override;
  bool ChoosePrinter(QWidget*, QPrinter* printer) override;
  bool OpenUrl(const QUrl& url) override;
  int Exec(QDialog*) override;

 private:
  QString Next();
};
