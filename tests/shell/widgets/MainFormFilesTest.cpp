// Documents, tabs and file commands of the main window.
#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QDir>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QtTest>

#include "editor/RichEditVx.h"
#include "encoding/KanjiConvert.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// Line breaks are "\n" here: the codec turns each into CR LF.
const char* const kPage =
    "<html><head><title>テスト</title></head>\n"
    "<body><p>こんにちは、日本語のページです。ひらがなとカタカナ、漢字。</p>\n"
    "<p>全角カナも少し。</p></body></html>\n";

// Reference text of the page in Shift_JIS with CR LF breaks. Every test that reads a page back
// expects the editor's Text() to equal this, whatever encoding the file was stored in.
std::string PageSjis() {
  return enc::EncodeSjis(QString::fromUtf8(kPage));
}
// The same page as UTF-8, with its "\n" turned into CR LF so its line breaks match PageSjis(). A
// UTF-8 file written from it should therefore open to exactly PageSjis().
QByteArray PageUtf8() {
  return QByteArray(kPage).replace("\n", "\r\n");
}

}  // namespace

// Each slot builds its own TWindowFixture and form. Answers for dialogs (fileNames, answers,
// choices, saveChoices) are queued on fx.prompt before the command that asks. Every message shown
// is recorded in fx.prompt->messages, so an empty list proves nothing was reported. Slots ending
// in _data feed rows to the slot of the same name.
class MainFormFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void slotAndTabBookkeeping();
  void closeSelectsNeighbour_data();
  void closeSelectsNeighbour();
  void saveAndReopenInEveryPutCode_data();
  void saveAndReopenInEveryPutCode();
  void saveConvertsTextTheScanMisreads_data();
  void saveConvertsTextTheScanMisreads();
  void newDocumentSavedAsOpenedIsSjis();
  void binaryFileRoundTrip();
  void savedBytesOnEveryOutputPath_data();
  void savedBytesOnEveryOutputPath();
  void utf8CharactersOutsideShiftJisAreHeld();
  void onlyRegularFilesOpen_data();
  void onlyRegularFilesOpen();
  void failedSaveAsKeepsNameAndModified();
  void saveKeepsPermissionsAndLinks();
  void closeKeepsDocumentWhenSaveDoesNotHappen_data();
  void closeKeepsDocumentWhenSaveDoesNotHappen();
  void closeAsksAndFollowsTheAnswer_data();
  void closeAsksAndFollowsTheAnswer();
  void closeAllStopsAtCancel();
  void saveAllCancelLeavesBothUnsaved();
  void saveAllWritesByPutCode();
  void historyLimits();
  void tableFullGivesMessage();
  void pathBarOpensExistingFileOnly();
  void historyKeepsPathsOutsideShiftJis();
  void printUsesFileNameAsTitle();
  void largePageShowsProgress_data();
  void largePageShowsProgress();
  void dialogsStartAtTheDocument();
  void exitCheck();
};

// Documents live in numbered slots, while tabs keep their own order; TabDocs(tab) maps a tab index
// to its slot. Closing A frees slot 0. The new document takes that slot but its tab goes last, so
// tab 2 points at slot 0 and tabs 0 and 1 point at slots 1 and 2.
void MainFormFilesTest::slotAndTabBookkeeping() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString a = fx.WriteFile("A.html", "a\r\n");
  const QString b = fx.WriteFile("B.html", "b\r\n");
  const QString c = fx.WriteFile("C.html", "c\r\n");
  QVERIFY(f->FileOpenProc(a) && f->FileOpenProc(b) && f->FileOpenProc(c));
  QCOMPARE(f->DocCount(), 3);
  // Select the first tab so the close acts on A, which is in slot 0.
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(0);
  QVERIFY(f->FileClose1Execute());
  f->FileCreate1Execute();
  // The new document reuses slot 0 and is appended as the third tab.
  QCOMPARE(f->DocCount(), 3);
  QCOMPARE(AppFlag().NewestDoc, 0);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->count(), 3);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(0), QStringLiteral("B.html"));
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(1), QStringLiteral("C.html"));
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(2), QStringLiteral("(notitled)"));
  QCOMPARE(f->TabDocs(0), 1);
  QCOMPARE(f->TabDocs(1), 2);
  QCOMPARE(f->TabDocs(2), 0);
  // SourceCodes() and Editors() are parallel arrays indexed by slot, so their sizes must match
  // after a slot is reused.
  QCOMPARE(f->SourceCodes().size(), f->Editors().size());
  // Switching acts on the document of the selected tab.
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(1);
  QCOMPARE(f->ActiveEditor(), f->Editors()[2]);
  QCOMPARE(f->ActiveEditor()->Text(), std::string("c\r\n"));
  QCOMPARE(Child<QComboBox>(f, "PathBar")->currentText(), c);
  // Inserting "x" at position 0 changes only slot 2. Slot 1's Modified flag stays false, which
  // shows the edit went to the selected tab's document.
  f->ActiveEditor()->SetSelStart(0);
  f->ActiveEditor()->SetSelText("x");
  QVERIFY(f->SourceCodes()[2].Modified);
  QVERIFY(!f->SourceCodes()[1].Modified);
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更済み"));
  // A named document saves without a file dialog. The file gains the "x", the status returns to
  // unmodified, and nothing is reported.
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(c), QByteArray("xc\r\n"));
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更なし"));
  QVERIFY(fx.prompt->messages.isEmpty());
}

// Rows: the tab to close, then the tab name expected to be current afterwards. Closing the last
// tab falls back to the one before it. Closing the middle or first tab selects the tab that slides
// into its place, C or B respectively.
void MainFormFilesTest::closeSelectsNeighbour_data() {
  QTest::addColumn<int>("closeTab");
  QTest::addColumn<QString>("expectCurrent");
  QTest::newRow("last") << 2 << QStringLiteral("B.html");
  QTest::newRow("middle") << 1 << QStringLiteral("C.html");
  QTest::newRow("first") << 0 << QStringLiteral("B.html");
}

void MainFormFilesTest::closeSelectsNeighbour() {
  QFETCH(int, closeTab);
  QFETCH(QString, expectCurrent);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  // Each file's content is its own name. The three open in order, so tab i and slot i coincide at
  // the start.
  for (const char* n : {"A.html", "B.html", "C.html"})
    QVERIFY(f->FileOpenProc(fx.WriteFile(QString::fromLatin1(n), n)));
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(closeTab);
  QVERIFY(f->FileClose1Execute());
  QCOMPARE(f->DocCount(), 2);
  QCOMPARE(
      Child<QTabBar>(f, "FileListTab")->tabText(Child<QTabBar>(f, "FileListTab")->currentIndex()),
      expectCurrent);
  // CurrentDoc() is a slot index, which is why it indexes Editors() and SourceCodes() directly.
  const int d = f->CurrentDoc();
  QCOMPARE(f->ActiveEditor(), f->Editors()[d]);
  QCOMPARE(QFileInfo(f->SourceCodes()[d].FileName).fileName(), expectCurrent);
  // Because tabs and slots coincided before the close, closeTab is also the slot that must now be
  // free.
  QVERIFY(!AppFlag().SlotUsed[closeTab]);
}

// Five source files times four PutCodes give 20 rows. outs[put] is the expected output for PutCode
// 0..2, and outCodes[put] the CharCode recorded afterwards. Traced for row "euc-put1": the EUC-JP
// file opens with CharCode 1, saves as the JIS bytes, and the document then records CharCode 3.
void MainFormFilesTest::saveAndReopenInEveryPutCode_data() {
  const std::string sjis = PageSjis();
  const QByteArray euc = Bytes(SjisToEuc(sjis));
  const QByteArray jis = Bytes(SjisToJis(sjis));
  const QByteArray utf8 = PageUtf8();
  // Plain UTF-8 and UTF-8 with the mark both open as CharCode 4. Only the put3 rows, which expect
  // the source bytes back unchanged, show the mark survives.
  const QByteArray bom = QByteArray("\xEF\xBB\xBF") + utf8;
  const QByteArray outs[3] = {Bytes(sjis), jis, euc};  // PutCode 0, 1, 2
  const int outCodes[3] = {2, 3, 1};
  struct Source {
    const char* name;
    QByteArray bytes;
    int code;
  } sources[] = {{"sjis", Bytes(sjis), 2},
                 {"euc", euc, 1},
                 {"jis", jis, 3},
                 {"utf8", utf8, 4},
                 {"utf8bom", bom, 4}};
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("openCode");
  QTest::addColumn<int>("putCode");
  QTest::addColumn<QByteArray>("written");
  QTest::addColumn<int>("savedCode");
  for (const Source& s : sources) {
    for (int put = 0; put < 3; ++put)
      QTest::addRow("%s-put%d", s.name, put)
          << s.bytes << s.code << put << outs[put] << outCodes[put];
    // "As opened" gives the file back byte for byte, UTF-8 included.
    QTest::addRow("%s-put3", s.name) << s.bytes << s.code << 3 << s.bytes << s.code;
  }
}

// Each row opens the source file, saves it under a new name with the row's PutCode, checks bytes
// and state, then reopens the result. Reopening must detect savedCode again and give the same
// Shift_JIS text.
void MainFormFilesTest::saveAndReopenInEveryPutCode() {
  QFETCH(QByteArray, file);
  QFETCH(int, openCode);
  QFETCH(int, putCode);
  QFETCH(QByteArray, written);
  QFETCH(int, savedCode);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString path = fx.WriteFile("page.html", file);
  QVERIFY(f->FileOpenProc(path));
  const int d = f->CurrentDoc();
  QCOMPARE(f->SourceCodes()[d].CharCode, openCode);
  // Whatever the file's encoding, the document holds Shift_JIS.
  QCOMPARE(f->ActiveEditor()->Text(), PageSjis());
  QVERIFY(!f->SourceCodes()[d].Modified);

  AppFlag().PutCode = putCode;
  const QString out = fx.Path("saved.html");
  // Answer for the save-as file dialog: the new path.
  fx.prompt->fileNames.push_back(out);
  // The save dialog offers a UTF-8 page as UTF-8: converting it is the
  // user's choice there.
  if (openCode == 4 && savedCode != 4)
    fx.prompt->saveChoices.push_back({savedCode, false, enc::LineBreak::CrLf});
  QVERIFY(f->FileSaveAs1Execute());
  QCOMPARE(fx.prompt->savePresets.size(), 1);
  // Exactly one encoding dialog appears. Its preset is 4 for any UTF-8 source, and savedCode
  // otherwise.
  QCOMPARE(fx.prompt->savePresets[0].Code, openCode == 4 ? 4 : savedCode);
  QCOMPARE(TWindowFixture::Read(out), written);
  QCOMPARE(f->SourceCodes()[d].CharCode, savedCode);
  QCOMPARE(f->SourceCodes()[d].FileName, out);
  // The status bar names "UTF-8 (BOM)" only when the written bytes start with the mark. Otherwise
  // it shows KanjiCodeName of the saved code.
  const bool bom = written.startsWith("\xEF\xBB\xBF");
  QCOMPARE(f->StatusText(TStatusSlot::Encoding),
           bom ? QStringLiteral("UTF-8 (BOM)") : QString::fromLatin1(KanjiCodeName(savedCode)));
  QCOMPARE(
      Child<QTabBar>(f, "FileListTab")->tabText(Child<QTabBar>(f, "FileListTab")->currentIndex()),
      QStringLiteral("saved.html"));

  // Reopening the saved file goes through detection again. It must yield the same text and
  // savedCode, which closes the round trip.
  QVERIFY(f->FileOpenProc(out));
  QCOMPARE(f->ActiveEditor()->Text(), PageSjis());
  QCOMPARE(f->SourceCodes()[f->CurrentDoc()].CharCode, savedCode);
  QVERIFY(fx.prompt->messages.isEmpty());
}

// The document always holds Shift_JIS, so saving converts from Shift_JIS
// even where a scan of the bytes would guess otherwise: half-width katakana
// alone look undecided, a user-defined character (F0..F9 lead) looks EUC-JP.
void MainFormFilesTest::saveConvertsTextTheScanMisreads_data() {
  // Rows: the document's raw Shift_JIS text, the PutCode, and the exact bytes expected on disk. As
  // in saveAndReopenInEveryPutCode_data, PutCode 1 is JIS and PutCode 2 is EUC-JP.
  QTest::addColumn<QByteArray>("sjis");
  QTest::addColumn<int>("putCode");
  QTest::addColumn<QByteArray>("written");
  const QByteArray kana("\xB1\xB2\xB3\xB4\r\n");          // ｱｲｳｴ
  const QByteArray gaiji("<p>\xF0\x40\x82\xA0</p>\r\n");  // user-defined, あ
  QTest::newRow("kana-euc") << kana << 2 << QByteArray("\x8E\xB1\x8E\xB2\x8E\xB3\x8E\xB4\r\n");
  QTest::newRow("kana-jis") << kana << 1 << QByteArray("\x1B$B%\"%$%&%(\x1B(B\r\n");
  // With PutCode 0 the Shift_JIS text is written back unchanged, user-defined character included.
  QTest::newRow("gaiji-sjis") << gaiji << 0 << gaiji;
  // EUC-JP has no code for it: never invalid bytes; the user is asked and
  // takes a numeric character reference.
  QTest::newRow("gaiji-euc") << gaiji << 2 << QByteArray("<p>&#xE000;\xA4\xA2</p>\r\n");
}

// The text is set on a new document, so no file scan ever decided its encoding. Every row
// therefore converts from Shift_JIS.
void MainFormFilesTest::saveConvertsTextTheScanMisreads() {
  QFETCH(QByteArray, sjis);
  QFETCH(int, putCode);
  QFETCH(QByteArray, written);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  f->ActiveEditor()->SetText(std::string(sjis.constData(), size_t(sjis.size())));
  AppFlag().PutCode = putCode;
  const QString out = fx.Path("saved.html");
  fx.prompt->fileNames.push_back(out);
  // Queued for the question about a character the target cannot hold; answer 0 selects the numeric
  // character reference.
  fx.prompt->choices.push_back(0);  // numeric character references
  QVERIFY(f->FileSaveAs1Execute());
  QCOMPARE(TWindowFixture::Read(out), written);
}

// A new document has no opened encoding. With PutCode 3 ("as opened") it is written as plain
// Shift_JIS and then records CharCode 2. Saving an untitled document asks for a name, so one is
// queued.
void MainFormFilesTest::newDocumentSavedAsOpenedIsSjis() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  f->ActiveEditor()->SetText(PageSjis());
  AppFlag().PutCode = 3;
  fx.prompt->fileNames.push_back(fx.Path("new.html"));
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(fx.Path("new.html")), Bytes(PageSjis()));
  QCOMPARE(f->SourceCodes()[f->CurrentDoc()].CharCode, 2);
}

// 255 byte values plus lone LF, lone CR and a trailing FF FE must be detected as binary, CharCode
// 7. For every PutCode 0..3 a save then writes the same bytes back. A fresh fixture per PutCode
// means each save starts from the original file.
void MainFormFilesTest::binaryFileRoundTrip() {
  QByteArray bin;
  for (int i = 1; i < 256; ++i) bin.append(char(i));
  bin.append("\nlone LF\rlone CR\xFF\xFE");
  for (int put = 0; put <= 3; ++put) {
    TWindowFixture fx;
    TMainForm* f = fx.Make();
    QVERIFY(f->FileOpenProc(fx.WriteFile("data.bin", bin)));
    QCOMPARE(f->SourceCodes()[f->CurrentDoc()].CharCode, 7);
    QCOMPARE(f->StatusText(TStatusSlot::Encoding), QStringLiteral("Binary"));
    AppFlag().PutCode = put;
    QVERIFY(f->FileSave1Execute());
    QCOMPARE(TWindowFixture::Read(fx.Path("data.bin")), bin);
  }
}

// The exact bytes of a save, whatever path they take: a last line without
// a break gets one (CR LF), an empty document stays an empty file, binary
// data goes back untouched. "file" empty: a new document; "text" null: the
// document is saved as it was opened.
void MainFormFilesTest::savedBytesOnEveryOutputPath_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QByteArray>("text");  // Shift_JIS
  QTest::addColumn<int>("putCode");
  QTest::addColumn<QByteArray>("written");
  const QByteArray aB("\x82\xA0\r\n\x82\xA2");  // あ, break, い: no final break
  const QByteArray utf8Page("<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE9\xA0\x81</p>\r\n");
  const QByteArray bom("\xEF\xBB\xBF");
  QTest::newRow("new, Shift_JIS") << QByteArray() << aB << 0
                                  << QByteArray("\x82\xA0\r\n\x82\xA2\r\n");
  QTest::newRow("new, as opened") << QByteArray() << aB << 3
                                  << QByteArray("\x82\xA0\r\n\x82\xA2\r\n");
  QTest::newRow("new, JIS") << QByteArray() << aB << 1
                            << QByteArray("\x1B$B$\"\x1B(B\r\n\x1B$B$$\x1B(B\r\n");
  QTest::newRow("new, EUC-JP") << QByteArray() << aB << 2
                               << QByteArray("\xA4\xA2\r\n\xA4\xA4\r\n");
  // An opened UTF-8 page whose text is replaced is still written as UTF-8 under PutCode 3, and
  // gains the final CR LF. With the mark, the mark is kept in front.
  QTest::newRow("UTF-8 page") << utf8Page << aB << 3
                              << QByteArray("\xE3\x81\x82\r\n\xE3\x81\x84\r\n");
  QTest::newRow("UTF-8 page with mark")
      << bom + utf8Page << aB << 3 << bom + QByteArray("\xE3\x81\x82\r\n\xE3\x81\x84\r\n");
  QTest::newRow("ASCII only") << QByteArray() << QByteArray("a\r\nb") << 1
                              << QByteArray("a\r\nb\r\n");
  // A text that already ends in CR LF gets no second one.
  QTest::newRow("final break kept single") << QByteArray() << QByteArray("a\r\nb\r\n") << 0
                                           << QByteArray("a\r\nb\r\n");
  // QByteArray("") is empty but not null, so these rows do set an empty text. For every PutCode
  // the file stays zero bytes, with no break added.
  for (int put = 0; put <= 3; ++put)
    QTest::addRow("empty, put%d", put) << QByteArray() << QByteArray("") << put << QByteArray();
  // The literal is split after \xFF so that "a" is not read as another hex digit. The length 11 is
  // those 3 bytes plus the 8 of "a\r\nb\nc\rd".
  QTest::newRow("binary, no final break")
      << QByteArray("\x01\x02\xFF" "a\r\nb\nc\rd", 11) << QByteArray() << 0
      << QByteArray("\x01\x02\xFF" "a\r\nb\nc\rd", 11);
  // Opened Shift_JIS without a final break, saved unchanged: the file
  // comes back byte for byte, still without one.
  QTest::newRow("opened, no final break") << QByteArray("<p>\x82\xA0</p>\r\n<p>\x82\xA2</p>")
                                          << QByteArray() << 3
                                          << QByteArray("<p>\x82\xA0</p>\r\n<p>\x82\xA2</p>");
  // The same in each encoding and line-break form.
  const QByteArray unterminated[] = {
      QByteArray("<p>\x82\xA0</p>\n<p>\x82\xA2</p>"),                      // Shift_JIS, LF
      QByteArray("<p>\x82\xA0</p>\r<p>\x82\xA2</p>"),                      // Shift_JIS, CR
      QByteArray("<p>\xA4\xA2\xA4\xA4\xA4\xA6</p>\n<p>\xA4\xA8</p>"),          // EUC-JP
      QByteArray("<p>\x1B$B$\"$$$&\x1B(B</p>\r\n<p>\x1B$B$(\x1B(B</p>"),     // JIS
      QByteArray("<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</p>\n<p>\xE3\x81\x82</p>"),  // UTF-8
      bom + QByteArray("<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</p>\n<p>\xE3\x81\x82</p>"),
  };
  const char* const forms[] = {"Shift_JIS LF", "Shift_JIS CR", "EUC-JP", "JIS", "UTF-8",
                               "UTF-8 with mark"};
  // Each form is opened and saved untouched with PutCode 3. The result must match byte for byte,
  // keeping its LF or CR breaks and its missing final break.
  for (size_t i = 0; i < std::size(unterminated); ++i)
    QTest::addRow("opened, no final break, %s", forms[i])
        << unterminated[i] << QByteArray() << 3 << unterminated[i];
}

// When a file is given it is opened as out.html itself, so the save writes back to the same path
// that is read afterwards. A new document instead needs the queued name.
void MainFormFilesTest::savedBytesOnEveryOutputPath() {
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, text);
  QFETCH(int, putCode);
  QFETCH(QByteArray, written);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString out = fx.Path("out.html");
  if (file.isEmpty()) {
    f->FileCreate1Execute();
    fx.prompt->fileNames.push_back(out);
  } else {
    QVERIFY(f->FileOpenProc(fx.WriteFile("out.html", file)));
  }
  // A null text leaves the opened content alone; this is why empty and null are separate cases in
  // the rows.
  if (!text.isNull()) f->ActiveEditor()->SetText(std::string(text.constData(), size_t(text.size())));
  AppFlag().PutCode = putCode;
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(out), written);
  QVERIFY(!f->SourceCodes()[f->CurrentDoc()].Modified);
  QVERIFY(fx.prompt->messages.isEmpty());
}

// The page is UTF-8 with characters Shift_JIS lacks. It must open as CharCode 4 with every
// character shown, and save with PutCode 3 to the same bytes without any message.
void MainFormFilesTest::utf8CharactersOutsideShiftJisAreHeld() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  // Two characters Shift_JIS cannot hold among Japanese text: held, shown
  // as themselves and written back; nothing to report.
  const QByteArray utf8 = QByteArray("<p>日本語のページ😀と€です。</p>\r\n");
  const QString path = fx.WriteFile("u.html", utf8);
  QVERIFY(f->FileOpenProc(path));
  QCOMPARE(f->SourceCodes()[f->CurrentDoc()].CharCode, 4);
  // Compared through toPlainText() as Unicode, since those characters have no Shift_JIS form. The
  // editor's plain text uses "\n", so the expected CR LF pairs are reduced first.
  QCOMPARE(f->ActiveEditor()->toPlainText(), QString::fromUtf8(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  AppFlag().PutCode = 3;
  QVERIFY(f->FileSave1Execute());
  QCOMPARE(TWindowFixture::Read(path), utf8);
  QVERIFY(fx.prompt->messages.isEmpty());
}

// Each kind names a path that is not a regular file: a directory, a FIFO, a device, or nothing at
// all.
void MainFormFilesTest::onlyRegularFilesOpen_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("directory") << QStringLiteral("dir");
  QTest::newRow("fifo") << QStringLiteral("fifo");
  QTest::newRow("device") << QStringLiteral("dev");
  QTest::newRow("missing") << QStringLiteral("missing");
}

// Every kind must fail the same way. There is no document and no tab, and exactly one message
// appears that names the path.
void MainFormFilesTest::onlyRegularFilesOpen() {
  QFETCH(QString, kind);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QString path;
  if (kind == QLatin1String("dir")) {
    path = fx.Path("sub");
    QDir().mkdir(path);
  } else if (kind == QLatin1String("fifo")) {
    path = fx.Path("pipe");
    // mkfifo from <sys/stat.h> creates the pipe with owner read and write; the test stops here if
    // that fails.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  } else if (kind == QLatin1String("dev")) {
    path = QStringLiteral("/dev/zero");
  } else {
    path = fx.Path("nothing.html");
  }
  QVERIFY(!f->FileOpenProc(path));
  QCOMPARE(f->DocCount(), 0);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->count(), 0);
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY(fx.prompt->messages[0].contains(path));
}

// A failed save-as must leave the document exactly as it was. It keeps its old name, its Modified
// flag, its status text and its tab. There is one error message, the old file is untouched, and
// FileSave1 stays enabled so the save can be tried again.
void MainFormFilesTest::failedSaveAsKeepsNameAndModified() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString path = fx.WriteFile("keep.html", "old\r\n");
  QVERIFY(f->FileOpenProc(path));
  f->ActiveEditor()->SetSelStart(0);
  f->ActiveEditor()->SetSelText("new ");
  // A file stands where the folder should be: the write must fail.
  fx.WriteFile("blocker", "x");
  // The path runs through "blocker", which is a plain file, so no file can be created under it.
  fx.prompt->fileNames.push_back(fx.Path("blocker/out.html"));
  QVERIFY(!f->FileSaveAs1Execute());
  const int d = f->CurrentDoc();
  QCOMPARE(f->SourceCodes()[d].FileName, path);
  QVERIFY(f->SourceCodes()[d].Modified);
  QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更済み"));
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(0), QStringLiteral("keep.html"));
  QCOMPARE(fx.prompt->messages.size(), 1);
  QVERIFY(fx.prompt->messages[0].startsWith(QString::fromUtf8("ファイルを保存できませんでした。")));
  QCOMPARE(TWindowFixture::Read(path), QByteArray("old\r\n"));
  QVERIFY(f->Commands().Action(QStringLiteral("FileSave1"))->isEnabled());
}

// Saving through a symbolic link must write into the target. The link stays a link rather than
// being replaced by a regular file, and the target keeps the permissions set here.
void MainFormFilesTest::saveKeepsPermissionsAndLinks() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString target = fx.WriteFile("target.html", "old\r\n");
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  const QFile::Permissions before = QFile::permissions(target);
  const QString link = fx.Path("link.html");
  QVERIFY(QFile::link(target, link));
  QVERIFY(f->FileOpenProc(link));
  f->ActiveEditor()->SetSelStart(0);
  f->ActiveEditor()->SetSelText("new ");
  QVERIFY(f->FileSave1Execute());
  QVERIFY(QFileInfo(link).isSymLink());
  QCOMPARE(TWindowFixture::Read(target), QByteArray("new old\r\n"));
  QCOMPARE(QFile::permissions(target), before);
}

// Rows: whether the document is untitled, the save-as answer relative to the fixture folder, and
// whether the close should succeed. In every row the save question is answered Yes. saveAsAnswer
// is only used for untitled documents.
void MainFormFilesTest::closeKeepsDocumentWhenSaveDoesNotHappen_data() {
  QTest::addColumn<bool>("untitled");
  QTest::addColumn<QString>("saveAsAnswer");  // "" cancels the dialog
  QTest::addColumn<bool>("closes");
  QTest::newRow("yes, save-as cancelled") << true << QString() << false;
  QTest::newRow("yes, save-as fails") << true << QStringLiteral("blocker/x.html") << false;
  QTest::newRow("yes, save-as works") << true << QStringLiteral("ok.html") << true;
  QTest::newRow("yes, named file cannot be written") << false << QString() << false;
}

// Answering Yes to "save changes?" only closes when the save really happens. A cancelled dialog, a
// failed write under "blocker", or an unwritable named file each keep the document and its text.
void MainFormFilesTest::closeKeepsDocumentWhenSaveDoesNotHappen() {
  QFETCH(bool, untitled);
  QFETCH(QString, saveAsAnswer);
  QFETCH(bool, closes);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  if (untitled) {
    fx.WriteFile("blocker", "x");
    f->FileCreate1Execute();
  } else {
    // A named file whose folder turns into a plain file: the save cannot
    // be written, whoever runs the test.
    QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("blocker")));
    QVERIFY(f->FileOpenProc(fx.WriteFile("blocker/named.html", "old\r\n")));
    QVERIFY(QDir(fx.Path("blocker")).removeRecursively());
    fx.WriteFile("blocker", "x");
  }
  f->ActiveEditor()->SetText("text\r\n");
  const int d = f->CurrentDoc();
  QVERIFY(f->SourceCodes()[d].Modified);
  if (!untitled) QCOMPARE(f->SourceCodes()[d].FileName, fx.Path("blocker/named.html"));
  fx.prompt->answers.push_back(QMessageBox::Yes);
  // An empty QString() answer stands for a cancelled file dialog.
  if (untitled)
    fx.prompt->fileNames.push_back(saveAsAnswer.isEmpty() ? QString() : fx.Path(saveAsAnswer));
  QCOMPARE(f->FileClose1Execute(), closes);
  QCOMPARE(f->DocCount(), closes ? 0 : 1);
  // The question names the file.
  QCOMPARE(fx.prompt->messages.value(0),
           QString::fromUtf8("ファイルは変更されています。変更を保存しますか？\n") +
               (untitled ? QStringLiteral("(notitled)") : fx.Path("blocker/named.html")));
  if (!closes) QCOMPARE(f->ActiveEditor()->Text(), std::string("text\r\n"));
}

// The "save changes?" question on a named, modified document: only Yes
// writes, only Yes and No close; Cancel, or the question closed without an
// answer, leaves the tab, the text and the file as they were.
void MainFormFilesTest::closeAsksAndFollowsTheAnswer_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<QByteArray>("onDisk");
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << QByteArray("old\r\n");
  QTest::newRow("closed without answer") << int(QMessageBox::NoButton) << false
                                         << QByteArray("old\r\n");
  QTest::newRow("no") << int(QMessageBox::No) << true << QByteArray("old\r\n");
  QTest::newRow("yes") << int(QMessageBox::Yes) << true << QByteArray("new old\r\n");
}

// The answer column is stored as int and cast back to a button. NoButton stands for the question
// being dismissed.
void MainFormFilesTest::closeAsksAndFollowsTheAnswer() {
  QFETCH(int, answer);
  QFETCH(bool, closes);
  QFETCH(QByteArray, onDisk);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString path = fx.WriteFile("named.html", "old\r\n");
  QVERIFY(f->FileOpenProc(path));
  f->ActiveEditor()->SetSelStart(0);
  f->ActiveEditor()->SetSelText("new ");
  QVERIFY(f->SourceCodes()[f->CurrentDoc()].Modified);
  fx.prompt->answers.push_back(QMessageBox::StandardButton(answer));
  QCOMPARE(f->FileClose1Execute(), closes);
  // Exactly one message, the question with the full path. Even the Yes row reports nothing else.
  QCOMPARE(fx.prompt->messages,
           QStringList{QString::fromUtf8("ファイルは変更されています。変更を保存しますか？\n") + path});
  QCOMPARE(TWindowFixture::Read(path), onDisk);
  QCOMPARE(f->DocCount(), closes ? 0 : 1);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->count(), closes ? 0 : 1);
  if (!closes) {
    QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(0), QStringLiteral("named.html"));
    QCOMPARE(f->ActiveEditor()->Text(), std::string("new old\r\n"));
    QVERIFY(f->SourceCodes()[f->CurrentDoc()].Modified);
    QCOMPARE(f->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更済み"));
  }
}

// Three new documents, and only the middle one is modified. The first closes without a question.
// The question on the second is cancelled, so two remain, and the third is never reached.
void MainFormFilesTest::closeAllStopsAtCancel() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  for (int i = 0; i < 3; ++i) f->FileCreate1Execute();
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(1);
  f->ActiveEditor()->SetText("changed");
  Child<QTabBar>(f, "FileListTab")->setCurrentIndex(0);
  fx.prompt->answers.push_back(QMessageBox::Cancel);
  f->FileCloseAllExecute();
  // The first tab closed, the question on the second was cancelled and the
  // third was not touched.
  QCOMPARE(f->DocCount(), 2);
  QCOMPARE(fx.prompt->messages.size(), 1);
}

void MainFormFilesTest::saveAllCancelLeavesBothUnsaved() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  f->ActiveEditor()->SetText("one");
  f->FileCreate1Execute();
  f->ActiveEditor()->SetText("two");
  // An empty name cancels the first save-as. The save-all stops there: it returns false and
  // neither document is saved.
  fx.prompt->fileNames.push_back(QString());
  QVERIFY(!f->FileSaveAllExecute());
  QVERIFY(f->SourceCodes()[f->TabDocs(0)].Modified);
  QVERIFY(f->SourceCodes()[f->TabDocs(1)].Modified);
  // An empty queue shows only one file dialog was opened, so the second document was never asked
  // about.
  QVERIFY(fx.prompt->fileNames.empty());
}

// Three modified documents: an EUC-JP file, a UTF-8 file and a new one. With PutCode 3 each file
// goes back in its opened encoding, and the new document is written as Shift_JIS under the one
// queued name, which its tab then shows.
void MainFormFilesTest::saveAllWritesByPutCode() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const std::string sjis = PageSjis();
  const QString e = fx.WriteFile("e.html", Bytes(SjisToEuc(sjis)));
  const QString u = fx.WriteFile("u.html", PageUtf8());
  QVERIFY(f->FileOpenProc(e) && f->FileOpenProc(u));
  f->FileCreate1Execute();
  for (int t = 0; t < 3; ++t) {
    Child<QTabBar>(f, "FileListTab")->setCurrentIndex(t);
    f->ActiveEditor()->SetText(sjis);
  }
  AppFlag().PutCode = 3;
  fx.prompt->fileNames.push_back(fx.Path("n.html"));
  QVERIFY(f->FileSaveAllExecute());
  QCOMPARE(TWindowFixture::Read(e), Bytes(SjisToEuc(sjis)));
  QCOMPARE(TWindowFixture::Read(u), PageUtf8());
  QCOMPARE(TWindowFixture::Read(fx.Path("n.html")), Bytes(sjis));
  for (int t = 0; t < 3; ++t) QVERIFY(!f->SourceCodes()[f->TabDocs(t)].Modified);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->tabText(2), QStringLiteral("n.html"));
}

// The path bar lists history newest first. Opening C, B, A with a limit of 3 gives A,B,C. Save-as
// D pushes C out: D,A,B. Reopening A moves it to the front without a duplicate: A,D,B.
void MainFormFilesTest::historyLimits() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString a = fx.WriteFile("A.html", "a"), b = fx.WriteFile("B.html", "b"),
                c = fx.WriteFile("C.html", "c"), d = fx.Path("D.html");
  AppFlag().FileHistory = 3;
  for (const QString& p : {c, b, a}) QVERIFY(f->FileOpenProc(p));
  auto items = [f] {
    QStringList l;
    for (int i = 0; i < Child<QComboBox>(f, "PathBar")->count(); ++i)
      l << QFileInfo(Child<QComboBox>(f, "PathBar")->itemText(i)).fileName();
    return l.join(QLatin1Char(','));
  };
  QCOMPARE(items(), QStringLiteral("A.html,B.html,C.html"));
  fx.prompt->fileNames.push_back(d);
  QVERIFY(f->FileSaveAs1Execute());
  QCOMPARE(items(), QStringLiteral("D.html,A.html,B.html"));
  QVERIFY(f->FileOpenProc(a));
  QCOMPARE(items(), QStringLiteral("A.html,D.html,B.html"));
  // With FileHistory 0, opening C gives C,A,D,B and then B gives B,C,A,D. All four are kept, so 0
  // imposes no cap of 3.
  AppFlag().FileHistory = 0;
  QVERIFY(f->FileOpenProc(c));
  QVERIFY(f->FileOpenProc(b));
  QCOMPARE(items(), QStringLiteral("B.html,C.html,A.html,D.html"));
}

// After kMaxDocuments new documents, one more create and one open each fail with a message, two in
// all, and add no tab. Closing a single document frees a slot, and the same open then succeeds.
void MainFormFilesTest::tableFullGivesMessage() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  for (int i = 0; i < kMaxDocuments; ++i) f->FileCreate1Execute();
  QCOMPARE(f->DocCount(), kMaxDocuments);
  QVERIFY(fx.prompt->messages.isEmpty());
  f->FileCreate1Execute();
  QVERIFY(!f->FileOpenProc(fx.WriteFile("one-more.html", "x")));
  QCOMPARE(f->DocCount(), kMaxDocuments);
  QCOMPARE(Child<QTabBar>(f, "FileListTab")->count(), kMaxDocuments);
  QCOMPARE(fx.prompt->messages.size(), 2);
  // Closing one makes room again.
  QVERIFY(f->FileClose1Execute());
  QVERIFY(f->FileOpenProc(fx.Path("one-more.html")));
  QCOMPARE(f->DocCount(), kMaxDocuments);
}

// An empty path bar does nothing silently. A missing path gives one "not found" message naming it
// and opens nothing. An existing path opens and stays shown in the bar.
void MainFormFilesTest::pathBarOpensExistingFileOnly() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  QComboBox* pathBar = Child<QComboBox>(f, "PathBar");
  pathBar->setEditText(QString());
  f->Button1Click();
  QVERIFY(fx.prompt->messages.isEmpty());
  // A path that names no file is told, not silently ignored.
  pathBar->setEditText(fx.Path("absent.html"));
  f->Button1Click();
  QCOMPARE(f->DocCount(), 0);
  QCOMPARE(fx.prompt->messages,
           QStringList{QString::fromUtf8("ファイルが見つかりません。\n") + fx.Path("absent.html")});
  const QString p = fx.WriteFile("here.html", "x");
  Child<QComboBox>(f, "PathBar")->setEditText(p);
  f->Button1Click();
  QCOMPARE(f->DocCount(), 1);
  QCOMPARE(Child<QComboBox>(f, "PathBar")->currentText(), p);
}

// A file in a folder whose name Shift_JIS cannot hold (é, U+301C, an emoji)
// goes into the history, survives the close and the next start, and opens
// from the history again; once it is gone, the path bar says so.
void MainFormFilesTest::historyKeepsPathsOutsideShiftJis() {
  TWindowFixture fx;
  const QString folder = fx.Path(QString::fromUtf8("café 〜 😀"));
  QVERIFY(QDir().mkpath(folder));
  const QString path = folder + QString::fromUtf8("/〜ページ.html");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes(PageSjis()));
  }
  TMainForm* f = fx.Make();
  QVERIFY(f->FileOpenProc(path));
  QCOMPARE(Child<QComboBox>(f, "PathBar")->itemText(0), path);
  // FolderPath keeps a trailing '/'.
  QCOMPARE(f->SourceCodes()[size_t(f->CurrentDoc())].FolderPath, folder + QLatin1Char('/'));
  f->FormClose();
  fx.form.reset();
  // Shift_JIS where it can be, the rest escaped.
  const QByteArray stored = TWindowFixture::Read(fx.Path("FileHistory.dat"));
  // Characters outside Shift_JIS are stored as "*", their hex code and ";", as in *E9; for é, with
  // the rest in Shift_JIS. QVERIFY2 prints the stored bytes when this fails.
  QVERIFY2(stored.endsWith(Bytes(enc::EncodeSjis(QString::fromUtf8("*301C;ページ.html\n")))),
           stored.constData());
  QVERIFY2(stored.contains("caf*E9; *301C; *1F600;/"), stored.constData());

  TMainForm* g = fx.Make();
  QCOMPARE(Child<QComboBox>(g, "PathBar")->count(), 1);
  QCOMPARE(Child<QComboBox>(g, "PathBar")->itemText(0), path);
  Child<QComboBox>(g, "PathBar")->setCurrentIndex(0);
  g->Button1Click();
  QCOMPARE(g->DocCount(), 1);
  const TSourceCode& sc = g->SourceCodes()[g->CurrentDoc()];
  QCOMPARE(sc.FileName, path);
  QCOMPARE(sc.FolderPath, folder + QLatin1Char('/'));
  QCOMPARE(Child<QTabBar>(g, "FileListTab")->tabText(0), QString::fromUtf8("〜ページ.html"));
  QCOMPARE(g->ActiveEditor()->Text(), PageSjis());
  QVERIFY(fx.prompt->messages.isEmpty());

  // Once the file is gone, choosing it from the history reports "not found". The document already
  // open stays, so the count is still 1.
  QVERIFY(QFile::remove(path));
  Child<QComboBox>(g, "PathBar")->setCurrentIndex(0);
  g->Button1Click();
  QCOMPARE(g->DocCount(), 1);
  QCOMPARE(fx.prompt->messages,
           QStringList{QString::fromUtf8("ファイルが見つかりません。\n") + path});
}

namespace {

// The colour operators (red green blue, 0 to 1) of a PDF's drawing.
QSet<QByteArray> PdfFillColors(const QByteArray& pdf) {
  // The result is a set of strings such as "1 0 0", taken from every "r g b scn" operator in each
  // stream.
  QSet<QByteArray> out;
  static const QRegularExpression stream(QStringLiteral("stream\r?\n"));
  static const QRegularExpression scn(QStringLiteral("([0-9.]+ [0-9.]+ [0-9.]+) scn"));
  // Latin-1 maps one byte to one character, so match offsets in the QString are also byte offsets
  // into pdf.
  for (auto it = stream.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
    const auto m = it.next();
    const qsizetype from = m.capturedEnd(), to = pdf.indexOf("endstream", from);
    if (to < 0) break;
    // Flate streams are zlib data: qUncompress wants their size in front.
    QByteArray packed = pdf.mid(from, to - from);
    // qUncompress expects a 4-byte big-endian length in front of the zlib data; these bytes serve
    // as that header.
    packed.prepend(QByteArray("\x00\x10\x00\x00", 4));
    const QByteArray body = qUncompress(packed);
    // When decompression yields nothing, the stream is assumed uncompressed and its raw bytes are
    // scanned instead.
    for (auto c = scn.globalMatch(QString::fromLatin1(body.isEmpty() ? pdf.mid(from, to - from) : body));
         c.hasNext();)
      out.insert(c.next().captured(1).toLatin1());
  }
  return out;
}

}  // namespace

// The dialog gets the page's name (a path would be joined to the home
// folder) and, with no printer, a PDF beside the page; the page prints in
// its colours; long lines wrap on paper, so a page of one long line prints
// on several sheets.
void MainFormFilesTest::printUsesFileNameAsTitle() {
  // The print dialog must receive the file name alone. With no printer installed, it proposes
  // print.pdf next to the page.
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  const QString p = fx.WriteFile("print.html", Bytes(PageSjis()));
  QVERIFY(f->FileOpenProc(p));
  // Two format runs, red over 0..6 and blue over 6..12. The rest keeps the default colour, which
  // the PDF must show as "0 0 0".
  f->ActiveEditor()->ApplyFormatRuns({{0, 6, QColor(255, 0, 0), true}, {6, 6, QColor(0, 0, 255), false}});
  fx.prompt->printAccept = true;
  fx.prompt->printFile = fx.Path("out.pdf");
  f->FilePrintExecute();
  QCOMPARE(fx.prompt->printDocName, QStringLiteral("print.html"));
  if (QPrinterInfo::availablePrinters().isEmpty())
    QCOMPARE(fx.prompt->printProposed, fx.Path("print.pdf"));
  QVERIFY(QFileInfo(fx.Path("out.pdf")).size() > 0);
  const QSet<QByteArray> colors = PdfFillColors(TWindowFixture::Read(fx.Path("out.pdf")));
  QVERIFY2(colors.contains("1 0 0") && colors.contains("0 0 1") && colors.contains("0 0 0"),
           QByteArrayList(colors.begin(), colors.end()).join(',').constData());

  // Counts page objects. The following newline, CR or space keeps "/Type /Pages" from being
  // counted.
  auto sheets = [](const QByteArray& pdf) {
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ");
  };
  const int shortSheets = sheets(TWindowFixture::Read(fx.Path("out.pdf")));
  QVERIFY(shortSheets >= 1);
  std::string line;
  // 3000 words on a single line. Printed with wrapping, this must take more than two sheets beyond
  // the short page.
  for (int i = 0; i < 3000; ++i) line += "word" + std::to_string(i) + " ";
  f->ActiveEditor()->SetText(line + "\r\n");
  fx.prompt->printFile = fx.Path("long.pdf");
  f->FilePrintExecute();
  QVERIFY2(sheets(TWindowFixture::Read(fx.Path("long.pdf"))) > shortSheets + 2,
           "the long line was cut at the margin");
}

// Opening a large page shows the status bar's progress bar while it works
// and hides it when done; a small page opens without it.
void MainFormFilesTest::largePageShowsProgress_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<bool>("shown");
  QTest::newRow("small page") << 10 << false;
  QTest::newRow("two megabytes") << 40000 << true;
}

// The form is shown so the progress bar can really become visible. Show events are counted because
// the bar is hidden again by the time FileOpenProc returns. TextLength() must equal the file's
// byte count, CR LF pairs included.
void MainFormFilesTest::largePageShowsProgress() {
  QFETCH(int, lines);
  QFETCH(bool, shown);
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->show();
  QByteArray page;
  for (int i = 0; i < lines; ++i) page += "<p class=\"c\">" + QByteArray::number(i) + " text of a line</p>\r\n";
  const QString p = fx.WriteFile("large.html", page);
  auto* bar = f->findChild<QProgressBar*>();
  QVERIFY(bar);
  struct TShows : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) ++count;
      return false;
    }
  } shows;
  bar->installEventFilter(&shows);
  QVERIFY(f->FileOpenProc(p));
  QCOMPARE(shows.count > 0, shown);
  QVERIFY(!bar->isVisible());
  QCOMPARE(f->ActiveEditor()->TextLength(), int(page.size()));
}

// The open and save dialogs start at the current page (save as with its
// name); a new page's, in the working folder.
void MainFormFilesTest::dialogsStartAtTheDocument() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  // DWPath is the working folder offered for a document that has no file.
  AppFlag().DWPath = fx.Path(QStringLiteral("work/"));
  QVERIFY(QDir(fx.dir.path()).mkpath(QStringLiteral("site")));
  const QString page = fx.WriteFile(QStringLiteral("site/index.html"), "a\r\n");
  QVERIFY(f->FileOpenProc(page));
  // Only where each dialog starts matters here. dialogStarts records it for each open and save-as
  // dialog, in call order.
  f->FileOpen1Execute();
  f->FileSaveAs1Execute();
  f->FileCreate1Execute();
  f->FileOpen1Execute();
  f->FileSaveAs1Execute();
  // For the opened page, open starts in its folder and save-as starts at the full path. For the
  // new page, both start at DWPath.
  QCOMPARE(fx.prompt->dialogStarts, (QStringList{fx.Path(QStringLiteral("site/")), page,
                                                 AppFlag().DWPath, AppFlag().DWPath}));
}

// An unmodified new document lets the window close without asking. Once modified, the first query
// is answered No and refuses, and the second is answered Yes and allows.
void MainFormFilesTest::exitCheck() {
  TWindowFixture fx;
  TMainForm* f = fx.Make();
  f->FileCreate1Execute();
  QVERIFY(f->FormCloseQuery());
  QVERIFY(fx.prompt->messages.isEmpty());
  f->ActiveEditor()->SetText("x");
  fx.prompt->answers = {QMessageBox::No, QMessageBox::Yes};
  QVERIFY(!f->FormCloseQuery());
  QVERIFY(f->FormCloseQuery());
  // While an external preview runs, closing is refused and the message given contains a CR. The
  // flag is cleared again because AppFlag() holds state outside this form.
  AppFlag().ExtPreviewRunning = true;
  QVERIFY(!f->FormCloseQuery());
  QVERIFY(fx.prompt->messages.last().contains(QLatin1Char('\r')));
  AppFlag().ExtPreviewRunning = false;
}

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MainFormFilesTest)
#include "MainFormFilesTest.moc"
