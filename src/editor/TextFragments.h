#pragma once
// The one walk over a document's formatted pieces in text order, shared by
// colouring, undo snapshots and the clipboard.
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace editor {

// A stretch of one format: a text fragment, or a line break (one character
// whose format is the one the block after it reports).
struct TTextPiece {
  int A = 0, B = 0;  // widget characters [A, B)
  bool IsBreak = false;
  QTextFragment Fragment;  // a text piece
  QTextBlock Next;         // a line break: the block after it

  int FormatIndex() const { return IsBreak ? Next.charFormatIndex() : Fragment.charFormatIndex(); }
  QTextCharFormat Format() const { return IsBreak ? Next.charFormat() : Fragment.charFormat(); }
};

// From the start of the block holding `from` to the end of the document.
// Line breaks are reported only when asked for, and the document's last one
// never (it takes no format). Positions are summed from the block start, not
// looked up per fragment.
class TTextWalk {
 public:
  TTextWalk(const QTextDocument* doc, int from, bool breaks)
      : block_(doc->findBlock(from)), breaks_(breaks) {
    if (block_.isValid()) {
      at_ = block_.position();
      it_ = block_.begin();
    }
  }
  // Where the walk stands: the end of the last piece it reported.
  int At() const { return at_; }

  bool Next(TTextPiece& p) {
    while (block_.isValid()) {
      if (!it_.atEnd()) {
        p.IsBreak = false;
        p.Fragment = it_.fragment();
        p.A = at_;
        at_ += p.Fragment.length();
        p.B = at_;
        ++it_;
        return true;
      }
      const QTextBlock next = block_.next();
      if (!next.isValid()) {
        block_ = next;
        return false;
      }
      const int breakAt = at_;
      at_ += 1;
      block_ = next;
      it_ = block_.begin();
      if (breaks_) {
        p.IsBreak = true;
        p.Next = next;
        p.A = breakAt;
        p.B = at_;
        return true;
      }
    }
    return false;
  }

 private:
  QTextBlock block_;
  QTextBlock::iterator it_;
  int at_ = 0;
  bool breaks_;
};

}  // namespace editor
