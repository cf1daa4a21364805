// The main window joined with every subsystem by the program's own wiring
// (AttachWindowParts, as tavix runs it): the whole command table, menus,
// shortcuts and bars, and a Japanese page from open to close.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <set>

#include "app/Wiring.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "files/CreateNewFileUnit.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"
#include "tags/TagInputUnit.h"

namespace {

// The program's window over the fixture's settings, wired as tavix wires it.
TMainForm* MakeProgram(TWindowFixture& fx) {
  // Builds the window from the fixture, then runs the same wiring the program runs.
  TMainForm* f = fx.Make();
  AttachWindowParts(f->Host());
  return f;
}

// Looks a command up in the window's command table by its object name.
QAction* Cmd(TMainForm* f, const char* name) {
  return f->Commands().Action(QString::fromLatin1(name));
}

// TColor packs red in the low byte, then green, then blue. For example, 0x00FF8040 gives red 64,
// green 128 and blue 255.
QColor Rgb(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The colour of the character at editor position `pos`.
QColor ColourAt(TRichEditVx* ed, int pos) {
  // Reads the colour from the editor's format at that position.
  return ed->FormatAt(pos).Color;
}

}  // namespace

class AppWiringTest : public QObject {
  Q_OBJECT
 private slots:
  void commandTable_data();
  void commandTable();
  void noShortcutOnTwoCommands();
  void keyListAssignments();
  void menusInOrder();
  void ibmExtensionCharactersShownAfterColouring();
  void barsHoldEveryPartsCommands();
  void viewCommandsToggle_data();
  void viewCommandsToggle();
  void laterCommandsStayDisabled();
  void japanesePageFromOpenToClose();
  void destroyVisibleActiveWindow();
};

// One row per command: its menu category, object name, caption and shortcut. An empty key means no
// shortcut. PaintTag and SelPathView have an empty category.
void AppWiringTest::commandTable_data() {
  QTest::addColumn<QString>("category");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  struct Row {
    const char *cat, *name, *caption, *key;
  } rows[] = {
      {"ファイル", "FileCreate1", "空のHTML文書作成(&N)", "Ctrl+N"},
      {"ファイル", "FileCreateWiz", "新規ファイル作成ウィザード", ""},
      {"ファイル", "HTMLCreateWiz", "HTML作成ウィザード", ""},
      {"ファイル", "FileOpen1", "ファイルを開く(&O)", "Ctrl+O"},
      {"ファイル", "FileSave1", "上書き保存(&S)", "Ctrl+S"},
      {"ファイル", "FileSaveAs1", "名前を付けて保存", ""},
      {"ファイル", "FileSaveAll", "全て保存", "Ctrl+Alt+S"},
      {"ファイル", "FileTmpOpen", "テンプレートを開く(&T)", ""},
      {"ファイル", "FileTmpSave", "テンプレートとして保存(&M)", ""},
      {"ファイル", "FileTmpInsert", "キャレット位置に読み込む", ""},
      {"ファイル", "FilePrint", "印刷(&P)", "Ctrl+P"},
      {"ファイル", "FileClose1", "閉じる(&C)", ""},
      {"ファイル", "FileCloseAll", "すべて閉じる", ""},
      {"ファイル", "FileExitSA", "全て保存して終了", "Ctrl+Alt+Q"},
      {"ファイル", "FileExit1", "終了(&X)", ""},
      {"編集", "EditUndo", "元に戻す(&U)", "Ctrl+Z"},
      {"編集", "EditRedo", "やり直す(&R)", "Shift+Ctrl+Z"},
      {"編集", "EditCut1", "切り取り(&T)", "Ctrl+X"},
      {"編集", "EditCopy1", "コピー(&C)", "Ctrl+C"},
      {"編集", "EditPaste1", "貼り付け(&P)", "Ctrl+V"},
      {"編集", "EditDelete1", "削除(&D)", ""},
      {"編集", "EditSelectAll1", "すべてを選択(&A)", "Ctrl+A"},
      {"編集", "EditSelectTag", "タグの再編集", "Ctrl+F2"},
      {"編集", "EditInsertNowDate", "今日の日付", "Ctrl+Alt+D"},
      {"編集", "EditInsertNowTime", "現在の時刻", "Ctrl+Alt+T"},
      {"編集", "EditInsertRelativePath", "相対パス", "Ctrl+R"},
      {"編集", "EditConvPaste1", "改行を<BR>に変換後", ""},
      {"編集", "EditConvPaste2", "特殊記号を＆xxx;に変換後", ""},
      {"編集", "EditConvPaste3", "改行と特殊記号を変換後", ""},
      {"編集", "EditConvSelText1", "改行を<BR>に変換", ""},
      {"編集", "EditConvSelText2", "特殊記号を＆xxx;に変換", ""},
      {"編集", "EditConvSelText3", "改行と特殊記号を変換", ""},
      {"編集", "EditUCase", "タグを小文字→大文字変換", "Ctrl+U"},
      {"編集", "EditLCase", "タグを大文字→小文字変換", "Ctrl+L"},
      {"編集", "EditDelNextTag", "右側のタグを削除", "Ctrl+Del"},
      {"編集", "EditDelBackTag", "左側のタグを削除", "Shift+Ctrl+Del"},
      {"検索", "FindSimple", "検索(&F)", "Ctrl+F"},
      {"検索", "FindReplace", "置換", ""},  // Ctrl+R stays with "相対パス"
      {"検索", "FindNext", "次を検索(&N)", "F3"},
      {"検索", "FindBack", "前を検索(&B)", "F4"},
      {"検索", "FindLine", "指定行に移動(&G)", ""},
      {"検索", "FindTitle", "タイトル要素をマーク(&T)", ""},
      {"検索", "FindHead", "ヘッド要素先頭に移動(&H)", ""},
      {"検索", "FindBody", "ボディ要素先頭に移動(&B)", ""},
      {"検索", "FindNextComment", "次のコメントへジャンプ", "Ctrl+Alt+N"},
      {"検索", "FindBackComment", "前のコメントへジャンプ", "Ctrl+Alt+B"},
      {"表示", "Toolbar", "一般作業", ""},
      {"表示", "SearchToolbar", "検索", ""},
      {"表示", "ColorToolbar", "カラーツール", ""},
      {"表示", "PathToolBar", "パス表示", ""},
      {"表示", "TagListToolBar", "タグ簡単挿入", ""},
      {"表示", "RimitBrowseToolbar", "閲覧制限フィルタ", ""},
      {"表示", "SourceTreeView", "ソース構造・ファイルツリービュー", ""},
      {"表示", "SourceCheckView", "文法チェックビュー・クイックコマンドバー", ""},
      {"表示", "ViewLineNumbers", "行番号を表示", ""},
      {"表示", "ViewWordWrap", "右端で折り返す", ""},
      {"表示", "ViewZoomIn", "文字を大きく", "Ctrl++"},
      {"表示", "ViewZoomOut", "文字を小さく", "Ctrl+-"},
      {"表示", "LivePreview", "ライブプレビュー", ""},
      {"ツール", "PreviewMode", "プレビュー", "F5"},
      {"ツール", "EditMode", "ソース編集", "F6"},
      {"ツール", "IEPreview", "IEでプレビュー", ""},
      {"ツール", "NNPreview", "NNでプレビュー", ""},
      {"ツール", "ColorPickHTML32", "HTML3.2基本16色", ""},
      {"ツール", "ColorPickColName", "色名前リスト140色", ""},
      {"ツール", "ColorPickWebsafe", "ウェブセーフカラー216色", ""},
      {"ツール", "ColorPickFull", "フルカラー16777216色", ""},
      {"ツール", "ViewerOpen", "参照ウィンドウを作成", ""},
      {"", "PaintTag", "タグ色分け", ""},
      {"", "SelPathView", "メディアビュアーに表示", ""},
      {"タグ挿入", "Insert_B", "太字(&D)", ""},
      {"タグ挿入", "FirstInsert1", "基本タグ簡易挿入", "Ctrl+F1"},
      {"タグ挿入", "Insert_Img", "画像タグ挿入", ""},
      {"タグ挿入", "Insert_A_HREF", "リンクの設定", ""},
      {"タグ挿入", "Insert_A_HrefMail", "メールの設定", ""},
      {"タグ挿入", "Insert_A_Name", "アンカーの設定", ""},
      {"タグ挿入", "Insert_Form", "入力フォーム作成", ""},
      {"タグ挿入", "Insert_ListBox", "リストボックス", ""},
      {"タグ挿入", "Insert_Table_e", "簡易表挿入", ""},
      {"タグ挿入", "Insert_Table", "表の挿入", ""},
  };
  // Each row is named after its command, so a failing row shows which command failed.
  for (const Row& r : rows)
    QTest::newRow(r.name) << QString::fromUtf8(r.cat) << QString::fromLatin1(r.name)
                          << QString::fromUtf8(r.caption) << QString::fromLatin1(r.key);
}

// Both the caption and the object name must match on exactly one action among all the window's
// children.
void AppWiringTest::commandTable() {
  QFETCH(QString, category);
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  int found = 0;
  for (QAction* a : f->findChildren<QAction*>())
    if (a->text() == caption && a->objectName() == name) ++found;
  QCOMPARE(found, 1);
  // No other command shares the caption (captions are KeyList.dat keys),
  // headings apart, which the configuration dialog leaves out.
  int sameCaption = 0;
  // Sums the booleans: only the command itself may carry this caption within the command table.
  for (QAction* a : f->Commands().Actions()) sameCaption += a->text() == caption;
  QCOMPARE(sameCaption, 1);
  QAction* a = f->Commands().Action(name);
  QCOMPARE(a->property("category").toString(), category);
  // QKeySequence of an empty string is the empty sequence, so rows without a key require no
  // shortcut.
  QCOMPARE(a->shortcut(), QKeySequence(shortcut));
}

// Every non-empty shortcut in the command table must be unique. insert().second is false on a
// repeat, and the message then names the repeated key sequence.
void AppWiringTest::noShortcutOnTwoCommands() {
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  std::set<QString> seen;
  for (QAction* a : f->Commands().Actions()) {
    const QKeySequence k = a->shortcut();
    if (k.isEmpty()) continue;
    QVERIFY2(seen.insert(k.toString()).second, qPrintable(k.toString()));
  }
  // More than 20 keys shows the table was really filled, not vacuously unique.
  QVERIFY(seen.size() > 20);
}

// KeyList.dat reaches every plain command, the tag commands too, and the
// key given moves away from the command that had it.
void AppWiringTest::keyListAssignments() {
  // Each line is a caption followed by a key in braces. Ctrl+R moves to 置換 and leaves 相対パス with
  // none. Ctrl+S moves to 全て保存, and the empty braces clear 上書き保存. An unknown caption is ignored.
  // Of two lines for 検索, the later Ctrl+J wins. 斜体 takes Ctrl+N from 空のHTML文書作成. ファイルを開く keeps its
  // default.
  TWindowFixture fx;
  const QString lines = QString::fromUtf8(
      "置換{Ctrl+R}\r\n"
      "上書き保存(&S){}\r\n"
      "全て保存{Ctrl+S}\r\n"
      "ない項目{Ctrl+K}\r\n"
      "検索(&F){Ctrl+G}\r\n"
      "検索(&F){Ctrl+J}\r\n"
      "太字(&D){Ctrl+Alt+K}\r\n"
      "斜体(&I){Ctrl+N}\r\n"
      "タグの再編集{F9}\r\n"
      "画像タグ挿入{Ctrl+Alt+G}\r\n");
  // The file is written in Shift_JIS, as the program reads it.
  fx.WriteSetting("KeyList.dat", Bytes(enc::EncodeSjis(lines)));
  TMainForm* f = MakeProgram(fx);
  auto key = [f](const char* n) { return Cmd(f, n)->shortcut(); };
  QCOMPARE(key("FindReplace"), QKeySequence(QStringLiteral("Ctrl+R")));
  QVERIFY(key("EditInsertRelativePath").isEmpty());
  QCOMPARE(key("FileSaveAll"), QKeySequence(QStringLiteral("Ctrl+S")));
  QVERIFY(key("FileSave1").isEmpty());
  QCOMPARE(key("FindSimple"), QKeySequence(QStringLiteral("Ctrl+J")));  // the last line wins
  QCOMPARE(key("FileOpen1"), QKeySequence(QStringLiteral("Ctrl+O")));
  QCOMPARE(key("Insert_B"), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
  QCOMPARE(key("Insert_I"), QKeySequence(QStringLiteral("Ctrl+N")));
  QVERIFY(key("FileCreate1").isEmpty());
  QCOMPARE(key("EditSelectTag"), QKeySequence(QStringLiteral("F9")));
  QCOMPARE(key("Insert_Img"), QKeySequence(QStringLiteral("Ctrl+Alt+G")));

  // The key works: Ctrl+Alt+K in the editor wraps the selection in <b>.
  AppFlag().StartUpFunc = 1;
  f->show();
  QVERIFY(QTest::qWaitForWindowActive(f));
  // Makes a document so the editor has text for the shortcut to act on.
  f->FileCreate1Execute();
  TRichEditVx* ed = f->ActiveEditor();
  ed->SetText("abc");
  ed->Select(0, 3);
  ed->setFocus();
  QTRY_VERIFY(ed->hasFocus());
  // The reassigned key typed into the focused editor must reach the Insert_B action.
  QTest::keySequence(ed, QKeySequence(QStringLiteral("Ctrl+Alt+K")));
  QCOMPARE(ed->Text(), std::string("<b>abc</b>"));

  // A reload applies the file again.
  fx.WriteSetting("KeyList.dat",
                  Bytes(enc::EncodeSjis(QString::fromUtf8("太字(&D){Ctrl+Alt+M}\r\n"))));
  // The reload must announce itself exactly once and then apply the rewritten file.
  QSignalSpy reloaded(&f->Host(), &THost::SettingsChanged);
  f->Host().ReloadSettings();
  QCOMPARE(reloaded.count(), 1);
  QCOMPARE(key("Insert_B"), QKeySequence(QStringLiteral("Ctrl+Alt+M")));
}

// The bar's top-level titles come first, then each menu's items. The expected strings show
// separators as "-" and items joined by "|".
void AppWiringTest::menusInOrder() {
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  QStringList titles;
  for (QAction* a : f->menuBar()->actions()) titles << a->text();
  QCOMPARE(titles.join(QLatin1Char('|')),
           QString::fromUtf8("ファイル(&F)|編集(&E)|検索(&S)|表示(&V)|タグ挿入(&I)|登録タグ(&U)|"
                             "ツール(&T)|ヘルプ(&H)"));
  auto menu = [f](const char* name) { return ItemTexts(Child<QMenu>(f, name)); };
  QCOMPARE(menu("FileMenu"),
           QString::fromUtf8("空のHTML文書作成(&N)|新規ファイル作成ウィザード|ファイルを開く(&O)|"
                             "最近使ったファイル|文字コードを指定して開き直す|-|"
                             "上書き保存(&S)|名前を付けて保存|全て保存|-|テンプレートを開く(&T)|"
                             "テンプレートとして保存(&M)|キャレット位置に読み込む|-|印刷(&P)|-|"
                             "閉じる(&C)|すべて閉じる|-|全て保存して終了|終了(&X)"));
  QCOMPARE(menu("EditMenu"),
           QString::fromUtf8("タグの再編集|-|元に戻す(&U)|やり直す(&R)|-|切り取り(&T)|コピー(&C)|"
                             "貼り付け(&P)|削除(&D)|すべてを選択(&A)|-|挿入|データ変換後貼り付け|-|"
                             "タグを大文字→小文字変換|タグを小文字→大文字変換|-|改行を<BR>に変換|"
                             "特殊記号を＆xxx;に変換|改行と特殊記号を変換|-|右側のタグを削除|"
                             "左側のタグを削除"));
  QCOMPARE(menu("InsertSubMenu"), QString::fromUtf8("今日の日付|現在の時刻|相対パス"));
  QCOMPARE(menu("ConvPasteSubMenu"),
           QString::fromUtf8("改行を<BR>に変換後|特殊記号を＆xxx;に変換後|改行と特殊記号を変換後"));
  QCOMPARE(menu("SearchMenu"),
           QString::fromUtf8(
               "検索(&F)|置換|次を検索(&N)|前を検索(&B)|-|指定行に移動(&G)|-|"
               "タイトル要素をマーク(&T)|ヘッド要素先頭に移動(&H)|"
               "ボディ要素先頭に移動(&B)|-|次のコメントへジャンプ|前のコメントへジャンプ"));
  QCOMPARE(menu("ViewMenu"), QString::fromUtf8("ツールバー|-|ソース構造・ファイルツリービュー|"
                                               "文法チェックビュー・クイックコマンドバー|-|"
                                               "行番号を表示|右端で折り返す|-|"
                                               "文字を大きく|文字を小さく|-|ライブプレビュー"));
  QCOMPARE(menu("ToolbarSubMenu"),
           QString::fromUtf8("一般操作|検索|カラーツール|パス表示|タグ簡単挿入|閲覧制限フィルタ"));
  QCOMPARE(
      menu("ToolMenu"),
      QString::fromUtf8("プレビュー|ソース編集|-|IEでプレビュー|NNでプレビュー|-|カラーピッカー|-|"
                        "画像タグ挿入|イメージマップ挿入|フォーム部品挿入|-|参照ウィンドウを作成|-|"
                        "環境設定"));
  QCOMPARE(menu("ColorPickerSubMenu"),
           QString::fromUtf8("HTML3.2基本16色|色名前リスト140色|ウェブセーフカラー216色|"
                             "フルカラー16777216色"));
  QCOMPARE(menu("HelpMenu"), QString::fromUtf8("ZORVETヘルプ|-|Quendle ウェブサイト|"
                                               "ZORVETダウンロード|-|バージョン情報(&A)"));
  QCOMPARE(menu("FileListTabPopup"),
           QString::fromUtf8("閉じる(&C)|すべて閉じる|-|ファイルを開く(&O)|空のHTML文書作成(&N)|"
                             "テンプレートを開く(&T)|-|上書き保存(&S)|全て保存"));
  // Activating the tab pop-up's default item closes the file.
  QCOMPARE(Child<QMenu>(f, "FileListTabPopup")->defaultAction(), Cmd(f, "FileClose1"));
  QCOMPARE(menu("EditorPopup"),
           QString::fromUtf8(
               "タグの再編集|-|元に戻す(&U)|やり直す(&R)|-|切り取り(&T)|コピー(&C)|"
               "貼り付け(&P)|削除(&D)|-|すべてを選択(&A)|-|挿入|データ変換後貼り付け|-|"
               "タイトル要素をマーク(&T)|ヘッド要素先頭に移動(&H)|ボディ要素先頭に移動(&B)|-|"
               "メディアビュアーに表示|ビュアーウィンドウを作成"));
  // Only the opening items of the tag menu are fixed.
  QVERIFY(menu("TagInsertMenu").startsWith(QString::fromUtf8("基本タグ簡易挿入|-|文字装飾|")));
}

// The main and colour bars list their commands, separators included, in order.
void AppWiringTest::barsHoldEveryPartsCommands() {
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  auto bar = [f](const char* name) { return ItemTexts(Child<QToolBar>(f, name)); };
  QCOMPARE(
      bar("ToolBar1"),
      QString::fromUtf8("空のHTML文書作成(&N)|ファイルを開く(&O)|-|上書き保存(&S)|名前を付けて保存|"
                        "全て保存|-|閉じる(&C)|すべて閉じる|-|印刷(&P)|-|元に戻す(&U)|"
                        "やり直す(&R)|-|切り取り(&T)|コピー(&C)|貼り付け(&P)|削除(&D)|-|"
                        "タグを小文字→大文字変換|タグを大文字→小文字変換|-|タグの再編集|-|"
                        "左側のタグを削除|右側のタグを削除"));
  QCOMPARE(bar("ToolBar6"),
           QString::fromUtf8("プレビュー|ソース編集|-|HTML3.2基本16色|色名前リスト140色|"
                             "ウェブセーフカラー216色|フルカラー16777216色"));
  // The quick command buttons, in their order, each following its command.
  QStringList quick;
  // The quick command buttons are found by the shell's place identifiers and listed in this order.
  for (const char* id : {place::kQuickEditMode, place::kQuickPreview, place::kQuickIEPreview,
                         place::kQuickNNPreview, place::kQuickRecolour})
    quick << Child<QToolButton>(f, id)->text();
  QCOMPARE(quick.join(QLatin1Char('|')),
           QString::fromUtf8("ソース編集(F6)|簡易プレビュ(F5)|IEでプレビュー|NNでプレビュー|"
                             "ソース再色分け"));
  // The quick preview button starts disabled.
  QVERIFY(!Child<QToolButton>(f, place::kQuickPreview)->isEnabled());
  // No document yet: nothing to recolour.
  QVERIFY(!Child<QToolButton>(f, place::kQuickRecolour)->isEnabled());
  // Every palette page holds its buttons; the image/link and form pages
  // those of the markup dialogs.
  auto* pages = Child<QTabWidget>(f, "PageControl1");
  // Eight palette pages, and none may be left without actions. The expected lists below fix pages
  // 3 and 5.
  QCOMPARE(pages->count(), 8);
  for (int i = 0; i < pages->count(); ++i)
    QVERIFY2(!pages->widget(i)->actions().isEmpty(), qPrintable(pages->tabText(i)));
  QCOMPARE(ItemTexts(pages->widget(3)),
           QString::fromUtf8("画像タグ挿入|イメージマップ挿入|リンクの設定|メールの設定|アンカーの設定"));
  // The tag menu's sub-menus of the same names hold the same commands.
  QMenu* tagMenu = Child<QMenu>(f, "TagInsertMenu");
  auto subMenu = [tagMenu](const char* title) -> QWidget* {
    for (QAction* a : tagMenu->actions())
      if (a->menu() && a->text() == QString::fromUtf8(title)) return a->menu();
    return nullptr;
  };
  QVERIFY(subMenu("画像・リンク") && subMenu("入力フォーム"));
  QCOMPARE(ItemTexts(subMenu("画像・リンク")), ItemTexts(pages->widget(3)));
  QCOMPARE(ItemTexts(subMenu("入力フォーム")), ItemTexts(pages->widget(5)));
  QCOMPARE(ItemTexts(pages->widget(5)),
           QString::fromUtf8("入力フォーム作成|インプットボックス|テキストボックス|リストボックス|"
                             "チェックボックス|ラジオボタン|ボタン"));
  // The panes hold the checker's views.
  QVERIFY(Child<QWidget>(f, "SourceTreePage")->isAncestorOf(Child<QWidget>(f, "SourceView")));
  QVERIFY(Child<QWidget>(f, "Panel3")->isAncestorOf(Child<QWidget>(f, "ErrorList")));
}

// Each view command pairs with the object name of the widget it shows and hides.
void AppWiringTest::viewCommandsToggle_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("target");
  const char* rows[][2] = {{"Toolbar", "ToolBar1"},
                           {"SearchToolbar", "ToolBar5"},
                           {"ColorToolbar", "ToolBar6"},
                           {"PathToolBar", "ToolBar3"},
                           {"TagListToolBar", "PageControl1"},
                           {"RimitBrowseToolbar", "ToolBar13"},
                           {"SourceTreeView", "Panel1"},
                           {"SourceCheckView", "Panel3"}};
  for (const auto& r : rows)
    QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
}

// After show, each command starts checked with its widget visible. Two triggers must turn both off
// and then on again.
void AppWiringTest::viewCommandsToggle() {
  QFETCH(QString, command);
  QFETCH(QString, target);
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  AppFlag().StartUpFunc = 1;
  f->show();
  QWidget* w = Child<QWidget>(f, qPrintable(target));
  QAction* a = f->Commands().Action(command);
  QVERIFY(a->isChecked());
  QVERIFY(w->isVisible());
  a->trigger();
  QVERIFY(!a->isChecked());
  QVERIFY(!w->isVisible());
  a->trigger();
  QVERIFY(a->isChecked());
  QVERIFY(w->isVisible());
}

// With one document open, every listed command must be on. EditUCase stays off, as it waits for a
// selection.
void AppWiringTest::laterCommandsStayDisabled() {
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  f->FileCreate1Execute();
  // Commands with their work; the tag case waits for a selection.
  for (const char* n : {"FileTmpOpen", "FileTmpSave", "FileTmpInsert", "HTMLCreateWiz", "N134"})
    QVERIFY2(Cmd(f, n)->isEnabled(), n);
  for (const char* n : {"Insert_B", "PaintTag", "FileCreateWiz", "EditSelectAll1", "FindSimple",
                        "FindReplace", "FindLine", "Insert_Img", "EditDelNextTag", "PreviewMode",
                        "IEPreview", "ViewerOpen", "LivePreview", "Insert_A_HREF", "Insert_A_Name",
                        "Insert_ImgMap", "Insert_InputBox", "Insert_Form", "Insert_Button",
                        "ColorPickHTML32", "ColorPickFull",
                        "Insert_Table_e", "Insert_Table", "EditSelectTag"})
    QVERIFY2(Cmd(f, n)->isEnabled(), n);
  QVERIFY(!Cmd(f, "EditUCase")->isEnabled());
  // The new-file dialog's first entry, "空のHTML文書".
  fx.prompt->onExec = [](QDialog* d) {
    static_cast<TCreateNewFile*>(d)->Button1Click();
    return d->result();
  };
  Cmd(f, "FileCreateWiz")->trigger();
  fx.prompt->onExec = nullptr;
  // The wizard adds a second document to the first one.
  QCOMPARE(f->DocCount(), 2);
  // With no document the document commands, menus and palettes go off.
  QVERIFY(f->FileClose1Execute());
  QVERIFY(f->FileClose1Execute());
  for (const char* n : {"Insert_B", "FirstInsert1", "EditSelectAll1", "FindSimple", "FindNext",
                        "Insert_Img", "EditDelNextTag", "ColorPickFull", "Insert_Table"})
    QVERIFY2(!Cmd(f, n)->isEnabled(), n);
  // Nothing to recolour: the command and its quick button are off.
  QVERIFY(!Cmd(f, "PaintTag")->isEnabled());
  QVERIFY(!Child<QToolButton>(f, place::kQuickRecolour)->isEnabled());
  // Recolouring follows the presence of a document: it comes on with a new one and goes off again
  // once that one is closed.
  f->FileCreate1Execute();
  QVERIFY(Child<QToolButton>(f, place::kQuickRecolour)->isEnabled());
  QVERIFY(f->FileClose1Execute());
  // With no document, the tag menu, the user tag menu and the palettes are all disabled.
  QVERIFY(!Child<QMenu>(f, "TagInsertMenu")->menuAction()->isEnabled());
  QVERIFY(!Child<QMenu>(f, "UserTagMenu")->menuAction()->isEnabled());
  QVERIFY(!Child<QTabWidget>(f, "PageControl1")->isEnabled());
}

// A Japanese page through the real wiring: coloured on open, unmodified,
// its undo memory starting from the coloured text, completion on its
// editor, checked, then tab switches and the close announced.
void AppWiringTest::japanesePageFromOpenToClose() {
  // The page holds multi-byte text before and inside an attribute, plus an unknown <foo> for the
  // checker to report.
  TWindowFixture fx;
  // "\n" becomes CR LF in Shift_JIS.
  const std::string page = enc::EncodeSjis(
      QString::fromUtf8("<html><head><title>日本語のページ</title></head>\n"
                        "<body><p class=\"本文\">こんにちは、世界。</p>\n<foo>\n</body></html>\n"));
  const QString path = fx.WriteFile(QStringLiteral("日本語.html"), Bytes(page));
  TMainForm* f = MakeProgram(fx);
  THost& host = f->Host();
  AppFlag().StartUpFunc = 1;
  f->show();
  QVERIFY(QTest::qWaitForWindowActive(f));
  QSignalSpy changed(&host, &THost::CurrentDocumentChanged);
  QSignalSpy opened(&host, &THost::DocumentOpened);
  QSignalSpy closing(&host, &THost::DocumentClosing);

  // Opening must raise exactly one DocumentOpened and one CurrentDocumentChanged, and the editor
  // text must equal the file's bytes.
  QVERIFY(f->FileOpenProc(path));
  TRichEditVx* ed = host.ActiveEditor();
  QVERIFY(ed);
  QCOMPARE(opened.count(), 1);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(ed->Text(), page);
  // Coloured: "<" in the text colour, the element name in its own.
  QCOMPARE(ColourAt(ed, 0), Rgb(AppFlag().TextColor));
  QCOMPARE(ColourAt(ed, 1), Rgb(AppFlag().ElementColor));
  // The position of the first "class" in the page, the attribute inside the p tag.
  const int attr = int(page.find("class"));
  QCOMPARE(ColourAt(ed, attr), Rgb(AppFlag().AttrColor));
  // An input method greets the focused editor with an empty event.
  QInputMethodEvent greeting(QString(), {});
  QApplication::sendEvent(ed, &greeting);
  // Not modified, so save is off.
  QVERIFY(!host.CurrentDocument()->Modified);
  QCOMPARE(host.CurrentDocument()->FileName, path);
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更なし"));
  QVERIFY(!Cmd(f, "FileSave1")->isEnabled());
  QVERIFY(!ed->CanUndo());

  // A check ran and filled the error list and the status bar.
  auto* errors = Child<QListView>(f, "ErrorList");
  // QTRY waits until the list has rows and the check has finished. The first entry must mention
  // <foo>, and the status bar must end with an error count of 1.
  QTRY_VERIFY(errors->model()->rowCount() > 0 && !AppFlag().CheckRunning);
  QVERIFY(errors->model()->index(0, 0).data().toString().contains(QStringLiteral("<foo>")));
  QTRY_VERIFY(f->StatusText(TStatusSlot::Position).endsWith(QString::fromUtf8("エラー数：1")));
  QVERIFY(Child<QTreeWidget>(f, "SourceView")->topLevelItemCount() > 0);

  // Completion is on the editor: "<" opens the pop-up.
  ed->SetSelStart(int(page.find("<foo>")));
  ed->setFocus();
  QTRY_VERIFY(ed->hasFocus());
  // Typing "<" opens the completion pop-up, and Escape closes it. The typed "<" stays in the text,
  // which turns on modified and save.
  QTest::keyClicks(ed, "<");
  auto* popup = f->findChild<TTagInputWnd*>();
  QVERIFY(popup);
  QTRY_VERIFY(popup->isVisible());
  QTest::keyClick(popup->TagInput, Qt::Key_Escape);
  QTRY_VERIFY(!popup->isVisible());
  QVERIFY(host.CurrentDocument()->Modified);
  QVERIFY(Cmd(f, "FileSave1")->isEnabled());
  // Undo goes back to the loaded page, colours and all.
  while (ed->CanUndo()) Cmd(f, "EditUndo")->trigger();
  QCOMPARE(ed->Text(), page);
  QCOMPARE(ColourAt(ed, 1), Rgb(AppFlag().ElementColor));
  QCOMPARE(ColourAt(ed, attr), Rgb(AppFlag().AttrColor));

  // Switching tabs: one signal per switch.
  f->FileCreate1Execute();
  QCOMPARE(changed.count(), 2);
  auto* tabs = Child<QTabBar>(f, "FileListTab");
  tabs->setCurrentIndex(0);
  QCOMPARE(changed.count(), 3);
  QCOMPARE(changed.last().at(0).value<TRichEditVx*>(), ed);
  tabs->setCurrentIndex(0);
  QCOMPARE(changed.count(), 3);

  // Closing announces the document first, then the next current one.
  fx.prompt->answers.push_back(QMessageBox::No);  // not saved
  QVERIFY(f->FileClose1Execute());
  QCOMPARE(closing.count(), 1);
  QCOMPARE(closing.last().at(0).value<TRichEditVx*>(), ed);
  // The first close announces the closing editor, then the change to the remaining document.
  QCOMPARE(changed.count(), 4);
  QVERIFY(f->FileClose1Execute());
  QCOMPARE(closing.count(), 2);
  // Closing the last document reports a null current editor and empties the source tree.
  QCOMPARE(changed.last().at(0).value<TRichEditVx*>(), nullptr);
  QCOMPARE(Child<QTreeWidget>(f, "SourceView")->topLevelItemCount(), 0);
}

// The whole program's window destroyed while shown and active, with a
// check running and the focus in an editor.
void AppWiringTest::destroyVisibleActiveWindow() {
  // Destroys the window while it is shown and active, with the focus in an editor and a check
  // started.
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  AppFlag().StartUpFunc = 0;
  f->show();
  f->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f));
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  f->ActiveEditor()->SetText("<p>");
  f->ActiveEditor()->setFocus();
  // QTRY waits until the clipboard text and the editor focus have enabled paste.
  QTRY_VERIFY(Cmd(f, "EditPaste1")->isEnabled());
  f->StartGrammarCheck(false);
  // Destroying the form while the check runs must not crash. The clipboard change and the event
  // processing that follow must not reach the destroyed window, and the running flag must end up
  // cleared.
  fx.form.reset();
  QApplication::clipboard()->setText(QStringLiteral("after"));
  QCoreApplication::processEvents();
  QVERIFY(!AppFlag().CheckRunning);
}

// A Shift_JIS page's IBM extension characters (髙, 﨑, ⅰ) are shown as
// themselves once the page is opened and coloured.
void AppWiringTest::ibmExtensionCharactersShownAfterColouring() {
  TWindowFixture fx;
  TMainForm* f = MakeProgram(fx);
  // The file is raw Shift_JIS bytes with a CR LF ending. The expected plain text has the three
  // characters and a single "\n".
  QVERIFY(f->FileOpenProc(
      fx.WriteFile("ibm.html", QByteArray("<p>\xFB\xFC\x8B\xB4 \xFA\xB1 \xFA\x40</p>\r\n"))));
  QCOMPARE(f->ActiveEditor()->toPlainText(), QString::fromUtf8("<p>髙橋 﨑 ⅰ</p>\n"));
}

// QTEST_MAIN supplies the QApplication that the widgets and the web engine view need.
QTEST_MAIN(AppWiringTest)
#include "AppWiringTest.moc"
