// The previews on the program's own window (AttachWindowParts): the quick
// preview in the embedded browser (encodings, relative addresses, the
// copy's life), the external preview with a script standing in for a
// browser, and the live preview window.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "app/Wiring.h"
#include "editor/RichEditVx.h"
#include "encoding/HeldChars.h"
#include "encoding/SjisCodec.h"
#include "preview/Preview.h"
#include "shell/Commands.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

// One shown main window per test. The fixture makes the form, AttachWindowParts adds the preview
// parts to its host, and only after that can the TPreview be found among the host's children. The
// form is shown because the isVisible checks on the browser view need a shown top-level window. fx
// owns the form, so resetting fx.form ends the program's window.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TPreview* preview = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    preview = form->Host().findChild<TPreview*>();
    AppFlag().StartUpFunc = 1;
    form->resize(900, 640);
    form->show();
  }
  // Looks up a command action by its Latin-1 name. Tests trigger these actions instead of calling
  // the preview directly, so the actions' enabled states are exercised the way a user would meet
  // them.
  QAction* Cmd(const char* name) const {
    return form->Commands().Action(QString::fromLatin1(name));
  }
  // Runs the quick preview and waits until the browser has read the copy.
  bool Preview() {
    // The spy must exist before the trigger so that an emission made during trigger() is still
    // caught. The result is true only if the signal came within 30 s and its first emission's
    // first argument is true.
    QSignalSpy loaded(preview, &TPreview::QuickPreviewLoaded);
    Cmd("PreviewMode")->trigger();
    return loaded.wait(30000) && loaded.first().first().toBool();
  }
  // The page that the stacked widget "Panel4" shows now. Tests compare it with the active editor,
  // or check that it contains the browser view.
  QWidget* Front() const { return Child<QStackedWidget>(form, "Panel4")->currentWidget(); }
};

// What a script returns, run in `page` (waits for the answer).
QVariant Js(QWebEnginePage* page, const QString& script) {
  // runJavaScript answers asynchronously, so the event loop is spun for up to 10 s until the
  // callback sets done. On a timeout the result stays an invalid QVariant, so toString() gives ""
  // and toInt() gives 0, and the caller's comparison fails instead of hanging.
  QVariant result;
  bool done = false;
  page->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) qWarning("no answer from the page");
  return result;
}

// Gives "" while the page has no body yet, so QTRY loops that poll this text retry instead of
// breaking.
QString PageText(QWebEnginePage* page) {
  return Js(page, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

// Preview copies ("_tmp_*.htm") in a folder.
QStringList Copies(const QString& folder) {
  // The pattern also matches the plain "_tmp_.htm", because * may match nothing; that is why
  // shiftJisPageWithoutDeclaration expects exactly that one name to remain.
  return QDir(folder).entryList({QStringLiteral("_tmp_*.htm")}, QDir::Files | QDir::System);
}

// QVERIFY inside a helper only returns from the helper: the test is marked failed but its body
// carries on. Parent folders are made first so nested paths such as "site/..." can be written.
void Write(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Turns a UTF-8 literal into Shift_JIS bytes through the program's own encoder, giving the same
// bytes a Shift_JIS file on disk would hold.
QByteArray Sjis(const char* utf8) {
  return Bytes(enc::EncodeSjis(QString::fromUtf8(utf8)));
}

// A shell script standing in for a browser: it records its arguments and
// the page it was given, then ends at once or once "quit" appears.
QString Browser(const QString& folder, const char* name, bool waits) {
  // The script writes argc, arg1 and a copy of the page it was given into its own folder, so the
  // test can compare them with the preview copy. With waits set, it polls every 0.02 s for a file
  // named "quit", which lets the test decide when the "browser" ends. The permissions give owner
  // and group execute rights, so the path passes as a runnable program.
  const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
  QByteArray script =
      "#!/bin/sh\n"
      "d=$(dirname \"$0\")\n"
      "printf '%s' \"$#\" > \"$d/argc\"\n"
      "printf '%s' \"$1\" > \"$d/arg1\"\n"
      "cat \"$1\" > \"$d/seen.htm\"\n";
  if (waits) script += "while [ ! -e \"$d/quit\" ]; do sleep 0.02; done\n";
  Write(path, script);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup);
  return path;
}

}  // namespace

// init() runs before every test function. It resets HandOffMs to 300 because
// browserReturningAtOnceKeepsItsCopy raises that shared value to 5000, and otherwise it would
// carry over into later tests.
class PreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { TPreview::HandOffMs() = 300; }
  void shiftJisPageWithoutDeclaration();
  void utf8PageWithEmoji();
  void heldCharactersReachTheBrowser();
  void relativeAddressesResolveBesideThePage();
  void untitledPreviewsFromAPrivateFolder();
  void tabSwitchAndEditModeComeBack();
  void unwritableFolderKeepsTheEditor();
  void externalBrowserIsWaitedForBySignals();
  void browserReturningAtOnceKeepsItsCopy();
  void badBrowserPaths_data();
  void badBrowserPaths();
  void browserThatCannotStart();
  void livePreviewFollowsTyping();
};

void PreviewTest::shiftJisPageWithoutDeclaration() {
  TProgram p;
  const QString page = p.fx.Path(QStringLiteral("site/sjis.html"));
  // The page declares no character set, so the Shift_JIS characterSet checked below must come from
  // the preview itself.
  Write(page, Sjis("<html><body><p>日本語のページ</p><p>ｶﾀｶﾅと～</p></body></html>\n"));
  // The user's own file of the old fixed name stays as it is.
  Write(p.fx.Path(QStringLiteral("site/_tmp_.htm")), "mine");
  // Before a preview, PreviewMode is on and EditMode is off. The two states swap once the preview
  // shows, and swap back on F6.
  QVERIFY(p.form->FileOpenProc(page));
  QVERIFY(p.Cmd("PreviewMode")->isEnabled());
  QVERIFY(!p.Cmd("EditMode")->isEnabled());
  QVERIFY(p.Preview());
  QVERIFY(p.preview->Showing());
  QVERIFY(!p.Cmd("PreviewMode")->isEnabled());
  QVERIFY(p.Cmd("EditMode")->isEnabled());
  QVERIFY(p.preview->View()->isVisible());
  // The browser view must sit inside the stack's current page, not merely be visible somewhere in
  // the window.
  QVERIFY(p.Front()->isAncestorOf(p.preview->View()));
  QWebEnginePage* web = p.preview->View()->page();
  QCOMPARE(Js(web, QStringLiteral("document.characterSet")).toString(), QStringLiteral("Shift_JIS"));
  const QString text = PageText(web);
  QVERIFY2(text.contains(QString::fromUtf8("日本語のページ")), qPrintable(text));
  QVERIFY2(text.contains(QString::fromUtf8("ｶﾀｶﾅと～")), qPrintable(text));
  // The copy lived until the browser had read it.
  QVERIFY(p.preview->QuickFile().isEmpty());
  // QuickFile is empty once the page is loaded, and the only match left is the user's "_tmp_.htm"
  // with its bytes unchanged. So the copy had another name and was deleted without touching that
  // file.
  QCOMPARE(Copies(p.fx.Path(QStringLiteral("site"))), QStringList{QStringLiteral("_tmp_.htm")});
  QCOMPARE(TWindowFixture::Read(p.fx.Path(QStringLiteral("site/_tmp_.htm"))), QByteArray("mine"));
  // F6: the editor in front again.
  p.Cmd("EditMode")->trigger();
  QVERIFY(!p.preview->Showing());
  QCOMPARE(p.Front(), static_cast<QWidget*>(p.form->ActiveEditor()));
  QVERIFY(p.Cmd("PreviewMode")->isEnabled());
  QVERIFY(!p.Cmd("EditMode")->isEnabled());
}

void PreviewTest::utf8PageWithEmoji() {
  TProgram p;
  const QString page = p.fx.Path(QStringLiteral("site/utf8.html"));
  // Here the charset is declared. The emoji lies outside the Basic Multilingual Plane, and the
  // title check shows that the head was read too.
  Write(page, QString::fromUtf8("<html><head><meta charset=\"utf-8\"><title>絵文字</title></head>"
                                "<body><p>日本語と絵文字😀、©</p></body></html>\n")
                  .toUtf8());
  QVERIFY(p.form->FileOpenProc(page));
  QVERIFY(p.Preview());
  QWebEnginePage* web = p.preview->View()->page();
  QCOMPARE(Js(web, QStringLiteral("document.characterSet")).toString(), QStringLiteral("UTF-8"));
  const QString text = PageText(web);
  QVERIFY2(text.contains(QString::fromUtf8("日本語と絵文字😀、©")), qPrintable(text));
  QCOMPARE(Js(web, QStringLiteral("document.title")).toString(), QString::fromUtf8("絵文字"));
}

// Characters the document holds beyond Shift_JIS (an emoji typed into a
// Shift_JIS page) reach the browser, in the quick and the live preview.
void PreviewTest::heldCharactersReachTheBrowser() {
  TProgram p;
  p.form->FileCreate1Execute();
  TRichEditVx* ed = p.form->ActiveEditor();
  auto held = std::make_shared<enc::HeldChars>();
  // HoldChar gives a nonzero 16-bit code that stands for a character Shift_JIS cannot hold. Its
  // two bytes, high byte first, go into the Shift_JIS text; for a code 0xABCD that would be 0xAB
  // and then 0xCD.
  const uint16_t code = held->HoldChar(U'\U0001F600');
  QVERIFY(code != 0);
  ed->SetHeldChars(held);
  ed->SetText(enc::EncodeSjis(QString::fromUtf8("<p>絵文字")) + char(code >> 8) +
              char(code & 0xFF) + "</p>");
  QVERIFY(p.Preview());
  // Both the quick and the live preview must turn the held code back into the emoji, so each
  // browser page is polled for it.
  QTRY_VERIFY(PageText(p.preview->View()->page()).contains(QString::fromUtf8("絵文字😀")));
  p.Cmd("LivePreview")->trigger();
  TLivePreview* live = p.preview->Live();
  // Refreshes() counts the live window's reloads. The first one can be slow while the web engine
  // starts, hence the 30 s limit.
  QTRY_VERIFY_WITH_TIMEOUT(live->Refreshes() >= 1, 30000);
  QTRY_VERIFY(PageText(live->View()->page()).contains(QString::fromUtf8("絵文字😀")));
}

void PreviewTest::relativeAddressesResolveBesideThePage() {
  TProgram p;
  // The non-ASCII folder names check that relative addresses with such characters still resolve
  // from the copy's place beside the page.
  const QString site = p.fx.Path(QString::fromUtf8("サイト"));
  Write(site + QStringLiteral("/css/style.css"), "p { color: rgb(255, 0, 0); }\n");
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QVERIFY(QDir().mkpath(site + QString::fromUtf8("/画像")));
  QVERIFY(picture.save(site + QString::fromUtf8("/画像/写真.png")));
  const QString page = site + QStringLiteral("/index.html");
  Write(page, Sjis("<html><head><link rel=\"stylesheet\" href=\"css/style.css\"></head>"
                   "<body><p id=\"t\">文</p><img id=\"i\" src=\"画像/写真.png\"></body></html>\n"));
  QVERIFY(p.form->FileOpenProc(page));
  QVERIFY(p.Preview());
  QWebEnginePage* web = p.preview->View()->page();
  QCOMPARE(Js(web, QStringLiteral("getComputedStyle(document.getElementById('t')).color")).toString(),
           QStringLiteral("rgb(255, 0, 0)"));
  // naturalWidth is 7 only after the 7x5 image has actually loaded, so it is polled.
  QTRY_COMPARE(Js(web, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 7);
}

void PreviewTest::untitledPreviewsFromAPrivateFolder() {
  TProgram p;
  p.form->FileCreate1Execute();
  TRichEditVx* ed = p.form->ActiveEditor();
  ed->SetText(enc::EncodeSjis(QString::fromUtf8("<p>新しい文書</p>")));
  QSignalSpy loaded(p.preview, &TPreview::QuickPreviewLoaded);
  p.Cmd("PreviewMode")->trigger();
  // An untitled document has no folder, so its copy goes into a new temporary folder. These checks
  // run before the load signal is awaited, while the copy still exists.
  const QString copy = p.preview->QuickFile();
  QVERIFY(!copy.isEmpty());
  QVERIFY(QFileInfo::exists(copy));
  const QString folder = QFileInfo(copy).absolutePath();
  QVERIFY(folder.startsWith(QDir::tempPath()));
  // The folder grants rights to its owner alone; on Unix the Owner and User flags both describe
  // the owner.
  QVERIFY(QFileInfo(folder).permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser | QFileDevice::ExeUser));
  QVERIFY(Copies(AppFlag().DWPath).isEmpty());
  QVERIFY(Copies(p.fx.dir.path()).isEmpty());
  QVERIFY(loaded.wait(30000));
  // After loading, the copy is gone but its text is still shown.
  QVERIFY(!QFileInfo::exists(copy));
  QVERIFY(PageText(p.preview->View()->page()).contains(QString::fromUtf8("新しい文書")));
}

void PreviewTest::tabSwitchAndEditModeComeBack() {
  TProgram p;
  p.form->FileCreate1Execute();
  // Two new documents, so tab 0 is a different document from the one being previewed.
  p.form->FileCreate1Execute();
  QVERIFY(p.Preview());
  QVERIFY(p.preview->Showing());
  // Another tab puts the editor back and ends preview mode.
  Child<QTabBar>(p.form, "FileListTab")->setCurrentIndex(0);
  QVERIFY(!p.preview->Showing());
  QCOMPARE(p.Front(), static_cast<QWidget*>(p.form->ActiveEditor()));
  QVERIFY(p.Cmd("PreviewMode")->isEnabled());
  QVERIFY(!p.Cmd("EditMode")->isEnabled());
  // A new document too; with none open both are off.
  QVERIFY(p.Preview());
  // Creating a document also ends preview mode. Once all documents are closed, neither command is
  // enabled.
  p.form->FileCreate1Execute();
  QVERIFY(!p.preview->Showing());
  QVERIFY(p.Cmd("PreviewMode")->isEnabled());
  p.form->FileCloseAllExecute();
  QVERIFY(!p.Cmd("PreviewMode")->isEnabled());
  QVERIFY(!p.Cmd("EditMode")->isEnabled());
}

void PreviewTest::unwritableFolderKeepsTheEditor() {
  TProgram p;
  const QString page = p.fx.Path(QStringLiteral("gone/page.html"));
  Write(page, "<p>x</p>\n");
  QVERIFY(p.form->FileOpenProc(page));
  // Removing the folder after opening means no copy can be written beside the page. The result is
  // one message, preview mode off, and the editor in front.
  QVERIFY(QDir(p.fx.Path(QStringLiteral("gone"))).removeRecursively());
  p.Cmd("PreviewMode")->trigger();
  QCOMPARE(p.fx.prompt->messages.size(), 1);
  QVERIFY(p.fx.prompt->messages.first().startsWith(
      QString::fromUtf8("プレビュー用のファイルを作れませんでした。")));
  QVERIFY(!p.preview->Showing());
  QVERIFY(p.Cmd("PreviewMode")->isEnabled());
  QCOMPARE(p.Front(), static_cast<QWidget*>(p.form->ActiveEditor()));
}

// The window goes on while the browser runs; its end arrives as a signal.
void PreviewTest::externalBrowserIsWaitedForBySignals() {
  TProgram p;
  const QString tools = p.fx.Path(QStringLiteral("tools"));
  AppFlag().IEPath = Browser(tools, "browser", true);
  // A folder whose name a shell would read as commands.
  const QString site = p.fx.Path(QStringLiteral("a b 'c' $(touch pwned) ;x"));
  const QByteArray bytes = Sjis("<p>外部ブラウザ</p>\n");
  Write(site + QStringLiteral("/page.html"), bytes);
  QVERIFY(p.form->FileOpenProc(site + QStringLiteral("/page.html")));
  QSignalSpy ended(p.preview, &TPreview::ExternalPreviewEnded);
  p.Cmd("IEPreview")->trigger();
  // ExtPreviewRunning counts the external browsers still running. It rises as soon as the command
  // returns, and the process then runs on its own.
  QCOMPARE(AppFlag().ExtPreviewRunning, 1);
  QTRY_VERIFY(QFileInfo::exists(tools + QStringLiteral("/seen.htm")));
  QTRY_COMPARE(TWindowFixture::Read(tools + QStringLiteral("/seen.htm")), bytes);
  const QStringList copies = Copies(site);
  QCOMPARE(copies.size(), 1);
  // argc is "1" and arg1 is the whole copy path, so the folder name with blanks, quotes and $(...)
  // reached the script as one argument. The absent "pwned" files show that no command in the name
  // ran.
  QCOMPARE(TWindowFixture::Read(tools + QStringLiteral("/argc")), QByteArray("1"));
  QCOMPARE(QString::fromUtf8(TWindowFixture::Read(tools + QStringLiteral("/arg1"))),
           site + QLatin1Char('/') + copies.first());
  QVERIFY(!QFileInfo::exists(p.fx.Path(QStringLiteral("pwned"))));
  QVERIFY(!QFileInfo::exists(site + QStringLiteral("/pwned")));
  // A second one meanwhile is counted too; the window refuses to close.
  p.Cmd("IEPreview")->trigger();
  QCOMPARE(AppFlag().ExtPreviewRunning, 2);
  QVERIFY(!p.form->close());
  QVERIFY(p.fx.prompt->messages.last().startsWith(
      QString::fromUtf8("現在IEまたはNNでプレビュー中ですので終了できません。")));
  // Past the hand-over time the browsers are closed: their copies go.
  QTest::qWait(TPreview::HandOffMs() + 100);
  Write(tools + QStringLiteral("/quit"), "");
  QTRY_COMPARE_WITH_TIMEOUT(AppFlag().ExtPreviewRunning, 0, 10000);
  QCOMPARE(ended.count(), 2);
  QVERIFY(Copies(site).isEmpty());
  QVERIFY(p.preview->KeptFiles().isEmpty());
  // With nothing running any more, the close query is allowed.
  QVERIFY(p.form->FormCloseQuery());
}

void PreviewTest::browserReturningAtOnceKeepsItsCopy() {
  TProgram p;
  const QString tools = p.fx.Path(QStringLiteral("tools"));
  AppFlag().NNPath = Browser(tools, "remote", false);
  // The script returns at once, well within the 5000 ms hand-over time. That is treated as handing
  // the page to an already running browser, so the copy is kept in KeptFiles instead of being
  // deleted.
  TPreview::HandOffMs() = 5000;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Write(site + QStringLiteral("/one.html"), "<p>1</p>\n");
  Write(site + QStringLiteral("/two.html"), "<p>2</p>\n");
  QVERIFY(p.form->FileOpenProc(site + QStringLiteral("/one.html")));
  QSignalSpy ended(p.preview, &TPreview::ExternalPreviewEnded);
  p.Cmd("NNPreview")->trigger();
  QVERIFY(ended.wait(10000));
  QCOMPARE(AppFlag().ExtPreviewRunning, 0);
  // Handed to a running browser: kept for it.
  QCOMPARE(p.preview->KeptFiles().size(), 1);
  const QString first = p.preview->KeptFiles().first();
  QVERIFY(QFileInfo::exists(first));
  // Another document's preview leaves it; this document's next one drops it.
  QVERIFY(p.form->FileOpenProc(site + QStringLiteral("/two.html")));
  p.Cmd("NNPreview")->trigger();
  QVERIFY(ended.wait(10000));
  QVERIFY(QFileInfo::exists(first));
  QCOMPARE(p.preview->KeptFiles().size(), 2);
  // Tab 0 is one.html again. Its next preview, even the quick one, drops that document's kept
  // copy, while two.html's copy stays.
  Child<QTabBar>(p.form, "FileListTab")->setCurrentIndex(0);
  QVERIFY(p.Preview());
  QVERIFY(!QFileInfo::exists(first));
  QCOMPARE(p.preview->KeptFiles().size(), 1);
  // The rest go when the program ends.
  const QString second = p.preview->KeptFiles().first();
  QVERIFY(QFileInfo::exists(second));
  // Destroying the form deletes the remaining kept copies.
  p.fx.form.reset();
  QVERIFY(!QFileInfo::exists(second));
  QVERIFY(Copies(site).isEmpty());
}

void PreviewTest::badBrowserPaths_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("ie");
  // Four kinds for each browser make eight rows, named for example "missing IE". "empty" matches
  // none of the branches below, so its path stays an empty QString.
  for (const char* kind : {"missing", "not executable", "folder", "empty"}) {
    QTest::newRow((QByteArray(kind) + " IE").constData()) << QString::fromLatin1(kind) << true;
    QTest::newRow((QByteArray(kind) + " NN").constData()) << QString::fromLatin1(kind) << false;
  }
}

void PreviewTest::badBrowserPaths() {
  QFETCH(QString, kind);
  QFETCH(bool, ie);
  TProgram p;
  QString path;
  if (kind == u"missing") path = p.fx.Path(QStringLiteral("nothing"));
  if (kind == u"not executable") {
    path = p.fx.Path(QStringLiteral("plain"));
    // Written without setting any execute permission.
    Write(path, "#!/bin/sh\n");
  }
  if (kind == u"folder") path = p.fx.dir.path();
  (ie ? AppFlag().IEPath : AppFlag().NNPath) = path;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Write(site + QStringLiteral("/page.html"), "<p>x</p>\n");
  QVERIFY(p.form->FileOpenProc(site + QStringLiteral("/page.html")));
  // Every bad path gives exactly one message naming the right browser. Nothing is counted as
  // running and no copy is left behind.
  p.Cmd(ie ? "IEPreview" : "NNPreview")->trigger();
  QCOMPARE(p.fx.prompt->messages,
           QStringList{ie ? QString::fromUtf8("IEのパスが間違えている可能性があります。"
                                              "設定しなおして下さい。")
                          : QString::fromUtf8("Netscapeのパスが間違えている可能性があります。"
                                              "設定しなおして下さい。")});
  QCOMPARE(AppFlag().ExtPreviewRunning, 0);
  QVERIFY(Copies(site).isEmpty());
}

void PreviewTest::browserThatCannotStart() {
  TProgram p;
  // Executable by its mode, but no program the system can run.
  const QString path = p.fx.Path(QStringLiteral("broken"));
  // Text with no "#!" line passes the mode check, but fails only when the system tries to run it.
  Write(path, "not a program\n");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  AppFlag().IEPath = path;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Write(site + QStringLiteral("/page.html"), "<p>x</p>\n");
  QVERIFY(p.form->FileOpenProc(site + QStringLiteral("/page.html")));
  QSignalSpy ended(p.preview, &TPreview::ExternalPreviewEnded);
  p.Cmd("IEPreview")->trigger();
  // The end signal may already have come during trigger(), so the count is checked before waiting.
  QVERIFY(ended.count() == 1 || ended.wait(10000));
  QCOMPARE(AppFlag().ExtPreviewRunning, 0);
  QCOMPARE(p.fx.prompt->messages.size(), 1);
  // The message begins with the browser path followed by the quoted copy path, which lies in the
  // site folder.
  QVERIFY2(p.fx.prompt->messages.first().startsWith(path + QStringLiteral(" \"") + site),
           qPrintable(p.fx.prompt->messages.first()));
  QVERIFY(p.fx.prompt->messages.first().contains(QString::fromUtf8("が実行できません(")));
  QVERIFY(Copies(site).isEmpty());
}

void PreviewTest::livePreviewFollowsTyping() {
  TProgram p;
  const QString page = p.fx.Path(QStringLiteral("site/long.html"));
  QByteArray text = "<html><body>\n";
  // 300 paragraphs make the page long enough to scroll 900 pixels. Waiting for "299" means the end
  // of the page has rendered.
  for (int i = 0; i < 300; ++i) text += "<p>" + QByteArray::number(i) + "</p>\n";
  text += "</body></html>\n";
  Write(page, text);
  QVERIFY(p.form->FileOpenProc(page));
  QAction* live = p.Cmd("LivePreview");
  QVERIFY(live->isCheckable());
  QVERIFY(live->isEnabled());
  live->trigger();
  QVERIFY(live->isChecked());
  TLivePreview* w = p.preview->Live();
  QVERIFY(w);
  QVERIFY(w->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(w->Refreshes() >= 1, 30000);
  QWebEnginePage* web = w->View()->page();
  QTRY_VERIFY(PageText(web).contains(QStringLiteral("299")));
  // Scrolled down, then typing: refreshed a moment later, in the same place.
  Js(web, QStringLiteral("window.scrollTo(0, 900)"));
  QTRY_VERIFY(web->scrollPosition().y() > 850);
  const int before = w->Refreshes();
  TRichEditVx* ed = p.form->ActiveEditor();
  // The new line goes in above the scrolled-to place. After the refresh, the y position must still
  // be past 850, so the live window restores its scroll position instead of jumping to the top.
  ed->SetSelStart(int(text.indexOf("<p>0</p>")));
  ed->SetSelText(enc::EncodeSjis(QString::fromUtf8("<p>追加した行</p>")));
  QTRY_VERIFY_WITH_TIMEOUT(w->Refreshes() > before, 10000);
  QTRY_VERIFY(PageText(web).contains(QString::fromUtf8("追加した行")));
  QTRY_VERIFY(web->scrollPosition().y() > 850);
  // No copies are left beside the page while typing.
  QVERIFY(Copies(p.fx.Path(QStringLiteral("site"))).isEmpty());
  // Closing the window takes the check mark away.
  w->close();
  // The check mark and Live() change after the window closes, so both are polled.
  QTRY_VERIFY(!live->isChecked());
  QTRY_VERIFY(!p.preview->Live());
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
