#include "editor/RichEditVx.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <limits>

#include "encoding/SjisCodec.h"

namespace {

constexpr int kRing = 15;
constexpr int kSelectionBarWidth = 12;
// Clipboard flavour that carries colours between our own controls.
const char kRunsMime[] = "application/x-tavix-richedit-runs";

// Sums of per-line byte sizes; point updates while typing, O(log n) lookups
// for every caret query.
class Fenwick {
 public:
  void Build(const std::vector<int>& v) {
    n_ = int(v.size());
    t_.assign(size_t(n_) + 1, 0);
    total_ = 0;
    for (int i = 0; i < n_; ++i) {
      t_[size_t(i) + 1] += v[size_t(i)];
      total_ += v[size_t(i)];
      int j = (i + 1) + ((i + 1) & -(i + 1));
      if (j <= n_) t_[size_t(j)] += t_[size_t(i) + 1];
    }
    step_ = 1;
    while (step_ * 2 <= n_) step_ *= 2;
  }
  void Add(int i, int d) {
    total_ += d;
    for (++i; i <= n_; i += i & -i) t_[size_t(i)] += d;
  }
  // Sum of the first n values.
  int Prefix(int n) const {
    int s = 0;
    for (; n > 0; n -= n & -n) s += t_[size_t(n)];
    return s;
  }
  // Largest n with Prefix(n) <= pos; *rest = pos - Prefix(n).
  int Find(int pos, int* rest) const {
    int idx = 0;
    for (int step = step_; step > 0; step >>= 1) {
      int nx = idx + step;
      if (nx <= n_ && t_[size_t(nx)] <= pos) {
        idx = nx;
        pos -= t_[size_t(nx)];
      }
    }
    *rest = pos;
    return idx;
  }
  int Total() const { return total_; }

 private:
  std::vector<int> t_;
  int n_ = 0, total_ = 0, step_ = 1;
};

bool IsAsciiWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         c == u'_';
}

QString FoldAscii(QString s) {
  for (QChar& c : s)
    if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(c.unicode() + 32);
  return s;
}

// Text coming from the keyboard, an input method or the clipboard is made
// representable in Shift_JIS before it enters the control: each character
// CP932 has no code for becomes "?", so what the user sees is what is saved
// and positions never disagree with the saved bytes. Line breaks of any
// convention become one break.
QString Representable(const QString& in) {
  QString s = in;
  if (s.contains(u'\r')) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
  }
  s.replace(QChar(0x2028), u'\n');
  int replaced = 0;
  enc::EncodeSjis(s, &replaced);
  if (replaced == 0) return s;
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
      out += u'?';
      ++i;
      continue;
    }
    if (c == u'\n' || c == QChar(0x2029)) {
      out += c;
      continue;
    }
    int r = 0;
    enc::EncodeSjis(QStringView(&c, 1), &r);
    out += r ? QChar(u'?') : c;
  }
  return out;
}

struct FmtRun {
  int Pos, Len, Fmt;
};

}  // namespace

// One snapshot of the ring: the plain text plus the character formats as
// runs over it, which together restore the content exactly.
struct TRichUndoMemory {
  QString Text;  // raw document text, U+2029 between lines
  std::vector<FmtRun> Runs;
  std::vector<QTextCharFormat> Formats;
  int TopIndex = 0;
  int SelStart = 0;  // widget character positions
  int SelEnd = 0;
  int Bytes = 0;
  uint64_t Revision = 0;  // text revision the snapshot's text equals
};

struct TRichEditVx::Impl {
  TRichEditVx* q;
  QTextDocument* doc = nullptr;
  std::array<TRichUndoMemory, kRing> mem;
  // Per logical line: bytes without the break, whether every character is
  // one byte (then byte and character offsets agree), hash of the text.
  std::vector<int> bytes;
  std::vector<uint8_t> single;
  std::vector<size_t> hash;
  Fenwick fen;            // over bytes[i] + 2
  uint64_t revision = 0;  // bumps on every change of the text itself
  bool formatOnly = false;
  bool restoring = false;
  bool preedit = false;
  bool wordWrap = true;

  explicit Impl(TRichEditVx* owner) : q(owner) {}

  static void Measure(const QTextBlock& b, int* byteCount, uint8_t* one, size_t* h) {
    const QString t = b.text();
    int n = 0;
    bool allOne = true;
    for (QChar c : t) {
      int w = enc::SjisWeight(c.unicode());
      n += w;
      allOne = allOne && w == 1;
    }
    *byteCount = n;
    *one = allOne;
    *h = qHash(QStringView(t));
  }

  void Rebuild() {
    DropMarks();
    const int n = doc->blockCount();
    bytes.assign(size_t(n), 0);
    single.assign(size_t(n), 1);
    hash.assign(size_t(n), 0);
    int i = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && i < n; b = b.next(), ++i)
      Measure(b, &bytes[size_t(i)], &single[size_t(i)], &hash[size_t(i)]);
    RebuildFenwick();
  }

  void RebuildFenwick() {
    std::vector<int> v(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) v[i] = bytes[i] + 2;
    fen.Build(v);
  }

  // Signals may have been blocked on the document by someone else; a count
  // mismatch is the cheap symptom, so catch up before answering.
  void Sync() const {
    if (int(bytes.size()) == doc->blockCount()) return;
    auto* self = const_cast<Impl*>(this);
    self->Rebuild();
    ++self->revision;  // unseen change: snapshots must compare the text
  }

  // Line table computed by SetText from the decoded string, taken over
  // when the document reports the load (saves measuring every block again).
  bool presetPending = false;
  std::vector<int> presetBytes;
  std::vector<uint8_t> presetSingle;
  std::vector<size_t> presetHash;

  void PresetFrom(const QString& text) {
    presetBytes.clear();
    presetSingle.clear();
    presetHash.clear();
    qsizetype start = 0;
    int n = 0;
    bool one = true;
    for (qsizetype i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text.at(i) == u'\n' || text.at(i) == QChar(0x2029)) {
        presetBytes.push_back(n);
        presetSingle.push_back(one);
        presetHash.push_back(qHash(QStringView(text).mid(start, i - start)));
        start = i + 1;
        n = 0;
        one = true;
        continue;
      }
      const int w = enc::SjisWeight(text.at(i).unicode());
      n += w;
      one = one && w == 1;
    }
    presetPending = true;
  }

  bool TakePreset() {
    presetPending = false;
    if (int(presetBytes.size()) != doc->blockCount()) return false;
    bytes.swap(presetBytes);
    single.swap(presetSingle);
    hash.swap(presetHash);
    presetBytes.clear();
    presetSingle.clear();
    presetHash.clear();
    DropMarks();
    RebuildFenwick();
    return true;
  }

  void OnContentsChange(int pos, int removed, int added) {
    (void)removed;
    if (formatOnly) return;
    if (presetPending && TakePreset()) {
      ++revision;
      if (!restoring) q->TextEdited();
      return;
    }
    const int oldCount = int(bytes.size());
    const int newCount = doc->blockCount();
    const int delta = newCount - oldCount;
    const int maxPos = std::max(0, doc->characterCount() - 1);
    pos = std::clamp(pos, 0, maxPos);
    const int end = std::clamp(pos + std::max(0, added), 0, maxPos);
    QTextBlock fb = doc->findBlock(pos);
    QTextBlock lb = doc->findBlock(end);
    int first = fb.isValid() ? fb.blockNumber() : newCount - 1;
    int last = lb.isValid() ? lb.blockNumber() : newCount - 1;
    int oldLast = last - delta;
    if (oldCount == 0 || first < 0 || oldLast < first || oldLast >= oldCount) {
      first = 0;
      last = newCount - 1;
      oldLast = oldCount - 1;
    }
    const int span = last - first + 1;
    std::vector<int> nb(static_cast<size_t>(span));
    std::vector<uint8_t> ns(static_cast<size_t>(span));
    std::vector<size_t> nh(static_cast<size_t>(span));
    QTextBlock b = doc->findBlockByNumber(first);
    for (int k = 0; k < span && b.isValid(); ++k, b = b.next())
      Measure(b, &nb[size_t(k)], &ns[size_t(k)], &nh[size_t(k)]);
    bool changed = delta != 0;
    if (!changed)
      for (int k = 0; k < span && !changed; ++k)
        changed =
            nh[size_t(k)] != hash[size_t(first + k)] || nb[size_t(k)] != bytes[size_t(first + k)];
    if (delta == 0) {
      const bool many = span > 64 && span > newCount / 16;
      for (int k = 0; k < span; ++k) {
        const size_t i = size_t(first + k);
        if (!many && nb[size_t(k)] != bytes[i]) fen.Add(int(i), nb[size_t(k)] - bytes[i]);
        bytes[i] = nb[size_t(k)];
        single[i] = ns[size_t(k)];
        hash[i] = nh[size_t(k)];
      }
      if (many) RebuildFenwick();
    } else {
      auto splice = [&](auto& vec, auto& fresh) {
        vec.erase(vec.begin() + first, vec.begin() + oldLast + 1);
        vec.insert(vec.begin() + first, fresh.begin(), fresh.end());
      };
      splice(bytes, nb);
      splice(single, ns);
      splice(hash, nh);
      RebuildFenwick();
    }
    if (changed) {
      DropMarks();
      ++revision;
      if (!restoring) q->TextEdited();
    }
  }

  int TextLength() const {
    Sync();
    return fen.Total() - 2;
  }

  int CharToPos(int ch) const {
    Sync();
    ch = std::clamp(ch, 0, std::max(0, doc->characterCount() - 1));
    QTextBlock b = doc->findBlock(ch);
    if (!b.isValid()) return TextLength();
    const int n = b.blockNumber();
    const int base = fen.Prefix(n);
    const int off = std::min(ch - b.position(), b.length() - 1);
    if (single[size_t(n)]) return base + off;
    if (b.length() > kLongLine) return base + Marks(b, n).BytesBefore(off);
    const QString t = b.text();
    int s = 0;
    for (int i = 0; i < off; ++i) s += enc::SjisWeight(t.at(i).unicode());
    return base + s;
  }

  // A position inside a double-byte character maps to its start; one
  // between CR and LF to the end of the line.
  int PosToChar(int pos) const {
    Sync();
    pos = std::clamp(pos, 0, TextLength());
    int off = 0;
    int n = std::min(fen.Find(pos, &off), int(bytes.size()) - 1);
    if (n < 0) return 0;
    QTextBlock b = doc->findBlockByNumber(n);
    if (off >= bytes[size_t(n)]) return b.position() + b.length() - 1;
    if (single[size_t(n)]) return b.position() + off;
    if (b.length() > kLongLine) return b.position() + Marks(b, n).CharsFor(off);
    const QString t = b.text();
    int s = 0, i = 0;
    while (i < t.size()) {
      const int w = enc::SjisWeight(t.at(i).unicode());
      if (s + w > off) break;
      s += w;
      ++i;
    }
    return b.position() + i;
  }

  // Long lines (minified pages) keep the byte count at every kMarkStep-th
  // character, so a lookup scans at most kMarkStep characters.
  static constexpr int kLongLine = 2048;
  static constexpr int kMarkStep = 256;
  struct LineMarks {
    int block = -1;
    QString text;
    std::vector<int> at;  // at[k]: bytes of the first k * kMarkStep characters

    int BytesBefore(int chars) const {
      const int k = chars / kMarkStep;
      int s = at[size_t(k)];
      for (int i = k * kMarkStep; i < chars; ++i) s += enc::SjisWeight(text.at(i).unicode());
      return s;
    }
    int CharsFor(int off) const {
      const auto it = std::upper_bound(at.begin(), at.end(), off);
      const int k = int(it - at.begin()) - 1;
      int s = at[size_t(k)], i = k * kMarkStep;
      while (i < text.size()) {
        const int w = enc::SjisWeight(text.at(i).unicode());
        if (s + w > off) break;
        s += w;
        ++i;
      }
      return i;
    }
  };
  mutable std::array<LineMarks, 4> marks;
  mutable size_t nextMarks = 0;

  const LineMarks& Marks(const QTextBlock& b, int n) const {
    for (const LineMarks& m : marks)
      if (m.block == n) return m;
    LineMarks& m = marks[nextMarks++ % marks.size()];
    m.block = n;
    m.text = b.text();
    m.at.assign(size_t(m.text.size() / kMarkStep) + 1, 0);
    int s = 0;
    for (qsizetype i = 0; i < m.text.size(); ++i) {
      if (i % kMarkStep == 0) m.at[size_t(i / kMarkStep)] = s;
      s += enc::SjisWeight(m.text.at(i).unicode());
    }
    return m;
  }

  void DropMarks() {
    for (LineMarks& m : marks) {
      m.block = -1;
      m.text.clear();
      m.at.clear();
    }
  }

  // Maps a rising series of positions (the runs of a colouring pass) by
  // walking forward, instead of a lookup and a line scan per position.
  struct Walker {
    int block = -1, base = 0, blockPos = 0, bytes = 0, chars = 0;
    bool single = true;
    QString text;
    int i = 0, s = 0;  // scanned characters and their bytes
  };

  int WalkTo(Walker& w, int pos) const {
    pos = std::clamp(pos, 0, TextLength());
    if (w.block < 0 || pos < w.base || pos >= w.base + w.bytes + 2) {
      int off = 0;
      const int n = std::min(fen.Find(pos, &off), int(bytes.size()) - 1);
      const QTextBlock b = doc->findBlockByNumber(n);
      w.block = n;
      w.base = pos - off;
      w.blockPos = b.position();
      w.bytes = bytes[size_t(n)];
      w.chars = b.length() - 1;
      w.single = single[size_t(n)];
      w.text = w.single ? QString() : b.text();
      w.i = w.s = 0;
    }
    const int off = pos - w.base;
    if (off >= w.bytes) return w.blockPos + w.chars;
    if (w.single) return w.blockPos + off;
    if (off < w.s) w.i = w.s = 0;
    while (w.i < w.text.size()) {
      const int k = enc::SjisWeight(w.text.at(w.i).unicode());
      if (w.s + k > off) break;
      w.s += k;
      ++w.i;
    }
    return w.blockPos + w.i;
  }

  int LineOfPos(int pos) const {
    Sync();
    pos = std::clamp(pos, 0, TextLength());
    int off = 0;
    return std::clamp(fen.Find(pos, &off), 0, int(bytes.size()) - 1);
  }

  int LineStart(int line) const {
    Sync();
    if (line < 0 || line >= int(bytes.size())) return -1;
    return fen.Prefix(line);
  }

  QString RangeText(int a, int b) const {
    QTextCursor c(doc);
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    return c.selectedText();
  }

  // --- colouring ---
  struct MappedRun {
    int A, B;   // widget characters
    int Color;  // index of a distinct valid colour, -1 none
    bool Bold;
    QColor Value;
  };

  static QTextCharFormat RunFormat(const MappedRun& r) {
    QTextCharFormat f;
    if (r.Value.isValid()) f.setForeground(r.Value);
    f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
    return f;
  }

  // What the previous layer left: one format over [A, B), so the next
  // layer need not read the formats there again.
  struct UniformSpan {
    int A = 0, B = -1;
    QTextCharFormat Format;
  };

  // One layer of rising, disjoint runs [from, to). A run whose characters
  // all end up in one format becomes one setCharFormat; otherwise it is
  // merged as a whole. Current formats come from the fragments (a line
  // break counts as a character with the format the next block reports for
  // it), or from `span` when the layer lies inside it.
  void ApplyLayer(QTextCursor& c, const MappedRun* from, const MappedRun* to, UniformSpan& span) {
    struct Op {
      int A, B, Result;  // Result -1: merge the run's own format
      const MappedRun* Run;
    };
    struct Outcome {
      int Result;  // index into results, -1 when only a merge is exact
      bool Changed;
    };
    std::vector<Op> ops;
    ops.reserve(size_t(to - from));
    std::vector<QTextCharFormat> results;
    QHash<quint64, Outcome> memo;  // (current format index, run kind) -> outcome
    auto outcomeFor = [&](int current, const MappedRun& r, auto&& currentFormat) {
      const quint64 key = (quint64(quint32(current)) << 32) | (quint64(quint32(r.Color + 1)) << 1) |
                          quint64(r.Bold);
      const auto found = memo.constFind(key);
      if (found != memo.cend()) return *found;
      const QTextCharFormat cur = currentFormat();
      Outcome o{-1, true};
      // A format tied to an object is left to the merge, which keeps it.
      if (cur.objectIndex() == -1) {
        QTextCharFormat m = cur;
        m.merge(RunFormat(r));
        o.Changed = !(m == cur);
        const auto it = std::find(results.begin(), results.end(), m);
        o.Result = int(it - results.begin());
        if (it == results.end()) results.push_back(m);
      }
      memo.insert(key, o);
      return o;
    };
    const MappedRun* r = from;
    int runResult = -2;  // -2 nothing seen yet, -1 mixed
    bool runChanged = false;
    auto finishRun = [&] {
      if (runChanged && runResult != -2) {
        if (runResult >= 0 && !ops.empty() && ops.back().Result == runResult &&
            ops.back().B == r->A)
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
      QTextBlock b = doc->findBlock(from->A);
      int at = b.isValid() ? b.position() : 0;
      QTextBlock::iterator it = b.isValid() ? b.begin() : QTextBlock::iterator();
      while (b.isValid() && r != to) {
        const bool inText = !it.atEnd();
        QTextFragment frag;
        QTextBlock next;
        int len = 1;
        if (inText) {
          frag = it.fragment();
          len = frag.length();
        } else {
          next = b.next();
          if (!next.isValid()) break;  // the document's last break is never formatted
        }
        const int fa = at, fb = at + len;
        if (fb > r->A) {
          const int current = inText ? frag.charFormatIndex() : next.charFormatIndex();
          while (r != to && r->A < fb) {
            if (r->B > fa) {
              const Outcome o = outcomeFor(
                  current, *r, [&] { return inText ? frag.charFormat() : next.charFormat(); });
              runResult = runResult == -2 || runResult == o.Result ? o.Result : -1;
              runChanged = runChanged || o.Changed;
            }
            if (r->B > fb) break;
            finishRun();
          }
        }
        at = fb;
        if (inText) {
          ++it;
        } else {
          b = next;
          it = b.begin();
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
        c.mergeCharFormat(RunFormat(*op.Run));
    }
    span = UniformSpan();
    if (ops.size() == 1 && ops[0].Result >= 0 && to - from == 1) {
      span.A = ops[0].A;
      span.B = ops[0].B;
      span.Format = results[size_t(ops[0].Result)];
    }
  }

  // A base run and a layer of runs inside it, in one pass, for text that
  // already has formats of its own (colouring a coloured page again): each
  // piece is set straight to what the two merges give it, so what is
  // coloured as before stays untouched. Returns false, having changed
  // nothing, when that would take more calls than setting the base first.
  bool ApplyOverBase(QTextCursor& c, const MappedRun& base, const MappedRun* from,
                     const MappedRun* to) {
    if (from->A < base.A || (to - 1)->B > base.B) return false;
    struct Op {
      int A, B, Result;
    };
    std::vector<Op> ops;
    std::vector<QTextCharFormat> results;
    QHash<quint64, int> memo;  // (current format index, run kind) -> result, -1 unchanged
    const size_t limit = size_t(to - from) + 1;
    QTextBlock b = doc->findBlock(base.A);
    if (!b.isValid()) return false;
    int at = b.position();
    QTextBlock::iterator it = b.begin();
    const MappedRun* r = from;
    int firstIndex = -1, seen = 0;
    bool mixed = false;
    while (b.isValid() && at < base.B) {
      const bool inText = !it.atEnd();
      QTextFragment frag;
      QTextBlock next;
      int len = 1;
      if (inText) {
        frag = it.fragment();
        len = frag.length();
      } else {
        next = b.next();
        if (!next.isValid()) break;
      }
      const int fa = at, fb = at + len;
      const int end = std::min(fb, base.B);
      if (fb > base.A) {
        const int current = inText ? frag.charFormatIndex() : next.charFormatIndex();
        // A page in one format throughout is a fresh one: the base first
        // is the cheaper way there.
        if (firstIndex < 0) firstIndex = current;
        mixed = mixed || current != firstIndex;
        if (!mixed && ++seen > 64) return false;
        for (int x = std::max(fa, base.A); x < end;) {
          while (r != to && r->B <= x) ++r;
          const MappedRun* top = r != to && r->A <= x ? r : nullptr;
          const int y = top ? std::min(end, top->B) : r != to ? std::min(end, r->A) : end;
          const quint64 kind =
              top ? ((quint64(quint32(top->Color + 1)) << 1 | quint64(top->Bold)) + 1) : 0;
          const quint64 key = (quint64(quint32(current)) << 32) | kind;
          auto found = memo.constFind(key);
          if (found == memo.cend()) {
            const QTextCharFormat cur = inText ? frag.charFormat() : next.charFormat();
            if (cur.objectIndex() != -1) return false;  // left to the merge, which keeps the object
            QTextCharFormat m = cur;
            m.merge(RunFormat(base));
            if (top) m.merge(RunFormat(*top));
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
      at = fb;
      if (inText) {
        ++it;
      } else {
        b = next;
        it = b.begin();
      }
    }
    if (at < base.B) return false;  // did not see it all
    for (const Op& op : ops) {
      c.setPosition(op.A);
      c.setPosition(op.B, QTextCursor::KeepAnchor);
      c.setCharFormat(results[size_t(op.Result)]);
    }
    return true;
  }

  // --- snapshots ---
  // Character formats other than the plain one, as runs in widget
  // characters with their formats in a table.
  void CollectRuns(std::vector<FmtRun>& runs, std::vector<QTextCharFormat>& formats) const {
    runs.clear();
    formats.clear();
    QHash<int, int> local;
    const QTextCharFormat plain;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      // Fragments of a block follow each other from its start; summing
      // lengths avoids a tree walk per fragment.
      int at = b.position();
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const int fpos = at;
        const int flen = f.length();
        at += flen;
        const int fi = f.charFormatIndex();
        auto found = local.constFind(fi);
        int li;
        if (found == local.cend()) {
          const QTextCharFormat cf = f.charFormat();
          li = cf == plain ? -1 : int(formats.size());
          if (li >= 0) formats.push_back(cf);
          local.insert(fi, li);
        } else {
          li = *found;
        }
        if (li < 0) continue;
        if (!runs.empty() && runs.back().Fmt == li && runs.back().Pos + runs.back().Len == fpos)
          runs.back().Len += flen;
        else
          runs.push_back({fpos, flen, li});
      }
    }
  }

  void Capture(TRichUndoMemory& m) {
    m.Text = doc->toRawText();
    CollectRuns(m.Runs, m.Formats);
    m.Runs.shrink_to_fit();
    const QTextCursor c = q->textCursor();
    m.SelStart = c.selectionStart();
    m.SelEnd = c.selectionEnd();
    m.TopIndex = q->SelTopIndex();
    m.Bytes = TextLength();
    m.Revision = revision;
  }

  bool DiffersFrom(TRichUndoMemory& m) {
    if (m.Revision == revision) return false;
    if (m.Bytes != TextLength()) return true;
    if (doc->toRawText() != m.Text) return true;
    m.Revision = revision;  // same text again: remember, saves the next compare
    return false;
  }

  // Rewrites the formats between the first and the last run that differ
  // from the snapshot; runs outside that span are equal already.
  void RestoreFormats(const TRichUndoMemory& m) {
    std::vector<FmtRun> now;
    std::vector<QTextCharFormat> nowFormats;
    CollectRuns(now, nowFormats);
    std::vector<int> toSnap(nowFormats.size(), -2);
    for (size_t i = 0; i < nowFormats.size(); ++i)
      for (size_t j = 0; j < m.Formats.size(); ++j)
        if (nowFormats[i] == m.Formats[j]) {
          toSnap[i] = int(j);
          break;
        }
    auto same = [&](const FmtRun& a, const FmtRun& b) {
      return a.Pos == b.Pos && a.Len == b.Len && toSnap[size_t(a.Fmt)] == b.Fmt;
    };
    size_t f = 0;
    while (f < now.size() && f < m.Runs.size() && same(now[f], m.Runs[f])) ++f;
    size_t en = now.size(), em = m.Runs.size();
    while (en > f && em > f && same(now[en - 1], m.Runs[em - 1])) {
      --en;
      --em;
    }
    int lo = std::numeric_limits<int>::max(), hi = -1;
    for (size_t i = f; i < en; ++i) {
      lo = std::min(lo, now[i].Pos);
      hi = std::max(hi, now[i].Pos + now[i].Len);
    }
    for (size_t i = f; i < em; ++i) {
      lo = std::min(lo, m.Runs[i].Pos);
      hi = std::max(hi, m.Runs[i].Pos + m.Runs[i].Len);
    }
    if (hi <= lo) return;
    formatOnly = true;
    QTextCursor c(doc);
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
    formatOnly = false;
  }

  // Brings the document to the snapshot. Usually only a small part
  // differs (an undo step is one run of typing), so only the differing
  // middle of the text and the differing formats are rewritten; a large
  // difference reloads everything.
  void Restore(TRichUndoMemory& m) {
    const bool wasBlocked = q->blockSignals(true);
    q->setUpdatesEnabled(false);
    restoring = true;
    const QString cur = doc->toRawText();
    const qsizetype n1 = cur.size(), n2 = m.Text.size(), lim = std::min(n1, n2);
    const ushort* x = cur.utf16();
    const ushort* y = m.Text.utf16();
    const qsizetype p = std::mismatch(x, x + lim, y).first - x;
    qsizetype s = 0;
    while (s < lim - p && x[n1 - 1 - s] == y[n2 - 1 - s]) ++s;
    const qsizetype span = (n1 - s - p) + (n2 - s - p);
    if (span > n2 / 4 + 4096) {
      PresetFrom(m.Text);
      doc->setPlainText(m.Text);
      presetPending = false;
      formatOnly = true;
      QTextCursor c(doc);
      c.beginEditBlock();
      for (const FmtRun& r : m.Runs) {
        c.setPosition(r.Pos);
        c.setPosition(r.Pos + r.Len, QTextCursor::KeepAnchor);
        c.setCharFormat(m.Formats[size_t(r.Fmt)]);
      }
      c.endEditBlock();
    } else {
      if (span > 0) {
        QTextCursor c(doc);
        c.beginEditBlock();
        c.setPosition(int(p));
        c.setPosition(int(n1 - s), QTextCursor::KeepAnchor);
        const QString mid = m.Text.mid(p, n2 - s - p);
        if (mid.isEmpty())
          c.removeSelectedText();
        else
          c.insertText(mid, QTextCharFormat());
        c.endEditBlock();
      }
      RestoreFormats(m);
    }
    formatOnly = false;
    restoring = false;
    m.Revision = revision;
    const int maxPos = std::max(0, doc->characterCount() - 1);
    QTextCursor c = q->textCursor();
    c.setPosition(std::min(m.SelStart, maxPos));
    c.setPosition(std::min(m.SelEnd, maxPos), QTextCursor::KeepAnchor);
    q->setTextCursor(c);
    q->SetSelTopIndex(m.TopIndex);
    q->setUpdatesEnabled(true);
    q->viewport()->update();
    q->blockSignals(wasBlocked);
    // One change notification, so the owner marks the document modified.
    emit q->textChanged();
  }
};

TRichEditVx::TRichEditVx(QWidget* parent)
    : QPlainTextEdit(parent), d_(std::make_unique<Impl>(this)) {
  d_->doc = document();
  setUndoRedoEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  connect(d_->doc, &QTextDocument::contentsChange, this,
          [this](int p, int r, int a) { d_->OnContentsChange(p, r, a); });
  d_->Rebuild();
}

TRichEditVx::~TRichEditVx() {
  // The document outlives d_ by a little (it is deleted with the base);
  // nothing may reach the line table after this point.
  disconnect(d_->doc, nullptr, this, nullptr);
}

// --- text and selection ---

std::string TRichEditVx::Text() const {
  return enc::EncodeSjis(d_->doc->toRawText());
}

void TRichEditVx::SetText(const std::string& sjis) {
  const QString text = enc::DecodeSjis(sjis);
  d_->PresetFrom(text);
  d_->doc->setPlainText(text);
  d_->presetPending = false;
  QTextCursor c(d_->doc);
  setTextCursor(c);
}

int TRichEditVx::TextLength() const {
  return d_->TextLength();
}

int TRichEditVx::SelStart() const {
  return d_->CharToPos(textCursor().selectionStart());
}

int TRichEditVx::SelLength() const {
  const QTextCursor c = textCursor();
  if (!c.hasSelection()) return 0;
  return d_->CharToPos(c.selectionEnd()) - d_->CharToPos(c.selectionStart());
}

void TRichEditVx::SetSelStart(int pos) {
  QTextCursor c = textCursor();
  c.setPosition(d_->PosToChar(pos));
  setTextCursor(c);
}

void TRichEditVx::SetSelLength(int len) {
  Select(SelStart(), len);
}

void TRichEditVx::Select(int start, int length) {
  QTextCursor c = textCursor();
  const int a = d_->PosToChar(start);
  c.setPosition(a);
  if (length != 0) {
    const auto end =
        std::clamp<int64_t>(int64_t(start) + length, 0, std::numeric_limits<int>::max());
    c.setPosition(d_->PosToChar(int(end)), QTextCursor::KeepAnchor);
  }
  setTextCursor(c);
}

std::string TRichEditVx::SelText() const {
  return enc::EncodeSjis(textCursor().selectedText());
}

void TRichEditVx::SetSelText(const std::string& sjis) {
  QTextCursor c = textCursor();
  c.insertText(enc::DecodeSjis(sjis));
  setTextCursor(c);
}

void TRichEditVx::ScrollCaret() {
  ensureCursorVisible();
}

int TRichEditVx::LineCount() const {
  return d_->doc->blockCount();
}

int TRichEditVx::LineFromChar(int pos) const {
  return d_->LineOfPos(pos);
}

int TRichEditVx::LineIndex(int line) const {
  return d_->LineStart(line);
}

int TRichEditVx::LineLength(int line) const {
  d_->Sync();
  if (line < 0 || line >= int(d_->bytes.size())) return 0;
  return d_->bytes[size_t(line)];
}

std::string TRichEditVx::LineText(int line) const {
  const QTextBlock b = d_->doc->findBlockByNumber(line);
  return b.isValid() ? enc::EncodeSjis(b.text()) : std::string();
}

int TRichEditVx::PosToChar(int pos) const {
  return d_->PosToChar(pos);
}

int TRichEditVx::CharToPos(int ch) const {
  return d_->CharToPos(ch);
}

// --- formats ---

// Runs are applied in layers: each maximal stretch of rising, disjoint
// runs is one layer (a colouring pass is the page in the text colour, then
// its tags). Within a layer every character takes its current format merged
// with its run's; that result is worked out once per distinct pair and set
// with plain setCharFormat calls, which skip the per-range merge and format
// lookup inside the document. Touching runs that end up alike become one
// call, and runs that would change nothing are left alone. A single run
// followed by a layer inside it over an already coloured page (colouring
// again) is done as one layer of what actually changes.
void TRichEditVx::ApplyFormatRuns(const std::vector<TFormatRun>& runs) {
  if (runs.empty()) return;
  const bool wasBlocked = blockSignals(true);
  setUpdatesEnabled(false);
  d_->formatOnly = true;  // no text changes: the line table stays valid
  std::vector<Impl::MappedRun> mapped;
  mapped.reserve(runs.size());
  {
    Impl::Walker w;
    std::vector<QColor> colors;
    for (const TFormatRun& r : runs) {
      if (r.Length <= 0) continue;
      const int a = d_->WalkTo(w, r.Start);
      const int b = d_->WalkTo(w, r.Start + r.Length);
      if (b <= a) continue;
      int color = -1;
      if (r.Color.isValid()) {
        const auto it = std::find(colors.begin(), colors.end(), r.Color);
        color = int(it - colors.begin());
        if (it == colors.end()) colors.push_back(r.Color);
      }
      mapped.push_back({a, b, color, r.Bold, r.Color});
    }
  }
  QTextCursor c(d_->doc);
  c.beginEditBlock();
  Impl::UniformSpan span;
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
      if (d_->ApplyOverBase(c, mapped[first], mapped.data() + last, mapped.data() + next)) {
        span = Impl::UniformSpan();
        first = next;
        continue;
      }
    }
    d_->ApplyLayer(c, mapped.data() + first, mapped.data() + last, span);
    first = last;
  }
  c.endEditBlock();
  d_->formatOnly = false;
  setUpdatesEnabled(true);
  viewport()->update();
  blockSignals(wasBlocked);
}

void TRichEditVx::SetSelFormat(const QColor& color, bool bold) {
  QTextCharFormat f;
  if (color.isValid()) f.setForeground(color);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  mergeCurrentCharFormat(f);
}

// --- properties ---

int TRichEditVx::SelY() const {
  const QTextBlock b = d_->doc->findBlock(textCursor().selectionStart());
  return b.isValid() ? b.blockNumber() : 0;
}

int TRichEditVx::SelLineIndex() const {
  return d_->LineStart(SelY());
}

int TRichEditVx::SelNextLineIndex() const {
  return d_->LineStart(SelY() + 1);
}

int TRichEditVx::SelX() const {
  return SelStart() - SelLineIndex();
}

int TRichEditVx::SelTopIndex() const {
  const QTextBlock b = firstVisibleBlock();
  return b.isValid() ? b.blockNumber() : 0;
}

void TRichEditVx::SetSelTopIndex(int line) {
  line = std::clamp(line, 0, std::max(0, LineCount() - 1));
  const QTextBlock b = d_->doc->findBlockByNumber(line);
  if (b.isValid()) verticalScrollBar()->setValue(b.firstLineNumber());
}

std::string TRichEditVx::SelTextDelCRLF() const {
  std::string s = SelText();
  // Trail bytes of Shift_JIS never take the values of CR or LF.
  std::erase_if(s, [](char ch) { return ch == '\r' || ch == '\n'; });
  return s;
}

int TRichEditVx::SelTextCount() const {
  return int(SelTextDelCRLF().size());
}

int TRichEditVx::SelTextWideCount() const {
  return int(enc::DecodeSjis(SelTextDelCRLF()).size());
}

void TRichEditVx::SetSelectionBar(bool on) {
  if (on == selectionBar_) return;
  selectionBar_ = on;
  setViewportMargins(on ? kSelectionBarWidth : 0, 0, 0, 0);
  viewport()->update();
}

void TRichEditVx::SetVertical(bool on) {
  if (on == vertical_) return;
  vertical_ = on;
  // Qt lays text out horizontally only; the flag is kept and the wrapping
  // that a vertical layout implies is applied.
  if (on)
    SetWordWrap(true);
  else
    setLineWrapMode(d_->wordWrap ? WidgetWidth : NoWrap);
  viewport()->update();
  VerticalChanged();
}

bool TRichEditVx::WordWrap() const {
  return d_->wordWrap;
}

void TRichEditVx::SetWordWrap(bool on) {
  if (on == d_->wordWrap) return;
  d_->wordWrap = on;
  const QTextCursor keep = textCursor();
  const int top = SelTopIndex();
  setLineWrapMode(on || vertical_ ? WidgetWidth : NoWrap);
  setTextCursor(keep);
  SetSelTopIndex(top);
  WrapChanged();
}

void TRichEditVx::WrapChanged() {
  emit OnWrapChange();
}

void TRichEditVx::VerticalChanged() {
  emit OnVerticalChange();
}

// --- undo memory ---

void TRichEditVx::ResetUndo() {
  d_->Capture(d_->mem[0]);
  undoCurrent_ = undoFirst_ = undoLast_ = 0;
  lastUndoKind_ = 1;
}

void TRichEditVx::RecordUndo(int kind) {
  const bool always = kind == 3 || kind == 6 || kind == 9;
  if ((always || kind != lastUndoKind_) && lastUndoKind_ != 0 &&
      d_->DiffersFrom(d_->mem[size_t(undoCurrent_)])) {
    undoCurrent_ = (undoCurrent_ + 1) % kRing;
    d_->Capture(d_->mem[size_t(undoCurrent_)]);
    undoLast_ = undoCurrent_;
    if (undoCurrent_ == undoFirst_) undoFirst_ = (undoFirst_ + 1) % kRing;
  }
  lastUndoKind_ = kind;
}

bool TRichEditVx::CanUndo() const {
  if (undoCurrent_ != undoFirst_) return true;
  return d_->DiffersFrom(d_->mem[size_t(undoCurrent_)]);
}

bool TRichEditVx::CanRedo() const {
  return undoCurrent_ != undoLast_;
}

void TRichEditVx::Undo() {
  if (!CanUndo()) return;
  if (lastUndoKind_ != 0) RecordUndo(0);
  undoCurrent_ = (undoCurrent_ + kRing - 1) % kRing;
  d_->Restore(d_->mem[size_t(undoCurrent_)]);
}

void TRichEditVx::Redo() {
  if (!CanRedo()) return;
  undoCurrent_ = (undoCurrent_ + 1) % kRing;
  d_->Restore(d_->mem[size_t(undoCurrent_)]);
  lastUndoKind_ = 0;
}

void TRichEditVx::TextEdited() {
  // Once the text changes after an undo or redo, redo could only throw the
  // new text away: drop the redo steps. A change that arrived without a
  // recorded kind (a command, not a key) still counts as editing, so the
  // next undo snapshots it instead of losing it.
  if (undoLast_ != undoCurrent_) undoLast_ = undoCurrent_;
  if (lastUndoKind_ == 0) lastUndoKind_ = 5;
}

// --- editing helpers ---

void TRichEditVx::CutWithUndo() {
  RecordUndo(4);
  cut();
}

void TRichEditVx::PasteWithUndo() {
  RecordUndo(6);
  paste();
}

void TRichEditVx::CopyText() {
  copy();
}

void TRichEditVx::SelectAllText() {
  selectAll();
}

void TRichEditVx::Clear() {
  clear();
}

bool TRichEditVx::ClipboardHasText() {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  return m && m->hasText() && !m->text().isEmpty();
}

// The range's text, with the characters just outside it at each end (or a
// blank) so that whole-word tests see the real neighbours.
static bool FindSetup(const TRichEditVx* self, const std::string& text, int start, int length,
                      int options, QString* pattern, QString* hay, int* base) {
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
  *pattern = enc::DecodeSjis(text);
  pattern->replace(u'\n', QChar(0x2029));  // lines are separated so in the widget
  if (!(options & TRichEditVx::MatchCase)) {
    *hay = FoldAscii(*hay);
    *pattern = FoldAscii(*pattern);
  }
  *base = a - 1;  // hay starts with the character before the range
  return true;
}

static bool WholeWordAt(const QString& hay, const QString& pat, qsizetype i) {
  if (IsAsciiWordChar(pat.front().unicode()) && i > 0 && IsAsciiWordChar(hay.at(i - 1).unicode()))
    return false;
  const qsizetype e = i + pat.size();
  if (IsAsciiWordChar(pat.back().unicode()) && e < hay.size() &&
      IsAsciiWordChar(hay.at(e).unicode()))
    return false;
  return true;
}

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

// --- events ---

static int KindForKey(const QKeyEvent* e) {
  const int k = e->key();
  switch (k) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_unknown:
    case 0:
      return -1;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return 1;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 2;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      return 4;
    default:
      break;
  }
  if ((e->modifiers() & Qt::ControlModifier) &&
      (k == Qt::Key_Tab || k == Qt::Key_Backtab || (k >= Qt::Key_A && k <= Qt::Key_Z)))
    return -1;
  return 5;
}

static bool IsWindowCommandKey(const QKeyEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  switch (e->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
      return true;
    default:
      return false;
  }
}

bool TRichEditVx::event(QEvent* e) {
  // In a document editor the main window's commands own Ctrl+A/C/V/X/Z:
  // leave the shortcut to them instead of claiming it for the widget.
  if (e->type() == QEvent::ShortcutOverride && documentEditor_ &&
      IsWindowCommandKey(static_cast<QKeyEvent*>(e))) {
    e->ignore();
    return true;
  }
  return QPlainTextEdit::event(e);
}

void TRichEditVx::keyPressEvent(QKeyEvent* e) {
  const int kind = KindForKey(e);
  if (kind >= 0) RecordUndo(kind);
  bool handled = false;
  emit KeyPressed(e, &handled);
  if (handled || (documentEditor_ && IsWindowCommandKey(e))) {
    e->accept();
    return;
  }
  const QString text = e->text();
  if (!text.isEmpty() && text.at(0).unicode() >= 0x20) {
    const QString safe = Representable(text);
    if (safe != text) {
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                     e->nativeVirtualKey(), e->nativeModifiers(), safe, e->isAutoRepeat(),
                     ushort(e->count()));
      QPlainTextEdit::keyPressEvent(&copy);
      e->setAccepted(copy.isAccepted());
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TRichEditVx::mousePressEvent(QMouseEvent* e) {
  RecordUndo(3);
  QPlainTextEdit::mousePressEvent(e);
  emit MousePressed(e);
}

void TRichEditVx::inputMethodEvent(QInputMethodEvent* e) {
  const bool composing = !e->preeditString().isEmpty();
  if (composing && !d_->preedit) RecordUndo(9);
  d_->preedit = composing;
  const QString commit = e->commitString();
  const QString safe = commit.isEmpty() ? commit : Representable(commit);
  if (safe != commit) {
    QInputMethodEvent copy(e->preeditString(), e->attributes());
    copy.setCommitString(safe, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&copy);
    e->setAccepted(copy.isAccepted());
    return;
  }
  QPlainTextEdit::inputMethodEvent(e);
}

// Own clipboard flavour: the selected text with its colour and weight runs,
// so that a cut or copy between our controls keeps the colouring.
QMimeData* TRichEditVx::createMimeDataFromSelection() const {
  const QTextCursor c = textCursor();
  auto* m = new QMimeData;
  QString raw = c.selectedText();
  QString plain = raw;
  plain.replace(QChar(0x2029), u'\n');
  m->setText(plain);
  if (!c.hasSelection()) return m;
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out << raw;
  const int a = c.selectionStart(), b = c.selectionEnd();
  QList<std::tuple<int, int, QColor, bool>> runs;
  for (QTextBlock blk = d_->doc->findBlock(a); blk.isValid() && blk.position() < b;
       blk = blk.next()) {
    for (auto it = blk.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int s = std::max(a, f.position()), e = std::min(b, f.position() + f.length());
      if (e <= s) continue;
      const QTextCharFormat cf = f.charFormat();
      const QColor col =
          cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor();
      const bool bold = cf.fontWeight() >= QFont::Bold;
      if (!col.isValid() && !bold) continue;
      runs.append({s - a, e - s, col, bold});
    }
  }
  out << qint32(runs.size());
  for (const auto& [s, n, col, bold] : runs) out << qint32(s) << qint32(n) << col << bold;
  m->setData(QString::fromLatin1(kRunsMime), data);
  return m;
}

void TRichEditVx::insertFromMimeData(const QMimeData* source) {
  if (!source || isReadOnly()) return;
  QTextCursor c = textCursor();
  if (source->hasFormat(QString::fromLatin1(kRunsMime))) {
    QByteArray data = source->data(QString::fromLatin1(kRunsMime));
    QDataStream in(&data, QIODevice::ReadOnly);
    QString raw;
    qint32 count = 0;
    in >> raw >> count;
    // Our own controls hold representable text already; the runs are
    // clipped to what was inserted in any case.
    raw = Representable(raw);
    if (in.status() == QDataStream::Ok) {
      c.beginEditBlock();
      c.removeSelectedText();
      const int at = c.position();
      c.insertText(raw);
      const int limit = c.position();
      for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 s = 0, n = 0;
        QColor col;
        bool bold = false;
        in >> s >> n >> col >> bold;
        if (in.status() != QDataStream::Ok || s < 0 || n <= 0 || at + s + n > limit) break;
        QTextCursor r(d_->doc);
        r.setPosition(at + s);
        r.setPosition(at + s + n, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        if (col.isValid()) f.setForeground(col);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        r.mergeCharFormat(f);
      }
      c.endEditBlock();
      setTextCursor(c);
      ensureCursorVisible();
      return;
    }
  }
  if (!source->hasText()) return;
  c.insertText(Representable(source->text()));
  setTextCursor(c);
  ensureCursorVisible();
}
