// Cut, copy and paste. Between our own controls the colours travel along
// in a clipboard flavour of their own; anything else arrives as plain text.
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QMimeData>
#include <QTextCursor>

#include "editor/RichEditVxImpl.h"

namespace {

const char kRunsMime[] = "application/x-tavix-richedit-runs";

}  // namespace

void TRichEditVx::CutWithUndo() {
  RecordUndo(4);
  cut();
}

void TRichEditVx::PasteWithUndo() {
  RecordUndo(6);
  paste();
}

void TRichEditVx::CopyText() {
  copy();
}

bool TRichEditVx::ClipboardHasText() {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  return m && m->hasText() && !m->text().isEmpty();
}

// The selected text, and with it its colour and weight runs.
QMimeData* TRichEditVx::createMimeDataFromSelection() const {
  const QTextCursor c = textCursor();
  auto* m = new QMimeData;
  QString raw = c.selectedText();
  QString plain = raw;
  plain.replace(QChar(0x2029), u'\n');
  m->setText(plain);
  if (!c.hasSelection()) return m;
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out << raw;
  const std::vector<editor::TCharRun> runs =
      d_->layers.RunsIn(c.selectionStart(), c.selectionEnd());
  out << qint32(runs.size());
  for (const editor::TCharRun& r : runs)
    out << qint32(r.A) << qint32(r.B - r.A) << r.Color << r.Bold;
  m->setData(QString::fromLatin1(kRunsMime), data);
  return m;
}

void TRichEditVx::insertFromMimeData(const QMimeData* source) {
  if (!source || isReadOnly()) return;
  QTextCursor c = textCursor();
  if (source->hasFormat(QString::fromLatin1(kRunsMime))) {
    QByteArray data = source->data(QString::fromLatin1(kRunsMime));
    QDataStream in(&data, QIODevice::ReadOnly);
    QString raw;
    qint32 count = 0;
    in >> raw >> count;
    // Our own controls hold representable text already; the runs are
    // clipped to what was inserted in any case.
    raw = editor::Representable(raw, d_->held.get());
    if (in.status() == QDataStream::Ok) {
      // The text in place of the selection, then its runs over it.
      const int at = c.selectionStart();
      c.insertText(raw);
      const int limit = c.position();
      std::vector<editor::TCharOp> ops;
      for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 s = 0, n = 0;
        QColor col;
        bool bold = false;
        in >> s >> n >> col >> bold;
        if (in.status() != QDataStream::Ok || s < 0 || n <= 0 || int64_t(at) + s + n > limit) break;
        const editor::TLookOp op = d_->layers.RunOp(col, bold);
        ops.push_back({at + s, at + s + n, op.Color, op.Bold});
      }
      setTextCursor(c);
      d_->layers.ApplyChars(ops);
      ensureCursorVisible();
      return;
    }
  }
  if (!source->hasText()) return;
  c.insertText(editor::Representable(source->text(), d_->held.get()));
  setTextCursor(c);
  ensureCursorVisible();
}
