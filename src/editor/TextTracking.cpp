// Keeps the position map, the line store (text and looks), the text
// revision and the text handed to readers in step with the document, change
// by change, and answers position queries through them.
#include <QTextCursor>

#include <algorithm>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

using editor::TDocumentLines;
using editor::TFreshLine;
using editor::TLineInfo;
using editor::TLinePlace;
using editor::TLook;

// Everything again from the document; looks are lost (only a change the
// document did not report gets here).
void TRichEditVx::Impl::Rebuild() {
  std::vector<TLineInfo> lines;
  std::vector<TFreshLine> fresh;
  lines.reserve(size_t(doc->blockCount()));
  fresh.reserve(size_t(doc->blockCount()));
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QString text = b.text();
    lines.push_back(editor::MeasureLine(text));
    fresh.push_back({enc::EncodeSjis(text, held.get()), std::uint32_t(text.size())});
  }
  map.Assign(std::move(lines));
  store.Assign(std::move(fresh));
}

// Signals may have been blocked on the document by someone else; a count
// mismatch is the cheap symptom, so catch up before answering.
void TRichEditVx::Impl::Sync() const {
  if (map.LineCount() == doc->blockCount()) return;
  auto* self = const_cast<Impl*>(this);
  self->Rebuild();
  ++self->revision;  // unseen change: snapshots must compare the text
  self->pieces.reset();
  self->joined.reset();
  self->layers.Relayout(0, doc->blockCount() - 1);
}

void TRichEditVx::Impl::PresetFrom(const QString& text) {
  preset = editor::MeasureLines(text);
  presetPending = true;
}

// After a load: if the document never matched the preset (it split the
// text otherwise), everything is read from it instead.
void TRichEditVx::Impl::EndPreset() {
  if (presetPending) {
    presetPending = false;
    preset.clear();
    Rebuild();
    TextChanged();
    layers.Relayout(0, doc->blockCount() - 1);
  }
  presetStore.reset();
}

void TRichEditVx::Impl::TextChanged() {
  ++revision;
  pieces.reset();
  joined.reset();
  if (!restoring) q->TextEdited();
}

void TRichEditVx::Impl::OnContentsChange(int pos, int removed, int added) {
  layers.SetSeenRevision(doc->revision());
  if (presetPending) {
    // A whole new text is being loaded: the document first reports itself
    // emptied, then filled. The line table and store made beforehand stand
    // for the final text; they are taken over when the document has its
    // lines, and nothing is measured line by line meanwhile.
    if (int(preset.size()) != doc->blockCount() ||
        (presetStore && presetStore->LineCount() != doc->blockCount()))
      return;
    presetPending = false;
    map.Assign(std::move(preset));
    preset.clear();
    if (presetStore) {
      store = std::move(*presetStore);
      presetStore.reset();
    } else {
      std::vector<TFreshLine> fresh;
      for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        fresh.push_back({enc::EncodeSjis(b.text(), held.get()), std::uint32_t(b.length() - 1)});
      store.Assign(std::move(fresh));
    }
    layers.DropPending();
    TextChanged();
    return;
  }
  const int oldCount = map.LineCount();
  const int newCount = doc->blockCount();
  const int delta = newCount - oldCount;
  const int maxPos = std::max(0, doc->characterCount() - 1);
  pos = std::clamp(pos, 0, maxPos);
  const int end = std::clamp(pos + std::max(0, added), 0, maxPos);
  const QTextBlock fb = doc->findBlock(pos);
  const QTextBlock lb = doc->findBlock(end);
  int first = fb.isValid() ? fb.blockNumber() : newCount - 1;
  int last = lb.isValid() ? lb.blockNumber() : newCount - 1;
  int oldLast = last - delta;
  int firstStart = fb.isValid() ? fb.position() : 0;
  int at = pos - firstStart;
  if (oldCount == 0 || first < 0 || oldLast < first || oldLast >= oldCount) {
    first = 0;
    last = newCount - 1;
    oldLast = oldCount - 1;
    firstStart = 0;
    at = pos;
  }
  std::vector<TLineInfo> measured;
  std::vector<TFreshLine> fresh;
  std::vector<QString> texts;
  measured.reserve(size_t(last - first + 1));
  fresh.reserve(size_t(last - first + 1));
  texts.reserve(size_t(last - first + 1));
  QTextBlock b = doc->findBlockByNumber(first);
  for (int k = first; k <= last && b.isValid(); ++k, b = b.next()) {
    texts.push_back(b.text());
    measured.push_back(editor::MeasureLine(texts.back()));
    fresh.push_back({enc::EncodeSjis(texts.back(), held.get()), std::uint32_t(texts.back().size())});
  }
  // Formats only (a block given new formats reports itself so): the text
  // is the store's still. Replacements made as one change may give the
  // same text back with new looks.
  if (!batchLooks && oldLast - first + 1 == int(fresh.size())) {
    bool same = true;
    for (int k = 0; same && k < int(fresh.size()); ++k)
      same = store.LineText(first + k) == fresh[size_t(k)].Sjis;
    if (same) return;
  }
  map.Replace(first, oldLast, measured);

  // A block handed new formats since the last edit reports itself as
  // changed with the next one, so the range may take in characters that
  // stayed: what the old and the new range share at either end is left out.
  const bool unsettled = layers.Unsettled();
  layers.SetUnsettled(false);
  const int reportedAt = at;
  if (unsettled && removed > 0 && added > 0) {
    QString before, after;
    for (int line = first; line <= oldLast; ++line) {
      before += enc::DecodeSjis(store.LineText(line), held.get());
      before += u'\n';
    }
    for (const QString& t : texts) {
      after += t;
      after += u'\n';
    }
    const qsizetype from = std::clamp<qsizetype>(at, 0, std::min(before.size(), after.size()));
    const qsizetype oldEnd = std::min<qsizetype>(before.size(), from + removed);
    const qsizetype newEnd = std::min<qsizetype>(after.size(), from + added);
    qsizetype p = 0;
    while (from + p < oldEnd && from + p < newEnd && before.at(from + p) == after.at(from + p)) ++p;
    qsizetype q = 0;
    while (oldEnd - q > from + p && newEnd - q > from + p &&
           before.at(oldEnd - 1 - q) == after.at(newEnd - 1 - q))
      ++q;
    at = int(from + p);
    removed = int(oldEnd - from - p - q);
    added = int(newEnd - from - p - q);
    pos = firstStart + at;
  }

  // The look of what came in, decided on the store as it was before: an
  // insertion in place of the caret's selection takes the insertion look
  // (the one set for the caret, else the widget's rule at the moving end);
  // one elsewhere the rule at its own position.
  const int selFrom = std::min(caretPos, caretAnchor);
  const int selTo = std::max(caretPos, caretAnchor);
  const bool atCaret = pos == selFrom && removed == selTo - selFrom;
  TLook look = 0;
  if (forcedLook) {
    look = *forcedLook;
  } else if (atCaret && layers.HasPending() && layers.PendingPos() == caretPos && selFrom == selTo) {
    look = layers.InsertionLook(caretPos);
  } else {
    // The moving end, as a line and offset of the old lines.
    int line = first;
    std::int64_t offset = at + (atCaret ? caretPos - pos : 0);
    while (line < oldLast && offset > std::int64_t(store.LineChars(line))) {
      offset -= std::int64_t(store.LineChars(line)) + 1;
      ++line;
    }
    look = layers.DerivedAt(line, int(offset));
  }
  // The caret moved with the change: a look set for it is used up, as the
  // widget forgets its own then.
  if (pos <= caretPos) layers.DropPending();
  if (batchLooks) {
    // The looks worked out for what came in; what the narrowing above left
    // out at the front is skipped.
    const std::uint64_t skip = std::uint64_t(std::max(0, at - reportedAt));
    std::vector<editor::TLookRun> runs;
    std::uint64_t unit = 0, left = std::uint64_t(std::max(0, added));
    for (const editor::TLookRun& r : *batchLooks) {
      const std::uint64_t a = std::max(unit, skip), b = unit + r.Len;
      unit = b;
      if (b <= a) continue;
      const std::uint64_t n = std::min(b - a, left);
      if (n) runs.push_back({std::uint32_t(n), r.Look});
      left -= n;
    }
    if (left) runs.push_back({std::uint32_t(left), 0});
    store.Edit(first, oldLast, std::move(fresh), std::uint32_t(std::max(0, at)),
               std::uint32_t(std::max(0, removed)), runs);
    TextChanged();
    return;
  }
  store.Edit(first, oldLast, std::move(fresh), std::uint32_t(std::max(0, at)),
             std::uint32_t(std::max(0, removed)), std::uint32_t(std::max(0, added)), look);
  TextChanged();
}

std::shared_ptr<const std::string> TRichEditVx::Impl::Snapshot() {
  Sync();
  if (!joined) joined = std::make_shared<const std::string>(store.Join());
  return joined;
}

std::shared_ptr<const editor::TTextPieces> TRichEditVx::Impl::Pieces() {
  Sync();
  if (!pieces) pieces = std::make_shared<const editor::TTextPieces>(store.Pieces());
  return pieces;
}

int TRichEditVx::Impl::TextLength() const {
  Sync();
  return map.TextLength();
}

int TRichEditVx::Impl::CharToPos(int ch) const {
  Sync();
  ch = std::clamp(ch, 0, std::max(0, doc->characterCount() - 1));
  const QTextBlock b = doc->findBlock(ch);
  if (!b.isValid()) return map.TextLength();
  const int n = b.blockNumber();
  const TDocumentLines lines(doc, n, b);
  return map.PosOf(n, std::min(ch - b.position(), b.length() - 1), lines);
}

TLinePlace TRichEditVx::Impl::PlaceOf(int pos) const {
  Sync();
  const TDocumentLines lines(doc);
  return map.PlaceOf(pos, lines);
}

int TRichEditVx::Impl::PosToChar(int pos) const {
  Sync();
  const TDocumentLines lines(doc);
  const TLinePlace p = map.PlaceOf(pos, lines);
  return lines.Block(p.Line).position() + p.Offset;
}

int TRichEditVx::Impl::LineOfPos(int pos) const {
  Sync();
  return map.LineOf(pos);
}

int TRichEditVx::Impl::LineStart(int line) const {
  Sync();
  return map.LineStart(line);
}
