// The insertion commands, the paste command and whole-document colouring
// on a real main window, offscreen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Anchors.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"
#include "tags/TagAttach.h"
#include "tags/TagInsertUi.h"

namespace {

// A window over settings of its own, with the tag code attached and one
// empty document open.
struct Window {
  // Owns the window's private settings, so state written here does not leak between tests.
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TTagInsertUi* ui = nullptr;

  // The user tag list is written before the window is made, so the window reads it as it starts.
  // The tag code is attached before a document is created, so Ed() is non-null from then on.
  explicit Window(const QByteArray& userTagList = QByteArray()) {
    if (!userTagList.isEmpty()) fx.WriteSetting("UserTagList.dat", userTagList);
    form = fx.Make();
    ui = AttachTagInsertion(form->Host());
    form->FileCreate1Execute();
  }
  TRichEditVx* Ed() const { return form->ActiveEditor(); }
  bool Modified() const { return form->Host().CurrentDocument()->Modified; }
  // Looks up one of the window's own commands by name; this is how tests reach commands the tag
  // code took over, such as paste and PaintTag.
  QAction* Cmd(const char* name) const {
    return form->Commands().Action(QString::fromLatin1(name));
  }
};

// The literals here are read as UTF-8 and turned into the Shift_JIS bytes the editor holds. The
// comparisons below show this also turns "\n" into CR LF.
std::string Sjis(const char* utf8) {
  return enc::EncodeSjis(QString::fromUtf8(utf8));
}
std::string Sjis(const QString& s) {
  return enc::EncodeSjis(s);
}

// The colour and weight the editor gives the character at editor position
// `pos`, as a format (no colour reads as black, as a format without one
// does).
QTextCharFormat FormatAt(TRichEditVx* ed, int pos) {
  const TFormatRun r = ed->FormatAt(pos);
  QTextCharFormat f;
  if (r.Color.isValid()) f.setForeground(r.Color);
  f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
  return f;
}

// TColor keeps red in its low byte, then green, then blue, so 0x204060 becomes QColor(0x60, 0x40,
// 0x20). The top byte is dropped, which is why system colours are compared against the palette
// instead.
QColor Rgb(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Puts both text and an image on the clipboard, so a test can see whether either is lost.
void SetClipboardTextAndImage(const QString& text, const QImage& image) {
  auto* m = new QMimeData;
  m->setText(text);
  m->setImageData(image);
  QApplication::clipboard()->setMimeData(m);
}

}  // namespace

// QtTest runs each private slot; a slot ending in _data supplies the rows for the slot of the same
// name without it.
class TagInsertUiTest : public QObject {
  Q_OBJECT
 private slots:
  void commandTextAndCaret_data();
  void commandTextAndCaret();
  void everyCommandWorksFromItsAction();
  void oneUndoStepPerInsertion();
  void clipboardUnchanged();
  void pasteInsertsClipboardTextColoured();
  void paintSourceColours_data();
  void paintSourceColours();
  void recolourReplacesEarlierColours();
  void paintSourceLeavesTextWithoutMarkupAlone();
  void userTags_data();
  void userTags();
  void userTagMenuItemsInsert();
  void menuAndPalettes();
  void restrictFilterFollowsToolbar();
  void nothingHappensWithoutDocument();
};

// Rows put a selection into text, run one command's action, and give the text and caret expected.
// "strong Japanese" selects "日本語" at byte 2 (after "前"), and the caret ends at 2 + "<strong>" (8)
// + 6 = 16. "across lines" selects "a", CR LF and "b" as 4 bytes, giving 3 + 4 = 7.
void TagInsertUiTest::commandTextAndCaret_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caret");
  // Positions are bytes: a Japanese character counts two, CR LF two.
  QTest::newRow("B wraps") << "Insert_B"
                           << "abc" << 0 << 3 << "<b>abc</b>" << 6;
  QTest::newRow("B empty") << "Insert_B"
                           << "xy" << 1 << 0 << "x<b></b>y" << 4;
  QTest::newRow("H2c") << "Insert_H2c"
                       << "abc" << 0 << 3 << "<h2 align=\"center\">abc</h2>" << 22;
  QTest::newRow("strong Japanese") << "Insert_strong"
                                   << "前日本語後" << 2 << 6 << "前<strong>日本語</strong>後" << 16;
  QTest::newRow("Br keeps selection") << "Insert_Br"
                                      << "abc" << 0 << 3 << "<br>abc" << 4;
  QTest::newRow("copy after Japanese") << "Insert_copy"
                                       << "日本" << 4 << 0 << "日本&copy;" << 10;
  QTest::newRow("ul moves selection behind") << "Insert_ul"
                                             << "abc" << 0 << 3 << "<ul>\n <li>\n</ul>abc" << 11;
  QTest::newRow("dl") << "Insert_dl"
                      << "" << 0 << 0 << "<dl>\n <dt>\n <dd>\n</dl>" << 11;
  // The skeleton's 83 bytes include eight CR LF pairs of two bytes each, so the caret ends after
  // "</html>".
  QTest::newRow("skeleton replaces")
      << "FirstInsert1"
      << "abc" << 0 << 3
      << "<html>\n<head>\n<title>新規Webページ</title>\n</head>\n<body>\n\n\n</body>\n</html>"
      << 83;
  QTest::newRow("across lines") << "Insert_P"
                                << "a\nb" << 0 << 4 << "<p>a\nb</p>" << 7;
}

// Every row also requires that no selection remains and that the document is marked modified.
void TagInsertUiTest::commandTextAndCaret() {
  QFETCH(QString, command);
  QFETCH(QString, before);
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  QFETCH(QString, after);
  QFETCH(int, caret);
  Window w;
  w.Ed()->SetText(Sjis(before));
  w.Ed()->Select(selStart, selLength);
  QAction* a = w.ui->InsertAction(command);
  QVERIFY(a);
  QVERIFY(a->isEnabled());
  a->trigger();
  QCOMPARE(QString::fromStdString(w.Ed()->Text()), QString::fromStdString(Sjis(after)));
  QCOMPARE(w.Ed()->SelStart(), caret);
  QCOMPARE(w.Ed()->SelLength(), 0);
  QVERIFY(w.Modified());
}

// For each command in the table, triggering its action must match what BuildInsertion computes for
// the same selection. Commands that keep the selection must leave "ab" after their text. The
// insertion starts at 0, so the insertion's caret offset is also the caret's absolute position.
void TagInsertUiTest::everyCommandWorksFromItsAction() {
  Window w;
  for (const tags::TInsertCommandDef& def : tags::InsertCommandTable()) {
    const tags::TInsertion ins = tags::BuildInsertion(def, "ab");
    w.Ed()->SetText("ab");
    w.Ed()->Select(0, 2);
    w.ui->InsertAction(QString::fromStdString(def.Name))->trigger();
    const std::string expected = ins.KeepSelection ? ins.Text + "ab" : ins.Text;
    QVERIFY2(w.Ed()->Text() == expected, def.Name.c_str());
    QVERIFY2(w.Ed()->SelStart() == int(ins.Caret), def.Name.c_str());
  }
}

// Each command starts where the last left the caret. "<br>" goes in after "abc" at 6, and the list
// goes in after "<br>" at 10. Each insertion must then undo on its own.
void TagInsertUiTest::oneUndoStepPerInsertion() {
  Window w;
  TRichEditVx* ed = w.Ed();
  ed->SetText("abc");
  ed->ResetUndo();
  ed->Select(0, 3);
  w.ui->InsertAction(QStringLiteral("Insert_B"))->trigger();
  w.ui->InsertAction(QStringLiteral("Insert_Br"))->trigger();
  w.ui->InsertAction(QStringLiteral("Insert_ul"))->trigger();
  QCOMPARE(ed->Text(), std::string("<b>abc<br><ul>\r\n <li>\r\n</ul></b>"));
  // The undo kind is compared to the value the editor records for an insertion.
  QCOMPARE(ed->LastUndoKind(), 6);
  ed->Undo();
  QCOMPARE(ed->Text(), std::string("<b>abc<br></b>"));
  ed->Undo();
  QCOMPARE(ed->Text(), std::string("<b>abc</b>"));
  ed->Undo();
  QCOMPARE(ed->Text(), std::string("abc"));
  // The restored insertion keeps its colours.
  ed->Redo();
  // Position 1 is the "b" of "<b>", so redo must bring back the element colour, not only the
  // characters.
  QCOMPARE(FormatAt(ed, 1).foreground().color(), Rgb(AppFlag().ElementColor));
}

// Every path that writes text into the document runs once: a paired and a single command, the
// skeleton, a user tag, a picked-up snippet and a recolour. Afterwards the clipboard's text and
// image must be as the test left them.
void TagInsertUiTest::clipboardUnchanged() {
  Window w;
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  SetClipboardTextAndImage(QStringLiteral("keep me"), image);
  // UserTags() is the live list UserTagClick reads from, so a push after the window is built is
  // enough to make index 0 usable.
  UserTags().push_back(Sjis("赤,,<font color=\"red\">|</font>"));
  w.Ed()->SetText("<p>abc</p>");
  w.Ed()->Select(3, 3);
  w.ui->InsertAction(QStringLiteral("Insert_B"))->trigger();
  w.ui->InsertAction(QStringLiteral("Insert_nbsp"))->trigger();
  w.ui->InsertAction(QStringLiteral("FirstInsert1"))->trigger();
  w.ui->UserTagClick(0);
  w.ui->TagPickupedPaste("<i>x</i>");
  w.Cmd("PaintTag")->trigger();
  const QMimeData* m = QApplication::clipboard()->mimeData();
  QVERIFY(m);
  QCOMPARE(m->text(), QStringLiteral("keep me"));
  QVERIFY(m->hasImage());
  const QImage back = qvariant_cast<QImage>(m->imageData());
  QCOMPARE(back.size(), image.size());
  QCOMPARE(back.pixelColor(1, 1), QColor(10, 200, 30));
}

// The CR LF and the lone "\n" in the clipboard text each come out as one CR LF. The snippet is 30
// bytes: 13 for the opening tag, 4 for "日本", 2, 4 for "line", 4 for "</p>", 2 and 1. So the caret
// ends at 2 + 30.
void TagInsertUiTest::pasteInsertsClipboardTextColoured() {
  Window w;
  TRichEditVx* ed = w.Ed();
  ed->SetText(Sjis("前後"));
  ed->ResetUndo();
  ed->SetSelStart(2);
  QApplication::clipboard()->setText(QString::fromUtf8("<p class=\"x\">日本\r\nline</p>\nz"));
  w.ui->EditPaste1();
  QCOMPARE(ed->Text(), Sjis("前<p class=\"x\">日本\nline</p>\nz後"));
  QCOMPARE(ed->SelStart(), 2 + 30);
  // Coloured on its own: its "<" is the first character of the snippet.
  QCOMPARE(FormatAt(ed, 2).foreground().color(), Rgb(AppFlag().TextColor));
  // Offsets 3, 5 and 11 are the snippet's "p", the "c" of "class" and the opening quote of its
  // value.
  QCOMPARE(FormatAt(ed, 3).foreground().color(), Rgb(AppFlag().ElementColor));
  QCOMPARE(FormatAt(ed, 5).foreground().color(), Rgb(AppFlag().AttrColor));
  QCOMPARE(FormatAt(ed, 11).foreground().color(), Rgb(AppFlag().AttrStringColor));
  ed->Undo();
  QCOMPARE(ed->Text(), Sjis("前後"));
  // An empty clipboard changes nothing.
  QApplication::clipboard()->clear();
  ed->SetSelStart(2);
  // With nothing on the clipboard, paste must neither insert nor fail.
  w.ui->EditPaste1();
  QCOMPARE(ed->Text(), Sjis("前後"));
  // The window's paste command is ours now.
  QApplication::clipboard()->setText(QStringLiteral("<br>"));
  // The command may be disabled while nothing is on the system clipboard, so it is enabled here
  // before being triggered.
  w.Cmd("EditPaste1")->setEnabled(true);
  w.Cmd("EditPaste1")->trigger();
  QCOMPARE(ed->Text(), Sjis("前<br>後"));
}

// Expected role per byte after a recolour. The first byte is always plain text. Name, attribute
// and value are coloured inside a tag. The space after the name and the "=" keep the element
// colour. A ">" and the "<" that follows it take the text colour, while the final ">" with no "<"
// after it stays element. Boldness applies only to the marked roles, never to the brackets.
void TagInsertUiTest::paintSourceColours_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<int>("pos");
  QTest::addColumn<QString>("role");
  QTest::addColumn<bool>("isBold");
  const QString p = QStringLiteral("<p class=\"x\">Hi there</p>\n");
  QTest::newRow("first <") << p << false << 0 << "text" << false;
  QTest::newRow("p") << p << false << 1 << "element" << false;
  QTest::newRow("space") << p << false << 2 << "element" << false;
  QTest::newRow("class") << p << false << 3 << "attr" << false;
  QTest::newRow("=") << p << false << 8 << "element" << false;
  QTest::newRow("value") << p << false << 9 << "string" << false;
  QTest::newRow("closing quote") << p << false << 11 << "string" << false;
  QTest::newRow(">") << p << false << 12 << "text" << false;
  QTest::newRow("Hi") << p << false << 13 << "text" << false;
  QTest::newRow("end <") << p << false << 21 << "text" << false;
  QTest::newRow("/p") << p << false << 22 << "element" << false;
  QTest::newRow("last >") << p << false << 24 << "element" << false;
  QTest::newRow("bold name") << p << true << 1 << "element" << true;
  QTest::newRow("bold attr") << p << true << 4 << "attr" << true;
  QTest::newRow("bold bracket") << p << true << 12 << "text" << false;
  // "日本" takes bytes 0 to 3, so the comment opens at 4 and "注" is at 9. "語" starts at 15 and the
  // "b" of "<b>" is at 18.
  const QString j = QString::fromUtf8("日本<!-- 注 -->語<b>x</b>");
  QTest::newRow("Japanese text") << j << false << 2 << "text" << false;
  QTest::newRow("comment") << j << false << 5 << "comment" << false;
  QTest::newRow("comment Japanese") << j << false << 9 << "comment" << false;
  QTest::newRow("after comment") << j << false << 15 << "text" << false;
  QTest::newRow("b after Japanese") << j << false << 18 << "element" << false;
  // The doctype's ">" at 14 is followed by a "<", so the text run from it overrides the doctype
  // colour.
  const QString d = QStringLiteral("<!DOCTYPE html>\n<p>");
  QTest::newRow("doctype") << d << false << 1 << "doctype" << false;
  QTest::newRow("doctype >") << d << false << 14 << "text" << false;
}

void TagInsertUiTest::paintSourceColours() {
  QFETCH(QString, text);
  QFETCH(bool, bold);
  QFETCH(int, pos);
  QFETCH(QString, role);
  QFETCH(bool, isBold);
  Window w;
  AppFlag().IsTagBold = bold;
  // Every role a colour of its own, none of them the black an uncoloured
  // character reads as, so each row tells a recolour from none.
  AppFlag().TextColor = 0x204060;
  AppFlag().ElementColor = 0x102030;
  AppFlag().AttrColor = 0x306090;
  AppFlag().AttrStringColor = 0x5010A0;
  AppFlag().DoctypeColor = 0x607080;
  AppFlag().CommentColor = 0x008070;
  const std::map<QString, TColor> colours = {
      {"text", AppFlag().TextColor},       {"element", AppFlag().ElementColor},
      {"attr", AppFlag().AttrColor},       {"string", AppFlag().AttrStringColor},
      {"doctype", AppFlag().DoctypeColor}, {"comment", AppFlag().CommentColor}};
  // The caret is parked away from 0 before the recolour, because the recolour is required to leave
  // it at 0 with no selection.
  w.Ed()->SetText(Sjis(text));
  // Stale looks everywhere first: the recolour must replace them.
  const QColor stale(200, 100, 0);
  w.Ed()->SelectAllText();
  // The stale weight is the opposite of the expected one, so a weight left alone would fail the
  // row.
  w.Ed()->SetSelFormat(stale, !isBold);
  w.Ed()->SetSelStart(5);
  QCOMPARE(FormatAt(w.Ed(), pos).foreground().color(), stale);
  QCOMPARE(FormatAt(w.Ed(), pos).fontWeight() > QFont::Normal, !isBold);
  const bool modified = w.Modified();
  // Through the recolour button, as the user does it.
  Child<QToolButton>(w.form, place::kQuickRecolour)->click();
  const QTextCharFormat f = FormatAt(w.Ed(), pos);
  QCOMPARE(f.foreground().color(), Rgb(colours.at(role)));
  QCOMPARE(f.fontWeight() > QFont::Normal, isBold);
  QCOMPARE(w.Ed()->Text(), Sjis(text));
  QCOMPARE(w.Ed()->SelStart(), 0);
  QCOMPARE(w.Ed()->SelLength(), 0);
  // Recolouring changes formats only, so the document's modified flag must be the same as before,
  // and the status slot and progress bar must be gone once it finishes.
  QCOMPARE(w.Modified(), modified);
  QVERIFY(w.form->StatusText(TStatusSlot::Colouring).isEmpty());
  QVERIFY(Child<QProgressBar>(w.form, "ProgressBar")->isHidden());
}

// A bold pass first, then a plain pass with new colours. Every weight must drop back to normal,
// and the hand-set colour on "日本" (bytes 13 to 16) must give way to the text colour.
void TagInsertUiTest::recolourReplacesEarlierColours() {
  Window w;
  TRichEditVx* ed = w.Ed();
  ed->SetText(Sjis("<p class=\"a\">日本</p>"));
  ed->Select(13, 4);
  ed->SetSelFormat(QColor(9, 9, 9), true);  // text coloured by hand
  AppFlag().IsTagBold = true;
  w.ui->PaintSource(ed);
  QVERIFY(FormatAt(ed, 1).fontWeight() > QFont::Normal);
  AppFlag().IsTagBold = false;
  AppFlag().ElementColor = 0x00AA00;
  AppFlag().TextColor = 0x333333;
  w.Cmd("PaintTag")->trigger();
  for (int pos : {1, 3, 9, 13, 15}) QCOMPARE(FormatAt(ed, pos).fontWeight(), int(QFont::Normal));
  QCOMPARE(FormatAt(ed, 1).foreground().color(), Rgb(0x00AA00));
  QCOMPARE(FormatAt(ed, 13).foreground().color(), Rgb(0x333333));
  QCOMPARE(FormatAt(ed, 15).foreground().color(), Rgb(0x333333));
  // System colours by their Windows index: 8 window text, 13 highlight.
  AppFlag().TextColor = 0xFF000008;
  AppFlag().ElementColor = 0xFF00000D;
  // The system-colour values are resolved through the application palette, so Rgb() cannot be used
  // for these comparisons.
  w.ui->PaintSource(ed);
  QCOMPARE(FormatAt(ed, 13).foreground().color(), QApplication::palette().color(QPalette::Text));
  QCOMPARE(FormatAt(ed, 1).foreground().color(),
           QApplication::palette().color(QPalette::Highlight));
}

// "plain > text" has no "<", so neither a tag nor a text run is found, and position 1 keeps its
// hand-set colour.
void TagInsertUiTest::paintSourceLeavesTextWithoutMarkupAlone() {
  Window w;
  TRichEditVx* ed = w.Ed();
  ed->SetText("plain > text");
  ed->Select(0, 5);
  ed->SetSelFormat(QColor(1, 2, 3), true);
  w.ui->PaintSource(ed);
  QCOMPARE(FormatAt(ed, 1).foreground().color(), QColor(1, 2, 3));
  // SimpleMode turns colouring off, for documents and inserted markup.
  ed->SetText("<p>x</p>");
  AppFlag().SimpleMode = true;
  w.ui->PaintSource(ed);
  ed->SetSelStart(ed->TextLength());
  w.ui->InsertAction(QStringLiteral("Insert_B"))->trigger();
  QCOMPARE(ed->Text(), std::string("<p>x</p><b></b>"));
  // Position 1 is the "p" of the existing tag and 9 the "b" of the inserted one; with SimpleMode
  // on, neither takes the element colour.
  for (int pos : {1, 9})
    QVERIFY(FormatAt(ed, pos).foreground().color() != Rgb(AppFlag().ElementColor));
}

// Each line is caption, shortcut and template, separated by commas. In "po before bar" the caret
// is 1 + the 17-byte "<span title=\"ポ\">" + 2 = 20. With no bar the selection stays in the
// document, after the inserted text, and the caret stays where the insertion began.
void TagInsertUiTest::userTags_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caret");
  QTest::newRow("wraps") << "赤,,<font color=\"red\">|</font>"
                         << "abc" << 0 << 3 << "<font color=\"red\">abc</font>" << 21;
  QTest::newRow("bar in selection") << "b,,<b>|</b>"
                                    << "a|b" << 0 << 3 << "<b>a|b</b>" << 6;
  QTest::newRow("po before bar") << "ポ,,<span title=\"ポ\">|</span>"
                                 << "xポ" << 1 << 2 << "x<span title=\"ポ\">ポ</span>" << 20;
  QTest::newRow("po without bar") << "ポ,,<a title=\"ポ\">"
                                  << "xy" << 1 << 0 << "x<a title=\"ポ\">y" << 1;
  QTest::newRow("caption with comma-free template") << "hr,,<hr>"
                                                    << "ab" << 0 << 2 << "<hr>" << 0;
}

// A dummy entry fills index 0, so clicking index 1 shows the right line is picked. One undo must
// restore the text exactly.
void TagInsertUiTest::userTags() {
  QFETCH(QString, line);
  QFETCH(QString, before);
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  QFETCH(QString, after);
  QFETCH(int, caret);
  Window w;
  UserTags().push_back("dummy,,<i>|</i>");
  UserTags().push_back(Sjis(line));
  w.Ed()->SetText(Sjis(before));
  w.Ed()->ResetUndo();
  w.Ed()->Select(selStart, selLength);
  w.ui->UserTagClick(1);
  QCOMPARE(QString::fromStdString(w.Ed()->Text()), QString::fromStdString(Sjis(after)));
  QCOMPARE(w.Ed()->SelStart(), caret);
  w.Ed()->Undo();
  QCOMPARE(QString::fromStdString(w.Ed()->Text()), QString::fromStdString(Sjis(before)));
}

// Only actions carrying a userTagIndex property count, which skips any fixed items the menu holds.
void TagInsertUiTest::userTagMenuItemsInsert() {
  // "登録タグ(&U)" is built from UserTagList.dat. ("\n" becomes CR LF in
  // Shift_JIS.)
  const std::string file = Sjis(
      "赤,,<font color=\"red\">|</font>\nポ,,<b title=\"ポ\">|</b>\n"
      "メニュー名,Ctrl+1,<tag>|</tag>\nA+B,Ctrl+Shift+B,<b>|</b>\n");
  Window w(QByteArray(file.data(), qsizetype(file.size())));
  QList<QAction*> items;
  for (QAction* a : Child<QMenu>(w.form, "UserTagMenu")->actions())
    if (a->property("userTagIndex").isValid()) items << a;
  QCOMPARE(items.size(), 4);
  QCOMPARE(items[1]->text(), QString::fromUtf8("ポ"));
  QVERIFY(items[1]->isEnabled());
  QCOMPARE(items[2]->text(), QString::fromUtf8("メニュー名"));
  QCOMPARE(items[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
  QCOMPARE(items[2]->statusTip(), QStringLiteral("<tag>|</tag>"));
  // The "+" in the caption "A+B" shows as a space in the menu text.
  QCOMPARE(items[3]->text(), QStringLiteral("A B"));
  QCOMPARE(items[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
  w.Ed()->SetText("abc");
  w.Ed()->Select(1, 1);
  items[1]->trigger();
  QCOMPARE(w.Ed()->Text(), Sjis("a<b title=\"ポ\">b</b>c"));
  // "a", then "<b title=\"ポ\">" (14 bytes), then the copied "b", puts the caret at 16.
  QCOMPARE(w.Ed()->SelStart(), 16);
}

// The skeleton opens the menu with its shortcut, then a separator. Walking every submenu must
// reach each of the other 76 commands.
void TagInsertUiTest::menuAndPalettes() {
  Window w;
  QMenu* menu = Child<QMenu>(w.form, "TagInsertMenu");
  const QList<QAction*> items = menu->actions();
  QVERIFY(items.size() >= 8);
  QCOMPARE(items[0]->objectName(), QStringLiteral("FirstInsert1"));
  QCOMPARE(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
  QVERIFY(items[1]->isSeparator());
  int reachable = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu())
        walk(a->menu());
      else if (a->objectName().startsWith(QLatin1String("Insert_")))
        ++reachable;
    }
  };
  walk(menu);
  QCOMPARE(reachable, 76);  // every insertion command but the skeleton

  auto* pages = Child<QTabWidget>(w.form, "PageControl1");
  QCOMPARE(pages->count(), 8);
  // The image/link and form pages hold the markup dialogs' commands: see
  // the program's wiring test.
  for (int i : {0, 1, 2, 4, 6, 7})
    QVERIFY2(!pages->widget(i)->actions().isEmpty(), qPrintable(pages->tabText(i)));
  QCOMPARE(pages->tabText(2), QString::fromUtf8("見出し"));
  auto* headings = qobject_cast<QToolBar*>(pages->widget(2));
  QCOMPARE(headings->findChildren<QLabel*>().size(), 3);

  // A palette button inserts through its command.
  auto* deco = qobject_cast<QToolBar*>(pages->widget(0));
  QAction* b = w.ui->InsertAction(QStringLiteral("Insert_B"));
  QCOMPARE(b->toolTip(), QString::fromUtf8("太字 <B>"));
  auto* button = qobject_cast<QToolButton*>(deco->widgetForAction(b));
  QVERIFY(button);
  w.Ed()->SetText("abc");
  w.Ed()->Select(0, 3);
  button->click();
  QCOMPARE(w.Ed()->Text(), std::string("<b>abc</b>"));
  QVERIFY(w.Cmd("PaintTag")->isEnabled());
  QVERIFY(Child<QToolButton>(w.form, place::kQuickRecolour)->isEnabled());
}

// The filter state is read from the toolbar widgets on each call to RestrictFilter. The checks
// follow the result for a fixed attribute as a checkbox and the IE combo change.
void TagInsertUiTest::restrictFilterFollowsToolbar() {
  Window w;
  const tags::TRestrictFilterState start = w.ui->RestrictFilter();
  QCOMPARE(start.IEFilter, std::string("-"));
  QCOMPARE(start.NNFilter, std::string("-"));
  QCOMPARE(start.ImodeFilter, std::string("-"));
  QVERIFY(!start.UseIEOnly && !start.UseNNOnly && !start.UseImodeOnly);
  auto* ie = Child<QComboBox>(w.form, "IEFilter");
  QVERIFY(!ie->isEditable());
  QVERIFY(tags::IsFilteredOut("e4", w.ui->RestrictFilter()));
  Child<QCheckBox>(w.form, "UseIEOnly")->setChecked(true);
  QVERIFY(!tags::IsFilteredOut("e4", w.ui->RestrictFilter()));
  ie->setCurrentText(QStringLiteral("ie4"));
  QVERIFY(tags::IsFilteredOut("e5N4", w.ui->RestrictFilter()));
  ie->setCurrentText(QStringLiteral("ie6"));
  QVERIFY(!tags::IsFilteredOut("e5N4", w.ui->RestrictFilter()));
  Child<QComboBox>(w.form, "NNFilter")->setCurrentText(QStringLiteral("NN3"));
  Child<QComboBox>(w.form, "ImodeFilter")->setCurrentText(QStringLiteral("i2"));
  Child<QCheckBox>(w.form, "UseImodeOnly")->setChecked(true);
  // Taken after every widget change, so all three combos and checkboxes must be reflected at once.
  const tags::TRestrictFilterState& s = w.ui->RestrictFilter();
  QCOMPARE(s.IEFilter, std::string("ie6"));
  QCOMPARE(s.NNFilter, std::string("NN3"));
  QCOMPARE(s.ImodeFilter, std::string("i2"));
  QVERIFY(s.UseIEOnly && !s.UseNNOnly && s.UseImodeOnly);
}

// Once the last document is closed, no insertion, picked-up paste or recolour may reach the hidden
// "Dummy" editor. The palettes must turn disabled and fall back to their first page.
void TagInsertUiTest::nothingHappensWithoutDocument() {
  Window w;
  auto* pages = Child<QTabWidget>(w.form, "PageControl1");
  pages->setCurrentIndex(3);
  QVERIFY(w.form->FileClose1Execute());
  QCOMPARE(w.form->DocCount(), 0);
  auto* dummy = Child<TRichEditVx>(w.form, "Dummy");
  const std::string before = dummy->Text();
  w.ui->InsertAction(QStringLiteral("Insert_B"))->trigger();
  w.ui->TagPickupedPaste("<b>");
  w.ui->PaintTagExecute();
  w.Cmd("PaintTag")->trigger();
  QCOMPARE(dummy->Text(), before);
  QVERIFY(!pages->isEnabled());
  QCOMPARE(pages->currentIndex(), 0);
}

QTEST_MAIN(TagInsertUiTest)
#include "TagInsertUiTest.moc"
