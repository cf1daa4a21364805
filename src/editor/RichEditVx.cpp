// The control itself: construction, text and selection in editor
// positions, formats by byte runs, inserted markup, and the properties.
#include "editor/RichEditVx.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

namespace {

constexpr int kSelectionBarWidth = 12;

// Editor positions to places (line, character) for positions that mostly
// rise, as a colouring pass gives them: the walk steps from line to line;
// a line of one-byte characters maps at once, another is read once into a
// table of the character each byte belongs to. A position behind the walk
// is looked up.
class TLinePlaces {
 public:
  TLinePlaces(const editor::TPositionMap& map, const editor::TLineStore& store,
              const editor::TDocumentLines& lines)
      : map_(map), store_(store), lines_(lines) {
    Seek(0);
  }
  editor::TLinePlace To(int pos) {
    pos = std::clamp(pos, 0, map_.TextLength());
    if (pos < start_) Seek(pos);
    while (pos >= start_ + bytes_ + 2 && line_ + 1 < map_.LineCount()) {
      start_ += bytes_ + 2;
      Load(line_ + 1);
    }
    const int off = pos - start_;
    if (off >= bytes_) return {line_, Chars()};
    if (single_) return {line_, off};
    if (table_.empty() && !TableFromBytes()) {
      const QString text = lines_.Text(line_);
      table_.reserve(size_t(bytes_));
      for (qsizetype i = 0; i < text.size(); ++i)
        table_.insert(table_.end(), size_t(enc::SjisWeight(text.at(i).unicode())), int(i));
      table_.resize(size_t(bytes_), int(text.size()));
    }
    return {line_, table_[size_t(off)]};
  }
  // Characters of the line the walk is on (its break left out).
  int Chars() const { return single_ ? bytes_ : int(store_.LineChars(line_)); }

 private:
  void Seek(int pos) {
    const int line = map_.LineOf(pos);
    start_ = map_.LineStart(line);
    Load(line);
  }
  void Load(int line) {
    line_ = line;
    bytes_ = map_.LineBytes(line);
    single_ = map_.SingleByte(line);
    table_.clear();
  }
  // The table read from the line's own bytes, without asking the widget
  // for its text: a double-byte character is one widget character. A held
  // character outside the BMP or a byte that is no character's makes the
  // widget's count larger; then the widget's text decides.
  bool TableFromBytes() {
    const std::string_view b = store_.LineText(line_);
    if (int(b.size()) != bytes_) return false;
    table_.resize(size_t(bytes_));
    int ch = 0;
    for (std::size_t i = 0; i < b.size(); ++ch) {
      const auto c = static_cast<unsigned char>(b[i]);
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      table_[i++] = ch;
      if (lead && i < b.size()) table_[i++] = ch;
    }
    if (ch == int(store_.LineChars(line_))) return true;
    table_.clear();
    return false;
  }
  const editor::TPositionMap& map_;
  const editor::TLineStore& store_;
  const editor::TDocumentLines& lines_;
  int line_ = 0, start_ = 0, bytes_ = 0;
  bool single_ = true;
  std::vector<int> table_;
};

// Widget characters of each line of a text as the widget splits it.
std::vector<std::uint32_t> LineCharsOf(QStringView text) {
  std::vector<std::uint32_t> out;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c != u'\n' && c != 0x2029) continue;
    out.push_back(std::uint32_t(i - start));
    start = i + 1;
  }
  out.push_back(std::uint32_t(text.size() - start));
  return out;
}

}  // namespace

// The editor's own document, whose layout takes the formats from the store.
TRichEditVx::Impl::Impl(TRichEditVx* owner)
    : q(owner), doc(new QTextDocument(owner)), layers(doc, store) {
  doc->setDocumentLayout(new editor::TLookLayout(doc, &layers));
}

void TRichEditVx::Impl::KeepShapesOf(const QTextBlock& block) {
  const int line = block.isValid() ? block.blockNumber() : -1;
  if (line == shapesKept) return;
  // The lines just above and below are drawn with the caret's line (their
  // edges touch the repainted strip), so they keep theirs too. Lines added
  // or taken away above may have moved the ones kept last; then other lines
  // lose a flag they did not have, and the kept ones keep their glyphs
  // until their next layout.
  auto keep = [this](int n, bool on) {
    if (n < 0) return;
    const QTextBlock b = doc->findBlockByNumber(n);
    if (b.isValid() && b.layout()) b.layout()->setCacheEnabled(on);
  };
  for (int n = shapesKept - 1; shapesKept >= 0 && n <= shapesKept + 1; ++n)
    if (line < 0 || std::abs(n - line) > 1) keep(n, false);
  shapesKept = line;
  for (int n = line - 1; line >= 0 && n <= line + 1; ++n) keep(n, true);
}

TRichEditVx::TRichEditVx(QWidget* parent)
    : QPlainTextEdit(parent), d_(std::make_unique<Impl>(this)) {
  d_->doc->setDefaultFont(font());
  setDocument(d_->doc);
  d_->doc->documentLayout()->setPaintDevice(viewport());
  setUndoRedoEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  connect(d_->doc, &QTextDocument::contentsChange, this,
          [this](int p, int r, int a) { d_->OnContentsChange(p, r, a); });
  // The caret as it was before each edit decides the look of what is typed;
  // a look set for the caret lasts until the caret moves.
  auto track = [this] {
    const QTextCursor c = textCursor();
    d_->caretPos = c.position();
    d_->caretAnchor = c.anchor();
    d_->KeepShapesOf(c.block());
    if (d_->layers.HasPending() && (c.hasSelection() || c.position() != d_->layers.PendingPos()))
      d_->layers.DropPending();
  };
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, track);
  connect(this, &QPlainTextEdit::selectionChanged, this, track);
  d_->Rebuild();
  d_->layers.SetSeenRevision(d_->doc->revision());
}

TRichEditVx::~TRichEditVx() {
  // The document outlives d_ by a little (it is deleted with the widget);
  // nothing may reach the line table or the store after this point.
  disconnect(d_->doc, nullptr, this, nullptr);
  if (auto* layout = dynamic_cast<editor::TLookLayout*>(d_->doc->documentLayout()))
    layout->Detach();
}

// --- text and selection ---

void TRichEditVx::SetHeldChars(std::shared_ptr<enc::HeldChars> held) {
  d_->held = std::move(held);
  // Lines whose characters the new table gives other bytes take them; their
  // character counts, byte lengths and looks stay.
  d_->Sync();
  bool changed = false;
  int line = 0;
  for (QTextBlock b = d_->doc->begin(); b.isValid(); b = b.next(), ++line) {
    std::string sjis = enc::EncodeSjis(b.text(), d_->held.get());
    if (sjis == d_->store.LineText(line)) continue;
    std::vector<editor::TFreshLine> fresh;
    fresh.push_back({std::move(sjis), std::uint32_t(b.length() - 1)});
    d_->store.Edit(line, line, std::move(fresh), 0, 0, 0, 0);
    changed = true;
  }
  if (changed) d_->TextChanged();
}

const std::shared_ptr<enc::HeldChars>& TRichEditVx::HeldChars() const {
  return d_->held;
}

std::string TRichEditVx::Text() const {
  d_->Sync();
  return d_->store.Join();
}

void TRichEditVx::SetText(const std::string& sjis) {
  // The text's own user-defined characters keep their codes.
  if (d_->held) d_->held->ReserveUsed(sjis);
  const QString text = enc::DecodeSjis(sjis, d_->held.get());
  // The line table and the store come from the bytes and the character
  // counts; the document then only has to confirm its line count.
  const std::vector<std::uint32_t> chars = LineCharsOf(text);
  d_->preset.clear();
  d_->preset.reserve(chars.size());
  for (std::size_t start = 0, line = 0;; ++line) {
    const std::size_t e = sjis.find("\r\n", start);
    const std::size_t end = e == std::string::npos ? sjis.size() : e;
    const int bytes = int(end - start);
    const bool single = line < chars.size() && std::uint32_t(bytes) == chars[line];
    d_->preset.push_back({bytes, single, 0});
    if (e == std::string::npos) break;
    start = e + 2;
  }
  d_->presetPending = true;
  d_->presetStore.emplace();
  d_->presetStore->Assign(sjis, chars);
  d_->doc->setPlainText(text);
  d_->EndPreset();
  QTextCursor c(d_->doc);
  setTextCursor(c);
}

std::string TRichEditVx::TextRange(int start, int length) const {
  const int total = TextLength();
  start = std::clamp(start, 0, total);
  length = std::clamp(length, 0, total - start);
  if (length == 0) return {};
  const int line = d_->map.LineOf(start);
  return d_->store.TextFrom(line, size_t(start - d_->map.LineStart(line)), size_t(length));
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
  d_->layers.DropPending();  // a caret set anew forgets its look, as the widget's does
  QTextCursor c = textCursor();
  c.setPosition(d_->PosToChar(pos));
  setTextCursor(c);
}

void TRichEditVx::SetSelLength(int len) {
  Select(SelStart(), len);
}

void TRichEditVx::Select(int start, int length) {
  d_->layers.DropPending();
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
  d_->Sync();
  return std::string(d_->store.LineText(line));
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

std::shared_ptr<const editor::TTextPieces> TRichEditVx::TextPieces() const {
  return d_->Pieces();
}

// --- formats ---

// Byte runs become pieces of lines in one forward walk when they rise (the
// usual colouring pass); how the looks are kept is FormatLayers' business.
void TRichEditVx::ApplyFormatRuns(const std::vector<TFormatRun>& runs) {
  if (runs.empty()) return;
  d_->Sync();
  std::vector<editor::TLineStore::TLinePiece> pieces;
  pieces.reserve(runs.size() + runs.size() / 4);
  const editor::TDocumentLines lines(d_->doc);
  TLinePlaces walk(d_->map, d_->store, lines);
  // Runs repeat a handful of colours: the change each makes is kept.
  struct TKnown {
    QColor Color;
    bool Bold;
    editor::TLookOp Op;
  };
  std::array<TKnown, 8> known;
  std::size_t knownCount = 0, nextKnown = 0;
  int lastEnd = -1;  // a run mostly starts where the one before ended
  editor::TLinePlace lastPlace;
  for (const TFormatRun& r : runs) {
    if (r.Length <= 0) continue;
    editor::TLookOp op;
    std::size_t k = 0;
    while (k < knownCount && !(known[k].Bold == r.Bold && known[k].Color == r.Color)) ++k;
    if (k < knownCount) {
      op = known[k].Op;
    } else {
      op = d_->layers.RunOp(r.Color, r.Bold);
      known[nextKnown] = {r.Color, r.Bold, op};
      nextKnown = (nextKnown + 1) % known.size();
      knownCount = std::min(knownCount + 1, known.size());
    }
    const editor::TLinePlace a = r.Start == lastEnd ? lastPlace : walk.To(r.Start);
    lastEnd = int(std::min<int64_t>(int64_t(r.Start) + r.Length, std::numeric_limits<int>::max()));
    const editor::TLinePlace b = walk.To(lastEnd);
    lastPlace = b;
    for (int line = a.Line; line <= b.Line; ++line) {
      editor::TLookOp piece = op;
      piece.A = line == a.Line ? std::uint32_t(a.Offset) : 0;
      // Up to the end of a line that the run goes past: its break included.
      piece.B = line == b.Line ? std::uint32_t(b.Offset) : std::numeric_limits<std::uint32_t>::max();
      if (piece.B > piece.A) pieces.push_back({line, piece});
    }
  }
  d_->layers.Apply(std::move(pieces));
}

void TRichEditVx::SetSelFormat(const QColor& color, bool bold) {
  const QTextCursor c = textCursor();
  const editor::TLookOp op = d_->layers.RunOp(color, bold);
  if (c.hasSelection()) {
    d_->layers.ApplyChars({{c.selectionStart(), c.selectionEnd(), op.Color, op.Bold}});
    emit textChanged();  // as a change of the content, like an edit
    return;
  }
  const int caret = c.position();
  d_->layers.SetPending(editor::ApplyLookOp(d_->layers.InsertionLook(caret), op), caret);
}

void TRichEditVx::SetInsertionColor(const QColor& color) {
  const int caret = textCursor().position();
  editor::TLookOp op;
  op.Color = d_->layers.ColorIndex(color);
  d_->layers.SetPending(editor::ApplyLookOp(d_->layers.InsertionLook(caret), op), caret);
}

void TRichEditVx::SetInsertionBold(bool bold) {
  const int caret = textCursor().position();
  editor::TLookOp op;
  op.Bold = bold ? 1 : 0;
  d_->layers.SetPending(editor::ApplyLookOp(d_->layers.InsertionLook(caret), op), caret);
}

TFormatRun TRichEditVx::InsertionFormat() const {
  const editor::TLook look = d_->layers.InsertionLook(textCursor().position());
  return {CaretPos(), 0, d_->layers.ColorOf(editor::LookColor(look)), editor::LookBold(look)};
}

void TRichEditVx::SetRangeColor(int start, int length, const QColor& color) {
  if (length <= 0 || !color.isValid()) return;
  const int a = d_->PosToChar(start);
  const int b = d_->PosToChar(int(std::min<int64_t>(int64_t(start) + length, TextLength())));
  d_->layers.ApplyChars({{a, b, d_->layers.ColorIndex(color), -1}});
  emit textChanged();  // as a change of the content, like an edit
}

TFormatRun TRichEditVx::FormatAt(int pos) const {
  const int ch = d_->PosToChar(pos);
  const int start = d_->CharToPos(ch);
  const int next = d_->CharToPos(ch + 1);
  const editor::TLook look = d_->layers.LookAtChar(ch);
  return {start, next - start, d_->layers.ColorOf(editor::LookColor(look)), editor::LookBold(look)};
}

std::vector<TFormatRun> TRichEditVx::FormatRuns(int start, int length) const {
  std::vector<TFormatRun> out;
  const int total = TextLength();
  start = std::clamp(start, 0, total);
  const int end = int(std::clamp<int64_t>(int64_t(start) + length, start, total));
  if (end <= start) return out;
  const int a = d_->PosToChar(start), b = d_->PosToChar(end);
  for (const editor::TCharRun& r : d_->layers.RunsIn(a, b)) {
    const int s = d_->CharToPos(a + r.A), e = d_->CharToPos(a + r.B);
    out.push_back({s, e - s, r.Color, r.Bold});
  }
  return out;
}

void TRichEditVx::print(QPagedPaintDevice* printer) const {
  if (!printer) return;
  PrintDocument()->print(printer);
}

std::unique_ptr<QTextDocument> TRichEditVx::PrintDocument() const {
  return d_->layers.PrintCopy(0, std::max(0, d_->doc->characterCount() - 1));
}

// --- inserted markup ---

void TRichEditVx::InsertColored(const std::string& sjis, const std::vector<TFormatRun>& runs,
                                const TInsertOptions& options) {
  if (sjis.empty()) return;
  if (options.OwnUndoStep) RecordUndo(6);
  const int at = SelStart();
  QTextCursor c = textCursor();
  const int from = c.selectionStart();
  c.insertText(enc::DecodeSjis(sjis, d_->held.get()));
  setTextCursor(c);
  // All of it in the base colour, not bold, then the runs on top.
  d_->layers.ApplyChars({{from, c.position(), d_->layers.ColorIndex(options.Base), 0}});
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
