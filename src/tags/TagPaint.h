#pragma once
// Whole-text syntax colouring of Shift_JIS markup, as runs of character
// format in editor positions (byte offsets; CR LF counts two, a double-byte
// character two). The text is taken as it is: no encoding detection, no
// conversion.
//
// The colours come from eight forward passes over the bytes, each writing
// its ranges over the earlier ones into one array of per-byte attributes; the
// array is then merged into runs. Runs never start or end inside a
// double-byte character or a CR LF: a character takes the attribute of its
// first byte.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tags {

// The editor settings the colourer reads. Colours are 00BBGGRR.
struct TPaintSettings {
  std::uint32_t TextColor = 0x000000;
  std::uint32_t ElementColor = 0xFF0000;
  std::uint32_t AttrColor = 0x008000;
  std::uint32_t AttrStringColor = 0xFF00FF;
  std::uint32_t DoctypeColor = 0x800040;
  std::uint32_t CommentColor = 0x0000FF;
  bool IsTagBold = false;
  bool SimpleMode = false;
};

// What a run was coloured as; kept apart even when two roles share a colour.
enum class TPaintRole : std::uint8_t { Text, Element, Attribute, Value, Doctype, Comment };

const char* PaintRoleName(TPaintRole role);  // "text", "element", ...

// 32-bit positions keep a run at 16 bytes; a page gives about one run per
// seven bytes. Texts of 4 GiB or more are left uncoloured.
struct TPaintRun {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  std::uint32_t Color = 0;
  bool Bold = false;
  TPaintRole Role = TPaintRole::Text;

  bool operator==(const TPaintRun&) const = default;
};

// Runs covering the whole text, in order, adjacent runs always differing.
// Empty when the text is to be left as it is: SimpleMode on, or no "<" in
// the text (then not even the text colour is applied). With IsTagBold off
// every run is not bold (a recolour also clears bold left from before).
std::vector<TPaintRun> PaintRuns(std::string_view sjis, const TPaintSettings& settings);
// The same into `runs`, reusing its storage.
void PaintRuns(std::string_view sjis, const TPaintSettings& settings, std::vector<TPaintRun>& runs);
// The same runs handed over one by one, none stored (for streaming them out).
void ForEachPaintRun(std::string_view sjis, const TPaintSettings& settings,
                     const std::function<void(const TPaintRun&)>& visit);

// Bytes that the calling thread keeps for colouring: the per-byte codes and
// the marker positions of the largest text coloured so far (reused by the
// next text). At most about five bytes per byte of that text.
std::size_t PaintWorkspaceBytes();

// Colours a snippet about to be inserted at editor position `at`, on its own
// (the document around it is not looked at), by the same rules. The runs are
// shifted by `at`. Empty when the rules leave the snippet uncoloured; the
// caller then inserts it in the editor's plain format.
std::vector<TPaintRun> PaintSnippetRuns(std::string_view snippet, const TPaintSettings& settings,
                                        std::size_t at = 0);

}  // namespace tags
