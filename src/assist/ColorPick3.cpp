/*
 * The 140 named colours picker. Choosing a cell fills the code field as the base does, then the
 * name field.
 */
#include "assist/ColorPick3.h"

#include <QLineEdit>

TColorPicker3::TColorPicker3(THost& host, TPickMode mode, QWidget* parent)
    : TColorPickerBase(host, assist::TPickerKind::Named, mode, "色名前リスト140色カラーピッカー",
                       true, parent) {
  Start();
}

void TColorPicker3::CellSelected(const assist::TColorCell& cell) {
  // The base sets the code field first, then this override sets the name.
  TColorPickerBase::CellSelected(cell);
  Edit2->setText(QString::fromLatin1(cell.Name.data(), qsizetype(cell.Name.size())));
}
