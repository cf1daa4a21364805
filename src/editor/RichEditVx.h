#pragma once
// TRichEditVx: the editor control of every document, and of scratch and
// preview controls. A QPlainTextEdit whose public positions are editor
// positions: 0-based byte offsets into the Shift_JIS text, a double-byte
// character counting two and a line break (CR LF) counting two. Text in and
// out is Shift_JIS with CR LF; bytes that are not valid Shift_JIS survive
// (see encoding/SjisCodec.h).
//
// Text typed, composed, pasted or dropped is kept representable in
// Shift_JIS: a character CP932 has no code for enters as "?", so the screen
// shows what will be saved and positions always match the saved bytes.
//
// Undo is the control's own ring of 15 whole-content snapshots (text and
// character formats); Qt's undo stack is off. The first change of the text
// after an undo or redo drops the redo steps, so a redo never throws away
// what was typed since.
//
// Qt has no vertical text layout: Vertical is kept as a flag that forces
// wrapping on and raises its notification.
#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One run of character format, in editor positions.
struct TFormatRun {
  int Start = 0;
  int Length = 0;
  QColor Color;
  bool Bold = false;
};

struct TRichUndoMemory;

class TRichEditVx : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TRichEditVx(QWidget* parent = nullptr);
  ~TRichEditVx() override;

  // --- whole text and selection, Shift_JIS, editor positions ---
  std::string Text() const;               // CR LF line breaks
  void SetText(const std::string& sjis);  // bytes as they are (no conversion)
  int TextLength() const;                 // bytes, O(1)
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int pos);   // collapses the selection
  void SetSelLength(int len);  // from SelStart
  void Select(int start, int length);
  std::string SelText() const;
  void SetSelText(const std::string& sjis);  // replaces the selection
  void ScrollCaret();                        // caret into view
  int LineCount() const;                     // logical lines (blocks)
  int LineFromChar(int pos) const;           // line holding pos
  int LineIndex(int line) const;             // first position of line, -1 past the end
  int LineLength(int line) const;            // bytes without the line break
  std::string LineText(int line) const;
  // Editor position <-> widget character position (QTextCursor::position()).
  int PosToChar(int pos) const;
  int CharToPos(int ch) const;

  // Character formats: one edit block, signals and repaint suspended.
  void ApplyFormatRuns(const std::vector<TFormatRun>& runs);
  void SetSelFormat(const QColor& color, bool bold);  // insertion format when empty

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
  int UndoFirst() const { return undoFirst_; }
  int UndoLast() const { return undoLast_; }
  int UndoCurrent() const { return undoCurrent_; }
  int LastUndoKind() const { return lastUndoKind_; }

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

 signals:
  void OnVerticalChange();
  void OnWrapChange();
  // Raised for every key press before the widget handles it (the main
  // window's SourceEditKeyPress); set *handled to consume the key.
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
  std::unique_ptr<Impl> d_;
  QString useRegKey_;
  bool selectionBar_ = false;
  bool vertical_ = false;
  bool documentEditor_ = false;
  int undoFirst_ = 0, undoLast_ = 0, undoCurrent_ = 0;
  int lastUndoKind_ = 1;
};
