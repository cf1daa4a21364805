#pragma once
// TRichEditVx: the editor control of every document, and of scratch and
// preview controls. A QPlainTextEdit whose public positions are editor
// positions: 0-based byte offsets into the Shift_JIS text, a double-byte
// character counting two and a line break (CR LF) counting two. Text in and
// out is Shift_JIS with CR LF; bytes that are not valid Shift_JIS survive
// (see encoding/SjisCodec.h).
//
// Text typed, composed, pasted or dropped is kept representable in
// Shift_JIS: with the document's table of held characters (SetHeldChars) a
// character CP932 cannot hold is held under a user-defined code and shown,
// copied and saved as itself; without a table it enters as "?". Either way
// the screen shows what will be saved and positions always match the bytes.
//
// Undo is the control's own ring of 15 whole-content snapshots (text and
// character formats, sharing what did not change between them); Qt's undo
// stack is off. The first change of the text after an undo or redo drops
// the redo steps, so a redo never throws away what was typed since.
//
// Colours and weights are not stored in the widget's document: they are
// held beside the text, line by line, and handed to each block when it is
// laid out (FormatLayers.h). Read them with FormatAt and FormatRuns.
//
// Qt has no vertical text layout: Vertical is kept as a flag that forces
// wrapping on and raises its notification.
//
// Code outside the editor addresses text only in editor positions, through
// this class; the widget's character positions (QTextCursor) stay inside.
// The parts live in files of their own: PositionMap (bytes <-> characters,
// plain C++), LineStore (the lines' text and looks in shared chunks, plain
// C++), TextTracking (keeping them, the revision and the text handed to
// readers in step), FormatLayers (every read and write of character
// formats, and the layout that hands them to blocks), UndoRing and
// UndoMemory, Clipboard, InputMethod, Keys, Find.
#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;
namespace editor {
struct TTextPieces;
}
namespace enc {
class HeldChars;
}

// One run of character format, in editor positions.
struct TFormatRun {
  int Start = 0;
  int Length = 0;
  QColor Color;
  bool Bold = false;
};

// One piece of ReplaceRanges: [Start, Start + Length) becomes Text.
struct TReplacement {
  int Start = 0;
  int Length = 0;
  std::string Text;  // Shift_JIS, CR LF
};

// How InsertColored puts its text in.
struct TInsertOptions {
  // Colour of what the runs leave alone; invalid: the control's default.
  QColor Base;
  // Where the caret ends, in bytes from the start of the inserted text;
  // negative: behind it.
  int Caret = -1;
  // The insertion is an undo step of its own (the paste kind). False when
  // the caller has opened a step with RecordUndo and inserts several pieces
  // into it.
  bool OwnUndoStep = true;
};

class TRichEditVx : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TRichEditVx(QWidget* parent = nullptr);
  ~TRichEditVx() override;

  // --- the document's held characters (encoding/HeldChars.h) ---
  // The window keeps the table in the document record (OpenText gives it)
  // and sets it before SetText; every text in and out of the control then
  // goes through it. Null (the default): nothing is held.
  void SetHeldChars(std::shared_ptr<enc::HeldChars> held);
  const std::shared_ptr<enc::HeldChars>& HeldChars() const;

  // --- whole text and selection, Shift_JIS, editor positions ---
  std::string Text() const;               // CR LF line breaks
  void SetText(const std::string& sjis);  // bytes as they are (no conversion)
  int TextLength() const;                 // bytes, O(1)
  // The bytes [start, start + length) of Text(), clipped to it; costs the
  // range, not the page.
  std::string TextRange(int start, int length) const;
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int pos);   // collapses the selection
  void SetSelLength(int len);  // from SelStart
  void Select(int start, int length);
  std::string SelText() const;
  void SetSelText(const std::string& sjis);  // replaces the selection, in the insertion format
  void ScrollCaret();                        // caret into view
  int LineCount() const;                     // logical lines (blocks)
  int LineFromChar(int pos) const;           // line holding pos
  int LineIndex(int line) const;             // first position of line, -1 past the end
  int LineLength(int line) const;            // bytes without the line break
  std::string LineText(int line) const;
  // Editor position <-> widget character position (QTextCursor::position()).
  int PosToChar(int pos) const;
  int CharToPos(int ch) const;

  // The caret: the moving end of the selection.
  int CaretPos() const;
  // The position `chars` characters after (negative: before) `pos`; a line
  // break counts as one character. Stops at either end of the text.
  int StepChars(int pos, int chars) const;

  // Character formats. Runs apply in list order, each merged over the
  // characters its bytes touch: a valid colour replaces the colour, the
  // weight is always set. Only the lines they touch are laid out again.
  void ApplyFormatRuns(const std::vector<TFormatRun>& runs);
  // The selection's colour and weight (notifying like any edit); with no
  // selection the insertion format (what is typed next at the caret, until
  // the caret moves).
  void SetSelFormat(const QColor& color, bool bold);
  // The insertion format's colour (weight kept) or weight (colour kept).
  void SetInsertionColor(const QColor& color);
  void SetInsertionBold(bool bold);
  // What is typed at the caret now takes: the insertion format set for it,
  // else the character before the caret's (at the start of a line that is
  // not empty, the one after it). Start is the caret, Length 0.
  TFormatRun InsertionFormat() const;
  // Colour only (weight kept) over a range; notifies like any edit.
  void SetRangeColor(int start, int length, const QColor& color);
  // The character that holds `pos`: its first byte, length, colour
  // (invalid: none) and weight. A line break is one character of two bytes.
  TFormatRun FormatAt(int pos) const;
  // The characters of [start, start + length) that have a colour or are
  // bold, as runs of alike characters.
  std::vector<TFormatRun> FormatRuns(int start, int length) const;
  // Prints the whole text in its colours, long lines wrapping (hides
  // QPlainTextEdit::print, which would print it plain).
  void print(QPagedPaintDevice* printer) const;
  // What print lays out: a document of the text whose blocks carry the
  // formats.
  std::unique_ptr<QTextDocument> PrintDocument() const;

  // --- inserting generated text ---
  // Puts `sjis` (Shift_JIS, CR LF) in place of the selection, coloured:
  // first all of it in options.Base, not bold, over the format at the caret;
  // then `runs` on top, as ApplyFormatRuns applies them, their Start
  // counted from the first byte of the inserted text (0 = its start). One
  // undo step of the paste kind unless options say otherwise; the caret is
  // placed as options say and scrolled into view. An empty text does
  // nothing. Every piece of generated markup reaches a document this way.
  void InsertColored(const std::string& sjis, const std::vector<TFormatRun>& runs,
                     const TInsertOptions& options = {});

  // --- the text as readers outside the widget see it ---
  // Counts changes of the text itself, never of formats alone: while it
  // stays the same, the text is the same. SetText always counts, even with
  // the text it already holds.
  std::uint64_t Revision() const;
  // Text() shared: the same string while Revision() stays the same; a
  // holder keeps the text it was given. Joined from the line store when
  // first asked for after a change (a copy of the bytes, no conversion).
  std::shared_ptr<const std::string> TextSnapshot() const;
  // The text as the store's chunks, for readers that can join it
  // themselves (a check on its own thread): the same object while
  // Revision() stays the same, costing one pointer per chunk after a
  // change, and sharing every chunk an edit did not touch.
  std::shared_ptr<const editor::TTextPieces> TextPieces() const;

  // --- properties ---
  int SelY() const;
  int SelLineIndex() const;
  int SelNextLineIndex() const;
  int SelX() const;
  int SelTopIndex() const;
  void SetSelTopIndex(int line);
  int SelTextCount() const;
  int SelTextWideCount() const;
  std::string SelTextDelCRLF() const;
  QString UseRegKey() const { return useRegKey_; }
  void SetUseRegKey(const QString& v) { useRegKey_ = v; }
  bool SelectionBar() const { return selectionBar_; }
  void SetSelectionBar(bool on);
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on);
  bool WordWrap() const;
  void SetWordWrap(bool on);
  // A gutter at the left numbering the lines of the text, each number at
  // its line's first row (LineNumberArea.h); off by default.
  bool LineNumbers() const;
  void SetLineNumbers(bool on);

  // Document editors let the main window's Ctrl+A/C/V/X/Z commands do the
  // work; other instances (viewers, previews) keep their own.
  bool IsDocumentEditor() const { return documentEditor_; }
  void SetDocumentEditor(bool on) { documentEditor_ = on; }

  // --- undo memory ---
  void ResetUndo();
  void RecordUndo(int kind);
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  int UndoFirst() const;
  int UndoLast() const;
  int UndoCurrent() const;
  int LastUndoKind() const;

  // --- editing helpers ---
  void CutWithUndo();
  void PasteWithUndo();
  void CopyText();
  void SelectAllText();
  void Clear();
  // Find options.
  enum FindOption { MatchCase = 1, WholeWord = 2 };
  int FindText(const std::string& text, int start, int length, int options) const;
  int FindLast(const std::string& text, int start, int length, int options) const;
  static bool ClipboardHasText();

  // --- many replacements at once, and marks (Find.cpp) ---
  // Replaces rising, disjoint ranges in one edit (replace-all over a whole
  // page): one undo step of the paste kind, one change notification. Each
  // text goes in with the format its range had, as SetSelText; the caret
  // ends behind the last one. The marks (SetMarks) go.
  void ReplaceRanges(const std::vector<TReplacement>& edits);
  // The editor positions of the first and the last character shown: the
  // text in between is all that can be on screen.
  std::pair<int, int> VisibleRange() const;
  // Paints the rising ranges [first, second) (editor positions) with
  // `background` under the text, in place of the marks before; no ranges,
  // no marks.
  // Marks follow the text as it is edited.
  void SetMarks(const std::vector<std::pair<int, int>>& ranges, const QColor& background);

 signals:
  void OnVerticalChange();
  void OnWrapChange();
  // Raised for every key press before the widget handles it (the main
  // window's SourceEditKeyPress); set *handled to consume the key. Text an
  // input method commits comes here too, one character at a time, as a key
  // event with no key code and the character as its text (a line break as
  // Return), so typed and composed text pass the same rules.
  void KeyPressed(QKeyEvent* event, bool* handled);
  void MousePressed(QMouseEvent* event);

 protected:
  virtual void WrapChanged();
  virtual void VerticalChanged();
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool event(QEvent* e) override;

 private:
  struct Impl;
  // Called when the text itself (not only its formats) has changed.
  void TextEdited();
  // The left margin holds the selection bar and the line-number gutter.
  friend class TLineNumberArea;
  void UpdateLeftMargin();
  int LineNumberWidth() const;  // LineNumberArea.cpp
  // An input-method event on its way to the widget (InputMethod.cpp).
  void FeedInputMethod(QInputMethodEvent* e);
  void PassInputMethod(QInputMethodEvent* e);
  std::unique_ptr<Impl> d_;
  QString useRegKey_;
  bool selectionBar_ = false;
  bool vertical_ = false;
  bool documentEditor_ = false;
};
