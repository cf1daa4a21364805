#pragma once
// The editor's lines as it keeps them beside the widget: every line's
// Shift_JIS text and how each of its characters looks (a colour and a
// weight), in chunks of consecutive lines.
//
// Chunks are shared: an undo snapshot, a reader on another thread (the
// grammar check) and the live store hold the same chunk until the live
// store changes it, and then only that chunk is copied. Taking a snapshot
// or handing the text to a check costs one pointer per chunk, and an edit
// costs the lines it touches plus their chunk, never the whole page.
//
// Looks are counted in widget characters (UTF-16 code units, as the widget
// holds the line), and every line has one more: its line break (the last
// line's stands for the end of the text). A line's runs cover a prefix of
// that; what they leave is plain (no colour, not bold). Colours are indexes
// into a table the widget side keeps.
//
// Plain C++: the widget side gives the text and the character counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// How a character looks: bit 15 bold, the rest a colour index (0: none).
using TLook = std::uint16_t;
constexpr TLook kLookBold = 0x8000;
constexpr int kMaxLookColor = 0x7FFF;
inline int LookColor(TLook look) {
  return look & 0x7FFF;
}
inline bool LookBold(TLook look) {
  return (look & kLookBold) != 0;
}
inline TLook MakeLook(int color, bool bold) {
  return TLook((color & 0x7FFF) | (bold ? kLookBold : 0));
}

struct TLookRun {
  std::uint32_t Len = 0;
  TLook Look = 0;
  bool operator==(const TLookRun&) const = default;
};

// A change of look over the characters [A, B) of one line; B may take in
// the line break (B = characters + 1).
struct TLookOp {
  std::uint32_t A = 0, B = 0;
  int Color = -1;  // -1 keeps the colour, 0 clears it, else the new index
  int Bold = -1;   // -1 keeps the weight, 0 normal, 1 bold
};

inline TLook ApplyLookOp(TLook look, const TLookOp& op) {
  const int color = op.Color < 0 ? LookColor(look) : op.Color;
  const bool bold = op.Bold < 0 ? LookBold(look) : op.Bold != 0;
  return MakeLook(color, bold);
}

// The text of a stretch of lines: every line followed by CR LF (the last
// line of the text too; readers leave that one out).
struct TTextChunk {
  std::string Text;
  std::vector<std::uint32_t> End;  // per line: the end of its CR LF
};

// The text alone, for readers that only read it (on any thread).
struct TTextPieces {
  std::vector<std::shared_ptr<const TTextChunk>> Chunks;
  std::size_t Size = 0;  // bytes of the text
  std::string Join() const;
};

struct TLineChunk {
  std::shared_ptr<const TTextChunk> Text;
  std::vector<std::uint32_t> Chars;   // per line: widget characters, break left out
  std::vector<TLookRun> Runs;         // the lines' runs, one line after the other
  std::vector<std::uint32_t> RunEnd;  // per line: end of its runs in Runs
  int Lines() const { return int(Chars.size()); }
};

// A whole state: what an undo snapshot keeps.
struct TStoreState {
  std::vector<std::shared_ptr<const TLineChunk>> Chunks;
  int Lines = 0;
  std::size_t Size = 0;  // bytes of the text
};

// One line given to the store: its text (no line break) and characters.
struct TFreshLine {
  std::string Sjis;
  std::uint32_t Chars = 0;
};

class TLineStore {
 public:
  TLineStore();  // one empty line

  // The whole text, Shift_JIS with CR LF between lines as the widget splits
  // it, and each line's widget characters; every character plain.
  void Assign(std::string_view sjis, const std::vector<std::uint32_t>& chars);
  void Assign(std::vector<TFreshLine> lines);

  int LineCount() const { return lines_; }
  std::size_t Size() const { return size_; }
  std::string_view LineText(int line) const;
  std::uint32_t LineChars(int line) const;
  std::string Join() const;
  // Up to `length` bytes from byte `offset` of `line` on (a line's CR LF
  // included), across lines.
  std::string TextFrom(int line, std::size_t offset, std::size_t length) const;

  TLook LookAt(int line, std::uint32_t offset) const;
  // The line's runs (a prefix of its characters and break; plain after).
  std::span<const TLookRun> LineRuns(int line) const;

  // Old lines first..oldLast became `fresh` (from `first` on in the new
  // numbering): their characters [at, at + removed), counted from the start
  // of line `first` with each line break counting one, were replaced by
  // `added` characters that look `inserted`. Looks before and after the
  // change move with their characters.
  void Edit(int first, int oldLast, std::vector<TFreshLine> fresh, std::uint32_t at,
            std::uint32_t removed, std::uint32_t added, TLook inserted);
  // The same with the added characters' looks given run by run (many
  // replacements made in one change): the runs' lengths add up to what was
  // added.
  void Edit(int first, int oldLast, std::vector<TFreshLine> fresh, std::uint32_t at,
            std::uint32_t removed, std::span<const TLookRun> inserted);

  // Changes of look per line: `pieces` in rising line order, the pieces of
  // one line applied in their order.
  struct TLinePiece {
    int Line;
    TLookOp Op;
  };
  void Apply(const std::vector<TLinePiece>& pieces);

  TStoreState State() const;
  void SetState(const TStoreState& state);
  TTextPieces Pieces() const;

  // Whether the state's text equals the live text.
  bool SameText(const TStoreState& state) const;
  // Lines at the start and at the end on which the state's text and the
  // live text agree; together at most the shorter line count.
  void CommonLines(const TStoreState& state, int* prefix, int* suffix) const;
  // For two states of the same text: the first and last line whose looks
  // differ (-1, -1 when none do).
  static void LookDifference(const TStoreState& a, const TStoreState& b, int* first, int* last);

  // Chunks aim at this many bytes of text (a longer line keeps one alone).
  static constexpr std::size_t kChunkBytes = 8192;
  static constexpr int kChunkLines = 256;

 private:
  struct TPlace {
    int Chunk;
    int Line;  // within the chunk
  };
  TPlace Locate(int line) const;
  void Renumber() const;
  // Lines [from, to) of a chunk into the builders.
  struct TBuilder;
  std::vector<std::shared_ptr<const TLineChunk>> chunks_;
  int lines_ = 1;
  std::size_t size_ = 0;
  mutable std::vector<int> firstLine_;  // per chunk
  mutable bool renumber_ = false;
};

}  // namespace editor
