// The editor's plain parts without a widget: the position map against a
// slow recount, and the undo ring's bookkeeping.
#include <gtest/gtest.h>

#include <QString>

#include <random>
#include <string>
#include <vector>

#include "editor/PositionMap.h"
#include "editor/UndoRing.h"
#include "encoding/SjisCodec.h"

namespace {

using editor::TLinePlace;

QString Q(const char16_t* s) {
  return QString::fromUtf16(s);
}

using editor::TPositionMap;

// Lines held as QStrings, as the widget would hand them over.
struct TLines final : editor::TLineSource {
  std::vector<QString> lines;
  mutable int textReads = 0;
  int Chars(int line) const override { return int(lines[size_t(line)].size()); }
  QString Text(int line) const override {
    ++textReads;
    return lines[size_t(line)];
  }
  std::vector<editor::TLineInfo> Measured() const {
    std::vector<editor::TLineInfo> out;
    for (const QString& l : lines) out.push_back(editor::MeasureLine(l));
    return out;
  }
};

// Every character place against a count by encoding, and every byte
// position back to the place it starts in.
void ExpectMapMatches(const TPositionMap& map, const TLines& src) {
  ASSERT_EQ(map.LineCount(), int(src.lines.size()));
  int lineStart = 0;
  for (int line = 0; line < map.LineCount(); ++line) {
    const QString& text = src.lines[size_t(line)];
    ASSERT_EQ(map.LineStart(line), lineStart) << "line " << line;
    int pos = lineStart;
    for (int ch = 0; ch <= int(text.size()); ++ch) {
      ASSERT_EQ(map.PosOf(line, ch, src), pos) << "line " << line << " char " << ch;
      const TLinePlace p = map.PlaceOf(pos, src);
      ASSERT_EQ(p.Line, line);
      ASSERT_EQ(p.Offset, ch);
      ASSERT_EQ(map.LineOf(pos), line);
      if (ch < int(text.size())) pos += int(enc::EncodeSjis(text.mid(ch, 1)).size());
    }
    lineStart = pos + 2;
  }
  ASSERT_EQ(map.TextLength(), lineStart - 2);
}

QString Mixed(std::mt19937& rng, int n) {
  static const char16_t pieces[] = {u'a', u'<', u'日', u'本', u'ｶ', u' ', u'語', u'\xF7A0'};
  QString s;
  for (int i = 0; i < n; ++i) s += QChar(pieces[rng() % std::size(pieces)]);
  return s;
}

}  // namespace

TEST(PositionMap, SingleAndDoubleByteLinesAndLineEnds) {
  TLines src;
  src.lines = {Q(u"ab日本"), Q(u"c語"), Q(u""), Q(u"ｶﾅ")};
  TPositionMap map;
  map.Assign(src.Measured());
  ExpectMapMatches(map, src);
  struct Case {
    int pos, line, offset;
  };
  // Inside a double-byte character: its start. Between CR and LF: the end
  // of the line. Past the end: clamped.
  const Case cases[] = {{3, 0, 2},  {7, 0, 4},  {10, 1, 1}, {12, 1, 2}, {13, 2, 0},
                        {14, 2, 0}, {15, 3, 0}, {17, 3, 2}, {99, 3, 2}, {-5, 0, 0}};
  for (const Case& c : cases) {
    const TLinePlace p = map.PlaceOf(c.pos, src);
    EXPECT_EQ(p.Line, c.line) << c.pos;
    EXPECT_EQ(p.Offset, c.offset) << c.pos;
  }
  EXPECT_EQ(map.LineStart(4), -1);
  EXPECT_EQ(map.LineBytes(1), 3);
  EXPECT_EQ(map.LineBytes(9), 0);
}

TEST(PositionMap, SingleByteLinesNeedNoText) {
  TLines src;
  src.lines = {Q(u"<html>"), Q(u"plain ascii"), Q(u"ｶﾀｶﾅ")};
  TPositionMap map;
  map.Assign(src.Measured());
  for (int pos = 0; pos <= map.TextLength(); ++pos) map.PlaceOf(pos, src);
  EXPECT_EQ(map.PosOf(1, 4, src), 12);
  EXPECT_EQ(src.textReads, 0);
}

TEST(PositionMap, MeasureLinesSplitsAsTheWidget) {
  const QString text = Q(u"a\nb日\x2029\n");
  const std::vector<editor::TLineInfo> lines = editor::MeasureLines(text);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], editor::MeasureLine(u"a"));
  EXPECT_EQ(lines[1].Bytes, 3);
  EXPECT_FALSE(lines[1].SingleByte);
  EXPECT_EQ(lines[2].Bytes, 0);
  EXPECT_EQ(lines[3].Bytes, 0);
}

// Long lines use the sparse index; it must agree with the plain scan
// everywhere, also after the line changed.
TEST(PositionMap, LongLines) {
  std::mt19937 rng(3);
  TLines src;
  src.lines = {Q(u"head"), Mixed(rng, 5000), Q(u"tail"), Mixed(rng, 3000)};
  TPositionMap map;
  map.Assign(src.Measured());
  ExpectMapMatches(map, src);
  src.lines[1] = Mixed(rng, 4000);
  EXPECT_TRUE(map.Replace(1, 1, {editor::MeasureLine(src.lines[1])}));
  ExpectMapMatches(map, src);
}

// Edits of every shape, applied as the widget reports them, keep the map
// equal to one built from scratch; lines re-measured without a change of
// text report no change.
TEST(PositionMap, ReplaceFollowsEdits) {
  // A few lines, and enough for several blocks of the sums (edits then
  // land before, inside and across block boundaries).
  struct Case {
    int lines, steps;
  };
  for (const Case c : {Case{40, 300}, Case{700, 150}}) {
    std::mt19937 rng(11);
    TLines src;
    for (int i = 0; i < c.lines; ++i) src.lines.push_back(Mixed(rng, int(rng() % 30)));
    TPositionMap map;
    map.Assign(src.Measured());
    for (int step = 0; step < c.steps; ++step) {
      const int count = int(src.lines.size());
      const int first = int(rng() % unsigned(count));
      const int kind = int(rng() % 5);
      // kind 4: many lines changed at once, counted in one pass
      const int oldLast = std::min(count - 1, first + (kind == 4 ? 80 : int(rng() % 4)));
      std::vector<QString> fresh;
      if (kind == 0) {
        // formats only: the same lines again
        fresh.assign(src.lines.begin() + first, src.lines.begin() + oldLast + 1);
      } else {
        const int n = kind == 1 || kind == 4 ? oldLast - first + 1 : 1 + int(rng() % 5);
        for (int i = 0; i < n; ++i) fresh.push_back(Mixed(rng, int(rng() % 40)));
        if (kind == 3 && step % 7 == 0) fresh.push_back(Mixed(rng, 2500));
      }
      std::vector<editor::TLineInfo> info;
      for (const QString& l : fresh) info.push_back(editor::MeasureLine(l));
      const bool sameText = std::equal(fresh.begin(), fresh.end(), src.lines.begin() + first,
                                       src.lines.begin() + oldLast + 1) &&
                            int(fresh.size()) == oldLast - first + 1;
      src.lines.erase(src.lines.begin() + first, src.lines.begin() + oldLast + 1);
      src.lines.insert(src.lines.begin() + first, fresh.begin(), fresh.end());
      ASSERT_EQ(map.Replace(first, oldLast, info), !sameText)
          << c.lines << " lines, step " << step;
      ExpectMapMatches(map, src);
    }
  }
}

// The forward walk answers as PlaceOf does, for rising series and for
// series that jump back.
TEST(PositionMap, RisingWalkAgreesWithPlaceOf) {
  std::mt19937 rng(5);
  TLines src;
  for (int i = 0; i < 30; ++i) src.lines.push_back(Mixed(rng, int(rng() % 50)));
  src.lines.push_back(Mixed(rng, 3000));
  TPositionMap map;
  map.Assign(src.Measured());
  std::vector<int> positions;
  for (int i = 0; i < 400; ++i) positions.push_back(int(rng() % unsigned(map.TextLength() + 3)));
  for (bool sorted : {true, false}) {
    if (sorted) std::sort(positions.begin(), positions.end());
    TPositionMap::TRisingWalk walk(map, src);
    for (int pos : positions) {
      const TLinePlace a = walk.To(pos), b = map.PlaceOf(pos, src);
      ASSERT_EQ(a.Line, b.Line) << pos;
      ASSERT_EQ(a.Offset, b.Offset) << pos;
    }
  }
}

TEST(Fenwick, PrefixAndFindMatchPlainSums) {
  std::mt19937 rng(9);
  std::vector<int> v(100);
  for (int& x : v) x = 2 + int(rng() % 9);
  editor::TFenwick f;
  f.Build(v);
  for (int round = 0; round < 50; ++round) {
    const int i = int(rng() % v.size());
    const int d = int(rng() % 5);
    v[size_t(i)] += d;
    f.Add(i, d);
    int sum = 0;
    for (size_t n = 0; n <= v.size(); ++n) {
      ASSERT_EQ(f.Prefix(int(n)), sum);
      if (n < v.size()) {
        int rest = 0;
        ASSERT_EQ(f.Find(sum, &rest), int(n));  // values are positive
        ASSERT_EQ(rest, 0);
        ASSERT_EQ(f.Find(sum + v[n] - 1, &rest), int(n));
        ASSERT_EQ(rest, v[n] - 1);
        sum += v[n];
      }
    }
    ASSERT_EQ(f.Total(), sum);
  }
}

TEST(LineSums, PrefixAndFindMatchPlainSumsAcrossBlocks) {
  std::mt19937 rng(4);
  std::vector<int> bytes(3 * editor::TLineSums::kBlock + 17);
  for (int& x : bytes) x = int(rng() % 9);
  editor::TLineSums sums;
  sums.RebuildFrom(bytes, 0);
  for (int round = 0; round < 40; ++round) {
    if (round % 2) {
      const int i = int(rng() % bytes.size());
      const int d = int(rng() % 5);
      bytes[size_t(i)] += d;
      sums.Add(i, d);
    } else {
      // lines added or taken away somewhere, as a typed line break does
      const int at = int(rng() % bytes.size());
      if (rng() % 2)
        bytes.insert(bytes.begin() + at, int(rng() % 9));
      else
        bytes.erase(bytes.begin() + at);
      sums.RebuildFrom(bytes, at);
    }
    int sum = 0;
    for (size_t n = 0; n <= bytes.size(); ++n) {
      ASSERT_EQ(sums.Prefix(bytes, int(n)), sum) << round;
      int rest = 0;
      if (n < bytes.size()) {
        ASSERT_EQ(sums.Find(bytes, sum, &rest), int(n));
        ASSERT_EQ(rest, 0);
        ASSERT_EQ(sums.Find(bytes, sum + bytes[n] + 1, &rest), int(n));
        ASSERT_EQ(rest, bytes[n] + 1);
        sum += bytes[n] + 2;
      } else {
        ASSERT_EQ(sums.Find(bytes, sum + 5, &rest), int(n));  // past the end
        ASSERT_EQ(rest, 5);
      }
    }
    ASSERT_EQ(sums.Total(), sum);
  }
}

// ---- undo ring ----

TEST(UndoRing, WhichKindsEndAStep) {
  struct Case {
    int last, kind;
    bool ends;
  };
  const Case cases[] = {
      {5, 5, false}, {5, 1, true}, {1, 1, false}, {2, 2, false}, {4, 4, false}, {3, 3, true},
      {6, 6, true},  {9, 9, true}, {0, 5, false}, {0, 6, false}, {1, 0, true},  {0, 0, false},
  };
  for (const Case& c : cases) {
    editor::TUndoRing r;
    r.SetLastKind(c.last);
    EXPECT_EQ(r.EndsStep(c.kind), c.ends) << c.last << " then " << c.kind;
  }
}

TEST(UndoRing, KeepsTheLastFifteenAndDropsRedoOnPush) {
  editor::TUndoRing r;
  r.Reset();
  EXPECT_FALSE(r.HasOlder());
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(r.Push(), i % 15);
  EXPECT_EQ(r.Current(), 5);
  EXPECT_EQ(r.First(), 6);  // slots 6..14, 0..5: fifteen snapshots
  int back = 0;
  while (r.HasOlder()) {
    r.Back();
    ++back;
  }
  EXPECT_EQ(back, 14);
  EXPECT_EQ(r.Current(), r.First());
  r.Forward();
  r.Forward();
  EXPECT_TRUE(r.CanRedo());
  r.Push();  // a new snapshot drops what redo could reach
  EXPECT_FALSE(r.CanRedo());
  EXPECT_EQ(r.Last(), r.Current());
}

TEST(UndoRing, EditAfterUndoDropsRedoAndCountsAsTyping) {
  editor::TUndoRing r;
  r.Reset();
  r.Push();
  r.Push();
  r.Back();
  r.SetLastKind(0);
  ASSERT_TRUE(r.CanRedo());
  r.TextEdited();
  EXPECT_FALSE(r.CanRedo());
  EXPECT_EQ(r.LastKind(), 5);
  r.SetLastKind(2);
  r.TextEdited();
  EXPECT_EQ(r.LastKind(), 2);
}
