// The text conversion and tag-case commands through the program's wiring:
// what each puts into a Japanese page, its undo step and when it is
// enabled.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include "app/Wiring.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// Shift_JIS of a UTF-8 literal; "\r\n" and "\n" are both one CR LF.
std::string S(const char* utf8) {
  // Converts UTF-8 to Shift_JIS bytes; lone LFs are first folded into the CR LF pairs so that both
  // spellings give the same bytes, which is what the editor's Text() holds.
  return enc::EncodeSjis(
      QString::fromUtf8(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// One main window per test, with fx declared first so the fixture exists before the constructor
// asks it for the form; ed changes on every New and points at that document's editor.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;  // showing the window opens no document of its own
  }
  // Opens a fresh document and resets undo, so the first EditUndo in a test returns to exactly
  // this text.
  void New(const std::string& text) {
    form->FileCreate1Execute();
    ed = form->ActiveEditor();
    ed->SetText(text);
    ed->ResetUndo();
  }
  QAction* Cmd(const char* name) const {
    return form->Commands().Action(QString::fromLatin1(name));
  }
  // Fails the check when the command is disabled, so a test also proves the command is on before
  // triggering it.
  void Run(const char* name) const {
    QAction* a = Cmd(name);
    QVERIFY2(a->isEnabled(), name);
    a->trigger();
  }
};

// Unpacks a TColor as red in the low byte, then green, then blue: 0x0000FF gives red 255, green 0,
// blue 0.
QColor Rgb(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QColor ColourAt(TRichEditVx* ed, int pos) {
  return ed->FormatAt(pos).Color;
}

}  // namespace

class TagConvertUiTest : public QObject {
  Q_OBJECT
 private slots:
  void pasteConversionsNormaliseLineBreaks();
  void selectionConversionsAndTagCase();
  void selectionCommandsNeedASelection();
  void deleteTheTagBesideTheCaret();
  void dateAndTime();
  void relativePath();
};

void TagConvertUiTest::pasteConversionsNormaliseLineBreaks() {
  TProgram p;
  p.form->show();
  QVERIFY(QTest::qWaitForWindowActive(p.form));
  p.New(S("前後"));
  p.ed->setFocus();
  QTRY_VERIFY(p.ed->hasFocus());
  // Positions are byte offsets: 2 puts the caret after the first two-byte character.
  p.ed->SetSelStart(2);
  // LF line breaks from the clipboard each get their "<BR>".
  QApplication::clipboard()->setText(QString::fromUtf8("一行目\n<二> & \"三\"\n"));
  // QTRY waits because the commands only re-enable once the clipboard change has been noticed.
  QTRY_VERIFY(p.Cmd("EditConvPaste1")->isEnabled());
  QVERIFY(p.Cmd("EditConvPaste3")->isEnabled());
  p.Run("EditConvPaste1");
  QCOMPARE(p.ed->Text(), S("前一行目<BR>\r\n<二> & \"三\"<BR>\r\n後"));
  // Inserted coloured: the "<" of "<BR>" is markup.
  QCOMPARE(ColourAt(p.ed, int(S("前一行目<").size())), Rgb(AppFlag().ElementColor));
  // The clipboard keeps its text; one undo takes the insertion back.
  QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("一行目\n<二> & \"三\"\n"));
  p.Run("EditUndo");
  QCOMPARE(p.ed->Text(), S("前後"));
  p.ed->SetSelStart(2);
  // Mode 2 escapes the specials and keeps plain CR LF breaks, with no "<BR>".
  p.Run("EditConvPaste2");
  QCOMPARE(p.ed->Text(), S("前一行目\r\n&lt;二&gt;&nbsp;&amp;&nbsp;&quot;三&quot;\r\n後"));
  p.Run("EditUndo");
  p.ed->SetSelStart(2);
  // Mode 3 does both: escaping, then a "<BR>" before each break.
  p.Run("EditConvPaste3");
  QCOMPARE(p.ed->Text(), S("前一行目<BR>\r\n&lt;二&gt;&nbsp;&amp;&nbsp;&quot;三&quot;<BR>\r\n後"));
  // Without text on the clipboard they go off with the paste command.
  QApplication::clipboard()->clear();
  // With an empty clipboard, the conversion pastes follow the plain paste command off.
  QTRY_VERIFY(!p.Cmd("EditPaste1")->isEnabled());
  QVERIFY(!p.Cmd("EditConvPaste1")->isEnabled());
  QVERIFY(!p.Cmd("EditConvPaste2")->isEnabled());
}

void TagConvertUiTest::selectionConversionsAndTagCase() {
  TProgram p;
  p.New(S("x<y\r\nz"));
  p.ed->Select(0, p.ed->TextLength());
  p.Run("EditConvSelText3");
  QCOMPARE(p.ed->Text(), S("x&lt;y<BR>\r\nz"));
  p.New(S("<a href=\"page.html\">リンク</a>"));
  p.ed->Select(0, p.ed->TextLength());
  p.Run("EditUCase");
  QCOMPARE(p.ed->Text(), S("<A HREF=\"page.html\">リンク</A>"));
  p.ed->Select(0, p.ed->TextLength());
  p.Run("EditLCase");
  QCOMPARE(p.ed->Text(), S("<a href=\"page.html\">リンク</a>"));
  // The comment's "<B>" stays upper case, and one undo restores the whole conversion.
  p.New(S("<IMG SRC=Photo.JPG ALT='A B'><!-- <B> -->"));
  p.ed->Select(0, p.ed->TextLength());
  p.Run("EditLCase");
  QCOMPARE(p.ed->Text(), S("<img src=Photo.JPG alt='A B'><!-- <B> -->"));
  p.Run("EditUndo");
  QCOMPARE(p.ed->Text(), S("<IMG SRC=Photo.JPG ALT='A B'><!-- <B> -->"));
  p.New(S("改行\r\nだけ"));
  p.ed->Select(0, p.ed->TextLength());
  p.Run("EditConvSelText1");
  QCOMPARE(p.ed->Text(), S("改行<BR>\r\nだけ"));
}

void TagConvertUiTest::selectionCommandsNeedASelection() {
  TProgram p;
  const char* const needSelection[] = {"EditConvSelText1", "EditConvSelText2", "EditConvSelText3",
                                       "EditUCase", "EditLCase"};
  // With no document open, every selection command is off.
  for (const char* n : needSelection) QVERIFY2(!p.Cmd(n)->isEnabled(), n);
  p.New("<b>abc</b>");
  // A fresh document with only a caret still has no selection.
  for (const char* n : needSelection) QVERIFY2(!p.Cmd(n)->isEnabled(), n);
  p.ed->Select(0, 3);
  for (const char* n : needSelection) QVERIFY2(p.Cmd(n)->isEnabled(), n);
  // Setting the caret collapses the selection, so the commands go off again.
  p.ed->SetSelStart(1);
  for (const char* n : needSelection) QVERIFY2(!p.Cmd(n)->isEnabled(), n);
  // These act at the caret and stay on without a selection.
  for (const char* n : {"EditDelNextTag", "EditDelBackTag", "EditInsertNowDate",
                        "EditInsertNowTime", "EditInsertRelativePath"})
    QVERIFY2(p.Cmd(n)->isEnabled(), n);
}

void TagConvertUiTest::deleteTheTagBesideTheCaret() {
  TProgram p;
  p.New("abc<b>def");
  // Caret after "ab"; the next tag "<b>" at bytes 3 to 5 goes, and the caret lands at 3 where it
  // began.
  p.ed->SetSelStart(2);
  p.Run("EditDelNextTag");
  QCOMPARE(p.ed->Text(), std::string("abcdef"));
  QCOMPARE(p.ed->SelStart(), 3);
  p.Run("EditUndo");
  QCOMPARE(p.ed->Text(), std::string("abc<b>def"));
  p.New("<b>abc");
  p.ed->SetSelStart(5);
  p.Run("EditDelBackTag");
  QCOMPARE(p.ed->Text(), std::string("abc"));
  // Inside a tag, that tag goes, never the text between two tags.
  p.New(S("<p>本文<a href=\"x\">リンク</a>"));
  // 3 + 4 + 5 = 12 bytes puts the caret inside the href tag, after "hr".
  p.ed->SetSelStart(int(S("<p>本文<a hr").size()));
  p.Run("EditDelNextTag");
  QCOMPARE(p.ed->Text(), S("<p>本文リンク</a>"));
  p.New(S("<p>本文<a href=\"x\">リンク</a>"));
  p.ed->SetSelStart(int(S("<p>本文<a hr").size()));
  p.Run("EditDelBackTag");
  QCOMPARE(p.ed->Text(), S("<p>本文リンク</a>"));
  // Nothing to delete: nothing changes.
  p.New(S("本文だけ"));
  p.ed->SetSelStart(2);
  // Both commands are still enabled with no tag in reach and leave the text as it was.
  p.Run("EditDelNextTag");
  p.Run("EditDelBackTag");
  QCOMPARE(p.ed->Text(), S("本文だけ"));
}

void TagConvertUiTest::dateAndTime() {
  TProgram p;
  p.New("[]");
  p.ed->SetSelStart(1);
  // Computed before the insert, in the system locale's short date format, the same form the
  // command is expected to write.
  const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  p.Run("EditInsertNowDate");
  QCOMPARE(QString::fromStdString(p.ed->Text()), QStringLiteral("[") + today + u']');
  p.New("[]");
  p.ed->SetSelStart(1);
  p.Run("EditInsertNowTime");
  // Decoded from Shift_JIS so the regular expressions work on characters rather than bytes.
  const QString text = enc::DecodeSjis(p.ed->Text());
  // The time alone: hours, minutes, seconds, no zone.
  QVERIFY2(
      QRegularExpression(QStringLiteral("\\d{1,2}\\D+\\d{2}\\D+\\d{2}")).match(text).hasMatch(),
      qPrintable(text));
  const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
  // Skipped when the platform gives no zone abbreviation, since every text contains an empty
  // string.
  QVERIFY2(zone.isEmpty() || !text.contains(zone), qPrintable(text));
  // No four-digit year shows that the time went in without the date.
  QVERIFY2(!text.contains(QDate::currentDate().toString(QStringLiteral("yyyy"))), qPrintable(text));
}

void TagConvertUiTest::relativePath() {
  TProgram p;
  // An unsaved document has no folder to start from.
  p.New("<a href=\"\">");
  // Byte 9 sits between the two quotes of href="".
  p.ed->SetSelStart(9);
  p.Run("EditInsertRelativePath");
  QCOMPARE(p.fx.prompt->messages,
           QStringList{QString::fromUtf8("ファイルを一度保存しないと相対パスは取得できません。")});
  QCOMPARE(p.ed->Text(), std::string("<a href=\"\">"));
  // A saved one: the chosen file's path from its folder.
  QDir(p.fx.dir.path()).mkpath(QString::fromUtf8("site/doc"));
  QDir(p.fx.dir.path()).mkpath(QString::fromUtf8("site/画像"));
  // The page is in site/doc and the picture in site/画像, so the path climbs one folder:
  // ../画像/表.gif.
  const QString page = p.fx.WriteFile(QStringLiteral("site/doc/index.html"), "<a href=\"\">");
  const QString picture = p.fx.WriteFile(QString::fromUtf8("site/画像/表.gif"), "GIF89a");
  QVERIFY(p.form->FileOpenProc(page));
  p.ed = p.form->ActiveEditor();
  p.ed->SetSelStart(9);
  // The fixture's prompt hands this name to the file chooser in place of a user.
  p.fx.prompt->fileNames = {picture};
  p.Run("EditInsertRelativePath");
  QCOMPARE(p.ed->Text(), S("<a href=\"../画像/表.gif\">"));
  p.Run("EditUndo");
  QCOMPARE(p.ed->Text(), std::string("<a href=\"\">"));
  // Cancelling the chooser changes nothing.
  p.fx.prompt->fileNames = {QString()};
  p.Run("EditInsertRelativePath");
  QCOMPARE(p.ed->Text(), std::string("<a href=\"\">"));
  // Still only the earlier message, so a cancel shows no message.
  QCOMPARE(p.fx.prompt->messages.size(), 1);
}

// Builds main with a QApplication, which the windows and the clipboard need.
QTEST_MAIN(TagConvertUiTest)
#include "TagConvertUiTest.moc"
