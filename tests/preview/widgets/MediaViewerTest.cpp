// The media viewer page and the viewer windows on the program's own window
// (AttachWindowParts): pictures with their sizes, GIF animations, texts,
// the buttons, the editor menu's entry and the file list's hand-over.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "app/Wiring.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "files/FileListBuild.h"
#include "preview/MediaViewer.h"
#include "preview/PictureView.h"
#include "preview/ViewerCore.h"
#include "shell/Commands.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

// Two frames of 3 x 2 pixels, looping.
const unsigned char kAnimatedGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00, 0xff,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x21,
    0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2e, 0x30, 0x03,
    0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00,
    0x02, 0x02, 0x84, 0x5f, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c,
    0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00,
    0x00, 0x02, 0x02, 0x84, 0x5f, 0x00, 0x3b};

// Each test builds the window with its parts attached, finds the media viewer and shows the
// window. Start-up value 1 leaves no document at show(), so the first page opened is document 1
// and buttonsOpenViewerAndDocument counts 2 after opening another.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TMediaViewer* viewer = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    // findChild returns the first TMediaViewer under the form; the tests dereference it without a
    // check.
    viewer = form->findChild<TMediaViewer*>();
    // Must be set before the show() below, because show() is where the start-up function acts.
    AppFlag().StartUpFunc = 1;
    form->show();
  }
  QAction* Cmd(const char* name) const {
    return form->Commands().Action(QString::fromLatin1(name));
  }
  QString Text(const char* name) const { return Child<QLineEdit>(form, name)->text(); }
  QString Shown() const { return viewer->ShownPath(); }
  // Opens `page` and selects `selection` in it.
  void OpenAndSelect(const QString& page, const QString& selection) {
    QVERIFY(form->FileOpenProc(page));
    TRichEditVx* ed = form->ActiveEditor();
    // The editor holds Shift_JIS bytes, so the selection is searched for and selected in bytes.
    // For example, "画像/写真.PNG" is 13 bytes (four 2-byte kanji, "/" and ".PNG") but 9 UTF-16 units.
    const std::string sel = enc::EncodeSjis(selection);
    // A failed find gives npos, which converts to -1 and is caught by the next check.
    const int at = int(ed->Text().find(sel));
    QVERIFY(at >= 0);
    ed->Select(at, int(sel.size()));
  }
};

void Write(const QString& path, const QByteArray& bytes) {
  // Parent folders are created first, so paths such as site/css/style.css can be written directly.
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void Picture(const QString& path, int w, int h, const char* format) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  // A solid picture of the requested size, saved in the given format so its width and height can
  // be checked later.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QVERIFY(image.save(path, format));
}

QByteArray Page(const char* body) {
  // Wraps the body in html and body tags with a trailing line break and encodes it as Shift_JIS,
  // like the documents the editor holds.
  return Bytes(enc::EncodeSjis(QString::fromUtf8("<html><body>%1</body></html>\n").arg(QString::fromUtf8(body))));
}

}  // namespace

class MediaViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void selectedPictureWithItsSizes_data();
  void selectedPictureWithItsSizes();
  void otherFilesShowAsText();
  void sizeTextOfOneHundredKB();
  void missingAndBrokenFiles();
  void editorMenuEntryFollowsTheSelection();
  void fileListHandsFilesOver();
  void buttonsOpenViewerAndDocument();
  void viewerWindowShowsPictureOrColouredSource();
  void largeTextIsCutWithANote();
  void paneTabsAreWhole();
};

void MediaViewerTest::selectedPictureWithItsSizes_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("animated");
  QTest::newRow("jpeg") << QStringLiteral("image/picture.jpg") << 64 << 48 << false;
  // A Japanese folder name and an upper-case extension, to check that the picture is still
  // recognised.
  QTest::newRow("png") << QString::fromUtf8("画像/写真.PNG") << 33 << 17 << false;
  QTest::newRow("gif") << QStringLiteral("anim.gif") << 3 << 2 << true;
}

void MediaViewerTest::selectedPictureWithItsSizes() {
  QFETCH(QString, name);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(bool, animated);
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  // The GIF is written from the embedded animated bytes; the other formats are drawn with QImage,
  // with ".jpg" saved as JPG and everything else as PNG.
  if (name.endsWith(QStringLiteral(".gif")))
    Write(site + QLatin1Char('/') + name,
          QByteArray(reinterpret_cast<const char*>(kAnimatedGif), sizeof kAnimatedGif));
  else
    Picture(site + QLatin1Char('/') + name, width, height,
            name.endsWith(QStringLiteral(".jpg")) ? "JPG" : "PNG");
  // The img src is relative, so the viewer must resolve it against the page's folder.
  Write(site + QStringLiteral("/page.html"),
        Page(qPrintable(QStringLiteral("<img src=\"%1\">").arg(name))));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), name);
  // Switching the left pane away first lets the later check prove that the command brings the
  // viewer page to the front.
  Child<QTabWidget>(p.form, "PageControl2")->setCurrentIndex(1);
  p.Cmd("SelPathView")->trigger();
  // On failure, the messages raised are printed joined with '|'.
  QVERIFY2(p.fx.prompt->messages.isEmpty(), qPrintable(p.fx.prompt->messages.join('|')));
  const QString path = site + QLatin1Char('/') + name;
  // ImgLabel shows the selected text as written, while the shown path is absolute.
  QCOMPARE(p.Text("ImgLabel"), name);
  QCOMPARE(p.Text("SizeLabel"), preview::ViewerSizeText(QFileInfo(path).size()));
  // Edit3 and Edit4 hold the picture's width and height.
  QCOMPARE(p.Text("Edit3"), QString::number(width));
  QCOMPARE(p.Text("Edit4"), QString::number(height));
  QCOMPARE(p.Shown(), path);
  auto* img = Child<TPictureView>(p.viewer, "ViewerImg");
  QVERIFY(img->isVisible());
  QCOMPARE(img->PictureSize(), QSize(width, height));
  QCOMPARE(img->Animated(), animated);
  // For pictures the text view is hidden.
  QVERIFY(!Child<QPlainTextEdit>(p.viewer, "TxtView")->isVisible());
  // The page is brought to the front of the left pane.
  QCOMPARE(Child<QTabWidget>(p.form, "PageControl2")->currentWidget(),
           Child<QWidget>(p.form, "MediaViewerPage"));
  QVERIFY(Child<QPushButton>(p.viewer, "Button5")->isEnabled());
  // For a picture, Button5 is enabled and Button6 is not; for a page, buttonsOpenViewerAndDocument
  // finds Button6 enabled and using it opens the file as a document.
  QVERIFY(!Child<QPushButton>(p.viewer, "Button6")->isEnabled());
}

void MediaViewerTest::otherFilesShowAsText() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Write(site + QStringLiteral("/css/style.css"),
        Bytes(enc::EncodeSjis(QString::fromUtf8("/* 見出しの色 */\nh1 { color: red; }\n"))));
  Write(site + QStringLiteral("/page.html"), Page("<link href=\"css/style.css\">"));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("css/style.css"));
  p.Cmd("SelPathView")->trigger();
  QVERIFY(p.fx.prompt->messages.isEmpty());
  auto* txt = Child<QPlainTextEdit>(p.viewer, "TxtView");
  // A style sheet shows as text, decoded from Shift_JIS, in place of a picture.
  QVERIFY(txt->isVisible());
  QVERIFY(txt->toPlainText().startsWith(QString::fromUtf8("/* 見出しの色 */\nh1")));
  // Files that are not pictures report a width and height of 0.
  QCOMPARE(p.Text("Edit3"), QStringLiteral("0"));
  QCOMPARE(p.Text("Edit4"), QStringLiteral("0"));
  QCOMPARE(p.Text("ImgLabel"), QStringLiteral("css/style.css"));
}

void MediaViewerTest::sizeTextOfOneHundredKB() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  // 100 * 1024 = 102400 bytes, which ViewerSizeText gives as "100KB".
  Write(site + QStringLiteral("/data.js"), QByteArray(100 * 1024, 'x'));
  Write(site + QStringLiteral("/page.html"), Page("<script src=\"data.js\"></script>"));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("data.js"));
  p.Cmd("SelPathView")->trigger();
  QCOMPARE(p.Text("SizeLabel"), QStringLiteral("100KB"));
}

void MediaViewerTest::missingAndBrokenFiles() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Write(site + QStringLiteral("/good.css"), "p {}\n");
  Write(site + QStringLiteral("/broken.png"), "not a picture");
  Write(site + QStringLiteral("/page.html"),
        Page("<img src=\"none.png\"><img src=\"broken.png\"><link href=\"good.css\">"));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("good.css"));
  p.Cmd("SelPathView")->trigger();
  // good.css is shown first, so the failures below can be checked against a state that must stay
  // unchanged.
  QCOMPARE(p.Shown(), site + QStringLiteral("/good.css"));
  // A path that names no file is told; the viewer keeps what it showed.
  p.form->ActiveEditor()->Select(int(p.form->ActiveEditor()->Text().find("none.png")), 8);
  p.Cmd("SelPathView")->trigger();
  // Exactly one message: the absolute path followed by the not-found text.
  QCOMPARE(p.fx.prompt->messages,
           QStringList{site + QString::fromUtf8("/none.pngは見つかりません")});
  QCOMPARE(p.Shown(), site + QStringLiteral("/good.css"));
  // A picture that cannot be decoded: told, nothing else changes.
  p.form->ActiveEditor()->Select(int(p.form->ActiveEditor()->Text().find("broken.png")), 10);
  p.Cmd("SelPathView")->trigger();
  QCOMPARE(p.fx.prompt->messages.size(), 2);
  // The second message names the undecodable file.
  QVERIFY(p.fx.prompt->messages.last().contains(site + QStringLiteral("/broken.png")));
  QCOMPARE(p.Shown(), site + QStringLiteral("/good.css"));
  QCOMPARE(p.Text("ImgLabel"), QStringLiteral("good.css"));
  // A folder is no file either.
  QVERIFY(QDir().mkpath(site + QStringLiteral("/dir.png")));
  Write(site + QStringLiteral("/page2.html"), Page("dir.png"));
  p.OpenAndSelect(site + QStringLiteral("/page2.html"), QStringLiteral("dir.png"));
  p.Cmd("SelPathView")->trigger();
  // A folder gets the same not-found message as a missing file.
  QCOMPARE(p.fx.prompt->messages.last(), site + QString::fromUtf8("/dir.pngは見つかりません"));
}

void MediaViewerTest::editorMenuEntryFollowsTheSelection() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  // a.png is never written, so enabling the entry depends on the selected text, not on whether the
  // file exists.
  Write(site + QStringLiteral("/page.html"), Page("<img src=\"a.png\"> text"));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("text"));
  auto* menu = Child<QMenu>(p.form, "EditorPopup");
  QVERIFY(ItemTexts(menu).endsWith(
      QString::fromUtf8("|-|メディアビュアーに表示|ビュアーウィンドウを作成")));
  QAction* entry = p.Cmd("SelPathView");
  // The entry's state is refreshed when the menu pops up, so it is checked after popup() each
  // time.
  menu->popup(QPoint(10, 10));
  QVERIFY(!entry->isEnabled());
  menu->hide();
  p.form->ActiveEditor()->Select(int(p.form->ActiveEditor()->Text().find("a.png")), 5);
  menu->popup(QPoint(10, 10));
  QVERIFY(entry->isEnabled());
  menu->hide();
}

// A double-click in the file list shows pictures, scripts and style sheets.
void MediaViewerTest::fileListHandsFilesOver() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Picture(site + QStringLiteral("/logo.png"), 20, 10, "PNG");
  auto* list = p.form->findChild<TFileList*>();
  list->FolderBox()->setText(site);
  // QTRY_VERIFY keeps processing events until the build flag clears and the single file appears,
  // since the list may be filled after Button3Click returns.
  list->Button3Click();
  QTRY_VERIFY(!AppFlag().FileListBuilding && list->ListView()->topLevelItemCount() == 1);
  list->ListView()->setCurrentItem(list->ListView()->topLevelItem(0));
  // With no document: the path alone, no relative path.
  list->FileListViewDblClick();
  QVERIFY(p.fx.prompt->messages.isEmpty());
  QCOMPARE(p.Shown(), site + QStringLiteral("/logo.png"));
  // With no document there is no relative path, so ImgLabel is empty and Button5 stays disabled.
  QCOMPARE(p.Text("ImgLabel"), QString());
  QCOMPARE(p.Text("Edit3"), QStringLiteral("20"));
  QVERIFY(!Child<QPushButton>(p.viewer, "Button5")->isEnabled());
  QVERIFY(AppFlag().MediaViewerPath.isEmpty());
  // With a document: relative to its folder.
  Write(p.fx.Path(QStringLiteral("page.html")), Page("x"));
  QVERIFY(p.form->FileOpenProc(p.fx.Path(QStringLiteral("page.html"))));
  list->FolderBox()->setText(site);
  // The list is rebuilt and the file selected again, exactly as before the document was opened.
  list->Button3Click();
  QTRY_VERIFY(!AppFlag().FileListBuilding && list->ListView()->topLevelItemCount() == 1);
  list->ListView()->setCurrentItem(list->ListView()->topLevelItem(0));
  list->FileListViewDblClick();
  QCOMPARE(p.Text("ImgLabel"), QStringLiteral("site/logo.png"));
  QVERIFY(Child<QPushButton>(p.viewer, "Button5")->isEnabled());
}

void MediaViewerTest::buttonsOpenViewerAndDocument() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Write(site + QStringLiteral("/other.html"), Page("<p>別のページ</p>"));
  Write(site + QStringLiteral("/page.html"), Page("<a href=\"other.html\">"));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("other.html"));
  p.Cmd("SelPathView")->trigger();
  // For a page, Button6 is enabled; clicking it opens the file as a second document and makes it
  // the current one.
  auto* edit = Child<QPushButton>(p.viewer, "Button6");
  QVERIFY(edit->isEnabled());
  edit->click();
  QCOMPARE(p.form->DocCount(), 2);
  QCOMPARE(p.form->Host().CurrentDocument()->FileName, site + QStringLiteral("/other.html"));
  // The full view opens a viewer window on the file shown.
  Child<QPushButton>(p.viewer, "Button5")->click();
  // Exactly one viewer window exists under the form, showing the file from the media viewer.
  const auto windows = p.form->findChildren<TzorvetViewer*>();
  QCOMPARE(windows.size(), 1);
  QCOMPARE(windows.first()->Path(), site + QStringLiteral("/other.html"));
  QVERIFY(windows.first()->isVisible());
}

void MediaViewerTest::viewerWindowShowsPictureOrColouredSource() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  Picture(site + QStringLiteral("/big.png"), 300, 200, "PNG");
  Write(site + QStringLiteral("/inner.html"), Page("<p class=\"x\">中身</p>"));
  Write(site + QStringLiteral("/page.html"), Page("big.png inner.html"));
  // An empty window with nothing selected.
  QVERIFY(p.form->FileOpenProc(site + QStringLiteral("/page.html")));
  // With nothing selected, ViewerOpen opens a window with no file.
  p.Cmd("ViewerOpen")->trigger();
  auto windows = p.form->findChildren<TzorvetViewer*>();
  QCOMPARE(windows.size(), 1);
  TzorvetViewer* empty = windows.first();
  QCOMPARE(empty->windowTitle(), QString::fromUtf8("ビュアウィンドウ"));
  // An empty window has a client area of 400 x 240.
  QCOMPARE(empty->centralWidget()->size(), QSize(400, 240));
  QVERIFY(empty->windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(ItemTexts(empty->menuBar()->actions().first()->menu()),
           QString::fromUtf8("開く(&O)|-|閉じる(&C)"));
  // A picture: the window takes its size.
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("big.png"));
  p.Cmd("ViewerOpen")->trigger();
  TzorvetViewer* pic = nullptr;
  for (TzorvetViewer* v : p.form->findChildren<TzorvetViewer*>())
    if (v->Path().endsWith(QStringLiteral("big.png"))) pic = v;
  QVERIFY(pic);
  QCOMPARE(pic->windowTitle(), site + QStringLiteral("/big.png"));
  // QTRY because the resize to the picture's size may only settle after events are processed.
  QTRY_COMPARE(pic->centralWidget()->size(), QSize(300, 200));
  QVERIFY(pic->ImageView()->isVisible());
  // The QPointer turns null only when the window is deleted, so closing has to destroy the window,
  // not just hide it.
  QPointer<TzorvetViewer> picGone = pic;
  pic->activateWindow();
  // The key press needs the window to be active before it is sent.
  QVERIFY(QTest::qWaitForWindowActive(pic));
  QTest::keyClick(pic, Qt::Key_Escape);  // Escape closes a viewer window
  QTRY_VERIFY(!picGone);
  // A page: its source, coloured.
  empty->ShowFile(site + QStringLiteral("/inner.html"));
  QVERIFY(empty->SourceView()->isVisible());
  QCOMPARE(empty->SourceView()->Text(),
           enc::EncodeSjis(QString::fromUtf8("<html><body><p class=\"x\">中身</p></body></html>\n")));
  // Offset 1 is the 'h' of "html" just after '<', which takes the element colour, with red, green
  // and blue read from the low three bytes of ElementColor.
  QCOMPARE(empty->SourceView()->FormatAt(1).Color,
           QColor(int(AppFlag().ElementColor & 0xFF), int((AppFlag().ElementColor >> 8) & 0xFF),
                  int((AppFlag().ElementColor >> 16) & 0xFF)));
  // "開く(&O)" asks for any file; "閉じる(&C)" closes.
  p.fx.prompt->fileNames = {site + QStringLiteral("/big.png")};
  // O1Click takes the queued file name and shows that picture in the same window.
  empty->O1Click();
  QCOMPARE(empty->Path(), site + QStringLiteral("/big.png"));
  QPointer<TzorvetViewer> gone = empty;
  // C1Click closes the window and deletes it.
  empty->C1Click();
  QTRY_VERIFY(!gone);
}

void MediaViewerTest::largeTextIsCutWithANote() {
  TProgram p;
  const QString site = p.fx.Path(QStringLiteral("site"));
  QByteArray big;
  while (big.size() <= 10 * 1024 * 1024) big += "0123456789abcdef0123456789abcdef0123456789\n";
  Write(site + QStringLiteral("/big.js"), big);
  Write(site + QStringLiteral("/page.html"), Page("big.js"));
  p.OpenAndSelect(site + QStringLiteral("/page.html"), QStringLiteral("big.js"));
  p.Cmd("SelPathView")->trigger();
  const QString shown = Child<QPlainTextEdit>(p.viewer, "TxtView")->toPlainText();
  // The content is ASCII, so comparing characters with bytes is fair; the text shown is shorter
  // than the file.
  QVERIFY(shown.size() < big.size());
  QVERIFY(shown.endsWith(QString::fromUtf8("だけを表示しています）")));
  QCOMPARE(p.Text("SizeLabel"), preview::ViewerSizeText(big.size()));
  // The size label reports the full file, not the cut text: 10485761 to 10485803 bytes is 10240.00
  // to 10240.04 KB, so the text starts with "10240.".
  QVERIFY(p.Text("SizeLabel").startsWith(QStringLiteral("10240.")));
}

// The left pane is wide enough for its three tabs in the Japanese faces.
void MediaViewerTest::paneTabsAreWhole() {
  TProgram p;
  QTabBar* tabs = Child<QTabWidget>(p.form, "PageControl2")->tabBar();
  QCOMPARE(tabs->count(), 3);
  QCOMPARE(tabs->tabText(0), QString::fromUtf8("メディアビュアー"));
  for (int i = 0; i < tabs->count(); ++i) {
    // Each tab is made current in turn, and its rectangle must lie fully inside the bar, from 0 to
    // width() - 1.
    tabs->setCurrentIndex(i);
    QVERIFY2(tabs->tabRect(i).left() >= 0 && tabs->tabRect(i).right() < tabs->width(),
             qPrintable(tabs->tabText(i)));
  }
}

QTEST_MAIN(MediaViewerTest)
#include "MediaViewerTest.moc"
