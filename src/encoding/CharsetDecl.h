#pragma once
// A page's own statement of its encoding: the charset of a
// <meta charset="…"> or <meta http-equiv="Content-Type" content="…; charset=…">
// tag. A browser believes it, so a save in another encoding offers to
// rewrite it (the window does that as one edit of the document).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace enc {

struct CharsetDecl {
  size_t pos = 0;     // editor position of the charset value
  size_t length = 0;  // its bytes (without quotes)
  std::string value;  // as written
};

// The first meta tag of the text (Shift_JIS) that names a charset, skipping
// comments; nullopt for none. Only ASCII bytes are looked at, and a second
// byte of a double-byte character is never taken for one.
std::optional<CharsetDecl> FindCharsetDecl(std::string_view sjis);

// The document code (kcSJIS, kcEUC, kcJIS, kcUTF8) a charset name stands
// for, compared without case ("shift_jis", "x-sjis", "windows-31j", "euc-jp",
// "iso-2022-jp", "utf-8", ...); 0 for a name of none of them.
int CharsetCode(std::string_view name);

// The name a declaration gets for a code: "Shift_JIS", "EUC-JP",
// "ISO-2022-JP", "UTF-8"; empty for any other code.
std::string CharsetName(int code);

}  // namespace enc
