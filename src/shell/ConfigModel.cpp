/*
 * Holds the data behind the configuration dialog: the shortcut list built once, the two colour
 * presets and the round trip of UserTagList.dat lines. UserTagFields reads a line through the
 * loader's own parsers. UserTagLine form-encodes caption and shortcut so that reading the result
 * gives the same fields back. EditUserTagLine keeps the original line while its fields are
 * unchanged.
 */
#include "shell/ConfigModel.h"

namespace config {

namespace {
// Appended rather than added: GCC 12 warns falsely about "F" + string.
std::string Joined(const char* prefix, const std::string& key) {
  std::string s(prefix);
  s += key;
  return s;
}
}  // namespace

const std::vector<std::string>& ShortcutChoices() {
  static const std::vector<std::string> choices = [] {
    std::vector<std::string> keys;
    for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(1, c);
    for (char c = '1'; c <= '9'; ++c) keys.emplace_back(1, c);
    // These 47 keys get each of the three prefixes; the plain F1..F12 come first in the output.
    for (int f = 1; f <= 12; ++f) keys.push_back(Joined("F", std::to_string(f)));
    std::vector<std::string> out;
    for (int f = 1; f <= 12; ++f) out.push_back(Joined("F", std::to_string(f)));
    for (const char* prefix : {"Ctrl+", "Ctrl+Alt+", "Ctrl+Shift+"})
      for (const std::string& k : keys) out.push_back(Joined(prefix, k));
    return out;
  }();
  return choices;
}

const std::vector<std::string>& CommandGroups() {
  static const std::vector<std::string> groups = {"ファイル", "編集",     "検索",
                                                  "表示",     "タグ挿入", "ツール"};
  return groups;
}

TColorSet DarkColors() {
  // Values in 00BBGGRR, in TColorSet order: Text, Back, Element, Attr, AttrString, Doctype,
  // Comment.
  return {0xFFFFFF, 0x000000, 0x00FFFF, 0x00FF00, 0x008000, 0xC0C0C0, 0xFF00FF};
}

TColorSet LightColors() {
  return {0x000000, 0xFFFFFF, 0xFF0000, 0x008000, 0xFF00FF, 0x800040, 0x0000FF};
}

TUserTagFields UserTagFields(std::string_view line) {
  const TUserTag tag = ParseUserTagLine(line);
  const std::vector<std::string> fields = SplitUserTagFields(line);
  TUserTagFields f;
  // A line with no fields gives an empty name rather than an out-of-range read.
  f.Name = fields.empty() ? std::string() : fields[0];
  f.Shortcut = tag.ShortcutText;
  f.Start = tag.Before;
  f.End = tag.After;
  return f;
}

namespace {

// Form encoding that the loader's decoding undoes. `keepPlus`: the shortcut
// field, whose blanks the loader turns back into "+", keeps "+" plain.
std::string Encode(std::string_view field, bool keepPlus) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Lead bytes are 81–9F and E0–FC; the byte after one is copied untouched even if it looks like
  // "+" or ",".
  bool lead = false;  // the next byte trails a double-byte character
  for (std::size_t i = 0; i < field.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (lead) {
      // Trail bytes lie at 40 hex and above: never a byte escaped here.
      out += char(c);
      lead = false;
    } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      out += char(c);
      lead = true;
    } else if (c == ' ') {
      out += '+';
    } else if (c == '%' || (c == '+' && !keepPlus) || c == ',' || c == '<' ||
               (c == '"' && i == 0)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

std::string UserTagLine(const TUserTagFields& f) {
  std::string line = Encode(f.Name, false);
  line += ',';
  line += Encode(f.Shortcut, true);
  line += ',';
  // Escaping "<" in name and shortcut keeps the first "<" of the line inside the tag text, where
  // the reader starts it.
  line += f.Start;
  line += '|';
  line += f.End;
  return line;
}

std::string EditUserTagLine(std::string_view line, const TUserTagFields& fields) {
  // Comparing decoded fields keeps a line such as "%41" for "A" from being rewritten merely
  // because it was shown.
  if (UserTagFields(line) == fields) return std::string(line);
  return UserTagLine(fields);
}

std::string NewUserTagLine() {
  // Reads back with shortcut "Ctrl+1", start "<tag>" and end "</tag>".
  return "メニュー名,Ctrl+1,<tag>|</tag>";
}

}  // namespace config
