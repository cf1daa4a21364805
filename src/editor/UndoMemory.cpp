// The undo memory: whole-content snapshots in a ring of 15, taken when the
// kind of editing changes, restored by rewriting only what differs.
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

void TRichEditVx::Impl::Capture(TRichUndoMemory& m) {
  Sync();
  m.State = store.State();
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
  if (!store.SameText(m.State)) return true;
  m.Revision = revision;  // same text again: remember, saves the next compare
  return false;
}

// Brings the document to the snapshot. Usually only a few lines differ (an
// undo step is one run of typing): the lines both share at the start and
// the end are found by their chunks, and only the characters between them
// that differ are replaced; a large difference reloads everything. Then
// the store takes the snapshot's state whole, and the lines whose looks
// differ are laid out again.
void TRichEditVx::Impl::Restore(TRichUndoMemory& m) {
  const bool wasBlocked = q->blockSignals(true);
  q->setUpdatesEnabled(false);
  restoring = true;
  layers.DropPending();
  editor::TLineStore snap;
  snap.SetState(m.State);
  const int nLive = store.LineCount(), nSnap = snap.LineCount();
  int prefix = 0, suffix = 0;
  store.CommonLines(m.State, &prefix, &suffix);
  const bool sameText = prefix == nLive && nLive == nSnap;
  if (!sameText) {
    // The middle lines of each side, every one followed by its break; the
    // break after the text's last line is not a character to replace.
    if (suffix == 0 && (prefix == nLive || prefix == nSnap)) --prefix;
    auto middle = [&](auto lineText, int from, int to) {
      QString s;
      for (int i = from; i < to; ++i) {
        s += lineText(i);
        s += u'\n';
      }
      if (suffix == 0 && !s.isEmpty()) s.chop(1);
      return s;
    };
    std::size_t bytes = 0;
    for (int i = prefix; i < nSnap - suffix; ++i) bytes += snap.LineText(i).size() + 2;
    if (bytes > m.State.Size / 4 + 4096) {
      const QString all = enc::DecodeSjis(snap.Join(), held.get());
      PresetFrom(all);
      presetStore.emplace();
      presetStore->SetState(m.State);
      doc->setPlainText(all);
      EndPreset();
    } else {
      const QString cur = middle(
          [&](int i) { return doc->findBlockByNumber(i).text(); }, prefix, nLive - suffix);
      const QString want =
          middle([&](int i) { return enc::DecodeSjis(snap.LineText(i), held.get()); }, prefix, nSnap - suffix);
      const int start = doc->findBlockByNumber(prefix).position();
      const qsizetype lim = std::min(cur.size(), want.size());
      qsizetype p = 0;
      while (p < lim && cur.at(p) == want.at(p)) ++p;
      qsizetype s = 0;
      while (s < lim - p && cur.at(cur.size() - 1 - s) == want.at(want.size() - 1 - s)) ++s;
      QTextCursor c(doc);
      c.setPosition(start + int(p));
      c.setPosition(start + int(cur.size() - s), QTextCursor::KeepAnchor);
      const QString mid = want.mid(p, want.size() - s - p);
      if (mid.isEmpty())
        c.removeSelectedText();
      else
        c.insertText(mid, QTextCharFormat());
    }
  }
  // The text is the snapshot's now; its looks too.
  const editor::TStoreState before = store.State();
  store.SetState(m.State);
  int first = -1, last = -1;
  editor::TLineStore::LookDifference(before, m.State, &first, &last);
  if (first >= 0) layers.Relayout(first, last);
  restoring = false;
  m.Revision = revision;
  const int maxPos = std::max(0, doc->characterCount() - 1);
  QTextCursor c = q->textCursor();
  c.setPosition(std::min(m.SelStart, maxPos));
  c.setPosition(std::min(m.SelEnd, maxPos), QTextCursor::KeepAnchor);
  q->setTextCursor(c);
  caretPos = c.position();
  caretAnchor = c.anchor();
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
