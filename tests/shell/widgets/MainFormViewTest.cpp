// How the window shows the documents' text (line numbers, wrapping, zoom,
// kept across restarts) and the ways files reach it besides the open
// dialog: files dropped on it and the File menu's recent files.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QWheelEvent>
#include <QtTest>

#include "editor/RichEditVx.h"
#include "encoding/KanjiCode.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

QAction* Cmd(TMainForm* f, const char* name) {
  return f->Commands().Action(QString::fromLatin1(name));
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The settings file as the last close left it.
QByteArray Ini(const TWindowFixture& fx) {
  return TWindowFixture::Read(fx.Path(QStringLiteral("tavix.ini")));
}

bool Shows(TRichEditVx* ed, int what) {
  return what == 0 ? ed->LineNumbers() : ed->WordWrap();
}

void Wheel(QWidget* w, int delta, Qt::KeyboardModifiers modifiers) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// Drags `data` over `target` and drops it there; true when the drop was
// taken.
bool Drop(QWidget* target, QMimeData* data) {
  const QPoint at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

class MainFormViewTest : public QObject {
  Q_OBJECT
 private slots:
  void viewTogglesKeptAcrossRestarts_data();
  void viewTogglesKeptAcrossRestarts();
  void zoomFromWheelKeysAndMenu();
  void droppedFilesOpenAsFromTheMenu_data();
  void droppedFilesOpenAsFromTheMenu();
  void recentFilesFromTheHistory();
  void keyListReachesTheViewCommands();
  void configurationReachesOpenDocuments();
};

void MainFormViewTest::viewTogglesKeptAcrossRestarts_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<int>("what");  // 0 line numbers, 1 wrapping
  QTest::addColumn<QByteArray>("key");
  QTest::newRow("line numbers") << "ViewLineNumbers" << 0 << QByteArray("LineNumbers");
  QTest::newRow("word wrap") << "ViewWordWrap" << 1 << QByteArray("WordWrap");
}

// A toggle reaches every open document and the next ones, and the next
// start.
void MainFormViewTest::viewTogglesKeptAcrossRestarts() {
  QFETCH(QString, command);
  QFETCH(int, what);
  QFETCH(QByteArray, key);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QAction* a = f->Commands().Action(command);
  QVERIFY(a->isCheckable() && !a->isChecked() && a->isEnabled());
  f->FileCreate1Execute();
  TRichEditVx* first = f->ActiveEditor();
  f->FileCreate1Execute();
  QVERIFY(!Shows(first, what) && !Shows(f->ActiveEditor(), what));
  a->trigger();
  QVERIFY(a->isChecked());
  for (TRichEditVx* ed : {first, f->ActiveEditor()}) QVERIFY(Shows(ed, what));
  f->FileCreate1Execute();
  QVERIFY(Shows(f->ActiveEditor(), what));
  QVERIFY(f->close());
  fx.form.reset();
  QVERIFY2(Ini(fx).contains("\r\n" + key + "=1\r\n"), Ini(fx).constData());

  f = fx.Make();
  a = f->Commands().Action(command);
  QVERIFY(a->isChecked());
  f->FileCreate1Execute();
  QVERIFY(Shows(f->ActiveEditor(), what));
  a->trigger();
  QVERIFY(!Shows(f->ActiveEditor(), what));
  QVERIFY(f->close());
  fx.form.reset();
  QVERIFY2(Ini(fx).contains("\r\n" + key + "=0\r\n"), Ini(fx).constData());
  f = fx.Make();
  QVERIFY(!f->Commands().Action(command)->isChecked());
}

// Ctrl+wheel over any document, Ctrl++ and Ctrl+- and the menu items make
// every document's text larger or smaller by a point, within 6 to 96; the
// size is the next start's.
void MainFormViewTest::zoomFromWheelKeysAndMenu() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().StartUpFunc = 1;
  f->show();
  f->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(f));
  f->FileCreate1Execute();
  TRichEditVx* first = f->ActiveEditor();
  f->FileCreate1Execute();
  TRichEditVx* ed = f->ActiveEditor();
  ed->SetText("<p>a</p>\r\n<p>b</p>");
  // Both documents alike, or -1.
  auto points = [&] {
    const int size = ed->font().pointSize();
    return first->font().pointSize() == size ? size : -1;
  };
  QCOMPARE(points(), 10);

  Wheel(ed->viewport(), 120, Qt::ControlModifier);
  QCOMPARE(points(), 11);
  // A touchpad turns in small steps; a notch's worth makes one point.
  for (int i = 0; i < 3; ++i) Wheel(ed->viewport(), 40, Qt::ControlModifier);
  QCOMPARE(points(), 12);
  Wheel(ed->viewport(), 60, Qt::ControlModifier);
  Wheel(ed->viewport(), -120, Qt::ControlModifier);
  QCOMPARE(points(), 11);
  Wheel(ed->viewport(), -120, Qt::ControlModifier);
  Wheel(ed->viewport(), -120, Qt::ControlModifier);
  QCOMPARE(points(), 9);
  // Without Ctrl the wheel scrolls, as ever.
  Wheel(ed->viewport(), 120, Qt::NoModifier);
  QCOMPARE(points(), 9);
  QCOMPARE(AppFlag().FontSize, 9);

  ed->setFocus();
  QTRY_VERIFY(ed->hasFocus());
  QTest::keySequence(ed, QKeySequence(QStringLiteral("Ctrl++")));
  QTest::keySequence(ed, QKeySequence(QStringLiteral("Ctrl++")));
  QCOMPARE(points(), 11);
  QTest::keySequence(ed, QKeySequence(QStringLiteral("Ctrl+-")));
  QCOMPARE(points(), 10);
  QCOMPARE(ed->Text(), std::string("<p>a</p>\r\n<p>b</p>"));  // the keys typed nothing

  for (int i = 0; i < 10; ++i) Cmd(f, "ViewZoomOut")->trigger();
  QCOMPARE(points(), 6);
  f->ZoomBy(200);
  QCOMPARE(points(), 96);
  f->ZoomBy(-84);
  Cmd(f, "ViewZoomIn")->trigger();
  QCOMPARE(points(), 13);
  fx.prompt->answers = {QMessageBox::Yes};  // to quit without saving
  QVERIFY(f->close());
  fx.form.reset();
  QVERIFY2(Ini(fx).contains("\r\nFontSize=13\r\n"), Ini(fx).constData());

  f = fx.Make();
  f->FileCreate1Execute();
  QCOMPARE(f->ActiveEditor()->font().pointSize(), 13);
}

void MainFormViewTest::droppedFilesOpenAsFromTheMenu_data() {
  QTest::addColumn<bool>("onEditor");  // over a document's text, else the window
  QTest::newRow("over the text") << true;
  QTest::newRow("over the window") << false;
}

// Several files at once, each detected as the open command detects it; a
// folder is told as the open command tells it; web addresses and text are
// not files.
void MainFormViewTest::droppedFilesOpenAsFromTheMenu() {
  QFETCH(bool, onEditor);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  TRichEditVx* target = f->ActiveEditor();
  // "\n" is CR LF in Shift_JIS.
  const QString page = U("<p>日本語のページ</p>\n");
  const QString sjis = fx.WriteFile(U("シフトJIS.html"), Bytes(enc::EncodeSjis(page)));
  const QString euc = fx.WriteFile(QStringLiteral("euc.html"),
                                   QByteArray("<p>\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE"
                                              "\xA5\xDA\xA1\xBC\xA5\xB8</p>\r\n"));
  const QString utf8 = fx.WriteFile(QStringLiteral("utf8.html"), U("<p>日本語のページ</p>\r\n").toUtf8());
  QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("folder")));
  QWidget* over = onEditor ? target->viewport() : static_cast<QWidget*>(f);

  QMimeData text;
  text.setText(QStringLiteral("plain words"));
  if (!onEditor) QVERIFY(!Drop(over, &text));
  QCoreApplication::processEvents();
  QCOMPARE(f->DocCount(), 1);

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(sjis), QUrl(QStringLiteral("https://example.org/a.html")),
                 QUrl::fromLocalFile(euc), QUrl::fromLocalFile(utf8),
                 QUrl::fromLocalFile(fx.Path(QStringLiteral("folder")))});
  QVERIFY(Drop(over, &files));
  QTRY_COMPARE(f->DocCount(), 4);
  QCOMPARE(target->Text(), std::string());  // no names went into the text
  const int codes[] = {kcSJIS, kcEUC, kcUTF8};
  const QString paths[] = {sjis, euc, utf8};
  for (int i = 0; i < 3; ++i) {
    const TSourceCode& sc = f->SourceCodes()[size_t(f->TabDocs(i + 1))];
    QCOMPARE(sc.FileName, paths[i]);
    QCOMPARE(sc.CharCode, codes[i]);
    QCOMPARE(f->Editors()[size_t(f->TabDocs(i + 1))]->Text(), enc::EncodeSjis(page));
  }
  QCOMPARE(fx.prompt->messages,
           QStringList{U("通常のファイルではないため開けません。\n") +
                       fx.Path(QStringLiteral("folder"))});
  QCOMPARE(FileHistoryList().front(), utf8);
}

// The submenu lists the history's files that are there, most recent first;
// one chosen opens as from the open command, and one gone since says so.
void MainFormViewTest::recentFilesFromTheHistory() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  auto* menu = Child<QMenu>(f, "RecentFilesMenu");
  QCOMPARE(menu->title(), U("最近使ったファイル"));
  emit menu->aboutToShow();
  QCOMPARE(ItemTexts(menu), U("（履歴なし）"));
  QVERIFY(!menu->actions().front()->isEnabled());

  const QString a = fx.WriteFile(U("R&D 資料.html"), "<p>a</p>");
  const QString gone = fx.Path(QStringLiteral("gone.html"));
  const QString b = fx.WriteFile(QStringLiteral("b.html"), "<p>b</p>");
  FileHistoryList() = {a, gone, b};
  emit menu->aboutToShow();
  QCOMPARE(ItemTexts(menu), QStringLiteral("&1 ") + QString(a).replace(QStringLiteral("&"),
                                                                        QStringLiteral("&&")) +
                                QStringLiteral("|&2 ") + b);
  menu->actions().at(1)->trigger();
  QCOMPARE(f->DocCount(), 1);
  QCOMPARE(f->SourceCodes()[size_t(f->CurrentDoc())].FileName, b);
  QCOMPARE(f->ActiveEditor()->Text(), std::string("<p>b</p>"));
  QCOMPARE(FileHistoryList(), (std::vector<QString>{b, a, gone}));

  QVERIFY(QFile::remove(a));
  menu->actions().at(0)->trigger();
  QCOMPARE(f->DocCount(), 1);
  QCOMPARE(fx.prompt->messages, QStringList{U("ファイルが見つかりません。\n") + a});
  QCOMPARE(FileHistoryList().size(), size_t(3));  // kept for when it comes back
  emit menu->aboutToShow();
  QCOMPARE(ItemTexts(menu), QStringLiteral("&1 ") + b);
}

// KeyList.dat gives the new commands their keys as it gives any command's.
void MainFormViewTest::keyListReachesTheViewCommands() {
  TWindowFixture fx;
  fx.WriteSetting("KeyList.dat", Bytes(enc::EncodeSjis(U("文字を大きく{Ctrl+Up}\r\n"
                                                         "文字を小さく{Ctrl+Down}\r\n"
                                                         "行番号を表示{Ctrl+Shift+L}\r\n"
                                                         "右端で折り返す{}\r\n"))));
  TMainForm* f = fx.Make();
  QCOMPARE(Cmd(f, "ViewZoomIn")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Up")));
  QCOMPARE(Cmd(f, "ViewZoomOut")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Down")));
  QCOMPARE(Cmd(f, "ViewLineNumbers")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
  QCOMPARE(Cmd(f, "ViewWordWrap")->shortcut(), QKeySequence());
}

// The configuration dialog's OK reloads the settings: the documents open
// take its font size and wrapping, and the View menu's marks follow.
void MainFormViewTest::configurationReachesOpenDocuments() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  TRichEditVx* ed = f->ActiveEditor();
  QCOMPARE(ed->font().pointSize(), 10);
  // What the dialog's OK does.
  AppFlag().FontSize = 15;
  AppFlag().WordWrap = true;
  AppFlag().LineNumbers = true;
  QVERIFY(SaveConfigSettings());
  f->ReloadSettings();
  QCOMPARE(ed->font().pointSize(), 15);
  QVERIFY(ed->WordWrap() && ed->LineNumbers());
  QVERIFY(Cmd(f, "ViewWordWrap")->isChecked() && Cmd(f, "ViewLineNumbers")->isChecked());
}

QTEST_MAIN(MainFormViewTest)
#include "MainFormViewTest.moc"
