/*
 * Each dialog call records what it was shown, then takes its answer from the front of a queue. An
 * empty queue gives Cancel, -1 or an empty name, or, with answerDefault set, the caller's default.
 */
#include "support/ScriptedPrompt.h"

#include <QPrinter>

QMessageBox::StandardButton TScriptedPrompt::Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
  messages << text;
  // A box that offers only Ok returns Ok without using the answers queue, so queued answers go
  // only to real questions.
  if (buttons == QMessageBox::Ok) return QMessageBox::Ok;
  if (answers.empty()) return answerDefault ? defaultButton : QMessageBox::Cancel;
  const auto a = answers.front();
  answers.pop_front();
  return a;
}

QString TScriptedPrompt::SaveFileNameAs(QWidget*, const QString&, const QString& initial,
                                        TSaveChoice* choice) {
  dialogStarts << initial;
  savePresets << *choice;
  const QString name = Next();
  // An empty name means the dialog was cancelled: the preset stays and the queued choice waits for
  // the next accepted dialog.
  if (!name.isEmpty() && !saveChoices.empty()) {
    *choice = saveChoices.front();
    saveChoices.pop_front();
  }
  return name;
}

int TScriptedPrompt::Choose(QWidget*, QMessageBox::Icon, const QString& text,
                            const QStringList& buttons, int defaultIndex) {
  messages << text;
  chooseButtons << buttons;
  if (choices.empty()) return answerDefault ? defaultIndex : -1;
  const int c = choices.front();
  choices.pop_front();
  return c;
}

bool TScriptedPrompt::ChoosePrinter(QWidget*, QPrinter* printer) {
  printDocName = printer->docName();
  printProposed = printer->outputFileName();
  if (printAccept) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printFile);
  }
  return printAccept;
}

bool TScriptedPrompt::OpenUrl(const QUrl& url) {
  urls << url;
  return true;
}

int TScriptedPrompt::Exec(QDialog* dialog) {
  ++dialogs;
  // Every call counts in dialogs; onExec, when set, drives the dialog and supplies the result.
  return onExec ? onExec(dialog) : 1;
}

QString TScriptedPrompt::Next() {
  if (fileNames.empty()) return QString();
  const QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}
