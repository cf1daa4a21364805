#pragma once
// TColorPicker3, "色名前リスト140色カラーピッカー": the 140 named colours; a
// cell gives its code and its name.
#include "assist/ColorPickWindow.h"

class TColorPicker3 : public TColorPickerBase {
  Q_OBJECT
 public:
  TColorPicker3(THost& host, TPickMode mode, QWidget* parent);

 protected:
  void CellSelected(const assist::TColorCell& cell) override;
};
