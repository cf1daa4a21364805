#pragma once
// The colour tool: PickColor for the dialogs with colour fields, their
// colour tool bars, and the main window's four colour-picker commands.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QLineEdit;
class QToolBar;
class QWidget;
class THost;
class TColorPickerBase;

// Holds the pick-mode pickers, one of each kind for the whole run, so that
// a picker's cell, choice and fields carry over from one PickColor to the
// next. A child of the host, made on first use.
class TColorPickTool : public QObject {
  Q_OBJECT
 public:
  static TColorPickTool& Of(THost& host);

  // Kind 1 the 16 colours, 2 the 216 web-safe colours, 3 the 140 named
  // colours, each shown modally in pick mode; 4 the platform's colour
  // dialog. The confirmed text ("#RRGGBB" or a name), or empty: closed
  // without "入力", cancelled, or an unknown kind. `parent` is the calling
  // dialog (the main window when null).
  QString PickColor(int kind, QWidget* parent = nullptr);

  // The pick-mode picker of kind 1 to 3, made when first asked for.
  TColorPickerBase* PickWindow(int kind);

 private:
  explicit TColorPickTool(THost& host);
  THost& host_;
  std::array<QPointer<TColorPickerBase>, 3> windows_;
};

inline QString PickColor(THost& host, int kind, QWidget* parent = nullptr) {
  return TColorPickTool::Of(host).PickColor(kind, parent);
}

// The four colour buttons beside a colour field, in the order 16 colours,
// named colours, web-safe, full colour: each sets the field to PickColor of
// kind 1, 3, 2 or 4 (an empty result empties it).
QToolBar* ColorToolBar(THost& host, QLineEdit* field, QWidget* parent);

// The icon of each kind's command and button: 1 to 4 as PickColor takes them.
QIcon ColorPickIcon(int kind);

// The commands: a new insert-mode picker of kind 1 to 3 beside the window;
// the colour dialog's colour in place of the current selection.
TColorPickerBase* ColorPickOpen(THost& host, int kind);
void ColorPickFullExecute(THost& host);
