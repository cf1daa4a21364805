// A document's encoding in the window: pages kept whole, the questions a
// save asks, Save As with a format, reopening with an encoding, the panel.
#include <QAction>
#include <QLabel>
#include <QTabBar>
#include <QMouseEvent>
#include <QtTest>

#include "editor/RichEditVx.h"
#include "encoding/KanjiCode.h"
#include "encoding/KanjiConvert.h"
#include "shell/Commands.h"
#include "encoding/SjisCodec.h"
#include "support/WindowFixture.h"

namespace {

// The test's texts are UTF-8 literals; line breaks stay as written.
std::string Sjis(const char* utf8) {
  return enc::Utf8ToSjis(utf8);
}

QByteArray ToSjisBytes(const char* utf8) {
  return Bytes(Sjis(utf8));
}

// Puts `utf8` at the start of line `line` as the user types it.
void TypeAtLine(TRichEditVx* ed, int line, const char* utf8) {
  ed->SetSelStart(ed->LineIndex(line));
  ed->insertPlainText(QString::fromUtf8(utf8));
}

const char* const kButtonsUnheld[] = {"数値文字参照で保存", "UTF-8 で保存", "キャンセル"};

}  // namespace

class MainFormEncodingTest : public QObject {
  Q_OBJECT
 private slots:
  void utf8PageKeptWholeOutsideTheEdit();
  void unchangedSaveIsByteIdentical_data();
  void unchangedSaveIsByteIdentical();
  void heldCharactersAreShownAsThemselves();
  void unholdableSaveAsks_data();
  void unholdableSaveAsks();
  void utf8PageConvertedOnlyWhenTheUserSays();
  void charsetDeclarationFollowsTheSave_data();
  void charsetDeclarationFollowsTheSave();
  void saveAsOffersEncodingAndLineBreaks();
  void reopenWithEncoding();
  void reopenAsksWhenModified();
  void encodingPanelDoubleClickOffersTheChoice();
  void fullTableIsToldAtOpen();
};

void MainFormEncodingTest::utf8PageKeptWholeOutsideTheEdit() {
  // Emoji, a character outside the BMP, characters code page 932 maps one
  // way only, private use, a mark and LF breaks.
  const QByteArray head = "\xEF\xBB\xBF<html><body>\n";
  const QByteArray line2 = "<p>😀 𠮷 🍣 ¢£¬‖− \xEE\x80\x80 髙橋 山﨑 ⅰ</p>\n";
  const QByteArray tail = "<p>ふつうの日本語</p>\n</body></html>\n";
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().PutCode = 3;
  const QString path = fx.WriteFile("u.html", head + line2 + tail);
  QVERIFY(f->FileOpenProc(path));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("UTF-8 (BOM)"));
  TypeAtLine(f->ActiveEditor(), 2, "追加");
  QVERIFY(f->SourceCodes()[f->CurrentDoc()].Modified);
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(path), head + line2 + QByteArray("追加") + tail);
  QVERIFY(fx.prompt->messages.isEmpty());
}

void MainFormEncodingTest::unchangedSaveIsByteIdentical_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("panel");
  const char* const page = "<p>日本語のページ。ｶﾀｶﾅ</p>@<p>~user \\ 髙橋</p>@";
  const struct {
    const char* name;
    const char* brk;
  } breaks[] = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};
  for (const auto& b : breaks) {
    const QByteArray utf8 = QByteArray(page).replace("@", b.brk);
    const QByteArray sjis = ToSjisBytes(utf8.constData());
    QTest::addRow("sjis-%s", b.name) << sjis << QStringLiteral("SJIS");
    QTest::addRow("utf8-%s", b.name) << utf8 << QStringLiteral("UTF-8");
    QTest::addRow("utf8bom-%s", b.name)
        << QByteArray("\xEF\xBB\xBF") + utf8 << QStringLiteral("UTF-8 (BOM)");
    // Without a final break too.
    QTest::addRow("sjis-%s-open", b.name) << sjis.chopped(int(strlen(b.brk)))
                                          << QStringLiteral("SJIS");
  }
  // EUC-JP: hiragana decide it (あいう), a JIS X 0212 character (8F B0 A1)
  // and a broken lead byte (B0 before "<") survive.
  QTest::newRow("euc-lf") << QByteArray("<p>\xA4\xA2\xA4\xA4\xA4\xA6\x8F\xB0\xA1</p>\n<p>\xB0</p>\n")
                          << QStringLiteral("EUC");
  QTest::newRow("euc-crlf") << QByteArray("<p>\xA4\xA2\xA4\xA4\xA4\xA6</p>\r\n")
                            << QStringLiteral("EUC");
}

void MainFormEncodingTest::unchangedSaveIsByteIdentical() {
  QFETCH(QByteArray, file);
  QFETCH(QString, panel);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().PutCode = 3;
  const QString path = fx.WriteFile("page.html", file);
  QVERIFY(f->FileOpenProc(path));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), panel);
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(path), file);
  QVERIFY(fx.prompt->messages.isEmpty());
}

void MainFormEncodingTest::heldCharactersAreShownAsThemselves() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QVERIFY(f->FileOpenProc(fx.WriteFile("u.html", "<p>😀と𠮷</p>\n")));
  TRichEditVx* ed = f->ActiveEditor();
  QCOMPARE(ed->toPlainText(), QString::fromUtf8("<p>😀と𠮷</p>\n"));
  // IBM extension characters of a Shift_JIS page are ordinary characters.
  QVERIFY(f->FileOpenProc(fx.WriteFile("ibm.html", ToSjisBytes("<p>髙橋と山﨑、ⅰ</p>\r\n"))));
  QCOMPARE(f->ActiveEditor()->toPlainText(), QString::fromUtf8("<p>髙橋と山﨑、ⅰ</p>\n"));
  // Typed into another document, it is held there too and saved whole.
  f->FileCreate1Execute();
  f->ActiveEditor()->insertPlainText(QString::fromUtf8("🍣は寿司"));
  QCOMPARE(f->ActiveEditor()->toPlainText(), QString::fromUtf8("🍣は寿司"));
  fx.prompt->fileNames.push_back(fx.Path("new.html"));
  fx.prompt->saveChoices.push_back({kcUTF8, false, enc::LineBreak::Lf});
  QVERIFY(f->FileSave1Execute());
  // A new document ends with a line break, as every document written before.
  QCOMPARE(TWindowFixture::Read(fx.Path("new.html")), QByteArray("🍣は寿司\n"));
}

void MainFormEncodingTest::unholdableSaveAsks_data() {
  QTest::addColumn<int>("putCode");
  QTest::addColumn<int>("choice");
  QTest::addColumn<QByteArray>("written");  // empty: nothing written
  QTest::addColumn<int>("savedCode");
  const QByteArray refs = ToSjisBytes("<p>寿司&#x1F363;と髙橋</p>\r\n");
  QTest::newRow("sjis-refs") << 0 << 0 << refs << int(kcSJIS);
  QTest::newRow("sjis-utf8") << 0 << 1 << QByteArray("<p>寿司🍣と髙橋</p>\r\n") << int(kcUTF8);
  QTest::newRow("sjis-cancel") << 0 << 2 << QByteArray() << int(kcSJIS);
  QTest::newRow("sjis-closed") << 0 << -1 << QByteArray() << int(kcSJIS);
  // 髙 is folded to the NEC-selected code EE E0 -> EUC-JP FC E0... held as
  // itself; the emoji becomes a reference.
  QTest::newRow("euc-refs") << 2 << 0
                            << QByteArray("<p>\xBC\xF7\xBB\xCA&#x1F363;\xA4\xC8\xFC\xE2\xB6\xB6</p>\r\n")
                            << int(kcEUC);
  QTest::newRow("jis-refs") << 1 << 0
                            << QByteArray("<p>\x1B$B<w;J\x1B(B&#x1F363;\x1B$B$H|b66\x1B(B</p>\r\n")
                            << int(kcJIS);
}

void MainFormEncodingTest::unholdableSaveAsks() {
  QFETCH(int, putCode);
  QFETCH(int, choice);
  QFETCH(QByteArray, written);
  QFETCH(int, savedCode);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString path = fx.WriteFile("p.html", ToSjisBytes("<p>寿司と髙橋</p>\r\n"));
  QVERIFY(f->FileOpenProc(path));
  TRichEditVx* ed = f->ActiveEditor();
  ed->SetSelStart(ed->LineIndex(0) + 7);
  ed->insertPlainText(QString::fromUtf8("🍣"));
  AppFlag().PutCode = putCode;
  fx.prompt->choices.push_back(choice);
  QCOMPARE(f->FileSave1Execute(), !written.isEmpty());
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY2(fx.prompt->messages[0].contains(QStringLiteral("U+1F363")),
           qPrintable(fx.prompt->messages[0]));
  QVERIFY(fx.prompt->messages[0].contains(QString::fromUtf8("1 行目")));
  QStringList buttons;
  for (const char* b : kButtonsUnheld) buttons << QString::fromUtf8(b);
  QCOMPARE(fx.prompt->chooseButtons[0], buttons);
  const int d = f->CurrentDoc();
  if (written.isEmpty()) {
    QCOMPARE(TWindowFixture::Read(path), ToSjisBytes("<p>寿司と髙橋</p>\r\n"));
    QVERIFY(f->SourceCodes()[d].Modified);
  } else {
    QCOMPARE(TWindowFixture::Read(path), written);
    QVERIFY(!f->SourceCodes()[d].Modified);
  }
  QCOMPARE(f->SourceCodes()[d].CharCode, savedCode);
}

void MainFormEncodingTest::utf8PageConvertedOnlyWhenTheUserSays() {
  const QByteArray page = "<p>日本語のページ</p>\n";
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().PutCode = 0;
  const QString keep = fx.WriteFile("keep.html", page);
  const QString conv = fx.WriteFile("conv.html", page);
  QVERIFY(f->FileOpenProc(keep) && f->FileOpenProc(conv));

  // Cancel: nothing written, asked again next time.
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(0);
  fx.prompt->choices = {2, 0};
  QVERIFY(!f->FileSave1Execute());
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY(fx.prompt->messages[0].contains(QStringLiteral("Shift_JIS")));
  QCOMPARE(fx.prompt->chooseButtons[0],
           QStringList({QString::fromUtf8("UTF-8 のまま保存"), QString::fromUtf8("Shift_JIS で保存"),
                        QString::fromUtf8("キャンセル")}));
  // Keep UTF-8: written as it was; the question is not asked again.
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(keep), page);
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(fx.prompt->messages.size(), 2);
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("UTF-8"));

  // Convert: the page becomes Shift_JIS with its LF breaks, and stays so.
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(1);
  fx.prompt->choices = {1};
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(conv), ToSjisBytes("<p>日本語のページ</p>\n"));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("SJIS"));
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(fx.prompt->messages.size(), 3);
}

void MainFormEncodingTest::charsetDeclarationFollowsTheSave_data() {
  QTest::addColumn<QByteArray>("before");  // UTF-8 text of the page (opened as Shift_JIS)
  QTest::addColumn<QByteArray>("after");   // its declaration rewritten for EUC-JP
  QTest::newRow("meta-charset") << QByteArray("<head><meta charset=\"Shift_JIS\"></head>\r\n<p>日本のページ</p>\r\n")
                                << QByteArray("<head><meta charset=\"EUC-JP\"></head>\r\n<p>日本のページ</p>\r\n");
  QTest::newRow("http-equiv")
      << QByteArray(
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\">\r\n<p>日本のページ</p>\r\n")
      << QByteArray(
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">\r\n<p>日本のページ</p>\r\n");
}

void MainFormEncodingTest::charsetDeclarationFollowsTheSave() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  const auto euc = [](const QByteArray& utf8) {
    return Bytes(SjisToEuc(Sjis(utf8.constData())));
  };
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().PutCode = 2;
  // "Yes": rewritten in the same save, one undo step.
  const QString yes = fx.WriteFile("yes.html", ToSjisBytes(before.constData()));
  QVERIFY(f->FileOpenProc(yes));
  fx.prompt->answers = {QMessageBox::Yes};
  QVERIFY2(f->FileSave1Execute(), qPrintable(fx.prompt->messages.join(QLatin1Char('|'))));
  QCOMPARE(TWindowFixture::Read(yes), euc(after));
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY(fx.prompt->messages[0].contains(QStringLiteral("charset=EUC-JP")));
  QVERIFY(!f->SourceCodes()[f->CurrentDoc()].Modified);
  f->ActiveEditor()->Undo();
  QCOMPARE(f->ActiveEditor()->Text(), Sjis(before.constData()));

  // "No": the file keeps its declaration and the question is not repeated.
  const QString no = fx.WriteFile("no.html", ToSjisBytes(before.constData()));
  QVERIFY(f->FileOpenProc(no));
  fx.prompt->answers = {QMessageBox::No};
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(no), euc(before));
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(fx.prompt->messages.size(), 2);

  // A declaration that already names the encoding written asks nothing.
  const QString same = fx.WriteFile("same.html", euc(after));
  QVERIFY(f->FileOpenProc(same));
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(same), euc(after));
  QCOMPARE(fx.prompt->messages.size(), 2);
}

void MainFormEncodingTest::saveAsOffersEncodingAndLineBreaks() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().PutCode = 3;
  QVERIFY(f->FileOpenProc(fx.WriteFile("lf.html", ToSjisBytes("<p>日本</p>\n<p>語</p>\n"))));
  const QString out = fx.Path("out.html");
  fx.prompt->fileNames.push_back(out);
  fx.prompt->saveChoices.push_back({kcUTF8, true, enc::LineBreak::CrLf});
  QVERIFY(f->FileSaveAs1Execute());
  // Preset from the document: Shift_JIS with its LF breaks.
  QCOMPARE(fx.prompt->savePresets.size(), 1);
  QVERIFY(fx.prompt->savePresets[0] == (TSaveChoice{kcSJIS, false, enc::LineBreak::Lf}));
  QCOMPARE(TWindowFixture::Read(out), QByteArray("\xEF\xBB\xBF<p>日本</p>\r\n<p>語</p>\r\n"));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("UTF-8 (BOM)"));
  // The choice is the document's now.
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(out), QByteArray("\xEF\xBB\xBF<p>日本</p>\r\n<p>語</p>\r\n"));

  // PutCode presets the encoding; a UTF-8 page is preset UTF-8.
  AppFlag().PutCode = 1;
  fx.prompt->fileNames.push_back(QString());
  QVERIFY(!f->FileSaveAs1Execute());
  QVERIFY(fx.prompt->savePresets[1] == (TSaveChoice{kcUTF8, true, enc::LineBreak::CrLf}));
  f->FileCreate1Execute();
  fx.prompt->fileNames.push_back(QString());
  QVERIFY(!f->FileSaveAs1Execute());
  QVERIFY(fx.prompt->savePresets[2] == (TSaveChoice{kcJIS, false, enc::LineBreak::CrLf}));
  QVERIFY(fx.prompt->messages.isEmpty());
}

void MainFormEncodingTest::reopenWithEncoding() {
  // EUC-JP kanji alone read as Shift_JIS by the detection.
  const QByteArray euc = "<p>\xC6\xFC\xCB\xDC</p>\n";  // 日本
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  AppFlag().PutCode = 3;
  const QString path = fx.WriteFile("nihon.html", euc);
  QVERIFY(f->FileOpenProc(path));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("SJIS"));
  fx.prompt->choices = {1};
  f->Commands().Action(QStringLiteral("FileReopenAs"))->trigger();
  QCOMPARE(fx.prompt->chooseButtons.size(), 1);
  QCOMPARE(fx.prompt->chooseButtons[0].size(), 5);
  QCOMPARE(f->ActiveEditor()->Text(), Sjis("<p>日本</p>\r\n"));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("EUC"));
  QVERIFY(!f->SourceCodes()[f->CurrentDoc()].Modified);
  QVERIFY(!f->ActiveEditor()->CanUndo());
  // Saved as it now is: EUC-JP, byte for byte.
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(path), euc);
  // Cancelled choice: nothing changes.
  fx.prompt->choices = {4};
  f->FileReopenAsExecute();
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("EUC"));
}

void MainFormEncodingTest::reopenAsksWhenModified() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString path = fx.WriteFile("m.html", "<p>\xC6\xFC\xCB\xDC</p>\n");
  QVERIFY(f->FileOpenProc(path));
  f->ActiveEditor()->SetSelStart(0);
  f->ActiveEditor()->SetSelText("x");
  const std::string edited = f->ActiveEditor()->Text();
  fx.prompt->choices = {1, 1};
  fx.prompt->answers = {QMessageBox::No, QMessageBox::Yes};
  f->FileReopenAsExecute();
  QCOMPARE(f->ActiveEditor()->Text(), edited);
  QVERIFY(f->SourceCodes()[f->CurrentDoc()].Modified);
  f->FileReopenAsExecute();
  QCOMPARE(f->ActiveEditor()->Text(), Sjis("<p>日本</p>\r\n"));
  QVERIFY(!f->SourceCodes()[f->CurrentDoc()].Modified);
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更なし"));

  // A document never saved has no file to read again.
  f->FileCreate1Execute();
  fx.prompt->messages.clear();
  f->FileReopenAsExecute();
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY(fx.prompt->chooseButtons.size() == 2);
}

void MainFormEncodingTest::encodingPanelDoubleClickOffersTheChoice() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString path = fx.WriteFile("d.html", "<p>\xC6\xFC\xCB\xDC</p>\n");
  QVERIFY(f->FileOpenProc(path));
  auto* panel = Child<QLabel>(f, "StatusPanel3");
  fx.prompt->choices = {0, 1};  // reopen, as EUC-JP
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), panel->mapToGlobal(QPointF(2, 2)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(panel, &dbl);
  QCOMPARE(fx.prompt->chooseButtons.size(), 2);
  QVERIFY(fx.prompt->messages[0].contains(QStringLiteral("SJIS")));
  QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("EUC"));
  // The other choice is Save As with the format.
  fx.prompt->choices = {1};
  fx.prompt->fileNames.push_back(QString());
  QApplication::sendEvent(panel, &dbl);
  QCOMPARE(fx.prompt->savePresets.size(), 1);
}

void MainFormEncodingTest::fullTableIsToldAtOpen() {
  // More distinct characters than the user-defined area holds.
  // Kana enough for the detection to say UTF-8.
  QString text = QString::fromUtf8("<p>") + QString::fromUtf8("ひらがな").repeated(500);
  for (char32_t c = 0x20000; c < 0x20000 + 2000; ++c) text += QString::fromUcs4(&c, 1);
  text += QStringLiteral("</p>\n");
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QVERIFY(f->FileOpenProc(fx.WriteFile("many.html", text.toUtf8())));
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY2(fx.prompt->messages[0].startsWith(QString::fromUtf8("120 文字は")),
           qPrintable(fx.prompt->messages[0]));
}

QTEST_MAIN(MainFormEncodingTest)
#include "MainFormEncodingTest.moc"
