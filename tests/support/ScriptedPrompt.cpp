#include "support/ScriptedPrompt.h"

#include <QPrinter>

QMessageBox::StandardButton TScriptedPrompt::Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
  messages << text;
  if (buttons == QMessageBox::Ok) return QMessageBox::Ok;
  if (answers.empty()) return answerDefault ? defaultButton : QMessageBox::Cancel;
  const auto a = answers.front();
  answers.pop_front();
  return a;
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
  return onExec ? onExec(dialog) : 1;
}

QString TScriptedPrompt::Next() {
  if (fileNames.empty()) return QString();
  const QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}
