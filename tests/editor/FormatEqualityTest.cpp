// The editor's colours and weights held beside the text, against the way
// they were kept before: in a QTextDocument's own character formats, where
// each colouring run is merged over its characters and typed or pasted text
// takes the format Qt's cursor gives it. Real pages are coloured by the
// colouring core, edited with real keys and the editor's calls, and walked
// back and forth through the undo ring; every character's colour and weight
// (line breaks included) must agree at every step. This file is UTF-8.
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <random>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "tags/TagPaint.h"

namespace {

// Colour (0: none) and weight of one character.
using TLook = std::pair<QRgb, bool>;

TLook LookOf(const QTextCharFormat& f) {
  return {f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().rgb() : 0,
          f.fontWeight() >= QFont::Bold};
}

// Every character's look as the editor gives it, line breaks included.
std::vector<TLook> LooksOf(const TRichEditVx& e) {
  std::vector<TLook> out;
  const int chars = e.document()->characterCount() - 1;
  out.reserve(size_t(chars));
  for (int ch = 0; ch < chars; ++ch) {
    const TFormatRun r = e.FormatAt(e.CharToPos(ch));
    out.push_back({r.Color.isValid() ? r.Color.rgb() : 0, r.Bold});
  }
  return out;
}

QTextCharFormat RunFormat(const QColor& color, bool bold) {
  QTextCharFormat f;
  if (color.isValid()) f.setForeground(color);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The reference: a document holding the formats itself, edited through a
// cursor the way the widget edits its own.
struct TReference {
  std::unique_ptr<QTextDocument> doc = std::make_unique<QTextDocument>();

  // A fresh document with the editor's text and looks (after an undo the
  // reference starts again from a state already found equal).
  void Reset(const TRichEditVx& e, const std::vector<TLook>& looks) {
    doc = std::make_unique<QTextDocument>();
    doc->setPlainText(e.document()->toPlainText());
    for (size_t a = 0; a < looks.size();) {
      size_t b = a + 1;
      while (b < looks.size() && looks[b] == looks[a]) ++b;
      const QColor color = looks[a].first ? QColor::fromRgb(looks[a].first) : QColor();
      MergeChars(int(a), int(b), RunFormat(color, looks[a].second));
      a = b;
    }
  }
  void MergeChars(int a, int b, const QTextCharFormat& f) {
    if (a >= b) return;
    QTextCursor c(doc.get());
    c.setPosition(a);
    c.setPosition(std::min(b, doc->characterCount() - 1), QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
  }
  // Runs in editor positions, each merged in turn over the characters its
  // bytes touch.
  void Merge(const TRichEditVx& e, const std::vector<TFormatRun>& runs) {
    for (const TFormatRun& r : runs) {
      if (r.Length <= 0) continue;
      const int a = e.PosToChar(r.Start);
      const int b = e.PosToChar(std::min(r.Start + r.Length, e.TextLength()));
      MergeChars(a, b == a ? a + 1 : b, RunFormat(r.Color, r.Bold));
    }
  }
  QTextCursor At(int a, int b) const {
    QTextCursor c(doc.get());
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    return c;
  }
  std::vector<TLook> Looks() const {
    std::vector<TLook> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it)
        out.insert(out.end(), size_t(it.fragment().length()), LookOf(it.fragment().charFormat()));
      if (b.next().isValid()) out.push_back(LookOf(b.next().charFormat()));
    }
    return out;
  }
};

// The colouring core's runs as the window hands them to the editor.
std::vector<TFormatRun> PageRuns(const std::string& text) {
  tags::TPaintSettings settings;
  settings.IsTagBold = true;
  std::vector<tags::TPaintRun> runs;
  tags::PaintRuns(text, settings, runs);
  std::vector<TFormatRun> out;
  for (const tags::TPaintRun& r : runs)
    out.push_back({int(r.Start), int(r.Length),
                   QColor(int(r.Color & 0xFF), int((r.Color >> 8) & 0xFF), int((r.Color >> 16) & 0xFF)),
                   r.Bold});
  return out;
}

std::string ReadPage(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QString DataDir() {
  const QByteArray dir = qgetenv("TAVIX_TEST_DATA");
  return dir.isEmpty() ? QStringLiteral("tests/data") : QString::fromLocal8Bit(dir);
}

// Shift_JIS with CR LF, as a page is held.
std::string AsPage(const std::string& utf8) {
  std::string sjis = enc::Utf8ToSjis(utf8);
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    if (sjis[i] == '\n' && (i == 0 || sjis[i - 1] != '\r')) out += '\r';
    out += sjis[i];
  }
  return out;
}

// Lines starting with their tags.
std::string Unindented(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && c == ' ') continue;
    lineStart = c == '\n';
    out += c;
  }
  return out;
}

}  // namespace

class FormatEqualityTest : public QObject {
  Q_OBJECT

 private slots:
  void editsAndUndoKeepEveryLook_data();
  void editsAndUndoKeepEveryLook();
  void replaceAllKeepsEveryLook_data();
  void replaceAllKeepsEveryLook();
};

void FormatEqualityTest::editsAndUndoKeepEveryLook_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("copies");  // the page repeated, to span many chunks of lines
  QTest::addColumn<bool>("unindented");  // lines starting with their tags
  QTest::newRow("modern page") << "modern-page.html" << 1 << false;
  QTest::newRow("modern page, unindented") << "modern-page.html" << 1 << true;
  QTest::newRow("modern page, six times") << "modern-page.html" << 6 << false;
}

void FormatEqualityTest::editsAndUndoKeepEveryLook() {
  QFETCH(QString, file);
  QFETCH(int, copies);
  QFETCH(bool, unindented);
  std::string one = ReadPage(DataDir() + u'/' + file);
  QVERIFY(!one.empty());
  if (unindented) one = Unindented(one);
  std::string utf8;
  for (int i = 0; i < copies; ++i) utf8 += one;
  const std::string page = AsPage(utf8);

  TRichEditVx e;
  e.resize(600, 400);
  e.SetText(page);
  TReference ref;
  ref.doc->setPlainText(enc::DecodeSjis(page));
  auto check = [&](const char* what, int step) {
    QCOMPARE(e.document()->toPlainText(), ref.doc->toPlainText());
    const std::vector<TLook> got = LooksOf(e), want = ref.Looks();
    QCOMPARE(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i])
        QFAIL(qPrintable(QStringLiteral("%1 (step %2): character %3 differs: %4/%5 instead of %6/%7")
                             .arg(QLatin1String(what))
                             .arg(step)
                             .arg(i)
                             .arg(got[i].first, 0, 16)
                             .arg(got[i].second)
                             .arg(want[i].first, 0, 16)
                             .arg(want[i].second)));
  };
  const std::vector<TFormatRun> runs = PageRuns(page);
  QVERIFY(runs.size() > 100);
  e.ApplyFormatRuns(runs);
  ref.Merge(e, runs);
  check("colouring", 0);
  if (QTest::currentTestFailed()) return;

  const QColor colors[] = {Qt::red, Qt::darkGreen, QColor(0x12, 0x34, 0x56), QColor()};
  const std::string nichi = "\x93\xfa", hon = "\x96\x7b";  // 日 本
  std::mt19937 rng(uint32_t(copies) * 7 + (unindented ? 3 : 1));
  for (int round = 0; round < 3; ++round) {
    e.ResetUndo();
    struct TState {
      QString text;
      std::vector<TLook> looks;
    };
    std::vector<TState> expected(15);
    expected[size_t(e.UndoCurrent())] = {e.document()->toPlainText(), LooksOf(e)};
    for (int step = 1; step < 15; ++step) {
      const int chars = e.document()->characterCount() - 1;
      // Anywhere, or where the rules differ: at the start or the end of a
      // line.
      int ch = int(rng() % unsigned(chars + 1));
      if (const int where = int(rng() % 3); where > 0) {
        const QTextBlock b = e.document()->findBlock(ch);
        ch = where == 1 ? b.position() : b.position() + b.length() - 1;
      }
      const int span = std::min(int(rng() % 40), chars - ch);
      const QColor color = colors[rng() % std::size(colors)];
      const bool bold = rng() % 2;
      const char* what = "";
      switch (rng() % 12) {
        case 0: {  // typed with keys
          what = "typing";
          e.SetSelStart(e.CharToPos(ch));
          QTest::keyClicks(&e, "a<b");
          ref.At(ch, ch).insertText(QStringLiteral("a<b"));
          break;
        }
        case 1: {  // a line break typed
          what = "Enter";
          e.SetSelStart(e.CharToPos(ch));
          QTest::keyClick(&e, Qt::Key_Return);
          ref.At(ch, ch).insertBlock();
          break;
        }
        case 2: {
          what = "Backspace";
          e.SetSelStart(e.CharToPos(ch));
          QTest::keyClick(&e, Qt::Key_Backspace);
          QTextCursor c = ref.At(ch, ch);
          c.deletePreviousChar();
          break;
        }
        case 3: {
          what = "Delete over a selection";
          e.Select(e.CharToPos(ch), e.CharToPos(ch + span) - e.CharToPos(ch));
          QTest::keyClick(&e, Qt::Key_Delete);
          QTextCursor c = ref.At(ch, ch + span);
          if (span)
            c.removeSelectedText();
          else
            c.deleteChar();
          break;
        }
        case 4: {  // a selection replaced by text with a line break in it
          what = "replacing";
          const std::string text = "x" + nichi + "\r\n" + hon + "</p>";
          e.Select(e.CharToPos(ch), e.CharToPos(ch + span) - e.CharToPos(ch));
          e.SetSelText(text);
          ref.At(ch, ch + span).insertText(enc::DecodeSjis(text));
          break;
        }
        case 5: {  // the insertion format, then typing
          what = "insertion format";
          e.SetSelStart(e.CharToPos(ch));
          e.SetSelFormat(color, bold);
          QTest::keyClicks(&e, "zz");
          QTextCursor c = ref.At(ch, ch);
          c.mergeCharFormat(RunFormat(color, bold));
          c.insertText(QStringLiteral("zz"));
          break;
        }
        case 6: {  // the format of a selection
          what = "selection format";
          if (!span) break;  // that would be the insertion format
          e.Select(e.CharToPos(ch), e.CharToPos(ch + span) - e.CharToPos(ch));
          e.SetSelFormat(color, bold);
          ref.MergeChars(ch, ch + span, RunFormat(color, bold));
          break;
        }
        case 7: {  // the colour alone
          what = "range colour";
          const QColor valid = colors[rng() % 3];
          const int a = e.CharToPos(ch);
          e.SetRangeColor(a, e.CharToPos(ch + span) - a, valid);
          QTextCharFormat f;
          f.setForeground(valid);
          ref.MergeChars(ch, ch + span, f);
          break;
        }
        case 8: {  // the whole page coloured again
          what = "recolouring";
          const std::vector<TFormatRun> again = PageRuns(e.Text());
          e.ApplyFormatRuns(again);
          ref.Merge(e, again);
          break;
        }
        case 9: {  // generated markup put in coloured
          what = "coloured insertion";
          const std::string text = "<b>" + nichi + "</b>\r\n<br>";
          const std::vector<TFormatRun> inner = {{0, 3, color, true}, {5, 4, Qt::blue, false}};
          const int a = e.CharToPos(ch);
          e.Select(a, e.CharToPos(ch + span) - a);
          e.InsertColored(text, inner, {Qt::gray, -1, false});
          QTextCursor c = ref.At(ch, ch + span);
          QTextCharFormat f = c.charFormat();
          f.setForeground(QColor(Qt::gray));
          f.setFontWeight(QFont::Normal);
          c.insertText(enc::DecodeSjis(text), f);
          std::vector<TFormatRun> shifted = inner;
          for (TFormatRun& r : shifted) r.Start += a;
          ref.Merge(e, shifted);
          break;
        }
        case 10: {  // typed at a line's start, which takes its first character's look
          what = "typing at a line start";
          const QTextBlock b = e.document()->findBlock(ch);
          const int a = b.position(), n = std::min(2, b.length() - 1);
          if (n > 0) {
            e.Select(e.CharToPos(a), e.CharToPos(a + n) - e.CharToPos(a));
            e.SetSelFormat(color, bold);
            ref.MergeChars(a, a + n, RunFormat(color, bold));
          }
          e.SetSelStart(e.CharToPos(a));
          QTest::keyClicks(&e, "q");
          ref.At(a, a).insertText(QStringLiteral("q"));
          break;
        }
        default: {  // Japanese typed through the editor's call
          what = "inserting";
          e.SetSelStart(e.CharToPos(ch));
          e.SetSelText(nichi + hon);
          ref.At(ch, ch).insertText(enc::DecodeSjis(nichi + hon));
          break;
        }
      }
      check(what, step);
      if (QTest::currentTestFailed()) return;
      // A click ends the step; the ring keeps a snapshot only when the text
      // changed (a change of looks alone joins the step after it).
      const int before = e.UndoCurrent();
      e.RecordUndo(3);
      if (e.UndoCurrent() != before)
        expected[size_t(e.UndoCurrent())] = {e.document()->toPlainText(), LooksOf(e)};
    }
    // Back and forth through the ring: every state as it was recorded.
    for (int k = 0; k < 30; ++k) {
      if (rng() % 2 ? e.CanUndo() : !e.CanRedo())
        e.Undo();
      else
        e.Redo();
      const TState& want = expected[size_t(e.UndoCurrent())];
      QCOMPARE(e.document()->toPlainText(), want.text);
      QVERIFY2(LooksOf(e) == want.looks, qPrintable(QStringLiteral("undo walk %1").arg(k)));
      QCOMPARE(e.TextLength(), int(e.Text().size()));
    }
    // Editing goes on from wherever the walk stopped.
    ref.Reset(e, LooksOf(e));
    check("after the walk", 0);
    if (QTest::currentTestFailed()) return;
  }
}

// Replace-all: every match of a text replaced at once, against the
// reference edited one replacement at a time from the last to the first
// (each new text taking the format Qt's cursor gives it). A replacement
// giving back the text it covers changes nothing in the editor, so the
// reference leaves those alone. The caret is placed first, and must be
// reported moved only when the edits one at a time would have left it
// elsewhere than behind the last new text.
void FormatEqualityTest::replaceAllKeepsEveryLook_data() {
  QTest::addColumn<QString>("find");  // in the widget's text: "\n" is a line break
  QTest::addColumn<QString>("with");
  QTest::addColumn<int>("copies");
  QTest::addColumn<bool>("finalBreak");  // the page ends with a line break
  // Where the caret starts: 0 the start of the text, 1 the start of the
  // third match, 2 inside it, 3 the end of the text, 4 selected from
  // inside the second match to the end of the fifth, 5 between the third
  // and the fourth match.
  QTest::addColumn<int>("caret");
  QTest::addColumn<bool>("unindented");
  const QString n = QStringLiteral("\n");
  QTest::newRow("end tags grow") << "</" << "</ " << 1 << true << 0 << false;
  QTest::newRow("ASCII to double-byte") << "a" << "あ" << 3 << true << 1 << false;
  QTest::newRow("double-byte to ASCII") << "商品" << "item" << 6 << true << 2 << false;
  QTest::newRow("line breaks added") << ">" << ">" + n << 2 << true << 3 << false;
  QTest::newRow("line breaks removed, the last one too") << n << "" << 2 << true << 4 << false;
  QTest::newRow("every break behind a tag") << n << "<br>" + n << 2 << true << 5 << false;
  QTest::newRow("removed") << "</p>" << "" << 2 << true << 1 << false;
  QTest::newRow("adjacent matches") << "  " << "\t" << 3 << true << 2 << false;
  QTest::newRow("indent and break to nothing") << n + "  " << "" << 2 << true << 0 << false;
  QTest::newRow("a break for a break") << n << n << 2 << true << 5 << false;
  QTest::newRow("at the text's start") << "<" << "{" << 2 << false << 0 << false;
  QTest::newRow("the last character") << ">" << "}" << 2 << false << 3 << false;
  QTest::newRow("at the text's end") << "html>" << "x" << 20 << false << 4 << false;
  QTest::newRow("many, across chunks") << "e" << "ええ" << 12 << false << 1 << false;
  // Blank lines: a match starting where the one before ends, at a line's
  // start.
  QTest::newRow("every break behind a tag, unindented") << n << "<br>" + n << 2 << true << 0 << true;
}

void FormatEqualityTest::replaceAllKeepsEveryLook() {
  QFETCH(QString, find);
  QFETCH(QString, with);
  QFETCH(int, copies);
  QFETCH(bool, finalBreak);
  QFETCH(int, caret);
  QFETCH(bool, unindented);
  std::string one = ReadPage(DataDir() + QStringLiteral("/modern-page.html"));
  QVERIFY(!one.empty());
  if (unindented) one = Unindented(one);
  std::string utf8;
  for (int i = 0; i < copies; ++i) utf8 += one;
  if (!finalBreak) utf8.pop_back();
  const std::string page = AsPage(utf8);

  TRichEditVx e;
  e.resize(600, 400);
  e.SetText(page);
  e.ApplyFormatRuns(PageRuns(page));
  e.ResetUndo();
  const QString before = e.document()->toPlainText();
  const std::vector<TLook> beforeLooks = LooksOf(e);
  TReference ref;
  ref.Reset(e, beforeLooks);

  std::vector<std::pair<int, int>> matches;  // widget characters
  for (qsizetype at = before.indexOf(find); at >= 0; at = before.indexOf(find, at + find.size()))
    matches.push_back({int(at), int(at + find.size())});
  QVERIFY(matches.size() >= 16);
  QVERIFY(caret < 4 || matches.size() >= 5);
  const int end = int(before.size());
  int anchor = 0, pos = 0;
  switch (caret) {
    case 0: break;
    case 1: anchor = pos = matches[2].first; break;
    case 2: anchor = pos = std::min(matches[2].first + 1, matches[2].second); break;
    case 3: anchor = pos = end; break;
    case 4:
      anchor = std::min(matches[1].first + 1, matches[1].second);
      pos = matches[4].second;
      break;
    default: anchor = pos = (matches[2].second + matches[3].first) / 2; break;
  }
  e.Select(e.CharToPos(anchor), e.CharToPos(pos) - e.CharToPos(anchor));
  QCOMPARE(e.textCursor().anchor(), anchor);
  QCOMPARE(e.textCursor().position(), pos);

  const std::string sjisWith = enc::EncodeSjis(with);
  std::vector<TReplacement> edits;
  for (const auto& [a, b] : matches) {
    const int pa = e.CharToPos(a);
    edits.push_back({pa, e.CharToPos(b) - pa, sjisWith});
  }
  // The caret moves in a plain copy where every edit is made.
  QTextDocument plain;
  plain.setPlainText(before);
  QTextCursor refCaret(&plain);
  refCaret.setPosition(anchor);
  refCaret.setPosition(pos, QTextCursor::KeepAnchor);
  for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
    QTextCursor p(&plain);
    p.setPosition(it->first);
    p.setPosition(it->second, QTextCursor::KeepAnchor);
    if (with.isEmpty())
      p.removeSelectedText();
    else
      p.insertText(with);
    QTextCursor c = ref.At(it->first, it->second);
    if (c.selectedText().replace(QChar(0x2029), u'\n') == with) continue;
    if (with.isEmpty())
      c.removeSelectedText();
    else
      c.insertText(with);
  }
  int behind = matches.back().first + int(with.size());
  for (size_t k = 0; k + 1 < matches.size(); ++k)
    behind += int(with.size()) - (matches[k].second - matches[k].first);

  QSignalSpy changes(&e, &QPlainTextEdit::textChanged);
  QSignalSpy moves(&e, &QPlainTextEdit::cursorPositionChanged);
  e.ReplaceRanges(edits);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(moves.count(), refCaret.position() != behind ? 1 : 0);
  QCOMPARE(e.textCursor().position(), behind);
  QVERIFY(!e.textCursor().hasSelection());
  const QString after = e.document()->toPlainText();
  QCOMPARE(after, ref.doc->toPlainText());
  QCOMPARE(e.Text(), enc::EncodeSjis(after));
  QCOMPARE(e.TextLength(), int(e.Text().size()));
  const std::vector<TLook> got = LooksOf(e), want = ref.Looks();
  QCOMPARE(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      QFAIL(qPrintable(QStringLiteral("character %1 differs: %2/%3 instead of %4/%5")
                           .arg(i)
                           .arg(got[i].first, 0, 16)
                           .arg(got[i].second)
                           .arg(want[i].first, 0, 16)
                           .arg(want[i].second)));
  if (after == before) {  // nothing changed: nothing to take back
    QVERIFY(!e.CanUndo());
    return;
  }
  // One step back to the text and looks before, and forward again.
  QVERIFY(e.CanUndo());
  e.Undo();
  QCOMPARE(e.document()->toPlainText(), before);
  QVERIFY(LooksOf(e) == beforeLooks);
  QVERIFY(!e.CanUndo());
  e.Redo();
  QCOMPARE(e.document()->toPlainText(), after);
  QVERIFY(LooksOf(e) == got);
  QCOMPARE(*e.TextSnapshot(), e.Text());
}

QTEST_MAIN(FormatEqualityTest)
#include "FormatEqualityTest.moc"
