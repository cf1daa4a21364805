// Invariants of the shipped ElementList.dat: well-formed lines, unique
// names, and complete element lists of HTML 4.01 and of today's HTML.
#include "tags/ElementData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace tags;

namespace {

// Path of the shipped list: TAVIX_DATA_DIR when it is set, else the current folder, joined with
// kElementListFileName.
std::string DataPath() {
  const char* dir = std::getenv("TAVIX_DATA_DIR");
  return std::string(dir ? dir : ".") + "/" + kElementListFileName;
}

// Reads the whole file as raw bytes, so line ends reach the checks unchanged.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits on CR LF only, so a lone CR or LF stays inside a line. Blank lines between pairs come
// back as empty strings, and a text ending in CR LF gives no trailing empty line: "a\r\n\r\nb\r\n"
// yields "a", "", "b".
std::vector<std::string> RawLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = bytes.find("\r\n", start);
    if (nl == std::string::npos) {
      // A final piece without CR LF is kept only when it is non-empty.
      if (start < bytes.size()) lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, nl - start));
    // Skips both bytes of the pair.
    start = nl + 2;
  }
  return lines;
}

// Accepts "_" or a run of known marks with at most one mark per family, in the order IE, NN,
// i-mode. The empty string is rejected.
bool IsMarks(const std::string& m) {
  if (m == "_") return true;
  // Longer tokens come before their prefixes, so "e2-e3" is taken whole rather than as "e2"
  // followed by an unknown "-e3", and "e55" is tried before "e5".
  static const char* tokens[] = {"e2-e3", "e4-e5", "N2-N4", "N3-N4", "e55", "e2", "e3",
                                 "e4",    "e5",    "e6",    "N2",    "N3",  "N4", "N5",
                                 "N6",    "i1",    "i2",    "i3",    "i4",  "i5"};
  std::size_t i = 0;
  // family is the last family seen; -1 lets any first mark through.
  int family = -1;  // IE, then NN, then i-mode: one mark each, in that order
  while (i < m.size()) {
    bool matched = false;
    for (const char* t : tokens) {
      const std::string tok = t;
      if (m.compare(i, tok.size(), tok) == 0) {
        // The first letter names the family: 0 for e, 1 for N, 2 for i.
        const int f = tok[0] == 'e' ? 0 : tok[0] == 'N' ? 1 : 2;
        // A family equal to or before the last one seen fails. "e4N4i2" climbs 0, 1, 2 and passes,
        // while "N4e2" drops from 1 to 0 and "e2e3" repeats 0.
        if (f <= family) return false;
        family = f;
        i += tok.size();
        matched = true;
        break;
      }
    }
    // A position where no token fits, such as the "X" in "e2X", rejects the whole string.
    if (!matched) return false;
  }
  // Reached only when every position matched; an empty string contains no tokens and is refused
  // here.
  return !m.empty();
}

// Allows lower-case ASCII letters, digits, "!", "?" and "-", so a name like "?xml" passes. Any
// upper-case letter fails, and so does an empty name.
bool IsLowerName(const std::string& n) {
  if (n.empty()) return false;
  for (char c : n)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '?' || c == '-'))
      return false;
  return true;
}

class ShippedElementList : public ::testing::Test {
 protected:
  // Reads the file once per suite in two ways, as raw bytes for the format checks and through
  // TagDataLoad for the table, so every test sees the same data. TearDownTestSuite frees both.
  static void SetUpTestSuite() {
    bytes_ = new std::string(ReadAll(DataPath()));
    table_ = new ElementTable;
    // result_ keeps Ok and Message for the first test to assert on.
    result_ = TagDataLoad(*table_, DataPath());
  }
  static void TearDownTestSuite() {
    delete bytes_;
    delete table_;
  }
  static std::string* bytes_;
  static ElementTable* table_;
  static TagDataLoadResult result_;

  // Returns the first entry whose stored name equals the lower-cased query, or null. A name stored
  // with capitals is not found this way.
  const THtmlTagData* Find(const std::string& name) const {
    const auto found = table_->FindElement(name, ElementTable::Match::LoweredName);
    return found.empty() ? nullptr : found.front();
  }
  // Returns false both when the element is missing and when none of its attribute lines has this
  // name.
  bool HasAttribute(const std::string& element, const std::string& attribute) const {
    const THtmlTagData* e = Find(element);
    if (!e) return false;
    for (const std::string& a : e->Attributes)
      if (AttributeName(a) == attribute) return true;
    return false;
  }
};
std::string* ShippedElementList::bytes_ = nullptr;
ElementTable* ShippedElementList::table_ = nullptr;
TagDataLoadResult ShippedElementList::result_;

// Element names of HTML 4.01, all lower case; every one must be in the table.
const char* const kHtml401[] = {
    "a",        "abbr",     "acronym",  "address",    "applet",   "area",     "b",      "base",
    "basefont", "bdo",      "big",      "blockquote", "body",     "br",       "button", "caption",
    "center",   "cite",     "code",     "col",        "colgroup", "dd",       "del",    "dfn",
    "dir",      "div",      "dl",       "dt",         "em",       "fieldset", "font",   "form",
    "frame",    "frameset", "h1",       "h2",         "h3",       "h4",       "h5",     "h6",
    "head",     "hr",       "html",     "i",          "iframe",   "img",      "input",  "ins",
    "isindex",  "kbd",      "label",    "legend",     "li",       "link",     "map",    "menu",
    "meta",     "noframes", "noscript", "object",     "ol",       "optgroup", "option", "p",
    "param",    "pre",      "q",        "s",          "samp",     "script",   "select", "small",
    "span",     "strike",   "strong",   "style",      "sub",      "sup",      "table",  "tbody",
    "td",       "textarea", "tfoot",    "th",         "thead",    "title",    "tr",     "tt",
    "u",        "ul",       "var"};

// Elements of today's HTML. svg and math are listed here too and are skipped only in the
// global-attribute checks.
const char* const kCurrentHtml[] = {
    "a",       "abbr",     "address",    "area",       "article",  "aside",    "audio",    "b",
    "base",    "bdi",      "bdo",        "blockquote", "body",     "br",       "button",   "canvas",
    "caption", "cite",     "code",       "col",        "colgroup", "data",     "datalist", "dd",
    "del",     "details",  "dfn",        "dialog",     "div",      "dl",       "dt",       "em",
    "embed",   "fieldset", "figcaption", "figure",     "footer",   "form",     "h1",       "h2",
    "h3",      "h4",       "h5",         "h6",         "head",     "header",   "hgroup",   "hr",
    "html",    "i",        "iframe",     "img",        "input",    "ins",      "kbd",      "label",
    "legend",  "li",       "link",       "main",       "map",      "mark",     "menu",     "meta",
    "meter",   "nav",      "noscript",   "object",     "ol",       "optgroup", "option",   "output",
    "p",       "picture",  "pre",        "progress",   "q",        "rp",       "rt",       "ruby",
    "s",       "samp",     "script",     "search",     "section",  "select",   "slot",     "small",
    "source",  "span",     "strong",     "style",      "sub",      "summary",  "sup",      "table",
    "tbody",   "td",       "template",   "textarea",   "tfoot",    "th",       "thead",    "time",
    "title",   "tr",       "track",      "u",          "ul",       "var",      "video",    "wbr",
    "svg",     "math"};

// The elements of SVG and MathML that a page may hold inline, as written
// (the database holds them lower-cased, as the checker compares them).
const char* const kSvg[] = {"animate",
                            "animateMotion",
                            "animateTransform",
                            "circle",
                            "clipPath",
                            "defs",
                            "desc",
                            "ellipse",
                            "feBlend",
                            "feColorMatrix",
                            "feComponentTransfer",
                            "feComposite",
                            "feConvolveMatrix",
                            "feDiffuseLighting",
                            "feDisplacementMap",
                            "feDistantLight",
                            "feDropShadow",
                            "feFlood",
                            "feFuncA",
                            "feFuncB",
                            "feFuncG",
                            "feFuncR",
                            "feGaussianBlur",
                            "feImage",
                            "feMerge",
                            "feMergeNode",
                            "feMorphology",
                            "feOffset",
                            "fePointLight",
                            "feSpecularLighting",
                            "feSpotLight",
                            "feTile",
                            "feTurbulence",
                            "filter",
                            "foreignObject",
                            "g",
                            "image",
                            "line",
                            "linearGradient",
                            "marker",
                            "mask",
                            "metadata",
                            "mpath",
                            "path",
                            "pattern",
                            "polygon",
                            "polyline",
                            "radialGradient",
                            "rect",
                            "set",
                            "stop",
                            "svg",
                            "switch",
                            "symbol",
                            "text",
                            "textPath",
                            "tspan",
                            "use",
                            "view"};
// MathML names are already lower case and are looked up as written.
const char* const kMathMl[] = {
    "annotation",  "annotation-xml", "maction",  "math",   "menclose", "merror",  "mfrac",
    "mi",          "mmultiscripts",  "mn",       "mo",     "mover",    "mpadded", "mphantom",
    "mprescripts", "mroot",          "mrow",     "ms",     "mspace",   "msqrt",   "mstyle",
    "msub",        "msubsup",        "msup",     "mtable", "mtd",      "mtext",   "mtr",
    "munder",      "munderover",     "semantics"};

// Lowers ASCII letters only and leaves every other byte as it is: "feColorMatrix" becomes
// "fecolormatrix".
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Further element names outside HTML 4.01 that the table must still hold.
const char* const kProprietary[] = {
    "marquee", "blink",  "nobr",     "wbr",    "embed", "noembed", "layer",     "ilayer", "nolayer",
    "bgsound", "spacer", "multicol", "keygen", "xmp",   "listing", "plaintext", "comment"};

// The attribute index of HTML 4.01: attribute, then the elements that take it.
const std::pair<const char*, const char*> kHtml401Attributes[] = {
    {"abbr", "td th"},
    {"accept-charset", "form"},
    {"accept", "form input"},
    {"accesskey", "a area button input label legend textarea"},
    {"action", "form"},
    {"align",
     "caption applet iframe img input object legend table hr div h1 h2 h3 h4 h5 h6 p col colgroup "
     "tbody td tfoot th thead tr"},
    {"alink", "body"},
    {"alt", "applet area img input"},
    {"archive", "applet object"},
    {"axis", "td th"},
    {"background", "body"},
    {"bgcolor", "table tr td th body"},
    {"border", "table img object"},
    {"cellpadding", "table"},
    {"cellspacing", "table"},
    {"char", "col colgroup tbody td tfoot th thead tr"},
    {"charoff", "col colgroup tbody td tfoot th thead tr"},
    {"charset", "a link script"},
    {"checked", "input"},
    {"cite", "blockquote q del ins"},
    {"classid", "object"},
    {"clear", "br"},
    {"code", "applet"},
    {"codebase", "object applet"},
    {"codetype", "object"},
    {"color", "basefont font"},
    {"cols", "frameset textarea"},
    {"colspan", "td th"},
    {"compact", "dir dl menu ol ul"},
    {"content", "meta"},
    {"coords", "area a"},
    {"data", "object"},
    {"datetime", "del ins"},
    {"declare", "object"},
    {"defer", "script"},
    {"disabled", "button input optgroup option select textarea"},
    {"enctype", "form"},
    {"face", "basefont font"},
    {"for", "label"},
    {"frame", "table"},
    {"frameborder", "frame iframe"},
    {"headers", "td th"},
    {"height", "iframe td th img object applet"},
    {"href", "a area link base"},
    {"hreflang", "a link"},
    {"hspace", "applet img object"},
    {"http-equiv", "meta"},
    {"ismap", "img input"},
    {"label", "option optgroup"},
    {"language", "script"},
    {"link", "body"},
    {"longdesc", "img frame iframe"},
    {"marginheight", "frame iframe"},
    {"marginwidth", "frame iframe"},
    {"maxlength", "input"},
    {"media", "style link"},
    {"method", "form"},
    {"multiple", "select"},
    {"name", "button textarea applet select form frame iframe img a input object map param meta"},
    {"nohref", "area"},
    {"noresize", "frame"},
    {"noshade", "hr"},
    {"nowrap", "td th"},
    {"object", "applet"},
    {"onblur", "a area button input label select textarea"},
    {"onchange", "input select textarea"},
    {"onfocus", "a area button input label select textarea"},
    {"onload", "frameset body"},
    {"onreset", "form"},
    {"onselect", "input textarea"},
    {"onsubmit", "form"},
    {"onunload", "frameset body"},
    {"profile", "head"},
    {"prompt", "isindex"},
    {"readonly", "textarea input"},
    {"rel", "a link"},
    {"rev", "a link"},
    {"rows", "frameset textarea"},
    {"rowspan", "td th"},
    {"rules", "table"},
    {"scheme", "meta"},
    {"scope", "td th"},
    {"scrolling", "frame iframe"},
    {"selected", "option"},
    {"shape", "area a"},
    {"size", "hr font input basefont select"},
    {"span", "col colgroup"},
    {"src", "script input frame iframe img"},
    {"standby", "object"},
    {"start", "ol"},
    {"summary", "table"},
    {"tabindex", "a area button input object select textarea"},
    {"target", "a area base link form"},
    {"text", "body"},
    {"type", "a link object param script style input li ol ul button"},
    {"usemap", "img input object"},
    {"valign", "col colgroup tbody td tfoot th thead tr"},
    {"value", "input option param button li"},
    {"valuetype", "param"},
    {"version", "html"},
    {"vlink", "body"},
    {"vspace", "applet img object"},
    {"width", "hr iframe img object table td th applet col colgroup pre"},
};

// HTML 4.01 attributes that nearly every element takes, with the elements
// that do not.
const std::pair<const char*, const char*> kHtml401Common[] = {
    {"id", "base head html meta script style title"},
    {"class", "base basefont head html meta param script style title"},
    {"style", "base basefont head html meta param script style title"},
    {"title", "base basefont head html meta param script title"},
    {"lang", "applet base basefont br frame frameset iframe param script"},
    {"dir", "applet base basefont bdo br frame frameset iframe param script"},
    {"onclick",
     "applet base basefont bdo br font frame frameset head html iframe isindex meta param script "
     "style title"},
    {"onkeydown",
     "applet base basefont bdo br font frame frameset head html iframe isindex meta param script "
     "style title"},
};

// Element-specific attributes of today's HTML.
const std::pair<const char*, const char*> kCurrentAttributes[] = {
    {"a", "href target download ping rel hreflang type referrerpolicy"},
    {"area", "alt coords shape href target download ping rel referrerpolicy"},
    {"audio", "src crossorigin preload autoplay loop muted controls"},
    {"base", "href target"},
    {"blockquote", "cite"},
    {"body",
     "onafterprint onbeforeprint onbeforeunload onhashchange onlanguagechange onmessage "
     "onmessageerror "
     "onoffline ononline onpagehide onpagereveal onpageshow onpageswap onpopstate "
     "onrejectionhandled "
     "onstorage onunhandledrejection onunload"},
    {"button",
     "command commandfor disabled form formaction formenctype formmethod formnovalidate formtarget "
     "name "
     "popovertarget popovertargetaction type value"},
    {"canvas", "width height"},
    {"col", "span"},
    {"colgroup", "span"},
    {"data", "value"},
    {"del", "cite datetime"},
    {"details", "name open"},
    {"dialog", "open closedby"},
    {"embed", "src type width height"},
    {"fieldset", "disabled form name"},
    {"form", "accept-charset action autocomplete enctype method name novalidate rel target"},
    {"iframe", "src srcdoc name sandbox allow allowfullscreen width height referrerpolicy loading"},
    {"img",
     "alt src srcset sizes crossorigin usemap ismap width height referrerpolicy decoding loading "
     "fetchpriority"},
    {"input",
     "accept alpha alt autocomplete checked colorspace dirname disabled form formaction "
     "formenctype "
     "formmethod formnovalidate formtarget height list max maxlength min minlength multiple name "
     "pattern "
     "placeholder popovertarget popovertargetaction readonly required size src step type value "
     "width"},
    {"ins", "cite datetime"},
    {"label", "for"},
    {"li", "value"},
    {"link",
     "href crossorigin rel as media hreflang type sizes imagesrcset imagesizes referrerpolicy "
     "integrity "
     "blocking color disabled fetchpriority"},
    {"map", "name"},
    {"meta", "name http-equiv content charset media"},
    {"meter", "value min max low high optimum"},
    {"object", "data type name form width height"},
    {"ol", "reversed start type"},
    {"optgroup", "disabled label"},
    {"option", "disabled label selected value"},
    {"output", "for form name"},
    {"progress", "value max"},
    {"q", "cite"},
    {"script",
     "src type nomodule async defer blocking crossorigin integrity referrerpolicy fetchpriority"},
    {"select", "autocomplete disabled form multiple name required size"},
    {"slot", "name"},
    {"source", "type media src srcset sizes width height"},
    {"style", "media blocking"},
    {"td", "colspan rowspan headers"},
    {"template",
     "shadowrootmode shadowrootdelegatesfocus shadowrootclonable shadowrootserializable"},
    {"textarea",
     "autocomplete cols dirname disabled form maxlength minlength name placeholder readonly "
     "required "
     "rows wrap"},
    {"th", "colspan rowspan headers scope abbr"},
    {"time", "datetime"},
    {"track", "default kind label src srclang"},
    {"video",
     "src crossorigin poster preload autoplay playsinline loop muted controls width height"},
};

// Attributes checked on every element of kCurrentHtml except svg and math, including a few event
// handlers.
const char* const kCurrentGlobal[] = {
    "accesskey", "autocapitalize", "autofocus", "class",   "contenteditable", "dir",
    "draggable", "enterkeyhint",   "hidden",    "id",      "inert",           "inputmode",
    "is",        "itemid",         "itemprop",  "itemref", "itemscope",       "itemtype",
    "lang",      "nonce",          "popover",   "slot",    "spellcheck",      "style",
    "tabindex",  "title",          "translate", "onclick", "oninput",         "onkeydown",
    "onblur",    "onfocus",        "ontoggle",  "onwheel", "onpointerdown"};

// Splits a space-separated list: "td th" gives "td" and "th".
std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

}  // namespace

// The load must succeed and give more than 150 elements before the bytes are checked.
TEST_F(ShippedElementList, LoadsWithCrLfOnly) {
  ASSERT_TRUE(result_.Ok) << result_.Message;
  // A floor on the count catches a file that loads but is cut short.
  ASSERT_GT(table_->Count(), 150u);
  // CR LF throughout: no lone CR or LF.
  for (std::size_t i = 0; i < bytes_->size(); ++i) {
    // Each CR must be followed by LF, and each LF must be preceded by CR; a failure gives the byte
    // offset.
    if ((*bytes_)[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes_->size() && (*bytes_)[i + 1] == '\n') << "lone CR at " << i;
    }
    if ((*bytes_)[i] == '\n') {
      ASSERT_TRUE(i > 0 && (*bytes_)[i - 1] == '\r') << "lone LF at " << i;
    }
  }
}

TEST_F(ShippedElementList, EveryLineWellFormed) {
  // The four flag sets that may stand between "$" and "@" on an element line.
  static const std::set<std::string> kFlags = {"s*e*", "s*e)", "s)e)", "s*"};
  bool seenElement = false;
  // Set by the first kind header; from then on only headers and element names may follow.
  bool inSections = false;
  // Walks the raw lines rather than the parsed table, so lines the parser ignores are checked too.
  for (const std::string& line : RawLines(*bytes_)) {
    SCOPED_TRACE(line);
    // A "+" anywhere makes the line an element line, so a stray "+" in an attribute or kind line
    // is caught here as well.
    if (line.find('+') != std::string::npos) {
      ASSERT_FALSE(inSections) << "element line after the kind sections";
      seenElement = true;
      ASSERT_EQ(line[0], '+');
      // The name between "+" and the first "&" must be a lower-case name, and the marks up to "$"
      // must pass IsMarks.
      const std::string name = TextBetween(line, "+", "&");
      EXPECT_TRUE(IsLowerName(name));
      EXPECT_TRUE(IsMarks(TextBetween(line, "&", "$")));
      // A count of 1 means the flags equal one of the four sets exactly, not merely contain one.
      EXPECT_EQ(kFlags.count(TextBetween(line, "$", "@")), 1u);
      EXPECT_EQ(line.find('&'), 1 + name.size());
    } else if (line.find("|-") != std::string::npos) {
      EXPECT_FALSE(inSections);
    } else if (!line.empty() && line[0] == '-') {
      ASSERT_TRUE(seenElement) << "attribute line before any element";
      EXPECT_FALSE(inSections);
      const std::string name = AttributeName(line);
      EXPECT_FALSE(name.empty());
      EXPECT_EQ(line.find('&'), 1 + name.size());
      EXPECT_TRUE(IsMarks(AttributeMarks(line)));
      // The type between "$" and "@" must not be empty.
      EXPECT_FALSE(TextBetween(line, "$", "@").empty());
      EXPECT_EQ(line.find('+'), std::string::npos);
    } else if (line == "[inline]" || line == "[block]" || line == "[both]") {
      inSections = true;
    } else if (inSections) {
      EXPECT_EQ(table_->FindElement(line, ElementTable::Match::LoweredName).size(), 1u)
          << "kind line names no element";
    } else {
      // Outside the sections, anything else must be a blank line.
      EXPECT_TRUE(line.empty()) << "stray line";
      EXPECT_EQ(line.find('-'), std::string::npos);
    }
  }
}

// Element names must be unique across the table, and attribute names unique within each element;
// the slash line counts under the name "/".
TEST_F(ShippedElementList, NamesUniqueAndAttributesUniquePerElement) {
  std::set<std::string> names;
  for (const THtmlTagData& e : table_->Entries()) {
    EXPECT_TRUE(names.insert(e.Name).second) << "duplicate element " << e.Name;
    std::set<std::string> attrs;
    for (const std::string& a : e.Attributes)
      EXPECT_TRUE(attrs.insert(AttributeName(a)).second) << e.Name << ": duplicate attribute " << a;
  }
}

// Every listed element must be found, and each failure names the list it came from.
TEST_F(ShippedElementList, ElementListsComplete) {
  // Each name is looked up through Find, so a name stored with capitals would count as missing.
  for (const char* n : kHtml401) EXPECT_NE(Find(n), nullptr) << "HTML 4.01 element missing: " << n;
  for (const char* n : kCurrentHtml)
    EXPECT_NE(Find(n), nullptr) << "current element missing: " << n;
  for (const char* n : kProprietary)
    EXPECT_NE(Find(n), nullptr) << "proprietary element missing: " << n;
  // SVG names are lower-cased before the lookup, matching how the table stores them.
  for (const char* n : kSvg) EXPECT_NE(Find(Lower(n)), nullptr) << "SVG element missing: " << n;
  for (const char* n : kMathMl) EXPECT_NE(Find(n), nullptr) << "MathML element missing: " << n;
}

// Nothing of today's HTML is hidden by the completion list's default
// filter: marks that name one browser family only (hidden by default) are
// left to what only that family had.
TEST_F(ShippedElementList, TodaysHtmlShownByDefault) {
  // Default filter state: no version filters and no single-browser box ticked, under which marks
  // of a single family are hidden.
  const TRestrictFilterState defaults;
  // Dereferences Find without a check; the element loop below returns from the test on a missing
  // element before any attribute is looked up.
  auto marksOf = [&](const std::string& element, const std::string& attribute) {
    for (const std::string& a : Find(element)->Attributes)
      if (AttributeName(a) == attribute) return AttributeMarks(a);
    // An absent attribute gives "(missing)" here; its absence is reported by
    // CurrentAttributesComplete.
    return std::string("(missing)");
  };
  // Kinds and filters are checked on names as the table stores them, so SVG names are lowered
  // first.
  std::vector<std::string> elements(std::begin(kCurrentHtml), std::end(kCurrentHtml));
  for (const char* n : kSvg) elements.push_back(Lower(n));
  for (const char* n : kMathMl) elements.push_back(n);
  // Every element of today's HTML, SVG and MathML must pass the default filter by its own marks.
  for (const std::string& e : elements) {
    ASSERT_NE(Find(e), nullptr) << e;
    EXPECT_FALSE(IsFilteredOut(Find(e)->Marks, defaults)) << e << " " << Find(e)->Marks;
  }
  // Then each element-specific attribute must pass by its own marks.
  for (const auto& [element, attributes] : kCurrentAttributes)
    for (const std::string& a : Words(attributes))
      EXPECT_FALSE(IsFilteredOut(marksOf(element, a), defaults))
          << element << " " << a << " " << marksOf(element, a);
  // The same holds for each global attribute on every HTML element except svg and math.
  for (const char* e : kCurrentHtml) {
    if (std::string(e) == "svg" || std::string(e) == "math") continue;
    for (const char* a : kCurrentGlobal)
      EXPECT_FALSE(IsFilteredOut(marksOf(e, a), defaults)) << e << " " << a << " " << marksOf(e, a);
  }
}

TEST_F(ShippedElementList, FlagsAndKinds) {
  // Maps each name to the expected StartRequired and EndRequired. For example, p may drop its end
  // tag, a and div need both tags, and html, head, body and tbody may drop both.
  const std::map<std::string, std::pair<bool, bool>> required = {
      {"html", {false, false}}, {"body", {false, false}},  {"tbody", {false, false}},
      {"head", {false, false}}, {"p", {true, false}},      {"li", {true, false}},
      {"td", {true, false}},    {"option", {true, false}}, {"a", {true, true}},
      {"div", {true, true}},    {"section", {true, true}}, {"br", {true, false}},
  };
  // ASSERT stops the test at the first missing element, since the checks below dereference it.
  for (const auto& [name, se] : required) {
    const THtmlTagData* e = Find(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->StartRequired, se.first) << name;
    EXPECT_EQ(e->EndRequired, se.second) << name;
  }
  // Empty elements carry the bare "s*" flags and so end with the slash line that the parser
  // appends.
  for (const char* empty :
       {"br", "img", "input", "hr", "meta", "link", "area", "base", "col", "param", "wbr", "embed",
        "source", "track", "keygen", "basefont", "isindex", "frame"}) {
    const THtmlTagData* e = Find(empty);
    ASSERT_NE(e, nullptr) << empty;
    EXPECT_EQ(TextBetween(e->Line, "$", "@"), "s*") << empty;
    // back() reads the last attribute, which must be the slash line, after any real attributes.
    EXPECT_EQ(e->Attributes.back(), kXhtmlSlashLine) << empty;
  }
  EXPECT_EQ(Find("span")->Kind, "inline");
  EXPECT_EQ(Find("div")->Kind, "block");
  EXPECT_EQ(Find("ins")->Kind, "both");
  // section, new in today's HTML, must still have a block kind.
  EXPECT_EQ(Find("section")->Kind, "block");
}

// Spot checks of attributes and marks beyond the full lists below.
TEST_F(ShippedElementList, KeyAttributesAndMarks) {
  // Element and attribute pairs that must be present, drawn from HTML 4.01, today's HTML and
  // browser-specific extensions.
  const std::pair<const char*, const char*> pairs[] = {
      {"a", "href"},         {"a", "target"},
      {"a", "accesskey"},    {"a", "download"},
      {"img", "src"},        {"img", "alt"},
      {"img", "usemap"},     {"img", "srcset"},
      {"img", "loading"},    {"input", "type"},
      {"input", "istyle"},   {"input", "placeholder"},
      {"form", "action"},    {"table", "summary"},
      {"td", "colspan"},     {"td", "nowrap"},
      {"body", "bgcolor"},   {"body", "onload"},
      {"meta", "charset"},   {"meta", "http-equiv"},
      {"script", "type"},    {"script", "defer"},
      {"script", "async"},   {"link", "rel"},
      {"frame", "src"},      {"frameset", "cols"},
      {"iframe", "srcdoc"},  {"video", "controls"},
      {"source", "srcset"},  {"track", "kind"},
      {"div", "id"},         {"div", "class"},
      {"div", "hidden"},     {"div", "onclick"},
      {"p", "align"},        {"marquee", "behavior"},
      {"object", "classid"}, {"applet", "code"},
      {"html", "lang"},      {"button", "popovertarget"},
  };
  for (const auto& [e, a] : pairs) EXPECT_TRUE(HasAttribute(e, a)) << e << " lacks " << a;

  // What the old browsers never knew carries "_".
  for (const char* n :
       {"section", "nav", "article", "main", "video", "picture", "template", "dialog", "slot"})
    EXPECT_EQ(Find(n)->Marks, "_") << n;
  // A few marks of the old browsers.
  EXPECT_EQ(Find("marquee")->Marks.substr(0, 2), "e2");
  // Exact marks for an NN-only element and for p, which all three families know.
  EXPECT_EQ(Find("layer")->Marks, "N4");
  EXPECT_EQ(Find("p")->Marks, "e2N2i1");
}

TEST_F(ShippedElementList, Html401AttributesComplete) {
  // Each attribute in the index must appear on every element listed for it.
  for (const auto& [attribute, elements] : kHtml401Attributes)
    for (const std::string& e : Words(elements))
      EXPECT_TRUE(HasAttribute(e, attribute)) << e << " lacks " << attribute;
  // A common attribute must appear on every HTML 4.01 element except those in its exception list;
  // for example, id is required on body but not on title.
  for (const auto& [attribute, except] : kHtml401Common) {
    const std::vector<std::string> skip = Words(except);
    for (const char* e : kHtml401) {
      if (std::find(skip.begin(), skip.end(), e) == skip.end()) {
        EXPECT_TRUE(HasAttribute(e, attribute)) << e << " lacks " << attribute;
      }
    }
  }
}

// The same attribute lists as TodaysHtmlShownByDefault, checked here for presence rather than
// against the filter.
TEST_F(ShippedElementList, CurrentAttributesComplete) {
  for (const auto& [element, attributes] : kCurrentAttributes)
    for (const std::string& a : Words(attributes))
      EXPECT_TRUE(HasAttribute(element, a)) << element << " lacks " << a;
  // Global attributes are required on every element of kCurrentHtml except svg and math.
  for (const char* e : kCurrentHtml) {
    if (std::string(e) == "svg" || std::string(e) == "math") continue;
    for (const char* a : kCurrentGlobal)
      EXPECT_TRUE(HasAttribute(e, a)) << e << " lacks global " << a;
  }
}
