// The image dialog through the program's wiring: pictures made here with
// QImage (PNG, JPEG) or by hand (GIF), chosen through the scripted file
// chooser, the fields they fill and the tag that reaches the page.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "app/Wiring.h"
#include "assist/ImgTag.h"
#include "assist/Insert_Img.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// No CR LF folding is needed here, because the markup in these tests has no line breaks.
std::string S(const QString& text) {
  return enc::EncodeSjis(text);
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A picture of `size` in `format`, padded with zeros to `bytes` when given
// (decoders stop at the picture's end).
QString MakePicture(const QString& path, QSize size, const char* format, qint64 bytes = 0) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  if (!image.save(path, format)) qFatal("cannot write %s", qPrintable(path));
  if (bytes > 0) {
    QFile f(path);
    if (!f.open(QIODevice::Append) || f.size() > bytes) qFatal("cannot pad %s", qPrintable(path));
    // For example, bytes 1024 gives a file of exactly 1024 bytes, which is shown as "1 KB".
    f.write(QByteArray(int(bytes - f.size()), '\0'));
  }
  return path;
}

// A one-pixel GIF whose screen says 320 x 240 (bytes 6-9: 40 01 F0 00).
QByteArray Gif320x240() {
  // The frame is 1 x 1 while the screen is larger, so the test can tell which size the dialog
  // reads.
  return QByteArray::fromHex(
      "474946383961"          // GIF89a
      "4001f000"              // logical screen 320 x 240
      "800000"                // global colour table of 2, background 0
      "000000ffffff"          // black, white
      "2c000000000100010000"  // image 1 x 1 at 0, 0
      "02024401003b");        // LZW data, trailer
}

// Unlike the map and link tests, this one does not touch the anchor list, because the image dialog
// does not read it.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;  // showing the window opens no document of its own
    // The page goes in site/doc and other pictures go in site/img/写真, so relative paths have to
    // climb one level.
    QDir(fx.dir.path()).mkpath(QStringLiteral("site/doc"));
    QDir(fx.dir.path()).mkpath(U("site/img/写真"));
  }
  // Returns the absolute path of rel under the fixture's site folder.
  QString Site(const char* rel) const { return fx.Path(U("site/") + U(rel)); }
  void OpenPage() {
    const QString page =
        fx.WriteFile(QStringLiteral("site/doc/index.html"), Bytes(S(U("<p>[]</p>"))));
    QVERIFY(form->FileOpenProc(page));
    ed = form->ActiveEditor();
    // Position 4 is just after "<p>[", so the tag lands between the brackets.
    ed->SetSelStart(4);
  }
  // Runs Insert_Img; `drive` works the dialog and returns its result.
  void Insert(const std::function<void(TImgSetting*)>& drive) {
    fx.prompt->onExec = [drive](QDialog* d) {
      auto* dialog = qobject_cast<TImgSetting*>(d);
      // Any other dialog is unexpected here, so the run stops.
      if (!dialog) qFatal("not the image dialog");
      drive(dialog);
      return d->result();
    };
    QAction* a = form->Commands().Action(QStringLiteral("Insert_Img"));
    QVERIFY(a->isEnabled());
    a->trigger();
    fx.prompt->onExec = nullptr;
  }
};

template <class T>
T* F(QWidget* dialog, const char* name) {
  return Child<T>(dialog, name);
}

}  // namespace

class ImgSettingTest : public QObject {
  Q_OBJECT
 private slots:
  void savedPageSameFolder();
  void savedPageOtherFolderWithBorder();
  void gifSizeFromItsHeader();
  void unsavedPageKeepsSrc();
  void undecodablePictureKeepsTheFields();
  void cancelInsertsNothing();
  void dialogLayout();
};

void ImgSettingTest::savedPageSameFolder() {
  TProgram p;
  p.OpenPage();
  // Padding to 1024 bytes makes the size read exactly 1 KB.
  const QString png = MakePicture(p.Site("doc/a.png"), QSize(32, 16), "PNG", 1024);
  p.fx.prompt->fileNames = {png};
  p.Insert([&](TImgSetting* d) {
    QCOMPARE(d->windowTitle(), U("画像の挿入"));
    // The border value stays disabled until CheckBox1 is checked.
    QVERIFY(!F<QSpinBox>(d, "SpinEdit3")->isEnabled());
    F<QPushButton>(d, "Button1")->click();
    // Edit1 keeps the full path, Edit2 gets src relative to the page (here the same folder), and
    // Edit3 gets the file name and size as alt.
    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), png);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 32);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 16);
    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("a.png"));
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), U("a.png サイズ：1 KB"));
    QVERIFY(!F<QLabel>(d, "Image1")->pixmap().isNull());
    F<QPushButton>(d, "Button2")->click();
  });
  // Attributes are written as src, alt, width, height.
  QCOMPARE(
      p.ed->Text(),
      S(U("<p>[<img src=\"a.png\" alt=\"a.png サイズ：1 KB\" width=\"32\" height=\"16\">]</p>")));
  QVERIFY(p.fx.prompt->messages.isEmpty());
  // One undo step.
  p.form->Commands().Action(QStringLiteral("EditUndo"))->trigger();
  QCOMPARE(p.ed->Text(), S(U("<p>[]</p>")));
}

void ImgSettingTest::savedPageOtherFolderWithBorder() {
  TProgram p;
  p.OpenPage();
  // An upper-case .JPG is read as well, and the relative path climbs out of doc into img/写真.
  const QString jpg = MakePicture(p.Site("img/写真/夏.JPG"), QSize(40, 30), "JPEG");
  p.fx.prompt->fileNames = {jpg};
  p.Insert([&](TImgSetting* d) {
    F<QPushButton>(d, "Button1")->click();
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 40);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 30);
    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), U("../img/写真/夏.JPG"));
    F<QCheckBox>(d, "CheckBox1")->setChecked(true);
    QVERIFY(F<QSpinBox>(d, "SpinEdit3")->isEnabled());
    F<QLineEdit>(d, "Edit3")->setText(U("夏の写真"));
    F<QPushButton>(d, "Button2")->click();
  });
  // Checking CheckBox1 adds border after the sizes.
  QCOMPARE(p.ed->Text(), S(U("<p>[<img src=\"../img/写真/夏.JPG\" alt=\"夏の写真\" width=\"40\" "
                             "height=\"30\" border=\"0\">]</p>")));
}

void ImgSettingTest::gifSizeFromItsHeader() {
  TProgram p;
  p.OpenPage();
  const QString gif = p.fx.WriteFile(QStringLiteral("site/img/anim.gif"), Gif320x240());
  p.fx.prompt->fileNames = {gif};
  p.Insert([&](TImgSetting* d) {
    F<QPushButton>(d, "Button1")->click();
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 320);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 240);
    // A GIF is shown as a QMovie on the label, not as a pixmap.
    QVERIFY(F<QLabel>(d, "Image1")->movie());  // played, not a still
    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("../img/anim.gif"));
    F<QPushButton>(d, "Button2")->click();
  });
  QVERIFY(p.ed->Text().find("width=\"320\" height=\"240\">") != std::string::npos);
  // A GIF with another signature, or too short, gives 0 x 0.
  const QString bad = p.fx.WriteFile(QStringLiteral("site/img/bad.gif"),
                                     QByteArray("GIF90a\x40\x01\xF0\x00xx", 12));
  p.fx.prompt->fileNames = {bad};
  p.Insert([&](TImgSetting* d) {
    F<QPushButton>(d, "Button1")->click();
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 0);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 0);
    d->reject();
  });
}

void ImgSettingTest::unsavedPageKeepsSrc() {
  TProgram p;
  p.form->FileCreate1Execute();
  // The new document starts empty, so the inserted tag is its whole text.
  p.ed = p.form->ActiveEditor();
  const QString png = MakePicture(p.Site("img/b.png"), QSize(8, 8), "PNG", 12642);
  p.fx.prompt->fileNames = {png};
  p.Insert([&](TImgSetting* d) {
    // A src typed beforehand must survive the chooser when no relative path can be made.
    F<QLineEdit>(d, "Edit2")->setText(QStringLiteral("typed.png"));
    F<QPushButton>(d, "Button1")->click();
    QCOMPARE(p.fx.prompt->messages,
             QStringList{U("ファイルを一度保存しないと画像の相対パスを取得できません。")});
    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("typed.png"));
    // Without a relative path, the alt carries only the size. 12642 / 1024 = 12.345..., shown as
    // 12.34, so the value is cut to two decimals, not rounded.
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), U("サイズ：12.34 KB"));
    F<QPushButton>(d, "Button2")->click();
  });
  QCOMPARE(p.ed->Text(),
           S(U("<img src=\"typed.png\" alt=\"サイズ：12.34 KB\" width=\"8\" height=\"8\">")));
}

void ImgSettingTest::undecodablePictureKeepsTheFields() {
  TProgram p;
  p.OpenPage();
  const QString png = MakePicture(p.Site("doc/ok.png"), QSize(5, 6), "PNG");
  const QString broken = p.fx.WriteFile(QStringLiteral("site/doc/broken.jpg"), "not a picture");
  p.fx.prompt->fileNames = {png, broken};
  p.Insert([&](TImgSetting* d) {
    F<QPushButton>(d, "Button1")->click();
    // The alt text from the good picture is kept for comparison after the broken one.
    const QString alt = F<QLineEdit>(d, "Edit3")->text();
    F<QPushButton>(d, "Button1")->click();
    // Only Edit1 takes the broken file's path; the size, src and alt fields still hold ok.png's
    // values.
    QCOMPARE(p.fx.prompt->messages.size(), 1);  // the decoder's complaint
    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), broken);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 5);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 6);
    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("ok.png"));
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), alt);
    d->reject();
  });
  QCOMPARE(p.ed->Text(), S(U("<p>[]</p>")));
}

void ImgSettingTest::cancelInsertsNothing() {
  TProgram p;
  p.OpenPage();
  // An empty name stands for a chooser that was cancelled.
  p.fx.prompt->fileNames = {QString()};  // the chooser cancelled
  p.Insert([&](TImgSetting* d) {
    F<QPushButton>(d, "Button1")->click();
    QVERIFY(F<QLineEdit>(d, "Edit1")->text().isEmpty());
    // Button3 closes the dialog without inserting.
    F<QPushButton>(d, "Button3")->click();
  });
  QCOMPARE(p.ed->Text(), S(U("<p>[]</p>")));
  // No document, no dialog.
  QVERIFY(p.form->FileClose1Execute());
  QVERIFY(!p.form->Commands().Action(QStringLiteral("Insert_Img"))->isEnabled());
}

void ImgSettingTest::dialogLayout() {
  TProgram p;
  p.OpenPage();
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  p.Insert([&](TImgSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QVERIFY(d->width() >= 376 && d->height() >= 398);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(d->minimumSize(), d->maximumSize());  // fixed
    QCOMPARE(QApplication::focusWidget(), F<QPushButton>(d, "Button1"));
    // Tab walks the fields in reading order.
    QStringList order;
    QWidget* w = F<QPushButton>(d, "Button1");
    // Each step moves to the next widget Tab would reach, skipping those without Tab focus,
    // disabled or hidden ones (so SpinEdit3 is left out while unchecked) and Qt's internal "qt_"
    // children. The ninth entry proves the chain wraps back to Button1.
    for (int i = 0; i < 9; ++i) {
      order << w->objectName();
      w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible() ||
             w->objectName().startsWith(QLatin1String("qt_")))
        w = w->nextInFocusChain();
    }
    QCOMPARE(order.join(u','), QStringLiteral("Button1,SpinEdit1,SpinEdit2,Edit2,Edit3,CheckBox1,"
                                              "Button2,Button3,Button1"));
    // Escape closes without inserting.
    QTest::keyClick(F<QLineEdit>(d, "Edit3"), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
  });
  QCOMPARE(p.ed->Text(), S(U("<p>[]</p>")));
  // Enter in a field inserts ("入力(&P)" is the default button).
  p.Insert([&](TImgSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QLineEdit* src = F<QLineEdit>(d, "Edit2");
    src->setFocus();
    QTRY_VERIFY(src->hasFocus());
    // Return goes to the default button, so this must be Button2.
    QVERIFY(F<QPushButton>(d, "Button2")->isDefault());
    src->setText(QStringLiteral("x.png"));
    QTest::keyClick(src, Qt::Key_Return);
    QTRY_VERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
  });
  // With no picture chosen, alt is empty and both sizes are 0.
  QCOMPARE(p.ed->Text(), S(U("<p>[<img src=\"x.png\" alt=\"\" width=\"0\" height=\"0\">]</p>")));
}

QTEST_MAIN(ImgSettingTest)
#include "ImgSettingTest.moc"
