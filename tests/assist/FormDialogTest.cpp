// The form dialogs through the program's wiring: the page each command
// opens, the previews, what "入力" inserts on each page, the list box's rows
// and their item dialog, and the empty form.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <deque>

#include "app/Wiring.h"
#include "assist/CreateFormUnit.h"
#include "assist/IFormSettingUnit.h"
#include "assist/LBItemAddUnit.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// The editor's bytes of `text`, whose CR LF are line breaks.
std::string S(QString text) {
  return enc::EncodeSjis(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

template <class T>
T* F(QWidget* w, const char* name) {
  return Child<T>(w, name);
}

// What one item dialog is given: its fields, then accepted or not.
struct TItem {
  // Goes into Edit1.
  QString text;
  // Checks CheckBox2, the initial selection mark.
  bool selected = false;
  const char* value = nullptr;  // "値を指定" on with this text
  // When false, Button2 is clicked and the dialog is cancelled.
  bool accept = true;
};

struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;
  // Queued answers for the item dialogs, taken from the front, one per dialog opened.
  std::deque<TItem> items;
  // The result the CSS editor is closed with whenever a form dialog opens it.
  int cssEditor = QDialog::Rejected;
  // What each item dialog showed when it opened: button, text, value, mark.
  QStringList seen;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
    // The page holds "<p>[]</p>" and the caret goes to offset 4, just after "[", so each insertion
    // lands between the brackets.
    const QString page = fx.WriteFile(U("問合せ.html"), Bytes(S(U("<p>[]</p>"))));
    if (!form->FileOpenProc(page)) qFatal("cannot open the page");
    ed = form->ActiveEditor();
    ed->SetSelStart(4);
  }
  // Drops the 4 bytes "<p>[" in front and the 5 bytes "]</p>" behind. For "<p>[X]</p>" (10 bytes)
  // this is substr(4, 1), which is "X". It only holds while the page keeps that frame, so tests
  // reset the page before inserting again.
  std::string Inserted() const {
    const std::string t = ed->Text();
    return t.substr(4, t.size() - 4 - 5);
  }
  // Runs `command`; `drive` works the dialog it opens. Item dialogs are
  // answered from `items`.
  template <class Dialog>
  void Run(const char* command, const std::function<void(Dialog*)>& drive) {
    fx.prompt->onExec = [this, drive](QDialog* d) {
      if (auto* item = qobject_cast<TLBItemAdd*>(d)) {
        if (items.empty()) qFatal("an item dialog nobody expected");
        const TItem i = items.front();
        items.pop_front();
        // Records what the dialog showed on opening, before the queued answer overwrites it:
        // Button1's caption, the text, the value or "(none)" when its box is off, and "Yes" or "-"
        // for the initial selection.
        seen << QStringList{F<QPushButton>(d, "Button1")->text(), F<QLineEdit>(d, "Edit1")->text(),
                            F<QCheckBox>(d, "CheckBox1")->isChecked()
                                ? F<QLineEdit>(d, "Edit2")->text()
                                : QStringLiteral("(none)"),
                            F<QCheckBox>(d, "CheckBox2")->isChecked() ? QStringLiteral("Yes")
                                                                      : QStringLiteral("-")}
                    .join(u'|');
        // The value field must be enabled exactly when its check box is checked. Any mismatch
        // aborts the run.
        if (F<QLineEdit>(d, "Edit2")->isEnabled() != F<QCheckBox>(d, "CheckBox1")->isChecked())
          qFatal("the value field does not follow its check box");
        F<QLineEdit>(d, "Edit1")->setText(i.text);
        // The box is checked whenever a value is given, even an empty one. So "" keeps the value
        // on, while nullptr turns it off.
        F<QCheckBox>(d, "CheckBox1")->setChecked(i.value != nullptr);
        if (i.value) F<QLineEdit>(d, "Edit2")->setText(U(i.value));
        F<QCheckBox>(d, "CheckBox2")->setChecked(i.selected);
        F<QPushButton>(d, i.accept ? "Button1" : "Button2")->click();
        return d->result();
      }
      // Any dialog other than the two form dialogs is treated as the CSS editor opened by a style
      // edit button, and it is closed at once with cssEditor as its result.
      if (d->objectName() != QLatin1String("IFormSetting") &&
          d->objectName() != QLatin1String("CreateForm")) {
        d->done(cssEditor);  // the CSS editor
        return d->result();
      }
      // A form dialog of a different class than the test expects aborts the run instead of being
      // driven wrongly.
      auto* dialog = qobject_cast<Dialog*>(d);
      if (!dialog) qFatal("not the expected dialog");
      drive(dialog);
      return d->result();
    };
    QAction* a = form->Commands().Action(QString::fromLatin1(command));
    // A disabled command would insert nothing, so the run stops rather than comparing an empty
    // insertion.
    if (!a->isEnabled()) qFatal("%s is disabled", command);
    a->trigger();
    fx.prompt->onExec = nullptr;
  }
};

// Gives one line per row, with text, initial selection and value joined by "|", as in "赤|Yes|".
QStringList Rows(QWidget* d) {
  QStringList out;
  auto* list = F<QTreeWidget>(d, "LBListView");
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    out << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
  }
  return out;
}

}  // namespace

class FormDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void eachCommandOpensItsPage_data();
  void eachCommandOpensItsPage();
  void inputBoxPreviewFollowsTheFields();
  void textBoxAddsItsText();
  void checkRadioAndButtonPages();
  void listBoxRows();
  void emptyForm();
  void keysAndLayout();
};

// Each row holds the command, its caption, the tab it opens, and what "入力" inserts when no field
// is touched.
void FormDialogTest::eachCommandOpensItsPage_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("inserted");
  const struct {
    const char* command;
    const char* caption;
    int page;
    const char* inserted;
  } rows[] = {
      {"Insert_InputBox", "インプットボックス", 0, "<input type=\"text\" name=\"\" size=\"20\">"},
      {"Insert_TextBox", "テキストボックス", 1,
       "<textarea name=\"\" cols=\"20\" rows=\"20\">\r\n</textarea>"},
      {"Insert_ListBox", "リストボックス", 2, "<select name=\"\" size=\"20\">\r\n</select>"},
      {"Insert_CheckBox", "チェックボックス", 3, "<input type=\"checkbox\" name=\"\">"},
      {"Insert_RadioButton", "ラジオボタン", 4, "<input type=\"radio\" name=\"\">"},
      {"Insert_Button", "ボタン", 5, "<input type=\"button\" name=\"\">"},
  };
  for (const auto& r : rows)
    QTest::newRow(r.command) << QString::fromLatin1(r.command) << U(r.caption) << r.page
                             << QString::fromLatin1(r.inserted);
}

void FormDialogTest::eachCommandOpensItsPage() {
  QFETCH(QString, command);
  QFETCH(QString, caption);
  QFETCH(int, page);
  QFETCH(QString, inserted);
  TProgram p;
  QAction* a = p.form->Commands().Action(command);
  QCOMPARE(a->text(), caption);
  // The status tip is the caption followed by a fixed phrase.
  QCOMPARE(a->statusTip(), caption + U("部品を貼付します"));
  p.Run<TIFormSetting>(qPrintable(command), [&](TIFormSetting* d) {
    QCOMPARE(d->windowTitle(), U("フォームツール"));
    auto* pages = F<QTabWidget>(d, "PageControl");
    QCOMPARE(pages->currentIndex(), page);
    QCOMPARE(pages->tabText(page), caption);
    // Every spin field: 1 to 500, 20 at first.
    for (QSpinBox* s : d->findChildren<QSpinBox*>()) {
      QCOMPARE(s->minimum(), 1);
      QCOMPARE(s->maximum(), 500);
      QCOMPARE(s->value(), 20);
    }
    F<QPushButton>(d, "InputButton")->click();
  });
  QCOMPARE(QString::fromLatin1(p.Inserted()), inserted);
  // One undo step.
  p.form->Commands().Action(QStringLiteral("EditUndo"))->trigger();
  QCOMPARE(p.ed->Text(), std::string("<p>[]</p>"));
}

void FormDialogTest::inputBoxPreviewFollowsTheFields() {
  TProgram p;
  p.Run<TIFormSetting>("Insert_InputBox", [&](TIFormSetting* d) {
    QLineEdit* preview = F<QLineEdit>(d, "IBPutSource");
    // The preview is rebuilt from the fields on each change and cannot be typed into.
    QVERIFY(preview->isReadOnly());
    QCOMPARE(preview->text(), QStringLiteral("<input type=\"text\" name=\"\" size=\"20\">"));
    F<QLineEdit>(d, "IBName")->setText(U("氏名"));
    QCOMPARE(preview->text(), U("<input type=\"text\" name=\"氏名\" size=\"20\">"));
    // 600 is above the maximum of 500, so the field holds 500, and the preview shows 500.
    F<QSpinBox>(d, "IBSize")->setValue(600);  // held at its bound
    F<QLineEdit>(d, "IBValue")->setText(U("山田"));
    F<QLineEdit>(d, "IBTabindex")->setText(QStringLiteral("1"));
    // This switches the preview's type from "text" to "password".
    F<QCheckBox>(d, "IBPassword")->setChecked(true);
    // "編集(&E)" takes what the CSS editor gives: nothing when cancelled.
    F<QLineEdit>(d, "IBStyle")->setText(QStringLiteral("x"));
    p.cssEditor = QDialog::Rejected;
    // The CSS editor is closed with Rejected, and the style field takes its empty result, which
    // wipes the "x".
    F<QPushButton>(d, "IBStyleEdit")->click();
    QCOMPARE(F<QLineEdit>(d, "IBStyle")->text(), QString());
    F<QLineEdit>(d, "IBStyle")->setText(QStringLiteral("width: 10em;"));
    // Attributes follow a fixed order: type, name, size, value, tabindex, style.
    QCOMPARE(preview->text(), U("<input type=\"password\" name=\"氏名\" size=\"500\" value=\"山田\" "
                                "tabindex=\"1\" style=\"width: 10em;\">"));
    F<QPushButton>(d, "InputButton")->click();
  });
  QCOMPARE(p.Inserted(), S(U("<input type=\"password\" name=\"氏名\" size=\"500\" value=\"山田\" "
                             "tabindex=\"1\" style=\"width: 10em;\">")));
}

void FormDialogTest::textBoxAddsItsText() {
  TProgram p;
  p.Run<TIFormSetting>("Insert_TextBox", [&](TIFormSetting* d) {
    F<QPlainTextEdit>(d, "TBText")->setPlainText(U("ご意見を\nどうぞ"));
    // The initial text is no part of the preview.
    QCOMPARE(F<QLineEdit>(d, "TBPutSource")->text(),
             QStringLiteral("<textarea name=\"\" cols=\"20\" rows=\"20\">"));
    F<QSpinBox>(d, "TBCols")->setValue(40);
    F<QSpinBox>(d, "TBRows")->setValue(5);
    F<QPushButton>(d, "InputButton")->click();
  });
  // The initial text is placed between the opening tag and "</textarea>", after a line break.
  QCOMPARE(p.Inserted(), S(U("<textarea name=\"\" cols=\"40\" rows=\"5\">\r\nご意見を\r\nどうぞ</textarea>")));
}

void FormDialogTest::checkRadioAndButtonPages() {
  TProgram p;
  p.Run<TIFormSetting>("Insert_RadioButton", [&](TIFormSetting* d) {
    F<QLineEdit>(d, "RBName")->setText(QStringLiteral("sex"));
    F<QLineEdit>(d, "RBValue")->setText(U("女性"));
    F<QCheckBox>(d, "RBChecked")->setChecked(true);
    QCOMPARE(F<QLineEdit>(d, "RBPutSource")->text(),
             U("<input type=\"radio\" name=\"sex\" value=\"女性\" checked=\"checked\">"));
    // The other pages keep their own fields and previews.
    QCOMPARE(F<QLineEdit>(d, "CBPutSource")->text(), QStringLiteral("<input type=\"checkbox\" name=\"\">"));
    F<QPushButton>(d, "InputButton")->click();
  });
  QCOMPARE(p.Inserted(), S(U("<input type=\"radio\" name=\"sex\" value=\"女性\" checked=\"checked\">")));
  // Resets the page so Inserted's frame holds again and the caret sits back between the brackets.
  p.ed->SetText("<p>[]</p>");
  p.ed->SetSelStart(4);
  p.Run<TIFormSetting>("Insert_Button", [&](TIFormSetting* d) {
    // FBKind0, which gives type "button", is chosen at first. FBKind1 gives "submit" and FBKind2
    // gives "reset".
    QVERIFY(F<QRadioButton>(d, "FBKind0")->isChecked());
    F<QRadioButton>(d, "FBKind1")->setChecked(true);
    F<QLineEdit>(d, "FBValue")->setText(U("送信する"));
    QCOMPARE(F<QLineEdit>(d, "FBPutSource")->text(),
             U("<input type=\"submit\" name=\"\" value=\"送信する\">"));
    // The value typed for submit is kept when the kind changes to reset.
    F<QRadioButton>(d, "FBKind2")->setChecked(true);
    F<QPushButton>(d, "InputButton")->click();
  });
  QCOMPARE(p.Inserted(), S(U("<input type=\"reset\" name=\"\" value=\"送信する\">")));
  // "キャンセル" inserts nothing.
  p.ed->SetText("<p>[]</p>");
  p.ed->SetSelStart(4);
  p.Run<TIFormSetting>("Insert_CheckBox", [&](TIFormSetting* d) {
    F<QLineEdit>(d, "CBName")->setText(QStringLiteral("x"));
    // CancelButton closes the dialog, and the typed name is not inserted.
    F<QPushButton>(d, "CancelButton")->click();
  });
  QCOMPARE(p.ed->Text(), std::string("<p>[]</p>"));
}

void FormDialogTest::listBoxRows() {
  TProgram p;
  p.Run<TIFormSetting>("Insert_ListBox", [&](TIFormSetting* d) {
    auto* list = F<QTreeWidget>(d, "LBListView");
    QCOMPARE(list->headerItem()->text(0), U("選択表示名"));
    QCOMPARE(list->headerItem()->text(1), U("初期選択"));
    QCOMPARE(list->headerItem()->text(2), U("値"));
    auto click = [d](const char* name) { F<QPushButton>(d, name)->click(); };
    // Three item dialogs are answered: 赤 initially selected, 青 with value "2", and 緑 cancelled.
    p.items = {{U("赤"), true, nullptr}, {U("青"), false, "2"}, {U("緑"), false, nullptr, false}};
    click("LBAdd");
    click("LBAdd");
    click("LBAdd");  // cancelled: the list as it was
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("青|-|2")}));
    // Each "追加" dialog opens blank, whatever the previous one held.
    QCOMPARE(p.seen, (QStringList{U("追加||(none)|-"), U("追加||(none)|-"), U("追加||(none)|-")}));
    // "変更(&C)" on 青: the dialog shows the row; cancelling keeps it.
    list->setCurrentItem(list->topLevelItem(1));
    p.items = {{U("x"), false, nullptr, false}};
    click("LBChange");
    // The change dialog opens with the current row's text and value, and cancelling it leaves the
    // row as it was.
    QCOMPARE(p.seen.last(), U("変更|青|2|-"));
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("青|-|2")}));
    // A row confirmed with an empty text is an edited row from then on.
    p.items = {{QString(), false, ""}, {U("y"), true, nullptr, false}};
    click("LBAdd");
    list->setCurrentItem(list->topLevelItem(2));
    click("LBChange");
    // The row reopens under "変更" with its empty value still switched on.
    QCOMPARE(p.seen.last(), U("変更|||-"));
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("青|-|2"), U("|-|")}));
    // Up and down: the row stays selected; nothing at the ends.
    click("LBUp");
    // The bottom row moves above 青 and stays current.
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("|-|"), U("青|-|2")}));
    QCOMPARE(list->currentItem(), list->topLevelItem(1));
    click("LBDown");
    // On this second move the row is already at the bottom, so nothing happens.
    click("LBDown");
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("青|-|2"), U("|-|")}));
    // Removes the current row, which is the empty one at the bottom.
    click("LBDelete");
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("青|-|2")}));
    list->setCurrentItem(list->topLevelItem(0));
    click("LBUp");
    QCOMPARE(Rows(d), (QStringList{U("赤|Yes|"), U("青|-|2")}));
    F<QLineEdit>(d, "LBName")->setText(U("色"));
    F<QSpinBox>(d, "LBSize")->setValue(2);
    F<QCheckBox>(d, "LBMultiple")->setChecked(true);
    // Every queued answer was used, so no item dialog went unanswered and no answer went unused.
    QVERIFY(p.items.empty());
    click("InputButton");
  });
  // 赤 gets selected="selected" and no value, 青 gets value="2" and no selected, and multiple is
  // written bare.
  QCOMPARE(p.Inserted(), S(U("<select name=\"色\" size=\"2\" multiple>\r\n"
                             " <option selected=\"selected\">赤</option>\r\n"
                             " <option value=\"2\">青</option>\r\n"
                             "</select>")));
}

void FormDialogTest::emptyForm() {
  TProgram p;
  QCOMPARE(p.form->Commands().Action(QStringLiteral("Insert_Form"))->text(), U("入力フォーム作成"));
  p.Run<TCreateForm>("Insert_Form", [&](TCreateForm* d) {
    QCOMPARE(d->windowTitle(), U("入力フォームの作成"));
    auto* enctype = F<QComboBox>(d, "enctype");
    // The enctype combo accepts typing and starts empty, while "multipart/form-data" is offered as
    // its first item.
    QVERIFY(enctype->isEditable());
    QCOMPARE(enctype->currentText(), QString());
    QCOMPARE(enctype->itemText(0), QStringLiteral("multipart/form-data"));
    F<QPushButton>(d, "Button1")->click();
  });
  // With every field empty, the form tag carries no attributes.
  QCOMPARE(p.Inserted(), std::string("<form>\r\n</form>"));
  p.ed->SetText("<p>[]</p>");
  p.ed->SetSelStart(4);
  p.Run<TCreateForm>("Insert_Form", [&](TCreateForm* d) {
    F<QLineEdit>(d, "Action")->setText(QStringLiteral("/cgi-bin/mail.cgi"));
    F<QLineEdit>(d, "method")->setText(QStringLiteral("post"));
    // Index 0 takes the first listed type.
    F<QComboBox>(d, "enctype")->setCurrentIndex(0);
    F<QLineEdit>(d, "name")->setText(U("問合せ"));
    F<QPushButton>(d, "Button1")->click();
  });
  // Attributes follow a fixed order: action, method, enctype, name.
  QCOMPARE(p.Inserted(), S(U("<form action=\"/cgi-bin/mail.cgi\" method=\"post\" "
                             "enctype=\"multipart/form-data\" name=\"問合せ\">\r\n</form>")));
}

void FormDialogTest::keysAndLayout() {
  TProgram p;
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  p.Run<TIFormSetting>("Insert_CheckBox", [&](TIFormSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QLineEdit* name = F<QLineEdit>(d, "CBName");
    // QTRY waits until focus settles on the name field of the page that was opened.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
    // Nothing clipped on any page.
    auto* pages = F<QTabWidget>(d, "PageControl");
    for (int i = 0; i < pages->count(); ++i) {
      QWidget* page = pages->widget(i);
      // A page whose smallest layout exceeds the tab area would be clipped. The message names the
      // page by its tab caption.
      QVERIFY2(page->minimumSizeHint().width() <= pages->width() &&
                   page->minimumSizeHint().height() <= pages->height(),
               qPrintable(pages->tabText(i)));
    }
    // Escape closes the dialog without inserting, so the page is left as it was.
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
  });
  QCOMPARE(p.ed->Text(), std::string("<p>[]</p>"));
  // Enter in a field inserts.
  p.Run<TIFormSetting>("Insert_CheckBox", [&](TIFormSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QLineEdit* name = F<QLineEdit>(d, "CBName");
    QTRY_VERIFY(name->hasFocus());
    name->setText(QStringLiteral("ok"));
    // Return in a line edit inserts and closes the dialog. QTRY gives the event loop time to
    // process the close.
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_VERIFY(!d->isVisible());
  });
  QCOMPARE(p.Inserted(), std::string("<input type=\"checkbox\" name=\"ok\">"));
}

QTEST_MAIN(FormDialogTest)
#include "FormDialogTest.moc"
