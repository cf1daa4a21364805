// How the documents' text is shown: line numbers, wrapping and zoom, and
// the ways files reach the window besides the open dialog (the recent files
// of the File menu, files dropped on the window).
#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/ShellFonts.h"
#include "shell/Unit1.h"

namespace {

constexpr int kSmallestPoints = 6;
constexpr int kLargestPoints = 96;  // the configuration dialog's largest size
constexpr int kWheelStep = 120;     // one notch of a mouse wheel
// A long history (the limit 0 keeps every entry) would make a menu taller
// than the screen; the path bar still lists them all.
constexpr int kRecentShown = 30;

// The local files a drag carries; nothing for text or web addresses.
QList<QUrl> LocalFiles(const QMimeData* data) {
  QList<QUrl> out;
  if (!data || !data->hasUrls()) return out;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) out << url;
  return out;
}

int EditorPoints() {
  const int size = AppFlag().FontSize;
  return size > 0 ? size : 10;
}

}  // namespace

void TMainForm::DeclareViewCommands() {
  TCommandRegistry& c = *commands_;
  const QString view = QString::fromUtf8("表示");
  c.Declare({.Name = QStringLiteral("ViewLineNumbers"),
             .Category = view,
             .Caption = QString::fromUtf8("行番号を表示"),
             .Checkable = true});
  c.Declare({.Name = QStringLiteral("ViewWordWrap"),
             .Category = view,
             .Caption = QString::fromUtf8("右端で折り返す"),
             .Checkable = true});
  c.Declare({.Name = QStringLiteral("ViewZoomIn"),
             .Category = view,
             .Caption = QString::fromUtf8("文字を大きく"),
             .Shortcut = QStringLiteral("Ctrl++"),
             .IconText = QString::fromUtf8("拡大")});
  c.Declare({.Name = QStringLiteral("ViewZoomOut"),
             .Category = view,
             .Caption = QString::fromUtf8("文字を小さく"),
             .Shortcut = QStringLiteral("Ctrl+-"),
             .IconText = QString::fromUtf8("縮小")});
  QAction* numbers = c.Action(QStringLiteral("ViewLineNumbers"));
  QAction* wrap = c.Action(QStringLiteral("ViewWordWrap"));
  numbers->setChecked(AppFlag().LineNumbers);
  wrap->setChecked(AppFlag().WordWrap);
  c.SetHandler(QStringLiteral("ViewLineNumbers"), [this, numbers] {
    AppFlag().LineNumbers = numbers->isChecked();
    ApplyEditorView();
  });
  c.SetHandler(QStringLiteral("ViewWordWrap"), [this, wrap] {
    AppFlag().WordWrap = wrap->isChecked();
    ApplyEditorView();
  });
  c.SetHandler(QStringLiteral("ViewZoomIn"), [this] { ZoomBy(1); });
  c.SetHandler(QStringLiteral("ViewZoomOut"), [this] { ZoomBy(-1); });
}

void TMainForm::SetUpEditorView(TRichEditVx* ed) {
  const TApplicationFlag& flag = AppFlag();
  ed->SetWordWrap(flag.WordWrap);
  ed->SetLineNumbers(flag.LineNumbers);
  ed->viewport()->installEventFilter(this);
}

void TMainForm::ApplyEditorView() {
  const TApplicationFlag& flag = AppFlag();
  Cmd("ViewLineNumbers")->setChecked(flag.LineNumbers);
  Cmd("ViewWordWrap")->setChecked(flag.WordWrap);
  QFont font(ResolveFontFamily(enc::DecodeSjis(flag.FontName), true));
  font.setPointSize(EditorPoints());
  font.setStyleHint(QFont::TypeWriter);
  for (TRichEditVx* ed : editors_) {
    if (!ed) continue;
    if (ed->font() != font) ed->setFont(font);
    ed->SetWordWrap(flag.WordWrap);
    ed->SetLineNumbers(flag.LineNumbers);
  }
}

void TMainForm::ZoomBy(int steps) {
  const int now = EditorPoints();
  // A size set outside the range in the configuration dialog only moves
  // toward it.
  int next = now + steps;
  if (steps > 0) next = std::min(next, std::max(now, kLargestPoints));
  if (steps < 0) next = std::max(next, std::min(now, kSmallestPoints));
  if (next == now) return;
  AppFlag().FontSize = next;
  ApplyEditorView();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  auto* ed = watched->parent() ? qobject_cast<TRichEditVx*>(watched->parent()) : nullptr;
  if (!ed || ed->viewport() != watched || !ed->IsDocumentEditor())
    return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Wheel: {
      // Ctrl+wheel zooms every document alike and is remembered; the
      // control's own zoom would change this one editor only.
      // A step per notch of a wheel (120); a touchpad's many small turns
      // add up to the same.
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (!(wheel->modifiers() & Qt::ControlModifier)) break;
      const int delta = wheel->angleDelta().y();
      if ((delta > 0) != (wheelZoom_ > 0)) wheelZoom_ = 0;
      wheelZoom_ += delta;
      const int steps = wheelZoom_ / kWheelStep;
      wheelZoom_ -= steps * kWheelStep;
      if (steps) ZoomBy(steps);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Files open as documents rather than their names going into the text.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (LocalFiles(drag->mimeData()).isEmpty()) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!OpenDroppedFiles(LocalFiles(drop->mimeData()))) break;
      drop->acceptProposedAction();
      return true;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (OpenDroppedFiles(LocalFiles(event->mimeData()))) event->acceptProposedAction();
}

bool TMainForm::OpenDroppedFiles(const QList<QUrl>& urls) {
  if (urls.isEmpty()) return false;
  // After the drop has returned: the source of the drag is not kept waiting
  // while the files are read and their messages are answered.
  QPointer<TMainForm> self(this);
  QTimer::singleShot(0, this, [self, urls] {
    for (const QUrl& url : urls) {
      if (!self) return;
      self->FileOpenProc(url.toLocalFile());
    }
  });
  return true;
}

void TMainForm::FillRecentFilesMenu() {
  QMenu* menu = RecentFilesMenu;
  menu->clear();
  // A file that is missing now (a disk not mounted, a share away) is only
  // left out here: the history keeps it for when it comes back.
  int shown = 0;
  for (const QString& path : FileHistoryList()) {
    if (shown == kRecentShown) break;
    if (!QFileInfo(path).isFile()) continue;
    ++shown;
    QString text = QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
    text.prepend(shown < 10 ? QStringLiteral("&%1 ").arg(shown) : QStringLiteral("%1 ").arg(shown));
    QAction* a = menu->addAction(text);
    a->setObjectName(QStringLiteral("RecentFile%1").arg(shown));
    a->setData(path);
    // Opened as from the open dialog; a file gone since the menu was made
    // is told by the open.
    connect(a, &QAction::triggered, this, [this, path] { FileOpenProc(path); });
  }
  if (shown == 0) menu->addAction(QString::fromUtf8("（履歴なし）"))->setEnabled(false);
}
