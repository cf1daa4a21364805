#pragma once
// TColorPicker, "16色カラーピッカー": the 16 basic colours of HTML 3.2 with
// their codes and names.
#include "assist/ColorPickWindow.h"

class TColorPicker : public TColorPickerBase {
  Q_OBJECT
 public:
  TColorPicker(THost& host, TPickMode mode, QWidget* parent);

 private:
  // The code field changed: a code of the table names its colour.
  void Edit1Change(const QString& text);
};
