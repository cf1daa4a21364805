#pragma once
// Character formats of the editor: the only place that reads or writes
// them.
//
// They are not kept in the widget's document, whose characters all stay in
// its default format: how every character looks lives in the line store
// beside the text (LineStore.h), and each block is handed its formats when
// the widget lays it out or shows it, the way a syntax highlighter hands
// formats to a block's layout, but only for the blocks that are laid out
// and without colouring anything again. Colouring a whole page is then a
// pass over the store, and the widget sees only the screen it shows.
//
// What is typed takes the insertion look: the one set for the caret when
// it has not moved since (SetPending), else the look of the character
// before the caret (at the start of a line that is not empty, the one
// after it), as the widget's own rule for typed text would give.
#include <QColor>
#include <QHash>
#include <QList>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>

#include <memory>
#include <vector>

#include "editor/LineStore.h"

class QTextDocument;

namespace editor {

// Colour and weight over widget characters [A, B).
struct TCharRun {
  int A = 0, B = 0;
  QColor Color;  // invalid: none
  bool Bold = false;
};

// A change of look over widget characters [A, B) (see TLookOp).
struct TCharOp {
  int A = 0, B = 0;
  int Color = -1;
  int Bold = -1;
};

class TFormatLayers {
 public:
  TFormatLayers(QTextDocument* doc, TLineStore& store) : doc_(doc), store_(store) {}

  // ---- colours ----
  // The index of a colour in the table (0 for an invalid colour); a colour
  // seen for the first time is added, and the table never shrinks, so a
  // look kept in an undo snapshot always finds its colour again.
  int ColorIndex(const QColor& color);
  QColor ColorOf(int index) const;
  // The change a run makes: an invalid colour keeps the colour, the weight
  // is always set.
  TLookOp RunOp(const QColor& color, bool bold);

  // ---- writing looks ----
  // Per line, in rising line order or not (they are put in order, each
  // line's pieces keeping theirs); the lines they touch are laid out again.
  void Apply(std::vector<TLineStore::TLinePiece> pieces);
  void ApplyChars(const std::vector<TCharOp>& ops);

  // ---- reading looks ----
  TLook LookAtChar(int ch) const;
  // [a, b) as runs relative to a; stretches with neither colour nor bold
  // left out.
  std::vector<TCharRun> RunsIn(int a, int b) const;

  // ---- the insertion look ----
  // The look that text inserted at the caret takes: the pending one, else
  // the character before (DerivedAt).
  TLook InsertionLook(int caret) const;
  void SetPending(TLook look, int caret);
  void DropPending() { pending_ = false; }
  bool HasPending() const { return pending_; }
  int PendingPos() const { return pendingPos_; }
  // The widget's rule for the look of typed text, at widget character `ch`
  // of `line` (offset within it), read from the store as it is.
  TLook DerivedAt(int line, int offset) const;

  // The document's revision when it last reported a change: while it
  // stays, no edit is under way and the layout may settle what handing out
  // formats leaves pending (see TLookLayout).
  void SetSeenRevision(int revision) { seenRevision_ = revision; }
  int SeenRevision() const { return seenRevision_; }
  // Whether the next reported change may take in blocks that only got new
  // formats (they could not be settled, or the widget changed formats of
  // its own); it is then narrowed to what differs.
  void SetUnsettled(bool on) const { unsettled_ = on; }
  bool Unsettled() const { return unsettled_; }

  // ---- layout ----
  // Sets the block's layout formats from the store (keeping the ranges of
  // an input-method composition, which are the widget's).
  void GiveFormats(const QTextBlock& block) const;
  // Lays the lines out again after their looks changed.
  void Relayout(int firstLine, int lastLine);
  // The block's formats from the store, widget characters [from, to) of
  // line `line` counted from `from`.
  QList<QTextLayout::FormatRange> RangesOf(int line, int from, int to) const;
  QTextCharFormat FormatOf(TLook look) const;

  // A copy of [a, b) for printing: the text in a document of its own whose
  // blocks carry their formats (QTextDocument::print keeps them), long
  // lines wrapping.
  std::unique_ptr<QTextDocument> PrintCopy(int a, int b) const;

 private:
  QTextDocument* doc_;
  TLineStore& store_;
  std::vector<QColor> colors_{QColor()};
  QHash<quint64, int> colorIndex_;  // plain RGB colours
  mutable QHash<TLook, QTextCharFormat> formats_;
  bool pending_ = false;
  TLook pendingLook_ = 0;
  int pendingPos_ = 0;
  int seenRevision_ = -1;
  mutable bool unsettled_ = false;
};

// The document layout of the editor: gives every block its formats from
// the store just before the block is laid out.
class TLookLayout : public QPlainTextDocumentLayout {
 public:
  TLookLayout(QTextDocument* doc, const TFormatLayers* layers);
  QRectF blockBoundingRect(const QTextBlock& block) const override;
  QSizeF documentSize() const override;
  // The blocks holding characters [from, from + length) are laid out again
  // with fresh formats (their looks changed, their text did not).
  void Refresh(int from, int length);
  // The editor is going away before its document: formats are no longer
  // handed out.
  void Detach() { layers_ = nullptr; }

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  // Handing a block its formats makes the document report that block as
  // changed with its next edit; outside an edit that report is settled at
  // once, so that edits report only what they change.
  void Settle() const;
  const TFormatLayers* layers_;
  mutable bool settling_ = false;
  int blocks_ = 1;
  // During documentChanged for one block: its geometry before the change
  // (answered once instead of laying it out early), and the block that has
  // its formats already.
  mutable QTextBlock pendingBlock_;
  QRectF pendingRect_;
  mutable QTextBlock given_;
};

}  // namespace editor
