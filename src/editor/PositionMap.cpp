/*
 * Converts between byte positions in the Shift_JIS form of the text, where each line is followed
 * by two break bytes, and places given as a line plus a character count. Each line's byte count,
 * single-byte flag and hash are kept in parallel vectors. TLineSums keeps a byte sum for each
 * block of kBlock lines, with a TFenwick tree over those sums. Lines above kLongLine bytes get
 * marks, cached in the fixed ring marks_, that hold the byte count at every kMarkStep-th
 * character. Replace and Assign drop those marks whenever the text may have changed.
 */
#include "editor/PositionMap.h"

#include <QHash>

#include <algorithm>

#include "encoding/SjisCodec.h"

namespace editor {

// Builds the tree in one pass, where each 1-based node adds itself to its parent i + (i & -i).
// Example: v = {1,2,3} gives t[1..3] = 1, 3, 3, a total of 6, and a step_ of 2, the largest power
// of two not above n.
void TFenwick::Build(const std::vector<int>& v) {
  n_ = int(v.size());
  t_.assign(size_t(n_) + 1, 0);
  total_ = 0;
  for (int i = 0; i < n_; ++i) {
    t_[size_t(i) + 1] += v[size_t(i)];
    total_ += v[size_t(i)];
    const int j = (i + 1) + ((i + 1) & -(i + 1));
    if (j <= n_) t_[size_t(j)] += t_[size_t(i) + 1];
  }
  step_ = 1;
  while (step_ * 2 <= n_) step_ *= 2;
}

// Point update for the 0-based index i; total_ is kept in step with it.
void TFenwick::Add(int i, int d) {
  total_ += d;
  for (++i; i <= n_; i += i & -i) t_[size_t(i)] += d;
}

// Each line counts its bytes plus 2 for CR LF. Only the blocks from the one holding first onward
// are summed again, the earlier ones are kept, and then the tree over all blocks is rebuilt.
void TLineSums::RebuildFrom(const std::vector<int>& bytes, int first) {
  const int n = int(bytes.size());
  const int blocks = (n + kBlock - 1) / kBlock;
  sums_.resize(size_t(blocks));
  for (int b = std::max(0, first) / kBlock; b < blocks; ++b) {
    int s = 0;
    const int end = std::min(n, (b + 1) * kBlock);
    for (int i = b * kBlock; i < end; ++i) s += bytes[size_t(i)] + 2;
    sums_[size_t(b)] = s;
  }
  top_.Build(sums_);
}

TLineInfo MeasureLine(QStringView line) {
  TLineInfo info;
  for (QChar c : line) {
    // Bytes are counted per UTF-16 unit. SingleByte stays true only if every unit weighs 1, so an
    // empty line counts as single-byte.
    const int w = enc::SjisWeight(c.unicode());
    info.Bytes += w;
    info.SingleByte = info.SingleByte && w == 1;
  }
  info.Hash = qHash(line);
  return info;
}

std::vector<TLineInfo> MeasureLines(QStringView text) {
  std::vector<TLineInfo> out;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    // Lines are split at '\n' and at U+2029. Text that ends with a break gives a final empty line,
    // and empty text gives one line.
    if (i < text.size() && text.at(i) != u'\n' && text.at(i) != QChar(0x2029)) continue;
    out.push_back(MeasureLine(text.mid(start, i - start)));
    start = i + 1;
  }
  return out;
}

int BytesOfChars(QStringView line, int chars) {
  int s = 0;
  // Characters past the line's length are not counted.
  for (int i = 0; i < chars && i < line.size(); ++i) s += enc::SjisWeight(line.at(i).unicode());
  return s;
}

int CharsOfBytes(QStringView line, int bytes) {
  int s = 0, i = 0;
  while (i < line.size()) {
    const int w = enc::SjisWeight(line.at(i).unicode());
    // Counts the leading characters whose bytes fit; a character that would cross the limit is not
    // counted. Weights 1, 2, 1 with a limit of 2 give 1.
    if (s + w > bytes) break;
    s += w;
    ++i;
  }
  return i;
}

// ---- TPositionMap ----

TPositionMap::TPositionMap() {
  // Starts with one empty line.
  Assign({TLineInfo{0, true, qHash(QStringView())}});
}

void TPositionMap::Assign(std::vector<TLineInfo> lines) {
  bytes_.resize(lines.size());
  single_.resize(lines.size());
  hash_.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    bytes_[i] = lines[i].Bytes;
    single_[i] = lines[i].SingleByte;
    hash_[i] = lines[i].Hash;
  }
  // Cached marks refer to line numbers of the old text, so they are dropped.
  DropMarks();
  sums_.RebuildFrom(bytes_, 0);
}

bool TPositionMap::Replace(int first, int oldLast, const std::vector<TLineInfo>& fresh) {
  const int span = int(fresh.size());
  const int delta = span - (oldLast - first + 1);
  // The text counts as changed if the line count differs, or if any line's hash or byte count
  // differs.
  bool changed = delta != 0;
  for (int k = 0; k < span && !changed; ++k)
    changed = fresh[size_t(k)].Hash != hash_[size_t(first + k)] ||
              fresh[size_t(k)].Bytes != bytes_[size_t(first + k)];
  if (delta == 0) {
    // Point updates, unless so many lines changed that one pass is
    // cheaper.
    const bool many = span > 64 && span > LineCount() / 16;
    for (int k = 0; k < span; ++k) {
      const size_t i = size_t(first + k);
      const TLineInfo& f = fresh[size_t(k)];
      // Point updates are skipped when many, because RebuildFrom recomputes those blocks anyway.
      if (!many && f.Bytes != bytes_[i]) sums_.Add(int(i), f.Bytes - bytes_[i]);
      bytes_[i] = f.Bytes;
      single_[i] = f.SingleByte;
      hash_[i] = f.Hash;
    }
    if (many) sums_.RebuildFrom(bytes_, first);
  } else {
    // Each parallel vector has the old lines removed and the new values put in their place; the
    // sums are rebuilt from first, since later blocks shift.
    auto splice = [&](auto& vec, auto value) {
      vec.erase(vec.begin() + first, vec.begin() + oldLast + 1);
      vec.insert(vec.begin() + first, size_t(span), {});
      for (int k = 0; k < span; ++k) vec[size_t(first + k)] = value(fresh[size_t(k)]);
    };
    splice(bytes_, [](const TLineInfo& f) { return f.Bytes; });
    splice(single_, [](const TLineInfo& f) { return uint8_t(f.SingleByte); });
    splice(hash_, [](const TLineInfo& f) { return f.Hash; });
    sums_.RebuildFrom(bytes_, first);
  }
  // Marks survive an edit that changed nothing.
  if (changed) DropMarks();
  return changed;
}

int TPositionMap::LineStart(int line) const {
  // Returns -1 for a line out of range.
  if (line < 0 || line >= LineCount()) return -1;
  return sums_.Prefix(bytes_, line);
}

int TPositionMap::LineBytes(int line) const {
  if (line < 0 || line >= LineCount()) return 0;
  return bytes_[size_t(line)];
}

int TPositionMap::LineOf(int pos) const {
  pos = std::clamp(pos, 0, TextLength());
  int off = 0;
  return std::clamp(sums_.Find(bytes_, pos, &off), 0, LineCount() - 1);
}

int TPositionMap::PosOf(int line, int offset, const TLineSource& lines) const {
  const int base = sums_.Prefix(bytes_, line);
  // On a single-byte line, characters and bytes are the same. Long lines use the cached marks;
  // other lines are counted from the start.
  if (single_[size_t(line)]) return base + offset;
  if (bytes_[size_t(line)] > kLongLine) return base + Marks(line, lines).BytesBefore(offset);
  return base + BytesOfChars(lines.Text(line), offset);
}

TLinePlace TPositionMap::PlaceOf(int pos, const TLineSource& lines) const {
  pos = std::clamp(pos, 0, TextLength());
  int off = 0;
  const int n = std::min(sums_.Find(bytes_, pos, &off), LineCount() - 1);
  if (n < 0) return {};
  const size_t i = size_t(n);
  // An offset inside the CR LF maps to the line's end. On a single-byte line, the byte count is
  // the character count.
  if (off >= bytes_[i]) return {n, single_[i] ? bytes_[i] : lines.Chars(n)};
  if (single_[i]) return {n, off};
  if (bytes_[i] > kLongLine) return {n, Marks(n, lines).CharsFor(off)};
  return {n, CharsOfBytes(lines.Text(n), off)};
}

// ---- long lines ----

int TPositionMap::TLineMarks::BytesBefore(int chars) const {
  chars = std::clamp(chars, 0, int(text.size()));
  // at[k] holds the bytes before character k*kMarkStep, so fewer than kMarkStep characters are
  // summed after it.
  const int k = chars / kMarkStep;
  int s = at[size_t(k)];
  for (int i = k * kMarkStep; i < chars; ++i) s += enc::SjisWeight(text.at(i).unicode());
  return s;
}

int TPositionMap::TLineMarks::CharsFor(int bytes) const {
  const auto it = std::upper_bound(at.begin(), at.end(), bytes);
  // Starts from the last mark at or below bytes, then scans forward as CharsOfBytes does.
  const int k = std::max(0, int(it - at.begin()) - 1);
  int s = at[size_t(k)], i = k * kMarkStep;
  while (i < text.size()) {
    const int w = enc::SjisWeight(text.at(i).unicode());
    if (s + w > bytes) break;
    s += w;
    ++i;
  }
  return i;
}

const TPositionMap::TLineMarks& TPositionMap::Marks(int line, const TLineSource& lines) const {
  for (const TLineMarks& m : marks_)
    if (m.line == line) return m;
  // On a miss, slots are reused in turn through nextMarks_, whatever they held.
  TLineMarks& m = marks_[nextMarks_++ % marks_.size()];
  m.line = line;
  m.text = lines.Text(line);
  // Holds one mark per kMarkStep characters, plus one.
  m.at.assign(size_t(m.text.size() / kMarkStep) + 1, 0);
  int s = 0;
  for (qsizetype i = 0; i < m.text.size(); ++i) {
    if (i % kMarkStep == 0) m.at[size_t(i / kMarkStep)] = s;
    s += enc::SjisWeight(m.text.at(i).unicode());
  }
  return m;
}

void TPositionMap::DropMarks() const {
  for (TLineMarks& m : marks_) {
    m.line = -1;
    m.text.clear();
    m.at.clear();
  }
}

}  // namespace editor
