// The element database: what the program knows about HTML elements and their
// attributes, read once from ElementList.dat. Plain C++ on Shift_JIS byte
// strings; no widgets. The completion pop-up, the tag re-edit dialog and the
// grammar checker read it.
//
// Keep this header free of Japanese literals: widget code includes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tags {

// One element line of ElementList.dat with the attribute lines below it.
class THtmlTagData {
 public:
  std::string Name;                     // between the first "+" and the first "&"
  std::string Marks;                    // between the first "&" and the first "$"
  bool StartRequired = false;           // the line holds "s*"
  bool EndRequired = false;             // the line holds "e*"
  std::string Line;                     // the element line as read
  std::string Kind;                     // "inline", "block", "both" or empty
  std::vector<std::string> Attributes;  // whole attribute lines, file order
};

// The fixed attribute line offering the "/" of an XHTML empty-element tag.
inline constexpr const char* kXhtmlSlashLine = "-/&_$XHTML@";

// File name of the element database inside the program's data folder.
inline constexpr const char* kElementListFileName = "ElementList.dat";

// Entries in file order. No lookup index: the table is small and queries
// walk it from the start.
class ElementTable {
 public:
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const THtmlTagData& At(std::size_t index) const { return entries_.at(index); }
  const THtmlTagData& operator[](std::size_t index) const { return entries_[index]; }
  const std::vector<THtmlTagData>& Entries() const { return entries_; }

  void Clear() { entries_.clear(); }
  void Reserve(std::size_t n) { entries_.reserve(n); }
  THtmlTagData& Append() { return entries_.emplace_back(); }
  THtmlTagData& MutableAt(std::size_t index) { return entries_.at(index); }

  // Copies of every entry's Line, in table order: what the grammar checker
  // receives and derives its known element names from.
  std::vector<std::string> ElementLines() const;

  // Every entry that matches, in table order. NoCase (the completion
  // list): ASCII case-insensitive. LoweredName (the re-edit dialog): the
  // lower-cased name against Name as stored, so upper-case data is missed.
  enum class Match { NoCase, LoweredName };
  std::vector<const THtmlTagData*> FindElement(const std::string& name, Match match) const;

 private:
  std::vector<THtmlTagData> entries_;
};

struct TagDataLoadResult {
  bool Ok = false;
  // When not Ok: what went wrong, naming the path. The path is in the
  // file system's encoding (UTF-8); the rest is ASCII.
  std::string Message;
};

// Parses the bytes of an ElementList.dat into `table` (emptied first).
void TagDataParse(ElementTable& table, const std::string& bytes);

// Reads the file at `path` and fills `table`. A missing or unreadable file
// leaves the table empty and returns the failure for the caller to report.
TagDataLoadResult TagDataLoad(ElementTable& table, const std::string& path);

// The database path for a program whose executable lives in `programDir`:
// beside the executable when present there, else the data folder of the
// install prefix (<prefix>/bin -> <prefix>/share/tavix). When neither
// exists, the path beside the executable, so that the failure names the
// expected place.
std::string ElementListPath(const std::string& programDir);

// The restriction filter toolbar's state; the toolbar fills it, the filter
// only reads it. Defaults are the toolbar's start state.
struct TRestrictFilterState {
  std::string IEFilter = "-";     // "-", "ie2" .. "ie6"
  std::string NNFilter = "-";     // "NN2" .. "NN6", "-"
  std::string ImodeFilter = "-";  // "i1" .. "i5", "-"
  bool UseIEOnly = false;
  bool UseNNOnly = false;
  bool UseImodeOnly = false;
};

// Items of the toolbar's three drop-down lists, in list order; each list
// starts showing "-".
inline constexpr const char* kIEFilterItems[] = {"-", "ie2", "ie3", "ie4", "ie5", "ie6"};
inline constexpr const char* kNNFilterItems[] = {"NN2", "NN3", "NN4", "NN5", "NN6", "-"};
inline constexpr const char* kImodeFilterItems[] = {"i1", "i2", "i3", "i4", "i5", "-"};

// True when the filter hides an element or attribute carrying these marks.
bool IsFilteredOut(const std::string& marks, const TRestrictFilterState& filter);

enum class TBrowserFamily { InternetExplorer, Netscape, Imode };

inline constexpr int kNoIcon = -1;

// Text of the completion list's last column for an element (Shift_JIS).
std::string KindLabel(const THtmlTagData& entry);
// Tag-omission icon of an element line: 13, 10, 11 or 12.
int OmissionIcon(const std::string& line);
// Browser-version icon of one family's column, or kNoIcon.
int MarkIcon(const std::string& marks, TBrowserFamily family);
// Value-type icon of an attribute line, or kNoIcon.
int TypeIcon(const std::string& attributeLine);
// Value-type label of an attribute line (Shift_JIS).
std::string TypeLabel(const std::string& attributeLine);

// Fields of an attribute line as the readers take them.
std::string AttributeName(const std::string& attributeLine);   // "-" .. "&"
std::string AttributeMarks(const std::string& attributeLine);  // "&" .. "$"

// The text between the first `open` and the first `close`; empty when either
// is missing or `close` stands before the end of `open`.
std::string TextBetween(const std::string& text, const std::string& open, const std::string& close);

}  // namespace tags
