// The new-file dialog, the creation wizard, the start-up function and the
// template commands on the program's own window (AttachWindowParts).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "app/Wiring.h"
#include "encoding/SjisCodec.h"
#include "files/CreateNewFileUnit.h"
#include "files/FileCreateWizUnit.h"
#include "files/Skeletons.h"
#include "files/TemplateUi.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// Each test builds its own window with the program's parts attached, plus helpers that trigger a
// command by name and read the current document. With the default start-up value of 1, show()
// leaves the window with no document, as skeletonDocuments checks right after show(). startUp
// passes 0 so the start-up choice in NewFileType takes effect.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;

  explicit TProgram(int startUpFunc = 1) {
    form = fx.Make();
    AttachWindowParts(form->Host());
    // Set after AttachWindowParts and before any show(), because show() is where the start-up
    // function acts; startUp chooses NewFileType first and only then calls show().
    AppFlag().StartUpFunc = startUpFunc;
  }
  // The action runs synchronously, so any dialog it opens is answered by whatever onExec callback
  // the test installed beforehand; install the answer before calling Run.
  void Run(const char* command) {
    form->Commands().Action(QString::fromLatin1(command))->trigger();
  }
  // Returns the active editor's raw bytes, which the tests compare with Shift_JIS output from
  // EncodeSjis; it dereferences ActiveEditor(), so call it only once a document is open.
  std::string Text() const { return form->ActiveEditor()->Text(); }
  // Reads the Modified flag of the current document's entry in SourceCodes, indexed by
  // CurrentDoc(); this is meaningful only while a document exists.
  bool Modified() const { return form->SourceCodes()[size_t(form->CurrentDoc())].Modified; }
};

// Answers the new-file dialog with the entry `kind`, and the wizard (when
// it comes) with `wizard`.
std::function<int(QDialog*)> NewFile(int kind, std::function<void(TFileCreateWiz*)> wizard = {}) {
  // The same callback answers every dialog opened during the command, telling them apart with
  // qobject_cast. For entries 3 and 4, the new-file dialog leads on to the wizard, which re-enters
  // this callback. Returning d->result() makes exec report whatever the clicked buttons set, and
  // any other dialog is returned untouched.
  return [kind, wizard](QDialog* d) {
    if (auto* n = qobject_cast<TCreateNewFile*>(d)) {
      // Choosing by row is enough, because dialogEntries checks that each row's UserRole data
      // equals its row index.
      n->ListView->setCurrentRow(kind);
      n->Button1Click();
    } else if (auto* w = qobject_cast<TFileCreateWiz*>(d)) {
      // With no wizard callback the wizard is left as it is and its current result is returned.
      if (wizard) wizard(w);
    }
    return d->result();
  };
}

}  // namespace

// Every slot makes its own TProgram, so windows and documents never carry over from one slot to
// the next.
class NewFileTest : public QObject {
  Q_OBJECT
 private slots:
  void dialogEntries();
  void skeletonDocuments_data();
  void skeletonDocuments();
  void wizardPaths_data();
  void wizardPaths();
  void wizardButtons();
  void recentFiles();
  void startUp_data();
  void startUp();
  void templates();
  void unreadableTemplateMakesNoDocument();
};

void NewFileTest::dialogEntries() {
  TProgram p;
  p.form->show();
  TCreateNewFile dialog(p.form->Host());
  QCOMPARE(dialog.windowTitle(), QString::fromUtf8("新規ファイルの作成"));
  QStringList captions;
  for (int i = 0; i < dialog.ListView->count(); ++i) {
    captions << dialog.ListView->item(i)->text();
    QCOMPARE(dialog.ListView->item(i)->data(Qt::UserRole).toInt(), i);
  }
  QCOMPARE(captions.join(u'|'),
           QString::fromUtf8("空のHTML文書|新規HTML4.01Strict文書|新規XHTML1.0Strict文書|"
                             "設定後新規HTML作成|新規フレーム文書"));
  QCOMPARE(dialog.PageControl1->tabText(0), QString::fromUtf8("新規文書"));
  QCOMPARE(dialog.PageControl1->tabText(1), QString::fromUtf8("最近開いたファイル"));
  QVERIFY(dialog.Button1->isDefault());
  dialog.PageControl1->setCurrentIndex(1);
  // The default button follows the tab: Button1 on the new-document tab, Button3 on the
  // recent-files tab.
  QVERIFY(dialog.Button3->isDefault() && !dialog.Button1->isDefault());
}

void NewFileTest::skeletonDocuments_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QByteArray>("text");
  // Entry 0 gives a document with no text at all; entries 1 and 2 give the skeleton functions'
  // bytes.
  QTest::newRow("empty") << 0 << QByteArray();
  QTest::newRow("HTML 4.01 Strict") << 1 << Bytes(files::Html401StrictSkeleton());
  QTest::newRow("XHTML 1.0 Strict") << 2 << Bytes(files::Xhtml10StrictSkeleton());
}

// A skeleton document is coloured, not modified and has nothing to undo.
void NewFileTest::skeletonDocuments() {
  QFETCH(int, kind);
  QFETCH(QByteArray, text);
  TProgram p;
  p.form->show();
  // Zero documents here proves the start-up value 1 created nothing at show().
  QCOMPARE(p.form->DocCount(), 0);
  p.fx.prompt->onExec = NewFile(kind);
  // The FileCreateWiz command opens the new-file dialog first, and NewFile answers it with the
  // chosen row.
  p.Run("FileCreateWiz");
  QCOMPARE(p.form->DocCount(), 1);
  QCOMPARE(Bytes(p.Text()), text);
  QVERIFY(!p.Modified());
  QVERIFY(!p.form->ActiveEditor()->CanUndo());
  QVERIFY(!p.form->Commands().Action(QStringLiteral("EditUndo"))->isEnabled());
  QCOMPARE(p.form->StatusText(TStatusSlot::Modified), QString::fromUtf8("変更なし"));
  if (kind == 1) {
    // The element names carry the element colour.
    TRichEditVx* ed = p.form->ActiveEditor();
    // The offset is that of the 'h' just after '<' in "<head>", the first character of an element
    // name; for example, "<head>" at byte 40 gives 41. The skeleton must contain "<head>".
    const int at = int(p.Text().find("<head>")) + 1;
    // ElementColor keeps red in its low byte, green in the next and blue in the third; for
    // example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    const QColor want(int(AppFlag().ElementColor & 0xFF), int((AppFlag().ElementColor >> 8) & 0xFF),
                      int((AppFlag().ElementColor >> 16) & 0xFF));
    QCOMPARE(ed->FormatAt(at).Color, want);
  }
  // No message box was raised while the document was made.
  QVERIFY(p.fx.prompt->messages.isEmpty());
}

void NewFileTest::wizardPaths_data() {
  QTest::addColumn<int>("kind");     // the new-file dialog's entry (3 or 4)
  QTest::addColumn<bool>("frame");   // page 0's choice
  QTest::addColumn<int>("version");  // row of the version list, -1 none
  QTest::addColumn<int>("layout");   // frame layout
  QTest::addColumn<QByteArray>("want");
  // The same title is typed into Edit1 or Edit2 below, so the expected text is built from it.
  const std::string top = "Top";
  // Version row 1 on the single-page list gives HTML 4.01 Transitional, and row -1 leaves nothing
  // selected, giving no version line.
  QTest::newRow("single, Transitional")
      << 3 << false << 1 << 0
      << Bytes(files::SinglePageText(files::TPageVersion::Html401Transitional, top));
  QTest::newRow("single, no version")
      << 3 << false << -1 << 0 << Bytes(files::SinglePageText(files::TPageVersion::None, top));
  // Entry 3 with the frame choice on page 0 reaches the frame page; layout index 3 is ThreeRows
  // and index 2 is TopOverTwoColumns.
  QTest::newRow("frame chosen on page 0, XHTML three rows")
      << 3 << true << 1 << 3
      << Bytes(files::FramePageText(files::TFrameVersion::Xhtml10Frameset,
                                    files::TFrameLayout::ThreeRows, top));
  // Entry 4 opens the wizard directly on page 2, so the page-0 branch in wizardPaths is skipped.
  QTest::newRow("frame entry, no version")
      << 4 << true << -1 << 2
      << Bytes(files::FramePageText(files::TFrameVersion::None,
                                    files::TFrameLayout::TopOverTwoColumns, top));
}

void NewFileTest::wizardPaths() {
  QFETCH(int, kind);
  QFETCH(bool, frame);
  QFETCH(int, version);
  QFETCH(int, layout);
  QFETCH(QByteArray, want);
  TProgram p;
  p.form->show();
  // Stays -1 if the wizard never opens, which makes the check on startPage fail.
  int startPage = -1;
  // Captures by reference are safe here because the callback only runs inside Run, while these
  // locals are alive.
  p.fx.prompt->onExec = NewFile(kind, [&](TFileCreateWiz* w) {
    startPage = w->Page();
    // Only entry 3 starts on page 0.
    if (w->Page() == 0) {
      (frame ? w->RadioButton2 : w->RadioButton1)->setChecked(true);
      w->Button1Click();
    }
    QCOMPARE(w->Page(), frame ? 2 : 1);
    // On the last page Button1 carries the finish caption instead of the next caption that
    // wizardButtons sees on page 0.
    QCOMPARE(w->Button1->text(), QString::fromUtf8("完了"));
    QListWidget* list = frame ? w->ListBox2 : w->ListBox1;
    // Nothing is preselected, so the -1 rows really test the no-version output.
    QVERIFY(list->selectedItems().isEmpty());  // nothing chosen at first
    if (version >= 0) list->item(version)->setSelected(true);
    if (frame) w->Layout[layout]->setChecked(true);
    (frame ? w->Edit2 : w->Edit1)->setText(QStringLiteral("Top"));
    // The second Button1Click finishes the wizard and creates the document.
    w->Button1Click();
  });
  p.Run("FileCreateWiz");
  // Entry 4 starts on page 2 and entry 3 on page 0.
  QCOMPARE(startPage, kind == 4 ? 2 : 0);
  QCOMPARE(p.form->DocCount(), 1);
  QCOMPARE(Bytes(p.Text()), want);
  QVERIFY(!p.Modified());
  QVERIFY(!p.form->ActiveEditor()->CanUndo());
}

void NewFileTest::wizardButtons() {
  TProgram p;
  // The wizard is built directly and never exec'd, so its button handlers are called by hand and
  // no onExec answer is involved.
  TFileCreateWiz w(p.form->Host());
  QCOMPARE(w.windowTitle(), QString::fromUtf8("ファイルの作成ウィザード"));
  QVERIFY(w.RadioButton1->isChecked());
  QCOMPARE(w.Button1->text(), QString::fromUtf8("次へ"));
  // On page 0 the back button (Button3) is disabled and Next is the default.
  QVERIFY(!w.Button3->isEnabled() && w.Button1->isDefault());
  w.Button1Click();
  QCOMPARE(w.Page(), 1);
  QVERIFY(w.Button3->isEnabled());
  // Going back restores page 0, the next caption and the disabled back button.
  w.Button3Click();
  QCOMPARE(w.Page(), 0);
  QCOMPARE(w.Button1->text(), QString::fromUtf8("次へ"));
  QVERIFY(!w.Button3->isEnabled());
  // Layout[0] is the layout chosen by default.
  QVERIFY(w.Layout[0]->isChecked());
  // Cancel closes without a document.
  w.Button2Click();
  QCOMPARE(w.result(), int(QDialog::Rejected));
  QCOMPARE(p.form->DocCount(), 0);
}

// Missing files are left out of the list but stay in the history.
void NewFileTest::recentFiles() {
  TProgram p;
  // The non-ASCII name checks that the list shows file names unchanged.
  const QString a = p.fx.WriteFile(QString::fromUtf8("日本語.html"), "<p>a</p>");
  const QString gone = p.fx.Path(QStringLiteral("gone.html"));
  const QString b = p.fx.WriteFile(QStringLiteral("b.html"), "<p>b</p>");
  // The history is filled before show(), in the order a, gone, b; gone.html is never written.
  FileHistoryList() = {a, gone, b};
  p.form->show();
  // Snapshot of the history file taken after show(), to prove the dialog never rewrites it.
  const QByteArray before = TWindowFixture::Read(p.fx.Path(QStringLiteral("FileHistory.dat")));
  {
    // The inner scope destroys the dialog before the document checks below.
    TCreateNewFile dialog(p.form->Host());
    // Two rows, because gone.html does not exist and is left out.
    QCOMPARE(dialog.ListView2->count(), 2);
    QCOMPARE(dialog.ListView2->item(0)->text(), a);
    QCOMPARE(dialog.ListView2->item(1)->text(), b);
    // Deleted after the list was made: told, and the dialog stays.
    QVERIFY(QFile::remove(b));
    dialog.ListView2->setCurrentRow(1);
    // For a file that has vanished, Button3Click shows the message, keeps the result at 0 and
    // leaves Button3 enabled.
    dialog.Button3Click();
    QCOMPARE(p.fx.prompt->messages.value(0),
             QString::fromUtf8("ファイルが存在しません。削除された可能性があります。"));
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.Button3->isEnabled());
    dialog.ListView2->setCurrentRow(0);
    // An existing file is opened, the dialog is accepted and Button3 is then disabled.
    dialog.Button3Click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.Button3->isEnabled());
  }
  QCOMPARE(p.form->DocCount(), 1);
  QCOMPARE(p.Text(), std::string("<p>a</p>"));
  QCOMPARE(p.form->SourceCodes()[size_t(p.form->CurrentDoc())].FileName, a);
  // All three entries remain, including gone.html and the now deleted b.html.
  QVERIFY(FileHistoryList().size() == 3);  // nothing dropped
  QCOMPARE(TWindowFixture::Read(p.fx.Path(QStringLiteral("FileHistory.dat"))), before);
}

void NewFileTest::startUp_data() {
  QTest::addColumn<int>("newFileType");
  QTest::addColumn<QString>("dialog");
  QTest::newRow("empty file") << 0 << QString();
  // 0 opens no dialog, 1 opens the dialog whose objectName is CreateNewFile, and 2 opens the
  // wizard at page 0.
  QTest::newRow("new-file dialog") << 1 << QStringLiteral("CreateNewFile");
  QTest::newRow("HTML wizard") << 2 << QStringLiteral("FileCreateWiz");
}

void NewFileTest::startUp() {
  QFETCH(int, newFileType);
  QFETCH(QString, dialog);
  // Start-up value 0 makes show() act on NewFileType.
  TProgram p(0);
  AppFlag().NewFileType = newFileType;
  QStringList shown;
  int page = -1;
  // Records the objectName of every dialog and rejects each one, so the joined list shows exactly
  // which dialog appeared, or none at all.
  p.fx.prompt->onExec = [&](QDialog* d) {
    shown << d->objectName();
    if (auto* w = qobject_cast<TFileCreateWiz*>(d)) page = w->Page();
    return int(QDialog::Rejected);  // cancelled
  };
  p.form->show();
  QCOMPARE(shown.join(u','), dialog);
  // The wizard opened at start-up begins on page 0, unlike the route through entry 4.
  if (newFileType == 2) QCOMPARE(page, 0);
  // Cancelled, a wizard leaves no document; the empty file is one.
  QCOMPARE(p.form->DocCount(), newFileType == 0 ? 1 : 0);
}

void NewFileTest::templates() {
  TProgram p;
  p.form->show();
  // A portable install: the user's templates beside the executable; the
  // shipped ones are listed with them.
  const QByteArray sjis = Bytes(enc::EncodeSjis(QString::fromUtf8("<p>表示</p>\n<hr>")));
  QVERIFY(QDir(p.fx.dir.path()).mkpath(QStringLiteral("Template")));
  // The template is stored as Shift_JIS bytes without a final line break.
  p.fx.WriteFile(QStringLiteral("Template/mine.tmp"), sjis);
  QStringList listed;
  // Installs an answer for the template picker: it records every top-level name, then picks one by
  // name. name points to a string literal, so capturing the pointer by value stays valid.
  auto choose = [&](const char* name) {
    p.fx.prompt->onExec = [&listed, name](QDialog* d) {
      // Assumes the only dialog opened while this answer is installed is the template picker; the
      // cast is not checked.
      auto* picker = qobject_cast<TTemplatePicker*>(d);
      listed.clear();
      for (int i = 0; i < picker->TemplateList->topLevelItemCount(); ++i)
        listed << picker->TemplateList->topLevelItem(i)->text(0);
      picker->ChooseByName(QString::fromLatin1(name));
      return d->result();
    };
  };
  choose("mine.tmp");
  p.Run("FileTmpOpen");
  // The user's template is listed alongside the shipped ones.
  QVERIFY(listed.contains(QStringLiteral("mine.tmp")));
  QCOMPARE(p.form->DocCount(), 1);
  // (EncodeSjis writes each "\n" as CR LF.)
  const std::string withCrLf = enc::EncodeSjis(QString::fromUtf8("<p>表示</p>\n<hr>\n"));
  // The opened document ends with a CR LF even though the template file had no final line break.
  QCOMPARE(p.Text(), withCrLf);

  // At the caret, in place of the selection.
  TRichEditVx* ed = p.form->ActiveEditor();
  // Selects the first 3 bytes, "<p>". Inserting replaces them, so the text becomes the template
  // followed by the rest of the line: template + "表示</p>\r\n<hr>\r\n".
  ed->Select(0, 3);
  p.Run("FileTmpInsert");
  QCOMPARE(p.Text(), withCrLf + enc::EncodeSjis(QString::fromUtf8("表示</p>\n<hr>\n")));

  // Saved as a template: the text byte for byte; the document keeps its
  // own name and modified state.
  const bool modified = p.Modified();
  const QString saved = p.fx.Path(QStringLiteral("Template/saved.html"));
  // The queued file name answers the save prompt.
  p.fx.prompt->fileNames.push_back(saved);
  p.Run("FileTmpSave");
  QCOMPARE(TWindowFixture::Read(saved), Bytes(p.Text()));
  QCOMPARE(p.Modified(), modified);
  // The document stays untitled; saving as a template does not rename it.
  QVERIFY(p.form->SourceCodes()[size_t(p.form->CurrentDoc())].FileName.isEmpty());
  QVERIFY(p.fx.prompt->messages.isEmpty());

  // Cancelled: nothing happens.
  p.fx.prompt->onExec = [](QDialog*) { return int(QDialog::Rejected); };
  // A rejected picker adds no document; the count stays 1.
  p.Run("FileTmpOpen");
  QCOMPARE(p.form->DocCount(), 1);
}

void NewFileTest::unreadableTemplateMakesNoDocument() {
  TProgram p;
  p.form->show();
  QVERIFY(QDir(p.fx.dir.path()).mkpath(QStringLiteral("Template")));
  const QString path = p.fx.WriteFile(QStringLiteral("Template/gone.html"), "<p>");
  p.fx.prompt->onExec = [&path](QDialog* d) {
    // The file is removed after the picker has listed it but before it is read.
    QFile::remove(path);  // gone between the listing and the reading
    static_cast<TTemplatePicker*>(d)->ChooseByName(QStringLiteral("gone.html"));
    return d->result();
  };
  p.Run("FileTmpOpen");
  QCOMPARE(p.form->DocCount(), 0);
  // Exactly one message, starting with the fixed prefix; further detail may follow it.
  QCOMPARE(p.fx.prompt->messages.size(), 1);
  QVERIFY(p.fx.prompt->messages[0].startsWith(
      QString::fromUtf8("テンプレートを読み込めませんでした。")));
}

QTEST_MAIN(NewFileTest)
#include "NewFileTest.moc"
