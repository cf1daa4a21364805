// Hostile files on the program's own window (AttachWindowParts: colouring,
// the checker, the file list): each opens, is coloured and checked, and is
// written back byte for byte, or is refused with a message that names it;
// nothing hangs and nothing already held is lost. The files are generated
// here, small except where size is the point.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>
#include <random>

#include "app/Wiring.h"
#include "check/GCheckThread.h"
#include "editor/RichEditVx.h"
#include "files/FileListBuild.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

QByteArray Repeat(const QByteArray& piece, int times) {
  QByteArray out;
  out.reserve(piece.size() * times);
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

QByteArray RandomBytes(int size) {
  std::mt19937 gen(19);
  QByteArray out(size, '\0');
  for (char& c : out) c = char(gen() & 0xFF);
  return out;
}

struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;  // no document at start
    AppFlag().PutCode = 3;      // a save keeps the encoding the file had
    form->resize(900, 600);
    form->show();
  }
  ~TProgram() {
    if (auto* c = Check()) c->WaitForCheck();
  }
  check::TGrammarCheck* Check() const { return form->Host().findChild<check::TGrammarCheck*>(); }
  QStringList& Messages() const { return fx.prompt->messages; }
  int Tabs() const { return Child<QTabBar>(form, "FileListTab")->count(); }
};

}  // namespace

class HostileFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void opensChecksAndWritesBack_data();
  void opensChecksAndWritesBack();
  void unreadableFileIsNamed();
  void fileGoneSinceListing();
  void fullDiskKeepsTheDocument();
  void oversizedFileIsRefused();
};

void HostileFilesTest::opensChecksAndWritesBack_data() {
  QTest::addColumn<QByteArray>("bytes");
  // Shift_JIS for "日本語" and "あ".
  const QByteArray nihongo("\x93\xFA\x96\x7B\x8C\xEA");
  const QByteArray a("\x82\xA0");
  QTest::newRow("random bytes") << RandomBytes(64 * 1024);
  QTest::newRow("NUL bytes") << QByteArray("<p>a") + QByteArray(4096, '\0') + "b</p>\r\n";
  QTest::newRow("lone lead byte at the end") << QByteArray("<p>") + nihongo + "</p>\x93";
  QTest::newRow("lone lead byte after a line break")
      << QByteArray("<p>") + nihongo + "</p>\r\n\x82";
  QTest::newRow("10 MB line") << QByteArray("<p>") + Repeat(a, 5 << 20) + "</p>\r\n";
  QTest::newRow("100k tags") << Repeat("<b class=\"c\">" + nihongo + "</b><br>\r\n", 100000);
  QTest::newRow("deep nesting") << Repeat("<div>", 50000) + nihongo + Repeat("</div>", 50000) +
                                       "\r\n";
  QTest::newRow("unclosed comment")
      << QByteArray("<html><body><!-- ") + Repeat(nihongo + "<p>\r\n", 20000);
  QTest::newRow("unclosed tag and quote")
      << QByteArray("<html><body><p class=\"") + Repeat(nihongo + "\r\n", 20000);
  QTest::newRow("unclosed script")
      << QByteArray("<html><script>if (a < b) {\r\n") + Repeat("x = '<p>';\r\n", 20000);
}

void HostileFilesTest::opensChecksAndWritesBack() {
  QFETCH(QByteArray, bytes);
  TProgram p;
  const QString path = p.fx.WriteFile(QStringLiteral("hostile.html"), bytes);
  QVERIFY(p.form->FileOpenProc(path));
  QCOMPARE(p.Tabs(), 1);
  p.Check()->WaitForCheck();
  p.form->StartGrammarCheck(false);
  p.Check()->WaitForCheck();
  QVERIFY2(p.Messages().isEmpty(), qPrintable(p.Messages().join(u'\n')));
  // Written under another name: the same bytes; a text that lacked a
  // final line break gains one, nothing else.
  const QString out = p.fx.Path(QStringLiteral("out.html"));
  p.fx.prompt->fileNames.push_back(out);
  QVERIFY(p.form->FileSaveAs1Execute());
  QVERIFY2(p.Messages().isEmpty(), qPrintable(p.Messages().join(u'\n')));
  const QByteArray saved = TWindowFixture::Read(out);
  QVERIFY(saved == bytes || saved == bytes + "\r\n");
  QCOMPARE(TWindowFixture::Read(path), bytes);
}

void HostileFilesTest::unreadableFileIsNamed() {
  TProgram p;
  const QString path = p.fx.WriteFile(QStringLiteral("secret.html"), "<p>x</p>\r\n");
  QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
  // Root reads everything: look through another user's eyes meanwhile.
  const bool root = ::geteuid() == 0;
  if (root) {
    QVERIFY(::chmod(QFile::encodeName(p.fx.dir.path()).constData(), 0755) == 0);
    QVERIFY(::seteuid(65534) == 0);
  }
  const bool opened = p.form->FileOpenProc(path);
  if (root) QVERIFY(::seteuid(0) == 0);
  QVERIFY(!opened);
  QCOMPARE(p.Tabs(), 0);
  QCOMPARE(p.Messages().size(), 1);
  QVERIFY(p.Messages()[0].contains(path));
  QVERIFY2(p.Messages()[0].contains(QStringLiteral("Permission denied")),
           qPrintable(p.Messages()[0]));
}

void HostileFilesTest::fileGoneSinceListing() {
  TProgram p;
  const QString path = p.fx.WriteFile(QStringLiteral("gone.html"), "<p>x</p>\r\n");
  auto* list = p.form->findChild<TFileList*>();
  QVERIFY(list);
  list->FolderBox()->setText(p.fx.dir.path() + u'/');
  list->Button3Click();
  QTreeWidget* view = list->ListView();
  QVERIFY(QTest::qWaitFor(
      [&] { return !view->findItems(QStringLiteral("gone.html"), Qt::MatchExactly).isEmpty(); },
      10000));
  view->setCurrentItem(view->findItems(QStringLiteral("gone.html"), Qt::MatchExactly).first());
  QVERIFY(QFile::remove(path));
  // The row of a vanished file opens nothing, and the list drops it.
  list->FileListViewDblClick();
  QCOMPARE(p.Tabs(), 0);
  QVERIFY(QTest::qWaitFor(
      [&] { return view->findItems(QStringLiteral("gone.html"), Qt::MatchExactly).isEmpty(); },
      10000));
  // Opened by its path meanwhile (the history, the path bar), it is named.
  QVERIFY(!p.form->Host().OpenDocument(path));
  QCOMPARE(p.Tabs(), 0);
  QCOMPARE(p.Messages().size(), 1);
  QVERIFY(p.Messages()[0].contains(path));
  QVERIFY(p.Messages()[0].startsWith(QString::fromUtf8("ファイルが見つかりません。")));
}

void HostileFilesTest::fullDiskKeepsTheDocument() {
  TProgram p;
  const QString path = p.fx.WriteFile(QStringLiteral("page.html"), "<p>old</p>\r\n");
  QVERIFY(p.form->FileOpenProc(path));
  TRichEditVx* ed = p.form->ActiveEditor();
  ed->SetSelStart(0);
  ed->SetSelText("new ");
  // A device that is always full: every write fails with ENOSPC.
  p.fx.prompt->fileNames.push_back(QStringLiteral("/dev/full"));
  QVERIFY(!p.form->FileSaveAs1Execute());
  QCOMPARE(p.Messages().size(), 1);
  QVERIFY2(p.Messages()[0].contains(QStringLiteral("No space left on device")),
           qPrintable(p.Messages()[0]));
  const int d = p.form->CurrentDoc();
  QCOMPARE(p.form->SourceCodes()[d].FileName, path);
  QVERIFY(p.form->SourceCodes()[d].Modified);
  QCOMPARE(ed->Text(), std::string("new <p>old</p>\r\n"));
  QCOMPARE(TWindowFixture::Read(path), QByteArray("<p>old</p>\r\n"));
}

void HostileFilesTest::oversizedFileIsRefused() {
  TProgram p;
  const QString path = p.fx.Path(QStringLiteral("huge.html"));
  {
    // Sparse: no disk space, nothing written.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(kMaxOpenBytes + 1));
  }
  QVERIFY(!p.form->FileOpenProc(path));
  QCOMPARE(p.Tabs(), 0);
  QCOMPARE(p.Messages().size(), 1);
  QVERIFY(p.Messages()[0].contains(path));
  QVERIFY2(p.Messages()[0].contains(QStringLiteral("512 MB")), qPrintable(p.Messages()[0]));
}

QTEST_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
