/*
 * Supports the widget-free tag re-edit dialog: it lists an element's attribute names from the
 * table, reads quoted values out of the picked-up tag, and rebuilds the tag text from the grid
 * rows. TTagAnchor keeps the replaced tag's range in step with document edits by handing each new
 * text to FollowTag, which compares it with the last text the range fit.
 */
#include "tags/TagSetting.h"

#include <cstring>

#include "encoding/AsciiText.h"

namespace tags {

std::optional<std::vector<std::string>> ReEditAttributeNames(const ElementTable& table,
                                                             std::string_view tagName) {
  // Several entries may share the name; only the last one found supplies the list.
  const std::vector<const THtmlTagData*> found =
      table.FindElement(AsciiLower(tagName), ElementTable::Match::LoweredName);
  if (found.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const std::string& line : found.back()->Attributes) {
    if (line == kXhtmlSlashLine) continue;
    names.push_back(AttributeName(line));
  }
  return names;
}

std::string PickedAttributeValue(std::string_view tagText, std::string_view name) {
  if (name.empty()) return {};
  const std::string lowered = AsciiLower(tagText);
  const std::size_t q = SjisFind(lowered, name);
  if (q == std::string::npos) return {};
  const std::string_view rest = std::string_view(lowered).substr(q);
  const std::size_t eq = rest.find("=\"");
  // The value counts only when `="` comes right after the name. For name "src" in `<img
  // src="a.png">`, q is 5 and eq is 3 (the name's length), so the value starts at byte 10.
  if (eq != name.size()) return {};
  // The value as written (case kept): same positions as the folded copy.
  const std::string_view value = tagText.substr(q + eq + 2);
  const std::size_t close = value.find('"');
  if (close == std::string_view::npos) return {};
  return std::string(value.substr(0, close));
}

std::string ReturnSource(std::string_view tagName, const std::vector<TAttributeRow>& rows,
                         bool upperCase) {
  auto cased = [upperCase](std::string_view s) {
    return upperCase ? AsciiUpper(s) : AsciiLower(s);
  };
  std::string out(1, '<');
  out += cased(tagName);
  for (const TAttributeRow& r : rows) {
    // Rows with an empty value are left out, so clearing a value in the grid drops that attribute
    // from the rebuilt tag.
    if (r.Value.empty()) continue;
    out += ' ';
    out += cased(r.Name);
    out += "=\"";
    out += r.Value;
    out += '"';
  }
  out += '>';
  return out;
}

std::optional<std::size_t> FollowTag(std::string_view before, std::string_view after,
                                     std::size_t start, std::size_t length) {
  if (start > before.size() || length > before.size() - start) return std::nullopt;
  const std::size_t end = start + length;
  // The prefix test comes first: if everything up to the tag's end is unchanged, the range stays
  // in place even when the suffix would match too.
  if (after.size() >= end && std::memcmp(before.data(), after.data(), end) == 0) return start;
  const std::size_t tail = before.size() - start;
  // Otherwise the bytes from start on must end `after`. With before "ab<p>cd" and start 2, an
  // after of "XXab<p>cd" gives 4.
  if (after.size() >= tail &&
      std::memcmp(before.data() + start, after.data() + (after.size() - tail), tail) == 0)
    return after.size() - tail;
  return std::nullopt;
}

TTagAnchor::TTagAnchor(std::shared_ptr<const std::string> text, std::size_t start,
                       std::size_t length)
    : base_(std::move(text)), start_(start) {
  if (base_ && start <= base_->size() && length <= base_->size() - start) {
    tag_ = base_->substr(start, length);
    held_ = true;
  } else {
    // With base_ empty and held_ false, Follow always answers false.
    base_.reset();  // nothing to follow
  }
}

bool TTagAnchor::Follow(std::shared_ptr<const std::string> text) {
  if (!base_ || !text) return held_ = false;
  // The same shared text object means no edit since the last call, so the previous answer stands.
  if (text == base_) return held_;
  const std::optional<std::size_t> at = FollowTag(*base_, *text, start_, tag_.size());
  // base_ is left at the last text the range fit, so a later text that restores it, such as after
  // an undo, matches again.
  if (!at) return held_ = false;
  start_ = *at;
  base_ = std::move(text);
  return held_ = true;
}

}  // namespace tags
