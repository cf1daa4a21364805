#pragma once
// The tag re-edit (EditSelectTag, TTagSetting) without widgets: which
// attributes the grid lists, the values it finds in the picked-up tag, the
// tag it rebuilds, and the dialog's own hold on the tag it replaces.
// Texts are Shift_JIS.
//
// No Japanese literals here: widget code includes this header.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/ElementData.h"

namespace tags {

// The attribute names of the element `tagName` in file order: the
// attribute lines of the last entry whose name equals the lower-cased
// `tagName`. The XHTML "/" line is no attribute and is left out. None when
// the table has no such element.
std::optional<std::vector<std::string>> ReEditAttributeNames(const ElementTable& table,
                                                             std::string_view tagName);

// The value written for `name` in the tag text: the first occurrence of
// `name` in the lower-cased text counts, and only when `="` follows it
// directly; the value runs to the next double quote. Empty otherwise, so
// unquoted values and names found inside other names are not taken.
std::string PickedAttributeValue(std::string_view tagText, std::string_view name);

struct TAttributeRow {
  std::string Name;
  std::string Value;
};

// "<" name, then for each row with a value, in order, a blank, the name,
// "=", the value in double quotes, then ">". Names (the element's and the
// attributes') in upper case when `upperCase`, else lower case; values as
// they are.
std::string ReturnSource(std::string_view tagName, const std::vector<TAttributeRow>& rows,
                         bool upperCase);

// Where the bytes [start, start + length) of `before` are in `after`, the
// same text after one or more edits: in place when everything up to their
// end is unchanged, moved by the change in length when everything from
// their start on is unchanged; none when an edit touched them (or when
// edits on both sides came as one change).
std::optional<std::size_t> FollowTag(std::string_view before, std::string_view after,
                                     std::size_t start, std::size_t length);

// The tag a re-edit dialog replaces, kept from the moment it opened: its
// text and range, and the document text they were taken from. Follow() is
// given every new text of the document; the range moves with edits before
// the tag. While an edit has touched the tag the anchor is lost, and comes
// back only if the text returns (an undo).
class TTagAnchor {
 public:
  TTagAnchor() = default;
  TTagAnchor(std::shared_ptr<const std::string> text, std::size_t start, std::size_t length);

  // True when the tag is still whole in `text`.
  bool Follow(std::shared_ptr<const std::string> text);
  bool Holds() const { return held_; }
  std::size_t Start() const { return start_; }
  std::size_t Length() const { return tag_.size(); }
  const std::string& TagText() const { return tag_; }

 private:
  std::shared_ptr<const std::string> base_;  // the last text the range was right for
  std::size_t start_ = 0;
  std::string tag_;
  bool held_ = false;
};

}  // namespace tags
