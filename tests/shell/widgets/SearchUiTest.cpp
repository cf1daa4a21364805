// Search and navigation through the program's own wiring: the find and
// replace dialogs with the search bar's box, replace-all as one undo step,
// go to line, the title, head, body and comment jumps, and the marks of
// the current search, over Japanese text.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/Wiring.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "shell/FindDialogs.h"
#include "shell/SearchUi.h"
#include "support/WindowFixture.h"

namespace {

// Shift_JIS of a UTF-8 literal; "\r\n" and "\n" are both one CR LF.
std::string S(const char* utf8) {
  return enc::EncodeSjis(
      QString::fromUtf8(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;

  // The program's window, wired as tavix wires it, with one document.
  explicit TProgram(const std::string& text) {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;  // showing the window opens no document of its own
    form->resize(900, 600);
    form->FileCreate1Execute();
    ed = form->ActiveEditor();
    ed->SetText(text);
    ed->ResetUndo();
  }
  QAction* Cmd(const char* name) const {
    return form->Commands().Action(QString::fromLatin1(name));
  }
  TSearchUi* Ui() const { return Child<TSearchUi>(&form->Host(), "SearchUi"); }
  TFindDialog* Find() const { return Child<TFindDialog>(form, "FindDialog1"); }
  TReplaceDialog* Replace() const { return Child<TReplaceDialog>(form, "ReplaceDialog1"); }
  QLineEdit* FindText() const { return Child<QLineEdit>(form, "FindText"); }
  QStringList& Messages() const { return fx.prompt->messages; }
  std::string Selected() const { return ed->SelText(); }
};

template <class T>
T* In(QWidget* dialog, const char* name) {
  return Child<T>(dialog, name);
}

void Click(QWidget* dialog, const char* button) {
  In<QPushButton>(dialog, button)->click();
}

}  // namespace

class SearchUiTest : public QObject {
  Q_OBJECT
 private slots:
  void findOnCharactersAndBothWays();
  void searchTextInStepWithTheBar();
  void nextAndBackDropCaseAndWord();
  void replaceAllIsOneStepBehindTheCaret();
  void replaceAllWithExpressionGroups();
  void replaceTakesTheSelection();
  void goToLine();
  void titleHeadBodyAndComments();
  void marksFollowTheSearch();
};

void SearchUiTest::findOnCharactersAndBothWays() {
  // ツ is 83 63: the "c" inside it is never found.
  TProgram p(S("ツcツ\r\n日本語とＡＢＣ、abc。ABC"));
  TFindDialog* d = p.Find();
  p.Cmd("FindSimple")->trigger();
  QVERIFY(d->isVisible());
  In<QLineEdit>(d, "FindWhat")->setText(QStringLiteral("c"));
  Click(d, "FindNextButton");
  QCOMPARE(p.ed->SelStart(), 2);
  QCOMPARE(p.ed->SelLength(), 1);
  Click(d, "FindNextButton");  // case-blind: the "c" of "abc"
  QCOMPARE(p.Selected(), std::string("c"));
  QCOMPARE(p.ed->SelStart(), int(S("ツcツ\r\n日本語とＡＢＣ、ab").size()));
  Click(d, "FindNextButton");  // the "C" of "ABC" at the end
  QCOMPARE(p.Selected(), std::string("C"));
  QVERIFY(p.Messages().isEmpty());
  Click(d, "FindNextButton");
  QCOMPARE(p.Messages(), QStringList{QString::fromUtf8("見つかりませんでした")});
  QCOMPARE(p.Selected(), std::string("C"));  // nothing moves

  // Upward, with match case and whole word.
  In<QRadioButton>(d, "Up")->setChecked(true);
  In<QCheckBox>(d, "MatchCase")->setChecked(true);
  In<QCheckBox>(d, "WholeWord")->setChecked(true);
  In<QLineEdit>(d, "FindWhat")->setText(QStringLiteral("abc"));
  Click(d, "FindNextButton");
  QCOMPARE(p.ed->SelStart(), int(S("ツcツ\r\n日本語とＡＢＣ、").size()));
  // A character Shift_JIS cannot hold is in no document.
  In<QLineEdit>(d, "FindWhat")->setText(QString::fromUtf8("é"));
  Click(d, "FindNextButton");
  QCOMPARE(p.Messages().size(), 2);
  // A wrong expression says so.
  In<QCheckBox>(d, "Regex")->setChecked(true);
  In<QLineEdit>(d, "FindWhat")->setText(QStringLiteral("(a"));
  Click(d, "FindNextButton");
  QVERIFY(p.Messages().last().startsWith(QString::fromUtf8("正規表現が正しくありません")));
}

void SearchUiTest::searchTextInStepWithTheBar() {
  TProgram p("abc abc");
  QVERIFY(!p.Cmd("FindNext")->isEnabled());
  QVERIFY(!p.Cmd("FindBack")->isEnabled());
  // Typing in the bar's box reaches both dialogs.
  p.FindText()->setText(QString::fromUtf8("ab"));
  QCOMPARE(p.Find()->FindText(), QStringLiteral("ab"));
  QCOMPARE(p.Replace()->FindText(), QStringLiteral("ab"));
  QVERIFY(p.Cmd("FindNext")->isEnabled());
  QVERIFY(p.Cmd("FindBack")->isEnabled());
  // A search from the find dialog writes its text back into the bar.
  p.Cmd("FindSimple")->trigger();
  In<QLineEdit>(p.Find(), "FindWhat")->setText(QStringLiteral("bc"));
  QCOMPARE(p.FindText()->text(), QStringLiteral("ab"));
  Click(p.Find(), "FindNextButton");
  QCOMPARE(p.FindText()->text(), QStringLiteral("bc"));
  QCOMPARE(p.Replace()->FindText(), QStringLiteral("bc"));
  // Opening one dialog takes the other's text.
  In<QLineEdit>(p.Replace(), "FindWhat")->setText(QStringLiteral("zz"));
  p.Cmd("FindSimple")->trigger();
  QCOMPARE(p.Find()->FindText(), QStringLiteral("zz"));
  p.Cmd("FindReplace")->trigger();
  QVERIFY(p.Replace()->isVisible());
  // Enter in the bar's box finds the next one.
  p.FindText()->setText(QStringLiteral("abc"));
  p.ed->SetSelStart(0);
  QTest::keyClick(p.FindText(), Qt::Key_Return);
  QCOMPARE(p.ed->SelStart(), 0);
  QCOMPARE(p.ed->SelLength(), 3);
  // With the text empty, or no document, F3 and F4 are off.
  p.FindText()->clear();
  QVERIFY(!p.Cmd("FindNext")->isEnabled());
  p.FindText()->setText(QStringLiteral("abc"));
  p.fx.prompt->answers.push_back(QMessageBox::No);  // if asked, do not save
  QVERIFY(p.form->FileClose1Execute());
  QVERIFY(!p.Cmd("FindNext")->isEnabled());
  QVERIFY(!p.Cmd("FindBack")->isEnabled());
}

void SearchUiTest::nextAndBackDropCaseAndWord() {
  TProgram p("ABC xabc abc");
  p.Cmd("FindSimple")->trigger();
  In<QCheckBox>(p.Find(), "MatchCase")->setChecked(true);
  In<QCheckBox>(p.Find(), "WholeWord")->setChecked(true);
  In<QLineEdit>(p.Find(), "FindWhat")->setText(QStringLiteral("abc"));
  Click(p.Find(), "FindNextButton");
  QCOMPARE(p.ed->SelStart(), 9);
  // F3 from the start searches without case or whole word.
  p.ed->SetSelStart(0);
  p.Cmd("FindNext")->trigger();
  QCOMPARE(p.ed->SelStart(), 0);
  QVERIFY(!In<QCheckBox>(p.Find(), "MatchCase")->isChecked());
  QVERIFY(!In<QCheckBox>(p.Find(), "WholeWord")->isChecked());
  p.Cmd("FindNext")->trigger();
  QCOMPARE(p.ed->SelStart(), 5);
  // F4 goes back up.
  p.ed->SetSelStart(12);
  p.Cmd("FindBack")->trigger();
  QCOMPARE(p.ed->SelStart(), 9);
  p.Cmd("FindBack")->trigger();
  QCOMPARE(p.ed->SelStart(), 5);
  QVERIFY(In<QRadioButton>(p.Find(), "Up")->isChecked());
}

void SearchUiTest::replaceAllIsOneStepBehindTheCaret() {
  const std::string line = S("<B>日本語</B>とツc<B>");
  std::string text;
  for (int i = 0; i < 50; ++i) text += line + "\r\n";
  TProgram p(text);
  const int caret = int(line.size() + 2) * 10 + 3;  // inside line 11, behind its first "<B>"
  p.ed->SetSelStart(caret);
  p.Cmd("FindReplace")->trigger();
  TReplaceDialog* d = p.Replace();
  In<QLineEdit>(d, "FindWhat")->setText(QStringLiteral("<b>"));
  In<QLineEdit>(d, "ReplaceWith")->setText(QString::fromUtf8("<strong>"));
  Click(d, "ReplaceAllButton");
  const std::string after = p.ed->Text();
  // Before the caret nothing changed; behind it every "<B>" did.
  QCOMPARE(after.substr(0, size_t(caret)), text.substr(0, size_t(caret)));
  std::string want = text.substr(0, size_t(caret));
  for (size_t at = size_t(caret); at < text.size();) {
    const size_t hit = text.find("<B>", at);
    if (hit == std::string::npos) {
      want += text.substr(at);
      break;
    }
    want += text.substr(at, hit - at) + "<strong>";
    at = hit + 3;
  }
  QCOMPARE(after, want);
  QVERIFY(p.Messages().isEmpty());  // no message at the end
  // The caret stands behind the last replacement.
  QCOMPARE(p.ed->SelStart(), int(want.rfind("<strong>") + 8));
  QVERIFY(p.form->SourceCodes()[size_t(p.form->CurrentDoc())].Modified);
  // One undo step takes it all back, one redo brings it again.
  p.Cmd("EditUndo")->trigger();
  QCOMPARE(p.ed->Text(), text);
  p.Cmd("EditRedo")->trigger();
  QCOMPARE(p.ed->Text(), want);
  // A replacement that holds the search text does not loop.
  p.ed->SetSelStart(0);
  In<QLineEdit>(d, "FindWhat")->setText(QString::fromUtf8("日本"));
  In<QLineEdit>(d, "ReplaceWith")->setText(QString::fromUtf8("日本日本"));
  Click(d, "ReplaceAllButton");
  QCOMPARE(p.ed->Text().find(S("日本日本語")) != std::string::npos, true);
  QCOMPARE(p.ed->Text().find(S("日本日本日本")), std::string::npos);
}

void SearchUiTest::replaceAllWithExpressionGroups() {
  TProgram p(S("価格100円、送料20円\r\n合計120円"));
  p.Cmd("FindReplace")->trigger();
  TReplaceDialog* d = p.Replace();
  In<QCheckBox>(d, "Regex")->setChecked(true);
  In<QLineEdit>(d, "FindWhat")->setText(QString::fromUtf8("([0-9]+)円"));
  In<QLineEdit>(d, "ReplaceWith")->setText(QString::fromUtf8("\\1 円"));
  Click(d, "ReplaceAllButton");
  QCOMPARE(p.ed->Text(), S("価格100 円、送料20 円\r\n合計120 円"));
}

void SearchUiTest::replaceTakesTheSelection() {
  TProgram p(S("xx 日本 yy 日本"));
  p.Cmd("FindReplace")->trigger();
  TReplaceDialog* d = p.Replace();
  In<QLineEdit>(d, "FindWhat")->setText(QString::fromUtf8("日本"));
  In<QLineEdit>(d, "ReplaceWith")->setText(QString::fromUtf8("英語"));
  // The selection is not the search text, and is replaced all the same;
  // then the next one is selected.
  p.ed->Select(0, 2);
  Click(d, "ReplaceButton");
  QCOMPARE(p.ed->Text(), S("英語 日本 yy 日本"));
  QCOMPARE(p.Selected(), S("日本"));
  QCOMPARE(p.ed->SelStart(), 5);
  Click(d, "ReplaceButton");
  QCOMPARE(p.ed->Text(), S("英語 英語 yy 日本"));
  QCOMPARE(p.ed->SelStart(), 13);
  // Each replacement is an undo step of its own.
  p.Cmd("EditUndo")->trigger();
  QCOMPARE(p.ed->Text(), S("英語 日本 yy 日本"));
}

void SearchUiTest::goToLine() {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += S("行") + std::to_string(i) + "\r\n";
  text += "last";
  TProgram p(text);
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  p.Cmd("FindLine")->trigger();
  TFindLine* d = p.Ui()->FindLineDialog();
  QVERIFY(d->isVisible());
  QCOMPARE(d->windowTitle(), QString::fromUtf8("指定行に移動"));
  d->SetLineText(QStringLiteral("150"));
  QTest::keyClick(In<QLineEdit>(d, "Edit1"), Qt::Key_Return);  // Enter is OK
  QTRY_COMPARE(p.ed->SelStart(), p.ed->LineIndex(149));
  QCOMPARE(p.ed->LineText(149), S("行150"));
  QVERIFY(!d->isVisible());
  // The last line; one more does nothing and the dialog stays.
  p.Cmd("FindLine")->trigger();
  d->SetLineText(QStringLiteral("201"));
  Click(d, "Button1");
  QCOMPARE(p.ed->SelStart(), p.ed->LineIndex(200));
  p.Cmd("FindLine")->trigger();
  d->SetLineText(QStringLiteral("202"));
  Click(d, "Button1");
  QCOMPARE(p.ed->SelStart(), p.ed->LineIndex(200));
  QVERIFY(d->isVisible());
  // Not a number: a message, nothing moves.
  d->SetLineText(QString::fromUtf8("十"));
  Click(d, "Button1");
  QCOMPARE(p.Messages().size(), 1);
  QCOMPARE(p.ed->SelStart(), p.ed->LineIndex(200));
  d->SetLineText(QStringLiteral("1"));
  Click(d, "Button1");
  QCOMPARE(p.ed->SelStart(), 0);
  // Escape closes it.
  p.Cmd("FindLine")->trigger();
  QTest::keyClick(In<QLineEdit>(d, "Edit1"), Qt::Key_Escape);
  QVERIFY(!d->isVisible());
}

void SearchUiTest::titleHeadBodyAndComments() {
  const std::string page =
      S("<HTML>\r\n<head>\r\n<title lang=\"ja\">トップ</title>\r\n</head>\r\n<!-- 一 -->\r\n"
        "<BODY>\r\n<!-- 二 --><p>本文</p><!-- 三 -->\r\n</body></HTML>");
  TProgram p(page);
  p.ed->SetSelStart(5);
  p.Cmd("FindTitle")->trigger();
  QCOMPARE(p.Selected(), S("トップ"));
  p.Cmd("FindHead")->trigger();
  QCOMPARE(p.ed->SelStart(), int(page.find("<head")));
  QCOMPARE(p.ed->SelLength(), 0);
  p.Cmd("FindBody")->trigger();
  QCOMPARE(p.ed->SelStart(), int(page.find("<BODY")));
  // Comments one after the other, then back.
  std::vector<int> comments;
  for (size_t at = page.find("<!--"); at != std::string::npos; at = page.find("<!--", at + 1))
    comments.push_back(int(at));
  QCOMPARE(comments.size(), size_t(3));
  p.ed->SetSelStart(0);
  for (int c : comments) {
    p.Cmd("FindNextComment")->trigger();
    QCOMPARE(p.ed->SelStart(), c);
  }
  p.Cmd("FindNextComment")->trigger();  // none left: the caret stays
  QCOMPARE(p.ed->SelStart(), comments.back());
  p.ed->SetSelStart(comments[0] + 2);  // inside the first "<!--": on to the next
  p.Cmd("FindNextComment")->trigger();
  QCOMPARE(p.ed->SelStart(), comments[1]);
  p.Cmd("FindBackComment")->trigger();
  QCOMPARE(p.ed->SelStart(), comments[0]);
  p.Cmd("FindBackComment")->trigger();
  QCOMPARE(p.ed->SelStart(), comments[0]);

  // Without the markers the caret stays where it is.
  TProgram bare(S("<p>本文だけ</p>"));
  bare.ed->SetSelStart(5);  // behind 本
  for (const char* n :
       {"FindTitle", "FindHead", "FindBody", "FindNextComment", "FindBackComment"}) {
    bare.Cmd(n)->trigger();
    QCOMPARE(bare.ed->SelStart(), 5);
    QCOMPARE(bare.ed->SelLength(), 0);
  }
  // A title closed before it opens selects nothing; an empty one puts the
  // caret between its tags.
  TProgram odd("</title><title>x");
  odd.ed->SetSelStart(1);
  odd.Cmd("FindTitle")->trigger();
  QCOMPARE(odd.ed->SelStart(), 1);
  TProgram empty("<title></title>");
  empty.Cmd("FindTitle")->trigger();
  QCOMPARE(empty.ed->SelStart(), 7);
  QCOMPARE(empty.ed->SelLength(), 0);
  // The spec-style case.
  TProgram top("<title>Top</title>");
  top.Cmd("FindTitle")->trigger();
  QCOMPARE(top.Selected(), std::string("Top"));
}

void SearchUiTest::marksFollowTheSearch() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += S("日本語のabcとABCとツc\r\n");
  TProgram p(text);
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  TSearchUi* ui = p.Ui();
  QVERIFY(p.ed->extraSelections().isEmpty());
  p.FindText()->setText(QStringLiteral("abc"));
  ui->RefreshMarks();
  const QList<QTextEdit::ExtraSelection> marks = p.ed->extraSelections();
  QVERIFY(!marks.isEmpty());
  // "abc" and "ABC" (case-blind), only around what is shown.
  QVERIFY(marks.size() < 300);
  int lower = 0;
  for (const QTextEdit::ExtraSelection& m : marks) {
    QCOMPARE(m.cursor.selectedText().toLower(), QStringLiteral("abc"));
    lower += m.cursor.selectedText() == QStringLiteral("abc");
  }
  QVERIFY(lower > 10);
  // Match case keeps "abc"; "c" never marks the trail byte of ツ.
  p.Cmd("FindSimple")->trigger();
  In<QCheckBox>(p.Find(), "MatchCase")->setChecked(true);
  ui->RefreshMarks();
  QCOMPARE(p.ed->extraSelections().size(), lower);
  p.FindText()->setText(QStringLiteral("c"));
  ui->RefreshMarks();
  for (const QTextEdit::ExtraSelection& m : p.ed->extraSelections())
    QCOMPARE(m.cursor.selectedText(), QStringLiteral("c"));
  // Scrolled to the end, the marks are there; an empty search has none.
  p.ed->SetSelStart(p.ed->TextLength());
  p.ed->ScrollCaret();
  ui->RefreshMarks();
  QVERIFY(!p.ed->extraSelections().isEmpty());
  QVERIFY(p.ed->extraSelections().front().cursor.position() >
          p.ed->PosToChar(int(text.size() / 2)));
  p.FindText()->clear();
  ui->RefreshMarks();
  QVERIFY(p.ed->extraSelections().isEmpty());
  // The marks come by themselves a moment after a change.
  p.FindText()->setText(QStringLiteral("abc"));
  QTRY_VERIFY(!p.ed->extraSelections().isEmpty());
}

QTEST_MAIN(SearchUiTest)
#include "SearchUiTest.moc"
