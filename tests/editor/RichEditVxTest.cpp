// The editor control, driven with real key events where the behaviour is
// about keys. Shift_JIS bytes are written as escapes: this file is UTF-8.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <random>

#include "editor/RichEditVx.h"
#include "encoding/HeldChars.h"
#include "encoding/SjisCodec.h"

namespace QTest {
template <>
char* toString(const std::string& s) {
  return toPrettyCString(s.data(), qsizetype(s.size()));
}
}  // namespace QTest

namespace {

// 日 本 語 ア (its trail byte is 'A')
const std::string kNichi = "\x93\xfa";
const std::string kHon = "\x96\x7b";
const std::string kGo = "\x8c\xea";
const std::string kA = "\x83\x41";

// Byte position of widget character ch, computed the slow way.
int SlowCharToPos(const TRichEditVx& e, int ch) {
  return int(enc::EncodeSjis(QStringView(e.document()->toRawText()).left(ch)).size());
}

QColor ColorAt(const TRichEditVx& e, int ch) {
  return e.FormatAt(e.CharToPos(ch)).Color;
}

bool BoldAt(const TRichEditVx& e, int ch) {
  return e.FormatAt(e.CharToPos(ch)).Bold;
}

// Colour (0: none) and weight of one character.
using TLook = std::pair<QRgb, bool>;
TLook LookOf(const QColor& c, bool bold) {
  return {c.isValid() ? c.rgb() : 0, bold};
}

// Every character's look as the editor gives it, line breaks included.
std::vector<TLook> LooksOf(const TRichEditVx& e) {
  std::vector<TLook> out;
  const int chars = e.document()->characterCount() - 1;
  for (int ch = 0; ch < chars; ++ch) {
    const TFormatRun r = e.FormatAt(e.CharToPos(ch));
    out.push_back(LookOf(r.Color, r.Bold));
  }
  return out;
}

// Text and, per character, colour and weight.
struct State {
  QString text;
  std::vector<TLook> formats;
  bool operator==(const State&) const = default;
};

State StateOf(const TRichEditVx& e) {
  return {e.document()->toRawText(), LooksOf(e)};
}

// The way formats were kept before they moved beside the text: in the
// document's own character formats, each run merged in turn over the
// characters its bytes touch. The reference every storage change is held
// to.
struct TDocumentFormats {
  QTextDocument doc;
  explicit TDocumentFormats(const std::string& sjis, const enc::HeldChars* held = nullptr) {
    doc.setPlainText(enc::DecodeSjis(sjis, held));
  }
  void Merge(const TRichEditVx& positions, const std::vector<TFormatRun>& runs) {
    for (const TFormatRun& r : runs) {
      if (r.Length <= 0) continue;
      QTextCursor c(&doc);
      c.setPosition(positions.PosToChar(r.Start));
      c.setPosition(positions.PosToChar(int(std::min<int64_t>(int64_t(r.Start) + r.Length, positions.TextLength()))),
                    QTextCursor::KeepAnchor);
      if (!c.hasSelection()) continue;
      QTextCharFormat f;
      if (r.Color.isValid()) f.setForeground(r.Color);
      f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
      c.mergeCharFormat(f);
    }
  }
  // Every character's look, line breaks included (a break's format is the
  // one the block after it reports).
  std::vector<TLook> Looks() const {
    std::vector<TLook> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        const TLook look = LookOf(
            f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
            f.fontWeight() >= QFont::Bold);
        out.insert(out.end(), size_t(it.fragment().length()), look);
      }
      if (b.next().isValid()) {
        const QTextCharFormat f = b.next().charFormat();
        out.push_back(LookOf(
            f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
            f.fontWeight() >= QFont::Bold));
      }
    }
    return out;
  }
};

}  // namespace

class RichEditVxTest : public QObject {
  Q_OBJECT

 private slots:
  void positionsWithDoubleByteAndCrLf();
  void positionsStayRightThroughEdits();
  void positionsOnLongLines();
  void selectionProperties();
  void invalidBytesSurvive();
  void undoTypedStepsAndRedo();
  void deletingKeysAreTheirOwnStep_data();
  void deletingKeysAreTheirOwnStep();
  void changeAfterUndoDropsRedo();
  void changeWithoutKindAfterUndoIsKept();
  void ringKeepsFifteen();
  void restoreRaisesOneChange();
  void formatsSurviveUndo();
  void undoOfAnyChangeBringsColoursBack_data();
  void undoOfAnyChangeBringsColoursBack();
  void formatRunsEqualMergingEachRun();
  void restoresMatchSnapshots();
  void selFormatColoursInsertion();
  void documentEditorLeavesCtrlKeysToWindow();
  void otherInstancesKeepOwnCopyAndSelectAll();
  void keyPressedCanConsume();
  void mousePressRecordsKind();
  void compositionStartRecordsKind();
  void committedTextPassesKeyHandlers();
  void compositionAloneIsNoChange();
  void shiftEnterIsALineBreak();
  void unrepresentableInputBecomesQuestionMark();
  void heldCharactersAreTypedShownAndCopied();
  void pasteBetweenControlsKeepsColours();
  void findForward_data();
  void findForward();
  void findLastOfComments();
  void wrapVerticalAndBar();
  void topIndexScrolls();
};

void RichEditVxTest::positionsWithDoubleByteAndCrLf() {
  TRichEditVx e;
  // line 0: "ab日本"  (6 bytes)  line 1: "c語" (3)  line 2: "" (0)
  const std::string text = "ab" + kNichi + kHon + "\r\nc" + kGo + "\r\n";
  e.SetText(text);
  QCOMPARE(e.Text(), text);
  QCOMPARE(e.TextLength(), int(text.size()));
  QCOMPARE(e.LineCount(), 3);
  QCOMPARE(e.LineIndex(0), 0);
  QCOMPARE(e.LineIndex(1), 8);
  QCOMPARE(e.LineIndex(2), 13);
  QCOMPARE(e.LineIndex(3), -1);
  QCOMPARE(e.LineLength(0), 6);
  QCOMPARE(e.LineLength(1), 3);
  QCOMPARE(e.LineText(1), "c" + kGo);

  struct Case {
    int pos, ch, line;
  };
  // ch is the widget position the byte position maps to.
  const Case cases[] = {
      {0, 0, 0},  {2, 2, 0},  {3, 2, 0},   // inside 日 -> its start
      {4, 3, 0},  {6, 4, 0},  {7, 4, 0},   // between CR and LF -> end of line
      {8, 5, 1},  {9, 6, 1},  {11, 7, 1},  // end of line 1
      {13, 8, 2}, {99, 8, 2},              // past the end is clamped
  };
  for (const Case& c : cases) {
    QCOMPARE(e.PosToChar(c.pos), c.ch);
    QCOMPARE(e.LineFromChar(c.pos), c.line);
  }
  for (int ch = 0; ch <= 8; ++ch) QCOMPARE(e.CharToPos(ch), SlowCharToPos(e, ch));

  e.SetSelStart(9);  // after "c"
  QCOMPARE(e.SelStart(), 9);
  QCOMPARE(e.SelY(), 1);
  QCOMPARE(e.SelLineIndex(), 8);
  QCOMPARE(e.SelNextLineIndex(), 13);
  QCOMPARE(e.SelX(), 1);
  e.SetSelStart(13);
  QCOMPARE(e.SelY(), 2);
  QCOMPARE(e.SelNextLineIndex(), -1);
  QCOMPARE(e.SelX(), 0);
}

// The line table is kept up to date change by change; compare it with a
// slow recount after every edit of a fixed pseudo-random sequence.
void RichEditVxTest::positionsStayRightThroughEdits() {
  TRichEditVx e;
  e.SetText("abc\r\n" + kNichi + "x\r\n\r\nlast" + kHon);
  std::mt19937 rng(7);
  const std::string pieces[] = {"q", kGo, "\r\n", "a\r\n" + kA + "\r\nz", "", kNichi + kHon};
  for (int step = 0; step < 60; ++step) {
    const int len = e.TextLength();
    const int a = int(rng() % unsigned(len + 1));
    const int n = int(rng() % 6);
    e.Select(a, std::min(n, len - a));
    e.SetSelText(pieces[rng() % std::size(pieces)]);
    const std::string t = e.Text();
    QCOMPARE(e.TextLength(), int(t.size()));
    QCOMPARE(e.LineCount(), e.document()->blockCount());
    const int chars = e.document()->characterCount() - 1;
    for (int ch = 0; ch <= chars; ++ch) {
      const int pos = SlowCharToPos(e, ch);
      QCOMPARE(e.CharToPos(ch), pos);
      QCOMPARE(e.PosToChar(pos), ch);
    }
    for (int line = 0; line < e.LineCount(); ++line)
      QCOMPARE(e.LineIndex(line),
               SlowCharToPos(e, e.document()->findBlockByNumber(line).position()));
  }
}

// A minified page: one long line of mixed single- and double-byte text.
void RichEditVxTest::positionsOnLongLines() {
  std::string line;
  for (int i = 0; i < 3000; ++i) line += (i % 3 == 0) ? kNichi : std::string("a");
  TRichEditVx e;
  e.SetText("head\r\n" + line + "\r\ntail");
  const int chars = e.document()->characterCount() - 1;
  auto check = [&] {
    for (int ch = 0; ch <= chars; ch += 7) {
      const int pos = SlowCharToPos(e, ch);
      QCOMPARE(e.CharToPos(ch), pos);
      QCOMPARE(e.PosToChar(pos), ch);
    }
  };
  check();
  e.SetSelStart(6 + 3000);  // in the middle of the long line
  e.SetSelText(kGo + kGo + "bb");
  check();
  e.SetSelStart(6);
  QTest::keyClick(&e, Qt::Key_Delete);  // first character of the line goes
  check();
  QCOMPARE(e.TextLength(), int(e.Text().size()));
}

void RichEditVxTest::selectionProperties() {
  TRichEditVx e;
  e.SetText("ab" + kNichi + "\r\n" + kHon + "c\r\nd");
  e.Select(1, 8);  // "b日\r\n本c"
  QCOMPARE(e.SelStart(), 1);
  QCOMPARE(e.SelLength(), 8);
  QCOMPARE(e.SelText(), "b" + kNichi + "\r\n" + kHon + "c");
  QCOMPARE(e.SelTextDelCRLF(), "b" + kNichi + kHon + "c");
  QCOMPARE(e.SelTextCount(), 6);
  QCOMPARE(e.SelTextWideCount(), 4);
  e.SetSelText("Z");
  QCOMPARE(e.Text(), "aZ\r\nd");
  QCOMPARE(e.SelStart(), 2);
  QCOMPARE(e.SelLength(), 0);
  e.SetSelStart(0);
  e.SetSelLength(2);
  QCOMPARE(e.SelText(), "aZ");
  e.SelectAllText();
  QCOMPARE(e.SelLength(), e.TextLength());
  e.Clear();
  QCOMPARE(e.TextLength(), 0);
  QCOMPARE(e.Text(), std::string());
}

void RichEditVxTest::invalidBytesSurvive() {
  TRichEditVx e;
  const std::string bytes(
      "\x81\x20"
      "a\xff\r x\n\x80\xa0\xfd\x00z\r\n\x82",
      16);
  e.SetText(bytes);
  QCOMPARE(e.Text(), bytes);
  QCOMPARE(e.TextLength(), int(bytes.size()));
  QCOMPARE(e.LineCount(), 2);
  e.Select(2, 3);
  QCOMPARE(e.SelText(), std::string("a\xff\r", 3));
}

void RichEditVxTest::undoTypedStepsAndRedo() {
  TRichEditVx e;
  e.SetText("xyz");
  e.ResetUndo();
  QVERIFY(!e.CanUndo());
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "abc");
  QTest::keyClick(&e, Qt::Key_Return);
  QTest::keyClicks(&e, "d");
  QCOMPARE(e.Text(), "xyzabc\r\nd");
  const char* back[] = {"xyzabc\r\n", "xyzabc", "xyz"};
  for (const char* want : back) {
    QVERIFY(e.CanUndo());
    e.Undo();
    QCOMPARE(e.Text(), std::string(want));
  }
  QVERIFY(!e.CanUndo());
  e.Undo();  // disabled: nothing happens
  QCOMPARE(e.Text(), "xyz");
  const char* forward[] = {"xyzabc", "xyzabc\r\n", "xyzabc\r\nd"};
  for (const char* want : forward) {
    QVERIFY(e.CanRedo());
    e.Redo();
    QCOMPARE(e.Text(), std::string(want));
  }
  QVERIFY(!e.CanRedo());
}

// Backspace and Delete make an undo step of their own: typing before them
// and after them are other steps. Keys: '\b' Backspace, '\x7f' Delete,
// anything else typed. "undos": the text after each undo, down to the start.
void RichEditVxTest::deletingKeysAreTheirOwnStep_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QStringList>("undos");
  QTest::newRow("typing, backspace") << "" << 0 << "abc\b\b"
                                     << "a" << QStringList{"abc", ""};
  QTest::newRow("typing, delete") << "xyz" << 0 << "ab\x7f\x7f"
                                  << "abz" << QStringList{"abxyz", "xyz"};
  QTest::newRow("backspace, typing") << "xyz" << 3 << "\b\bab"
                                     << "xab" << QStringList{"x", "xyz"};
  QTest::newRow("delete, typing") << "xyz" << 0 << "\x7f\x7f" "ab"
                                  << "abz" << QStringList{"z", "xyz"};
  QTest::newRow("typing, backspace, typing")
      << "" << 0 << "abc\b\bde"
      << "ade" << QStringList{"a", "abc", ""};
  QTest::newRow("backspace and delete together") << "wxyz" << 2 << "\b\x7f"
                                                 << "wz" << QStringList{"wxyz"};
}

void RichEditVxTest::deletingKeysAreTheirOwnStep() {
  QFETCH(QString, start);
  QFETCH(int, caret);
  QFETCH(QString, keys);
  QFETCH(QString, result);
  QFETCH(QStringList, undos);
  TRichEditVx e;
  e.SetText(start.toStdString());
  e.SetSelStart(caret);
  e.ResetUndo();
  for (QChar c : keys) {
    if (c == u'\b')
      QTest::keyClick(&e, Qt::Key_Backspace);
    else if (c == u'\x7f')
      QTest::keyClick(&e, Qt::Key_Delete);
    else
      QTest::keyClick(&e, c.toLatin1());
  }
  QCOMPARE(e.Text(), result.toStdString());
  for (const QString& want : undos) {
    QVERIFY(e.CanUndo());
    e.Undo();
    QCOMPARE(e.Text(), want.toStdString());
  }
  QVERIFY(!e.CanUndo());
}

void RichEditVxTest::changeAfterUndoDropsRedo() {
  TRichEditVx e;
  e.SetText("xyz");
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "abc");
  QTest::keyClick(&e, Qt::Key_Return);
  QTest::keyClicks(&e, "d");
  e.Undo();
  e.Undo();
  QCOMPARE(e.Text(), "xyzabc");
  QVERIFY(e.CanRedo());
  QTest::keyClick(&e, Qt::Key_End);
  QVERIFY(e.CanRedo());  // a caret move alone keeps them
  QTest::keyClicks(&e, "q");
  // The first change already drops the redo steps: a redo would throw the
  // "q" away.
  QVERIFY(!e.CanRedo());
  QCOMPARE(e.UndoLast(), e.UndoCurrent());
  e.Redo();
  QCOMPARE(e.Text(), "xyzabcq");
  e.Undo();
  QCOMPARE(e.Text(), "xyzabc");
  e.Redo();
  QCOMPARE(e.Text(), "xyzabcq");
}

void RichEditVxTest::changeWithoutKindAfterUndoIsKept() {
  TRichEditVx e;
  e.SetText("one");
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "two");
  e.Undo();
  QCOMPARE(e.Text(), "one");
  // A command inserting text without recording a kind.
  e.SetSelStart(0);
  e.SetSelText("<b>");
  QVERIFY(!e.CanRedo());
  e.Undo();
  QCOMPARE(e.Text(), "one");
  e.Redo();
  QCOMPARE(e.Text(), "<b>one");
}

void RichEditVxTest::ringKeepsFifteen() {
  TRichEditVx e;
  e.SetText("");
  e.ResetUndo();
  std::string typed;
  for (int i = 0; i < 20; ++i) {
    const char ch = char('a' + i);
    QTest::keyClick(&e, ch);
    QTest::keyClick(&e, Qt::Key_End);  // each caret move ends an edit: one snapshot
    typed += ch;
  }
  QCOMPARE(e.Text(), typed);
  QCOMPARE(e.UndoCurrent(), 20 % 15);
  QCOMPARE(e.UndoFirst(), 6);
  int undos = 0;
  while (e.CanUndo()) {
    e.Undo();
    ++undos;
  }
  QCOMPARE(undos, 14);
  QCOMPARE(e.Text(), typed.substr(0, 6));  // the oldest kept snapshot
  QCOMPARE(e.UndoCurrent(), e.UndoFirst());
  int redos = 0;
  while (e.CanRedo()) {
    e.Redo();
    ++redos;
  }
  QCOMPARE(redos, 14);
  QCOMPARE(e.Text(), typed);
}

void RichEditVxTest::restoreRaisesOneChange() {
  TRichEditVx e;
  e.SetText("saved");
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "!");
  QSignalSpy changes(&e, &QPlainTextEdit::textChanged);
  e.Undo();  // back to the saved text, still one change notification
  QCOMPARE(e.Text(), "saved");
  QCOMPARE(changes.count(), 1);
  e.Redo();
  QCOMPARE(changes.count(), 2);
}

void RichEditVxTest::formatsSurviveUndo() {
  TRichEditVx e;
  e.SetText("<p>" + kNichi + "</p>\r\ntext");
  e.ApplyFormatRuns({{0, 3, QColor(Qt::red), false},
                     {3, 2, QColor(Qt::blue), true},
                     {5, 4, QColor(Qt::red), false}});
  QCOMPARE(e.Text(), "<p>" + kNichi + "</p>\r\ntext");
  QCOMPARE(ColorAt(e, 0), QColor(Qt::red));
  QCOMPARE(ColorAt(e, 3), QColor(Qt::blue));
  QVERIFY(BoldAt(e, 3));
  QCOMPARE(ColorAt(e, 4), QColor(Qt::red));
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(&e, Qt::Key_Delete);  // nothing to delete at the end
  e.SelectAllText();
  QTest::keyClicks(&e, "plain");
  QCOMPARE(e.Text(), "plain");
  e.Undo();
  QCOMPARE(e.Text(), "<p>" + kNichi + "</p>\r\ntext");
  QCOMPARE(ColorAt(e, 0), QColor(Qt::red));
  QCOMPARE(ColorAt(e, 3), QColor(Qt::blue));
  QVERIFY(BoldAt(e, 3));
  QVERIFY(!BoldAt(e, 5));
  QCOMPARE(ColorAt(e, 7), QColor(Qt::red));
}

// Undo gives back every character's colour and weight, however much of the
// text the change replaced: a few characters, or the whole page (well past
// the size at which the whole text is reloaded rather than patched).
void RichEditVxTest::undoOfAnyChangeBringsColoursBack_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("from");   // the replaced range, in editor positions;
  QTest::addColumn<int>("count");  // -1: to the end
  QTest::addColumn<QString>("replacement");
  QTest::newRow("small page, a few characters") << 3 << 4 << 3 << "x";
  QTest::newRow("large page, a few characters") << 400 << 1000 << 5 << "xy";
  QTest::newRow("large page, all replaced") << 400 << 0 << -1 << "plain";
  QTest::newRow("large page, all deleted") << 400 << 0 << -1 << "";
  QTest::newRow("large page, all but the start") << 400 << 20 << -1 << "new\r\ntext";
  QTest::newRow("large page, the middle by a long text") << 400 << 3000 << 6000
                                                         << QString(9000, u'z');
}

void RichEditVxTest::undoOfAnyChangeBringsColoursBack() {
  QFETCH(int, lines);
  QFETCH(int, from);
  QFETCH(int, count);
  QFETCH(QString, replacement);
  std::string page;
  for (int i = 0; i < lines; ++i)
    page += "<td class=\"c" + std::to_string(i) + "\">" + kNichi + kHon + "</td>\r\n";
  TRichEditVx e;
  e.SetText(page);
  // Colours and weights that change every few characters, as a page's do.
  std::vector<TFormatRun> runs;
  const QColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta};
  for (int p = 0, k = 0; p < int(page.size()); p += 3 + k % 5, ++k)
    runs.push_back({p, 2 + k % 4, colors[k % 4], k % 3 == 0});
  e.ApplyFormatRuns(runs);
  const State before = StateOf(e);
  e.ResetUndo();
  e.Select(from, count < 0 ? int(page.size()) - from : count);
  e.RecordUndo(5);
  e.SetSelText(replacement.toStdString());
  QVERIFY(e.Text() != page);
  e.Undo();
  QCOMPARE(e.Text(), page);
  QVERIFY(StateOf(e) == before);
  e.Redo();
  e.Undo();
  QVERIFY(StateOf(e) == before);
}

// Applying a list of runs gives every character, line breaks included,
// exactly the colour and weight that merging each run in turn into the
// document's own formats gives, over text with double-byte characters and
// empty lines, for lists in and out of order, overlapping, touching,
// without a colour, and applied again on top. Formats the document holds
// of its own are left alone.
// Every list of runs applied over `text` (and over earlier colourings of
// it) gives every character the look a document merging each run gives it.
static void FormatRunsOver(const std::string& text, const std::shared_ptr<enc::HeldChars>& held) {
  const int n = int(text.size());
  const QColor red(Qt::red), blue(Qt::blue), none;
  struct Case {
    const char* name;
    std::vector<TFormatRun> runs;
  };
  const std::vector<Case> cases = {
      {"whole text then tags",
       {{0, n, red, false}, {0, 3, blue, true}, {12, 9, blue, false}, {n - 3, 3, blue, true}}},
      {"touching runs alike", {{0, 2, blue, true}, {2, 5, blue, true}, {7, 6, blue, true}}},
      {"over line breaks", {{5, 12, red, true}, {17, 4, blue, false}}},
      {"inside a double-byte character", {{4, 1, red, false}, {6, 3, blue, true}}},
      {"no colour", {{0, n, none, true}, {3, 10, none, false}, {20, 5, red, false}}},
      {"colour after none", {{0, 10, none, true}, {2, 4, red, false}}},
      {"tags without colour over the whole text",
       {{0, n, red, false}, {2, 5, none, true}, {12, 4, none, false}}},
      {"overlapping and out of order",
       {{10, 8, red, false}, {2, 12, blue, true}, {0, 5, none, false}, {1, 30, red, true}}},
      {"empty and past the end",
       {{3, 0, red, true}, {n - 2, 50, blue, true}, {n + 5, 3, red, false}}},
  };
  for (const Case& k : cases) {
    for (int pass = 0; pass < 3; ++pass) {
      TRichEditVx e;
      if (held) e.SetHeldChars(held);
      e.SetText(text);
      TDocumentFormats ref(text, held.get());
      QCOMPARE(e.document()->toPlainText(), ref.doc.toPlainText());
      // Formats of its own in the widget's document: an italic stretch.
      QTextCursor c(e.document());
      c.setPosition(2);
      c.setPosition(15, QTextCursor::KeepAnchor);
      QTextCharFormat italic;
      italic.setFontItalic(true);
      c.mergeCharFormat(italic);
      // On later passes an earlier colouring underneath: another one, or
      // the same one with a few characters coloured since (colouring again).
      if (pass > 0) {
        const std::vector<TFormatRun> before = pass == 1 ? cases[0].runs : k.runs;
        const std::vector<TFormatRun> since = {{3, 3, blue, true}, {13, 2, none, false}};
        e.ApplyFormatRuns(before);
        ref.Merge(e, before);
        if (pass == 2) {
          e.ApplyFormatRuns(since);
          ref.Merge(e, since);
        }
      }
      e.ApplyFormatRuns(k.runs);
      ref.Merge(e, k.runs);
      QCOMPARE(e.Text(), text);
      const std::vector<TLook> got = LooksOf(e), want = ref.Looks();
      QCOMPARE(got.size(), want.size());
      for (size_t i = 0; i < got.size(); ++i)
        // The second half of a pair is not addressed by editor positions.
        if (got[i] != want[i] && !e.document()->characterAt(int(i)).isLowSurrogate())
          QFAIL(qPrintable(
              QStringLiteral("%1, pass %2: character %3 differs").arg(k.name).arg(pass).arg(i)));
      for (int ch = 0; ch < e.document()->characterCount() - 1; ++ch) {
        QTextCursor at(e.document());
        at.setPosition(ch + 1);
        QCOMPARE(at.charFormat().fontItalic(), ch >= 2 && ch < 15);
      }
    }
  }
}

void RichEditVxTest::formatRunsEqualMergingEachRun() {
  const QColor red(Qt::red), blue(Qt::blue), none;
  // The second text has characters whose bytes do not tell their widget
  // characters: a held character outside the BMP (two), a lead byte before
  // a byte that ends no character, a byte that is no character's.
  auto held = std::make_shared<enc::HeldChars>();
  const std::string emoji = enc::EncodeSjis(QStringLiteral("😀"), held.get());
  for (const bool odd : {false, true}) {
    const std::string text =
        odd ? "<p>" + kNichi + emoji + "\x81 " + kHon + "</p>\r\n\xFD<b>" + emoji + "</b>\r\n" +
                  kA + "\r\n<i>" + kGo + "</i>end"
            : "<p>" + kNichi + kHon + "</p>\r\n\r\n<a href=\"" + kGo + "\">x</a>\r\n" + kA +
                  "\r\n\r\nend";
    FormatRunsOver(text, odd ? held : nullptr);
  }
  // Random lists over a longer text, each applied over the last.
  std::string longText;
  for (int i = 0; i < 30; ++i)
    longText += (i % 4 ? "<td>" + kNichi + "ab</td>" : std::string()) + "\r\n";
  const int len = int(longText.size());
  TRichEditVx e;
  e.SetText(longText);
  TDocumentFormats ref(longText);
  std::mt19937 rng(5);
  const QColor colors[] = {red, blue, none};
  for (int round = 0; round < 20; ++round) {
    std::vector<TFormatRun> runs;
    if (round % 2) runs.push_back({0, len, red, false});
    const int count = int(rng() % 40);
    for (int i = 0; i < count; ++i)
      runs.push_back(
          {int(rng() % unsigned(len)), int(rng() % 12), colors[rng() % 3], bool(rng() % 2)});
    if (round % 3)
      std::sort(runs.begin() + (round % 2), runs.end(),
                [](auto& l, auto& r) { return l.Start < r.Start; });
    e.ApplyFormatRuns(runs);
    ref.Merge(e, runs);
    QVERIFY2(LooksOf(e) == ref.Looks(), qPrintable(QStringLiteral("round %1").arg(round)));
  }
}

// Each step edits the text and recolours parts of it, then a click ends the
// step; walking back and forth through the ring must give back exactly the
// state recorded at each step, however small or large the difference.
void RichEditVxTest::restoresMatchSnapshots() {
  TRichEditVx e;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "<a href=\"x\">" + kNichi + "</a>\r\n";
  e.SetText(text);
  e.ResetUndo();
  std::vector<State> expected(15);
  expected[0] = StateOf(e);
  std::mt19937 rng(11);
  const QColor colors[] = {Qt::red, Qt::blue, Qt::darkGreen};
  const std::string pieces[] = {"x", kGo, "\r\n", "<b>" + kHon + "</b>\r\n"};
  for (int step = 1; step < 15; ++step) {
    const int len = e.TextLength();
    if (step == 7) {
      e.SelectAllText();  // one large difference: everything replaced
      e.SetSelText("new\r\n" + kGo);
    } else {
      const int a = int(rng() % unsigned(len + 1));
      e.Select(a, std::min(int(rng() % 9), len - a));
      e.SetSelText(pieces[rng() % std::size(pieces)]);
    }
    std::vector<TFormatRun> runs;
    for (int k = 0; k < 4; ++k) {
      const int a = int(rng() % unsigned(e.TextLength() + 1));
      runs.push_back({a, int(rng() % 30), colors[rng() % 3], bool(rng() % 2)});
    }
    std::sort(runs.begin(), runs.end(), [](auto& l, auto& r) { return l.Start < r.Start; });
    e.ApplyFormatRuns(runs);
    expected[size_t(step)] = StateOf(e);
    e.RecordUndo(3);
    QCOMPARE(e.UndoCurrent(), step);
  }
  for (int k = 0; k < 60; ++k) {
    if (rng() % 2 ? e.CanUndo() : !e.CanRedo())
      e.Undo();
    else
      e.Redo();
    QVERIFY(StateOf(e) == expected[size_t(e.UndoCurrent())]);
    QCOMPARE(e.TextLength(), int(e.Text().size()));
  }
}

void RichEditVxTest::selFormatColoursInsertion() {
  TRichEditVx e;
  e.SetText("ab");
  e.SetSelStart(1);
  e.SetSelFormat(QColor(Qt::magenta), true);  // empty selection: what is typed next
  QTest::keyClicks(&e, "XY");
  QCOMPARE(e.Text(), "aXYb");
  QCOMPARE(ColorAt(e, 1), QColor(Qt::magenta));
  QVERIFY(BoldAt(e, 2));
  QVERIFY(!BoldAt(e, 3));
  e.Select(3, 1);
  e.SetSelFormat(QColor(Qt::blue), false);
  QCOMPARE(ColorAt(e, 3), QColor(Qt::blue));
  QCOMPARE(ColorAt(e, 2), QColor(Qt::magenta));
}

void RichEditVxTest::documentEditorLeavesCtrlKeysToWindow() {
  QWidget window;
  auto* e = new TRichEditVx(&window);
  (new QVBoxLayout(&window))->addWidget(e);
  int undoCommands = 0;
  auto* undo = new QAction(&window);
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  window.addAction(undo);
  QObject::connect(undo, &QAction::triggered, [&] { ++undoCommands; });
  e->SetDocumentEditor(true);
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  e->setFocus();
  e->SetText("abc");
  e->ResetUndo();
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClicks(e, "de");
  const int current = e->UndoCurrent();
  QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(undoCommands, 1);
  QCOMPARE(e->Text(), "abcde");
  QCOMPARE(e->UndoCurrent(), current);
  QCOMPARE(e->LastUndoKind(), 5);  // Ctrl+letter records nothing
  // Without a window command the key is swallowed, not handled by the widget.
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(e->SelLength(), 0);
}

void RichEditVxTest::otherInstancesKeepOwnCopyAndSelectAll() {
  TRichEditVx e;
  e.setReadOnly(true);
  e.SetText("view" + kNichi);
  e.show();
  QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(e.SelLength(), 6);
  QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("view日"));
  QVERIFY(TRichEditVx::ClipboardHasText());
}

void RichEditVxTest::keyPressedCanConsume() {
  TRichEditVx e;
  int seen = 0;
  QObject::connect(&e, &TRichEditVx::KeyPressed, [&](QKeyEvent* k, bool* handled) {
    ++seen;
    if (k->text() == "<") *handled = true;
  });
  QTest::keyClicks(&e, "a<b");
  QCOMPARE(seen, 3);
  QCOMPARE(e.Text(), "ab");
}

void RichEditVxTest::mousePressRecordsKind() {
  TRichEditVx e;
  e.resize(300, 200);
  e.show();
  e.SetText("line one\r\nline two");
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "X");
  QSignalSpy pressed(&e, &TRichEditVx::MousePressed);
  const int before = e.UndoCurrent();
  QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(pressed.count(), 1);
  QCOMPARE(e.LastUndoKind(), 3);
  QCOMPARE(e.UndoCurrent(), (before + 1) % 15);  // the typed X was snapshotted
  QCOMPARE(e.SelY(), 0);
}

void RichEditVxTest::compositionStartRecordsKind() {
  TRichEditVx e;
  e.SetText("a");
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "b");
  const int before = e.UndoCurrent();
  QInputMethodEvent pre(QStringLiteral("か"), {});
  QApplication::sendEvent(&e, &pre);
  QCOMPARE(e.LastUndoKind(), 9);
  QCOMPARE(e.UndoCurrent(), (before + 1) % 15);
  QInputMethodEvent more(QStringLiteral("かん"), {});
  QApplication::sendEvent(&e, &more);  // still the same composition
  QCOMPARE(e.UndoCurrent(), (before + 1) % 15);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("漢"));
  QApplication::sendEvent(&e, &commit);
  QCOMPARE(e.Text(), "ab\x8a\xbf");
  e.Undo();
  QCOMPARE(e.Text(), "ab");
}

// What an input method commits reaches the key handlers one character at
// a time, before it is put in; a character a handler takes is not put in
// again, and the composition shown after the commit stays a composition.
void RichEditVxTest::committedTextPassesKeyHandlers() {
  TRichEditVx e;
  QStringList seen;
  QObject::connect(&e, &TRichEditVx::KeyPressed, [&](QKeyEvent* k, bool* handled) {
    seen << (k->key() == Qt::Key_Return ? QStringLiteral("Return") : k->text());
    // What the handler sees is already in the text up to that character.
    seen << QString::number(e.TextLength());
    if (k->text() == QStringLiteral("=")) {
      *handled = true;
      e.SetSelText("=\"\"");
    }
  });
  QInputMethodEvent commit(QStringLiteral("ほ"), {});
  commit.setCommitString(QStringLiteral("日本"));
  QApplication::sendEvent(&e, &commit);
  QCOMPARE(seen, QStringList({QStringLiteral("日"), "0", QStringLiteral("本"), "2"}));
  QCOMPARE(e.Text(), kNichi + kHon);  // the composition is not text yet
  QCOMPARE(e.textCursor().block().layout()->preeditAreaText(), QStringLiteral("ほ"));
  seen.clear();
  QInputMethodEvent next;
  next.setCommitString(QStringLiteral("=\n"));
  QApplication::sendEvent(&e, &next);
  QCOMPARE(seen, QStringList({"=", "4", "Return", "7"}));
  QCOMPARE(e.Text(), kNichi + kHon + "=\"\"\r\n");
  QVERIFY(e.textCursor().block().layout()->preeditAreaText().isEmpty());
}

// An input method shows its composition, and sends empty events when the
// editor gains the focus: neither is a change of the text, so a document
// opened while one runs is not marked modified.
void RichEditVxTest::compositionAloneIsNoChange() {
  TRichEditVx e;
  e.SetText("ab");
  e.SetSelStart(2);
  const std::uint64_t revision = e.Revision();
  QSignalSpy changed(&e, &QPlainTextEdit::textChanged);
  for (const QString& preedit :
       {QString(), QStringLiteral("に"), QStringLiteral("にほ"), QString()}) {
    QInputMethodEvent ev(preedit, {});
    QApplication::sendEvent(&e, &ev);
  }
  QCOMPARE(changed.count(), 0);
  QCOMPARE(e.Revision(), revision);
  QCOMPARE(e.Text(), "ab");
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日"));
  QApplication::sendEvent(&e, &commit);
  QVERIFY(changed.count() > 0);
  QCOMPARE(e.Text(), "ab" + kNichi);
}

// Shift+Enter the aids leave alone is a line break like Enter: no line
// separator (U+2028) inside a line, which would put the line count, the
// line numbers and every position after it out of step with the file.
void RichEditVxTest::shiftEnterIsALineBreak() {
  TRichEditVx e;
  int keys = 0;
  QObject::connect(&e, &TRichEditVx::KeyPressed, [&](QKeyEvent*, bool*) { ++keys; });
  QTest::keyClicks(&e, "ab");
  QTest::keyClick(&e, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(&e, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
  QTest::keyClicks(&e, "c");
  QVERIFY(keys >= 5);  // the handlers saw the keys (QTest adds the Shift key's own)
  QCOMPARE(e.Text(), "ab\r\n\r\nc");
  QVERIFY(!e.document()->toRawText().contains(QChar(0x2028)));
  QCOMPARE(e.LineCount(), 3);
  QCOMPARE(e.LineFromChar(e.CaretPos()), 2);
  QCOMPARE(e.LineIndex(2), 6);
  // One editing step, as Enter is.
  QCOMPARE(e.LastUndoKind(), 5);
  e.Undo();
  QCOMPARE(e.Text(), "ab\r\n\r\n");
}

void RichEditVxTest::unrepresentableInputBecomesQuestionMark() {
  TRichEditVx e;
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("한日😀"));
  QApplication::sendEvent(&e, &commit);
  QCOMPARE(e.Text(), "?" + kNichi + "?");
  QCOMPARE(e.TextLength(), 4);
  e.Clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny\rz한"));
  e.PasteWithUndo();
  QCOMPARE(e.Text(), "x\r\ny\r\nz?");
  QCOMPARE(e.LastUndoKind(), 6);
}

void RichEditVxTest::heldCharactersAreTypedShownAndCopied() {
  // With the document's table, what CP932 cannot hold is held under a
  // user-defined code and shown as itself.
  auto held = std::make_shared<enc::HeldChars>();
  TRichEditVx e;
  e.SetHeldChars(held);
  QVERIFY(e.HeldChars() == held);
  // The text's own user-defined character F040 keeps its code.
  e.SetText("<p>" + kNichi + "\xF0\x40</p>");
  e.SetSelStart(7);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("😀한"));
  QApplication::sendEvent(&e, &commit);
  QCOMPARE(e.Text(), "<p>" + kNichi + "\xF0\x40\xF0\x41\xF0\x42</p>");
  QCOMPARE(e.TextLength(), 15);
  QCOMPARE(e.document()->toPlainText(), QStringLiteral("<p>日\uE000😀한</p>"));
  e.Select(7, 2);
  QCOMPARE(e.SelText(), std::string("\xF0\x41"));
  QCOMPARE(e.SelTextWideCount(), 2);  // one character, two UTF-16 units
  // Copy gives the real characters; another document holds them in its own
  // table.
  e.Select(7, 4);
  e.CopyText();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("😀한"));
  TRichEditVx other;
  auto otherHeld = std::make_shared<enc::HeldChars>();
  other.SetHeldChars(otherHeld);
  other.PasteWithUndo();
  QCOMPARE(other.Text(), std::string("\xF0\x40\xF0\x41"));
  QCOMPARE(otherHeld->Size(), 2);
  // The text read back with the table shows the same characters.
  const std::string text = e.Text();
  e.SetText(text);
  QCOMPARE(e.Text(), text);
  QCOMPARE(e.document()->toPlainText(), QStringLiteral("<p>日\uE000😀한</p>"));
}

void RichEditVxTest::pasteBetweenControlsKeepsColours() {
  TRichEditVx from, to;
  from.SetText("ab" + kNichi + "cd");
  from.ApplyFormatRuns({{2, 2, QColor(Qt::darkGreen), true}});
  from.Select(1, 4);  // "b日c"
  from.CopyText();
  to.SetText("[]");
  to.SetSelStart(1);
  to.PasteWithUndo();
  QCOMPARE(to.Text(), "[b" + kNichi + "c]");
  QCOMPARE(ColorAt(to, 2), QColor(Qt::darkGreen));
  QVERIFY(BoldAt(to, 2));
  QVERIFY(!BoldAt(to, 3));
  QCOMPARE(to.SelStart(), 5);
  from.Select(0, 1);
  from.CutWithUndo();
  QCOMPARE(from.Text(), "b" + kNichi + "cd");
  QCOMPARE(from.LastUndoKind(), 4);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a"));
}

void RichEditVxTest::findForward_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QByteArray>("what");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<int>("options");
  QTest::addColumn<int>("found");
  const QByteArray a = QByteArray::fromStdString(kA);
  const QByteArray nichi = QByteArray::fromStdString(kNichi);
  QTest::newRow("first") << QByteArray("abcabc") << QByteArray("bc") << 0 << 6 << 0 << 1;
  QTest::newRow("from start") << QByteArray("abcabc") << QByteArray("bc") << 2 << 4 << 0 << 4;
  QTest::newRow("must fit wholly") << QByteArray("abcabc") << QByteArray("bc") << 2 << 3 << 0 << -1;
  QTest::newRow("ignore case") << QByteArray("xABc") << QByteArray("ab") << 0 << 4 << 0 << 1;
  QTest::newRow("match case") << QByteArray("xABcab") << QByteArray("ab") << 0 << 6 << 1 << 4;
  QTest::newRow("not a trail byte") << (a + "A") << QByteArray("A") << 0 << 3 << 1 << 2;
  QTest::newRow("trail not folded") << (a + "a") << QByteArray("a") << 0 << 3 << 0 << 2;
  QTest::newRow("double-byte") << ("x" + nichi + "y" + nichi) << nichi << 2 << 4 << 0 << 4;
  QTest::newRow("across lines") << QByteArray("ab\r\ncd") << QByteArray("b\r\nc") << 0 << 6 << 0
                                << 1;
  QTest::newRow("whole word") << QByteArray("concat cat_x cat.") << QByteArray("cat") << 0 << 17
                              << 2 << 13;
  QTest::newRow("word continues before range")
      << QByteArray("xcat cat") << QByteArray("cat") << 1 << 7 << 2 << 5;
  QTest::newRow("word continues after range")
      << QByteArray("catx cat") << QByteArray("cat") << 0 << 3 << 2 << -1;
  QTest::newRow("word by kanji") << ("cat" + nichi) << QByteArray("cat") << 0 << 5 << 2 << 0;
  QTest::newRow("length to end") << QByteArray("abcabc") << QByteArray("ca") << 0 << -1 << 0 << 2;
  QTest::newRow("empty pattern") << QByteArray("abc") << QByteArray() << 0 << 3 << 0 << -1;
}

void RichEditVxTest::findForward() {
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, what);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(int, options);
  QFETCH(int, found);
  TRichEditVx e;
  e.SetText(text.toStdString());
  QCOMPARE(e.FindText(what.toStdString(), start, length, options), found);
}

void RichEditVxTest::findLastOfComments() {
  std::string text(70, 'x');
  text.replace(10, 4, "<!--");
  text.replace(50, 4, "<!--");
  text.replace(20, 2, kGo);
  TRichEditVx e;
  e.SetText(text);
  QCOMPARE(e.FindLast("<!--", 0, 60, 0), 50);
  QCOMPARE(e.FindLast("<!--", 0, 50, 0), 10);
  QCOMPARE(e.FindLast("<!--", 11, 39, 0), -1);
  QCOMPARE(e.FindLast("xx", 0, 70, 0), 68);  // overlapping hits count
  QCOMPARE(e.FindLast(kGo, 0, 70, 0), 20);
}

void RichEditVxTest::wrapVerticalAndBar() {
  TRichEditVx e;
  QVERIFY(e.WordWrap());
  QSignalSpy wraps(&e, &TRichEditVx::OnWrapChange);
  QSignalSpy verticals(&e, &TRichEditVx::OnVerticalChange);
  e.SetText("some text\r\nmore");
  e.Select(3, 4);
  e.SetWordWrap(true);
  QCOMPARE(wraps.count(), 0);
  e.SetWordWrap(false);
  QCOMPARE(wraps.count(), 1);
  QCOMPARE(e.lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(e.SelStart(), 3);
  QCOMPARE(e.SelLength(), 4);
  e.SetVertical(true);
  QVERIFY(e.Vertical());
  QCOMPARE(verticals.count(), 1);
  QVERIFY(e.WordWrap());
  QCOMPARE(wraps.count(), 2);
  QCOMPARE(e.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  e.SetVertical(true);
  QCOMPARE(verticals.count(), 1);
  QVERIFY(!e.SelectionBar());
  const int left = e.viewport()->geometry().left();
  e.SetSelectionBar(true);
  QVERIFY(e.SelectionBar());
  QVERIFY(e.viewport()->geometry().left() > left);
  e.SetUseRegKey("Software\\x");
  QCOMPARE(e.UseRegKey(), QStringLiteral("Software\\x"));
}

void RichEditVxTest::topIndexScrolls() {
  TRichEditVx e;
  e.resize(300, 200);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  e.SetText(text);
  e.show();
  QVERIFY(QTest::qWaitForWindowExposed(&e));
  QCOMPARE(e.SelTopIndex(), 0);
  e.SetSelTopIndex(120);
  QCOMPARE(e.SelTopIndex(), 120);
  e.SetSelTopIndex(40);
  QCOMPARE(e.SelTopIndex(), 40);
  e.SetSelStart(e.LineIndex(250));
  e.ScrollCaret();
  QVERIFY(e.SelTopIndex() > 200);
}

QTEST_MAIN(RichEditVxTest)
#include "RichEditVxTest.moc"
