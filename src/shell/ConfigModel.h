#pragma once
// What the configuration dialog works with, without widgets: the shortcut
// choices, the two colour presets, the command groups and the editing of
// UserTagList.dat lines. Shift_JIS strings.
#include <string>
#include <string_view>
#include <vector>

#include "shell/AppSettings.h"

namespace config {

// The 153 entries of both shortcut boxes: F1..F12, then "Ctrl+" with A..Z,
// 1..9, F1..F12, then the same 47 keys with "Ctrl+Alt+" and "Ctrl+Shift+".
const std::vector<std::string>& ShortcutChoices();

// The command groups of the shortcut page, in order (the registry's
// categories).
const std::vector<std::string>& CommandGroups();

// The seven editor colours, in the order of the dialog's swatches.
struct TColorSet {
  TColor Text, Back, Element, Attr, AttrString, Doctype, Comment;
};
TColorSet DarkColors();   // "黒系の色に統一する"
TColorSet LightColors();  // "白系の色に統一する"

// The four fields of a user-tag line as the dialog shows them: the caption
// decoded, the shortcut decoded with blanks turned back into "+", and the
// tag text taken from the raw line as the menu takes it (from the first
// "<"; the whole line when there is none), split at its first "|".
struct TUserTagFields {
  std::string Name, Shortcut, Start, End;
  bool operator==(const TUserTagFields&) const = default;
};
TUserTagFields UserTagFields(std::string_view line);
// A line that reads back as `fields`: caption and shortcut form-encoded
// ("%" "+" "," "<" and a leading double quote escaped, blanks as "+"), the
// tag text as it is.
std::string UserTagLine(const TUserTagFields& fields);
// The line after an edit of the four fields: `line` itself while the
// fields still read as it does (so showing a line never rewrites it), else
// UserTagLine(fields).
std::string EditUserTagLine(std::string_view line, const TUserTagFields& fields);

// The line the add button appends.
std::string NewUserTagLine();

}  // namespace config
