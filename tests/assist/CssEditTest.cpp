// The CSS editor through EditStyle in the program's wiring: what "入力"
// returns, the number fields' ranges, the colour buttons and the
// background picture's "・・・".
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>
#include <climits>

#include "app/Wiring.h"
#include "assist/ColorPickWindow.h"
#include "assist/CssEdit.h"
#include "assist/CssEditCtrl.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "support/WindowFixture.h"

namespace {

// Decodes UTF-8 literals so that Japanese captions and file names compare as Qt strings.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;
  // Dialogs opened from the editor (the pickers).
  std::function<int(QDialog*)> nested;
  // Builds the main form and attaches its window parts before any editor is opened.
  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
  }
  // EditStyle with `drive` filling the editor; returns its text.
  QString Edit(const std::function<void(TCssEditor*)>& drive) {
    // The hook answers every dialog run modally while EditStyle works. The CSS editor goes to
    // drive, any other dialog goes to nested, and with no nested handler the run aborts. The value
    // returned, d->result(), is what the caller sees: clicking "入力" gives Accepted, while a dialog
    // nobody closes stays Rejected.
    fx.prompt->onExec = [this, drive](QDialog* d) {
      auto* e = qobject_cast<TCssEditor*>(d);
      if (!e) {
        if (!nested) qFatal("an unexpected dialog");
        return nested(d);
      }
      drive(e);
      return d->result();
    };
    const QString got = EditStyle(form->Host());
    // Cleared so that no later dialog reaches this lambda and the drive it captured.
    fx.prompt->onExec = nullptr;
    return got;
  }
};

template <class T>
T* F(QWidget* w, const char* name) {
  return Child<T>(w, name);
}

// An editable combo takes any typed text. A fixed combo must contain the item or the run aborts,
// so a misspelt choice cannot pass unnoticed.
void Choose(QWidget* d, const char* combo, const char* text) {
  auto* c = F<QComboBox>(d, combo);
  if (c->isEditable()) {
    c->setCurrentText(U(text));
    return;
  }
  const int i = c->findText(U(text));
  if (i < 0) qFatal("%s has no %s", combo, text);
  c->setCurrentIndex(i);
}

}  // namespace

class CssEditTest : public QObject {
  Q_OBJECT
 private slots:
  void results();
  void startsEmptyEveryTime();
  void numberFieldsAreUnbounded();
  void colourButtons();
  void backgroundPicture();
  void layout();
};

// Button1 is "入力" and Button2 cancels. Both an empty choice and a cancelled edit come back as an
// empty string.
void CssEditTest::results() {
  TProgram p;
  // Nothing chosen: empty, as cancelled.
  QCOMPARE(p.Edit([](TCssEditor* d) { F<QPushButton>(d, "Button1")->click(); }), QString());
  QCOMPARE(p.Edit([](TCssEditor* d) {
    Choose(d, "ComboBox2", "bold");
    F<QPushButton>(d, "Button2")->click();
  }),
           QString());
  QCOMPARE(p.Edit([](TCssEditor* d) {
    Choose(d, "ComboBox2", "bold");
    F<QLineEdit>(d, "Edit1")->setText(QStringLiteral("#FF0000"));
    F<QPushButton>(d, "Button1")->click();
  }),
           QStringLiteral(" font-weight: bold; color: #FF0000;"));
  // The number choice with 12 pt; the keyword choice without a keyword
  // gives no font-size even with a number.
  QCOMPARE(p.Edit([](TCssEditor* d) {
    F<QSpinBox>(d, "SpinEdit1")->setValue(12);
    Choose(d, "ComboBox4", "pt");
    F<QPushButton>(d, "Button1")->click();
  }),
           QStringLiteral(" font-size: 12pt;"));
  QCOMPARE(p.Edit([](TCssEditor* d) {
    F<QSpinBox>(d, "SpinEdit1")->setValue(12);
    F<QRadioButton>(d, "RadioButton1")->setChecked(true);
    F<QPushButton>(d, "Button1")->click();
  }),
           QString());
  // A Japanese font name typed, z-index, width in percent, right before
  // bottom, a border.
  QCOMPARE(p.Edit([](TCssEditor* d) {
    Choose(d, "ComboBox6", "ＭＳ Ｐゴシック");
    F<QSpinBox>(d, "SpinEdit6")->setValue(4);  // bottom
    F<QSpinBox>(d, "SpinEdit8")->setValue(3);  // right
    F<QSpinBox>(d, "SpinEdit9")->setValue(5);
    F<QSpinBox>(d, "SpinEdit10")->setValue(50);
    Choose(d, "ComboBox23", "%");
    Choose(d, "ComboBox25", "solid");
    // A negative number gives no declaration, so this field adds nothing to the expected text.
    F<QSpinBox>(d, "SpinEdit12")->setValue(-2);  // left out
    F<QPushButton>(d, "Button1")->click();
  }),
           U(" font-family: ＭＳ Ｐゴシック; right: 3px; bottom: 4px; z-index: 5; width: 50%;"
             " border-style: solid;"));
  // Enter anywhere is "入力".
  QCOMPARE(p.Edit([](TCssEditor* d) {
    // The editor has to be shown for the key click to reach it. Return on a combo box still
    // accepts the whole dialog.
    d->show();
    Choose(d, "ComboBox13", "none");
    QTest::keyClick(F<QComboBox>(d, "ComboBox13"), Qt::Key_Return);
  }),
           QStringLiteral(" display: none;"));
}

// The first run sets a field and accepts. The second run checks that the editor did not keep that
// field.
void CssEditTest::startsEmptyEveryTime() {
  TProgram p;
  p.Edit([](TCssEditor* d) {
    Choose(d, "ComboBox1", "italic");
    F<QPushButton>(d, "Button1")->click();
  });
  p.Edit([](TCssEditor* d) {
    QCOMPARE(F<QComboBox>(d, "ComboBox1")->currentText(), QString());
    QVERIFY(F<QRadioButton>(d, "RadioButton2")->isChecked());
    for (QComboBox* c : d->findChildren<QComboBox*>()) {
      if (c->objectName().isEmpty()) continue;
      // Unit combos, the ones whose first item is "px", start on "px". Every other named combo
      // starts empty, and combos without an object name are skipped.
      const QString unit = c->itemText(0) == QLatin1String("px") ? QStringLiteral("px") : QString();
      QCOMPARE(c->currentText(), unit);
    }
    // Style() is empty even with "px" showing, because every number is 0 and zero sizes are left
    // out.
    QCOMPARE(d->Style(), std::string());
  });
}

// Qt's default range is 0-99: every number field is signed and unbounded.
void CssEditTest::numberFieldsAreUnbounded() {
  TProgram p;
  p.Edit([](TCssEditor* d) {
    const QList<QSpinBox*> spins = d->findChildren<QSpinBox*>();
    // All 12 spin boxes are checked, so any added field without the full range fails here.
    QCOMPARE(spins.size(), 12);
    for (QSpinBox* s : spins) {
      QCOMPARE(s->minimum(), INT_MIN);
      QCOMPARE(s->maximum(), INT_MAX);
      QCOMPARE(s->value(), 0);
    }
    // Qt's default maximum of 99 would clamp 1200. The unit combo's starting "px" supplies the
    // unit.
    F<QSpinBox>(d, "SpinEdit11")->setValue(1200);
    QCOMPARE(d->Style(), std::string(" height: 1200px;"));
  });
}

void CssEditTest::colourButtons() {
  TProgram p;
  QCOMPARE(p.Edit([&p](TCssEditor* d) {
    // The pickers open modally over the editor.
    p.nested = [](QDialog* picker) {
      auto* w = qobject_cast<TColorPickerBase*>(picker);
      if (!w) qFatal("not a picker");
      w->SelectCell(4, 1);  // column 5, row 2: moccasin / #FFE4B5
      // RadioButton2 makes the picker hand back the colour's name rather than its code, so the
      // field receives "moccasin".
      F<QRadioButton>(picker, "RadioButton2")->setChecked(true);
      F<QPushButton>(picker, "Button1")->click();
      return picker->result();
    };
    // The second action on the Edit4 toolbar opens a picker, and its result lands in the border
    // colour.
    F<QToolBar>(d, "Edit4Colors")->actions()[1]->trigger();
    F<QPushButton>(d, "Button1")->click();
  }),
           QStringLiteral(" border-color: moccasin;"));
  // Each colour field has its own toolbar, named after the field plus "Colors", with 4 actions.
  for (const char* field : {"Edit1", "Edit2", "Edit4"}) {
    p.Edit([field](TCssEditor* d) {
      QCOMPARE(F<QToolBar>(d, (std::string(field) + "Colors").c_str())->actions().size(), 4);
    });
  }
}

// "・・・": a relative url('...') for a saved page, a message and no change
// for one never saved.
void CssEditTest::backgroundPicture() {
  TProgram p;
  // A new document has no file path, so no relative path can be built from it.
  p.form->FileCreate1Execute();  // never saved
  // One file name is queued, and a chooser that ran would consume it.
  p.fx.prompt->fileNames = {p.fx.Path(QStringLiteral("bg.png"))};
  p.Edit([](TCssEditor* d) {
    F<QLineEdit>(d, "Edit3")->setText(QStringLiteral("keep"));
    F<QPushButton>(d, "Button3")->click();
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), QStringLiteral("keep"));
  });
  QCOMPARE(p.fx.prompt->messages,
           QStringList{U("ファイルを一度保存しないと画像の相対パスを取得できません。")});
  // The name is still queued, which shows the chooser never ran.
  QCOMPARE(p.fx.prompt->fileNames.size(), std::size_t(1));  // no chooser shown
  p.fx.prompt->fileNames.clear();

  QDir(p.fx.dir.path()).mkpath(U("site/画像"));
  QDir(p.fx.dir.path()).mkpath(U("site/doc"));
  const QString page = p.fx.WriteFile(QStringLiteral("site/doc/index.html"), "<p></p>");
  QVERIFY(p.form->FileOpenProc(page));
  // The second name, which is empty, answers the second click as a cancelled chooser.
  p.fx.prompt->fileNames = {p.fx.Path(U("site/画像/it's.png")), QString()};
  QCOMPARE(p.Edit([](TCssEditor* d) {
    F<QPushButton>(d, "Button3")->click();
    // The picture is in site/画像 and the page in site/doc, hence the "../". The apostrophe is
    // escaped because the url is quoted.
    QCOMPARE(F<QLineEdit>(d, "Edit3")->text(), U("url('../画像/it\\'s.png')"));
    F<QPushButton>(d, "Button3")->click();  // cancelled: no change
    F<QPushButton>(d, "Button1")->click();
  }),
           U(" background-image: url('../画像/it\\'s.png');"));
  // Only the earlier message is present, so a saved page raises none.
  QCOMPARE(p.fx.prompt->messages.size(), 1);
}

void CssEditTest::layout() {
  TProgram p;
  // The form is shown first so its geometry is real and the editor's centring can be measured.
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  p.Edit([&p](TCssEditor* d) {
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QCOMPARE(d->windowTitle(), QStringLiteral("CssEditor"));
    auto* pages = F<QTabWidget>(d, "PageControl1");
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i) titles << pages->tabText(i);
    QCOMPARE(titles.join(u'|'), U("フォント|テキスト|背景|ビジュアル|位置と大きさ|枠"));
    // Every page fits: no tab hidden behind scroll buttons.
    QVERIFY(pages->tabBar()->sizeHint().width() <= pages->width());
    // The editor is centred on the main form to within 6 pixels, counted across both axes
    // together.
    QVERIFY((d->geometry().center() - p.form->geometry().center()).manhattanLength() <= 6);
    // As the default button, Button1 is what Return presses anywhere in the editor.
    QVERIFY(F<QPushButton>(d, "Button1")->isDefault());
    // Escape cancels.
    QTest::keyClick(F<QComboBox>(d, "ComboBox1"), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
  });
}

QTEST_MAIN(CssEditTest)
#include "CssEditTest.moc"
