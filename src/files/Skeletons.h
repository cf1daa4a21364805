#pragma once
// The texts new documents start from: the two skeletons of the new-file
// dialog and the pages the creation wizard writes. Shift_JIS, lines joined
// with CR LF, no line break after the last line.
#include <string>
#include <string_view>

namespace files {

// The four identifiers the W3C recommendations publish.
inline constexpr char kHtml401StrictDtd[] = "http://www.w3.org/TR/html4/strict.dtd";
inline constexpr char kXhtml10StrictDtd[] = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd";
inline constexpr char kXhtml10FramesetDtd[] = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd";
inline constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";

// The new-file dialog's entries "新規HTML4.01Strict文書" and "新規XHTML1.0Strict文書".
std::string Html401StrictSkeleton();
std::string Xhtml10StrictSkeleton();

// The wizard's single page. None: no version chosen (the text then starts
// with an empty line where the declaration would be).
enum class TPageVersion { None, Html401Strict, Html401Transitional, Xhtml10Strict };
std::string SinglePageText(TPageVersion version, std::string_view title);

// The wizard's frame page.
enum class TFrameVersion { None, Html401Frameset, Xhtml10Frameset };
enum class TFrameLayout {
  TwoRows,
  TwoColumns,
  TopOverTwoColumns,  // a narrow top row over two columns
  ThreeRows,
};
std::string FramePageText(TFrameVersion version, TFrameLayout layout, std::string_view title);

}  // namespace files
