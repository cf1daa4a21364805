// The main window as a whole: commands, bars and panes, start-up, status
// bar and command states.
#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <set>

#include "TestSupport.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"

class MainFormWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void commandTable_data();
  void commandTable();
  void noShortcutOnTwoCommands();
  void keyListAssignments();
  void menusInOrder();
  void viewCommandsToggle_data();
  void viewCommandsToggle();
  void barsRestoredAndSaved();
  void startUp_data();
  void startUp();
  void statusPanels_data();
  void statusPanels();
  void simpleModeLeavesStatusAlone();
  void enabledStates();
  void laterCommandsStayDisabled();
  void checkStartRule();
  void helpAndAbout();
  void keysReachTheCommands();
  void undoRefreshesStatus();
  void userTagMenu();
  void missingFontFallsBack();
};

void MainFormWindowTest::commandTable_data() {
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
  };
  for (const Row& r : rows)
    QTest::newRow(r.name) << QString::fromUtf8(r.cat) << QString::fromLatin1(r.name)
                          << QString::fromUtf8(r.caption) << QString::fromLatin1(r.key);
}

void MainFormWindowTest::commandTable() {
  QFETCH(QString, category);
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  int found = 0;
  for (QAction* a : f->findChildren<QAction*>())
    if (a->text() == caption && a->objectName() == name) ++found;
  QCOMPARE(found, 1);
  // And no other command shares the caption (captions are KeyList.dat keys).
  int sameCaption = 0;
  for (const TCommandDef& d : MainCommandTable())
    sameCaption += QString::fromUtf8(d.Caption) == caption;
  QCOMPARE(sameCaption, 1);
  QAction* a = f->Act(name);
  QCOMPARE(a->property("category").toString(), category);
  QCOMPARE(a->shortcut(), QKeySequence(shortcut));
}

void MainFormWindowTest::noShortcutOnTwoCommands() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  std::set<QString> seen;
  for (const TCommandDef& d : MainCommandTable()) {
    const QKeySequence k = f->Act(QString::fromUtf8(d.Name))->shortcut();
    if (k.isEmpty()) continue;
    QVERIFY2(seen.insert(k.toString()).second, qPrintable(k.toString()));
  }
}

void MainFormWindowTest::keyListAssignments() {
  TWindowFixture fx;
  const QString lines = QString::fromUtf8(
      "置換{Ctrl+R}\r\n"
      "上書き保存(&S){}\r\n"
      "全て保存{Ctrl+S}\r\n"
      "ない項目{Ctrl+K}\r\n"
      "検索(&F){Ctrl+G}\r\n"
      "検索(&F){Ctrl+J}\r\n");
  fx.WriteSetting("KeyList.dat", Bytes(enc::EncodeSjis(lines)));
  TMainForm* f = fx.Make();
  auto key = [f](const char* n) { return f->Act(QString::fromLatin1(n))->shortcut(); };
  QCOMPARE(key("FindReplace"), QKeySequence(QStringLiteral("Ctrl+R")));
  QVERIFY(key("EditInsertRelativePath").isEmpty());
  QCOMPARE(key("FileSaveAll"), QKeySequence(QStringLiteral("Ctrl+S")));
  QVERIFY(key("FileSave1").isEmpty());
  QCOMPARE(key("FindSimple"), QKeySequence(QStringLiteral("Ctrl+J")));  // the last line wins
  QCOMPARE(key("FileOpen1"), QKeySequence(QStringLiteral("Ctrl+O")));
}

void MainFormWindowTest::menusInOrder() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QStringList titles;
  for (QAction* a : f->menuBar()->actions()) titles << a->text();
  QCOMPARE(titles.join(QLatin1Char('|')),
           QString::fromUtf8("ファイル(&F)|編集(&E)|検索(&S)|表示(&V)|タグ挿入(&I)|登録タグ(&U)|"
                             "ツール(&T)|ヘルプ(&H)"));
  auto names = [](QMenu* m) {
    QStringList l;
    for (QAction* a : m->actions()) l << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return l.join(QLatin1Char('|'));
  };
  QCOMPARE(names(f->FileMenu),
           QString::fromUtf8("空のHTML文書作成(&N)|新規ファイル作成ウィザード|ファイルを開く(&O)|-|"
                             "上書き保存(&S)|名前を付けて保存|全て保存|-|テンプレートを開く(&T)|"
                             "テンプレートとして保存(&M)|キャレット位置に読み込む|-|印刷(&P)|-|"
                             "閉じる(&C)|すべて閉じる|-|全て保存して終了|終了(&X)"));
  QCOMPARE(names(f->ToolbarSubMenu),
           QString::fromUtf8("一般操作|検索|カラーツール|パス表示|タグ簡単挿入|閲覧制限フィルタ"));
  QCOMPARE(names(f->HelpMenu), QString::fromUtf8("ZORVETヘルプ|-|Quendle ウェブサイト|"
                                                 "ZORVETダウンロード|-|バージョン情報(&A)"));
  QCOMPARE(f->FileListTabPopup->defaultAction(), f->Act(QStringLiteral("FileClose1")));
  QVERIFY(names(f->ToolMenu).contains(QString::fromUtf8("フォーム部品挿入")));
  QVERIFY(names(f->ToolMenu).endsWith(QString::fromUtf8("環境設定")));
}

void MainFormWindowTest::viewCommandsToggle_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("target");
  QTest::newRow("Toolbar") << "Toolbar"
                           << "ToolBar1";
  QTest::newRow("SearchToolbar") << "SearchToolbar"
                                 << "ToolBar5";
  QTest::newRow("ColorToolbar") << "ColorToolbar"
                                << "ToolBar6";
  QTest::newRow("PathToolBar") << "PathToolBar"
                               << "ToolBar3";
  QTest::newRow("TagListToolBar") << "TagListToolBar"
                                  << "PageControl1";
  QTest::newRow("RimitBrowseToolbar") << "RimitBrowseToolbar"
                                      << "ToolBar13";
  QTest::newRow("SourceTreeView") << "SourceTreeView"
                                  << "Panel1";
  QTest::newRow("SourceCheckView") << "SourceCheckView"
                                   << "Panel3";
}

void MainFormWindowTest::viewCommandsToggle() {
  QFETCH(QString, command);
  QFETCH(QString, target);
  TWindowFixture fx;
  AppFlag().StartUpFunc = 1;
  TMainForm* f = fx.Make();
  f->show();
  QWidget* w = f->findChild<QWidget*>(target);
  QVERIFY(w);
  QAction* a = f->Act(command);
  QVERIFY(a->isChecked());
  QVERIFY(w->isVisible());
  a->trigger();
  QVERIFY(!a->isChecked());
  QVERIFY(!w->isVisible());
  a->trigger();
  QVERIFY(a->isChecked());
  QVERIFY(w->isVisible());
}

void MainFormWindowTest::barsRestoredAndSaved() {
  TWindowFixture fx;
  fx.WriteSetting("tavix.ini",
                  "[Toolbars]\r\nGeneralToolbar=0\r\nSearchToolbar=0\r\nColorToolbar=0\r\n"
                  "PathToolBar=0\r\nTagListToolBar=0\r\nRimitBrowseToolbar=0\r\n"
                  "SourceTreeView=0\r\nSourceCheckView=0\r\n"
                  "[Window]\r\nLeft=-5000\r\nTop=-5000\r\nWidth=50000\r\nHeight=700\r\n"
                  "Splitter1=150\r\n[General]\r\nStartUpFunc=1\r\n");
  TMainForm* f = fx.Make();
  f->show();
  // All keys false: only the menu, the tabs and the status bar remain.
  for (const char* n : {"ToolBar1", "ToolBar3", "ToolBar5", "ToolBar6", "PageControl1", "ToolBar13",
                        "Panel1", "Panel3"})
    QVERIFY2(!f->findChild<QWidget*>(QString::fromLatin1(n))->isVisible(), n);
  QVERIFY(f->FileListTab->isVisible());
  QVERIFY(f->statusBar()->isVisible());
  // The geometry was kept on the screen.
  const QRect avail = f->screen()->availableGeometry();
  QVERIFY(avail.contains(f->geometry().topLeft()));
  QVERIFY(f->width() <= avail.width());

  f->Act(QStringLiteral("SearchToolbar"))->trigger();
  f->FormClose();
  fx.form.reset();
  TMainForm* g = fx.Make();
  g->show();
  QVERIFY(g->ToolBar5->isVisible());
  QVERIFY(!g->ToolBar1->isVisible());
}

void MainFormWindowTest::startUp_data() {
  QTest::addColumn<int>("startUpFunc");
  QTest::addColumn<int>("newFileType");
  QTest::addColumn<int>("docs");
  QTest::newRow("new empty file") << 0 << 0 << 1;
  QTest::newRow("wizard stands in with an empty file") << 0 << 1 << 1;
  QTest::newRow("nothing") << 1 << 0 << 0;
}

void MainFormWindowTest::startUp() {
  QFETCH(int, startUpFunc);
  QFETCH(int, newFileType);
  QFETCH(int, docs);
  TWindowFixture fx;
  fx.WriteSetting("tavix.ini", QStringLiteral("[General]\r\nStartUpFunc=%1\r\nNewFileType=%2\r\n")
                                   .arg(startUpFunc)
                                   .arg(newFileType)
                                   .toLatin1());
  TMainForm* f = fx.Make();
  f->show();
  QCOMPARE(f->DocCount, docs);
  QCOMPARE(f->FileListTab->count(), docs);
  if (docs == 0) {
    QCOMPARE(f->CurrentEditor, f->Dummy);
    QCOMPARE(f->Edit2->text(), AppFlag().DWPath);
    QCOMPARE(f->StatusText(1), QString());
    // Create-then-close reused and freed the first slot.
    QVERIFY(!AppFlag().SlotUsed[0]);
  }
  QVERIFY(fx.prompt->messages.isEmpty());
}

void MainFormWindowTest::statusPanels_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QString>("panel0");
  QTest::newRow("start of line 3")
      << "ab\ncd\nef" << 8 << 0 << "行番号：3　列番号：0　バイト数：10　エラー数：0";
  QTest::newRow("double-byte") << "あい\nうえお" << 8 << 0
                               << "行番号：2　列番号：2　バイト数：12　エラー数：0";
  QTest::newRow("selection end") << "abc\nあいう" << 5 << 4
                                 << "行番号：2　列番号：4　バイト数：11　エラー数：0";
}

void MainFormWindowTest::statusPanels() {
  QFETCH(QString, text);
  QFETCH(int, caret);
  QFETCH(int, selLength);
  QFETCH(QString, panel0);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  std::string sjis = enc::EncodeSjis(text);
  f->CurrentEditor->SetText(sjis);
  f->CurrentEditor->Select(caret, selLength);
  QCOMPARE(f->StatusText(0), panel0);
  QCOMPARE(f->StatusText(1), QString::fromUtf8("変更済み"));
  QCOMPARE(f->StatusText(2), QString::fromUtf8("DOCTYPE宣言なし"));
  QCOMPARE(f->StatusText(3), QStringLiteral("SJIS"));
}

void MainFormWindowTest::simpleModeLeavesStatusAlone() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  f->CurrentEditor->SetText("ab\r\ncd");
  const QString before = f->StatusText(0);
  int checks = 0;
  f->CheckStartHook = [&checks](bool) {
    ++checks;
    return false;
  };
  AppFlag().SimpleMode = true;
  f->CurrentEditor->SetSelStart(5);
  QCOMPARE(f->StatusText(0), before);
  QCOMPARE(checks, 0);
}

void MainFormWindowTest::enabledStates() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().StartUpFunc = 1;  // showing the window later must not add a document
  auto on = [f](const char* n) { return f->Act(QString::fromLatin1(n))->isEnabled(); };
  // No document.
  f->UpdateCommandStates();
  for (const char* n : {"FileSave1", "FileSaveAs1", "FileSaveAll", "FileClose1", "FilePrint",
                        "FileExitSA", "EditUndo", "EditPaste1", "EditSelectAll1"})
    QVERIFY2(!on(n), n);
  QVERIFY(!f->SearchMenu->menuAction()->isEnabled());
  QVERIFY(!f->PageControl1->isEnabled());
  QCOMPARE(f->PageControl1->currentIndex(), 0);
  for (const char* n : {"FileCreate1", "FileOpen1", "Toolbar"}) QVERIFY2(on(n), n);

  // One unmodified document; save follows the modified state.
  f->FileCreate1Execute();
  for (const char* n :
       {"FileSaveAs1", "FileSaveAll", "FileClose1", "FilePrint", "FileExitSA", "EditSelectAll1"})
    QVERIFY2(on(n), n);
  QVERIFY(f->SearchMenu->menuAction()->isEnabled());
  QVERIFY(f->PageControl1->isEnabled());
  QVERIFY(!on("FileSave1"));
  f->CurrentEditor->SetSelText("x");
  QVERIFY(on("FileSave1"));
  fx.prompt->fileNames.push_back(fx.Path("s.html"));
  QVERIFY(f->FileSave1Execute());
  QVERIFY(!on("FileSave1"));

  // Paste needs text on the clipboard and the focus in the editor.
  f->show();
  f->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f));
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  f->ErrorList->setFocus();
  QTRY_VERIFY(f->ErrorList->hasFocus());
  QVERIFY(!on("EditPaste1"));
  f->CurrentEditor->setFocus();
  QTRY_VERIFY(on("EditPaste1"));
  QApplication::clipboard()->setMimeData(new QMimeData);
  QTRY_VERIFY(!TRichEditVx::ClipboardHasText());
  QTRY_VERIFY(!on("EditPaste1"));

  // Closing the last document disables the document commands again.
  QVERIFY(f->FileClose1Execute());
  QVERIFY(!on("FileSave1"));
  QVERIFY(!on("FileClose1"));
  QCOMPARE(f->StatusText(0), QString());
}

void MainFormWindowTest::laterCommandsStayDisabled() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  for (const char* n : {"FindSimple", "FindReplace", "EditSelectTag", "FileTmpOpen", "PreviewMode",
                        "ColorPickFull", "Insert_Img", "N134"})
    QVERIFY2(!f->Act(QString::fromLatin1(n))->isEnabled(), n);
  // Once its code hands over a handler the command follows the document.
  int runs = 0;
  f->SetCommandHandler(QStringLiteral("FindSimple"), [&runs] { ++runs; });
  QVERIFY(f->Act(QStringLiteral("FindSimple"))->isEnabled());
  f->Act(QStringLiteral("FindSimple"))->trigger();
  QCOMPARE(runs, 1);
  QVERIFY(f->FileClose1Execute());
  QVERIFY(!f->Act(QStringLiteral("FindSimple"))->isEnabled());
}

void MainFormWindowTest::checkStartRule() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  // Without a checker nothing runs, so nothing may claim to be running.
  f->FileCreate1Execute();
  QVERIFY(!AppFlag().CheckRunning);
  int started = 0;
  f->CheckStartHook = [&started](bool) {
    ++started;
    return true;
  };
  f->CurrentEditor->SetText("a\r\nb");
  f->CurrentEditor->SetSelStart(3);
  QCOMPARE(started, 1);
  QVERIFY(AppFlag().CheckRunning);
  f->CurrentEditor->SetSelStart(0);  // dropped while one runs
  QCOMPARE(started, 1);
  f->CheckThreadFinished();
  // With the error-list pane hidden the status bar starts none.
  f->Act(QStringLiteral("SourceCheckView"))->trigger();
  f->CurrentEditor->SetSelStart(3);
  QCOMPARE(started, 1);
  // A new document always starts one.
  f->FileCreate1Execute();
  QCOMPARE(started, 2);
}

void MainFormWindowTest::helpAndAbout() {
  TWindowFixture fx;
  QDir(fx.dir.path()).mkdir(QStringLiteral("help"));
  QFile::copy(qEnvironmentVariable("TAVIX_DATA_DIR") + QStringLiteral("/help/index.html"),
              fx.Path("help/index.html"));
  TMainForm* f = fx.Make();
  QCOMPARE(f->Act(QStringLiteral("ZORVET1"))->shortcut(), QKeySequence(Qt::Key_F1));
  f->Act(QStringLiteral("ZORVET1"))->trigger();
  QCOMPARE(fx.prompt->urls.size(), 1);
  QVERIFY(fx.prompt->urls[0].isLocalFile());
  QVERIFY(fx.prompt->urls[0].toLocalFile().endsWith(QStringLiteral("help/index.html")));
  QVERIFY(QFileInfo(fx.prompt->urls[0].toLocalFile()).isFile());
  f->Act(QStringLiteral("Quendle1"))->trigger();
  f->Act(QStringLiteral("N27"))->trigger();
  QCOMPARE(fx.prompt->urls.size(), 3);
  QVERIFY(fx.prompt->urls[1].scheme().startsWith(QStringLiteral("http")));
  f->Act(QStringLiteral("A3"))->trigger();
  QCOMPARE(fx.prompt->dialogs, 1);
}

void MainFormWindowTest::keysReachTheCommands() {
  TWindowFixture fx;
  const std::string sjis = enc::EncodeSjis(QString::fromUtf8("<p>日本語</p>\n"));
  const QString path = fx.WriteFile("k.html", Bytes(sjis));
  TMainForm* f = fx.Make();
  AppFlag().StartUpFunc = 1;
  f->show();
  QVERIFY(QTest::qWaitForWindowActive(f));
  QVERIFY(f->FileOpenProc(path));
  f->CurrentEditor->setFocus();
  QTRY_VERIFY(f->CurrentEditor->hasFocus());
  QTest::keyClicks(f->CurrentEditor, "abc");
  QCOMPARE(f->StatusText(1), QString::fromUtf8("変更済み"));
  QVERIFY(f->Act(QStringLiteral("FileSave1"))->isEnabled());
  // Ctrl+S in the editor runs the window's save command.
  QTest::keySequence(f->CurrentEditor, QKeySequence(QStringLiteral("Ctrl+S")));
  QCOMPARE(TWindowFixture::Read(path), Bytes("abc" + sjis));
  QCOMPARE(f->StatusText(1), QString::fromUtf8("変更なし"));
  // Ctrl+N gives a second document; closing it by its command leaves one.
  QTest::keySequence(f->CurrentEditor, QKeySequence(QStringLiteral("Ctrl+N")));
  QCOMPARE(f->DocCount, 2);
  QVERIFY(fx.prompt->messages.isEmpty());
}

// An undo or redo moves the caret and changes the size without a key of
// its own; the status bar follows.
void MainFormWindowTest::undoRefreshesStatus() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().StartUpFunc = 1;
  f->show();
  QVERIFY(QTest::qWaitForWindowActive(f));
  f->FileCreate1Execute();
  f->CurrentEditor->setFocus();
  QTRY_VERIFY(f->CurrentEditor->hasFocus());
  QTest::keyClicks(f->CurrentEditor, "abc");
  QTest::keyClick(f->CurrentEditor, Qt::Key_Return);
  QTest::keyClicks(f->CurrentEditor, "d");
  const QString typed = QString::fromUtf8("行番号：2　列番号：1　バイト数：6　エラー数：0");
  QCOMPARE(f->StatusText(0), typed);
  f->Act(QStringLiteral("EditUndo"))->trigger();
  QCOMPARE(f->CurrentEditor->Text(), std::string("abc\r\n"));
  QCOMPARE(f->StatusText(0), QString::fromUtf8("行番号：2　列番号：0　バイト数：5　エラー数：0"));
  f->Act(QStringLiteral("EditRedo"))->trigger();
  QCOMPARE(f->StatusText(0), typed);
}

void MainFormWindowTest::userTagMenu() {
  TWindowFixture fx;
  fx.WriteSetting("UserTagList.dat",
                  Bytes(enc::EncodeSjis(QString::fromUtf8("メニュー名,Ctrl+1,<tag>|</tag>\n"
                                                          "A+B,Ctrl+Shift+B,<b>|</b>\n"))));
  TMainForm* f = fx.Make();
  QList<QAction*> items = f->UserTagMenu->actions();
  QCOMPARE(items.size(), 2);
  QCOMPARE(items[0]->text(), QString::fromUtf8("メニュー名"));
  QCOMPARE(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
  QCOMPARE(items[0]->statusTip(), QStringLiteral("<tag>|</tag>"));
  QCOMPARE(items[1]->text(), QStringLiteral("A B"));
  QCOMPARE(items[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
  // Nothing inserts user tags yet, so the items must not look working.
  QVERIFY(!items[0]->isEnabled());
  int chosen = -1;
  f->UserTagHook = [&chosen](int i) { chosen = i; };
  f->RebuildUserTagMenu();
  items = f->UserTagMenu->actions();
  QVERIFY(items[1]->isEnabled());
  items[1]->trigger();
  QCOMPARE(chosen, 1);
}

void MainFormWindowTest::missingFontFallsBack() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const std::string stored = AppFlag().FontName;
  f->FileCreate1Execute();
  const QString family = f->CurrentEditor->font().family();
  if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans Mono CJK JP")))
    QSKIP("no Japanese fixed-pitch face installed");
  QCOMPARE(family, QStringLiteral("Noto Sans Mono CJK JP"));
  QCOMPARE(AppFlag().FontName, stored);  // the setting itself stays
  QCOMPARE(enc::DecodeSjis(stored), QString::fromUtf8("ＭＳ ゴシック"));
}

QTEST_MAIN(MainFormWindowTest)
#include "MainFormWindowTest.moc"
