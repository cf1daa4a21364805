/*
 * The 16-colour HTML 3.2 picker, with a name field. A code typed or filled into the code field
 * that the HTML 3.2 table knows puts that colour's name in the name field.
 */
#include "assist/ColorPick1.h"

#include <QLineEdit>

TColorPicker::TColorPicker(THost& host, TPickMode mode, QWidget* parent)
    : TColorPickerBase(host, assist::TPickerKind::Html32, mode, "16色カラーピッカー", true,
                       parent) {
  // Connected before Start, so the first cell's code, which Start fills in, is named too.
  connect(Edit1, &QLineEdit::textChanged, this, &TColorPicker::Edit1Change);
  Start();
}

void TColorPicker::Edit1Change(const QString& text) {
  const std::string_view name = assist::Html32NameOfCode(text.toStdString());
  // No match: the name field keeps its text.
  if (!name.empty()) Edit2->setText(QString::fromLatin1(name.data(), qsizetype(name.size())));
}
