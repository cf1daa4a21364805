#pragma once
// What the link window (HyperLinkUnit) works out without widgets: its
// caption and the empty link element it inserts, in its three modes. Texts
// are Shift_JIS.
//
// No Japanese literals here: widget code includes this header.
#include <functional>
#include <string>
#include <string_view>

namespace assist {

enum class TLinkMode { Link = 0, Mail = 1, Anchor = 2 };

// The window's caption for the text typed: "リンク先[…]", "メール[…]" or
// "アンカー[…]".
std::string LinkCaption(TLinkMode mode, std::string_view text);

enum class TLinkRefusal {
  None,
  NoAddress,  // mail mode: the text has no "@"
  NameTaken,  // anchor mode: the document already uses the name
};

struct TLinkMarkup {
  TLinkRefusal Refusal = TLinkRefusal::None;
  std::string Markup;  // empty when refused
};

// "<a href=\"…\"></a>" (mail: "mailto:" put in front unless the text holds
// it already, case-sensitively) or "<a name=\"…\"></a>". `isNewAnchorName`
// answers whether no element of the document has that name yet.
TLinkMarkup BuildLink(TLinkMode mode, std::string_view text,
                      const std::function<bool(std::string_view)>& isNewAnchorName);

// Bytes from the end of a link to the caret that goes before "</a>".
inline constexpr int kLinkEndTagLength = 4;

}  // namespace assist
