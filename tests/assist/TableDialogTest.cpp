// The two table dialogs through the program's wiring: the commands in their
// places, the markup that reaches the page (one undo step), the style,
// colour and picture buttons, the bounded counts and the keys.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <climits>

#include "app/Wiring.h"
#include "assist/ColorPickWindow.h"
#include "assist/CssEdit.h"
#include "assist/TableCreateUnit.h"
#include "assist/TableSettingUnit.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// U reads a UTF-8 literal into the QString that widget texts, titles and paths are compared with.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// S turns a UTF-8 literal into the Shift_JIS bytes that the editor's text is compared against.
std::string S(const char* utf8) {
  return enc::EncodeSjis(U(utf8));
}

// There is one main window per test, built by the fixture in its temporary folder. ed stays null
// until OpenPage runs.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  TRichEditVx* ed = nullptr;
  // Dialogs opened from the one a test drives (CSS editor, pickers).
  std::function<int(QDialog*)> nested;
  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
  }
  void OpenPage(const char* rel = "site/doc/index.html") {
    // The page's folder is created first so that WriteFile can write into it. The page sits in
    // site/doc, and the picture test relies on that for its "../img" path.
    QDir(fx.dir.path()).mkpath(QFileInfo(fx.Path(U(rel))).path());
    const QString page = fx.WriteFile(U(rel), Bytes(S("<body>\n[]\n</body>")));
    QVERIFY(form->FileOpenProc(page));
    ed = form->ActiveEditor();
    ed->Select(9, 0);  // between the brackets
  }
  // Runs a table command; `drive` works its dialog.
  template <class Dialog>
  void Run(const char* command, const std::function<void(Dialog*)>& drive) {
    // Every modal exec goes through this hook. A dialog of the expected type is driven and its
    // result returned, as exec would return it. Any other dialog goes to nested, and with no
    // nested handler the run aborts, so a stray dialog cannot hang the test.
    fx.prompt->onExec = [this, drive](QDialog* d) {
      auto* t = qobject_cast<Dialog*>(d);
      if (!t) {
        if (!nested) qFatal("an unexpected dialog");
        return nested(d);
      }
      drive(t);
      return d->result();
    };
    // Commands are looked up by name. A disabled action would not open its dialog, which is why
    // the action's state is checked first.
    QAction* a = form->Commands().Action(QString::fromLatin1(command));
    QVERIFY(a->isEnabled());
    a->trigger();
    // The hook is cleared once the trigger returns, so a later dialog cannot reach a drive lambda
    // whose captures are gone.
    fx.prompt->onExec = nullptr;
  }
  std::string Inserted() const {
    const std::string t = ed->Text();
    // The "]" and the closing body line after the caret take 10 bytes, so the insertion is the
    // text's size minus 19, read from offset 9. Later runs select TextLength() - 19 bytes from
    // offset 9 so that the next insertion replaces the previous one.
    return t.substr(9, t.size() - 9 - 10);  // between "[" and "]"
  }
};

template <class T>
T* F(QWidget* w, const char* name) {
  // F finds a dialog's child widget by its object name.
  return Child<T>(w, name);
}

}  // namespace

class TableDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void commandsInTheirPlaces();
  void simpleTable();
  void simpleTableCancelled();
  void tableSettingDefaultsAndAll();
  void tableSettingStyleColoursAndPicture();
  void countsAreBounded();
  void keysAndTabOrder();
};

void TableDialogTest::commandsInTheirPlaces() {
  TProgram p;
  auto* pages = Child<QTabWidget>(p.form, "PageControl1");
  // ItemTexts joins item texts with "|", with "-" for a separator. Both the tab page at index 4
  // and the table submenu begin with the two table commands, a separator, and then row insertion.
  QVERIFY(ItemTexts(pages->widget(4)).startsWith(U("簡易表挿入|表の挿入|-|表の行挿入|")));
  QMenu* tables = nullptr;
  // The submenu is found by its caption among those of the tag menu's actions that carry a menu.
  for (QAction* a : Child<QMenu>(p.form, "TagInsertMenu")->actions())
    if (a->menu() && a->text() == U("テーブル・リスト")) tables = a->menu();
  QVERIFY(tables);
  QVERIFY(ItemTexts(tables).startsWith(U("簡易表挿入|表の挿入|-|表の行挿入|")));
  QAction* create = p.form->Commands().Action(QStringLiteral("Insert_Table_e"));
  QCOMPARE(create->toolTip(), U("簡単な設定で表を挿入します<table>～</table>"));
  QCOMPARE(p.form->Commands().Action(QStringLiteral("Insert_Table"))->toolTip(),
           U("表の設定をして挿入します <table>～</table>"));
  // With no document they are off.
  QVERIFY(!create->isEnabled());
  p.OpenPage();
  // Opening a page is enough to enable the command.
  QVERIFY(create->isEnabled());
}

void TableDialogTest::simpleTable() {
  TProgram p;
  p.OpenPage();
  p.Run<TTableCreate>("Insert_Table_e", [](TTableCreate* d) {
    QCOMPARE(d->windowTitle(), U("テーブルの簡易作成"));
    // CheckBox1 turns the first row into header cells, and SpinEdit1 at 1 gives border="1".
    F<QCheckBox>(d, "CheckBox1")->setChecked(true);
    F<QSpinBox>(d, "SpinEdit1")->setValue(1);
    F<QSpinBox>(d, "SpinEdit2")->setValue(3);  // "縦：" cells in a row
    F<QSpinBox>(d, "SpinEdit3")->setValue(2);  // "×　横：" rows
    F<QPushButton>(d, "Button1")->click();
  });
  QCOMPARE(
      p.Inserted(),
      std::string("<table border=\"1\">\r\n <tr>\r\n  <th></th>\r\n  <th></th>\r\n  <th></th>\r\n"
                  " </tr>\r\n <tr>\r\n  <td></td>\r\n  <td></td>\r\n  <td></td>\r\n </tr>\r\n"
                  "</table>"));
  // One undo step; the defaults give one plain cell.
  p.form->Commands().Action(QStringLiteral("EditUndo"))->trigger();
  QCOMPARE(p.ed->Text(), S("<body>\n[]\n</body>"));
  // The caret goes back between the brackets, because the undo left the selection elsewhere.
  p.ed->Select(9, 0);
  p.Run<TTableCreate>("Insert_Table_e",
                      [](TTableCreate* d) { F<QPushButton>(d, "Button1")->click(); });
  QCOMPARE(p.Inserted(), std::string("<table>\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"));
}

void TableDialogTest::simpleTableCancelled() {
  TProgram p;
  p.OpenPage();
  p.Run<TTableCreate>("Insert_Table_e", [](TTableCreate* d) {
    F<QSpinBox>(d, "SpinEdit3")->setValue(4);
    // Button2 closes the dialog without inserting, even though the row count had changed.
    F<QPushButton>(d, "Button2")->click();
  });
  QCOMPARE(p.ed->Text(), S("<body>\n[]\n</body>"));
}

void TableDialogTest::tableSettingDefaultsAndAll() {
  TProgram p;
  p.OpenPage();
  p.Run<TTableSetting>("Insert_Table", [](TTableSetting* d) {
    QCOMPARE(d->windowTitle(), U("テーブルの設定"));
    // The alignment box starts empty, and an empty alignment adds no wrapping div.
    QCOMPARE(F<QComboBox>(d, "ComboBox1")->currentText(), QString());
    F<QPushButton>(d, "Button1")->click();
  });
  QCOMPARE(p.Inserted(),
           std::string("<table border=\"0\">\r\n <tr>\r\n  <td></td>\r\n </tr>\r\n</table>"));
  // The first table is selected so that the next insertion replaces it.
  p.ed->Select(9, p.ed->TextLength() - 19);
  p.Run<TTableSetting>("Insert_Table", [](TTableSetting* d) {
    F<QSpinBox>(d, "SpinEdit2")->setValue(600);
    F<QSpinBox>(d, "SpinEdit3")->setValue(-1);
    F<QSpinBox>(d, "SpinEdit4")->setValue(4);
    F<QSpinBox>(d, "SpinEdit5")->setValue(2);
    F<QComboBox>(d, "ComboBox1")->setCurrentText(QStringLiteral("center"));
    F<QSpinBox>(d, "SpinEdit1")->setValue(-1);
    F<QLineEdit>(d, "Edit5")->setText(U("月別の売上"));
    F<QSpinBox>(d, "SpinEdit6")->setValue(2);
    F<QSpinBox>(d, "SpinEdit7")->setValue(0);
    F<QLineEdit>(d, "Edit6")->setText(QStringLiteral("gray"));
    F<QPushButton>(d, "Button1")->click();
  });
  // Read against the markup, SpinEdit1 is the border, written with its minus sign. SpinEdit2 gives
  // the width, and SpinEdit4 and SpinEdit5 give the padding and spacing. SpinEdit3 at -1 writes
  // nothing, and "center" wraps the table in a div. With a count of 0 among SpinEdit6 and
  // SpinEdit7, no rows are written.
  QCOMPARE(p.Inserted(),
           S("<div align=\"center\">\n<table border=\"-1\" cellspacing=\"2\" cellpadding=\"4\""
             " bordercolor=\"gray\" width=\"600\" summary=\"月別の売上\">\n</table>\n</div>"));
}

void TableDialogTest::tableSettingStyleColoursAndPicture() {
  TProgram p;
  p.OpenPage();
  QDir(p.fx.dir.path()).mkpath(QStringLiteral("site/img"));
  // The prompt's file answer is set before the run, so the open dialog behind Button3 returns
  // bg.gif without being shown.
  p.fx.prompt->fileNames = {p.fx.Path(QStringLiteral("site/img/bg.gif"))};
  p.Run<TTableSetting>("Insert_Table", [&p](TTableSetting* d) {
    // "編集(&E)" runs the CSS editor; its text (with its leading blank)
    // becomes the style; a cancelled editor empties the field.
    p.nested = [](QDialog* css) {
      auto* e = qobject_cast<TCssEditor*>(css);
      if (!e) qFatal("not the CSS editor");
      F<QLineEdit>(css, "Edit2")->setText(QStringLiteral("#FFFFCC"));
      F<QPushButton>(css, "Button1")->click();
      return css->result();
    };
    F<QPushButton>(d, "Button4")->click();
    QCOMPARE(F<QLineEdit>(d, "Edit7")->text(), QStringLiteral(" background-color: #FFFFCC;"));
    // The colour buttons fill their fields.
    p.nested = [](QDialog* picker) {
      qobject_cast<TColorPickerBase*>(picker)->SelectCell(0, 2);  // silver
      F<QPushButton>(picker, "Button1")->click();
      return picker->result();
    };
    // The first action of a colour bar opens the picker, and the chosen colour is written into the
    // bar's field as #RRGGBB.
    F<QToolBar>(d, "Edit1Colors")->actions()[0]->trigger();
    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), QStringLiteral("#C0C0C0"));
    F<QToolBar>(d, "Edit2Colors")->actions()[2]->trigger();  // web-safe
    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("#000066"));
    // Each colour bar holds four actions.
    QCOMPARE(F<QToolBar>(d, "Edit4Colors")->actions().size(), 4);
    QCOMPARE(F<QToolBar>(d, "Edit6Colors")->actions().size(), 4);
    // "・・・": the path from the page's folder.
    F<QPushButton>(d, "Button3")->click();
    // The page is in site/doc and the picture in site/img, so the path goes up one folder.
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), QStringLiteral("../img/bg.gif"));
    F<QPushButton>(d, "Button1")->click();
  });
  // The attributes follow the builder's fixed order (border, style, bgcolor, background,
  // bordercolorlight), not the order the fields were filled in.
  QCOMPARE(
      p.Inserted(),
      std::string("<table border=\"0\" style=\" background-color: #FFFFCC;\" bgcolor=\"#C0C0C0\""
                  " background=\"../img/bg.gif\" bordercolorlight=\"#000066\">\r\n <tr>\r\n"
                  "  <td></td>\r\n </tr>\r\n</table>"));
  p.ed->Select(9, p.ed->TextLength() - 19);
  p.Run<TTableSetting>("Insert_Table", [&p](TTableSetting* d) {
    F<QLineEdit>(d, "Edit7")->setText(QStringLiteral("x"));
    p.nested = [](QDialog* css) {
      // Button2 cancels the CSS editor, and that cancel is what empties Edit7.
      F<QPushButton>(css, "Button2")->click();
      return css->result();
    };
    F<QPushButton>(d, "Button4")->click();
    QCOMPARE(F<QLineEdit>(d, "Edit7")->text(), QString());
    // Rejecting the table dialog inserts nothing.
    d->reject();
  });
}

// A slip of the finger cannot build gigabytes: at most 1000 rows of 1000
// cells; the other numbers are signed and unbounded.
void TableDialogTest::countsAreBounded() {
  TProgram p;
  p.OpenPage();
  p.Run<TTableCreate>("Insert_Table_e", [](TTableCreate* d) {
    for (const char* n : {"SpinEdit2", "SpinEdit3"}) {
      QCOMPARE(F<QSpinBox>(d, n)->minimum(), 0);
      QCOMPARE(F<QSpinBox>(d, n)->maximum(), 1000);
    }
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->minimum(), INT_MIN);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit1")->maximum(), INT_MAX);
    // A QSpinBox clamps a set value to its maximum, so 99999 reads back as 1000.
    F<QSpinBox>(d, "SpinEdit3")->setValue(99999);
    QCOMPARE(F<QSpinBox>(d, "SpinEdit3")->value(), 1000);
    d->reject();
  });
  p.Run<TTableSetting>("Insert_Table", [](TTableSetting* d) {
    for (const char* n : {"SpinEdit6", "SpinEdit7"}) {
      QCOMPARE(F<QSpinBox>(d, n)->minimum(), 0);
      QCOMPARE(F<QSpinBox>(d, n)->maximum(), 1000);
    }
    for (const char* n : {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "SpinEdit5"}) {
      QCOMPARE(F<QSpinBox>(d, n)->minimum(), INT_MIN);
      QCOMPARE(F<QSpinBox>(d, n)->maximum(), INT_MAX);
    }
    d->reject();
  });
}

void TableDialogTest::keysAndTabOrder() {
  TProgram p;
  p.OpenPage();
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  // The lambda records n names, starting with the given widget. Between entries it steps along the
  // focus chain and skips widgets that take no Tab focus, are disabled or hidden, have no name, or
  // are Qt's own "qt_" children. Seven entries therefore show the chain returning to its start
  // after six steps.
  auto order = [](QWidget* from, int n) {
    QStringList out;
    QWidget* w = from;
    for (int i = 0; i < n; ++i) {
      out << w->objectName();
      w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible() ||
             w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
        w = w->nextInFocusChain();
    }
    return out.join(u',');
  };
  p.Run<TTableCreate>("Insert_Table_e", [&](TTableCreate* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // Focus starts on SpinEdit1 when the dialog opens.
    QCOMPARE(QApplication::focusWidget(), F<QWidget>(d, "SpinEdit1"));
    QCOMPARE(order(F<QWidget>(d, "SpinEdit1"), 7),
             QStringLiteral("SpinEdit1,SpinEdit2,SpinEdit3,CheckBox1,Button1,Button2,SpinEdit1"));
    // Enter in a number field inserts.
    F<QSpinBox>(d, "SpinEdit3")->setValue(0);
    // SpinEdit3 at 0 means no rows, so what gets inserted is an empty table.
    QTest::keyClick(F<QSpinBox>(d, "SpinEdit3"), Qt::Key_Return);
    // QTRY_VERIFY polls, because the dialog may close only after keyClick returns.
    QTRY_VERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
  });
  QCOMPARE(p.Inserted(), std::string("<table>\r\n</table>"));
  p.ed->Select(9, p.ed->TextLength() - 19);
  p.Run<TTableSetting>("Insert_Table", [&](TTableSetting* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // The settings dialog opens with focus on SpinEdit6, which is also the first widget in its Tab
    // order.
    QCOMPARE(QApplication::focusWidget(), F<QWidget>(d, "SpinEdit6"));
    QCOMPARE(order(F<QWidget>(d, "SpinEdit6"), 20),
             QStringLiteral("SpinEdit6,SpinEdit7,SpinEdit1,SpinEdit2,SpinEdit3,SpinEdit4,"
                            "SpinEdit5,ComboBox1,Edit5,Edit7,Button4,Edit1,Edit3,Button3,Edit2,"
                            "Edit4,Edit6,CheckBox1,Button1,Button2"));
    // Being the default button, Button1 is pressed by Return in the dialog.
    QVERIFY(F<QPushButton>(d, "Button1")->isDefault());
    // Escape cancels.
    QTest::keyClick(F<QLineEdit>(d, "Edit5"), Qt::Key_Escape);
    // Escape rejects at once. The dialog hides, and the earlier table stays in the page under the
    // selection.
    QVERIFY(!d->isVisible());
  });
  QCOMPARE(p.Inserted(), std::string("<table>\r\n</table>"));
}

QTEST_MAIN(TableDialogTest)
#include "TableDialogTest.moc"
