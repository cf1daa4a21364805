/*
 * Keeps the lines in chunks. Each TLineChunk points to a TTextChunk holding its lines' bytes, and
 * lists each line's character count and look runs. TBuilder makes new chunks line by line. Assign
 * rebuilds every chunk. Edit rebuilds only the chunks holding the edited lines. Apply swaps each
 * touched chunk for a new one that shares the old text. After any of these changes, renumber_
 * marks the per-chunk first-line index as stale, and Locate rebuilds it on its next call. The
 * comparison methods walk two chunk lists side by side, skipping whole chunks whose pointers are
 * equal.
 */
#include "editor/LineStore.h"

#include <algorithm>

namespace editor {
namespace {

// Stored after every line, the last one included; size_ and Join leave out the last one.
constexpr std::string_view kBreak = "\r\n";

// Appends a run, joined to the last one when they look alike.
void Push(std::vector<TLookRun>& out, std::uint32_t len, TLook look) {
  // Zero-length runs are dropped, and a run with the same look as the last one extends it: (3,A)
  // then (2,A) gives (5,A).
  if (len == 0) return;
  if (!out.empty() && out.back().Look == look)
    out.back().Len += len;
  else
    out.push_back({len, look});
}

// What runs leave is plain: plain runs at a line's end are left out.
void TrimPlain(std::vector<TLookRun>& runs, std::size_t lineStart) {
  while (runs.size() > lineStart && runs.back().Look == 0) runs.pop_back();
}

std::span<const TLookRun> RunsOf(const TLineChunk& c, int li) {
  const std::uint32_t b = li ? c.RunEnd[std::size_t(li) - 1] : 0;
  return {c.Runs.data() + b, c.RunEnd[std::size_t(li)] - b};
}

// A line's text with its CR LF.
std::string_view RawOf(const TTextChunk& t, int li) {
  // Same scheme as RunsOf: the line's bytes, CR LF included, run from the previous End to its own
  // End.
  const std::uint32_t b = li ? t.End[std::size_t(li) - 1] : 0;
  return std::string_view(t.Text).substr(b, t.End[std::size_t(li)] - b);
}

// Appends the part [from, to) of a run sequence.
void AppendPart(std::span<const TLookRun> seq, std::uint64_t from, std::uint64_t to,
                std::vector<TLookRun>& out) {
  // at is where the current run starts. Each run's overlap with [from, to) is kept. Example: runs
  // (4,A),(6,B) with from 2 and to 7 give (2,A),(3,B).
  std::uint64_t at = 0;
  for (const TLookRun& r : seq) {
    const std::uint64_t a = std::max(at, from), b = std::min(at + r.Len, to);
    if (a < b) Push(out, std::uint32_t(b - a), r.Look);
    at += r.Len;
    if (at >= to) break;
  }
}

// Walks the lines of a chunk list.
struct TWalk {
  const std::vector<std::shared_ptr<const TLineChunk>>& chunks;
  int c = 0, l = 0;
  const TLineChunk& Chunk() const { return *chunks[std::size_t(c)]; }
  void Next() {
    if (++l >= Chunk().Lines()) {
      ++c;
      l = 0;
    }
  }
  void Prev() {
    if (--l < 0) {
      --c;
      l = c >= 0 ? Chunk().Lines() - 1 : 0;
    }
  }
};

}  // namespace

std::string TTextPieces::Join() const {
  std::string out;
  // Two extra bytes are reserved because the chunks also hold the last line's CR LF, which resize
  // then cuts off.
  out.reserve(Size + kBreak.size());
  for (const auto& c : Chunks) out += c->Text;
  out.resize(Size);  // the last line's CR LF is not text
  return out;
}

// Builds chunks line by line, starting a new one at the size limits.
struct TLineStore::TBuilder {
  // out holds the finished chunks; cur and text are the chunk being filled and its bytes.
  std::vector<std::shared_ptr<const TLineChunk>> out;
  std::shared_ptr<TLineChunk> cur;
  std::shared_ptr<TTextChunk> text;

  void Finish() {
    // An empty chunk is never emitted. The text is attached only here, after which the chunk is
    // stored as const.
    if (cur && !cur->Chars.empty()) {
      cur->Text = std::move(text);
      out.push_back(std::move(cur));
    }
    cur.reset();
    text.reset();
  }
  // A line: its text with its CR LF, characters and runs.
  void Add(std::string_view raw, std::uint32_t chars, std::span<const TLookRun> runs) {
    // Starts a new chunk before a line that would push the bytes past kChunkBytes, or when the
    // chunk already has kChunkLines lines. A line longer than kChunkBytes therefore lands in a
    // fresh chunk by itself.
    if (cur && (text->Text.size() + raw.size() > kChunkBytes || cur->Lines() >= kChunkLines))
      Finish();
    if (!cur) {
      cur = std::make_shared<TLineChunk>();
      text = std::make_shared<TTextChunk>();
    }
    text->Text.append(raw);
    // End and RunEnd hold running totals, so each entry marks the end of one line.
    text->End.push_back(std::uint32_t(text->Text.size()));
    cur->Chars.push_back(chars);
    cur->Runs.insert(cur->Runs.end(), runs.begin(), runs.end());
    cur->RunEnd.push_back(std::uint32_t(cur->Runs.size()));
  }
  void AddLine(const TLineChunk& c, int li) {
    // Copies an existing line unchanged: its bytes, count and runs.
    Add(RawOf(*c.Text, li), c.Chars[std::size_t(li)], RunsOf(c, li));
  }
};

TLineStore::TLineStore() {
  // Starts with a single line that is empty: no bytes and 0 characters.
  Assign(std::vector<TFreshLine>(1));
}

void TLineStore::Assign(std::string_view sjis, const std::vector<std::uint32_t>& chars) {
  TBuilder b;
  std::size_t start = 0, line = 0;
  for (;;) {
    const std::size_t e = sjis.find(kBreak, start);
    const std::size_t end = e == std::string_view::npos ? sjis.size() : e;
    // Lines with no entry in chars count one character per byte.
    const std::uint32_t n = line < chars.size() ? chars[line] : std::uint32_t(end - start);
    // The text after the last CR LF is the final line, which gets its own CR LF. Example:
    // "ab\r\ncd" gives "ab\r\n" and "cd\r\n", with 2 lines and a size of 6. An empty input gives
    // one empty line.
    if (e == std::string_view::npos) {
      std::string raw(sjis.substr(start));
      raw += kBreak;
      b.Add(raw, n, {});
      break;
    }
    b.Add(sjis.substr(start, e + kBreak.size() - start), n, {});
    start = e + kBreak.size();
    ++line;
  }
  b.Finish();
  chunks_ = std::move(b.out);
  lines_ = int(line) + 1;
  size_ = sjis.size();
  // The first-line index is now stale; Locate rebuilds it on demand.
  renumber_ = true;
}

void TLineStore::Assign(std::vector<TFreshLine> lines) {
  // An empty list becomes one empty line, because the store always holds at least one.
  if (lines.empty()) lines.resize(1);
  TBuilder b;
  std::size_t size = 0;
  for (TFreshLine& l : lines) {
    size += l.Sjis.size() + kBreak.size();
    l.Sjis += kBreak;
    b.Add(l.Sjis, l.Chars, {});
  }
  b.Finish();
  chunks_ = std::move(b.out);
  lines_ = int(lines.size());
  // Each line's CR LF was counted, but the last one is not part of the text.
  size_ = size - kBreak.size();
  renumber_ = true;
}

void TLineStore::Renumber() const {
  firstLine_.resize(chunks_.size());
  int n = 0;
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    // firstLine_[i] is the number of chunk i's first line. Chunks of 256, 100 and 3 lines give 0,
    // 256 and 356.
    firstLine_[i] = n;
    n += chunks_[i]->Lines();
  }
  renumber_ = false;
}

TLineStore::TPlace TLineStore::Locate(int line) const {
  if (renumber_) Renumber();
  // Out-of-range lines are clamped to the first or last line.
  line = std::clamp(line, 0, lines_ - 1);
  const auto it = std::upper_bound(firstLine_.begin(), firstLine_.end(), line);
  const int c = int(it - firstLine_.begin()) - 1;
  return {c, line - firstLine_[std::size_t(c)]};
}

std::string_view TLineStore::LineText(int line) const {
  if (line < 0 || line >= lines_) return {};
  const TPlace p = Locate(line);
  const std::string_view raw = RawOf(*chunks_[std::size_t(p.Chunk)]->Text, p.Line);
  // The CR LF is removed from the returned text.
  return raw.substr(0, raw.size() - kBreak.size());
}

std::uint32_t TLineStore::LineChars(int line) const {
  if (line < 0 || line >= lines_) return 0;
  const TPlace p = Locate(line);
  return chunks_[std::size_t(p.Chunk)]->Chars[std::size_t(p.Line)];
}

std::string TLineStore::Join() const {
  return Pieces().Join();
}

std::string TLineStore::TextFrom(int line, std::size_t offset, std::size_t length) const {
  std::string out;
  if (line < 0 || line >= lines_) return out;
  TWalk w{chunks_};
  const TPlace p = Locate(line);
  w.c = p.Chunk;
  w.l = p.Line;
  for (int n = line; n < lines_ && out.size() < length; ++n, w.Next()) {
    std::string_view raw = RawOf(*w.Chunk().Text, w.l);
    if (n == lines_ - 1) raw.remove_suffix(kBreak.size());
    if (offset < raw.size()) out.append(raw.substr(offset, length - out.size()));
    // An offset at or within this line is used up; a larger one is reduced by the line's size for
    // the next line.
    offset = offset > raw.size() ? offset - raw.size() : 0;
  }
  return out;
}

TLook TLineStore::LookAt(int line, std::uint32_t offset) const {
  std::uint32_t at = 0;
  for (const TLookRun& r : LineRuns(line)) {
    // Offsets past the last run are plain (0).
    if (offset < at + r.Len) return r.Look;
    at += r.Len;
  }
  return 0;
}

std::span<const TLookRun> TLineStore::LineRuns(int line) const {
  if (line < 0 || line >= lines_) return {};
  const TPlace p = Locate(line);
  return RunsOf(*chunks_[std::size_t(p.Chunk)], p.Line);
}

void TLineStore::Edit(int first, int oldLast, std::vector<TFreshLine> fresh, std::uint32_t at,
                      std::uint32_t removed, std::uint32_t added, TLook inserted) {
  const TLookRun run{added, inserted};
  // Wraps the single look in a one-run span, or an empty span when nothing was added.
  Edit(first, oldLast, std::move(fresh), at, removed, std::span<const TLookRun>(&run, added ? 1 : 0));
}

void TLineStore::Edit(int first, int oldLast, std::vector<TFreshLine> fresh, std::uint32_t at,
                      std::uint32_t removed, std::span<const TLookRun> inserted) {
  std::uint64_t added = 0;
  for (const TLookRun& r : inserted) added += r.Len;
  // An empty fresh list becomes one empty line; first and oldLast are clamped to existing lines,
  // with oldLast no earlier than first.
  if (fresh.empty()) fresh.resize(1);
  first = std::clamp(first, 0, lines_ - 1);
  oldLast = std::clamp(oldLast, first, lines_ - 1);
  const TPlace p0 = Locate(first), p1 = Locate(oldLast);

  // The old lines' looks as one sequence, each line padded to its
  // characters and break.
  std::vector<TLookRun> seq;
  std::uint64_t oldUnits = 0;
  std::size_t oldBytes = 0;
  {
    TWalk w{chunks_, p0.Chunk, p0.Line};
    for (int n = first; n <= oldLast; ++n, w.Next()) {
      const TLineChunk& c = w.Chunk();
      // Each line counts its characters plus 1 for its break. Runs are clipped to that, and the
      // rest is padded plain, so seq covers exactly oldUnits. Example: 5 characters with run (3,A)
      // give (3,A),(3,0).
      const std::uint32_t units = c.Chars[std::size_t(w.l)] + 1;
      std::uint32_t covered = 0;
      for (const TLookRun& r : RunsOf(c, w.l)) {
        const std::uint32_t len = std::min(r.Len, units - covered);
        Push(seq, len, r.Look);
        covered += len;
      }
      Push(seq, units - covered, 0);
      oldUnits += units;
      oldBytes += RawOf(*c.Text, w.l).size();
    }
  }
  std::uint64_t newUnits = 0;
  for (const TFreshLine& f : fresh) newUnits += std::uint64_t(f.Chars) + 1;
  // The change, made on the sequence; when it does not add up (the widget
  // reported something else), the new lines start plain.
  std::vector<TLookRun> spliced;
  // Example: one old line of 5 characters is 6 units; at 2, removed 1 and added 3 must give a new
  // count of 8 units, which is one line of 7 characters. If the numbers do not add up, spliced
  // stays empty.
  if (std::uint64_t(at) + removed <= oldUnits && oldUnits - removed + added == newUnits) {
    AppendPart(seq, 0, at, spliced);
    for (const TLookRun& r : inserted) Push(spliced, r.Len, r.Look);
    AppendPart(seq, std::uint64_t(at) + removed, oldUnits, spliced);
  }

  TBuilder b;
  const TLineChunk& c0 = *chunks_[std::size_t(p0.Chunk)];
  for (int li = 0; li < p0.Line; ++li) b.AddLine(c0, li);
  std::size_t newBytes = 0;
  // The spliced runs are cut line by line in one pass (many new lines come
  // with a replace-all).
  std::size_t run = 0;
  std::uint64_t runStart = 0;  // unit where spliced[run] starts
  std::uint64_t unit = 0;
  std::vector<TLookRun> lineRuns;
  for (TFreshLine& f : fresh) {
    lineRuns.clear();
    const std::uint64_t end = unit + f.Chars + 1;
    // run and runStart carry over between lines. Example: spliced (10,A) over fresh lines of 3 and
    // 5 characters gives (4,A) and then (6,A).
    for (std::uint64_t at = unit; at < end && run < spliced.size();) {
      const std::uint64_t runEnd = runStart + spliced[run].Len;
      const std::uint64_t stop = std::min(end, runEnd);
      Push(lineRuns, std::uint32_t(stop - at), spliced[run].Look);
      at = stop;
      if (stop == runEnd) {
        ++run;
        runStart = runEnd;
      }
    }
    // Trailing plain runs are dropped so that each line's runs keep to a prefix.
    TrimPlain(lineRuns, 0);
    unit = end;
    f.Sjis += kBreak;
    newBytes += f.Sjis.size();
    b.Add(f.Sjis, f.Chars, lineRuns);
  }
  const TLineChunk& c1 = *chunks_[std::size_t(p1.Chunk)];
  for (int li = p1.Line + 1; li < c1.Lines(); ++li) b.AddLine(c1, li);
  b.Finish();

  // Only chunks p0..p1 are replaced; all others stay shared with any snapshot that holds them.
  chunks_.erase(chunks_.begin() + p0.Chunk, chunks_.begin() + p1.Chunk + 1);
  chunks_.insert(chunks_.begin() + p0.Chunk, b.out.begin(), b.out.end());
  lines_ += int(fresh.size()) - (oldLast - first + 1);
  size_ = size_ + newBytes - oldBytes;
  renumber_ = true;
}

// Pieces are taken one chunk at a time. Each touched chunk is replaced by a new one that shares
// the old TTextChunk and copies Chars, and its runs are rebuilt with changes only on the lines
// that have pieces.
void TLineStore::Apply(const std::vector<TLinePiece>& pieces) {
  std::vector<TLook> looks;
  std::vector<TLookRun> runs;
  std::size_t k = 0;
  while (k < pieces.size()) {
    // Pieces whose line is out of range are skipped.
    if (pieces[k].Line < 0 || pieces[k].Line >= lines_) {
      ++k;
      continue;
    }
    const TPlace p = Locate(pieces[k].Line);
    // base is the line number of the chunk's first line.
    const int base = pieces[k].Line - p.Line;
    const TLineChunk& old = *chunks_[std::size_t(p.Chunk)];
    auto fresh = std::make_shared<TLineChunk>();
    fresh->Text = old.Text;
    fresh->Chars = old.Chars;
    fresh->Runs.reserve(old.Runs.size() + 8);
    fresh->RunEnd.reserve(old.RunEnd.size());
    for (int li = 0; li < old.Lines(); ++li) {
      const std::span<const TLookRun> mine = RunsOf(old, li);
      if (k < pieces.size() && pieces[k].Line == base + li) {
        const std::uint32_t units = old.Chars[std::size_t(li)] + 1;
        std::size_t end = k;
        bool rising = true;
        // rising holds while each piece starts at or after the furthest end of the pieces before
        // it, so the pieces are disjoint and in order. Pieces (0,3) and (2,5) are not rising.
        for (std::uint32_t at = 0; end < pieces.size() && pieces[end].Line == base + li; ++end) {
          rising = rising && pieces[end].Op.A >= at;
          at = std::max(at, pieces[end].Op.B);
        }
        runs.clear();
        if (rising) {
          // Disjoint pieces in order (a colouring pass): one sweep over the
          // line's runs and the pieces together.
          std::size_t r = 0;
          std::uint32_t rEnd = mine.empty() ? 0 : mine[0].Len;
          std::uint32_t at = 0;
          // r and rEnd only move forward, because the sweep asks for rising units. rEnd is the end
          // of run r, and the look is plain past the last run.
          auto lookAt = [&](std::uint32_t u) -> TLook {
            while (r < mine.size() && u >= rEnd) {
              ++r;
              if (r < mine.size()) rEnd += mine[r].Len;
            }
            return r < mine.size() ? mine[r].Look : TLook(0);
          };
          auto copy = [&](std::uint32_t to, const TLookOp* op) {
            while (at < to) {
              const TLook look = lookAt(at);
              // Each pushed stretch ends at the end of the current run or at to, whichever is
              // first.
              const std::uint32_t stop = r < mine.size() ? std::min(to, rEnd) : to;
              Push(runs, stop - at, op ? ApplyLookOp(look, *op) : look);
              at = stop;
            }
          };
          for (; k < end; ++k) {
            const TLookOp& op = pieces[k].Op;
            // The unchanged stretch up to A is copied, then the op is applied up to B, both
            // clipped to units.
            copy(std::min(op.A, units), nullptr);
            copy(std::min(op.B, units), &op);
          }
          copy(units, nullptr);
        } else {
          // Each character's look, changed piece by piece, then runs again.
          looks.assign(units, 0);
          std::uint32_t at = 0;
          for (const TLookRun& r : mine) {
            // The old runs are clipped to the line's units; units they leave stay plain.
            std::fill_n(looks.begin() + at, std::min(r.Len, units - at), r.Look);
            at += std::min(r.Len, units - at);
          }
          for (; k < end; ++k) {
            const TLookOp& op = pieces[k].Op;
            // Ops are applied in order, so a later piece acts on the result of an earlier one
            // where they overlap.
            for (std::uint32_t i = op.A; i < std::min(op.B, units); ++i)
              looks[i] = ApplyLookOp(looks[i], op);
          }
          // Equal neighbouring looks are merged back into runs.
          for (std::uint32_t i = 0; i < units;) {
            std::uint32_t j = i + 1;
            while (j < units && looks[j] == looks[i]) ++j;
            Push(runs, j - i, looks[i]);
            i = j;
          }
        }
        TrimPlain(runs, 0);
        fresh->Runs.insert(fresh->Runs.end(), runs.begin(), runs.end());
      } else {
        fresh->Runs.insert(fresh->Runs.end(), mine.begin(), mine.end());
      }
      fresh->RunEnd.push_back(std::uint32_t(fresh->Runs.size()));
    }
    // Pieces for lines before this chunk (out of order) are left out. This
    // reads the old chunk, so it comes before the fresh one replaces it.
    while (k < pieces.size() && pieces[k].Line < base + old.Lines()) ++k;
    chunks_[std::size_t(p.Chunk)] = std::move(fresh);
  }
}

TStoreState TLineStore::State() const {
  // Copies only the chunk pointers, not the lines.
  return {chunks_, lines_, size_};
}

void TLineStore::SetState(const TStoreState& state) {
  chunks_ = state.Chunks;
  lines_ = state.Lines;
  size_ = state.Size;
  renumber_ = true;
}

TTextPieces TLineStore::Pieces() const {
  TTextPieces p;
  p.Chunks.reserve(chunks_.size());
  // The readers share the same text chunks as the store.
  for (const auto& c : chunks_) p.Chunks.push_back(c->Text);
  p.Size = size_;
  return p;
}

bool TLineStore::SameText(const TStoreState& state) const {
  // Different line counts or sizes settle it at once; otherwise the texts are equal only if every
  // line is in the common prefix.
  if (state.Lines != lines_ || state.Size != size_) return false;
  int prefix = 0, suffix = 0;
  CommonLines(state, &prefix, &suffix);
  return prefix == lines_;
}

void TLineStore::CommonLines(const TStoreState& state, int* prefix, int* suffix) const {
  const int n = std::min(lines_, state.Lines);
  int p = 0;
  {
    TWalk a{chunks_}, b{state.Chunks};
    while (p < n) {
      const TLineChunk& ca = a.Chunk();
      const TLineChunk& cb = b.Chunk();
      // When both walks are at a chunk start and share the same TTextChunk, the whole chunk is
      // counted as one step, provided it still fits within n. Otherwise lines are compared byte
      // for byte, CR LF included.
      if (a.l == 0 && b.l == 0 && ca.Text == cb.Text && p + ca.Lines() <= n) {
        p += ca.Lines();  // the same lines, shared
        ++a.c;
        ++b.c;
        continue;
      }
      if (RawOf(*ca.Text, a.l) != RawOf(*cb.Text, b.l)) break;
      ++p;
      a.Next();
      b.Next();
    }
  }
  int s = 0;
  {
    // Walks back from each list's last line. Keeping p + s within n stops the suffix from
    // overlapping the prefix.
    TWalk a{chunks_, int(chunks_.size()) - 1, 0}, b{state.Chunks, int(state.Chunks.size()) - 1, 0};
    a.l = a.Chunk().Lines() - 1;
    b.l = b.Chunk().Lines() - 1;
    while (p + s < n) {
      const TLineChunk& ca = a.Chunk();
      const TLineChunk& cb = b.Chunk();
      if (a.l == ca.Lines() - 1 && b.l == cb.Lines() - 1 && ca.Text == cb.Text &&
          p + s + ca.Lines() <= n) {
        s += ca.Lines();
        --a.c;
        --b.c;
        // Stops once either walk passes the first chunk.
        if (a.c < 0 || b.c < 0) break;
        a.l = a.Chunk().Lines() - 1;
        b.l = b.Chunk().Lines() - 1;
        continue;
      }
      if (RawOf(*ca.Text, a.l) != RawOf(*cb.Text, b.l)) break;
      ++s;
      a.Prev();
      b.Prev();
      if (a.c < 0 || b.c < 0) break;
    }
  }
  *prefix = p;
  *suffix = s;
}

void TLineStore::LookDifference(const TStoreState& sa, const TStoreState& sb, int* first,
                                int* last) {
  *first = *last = -1;
  TWalk a{sa.Chunks}, b{sb.Chunks};
  const int n = std::min(sa.Lines, sb.Lines);
  for (int line = 0; line < n;) {
    // Chunks with the same pointer have identical runs and are skipped. The states are assumed to
    // hold the same text, so both walks stay line for line aligned.
    if (a.l == 0 && b.l == 0 && a.chunks[std::size_t(a.c)] == b.chunks[std::size_t(b.c)]) {
      line += a.Chunk().Lines();
      ++a.c;
      ++b.c;
      continue;
    }
    const auto ra = RunsOf(a.Chunk(), a.l), rb = RunsOf(b.Chunk(), b.l);
    // Runs are compared by length and look.
    if (!std::equal(ra.begin(), ra.end(), rb.begin(), rb.end())) {
      if (*first < 0) *first = line;
      *last = line;
    }
    ++line;
    a.Next();
    b.Next();
  }
}

}  // namespace editor
