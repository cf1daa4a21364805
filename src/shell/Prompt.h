#pragma once
// Every question, notice and file/print dialog of the main window goes
// through a TPrompt, so that tests can answer them without a modal loop.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "encoding/TextFile.h"

class QPrinter;
class QWidget;

// The file format chosen in the save dialog.
struct TSaveChoice {
  int Code = 2;       // TKanjiCode: kcSJIS, kcEUC, kcJIS, kcUTF8
  bool Bom = false;   // UTF-8 with its byte-order mark
  enc::LineBreak LineBreak = enc::LineBreak::CrLf;
  bool operator==(const TSaveChoice&) const = default;
};

class TPrompt {
 public:
  virtual ~TPrompt() = default;

  // A message box; returns the button pressed.
  virtual QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) = 0;
  // Open and save dialogs; an empty result means cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& filter, const QString& dir) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& filter, const QString& initial) = 0;
  // The save dialog with the file's encoding and line breaks, preset from
  // *choice; on OK *choice holds what the user chose.
  virtual QString SaveFileNameAs(QWidget* parent, const QString& filter, const QString& initial,
                                 TSaveChoice* choice) = 0;
  // A question answered by one of `buttons` (texts); returns its index, or
  // -1 when the box was closed without one.
  virtual int Choose(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                     const QStringList& buttons, int defaultIndex) = 0;
  // The print dialog; true when the user chose to print.
  virtual bool ChoosePrinter(QWidget* parent, QPrinter* printer) = 0;
  // Hands an address or local file to the desktop (browser, viewer).
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Shows a modal dialog built by the caller.
  virtual int Exec(class QDialog* dialog) = 0;

  // A notice with an OK button.
  void Tell(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    Ask(parent, icon, text, QMessageBox::Ok, QMessageBox::Ok);
  }
};

// The real dialogs.
class TDefaultPrompt : public TPrompt {
 public:
  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton defaultButton) override;
  QString OpenFileName(QWidget* parent, const QString& filter, const QString& dir) override;
  QString SaveFileName(QWidget* parent, const QString& filter, const QString& initial) override;
  QString SaveFileNameAs(QWidget* parent, const QString& filter, const QString& initial,
                         TSaveChoice* choice) override;
  int Choose(QWidget* parent, QMessageBox::Icon icon, const QString& text,
             const QStringList& buttons, int defaultIndex) override;
  bool ChoosePrinter(QWidget* parent, QPrinter* printer) override;
  bool OpenUrl(const QUrl& url) override;
  int Exec(class QDialog* dialog) override;
};
