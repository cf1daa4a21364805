// Keys and mouse presses: each records its kind of editing step before the
// widget acts, and a document editor leaves the window's Ctrl shortcuts to
// the window.
#include <QKeyEvent>
#include <QMouseEvent>

#include "editor/RichEditVxImpl.h"

namespace {

int KindForKey(const QKeyEvent* e) {
  const int k = e->key();
  switch (k) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_unknown:
    case 0:
      return -1;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return 1;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 2;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      return 4;
    default:
      break;
  }
  if ((e->modifiers() & Qt::ControlModifier) &&
      (k == Qt::Key_Tab || k == Qt::Key_Backtab || (k >= Qt::Key_A && k <= Qt::Key_Z)))
    return -1;
  return 5;
}

bool IsWindowCommandKey(const QKeyEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  switch (e->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TRichEditVx::event(QEvent* e) {
  // In a document editor the main window's commands own Ctrl+A/C/V/X/Z:
  // leave the shortcut to them instead of claiming it for the widget.
  if (e->type() == QEvent::ShortcutOverride && documentEditor_ &&
      IsWindowCommandKey(static_cast<QKeyEvent*>(e))) {
    e->ignore();
    return true;
  }
  return QPlainTextEdit::event(e);
}

void TRichEditVx::keyPressEvent(QKeyEvent* e) {
  const int kind = KindForKey(e);
  if (kind >= 0) RecordUndo(kind);
  bool handled = false;
  emit KeyPressed(e, &handled);
  if (handled || (documentEditor_ && IsWindowCommandKey(e))) {
    e->accept();
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      (e->modifiers() & Qt::ShiftModifier)) {
    // The widget would put a line separator (U+2028) inside the line: the
    // text's lines, the line numbers and every position after it would no
    // longer be the file's. Shift+Enter is a line break like Enter.
    QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->nativeScanCode(),
                    e->nativeVirtualKey(), e->nativeModifiers(), QStringLiteral("\r"),
                    e->isAutoRepeat(), ushort(e->count()));
    QPlainTextEdit::keyPressEvent(&plain);
    e->setAccepted(plain.isAccepted());
    return;
  }
  const QString text = e->text();
  if (!text.isEmpty() && text.at(0).unicode() >= 0x20) {
    const QString safe = editor::Representable(text, d_->held.get());
    if (safe != text) {
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                     e->nativeVirtualKey(), e->nativeModifiers(), safe, e->isAutoRepeat(),
                     ushort(e->count()));
      QPlainTextEdit::keyPressEvent(&copy);
      e->setAccepted(copy.isAccepted());
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TRichEditVx::mousePressEvent(QMouseEvent* e) {
  RecordUndo(3);
  QPlainTextEdit::mousePressEvent(e);
  emit MousePressed(e);
}
