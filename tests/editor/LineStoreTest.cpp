// The editor's line store against a plain model: every line's text and one
// look per character (and per line break), changed the obvious way.
#include "editor/LineStore.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace editor {
namespace {

// Looks holds one entry per byte plus one more for the line break, so an empty line still has one
// look.
struct TModelLine {
  std::string Text;
  std::vector<TLook> Looks;  // characters + the break; one byte is one character here
};

struct TModel {
  // The model starts as one empty line with a plain look, and the empty store is compared against
  // it.
  std::vector<TModelLine> Lines{TModelLine{"", {0}}};

  std::string Join() const {
    std::string s;
    // CRLF goes between lines and none after the last one.
    for (std::size_t i = 0; i < Lines.size(); ++i) s += Lines[i].Text + (i + 1 < Lines.size() ? "\r\n" : "");
    return s;
  }
};

// Every observable of the store equals the model's.
void ExpectSame(const TLineStore& store, const TModel& m) {
  ASSERT_EQ(store.LineCount(), int(m.Lines.size()));
  const std::string joined = m.Join();
  ASSERT_EQ(store.Join(), joined);
  ASSERT_EQ(store.Size(), joined.size());
  ASSERT_EQ(store.Pieces().Join(), joined);
  for (int i = 0; i < store.LineCount(); ++i) {
    const TModelLine& l = m.Lines[std::size_t(i)];
    ASSERT_EQ(store.LineText(i), l.Text) << "line " << i;
    ASSERT_EQ(store.LineChars(i), l.Text.size());
    std::vector<TLook> looks;
    // Expands the runs into one look per unit; the runs may stop short of the line's end, and the
    // units after them count as plain (0).
    for (const TLookRun& r : store.LineRuns(i)) looks.insert(looks.end(), r.Len, r.Look);
    ASSERT_LE(looks.size(), l.Looks.size());
    looks.resize(l.Looks.size(), 0);
    ASSERT_EQ(looks, l.Looks) << "line " << i;
    // Runs are kept short: neighbours differ, no plain run at the end.
    const auto runs = store.LineRuns(i);
    // No run is empty, and no two neighbouring runs share a look.
    for (std::size_t k = 0; k < runs.size(); ++k) {
      ASSERT_GT(runs[k].Len, 0u);
      if (k) {
        ASSERT_NE(runs[k].Look, runs[k - 1].Look);
      }
    }
    if (!runs.empty()) {
      ASSERT_NE(runs.back().Look, 0);
    }
    // The index goes up to Text.size(), so the look of the break is checked as well.
    for (std::uint32_t k = 0; k < l.Looks.size(); ++k) ASSERT_EQ(store.LookAt(i, k), l.Looks[k]);
  }
}

std::string RandomLine(std::mt19937& rng) {
  static const char* const kWords[] = {"<p>", "abc", "</a>", " ", "x", "<td class=\"n\">", ""};
  std::string s;
  const int n = int(rng() % 6);
  for (int i = 0; i < n; ++i) s += kWords[rng() % std::size(kWords)];
  // About one line in forty gets 5000 to 16999 extra bytes, which is enough to span chunk
  // boundaries.
  if (rng() % 40 == 0) s.append(5000 + rng() % 12000, 'L');  // longer than a chunk
  return s;
}

TEST(LineStore, AssignSplitsAtCrLfOnly) {
  TLineStore s;
  const std::string text = "a\r\n\r\nb\rc\nd\r\n";
  // The second argument gives each line's character count; the text "b\rc\nd" has five of them.
  s.Assign(text, {1, 0, 5, 0});
  EXPECT_EQ(s.LineCount(), 4);
  // A lone CR or a lone LF stays inside the line; a trailing CRLF leaves an empty last line.
  EXPECT_EQ(s.LineText(2), "b\rc\nd");
  EXPECT_EQ(s.LineText(3), "");
  EXPECT_EQ(s.Join(), text);
  EXPECT_EQ(s.TextFrom(0, 1, 5), "\r\n\r\nb");
  EXPECT_EQ(s.TextFrom(2, 4, 100), "d\r\n");  // the text ends there
}

TEST(LineStore, EditsAndLooksFollowTheModel) {
  std::mt19937 rng(3);
  TLineStore store;
  TModel m;
  std::vector<std::pair<TStoreState, TModel>> kept;
  // After every random step, whether it is an edit, a look change, a snapshot or a restore, the
  // whole store is checked against the model.
  for (int step = 0; step < 3000; ++step) {
    const int lines = int(m.Lines.size());
    switch (rng() % 6) {
      case 0:
      case 1:
      case 2: {  // a text edit inside lines first..oldLast
        const int first = int(rng() % unsigned(lines));
        const int oldLast = std::min(lines - 1, first + int(rng() % 3));
        std::vector<TLook> seq;
        std::string oldText;
        for (int i = first; i <= oldLast; ++i) {
          const TModelLine& l = m.Lines[std::size_t(i)];
          seq.insert(seq.end(), l.Looks.begin(), l.Looks.end());
          // "\n" stands for each break, so a byte index into oldText is also a unit index into
          // seq.
          oldText += l.Text + "\n";
        }
        // Keep the breaks of the first and last line in place: pick the
        // change inside the old characters.
        const std::uint32_t units = std::uint32_t(seq.size());
        const std::uint32_t at = std::uint32_t(rng() % units);
        // Because at + removed stays below units, the last unit, which is the break of oldLast, is
        // never removed; for example, with units 5 and at 3, removed is 0 or 1. Breaks in between
        // may still go, which joins lines.
        const std::uint32_t removed = std::uint32_t(rng() % (units - at));
        std::string ins = rng() % 3 ? RandomLine(rng) : std::string();
        // One insert in four contains a break, so a line is split.
        if (rng() % 4 == 0) ins += "\n" + RandomLine(rng);
        const TLook look = MakeLook(int(rng() % 4), rng() % 2);
        std::string newText = oldText.substr(0, at) + ins + oldText.substr(at + removed);
        // Every other step the inserted text comes in two looks, given run
        // by run.
        const bool twoLooks = step % 2 == 1;
        // The first look covers the larger half: with 5 inserted bytes, 3 get look and 2 get
        // second.
        const std::uint32_t firstPart = twoLooks ? std::uint32_t(ins.size() + 1) / 2 : std::uint32_t(ins.size());
        // Second differs from look in both colour and boldness, so the two runs can never merge.
        const TLook second = MakeLook(LookColor(look) + 1, !LookBold(look));
        std::vector<TLook> newSeq(seq.begin(), seq.begin() + at);
        newSeq.insert(newSeq.end(), firstPart, look);
        newSeq.insert(newSeq.end(), ins.size() - firstPart, second);
        newSeq.insert(newSeq.end(), seq.begin() + at + removed, seq.end());
        // The surviving final "\n" is the break of the last new line; it is not a line separator.
        newText.pop_back();  // the break after the last line stays outside
        std::vector<TModelLine> fresh;
        std::vector<TFreshLine> given;
        std::size_t pos = 0, unit = 0;
        for (;;) {
          const std::size_t e = newText.find('\n', pos);
          const std::string t = newText.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
          // Each new line takes its characters plus one more unit, its break, from newSeq.
          fresh.push_back({t, std::vector<TLook>(newSeq.begin() + unit, newSeq.begin() + unit + t.size() + 1)});
          given.push_back({t, std::uint32_t(t.size())});
          unit += t.size() + 1;
          if (e == std::string::npos) break;
          pos = e + 1;
        }
        m.Lines.erase(m.Lines.begin() + first, m.Lines.begin() + oldLast + 1);
        m.Lines.insert(m.Lines.begin() + first, fresh.begin(), fresh.end());
        if (twoLooks) {
          std::vector<TLookRun> runs;
          // Empty runs are left out, so an empty insert passes no runs at all.
          if (firstPart) runs.push_back({firstPart, look});
          if (ins.size() > firstPart) runs.push_back({std::uint32_t(ins.size()) - firstPart, second});
          store.Edit(first, oldLast, given, at, removed, runs);
        } else {
          store.Edit(first, oldLast, given, at, removed, std::uint32_t(ins.size()), look);
        }
        break;
      }
      // The line index only moves forward, and only on one step in three, so several ops often
      // land on the same line and overlap.
      case 3: {  // looks over a few lines, in order, overlapping
        std::vector<TLineStore::TLinePiece> pieces;
        int line = int(rng() % unsigned(lines));
        for (int k = int(rng() % 30); k > 0 && line < lines; --k) {
          TModelLine& l = m.Lines[std::size_t(line)];
          const std::uint32_t units = std::uint32_t(l.Looks.size());
          TLookOp op;
          op.A = std::uint32_t(rng() % units);
          // B can go up to 2 units past the end of the line; the model clamps it at units, and the
          // store is expected to do the same.
          op.B = op.A + std::uint32_t(rng() % (units - op.A + 3));
          op.Color = int(rng() % 5) - 1;
          op.Bold = int(rng() % 3) - 1;
          for (std::uint32_t i = op.A; i < std::min(op.B, units); ++i) l.Looks[i] = ApplyLookOp(l.Looks[i], op);
          pieces.push_back({line, op});
          if (rng() % 3 == 0) line += 1 + int(rng() % 40);
        }
        store.Apply(pieces);
        break;
      }
      case 4:
        kept.emplace_back(store.State(), m);
        // At most 15 snapshots are kept; the oldest one is dropped first.
        if (kept.size() > 15) kept.erase(kept.begin());
        break;
      case 5:
        if (!kept.empty()) {
          const auto& k = kept[rng() % kept.size()];
          int prefix = 0, suffix = 0;
          store.CommonLines(k.first, &prefix, &suffix);
          int wantPrefix = 0, wantSuffix = 0;
          const auto& a = m.Lines;
          const auto& b = k.second.Lines;
          // The suffix is capped so that prefix plus suffix never exceeds the shorter line count:
          // for [x,y,z] against [x,z], the prefix is 1 and the suffix is 1.
          const int n = int(std::min(a.size(), b.size()));
          while (wantPrefix < n && a[std::size_t(wantPrefix)].Text == b[std::size_t(wantPrefix)].Text) ++wantPrefix;
          while (wantPrefix + wantSuffix < n &&
                 a[a.size() - 1 - std::size_t(wantSuffix)].Text == b[b.size() - 1 - std::size_t(wantSuffix)].Text)
            ++wantSuffix;
          ASSERT_EQ(prefix, wantPrefix);
          ASSERT_EQ(suffix, wantSuffix);
          // Equal line lists must give equal joined text, and the reverse must also hold.
          ASSERT_EQ(store.SameText(k.first), m.Join() == k.second.Join());
          // Restoring a snapshot brings back the store and the model together.
          store.SetState(k.first);
          m = k.second;
        }
        break;
    }
    ExpectSame(store, m);
  }
}

// A snapshot keeps its chunks while the live store changes others; an edit
// of one line makes one new chunk, the rest stay shared.
TEST(LineStore, SnapshotsShareUntouchedChunks) {
  std::string text;
  std::vector<std::uint32_t> chars;
  for (int i = 0; i < 5000; ++i) {
    const std::string line = "<td>" + std::to_string(i) + "</td>";
    text += line + "\r\n";
    chars.push_back(std::uint32_t(line.size()));
  }
  // The trailing CRLF leaves a 5001st line, which is empty.
  chars.push_back(0);
  TLineStore store;
  store.Assign(text, chars);
  const TStoreState before = store.State();
  const TTextPieces piecesBefore = store.Pieces();
  store.Edit(2500, 2500, {{"<td>x</td>", 10}}, 4, 4, 1, MakeLook(2, true));
  const TStoreState after = store.State();
  ASSERT_EQ(after.Chunks.size(), before.Chunks.size());
  int differ = 0;
  // Exactly one chunk object differs; all the others are the same ones the snapshot holds.
  for (std::size_t i = 0; i < after.Chunks.size(); ++i) differ += after.Chunks[i] != before.Chunks[i];
  EXPECT_EQ(differ, 1);
  // Pieces taken before the edit still give the old text.
  EXPECT_TRUE(piecesBefore.Join() == text);
  EXPECT_EQ(store.LookAt(2500, 4), MakeLook(2, true));
  // The unit after the inserted "x" is the "<" of "</td>", which keeps its plain look.
  EXPECT_EQ(store.LookAt(2500, 5), 0);
  int first = 0, last = 0;
  TLineStore::LookDifference(before, after, &first, &last);
  EXPECT_EQ(first, 2500);
  EXPECT_EQ(last, 2500);
  // Looks alone: the text stays shared with the snapshot.
  store.Apply({{10, TLookOp{0, 3, 1, 0}}});
  EXPECT_EQ(store.Pieces().Chunks[0], piecesBefore.Chunks[0]);
  EXPECT_TRUE(store.SameText(after));
}

}  // namespace
}  // namespace editor
