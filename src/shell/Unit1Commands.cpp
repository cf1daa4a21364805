// The main window's own commands: the file, edit, search, view and help
// commands and the configuration item, declared in the registry with their
// handlers. Commands of other subsystems are declared in their own folders
// and join the window's menus and bars through the places of shell/Anchors.h.
#include <QAction>
#include <QApplication>
#include <QStyle>

#include "editor/RichEditVx.h"
#include "shell/Commands.h"
#include "shell/Unit1.h"

namespace {

// Category, name, caption, built-in key, toolbar label, needs, kind.
struct TShellCommand {
  // Besides grouping, the category decides the action's kind: rows in the view category "表示"
  // become checkable, and rows with an empty category are plain menu items.
  const char* Category;
  const char* Name;
  const char* Caption;
  // Read with QString::fromLatin1, so a key must be written in ASCII; an empty string means no
  // built-in key.
  const char* Shortcut;
  const char* IconText;
  TNeeds Needs;
  TCommandKind Kind;
};

// Short names for the TNeeds and TCommandKind values, so each table row stays on one line.
constexpr TNeeds kAlways = TNeeds::Nothing;
constexpr TNeeds kDoc = TNeeds::Document;
constexpr TNeeds kSel = TNeeds::Selection;
constexpr TNeeds kOwn = TNeeds::DocumentOwnState;
constexpr TCommandKind kPlain = TCommandKind::Plain;
constexpr TCommandKind kStandard = TCommandKind::Standard;
constexpr TCommandKind kItem = TCommandKind::MenuItem;

// DeclareCommands turns each row into one TCommandInfo, in table order. A row's Name is the key
// that SetHandler, Action and Cmd use later, so renaming a row means renaming every handler lookup
// too.
const TShellCommand kCommands[] = {
    {"ファイル", "FileCreate1", "空のHTML文書作成(&N)", "Ctrl+N", "新規", kAlways, kPlain},
    {"ファイル", "FileOpen1", "ファイルを開く(&O)", "Ctrl+O", "開く", kAlways, kPlain},
    {"ファイル", "FileSave1", "上書き保存(&S)", "Ctrl+S", "保存", kOwn, kPlain},
    {"ファイル", "FileSaveAs1", "名前を付けて保存", "", "別名保存", kDoc, kPlain},
    {"ファイル", "FileSaveAll", "全て保存", "Ctrl+Alt+S", "全保存", kDoc, kPlain},
    {"ファイル", "FileReopenAs", "文字コードを指定して開き直す", "", "", kDoc, kPlain},
    {"ファイル", "FilePrint", "印刷(&P)", "Ctrl+P", "印刷", kDoc, kPlain},
    {"ファイル", "FileClose1", "閉じる(&C)", "", "閉じる", kDoc, kPlain},
    {"ファイル", "FileCloseAll", "すべて閉じる", "", "全閉じ", kDoc, kPlain},
    {"ファイル", "FileExitSA", "全て保存して終了", "Ctrl+Alt+Q", "", kDoc, kPlain},
    {"ファイル", "FileExit1", "終了(&X)", "", "", kAlways, kStandard},
    {"編集", "EditUndo", "元に戻す(&U)", "Ctrl+Z", "戻す", kOwn, kPlain},
    {"編集", "EditRedo", "やり直す(&R)", "Shift+Ctrl+Z", "やり直", kOwn, kPlain},
    {"編集", "EditCut1", "切り取り(&T)", "Ctrl+X", "切取", kSel, kStandard},
    {"編集", "EditCopy1", "コピー(&C)", "Ctrl+C", "コピー", kSel, kStandard},
    {"編集", "EditPaste1", "貼り付け(&P)", "Ctrl+V", "貼付", kOwn, kPlain},
    {"編集", "EditDelete1", "削除(&D)", "", "削除", kSel, kStandard},
    {"編集", "EditSelectAll1", "すべてを選択(&A)", "Ctrl+A", "", kDoc, kStandard},
    // Search belongs to the window; its handlers come with the search code.
    {"検索", "FindSimple", "検索(&F)", "Ctrl+F", "検索", kDoc, kPlain},
    // Ctrl+R is built in here too, but "相対パス" comes first in the menus and
    // keeps it: one key on two actions would fire neither.
    {"検索", "FindReplace", "置換", "", "置換", kDoc, kPlain},
    {"検索", "FindNext", "次を検索(&N)", "F3", "次", kOwn, kPlain},
    {"検索", "FindBack", "前を検索(&B)", "F4", "前", kOwn, kPlain},
    {"検索", "FindLine", "指定行に移動(&G)", "", "行", kDoc, kPlain},
    {"検索", "FindTitle", "タイトル要素をマーク(&T)", "", "", kDoc, kPlain},
    {"検索", "FindHead", "ヘッド要素先頭に移動(&H)", "", "", kDoc, kPlain},
    {"検索", "FindBody", "ボディ要素先頭に移動(&B)", "", "", kDoc, kPlain},
    {"検索", "FindNextComment", "次のコメントへジャンプ", "Ctrl+Alt+N", "次注釈", kDoc, kPlain},
    {"検索", "FindBackComment", "前のコメントへジャンプ", "Ctrl+Alt+B", "前注釈", kDoc, kPlain},
    {"表示", "Toolbar", "一般作業", "", "", kAlways, kPlain},
    {"表示", "SearchToolbar", "検索", "", "", kAlways, kPlain},
    {"表示", "ColorToolbar", "カラーツール", "", "", kAlways, kPlain},
    {"表示", "PathToolBar", "パス表示", "", "", kAlways, kPlain},
    {"表示", "TagListToolBar", "タグ簡単挿入", "", "", kAlways, kPlain},
    {"表示", "RimitBrowseToolbar", "閲覧制限フィルタ", "", "", kAlways, kPlain},
    {"表示", "SourceTreeView", "ソース構造・ファイルツリービュー", "", "", kAlways, kPlain},
    {"表示", "SourceCheckView", "文法チェックビュー・クイックコマンドバー", "", "", kAlways,
     kPlain},
    // Plain menu items; the configuration dialog comes with its own code.
    {"", "N134", "環境設定", "", "", kAlways, kItem},
    {"", "ZORVET1", "ZORVETヘルプ", "F1", "", kAlways, kItem},
    {"", "Quendle1", "Quendle ウェブサイト", "", "", kAlways, kItem},
    {"", "N27", "ZORVETダウンロード", "", "", kAlways, kItem},
    {"", "A3", "バージョン情報(&A)", "", "", kAlways, kItem},
};

// These strings must match the Name column of the view rows above exactly: each is looked up with
// c.Action and handed to ApplyView as it stands.
const char* const kViewCommands[] = {"Toolbar",        "SearchToolbar",  "ColorToolbar",
                                     "PathToolBar",    "TagListToolBar", "RimitBrowseToolbar",
                                     "SourceTreeView", "SourceCheckView"};

}  // namespace

void TMainForm::DeclareCommands() {
  TCommandRegistry& c = *commands_;
  QStyle* st = style();
  // Only these three commands get a style icon; every other command is declared with an empty
  // Icon.
  const std::map<QString, QIcon> icons = {
      {QStringLiteral("FileCreate1"), st->standardIcon(QStyle::SP_FileIcon)},
      {QStringLiteral("FileOpen1"), st->standardIcon(QStyle::SP_DialogOpenButton)},
      {QStringLiteral("FileSave1"), st->standardIcon(QStyle::SP_DialogSaveButton)}};
  for (const TShellCommand& d : kCommands) {
    // Every text except the shortcut comes from UTF-8, because captions, categories and labels
    // hold Japanese.
    TCommandInfo info{.Name = QString::fromUtf8(d.Name),
                      .Category = QString::fromUtf8(d.Category),
                      .Caption = QString::fromUtf8(d.Caption),
                      .Shortcut = QString::fromLatin1(d.Shortcut),
                      .IconText = QString::fromUtf8(d.IconText),
                      .Needs = d.Needs,
                      .Kind = d.Kind};
    const auto icon = icons.find(info.Name);
    if (icon != icons.end()) info.Icon = icon->second;
    // Every command in the view category becomes a toggle; the eight toolbar and pane commands use
    // the checked state to show or hide their part.
    info.Checkable = QString::fromUtf8(d.Category) == QString::fromUtf8("表示");
    c.Declare(info);
  }

  // The lambda captures the registry by reference, and it is only called within this function.
  auto on = [&c](const char* name, std::function<void()> fn) {
    c.SetHandler(QString::fromLatin1(name), std::move(fn));
  };
  on("FileCreate1", [this] { FileCreate1Execute(); });
  on("FileOpen1", [this] { FileOpen1Execute(); });
  on("FileSave1", [this] { FileSave1Execute(); });
  on("FileSaveAs1", [this] { FileSaveAs1Execute(); });
  on("FileSaveAll", [this] { FileSaveAllExecute(); });
  on("FileReopenAs", [this] { FileReopenAsExecute(); });
  on("FilePrint", [this] { FilePrintExecute(); });
  on("FileClose1", [this] { FileClose1Execute(); });
  on("FileCloseAll", [this] { FileCloseAllExecute(); });
  on("FileExitSA", [this] { FileExitSAExecute(); });
  // close() goes through the overridden closeEvent rather than quitting directly.
  on("FileExit1", [this] { close(); });
  // A restore moves the caret with the editor's notifications held back,
  // so the status bar is refreshed here.
  on("EditUndo", [this] {
    // ActiveEditor is null when no document is open, so this and the editor commands below do
    // nothing then.
    if (TRichEditVx* ed = ActiveEditor()) {
      ed->Undo();
      UpdateStatusBar(true);
    }
  });
  on("EditRedo", [this] {
    if (TRichEditVx* ed = ActiveEditor()) {
      ed->Redo();
      UpdateStatusBar(true);
    }
  });
  on("EditCut1", [this] {
    if (TRichEditVx* ed = ActiveEditor()) ed->CutWithUndo();
  });
  on("EditCopy1", [this] {
    if (TRichEditVx* ed = ActiveEditor()) ed->CopyText();
  });
  // Plain paste until the tag code gives the coloured one.
  c.SetFallbackHandler(QStringLiteral("EditPaste1"), [this] {
    if (TRichEditVx* ed = ActiveEditor()) ed->PasteWithUndo();
  });
  on("EditDelete1", [this] {
    if (TRichEditVx* ed = ActiveEditor()) {
      // The undo record is taken before the selection is replaced with an empty string, so
      // EditUndo can restore the deleted text.
      ed->RecordUndo(4);
      ed->SetSelText(std::string());
    }
  });
  on("EditSelectAll1", [this] {
    if (TRichEditVx* ed = ActiveEditor()) ed->SelectAllText();
  });
  for (const char* name : kViewCommands) {
    const QString n = QString::fromLatin1(name);
    // viewActions_ receives the actions in kViewCommands order. n is captured by value so that
    // each handler keeps its own name.
    viewActions_.push_back(c.Action(n));
    on(name, [this, n] { ApplyView(n); });
  }
  on("ZORVET1", [this] { ZORVET1Click(); });
  on("Quendle1", [this] { Quendle1Click(); });
  on("N27", [this] { N27Click(); });
  on("A3", [this] { A3Click(); });
  // The view commands are declared after every row of the table has been declared.
  DeclareViewCommands();
}
