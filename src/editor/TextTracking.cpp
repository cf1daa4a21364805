// Keeps the position map, the text revision and the Shift_JIS snapshot in
// step with the document, change by change, and answers position queries
// through them.
#include <QTextCursor>

#include <algorithm>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

using editor::TDocumentLines;
using editor::TLineInfo;
using editor::TLinePlace;

void TRichEditVx::Impl::Rebuild() {
  std::vector<TLineInfo> lines;
  lines.reserve(size_t(doc->blockCount()));
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    lines.push_back(editor::MeasureLine(b.text()));
  map.Assign(std::move(lines));
}

// Signals may have been blocked on the document by someone else; a count
// mismatch is the cheap symptom, so catch up before answering.
void TRichEditVx::Impl::Sync() const {
  if (map.LineCount() == doc->blockCount()) return;
  auto* self = const_cast<Impl*>(this);
  self->Rebuild();
  ++self->revision;  // unseen change: snapshots must compare the text
  self->snapshot.reset();
}

void TRichEditVx::Impl::PresetFrom(const QString& text) {
  preset = editor::MeasureLines(text);
  presetPending = true;
}

void TRichEditVx::Impl::OnContentsChange(int pos, int removed, int added) {
  (void)removed;
  if (formatOnly) return;
  if (presetPending) {
    presetPending = false;
    if (int(preset.size()) == doc->blockCount()) {
      map.Assign(std::move(preset));
      preset.clear();
      ++revision;
      snapshot.reset();  // all new: rebuilt when next asked for
      if (!restoring) q->TextEdited();
      return;
    }
    preset.clear();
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
  if (oldCount == 0 || first < 0 || oldLast < first || oldLast >= oldCount) {
    first = 0;
    last = newCount - 1;
    oldLast = oldCount - 1;
  }
  std::vector<TLineInfo> fresh;
  fresh.reserve(size_t(last - first + 1));
  QTextBlock b = doc->findBlockByNumber(first);
  for (int k = first; k <= last && b.isValid(); ++k, b = b.next())
    fresh.push_back(editor::MeasureLine(b.text()));
  if (!map.Replace(first, oldLast, fresh)) return;  // formats only
  ++revision;
  PatchSnapshot(pos, added);
  if (!restoring) q->TextEdited();
}

// Characters before `from` are unchanged, and so are the bytes after the
// changed range: the removed byte count follows from the lengths.
void TRichEditVx::Impl::PatchSnapshot(int from, int added) {
  if (!snapshot) return;
  const int last = std::max(0, doc->characterCount() - 1);
  const int begin = std::clamp(from, 0, last);
  const int end = std::clamp(from + std::max(0, added), begin, last);
  QTextCursor c(doc);
  c.setPosition(begin);
  c.setPosition(end, QTextCursor::KeepAnchor);
  const std::string inserted = enc::EncodeSjis(c.selectedText(), held.get());
  const long long total = TextLength();
  const long long at = CharToPos(begin);
  const long long oldSize = static_cast<long long>(snapshot->size());
  const long long removedBytes = oldSize - (total - static_cast<long long>(inserted.size()));
  if (at < 0 || removedBytes < 0 || at + removedBytes > oldSize) {
    snapshot.reset();
    return;
  }
  // Whoever holds the snapshot keeps the text it was given.
  if (snapshot.use_count() > 1) snapshot = std::make_shared<std::string>(*snapshot);
  snapshot->replace(size_t(at), size_t(removedBytes), inserted);
  if (static_cast<long long>(snapshot->size()) != total) snapshot.reset();
}

std::shared_ptr<const std::string> TRichEditVx::Impl::Snapshot() {
  // The length check catches a change that slipped past the signal.
  if (!snapshot || static_cast<long long>(snapshot->size()) != TextLength())
    snapshot = std::make_shared<std::string>(enc::EncodeSjis(doc->toRawText(), held.get()));
  return snapshot;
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
