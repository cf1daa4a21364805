#pragma once
// Small pieces the markup dialogs share.
#include <QString>
#include <climits>
#include <optional>

class QSpinBox;
class QWidget;
class THost;

// Centres `dialog` on `window` when it is first shown, at its final size
// (fonts and layout settle only then).
void CentreOnFirstShow(QWidget* dialog, QWidget* window);

// The image file filter of every picture-choosing button.
QString ImageFileFilter();

// A whole-number field. Qt's spin box holds 0-99 unless told otherwise, so
// every number field states its range: by default signed and without
// bounds.
QSpinBox* NumberField(QWidget* parent, const char* name, int value = 0, int minimum = INT_MIN,
                      int maximum = INT_MAX);

// "・・・" beside a background image field: the relative path from the
// current document to a picture the user chooses. None when cancelled, or,
// after saying so, when the document has never been saved (it has no
// folder to start from).
std::optional<QString> ChooseImageRelativePath(THost& host, QWidget* parent);
