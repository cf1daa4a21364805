#pragma once
// TMainForm: the main window. It owns the document table (one TSourceCode
// record and one TRichEditVx per slot, shown through the tabs of
// FileListTab), every command of the window as a named QAction, the bars and
// panes, and the status bar.
//
// Commands of subsystems that are not built yet exist and stay disabled; the
// owning code calls SetCommandHandler() to give them their work.
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/AppSettings.h"
#include "tags/ElementData.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TPrompt;
class TRichEditVx;

// One document slot.
struct TSourceCode {
  QString FileName;  // full path; empty for a document never saved
  bool Modified = false;
  QString FolderPath;   // working folder, with trailing separator
  int CharCode = 2;     // TKanjiCode: 1 EUC, 2 SJIS, 3 JIS, 4 UTF-8, 7 binary
  bool HadBom = false;  // a UTF-8 file that began with a byte-order mark
};

// One row of the command table. Strings are UTF-8.
struct TCommandDef {
  const char* Category;  // "" for commands without one
  const char* Name;      // object name of the QAction
  const char* Caption;   // menu caption; the key of KeyList.dat
  const char* Shortcut;  // built-in shortcut in QKeySequence portable text, "" for none
  const char* IconText;  // short toolbar label, nullptr to use the caption
  bool Standard;         // platform standard action: KeyList.dat does not apply
  bool Built;            // false: belongs to later work, disabled until a handler is set
  bool Window;           // a command of the window table (false: menu-only items)
};

// Every command of the main window, in declaration order.
const std::vector<TCommandDef>& MainCommandTable();

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Replaces the dialog layer (tests install a scripted one).
  void SetPrompt(std::unique_ptr<TPrompt> prompt);
  TPrompt& Prompt() const { return *prompt_; }

  // ---- commands ----
  QAction* Act(const QString& name) const;
  // Gives a later command its work and enables it with the other commands.
  void SetCommandHandler(const QString& name, std::function<void()> handler);
  // Applies KeyList.dat assignments; a key taken from one command is removed
  // from any other command that had it.
  void ApplyKeyList();
  // After the configuration dialog's OK: reloads the settings and applies
  // the history, shortcuts and user tags again.
  void ReloadSettings();
  // Rebuilds "登録タグ(&U)" from UserTags(); items are enabled once
  // UserTagHook is set.
  void RebuildUserTagMenu();

  // ---- the document table ----
  std::vector<TSourceCode> SourceCodes;
  std::vector<TRichEditVx*> Editors;
  std::array<int, kMaxDocuments> TabDocs{};
  int DocCount = 0;
  TRichEditVx* CurrentEditor = nullptr;
  TRichEditVx* Dummy = nullptr;
  bool SuppressChange = false;

  // The current document's slot, or -1 when none is open.
  int CurrentDoc() const;

  // ---- file commands ----
  // Allocates a slot and its editor; false (with a message) when the table is full.
  bool CreateNewRichEditVx();
  void FileCreate1Execute();
  void FileOpen1Execute();
  // Opens `path` into a new document; false when it could not be opened.
  bool FileOpenProc(const QString& path);
  bool FileSave1Execute();
  bool FileSaveAs1Execute();
  // Writes the current document to `path`; false (with a message) on failure.
  bool FileSaveProc(const QString& path);
  bool FileSaveAllExecute();
  // False when the user cancelled (or the save failed) and the tab stays.
  bool FileClose1Execute();
  bool FileClosed(int slot);
  void FileCloseAllExecute();
  void FileExitSAExecute();
  void FilePrintExecute();
  void Button1Click();
  void AddFileHistory(int doc);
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

  // ---- status bar and command states ----
  void UpdateStatusBar(bool selectionOnly);
  QString StatusText(int panel) const;
  void FileSave1Update();
  void EditPaste1Update();
  void UpdateCommandStates();
  // The one entry point that starts a grammar check.
  void StartGrammarCheck(bool idlePriority);
  void CheckThreadFinished();

  // ---- the element database, loaded once at creation ----
  tags::ElementTable ElementTable;
  void TagDataLoad();

  // ---- hooks for later work ----
  std::function<void(TRichEditVx*)> EditorCreatedHook;  // a document editor was created
  std::function<void(TRichEditVx*)> PaintSourceHook;    // colouring pass
  std::function<bool(bool idle)> CheckStartHook;        // starts a check thread
  std::function<void()> FListBuildHook;                 // file list rebuild
  std::function<bool()> CompletionVisibleHook;          // completion pop-up shown
  std::function<void(int index)> UserTagHook;           // user-tag menu item chosen

  // Help manual location (data folder beside the executable).
  static QString HelpFilePath();
  static const char* kSiteUrl;
  static const char* kDownloadUrl;

  // ---- widgets other code reaches by name ----
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* SearchMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* TagInsertMenu = nullptr;
  QMenu* UserTagMenu = nullptr;
  QMenu* ToolMenu = nullptr;
  QMenu* HelpMenu = nullptr;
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
  QTabWidget* PageControl1 = nullptr;
  QToolBar* ToolBar13 = nullptr;
  QComboBox* PathBar = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* FindText = nullptr;
  QComboBox* IEFilter = nullptr;
  QComboBox* NNFilter = nullptr;
  QComboBox* ImodeFilter = nullptr;
  QCheckBox* UseIEOnly = nullptr;
  QCheckBox* UseNNOnly = nullptr;
  QCheckBox* UseImodeOnly = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel1 = nullptr;
  QTabWidget* PageControl2 = nullptr;
  QTreeWidget* SourceView = nullptr;
  QLineEdit* Edit2 = nullptr;
  QTreeWidget* FileListView = nullptr;
  QPushButton* FolderUpButton = nullptr;
  QPushButton* FolderRefreshButton = nullptr;
  QWidget* MediaViewerPage = nullptr;
  QWidget* Panel2 = nullptr;
  QTabBar* FileListTab = nullptr;
  QWidget* Panel3 = nullptr;
  QListWidget* ErrorList = nullptr;
  std::array<QToolButton*, 5> Panel3Buttons{};  // source edit, preview, IE, NN, recolour
  QStackedWidget* Panel4 = nullptr;
  QWidget* WebBrowser = nullptr;
  std::array<QLabel*, 7> StatusPanels{};
  QProgressBar* ProgressBar = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  void FormCreate();
  void BuildCommands();
  void BuildMenus();
  void BuildToolBars();
  void BuildPanes();
  void BuildStatusBar();
  void ConnectStateSignals();
  void RestoreWindow();
  void RefreshPathBarList();
  void ApplyView(const QString& name);
  void FileListTabChange();
  void SourceEditChange();
  void SourceEditSelectionChange();
  void SelectTab(int index);
  void SetModifiedPanel(int doc);
  void FListBuild();
  bool WriteDocument(int doc, const QString& path);
  bool SaveDocumentAs(int doc);
  bool CloseCurrent(bool* cancelled);
  QWidget* MakeToolBarButton(QAction* action);

  std::unique_ptr<TPrompt> prompt_;
  QString elementLoadError_;  // reported once the window is shown
  std::map<QString, QAction*> actions_;
  std::map<QString, std::function<void()>> laterHandlers_;
  std::vector<QAction*> viewActions_;
  bool shown_ = false;
};

// The main window of the running program (set by its constructor).
extern TMainForm* MainForm;
