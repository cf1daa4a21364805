#include "editor/FormatLayers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace editor {
namespace {

// Marks the formats handed out here, so that the ranges an input-method
// composition puts into a block's layout are told apart and kept.
constexpr int kOwnFormat = QTextFormat::UserProperty + 0x7A5;

}  // namespace

// ---- colours ----

int TFormatLayers::ColorIndex(const QColor& color) {
  if (!color.isValid()) return 0;
  const bool rgb = color.spec() == QColor::Rgb;
  if (rgb) {
    const auto it = colorIndex_.constFind(quint64(color.rgba64()));
    if (it != colorIndex_.cend()) return *it;
  } else {
    for (std::size_t i = 1; i < colors_.size(); ++i)
      if (colors_[i] == color) return int(i);
  }
  if (colors_.size() > std::size_t(kMaxLookColor)) {
    // Only a caller inventing colours without end gets here: the nearest
    // colour kept stands in.
    int best = 1, bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 1; i < colors_.size(); ++i) {
      const QColor& c = colors_[i];
      const int d = std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue());
      if (d < bestDistance) {
        bestDistance = d;
        best = int(i);
      }
    }
    return best;
  }
  colors_.push_back(color);
  const int index = int(colors_.size()) - 1;
  if (rgb) colorIndex_.insert(quint64(color.rgba64()), index);
  return index;
}

QColor TFormatLayers::ColorOf(int index) const {
  return index > 0 && std::size_t(index) < colors_.size() ? colors_[std::size_t(index)] : QColor();
}

TLookOp TFormatLayers::RunOp(const QColor& color, bool bold) {
  TLookOp op;
  op.Color = color.isValid() ? ColorIndex(color) : -1;
  op.Bold = bold ? 1 : 0;
  return op;
}

// ---- writing ----

void TFormatLayers::Apply(std::vector<TLineStore::TLinePiece> pieces) {
  const int lines = store_.LineCount();
  std::erase_if(pieces, [&](const TLineStore::TLinePiece& p) {
    return p.Line < 0 || p.Line >= lines || p.Op.B <= p.Op.A;
  });
  if (pieces.empty()) return;
  const auto byLine = [](const auto& l, const auto& r) { return l.Line < r.Line; };
  if (!std::is_sorted(pieces.begin(), pieces.end(), byLine)) {
    // Layers of rising runs (a page in one colour, then its tags): put in
    // line order by counting, which keeps each line's pieces in order.
    std::vector<int> start(std::size_t(lines) + 1, 0);
    for (const auto& p : pieces) ++start[std::size_t(p.Line) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<TLineStore::TLinePiece> sorted(pieces.size());
    for (const auto& p : pieces) sorted[std::size_t(start[std::size_t(p.Line)]++)] = p;
    pieces = std::move(sorted);
  }
  store_.Apply(pieces);
  Relayout(pieces.front().Line, pieces.back().Line);
}

void TFormatLayers::ApplyChars(const std::vector<TCharOp>& ops) {
  std::vector<TLineStore::TLinePiece> pieces;
  const int last = std::max(0, doc_->characterCount() - 1);
  for (const TCharOp& op : ops) {
    const int a = std::clamp(op.A, 0, last), b = std::clamp(op.B, 0, last);
    if (b <= a) continue;
    const QTextBlock ba = doc_->findBlock(a), bb = doc_->findBlock(b);
    if (!ba.isValid() || !bb.isValid()) continue;
    const int la = ba.blockNumber(), lb = bb.blockNumber();
    TLookOp look;
    look.Color = op.Color;
    look.Bold = op.Bold;
    for (int line = la; line <= lb; ++line) {
      look.A = line == la ? std::uint32_t(a - ba.position()) : 0;
      look.B = line == lb ? std::uint32_t(b - bb.position()) : store_.LineChars(line) + 1;
      pieces.push_back({line, look});
    }
  }
  Apply(std::move(pieces));
}

// ---- reading ----

TLook TFormatLayers::LookAtChar(int ch) const {
  const QTextBlock b = doc_->findBlock(ch);
  if (!b.isValid()) return 0;
  return store_.LookAt(b.blockNumber(), std::uint32_t(ch - b.position()));
}

std::vector<TCharRun> TFormatLayers::RunsIn(int a, int b) const {
  std::vector<TCharRun> out;
  if (b <= a) return out;
  QTextBlock block = doc_->findBlock(a);
  int line = block.isValid() ? block.blockNumber() : 0;
  while (block.isValid() && block.position() < b) {
    int at = block.position();
    const int end = std::min(b, block.position() + block.length());
    for (const TLookRun& r : store_.LineRuns(line)) {
      const int s = std::max(a, at), e = std::min(end, at + int(r.Len));
      at += int(r.Len);
      if (e > s && r.Look != 0) {
        const QColor color = ColorOf(LookColor(r.Look));
        const bool bold = LookBold(r.Look);
        if (!out.empty() && out.back().B == s - a && out.back().Color == color &&
            out.back().Bold == bold)
          out.back().B = e - a;
        else
          out.push_back({s - a, e - a, color, bold});
      }
      if (at >= end) break;
    }
    block = block.next();
    ++line;
  }
  return out;
}

// ---- the insertion look ----

TLook TFormatLayers::DerivedAt(int line, int offset) const {
  if (offset == 0 && store_.LineChars(line) > 0) return store_.LookAt(line, 0);
  if (offset > 0) return store_.LookAt(line, std::uint32_t(offset - 1));
  if (line <= 0) return 0;
  return store_.LookAt(line - 1, store_.LineChars(line - 1));  // the break before
}

TLook TFormatLayers::InsertionLook(int caret) const {
  if (pending_ && pendingPos_ == caret) return pendingLook_;
  const QTextBlock b = doc_->findBlock(caret);
  if (!b.isValid()) return 0;
  return DerivedAt(b.blockNumber(), caret - b.position());
}

void TFormatLayers::SetPending(TLook look, int caret) {
  pending_ = true;
  pendingLook_ = look;
  pendingPos_ = caret;
}

// ---- layout ----

QTextCharFormat TFormatLayers::FormatOf(TLook look) const {
  const auto it = formats_.constFind(look);
  if (it != formats_.cend()) return *it;
  QTextCharFormat f;
  f.setProperty(kOwnFormat, true);
  if (LookColor(look)) f.setForeground(ColorOf(LookColor(look)));
  if (LookBold(look)) f.setFontWeight(QFont::Bold);
  formats_.insert(look, f);
  return f;
}

QList<QTextLayout::FormatRange> TFormatLayers::RangesOf(int line, int from, int to) const {
  QList<QTextLayout::FormatRange> ranges;
  int at = 0;
  for (const TLookRun& r : store_.LineRuns(line)) {
    const int s = std::max(from, at), e = std::min(to, at + int(r.Len));
    at += int(r.Len);
    if (e > s && r.Look != 0) {
      QTextLayout::FormatRange range;
      range.start = s - from;
      range.length = e - s;
      range.format = FormatOf(r.Look);
      ranges.append(range);
    }
    if (at >= to) break;
  }
  return ranges;
}

void TFormatLayers::GiveFormats(const QTextBlock& block) const {
  QTextLayout* tl = block.layout();
  if (!tl) return;
  QList<QTextLayout::FormatRange> ranges = RangesOf(block.blockNumber(), 0, block.length() - 1);
  const QString preedit = tl->preeditAreaText();
  if (!preedit.isEmpty()) {
    // A composition sits inside the line: the layout's text has it at its
    // place, so what follows moves by its length; its own ranges stay.
    const int at = tl->preeditAreaPosition();
    const int n = int(preedit.size());
    QList<QTextLayout::FormatRange> shifted;
    for (QTextLayout::FormatRange r : ranges) {
      if (r.start + r.length <= at) {
        shifted.append(r);
      } else if (r.start >= at) {
        r.start += n;
        shifted.append(r);
      } else {
        QTextLayout::FormatRange after = r;
        r.length = at - r.start;
        after.start = at + n;
        after.length -= r.length;
        shifted.append(r);
        shifted.append(after);
      }
    }
    for (const QTextLayout::FormatRange& r : tl->formats())
      if (!r.format.hasProperty(kOwnFormat)) shifted.append(r);
    ranges = std::move(shifted);
  }
  if (ranges.isEmpty() && tl->formats().isEmpty()) return;
  tl->setFormats(ranges);
}

void TFormatLayers::Relayout(int firstLine, int lastLine) {
  auto* layout = dynamic_cast<TLookLayout*>(doc_->documentLayout());
  const int lines = doc_->blockCount();
  firstLine = std::clamp(firstLine, 0, lines - 1);
  lastLine = std::clamp(lastLine, firstLine, lines - 1);
  const QTextBlock b0 = doc_->findBlockByNumber(firstLine);
  const QTextBlock b1 = doc_->findBlockByNumber(lastLine);
  if (!layout || !b0.isValid() || !b1.isValid()) return;
  layout->Refresh(b0.position(), b1.position() + b1.length() - b0.position());
}

std::unique_ptr<QTextDocument> TFormatLayers::PrintCopy(int a, int b) const {
  auto copy = std::make_unique<QTextDocument>();
  copy->setDefaultFont(doc_->defaultFont());
  // On paper every line is whole: long lines wrap, whatever the screen does.
  QTextOption option = doc_->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy->setDefaultTextOption(option);
  const int last = std::max(0, doc_->characterCount() - 1);
  a = std::clamp(a, 0, last);
  b = std::clamp(b, a, last);
  QTextCursor from(doc_);
  from.setPosition(a);
  from.setPosition(b, QTextCursor::KeepAnchor);
  QTextCursor(copy.get()).insertFragment(from.selection());
  const QTextBlock first = doc_->findBlock(a);
  int line = first.blockNumber();
  int offset = a - first.position();
  for (QTextBlock cb = copy->begin(); cb.isValid(); cb = cb.next(), ++line, offset = 0)
    cb.layout()->setFormats(RangesOf(line, offset, offset + cb.length() - 1));
  return copy;
}

// ---- TLookLayout ----

TLookLayout::TLookLayout(QTextDocument* doc, const TFormatLayers* layers)
    : QPlainTextDocumentLayout(doc), layers_(layers), blocks_(doc->blockCount()) {}

void TLookLayout::Refresh(int from, int length) {
  documentChanged(from, 0, length);
  Settle();
}

// The document's revision moves when an edit starts; while it equals the
// one of the last reported change no edit is open, and the pending report
// holds nothing but blocks that were given formats.
void TLookLayout::Settle() const {
  QTextDocument* doc = document();
  if (!layers_) return;
  if (doc->revision() != layers_->SeenRevision()) {
    layers_->SetUnsettled(true);
    return;
  }
  settling_ = true;
  doc->markContentsDirty(0, 0);
  settling_ = false;
}

// Without wrapping, typing at the end of the widest line widens the page by
// a character per key, and every new scroll range makes Qt lay out the
// scroll bars again and repaint the whole window. The width grows in steps
// instead, so that happens once in many keys.
QSizeF TLookLayout::documentSize() const {
  QSizeF size = QPlainTextDocumentLayout::documentSize();
  if (document()->defaultTextOption().wrapMode() == QTextOption::NoWrap) {
    constexpr qreal kStep = 256;
    size.setWidth(std::ceil(size.width() / kStep) * kStep);
  }
  return size;
}

QRectF TLookLayout::blockBoundingRect(const QTextBlock& block) const {
  if (pendingBlock_.isValid() && block == pendingBlock_) {
    pendingBlock_ = QTextBlock();
    return pendingRect_;
  }
  if (layers_ && block.isValid() && block.layout()->lineCount() == 0 &&
      !(given_.isValid() && block == given_)) {
    layers_->GiveFormats(block);
    Settle();
  }
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

// A change inside one block is laid out at once by the base class, which
// compares the block's geometry before and after. The block gets its
// formats first; setting them drops its lines, so the geometry from before
// is taken beforehand and given as the answer to that first question.
void TLookLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  if (settling_) return;  // only the report of given formats: nothing changed
  QTextDocument* doc = document();
  const QTextBlock start = doc->findBlock(from);
  const QTextBlock end = doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
  if (layers_ && start.isValid() && start == end && doc->blockCount() == blocks_) {
    if (start.layout()->lineCount() > 0) {
      pendingRect_ = QPlainTextDocumentLayout::blockBoundingRect(start);
      pendingBlock_ = start;
    }
    layers_->GiveFormats(start);
    given_ = start;
  }
  blocks_ = doc->blockCount();
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  pendingBlock_ = QTextBlock();
  given_ = QTextBlock();
}

}  // namespace editor
