// The file list on the program's own window (AttachWindowParts): its order
// and counters on real folders, the buttons and the double-click, following
// the current document and the folder's changes, and closing mid-listing.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include "app/Wiring.h"
#include "files/FileListBuild.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

// Builds the program's window with its parts attached and keeps the file list found among its
// children. The helpers below drive the list through its own box, view and handlers.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TFileList* list = nullptr;

  explicit TProgram(bool show = true) {
    // The list is looked up only after AttachWindowParts has run.
    form = fx.Make();
    AttachWindowParts(form->Host());
    list = form->findChild<TFileList*>();
    AppFlag().StartUpFunc = 1;  // no document at start
    if (show) form->show();
  }
  QLineEdit* Box() const { return list->FolderBox(); }
  QTreeWidget* View() const { return list->ListView(); }
  // Waits until no listing runs or waits.
  bool Idle() const {
    // qWaitFor processes events while it polls, for up to 10 seconds, so queued rows can arrive.
    // It returns false on timeout, which fails the caller's QVERIFY.
    return QTest::qWaitFor(
        [] { return !AppFlag().FileListBuilding && AppFlag().FileListPending == 0; }, 10000);
  }
  QStringList Rows() const {
    // Texts of the first column, in display order.
    QStringList r;
    for (int i = 0; i < View()->topLevelItemCount(); ++i) r << View()->topLevelItem(i)->text(0);
    return r;
  }
  QString Size(const QString& name) const {
    const auto found = View()->findItems(name, Qt::MatchExactly, 0);
    // Gives "(none)" when no row matches, so a missing row shows up in the failure message.
    return found.isEmpty() ? QStringLiteral("(none)") : found.first()->text(1);
  }
  // Types the folder into the box and calls Button3Click, which the tests rely on to list that
  // folder.
  void List(const QString& folder) {
    Box()->setText(folder);
    list->Button3Click();
  }
  void Activate(const QString& name) {
    // A failed QVERIFY2 here returns from Activate only; the test then fails at its own later
    // checks.
    const auto found = View()->findItems(name, Qt::MatchExactly, 0);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    View()->setCurrentItem(found.first());
    // Selects the row first, because the double-click handler acts on the current item.
    list->FileListViewDblClick();
  }
};

void Touch(const QString& path, qint64 size = 0) {
  // Creates or truncates the file. Resizing sets a known byte size without writing data; 0 leaves
  // it empty.
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  if (size) QVERIFY(f.resize(size));
}

// The order the rules give for the folder as the file system enumerates it.
QStringList ExpectedOrder(const QString& folder) {
  // Sizes are passed as 0, since only the order is compared.
  std::vector<files::TFileRow> rows;
  int folders = 0;
  // Hidden and System include entries such as ".hidden"; NoDotAndDotDot leaves out "." and "..".
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    if (auto r = files::MakeRow(it.fileName(), it.fileInfo().isDir(), 0))
      files::InsertRow(rows, folders, *r);
  }
  QStringList names;
  for (const auto& r : rows) names << r.Name;
  return names;
}

}  // namespace

// One private slot per scenario. QTEST_MAIN runs them in turn, and the moc include supplies the
// meta-object they need.
class FileListTest : public QObject {
  Q_OBJECT
 private slots:
  void rowsOrderSizesAndIcons();
  void requestsDuringAListingAreServedInTurn();
  void followsTheCurrentDocument();
  void doubleClickEntersFoldersAndOpensPages();
  void upStopsAtTheRoot();
  void followsChangesOnDisk();
  void closingWaitsForTheListing();
  void destroyedMidListing();
};

// The folder gets three folders, three pages, six other listed files and notes.txt, which is left
// out, giving twelve rows.
void FileListTest::rowsOrderSizesAndIcons() {
  TProgram p;
  QVERIFY(p.Idle());
  const QString dir = p.fx.Path(QStringLiteral("site"));
  QVERIFY(QDir().mkpath(dir + QStringLiteral("/b")));
  QVERIFY(QDir().mkpath(dir + QStringLiteral("/a")));
  QVERIFY(QDir().mkpath(dir + QStringLiteral("/.hidden")));
  Touch(dir + QStringLiteral("/x.html"), 1023);
  Touch(dir + QStringLiteral("/y.htm"), 2048);
  Touch(dir + QString::fromUtf8("/日本語.shtml"));
  Touch(dir + QStringLiteral("/p.png"), 5000);
  Touch(dir + QStringLiteral("/q.jpeg"));
  Touch(dir + QStringLiteral("/r.jpg"));
  Touch(dir + QStringLiteral("/s.css"));
  Touch(dir + QStringLiteral("/t.js"));
  Touch(dir + QStringLiteral("/u.vbs"));
  Touch(dir + QStringLiteral("/notes.txt"));
  p.List(dir);
  QVERIFY(p.Idle());
  QCOMPARE(p.Box()->text(), dir + QLatin1Char('/'));  // the box ends with "/"
  const QStringList rows = p.Rows();
  // The expected order comes from the same rules applied to the file system's own enumeration,
  // because that order varies by file system.
  QCOMPARE(rows, ExpectedOrder(dir));
  QCOMPARE(rows.size(), 12);
  // Folders first, then the pages, then the rest.
  for (int i = 0; i < 3; ++i) QCOMPARE(p.View()->topLevelItem(i)->text(1), QStringLiteral("-"));
  for (int i = 3; i < 6; ++i) QVERIFY(rows[i].contains(QStringLiteral(".htm")) || rows[i].contains(QStringLiteral(".shtml")));
  QVERIFY(!rows.contains(QStringLiteral("notes.txt")));
  // 1023 bytes round down to 0 KB, and 5000 bytes to 4 KB.
  QCOMPARE(p.Size(QStringLiteral("x.html")), QStringLiteral("0 KB"));
  QCOMPARE(p.Size(QStringLiteral("y.htm")), QStringLiteral("2 KB"));
  QCOMPARE(p.Size(QStringLiteral("p.png")), QStringLiteral("4 KB"));
  auto icon = [&](const char* name) {
    // Assumes the row exists; first() on an empty result is not guarded.
    return !p.View()->findItems(QString::fromUtf8(name), Qt::MatchExactly, 0).first()->icon(0).isNull();
  };
  for (const char* n : {"a", "x.html", "日本語.shtml", "p.png", "r.jpg", "s.css", "t.js", "u.vbs"})
    QVERIFY2(icon(n), n);
  // q.jpeg is listed but, as in the core rules, gets no icon.
  QVERIFY(!icon("q.jpeg"));
  QVERIFY(p.View()->isEnabled());
  QCOMPARE(p.View()->toolTip(), QString::fromUtf8("ダブルクリックで開きます"));
  QCOMPARE(p.View()->headerItem()->text(0), QString::fromUtf8("ファイル名"));
  QCOMPARE(p.View()->headerItem()->text(1), QString::fromUtf8("サイズ"));
}

void FileListTest::requestsDuringAListingAreServedInTurn() {
  TProgram p;
  QVERIFY(p.Idle());
  const QString dir = p.fx.Path(QStringLiteral("many"));
  QVERIFY(QDir().mkpath(dir));
  // 200 pages so the listing is still running when the refreshes arrive.
  for (int i = 0; i < 200; ++i) Touch(dir + QStringLiteral("/f%1.html").arg(i));
  QSignalSpy done(p.list, &TFileList::ListingFinished);
  p.Box()->setText(dir + QLatin1Char('/'));
  // The first starts a builder; the three refreshes made before it ends
  // are counted and served one after another.
  p.list->FListBuild();
  // FListBuild sets the building flag before returning, and the view is disabled while it runs.
  QVERIFY(AppFlag().FileListBuilding);
  QVERIFY(!p.View()->isEnabled());
  for (int i = 0; i < 3; ++i) Child<QPushButton>(p.form, "FolderRefreshButton")->click();
  QCOMPARE(AppFlag().FileListPending, 3);
  QVERIFY(p.Idle());
  // Four listings finished: the first and the three that were waiting.
  QCOMPARE(done.count(), 4);
  QCOMPARE(p.View()->topLevelItemCount(), 200);
  QVERIFY(p.View()->isEnabled());
  // An empty box makes a request a no-op.
  p.Box()->clear();
  p.list->FListBuild();
  // With the box empty, no builder starts and the old rows stay.
  QVERIFY(!AppFlag().FileListBuilding);
  QCOMPARE(p.View()->topLevelItemCount(), 200);
}

void FileListTest::followsTheCurrentDocument() {
  TProgram p;
  // No document at start: the box holds the default working folder.
  QVERIFY(p.Idle());
  QCOMPARE(p.Box()->text(), AppFlag().DWPath);
  // A page in a folder whose name Shift_JIS cannot hold.
  const QString dir = p.fx.Path(QString::fromUtf8("café 〜 😀"));
  QVERIFY(QDir().mkpath(dir));
  const QString page = dir + QString::fromUtf8("/〜ページ.html");
  Touch(page, 10);
  Touch(dir + QStringLiteral("/logo.png"));
  // Opening the page sets the box to the page's folder with a trailing slash, before the listing
  // ends.
  QVERIFY(p.form->FileOpenProc(page));
  QCOMPARE(p.Box()->text(), dir + QLatin1Char('/'));
  QVERIFY(p.Idle());
  // The page and logo.png.
  QCOMPARE(p.Rows().size(), 2);
  QVERIFY(p.Rows().contains(QString::fromUtf8("〜ページ.html")));
  // A new document lists the default working folder; going back to the
  // page's tab lists its folder again.
  p.form->FileCreate1Execute();
  QCOMPARE(p.Box()->text(), AppFlag().DWPath);
  QVERIFY(p.Idle());
  // Tab 0 is the page's tab, opened before the new document.
  Child<QTabBar>(p.form, "FileListTab")->setCurrentIndex(0);
  QCOMPARE(p.Box()->text(), dir + QLatin1Char('/'));
  QVERIFY(p.Idle());
  QCOMPARE(p.Rows().size(), 2);
  // Closing everything returns to the default folder.
  p.form->FileCloseAllExecute();
  QCOMPARE(p.form->DocCount(), 0);
  QCOMPARE(p.Box()->text(), AppFlag().DWPath);
  QVERIFY(p.Idle());
}

void FileListTest::doubleClickEntersFoldersAndOpensPages() {
  TProgram p;
  const QString dir = p.fx.Path(QStringLiteral("site"));
  QVERIFY(QDir().mkpath(dir + QStringLiteral("/sub")));
  Touch(dir + QStringLiteral("/sub/inner.html"), 5);
  Touch(dir + QStringLiteral("/top.html"), 5);
  QVERIFY(p.form->FileOpenProc(dir + QStringLiteral("/top.html")));
  QVERIFY(p.Idle());
  // A folder row enters the folder, and it becomes the document's folder.
  p.Activate(QStringLiteral("sub"));
  QCOMPARE(p.Box()->text(), dir + QStringLiteral("/sub/"));
  // Entering the folder also changes the current document's folder.
  QCOMPARE(p.form->Host().CurrentDocument()->FolderPath, dir + QStringLiteral("/sub/"));
  QVERIFY(p.Idle());
  QCOMPARE(p.Rows(), QStringList{QStringLiteral("inner.html")});
  // A page row opens the page as a new document.
  p.Activate(QStringLiteral("inner.html"));
  // The page opens as a second document.
  QCOMPARE(p.form->DocCount(), 2);
  QCOMPARE(p.form->Host().CurrentDocument()->FileName, dir + QStringLiteral("/sub/inner.html"));
  QVERIFY(p.Idle());
  // A row whose file has gone does nothing.
  QVERIFY(QFile::remove(dir + QStringLiteral("/sub/inner.html")));
  p.Activate(QStringLiteral("inner.html"));
  QCOMPARE(p.form->DocCount(), 2);
  // The missing file produces no message either.
  QVERIFY(p.fx.prompt->messages.isEmpty());
  QVERIFY(p.Idle());
}

void FileListTest::upStopsAtTheRoot() {
  TProgram p;
  QVERIFY(p.Idle());
  const QString dir = p.fx.Path(QStringLiteral("a/b"));
  QVERIFY(QDir().mkpath(dir));
  p.List(dir);
  QVERIFY(p.Idle());
  auto* up = Child<QPushButton>(p.form, "FolderUpButton");
  up->click();
  // Up from a/b gives a/ with its trailing slash.
  QCOMPARE(p.Box()->text(), p.fx.Path(QStringLiteral("a/")));
  QVERIFY(p.Idle());
  QVERIFY(p.Rows().contains(QStringLiteral("b")));
  p.List(QStringLiteral("/tmp/"));
  up->click();
  QCOMPARE(p.Box()->text(), QStringLiteral("/"));
  QVERIFY(p.Idle());
  // At the root, Up leaves the box at "/".
  up->click();
  QCOMPARE(p.Box()->text(), QStringLiteral("/"));
  QVERIFY(p.Idle());
  QVERIFY(p.Rows().contains(QStringLiteral("tmp")));
  // With a document open the document's folder moves too.
  Touch(dir + QStringLiteral("/page.html"), 5);
  QVERIFY(p.form->FileOpenProc(dir + QStringLiteral("/page.html")));
  QVERIFY(p.Idle());
  up->click();
  QCOMPARE(p.form->Host().CurrentDocument()->FolderPath, p.fx.Path(QStringLiteral("a/")));
  QCOMPARE(p.Box()->text(), p.fx.Path(QStringLiteral("a/")));
  QVERIFY(p.Idle());
}

void FileListTest::followsChangesOnDisk() {
  TProgram p;
  const QString dir = p.fx.Path(QStringLiteral("live"));
  QVERIFY(QDir().mkpath(dir));
  Touch(dir + QStringLiteral("/one.html"));
  p.List(dir);
  QVERIFY(p.Idle());
  QCOMPARE(p.Rows(), QStringList{QStringLiteral("one.html")});
  Touch(dir + QStringLiteral("/two.css"));
  // No list call here: the rows must follow the folder's change on their own within five seconds.
  QTRY_COMPARE_WITH_TIMEOUT(p.Rows().size(), 2, 5000);
  QVERIFY(QFile::remove(dir + QStringLiteral("/one.html")));
  QTRY_COMPARE_WITH_TIMEOUT(p.Rows(), QStringList{QStringLiteral("two.css")}, 5000);
  QVERIFY(p.Idle());
}

// The close waits for the builder, letting its rows arrive meanwhile.
void FileListTest::closingWaitsForTheListing() {
  TProgram p;
  QVERIFY(p.Idle());
  const QString dir = p.fx.Path(QStringLiteral("big"));
  QVERIFY(QDir().mkpath(dir));
  for (int i = 0; i < 3000; ++i) Touch(dir + QStringLiteral("/p%1.png").arg(i));
  const int before = p.list->ListingsDone();
  p.Box()->setText(dir);
  // The second request arrives while the first runs, so it waits as one pending listing.
  p.list->FListBuild();
  p.list->FListBuild();
  QVERIFY(AppFlag().FileListBuilding);
  QCOMPARE(AppFlag().FileListPending, 1);
  // The close returns only after both listings have finished, so the counter rises by two and all
  // 3000 rows are in.
  QVERIFY(p.form->close());
  QVERIFY(!AppFlag().FileListBuilding);
  QCOMPARE(AppFlag().FileListPending, 0);
  QCOMPARE(p.list->ListingsDone(), before + 2);
  QCOMPARE(p.View()->topLevelItemCount(), 3000);
}

void FileListTest::destroyedMidListing() {
  TProgram p;
  const QString dir = p.fx.Path(QStringLiteral("big"));
  QVERIFY(QDir().mkpath(dir));
  for (int i = 0; i < 2000; ++i) Touch(dir + QStringLiteral("/p%1.css").arg(i));
  p.Box()->setText(dir);
  p.list->FListBuild();
  p.list->FListBuild();
  QVERIFY(AppFlag().FileListBuilding);
  // Destroying the window mid-listing must leave the building flag cleared and nothing pending.
  p.fx.form.reset();
  QVERIFY(!AppFlag().FileListBuilding);
  QCOMPARE(AppFlag().FileListPending, 0);
}

// Supplies main, which creates the application and runs every slot of FileListTest.
QTEST_MAIN(FileListTest)
#include "FileListTest.moc"
