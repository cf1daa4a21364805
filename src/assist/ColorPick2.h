#pragma once
// TColorPicker2, "216色ウェブセーフカラーピッカー": the 216 web-safe colours,
// codes only.
#include "assist/ColorPickWindow.h"

class TColorPicker2 : public TColorPickerBase {
  Q_OBJECT
 public:
  TColorPicker2(THost& host, TPickMode mode, QWidget* parent);
};
