#pragma once
// The line-number gutter of a TRichEditVx (TRichEditVx::SetLineNumbers): a
// strip left of the text numbering its lines from 1. A line is a line of
// the text, so a wrapped line has one number, at its first row; the numbers
// agree with the status bar's line number and the go-to-line command. The
// caret's line is drawn stronger. The gutter follows the editor's font (and
// so its zoom), palette, scrolling and edits by itself.
#include <QWidget>
#include <utility>
#include <vector>

class TRichEditVx;

class TLineNumberArea : public QWidget {
  Q_OBJECT
 public:
  explicit TLineNumberArea(TRichEditVx* editor);

  // The width that holds the largest number of the text (at least three
  // digits, so the gutter does not jump for short pages).
  int NeededWidth() const;
  QSize sizeHint() const override;
  // The numbers that are on screen now, each with the top of its row in the
  // gutter's coordinates, in order.
  std::vector<std::pair<int, int>> VisibleNumbers() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Size and place beside the text, and the editor's margin to match.
  void Fit();
  TRichEditVx* editor_;
  int digits_ = 0;
};
