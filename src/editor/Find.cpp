// Searching the text: forward and backward, in editor positions, with the
// match-case and whole-word options; replacing many ranges in one edit and
// marking ranges (the matches the search code found).
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

namespace {

bool IsAsciiWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         c == u'_';
}

QString FoldAscii(QString s) {
  for (QChar& c : s)
    if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(c.unicode() + 32);
  return s;
}

// The range's text, with the characters just outside it at each end (or a
// blank) so that whole-word tests see the real neighbours.
bool FindSetup(const TRichEditVx* self, const std::string& text, int start, int length, int options,
               QString* pattern, QString* hay, int* base) {
  if (text.empty()) return false;
  const int total = self->TextLength();
  start = std::clamp(start, 0, total);
  const int end = length < 0 ? total : int(std::min<int64_t>(int64_t(start) + length, total));
  if (end <= start) return false;
  int a = self->PosToChar(start);
  if (self->CharToPos(a) < start) ++a;  // start fell inside a character
  const int b = self->PosToChar(end);
  if (b <= a) return false;
  QTextCursor c(self->document());
  c.setPosition(a);
  c.setPosition(b, QTextCursor::KeepAnchor);
  const QTextDocument* doc = self->document();
  const QChar before = a > 0 ? doc->characterAt(a - 1) : QChar(u' ');
  const QChar after = b < doc->characterCount() - 1 ? doc->characterAt(b) : QChar(u' ');
  *hay = before + c.selectedText() + after;
  *pattern = enc::DecodeSjis(text, self->HeldChars().get());
  pattern->replace(u'\n', QChar(0x2029));  // lines are separated so in the widget
  if (!(options & TRichEditVx::MatchCase)) {
    *hay = FoldAscii(*hay);
    *pattern = FoldAscii(*pattern);
  }
  *base = a - 1;  // hay starts with the character before the range
  return true;
}

bool WholeWordAt(const QString& hay, const QString& pat, qsizetype i) {
  if (IsAsciiWordChar(pat.front().unicode()) && i > 0 && IsAsciiWordChar(hay.at(i - 1).unicode()))
    return false;
  const qsizetype e = i + pat.size();
  if (IsAsciiWordChar(pat.back().unicode()) && e < hay.size() &&
      IsAsciiWordChar(hay.at(e).unicode()))
    return false;
  return true;
}

}  // namespace

int TRichEditVx::FindText(const std::string& text, int start, int length, int options) const {
  QString pat, hay;
  int base = 0;
  if (!FindSetup(this, text, start, length, options, &pat, &hay, &base)) return -1;
  const qsizetype last = hay.size() - 1 - pat.size();  // hits must end before the last character
  for (qsizetype i = hay.indexOf(pat, 1); i >= 1 && i <= last; i = hay.indexOf(pat, i + 1))
    if (!(options & WholeWord) || WholeWordAt(hay, pat, i)) return CharToPos(base + int(i));
  return -1;
}

// The start of the last occurrence: the same answer as repeated forward
// searches each starting one past the previous hit, in one backward pass.
int TRichEditVx::FindLast(const std::string& text, int start, int length, int options) const {
  QString pat, hay;
  int base = 0;
  if (!FindSetup(this, text, start, length, options, &pat, &hay, &base)) return -1;
  const qsizetype last = hay.size() - 1 - pat.size();
  if (last < 1) return -1;
  for (qsizetype i = hay.lastIndexOf(pat, last); i >= 1; i = hay.lastIndexOf(pat, i - 1))
    if (!(options & WholeWord) || WholeWordAt(hay, pat, i)) return CharToPos(base + int(i));
  return -1;
}

namespace {

// From this many replacements on, they are made as changes of whole
// stretches (replace-all over a page); fewer go in one by one.
constexpr std::size_t kStretchesFrom = 16;
// Replacements further apart than this many characters go into separate
// stretches: copying what lies between would cost more than a change.
constexpr int kStretchGap = 4096;

// A character the widget makes a line break of when it is inserted.
bool BreaksLine(QChar c) {
  const char16_t u = c.unicode();
  return u == u'\n' || u == u'\r' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

}  // namespace

// The result is the one the edits give made one at a time from the last to
// the first, each new text taking the look the widget's rule gives at the
// end of its range at that moment (see DerivedAt): those looks are worked
// out first, from the last edit back, then every stretch of nearby edits
// goes in as one change with its looks run by run. The widget's caret and
// anchor move as they would have: an edit holding one of them is a stretch
// of its own, and no stretch spans one.
bool TRichEditVx::Impl::ReplaceStretches(const QString& raw, std::vector<TCharEdit>& edits) {
  using editor::TLook;
  using editor::TLookRun;
  const int total = int(raw.size());
  for (std::size_t i = 0; i < edits.size(); ++i)
    if (edits[i].A < 0 || edits[i].B > total || (i && edits[i].A < edits[i - 1].B)) return false;
  // An edit giving back the text it covers does not change the store (it
  // sees the same lines), so it is no edit there; it is made in the widget
  // only where it moves the caret or the anchor.
  const QStringView text(raw);
  std::vector<std::size_t> live;  // the edits that change something
  for (std::size_t i = 0; i < edits.size(); ++i) {
    TCharEdit& e = edits[i];
    const QString& t = *e.Text;
    e.Same = t.size() == e.B - e.A;
    for (qsizetype k = 0; e.Same && k < t.size(); ++k) {
      const QChar was = text[e.A + k];
      e.Same = t[k] == was || (t[k] == u'\n' && was == QChar(0x2029));
    }
    if (!e.Same) live.push_back(i);
  }
  if (live.empty()) live.push_back(0);  // for the caret alone

  // The old looks from the line before the first edit to the line of the
  // last edit's end, one run after the other with every line padded to its
  // characters and break.
  const int firstLine = std::max(0, doc->findBlock(edits[live.front()].A).blockNumber() - 1);
  const int lastLine = doc->findBlock(edits[live.back()].B).blockNumber();
  const int base = doc->findBlockByNumber(firstLine).position();
  std::vector<TLookRun> old;
  std::vector<int> oldEnd;  // unit after each run, from `base`
  {
    int unit = base;
    for (int line = firstLine; line <= lastLine; ++line) {
      const int units = int(store.LineChars(line)) + 1;
      int covered = 0;
      for (const TLookRun& r : store.LineRuns(line)) {
        const int len = std::min(int(r.Len), units - covered);
        if (len <= 0) break;
        old.push_back({std::uint32_t(len), r.Look});
        covered += len;
        oldEnd.push_back(unit + covered);
      }
      if (covered < units) {
        old.push_back({std::uint32_t(units - covered), 0});
        oldEnd.push_back(unit + units);
      }
      unit += units;
    }
  }
  auto runAt = [&](int u) {
    return std::size_t(std::upper_bound(oldEnd.begin(), oldEnd.end(), u) - oldEnd.begin());
  };
  auto oldLook = [&](int u) -> TLook {
    const std::size_t r = runAt(u);
    return r < old.size() ? old[r].Look : 0;
  };
  auto appendOld = [&](int from, int to, std::vector<TLookRun>& out) {
    for (std::size_t r = runAt(from); from < to && r < old.size(); ++r) {
      const int stop = std::min(to, oldEnd[r]);
      if (!out.empty() && out.back().Look == old[r].Look)
        out.back().Len += std::uint32_t(stop - from);
      else
        out.push_back({std::uint32_t(stop - from), old[r].Look});
      from = stop;
    }
  };

  // Each new text's look, from the last edit back. What follows an edit's
  // end is either untouched or the start of the next edit's result.
  struct TUnit {
    bool Break = false;
    TLook Look = 0;
  };
  TUnit front;  // the first character of the result from the next edit on
  int frontAt = -1;
  for (std::size_t j = live.size(); j-- > 0;) {
    TCharEdit& e = edits[live[j]];
    if (e.Same) continue;
    const TUnit at = frontAt == e.B ? front
                                    : TUnit{e.B >= total || raw[e.B] == QChar(0x2029), oldLook(e.B)};
    const bool lineStart = e.B == 0 || raw[e.B - 1] == QChar(0x2029);
    e.Look = lineStart && !at.Break ? at.Look : e.B > 0 ? oldLook(e.B - 1) : TLook(0);
    front = e.Text->isEmpty() ? at : TUnit{BreaksLine(e.Text->front()), e.Look};
    frontAt = e.A;
  }

  // Stretches: [start, end) of the edits, only edits that change something
  // in one with others.
  const QTextCursor caret = q->textCursor();
  const int marks[2] = {caret.position(), caret.anchor()};
  auto holds = [&](const TCharEdit& e) {
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](int x) { return e.A <= x && x <= e.B; });
  };
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  bool alone = true;  // the next edit that changes something starts a stretch
  const TCharEdit* prev = nullptr;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const TCharEdit& e = edits[i];
    if (e.Same) {
      if (holds(e)) {
        stretches.push_back({i, i + 1});
        alone = true;
      }
      continue;
    }
    bool split = alone || !prev || e.A - prev->B > kStretchGap || holds(e) || holds(*prev);
    for (int x : marks) split = split || (prev && prev->B <= x && x < e.A);
    if (split)
      stretches.push_back({i, i + 1});
    else
      stretches.back().second = i + 1;
    alone = false;
    prev = &e;
  }

  QTextCursor c(doc);
  QString mid;
  std::vector<TLookRun> runs;
  for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
    const TCharEdit& first = edits[it->first];
    const TCharEdit& last = edits[it->second - 1];
    mid.clear();
    runs.clear();
    for (std::size_t k = it->first; k < it->second; ++k) {
      const TCharEdit& e = edits[k];
      if (e.Same && k > it->first) continue;
      if (k > it->first) {
        std::size_t p = k - 1;
        while (edits[p].Same) --p;  // the stretch starts with one that is not
        const int from = edits[p].B;
        mid.append(text.mid(from, e.A - from));
        appendOld(from, e.A, runs);
      }
      mid.append(*e.Text);
      if (!e.Text->isEmpty()) runs.push_back({std::uint32_t(e.Text->size()), e.Look});
    }
    c.setPosition(first.A);
    c.setPosition(last.B, QTextCursor::KeepAnchor);
    // The store sees the same lines again after an edit giving its text
    // back, and leaves them as they are.
    batchLooks = first.Same ? nullptr : &runs;
    if (mid.isEmpty())
      c.removeSelectedText();
    else
      c.insertText(mid);
    batchLooks = nullptr;
  }
  return true;
}

void TRichEditVx::ReplaceRanges(const std::vector<TReplacement>& edits) {
  if (edits.empty()) return;
  RecordUndo(6);
  // Marks would be moved by every edit, and are stale after them anyway.
  setExtraSelections({});
  // Widget characters of every range, in one walk over the whole text
  // before anything moves (cheaper than a lookup per line for edits all
  // over a page); the edits then go from the last to the first, so the
  // places still to be edited stay where they were.
  struct Piece {
    int A, B;
    const std::string* Text;
  };
  std::vector<Piece> pieces;
  pieces.reserve(edits.size());
  const QString raw = d_->doc->toRawText();  // a line break is one character
  {
    const char16_t* p = reinterpret_cast<const char16_t*>(raw.utf16());
    const qsizetype n = raw.size();
    qsizetype i = 0;
    long long bytes = 0;
    // A position inside a double-byte character goes to its start.
    auto charAt = [&](int pos) {
      for (; i < n; ++i) {
        const int w = enc::SjisWeight(p[i]);
        if (bytes + w > pos) break;
        bytes += w;
      }
      return int(i);
    };
    for (const TReplacement& e : edits) {
      const int a = charAt(e.Start);
      pieces.push_back({a, std::max(a, charAt(e.Start + e.Length)), &e.Text});
    }
  }
  // Each edit reaches the line store on its own, or with many of them
  // whole stretches do (ReplaceStretches); the widget's notifications are
  // held and given once at the end.
  const bool wasBlocked = blockSignals(true);
  int caretAt = -1;
  if (pieces.size() >= kStretchesFrom && !d_->preedit && !d_->layers.Unsettled()) {
    std::vector<QString> texts;  // each different text once, in a row
    std::vector<Impl::TCharEdit> charEdits;
    charEdits.reserve(pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (k == 0 || *pieces[k].Text != *pieces[k - 1].Text)
        texts.push_back(enc::DecodeSjis(*pieces[k].Text, d_->held.get()));
    }
    std::size_t t = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      if (k > 0 && *pieces[k].Text != *pieces[k - 1].Text) ++t;
      charEdits.push_back({pieces[k].A, pieces[k].B, &texts[t]});
    }
    // The caret ends behind the last new text, moved by every edit before.
    int shift = 0;
    for (std::size_t k = 0; k + 1 < charEdits.size(); ++k)
      shift += int(charEdits[k].Text->size()) - (charEdits[k].B - charEdits[k].A);
    const int behind = charEdits.back().A + int(charEdits.back().Text->size()) + shift;
    if (d_->ReplaceStretches(raw, charEdits)) caretAt = behind;
  }
  QTextCursor behindLast;  // moves with the edits made before it
  if (caretAt >= 0) {
    behindLast = QTextCursor(d_->doc);
    behindLast.setPosition(caretAt);
  } else {
    QTextCursor c(d_->doc);
    const std::string* lastText = nullptr;
    QString decoded;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
      if (!lastText || *it->Text != *lastText) {
        decoded = enc::DecodeSjis(*it->Text, d_->held.get());
        lastText = it->Text;
      }
      // The new text takes the look its range had, as typing over the
      // selected range would give it.
      const QTextBlock end = d_->doc->findBlock(it->B);
      d_->forcedLook = d_->layers.DerivedAt(end.blockNumber(), it->B - end.position());
      c.setPosition(it->A);
      c.setPosition(it->B, QTextCursor::KeepAnchor);
      if (decoded.isEmpty())
        c.removeSelectedText();
      else
        c.insertText(decoded);
      d_->forcedLook.reset();
      if (behindLast.isNull()) behindLast = c;
    }
  }
  blockSignals(wasBlocked);
  setTextCursor(behindLast);
  d_->caretPos = behindLast.position();
  d_->caretAnchor = behindLast.anchor();
  emit textChanged();
}

std::pair<int, int> TRichEditVx::VisibleRange() const {
  const QRect r = viewport()->rect();
  const int first = cursorForPosition(r.topLeft()).position();
  const int last = cursorForPosition(r.bottomRight()).position();
  return {d_->CharToPos(first), d_->CharToPos(std::max(first, last))};
}

void TRichEditVx::SetMarks(const std::vector<std::pair<int, int>>& ranges,
                           const QColor& background) {
  QList<QTextEdit::ExtraSelection> marks;
  marks.reserve(qsizetype(ranges.size()));
  Impl::Walker w(*d_);
  for (const auto& [from, to] : ranges) {
    QTextEdit::ExtraSelection m;
    m.cursor = QTextCursor(d_->doc);
    m.cursor.setPosition(d_->WalkTo(w, from));
    m.cursor.setPosition(d_->WalkTo(w, to), QTextCursor::KeepAnchor);
    m.format.setBackground(background);
    marks.push_back(m);
  }
  setExtraSelections(marks);
}
