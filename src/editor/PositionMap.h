#pragma once
// Editor positions against the characters the widget holds.
//
// An editor position is a byte offset into the Shift_JIS text: a
// double-byte character counts two and a line break (CR LF) two. The widget
// holds UTF-16 with one separator per line break. The map keeps, per line,
// its byte count (in a Fenwick tree: point updates while typing, O(log n)
// lookups for every caret query), whether every character is one byte (then
// byte and character offsets agree and no text need be read) and a hash of
// its text (to tell a real change from a change of formats only).
//
// Plain C++ over QtCore: line texts come from a TLineSource, so the map is
// tested without a widget and the widget side stays a thin adapter.
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "encoding/SjisCodec.h"

namespace editor {

// Prefix sums of a sequence of ints with point updates.
class TFenwick {
 public:
  void Build(const std::vector<int>& values);
  void Add(int i, int delta);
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
      const int nx = idx + step;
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
  std::vector<int> t_{0};
  int n_ = 0, total_ = 0, step_ = 1;
};

// Sums of every line's bytes and break (bytes + 2) before a line, over
// lines grouped by index in blocks: a Fenwick tree over the blocks' sums,
// and a walk inside one block. Lines added or taken away (a line break
// typed) cost a pass over the sums from there on, not a rebuild per line.
// The line values are the caller's; every call is given them.
class TLineSums {
 public:
  static constexpr int kBlock = 256;
  // Lines from `first` on changed, or were added or taken away there.
  void RebuildFrom(const std::vector<int>& bytes, int first);
  void Add(int line, int delta) {
    sums_[size_t(line / kBlock)] += delta;
    top_.Add(line / kBlock, delta);
  }
  // Sum over the first n lines.
  int Prefix(const std::vector<int>& bytes, int n) const {
    const int b = n / kBlock;
    int s = top_.Prefix(b);
    for (int i = b * kBlock; i < n; ++i) s += bytes[size_t(i)] + 2;
    return s;
  }
  // Largest n with Prefix(n) <= pos; *rest = pos - Prefix(n).
  int Find(const std::vector<int>& bytes, int pos, int* rest) const {
    int r = 0;
    const int n = int(bytes.size());
    int i = std::min(top_.Find(pos, &r) * kBlock, n);
    while (i < n && r >= bytes[size_t(i)] + 2) r -= bytes[size_t(i++)] + 2;
    *rest = r;
    return i;
  }
  int Total() const { return top_.Total(); }

 private:
  std::vector<int> sums_;  // per block
  TFenwick top_;
};

// What the map keeps of one line.
struct TLineInfo {
  int Bytes = 0;           // without the line break
  bool SingleByte = true;  // every character one byte
  std::size_t Hash = 0;    // of the line's text
  bool operator==(const TLineInfo&) const = default;
};

TLineInfo MeasureLine(QStringView line);
// The lines of a whole text, split where the widget splits it ('\n',
// U+2029).
std::vector<TLineInfo> MeasureLines(QStringView text);

// Bytes of the first `chars` characters of `line`.
int BytesOfChars(QStringView line, int chars);
// How many characters of `line` lie wholly before byte offset `bytes`: an
// offset inside a double-byte character counts to its start.
int CharsOfBytes(QStringView line, int bytes);

// Where the map reads what it does not keep. Asked only for lines with
// double-byte characters.
class TLineSource {
 public:
  virtual int Chars(int line) const = 0;  // characters, without the break
  virtual QString Text(int line) const = 0;

 protected:
  ~TLineSource() = default;
};

// A place in the widget's text: a line and a character offset into it.
struct TLinePlace {
  int Line = 0;
  int Offset = 0;
};

class TPositionMap {
 public:
  TPositionMap();  // one empty line, as an empty document has

  void Assign(std::vector<TLineInfo> lines);
  // Lines first..oldLast (old numbering) became `fresh` (from `first` on in
  // the new numbering). Returns whether the text changed: false when only
  // formats changed and every line reads as before.
  bool Replace(int first, int oldLast, const std::vector<TLineInfo>& fresh);

  int LineCount() const { return int(bytes_.size()); }
  int TextLength() const { return sums_.Total() - 2; }  // no break after the last line
  int LineStart(int line) const;                       // -1 outside the text
  int LineBytes(int line) const;                       // 0 outside the text
  bool SingleByte(int line) const { return single_[size_t(line)] != 0; }
  std::size_t LineHash(int line) const { return hash_[size_t(line)]; }

  // Line holding `pos` (clamped to the text).
  int LineOf(int pos) const;
  // Editor position of character `offset` of `line` (offset at most the
  // line's length).
  int PosOf(int line, int offset, const TLineSource& lines) const;
  // The character `pos` falls on, clamped to the text. A position inside a
  // double-byte character maps to its start; one between CR and LF to the
  // end of its line.
  TLinePlace PlaceOf(int pos, const TLineSource& lines) const;

  // Maps a rising series of positions (the runs of a colouring pass) by
  // walking forward instead of a lookup and a line scan per position.
  class TRisingWalk {
   public:
    TRisingWalk(const TPositionMap& map, const TLineSource& lines) : map_(map), lines_(lines) {}
    TLinePlace To(int pos) {
      // Within the line of the last answer and no text to scan: at once.
      if (line_ >= 0 && pos >= base_ && pos < base_ + bytes_ + 2) {
        const int off = pos - base_;
        if (off >= bytes_) return {line_, chars_};
        if (single_) return {line_, off};
      }
      return Walk(pos);
    }

   private:
    TLinePlace Walk(int pos);
    const TPositionMap& map_;
    const TLineSource& lines_;
    int line_ = -1, base_ = 0, bytes_ = 0, chars_ = 0;
    bool single_ = true;
    QString text_;
    int i_ = 0, s_ = 0;  // scanned characters and their bytes
  };

 private:
  // Long lines (minified pages) keep the byte count at every kMarkStep-th
  // character, so a lookup scans at most kMarkStep characters.
  static constexpr int kLongLine = 2048;  // bytes
  static constexpr int kMarkStep = 256;
  struct TLineMarks {
    int line = -1;
    QString text;
    std::vector<int> at;  // at[k]: bytes of the first k * kMarkStep characters
    int BytesBefore(int chars) const;
    int CharsFor(int bytes) const;
  };
  const TLineMarks& Marks(int line, const TLineSource& lines) const;
  void DropMarks() const;

  std::vector<int> bytes_;
  std::vector<uint8_t> single_;
  std::vector<std::size_t> hash_;
  TLineSums sums_;  // over bytes_[i] + 2
  mutable std::array<TLineMarks, 4> marks_;
  mutable size_t nextMarks_ = 0;
};

inline TLinePlace TPositionMap::TRisingWalk::Walk(int pos) {
  pos = std::clamp(pos, 0, map_.TextLength());
  if (line_ < 0 || pos < base_ || pos >= base_ + bytes_ + 2) {
    int off = 0;
    const int n = std::min(map_.sums_.Find(map_.bytes_, pos, &off), map_.LineCount() - 1);
    line_ = n;
    base_ = pos - off;
    bytes_ = map_.bytes_[size_t(n)];
    single_ = map_.single_[size_t(n)];
    text_ = single_ ? QString() : lines_.Text(n);
    chars_ = single_ ? bytes_ : int(text_.size());
    i_ = s_ = 0;
  }
  const int off = pos - base_;
  if (off >= bytes_) return {line_, chars_};
  if (single_) return {line_, off};
  if (off < s_) i_ = s_ = 0;
  while (i_ < text_.size()) {
    const int k = enc::SjisWeight(text_.at(i_).unicode());
    if (s_ + k > off) break;
    s_ += k;
    ++i_;
  }
  return {line_, i_};
}

}  // namespace editor
