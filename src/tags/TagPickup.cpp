#include "tags/TagPickup.h"

namespace tags {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Case of ASCII letters only; a double-byte character is skipped whole, as
// its trail byte may look like a letter (ア is 83 41).
void FoldCase(std::string& s, bool upper) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char& c = s[i];
    if (IsLead(static_cast<unsigned char>(c)) && i + 1 < s.size()) {
      ++i;
    } else if (upper && c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (!upper && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
}

}  // namespace

bool PickupTagAt(std::string_view text, std::size_t position, TPickedTag& state) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t n = text.size();
  const std::size_t a = position < n ? position : n;
  const bool gtAfter = a < n && text[a] == '>';
  const bool ltAfter = a < n && text[a] == '<';

  // The bytes before the caret, plus the one after it unless that is ">".
  std::size_t beforeLen = gtAfter ? a : (a < n ? a + 1 : n);
  std::size_t b = text.substr(0, beforeLen).find_last_of("<>");
  if (b == npos) return false;

  if (text[b] == '<') {
    if (ltAfter) return false;
    std::size_t gt = text.find('>', a);
    if (gt == npos) return false;  // unterminated: nothing was picked up
    state.PickedTagStart = b;
    state.PickedTagLength = gt - b + 1;
    state.PickedTagText.assign(text.substr(b, gt - b + 1));
    std::string_view tag = state.PickedTagText;
    if (tag.starts_with("</")) return false;
    std::size_t end = tag.find(' ');
    if (end == npos) end = tag.find('>');
    std::string name(tag.substr(1, end - 1));
    FoldCase(name, false);
    state.CurrentTagName = std::move(name);
    return true;
  }

  // After a ">": the text run up to the next "<".
  std::size_t lt = text.find('<', a);
  if (lt != npos) {
    state.PickedTagStart = b + 1;
    state.PickedTagLength = lt - b - 1;
  }
  return false;
}

std::string UpperCaseTag(std::string_view input, TTagInputMode mode, bool elementType,
                         bool attrType) {
  std::string out(input);
  bool upper = mode == TTagInputMode::ElementList ? elementType : attrType;
  if (upper) FoldCase(out, true);
  return out;
}

bool KeyAidsApply(std::string_view fileName) {
  std::size_t slash = fileName.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return true;
  std::string ext(base.substr(dot));
  for (char& c : ext) c = AsciiLower(c);
  return ext != ".css" && ext != ".js";
}

std::size_t LeadingSpaces(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && line[k] == ' ') ++k;
  return k;
}

std::string_view LineBreakTag(std::string_view doctypePanel) {
  return doctypePanel.find("XHTML") != std::string_view::npos ? "<br />" : "<br>";
}

}  // namespace tags
