/*
 * Gets colours for dialogs and commands. One TColorPickTool per host, found by object name or
 * created, keeps one pick-mode picker of each grid kind and runs it modally through the host's
 * prompt; kind 4 uses Qt's colour dialog instead. The commands instead open a fresh insert-mode
 * picker, or put the dialog's colour in place of the editor's selection. Colour tool bars bind
 * four buttons to a field, and each kind has a painted 16x16 icon.
 */
#include "assist/ColorPickTool.h"

#include <QAction>
#include <QColorDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "assist/ColorPick1.h"
#include "assist/ColorPick2.h"
#include "assist/ColorPick3.h"
#include "assist/ColorTable.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

namespace {

// Only kinds 1 to 3 make a window; any other kind, 4 included, gives null.
TColorPickerBase* MakePicker(THost& host, int kind, TPickMode mode, QWidget* parent) {
  switch (kind) {
    case 1:
      return new TColorPicker(host, mode, parent);
    case 2:
      return new TColorPicker2(host, mode, parent);
    case 3:
      return new TColorPicker3(host, mode, parent);
  }
  return nullptr;
}

// The colour value holds red in its low byte, then green, then blue.
QColor ToQColor(assist::TColorValue v) {
  return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

}  // namespace

TColorPickTool::TColorPickTool(THost& host) : QObject(&host), host_(host) {
  setObjectName(QStringLiteral("ColorPickTool"));
}

TColorPickTool& TColorPickTool::Of(THost& host) {
  // Found by the object name its constructor sets, so every call after the first returns the same
  // tool.
  if (auto* tool = host.findChild<TColorPickTool*>(QStringLiteral("ColorPickTool"),
                                                   Qt::FindDirectChildrenOnly))
    return *tool;
  // Parented to the host, which deletes it; only Of creates one.
  return *new TColorPickTool(host);
}

TColorPickerBase* TColorPickTool::PickWindow(int kind) {
  if (kind < 1 || kind > 3) return nullptr;
  // The guarded pointer turns null if a picker is deleted, and a new one is then made. Slot is
  // kind minus one, so kind 3 uses slot 2.
  QPointer<TColorPickerBase>& w = windows_[std::size_t(kind - 1)];
  if (!w) w = MakePicker(host_, kind, TPickMode::Pick, host_.Window());
  return w;
}

QString TColorPickTool::PickColor(int kind, QWidget* parent) {
  if (!parent) parent = host_.Window();
  if (kind == 4) {
    QColorDialog dialog(parent);
    // Always Qt's own dialog, never the platform's.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromUtf8("色の設定"));
    if (host_.Prompt().Exec(&dialog) != QDialog::Accepted) return {};
    const QColor c = dialog.currentColor();
    return QString::fromStdString(
        assist::ColorCode(assist::Rgb(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue()))));
  }
  TColorPickerBase* w = PickWindow(kind);
  if (!w) return {};
  // Cleared first, so closing without 入力 returns empty rather than the previous pick.
  w->ClearResult();
  // Exec's return is not used: Result alone tells whether 入力 confirmed a colour.
  host_.Prompt().Exec(w);
  return w->Result();
}

QToolBar* ColorToolBar(THost& host, QLineEdit* field, QWidget* parent) {
  auto* bar = new QToolBar(parent);
  // Named after its field; for example a field "Edit3" gives "Edit3Colors".
  bar->setObjectName(field->objectName() + QStringLiteral("Colors"));
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const struct {
    int Kind;
    const char* Hint;
  } buttons[] = {{1, "HTML3.2基本16色"},
                 {3, "色名前リスト140色"},
                 {2, "ウェブセーフカラー216色"},
                 {4, "フルカラー16777216色"}};
  for (const auto& b : buttons) {
    QAction* a = bar->addAction(ColorPickIcon(b.Kind), QString::fromUtf8(b.Hint));
    a->setObjectName(QStringLiteral("ColorPick%1").arg(b.Kind));
    const int kind = b.Kind;
    // The field is the connection's context, so the connection goes when the field is destroyed.
    // The picker's parent is the field's own dialog.
    QObject::connect(a, &QAction::triggered, field, [&host, field, kind] {
      field->setText(PickColor(host, kind, field->window()));
    });
  }
  return bar;
}

QIcon ColorPickIcon(int kind) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  switch (kind) {
    // Four 4x4-pixel cells per row and column fill the 16x16 icon.
    case 1:  // the 16 colours, 4 x 4
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
          p.fillRect(c * 4, r * 4, 4, 4,
                     ToQColor(assist::CellAt(assist::TPickerKind::Html32, c, r).Value));
      break;
    case 2:  // web-safe: red across, blue down
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) p.fillRect(c * 4, r * 4, 4, 4, QColor(c * 85, 153, r * 85));
      break;
    case 3:  // names: a few of the 140, in stripes
      for (int c = 0; c < 8; ++c)
        p.fillRect(c * 2, 0, 2, 16,
                   ToQColor(assist::CellAt(assist::TPickerKind::Named, c + 1, 3 + c % 3).Value));
      break;
    default: {  // every hue
      QLinearGradient g(0, 0, 16, 0);
      // Seven stops every 60 degrees of hue, ending back on red at 360.
      for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
      p.fillRect(0, 0, 16, 16, g);
      QLinearGradient shade(0, 0, 0, 16);
      shade.setColorAt(0, QColor(255, 255, 255, 0));
      shade.setColorAt(1, QColor(0, 0, 0, 160));
      p.fillRect(0, 0, 16, 16, shade);
    }
  }
  p.setPen(QColor(80, 80, 80));
  // With a one-pixel pen this outlines pixels 0 to 15, the whole icon.
  p.drawRect(0, 0, 15, 15);
  return QIcon(pm);
}

TColorPickerBase* ColorPickOpen(THost& host, int kind) {
  // A new window on each call. Insert mode makes it delete itself when closed.
  TColorPickerBase* w = MakePicker(host, kind, TPickMode::Insert, host.Window());
  if (w) w->show();
  return w;
}

void ColorPickFullExecute(THost& host) {
  // With no editor, no dialog is shown at all.
  if (!host.ActiveEditor()) return;
  const QString text = PickColor(host, 4);
  // The editor of the moment the colour is confirmed.
  TRichEditVx* ed = host.ActiveEditor();
  if (text.isEmpty() || !ed) return;  // cancelled: nothing changes
  ed->RecordUndo(6);
  ed->SetSelText(enc::EncodeSjis(text));
  ed->ScrollCaret();
}
