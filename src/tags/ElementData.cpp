/*
 * Loads and queries the element database that the completion pop-up, the re-edit dialog and the
 * grammar checker read. TagDataLoad reads the whole file as bytes and hands them to TagDataParse.
 * TagDataParse splits the bytes into lines and makes two passes: the first collects element names
 * from the kind sections, and the second builds one THtmlTagData per element line and attaches the
 * attribute lines below it. The remaining free functions read single lines or mark strings from
 * those entries: filter checks, icon indices into the BrowserIcon list, and Shift_JIS labels.
 */
#include "tags/ElementData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_set>

namespace tags {

namespace {

bool Contains(const std::string& text, const char* what) {
  return text.find(what) != std::string::npos;
}

// Lines end in CR LF, CR or LF; a final terminator opens no extra line.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(bytes, start, i - start);
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Keeps a last line that has no terminator.
  if (start < bytes.size()) lines.emplace_back(bytes, start);
  return lines;
}

// Any line holding "+" anywhere counts as an element line, and the parse tests this before the
// attribute test.
bool IsElementLine(const std::string& line) {
  return Contains(line, "+");
}

bool IsCommentLine(const std::string& line) {
  return Contains(line, "|-");
}

// Only a leading "-" makes an attribute line: an element line may carry a
// range mark such as "e2-e3" and must not become its own attribute.
bool IsAttributeLine(const std::string& line) {
  return !line.empty() && line[0] == '-' && !IsCommentLine(line);
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsOneOf(const std::string& marks, std::initializer_list<const char*> items) {
  for (const char* item : items)
    if (marks == item) return true;
  return false;
}

bool ContainsAny(const std::string& marks, std::initializer_list<const char*> items) {
  for (const char* item : items)
    if (Contains(marks, item)) return true;
  return false;
}

}  // namespace

// Example: "+a&e2$" between "+" and "&" gives "a" (a=0, from=1, b=2). Both searches start at the
// beginning of text, so a close that appears earlier than open returns empty rather than finding a
// later close.
std::string TextBetween(const std::string& text, const std::string& open,
                        const std::string& close) {
  const std::size_t a = text.find(open);
  const std::size_t b = text.find(close);
  if (a == std::string::npos || b == std::string::npos) return {};
  const std::size_t from = a + open.size();
  if (b < from) return {};
  return text.substr(from, b - from);
}

std::vector<std::string> ElementTable::ElementLines() const {
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  for (const THtmlTagData& e : entries_) lines.push_back(e.Line);
  return lines;
}

std::vector<const THtmlTagData*> ElementTable::FindElement(const std::string& name,
                                                           Match match) const {
  std::vector<const THtmlTagData*> found;
  // The query is lower-cased in both modes, so LoweredName only finds entries whose stored Name is
  // already lower-case.
  const std::string want = AsciiLower(name);
  for (const THtmlTagData& e : entries_) {
    const bool hit = match == Match::NoCase ? AsciiLower(e.Name) == want : e.Name == want;
    if (hit) found.push_back(&e);
  }
  return found;
}

void TagDataParse(ElementTable& table, const std::string& bytes) {
  table.Clear();
  const std::vector<std::string> lines = SplitLines(bytes);

  // First pass: one entry per element line, and the kind sections' lines.
  enum class Section { None, Inline, Block, Both };
  Section section = Section::None;
  // Sets, not lists: a long file would otherwise look each element up
  // line by line (quadratic).
  std::unordered_set<std::string> inlineNames, blockNames, bothNames;
  std::size_t elementCount = 0;
  // A section header line is checked only after the switch, so it is not added to the section it
  // opens, though it is added to the one before it. A section never falls back to None.
  for (const std::string& line : lines) {
    if (IsElementLine(line)) ++elementCount;
    switch (section) {
      case Section::Inline:
        inlineNames.insert(line);
        break;
      case Section::Block:
        blockNames.insert(line);
        break;
      case Section::Both:
        bothNames.insert(line);
        break;
      case Section::None:
        break;
    }
    if (Contains(line, "[inline]")) section = Section::Inline;
    if (Contains(line, "[block]")) section = Section::Block;
    if (Contains(line, "[both]")) section = Section::Both;
  }

  // Second pass: fill the entries and attach the attribute lines.
  // Sized up front so that `current` stays valid; no fixed upper limit.
  table.Reserve(elementCount);
  THtmlTagData* current = nullptr;
  bool slashAdded = false;
  for (const std::string& line : lines) {
    if (IsElementLine(line)) {
      current = &table.Append();
      slashAdded = false;
      current->Line = line;
      current->Name = TextBetween(line, "+", "&");
      current->Marks = TextBetween(line, "&", "$");
      current->StartRequired = Contains(line, "s*");
      current->EndRequired = Contains(line, "e*");
      // When a name sits in several sections, the later checks win: both over block, and block
      // over inline.
      if (inlineNames.count(current->Name)) current->Kind = "inline";
      if (blockNames.count(current->Name)) current->Kind = "block";
      if (bothNames.count(current->Name)) current->Kind = "both";
      continue;
    }
    // Lines before the first element line belong to no entry and are dropped.
    if (current == nullptr) continue;
    if (IsAttributeLine(line)) {
      current->Attributes.push_back(line);
    } else if (!Contains(line, "-")) {
      // A blank, header or kind line ends the block of an empty
      // element; offer the XHTML "/" once per element.
      if (!slashAdded && current->Name != "?xml" && Contains(current->Line, "s*@")) {
        current->Attributes.push_back(kXhtmlSlashLine);
        slashAdded = true;
      }
    }
  }
}

TagDataLoadResult TagDataLoad(ElementTable& table, const std::string& path) {
  table.Clear();
  TagDataLoadResult result;
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // errno is cleared first so that the message reflects only the fopen failure.
  errno = 0;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    result.Message = "Cannot open file \"" + path + "\". " + std::strerror(errno);
    return result;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, n);
    // A short read means end of file or an error, and ferror below tells the two apart.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    const int err = errno;
    // fread may leave errno at zero, so EIO stands in to keep the message from reading as success.
    result.Message = "Cannot read file \"" + path + "\". " + std::strerror(err ? err : EIO);
    return result;
  }
  TagDataParse(table, bytes);
  result.Ok = true;
  return result;
}

std::string ElementListPath(const std::string& programDir) {
  namespace fs = std::filesystem;
  const fs::path beside = fs::path(programDir) / kElementListFileName;
  std::error_code ec;
  // The error_code overloads make an inaccessible path count as absent instead of throwing.
  if (fs::exists(beside, ec)) return beside.string();
  const fs::path installed =
      (fs::path(programDir) / TAVIX_DATA_FROM_BIN / kElementListFileName).lexically_normal();
  if (fs::exists(installed, ec)) return installed.string();
  return beside.string();
}

bool IsFilteredOut(const std::string& marks, const TRestrictFilterState& f) {
  // The checks accumulate and never clear hidden. Example: IEFilter "ie4" with marks "e5" passes
  // the "e" presence check, then hits "e5", so the item is hidden.
  bool hidden = false;

  // Any filter other than "-" hides marks that lack an "e" anywhere. "ie6" adds no version rule
  // beyond this one.
  if (f.IEFilter != "-" && !Contains(marks, "e")) hidden = true;
  if (f.IEFilter == "ie5" && ContainsAny(marks, {"e6"})) hidden = true;
  if (f.IEFilter == "ie4" && ContainsAny(marks, {"e6", "e5"})) hidden = true;
  if (f.IEFilter == "ie3" && ContainsAny(marks, {"e6", "e5", "e4"})) hidden = true;
  if (f.IEFilter == "ie2" && ContainsAny(marks, {"e6", "e5", "e4", "e3"})) hidden = true;

  if (f.NNFilter != "-" && !Contains(marks, "N")) hidden = true;
  if (f.NNFilter == "NN5" && ContainsAny(marks, {"N6"})) hidden = true;
  if (f.NNFilter == "NN4" && ContainsAny(marks, {"N6", "N5"})) hidden = true;
  if (f.NNFilter == "NN3" && ContainsAny(marks, {"N6", "N5", "N4"})) hidden = true;
  if (f.NNFilter == "NN2" && ContainsAny(marks, {"N6", "N5", "N4", "N3"})) hidden = true;

  if (f.ImodeFilter != "-" && !Contains(marks, "i")) hidden = true;
  if (f.ImodeFilter == "i4" && ContainsAny(marks, {"i5"})) hidden = true;
  if (f.ImodeFilter == "i3" && ContainsAny(marks, {"i5", "i4"})) hidden = true;
  if (f.ImodeFilter == "i2" && ContainsAny(marks, {"i5", "i4", "i3"})) hidden = true;
  if (f.ImodeFilter == "i1" && ContainsAny(marks, {"i5", "i4", "i3", "i2"})) hidden = true;

  // These are exact matches on the whole mark string. With UseIEOnly off, "e2-e3" is hidden, while
  // a mark that merely contains "e2" alongside others is not.
  if (!f.UseIEOnly && IsOneOf(marks, {"e2", "e2-e3", "e3", "e4", "e4-e5", "e5", "e55", "e6"}))
    hidden = true;
  if (!f.UseNNOnly && IsOneOf(marks, {"N2", "N2-N4", "N3", "N3-N4", "N4", "N5", "N6"}))
    hidden = true;
  if (!f.UseImodeOnly && IsOneOf(marks, {"i1", "i2", "i3", "i4", "i5"})) hidden = true;

  return hidden;
}

std::string KindLabel(const THtmlTagData& entry) {
  if (entry.Kind == "inline") return "インライン要素";
  if (entry.Kind == "block") return "ブロック要素";
  if (entry.Kind == "both") return "インラインブロック";
  // An entry with no kind shows its upper-cased name, for example "a" gives "A" followed by the
  // element suffix. Any other non-empty Kind gives an empty string.
  if (entry.Kind.empty()) return AsciiUpper(entry.Name) + "要素";
  return {};
}

int OmissionIcon(const std::string& line) {
  // The first matching pattern wins, and a line with none of the three patterns gets 12.
  if (Contains(line, "s*e*")) return 13;
  if (Contains(line, "s*e)")) return 10;
  if (Contains(line, "s)e)")) return 11;
  return 12;
}

int MarkIcon(const std::string& marks, TBrowserFamily family) {
  struct Rule {
    const char* mark;
    int icon;
  };
  // Order matters: "e55" before "e5" so that 5.5 is told apart from 5.
  static const Rule ie[] = {{"e2", 0}, {"e3", 1}, {"e4", 2}, {"e55", 4}, {"e5", 3}, {"e6", 5}};
  static const Rule nn[] = {{"N2", 6}, {"N3", 7}, {"N4", 8}, {"N6", 9}};
  static const Rule im[] = {{"i1", 16}, {"i2", 17}, {"i3", 18}, {"i4", 19}, {"i5", 20}};
  auto pick = [&marks](const auto& rules) {
    for (const Rule& r : rules)
      if (Contains(marks, r.mark)) return r.icon;
    return kNoIcon;
  };
  switch (family) {
    case TBrowserFamily::InternetExplorer:
      return pick(ie);
    case TBrowserFamily::Netscape:
      return pick(nn);
    case TBrowserFamily::Imode:
      return pick(im);
  }
  // This is reached only for a family value outside the three enumerators.
  return kNoIcon;
}

// Each rule is searched as "$type@", so "$url@" gives 22. The first rule in table order that
// matches wins, and datafld and datasrc share 28.
int TypeIcon(const std::string& attributeLine) {
  struct Rule {
    const char* type;
    int icon;
  };
  static const Rule rules[] = {
      {"url", 22},      {"target", 24},   {"key", 23},      {"lang", 25},   {"relation", 26},
      {"mimetype", 27}, {"datafld", 28},  {"datasrc", 28},  {"coords", 29}, {"shape", 30},
      {"cti", 31},      {"id", 32},       {"class", 33},    {"dir", 34},    {"style", 35},
      {"bool", 36},     {"disabled", 37}, {"language", 38}, {"switch", 39}, {"charset", 40},
      {"string", 41},   {"color", 42},    {"name", 43},     {"Event", 44},
  };
  std::string needle;
  for (const Rule& r : rules) {
    needle.assign(1, '$');
    needle.append(r.type);
    needle.push_back('@');
    if (attributeLine.find(needle) != std::string::npos) return r.icon;
  }
  return kNoIcon;
}

std::string TypeLabel(const std::string& attributeLine) {
  // Example: kXhtmlSlashLine "-/&_$XHTML@" has type "XHTML" and gives "(XHTML)". A line without
  // "$" or "@" gives "()".
  const std::string type = TextBetween(attributeLine, "$", "@");
  if (type == "n") return "整数値";
  if (type == "string") return "文字列";
  if (type == "_") return "省略可";
  return "(" + type + ")";
}

// For kXhtmlSlashLine this gives "/". AttributeMarks gives "_" for the same line.
std::string AttributeName(const std::string& attributeLine) {
  return TextBetween(attributeLine, "-", "&");
}

std::string AttributeMarks(const std::string& attributeLine) {
  return TextBetween(attributeLine, "&", "$");
}

}  // namespace tags
