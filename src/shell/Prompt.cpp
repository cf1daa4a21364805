#include "shell/Prompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

QMessageBox::StandardButton TDefaultPrompt::Ask(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString TDefaultPrompt::OpenFileName(QWidget* parent, const QString& filter, const QString& dir) {
  return QFileDialog::getOpenFileName(parent, QString(), dir, filter);
}

QString TDefaultPrompt::SaveFileName(QWidget* parent, const QString& filter,
                                     const QString& initial) {
  return QFileDialog::getSaveFileName(parent, QString(), initial, filter);
}

bool TDefaultPrompt::ChoosePrinter(QWidget* parent, QPrinter* printer) {
  QPrintDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool TDefaultPrompt::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

int TDefaultPrompt::Exec(QDialog* dialog) {
  return dialog->exec();
}
