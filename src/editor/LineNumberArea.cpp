/*
 * Draws the line numbers in a strip laid over the left edge of a TRichEditVx, as a child widget of
 * that editor. The constructor connects to the editor's signals: scrolling and edits repaint or
 * shift the strip, a change in line count may resize it, and a caret move repaints it. It also
 * filters the editor's own events so that resizes, font changes and palette changes reach it. Fit
 * places the strip and then asks the editor to update its left margin, and paintEvent draws from
 * VisibleNumbers. The editor side has no pointer to the strip: it finds it by type among its
 * direct children and creates it the first time it is needed.
 */
#include "editor/LineNumberArea.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "editor/RichEditVx.h"

namespace {

// Added once on each side in NeededWidth; paintEvent right-aligns the numbers this far short of
// the strip's right edge.
constexpr int kPadding = 4;  // pixels each side of the numbers

}  // namespace

TLineNumberArea::TLineNumberArea(TRichEditVx* editor) : QWidget(editor), editor_(editor) {
  setObjectName(QStringLiteral("LineNumberArea"));
  // paintEvent fills its whole dirty rectangle itself, so Qt does not need to clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(editor->font());
  // Scrolling moves the numbers with the text; an edit repaints where it
  // changed; the line count may need another digit.
  connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    // A nonzero dy means the viewport scrolled by dy pixels, so the painted numbers are shifted
    // the same way instead of being redrawn. Otherwise only the band the editor repainted is
    // redrawn.
    if (dy)
      scroll(0, dy);
    else
      update(0, rect.y(), width(), rect.height());
  });
  connect(editor, &QPlainTextEdit::blockCountChanged, this, [this] {
    // Refits only when the digit count changes, for example going from 999 to 1000 lines.
    if (NeededWidth() != width()) Fit();
  });
  // The whole strip is repainted because both the old caret line and the new one change colour.
  connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] { update(); });
  // Routes the editor's Resize, FontChange and PaletteChange events to eventFilter below.
  editor->installEventFilter(this);
  Fit();
}

int TLineNumberArea::NeededWidth() const {
  // Example: 1234 lines gives n = 1234 and then 123, so 4 digits. 42 lines gives 2 digits, which
  // is raised to 3. The width is the advance of '9' times the digits, plus 8.
  const int lines = std::max(1, editor_->document()->blockCount());
  int digits = 1;
  for (int n = lines; n >= 10; n /= 10) ++digits;
  digits = std::max(digits, 3);
  return fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + 2 * kPadding;
}

QSize TLineNumberArea::sizeHint() const {
  // The height is 0 because Fit takes the height from the editor.
  return QSize(NeededWidth(), 0);
}

void TLineNumberArea::Fit() {
  const QRect inside = editor_->contentsRect();
  // The strip runs the full height of the editor's contents rectangle at its left edge. Geometry
  // is set before UpdateLeftMargin runs, so the new width() is already in place when the margin is
  // updated.
  setGeometry(inside.left(), inside.top(), NeededWidth(), inside.height());
  editor_->UpdateLeftMargin();
  update();
}

bool TLineNumberArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    switch (event->type()) {
      case QEvent::Resize:
        Fit();
        break;
      case QEvent::FontChange:  // a zoom: the numbers follow the text
        // The strip copies the editor's font so that NeededWidth and the row heights in paintEvent
        // measure with that font.
        setFont(editor_->font());
        Fit();
        break;
      case QEvent::PaletteChange:
        update();
        break;
      default:
        break;
    }
  }
  // Nothing is consumed here; the editor still handles every event it is sent.
  return QWidget::eventFilter(watched, event);
}

std::vector<std::pair<int, int>> TLineNumberArea::VisibleNumbers() const {
  std::vector<std::pair<int, int>> out;
  // Each pair is a 1-based line number and the top pixel of its row.
  QTextBlock block = editor_->firstVisibleBlock();
  if (!block.isValid()) return out;
  // The viewport starts where the gutter does, so its y is the gutter's.
  qreal top = editor_->blockBoundingGeometry(block).translated(editor_->contentOffset()).top();
  const int bottom = editor_->viewport()->height();
  // Stops at the first block whose top is below the viewport.
  while (block.isValid() && top <= bottom) {
    const qreal height = editor_->blockBoundingRect(block).height();
    // Hidden blocks are skipped, as are blocks that lie wholly above the viewport. A block at top
    // -5 with height 20 is partly shown, so it is kept with top -5.
    if (block.isVisible() && top + height >= 0) out.emplace_back(block.blockNumber() + 1, qRound(top));
    top += height;
    block = block.next();
  }
  return out;
}

void TLineNumberArea::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QPalette& pal = editor_->palette();
  const QColor base = pal.color(QPalette::Base);
  const QColor text = pal.color(QPalette::Text);
  // A shade off the page's own background, light or dark.
  p.fillRect(event->rect(), base.lightness() > 128 ? base.darker(108) : base.lighter(140));
  QColor dim = text;
  // Every line except the caret's is drawn in the text colour at 45 percent opacity.
  dim.setAlphaF(0.45f);
  const int caretLine = editor_->textCursor().blockNumber() + 1;
  const int rowHeight = fontMetrics().height();
  const int right = width() - kPadding;
  for (const auto& [number, top] : VisibleNumbers()) {
    // Rows that lie wholly outside the dirty rectangle are skipped.
    if (top > event->rect().bottom() || top + rowHeight < event->rect().top()) continue;
    p.setPen(number == caretLine ? text : dim);
    // Each number is right-aligned in [0, right), with the row's top at top.
    p.drawText(0, top, right, rowHeight, Qt::AlignRight | Qt::AlignTop, QString::number(number));
  }
}

// --- the editor's side ---

bool TRichEditVx::LineNumbers() const {
  // The strip is found by type among the editor's direct children; it counts as on only if it
  // exists and is not hidden.
  const auto* gutter = findChild<TLineNumberArea*>(QString(), Qt::FindDirectChildrenOnly);
  return gutter && !gutter->isHidden();
}

void TRichEditVx::SetLineNumbers(bool on) {
  auto* gutter = findChild<TLineNumberArea*>(QString(), Qt::FindDirectChildrenOnly);
  // Does nothing when the strip is already in the requested state. The first time it is turned on,
  // the strip is created, and its constructor fits it. Turning it off hides it but keeps it.
  if (on == (gutter && !gutter->isHidden())) return;
  if (!gutter) gutter = new TLineNumberArea(this);
  gutter->setVisible(on);
  // The margin is updated for both on and off.
  UpdateLeftMargin();
}

int TRichEditVx::LineNumberWidth() const {
  const auto* gutter = findChild<TLineNumberArea*>(QString(), Qt::FindDirectChildrenOnly);
  // Returns 0 when the strip is absent or hidden.
  return gutter && !gutter->isHidden() ? gutter->width() : 0;
}
