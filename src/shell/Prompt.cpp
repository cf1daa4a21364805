/*
 * Puts TPrompt into effect with real Qt dialogs: message boxes titled with the application name,
 * open, save and print dialogs, and opening addresses through the desktop. Each method runs its
 * dialog modally and turns the outcome into TPrompt's plain results, such as an empty string for a
 * cancelled file dialog or -1 when no button was chosen. SaveFileNameAs adds encoding and
 * line-break boxes to Qt's own save dialog. It copies their selection into the caller's
 * TSaveChoice only when the dialog is accepted.
 */
#include "shell/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>
#include <vector>

#include "encoding/KanjiCode.h"

QMessageBox::StandardButton TDefaultPrompt::Ask(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
  box.setDefaultButton(defaultButton);
  // exec returns the pressed standard button as an int, and the cast turns it back into the enum.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString TDefaultPrompt::OpenFileName(QWidget* parent, const QString& filter, const QString& dir) {
  // A null caption leaves the title to Qt. Cancelling gives an empty string, which TPrompt takes
  // to mean cancelled.
  return QFileDialog::getOpenFileName(parent, QString(), dir, filter);
}

QString TDefaultPrompt::SaveFileName(QWidget* parent, const QString& filter,
                                     const QString& initial) {
  return QFileDialog::getSaveFileName(parent, QString(), initial, filter);
}

QString TDefaultPrompt::SaveFileNameAs(QWidget* parent, const QString& filter,
                                       const QString& initial, TSaveChoice* choice) {
  // Qt's own dialog: the platform's has no room for the two choices.
  QFileDialog dialog(parent, QString(), initial, filter);
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Only a file path is preselected; a folder stays the dialog's starting directory.
  if (!initial.isEmpty() && !QFileInfo(initial).isDir()) dialog.selectFile(initial);

  auto* code = new QComboBox(&dialog);
  code->setObjectName(QStringLiteral("SaveEncoding"));
  // The table's order is the order of the combo box, so currentIndex maps straight back to a row
  // when the dialog closes.
  const std::pair<const char*, TSaveChoice> codes[] = {
      {"Shift_JIS", {kcSJIS, false}}, {"EUC-JP", {kcEUC, false}},      {"JIS", {kcJIS, false}},
      {"UTF-8", {kcUTF8, false}},     {"UTF-8 (BOM)", {kcUTF8, true}},
  };
  for (const auto& [name, c] : codes) {
    code->addItem(QString::fromLatin1(name));
    // Bom counts only for UTF-8: a preset of Shift_JIS with Bom set still matches the Shift_JIS
    // row. {kcUTF8, true} selects "UTF-8 (BOM)". When no row matches, the first row stays current,
    // since the first addItem made index 0 current.
    if (c.Code == choice->Code && c.Bom == (choice->Code == kcUTF8 && choice->Bom))
      code->setCurrentIndex(code->count() - 1);
  }
  auto* breaks = new QComboBox(&dialog);
  breaks->setObjectName(QStringLiteral("SaveLineBreak"));
  breaks->addItem(QStringLiteral("CR LF"), int(enc::LineBreak::CrLf));
  breaks->addItem(QStringLiteral("LF"), int(enc::LineBreak::Lf));
  // A file with CR breaks keeps them on offer.
  if (choice->LineBreak == enc::LineBreak::Cr)
    breaks->addItem(QStringLiteral("CR"), int(enc::LineBreak::Cr));
  breaks->setCurrentIndex(breaks->findData(int(choice->LineBreak)));
  // When the layout is not a grid, the boxes are never shown, and their preset or first entries
  // are what the method returns.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8("文字コード:"), &dialog), row, 0);
    grid->addWidget(code, row, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("改行コード:"), &dialog), row + 1, 0);
    grid->addWidget(breaks, row + 1, 1);
  }
  // A cancelled dialog, or one with no file, leaves *choice untouched and returns an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const TSaveChoice picked = codes[code->currentIndex()].second;
  choice->Code = picked.Code;
  choice->Bom = picked.Bom;
  choice->LineBreak = enc::LineBreak(breaks->currentData().toInt());
  return dialog.selectedFiles().constFirst();
}

int TDefaultPrompt::Choose(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                           const QStringList& buttons, int defaultIndex) {
  QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::NoButton, parent);
  std::vector<QPushButton*> made;
  for (const QString& b : buttons) {
    // A button whose text is the cancel label gets RejectRole, so Escape and the close button pick
    // it; every other button is an accept button.
    const bool cancel = b == QString::fromUtf8("キャンセル");
    made.push_back(box.addButton(b, cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
  }
  if (defaultIndex >= 0 && defaultIndex < int(made.size()))
    box.setDefaultButton(made[size_t(defaultIndex)]);
  box.exec();
  // The clicked button is found by comparing it with the buttons made here; a box closed some
  // other way matches none, which gives -1.
  for (size_t i = 0; i < made.size(); ++i)
    if (box.clickedButton() == made[i]) return int(i);
  return -1;
}

bool TDefaultPrompt::ChoosePrinter(QWidget* parent, QPrinter* printer) {
  QPrintDialog dialog(printer, parent);
  // Acceptance means the user confirmed, and the dialog has put the chosen settings into *printer.
  return dialog.exec() == QDialog::Accepted;
}

bool TDefaultPrompt::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

int TDefaultPrompt::Exec(QDialog* dialog) {
  return dialog->exec();
}
