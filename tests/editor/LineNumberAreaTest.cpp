// The line-number gutter: one number per line of the text at its first row,
// wrapped or not, scrolled or not; its width and the text's margin.
#include <QScrollBar>
#include <QtTest>
#include <string>
#include <utility>
#include <vector>

#include "editor/LineNumberArea.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"

namespace {

using Numbers = std::vector<std::pair<int, int>>;

// Returns the gutter only if it is a direct child of the editor, and null when none exists;
// offUntilAsked relies on that null before line numbers are turned on.
TLineNumberArea* Gutter(const TRichEditVx& e) {
  return e.findChild<TLineNumberArea*>(QString(), Qt::FindDirectChildrenOnly);
}

// Puts CRLF between the copies and none after the last, so Lines(3, "x") is "x\r\nx\r\nx" and a
// count of 0 gives an empty string.
std::string Lines(int count, const std::string& each) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + each;
  return text;
}

// An editor on screen with the gutter on.
struct Shown {
  TRichEditVx e;
  // Text is set before the gutter is turned on, and the window must be exposed before any test
  // reads a position, so the layout is settled first.
  explicit Shown(const std::string& text, bool wrap = false) {
    e.resize(320, 240);
    e.SetWordWrap(wrap);
    e.SetText(text);
    e.SetLineNumbers(true);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
  }
  // Height of one text row in the editor's font; every vertical check below is measured in
  // multiples of it.
  int Row() const { return e.fontMetrics().height(); }
  // Each pair is a shown number and the height at which it is drawn, in pixels of the gutter.
  Numbers Visible() const { return Gutter(e)->VisibleNumbers(); }
};

}  // namespace

class LineNumberAreaTest : public QObject {
  Q_OBJECT
 private slots:
  void offUntilAsked();
  void oneNumberPerLine_data();
  void oneNumberPerLine();
  void widthAndMarginFollowTheLineCount();
  void numbersScrollWithTheText();
  void numbersFollowTheFont();
};

// There is no gutter widget at all until it is asked for; while it is on, the viewport starts
// right after the gutter, and turning it off moves the viewport back to the left edge.
void LineNumberAreaTest::offUntilAsked() {
  TRichEditVx e;
  e.SetText("a\r\nb");
  QVERIFY(!e.LineNumbers());
  QVERIFY(!Gutter(e));
  e.SetLineNumbers(true);
  QVERIFY(e.LineNumbers());
  QVERIFY(Gutter(e)->width() > 0);
  QCOMPARE(e.viewport()->x(), e.contentsRect().left() + Gutter(e)->width());
  e.SetLineNumbers(false);
  QVERIFY(!e.LineNumbers());
  QCOMPARE(e.viewport()->x(), e.contentsRect().left());
}

void LineNumberAreaTest::oneNumberPerLine_data() {
  QTest::addColumn<QString>("text");  // "\n" between lines
  QTest::addColumn<bool>("wrap");
  QTest::addColumn<QList<int>>("rowsPerLine");  // rows each visible line takes
  // 400 x's where each run of ten becomes nine x's and a space, giving forty words, so a wrapping
  // editor has places to break the line.
  const QString longLine = QString(400, QLatin1Char('x')).replace(
      QRegularExpression(QStringLiteral("x{10}")), QStringLiteral("xxxxxxxxx "));
  QTest::newRow("short lines") << QStringLiteral("a\nbb\nccc") << false << QList<int>{1, 1, 1};
  QTest::newRow("empty text") << QString() << false << QList<int>{1};
  // Two breaks make three empty lines.
  QTest::newRow("empty lines") << QStringLiteral("\n\n") << false << QList<int>{1, 1, 1};
  QTest::newRow("long line unwrapped") << longLine + QStringLiteral("\nb") << false
                                       << QList<int>{1, 1};
  // Wrapped, the long line keeps one number; the next number is below all
  // of its rows.
  QTest::newRow("long line wrapped") << longLine + QStringLiteral("\nb") << true
                                     << QList<int>{-2, 1};
  // One long run of a double-byte character plus a break: two lines, the second of them empty, so
  // wrapping is checked on Shift-JIS text.
  QTest::newRow("Japanese wrapped") << QString(200, QChar(0x65E5)) + QStringLiteral("\n") << true
                                    << QList<int>{-2, 1};
}

// rowsPerLine: n rows exactly, or -n for at least n.
void LineNumberAreaTest::oneNumberPerLine() {
  QFETCH(QString, text);
  QFETCH(bool, wrap);
  QFETCH(QList<int>, rowsPerLine);
  // The rows write "\n" for readability; the editor takes CRLF line ends in Shift-JIS bytes.
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  Shown s(enc::EncodeSjis(crlf), wrap);
  const Numbers got = s.Visible();
  QCOMPARE(int(got.size()), int(rowsPerLine.size()));
  for (int i = 0; i < int(got.size()); ++i) {
    // Numbers count up from 1 with no gaps, so a wrapped row never gets a number of its own.
    QCOMPARE(got[size_t(i)].first, i + 1);
    if (i == 0) QVERIFY(got[0].second >= 0 && got[0].second < s.Row());
    // The last number has no next number to measure a gap to.
    if (i + 1 == int(got.size())) break;
    const int gap = got[size_t(i) + 1].second - got[size_t(i)].second;
    const int rows = rowsPerLine[i];
    // With a 16-pixel row, rows 1 accepts a gap of 16 to 31 pixels, while rows -2 accepts any gap
    // of 32 or more.
    if (rows > 0)
      QVERIFY2(gap >= rows * s.Row() && gap < (rows + 1) * s.Row(),
               qPrintable(QStringLiteral("line %1: %2 pixels").arg(i + 1).arg(gap)));
    else
      QVERIFY2(gap >= -rows * s.Row(),
               qPrintable(QStringLiteral("line %1: %2 pixels").arg(i + 1).arg(gap)));
  }
}

void LineNumberAreaTest::widthAndMarginFollowTheLineCount() {
  Shown s(Lines(5, "x"));
  TLineNumberArea* g = Gutter(s.e);
  // Five lines give the smallest gutter; 999 lines give the same width later, so the smallest
  // gutter fits three digits.
  const int three = g->width();
  const int digit = g->fontMetrics().horizontalAdvance(QLatin1Char('9'));
  QCOMPARE(s.e.viewport()->x(), s.e.contentsRect().left() + three);
  // 12345 lines need five digits; two more than the smallest gutter.
  s.e.SetText(Lines(12345, "x"));
  QCOMPARE(g->width(), three + 2 * digit);
  QCOMPARE(s.e.viewport()->x(), s.e.contentsRect().left() + g->width());
  s.e.SetText(Lines(999, "x"));
  QCOMPARE(g->width(), three);
  // Beside the selection bar, not over it.
  s.e.SetSelectionBar(true);
  // The selection bar takes 12 pixels, and the gutter sits after it, so both widths add up.
  QCOMPARE(s.e.viewport()->x(), s.e.contentsRect().left() + three + 12);
  s.e.SetLineNumbers(false);
  QCOMPARE(s.e.viewport()->x(), s.e.contentsRect().left() + 12);
}

void LineNumberAreaTest::numbersScrollWithTheText() {
  Shown s(Lines(300, "line"));
  // Index 99 is zero-based, so the first shown number should become 100; QTRY waits until the
  // scroll has been repainted.
  s.e.SetSelTopIndex(99);
  QTRY_COMPARE(s.Visible().front().first, 100);
  const Numbers v = s.Visible();
  QVERIFY(std::abs(v.front().second) < s.Row());
  // Every number shown is the line at that height of the text.
  for (size_t i = 1; i < v.size(); ++i) {
    QCOMPARE(v[i].first, v[i - 1].first + 1);
    // Every line holds the same short text, so each gap must equal the first one.
    QCOMPARE(v[i].second - v[i - 1].second, v[1].second - v[0].second);
  }
  // Reading the gutter must not move the top line.
  QCOMPARE(s.e.SelTopIndex(), 99);
}

void LineNumberAreaTest::numbersFollowTheFont() {
  Shown s(Lines(20, "x"));
  TLineNumberArea* g = Gutter(s.e);
  const int width = g->width();
  const Numbers before = s.Visible();
  QFont big = s.e.font();
  // Doubling the point size should make the gutter's digits wider and push the rows further apart.
  big.setPointSize(big.pointSize() * 2);
  s.e.setFont(big);
  QCOMPARE(g->font().pointSize(), big.pointSize());
  QVERIFY(g->width() > width);
  const Numbers after = s.Visible();
  QVERIFY(after[1].second - after[0].second > before[1].second - before[0].second);
}

QTEST_MAIN(LineNumberAreaTest)
#include "LineNumberAreaTest.moc"
