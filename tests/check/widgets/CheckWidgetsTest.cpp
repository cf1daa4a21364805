// The background check on a real main window: the start rule and its
// triggers, publishing into the error list, the structure tree and the
// status bar, the jumps from both views, and closing while a check runs.
#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QSemaphore>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <memory>

#include "check/CheckAttach.h"
#include "check/GCheckThread.h"
#include "check/SourceTree.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"
#include "tags/ElementData.h"

using check::TGrammarCheck;
using check::TMyThread;

namespace {

const char* const kElementList =
    "+html&_$@\r\n+head&_$@\r\n+title&_$@\r\n+meta&_$@\r\n+link&_$@\r\n+body&_$@\r\n"
    "+a&_$@\r\n+p&_$@\r\n+div&_$@\r\n+img&_$@\r\n+br&_$@\r\n";

// Holds the worker at the start of each check while `hold` is set, and
// records what the worker saw.
struct TGate {
  QSemaphore entered, release;
  std::atomic<bool> hold{false};
  std::atomic<int> runs{0};
  std::atomic<int> priority{-1};
  std::atomic<int> nice{-100};
  TGate() {
    TMyThread::ExecuteGate() = [this] {
      priority = int(QThread::currentThread()->priority());
      nice = ::getpriority(PRIO_PROCESS, ::gettid());
      ++runs;
      if (hold) {
        entered.release();
        release.acquire();
      }
    };
  }
  ~TGate() { TMyThread::ExecuteGate() = nullptr; }
};

// Line breaks stay as written ("\r\n", the editor's CR LF).
std::string Sjis(const char* utf8) {
  return enc::Utf8ToSjis(utf8);
}
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A window with the checker attached, over settings of its own and a small
// element list. Questions get their default answer.
struct TFixture : TWindowFixture {
  TGrammarCheck* check = nullptr;
  std::unique_ptr<TGate> gate;  // destroyed before the window so no check waits on it

  TFixture() {
    WriteSetting("ElementList.dat", kElementList);
    check::AnchorInfo = {};
    Make();
    prompt->answerDefault = true;
    check = check::AttachGrammarCheck(form->Host());
  }
  ~TFixture() {
    if (check) check->WaitForCheck();
    gate.reset();
    form.reset();
  }
  TGate& Gate() {
    check->WaitForCheck();
    gate = std::make_unique<TGate>();
    return *gate;
  }
  // Lets every running check end, then runs one more and lets it end.
  void Settle() {
    check->WaitForCheck();
    form->StartGrammarCheck(false);
    check->WaitForCheck();
  }
  TRichEditVx* NewDocument(const char* utf8) {
    form->FileCreate1Execute();
    form->ActiveEditor()->SetText(Sjis(utf8));
    Settle();
    return form->ActiveEditor();
  }
  QString WriteFile(const QString& name, const std::string& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), qsizetype(bytes.size()));
    return path;
  }
  QTreeWidgetItem* Node(int index) const {
    QTreeWidget* t = check->SourceView();
    if (t->topLevelItemCount() != 2) return nullptr;
    QTreeWidgetItem* root = t->topLevelItem(0);
    switch (index) {
      case check::tnRoot:
        return root;
      case check::tnHead:
        return root->child(0);
      case check::tnMeta:
        return root->child(0)->child(0);
      case check::tnLink:
        return root->child(0)->child(1);
      case check::tnOther:
        return root->child(0)->child(2);
      case check::tnBody:
        return root->child(1);
      case check::tnName:
        return root->child(1)->child(0);
      case check::tnId:
        return root->child(1)->child(1);
      case check::tnClass:
        return root->child(1)->child(2);
      case check::tnComment:
        return root->child(1)->child(3);
      case check::tnImport:
        return t->topLevelItem(1);
      default:
        return nullptr;
    }
  }
  QStringList Children(int index) const {
    QStringList out;
    QTreeWidgetItem* n = Node(index);
    for (int i = 0; n && i < n->childCount(); ++i) out << n->child(i)->text(0);
    return out;
  }
  QStringList ErrorLines() const {
    QStringList out;
    QAbstractItemModel* lines = check->ErrorList()->model();
    for (int i = 0; i < lines->rowCount(); ++i) out << lines->index(i, 0).data().toString();
    return out;
  }
  void DoubleClickTree(QTreeWidgetItem* item) {
    check->SourceView()->setCurrentItem(item);
    emit check->SourceView()->itemDoubleClicked(item, 0);
  }
  void DoubleClickError(int row) {
    const QModelIndex index = check->ErrorList()->model()->index(row, 0);
    check->ErrorList()->setCurrentIndex(index);
    emit check->ErrorList()->doubleClicked(index);
  }
};

// A page with one item of every kind; "\r\n" are the editor's line breaks.
const char* const kPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<html><head><title>題名です</title>\r\n"
    "<meta http-equiv=\"refresh\" content=\"5\">\r\n"
    "<link rel=\"stylesheet\" href=\"a.css\">\r\n"
    "</head><body>\r\n"
    "<a name=\"top\"></a><p id=\"i1\" class=\"c1\">本文</p>\r\n"
    "<!--note-->\r\n"
    "<img src=\"p.png\"><img src=\"http://h/q.png\">\r\n"
    "<foo>\r\n"
    "</body></html>";

int OffsetOf(const char* page, const char* what) {
  return int(Sjis(page).find(Sjis(what)));
}

}  // namespace

class CheckWidgetsTest : public QObject {
  Q_OBJECT
 private slots:
  void publishFillsListTreeAndStatus();
  void unchangedSignatureKeepsTree();
  void reopenedPageGetsItsTreeBack();
  void triggersAndPriorities_data();
  void triggersAndPriorities();
  void requestsWhileRunningAreDropped();
  void statusBarStartsNoCheckWhenBarred_data();
  void statusBarStartsNoCheckWhenBarred();
  void unchangedTextIsReused();
  void gatheredTextFollowsEdits();
  void errorLinePosition_data();
  void errorLinePosition();
  void errorListDoubleClickMovesCaret();
  void hugeReportDecodesShownLinesOnly();
  void treeDoubleClickJumpsAfterFreshCheck();
  void treeJumpFindsItemAgainByText();
  void treeJumpSkippedWhenDocumentChanged();
  void treeDoubleClickDuringCheckRepublishes();
  void noDocumentStartsNothing();
  void treeRootNamesThePage();
  void doctypeLabels_data();
  void doctypeLabels();
  void checkOfSwitchedDocumentIsNotShown();
  void closeWaitsForRunningCheck();
  void destroyWhileRunningDeliversNothing();
};

void CheckWidgetsTest::publishFillsListTreeAndStatus() {
  TFixture fx;
  const QString path = fx.WriteFile(QStringLiteral("index.html"), Sjis(kPage));
  QVERIFY(fx.form->FileOpenProc(path));
  fx.Settle();

  const int foo = OffsetOf(kPage, "<foo>");
  QCOMPARE(fx.ErrorLines(),
           QStringList{U("[警告]：不明なタグ<foo>が存在します。(") + QString::number(foo) + ")"});
  QCOMPARE(AppFlag().ErrorCount, 1);
  QVERIFY(fx.form->StatusText(TStatusSlot::Position).endsWith(U("エラー数：1")));
  QCOMPARE(AppFlag().DocTypeLabel, std::string("HTML 4.01 Transitional"));
  QCOMPARE(fx.form->StatusText(TStatusSlot::DocType), QStringLiteral("HTML 4.01 Transitional"));

  // The skeleton with every item under its category, in text order.
  QCOMPARE(fx.check->SourceView()->topLevelItemCount(), 2);
  struct Row {
    int node;
    QString text;
    QStringList children;
  };
  const Row rows[] = {
      {check::tnRoot, "[index.html]", {U("HEAD要素"), U("BODY要素")}},
      {check::tnHead, U("HEAD要素"), {U("META情報"), U("LINK情報"), U("その他")}},
      {check::tnMeta, U("META情報"), {"Refresh"}},
      {check::tnLink, U("LINK情報"), {"ImportCSS<a.css>"}},
      {check::tnOther, U("その他"), {U("題名[題名です]")}},
      {check::tnBody, U("BODY要素"), {"name", "id", "class", U("コメント")}},
      {check::tnName, "name", {"top"}},
      {check::tnId, "id", {"i1"}},
      {check::tnClass, "class", {"c1"}},
      {check::tnComment, U("コメント"), {"note"}},
      {check::tnImport, U("インポート"), {"<a.css>", "<p.png>", "<http://h/q.png>"}},
  };
  const auto& icons = check::SourceViewIcons();
  for (const Row& r : rows) {
    QTreeWidgetItem* n = fx.Node(r.node);
    QVERIFY(n);
    QCOMPARE(n->text(0), r.text);
    QCOMPARE(fx.Children(r.node), r.children);
    QCOMPARE(n->icon(0).cacheKey(), icons[0].cacheKey());
    // Every category is open after a rebuild except the imports.
    QCOMPARE(n->isExpanded(), r.node != check::tnImport);
  }
  // Icons by kind: meta, link, title, name, id, class, comment, import, image, remote image.
  const std::pair<QTreeWidgetItem*, int> icon[] = {
      {fx.Node(check::tnMeta)->child(0), 1},    {fx.Node(check::tnLink)->child(0), 2},
      {fx.Node(check::tnOther)->child(0), 5},   {fx.Node(check::tnName)->child(0), 3},
      {fx.Node(check::tnId)->child(0), 3},      {fx.Node(check::tnClass)->child(0), 4},
      {fx.Node(check::tnComment)->child(0), 8}, {fx.Node(check::tnImport)->child(0), 5},
      {fx.Node(check::tnImport)->child(1), 6},  {fx.Node(check::tnImport)->child(2), 7},
  };
  for (const auto& [item, index] : icon)
    QCOMPARE(item->icon(0).cacheKey(), icons[size_t(index)].cacheKey());

  // The anchor list and the published report follow the same publish.
  QCOMPARE(check::AnchorInfo.AnchorNames, std::string("top\r"));
  QCOMPARE(check::AnchorInfo.AnchorPositions, std::to_string(OffsetOf(kPage, "<a name")) + "\r");
  QVERIFY(!check::IsNewAnchorName("top"));
  QCOMPARE(AppFlag().PublishedReport.Count, 10);
  QVERIFY(!AppFlag().CheckRunning);
}

void CheckWidgetsTest::unchangedSignatureKeepsTree() {
  TFixture fx;
  TRichEditVx* ed = fx.NewDocument(kPage);
  const int rebuilds = fx.check->TreeRebuilds();
  QTreeWidgetItem* head = fx.Node(check::tnHead);
  QTreeWidgetItem* id = fx.Node(check::tnId)->child(0);
  head->setExpanded(false);
  fx.check->SourceView()->setCurrentItem(id);
  const QModelIndex line = fx.check->ErrorList()->model()->index(0, 0);
  fx.check->ErrorList()->setCurrentIndex(line);
  const QString lineText = line.data().toString();

  // Text after the last tag: same structure, same error lines.
  ed->SetSelStart(ed->TextLength());
  ed->SetSelText(Sjis("\r\n末尾の文"));
  fx.Settle();
  QCOMPARE(fx.check->TreeRebuilds(), rebuilds);
  QCOMPARE(fx.Node(check::tnId)->child(0), id);
  QVERIFY(!head->isExpanded());
  QCOMPARE(fx.check->SourceView()->currentItem(), id);
  QCOMPARE(fx.check->ErrorList()->currentIndex().row(), 0);
  QCOMPARE(fx.ErrorLines().value(0), lineText);
  QVERIFY(fx.check->ErrorList()->selectionModel()->isRowSelected(0, QModelIndex()));

  // Text before the tags moves the error position but not the structure.
  ed->SetSelStart(0);
  ed->SetSelText(Sjis("前"));
  fx.Settle();
  QCOMPARE(fx.check->TreeRebuilds(), rebuilds);
  QVERIFY(!head->isExpanded());
  QCOMPARE(fx.ErrorLines().value(0), U("[警告]：不明なタグ<foo>が存在します。(") +
                                         QString::number(OffsetOf(kPage, "<foo>") + 2) + ")");

  // A new id changes the structure: the tree is built afresh.
  ed->SetSelStart(ed->TextLength());
  ed->SetSelText(Sjis("<div id=\"new\">"));
  fx.Settle();
  QCOMPARE(fx.check->TreeRebuilds(), rebuilds + 1);
  QCOMPARE(fx.Children(check::tnId), (QStringList{"i1", "new"}));
  QVERIFY(fx.Node(check::tnHead)->isExpanded());
}

void CheckWidgetsTest::reopenedPageGetsItsTreeBack() {
  TFixture fx;
  const QString path = fx.WriteFile(QStringLiteral("same.html"), "<p id=\"x\">");
  QVERIFY(fx.form->FileOpenProc(path));
  fx.Settle();
  QVERIFY(fx.form->FileClose1Execute());
  QCOMPARE(fx.check->SourceView()->topLevelItemCount(), 0);
  QVERIFY(fx.form->FileOpenProc(path));
  fx.Settle();
  QVERIFY(fx.Node(check::tnRoot));
  QCOMPARE(fx.Node(check::tnRoot)->text(0), QStringLiteral("[same.html]"));
  QCOMPARE(fx.Children(check::tnId), QStringList{"x"});
}

void CheckWidgetsTest::triggersAndPriorities_data() {
  QTest::addColumn<int>("trigger");
  QTest::addColumn<int>("priority");
  QTest::addColumn<int>("nice");  // -1: the main thread's own
  // The status bar's check runs behind everything else, but never under
  // SCHED_IDLE, which a busy machine can starve for good.
  QTest::newRow("status bar refresh") << 0 << int(QThread::LowestPriority) << 19;
  QTest::newRow("new document") << 1 << int(QThread::NormalPriority) << -1;
  QTest::newRow("press on the tabs") << 2 << int(QThread::NormalPriority) << -1;
  QTest::newRow("window first shown") << 3 << int(QThread::NormalPriority) << -1;
}

void CheckWidgetsTest::triggersAndPriorities() {
  QFETCH(int, trigger);
  QFETCH(int, priority);
  QFETCH(int, nice);
  TFixture fx;
  AppFlag().StartUpFunc = 1;  // showing the window opens no document of its own
  fx.NewDocument("<p>");
  TGate& gate = fx.Gate();
  const int started = fx.check->ChecksStarted();
  switch (trigger) {
    case 0:
      fx.form->UpdateStatusBar(true);
      break;
    case 1:
      fx.form->FileCreate1Execute();
      break;
    case 2:
      emit Child<QTabBar>(fx.form.get(), "FileListTab")->tabBarClicked(0);
      break;
    case 3:
      fx.form->show();
      break;
  }
  fx.check->WaitForCheck();
  QCOMPARE(fx.check->ChecksStarted(), started + 1);
  QCOMPARE(gate.runs.load(), 1);
  QCOMPARE(gate.priority.load(), priority);
  QCOMPARE(gate.nice.load(), nice >= 0 ? nice : ::getpriority(PRIO_PROCESS, ::gettid()));
  QVERIFY(!AppFlag().CheckRunning);
}

void CheckWidgetsTest::requestsWhileRunningAreDropped() {
  TFixture fx;
  fx.NewDocument("<p>");
  TGate& gate = fx.Gate();
  gate.hold = true;
  const int started = fx.check->ChecksStarted();
  fx.form->UpdateStatusBar(true);
  gate.entered.acquire();
  QVERIFY(AppFlag().CheckRunning);
  QVERIFY(fx.check->RunningThread());
  // Every other requester is turned away while the check runs.
  fx.form->StartGrammarCheck(false);
  emit Child<QTabBar>(fx.form.get(), "FileListTab")->tabBarClicked(0);
  fx.form->UpdateStatusBar(true);
  fx.DoubleClickTree(fx.Node(check::tnRoot));
  QCOMPARE(fx.check->ChecksStarted(), started + 1);
  gate.hold = false;
  gate.release.release();
  fx.check->WaitForCheck();
  QVERIFY(!AppFlag().CheckRunning);
  QCOMPARE(gate.runs.load(), 1);
  // The next request is served again.
  fx.form->StartGrammarCheck(false);
  fx.check->WaitForCheck();
  QCOMPARE(gate.runs.load(), 2);
}

void CheckWidgetsTest::statusBarStartsNoCheckWhenBarred_data() {
  QTest::addColumn<int>("bar");
  QTest::newRow("simple mode") << 0;
  QTest::newRow("error list hidden") << 1;
  QTest::newRow("left pane hidden") << 2;
  QTest::newRow("completion shown") << 3;
}

void CheckWidgetsTest::statusBarStartsNoCheckWhenBarred() {
  QFETCH(int, bar);
  TFixture fx;
  fx.NewDocument("<p>");
  TGate& gate = fx.Gate();
  switch (bar) {
    case 0:
      AppFlag().SimpleMode = true;
      break;
    case 1:
      Child<QWidget>(fx.form.get(), "Panel3")->hide();
      break;
    case 2:
      Child<QWidget>(fx.form.get(), "Panel1")->hide();
      break;
    case 3:
      fx.form->Host().SetCompletionOpen(true);
      break;
  }
  fx.form->UpdateStatusBar(true);
  fx.check->WaitForCheck();
  QCOMPARE(gate.runs.load(), 0);
  // A press on the tabs still checks.
  emit Child<QTabBar>(fx.form.get(), "FileListTab")->tabBarClicked(0);
  fx.check->WaitForCheck();
  QCOMPARE(gate.runs.load(), 1);
}

void CheckWidgetsTest::unchangedTextIsReused() {
  TFixture fx;
  TRichEditVx* ed = fx.NewDocument("<p>abc</p>\r\n<p>def</p>");
  TGate& gate = fx.Gate();
  gate.hold = true;
  auto textOfNextCheck = [&] {
    fx.form->StartGrammarCheck(false);
    gate.entered.acquire();
    const auto text = fx.check->RunningThread()->Job().SourceText;
    gate.release.release();
    fx.check->WaitForCheck();
    return text;
  };
  const auto first = textOfNextCheck();
  // A caret move changes nothing: the same text is handed over again.
  gate.hold = false;
  ed->SetSelStart(5);
  fx.check->WaitForCheck();
  gate.hold = true;
  QCOMPARE(textOfNextCheck().get(), first.get());
  gate.hold = false;
  ed->SetSelText(Sjis("漢"));
  fx.check->WaitForCheck();
  gate.hold = true;
  const auto edited = textOfNextCheck();
  QCOMPARE(edited->Join(), Sjis("<p>ab漢c</p>\r\n<p>def</p>"));

  // An edit while a check reads the text leaves that check's copy alone.
  gate.hold = true;
  fx.form->StartGrammarCheck(false);
  gate.entered.acquire();
  const auto held = fx.check->RunningThread()->Job().SourceText;
  const std::string before = held->Join();
  ed->SetSelStart(0);
  ed->SetSelText(Sjis("<br>"));
  QCOMPARE(held->Join(), before);
  QCOMPARE(fx.check->GatherText(ed)->Join(), ed->Text());
  gate.hold = false;
  gate.release.release();
  fx.check->WaitForCheck();
}

void CheckWidgetsTest::gatheredTextFollowsEdits() {
  TFixture fx;
  TRichEditVx* ed = fx.NewDocument("<html>\r\n<p>日本語</p>\r\n</html>");
  AppFlag().SimpleMode = true;  // no checks while the edits run
  fx.check->WaitForCheck();
  // A page of many chunks, so that sharing shows.
  QString page = QStringLiteral("<html>\n");
  for (int i = 0; i < 3000; ++i) page += QString::fromUtf8("<p>日本語の段落 %1</p>\n").arg(i);
  page += QStringLiteral("</html>");
  ed->SetText(enc::EncodeSjis(page));
  ed->ResetUndo();
  auto previous = fx.check->GatherText(ed);
  QVERIFY(previous->Chunks.size() > 10);
  // Edits of every shape, each followed by a comparison with a full
  // conversion; the gathered text shares every chunk the edit did not
  // touch with the one gathered before (nothing is copied or converted
  // whole).
  const char* pieces[] = {"", "a", "漢字", "\r\n", "<p id=\"x\">\r\nかな\r\n", "ｶﾅ", "\r\n\r\n"};
  std::srand(7);
  for (int step = 0; step < 300; ++step) {
    const int len = ed->TextLength();
    const int op = std::rand() % 10;
    const bool undo = op == 0 && ed->CanUndo();
    if (undo) {
      ed->Undo();
    } else {
      const int a = len ? std::rand() % (len + 1) : 0;
      const int n = op < 4 ? 0 : std::rand() % 8;
      ed->Select(a, std::min(n, len - a));
      if (op == 1) ed->RecordUndo(3);
      ed->SetSelText(Sjis(pieces[std::rand() % std::size(pieces)]));
    }
    const auto gathered = fx.check->GatherText(ed);
    QCOMPARE(gathered->Join(), ed->Text());
    if (!undo) {
      std::size_t fresh = 0;
      for (const auto& c : gathered->Chunks)
        fresh += std::find(previous->Chunks.begin(), previous->Chunks.end(), c) ==
                 previous->Chunks.end();
      QVERIFY2(fresh <= 2, qPrintable(QString::number(fresh)));
    }
    previous = gathered;
  }
  // Replacing the whole text is one more change.
  ed->SetText(Sjis("<p>新しい</p>"));
  QCOMPARE(fx.check->GatherText(ed)->Join(), Sjis("<p>新しい</p>"));
}

void CheckWidgetsTest::errorLinePosition_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("pos");  // -1: no position
  QTest::newRow("placed") << U("[注意]：属性がダブルクォーテーション””で囲まれていません。(12)")
                          << 12;
  QTest::newRow("zero") << U("[警告]：不明なタグ<x>が存在します。(0)") << 0;
  QTest::newRow("paren in name") << U("[警告]：不明なタグ<a(1)>が存在します。(40)") << 40;
  QTest::newRow("bracket hint") << U("ヒント：タグの括弧の数に注意して下さい｛開始3/終了2｝") << -1;
  QTest::newRow("start note") << U("[注意]：タイトルが指定されていません") << -1;
  QTest::newRow("empty parens") << U("x()") << -1;
  QTest::newRow("not decimal") << U("x(1a)") << -1;
  QTest::newRow("signed") << U("x(-3)") << -1;
  QTest::newRow("text after") << U("x(3) y") << -1;
}

void CheckWidgetsTest::errorLinePosition() {
  QFETCH(QString, line);
  QFETCH(int, pos);
  const std::optional<int> got = check::ErrorLinePosition(line);
  QCOMPARE(got.value_or(-1), pos);
}

void CheckWidgetsTest::errorListDoubleClickMovesCaret() {
  TFixture fx;
  AppFlag().ParenthesisCheck = true;
  const char* page = "漢字\r\n<p align=left><bar>\r\n<";
  TRichEditVx* ed = fx.NewDocument(page);
  QCOMPARE(fx.ErrorLines().size(), 3);  // bracket hint, unquoted attribute, unknown element
  const struct {
    int row;
    int caret;
  } cases[] = {
      {1, OffsetOf(page, "<p")},
      {2, OffsetOf(page, "<bar")},
      {0, OffsetOf(page, "<bar")},  // the bracket hint has no place: the caret stays
  };
  for (const auto& c : cases) {
    fx.DoubleClickError(c.row);
    QCOMPARE(ed->SelStart(), c.caret);
  }
  // A position past the end puts the caret at the end.
  fx.check->ErrorLines()->SetReport("x(9999)\r");
  fx.DoubleClickError(0);
  QCOMPARE(ed->SelStart(), ed->TextLength());
  // Without a selected line nothing moves.
  ed->SetSelStart(2);
  fx.check->ErrorList()->clearSelection();
  fx.check->ErrorList()->setCurrentIndex(QModelIndex());
  fx.check->ErrorListDblClick();
  QCOMPARE(ed->SelStart(), 2);
}

// A report of 300,000 lines: publishing and showing it decodes only the
// lines on screen, and a double-click on any line, scrolled to, puts the
// caret exactly at its position.
void CheckWidgetsTest::hugeReportDecodesShownLinesOnly() {
  TFixture fx;
  AppFlag().StartUpFunc = 1;  // no document of its own at start
  fx.form->resize(900, 700);
  fx.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(fx.form.get()));
  TRichEditVx* ed = fx.NewDocument("");
  AppFlag().SimpleMode = true;  // no checks of their own meanwhile
  ed->SetText(std::string(700000, 'a'));
  const int lines = 300000;
  check::TCheckResult result;
  const std::string message = Sjis("[警告]：不明なタグ<x>が存在します。(");
  for (int i = 0; i < lines; ++i) result.ReportText += message + std::to_string(i * 2 + 1) + ")\r";
  const long long before = fx.check->ErrorLines()->Decoded();
  fx.check->PublishResults(result, "big.html");
  QListView* list = fx.check->ErrorList();
  QVERIFY(list->isVisible());
  QApplication::processEvents();
  QCOMPARE(fx.check->ErrorLines()->Count(), lines);
  QCOMPARE(AppFlag().ErrorCount, lines);
  QVERIFY(fx.check->ErrorLines()->Decoded() - before < 1000);
  for (int row : {0, 123456, lines - 1}) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QApplication::processEvents();
    fx.DoubleClickError(row);
    QCOMPARE(ed->SelStart(), row * 2 + 1);
  }
  QVERIFY(fx.check->ErrorLines()->Decoded() - before < 5000);
  // The same report again leaves the list as it is.
  QVERIFY(!fx.check->ErrorLines()->SetReport(result.ReportText));
}

void CheckWidgetsTest::treeDoubleClickJumpsAfterFreshCheck() {
  TFixture fx;
  const char* page = "<p id=\"x\">a</p>\r\n<div id=\"x\">b</div>\r\n<title>t</title>";
  TRichEditVx* ed = fx.NewDocument(page);
  const int rebuilds = fx.check->TreeRebuilds();
  QCOMPARE(fx.Children(check::tnId), (QStringList{"x", "x"}));

  // Either of two equal ids jumps to the first.
  ed->SetSelStart(0);
  fx.check->WaitForCheck();
  fx.DoubleClickTree(fx.Node(check::tnId)->child(1));
  fx.check->WaitForCheck();
  QCOMPARE(ed->SelStart(), OffsetOf(page, "<p id"));

  // The title lands one byte after its "<".
  fx.DoubleClickTree(fx.Node(check::tnOther)->child(0));
  fx.check->WaitForCheck();
  QCOMPARE(ed->SelStart(), OffsetOf(page, "<title>") + 1);

  // Text inserted before the element: the jump finds its new place, the
  // tree is not rebuilt and keeps its nodes.
  QTreeWidgetItem* node = fx.Node(check::tnId)->child(0);
  ed->SetSelStart(0);
  ed->SetSelText(Sjis("前置き\r\n"));
  fx.Settle();
  QCOMPARE(AppFlag().PublishedReport.Positions[0], OffsetOf(page, "<p id"));  // not republished
  QCOMPARE(fx.check->TreeRebuilds(), rebuilds);
  fx.DoubleClickTree(node);
  fx.check->WaitForCheck();
  QCOMPARE(ed->SelStart(), int(Sjis("前置き\r\n").size()) + OffsetOf(page, "<p id"));
  QCOMPARE(fx.check->TreeRebuilds(), rebuilds);
  QCOMPARE(fx.Node(check::tnId)->child(0), node);
  QVERIFY(!AppFlag().KeepTreeOnce);

  // Categories only open and close.
  ed->SetSelStart(2);
  fx.check->WaitForCheck();
  const int started = fx.check->ChecksStarted();
  const std::string signature = AppFlag().LastSignature;
  for (int n = check::tnRoot; n < check::kTreeNodes; ++n) fx.DoubleClickTree(fx.Node(n));
  fx.check->WaitForCheck();
  QCOMPARE(fx.check->ChecksStarted(), started);
  QCOMPARE(AppFlag().LastSignature, signature);
  QCOMPARE(ed->SelStart(), 2);
}

void CheckWidgetsTest::treeJumpFindsItemAgainByText() {
  TFixture fx;
  const char* page = "<p id=\"a\">1</p>\r\n<p id=\"b\">2</p>";
  TRichEditVx* ed = fx.NewDocument(page);
  QTreeWidgetItem* b = fx.Node(check::tnId)->child(1);
  QCOMPARE(b->text(0), QStringLiteral("b"));
  // With the error list hidden, edits start no check: the published
  // report goes stale, and "b" moves from index 1 to 2.
  Child<QWidget>(fx.form.get(), "Panel3")->hide();
  ed->SetSelStart(0);
  ed->SetSelText(Sjis("<p id=\"z\">0</p>"));
  fx.check->WaitForCheck();
  QCOMPARE(AppFlag().PublishedReport.Items[1], std::string("b\r"));
  fx.DoubleClickTree(b);
  fx.check->WaitForCheck();
  const std::string now = ed->Text();
  QCOMPARE(ed->SelStart(), int(now.find("<p id=\"b\"")));
  QCOMPARE(AppFlag().TreeJumpIndex, 2);
}

void CheckWidgetsTest::treeJumpSkippedWhenDocumentChanged() {
  TFixture fx;
  TRichEditVx* first = fx.NewDocument("<p id=\"a\">1</p>\r\n<p id=\"b\">2</p>");
  first->SetSelStart(3);
  fx.check->WaitForCheck();
  TGate& gate = fx.Gate();
  gate.hold = true;
  fx.DoubleClickTree(fx.Node(check::tnId)->child(1));
  gate.entered.acquire();
  // Another document becomes current while the check runs.
  fx.form->FileCreate1Execute();
  TRichEditVx* second = fx.form->ActiveEditor();
  QVERIFY(second != first);
  gate.hold = false;
  gate.release.release();
  fx.check->WaitForCheck();
  QCOMPARE(first->SelStart(), 3);
  QCOMPARE(second->SelStart(), 0);
  QVERIFY(!AppFlag().KeepTreeOnce);
  QVERIFY(!AppFlag().CheckRunning);
}

void CheckWidgetsTest::treeDoubleClickDuringCheckRepublishes() {
  TFixture fx;
  TRichEditVx* ed = fx.NewDocument("<p id=\"a\">1</p>");
  ed->SetSelStart(2);
  fx.check->WaitForCheck();
  const int rebuilds = fx.check->TreeRebuilds();
  TGate& gate = fx.Gate();
  gate.hold = true;
  fx.form->StartGrammarCheck(false);
  gate.entered.acquire();
  // No jump is prepared, but the signature is cleared: the running check
  // publishes again and, with the tree not kept, rebuilds it.
  fx.DoubleClickTree(fx.Node(check::tnId)->child(0));
  QVERIFY(AppFlag().LastSignature.empty());
  QVERIFY(!AppFlag().KeepTreeOnce);
  gate.hold = false;
  gate.release.release();
  fx.check->WaitForCheck();
  QCOMPARE(gate.runs.load(), 1);
  QCOMPARE(ed->SelStart(), 2);
  QCOMPARE(fx.check->TreeRebuilds(), rebuilds + 1);
}

// The tree's root names the page: the first page opened (whose loading
// starts a check at once), and a page named by Save As.
void CheckWidgetsTest::treeRootNamesThePage() {
  TFixture fx;
  const QString path = fx.WriteFile(U("最初のページ.html"), Sjis(kPage));
  QVERIFY(fx.form->FileOpenProc(path));
  fx.check->WaitForCheck();
  QTRY_VERIFY(fx.Node(check::tnRoot));
  QCOMPARE(fx.Node(check::tnRoot)->text(0), U("[最初のページ.html]"));
  fx.Settle();
  QCOMPARE(fx.Node(check::tnRoot)->text(0), U("[最初のページ.html]"));

  fx.NewDocument("<p id=\"a\">x</p>");
  QCOMPARE(fx.Node(check::tnRoot)->text(0), U("[notitled]"));
  fx.prompt->fileNames.push_back(fx.Path(U("名前.html")));
  QVERIFY(fx.form->FileSaveAs1Execute());
  fx.Settle();
  QCOMPARE(fx.Node(check::tnRoot)->text(0), U("[名前.html]"));
}

// The status bar names today's HTML by what it is, not as a missing
// declaration; older pages by their DTD's version.
void CheckWidgetsTest::doctypeLabels_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("label");
  QTest::newRow("today's") << "<!DOCTYPE html>\r\n<html><p>x</p></html>"
                           << "HTML Living Standard";
  QTest::newRow("lower case") << "<!doctype html><p>x</p>" << "HTML Living Standard";
  QTest::newRow("4.01") << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>x</p>"
                        << "HTML 4.01";
  QTest::newRow("none") << "<p>x</p>" << U("DOCTYPE宣言なし");
}

void CheckWidgetsTest::doctypeLabels() {
  QFETCH(QString, page);
  QFETCH(QString, label);
  TFixture fx;
  fx.NewDocument(page.toUtf8().constData());
  QCOMPARE(fx.form->StatusText(TStatusSlot::DocType), label);
  // Kept by the status bar's own refresh.
  fx.form->UpdateStatusBar(false);
  QCOMPARE(fx.form->StatusText(TStatusSlot::DocType), label);
}

void CheckWidgetsTest::noDocumentStartsNothing() {
  TFixture fx;
  fx.NewDocument("<foo>");
  fx.prompt->answers.push_back(QMessageBox::No);  // close without saving
  QVERIFY(fx.form->FileClose1Execute());
  QCOMPARE(fx.form->DocCount(), 0);
  fx.check->WaitForCheck();
  const int started = fx.check->ChecksStarted();
  const QStringList lines = fx.ErrorLines();
  fx.form->StartGrammarCheck(false);
  QVERIFY(!AppFlag().CheckRunning);
  QVERIFY(!fx.check->RunningThread());
  QCOMPARE(fx.check->ChecksStarted(), started);
  QCOMPARE(fx.ErrorLines(), lines);
}

void CheckWidgetsTest::checkOfSwitchedDocumentIsNotShown() {
  TFixture fx;
  const QString path = fx.WriteFile(QStringLiteral("one.html"), "<p id=\"one\">");
  QVERIFY(fx.form->FileOpenProc(path));
  fx.Settle();
  fx.NewDocument("<p id=\"two\">");
  QCOMPARE(fx.Node(check::tnRoot)->text(0), QStringLiteral("[notitled]"));
  TGate& gate = fx.Gate();
  gate.hold = true;
  // The press on a tab asks for a check before the tab changes.
  emit Child<QTabBar>(fx.form.get(), "FileListTab")->tabBarClicked(0);
  gate.entered.acquire();
  Child<QTabBar>(fx.form.get(), "FileListTab")->setCurrentIndex(0);
  gate.hold = false;
  gate.release.release();
  fx.check->WaitForCheck();
  // The check of the old document is not shown; a fresh one of the current
  // document follows by itself.
  QCOMPARE(gate.runs.load(), 2);
  QCOMPARE(fx.Node(check::tnRoot)->text(0), QStringLiteral("[one.html]"));
  QCOMPARE(fx.Children(check::tnId), QStringList{"one"});
}

void CheckWidgetsTest::closeWaitsForRunningCheck() {
  TFixture fx;
  fx.NewDocument("<p id=\"a\"><foo>");
  fx.check->ErrorLines()->SetReport("");
  AppFlag().LastSignature.assign(1, 'n');
  fx.prompt->answers.push_back(QMessageBox::Yes);  // close without saving
  TGate& gate = fx.Gate();
  gate.hold = true;
  fx.form->StartGrammarCheck(false);
  gate.entered.acquire();
  // The worker is let go only from inside the close, which must wait for it.
  bool released = false;
  QTimer::singleShot(0, fx.form.get(), [&] {
    released = true;
    gate.hold = false;
    gate.release.release();
  });
  QVERIFY(fx.form->close());
  QVERIFY(released);
  QVERIFY(!fx.check->RunningThread());
  QVERIFY(!AppFlag().CheckRunning);
  QCOMPARE(fx.check->ErrorLines()->Count(), 1);  // published before the window went
}

void CheckWidgetsTest::destroyWhileRunningDeliversNothing() {
  auto fx = std::make_unique<TFixture>();
  fx->NewDocument("<p id=\"a\"><foo>");
  TGate& gate = fx->Gate();
  gate.hold = true;
  fx->form->StartGrammarCheck(false);
  gate.entered.acquire();
  QPointer<TGrammarCheck> check = fx->check;
  gate.hold = false;
  gate.release.release();
  // The window goes while the worker may still run; its results must reach
  // nothing, and the guard must not stay set.
  fx->check = nullptr;
  fx->form.reset();
  QVERIFY(check.isNull());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QVERIFY(!AppFlag().CheckRunning);
  QCOMPARE(gate.runs.load(), 1);
  fx.reset();

  // A later window checks normally.
  TFixture again;
  again.NewDocument("<foo>");
  QCOMPARE(again.check->ErrorLines()->Count(), 1);
}

QTEST_MAIN(CheckWidgetsTest)
#include "CheckWidgetsTest.moc"
