/*
 * Builds the link window's caption and its empty link element. BuildLink never partly fails: it
 * either fills Markup or sets Refusal and returns with Markup empty.
 */
#include "assist/LinkTag.h"

#include "assist/Markup.h"
#include "encoding/AsciiText.h"

namespace assist {

std::string LinkCaption(TLinkMode mode, std::string_view text) {
  std::string out;
  switch (mode) {
    case TLinkMode::Link: out = "リンク先["; break;
    case TLinkMode::Mail: out = "メール["; break;
    case TLinkMode::Anchor: out = "アンカー["; break;
  }
  out += text;
  out += ']';
  return out;
}

TLinkMarkup BuildLink(TLinkMode mode, std::string_view text,
                      const std::function<bool(std::string_view)>& isNewAnchorName) {
  TLinkMarkup r;
  std::string out = "<a";
  if (mode == TLinkMode::Anchor) {
    // A taken name refuses the anchor before any markup is written.
    if (!isNewAnchorName(text)) {
      r.Refusal = TLinkRefusal::NameTaken;
      return r;
    }
    AppendAttr(out, "name", text);
  } else {
    std::string href;
    if (mode == TLinkMode::Mail) {
      // On character starts only: the second byte of a double-byte
      // character may be "@" (the ideographic space is 81 40).
      if (SjisFind(text, "mailto:") == std::string_view::npos) href = "mailto:";
      if (SjisFind(text, "@") == std::string_view::npos) {
        r.Refusal = TLinkRefusal::NoAddress;
        return r;
      }
    }
    // Link mode uses the text unchanged; in mail mode "a@b" becomes "mailto:a@b", while
    // "mailto:a@b" stays as it is.
    href += text;
    AppendAttr(out, "href", href);
  }
  out += "></a>";
  r.Markup = std::move(out);
  return r;
}

}  // namespace assist
