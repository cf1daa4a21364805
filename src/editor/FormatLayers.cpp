#include "editor/FormatLayers.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

#include "editor/TextFragments.h"

namespace editor {

struct TFormatLayers::TMappedRun {
  int A, B;   // widget characters
  int Color;  // index of a distinct valid colour, -1 none
  bool Bold;
  QColor Value;
};

// What the previous layer left: one format over [A, B), so the next layer
// need not read the formats there again.
struct TFormatLayers::TUniformSpan {
  int A = 0, B = -1;
  QTextCharFormat Format;
};

namespace {

QTextCharFormat RunFormat(const QColor& color, bool bold) {
  QTextCharFormat f;
  if (color.isValid()) f.setForeground(color);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

}  // namespace

// Runs are applied in layers: each maximal stretch of rising, disjoint runs
// is one layer (a colouring pass is the page in the text colour, then its
// tags). Within a layer every character takes its current format merged
// with its run's; that result is worked out once per distinct pair and set
// with plain setCharFormat calls, which skip the per-range merge and format
// lookup inside the document. Touching runs that end up alike become one
// call, and runs that would change nothing are left alone. A single run
// followed by a layer inside it over an already coloured page (colouring
// again) is done as one layer of what actually changes.
void TFormatLayers::Apply(const std::vector<TCharRun>& runs) {
  std::vector<TMappedRun> mapped;
  mapped.reserve(runs.size());
  std::vector<QColor> colors;
  int last = -1;  // runs mostly repeat the colour before them
  for (const TCharRun& r : runs) {
    if (r.B <= r.A) continue;
    int color = -1;
    if (r.Color.isValid()) {
      if (last >= 0 && colors[size_t(last)] == r.Color) {
        color = last;
      } else {
        const auto it = std::find(colors.begin(), colors.end(), r.Color);
        color = last = int(it - colors.begin());
        if (it == colors.end()) colors.push_back(r.Color);
      }
    }
    mapped.push_back({r.A, r.B, color, r.Bold, r.Color});
  }
  if (mapped.empty()) return;
  QTextCursor c(doc_);
  c.beginEditBlock();
  TUniformSpan span;
  auto layerEnd = [&](size_t first) {
    size_t last = first + 1;
    while (last < mapped.size() && mapped[last].A >= mapped[last - 1].B) ++last;
    return last;
  };
  size_t first = 0;
  while (first < mapped.size()) {
    const size_t last = layerEnd(first);
    if (last == first + 1 && last < mapped.size()) {
      const size_t next = layerEnd(last);
      if (ApplyOverBase(c, mapped[first], mapped.data() + last, mapped.data() + next)) {
        span = TUniformSpan();
        first = next;
        continue;
      }
    }
    ApplyLayer(c, mapped.data() + first, mapped.data() + last, span);
    first = last;
  }
  c.endEditBlock();
}

// One layer of rising, disjoint runs [from, to). A run whose characters all
// end up in one format becomes one setCharFormat; otherwise it is merged as
// a whole. Current formats come from the pieces, or from `span` when the
// layer lies inside it.
void TFormatLayers::ApplyLayer(QTextCursor& c, const TMappedRun* from, const TMappedRun* to,
                               TUniformSpan& span) {
  struct Op {
    int A, B, Result;  // Result -1: merge the run's own format
    const TMappedRun* Run;
  };
  struct Outcome {
    int Result;  // index into results, -1 when only a merge is exact
    bool Changed;
  };
  std::vector<Op> ops;
  ops.reserve(size_t(to - from));
  std::vector<QTextCharFormat> results;
  QHash<quint64, Outcome> memo;  // (current format index, run kind) -> outcome
  auto outcomeFor = [&](int current, const TMappedRun& r, auto&& currentFormat) {
    const quint64 key =
        (quint64(quint32(current)) << 32) | (quint64(quint32(r.Color + 1)) << 1) | quint64(r.Bold);
    const auto found = memo.constFind(key);
    if (found != memo.cend()) return *found;
    const QTextCharFormat cur = currentFormat();
    Outcome o{-1, true};
    // A format tied to an object is left to the merge, which keeps it.
    if (cur.objectIndex() == -1) {
      QTextCharFormat m = cur;
      m.merge(RunFormat(r.Value, r.Bold));
      o.Changed = !(m == cur);
      const auto it = std::find(results.begin(), results.end(), m);
      o.Result = int(it - results.begin());
      if (it == results.end()) results.push_back(m);
    }
    memo.insert(key, o);
    return o;
  };
  const TMappedRun* r = from;
  int runResult = -2;  // -2 nothing seen yet, -1 mixed
  bool runChanged = false;
  auto finishRun = [&] {
    if (runChanged && runResult != -2) {
      if (runResult >= 0 && !ops.empty() && ops.back().Result == runResult && ops.back().B == r->A)
        ops.back().B = r->B;  // touching runs with one result: one call
      else
        ops.push_back({r->A, r->B, runResult, r});
    }
    ++r;
    runResult = -2;
    runChanged = false;
  };
  if (from->A >= span.A && (to - 1)->B <= span.B) {
    while (r != to) {
      const Outcome o = outcomeFor(-1, *r, [&] { return span.Format; });
      runResult = o.Result;
      runChanged = o.Changed;
      finishRun();
    }
  } else {
    TTextWalk walk(doc_, from->A, true);
    TTextPiece p;
    while (r != to && walk.Next(p)) {
      if (p.B <= r->A) continue;
      const int current = p.FormatIndex();
      while (r != to && r->A < p.B) {
        if (r->B > p.A) {
          const Outcome o = outcomeFor(current, *r, [&] { return p.Format(); });
          runResult = runResult == -2 || runResult == o.Result ? o.Result : -1;
          runChanged = runChanged || o.Changed;
        }
        if (r->B > p.B) break;
        finishRun();
      }
    }
    // Anything the walk could not see is merged as it is.
    while (r != to) {
      runResult = -1;
      runChanged = true;
      finishRun();
    }
  }
  for (const Op& op : ops) {
    c.setPosition(op.A);
    c.setPosition(op.B, QTextCursor::KeepAnchor);
    if (op.Result >= 0)
      c.setCharFormat(results[size_t(op.Result)]);
    else
      c.mergeCharFormat(RunFormat(op.Run->Value, op.Run->Bold));
  }
  span = TUniformSpan();
  if (ops.size() == 1 && ops[0].Result >= 0 && to - from == 1) {
    span.A = ops[0].A;
    span.B = ops[0].B;
    span.Format = results[size_t(ops[0].Result)];
  }
}

// A base run and a layer of runs inside it, in one pass, for text that
// already has formats of its own (colouring a coloured page again): each
// piece is set straight to what the two merges give it, so what is coloured
// as before stays untouched. Returns false, having changed nothing, when
// that would take more calls than setting the base first.
bool TFormatLayers::ApplyOverBase(QTextCursor& c, const TMappedRun& base, const TMappedRun* from,
                                  const TMappedRun* to) {
  if (from->A < base.A || (to - 1)->B > base.B) return false;
  struct Op {
    int A, B, Result;
  };
  std::vector<Op> ops;
  std::vector<QTextCharFormat> results;
  QHash<quint64, int> memo;  // (current format index, run kind) -> result, -1 unchanged
  const size_t limit = size_t(to - from) + 1;
  if (!doc_->findBlock(base.A).isValid()) return false;
  TTextWalk walk(doc_, base.A, true);
  TTextPiece p;
  const TMappedRun* r = from;
  int firstIndex = -1, seen = 0;
  bool mixed = false;
  while (walk.Next(p) && p.A < base.B) {
    const int end = std::min(p.B, base.B);
    if (p.B <= base.A) continue;
    const int current = p.FormatIndex();
    // A page in one format throughout is a fresh one: the base first is the
    // cheaper way there.
    if (firstIndex < 0) firstIndex = current;
    mixed = mixed || current != firstIndex;
    if (!mixed && ++seen > 64) return false;
    for (int x = std::max(p.A, base.A); x < end;) {
      while (r != to && r->B <= x) ++r;
      const TMappedRun* top = r != to && r->A <= x ? r : nullptr;
      const int y = top ? std::min(end, top->B) : r != to ? std::min(end, r->A) : end;
      const quint64 kind =
          top ? ((quint64(quint32(top->Color + 1)) << 1 | quint64(top->Bold)) + 1) : 0;
      const quint64 key = (quint64(quint32(current)) << 32) | kind;
      auto found = memo.constFind(key);
      if (found == memo.cend()) {
        const QTextCharFormat cur = p.Format();
        if (cur.objectIndex() != -1) return false;  // left to the merge, which keeps the object
        QTextCharFormat m = cur;
        m.merge(RunFormat(base.Value, base.Bold));
        if (top) m.merge(RunFormat(top->Value, top->Bold));
        int id = -1;
        if (!(m == cur)) {
          const auto f = std::find(results.begin(), results.end(), m);
          id = int(f - results.begin());
          if (f == results.end()) results.push_back(m);
        }
        found = memo.insert(key, id);
      }
      const int id = *found;
      if (id >= 0) {
        if (!ops.empty() && ops.back().B == x && ops.back().Result == id)
          ops.back().B = y;
        else
          ops.push_back({x, y, id});
        if (ops.size() > limit) return false;
      }
      x = y;
    }
  }
  if (walk.At() < base.B) return false;  // did not see it all
  for (const Op& op : ops) {
    c.setPosition(op.A);
    c.setPosition(op.B, QTextCursor::KeepAnchor);
    c.setCharFormat(results[size_t(op.Result)]);
  }
  return true;
}

void TFormatLayers::MergeColor(int a, int b, const QColor& color) {
  if (b <= a) return;
  QTextCursor c(doc_);
  c.setPosition(a);
  c.setPosition(b, QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(color);
  c.mergeCharFormat(f);
}

std::vector<TCharRun> TFormatLayers::RunsIn(int a, int b) const {
  std::vector<TCharRun> runs;
  TTextWalk walk(doc_, a, false);
  TTextPiece p;
  while (walk.Next(p) && p.A < b) {
    const int s = std::max(a, p.A), e = std::min(b, p.B);
    if (e <= s) continue;
    const QTextCharFormat cf = p.Format();
    const QColor col =
        cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor();
    const bool bold = cf.fontWeight() >= QFont::Bold;
    if (!col.isValid() && !bold) continue;
    runs.push_back({s - a, e - a, col, bold});
  }
  return runs;
}

void TFormatLayers::Capture(TFormatSnapshot& out) const {
  out.Runs.clear();
  out.Formats.clear();
  QHash<int, int> local;
  const QTextCharFormat plain;
  TTextWalk walk(doc_, 0, false);
  TTextPiece p;
  while (walk.Next(p)) {
    const int fi = p.Fragment.charFormatIndex();
    auto found = local.constFind(fi);
    int li;
    if (found == local.cend()) {
      const QTextCharFormat cf = p.Fragment.charFormat();
      li = cf == plain ? -1 : int(out.Formats.size());
      if (li >= 0) out.Formats.push_back(cf);
      local.insert(fi, li);
    } else {
      li = *found;
    }
    if (li < 0) continue;
    auto& runs = out.Runs;
    if (!runs.empty() && runs.back().Fmt == li && runs.back().Pos + runs.back().Len == p.A)
      runs.back().Len += p.B - p.A;
    else
      runs.push_back({p.A, p.B - p.A, li});
  }
  out.Runs.shrink_to_fit();
}

// Rewrites the formats between the first and the last run that differ from
// the snapshot; runs outside that span are equal already.
void TFormatLayers::Restore(const TFormatSnapshot& m) {
  TFormatSnapshot now;
  Capture(now);
  std::vector<int> toSnap(now.Formats.size(), -2);
  for (size_t i = 0; i < now.Formats.size(); ++i)
    for (size_t j = 0; j < m.Formats.size(); ++j)
      if (now.Formats[i] == m.Formats[j]) {
        toSnap[i] = int(j);
        break;
      }
  auto same = [&](const TFormatSnapshot::Run& a, const TFormatSnapshot::Run& b) {
    return a.Pos == b.Pos && a.Len == b.Len && toSnap[size_t(a.Fmt)] == b.Fmt;
  };
  size_t f = 0;
  while (f < now.Runs.size() && f < m.Runs.size() && same(now.Runs[f], m.Runs[f])) ++f;
  size_t en = now.Runs.size(), em = m.Runs.size();
  while (en > f && em > f && same(now.Runs[en - 1], m.Runs[em - 1])) {
    --en;
    --em;
  }
  int lo = std::numeric_limits<int>::max(), hi = -1;
  for (size_t i = f; i < en; ++i) {
    lo = std::min(lo, now.Runs[i].Pos);
    hi = std::max(hi, now.Runs[i].Pos + now.Runs[i].Len);
  }
  for (size_t i = f; i < em; ++i) {
    lo = std::min(lo, m.Runs[i].Pos);
    hi = std::max(hi, m.Runs[i].Pos + m.Runs[i].Len);
  }
  if (hi <= lo) return;
  QTextCursor c(doc_);
  c.beginEditBlock();
  c.setPosition(lo);
  c.setPosition(hi, QTextCursor::KeepAnchor);
  c.setCharFormat(QTextCharFormat());
  for (size_t i = f; i < em; ++i) {
    c.setPosition(m.Runs[i].Pos);
    c.setPosition(m.Runs[i].Pos + m.Runs[i].Len, QTextCursor::KeepAnchor);
    c.setCharFormat(m.Formats[size_t(m.Runs[i].Fmt)]);
  }
  c.endEditBlock();
}

void TFormatLayers::Load(const TFormatSnapshot& m) {
  QTextCursor c(doc_);
  c.beginEditBlock();
  for (const TFormatSnapshot::Run& r : m.Runs) {
    c.setPosition(r.Pos);
    c.setPosition(r.Pos + r.Len, QTextCursor::KeepAnchor);
    c.setCharFormat(m.Formats[size_t(r.Fmt)]);
  }
  c.endEditBlock();
}

QTextCharFormat TFormatLayers::Plain(QTextCharFormat at, const QColor& color) {
  if (color.isValid())
    at.setForeground(color);
  else
    at.clearForeground();
  at.setFontWeight(QFont::Normal);
  return at;
}

}  // namespace editor
