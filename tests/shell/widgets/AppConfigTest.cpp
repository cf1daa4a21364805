// The configuration dialog on the program's window: its pages and
// controls, OK writing the INI file and UserTagList.dat and the window
// reading them again, Cancel, the key assignment and the user tags.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "app/Wiring.h"
#include "encoding/SjisCodec.h"
#include "shell/AppConfig.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// A running main window whose settings folder holds the given UserTagList.dat and KeyList.dat.
// Both files are written before Make, so the window starts from them; empty arrays give empty
// files. StartUpFunc is set to 1 after the window is made. That lets okWritesAndReloads see the
// dialog's choice of 0 as a change.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  explicit TProgram(const QByteArray& userTags = QByteArray(),
                    const QByteArray& keyList = QByteArray()) {
    fx.WriteSetting("UserTagList.dat", userTags);
    fx.WriteSetting("KeyList.dat", keyList);
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
    form->show();
  }
  // Returns the raw bytes of a file in the fixture's settings folder, with no decoding.
  QByteArray Setting(const char* name) const {
    return TWindowFixture::Read(fx.Path(QString::fromLatin1(name)));
  }
  // Opens the dialog through its menu item and runs `work` in it.
  void Open(const std::function<void(TAppConfigration*)>& work) {
    // Every modal exec during the trigger goes through this hook. Only the configuration dialog is
    // handed to `work`, and the hook returns whatever result the dialog was left with, such as the
    // result after OK or Cancel. `work` is captured by reference, so the hook is cleared once the
    // trigger returns.
    fx.prompt->onExec = [&work](QDialog* d) {
      if (auto* c = qobject_cast<TAppConfigration*>(d)) work(c);
      return d->result();
    };
    // N134 is the menu command that opens the configuration dialog.
    form->Commands().Action(QStringLiteral("N134"))->trigger();
    fx.prompt->onExec = nullptr;
  }
};

// Shift_JIS bytes of a text whose line breaks are already CR LF.
QByteArray Sjis(const char* utf8) {
  // The text is split on CR LF, each piece is encoded, and the pieces are rejoined with raw CR LF
  // bytes. For example, "a\r\nb" becomes Sjis(a) + "\r\n" + Sjis(b).
  QByteArray out;
  const QStringList lines = QString::fromUtf8(utf8).split(QStringLiteral("\r\n"));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    out += Bytes(enc::EncodeSjis(lines[i]));
  }
  return out;
}

// What typing `text` into `w` sends.
void Type(QWidget* w, const QString& text) {
  // The event has key code 0 and carries only the text, so the widget receives it as typed input,
  // which setText would not be.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

// If the text is missing, QVERIFY2 records the failure and returns from this helper only. The
// calling test then carries on.
void Choose(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  QVERIFY2(i >= 0, qPrintable(text));
  box->setCurrentIndex(i);
}

}  // namespace

class AppConfigTest : public QObject {
  Q_OBJECT
 private slots:
  void pagesAndControls();
  void okWritesAndReloads();
  void cancelWritesNothing();
  void colours();
  void keyAssignment();
  void userTagsRoundTrip();
  void historyKeptByOk();
};

void AppConfigTest::pagesAndControls() {
  TProgram p;
  QVERIFY(p.form->Commands().Action(QStringLiteral("N134"))->isEnabled());
  p.Open([](TAppConfigration* c) {
    QCOMPARE(c->windowTitle(), QString::fromUtf8("環境設定"));
    QStringList tabs;
    for (int i = 0; i < c->PageControl1->count(); ++i) tabs << c->PageControl1->tabText(i);
    QCOMPARE(tabs.join(u'|'), QString::fromUtf8("全般|エディタ|エディタ２|文法チェッカー|タグ|"
                                                "ショートカットキー|タグ登録"));
    QCOMPARE(c->PageControl1->currentIndex(), 0);
    QVERIFY(c->Button8->isDefault());
    QCOMPARE(c->Button9->text(), QString::fromUtf8("キャンセル"));
    // Both key lists offer the same number of entries.
    QCOMPARE(c->ShortCut->count(), 153);
    QCOMPARE(c->TagShortCut->count(), 153);
    QCOMPARE(c->ActionGroup->count(), 6);
    QCOMPARE(c->ActionGroup->currentText(), QString::fromUtf8("ファイル"));
    QVERIFY(!c->Button12->isEnabled());
    QVERIFY(c->width() >= 495 && c->height() >= 333);
    // The file group, in the window's order, with its keys.
    QCOMPARE(c->CmdName->itemText(0), QString::fromUtf8("空のHTML文書作成(&N)"));
    QVERIFY(c->CmdName->findText(QString::fromUtf8("テンプレートを開く(&T)")) >= 0);
    QVERIFY(c->CmdName->findText(QString::fromUtf8("終了(&X)")) < 0);  // a standard action
    QCOMPARE(c->ShortCut->currentText(), QStringLiteral("Ctrl+N"));
    // The hidden controls exist, hidden.
    QVERIFY(!c->LengthSize->isVisibleTo(c) && !c->MCrLf->isVisibleTo(c));
    QCOMPARE(c->LengthSize->value(), 110);
    QVERIFY(c->FontName->isEditable());
    for (const QString& family : TAppConfigration::JapaneseFixedFonts())
      QVERIFY(c->FontName->findText(family) >= 0);
    // Button9 is Cancel. The single dialog counted below shows the menu command ran one exec.
    c->Button9Click();
  });
  QCOMPARE(p.fx.prompt->dialogs, 1);
}

void AppConfigTest::okWritesAndReloads() {
  // The file starts with one tag line. Button15Click adds a second, so UserTags ends up with two
  // entries after OK.
  TProgram p("A,Ctrl+1,<a>|</a>\r\n");
  QSignalSpy changed(&p.form->Host(), &THost::SettingsChanged);
  p.Open([](TAppConfigration* c) {
    c->NewFileType->button(2)->setChecked(true);
    c->StartUpFunc->button(0)->setChecked(true);
    c->IEPath->setText(QString::fromUtf8("/opt/ブラウザ/chromium"));
    c->DWPath->setText(QString::fromUtf8("/home/u/作業/"));
    c->PutCode->button(3)->setChecked(true);
    c->FileHistory->setValue(25);
    c->IsTagBold->setChecked(true);
    c->FontSize->setValue(14);
    c->FontName->setEditText(QStringLiteral("Noto Sans Mono CJK JP"));
    c->WordWrap->setChecked(true);
    c->SimpleMode->setChecked(true);
    c->IndispensableTagCheck->setChecked(true);
    c->DbQuot->setChecked(false);
    c->ElementType->button(1)->setChecked(true);
    c->EasyBR->setChecked(false);
    c->Button15Click();
    // Button8 is OK, and its return value reports the outcome. The whole batch of changes raises
    // SettingsChanged once.
    QVERIFY(c->Button8Click());
  });
  QCOMPARE(changed.count(), 1);
  const TApplicationFlag& f = AppFlag();
  QCOMPARE(f.NewFileType, 2);
  QCOMPARE(f.StartUpFunc, 0);
  QCOMPARE(f.IEPath, QString::fromUtf8("/opt/ブラウザ/chromium"));
  QCOMPARE(f.DWPath, QString::fromUtf8("/home/u/作業/"));
  QCOMPARE(f.PutCode, 3);
  QCOMPARE(f.FileHistory, 25);
  QVERIFY(f.IsTagBold && f.WordWrap && f.SimpleMode && f.IndispensableTagCheck);
  // Choosing ElementType button 1 sets ElementType; AttrType was not touched and stays false.
  QVERIFY(!f.DbQuot && !f.EasyBR && f.ElementType && !f.AttrType);
  QCOMPARE(f.FontSize, 14);
  QCOMPARE(f.FontName, std::string("Noto Sans Mono CJK JP"));
  QCOMPARE(UserTags().size(), size_t(2));

  const QByteArray ini = p.Setting("tavix.ini");
  // Every INI line must end in CR LF. LengthSize=110 and MCrLf=1 come from the hidden controls,
  // which keep their values.
  for (const char* line :
       {"NewFileType=2", "PutCode=3", "FileHistory=25", "EasyBR=0", "ElementType=1", "AttrType=0",
        "DbQuot=0", "FontSize=14", "LengthSize=110", "MCrLf=1"})
    QVERIFY2(ini.contains(QByteArray(line) + "\r\n"), line);
  QVERIFY(ini.contains(Sjis("IEPath=/opt/ブラウザ/chromium\r\n")));
  // The existing line is written back unchanged and the added line follows it, both in Shift_JIS.
  QCOMPARE(p.Setting("UserTagList.dat"),
           QByteArray("A,Ctrl+1,<a>|</a>\r\n") + Sjis("メニュー名,Ctrl+1,<tag>|</tag>\r\n"));

  // Read again from the files by a new window: the same values.
  p.fx.form.reset();
  p.fx.Make();
  QCOMPARE(AppFlag().NewFileType, 2);
  QCOMPARE(AppFlag().FileHistory, 25);
  QVERIFY(!AppFlag().EasyBR && AppFlag().ElementType);
}

void AppConfigTest::cancelWritesNothing() {
  TProgram p("A,Ctrl+1,<a>|</a>\r\n");
  // Byte copies and a flag snapshot taken before the dialog. Button10 changes colours and Button15
  // adds a tag line, yet Cancel must leave all of it unchanged.
  const QByteArray ini = p.Setting("tavix.ini"), tags = p.Setting("UserTagList.dat");
  const TApplicationFlag before = AppFlag();
  p.Open([](TAppConfigration* c) {
    c->PutCode->button(2)->setChecked(true);
    c->Button10Click();
    c->Button15Click();
    c->Button9Click();
  });
  QCOMPARE(p.Setting("tavix.ini"), ini);
  QCOMPARE(p.Setting("UserTagList.dat"), tags);
  QCOMPARE(AppFlag().PutCode, before.PutCode);
  QCOMPARE(AppFlag().TextColor, before.TextColor);
}

void AppConfigTest::colours() {
  TProgram p;
  p.Open([&p](TAppConfigration* c) {
    c->Button10Click();
    // Button10 and Button11 each apply a colour set to the swatches. Nothing is stored until OK.
    QCOMPARE(c->SwatchColor(TAppConfigration::kText), TColor(0xFFFFFF));
    QCOMPARE(c->SwatchColor(TAppConfigration::kElement), TColor(0x00FFFF));
    QCOMPARE(c->SwatchColor(TAppConfigration::kDoctype), TColor(0xC0C0C0));
    c->Button11Click();
    QCOMPARE(c->SwatchColor(TAppConfigration::kDoctype), TColor(0x800040));
    QCOMPARE(c->SwatchColor(TAppConfigration::kComment), TColor(0x0000FF));
    // The chooser: cancelled changes nothing; OK takes its colour (red as
    // 0000FF, blue in the high byte).
    auto inner = p.fx.prompt->onExec;
    p.fx.prompt->onExec = [](QDialog*) { return int(QDialog::Rejected); };
    c->ColorChange(TAppConfigration::kAttr);
    QCOMPARE(c->SwatchColor(TAppConfigration::kAttr), TColor(0x008000));
    // TColor keeps red in the low byte and blue in the high byte. QColor(255, 0, 0) therefore
    // becomes 0x0000FF, which the INI file stores as the decimal 255.
    p.fx.prompt->onExec = [](QDialog* d) {
      static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 0, 0));
      return int(QDialog::Accepted);
    };
    c->ColorChange(TAppConfigration::kMarker);
    QCOMPARE(c->SwatchColor(TAppConfigration::kMarker), TColor(0x0000FF));
    c->Button8Click();
  });
  QCOMPARE(AppFlag().MarkerColor, TColor(0x0000FF));
  QCOMPARE(AppFlag().TextColor, TColor(0x000000));
  QVERIFY(p.Setting("tavix.ini").contains("MarkerColor=255\r\n"));
}

void AppConfigTest::keyAssignment() {
  TProgram p(QByteArray(), Sjis("検索(&F){Ctrl+F}\r\n"));
  p.Open([](TAppConfigration* c) {
    // Index 5 is the ショートカットキー page.
    c->PageControl1->setCurrentIndex(5);
    // The view command "検索" gets Ctrl+Shift+1: the line of "検索(&F)" stays.
    Choose(c->ActionGroup, QString::fromUtf8("表示"));
    // The 表示 command captioned 検索 is a different caption from 検索(&F), so it gets a KeyList.dat
    // line of its own.
    Choose(c->CmdName, QString::fromUtf8("検索"));
    QVERIFY(!c->Button12->isEnabled());
    // Any edit of the key text enables Button12 (assign); assigning disables it again.
    QTest::keyClicks(c->ShortCut->lineEdit(), QStringLiteral("x"));
    QVERIFY(c->Button12->isEnabled());
    c->ShortCut->setEditText(QStringLiteral("Ctrl+Shift+1"));
    c->Button12Click();
    QVERIFY(!c->Button12->isEnabled());
    // "検索(&F)" gets F9, replacing its own line.
    Choose(c->ActionGroup, QString::fromUtf8("検索"));
    Choose(c->CmdName, QString::fromUtf8("検索(&F)"));
    QCOMPARE(c->ShortCut->currentText(), QStringLiteral("Ctrl+F"));
    c->ShortCut->setEditText(QStringLiteral("F9"));
    c->Button12Click();
    // Headings are not offered.
    Choose(c->ActionGroup, QString::fromUtf8("タグ挿入"));
    for (int i = 0; i < c->CmdName->count(); ++i)
      QVERIFY(!c->CmdName->itemText(i).contains(QString::fromUtf8("見出し")));
    // Delete: an empty key, ready to assign.
    c->Button13Click();
    QVERIFY(c->ShortCut->currentText().isEmpty() && c->Button12->isEnabled());
    c->Button9Click();
  });
  // Written at once, kept by Cancel; in effect at the next load.
  QCOMPARE(p.Setting("KeyList.dat"), Sjis("検索{Ctrl+Shift+1}\r\n検索(&F){F9}\r\n"));
  QCOMPARE(p.form->Commands().Action(QStringLiteral("FindSimple"))->shortcut(),
           QKeySequence(QStringLiteral("Ctrl+F")));
  p.Open([](TAppConfigration* c) { c->Button8Click(); });
  QCOMPARE(p.form->Commands().Action(QStringLiteral("FindSimple"))->shortcut(),
           QKeySequence(QStringLiteral("F9")));
  QCOMPARE(p.form->Commands().Action(QStringLiteral("SearchToolbar"))->shortcut(),
           QKeySequence(QStringLiteral("Ctrl+Shift+1")));
}

// In a stored tag name, + stands for a space, and a field holding a comma is quoted. For example,
// A+B shows as "A B" and "引用,1" shows as 引用,1.
void AppConfigTest::userTagsRoundTrip() {
  const QByteArray tags = Sjis(
      "A+B,Ctrl+Shift+B,<b class=\"x,y\">|</b>\r\n"
      "\"引用,1\",F2,<q title=\"a+b\">|</q>\r\n");
  TProgram p(tags);
  p.Open([](TAppConfigration* c) {
    c->PageControl1->setCurrentIndex(6);
    QCOMPARE(c->ListBox->count(), 2);
    // No line selected: a change goes nowhere.
    c->TagName->setText(QStringLiteral("lost"));
    // With no row selected, SettingChange has no line to write into, so "lost" never reaches the
    // list.
    c->SettingChange();
    // Each line shown decoded; nothing edited, nothing changes.
    c->ListBox->setCurrentRow(0);
    QCOMPARE(c->TagName->text(), QStringLiteral("A B"));
    QCOMPARE(c->TagShortCut->currentText(), QStringLiteral("Ctrl+Shift+B"));
    QCOMPARE(c->StartTag->text(), QStringLiteral("<b class=\"x,y\">"));
    QCOMPARE(c->EndTag->text(), QStringLiteral("</b>"));
    c->ListBox->setCurrentRow(1);
    QCOMPARE(c->TagName->text(), QString::fromUtf8("引用,1"));
    QCOMPARE(c->StartTag->text(), QStringLiteral("<q title=\"a+b\">"));
    c->Button8Click();
  });
  QCOMPARE(p.Setting("UserTagList.dat"), tags);

  // An edit rewrites the selected line only; add and delete.
  p.Open([](TAppConfigration* c) {
    c->ListBox->setCurrentRow(1);
    // Typing rewrites the selected line at once. The name is stored with its comma escaped as %2C
    // and without quotes.
    Type(c->TagName, QString::fromUtf8("＋"));
    QCOMPARE(c->ListBox->item(1)->text(),
             QString::fromUtf8("引用%2C1＋,F2,<q title=\"a+b\">|</q>"));
    c->ListBox->setCurrentRow(0);
    // Button14 deletes row 0, so the edited line moves to row 0. Button15 then appends a default
    // line at row 1 and selects it.
    c->Button14Click();
    c->Button15Click();
    QCOMPARE(c->ListBox->currentRow(), 1);
    QCOMPARE(c->TagName->text(), QString::fromUtf8("メニュー名"));
    QCOMPARE(c->TagShortCut->currentText(), QStringLiteral("Ctrl+1"));
    QCOMPARE(c->StartTag->text(), QStringLiteral("<tag>"));
    c->Button8Click();
  });
  QCOMPARE(p.Setting("UserTagList.dat"),
           Sjis("引用%2C1＋,F2,<q title=\"a+b\">|</q>\r\nメニュー名,Ctrl+1,<tag>|</tag>\r\n"));
}

// A file opened before the dialog must still be in the history after OK rewrites the settings.
void AppConfigTest::historyKeptByOk() {
  TProgram p;
  const QString page = p.fx.WriteFile(QString::fromUtf8("頁.html"), "<p>");
  QVERIFY(p.form->FileOpenProc(page));
  p.Open([](TAppConfigration* c) { c->Button8Click(); });
  QCOMPARE(FileHistoryList().size(), size_t(1));
  QCOMPARE(FileHistoryList().front(), page);
}

// QTEST_MAIN provides main with a QApplication and runs every private slot. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(AppConfigTest)
#include "AppConfigTest.moc"
