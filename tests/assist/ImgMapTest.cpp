// The image map editor through the program's wiring: the default map name,
// the picture choice, drawing with the mouse, the area list and fields,
// the preview, the clipboard and the insertion.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "app/Wiring.h"
#include "assist/Insert_ImgMap.h"
#include "check/GCheckCore.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// The editor's bytes of `text`, whose CR LF are line breaks.
std::string S(QString text) {
  // Markup in these tests is written with CR LF, but the editor keeps bare line feeds, so each
  // pair is folded before encoding: "a\r\nb" becomes the bytes of "a\nb".
  return enc::EncodeSjis(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString U(const char* utf8) {
  // Every literal here is UTF-8 source, and fromUtf8 keeps its Japanese text intact.
  return QString::fromUtf8(utf8);
}

template <class T>
T* F(QWidget* w, const char* name) {
  // Shorthand for each widget lookup below: it finds the dialog's child of type T by object name
  // through the fixture's Child helper.
  return Child<T>(w, name);
}

QString MakePicture(const QString& path, QSize size, const char* format) {
  // A solid fill is enough because the dialog only reads the picture's size, and that size is what
  // the tests check.
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(200, 220, 180));
  // qFatal ends the whole run, since every later check depends on this file existing.
  if (!image.save(path, format)) qFatal("cannot write %s", qPrintable(path));
  return path;
}

// Each test builds one of these: a main window with its parts attached and a scripted prompt in
// fx.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
    // The default map name is chosen against the anchor names held here. Clearing them in both the
    // constructor and the destructor keeps one test's names out of the next.
    check::AnchorInfo = {};
    // The page is written to site, so a picture in this folder gets the relative path "画像/...".
    QDir(fx.dir.path()).mkpath(U("site/画像"));
  }
  ~TProgram() { check::AnchorInfo = {}; }
  void OpenPage() {
    const QString page = fx.WriteFile(U("site/案内.html"), Bytes(S(U("<p>[]</p>"))));
    QVERIFY(form->FileOpenProc(page));
    ed = form->ActiveEditor();
    // Position 4 is just after "<p>[", so anything inserted lands between the brackets, where the
    // checks can find it.
    ed->SetSelStart(4);
  }
  // The fixture's onExec hook runs in place of the dialog's modal loop. drive works the map
  // dialog, and the hook hands back whatever result the dialog ended with, as exec would.
  void Insert(const std::function<void(TImgMapSetting*)>& drive) {
    fx.prompt->onExec = [drive](QDialog* d) {
      auto* dialog = qobject_cast<TImgMapSetting*>(d);
      // Any other dialog opened from inside, such as the CSS editor behind the style button, is
      // rejected at once.
      if (!dialog) {
        d->reject();  // the CSS editor, cancelled
        return d->result();
      }
      drive(dialog);
      return d->result();
    };
    QAction* a = form->Commands().Action(QStringLiteral("Insert_ImgMap"));
    // A failing QVERIFY here returns only from this helper, but the test is still recorded as
    // failed.
    QVERIFY(a->isEnabled());
    a->trigger();
    // The hook is cleared so a later dialog is not routed into this drive.
    fx.prompt->onExec = nullptr;
  }
};

// The preview's text, its line breaks CR LF as in the markup.
QString Preview(QWidget* d) {
  // A lone "\n" from the preview becomes "\r\n", so an expected "</map>\r\n" matches the stored
  // "</map>\n".
  return enc::DecodeSjis(F<TRichEditVx>(d, "RichEditVx1")->Text())
      .replace(u'\n', QStringLiteral("\r\n"));
}

// These are the captions in the list's own order, which after a delete can differ from the order
// in the markup.
QStringList ListRows(QWidget* d) {
  QStringList out;
  auto* list = F<QListWidget>(d, "ListView1");
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// The mouse is pressed at from, moved once to to and released there, so the shape spans from the
// first corner to the second.
void Drag(QWidget* canvas, QPoint from, QPoint to) {
  QTest::mousePress(canvas, Qt::LeftButton, {}, from);
  QTest::mouseMove(canvas, to);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

}  // namespace

class ImgMapTest : public QObject {
  Q_OBJECT
 private slots:
  void openingAndEmptyMarkup();
  void pictureChoice();
  void drawingAndAreas();
  void clipboardAndInsert();
  void keys();
};

void ImgMapTest::openingAndEmptyMarkup() {
  TProgram p;
  p.OpenPage();
  // Names are separated by CR. Since NewMap1 is already taken, the dialog has to offer NewMap2.
  check::AnchorInfo.AnchorNames = "NewMap1\r";
  p.Insert([&](TImgMapSetting* d) {
    QCOMPARE(d->windowTitle(), U("イメージマップの設定"));
    QCOMPARE(F<QLineEdit>(d, "MapnameEdit")->text(), QStringLiteral("NewMap2"));
    // With no picture and no areas, the map is empty and src is empty.
    QCOMPARE(Preview(d), QStringLiteral("<map name=\"NewMap2\">\r\n</map>\r\n"
                                        "<img src=\"\" usemap=\"#NewMap2\">"));
    QVERIFY(!F<QToolButton>(d, "DrawRect")->isChecked());
    QVERIFY(!F<QToolButton>(d, "DrawCircle")->isChecked());
    QVERIFY(!F<QSpinBox>(d, "SpinEdit3")->isEnabled());
    // Every field refreshes the preview.
    F<QSpinBox>(d, "SpinEdit1")->setValue(100);
    F<QLineEdit>(d, "ImgAlt")->setText(U("案内図"));
    F<QCheckBox>(d, "CheckBox1")->setChecked(true);
    F<QLineEdit>(d, "Edit3")->setText(QStringLiteral("index.html"));
    F<QLineEdit>(d, "StyleEdit")->setText(QStringLiteral("float: left;"));
    // With no picture, height stays 0. The checked box writes border="0", and the link in Edit3
    // becomes the only area line, of shape default.
    QCOMPARE(Preview(d), U("<map name=\"NewMap2\">\r\n<area shape=\"default\" href=\"index.html\">\r\n"
                           "</map>\r\n<img src=\"\" usemap=\"#NewMap2\" width=\"100\" height=\"0\" "
                           "alt=\"案内図\" border=\"0\" style=\"float: left;\">"));
    // "編集(&E)" takes what the CSS editor gives: nothing when cancelled.
    F<QPushButton>(d, "Button8")->click();
    QCOMPARE(F<QLineEdit>(d, "StyleEdit")->text(), QString());
    // Button7 ends the dialog without inserting, so the page keeps its empty brackets.
    F<QPushButton>(d, "Button7")->click();
  });
  QCOMPARE(p.ed->Text(), std::string("<p>[]</p>"));
}

void ImgMapTest::pictureChoice() {
  TProgram p;
  p.OpenPage();
  // At 200 x 100 the picture is large enough for its size fields to be told apart from the GIF's.
  const QString png = MakePicture(p.fx.Path(U("site/画像/地図.png")), QSize(200, 100), "PNG");
  // A 1 x 1 GIF.
  const QString gif = p.fx.WriteFile(
      U("site/画像/a.gif"),
      QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00"
                 "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                 43));
  // The length is given explicitly because the GIF literal holds zero bytes, which would otherwise
  // cut it short.
  const QString page = p.fx.WriteFile(U("site/画像/地図.html"), "<p></p>");
  // Each chooser the dialog opens takes the next name from this list. Button2 takes png,
  // ToolButton1 takes gif, the second Button2 takes the empty name (a cancelled chooser), and
  // Button4 takes page.
  p.fx.prompt->fileNames = {png, gif, QString(), page};
  p.Insert([&](TImgMapSetting* d) {
    F<QPushButton>(d, "Button2")->click();
    // The path is relative to the saved page in site, not absolute.
    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), U("画像/地図.png"));
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 200);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 100);
    // The drawing canvas is resized to the picture, so drawn coordinates are picture pixels.
    QCOMPARE(F<QWidget>(d, "GlassImage")->size(), QSize(200, 100));
    F<QSpinBox>(d, "SpinEdit1")->setValue(7);
    F<QToolButton>(d, "ToolButton1")->click();  // a GIF is a picture too
    QCOMPARE(p.fx.prompt->messages, QStringList{});
    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), U("画像/a.gif"));
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 1);  // the picture's size again
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 1);
    F<QSpinBox>(d, "SpinEdit2")->setValue(9);
    F<QPushButton>(d, "Button2")->click();  // cancelled: the sizes all the same
    QCOMPARE(F<QSpinBox>(d, "SpinEdit2")->value(), 1);
    // Button4 puts a chosen page, made relative the same way, into the link field.
    F<QPushButton>(d, "Button4")->click();
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), U("画像/地図.html"));
    d->reject();
  });
  // An unsaved page: the image file field stays.
  p.form->FileCreate1Execute();
  p.fx.prompt->messages.clear();
  p.fx.prompt->fileNames = {png, page};
  p.Insert([&](TImgMapSetting* d) {
    F<QPushButton>(d, "Button2")->click();
    // Without a saved page there is no relative path, yet the picture's size is still read.
    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), QString());
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->value(), 200);
    F<QPushButton>(d, "Button4")->click();
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), QString());
    // One message per chooser: the first from Button2 and the second from Button4.
    QCOMPARE(p.fx.prompt->messages,
             (QStringList{U("ファイルを一度保存しないと画像の相対パスを取得できません。"),
                          U("ファイルを一度保存しないと相対パスを取得できません。")}));
    d->reject();
  });
}

void ImgMapTest::drawingAndAreas() {
  TProgram p;
  p.OpenPage();
  const QString png = MakePicture(p.fx.Path(U("site/画像/地図.png")), QSize(200, 100), "PNG");
  p.fx.prompt->fileNames = {png};
  p.Insert([&](TImgMapSetting* d) {
    F<QPushButton>(d, "Button2")->click();
    QWidget* canvas = F<QWidget>(d, "GlassImage");
    Drag(canvas, {10, 10}, {30, 30});  // no tool chosen: nothing
    QCOMPARE(ListRows(d), QStringList());
    // Even with no tool chosen, the label follows the pointer to its last position.
    QCOMPARE(F<QLabel>(d, "Label8")->text(), QStringLiteral("X:30   Y:30"));
    F<QToolButton>(d, "DrawRect")->click();
    // A is dragged from bottom right to top left, and its coords come out with the smaller corner
    // first: 10,20,50,40.
    Drag(canvas, {50, 40}, {10, 20});                      // A
    F<QToolButton>(d, "DrawCircle")->click();
    QVERIFY(!F<QToolButton>(d, "DrawRect")->isChecked());  // one tool at a time
    // The expected circle matches the box clamped to the 200 x 100 picture, 150,50 to 200,100:
    // centre 175,75, and 25, half of its 50-pixel side.
    Drag(canvas, {150, 50}, {260, 130});                   // B, past the edges
    F<QToolButton>(d, "DrawRect")->click();
    Drag(canvas, {1, 1}, {5, 5});                          // C
    // New areas are named Area, Area2, Area3 in the order they are drawn.
    QCOMPARE(ListRows(d), (QStringList{"Area", "Area2", "Area3"}));
    const QString areas = QStringLiteral(
        "<area shape=\"rect\" coords=\"10,20,50,40\">\r\n"
        "<area shape=\"circle\" coords=\"175,75,25\">\r\n"
        "<area shape=\"rect\" coords=\"1,1,5,5\">\r\n");
    // NewMap1 is offered here because the anchor list starts empty. The areas are written in
    // drawing order.
    QCOMPARE(Preview(d), QStringLiteral("<map name=\"NewMap1\">\r\n") + areas +
                             U("</map>\r\n<img src=\"画像/地図.png\" usemap=\"#NewMap1\" "
                               "width=\"200\" height=\"100\">"));
    // Typing with no area chosen changes nothing.
    F<QLineEdit>(d, "HrefEdit")->setText(QStringLiteral("x.html"));
    QVERIFY(Preview(d).contains(areas));
    // Choosing B shows its (empty) fields; typing stores into it.
    auto* list = F<QListWidget>(d, "ListView1");
    // Row 1 is B, the circle.
    list->setCurrentRow(1);
    QCOMPARE(F<QLineEdit>(d, "HrefEdit")->text(), QString());
    F<QLineEdit>(d, "HrefEdit")->setText(U("北口.html"));
    F<QComboBox>(d, "TargetEdit")->setCurrentText(QStringLiteral("_blank"));
    F<QLineEdit>(d, "AltEdit")->setText(U("北口"));
    F<QLineEdit>(d, "TitleEdit")->setText(U("北口の案内"));
    // The area's attributes are written in this order: href, target, alt, title.
    QVERIFY(Preview(d).contains(U("<area shape=\"circle\" coords=\"175,75,25\" href=\"北口.html\" "
                                  "target=\"_blank\" alt=\"北口\" title=\"北口の案内\">")));
    // Each area keeps its own fields, and choosing a row reloads them.
    list->setCurrentRow(0);
    QCOMPARE(F<QLineEdit>(d, "AltEdit")->text(), QString());
    list->setCurrentRow(1);
    QCOMPARE(F<QLineEdit>(d, "AltEdit")->text(), U("北口"));
    // A name edited in the list changes only the list.
    const QString before = Preview(d);
    list->item(1)->setText(U("北口"));
    QCOMPARE(Preview(d), before);
    // Deleting A and drawing D: D takes A's slot, listed last, written first.
    list->setCurrentRow(0);
    F<QPushButton>(d, "Button1")->click();
    QCOMPARE(ListRows(d), (QStringList{U("北口"), "Area3"}));
    // Right after the delete, no area is selected.
    QCOMPARE(d->Map().Selected(), -1);
    Drag(canvas, {60, 60}, {70, 70});
    // D is named Area, the name A had.
    QCOMPARE(ListRows(d), (QStringList{U("北口"), "Area3", "Area"}));
    QVERIFY(Preview(d).startsWith(QStringLiteral("<map name=\"NewMap1\">\r\n"
                                                 "<area shape=\"rect\" coords=\"60,60,70,70\">\r\n"
                                                 "<area shape=\"circle\"")));
    // Button3 removes every area at once.
    F<QPushButton>(d, "Button3")->click();  // all
    QCOMPARE(ListRows(d), QStringList());
    QVERIFY(!Preview(d).contains(QStringLiteral("<area")));
    d->reject();
  });
}

void ImgMapTest::clipboardAndInsert() {
  TProgram p;
  p.OpenPage();
  p.Insert([&](TImgMapSetting* d) {
    F<QToolButton>(d, "DrawRect")->click();
    // An area can be drawn even when no picture has been chosen.
    Drag(F<QWidget>(d, "GlassImage"), {1, 2}, {3, 4});
    F<QLineEdit>(d, "ImgTitle")->setText(U("駅前"));
    F<QPushButton>(d, "Button9")->click();
    // The clipboard receives the preview's text as stored, with bare line feeds.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             enc::DecodeSjis(F<TRichEditVx>(d, "RichEditVx1")->Text()));
    QVERIFY(!F<TRichEditVx>(d, "RichEditVx1")->textCursor().hasSelection());
    // Button6 inserts the markup at the page's caret and closes the dialog.
    F<QPushButton>(d, "Button6")->click();
  });
  QCOMPARE(p.ed->Text(),
           S(U("<p>[<map name=\"NewMap1\">\r\n<area shape=\"rect\" coords=\"1,2,3,4\">\r\n</map>\r\n"
               "<img src=\"\" usemap=\"#NewMap1\" title=\"駅前\">]</p>")));
  // One undo step; no document, no command.
  p.form->Commands().Action(QStringLiteral("EditUndo"))->trigger();
  // The whole insertion is undone by a single undo step.
  QCOMPARE(p.ed->Text(), std::string("<p>[]</p>"));
  // The scripted answer declines saving when closing asks about the change.
  p.fx.prompt->answers = {QMessageBox::No};  // not saved
  QVERIFY(p.form->FileClose1Execute());
  QVERIFY(!p.form->Commands().Action(QStringLiteral("Insert_ImgMap"))->isEnabled());
}

void ImgMapTest::keys() {
  TProgram p;
  p.OpenPage();
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  p.Insert([&](TImgMapSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // The dialog opens at least this large and, unlike the image dialog, can be resized.
    QVERIFY(d->width() >= 784 && d->height() >= 556);
    QVERIFY(d->minimumSize() != d->maximumSize());  // resizable
    QLineEdit* file = F<QLineEdit>(d, "Edit1");
    // The picture field has focus first, and Escape from it closes the dialog without inserting.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(file));
    QTest::keyClick(file, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
  });
  QCOMPARE(p.ed->Text(), std::string("<p>[]</p>"));
  // Enter in a field inserts ("入力" is the default button).
  p.Insert([&](TImgMapSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QLineEdit* alt = F<QLineEdit>(d, "ImgAlt");
    alt->setFocus();
    QTRY_VERIFY(alt->hasFocus());
    alt->setText(U("地図"));
    // Return in any field triggers the default button, so the dialog inserts and closes.
    QTest::keyClick(alt, Qt::Key_Return);
    QTRY_VERIFY(!d->isVisible());
  });
  // Only the alt attribute is added to the empty map's image.
  QCOMPARE(p.ed->Text(), S(U("<p>[<map name=\"NewMap1\">\r\n</map>\r\n"
                             "<img src=\"\" usemap=\"#NewMap1\" alt=\"地図\">]</p>")));
}

QTEST_MAIN(ImgMapTest)
#include "ImgMapTest.moc"
