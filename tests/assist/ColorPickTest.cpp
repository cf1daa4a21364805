// The colour pickers through the program's wiring: PickColor of each kind
// and its pick-mode windows kept for the run, the insert-mode windows of
// the "カラーピッカー" commands, and the full-colour command.
#include <QAction>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

#include "app/Wiring.h"
#include "assist/ColorPickTool.h"
#include "assist/ColorPickWindow.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// This file's literals are UTF-8; U turns them into QStrings for window titles and page texts.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A fixture window with the program's parts attached and StartUpFunc set to 1, so each test opens
// its own documents.
struct TProgram {
  TWindowFixture fx;
  TMainForm* form = nullptr;

  TProgram() {
    form = fx.Make();
    AttachWindowParts(form->Host());
    AppFlag().StartUpFunc = 1;
  }
  THost& Host() { return form->Host(); }
  TRichEditVx* OpenPage(const char* utf8) {
    // The page is stored as Shift_JIS, which is why editor texts are later compared with
    // EncodeSjis output. qFatal is used because QVERIFY cannot return from a function that returns
    // a pointer.
    const QString page = fx.WriteFile(QStringLiteral("page.html"), Bytes(enc::EncodeSjis(U(utf8))));
    if (!form->FileOpenProc(page)) qFatal("cannot open the page");
    return form->ActiveEditor();
  }
  QAction* Cmd(const char* name) { return form->Commands().Action(QString::fromLatin1(name)); }
  // PickColor with `drive` working the modal window in place of its loop.
  QString Pick(int kind, const std::function<void(QDialog*)>& drive) {
    // The fixture runs this hook in place of the dialog's modal loop; drive works the window, and
    // its result becomes the exec result. The hook is cleared afterwards so a later exec does not
    // call a lambda whose captures may be gone.
    fx.prompt->onExec = [drive](QDialog* d) {
      drive(d);
      return d->result();
    };
    const QString got = PickColor(Host(), kind);
    fx.prompt->onExec = nullptr;
    return got;
  }
};

template <class T>
T* F(QWidget* w, const char* name) {
  return Child<T>(w, name);
}

TColorPickerBase* Picker(QDialog* d) {
  // The cast fails for the QColorDialog of kind 4, and for anything else that is not a picker.
  auto* p = qobject_cast<TColorPickerBase*>(d);
  if (!p) qFatal("not a colour picker");
  return p;
}

// The insert-mode pickers the window holds now.
QList<TColorPickerBase*> InsertPickers(TMainForm* f) {
  QList<TColorPickerBase*> out;
  // Only windows in Insert mode count, so pick-mode windows that are children of the form are left
  // out.
  for (TColorPickerBase* p : f->findChildren<TColorPickerBase*>())
    if (p->Mode() == TPickMode::Insert) out << p;
  return out;
}

}  // namespace

class ColorPickTest : public QObject {
  Q_OBJECT
 private slots:
  void pickModeKeepsOneWindowPerKind();
  void pickedTexts_data();
  void pickedTexts();
  void html32NameFollowsTheCode();
  void fullColourAndUnknownKinds();
  void insertModeTypesIntoTheDocument();
  void insertModeWithoutADocument();
  void fullColourCommand();
  void colourToolBarFillsItsField();
  void pickerLayout();
  void captionsHaveRoom();
};

// One window per kind for the whole run: its cell, choice and fields carry
// over; closing it any way but "入力" gives an empty text.
void ColorPickTest::pickModeKeepsOneWindowPerKind() {
  TProgram p;
  TColorPickerBase* first = nullptr;
  QCOMPARE(p.Pick(1,
                  [&](QDialog* d) {
                    first = Picker(d);
                    QCOMPARE(first->windowTitle(), U("16色カラーピッカー"));
                    QCOMPARE(first->Mode(), TPickMode::Pick);
                    // Filled from the top-left cell from the start.
                    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), QStringLiteral("#000000"));
                    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("black"));
                    // Column 1, row 3. With RadioButton1 left as it is, Button1 returns the code,
                    // not the name.
                    first->SelectCell(1, 3);  // yellow
                    F<QPushButton>(d, "Button1")->click();
                  }),
           QStringLiteral("#FFFF00"));
  // The same window comes back for kind 1, with the fields of the last pick still in it.
  QCOMPARE(p.Pick(1,
                  [&](QDialog* d) {
                    QCOMPARE(d, first);
                    QCOMPARE(F<QLineEdit>(d, "Edit1")->text(), QStringLiteral("#FFFF00"));
                    QCOMPARE(F<QLineEdit>(d, "Edit2")->text(), QStringLiteral("yellow"));
                    F<QRadioButton>(d, "RadioButton2")->setChecked(true);
                    F<QPushButton>(d, "Button1")->click();
                  }),
           QStringLiteral("yellow"));
  // The close box after an earlier confirmed pick: empty, not the colour.
  QCOMPARE(p.Pick(1,
                  [&](QDialog* d) {
                    QCOMPARE(d, first);
                    QVERIFY(F<QRadioButton>(d, "RadioButton2")->isChecked());
                    d->show();
                    d->close();
                  }),
           QString());
  // "閉じる" and Escape too.
  QCOMPARE(p.Pick(1, [&](QDialog* d) { F<QPushButton>(d, "Button2")->click(); }), QString());
  QCOMPARE(p.Pick(1,
                  [&](QDialog* d) {
                    d->show();
                    QTest::keyClick(F<QLineEdit>(d, "Edit1"), Qt::Key_Escape);
                  }),
           QString());
  // Each kind its own window; the first one is still there.
  QDialog* web = nullptr;
  // Kind 2 is not driven, so its result is empty; the call only serves to create and capture its
  // window.
  p.Pick(2, [&](QDialog* d) { web = d; });
  QVERIFY(web && web != first);
  QCOMPARE(TColorPickTool::Of(p.Host()).PickWindow(1), first);
  QCOMPARE(TColorPickTool::Of(p.Host()).PickWindow(2), web);
}

void ColorPickTest::pickedTexts_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("byName");
  QTest::addColumn<QString>("expected");
  // Indexes are zero-based: "column 7" is index 6, and the web-safe grid's corners are column 35
  // and row 5.
  QTest::newRow("web-safe top-right") << 2 << 35 << 0 << false << "#FFFF00";
  QTest::newRow("web-safe bottom-left") << 2 << 0 << 5 << false << "#0000FF";
  QTest::newRow("web-safe column 7 row 1") << 2 << 6 << 0 << false << "#330000";
  QTest::newRow("named cyan by code") << 3 << 8 << 3 << false << "#00FFFF";
  QTest::newRow("named cyan by name") << 3 << 8 << 3 << true << "cyan";
  // Cyan and aqua share #00FFFF but sit in two cells, and each gives its own name.
  QTest::newRow("named aqua below it") << 3 << 8 << 4 << true << "aqua";
  QTest::newRow("named white by name") << 3 << 0 << 0 << true << "white";
  QTest::newRow("16 teal by name") << 1 << 3 << 3 << true << "teal";
}

void ColorPickTest::pickedTexts() {
  QFETCH(int, kind);
  QFETCH(int, column);
  QFETCH(int, row);
  QFETCH(bool, byName);
  QFETCH(QString, expected);
  TProgram p;
  QCOMPARE(p.Pick(kind,
                  [&](QDialog* d) {
                    Picker(d)->SelectCell(column, row);
                    if (byName) F<QRadioButton>(d, "RadioButton2")->setChecked(true);
                    F<QPushButton>(d, "Button1")->click();
                  }),
           expected);
}

void ColorPickTest::html32NameFollowsTheCode() {
  TProgram p;
  p.Pick(1, [&](QDialog* d) {
    QLineEdit* code = F<QLineEdit>(d, "Edit1");
    QLineEdit* name = F<QLineEdit>(d, "Edit2");
    // The name follows the code only on an exact, case-sensitive match with the table. The
    // lower-case code leaves black, and #123456 leaves the earlier red in place.
    code->setText(QStringLiteral("#ff0000"));  // not exactly a code of the table
    QCOMPARE(name->text(), QStringLiteral("black"));
    code->setText(QStringLiteral("#FF0000"));
    QCOMPARE(name->text(), QStringLiteral("red"));
    code->setText(QStringLiteral("#123456"));
    QCOMPARE(name->text(), QStringLiteral("red"));
    // Typed text goes out unchanged.
    name->setText(QStringLiteral("tomato"));
    F<QRadioButton>(d, "RadioButton2")->setChecked(true);
    F<QPushButton>(d, "Button1")->click();
  });
  // Result() still holds the typed name after the window has closed: free text is not checked
  // against the table.
  QCOMPARE(TColorPickTool::Of(p.Host()).PickWindow(1)->Result(), QStringLiteral("tomato"));
  // The web-safe picker has no name field.
  p.Pick(2, [&](QDialog* d) {
    QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("Edit2")));
    QVERIFY(!d->findChild<QRadioButton*>(QStringLiteral("RadioButton1")));
  });
}

void ColorPickTest::fullColourAndUnknownKinds() {
  TProgram p;
  QCOMPARE(p.Pick(4,
                  [](QDialog* d) {
                    auto* c = qobject_cast<QColorDialog*>(d);
                    if (!c) qFatal("not the colour dialog");
                    c->setCurrentColor(QColor(0x12, 0x34, 0xAB));
                    c->setResult(QDialog::Accepted);
                  }),
           QStringLiteral("#1234AB"));
  QCOMPARE(p.Pick(4, [](QDialog* d) { d->setResult(QDialog::Rejected); }), QString());
  int shown = 0;
  // Kinds 0, 5 and -1 open no window (the hook never runs, so shown stays 0) and return empty
  // text.
  for (int kind : {0, 5, -1}) QCOMPARE(p.Pick(kind, [&](QDialog*) { ++shown; }), QString());
  QCOMPARE(shown, 0);
}

void ColorPickTest::insertModeTypesIntoTheDocument() {
  TProgram p;
  TRichEditVx* ed = p.OpenPage("<font color=\"X\">文字</font>");
  // Select takes a start and a length. `<font color="` is 13 characters, so offset 13 with length
  // 1 is the X.
  ed->Select(13, 1);  // the X
  p.Cmd("ColorPickHTML32")->trigger();
  // Insert mode opens a new window on each trigger, even for a kind already open, unlike pick
  // mode's one window per kind.
  p.Cmd("ColorPickHTML32")->trigger();  // several at once, also of one kind
  p.Cmd("ColorPickColName")->trigger();
  QList<TColorPickerBase*> open = InsertPickers(p.form);
  QCOMPARE(open.size(), 3);
  TColorPickerBase* named = nullptr;
  for (TColorPickerBase* w : open) {
    QVERIFY(w->isVisible());
    QVERIFY(F<QPushButton>(w, "Button1")->isEnabled());
    if (w->Kind() == assist::TPickerKind::Named) named = w;
  }
  QVERIFY(named);
  QCOMPARE(named->windowTitle(), U("色名前リスト140色カラーピッカー"));
  named->SelectCell(7, 6);  // lightseagreen
  F<QRadioButton>(named, "RadioButton2")->setChecked(true);
  F<QPushButton>(named, "Button1")->click();
  // The editor holds Shift_JIS bytes, so the expected text is encoded the same way.
  QCOMPARE(ed->Text(), enc::EncodeSjis(U("<font color=\"lightseagreen\">文字</font>")));
  QVERIFY(named->isVisible());  // stays open
  // An empty text removes no selection.
  ed->Select(13, 13);
  // With the name option still chosen, the cleared field gives empty text, and the selection is
  // left as it was.
  F<QLineEdit>(named, "Edit2")->clear();
  F<QPushButton>(named, "Button1")->click();
  QCOMPARE(ed->Text(), enc::EncodeSjis(U("<font color=\"lightseagreen\">文字</font>")));
  // By code, one undo step.
  F<QRadioButton>(named, "RadioButton1")->setChecked(true);
  F<QPushButton>(named, "Button1")->click();
  QCOMPARE(ed->Text(), enc::EncodeSjis(U("<font color=\"#20B2AA\">文字</font>")));
  p.Cmd("EditUndo")->trigger();
  QCOMPARE(ed->Text(), enc::EncodeSjis(U("<font color=\"lightseagreen\">文字</font>")));
  // "閉じる" destroys the window; the others stay.
  QPointer<TColorPickerBase> gone = named;
  F<QPushButton>(named, "Button2")->click();
  QTRY_VERIFY(!gone);
  QCOMPARE(InsertPickers(p.form).size(), 2);
  // The close box and Escape too.
  TColorPickerBase* w = InsertPickers(p.form).first();
  gone = w;
  w->close();
  QTRY_VERIFY(!gone);
  w = InsertPickers(p.form).first();
  gone = w;
  QTest::keyClick(F<QLineEdit>(w, "Edit1"), Qt::Key_Escape);
  QTRY_VERIFY(!gone);
}

// With no document "入力" cannot type anywhere: it is off until one opens.
void ColorPickTest::insertModeWithoutADocument() {
  TProgram p;
  TRichEditVx* ed = p.OpenPage("<p></p>");
  p.Cmd("ColorPickWebsafe")->trigger();
  TColorPickerBase* w = InsertPickers(p.form).value(0);
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), U("216色ウェブセーフカラーピッカー"));
  QVERIFY(p.form->FileClose1Execute());
  QVERIFY(!p.form->ActiveEditor());
  QVERIFY(!F<QPushButton>(w, "Button1")->isEnabled());
  // Clicking a disabled button does nothing, so this checks that no crash and no text follow.
  F<QPushButton>(w, "Button1")->click();  // nothing to do, nothing happens
  ed = p.OpenPage("<p></p>");
  // The same window is enabled again once a document is active.
  QVERIFY(F<QPushButton>(w, "Button1")->isEnabled());
  // Offset 3 puts the caret between <p> and </p>; with no selection the code is inserted there.
  ed->SetSelStart(3);
  w->SelectCell(6, 0);
  F<QPushButton>(w, "Button1")->click();
  QCOMPARE(ed->Text(), std::string("<p>#330000</p>"));
}

void ColorPickTest::fullColourCommand() {
  TProgram p;
  TRichEditVx* ed = p.OpenPage("<body bgcolor=\"white\">");
  // `<body bgcolor="` is 15 characters, so this selects the 5 letters of white.
  ed->Select(15, 5);
  QVERIFY(p.Cmd("ColorPickFull")->isEnabled());
  // A rejected dialog leaves the selected text untouched.
  p.fx.prompt->onExec = [](QDialog*) { return int(QDialog::Rejected); };
  p.Cmd("ColorPickFull")->trigger();
  QCOMPARE(ed->Text(), std::string("<body bgcolor=\"white\">"));
  p.fx.prompt->onExec = [](QDialog* d) {
    qobject_cast<QColorDialog*>(d)->setCurrentColor(QColor(0xFE, 0xDC, 0x01));
    return int(QDialog::Accepted);
  };
  p.Cmd("ColorPickFull")->trigger();
  QCOMPARE(ed->Text(), std::string("<body bgcolor=\"#FEDC01\">"));
}

// A dialog's colour buttons: 16 colours, names, web-safe, full colour.
void ColorPickTest::colourToolBarFillsItsField() {
  TProgram p;
  QWidget holder;
  auto* field = new QLineEdit(&holder);
  field->setObjectName(QStringLiteral("Edit9"));
  field->setText(QStringLiteral("old"));
  QToolBar* bar = ColorToolBar(p.Host(), field, &holder);
  QStringList kinds;
  for (QAction* a : bar->actions()) kinds << a->objectName();
  // The toolbar order is 1, 3, 2, 4, not numeric: 16 colours, names, web-safe, then full colour.
  QCOMPARE(kinds.join(u','), QStringLiteral("ColorPick1,ColorPick3,ColorPick2,ColorPick4"));
  int kind = 0;
  // Picker windows record their kind, select column 1 of row 0 and confirm; anything else is taken
  // as the full-colour dialog, recorded as 4 and rejected.
  p.fx.prompt->onExec = [&](QDialog* d) {
    if (auto* w = qobject_cast<TColorPickerBase*>(d)) {
      kind = int(w->Kind());
      w->SelectCell(1, 0);
      F<QPushButton>(d, "Button1")->click();
      return d->result();
    }
    kind = 4;
    return int(QDialog::Rejected);
  };
  bar->actions()[1]->trigger();
  QCOMPARE(kind, 3);
  // The code is written because the code option is the default; it replaces the field's earlier
  // "old".
  QCOMPARE(field->text(), QStringLiteral("#F08080"));  // lightcoral's code
  bar->actions()[2]->trigger();
  QCOMPARE(kind, 2);
  QCOMPARE(field->text(), QStringLiteral("#003300"));
  // An empty result empties the field.
  bar->actions()[3]->trigger();
  QCOMPARE(kind, 4);
  QCOMPARE(field->text(), QString());
}

void ColorPickTest::pickerLayout() {
  TProgram p;
  p.OpenPage("<p></p>");
  p.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.form));
  p.Cmd("ColorPickHTML32")->trigger();
  TColorPickerBase* w = InsertPickers(p.form).value(0);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QVERIFY(w->windowFlags() & Qt::Tool);
  // Centred on the window.
  QVERIFY((w->geometry().center() - p.form->geometry().center()).manhattanLength() <= 6);
  // The grid has focus on showing, so the arrow keys below move the selected cell from top-left to
  // column 1, row 1.
  QCOMPARE(QApplication::focusWidget(), F<QWidget>(w, "ColorGrid"));
  // Arrow keys move the selection.
  QTest::keyClick(F<QWidget>(w, "ColorGrid"), Qt::Key_Right);
  QTest::keyClick(F<QWidget>(w, "ColorGrid"), Qt::Key_Down);
  QCOMPARE(F<QLineEdit>(w, "Edit1")->text(), QStringLiteral("#00FF00"));
  QCOMPARE(F<QLineEdit>(w, "Edit2")->text(), QStringLiteral("lime"));
  QStringList order;
  QWidget* x = F<QWidget>(w, "ColorGrid");
  // Walks the focus chain, skipping widgets that take no Tab focus, hidden ones and Qt's internal
  // "qt_" children, and collects six names in Tab order.
  for (int i = 0; i < 6; ++i) {
    order << x->objectName();
    x = x->nextInFocusChain();
    while (!(x->focusPolicy() & Qt::TabFocus) || !x->isVisible() ||
           x->objectName().startsWith(QLatin1String("qt_")))
      x = x->nextInFocusChain();
  }
  QCOMPARE(order.join(u','),
           QStringLiteral("ColorGrid,RadioButton1,Edit1,RadioButton2,Edit2,Button1"));
  // As the default button, Button1 is the one Enter presses.
  QVERIFY(F<QPushButton>(w, "Button1")->isDefault());
}

// Each window is wide enough for its whole caption in a bold title face
// beside the frame's buttons, whichever of its rows is the widest (the
// 140-colour window's grid row once left its caption cut short).
void ColorPickTest::captionsHaveRoom() {
  TProgram p;
  p.OpenPage("<p></p>");
  // Each command opens one insert window. Closing it and flushing deferred deletes removes it, so
  // value(0) on the next pass is the new kind's window.
  for (const char* name : {"ColorPickHTML32", "ColorPickColName", "ColorPickWebsafe"}) {
    p.Cmd(name)->trigger();
    TColorPickerBase* w = InsertPickers(p.form).value(0);
    QVERIFY2(w, name);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QFont bold = w->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(w->windowTitle());
    // 130 pixels beyond the bold caption's width is the room required for the frame's buttons.
    QVERIFY2(w->width() >= title + 130, name);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

QTEST_MAIN(ColorPickTest)
#include "ColorPickTest.moc"
