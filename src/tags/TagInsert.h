#pragma once
// The fixed tag-insertion commands: their table (names, captions, hints,
// palette labels and what each inserts) and the text and caret each one
// produces from the selected text. Plain C++ on Shift_JIS byte strings; the
// widget side only decodes the captions and carries the results into the
// editor.
//
// No Japanese literals here: widget code includes this header.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tags {

enum class TInsertKind {
  Paired,    // wraps the selection: "<" n a ">" selection "</" n ">"
  Single,    // inserted before the selection, which stays in place
  List,      // list skeleton followed by the selection
  Skeleton,  // replaces the selection, caret after it
};

// One insertion command. Texts are Shift_JIS.
struct TInsertCommandDef {
  std::string Name;     // action name, e.g. "Insert_B"
  std::string Caption;  // menu caption, with its accelerator
  std::string Hint;     // tooltip: the caption, mostly followed by the tag
  std::string Label;    // short text of its palette button
  TInsertKind Kind = TInsertKind::Paired;
  std::string Element;   // Paired: element name
  std::string Attr;      // Paired: attribute text (" align=\"left\"" or empty)
  std::string Text;      // Single, List, Skeleton: the text inserted
  std::string Shortcut;  // built-in shortcut in portable key text, or empty
};

// Every insertion command, in menu order.
const std::vector<TInsertCommandDef>& InsertCommandTable();
// The command named `name`, or nullptr.
const TInsertCommandDef* FindInsertCommand(std::string_view name);

// What an insertion puts into the editor.
struct TInsertion {
  std::string Text;            // inserted text (empty: nothing to do)
  bool KeepSelection = false;  // true: insert at the selection's start, leaving it
  std::size_t Caret = 0;       // caret afterwards, in bytes from the insertion start
  bool operator==(const TInsertion&) const = default;
};

// The insertion of a command for the selected text `selected`.
TInsertion BuildInsertion(const TInsertCommandDef& def, std::string_view selected);

// A user tag: every "|" of the template (searched character-wise, so the
// second byte of a double-byte character is never taken for one) gets the
// selected text, once; the caret stands where the first "|" stood, behind
// the selected text, or at the start when the template has no "|".
TInsertion ExpandUserTag(std::string_view tmpl, std::string_view selected);

}  // namespace tags
