// The undo memory: whole-content snapshots in a ring of 15, taken when the
// kind of editing changes, restored by rewriting only what differs.
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

#include "editor/RichEditVxImpl.h"

void TRichEditVx::Impl::Capture(TRichUndoMemory& m) {
  m.Text = doc->toRawText();
  layers.Capture(m.Formats);
  const QTextCursor c = q->textCursor();
  m.SelStart = c.selectionStart();
  m.SelEnd = c.selectionEnd();
  m.TopIndex = q->SelTopIndex();
  m.Bytes = TextLength();
  m.Revision = revision;
}

bool TRichEditVx::Impl::DiffersFrom(TRichUndoMemory& m) {
  if (m.Revision == revision) return false;
  if (m.Bytes != TextLength()) return true;
  if (doc->toRawText() != m.Text) return true;
  m.Revision = revision;  // same text again: remember, saves the next compare
  return false;
}

// Brings the document to the snapshot. Usually only a small part differs
// (an undo step is one run of typing), so only the differing middle of the
// text and the differing formats are rewritten; a large difference reloads
// everything.
void TRichEditVx::Impl::Restore(TRichUndoMemory& m) {
  const bool wasBlocked = q->blockSignals(true);
  q->setUpdatesEnabled(false);
  restoring = true;
  const QString cur = doc->toRawText();
  const qsizetype n1 = cur.size(), n2 = m.Text.size(), lim = std::min(n1, n2);
  const ushort* x = cur.utf16();
  const ushort* y = m.Text.utf16();
  const qsizetype p = std::mismatch(x, x + lim, y).first - x;
  qsizetype s = 0;
  while (s < lim - p && x[n1 - 1 - s] == y[n2 - 1 - s]) ++s;
  const qsizetype span = (n1 - s - p) + (n2 - s - p);
  if (span > n2 / 4 + 4096) {
    PresetFrom(m.Text);
    doc->setPlainText(m.Text);
    presetPending = false;
    formatOnly = true;
    layers.Load(m.Formats);
  } else {
    if (span > 0) {
      QTextCursor c(doc);
      c.beginEditBlock();
      c.setPosition(int(p));
      c.setPosition(int(n1 - s), QTextCursor::KeepAnchor);
      const QString mid = m.Text.mid(p, n2 - s - p);
      if (mid.isEmpty())
        c.removeSelectedText();
      else
        c.insertText(mid, QTextCharFormat());
      c.endEditBlock();
    }
    formatOnly = true;
    layers.Restore(m.Formats);
  }
  formatOnly = false;
  restoring = false;
  m.Revision = revision;
  const int maxPos = std::max(0, doc->characterCount() - 1);
  QTextCursor c = q->textCursor();
  c.setPosition(std::min(m.SelStart, maxPos));
  c.setPosition(std::min(m.SelEnd, maxPos), QTextCursor::KeepAnchor);
  q->setTextCursor(c);
  q->SetSelTopIndex(m.TopIndex);
  q->setUpdatesEnabled(true);
  q->viewport()->update();
  q->blockSignals(wasBlocked);
  // One change notification, so the owner marks the document modified.
  emit q->textChanged();
}

// ---- the control's undo commands ----

void TRichEditVx::ResetUndo() {
  d_->Capture(d_->mem[0]);
  d_->ring.Reset();
}

void TRichEditVx::RecordUndo(int kind) {
  editor::TUndoRing& ring = d_->ring;
  if (ring.EndsStep(kind) && d_->DiffersFrom(d_->mem[size_t(ring.Current())]))
    d_->Capture(d_->mem[size_t(ring.Push())]);
  ring.SetLastKind(kind);
}

bool TRichEditVx::CanUndo() const {
  if (d_->ring.HasOlder()) return true;
  return d_->DiffersFrom(d_->mem[size_t(d_->ring.Current())]);
}

bool TRichEditVx::CanRedo() const {
  return d_->ring.CanRedo();
}

void TRichEditVx::Undo() {
  if (!CanUndo()) return;
  if (d_->ring.LastKind() != 0) RecordUndo(0);
  d_->Restore(d_->mem[size_t(d_->ring.Back())]);
}

void TRichEditVx::Redo() {
  if (!CanRedo()) return;
  d_->Restore(d_->mem[size_t(d_->ring.Forward())]);
  d_->ring.SetLastKind(0);
}

int TRichEditVx::UndoFirst() const {
  return d_->ring.First();
}
int TRichEditVx::UndoLast() const {
  return d_->ring.Last();
}
int TRichEditVx::UndoCurrent() const {
  return d_->ring.Current();
}
int TRichEditVx::LastUndoKind() const {
  return d_->ring.LastKind();
}

void TRichEditVx::TextEdited() {
  d_->ring.TextEdited();
}
