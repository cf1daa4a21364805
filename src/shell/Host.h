#pragma once
// THost: what the main window offers the other subsystems. Tag insertion,
// completion, the grammar check and every later part (search, preview, file
// list, viewers, dialogs, templates, configuration) reach the window only
// through this class; none of them includes shell/Unit1.h.
//
// - documents: the active editor (null while no document is open), the
//   current document's record, opening and creating documents;
// - named places: status slots, panes and bands reserved for a subsystem's
//   own widgets, the two menus a subsystem fills whole;
// - the command registry (shell/Commands.h) and the dialog layer;
// - signals for what happens to documents and settings.
//
// Objects that live as long as the window are made children of the host:
// the host deletes them first when the window goes, while the window is
// still whole, so their destructors may still use it.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Complete, so that a lambda connected to the signals below compiles.
#include "editor/RichEditVx.h"
#include "encoding/HeldChars.h"
#include "encoding/TextFile.h"

class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;
class TCommandRegistry;
class TPrompt;
namespace tags {
class ElementTable;
}

// One document slot: the record of an open (or freed) document.
struct TSourceCode {
  QString FileName;  // full path; empty for a document never saved
  bool Modified = false;
  QString FolderPath;   // working folder, with trailing separator
  int CharCode = 2;     // TKanjiCode: 1 EUC, 2 SJIS, 3 JIS, 4 UTF-8, 7 binary
  bool HadBom = false;  // a UTF-8 file that began with a byte-order mark
  // The file's whole format (CharCode and HadBom repeat its code and mark):
  // what a save with PutCode 3 writes back.
  enc::TextFormat Format;
  // The characters the text holds as user-defined codes; shared with the
  // document's editor. Never null for an open document.
  std::shared_ptr<enc::HeldChars> Held;
  // Questions asked once per document.
  bool KeepUtf8 = false;        // the user kept UTF-8 against PutCode
  bool CharsetAsked = false;    // the charset declaration question was answered "no"
};

// The status bar's panels, left to right.
enum class TStatusSlot {
  Position,   // "行番号：… 列番号：… バイト数：… エラー数：…"
  Modified,   // "変更済み" / "変更なし"
  DocType,    // the document-type label of the last check
  Encoding,   // "SJIS", "EUC", ...
  Colouring,  // "色分け処理中" while a page is coloured
  Progress,   // room under the progress bar
  Spare,
};

// Places reserved for one subsystem's own widget (SetPane).
enum class TPane {
  MediaViewer,  // left pane, page "メディアビュアー"
  SourceTree,   // left pane, page "ソース構造" (shown at start)
  FileList,     // left pane, page "ファイル"
  ErrorList,    // bottom pane, above the quick command buttons
  Preview,      // the document area, in the editors' place (ShowPreview)
};

// Toolbar bands whose content belongs to one subsystem (Band). The window
// keeps their place, title and view command.
enum class TBand {
  TagPalettes,     // "タグ簡単挿入" (view command TagListToolBar)
  RestrictFilter,  // "閲覧制限フィルタ" (view command RimitBrowseToolbar)
};

// Menus of the menu bar that one subsystem fills whole (OwnedMenu).
enum class TMenuSlot {
  TagInsert,  // "タグ挿入(&I)"
  UserTags,   // "登録タグ(&U)"
};

class THost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~THost() override = default;

  // ---- the window ----
  virtual QWidget* Window() const = 0;  // parent of dialogs and pop-ups
  virtual TPrompt& Prompt() const = 0;  // every question and file dialog
  virtual TCommandRegistry& Commands() const = 0;
  virtual const tags::ElementTable& Elements() const = 0;  // ElementList.dat

  // ---- documents ----
  // The current document's editor; null while no document is open.
  virtual TRichEditVx* ActiveEditor() const = 0;
  // The current document's record; empty while no document is open.
  virtual std::optional<TSourceCode> CurrentDocument() const = 0;
  // The record of the document `editor` edits; empty for any other widget.
  virtual std::optional<TSourceCode> DocumentOf(const TRichEditVx* editor) const = 0;
  // The file commands' own steps: a new empty document; `path` opened into
  // a new document (false, after telling the user, when it cannot be).
  virtual void NewDocument() = 0;
  virtual bool OpenDocument(const QString& path) = 0;
  // A new document whose first text `fill` puts into its editor (through
  // the insertion every generated text takes): the document starts
  // unmodified with nothing to undo, as a loaded file does. Nothing when no
  // document can be created.
  virtual void NewDocumentFilled(const std::function<void(TRichEditVx*)>& fill) = 0;
  // Moves the current document's working folder (FolderPath, with its
  // trailing "/"); nothing while no document is open.
  virtual void SetFolderPath(const QString& folder) = 0;

  // ---- status bar ----
  // `paintNow` paints at once, for work that runs without an event loop.
  virtual void SetStatusText(TStatusSlot slot, const QString& text, bool paintNow = false) = 0;
  virtual QString StatusText(TStatusSlot slot) const = 0;
  // The progress bar in the status bar, painted at once; Hide when done.
  virtual void ShowProgress(int value, int maximum) = 0;
  virtual void HideProgress() = 0;
  // Refreshes the panels (selectionOnly: leaves Modified and Encoding).
  virtual void RefreshStatus(bool selectionOnly) = 0;

  // ---- places for a subsystem's own widgets ----
  virtual void SetPane(TPane pane, QWidget* content) = 0;
  // Puts the Preview pane in front of the editors (true), or the current
  // editor back in front (false). A change of the current document brings
  // its editor to the front by itself.
  virtual void ShowPreview(bool front) = 0;
  // Brings the left-pane page holding `pane` to the front.
  virtual void ShowPane(TPane pane) = 0;
  virtual QToolBar* Band(TBand band) const = 0;
  virtual QMenu* OwnedMenu(TMenuSlot menu) const = 0;
  // The search bar's text box FindText; the search code keeps it in step
  // with its find and replace dialogs.
  virtual QLineEdit* FindTextBox() const = 0;

  // ---- the grammar check ----
  // The start rule's entry: emits CheckRequested unless a check runs
  // (AppFlag().CheckRunning); the checker sets and clears that flag.
  virtual void RequestCheck(bool idlePriority) = 0;
  // While the completion pop-up is open the status bar starts no check.
  virtual void SetCompletionOpen(bool open) = 0;

  // ---- settings ----
  // Reads the settings again (the configuration dialog's OK) and emits
  // SettingsChanged.
  virtual void ReloadSettings() = 0;

 signals:
  // A document editor was created (before its text is loaded).
  void EditorCreated(TRichEditVx* editor);
  // The current document is another one, or none (null). Fires once per
  // change, after the command that made it has finished.
  void CurrentDocumentChanged(TRichEditVx* editor);
  // A file's text was loaded into `editor`. Runs before the undo memory is
  // reset and while changes are not marked: formats set here (colouring)
  // are part of the loaded state, not an edit.
  void DocumentOpened(TRichEditVx* editor);
  // A document was written to its file (save, save as, save all).
  void DocumentSaved(TRichEditVx* editor);
  // A document is about to close; its editor still exists.
  void DocumentClosing(TRichEditVx* editor);
  // The settings were read again; AppFlag() holds the new values.
  void SettingsChanged();
  // A grammar check is asked for (see RequestCheck).
  void CheckRequested(bool idlePriority);
};
