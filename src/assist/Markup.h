#pragma once
// The one way the markup dialogs write an attribute: a blank, the name,
// "=", and the value in double quotes, as it is (no escaping).
#include <string>
#include <string_view>

namespace assist {

inline void AppendAttr(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

// The attribute only when its value is not empty.
inline void AppendAttrIfAny(std::string& out, std::string_view name, std::string_view value) {
  if (!value.empty()) AppendAttr(out, name, value);
}

}  // namespace assist
