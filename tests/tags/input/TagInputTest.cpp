// The typing aids and the completion pop-up, driven with real key events on
// a real editor and the shipped ElementList.dat.
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

#include "editor/RichEditVx.h"
#include "shell/AppSettings.h"
#include "tags/BrowserIcon.h"
#include "tags/ElementData.h"
#include "tags/TagInputControl.h"
#include "tags/TagInputUnit.h"

namespace {

QColor Q(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// One letter per byte: the colour a character should have.
QColor RoleColor(char role) {
  const TApplicationFlag& f = AppFlag();
  switch (role) {
    case 'E':
      return Q(f.ElementColor);
    case 'A':
      return Q(f.AttrColor);
    case 'S':
      return Q(f.AttrStringColor);
    case 'D':
      return Q(f.DoctypeColor);
    case 'C':
      return Q(f.CommentColor);
    default:
      return Q(f.TextColor);
  }
}

}  // namespace

class TagInputTest : public QObject {
  Q_OBJECT

  tags::ElementTable table_;
  std::unique_ptr<QWidget> window_;
  TRichEditVx* editor_ = nullptr;
  std::unique_ptr<TTagInputControl> ctl_;
  QString fileName_;
  QString doctype_;
  tags::TRestrictFilterState filter_;

  TTagInputWnd* Wnd() const { return ctl_->TagInputWnd(); }

  // Where the keyboard goes: the pop-up's input line while it is open.
  QWidget* Target() const {
    if (QWidget* p = QApplication::activePopupWidget())
      return p->focusWidget() ? p->focusWidget() : p;
    return editor_;
  }
  void Type(const QString& keys) {
    for (QChar c : keys) QTest::keyClick(Target(), c.toLatin1());
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Target(), k, m); }

  QString Text() const { return QString::fromLatin1(editor_->Text()); }
  int Caret() const { return editor_->SelStart(); }

  // The colour and weight the editor gives the character at `pos`, as a
  // format (no colour reads as black, as a format without one does).
  QTextCharFormat FormatAt(int pos) const {
    const TFormatRun r = editor_->FormatAt(pos);
    QTextCharFormat f;
    if (r.Color.isValid()) f.setForeground(r.Color);
    f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
    return f;
  }
  // Compares the colour of every byte with a string of role letters
  // (T text, E element, A attribute, S attribute string, D doctype, C comment).
  void CheckColours(const char* roles) {
    const QString text = Text();
    QCOMPARE(text.size(), qsizetype(strlen(roles)));
    for (int i = 0; i < text.size(); ++i) {
      const QColor got = FormatAt(i).foreground().color();
      if (got != RoleColor(roles[i]))
        QFAIL(qPrintable(QStringLiteral("byte %1 ('%2') of \"%3\": %4, want role %5")
                             .arg(i)
                             .arg(text[i])
                             .arg(text, got.name())
                             .arg(QChar::fromLatin1(roles[i]))));
    }
  }
  QStringList Captions() const {
    QStringList out;
    for (int i = 0; i < Wnd()->RowCount(); ++i) out << Wnd()->Row(i).Caption;
    return out;
  }
  QString SelectedCaption() const {
    const int r = Wnd()->SelectedRow();
    return r < 0 ? QString() : Wnd()->Row(r).Caption;
  }
  int RowOf(const QString& caption) const { return int(Captions().indexOf(caption)); }

 private slots:
  void initTestCase() {
    const QByteArray dir = qgetenv("TAVIX_DATA_DIR");
    QVERIFY2(!dir.isEmpty(), "TAVIX_DATA_DIR is not set");
    const auto r = tags::TagDataLoad(table_, (dir + "/ElementList.dat").toStdString());
    QVERIFY2(r.Ok, r.Message.c_str());
    QVERIFY(table_.Count() > 100);
  }

  void init() {
    AppFlag() = TApplicationFlag();
    fileName_ = QStringLiteral("/home/u/page.html");
    doctype_.clear();
    filter_ = tags::TRestrictFilterState();
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    editor_ = new TRichEditVx(window_.get());
    layout->addWidget(editor_);
    window_->resize(640, 400);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    TTagInputHost host;
    host.CurrentEditor = [this] { return editor_; };
    host.CurrentFileName = [this] { return fileName_; };
    host.DoctypePanelText = [this] { return doctype_; };
    host.Elements = [this] { return &table_; };
    host.RestrictFilter = [this] { return filter_; };
    ctl_ = std::make_unique<TTagInputControl>(host, window_.get());
    ctl_->AttachEditor(editor_);
    editor_->setFocus();
  }

  void cleanup() {
    ctl_.reset();
    window_.reset();
    editor_ = nullptr;
  }

  void iconList() {
    const TBrowserIconList& icons = BrowserIcon();
    QCOMPARE(icons.Count(), 45);
    for (int i : {0, 5, 6, 9, 10, 13, 16, 20, 22, 44}) {
      QVERIFY(!icons.Icon(i).isNull());
      QCOMPARE(icons.Pixmap(i).size(), QSize(16, 16));
    }
    QVERIFY(icons.Icon(tags::kNoIcon).isNull());
    QVERIFY(icons.Icon(45).isNull());
  }

  // "<", "ta", Enter; space, "b", Enter: a table start tag with an attribute.
  void elementThenAttribute() {
    Type("<");
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(QApplication::activePopupWidget(), Wnd());
    QCOMPARE(Text(), QStringLiteral("<>"));
    QCOMPARE(Caret(), 1);
    Type("ta");
    QCOMPARE(SelectedCaption(), QStringLiteral("table"));
    Key(Qt::Key_Return);
    QVERIFY(!ctl_->PopupOpen());
    QVERIFY(!Wnd()->isVisible());
    QCOMPARE(Text(), QStringLiteral("<table>"));
    QCOMPARE(Caret(), 6);
    QCOMPARE(QString::fromStdString(ctl_->CurrentTagName()), QStringLiteral("table"));
    CheckColours("TEEEEET");

    Type(" ");
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(ctl_->TagInputMode, tags::TTagInputMode::AttributeList);
    QCOMPARE(Text(), QStringLiteral("<table >"));
    QVERIFY(Captions().contains(QStringLiteral("border")));
    Type("b");
    QCOMPARE(SelectedCaption(), QStringLiteral("border"));
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<table border=\"\">"));
    QCOMPARE(Caret(), 15);
    Type("1");
    QCOMPARE(Text(), QStringLiteral("<table border=\"1\">"));
    CheckColours("TEEEEEAAAAAAAESSST");
  }

  // The arrows walk the list from the row the typing reached; Enter takes
  // the row they stop on, and the list never runs past its ends.
  void arrowsChooseTheRow() {
    Type("<");
    Type("ta");
    const QStringList captions = Captions();
    const int table = int(captions.indexOf(QStringLiteral("table")));
    QVERIFY(table > 0 && table + 1 < captions.size());
    Key(Qt::Key_Down);
    QCOMPARE(SelectedCaption(), captions[table + 1]);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    QCOMPARE(SelectedCaption(), captions[table - 1]);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    QVERIFY(ctl_->PopupOpen());
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<") + captions[table + 1] + QStringLiteral(">"));

    Type(" ");
    QVERIFY(ctl_->PopupOpen());
    const int rows = int(Captions().size());
    for (int i = 0; i < rows + 3; ++i) Key(Qt::Key_PageDown);
    QCOMPARE(SelectedCaption(), Captions().last());
  }

  // The typed prefix finds its row whatever its case; Enter takes that row.
  void typedPrefixIgnoresCase_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("entered");
    QTest::newRow("upper") << "<TA"
                           << "table"
                           << "<table>";
    QTest::newRow("mixed") << "<tA"
                           << "table"
                           << "<table>";
    QTest::newRow("upper, longer") << "<TEXTA"
                                   << "textarea"
                                   << "<textarea>";
    QTest::newRow("attribute, upper") << "<table BO"
                                      << "border"
                                      << "<table border=\"\">";
    QTest::newRow("attribute, mixed") << "<a hReF"
                                      << "href"
                                      << "<a href=\"\">";
  }
  void typedPrefixIgnoresCase() {
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    QFETCH(QString, entered);
    Type(keys);
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(SelectedCaption(), selected);
    Key(Qt::Key_Return);
    QCOMPARE(Text(), entered);
  }

  // With no row selected (a Ctrl+click takes the selection away), Up and
  // Page Up start from the last row, Down and Page Down from the first.
  void arrowsWithoutSelectedRow_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("last");
    for (const char* keys : {"<", "<table "}) {
      const QString list = QString::fromLatin1(keys[1] ? "attributes" : "elements");
      QTest::addRow("%s, up", qPrintable(list)) << keys << int(Qt::Key_Up) << true;
      QTest::addRow("%s, page up", qPrintable(list)) << keys << int(Qt::Key_PageUp) << true;
      QTest::addRow("%s, down", qPrintable(list)) << keys << int(Qt::Key_Down) << false;
      QTest::addRow("%s, page down", qPrintable(list)) << keys << int(Qt::Key_PageDown) << false;
    }
  }
  void arrowsWithoutSelectedRow() {
    QFETCH(QString, keys);
    QFETCH(int, key);
    QFETCH(bool, last);
    Type(keys);
    QVERIFY(ctl_->PopupOpen());
    QVERIFY(Wnd()->RowCount() > 2);
    QCOMPARE(Wnd()->SelectedRow(), 0);
    QTreeView* list = Wnd()->TagListView;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(list->model()->index(0, 0)).center());
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(Wnd()->SelectedRow(), -1);
    Key(Qt::Key(key));
    QCOMPARE(Wnd()->SelectedRow(), last ? Wnd()->RowCount() - 1 : 0);
  }

  // Typed text is committed as it is, and a space goes on to the attributes.
  void spaceCommitsTypedName() {
    Type("<img ");
    QCOMPARE(Text(), QStringLiteral("<img >"));
    QCOMPARE(Caret(), 5);
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(ctl_->TagInputMode, tags::TTagInputMode::AttributeList);
    const QStringList rows = Captions();
    QVERIFY(rows.contains(QStringLiteral("src")));
    QVERIFY(rows.contains(QStringLiteral("alt")));
    // Once a quote is typed, spaces belong to the input.
    Type("\"x y");
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(Wnd()->TagInput->text(), QStringLiteral("\"x y"));
  }

  void boldTags() {
    AppFlag().IsTagBold = true;
    Type("<ta");
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<table>"));
    for (int i = 0; i < 7; ++i)
      QVERIFY2(FormatAt(i).fontWeight() == QFont::Bold, qPrintable(QString::number(i)));
    Key(Qt::Key_End);
    Type("x");
    QCOMPARE(Text(), QStringLiteral("<table>x"));
    QCOMPARE(FormatAt(7).fontWeight(), int(QFont::Normal));
    QCOMPARE(FormatAt(7).foreground().color(), Q(AppFlag().TextColor));
  }

  void endTag() {
    Type("</");
    QCOMPARE(Text(), QStringLiteral("</>"));
    QVERIFY(ctl_->PopupOpen());
    QCOMPARE(ctl_->TagInputMode, tags::TTagInputMode::ElementList);
    Type("p>");
    QVERIFY(!ctl_->PopupOpen());
    QCOMPARE(Text(), QStringLiteral("</p>"));
    QCOMPARE(Caret(), 4);
    CheckColours("TEET");
  }

  void backspaceInEmptyPopup_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("caret");
    QTest::newRow("element list") << "ab<"
                                  << "ab" << 2;
    QTest::newRow("attribute list") << "<p "
                                    << "<p>" << 2;
  }
  void backspaceInEmptyPopup() {
    QFETCH(QString, keys);
    QFETCH(QString, want);
    QFETCH(int, caret);
    Type(keys);
    QVERIFY(ctl_->PopupOpen());
    Key(Qt::Key_Backspace);
    QVERIFY(!ctl_->PopupOpen());
    QCOMPARE(Text(), want);
    QCOMPARE(Caret(), caret);
  }

  // Keys typed in the editor itself, with the pop-up off: the colour each
  // character takes and what is swallowed.
  void keysInTheEditor_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("want");
    QTest::addColumn<QString>("roles");
    QTest::newRow("= in a tag") << "<a href=x"
                                << "<a href=x>"
                                << "TEAAAAAEST";
    QTest::newRow("= outside") << "a=b"
                               << "a=b"
                               << "TTT";
    QTest::newRow("/ after a space") << "<br /"
                                     << "<br />"
                                     << "TEEAAT";
    QTest::newRow("/ after a letter") << "<b/"
                                      << "<b/>"
                                      << "TEET";
    QTest::newRow("? after a space") << "<?xml ?"
                                     << "<?xml ?>"
                                     << "TEEEEAET";
    QTest::newRow("> typed") << "x>"
                             << "x>"
                             << "TT";
    QTest::newRow("<> erased") << "a<\b"
                               << "a"
                               << "T";
  }
  void keysInTheEditor() {
    QFETCH(QString, keys);
    QFETCH(QString, want);
    QFETCH(QString, roles);
    AppFlag().TagPaster = false;
    for (QChar c : keys) {
      if (c == u'\b')
        Key(Qt::Key_Backspace);
      else
        Type(QString(c));
      QVERIFY(!ctl_->PopupOpen());
      QVERIFY(!QApplication::activePopupWidget());
    }
    QCOMPARE(Text(), want);
    CheckColours(roles.toLatin1().constData());
  }

  void tagPasterOff() {
    AppFlag().TagPaster = false;
    Type("<");
    QCOMPARE(Text(), QStringLiteral("<>"));
    QCOMPARE(Caret(), 1);
    QVERIFY(!ctl_->PopupOpen());
    QVERIFY(!Wnd()->isVisible());
  }

  void fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("aids");
    QTest::newRow("css") << "/w/style.css" << false;
    QTest::newRow("js") << "/w/app.js" << false;
    QTest::newRow("JS upper") << "/w/APP.JS" << false;
    QTest::newRow("json") << "/w/data.json" << true;
    QTest::newRow("jsp") << "/w/page.jsp" << true;
    QTest::newRow("css folder") << "/w/x.css/page.html" << true;
    QTest::newRow("untitled") << "" << true;
  }
  void fileNames() {
    QFETCH(QString, name);
    QFETCH(bool, aids);
    fileName_ = name;
    Type("<");
    QCOMPARE(Text(), aids ? QStringLiteral("<>") : QStringLiteral("<"));
    QCOMPARE(ctl_->PopupOpen(), aids);
    if (aids) Key(Qt::Key_Escape);
  }

  void simpleModeTurnsAidsOff() {
    AppFlag().SimpleMode = true;
    Type("<a");
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<a\r\n"));
    QVERIFY(!ctl_->PopupOpen());
  }

  void upperCaseElementNames() {
    AppFlag().ElementType = true;
    Type("<ta");
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<TABLE>"));
    QCOMPARE(QString::fromStdString(ctl_->CurrentTagName()), QStringLiteral("TABLE"));
    Type(" ");
    QVERIFY(ctl_->PopupOpen());
    QVERIFY(Captions().contains(QStringLiteral("border")));
    // Attribute names keep their case unless AttrType asks.
    Type("b");
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<TABLE border=\"\">"));
  }

  void upperCaseAttributeNames() {
    AppFlag().AttrType = true;
    Type("<a hr=");
    QCOMPARE(Text(), QStringLiteral("<a HR=\"\">"));
    QCOMPARE(Caret(), 7);
  }

  // Leaving the pop-up any other way than Escape commits what was typed.
  void closingCommits_data() {
    QTest::addColumn<int>("how");  // 1 click in the editor, 2 hidden
    QTest::newRow("click") << 1;
    QTest::newRow("hidden") << 2;
  }
  void closingCommits() {
    QFETCH(int, how);
    AppFlag().ElementType = true;
    Type("<ta");
    if (how == 1) {
      // Through the window system, as a real click outside the pop-up comes.
      const QPoint inWindow = editor_->viewport()->mapTo(window_.get(), QPoint(300, 200));
      QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, inWindow);
    }
    if (how == 2) Wnd()->hide();
    QVERIFY(!ctl_->PopupOpen());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Text(), QStringLiteral("<TA>"));
    // A second close finds nothing left to insert.
    Wnd()->hide();
    QCOMPARE(Text(), QStringLiteral("<TA>"));
  }

  // Enter takes the row the typed text begins; with no such row it puts in
  // what was typed, never another name. Escape closes and puts in nothing.
  // The shipped list with the default filter.
  void enterAndEscapeInTheList_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("last");  // the key that ends: Return or Escape
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("caret");
    QTest::newRow("prefix") << "<ta" << int(Qt::Key_Return) << "<table>" << 6;
    QTest::newRow("ruby") << "<ruby" << int(Qt::Key_Return) << "<ruby>" << 5;
    QTest::newRow("abbr") << "<abbr" << int(Qt::Key_Return) << "<abbr>" << 5;
    QTest::newRow("no row") << "<zzz" << int(Qt::Key_Return) << "<zzz>" << 4;
    QTest::newRow("typed past a row") << "<tablex" << int(Qt::Key_Return) << "<tablex>" << 7;
    QTest::newRow("custom element") << "<my-card" << int(Qt::Key_Return) << "<my-card>" << 8;
    QTest::newRow("attribute prefix")
        << "<table b" << int(Qt::Key_Return) << "<table border=\"\">" << 15;
    QTest::newRow("attribute no row")
        << "<div data-x" << int(Qt::Key_Return) << "<div data-x>" << 11;
    QTest::newRow("escape element") << "<ta" << int(Qt::Key_Escape) << "<>" << 1;
    QTest::newRow("escape attribute") << "<p cl" << int(Qt::Key_Escape) << "<p >" << 3;
  }
  void enterAndEscapeInTheList() {
    QFETCH(QString, keys);
    QFETCH(int, last);
    QFETCH(QString, want);
    QFETCH(int, caret);
    Type(keys);
    QVERIFY(ctl_->PopupOpen());
    Key(Qt::Key(last));
    QVERIFY(!ctl_->PopupOpen());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Text(), want);
    QCOMPARE(Caret(), caret);
    // The editor has the keys again.
    Type("x");
    QCOMPARE(Text(), want.left(caret) + QStringLiteral("x") + want.mid(caret));
  }

  // In a page, the content of script and style elements and comments is
  // not markup: typed there, "<", "=", ">" and Enter are plain keys, as in
  // a .js or .css file. Around them the aids work as before.
  void noAidsInScriptStyleAndComments_data() {
    QTest::addColumn<QString>("page");  // "|" marks the caret
    QTest::addColumn<QString>("keys");  // "\r" is Enter
    QTest::addColumn<QString>("want");
    QTest::addColumn<bool>("popup");  // the list is open at the end
    QTest::newRow("script") << "<script>|</script>"
                            << "if (a < b) x = 1;"
                            << "<script>if (a < b) x = 1;</script>" << false;
    QTest::newRow("script keeps indentation off")
        << "<script>\r\n    |\r\n</script>"
        << "f(a<b);\rg();"
        << "<script>\r\n    f(a<b);\r\ng();\r\n</script>" << false;
    QTest::newRow("script with attributes")
        << "<SCRIPT type=\"module\">\r\nlet s = \"</div>\";|\r\n</SCRIPT>"
        << " if (a<b)"
        << "<SCRIPT type=\"module\">\r\nlet s = \"</div>\"; if (a<b)\r\n</SCRIPT>" << false;
    QTest::newRow("style") << "<style>\r\n  |</style>"
                           << "a > b {\rx"
                           << "<style>\r\n  a > b {\r\nx</style>" << false;
    QTest::newRow("comment") << "<!-- | -->"
                             << "a<b c=d"
                             << "<!-- a<b c=d -->" << false;
    QTest::newRow("old script comment")
        << "<script><!--\r\nvar a;\r\n//-->\r\n|</script>"
        << "a<b"
        << "<script><!--\r\nvar a;\r\n//-->\r\na<b</script>" << false;
    QTest::newRow("after the script") << "<script>x</script>|"
                                      << "<"
                                      << "<script>x</script><>" << true;
    QTest::newRow("after a comment") << "<!-- x -->|"
                                     << "<"
                                     << "<!-- x --><>" << true;
    QTest::newRow("script start tag") << "<script|>"
                                      << " "
                                      << "<script >" << true;
    QTest::newRow("scripts is another name") << "<scripts>|"
                                             << "<"
                                             << "<scripts><>" << true;
  }
  void noAidsInScriptStyleAndComments() {
    QFETCH(QString, page);
    QFETCH(QString, keys);
    QFETCH(QString, want);
    QFETCH(bool, popup);
    AppFlag().AutoIndent = true;
    const qsizetype at = page.indexOf(u'|');
    editor_->SetText(QString(page).remove(at, 1).toStdString());
    editor_->SetSelStart(int(at));
    for (QChar c : keys) {
      if (c == u'\r')
        Key(Qt::Key_Return);
      else
        Type(QString(c));
    }
    QCOMPARE(Text(), want);
    QCOMPARE(ctl_->PopupOpen(), popup);
  }

  // In a large page, whether "<" at its end is in a script follows every
  // kind of edit far before it: replaced text, a coloured insertion, undo,
  // a replace over the page, a new text. Each answer is the one read back
  // over the whole text.
  void aidsFollowEditsFarBeforeTheCaretInALargePage() {
    std::string page = "<p>";
    while (page.size() < 200000)
      page += "<li>\x93\xfa\x96\x7b <a href=\"x.html\">link</a> a > b</li><!-- n -->\r\n";
    // "<" typed at the end: the aid (its ">" and the list) or not, as the
    // whole text says; the key is then taken back.
    int markup = 0, raw = 0;
    auto checkEnd = [&](const char* what) {
      const std::string before = editor_->Text();
      const bool want = tags::RawContextAt(before, 0, before.size()) == tags::TRawContext::Markup;
      (want ? markup : raw)++;
      editor_->SetSelStart(int(before.size()));
      Type("<");
      const bool aid = ctl_->PopupOpen();
      if (aid) Key(Qt::Key_Escape);
      const std::string typed = editor_->Text().substr(before.size());
      editor_->Select(int(before.size()), int(typed.size()));
      editor_->SetSelText("");
      QVERIFY2(aid == want && typed == (want ? "<>" : "<"), what);
      QVERIFY2(editor_->Text() == before, what);
    };
    auto replace = [this](int at, int length, const std::string& text) {
      editor_->Select(at, length);
      editor_->SetSelText(text);
    };
    editor_->SetText(page);
    editor_->ResetUndo();
    checkEnd("loaded");
    replace(3, 0, "<script>");
    checkEnd("script");
    replace(4, 6, "strong");
    checkEnd("strong");
    replace(4, 6, "style");
    checkEnd("style");
    replace(2, 0, "<!--");
    checkEnd("a comment before the style");
    editor_->InsertColored("<!--", {}, {});  // at the caret: the end
    checkEnd("an open comment at the end");
    editor_->ReplaceRanges({{0, 0, "<SCRIPT>"}, {100, 3, ""}, {int(page.size()) - 50, 0, "-->"}});
    checkEnd("replaced over the page");
    while (editor_->CanUndo()) editor_->Undo();
    QVERIFY(editor_->Text() == page);
    checkEnd("all undone");
    editor_->SetText("<style>" + page);
    checkEnd("another text");
    editor_->SetText(page);
    checkEnd("the first text again");
    QVERIFY(markup >= 3 && raw >= 3);
  }

  // Japanese text arrives committed by the input method: it takes the
  // colour of its place as typed text does (text after a tag, the
  // attribute colour after a space in a tag), and "=" committed in a tag
  // gets the same help as typed.
  void inputMethodCommitsRunTheAids_data() {
    QTest::addColumn<QString>("page");  // "|" marks the caret
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("probe");  // a byte of the committed text
    QTest::addColumn<QString>("role");
    // The expected text as the editor's bytes: 日 93 FA, 本 96 7B.
    const QString nihon = QString::fromLatin1("\x93\xfa\x96\x7b");
    QTest::newRow("after a tag") << "<br>|" << QString::fromUtf8("日本")
                                 << QStringLiteral("<br>") + nihon << 6 << "T";
    QTest::newRow("after a tag, first")
        << "<br>|" << QString::fromUtf8("日本") << QStringLiteral("<br>") + nihon << 4 << "T";
    QTest::newRow("attribute") << "<a |>" << QString::fromUtf8("日")
                               << QStringLiteral("<a ") + nihon.left(2) + QStringLiteral(">") << 3
                               << "A";
    QTest::newRow("equals") << "<a href|>" << QStringLiteral("=x") << "<a href=x>" << 8 << "S";
    QTest::newRow("equals itself") << "<a href|>" << QStringLiteral("=") << "<a href=>" << 7 << "E";
  }
  void inputMethodCommitsRunTheAids() {
    QFETCH(QString, page);
    QFETCH(QString, commit);
    QFETCH(QString, want);
    QFETCH(int, probe);
    QFETCH(QString, role);
    const qsizetype at = page.indexOf(u'|');
    const std::string text = QString(page).remove(at, 1).toStdString();
    editor_->SetText(text);
    // The page's markup in the element colour, as the colourer leaves it,
    // so that anything not set by the aids would show it.
    editor_->ApplyFormatRuns({{0, int(text.size()), Q(AppFlag().ElementColor), false}});
    editor_->SetSelStart(int(at));
    QInputMethodEvent composing(QString::fromUtf8("にほん"), {});
    QApplication::sendEvent(editor_, &composing);
    QInputMethodEvent done;
    done.setCommitString(commit);
    QApplication::sendEvent(editor_, &done);
    QCOMPARE(Text(), want);
    QCOMPARE(FormatAt(probe).foreground().color(), RoleColor(role.at(0).toLatin1()));
    // The same as typed: "ab" at the same place takes the same colour.
    if (commit.at(0).unicode() > 0x7F) {
      editor_->SetText(text);
      editor_->ApplyFormatRuns({{0, int(text.size()), Q(AppFlag().ElementColor), false}});
      editor_->SetSelStart(int(at));
      AppFlag().TagPaster = false;
      Type("ab");
      QCOMPARE(FormatAt(int(at)).foreground().color(), RoleColor(role.at(0).toLatin1()));
    }
  }

  void mouseDownResetsMode() {
    Type("<p ");
    QCOMPARE(ctl_->TagInputMode, tags::TTagInputMode::AttributeList);
    Key(Qt::Key_Escape);
    QTest::mouseClick(editor_->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(ctl_->TagInputMode, tags::TTagInputMode::ElementList);
  }

  void slashAndBang_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("want");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("roles");
    QTest::newRow("xhtml empty element") << "<br/"
                                         << "<br />" << 5 << "TEEAAT";
    QTest::newRow("slash attribute") << "<br /\r"
                                     << "<br />" << 5 << "TEETAT";
    QTest::newRow("equals in attribute list") << "<a hr="
                                              << "<a hr=\"\">" << 7 << "TETAAESST";
    QTest::newRow("comment") << "<!"
                             << "<!>" << 2 << "TCT";
    QTest::newRow("doctype") << "<!D"
                             << "<!D>" << 3 << "TDDD";
  }
  void slashAndBang() {
    QFETCH(QString, keys);
    QFETCH(QString, want);
    QFETCH(int, caret);
    QFETCH(QString, roles);
    for (QChar c : keys) {
      if (c == u'\r')
        Key(Qt::Key_Return);
      else
        Type(QString(c));
    }
    QCOMPARE(Text(), want);
    QCOMPARE(Caret(), caret);
    QVERIFY(!ctl_->PopupOpen());
    CheckColours(roles.toLatin1().constData());
  }

  // A space inside a document type declaration opens no list.
  void doctypeLine() {
    Type("<!DOCTYPE");
    QCOMPARE(Text(), QStringLiteral("<!DOCTYPE>"));
    Type(" h");
    QVERIFY(!ctl_->PopupOpen());
    QCOMPARE(Text(), QStringLiteral("<!DOCTYPE h>"));
  }

  // The declaration's list offers whole public identifiers: choosing one
  // inserts it without "=".
  void doctypeList() {
    Type("<");
    const int row = RowOf(QStringLiteral("!doctype"));
    QVERIFY(row >= 0);
    Wnd()->SelectRow(row);
    Wnd()->TagListViewClick();
    Type(" ");
    QCOMPARE(Text(), QStringLiteral("<!doctype >"));
    QCOMPARE(ctl_->TagInputMode, tags::TTagInputMode::AttributeList);
    const QString strict = QStringLiteral(
        "HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"");
    const int dtd = RowOf(strict);
    QVERIFY(dtd >= 0);
    Wnd()->SelectRow(dtd);
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("<!doctype ") + strict + QStringLiteral(">"));
  }

  // A clicked row stays chosen even when an earlier row begins with its
  // name ("base" before "b").
  void clickedRowIsInserted() {
    Type("<");
    const int b = RowOf(QStringLiteral("b"));
    QVERIFY(b > RowOf(QStringLiteral("base")));
    QTreeView* list = Wnd()->TagListView;
    const QModelIndex index = list->model()->index(b, 0);
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(Wnd()->TagInput->text(), QStringLiteral("b"));
    QCOMPARE(SelectedCaption(), QStringLiteral("b"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!ctl_->PopupOpen());
    QCOMPARE(Text(), QStringLiteral("<b>"));
  }

  void doubleClickChooses() {
    Type("<a ");
    const int row = RowOf(QStringLiteral("href"));
    QVERIFY(row >= 0);
    Wnd()->SelectRow(row);
    Wnd()->TagListViewDblClick();
    QCOMPARE(Text(), QStringLiteral("<a href=\"\">"));
    QCOMPARE(Caret(), 9);
  }

  void enterKeepsIndentAndBreaks_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("autoIndent");
    QTest::addColumn<bool>("easyBR");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("want");
    QTest::newRow("indent") << "    <li>item" << false << true << true << ""
                            << "    <li>item\r\n    ";
    QTest::newRow("tab not repeated") << "\t<li>item" << false << true << true << ""
                                      << "\t<li>item\r\n";
    QTest::newRow("no indent") << "  x" << false << false << true << ""
                               << "  x\r\n";
    QTest::newRow("br") << "  x" << true << true << true << "HTML 4.01"
                        << "  x<br>\r\n  ";
    QTest::newRow("xhtml br") << "x" << true << true << true << "XHTML 1.0 Strict"
                              << "x<br />\r\n";
    QTest::newRow("easyBR off") << "x" << true << true << false << ""
                                << "x\r\n";
  }
  void enterKeepsIndentAndBreaks() {
    QFETCH(QString, line);
    QFETCH(bool, shift);
    QFETCH(bool, autoIndent);
    QFETCH(bool, easyBR);
    QFETCH(QString, panel);
    QFETCH(QString, want);
    AppFlag().AutoIndent = autoIndent;
    AppFlag().EasyBR = easyBR;
    doctype_ = panel;
    editor_->SetText(line.toStdString());
    editor_->SetSelStart(editor_->TextLength());
    Key(Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(Text(), want);
    QCOMPARE(Caret(), int(want.size()));
    if (shift && easyBR) {
      const int br = int(want.indexOf(QLatin1String("br")));
      QCOMPARE(FormatAt(br).foreground().color(), Q(AppFlag().ElementColor));
    }
  }

  // Shift+Enter where the aids leave Enter alone is a plain line break.
  void shiftEnterWithoutAids_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("simple");
    QTest::newRow("css") << "/w/style.css" << false;
    QTest::newRow("js") << "/w/app.js" << false;
    QTest::newRow("simple mode") << "/w/page.html" << true;
  }
  void shiftEnterWithoutAids() {
    QFETCH(QString, name);
    QFETCH(bool, simple);
    fileName_ = name;
    AppFlag().SimpleMode = simple;
    Type("a{");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    Type("b");
    QCOMPARE(Text(), QStringLiteral("a{\r\nb"));
    QCOMPARE(editor_->LineCount(), 2);
    QCOMPARE(editor_->LineFromChar(Caret()), 1);
  }

  void oneUndoStepPerEnter() {
    editor_->ResetUndo();
    Type("a");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    Key(Qt::Key_Return);
    QCOMPARE(Text(), QStringLiteral("a<br>\r\n\r\n"));
    editor_->Undo();
    QCOMPARE(Text(), QStringLiteral("a<br>\r\n"));
    editor_->Undo();
    QCOMPARE(Text(), QStringLiteral("a"));
  }

  // The line-break tag, the break and the indentation of one Enter are one
  // undo step, and the indentation continues the line's.
  void oneUndoStepPerIndentedEnter() {
    AppFlag().AutoIndent = true;
    AppFlag().EasyBR = true;
    editor_->SetText("  x");
    editor_->SetSelStart(editor_->TextLength());
    editor_->ResetUndo();
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Text(), QStringLiteral("  x<br>\r\n  "));
    QCOMPARE(Caret(), 11);
    editor_->Undo();
    QCOMPARE(Text(), QStringLiteral("  x"));
    QVERIFY(!editor_->CanUndo());
  }

  void restrictionFilter_data() {
    QTest::addColumn<QString>("ie");
    QTest::addColumn<bool>("ieOnly");
    QTest::addColumn<QString>("tag");  // empty: the element list
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Today's HTML is always offered (ruby, abbr); what only one old
    // browser family had is hidden by default.
    QTest::newRow("defaults hide IE-only")
        << "-" << false << "" << QStringList{"table", "article", "ruby", "rt", "rp", "abbr"}
        << QStringList{"xml", "bgsound"};
    QTest::newRow("IE-only shown")
        << "-" << true << "" << QStringList{"table", "ruby", "xml", "bgsound"} << QStringList{};
    QTest::newRow("default attributes")
        << "-" << false << "div" << QStringList{"contenteditable", "id"}
        << QStringList{"hidefocus"};
    QTest::newRow("ie4 elements") << "ie4" << true << "" << QStringList{"table"}
                                  << QStringList{"ruby", "article"};
    QTest::newRow("ie4 attributes") << "ie4" << false << "table" << QStringList{"border", "bgcolor"}
                                    << QStringList{"dir", "summary"};
    QTest::newRow("ie6 attributes")
        << "ie6" << false << "table" << QStringList{"dir", "summary"} << QStringList{};
  }
  void restrictionFilter() {
    QFETCH(QString, ie);
    QFETCH(bool, ieOnly);
    QFETCH(QString, tag);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    filter_.IEFilter = ie.toStdString();
    filter_.UseIEOnly = ieOnly;
    Type(tag.isEmpty() ? QStringLiteral("<") : QStringLiteral("<") + tag + QStringLiteral(" "));
    QVERIFY(ctl_->PopupOpen());
    const QStringList rows = Captions();
    for (const QString& p : present) QVERIFY2(rows.contains(p), qPrintable(p));
    for (const QString& a : absent) QVERIFY2(!rows.contains(a), qPrintable(a));
  }

  void rowDecorations() {
    Type("<");
    const int row = RowOf(QStringLiteral("table"));
    QVERIFY(row >= 0);
    const TTagInputWnd::TRow& r = Wnd()->Row(row);  // +table&e2N2i5$s*e*@
    QCOMPARE(r.Icon, 13);
    QCOMPARE(r.IEIcon, 0);
    QCOMPARE(r.NNIcon, 6);
    QCOMPARE(r.ImodeIcon, 20);
    QVERIFY(!r.Label.isEmpty());
    QCOMPARE(Wnd()->TagListView->columnWidth(0), 134);
    QCOMPARE(Wnd()->TagListView->columnWidth(4), 120);
    QVERIFY(!Wnd()->TagInput->testAttribute(Qt::WA_InputMethodEnabled));
  }

  // The pop-up opens just under the caret line.
  void placedUnderTheCaret() {
    editor_->SetText("\r\n\r\n   ");
    editor_->SetSelStart(editor_->TextLength());
    Type("<");
    const QRect caret = editor_->cursorRect();
    const QPoint below = editor_->viewport()->mapToGlobal(caret.bottomLeft());
    const QPoint at = Wnd()->mapToGlobal(QPoint(0, 0));
    QVERIFY(at.y() > below.y() - 1 && at.y() <= below.y() + 8);
    QVERIFY(at.x() >= below.x() && at.x() <= below.x() + 20);
    // A pop-up of the editor's window: what lets Wayland place it.
    QVERIFY(Wnd()->windowFlags().testFlag(Qt::Popup));
    QVERIFY(Wnd()->windowHandle());
    QCOMPARE(Wnd()->windowHandle()->transientParent(), window_->windowHandle());
  }
};

QTEST_MAIN(TagInputTest)
#include "TagInputTest.moc"
