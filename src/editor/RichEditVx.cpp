// The control itself: construction, text and selection in editor
// positions, formats by byte runs, inserted markup, and the properties.
#include "editor/RichEditVx.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

namespace {

constexpr int kSelectionBarWidth = 12;

}  // namespace

TRichEditVx::Impl::Impl(TRichEditVx* owner)
    : q(owner), doc(owner->document()), layers(owner->document()) {}

TRichEditVx::TRichEditVx(QWidget* parent)
    : QPlainTextEdit(parent), d_(std::make_unique<Impl>(this)) {
  setUndoRedoEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  connect(d_->doc, &QTextDocument::contentsChange, this,
          [this](int p, int r, int a) { d_->OnContentsChange(p, r, a); });
  d_->Rebuild();
}

TRichEditVx::~TRichEditVx() {
  // The document outlives d_ by a little (it is deleted with the base);
  // nothing may reach the line table after this point.
  disconnect(d_->doc, nullptr, this, nullptr);
}

// --- text and selection ---

void TRichEditVx::SetHeldChars(std::shared_ptr<enc::HeldChars> held) {
  d_->held = std::move(held);
  d_->snapshot.reset();
}

const std::shared_ptr<enc::HeldChars>& TRichEditVx::HeldChars() const {
  return d_->held;
}

std::string TRichEditVx::Text() const {
  return enc::EncodeSjis(d_->doc->toRawText(), d_->held.get());
}

void TRichEditVx::SetText(const std::string& sjis) {
  // The text's own user-defined characters keep their codes.
  if (d_->held) d_->held->ReserveUsed(sjis);
  const QString text = enc::DecodeSjis(sjis, d_->held.get());
  d_->PresetFrom(text);
  d_->doc->setPlainText(text);
  d_->presetPending = false;
  QTextCursor c(d_->doc);
  setTextCursor(c);
}

int TRichEditVx::TextLength() const {
  return d_->TextLength();
}

int TRichEditVx::SelStart() const {
  return d_->CharToPos(textCursor().selectionStart());
}

int TRichEditVx::SelLength() const {
  const QTextCursor c = textCursor();
  if (!c.hasSelection()) return 0;
  return d_->CharToPos(c.selectionEnd()) - d_->CharToPos(c.selectionStart());
}

void TRichEditVx::SetSelStart(int pos) {
  QTextCursor c = textCursor();
  c.setPosition(d_->PosToChar(pos));
  setTextCursor(c);
}

void TRichEditVx::SetSelLength(int len) {
  Select(SelStart(), len);
}

void TRichEditVx::Select(int start, int length) {
  QTextCursor c = textCursor();
  const int a = d_->PosToChar(start);
  c.setPosition(a);
  if (length != 0) {
    const auto end =
        std::clamp<int64_t>(int64_t(start) + length, 0, std::numeric_limits<int>::max());
    c.setPosition(d_->PosToChar(int(end)), QTextCursor::KeepAnchor);
  }
  setTextCursor(c);
}

std::string TRichEditVx::SelText() const {
  return enc::EncodeSjis(textCursor().selectedText(), d_->held.get());
}

void TRichEditVx::SetSelText(const std::string& sjis) {
  QTextCursor c = textCursor();
  c.insertText(enc::DecodeSjis(sjis, d_->held.get()));
  setTextCursor(c);
}

void TRichEditVx::ScrollCaret() {
  ensureCursorVisible();
}

int TRichEditVx::LineCount() const {
  return d_->doc->blockCount();
}

int TRichEditVx::LineFromChar(int pos) const {
  return d_->LineOfPos(pos);
}

int TRichEditVx::LineIndex(int line) const {
  return d_->LineStart(line);
}

int TRichEditVx::LineLength(int line) const {
  d_->Sync();
  return d_->map.LineBytes(line);
}

std::string TRichEditVx::LineText(int line) const {
  const QTextBlock b = d_->doc->findBlockByNumber(line);
  return b.isValid() ? enc::EncodeSjis(b.text(), d_->held.get()) : std::string();
}

int TRichEditVx::PosToChar(int pos) const {
  return d_->PosToChar(pos);
}

int TRichEditVx::CharToPos(int ch) const {
  return d_->CharToPos(ch);
}

int TRichEditVx::CaretPos() const {
  return d_->CharToPos(textCursor().position());
}

int TRichEditVx::StepChars(int pos, int chars) const {
  QTextCursor c(d_->doc);
  c.setPosition(d_->PosToChar(pos));
  if (chars != 0)
    c.movePosition(chars > 0 ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter,
                   QTextCursor::MoveAnchor, chars > 0 ? chars : -chars);
  return d_->CharToPos(c.position());
}

std::uint64_t TRichEditVx::Revision() const {
  d_->Sync();
  return d_->revision;
}

std::shared_ptr<const std::string> TRichEditVx::TextSnapshot() const {
  return d_->Snapshot();
}

// --- formats ---

// Byte runs become character runs in one forward walk when they rise (the
// usual colouring pass); the layering itself is FormatLayers' business.
void TRichEditVx::ApplyFormatRuns(const std::vector<TFormatRun>& runs) {
  if (runs.empty()) return;
  const bool wasBlocked = blockSignals(true);
  setUpdatesEnabled(false);
  d_->formatOnly = true;  // no text changes: the line table stays valid
  d_->Sync();
  std::vector<editor::TCharRun> mapped;
  mapped.reserve(runs.size());
  {
    Impl::Walker w(*d_);
    for (const TFormatRun& r : runs) {
      if (r.Length <= 0) continue;
      const int a = d_->WalkTo(w, r.Start);
      const int b = d_->WalkTo(w, r.Start + r.Length);
      if (b > a) mapped.push_back({a, b, r.Color, r.Bold});
    }
  }
  d_->layers.Apply(mapped);
  d_->formatOnly = false;
  setUpdatesEnabled(true);
  viewport()->update();
  blockSignals(wasBlocked);
}

void TRichEditVx::SetSelFormat(const QColor& color, bool bold) {
  QTextCharFormat f;
  if (color.isValid()) f.setForeground(color);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  mergeCurrentCharFormat(f);
}

void TRichEditVx::SetRangeColor(int start, int length, const QColor& color) {
  if (length <= 0 || !color.isValid()) return;
  const int a = d_->PosToChar(start);
  const int b = d_->PosToChar(int(std::min<int64_t>(int64_t(start) + length, TextLength())));
  d_->formatOnly = true;
  d_->layers.MergeColor(a, b, color);
  d_->formatOnly = false;
}

// --- inserted markup ---

void TRichEditVx::InsertColored(const std::string& sjis, const std::vector<TFormatRun>& runs,
                                const TInsertOptions& options) {
  if (sjis.empty()) return;
  if (options.OwnUndoStep) RecordUndo(6);
  const int at = SelStart();
  QTextCursor c = textCursor();
  c.insertText(enc::DecodeSjis(sjis, d_->held.get()),
               editor::TFormatLayers::Plain(c.charFormat(), options.Base));
  setTextCursor(c);
  if (!runs.empty()) {
    std::vector<TFormatRun> placed = runs;
    for (TFormatRun& r : placed) r.Start += at;
    ApplyFormatRuns(placed);
  }
  if (options.Caret >= 0) SetSelStart(at + std::min(options.Caret, int(sjis.size())));
  ScrollCaret();
}

// --- properties ---

int TRichEditVx::SelY() const {
  const QTextBlock b = d_->doc->findBlock(textCursor().selectionStart());
  return b.isValid() ? b.blockNumber() : 0;
}

int TRichEditVx::SelLineIndex() const {
  return d_->LineStart(SelY());
}

int TRichEditVx::SelNextLineIndex() const {
  return d_->LineStart(SelY() + 1);
}

int TRichEditVx::SelX() const {
  return SelStart() - SelLineIndex();
}

int TRichEditVx::SelTopIndex() const {
  const QTextBlock b = firstVisibleBlock();
  return b.isValid() ? b.blockNumber() : 0;
}

void TRichEditVx::SetSelTopIndex(int line) {
  line = std::clamp(line, 0, std::max(0, LineCount() - 1));
  const QTextBlock b = d_->doc->findBlockByNumber(line);
  if (b.isValid()) verticalScrollBar()->setValue(b.firstLineNumber());
}

std::string TRichEditVx::SelTextDelCRLF() const {
  std::string s = SelText();
  // Trail bytes of Shift_JIS never take the values of CR or LF.
  std::erase_if(s, [](char ch) { return ch == '\r' || ch == '\n'; });
  return s;
}

int TRichEditVx::SelTextCount() const {
  return int(SelTextDelCRLF().size());
}

int TRichEditVx::SelTextWideCount() const {
  return int(enc::DecodeSjis(SelTextDelCRLF(), d_->held.get()).size());
}

void TRichEditVx::SetSelectionBar(bool on) {
  if (on == selectionBar_) return;
  selectionBar_ = on;
  UpdateLeftMargin();
  viewport()->update();
}

void TRichEditVx::UpdateLeftMargin() {
  setViewportMargins((selectionBar_ ? kSelectionBarWidth : 0) + LineNumberWidth(), 0, 0, 0);
}

void TRichEditVx::SetVertical(bool on) {
  if (on == vertical_) return;
  vertical_ = on;
  // Qt lays text out horizontally only; the flag is kept and the wrapping
  // that a vertical layout implies is applied.
  if (on)
    SetWordWrap(true);
  else
    setLineWrapMode(d_->wordWrap ? WidgetWidth : NoWrap);
  viewport()->update();
  VerticalChanged();
}

bool TRichEditVx::WordWrap() const {
  return d_->wordWrap;
}

void TRichEditVx::SetWordWrap(bool on) {
  if (on == d_->wordWrap) return;
  d_->wordWrap = on;
  const QTextCursor keep = textCursor();
  const int top = SelTopIndex();
  setLineWrapMode(on || vertical_ ? WidgetWidth : NoWrap);
  setTextCursor(keep);
  SetSelTopIndex(top);
  WrapChanged();
}

void TRichEditVx::WrapChanged() {
  emit OnWrapChange();
}

void TRichEditVx::VerticalChanged() {
  emit OnVerticalChange();
}

// --- editing helpers ---

void TRichEditVx::SelectAllText() {
  selectAll();
}

void TRichEditVx::Clear() {
  clear();
}
