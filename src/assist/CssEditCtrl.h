#pragma once
// EditStyle: the CSS editor's entry for the dialogs with a style field.
#include <QString>

class QWidget;
class THost;

// Shows a fresh CSS editor modally over `parent` (the main window when
// null) and returns the style text "入力" composed (it begins with a blank),
// or an empty text when the editor was closed any other way.
QString EditStyle(THost& host, QWidget* parent = nullptr);
