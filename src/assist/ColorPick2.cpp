/*
 * The 216 web-safe colour picker. It has no name field, so its chosen text is always the code.
 */
#include "assist/ColorPick2.h"

TColorPicker2::TColorPicker2(THost& host, TPickMode mode, QWidget* parent)
    : TColorPickerBase(host, assist::TPickerKind::WebSafe, mode, "216色ウェブセーフカラーピッカー",
                       false, parent) {
  Start();
}
