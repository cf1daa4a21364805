#pragma once
// Tag input completion and the typing aids of the document editors: the
// key handler of every document editor, the completion pop-up's opening and
// closing, and the state they share (one set for the whole program).
//
// The main window owns one controller, hands it a TTagInputHost with what
// the aids need to know of the window, and attaches each document editor.
// Settings are read from AppFlag() at the moment of use.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "shell/AppSettings.h"
#include "tags/ElementData.h"
#include "tags/TagInputUnit.h"
#include "tags/TagPickup.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;
class TRichEditVx;

// What the aids ask of the main window. Every member may be left empty; an
// empty member reads as "none" (no editor, no name, an empty table, ...).
struct TTagInputHost {
  std::function<TRichEditVx*()> CurrentEditor;
  std::function<QString()> CurrentFileName;   // the current document's path
  std::function<QString()> DoctypePanelText;  // status panel 2
  std::function<const tags::ElementTable*()> Elements;
  std::function<tags::TRestrictFilterState()> RestrictFilter;
};

class TTagInputControl : public QObject {
  Q_OBJECT
 public:
  // `window` parents the pop-up (the main window); it may be null and is
  // then taken from the editor when the pop-up first opens.
  explicit TTagInputControl(TTagInputHost host, QWidget* window = nullptr);
  ~TTagInputControl() override;

  // Connects a document editor's key and mouse-down notifications.
  void AttachEditor(TRichEditVx* editor);

  TTagInputWnd* TagInputWnd() const;
  bool PopupOpen() const { return open_; }

  // Which list the pop-up shows; element list at start and after every
  // mouse press in an editor.
  tags::TTagInputMode TagInputMode = tags::TTagInputMode::ElementList;
  // PickedTagStart/Length/Text of the last pick-up and CurrentTagName.
  tags::TPickedTag Picked;
  const std::string& CurrentTagName() const { return Picked.CurrentTagName; }

  // The editor handlers. SourceEditKeyPress runs before the editor handles
  // the key; *handled set to true swallows it.
  void SourceEditKeyPress(TRichEditVx* editor, QKeyEvent* key, bool* handled);
  void SourceEditMouseDown();

  // Caret to `position` in the current editor, then the pick-up on its text.
  bool PickupTagAt(int position);

  // Fill the pop-up for TagInputMode and show it under the caret; `offset`
  // shifts an attribute list horizontally (pixels).
  void TagInputSetStart(int offset);
  // Insert the pop-up's text at the caret and hide it. Does nothing when
  // the pop-up is not open, so a second close never inserts twice.
  void TagInputSetEnd();
  void UpperCaseTag();
  // Upper-case, insert, hide and give the focus back: every way of leaving
  // the pop-up with its text goes through here.
  void Commit();

  // Editing steps the pop-up's handlers use, on the editor the pop-up
  // belongs to. Colours are 00BBGGRR.
  void SetInsertionColor(TColor color);
  void SetInsertionBold(bool bold);
  void InsertText(const std::string& sjis);
  void MoveCaret(int chars);          // by characters, selection collapsed
  void DeleteBeforeCaret(int chars);  // back one, then delete `chars` characters
  // `=""` with the caret between the quotes, in the element and string colours.
  void InsertAttributeValue();
  // The name the pop-up's lists treat as the document type declaration.
  bool CurrentTagIsDoctype() const;

  // Markup inserted coloured on its own, as one piece, inside the undo step
  // the caller opened (the line-break tag and the indentation of Enter).
  void PasteMarkup(TRichEditVx* editor, const std::string& sjis);

 signals:
  // The pop-up opened or closed (the window starts no check meanwhile).
  void PopupOpenChanged(bool open);

 private:
  void SetPopupOpen(bool open);
  TRichEditVx* Editor() const;
  void PlacePopup(TRichEditVx* editor, int offset);
  // Whether the caret lies in text that is not markup (a script, a style
  // sheet, a comment), answered from what is kept for each editor.
  bool InRawText(TRichEditVx* editor, int caret);
  struct TRawText;

  TTagInputHost host_;
  QPointer<TTagInputWnd> wnd_;    // may go first with its parent window
  QPointer<TRichEditVx> editor_;  // the editor the pop-up serves
  bool open_ = false;
  std::unordered_map<const TRichEditVx*, std::unique_ptr<TRawText>> rawText_;
};
