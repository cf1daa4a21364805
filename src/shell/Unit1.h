#pragma once
// TMainForm: the main window. It owns the document table (one TSourceCode
// record and one TRichEditVx per slot, shown through the tabs of
// FileListTab), the command registry, the menus, bars and panes, and the
// status bar.
//
// Other subsystems never include this header: they get the window's THost
// (shell/Host.h) from the program's wiring (src/app) and use only that. The
// public interface here is the program's entry (src/app) and the shell's own
// tests: the file commands and handlers under their usual names, and
// read-only views of the document table.
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "shell/AppSettings.h"
#include "shell/Host.h"
#include "tags/ElementData.h"

class QAction;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TCommandRegistry;
class TMainFormHost;
class TPrompt;
struct TSaveChoice;
class TRichEditVx;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // What the other subsystems use.
  THost& Host() const;
  TCommandRegistry& Commands() const { return *commands_; }

  // Replaces the dialog layer (tests install a scripted one).
  void SetPrompt(std::unique_ptr<TPrompt> prompt);
  TPrompt& Prompt() const { return *prompt_; }

  // ---- the document table, read only ----
  int DocCount() const { return docCount_; }
  const std::vector<TSourceCode>& SourceCodes() const { return sourceCodes_; }
  const std::vector<TRichEditVx*>& Editors() const { return editors_; }
  int TabDocs(int tab) const { return tabDocs_[size_t(tab)]; }
  // The current document's slot, or -1 when none is open.
  int CurrentDoc() const;
  // The current document's editor, or null when none is open: the one place
  // the current editor is worked out.
  TRichEditVx* ActiveEditor() const;

  // ---- file commands ----
  void FileCreate1Execute();
  // A new document holding what `fill` inserts, unmodified, nothing to undo.
  void NewDocumentFilled(const std::function<void(TRichEditVx*)>& fill);
  void FileOpen1Execute();
  // Opens `path` into a new document; false when it could not be opened.
  bool FileOpenProc(const QString& path);
  bool FileSave1Execute();
  bool FileSaveAs1Execute();
  // Writes the current document to `path`; false (with a message) on failure.
  bool FileSaveProc(const QString& path);
  bool FileSaveAllExecute();
  // Reads the current document's file again as an encoding the user picks.
  void FileReopenAsExecute();
  // The encoding panel of the status bar was double-clicked.
  void EncodingPanelDoubleClick();
  // False when the user cancelled (or the save failed) and the tab stays.
  bool FileClose1Execute();
  bool FileClosed(int slot);
  void FileCloseAllExecute();
  void FileExitSAExecute();
  void FilePrintExecute();
  void Button1Click();
  bool FormCloseQuery();
  void FormClose();

  // ---- start-up and view ----
  void FormShow();
  void ToolbarExecute();
  void SearchToolbarExecute();
  void ColorToolbarExecute();
  void PathToolBarExecute();
  void TagListToolBarExecute();
  void RimitBrowseToolbarExecute();
  void SourceTreeViewExecute();
  void SourceCheckViewExecute();
  void Splitter1Moved();
  void ZORVET1Click();
  void Quendle1Click();
  void N27Click();
  void A3Click();
  // Files to open when the window is first shown, in place of the start-up
  // function's empty document (the command line's).
  void SetStartFiles(const QStringList& paths);
  // After the configuration dialog's OK: reloads the settings, applies the
  // history and shortcuts again, the editors' font, wrapping and line
  // numbers, and tells the subsystems.
  void ReloadSettings();
  // The text of every editor larger (steps > 0) or smaller by whole points,
  // within 6 to 96 points (Ctrl+wheel, Ctrl++, Ctrl+-); kept as FontSize.
  void ZoomBy(int steps);

  // ---- status bar and command states ----
  void UpdateStatusBar(bool selectionOnly);
  QString StatusText(TStatusSlot slot) const;
  void UpdateCommandStates();
  // The one entry point that starts a grammar check.
  void StartGrammarCheck(bool idlePriority);

  // Help manual location (data folder beside the executable).
  static QString HelpFilePath();
  static const char* kSiteUrl;
  static const char* kDownloadUrl;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Files dropped anywhere on the window open as documents.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The document editors' Ctrl+wheel and file drops (their viewports).
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  friend class TMainFormHost;

  void FormCreate();
  void DeclareCommands();
  // Line numbers, wrapping and zoom (Unit1View.cpp).
  void DeclareViewCommands();
  // A new document editor takes the view settings and reports its wheel and
  // drops to the window.
  void SetUpEditorView(TRichEditVx* ed);
  // Every document editor takes the view settings again.
  void ApplyEditorView();
  // The File menu's recent files, made each time it opens.
  void FillRecentFilesMenu();
  // Opens the local files among `urls`, in order; false when there are none.
  bool OpenDroppedFiles(const QList<QUrl>& urls);
  void BuildMenus();
  void BuildToolBars();
  void BuildPanes();
  void BuildStatusBar();
  void ConnectStateSignals();
  void RestoreWindow();
  int BarsWidth() const;
  void FitBars();
  void RefreshPathBarList();
  void ApplyView(const QString& name);
  void TagDataLoad();
  bool CreateNewRichEditVx();
  void AddFileHistory(int doc);
  void FileListTabChange();
  void SourceEditChange();
  void SourceEditSelectionChange();
  void SelectTab(int index);
  void SetModifiedPanel(int doc);
  void FileSave1Update();
  void EditPaste1Update();
  // Writes document `doc` in the format `chosen` (Save As), or else the one
  // PutCode and the document's own give; asks about what that format cannot
  // hold and about the page's charset declaration.
  bool WriteDocument(int doc, const QString& path, const TSaveChoice* chosen = nullptr);
  // The file's bytes, or a message and false.
  bool ReadFileBytes(const QString& path, QByteArray* raw);
  // Tells once, after an open, what reading the file could not keep.
  void TellLossyRead(int doc, const enc::OpenedText& opened);
  bool SaveDocumentAs(int doc);
  // The editor commands work on this: the active editor, or Dummy.
  TRichEditVx* CurrentEditor() const;
  // Emits CurrentDocumentChanged when the current editor is another one.
  void NoteCurrentDocument();
  QAction* Cmd(const char* name) const;

  std::unique_ptr<TPrompt> prompt_;
  TCommandRegistry* commands_ = nullptr;
  TMainFormHost* host_ = nullptr;
  QString elementLoadError_;  // reported once the window is shown
  std::vector<QAction*> viewActions_;
  bool shown_ = false;
  QStringList startFiles_;
  bool fitBars_ = false;  // no saved size: widen for the bars when shown
  bool completionOpen_ = false;
  int wheelZoom_ = 0;  // Ctrl+wheel turned short of a whole step
  QPointer<TRichEditVx> noticedCurrent_;  // the last current editor announced

  // ---- the document table ----
  std::vector<TSourceCode> sourceCodes_;
  std::vector<TRichEditVx*> editors_;
  std::array<int, kMaxDocuments> tabDocs_{};
  int docCount_ = 0;
  bool SuppressChange = false;

  // ---- the element database, loaded once at creation ----
  tags::ElementTable ElementTable;

  // ---- the window's own widgets ----
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* SearchMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* TagInsertMenu = nullptr;
  QMenu* UserTagMenu = nullptr;
  QMenu* ToolMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QMenu* RecentFilesMenu = nullptr;
  QMenu* InsertSubMenu = nullptr;
  QMenu* ConvPasteSubMenu = nullptr;
  QMenu* ToolbarSubMenu = nullptr;
  QMenu* ColorPickerSubMenu = nullptr;
  QMenu* FileListTabPopup = nullptr;
  QMenu* EditorPopup = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QToolBar* ToolBar5 = nullptr;
  QToolBar* ToolBar6 = nullptr;
  QToolBar* PageControl1Band = nullptr;
  QToolBar* ToolBar13 = nullptr;
  QComboBox* PathBar = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* FindText = nullptr;
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* Panel1 = nullptr;
  QTabWidget* PageControl2 = nullptr;
  QWidget* MediaViewerPage = nullptr;
  QWidget* SourceTreePage = nullptr;
  QWidget* FilePage = nullptr;
  QWidget* Panel2 = nullptr;
  QTabBar* FileListTab = nullptr;
  QWidget* Panel3 = nullptr;
  QVBoxLayout* Panel3Layout = nullptr;
  QToolBar* QuickCommandBar = nullptr;
  QStackedWidget* Panel4 = nullptr;
  TRichEditVx* Dummy = nullptr;
  QWidget* WebBrowser = nullptr;
  std::array<QLabel*, 7> StatusPanels{};
  QProgressBar* ProgressBar = nullptr;
};
