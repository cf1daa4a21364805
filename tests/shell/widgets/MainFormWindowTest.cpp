// The main window as a whole: commands, bars and panes, start-up, status
// bar and command states.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <set>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

class MainFormWindowTest : public QObject {
  Q_OBJECT
 private slots:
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
  void missingFontFallsBack();
  void placesTakeOtherPartsCommands();
  void currentDocumentSignal();
  void destroyVisibleActiveWindow();
  void frameComesBackWhereItWas();
  void paneSizesRemembered_data();
  void paneSizesRemembered();
  void defaultSizeHoldsTheBars();
  void startFilesTakeTheStartDocumentsPlace();
  void tabsTellTheirPath();
  void closeThroughTheWindow_data();
  void closeThroughTheWindow();
  void undoRedoStatesFollowTheSnapshots();
};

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
  for (const char* n : {"ToolBar1", "ToolBar3", "ToolBar5", "ToolBar6", "PageControl1Band",
                        "ToolBar13", "Panel1", "Panel3"})
    QVERIFY2(!Child<QWidget>(f, n)->isVisible(), n);
  QVERIFY(Child<QTabBar>(f, "FileListTab")->isVisible());
  QVERIFY(f->statusBar()->isVisible());
  // The geometry was kept on the screen.
  const QRect avail = f->screen()->availableGeometry();
  QVERIFY(avail.contains(f->geometry().topLeft()));
  QVERIFY(f->width() <= avail.width());

  f->Commands().Action(QStringLiteral("SearchToolbar"))->trigger();
  f->FormClose();
  fx.form.reset();
  TMainForm* g = fx.Make();
  g->show();
  QVERIFY(Child<QToolBar>(g, "ToolBar5")->isVisible());
  QVERIFY(!Child<QToolBar>(g, "ToolBar1")->isVisible());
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
  QCOMPARE(f->DocCount(), docs);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->count(), docs);
  if (docs == 0) {
    QCOMPARE(f->ActiveEditor(), nullptr);
    QCOMPARE(Child<QStackedWidget>(f, "Panel4")->currentWidget(), Child<QWidget>(f, "Dummy"));
    QCOMPARE(f->StatusText(TStatusSlot::Modified), QString());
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
  f->ActiveEditor()->SetText(sjis);
  f->ActiveEditor()->Select(caret, selLength);
  QCOMPARE(f->StatusText(TStatusSlot::Position), panel0);
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更済み"));
  QCOMPARE(f->StatusText(TStatusSlot::DocType), QString::fromUtf8("DOCTYPE宣言なし"));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("SJIS"));
}

void MainFormWindowTest::simpleModeLeavesStatusAlone() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  f->ActiveEditor()->SetText("ab\r\ncd");
  const QString before = f->StatusText(TStatusSlot::Position);
  int checks = 0;
  QObject::connect(&f->Host(), &THost::CheckRequested, [&checks](bool) { ++checks; });
  AppFlag().SimpleMode = true;
  f->ActiveEditor()->SetSelStart(5);
  QCOMPARE(f->StatusText(TStatusSlot::Position), before);
  QCOMPARE(checks, 0);
}

void MainFormWindowTest::enabledStates() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().StartUpFunc = 1;  // showing the window later must not add a document
  auto on = [f](const char* n) {
    return f->Commands().Action(QString::fromLatin1(n))->isEnabled();
  };
  // No document.
  f->UpdateCommandStates();
  for (const char* n : {"FileSave1", "FileSaveAs1", "FileSaveAll", "FileClose1", "FilePrint",
                        "FileExitSA", "EditUndo", "EditPaste1", "EditSelectAll1"})
    QVERIFY2(!on(n), n);
  QMenu* search = Child<QMenu>(f, "SearchMenu");
  QVERIFY(!search->menuAction()->isEnabled());
  QVERIFY(!Child<QToolBar>(f, "ToolBar5")->isEnabled());
  for (const char* n : {"FileCreate1", "FileOpen1", "Toolbar"}) QVERIFY2(on(n), n);

  // One unmodified document; save follows the modified state.
  f->FileCreate1Execute();
  for (const char* n :
       {"FileSaveAs1", "FileSaveAll", "FileClose1", "FilePrint", "FileExitSA", "EditSelectAll1"})
    QVERIFY2(on(n), n);
  QVERIFY(search->menuAction()->isEnabled());
  QVERIFY(Child<QToolBar>(f, "ToolBar5")->isEnabled());
  QVERIFY(!on("FileSave1"));
  f->ActiveEditor()->SetSelText("x");
  QVERIFY(on("FileSave1"));
  fx.prompt->fileNames.push_back(fx.Path("s.html"));
  QVERIFY(f->FileSave1Execute());
  QVERIFY(!on("FileSave1"));

  // Paste needs text on the clipboard and the focus in the editor.
  f->show();
  f->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f));
  QApplication::clipboard()->setText(QStringLiteral("clip"));
  QComboBox* pathBar = Child<QComboBox>(f, "PathBar");
  pathBar->setFocus();
  QTRY_VERIFY(pathBar->hasFocus());
  QVERIFY(!on("EditPaste1"));
  f->ActiveEditor()->setFocus();
  QTRY_VERIFY(on("EditPaste1"));
  QApplication::clipboard()->setMimeData(new QMimeData);
  QTRY_VERIFY(!TRichEditVx::ClipboardHasText());
  QTRY_VERIFY(!on("EditPaste1"));

  // Closing the last document disables the document commands again.
  QVERIFY(f->FileClose1Execute());
  QVERIFY(!on("FileSave1"));
  QVERIFY(!on("FileClose1"));
  QCOMPARE(f->StatusText(TStatusSlot::Position), QString());
}

void MainFormWindowTest::laterCommandsStayDisabled() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  for (const char* n : {"FindSimple", "FindReplace", "FindNext", "N134"})
    QVERIFY2(!f->Commands().Action(QString::fromLatin1(n))->isEnabled(), n);
  // Once its code hands over a handler the command follows the document.
  int runs = 0;
  f->Commands().SetHandler(QStringLiteral("FindSimple"), [&runs] { ++runs; });
  QVERIFY(f->Commands().Action(QStringLiteral("FindSimple"))->isEnabled());
  f->Commands().Action(QStringLiteral("FindSimple"))->trigger();
  QCOMPARE(runs, 1);
  QVERIFY(f->FileClose1Execute());
  QVERIFY(!f->Commands().Action(QStringLiteral("FindSimple"))->isEnabled());
}

void MainFormWindowTest::checkStartRule() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  // Without a checker nothing runs, so nothing may claim to be running.
  f->FileCreate1Execute();
  QVERIFY(!AppFlag().CheckRunning);
  // The checker's side of the rule: it sets CheckRunning when it starts.
  int started = 0;
  QObject::connect(&f->Host(), &THost::CheckRequested, [&started](bool) {
    ++started;
    AppFlag().CheckRunning = true;
  });
  f->ActiveEditor()->SetText("a\r\nb");
  f->ActiveEditor()->SetSelStart(3);
  QCOMPARE(started, 1);
  QVERIFY(AppFlag().CheckRunning);
  f->ActiveEditor()->SetSelStart(0);  // dropped while one runs
  QCOMPARE(started, 1);
  AppFlag().CheckRunning = false;  // the check's completion
  // With the error-list pane hidden the status bar starts none.
  f->Commands().Action(QStringLiteral("SourceCheckView"))->trigger();
  f->ActiveEditor()->SetSelStart(3);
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
  QCOMPARE(f->Commands().Action(QStringLiteral("ZORVET1"))->shortcut(), QKeySequence(Qt::Key_F1));
  f->Commands().Action(QStringLiteral("ZORVET1"))->trigger();
  QCOMPARE(fx.prompt->urls.size(), 1);
  QVERIFY(fx.prompt->urls[0].isLocalFile());
  QVERIFY(fx.prompt->urls[0].toLocalFile().endsWith(QStringLiteral("help/index.html")));
  QVERIFY(QFileInfo(fx.prompt->urls[0].toLocalFile()).isFile());
  f->Commands().Action(QStringLiteral("Quendle1"))->trigger();
  f->Commands().Action(QStringLiteral("N27"))->trigger();
  QCOMPARE(fx.prompt->urls.size(), 3);
  QVERIFY(fx.prompt->urls[1].scheme().startsWith(QStringLiteral("http")));
  f->Commands().Action(QStringLiteral("A3"))->trigger();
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
  f->ActiveEditor()->setFocus();
  QTRY_VERIFY(f->ActiveEditor()->hasFocus());
  QTest::keyClicks(f->ActiveEditor(), "abc");
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更済み"));
  QVERIFY(f->Commands().Action(QStringLiteral("FileSave1"))->isEnabled());
  // Ctrl+S in the editor runs the window's save command.
  QTest::keySequence(f->ActiveEditor(), QKeySequence(QStringLiteral("Ctrl+S")));
  QCOMPARE(TWindowFixture::Read(path), Bytes("abc" + sjis));
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更なし"));
  // Ctrl+N gives a second document; closing it by its command leaves one.
  QTest::keySequence(f->ActiveEditor(), QKeySequence(QStringLiteral("Ctrl+N")));
  QCOMPARE(f->DocCount(), 2);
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
  f->ActiveEditor()->setFocus();
  QTRY_VERIFY(f->ActiveEditor()->hasFocus());
  QTest::keyClicks(f->ActiveEditor(), "abc");
  QTest::keyClick(f->ActiveEditor(), Qt::Key_Return);
  QTest::keyClicks(f->ActiveEditor(), "d");
  const QString typed = QString::fromUtf8("行番号：2　列番号：1　バイト数：6　エラー数：0");
  QCOMPARE(f->StatusText(TStatusSlot::Position), typed);
  f->Commands().Action(QStringLiteral("EditUndo"))->trigger();
  QCOMPARE(f->ActiveEditor()->Text(), std::string("abc\r\n"));
  QCOMPARE(f->StatusText(TStatusSlot::Position),
           QString::fromUtf8("行番号：2　列番号：0　バイト数：5　エラー数：0"));
  f->Commands().Action(QStringLiteral("EditRedo"))->trigger();
  QCOMPARE(f->StatusText(TStatusSlot::Position), typed);
}

void MainFormWindowTest::missingFontFallsBack() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const std::string stored = AppFlag().FontName;
  f->FileCreate1Execute();
  const QString family = f->ActiveEditor()->font().family();
  if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans Mono CJK JP")))
    QSKIP("no Japanese fixed-pitch face installed");
  QCOMPARE(family, QStringLiteral("Noto Sans Mono CJK JP"));
  QCOMPARE(AppFlag().FontName, stored);  // the setting itself stays
  QCOMPARE(enc::DecodeSjis(stored), QString::fromUtf8("ＭＳ ゴシック"));
}

// Subsystems put their commands into the window's places; the window
// itself names none of them.
void MainFormWindowTest::placesTakeOtherPartsCommands() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  TCommandRegistry& c = f->Commands();
  c.Declare({.Name = QStringLiteral("X_Wizard"),
             .Category = QString::fromUtf8("ファイル"),
             .Caption = QString::fromUtf8("試しの項目"),
             .Needs = TNeeds::Document});
  c.Place(QString::fromLatin1(place::kFileMenuWizard), QStringLiteral("X_Wizard"));
  c.Place(QString::fromLatin1(place::kQuickRecolour), QStringLiteral("X_Wizard"),
          QString::fromUtf8("ボタン"));
  QVERIFY(
      ItemTexts(Child<QMenu>(f, "FileMenu"))
          .startsWith(QString::fromUtf8("空のHTML文書作成(&N)|試しの項目|ファイルを開く(&O)|")));
  auto* button = Child<QToolButton>(f, place::kQuickRecolour);
  QCOMPARE(button->text(), QString::fromUtf8("ボタン"));
  // No handler yet: disabled even with a document.
  f->FileCreate1Execute();
  QVERIFY(!c.Action(QStringLiteral("X_Wizard"))->isEnabled());
  QVERIFY(!button->isEnabled());
  int runs = 0;
  c.SetHandler(QStringLiteral("X_Wizard"), [&runs] { ++runs; });
  QVERIFY(button->isEnabled());
  button->click();
  QCOMPARE(runs, 1);
  QVERIFY(f->FileClose1Execute());
  QVERIFY(!button->isEnabled());
}

// One signal per real change of the current document, none for commands
// that leave it as it was.
void MainFormWindowTest::currentDocumentSignal() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QSignalSpy changed(&f->Host(), &THost::CurrentDocumentChanged);
  QSignalSpy created(&f->Host(), &THost::EditorCreated);
  QSignalSpy closing(&f->Host(), &THost::DocumentClosing);
  QSignalSpy saved(&f->Host(), &THost::DocumentSaved);
  f->FileCreate1Execute();
  f->FileCreate1Execute();
  QCOMPARE(created.count(), 2);
  QCOMPARE(changed.count(), 2);
  TRichEditVx* second = f->ActiveEditor();
  QCOMPARE(changed.last().at(0).value<TRichEditVx*>(), second);
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(0);
  QCOMPARE(changed.count(), 3);
  TRichEditVx* first = f->ActiveEditor();
  QVERIFY(first != second);
  QCOMPARE(f->Host().ActiveEditor(), first);
  f->UpdateCommandStates();
  f->UpdateStatusBar(false);
  QCOMPARE(changed.count(), 3);
  first->SetText("x");
  fx.prompt->fileNames.push_back(fx.Path("a.html"));
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(saved.count(), 1);
  QCOMPARE(saved.last().at(0).value<TRichEditVx*>(), first);
  QCOMPARE(f->Host().CurrentDocument()->FileName, fx.Path("a.html"));
  QCOMPARE(changed.count(), 3);
  QVERIFY(f->FileClose1Execute());
  QCOMPARE(closing.count(), 1);
  QCOMPARE(closing.last().at(0).value<TRichEditVx*>(), first);
  QCOMPARE(changed.count(), 4);
  QCOMPARE(changed.last().at(0).value<TRichEditVx*>(), second);
  QVERIFY(f->FileClose1Execute());
  QCOMPARE(changed.count(), 5);
  QCOMPARE(changed.last().at(0).value<TRichEditVx*>(), nullptr);
  QVERIFY(!f->Host().CurrentDocument());
  QCOMPARE(f->Host().ActiveEditor(), nullptr);
}

// Destroying a shown, active window with the focus in an editor: focus
// moves while its parts go, and nothing of it may answer any more (run
// under AddressSanitizer this failed).
void MainFormWindowTest::destroyVisibleActiveWindow() {
  for (int round = 0; round < 2; ++round) {
    TWindowFixture fx;
    TMainForm* f = fx.Make();
    AppFlag().StartUpFunc = 0;
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    f->ActiveEditor()->setFocus();
    QTRY_VERIFY(f->Commands().Action(QStringLiteral("EditPaste1"))->isEnabled());
    fx.form.reset();
    // The application still delivers focus and clipboard changes.
    QApplication::clipboard()->setText(QStringLiteral("after"));
    QCoreApplication::processEvents();
  }
}

// The frame's place is saved and restored, not the inside's: a window
// started again comes back to the same place and size, however wide the
// frame.
void MainFormWindowTest::frameComesBackWhereItWas() {
  TWindowFixture fx;
  fx.WriteSetting("tavix.ini",
                  "[Window]\r\nLeft=40\r\nTop=60\r\nWidth=1100\r\nHeight=600\r\n"
                  "[General]\r\nStartUpFunc=1\r\n");
  QRect first;
  for (int run = 0; run < 3; ++run) {
    TMainForm* f = fx.Make();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCoreApplication::processEvents();
    // The frame has a width of its own here, as under a window manager.
    QVERIFY(f->frameGeometry() != f->geometry());
    if (run == 0) {
      first = f->frameGeometry();
      QCOMPARE(first.topLeft(), QPoint(40, 60));
      QCOMPARE(f->size(), QSize(1100, 600));
    }
    QCOMPARE(f->frameGeometry(), first);
    QVERIFY(f->close());
    fx.form.reset();
  }
}

void MainFormWindowTest::paneSizesRemembered_data() {
  QTest::addColumn<bool>("maximised");
  QTest::newRow("normal") << false;
  QTest::newRow("maximised") << true;
}

// The left pane's width and the error list's height (a splitter against the
// editors) survive a restart, also when the window was closed maximised.
void MainFormWindowTest::paneSizesRemembered() {
  QFETCH(bool, maximised);
  TWindowFixture fx;
  fx.WriteSetting("tavix.ini", "[Window]\r\nWidth=1000\r\nHeight=700\r\n");
  TMainForm* f = fx.Make();
  f->show();
  QVERIFY(QTest::qWaitForWindowExposed(f));
  auto* split = Child<QSplitter>(f, "Splitter2");
  auto* errors = Child<QWidget>(f, "Panel3");
  QCOMPARE(split->indexOf(errors), 1);
  QCOMPARE(split->indexOf(Child<QWidget>(f, "Panel4")), 0);
  QCOMPARE(errors->height(), 101);  // the first start's height
  if (maximised) {
    f->showMaximized();
    QTRY_VERIFY(f->isMaximized());
  }
  const int total = split->sizes().value(0) + split->sizes().value(1);
  split->setSizes({total - 180, 180});
  Child<QSplitter>(f, "Splitter1")->setSizes({320, 600});
  QVERIFY(f->close());
  fx.form.reset();

  TMainForm* g = fx.Make();
  g->show();
  QVERIFY(QTest::qWaitForWindowExposed(g));
  QCOMPARE(g->isMaximized(), maximised);
  QCOMPARE(Child<QWidget>(g, "Panel3")->height(), 180);
  QCOMPARE(Child<QWidget>(g, "Panel1")->width(), 320);
}

// Without saved keys the window is wide enough for every band: none hides
// buttons behind an extension arrow.
void MainFormWindowTest::defaultSizeHoldsTheBars() {
  TWindowFixture fx;
  fx.WriteSetting("tavix.ini", "[General]\r\nStartUpFunc=1\r\n");
  TMainForm* f = fx.Make();
  // A band as wide as the other subsystems make theirs, filled after creation.
  auto* filter = Child<QToolBar>(f, "ToolBar13");
  auto* wide = new QLabel(QString(120, QChar(0x3042)), filter);
  filter->addWidget(wide);
  f->show();
  QVERIFY(QTest::qWaitForWindowExposed(f));
  QCoreApplication::processEvents();
  if (f->screen()->availableGeometry().width() < 1400) QSKIP("screen too narrow");
  QTRY_VERIFY(wide->isVisible());
  QVERIFY(f->frameGeometry().width() > 979);
  for (const char* n : {"ToolBar1", "ToolBar3", "ToolBar5", "ToolBar6", "ToolBar13"}) {
    auto* tb = Child<QToolBar>(f, n);
    QVERIFY2(tb->width() >= tb->sizeHint().width(), n);
  }
  // The left pane's page tabs are whole.
  auto* pages = Child<QTabWidget>(f, "PageControl2");
  QVERIFY(pages->tabBar()->width() >= pages->tabBar()->sizeHint().width());
}

// Files named on the command line open without the extra empty document.
void MainFormWindowTest::startFilesTakeTheStartDocumentsPlace() {
  {
    TWindowFixture fx;
    const QString a = fx.WriteFile(QStringLiteral("a.html"), "<p>a</p>\r\n");
    const QString gone = fx.Path(QStringLiteral("gone.html"));
    TMainForm* f = fx.Make();  // StartUpFunc 0: an empty document at start
    f->SetStartFiles({a, gone});
    f->show();
    QCOMPARE(f->DocCount(), 1);
    QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(0), QStringLiteral("a.html"));
    // The missing one is told.
    QCOMPARE(fx.prompt->messages.size(), 1);
    QVERIFY(fx.prompt->messages.value(0).endsWith(gone));
  }
  // None opens: the start-up document after all.
  TWindowFixture fy;
  TMainForm* g = fy.Make();
  g->SetStartFiles({fy.Path(QStringLiteral("none.html"))});
  g->show();
  QCOMPARE(g->DocCount(), 1);
  QCOMPARE(Child<QTabBar>(g, "FileListTab")->tabText(0), QStringLiteral("(notitled)"));
}

// Pages of the same name in two folders: the tab's tooltip tells them apart.
void MainFormWindowTest::tabsTellTheirPath() {
  TWindowFixture fx;
  QVERIFY(QDir(fx.dir.path()).mkpath(QStringLiteral("x")));
  QVERIFY(QDir(fx.dir.path()).mkpath(QStringLiteral("y")));
  const QString a = fx.WriteFile(QStringLiteral("x/index.html"), "a\r\n");
  const QString b = fx.WriteFile(QStringLiteral("y/index.html"), "b\r\n");
  TMainForm* f = fx.Make();
  QVERIFY(f->FileOpenProc(a));
  QVERIFY(f->FileOpenProc(b));
  f->FileCreate1Execute();
  auto* tabs = Child<QTabBar>(f, "FileListTab");
  QCOMPARE(tabs->tabText(0), tabs->tabText(1));
  QCOMPARE(tabs->tabToolTip(0), a);
  QCOMPARE(tabs->tabToolTip(1), b);
  // Saved under a name, a new page's tab tells its path too.
  const QString c = fx.Path(QStringLiteral("x/new.html"));
  fx.prompt->fileNames.push_back(c);
  QVERIFY(f->FileSaveAs1Execute());
  QCOMPARE(tabs->tabText(2), QStringLiteral("new.html"));
  QCOMPARE(tabs->tabToolTip(2), c);
}

void MainFormWindowTest::closeThroughTheWindow_data() {
  QTest::addColumn<int>("answer");  // to the question about unsaved files
  QTest::addColumn<bool>("closes");
  QTest::newRow("no: stays, writes nothing") << int(QMessageBox::No) << false;
  QTest::newRow("yes: closes, writes history and window") << int(QMessageBox::Yes) << true;
}

// The window's close, as the title bar's button asks for it: with a page
// modified, No keeps the window and every file as it was; Yes closes and
// writes the history and the window's keys.
void MainFormWindowTest::closeThroughTheWindow() {
  QFETCH(int, answer);
  QFETCH(bool, closes);
  TWindowFixture fx;
  const QByteArray ini = "[General]\r\nNewFileType=0\r\nStartUpFunc=1\r\n";
  fx.WriteSetting("tavix.ini", ini);
  TMainForm* f = fx.Make();
  f->show();
  QVERIFY(QTest::qWaitForWindowExposed(f));
  const QString page = fx.WriteFile(QString::fromUtf8("閉じる.html"), "<p>a</p>\r\n");
  QVERIFY(f->FileOpenProc(page));
  f->ActiveEditor()->SetSelText("x");
  fx.prompt->answers = {QMessageBox::StandardButton(answer)};
  QCOMPARE(f->close(), closes);
  QCOMPARE(fx.prompt->messages,
           QStringList{QString::fromUtf8(
               "保存されていないファイルがありますが終了してもよろしいですか？")});
  QCOMPARE(f->isVisible(), !closes);
  const QByteArray history = TWindowFixture::Read(fx.Path(QStringLiteral("FileHistory.dat")));
  const QByteArray written = TWindowFixture::Read(fx.Path(QStringLiteral("tavix.ini")));
  QCOMPARE(TWindowFixture::Read(page), QByteArray("<p>a</p>\r\n"));  // never saved
  if (!closes) {
    QCOMPARE(history, QByteArray());
    QCOMPARE(written, ini);
    QCOMPARE(f->DocCount(), 1);
    QVERIFY(f->SourceCodes()[size_t(f->CurrentDoc())].Modified);
    return;
  }
  QCOMPARE(history, Bytes(enc::EncodeSjis(page)) + "\r\n");
  for (const QByteArray& key :
       {QByteArray("\r\nTop=") + QByteArray::number(f->pos().y()) + "\r\n",
        QByteArray("\r\nLeft=") + QByteArray::number(f->pos().x()) + "\r\n",
        QByteArray("\r\nWidth=") + QByteArray::number(f->width()) + "\r\n",
        QByteArray("\r\nHeight=") + QByteArray::number(f->height()) + "\r\n",
        QByteArray("\r\nSplitter1="), QByteArray("\r\nErrorListHeight="),
        QByteArray("\r\nMaxmize=0\r\n"), QByteArray("\r\nSourceTreeView=1\r\n"),
        QByteArray("\r\nGeneralToolbar=1\r\n")})
    QVERIFY2(written.contains(key), key.constData());
  QVERIFY(written.startsWith(ini));
}

// The commands follow the undo memory: nothing to undo or redo at the
// oldest snapshot of a page just opened; after its first change only undo;
// back at the oldest, only redo; a change there drops the redo.
void MainFormWindowTest::undoRedoStatesFollowTheSnapshots() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QAction* undo = f->Commands().Action(QStringLiteral("EditUndo"));
  QAction* redo = f->Commands().Action(QStringLiteral("EditRedo"));
  auto states = [&] { return QString::fromLatin1("%1%2").arg(undo->isEnabled()).arg(redo->isEnabled()); };
  QVERIFY(f->FileOpenProc(fx.WriteFile(QStringLiteral("u.html"), "<p>a</p>")));
  TRichEditVx* ed = f->ActiveEditor();
  QCOMPARE(states(), QStringLiteral("00"));
  ed->SetSelStart(3);
  QTest::keyClicks(ed, "b");
  QCOMPARE(ed->Text(), std::string("<p>ba</p>"));
  QCOMPARE(states(), QStringLiteral("10"));
  undo->trigger();
  QCOMPARE(ed->Text(), std::string("<p>a</p>"));
  QCOMPARE(states(), QStringLiteral("01"));
  redo->trigger();
  QCOMPARE(ed->Text(), std::string("<p>ba</p>"));
  QCOMPARE(states(), QStringLiteral("10"));
  undo->trigger();
  QTest::keyClicks(ed, "c");
  QCOMPARE(states(), QStringLiteral("10"));
  undo->trigger();
  QCOMPARE(ed->Text(), std::string("<p>a</p>"));
  QCOMPARE(states(), QStringLiteral("01"));
  // A new document starts at its oldest snapshot too.
  f->FileCreate1Execute();
  QCOMPARE(states(), QStringLiteral("00"));
}

QTEST_MAIN(MainFormWindowTest)
#include "MainFormWindowTest.moc"
