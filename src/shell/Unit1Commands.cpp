// The command table of the main window and what hangs off it: creating the
// QActions, KeyList.dat assignments and the hand-over to later work.
#include <QAction>
#include <QKeySequence>

#include "encoding/SjisCodec.h"
#include "shell/Unit1.h"

namespace {

// Category, name, caption, shortcut, toolbar label, standard, built, window table.
const std::vector<TCommandDef> kCommands = {
    {"ファイル", "FileCreate1", "空のHTML文書作成(&N)", "Ctrl+N", "新規", false, true, true},
    {"ファイル", "FileCreateWiz", "新規ファイル作成ウィザード", "", nullptr, false, true, true},
    {"ファイル", "HTMLCreateWiz", "HTML作成ウィザード", "", nullptr, false, true, true},
    {"ファイル", "FileOpen1", "ファイルを開く(&O)", "Ctrl+O", "開く", false, true, true},
    {"ファイル", "FileSave1", "上書き保存(&S)", "Ctrl+S", "保存", false, true, true},
    {"ファイル", "FileSaveAs1", "名前を付けて保存", "", "別名保存", false, true, true},
    {"ファイル", "FileSaveAll", "全て保存", "Ctrl+Alt+S", "全保存", false, true, true},
    {"ファイル", "FileTmpOpen", "テンプレートを開く(&T)", "", nullptr, false, false, true},
    {"ファイル", "FileTmpSave", "テンプレートとして保存(&M)", "", nullptr, false, false, true},
    {"ファイル", "FileTmpInsert", "キャレット位置に読み込む", "", nullptr, false, false, true},
    {"ファイル", "FilePrint", "印刷(&P)", "Ctrl+P", "印刷", false, true, true},
    {"ファイル", "FileClose1", "閉じる(&C)", "", "閉じる", false, true, true},
    {"ファイル", "FileCloseAll", "すべて閉じる", "", "全閉じ", false, true, true},
    {"ファイル", "FileExitSA", "全て保存して終了", "Ctrl+Alt+Q", nullptr, false, true, true},
    {"ファイル", "FileExit1", "終了(&X)", "", nullptr, true, true, true},
    {"編集", "EditUndo", "元に戻す(&U)", "Ctrl+Z", "戻す", false, true, true},
    {"編集", "EditRedo", "やり直す(&R)", "Shift+Ctrl+Z", "やり直", false, true, true},
    {"編集", "EditCut1", "切り取り(&T)", "Ctrl+X", "切取", true, true, true},
    {"編集", "EditCopy1", "コピー(&C)", "Ctrl+C", "コピー", true, true, true},
    {"編集", "EditPaste1", "貼り付け(&P)", "Ctrl+V", "貼付", false, true, true},
    {"編集", "EditDelete1", "削除(&D)", "", "削除", true, true, true},
    {"編集", "EditSelectAll1", "すべてを選択(&A)", "Ctrl+A", nullptr, true, true, true},
    {"編集", "EditSelectTag", "タグの再編集", "Ctrl+F2", "再編集", false, false, true},
    {"編集", "EditInsertNowDate", "今日の日付", "Ctrl+Alt+D", nullptr, false, false, true},
    {"編集", "EditInsertNowTime", "現在の時刻", "Ctrl+Alt+T", nullptr, false, false, true},
    {"編集", "EditInsertRelativePath", "相対パス", "Ctrl+R", nullptr, false, false, true},
    {"編集", "EditConvPaste1", "改行を<BR>に変換後", "", nullptr, false, false, true},
    {"編集", "EditConvPaste2", "特殊記号を＆xxx;に変換後", "", nullptr, false, false, true},
    {"編集", "EditConvPaste3", "改行と特殊記号を変換後", "", nullptr, false, false, true},
    {"編集", "EditConvSelText1", "改行を<BR>に変換", "", nullptr, false, false, true},
    {"編集", "EditConvSelText2", "特殊記号を＆xxx;に変換", "", nullptr, false, false, true},
    {"編集", "EditConvSelText3", "改行と特殊記号を変換", "", nullptr, false, false, true},
    {"編集", "EditUCase", "タグを小文字→大文字変換", "Ctrl+U", "大文字", false, false, true},
    {"編集", "EditLCase", "タグを大文字→小文字変換", "Ctrl+L", "小文字", false, false, true},
    {"編集", "EditDelNextTag", "右側のタグを削除", "Ctrl+Del", "タグ削除→", false, false, true},
    {"編集", "EditDelBackTag", "左側のタグを削除", "Shift+Ctrl+Del", "←タグ削除", false, false,
     true},
    {"検索", "FindSimple", "検索(&F)", "Ctrl+F", "検索", false, false, true},
    // Ctrl+R is built in here too, but "相対パス" comes first and keeps it:
    // one key on two actions would fire neither.
    {"検索", "FindReplace", "置換", "", "置換", false, false, true},
    {"検索", "FindNext", "次を検索(&N)", "F3", "次", false, false, true},
    {"検索", "FindBack", "前を検索(&B)", "F4", "前", false, false, true},
    {"検索", "FindLine", "指定行に移動(&G)", "", "行", false, false, true},
    {"検索", "FindTitle", "タイトル要素をマーク(&T)", "", nullptr, false, false, true},
    {"検索", "FindHead", "ヘッド要素先頭に移動(&H)", "", nullptr, false, false, true},
    {"検索", "FindBody", "ボディ要素先頭に移動(&B)", "", nullptr, false, false, true},
    {"検索", "FindNextComment", "次のコメントへジャンプ", "Ctrl+Alt+N", "次注釈", false, false,
     true},
    {"検索", "FindBackComment", "前のコメントへジャンプ", "Ctrl+Alt+B", "前注釈", false, false,
     true},
    {"表示", "Toolbar", "一般作業", "", nullptr, false, true, true},
    {"表示", "SearchToolbar", "検索", "", nullptr, false, true, true},
    {"表示", "ColorToolbar", "カラーツール", "", nullptr, false, true, true},
    {"表示", "PathToolBar", "パス表示", "", nullptr, false, true, true},
    {"表示", "TagListToolBar", "タグ簡単挿入", "", nullptr, false, true, true},
    {"表示", "RimitBrowseToolbar", "閲覧制限フィルタ", "", nullptr, false, true, true},
    {"表示", "SourceTreeView", "ソース構造・ファイルツリービュー", "", nullptr, false, true, true},
    {"表示", "SourceCheckView", "文法チェックビュー・クイックコマンドバー", "", nullptr, false,
     true, true},
    {"ツール", "PreviewMode", "プレビュー", "F5", "プレビュー", false, false, true},
    {"ツール", "EditMode", "ソース編集", "F6", "ソース編集", false, false, true},
    {"ツール", "IEPreview", "IEでプレビュー", "", nullptr, false, false, true},
    {"ツール", "NNPreview", "NNでプレビュー", "", nullptr, false, false, true},
    {"ツール", "ColorPickHTML32", "HTML3.2基本16色", "", "16色", false, false, true},
    {"ツール", "ColorPickColName", "色名前リスト140色", "", "140色", false, false, true},
    {"ツール", "ColorPickWebsafe", "ウェブセーフカラー216色", "", "216色", false, false, true},
    {"ツール", "ColorPickFull", "フルカラー16777216色", "", "フルカラー", false, false, true},
    {"ツール", "ViewerOpen", "参照ウィンドウを作成", "", nullptr, false, false, true},
    {"", "PaintTag", "タグ色分け", "", nullptr, false, false, true},
    {"", "SelPathView", "メディアビュアーに表示", "", nullptr, false, false, true},
    // Actions of the markup dialogs that sit in the tools menu.
    {"タグ挿入", "Insert_Img", "画像タグ挿入", "", nullptr, false, false, false},
    {"タグ挿入", "Insert_ImgMap", "イメージマップ挿入", "", nullptr, false, false, false},
    {"タグ挿入", "Insert_InputBox", "インプットボックス", "", nullptr, false, false, false},
    // Plain menu items.
    {"", "N134", "環境設定", "", nullptr, true, false, false},
    {"", "ZORVET1", "ZORVETヘルプ", "F1", nullptr, true, true, false},
    {"", "Quendle1", "Quendle ウェブサイト", "", nullptr, true, true, false},
    {"", "N27", "ZORVETダウンロード", "", nullptr, true, true, false},
    {"", "A3", "バージョン情報(&A)", "", nullptr, true, true, false},
};

}  // namespace

const std::vector<TCommandDef>& MainCommandTable() {
  return kCommands;
}

QAction* TMainForm::Act(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void TMainForm::BuildCommands() {
  for (const TCommandDef& def : kCommands) {
    auto* action = new QAction(QString::fromUtf8(def.Caption), this);
    action->setObjectName(QString::fromUtf8(def.Name));
    action->setProperty("category", QString::fromUtf8(def.Category));
    action->setProperty("built", def.Built);
    if (def.IconText) action->setIconText(QString::fromUtf8(def.IconText));
    if (*def.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut)));
    // Keep the shortcut working while a dock, bar or pane has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setStatusTip(action->text().remove(QLatin1Char('&')));
    if (!def.Built) action->setEnabled(false);
    addAction(action);
    actions_[action->objectName()] = action;
  }
  for (const char* name :
       {"Toolbar", "SearchToolbar", "ColorToolbar", "PathToolBar", "TagListToolBar",
        "RimitBrowseToolbar", "SourceTreeView", "SourceCheckView"}) {
    QAction* a = Act(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(true);
    viewActions_.push_back(a);
    connect(a, &QAction::triggered, this, [this, a] { ApplyView(a->objectName()); });
  }
}

void TMainForm::SetCommandHandler(const QString& name, std::function<void()> handler) {
  QAction* a = Act(name);
  if (!a) return;
  a->setProperty("built", true);
  laterHandlers_[name] = std::move(handler);
  disconnect(a, &QAction::triggered, this, nullptr);
  connect(a, &QAction::triggered, this, [this, name] {
    auto it = laterHandlers_.find(name);
    if (it != laterHandlers_.end() && it->second) it->second();
  });
  UpdateCommandStates();
}

void TMainForm::ApplyKeyList() {
  for (const TCommandDef& def : kCommands) {
    if (def.Standard || !def.Window) continue;
    QAction* a = Act(QString::fromUtf8(def.Name));
    const auto entry = FindKeyAssignment(enc::EncodeSjis(a->text()));
    if (!entry) continue;
    if (!entry->HasShortcut) {
      a->setShortcut(QKeySequence());
      continue;
    }
    const QKeySequence key(entry->Shortcut);
    // The command that had the key before loses it, so that no key is on
    // two actions (Qt fires neither of an ambiguous pair).
    for (auto& [name, other] : actions_)
      if (other != a && other->shortcut() == key) other->setShortcut(QKeySequence());
    a->setShortcut(key);
  }
}
