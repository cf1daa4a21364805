// The link windows through the program's wiring: the three modes, the
// messages, the caret before "</a>", several windows at once, and "入力"
// following whether a document is open.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/Wiring.h"
#include "assist/HyperLinkUnit.h"
#include "check/GCheckCore.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// These link tests have no line breaks, so no CR LF folding is needed.
std::string S(const QString& text) {
  return enc::EncodeSjis(text);
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

template <class T>
T* F(QWidget* w, const char* name) {
  return Child<T>(w, name);
}

// Each test gets a fresh main window. The anchor list is cleared on both ends because the anchor
// mode checks new names against it.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
    check::AnchorInfo = {};
    // The page lives in site/案内, so a target in site/写真 is reached through "../写真/...".
    QDir(fx.dir.path()).mkpath(U("site/案内"));
    QDir(fx.dir.path()).mkpath(U("site/写真"));
  }
  ~TProgram() { check::AnchorInfo = {}; }
  void OpenPage() {
    const QString page =
        fx.WriteFile(U("site/案内/index.html"), Bytes(S(U("<p>[]</p>"))));
    QVERIFY(form->FileOpenProc(page));
    ed = form->ActiveEditor();
    ed->SetSelStart(4);
  }
  // Runs one of the link commands and returns the window it opened.
  THyperLinkSet* Open(const char* command) {
    // The link windows are not modal and stay open after trigger returns, so the new window is the
    // child that was not there before.
    const auto before = form->findChildren<THyperLinkSet*>();
    QAction* a = form->Commands().Action(QString::fromLatin1(command));
    if (!a->isEnabled()) qFatal("%s is disabled", command);
    a->trigger();
    for (THyperLinkSet* w : form->findChildren<THyperLinkSet*>())
      if (!before.contains(w)) return w;
    qFatal("%s opened no window", command);
  }
};

}  // namespace

class LinkDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void linkStaysOpenAndLeavesTheCaretInside();
  void relativePathButton();
  void mailLinks();
  void anchors();
  void inputFollowsTheDocuments();
  void keys();
};

void LinkDialogTest::linkStaysOpenAndLeavesTheCaretInside() {
  TProgram p;
  p.OpenPage();
  THyperLinkSet* w = p.Open("Insert_A_HREF");
  QVERIFY(w->isVisible());
  QCOMPARE(w->windowTitle(), U("ハイパーリンク"));
  QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  QCOMPARE(F<QLabel>(w, "Label1")->text(), U("ジャンプ先："));
  QVERIFY(!F<QPushButton>(w, "Button3")->isHidden());
  F<QLineEdit>(w, "Edit1")->setText(U("../地図.html"));
  // The window's title follows the field as it is typed.
  QCOMPARE(w->windowTitle(), U("リンク先[../地図.html]"));
  F<QPushButton>(w, "Button1")->click();
  const std::string link = S(U("<a href=\"../地図.html\">"));
  QCOMPARE(p.ed->Text(), S(U("<p>[")) + link + "</a>]</p>");
  // The caret ends just before "</a>", that is, "<p>[" (4 bytes) plus the encoded opening tag,
  // counted in the editor's bytes.
  QCOMPARE(p.ed->SelStart(), int(4 + link.size()));
  QVERIFY(w->isVisible());
  // Typing goes between the tags.
  p.ed->InsertColored("x", {});
  QCOMPARE(p.ed->Text(), S(U("<p>[")) + link + "x</a>]</p>");
  // Again: a second link at the caret, the window still open.
  F<QLineEdit>(w, "Edit1")->setText(QString());
  F<QPushButton>(w, "Button1")->click();
  // With the caret still inside the first link, the second one is nested within it.
  QCOMPARE(p.ed->Text(), S(U("<p>[")) + link + "x<a href=\"\"></a></a>]</p>");
  QVERIFY(w->isVisible());
  // Several at once.
  THyperLinkSet* w2 = p.Open("Insert_A_HREF");
  QVERIFY(w2 != w && w->isVisible() && w2->isVisible());
  F<QPushButton>(w, "Button2")->click();  // "閉じる"
  // QTRY waits, because the closed window leaves the children list only after events are
  // processed.
  QTRY_VERIFY(!p.form->findChildren<THyperLinkSet*>().contains(w));  // gone for good
  QVERIFY(w2->isVisible());
  QVERIFY(p.fx.prompt->messages.isEmpty());
}

void LinkDialogTest::relativePathButton() {
  TProgram p;
  p.OpenPage();
  const QString target = p.fx.WriteFile(U("site/写真/夏.jpg"), "x");
  THyperLinkSet* w = p.Open("Insert_A_HREF");
  // The first chooser picks the file and the second is cancelled.
  p.fx.prompt->fileNames = {target, QString()};
  F<QPushButton>(w, "Button3")->click();
  QCOMPARE(F<QLineEdit>(w, "Edit1")->text(), U("../写真/夏.jpg"));
  F<QPushButton>(w, "Button3")->click();  // cancelled: unchanged
  QCOMPARE(F<QLineEdit>(w, "Edit1")->text(), U("../写真/夏.jpg"));
  w->close();
  // An unsaved page has no folder to start from.
  p.form->FileCreate1Execute();
  w = p.Open("Insert_A_HREF");
  F<QLineEdit>(w, "Edit1")->setText(U("typed.html"));
  p.fx.prompt->fileNames = {target};
  F<QPushButton>(w, "Button3")->click();
  // The field keeps what was typed, and only the message appears.
  QCOMPARE(p.fx.prompt->messages,
           QStringList{U("ファイルを一度保存しないと相対パスを取得できません。")});
  QCOMPARE(F<QLineEdit>(w, "Edit1")->text(), U("typed.html"));
}

void LinkDialogTest::mailLinks() {
  TProgram p;
  p.OpenPage();
  THyperLinkSet* w = p.Open("Insert_A_HrefMail");
  QCOMPARE(F<QLabel>(w, "Label1")->text(), U("メールアドレス:"));
  QVERIFY(F<QPushButton>(w, "Button3")->isHidden());
  QLineEdit* e = F<QLineEdit>(w, "Edit1");
  // Text that is not an address is refused: a message appears, nothing is inserted, and the field
  // keeps its text.
  e->setText(U("やまだ　たろう"));
  QCOMPARE(w->windowTitle(), U("メール[やまだ　たろう]"));
  F<QPushButton>(w, "Button1")->click();
  QCOMPARE(p.fx.prompt->messages, QStringList{U("メールアドレスを入力して下さい。")});
  QCOMPARE(p.ed->Text(), S(U("<p>[]</p>")));
  QCOMPARE(e->text(), U("やまだ　たろう"));
  e->setText(QStringLiteral("taro@example.jp"));
  F<QPushButton>(w, "Button1")->click();
  QCOMPARE(p.ed->Text(), std::string("<p>[<a href=\"mailto:taro@example.jp\"></a>]</p>"));
}

void LinkDialogTest::anchors() {
  TProgram p;
  p.OpenPage();
  // The anchor names are stored as the editor's bytes, separated by CR, so the comparison happens
  // in that encoding.
  check::AnchorInfo.AnchorNames = S(U("top\r目次\r"));
  THyperLinkSet* w = p.Open("Insert_A_Name");
  QCOMPARE(F<QLabel>(w, "Label1")->text(), U("アンカー名:"));
  F<QLineEdit>(w, "Edit1")->setText(U("目次"));
  QCOMPARE(w->windowTitle(), U("アンカー[目次]"));
  F<QPushButton>(w, "Button1")->click();
  QCOMPARE(p.fx.prompt->messages,
           QStringList{U("既にそのアンカー名は存在します。別の名前を付けて下さい。")});
  QCOMPARE(p.ed->Text(), S(U("<p>[]</p>")));
  F<QLineEdit>(w, "Edit1")->setText(QStringLiteral("Top"));  // another case is another name
  F<QPushButton>(w, "Button1")->click();
  QCOMPARE(p.ed->Text(), std::string("<p>[<a name=\"Top\"></a>]</p>"));
  // 14 is the length of <a name="Top">, so the caret sits between the tags.
  QCOMPARE(p.ed->SelStart(), 4 + 14);  // before "</a>"
}

void LinkDialogTest::inputFollowsTheDocuments() {
  TProgram p;
  p.OpenPage();
  THyperLinkSet* w = p.Open("Insert_A_HREF");
  QPushButton* input = F<QPushButton>(w, "Button1");
  QVERIFY(input->isEnabled());
  QVERIFY(p.form->FileClose1Execute());
  QVERIFY(w->isVisible());
  // Closing the only document disables the window's insert button, but the window itself stays
  // open.
  QVERIFY(!input->isEnabled());
  QVERIFY(!p.form->Commands().Action(QStringLiteral("Insert_A_HREF"))->isEnabled());
  // A new document: the window inserts there.
  p.form->FileCreate1Execute();
  QVERIFY(input->isEnabled());
  F<QLineEdit>(w, "Edit1")->setText(QStringLiteral("a.html"));
  input->click();
  // The new document starts empty, so the link is its whole text.
  QCOMPARE(p.form->ActiveEditor()->Text(), std::string("<a href=\"a.html\"></a>"));
}

void LinkDialogTest::keys() {
  TProgram p;
  p.OpenPage();
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  THyperLinkSet* w = p.Open("Insert_A_HREF");
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QLineEdit* e = F<QLineEdit>(w, "Edit1");
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
  // Tab walks the field, "・・・", "入力", "閉じる".
  QStringList order;
  QWidget* x = e;
  // Four steps visit the four widgets, and the fifth shows the chain wrapping back to Edit1.
  // Hidden widgets are skipped, and Qt's internal "qt_" children are skipped too.
  for (int i = 0; i < 5; ++i) {
    order << x->objectName();
    x = x->nextInFocusChain();
    while (!(x->focusPolicy() & Qt::TabFocus) || !x->isVisible() ||
           x->objectName().startsWith(QLatin1String("qt_")))
      x = x->nextInFocusChain();
  }
  QCOMPARE(order.join(u','), QStringLiteral("Edit1,Button3,Button1,Button2,Edit1"));
  // Enter inserts and keeps the window; Escape closes it.
  e->setText(QStringLiteral("b.html"));
  QTest::keyClick(e, Qt::Key_Return);
  QCOMPARE(p.ed->Text(), std::string("<p>[<a href=\"b.html\"></a>]</p>"));
  QVERIFY(w->isVisible());
  QTest::keyClick(e, Qt::Key_Escape);
  // Escape closes the window, and it leaves the children list once events have run.
  QTRY_VERIFY(p.form->findChildren<THyperLinkSet*>().isEmpty());
  QCOMPARE(p.ed->Text(), std::string("<p>[<a href=\"b.html\"></a>]</p>"));
}

QTEST_MAIN(LinkDialogTest)
#include "LinkDialogTest.moc"
