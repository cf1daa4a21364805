// Inserting coloured Shift_JIS text, and the revision and snapshot that
// readers of the text rely on. This file is UTF-8; texts are converted to
// Shift_JIS with the codec.
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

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

// Shift_JIS of a text written with CR LF line breaks.
std::string Sjis(QString text) {
  return enc::EncodeSjis(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
std::string S(const char* utf8) {
  return Sjis(QString::fromUtf8(utf8));
}

// Colour (0: none) and weight of every character; line breaks left out.
struct TLook {
  QRgb Color;
  bool Bold;
  bool operator==(const TLook&) const = default;
};
std::vector<TLook> LooksOf(const TRichEditVx& e) {
  std::vector<TLook> out;
  for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
    for (int ch = b.position(); ch < b.position() + b.length() - 1; ++ch) {
      const TFormatRun r = e.FormatAt(e.CharToPos(ch));
      out.push_back({r.Color.isValid() ? r.Color.rgb() : 0, r.Bold});
    }
  return out;
}

struct TState {
  std::string Text;
  std::vector<TLook> Looks;
  bool operator==(const TState&) const = default;
};
TState StateOf(const TRichEditVx& e) {
  return {e.Text(), LooksOf(e)};
}

// A run over the first occurrence of `what` in `text`.
TFormatRun RunOver(const std::string& text, const char* what, QColor color, bool bold) {
  const std::string w = S(what);
  const size_t at = text.find(w);
  Q_ASSERT(at != std::string::npos);
  return {int(at), int(w.size()), color, bold};
}

const QColor kGrey(0x80, 0x80, 0x80), kNavy(0, 0, 0x80), kRed(0xC0, 0, 0), kGreen(0, 0x80, 0);

}  // namespace

class InsertAndRevisionTest : public QObject {
  Q_OBJECT

 private slots:
  void insertColored_data();
  void insertColored();
  void insertionIsOneUndoStep();
  void piecesJoinedIntoOneStep();
  void snapshotFollowsEveryChange();
  void formatChangesKeepRevision();
  void snapshotHolderKeepsItsText();
  void stepCharsAndCaret();
  void rangeColorKeepsWeight();
  void replaceRangesInOneStep();
  void manyReplacementsAsOneAtATime_data();
  void manyReplacementsAsOneAtATime();
  void marksOverTheVisibleText();
};

void InsertAndRevisionTest::insertColored_data() {
  QTest::addColumn<QString>("before");  // text already there, all in grey
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QString>("inserted");
  QTest::addColumn<QList<QStringList>>("runs");  // substring, colour, "b" for bold
  QTest::addColumn<QColor>("base");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("after");

  const QList<QStringList> tagRuns = {{"<p class=", "#000080", "b"},
                                      {"class", "#c00000", ""},
                                      {"\"見出し\"", "#008000", ""},
                                      {"</p>", "#000080", "b"}};
  QTest::newRow("Japanese between Japanese")
      << "前後" << 2 << 0 << "<p class=\"見出し\">日本語</p>" << tagRuns << QColor(Qt::black) << -1
      << "前<p class=\"見出し\">日本語</p>後";
  QTest::newRow("replaces a Japanese selection")
      << "あいうえお" << 2 << 4 << "<i>漢字</i>"
      << QList<QStringList>{{"<i>", "#000080", "b"}, {"</i>", "#000080", "b"}} << QColor(Qt::black)
      << -1 << "あ<i>漢字</i>えお";
  QTest::newRow("lines, runs across the break")
      << "x" << 1 << 0 << "<ul>\r\n <li>項目\r\n</ul>"
      << QList<QStringList>{{"<ul>\r\n <li>", "#c00000", ""}, {"</ul>", "#000080", "b"}}
      << QColor(Qt::black) << -1 << "x<ul>\r\n <li>項目\r\n</ul>";
  QTest::newRow("caret inside the insertion")
      << "本文" << 4 << 0 << "<b></b>"
      << QList<QStringList>{{"<b>", "#000080", "b"}, {"</b>", "#000080", "b"}} << QColor(Qt::black)
      << 3 << "本文<b></b>";
  QTest::newRow("overlapping runs, later wins")
      << "" << 0 << 0 << "<a href=\"値\">"
      << QList<QStringList>{{"<a href=\"値\">", "#000080", ""}, {"href", "#c00000", "b"}}
      << QColor(Qt::black) << -1 << "<a href=\"値\">";
  QTest::newRow("no colour: the control's default")
      << "前" << 0 << 2 << "置換" << QList<QStringList>{} << QColor() << 0 << "置換";
}

// The text lands in place of the selection, the caret where asked, every
// inserted character in the colour and weight of the last run over it (or
// the base), and the text around it keeps its formats.
void InsertAndRevisionTest::insertColored() {
  QFETCH(QString, before);
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  QFETCH(QString, inserted);
  QFETCH(QList<QStringList>, runs);
  QFETCH(QColor, base);
  QFETCH(int, caret);
  QFETCH(QString, after);

  TRichEditVx e;
  e.SetText(Sjis(before));
  e.ApplyFormatRuns({{0, e.TextLength(), kGrey, false}});
  e.ResetUndo();
  const std::vector<TLook> looksBefore = LooksOf(e);
  e.Select(selStart, selLength);
  const std::string sjis = Sjis(inserted);
  std::vector<TFormatRun> formatRuns;
  for (const QStringList& r : runs)
    formatRuns.push_back(
        RunOver(sjis, r[0].toUtf8().constData(), QColor(r[1]), r[2] == QLatin1String("b")));
  const quint64 revision = e.Revision();

  e.InsertColored(sjis, formatRuns, {base, caret, true});

  QCOMPARE(e.Text(), Sjis(after));
  QCOMPARE(e.SelStart(), selStart + (caret < 0 ? int(sjis.size()) : caret));
  QCOMPARE(e.SelLength(), 0);
  QVERIFY(e.Revision() != revision);
  // Expected looks of the inserted characters: the base, then each run in
  // turn over the characters its bytes touch.
  const QString ins = enc::DecodeSjis(sjis);
  std::vector<int> startByte;  // of each character
  int b = 0;
  for (QChar ch : ins) {
    startByte.push_back(b);
    b += enc::SjisWeight(ch.unicode());
  }
  auto charOf = [&](int pos) {  // the character holding byte pos
    int i = 0;
    while (i + 1 < int(startByte.size()) && startByte[size_t(i) + 1] <= pos) ++i;
    return pos >= b ? int(ins.size()) : i;
  };
  std::vector<TLook> each(size_t(ins.size()), TLook{base.isValid() ? base.rgb() : 0, false});
  for (const TFormatRun& r : formatRuns)
    for (int i = charOf(r.Start); i < charOf(r.Start + r.Length); ++i)
      each[size_t(i)] = {r.Color.rgb(), r.Bold};
  std::vector<TLook> want;  // line breaks have no look of their own
  for (qsizetype i = 0; i < ins.size(); ++i)
    if (ins.at(i) != u'\n') want.push_back(each[size_t(i)]);

  const std::vector<TLook> got = LooksOf(e);
  const int keptBefore =
      int(enc::DecodeSjis(Sjis(before).substr(0, size_t(selStart))).remove(u'\n').size());
  const int removed = int(enc::DecodeSjis(Sjis(before).substr(size_t(selStart), size_t(selLength)))
                              .remove(u'\n')
                              .size());
  QCOMPARE(got.size(), looksBefore.size() - size_t(removed) + want.size());
  for (int i = 0; i < keptBefore; ++i) QVERIFY(got[size_t(i)] == looksBefore[size_t(i)]);
  for (size_t i = 0; i < want.size(); ++i)
    QVERIFY2(got[size_t(keptBefore) + i] == want[i], qPrintable(QString::number(i)));
  for (size_t i = size_t(keptBefore + removed); i < looksBefore.size(); ++i)
    QVERIFY(got[i - size_t(removed) + want.size()] == looksBefore[i]);
}

// Whatever was typed before stays its own step; the insertion, replacing a
// coloured selection, is one step that undo takes back whole, formats
// included, and redo brings back whole.
void InsertAndRevisionTest::insertionIsOneUndoStep() {
  TRichEditVx e;
  e.SetText(S("<p>段落です</p>"));
  e.ApplyFormatRuns({{0, 3, kNavy, true}, {13, 4, kNavy, true}});
  e.ResetUndo();
  const TState loaded = StateOf(e);
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "ab");
  const TState typed = StateOf(e);
  e.Select(0, 3);  // "<p>", bold navy
  const std::string ins = S("<h1>見出し</h1>");
  e.InsertColored(ins, {{0, 4, kRed, true}, {10, 5, kRed, true}}, {kGreen, -1, true});
  const TState inserted = StateOf(e);
  QCOMPARE(inserted.Text, S("<h1>見出し</h1>段落です</p>ab"));
  QCOMPARE(e.LastUndoKind(), 6);

  e.Undo();
  QVERIFY(StateOf(e) == typed);
  e.Undo();
  QVERIFY(StateOf(e) == loaded);
  QVERIFY(!e.CanUndo());
  e.Redo();
  QVERIFY(StateOf(e) == typed);
  e.Redo();
  QVERIFY(StateOf(e) == inserted);
  QVERIFY(!e.CanRedo());

  // Two insertions in a row are two steps.
  e.InsertColored(S("<br>"), {}, {kGreen, -1, true});
  e.InsertColored(S("<hr>"), {}, {kGreen, -1, true});
  e.Undo();
  QCOMPARE(e.Text(), S("<h1>見出し</h1><br>段落です</p>ab"));
  e.Undo();
  QVERIFY(StateOf(e) == inserted);
}

// A caller that opened the step itself inserts several pieces into it (the
// line-break tag, the break and the indentation of Enter).
void InsertAndRevisionTest::piecesJoinedIntoOneStep() {
  TRichEditVx e;
  e.SetText(S("  <li>項目"));
  e.ResetUndo();
  QTest::keyClick(&e, Qt::Key_End);
  QTest::keyClicks(&e, "x");
  const TState typed = StateOf(e);
  e.RecordUndo(6);
  e.InsertColored(S("<br>"), {{0, 4, kNavy, true}}, {kGrey, -1, false});
  e.SetSelText("\r\n");
  e.InsertColored("  ", {}, {kGrey, -1, false});
  QCOMPARE(e.Text(), S("  <li>項目x<br>\r\n  "));
  QCOMPARE(e.SelStart(), e.TextLength());
  e.Undo();
  QVERIFY(StateOf(e) == typed);
  e.Redo();
  QCOMPARE(e.Text(), S("  <li>項目x<br>\r\n  "));
}

// After every kind of change, the snapshot is the text, and the revision
// moved exactly when the text did.
void InsertAndRevisionTest::snapshotFollowsEveryChange() {
  TRichEditVx e;
  e.resize(300, 200);
  e.SetText(S("<html>\r\n<p>日本語のページ</p>\r\n</html>"));
  e.ResetUndo();
  std::mt19937 rng(17);
  const char* pieces[] = {"", "a", "漢字", "\r\n", "<p id=\"x\">\r\nかな\r\n", "ｶﾅ", "\r\n\r\n"};
  std::string text = e.Text();
  quint64 revision = e.Revision();
  auto snapshot = e.TextSnapshot();
  for (int step = 0; step < 400; ++step) {
    const int len = e.TextLength();
    const int a = int(rng() % unsigned(len + 1));
    const int n = std::min(int(rng() % 8), len - a);
    const std::string piece = S(pieces[rng() % std::size(pieces)]);
    switch (rng() % 10) {
      case 0:
        e.Undo();
        break;
      case 1:
        e.Redo();
        break;
      case 2:
        e.Select(a, n);
        e.InsertColored(piece, {{0, int(piece.size()), kRed, true}}, {kGrey, -1, true});
        break;
      case 3:
        e.ApplyFormatRuns({{a, n + 5, kNavy, bool(rng() % 2)}});
        break;
      case 4:
        e.SetSelStart(a);
        QTest::keyClick(&e, Qt::Key_Backspace);
        break;
      case 5:
        e.SetSelStart(a);
        QTest::keyClicks(&e, "q<");
        break;
      case 6:
        e.RecordUndo(3);
        [[fallthrough]];
      default:
        e.Select(a, n);
        e.SetSelText(piece);
        break;
    }
    const std::string now = e.Text();
    QCOMPARE(e.Revision() != revision, now != text);
    if (e.Revision() == revision) QCOMPARE(e.TextSnapshot().get(), snapshot.get());
    snapshot = e.TextSnapshot();
    QCOMPARE(*snapshot, now);
    text = now;
    revision = e.Revision();
  }
  e.SetText(S("<p>新しい</p>"));
  QVERIFY(e.Revision() != revision);
  QCOMPARE(*e.TextSnapshot(), S("<p>新しい</p>"));
}

// Formats alone never move the revision nor replace the snapshot.
void InsertAndRevisionTest::formatChangesKeepRevision() {
  TRichEditVx e;
  e.SetText(S("<a href=\"x\">リンク</a>\r\n本文"));
  e.ResetUndo();
  const auto snapshot = e.TextSnapshot();
  const quint64 revision = e.Revision();
  e.ApplyFormatRuns({{0, e.TextLength(), kGrey, false}, {0, 12, kNavy, true}});
  e.SetRangeColor(3, 4, kRed);
  e.Select(2, 6);
  e.SetSelFormat(kGreen, true);
  e.SetSelStart(5);
  e.SetSelFormat(kRed, false);  // the insertion format only
  e.RecordUndo(3);
  QCOMPARE(e.Revision(), revision);
  QCOMPARE(e.TextSnapshot().get(), snapshot.get());
  QVERIFY(!e.CanUndo());  // nothing to take back: the text is as loaded
}

// A reader holding a snapshot (a check running on it) keeps its text while
// the editor goes on.
void InsertAndRevisionTest::snapshotHolderKeepsItsText() {
  TRichEditVx e;
  e.SetText(S("<p>前</p>"));
  const auto held = e.TextSnapshot();
  e.SetSelStart(3);
  e.SetSelText(S("追加"));
  QCOMPARE(*held, S("<p>前</p>"));
  QCOMPARE(*e.TextSnapshot(), S("<p>追加前</p>"));
  QVERIFY(e.TextSnapshot().get() != held.get());
}

void InsertAndRevisionTest::stepCharsAndCaret() {
  TRichEditVx e;
  e.SetText(S("a日\r\nb"));  // a=0 日=1..2 CR LF=3..4 b=5
  struct Case {
    int pos, chars, want;
  };
  const Case cases[] = {{0, 1, 1}, {1, 1, 3},  {3, 1, 5},  {5, -1, 3}, {3, -1, 1},
                        {2, 0, 1}, {0, -1, 0}, {0, 10, 6}, {6, -2, 3}, {1, 3, 6}};
  for (const Case& c : cases)
    QVERIFY2(e.StepChars(c.pos, c.chars) == c.want,
             qPrintable(QStringLiteral("%1 by %2").arg(c.pos).arg(c.chars)));
  e.Select(5, -4);  // from b back to 日: the caret is the moving end
  QCOMPARE(e.SelStart(), 1);
  QCOMPARE(e.CaretPos(), 1);
  e.Select(1, 4);
  QCOMPARE(e.CaretPos(), 5);
}

void InsertAndRevisionTest::rangeColorKeepsWeight() {
  TRichEditVx e;
  e.SetText(S("<!DOCTYPE>"));
  e.ApplyFormatRuns({{0, 10, kNavy, true}});
  QSignalSpy changes(&e, &QPlainTextEdit::textChanged);
  e.SetRangeColor(1, 3, kRed);
  const std::vector<TLook> looks = LooksOf(e);
  QVERIFY(looks[0] == (TLook{kNavy.rgb(), true}));
  for (int i = 1; i < 4; ++i) QVERIFY(looks[size_t(i)] == (TLook{kRed.rgb(), true}));
  QVERIFY(looks[4] == (TLook{kNavy.rgb(), true}));
  QCOMPARE(changes.count(), 1);
}

// Many replacements at once: the text, the formats around them, the caret,
// one undo step and the snapshot, over Japanese text.
void InsertAndRevisionTest::replaceRangesInOneStep() {
  TRichEditVx e;
  e.resize(300, 200);
  const std::string text = S("<b>日本</b>語\r\n<b>ツc</b>\r\n末");
  e.SetText(text);
  e.ApplyFormatRuns({{0, int(text.size()), kGrey, false},
                     RunOver(text, "日本", kRed, true),
                     RunOver(text, "ツc", kGreen, false)});
  e.ResetUndo();
  const TState before = StateOf(e);
  const auto held = e.TextSnapshot();
  std::vector<TReplacement> edits;
  for (size_t at = text.find("<b>"); at != std::string::npos; at = text.find("<b>", at + 1))
    edits.push_back({int(at), 3, "<strong>"});
  const size_t last = text.find("</b>", text.find(S("ツc")));
  edits.push_back({int(last), 4, ""});  // a deletion
  e.ReplaceRanges(edits);
  const std::string want = S("<strong>日本</b>語\r\n<strong>ツc\r\n末");
  QCOMPARE(e.Text(), want);
  QCOMPARE(*e.TextSnapshot(), want);
  QCOMPARE(*held, text);  // a holder keeps what it was given
  QCOMPARE(e.CaretPos(), int(want.find(S("\r\n末"))));
  // The untouched text keeps its formats (looks leave line breaks out).
  const std::vector<TLook> looks = LooksOf(e);
  auto lookAt = [&](const char* what, int offset) {
    const int pos = int(want.find(S(what)));
    return looks[size_t(e.PosToChar(pos) - e.LineFromChar(pos) + offset)];
  };
  QCOMPARE(lookAt("日本", 0), (TLook{kRed.rgb(), true}));
  QCOMPARE(lookAt("ツc", 1), (TLook{kGreen.rgb(), false}));
  QCOMPARE(lookAt("末", 0), (TLook{kGrey.rgb(), false}));
  // One undo step back, one redo forward.
  QVERIFY(e.CanUndo());
  e.Undo();
  QCOMPARE(StateOf(e), before);
  QVERIFY(!e.CanUndo());
  e.Redo();
  QCOMPARE(e.Text(), want);
  // A position inside a double-byte character counts from its start, and
  // the snapshot still reads as the text.
  e.SetText(S("日本語"));
  (void)e.TextSnapshot();
  e.ReplaceRanges({{1, 2, "x"}, {4, 2, "y"}});
  QCOMPARE(e.Text(), S("x本y"));
  QCOMPARE(*e.TextSnapshot(), e.Text());
  e.ReplaceRanges({});
  QCOMPARE(e.Text(), S("x本y"));
}

// Many replacements are made as changes of whole stretches; the text and
// every character's look (line breaks included) must be what the same
// replacements give a few at a time (each then made on its own), from the
// last batch to the first. Undo and redo go back and forth in one step.
void InsertAndRevisionTest::manyReplacementsAsOneAtATime_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("some give their text back") << 0;
  QTest::newRow("neighbours that give the text back together") << 1;
  QTest::newRow("insertions at line starts") << 2;
  QTest::newRow("lines joined and split again, side by side") << 3;
  QTest::newRow("held characters") << 4;
  QTest::newRow("positions inside double-byte characters") << 5;
  QTest::newRow("replacements far apart") << 6;
  // A new text ending at a line start takes the look of what the next
  // replacement put there.
  QTest::newRow("a line's end and the next line's start") << 7;
}

void InsertAndRevisionTest::manyReplacementsAsOneAtATime() {
  QFETCH(int, kind);
  auto held = std::make_shared<enc::HeldChars>();
  QString page;
  for (int i = 0; i < 300; ++i) {
    page += QStringLiteral("<p>日本語 abx テキスト %1</p>").arg(i);
    if (kind == 4) page += QString::fromUtf8("\xF0\xA0\xAE\xB7");  // held: outside Shift_JIS
    if (kind == 6 && i % 10 == 0) page += QString(4200, u'-');  // longer than a stretch's gap
    page += u'\n';
  }
  page += QStringLiteral("末abx");
  QVERIFY(enc::HoldAll(page, held.get()) == 0);
  const std::string text = enc::EncodeSjis(page, held.get());
  std::vector<TReplacement> edits;
  auto each = [&](const std::string& what, auto fn) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
      fn(int(at));
  };
  switch (kind) {
    case 0: {
      int k = 0;
      each("ab", [&](int at) { edits.push_back({at, 2, k++ % 2 ? "ab" : "AB"}); });
      break;
    }
    case 1:
      each("abx", [&](int at) {
        edits.push_back({at, 2, "a"});
        edits.push_back({at + 2, 1, "bx"});
      });
      break;
    case 2:
      edits.push_back({0, 0, S("・")});
      each("\r\n", [&](int at) { edits.push_back({at + 2, 0, S("・")}); });
      break;
    case 3:
      each("\r\n", [&](int at) {
        edits.push_back({at, 2, ""});
        edits.push_back({at + 2, 3, "\r\n<P>"});
      });
      break;
    case 4: {
      const std::string kichi = enc::EncodeSjis(QString::fromUtf8("\xF0\xA0\xAE\xB7"), held.get());
      each(kichi, [&](int at) { edits.push_back({at, 2, S("吉") + kichi + "\r\n"}); });
      break;
    }
    case 5:
      each(S("本"), [&](int at) { edits.push_back({at - 1, 2, "x"}); });  // inside 日 to inside 本
      break;
    case 6:
      each("abx", [&](int at) { edits.push_back({at, 3, S("あ")}); });
      break;
    default:
      each(S("\r\n<p>日"), [&](int at) {
        edits.push_back({at, 2, "<br>\r\n"});
        edits.push_back({at + 2, 5, "Q"});
      });
      break;
  }
  QVERIFY(edits.size() >= 100);

  auto setUp = [&](TRichEditVx& e) {
    e.resize(400, 300);
    e.SetHeldChars(held);
    e.SetText(text);
    std::vector<TFormatRun> runs{{0, int(text.size()), kGrey, false}};
    each("<p>", [&](int at) { runs.push_back({at, 3, kNavy, true}); });
    each("abx", [&](int at) { runs.push_back({at + 1, 2, kRed, false}); });
    each(S("日本"), [&](int at) { runs.push_back({at + 2, 3, kGreen, true}); });
    e.ApplyFormatRuns(runs);
    e.ResetUndo();
  };
  // Every character's look with the line breaks.
  auto looks = [](const TRichEditVx& e) {
    std::vector<TLook> out;
    for (int ch = 0; ch < e.document()->characterCount() - 1; ++ch) {
      const TFormatRun r = e.FormatAt(e.CharToPos(ch));
      out.push_back({r.Color.isValid() ? r.Color.rgb() : 0, r.Bold});
    }
    return out;
  };
  TRichEditVx whole, few;
  setUp(whole);
  setUp(few);
  const std::vector<TLook> beforeLooks = looks(whole);
  whole.ReplaceRanges(edits);
  constexpr size_t kBatch = 8;
  for (size_t end = edits.size(); end > 0;) {
    const size_t from = end > kBatch ? end - kBatch : 0;
    few.ReplaceRanges(std::vector<TReplacement>(edits.begin() + ptrdiff_t(from), edits.begin() + ptrdiff_t(end)));
    end = from;
  }
  QCOMPARE(whole.Text(), few.Text());
  QCOMPARE(*whole.TextSnapshot(), whole.Text());
  QCOMPARE(whole.TextLength(), int(whole.Text().size()));
  QCOMPARE(whole.document()->toPlainText(), few.document()->toPlainText());
  const std::vector<TLook> got = looks(whole), want = looks(few);
  QCOMPARE(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (!(got[i] == want[i])) QFAIL(qPrintable(QStringLiteral("character %1 differs").arg(i)));
  if (kind == 1) {
    // The text came back, the looks did not; the undo memory keeps steps
    // of the text, so there is none to take back.
    QCOMPARE(whole.Text(), text);
    QVERIFY(got != beforeLooks);
    QVERIFY(!whole.CanUndo());
    return;
  }
  QVERIFY(whole.CanUndo());
  whole.Undo();
  QCOMPARE(whole.Text(), text);
  QVERIFY(looks(whole) == beforeLooks);
  QVERIFY(!whole.CanUndo());
  whole.Redo();
  QCOMPARE(whole.Text(), few.Text());
  QVERIFY(looks(whole) == got);
}

void InsertAndRevisionTest::marksOverTheVisibleText() {
  TRichEditVx e;
  e.resize(300, 120);
  std::string text;
  for (int i = 0; i < 100; ++i) text += S("行のテキストと abc\r\n");
  e.SetText(text);
  e.show();
  QVERIFY(QTest::qWaitForWindowExposed(&e));
  const auto [first, last] = e.VisibleRange();
  QCOMPARE(first, 0);
  QVERIFY(last > 0 && last < int(text.size()) / 4);
  const int abc = int(text.find("abc"));
  e.SetMarks({{abc, abc + 3}, {abc + 1, abc + 2}}, kRed);
  QCOMPARE(e.extraSelections().size(), 2);
  QCOMPARE(e.extraSelections()[0].cursor.selectedText(), QStringLiteral("abc"));
  QCOMPARE(e.extraSelections()[0].format.background().color(), kRed);
  // Marks follow an edit before them.
  e.SetSelStart(0);
  e.SetSelText("xx");
  QCOMPARE(e.extraSelections()[0].cursor.selectedText(), QStringLiteral("abc"));
  e.SetMarks({}, kRed);
  QVERIFY(e.extraSelections().isEmpty());
  // Scrolled to the end, the visible text is the end.
  e.SetSelStart(e.TextLength());
  e.ScrollCaret();
  const auto [endFirst, endLast] = e.VisibleRange();
  QVERIFY(endFirst > int(text.size()) / 2);
  QCOMPARE(endLast, e.TextLength());
}

QTEST_MAIN(InsertAndRevisionTest)
#include "InsertAndRevisionTest.moc"
