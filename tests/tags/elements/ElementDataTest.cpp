// The loader on small texts, and the filter, icon and label tables.
#include "tags/ElementData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace tags;

namespace {

// Runs the parser over an in-memory text into a fresh table, so each test starts with no entries.
ElementTable Parse(const std::string& text) {
  ElementTable t;
  TagDataParse(t, text);
  return t;
}

// Builds the expected Attributes vector from literals, which lets kXhtmlSlashLine sit among plain
// strings.
std::vector<std::string> Lines(std::initializer_list<const char*> l) {
  return {l.begin(), l.end()};
}

}  // namespace

TEST(TagDataParse, EmptyElementGetsFieldsAndSlashLine) {
  // Two elements: br carries only the start flag "s*" and so counts as empty, while p carries
  // "s*e)". The blank line between them adds nothing.
  const ElementTable t =
      Parse("+br&e2N2i1$s*@\r\n-clear&e2N2i1$_@\r\n\r\n+p&e2N2i1$s*e)@\r\n-align&e2$_@\r\n");
  ASSERT_EQ(t.Count(), 2u);
  const THtmlTagData& br = t[0];
  EXPECT_EQ(br.Name, "br");
  EXPECT_EQ(br.Marks, "e2N2i1");
  EXPECT_TRUE(br.StartRequired);
  EXPECT_FALSE(br.EndRequired);
  // Line keeps the element line as written, without its CR LF.
  EXPECT_EQ(br.Line, "+br&e2N2i1$s*@");
  // For an empty element the slash line comes after the element's own attributes.
  EXPECT_EQ(br.Attributes, Lines({"-clear&e2N2i1$_@", kXhtmlSlashLine}));
  EXPECT_EQ(t[1].Name, "p");
  EXPECT_EQ(t[1].Attributes, Lines({"-align&e2$_@"}));  // not empty: no slash line
}

TEST(TagDataParse, LineEndsOfAllKinds) {
  // CR, LF and CR LF each end a line, and the last line needs no ending: "-x" is still attached to
  // b.
  const ElementTable t = Parse("+a&e2$s*e*@\r-href&e2$url@\n+b&e2$s*e*@\r\n-x&_$_@");
  ASSERT_EQ(t.Count(), 2u);
  EXPECT_EQ(t[0].Attributes, Lines({"-href&e2$url@"}));
  EXPECT_EQ(t[1].Attributes, Lines({"-x&_$_@"}));
  EXPECT_TRUE(t[0].EndRequired);
}

TEST(TagDataParse, XmlDeclarationNeverGetsSlashLine) {
  // ?xml has only the start flag, yet it is left out of the empty-element rule.
  const ElementTable t = Parse("+?xml&_$s*@\n-version&_$string@\n\n");
  ASSERT_EQ(t.Count(), 1u);
  EXPECT_EQ(t[0].Attributes, Lines({"-version&_$string@"}));
}

TEST(TagDataParse, CommentLineAddsNothing) {
  // A line starting with "|" is a comment: although it holds "-", it is neither an attribute nor
  // an element.
  const ElementTable t = Parse("+br&e2$s*@\n|-----\n+hr&e2$s*@\n");
  ASSERT_EQ(t.Count(), 2u);
  EXPECT_TRUE(t[0].Attributes.empty());
  EXPECT_TRUE(t[1].Attributes.empty());
}

// The slash line is offered once per element even when several blank,
// header and kind lines follow the last element of the file.
TEST(TagDataParse, SlashLineAtMostOncePerElement) {
  // br is followed by two blank lines; img is followed by a blank line, a section header and kind
  // lines. Each still ends with exactly one slash line.
  const ElementTable t =
      Parse("+br&e2$s*@\n\n\n+img&e2$s*@\n-src&e2$url@\n\n[inline]\nimg\nbr\n\n");
  ASSERT_EQ(t.Count(), 2u);
  EXPECT_EQ(t[0].Attributes, Lines({kXhtmlSlashLine}));
  EXPECT_EQ(t[1].Attributes, Lines({"-src&e2$url@", kXhtmlSlashLine}));
}

// A range mark puts a "-" into an element line; it stays an element line
// and is not listed among its own attributes.
TEST(TagDataParse, RangeMarkOnElementLineIsNotAnAttribute) {
  // The "-" inside "N3-N4" belongs to a range mark. Only a line whose first character is "-" is an
  // attribute.
  const ElementTable t = Parse("+spacer&N3-N4$s*@\n-type&N3-N4$_@\n-size&e2-e3$n@\n");
  ASSERT_EQ(t.Count(), 1u);
  EXPECT_EQ(t[0].Marks, "N3-N4");
  EXPECT_EQ(t[0].Attributes, Lines({"-type&N3-N4$_@", "-size&e2-e3$n@"}));
  // A "-" elsewhere than first makes no attribute line either.
  const ElementTable u = Parse("+div&e2$s*e*@\nnot-an-attribute\n-align&e2$_@\n");
  EXPECT_EQ(u[0].Attributes, Lines({"-align&e2$_@"}));
}

TEST(TagDataParse, LinesBeforeFirstElementAreIgnored) {
  // The orphan attribute, the blank line and the comment all come before any "+" line and are
  // dropped, which leaves em with no attributes.
  const ElementTable t = Parse("-orphan&_$_@\n\n|- head\n+em&e2$s*e*@\n");
  ASSERT_EQ(t.Count(), 1u);
  EXPECT_TRUE(t[0].Attributes.empty());
}

TEST(TagDataParse, TableGrowsBeyondNineHundredEntries) {
  std::string text;
  // 2500 elements, each with one attribute, so the table must grow well past 900 entries without
  // losing the last one.
  for (int i = 0; i < 2500; ++i) text += "+x" + std::to_string(i) + "&_$s*e*@\r\n-a&_$_@\r\n";
  const ElementTable t = Parse(text);
  ASSERT_EQ(t.Count(), 2500u);
  EXPECT_EQ(t[2499].Name, "x2499");
  EXPECT_EQ(t[2499].Attributes, Lines({"-a&_$_@"}));
}

TEST(TagDataParse, KindSections) {
  // Kind lines match names exactly: "Em" differs in case from em, and "b " keeps its trailing
  // space, so neither of them gets a kind.
  const ElementTable t = Parse(
      "+span&e3$s*e*@\n+div&e3$s*e*@\n+ins&e4$s*e*@\n+em&e2$s*e*@\n+b&e2$s*e*@\n"
      "[inline]\nspan\nins\nEm\nb \n[block]\ndiv\n[both]\nins\n");
  ASSERT_EQ(t.Count(), 5u);
  EXPECT_EQ(t[0].Kind, "inline");
  EXPECT_EQ(t[1].Kind, "block");
  // ins is listed under inline and then under both; the later section overwrites the earlier one.
  EXPECT_EQ(t[2].Kind, "both");  // the last of inline, block, both wins
  EXPECT_EQ(t[3].Kind, "");      // case differs
  EXPECT_EQ(t[4].Kind, "");      // trailing blank
  // With no kind, the label falls back to the upper-cased name followed by a fixed suffix.
  EXPECT_EQ(KindLabel(t[3]), "EM要素");
}

// A long file with long kind sections: every element finds its kind (the
// bench elements_bench times the load).
TEST(TagDataParse, LongKindSections) {
  // Section s lists every third element starting at index s, so element i belongs to section i %
  // 3. For example, x4 is in [block] because 4 % 3 is 1.
  constexpr int kCount = 20000;
  std::string text;
  for (int i = 0; i < kCount; ++i) text += "+x" + std::to_string(i) + "&_$s*e*@\r\n";
  const char* const kHeads[] = {"[inline]", "[block]", "[both]"};
  for (int section = 0; section < 3; ++section) {
    text += std::string(kHeads[section]) + "\r\n";
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "x" + s.
    for (int i = section; i < kCount; i += 3) {
      text += 'x';
      text += std::to_string(i);
      text += "\r\n";
    }
    text += 'x';
    // x19999 already falls in [block] (19999 % 3 = 1) and is also appended to all three sections,
    // so the last section, [both], decides its kind.
    text += std::to_string(kCount - 1);  // listed everywhere: "both" wins
    text += "\r\n";
  }
  const ElementTable t = Parse(text);
  ASSERT_EQ(t.Count(), std::size_t(kCount));
  const char* const kKinds[] = {"inline", "block", "both"};
  // The loop stops before the last element because that element breaks the i % 3 pattern. The
  // index is streamed so that a failure names the element.
  for (int i = 0; i < kCount - 1; ++i) ASSERT_EQ(t[i].Kind, kKinds[i % 3]) << i;
  EXPECT_EQ(t[kCount - 1].Kind, "both");
}

TEST(TagDataParse, MalformedLinesGiveShortFields) {
  // "+odd" has no "&", so its name and marks both come out empty and the load does not fail.
  const ElementTable t = Parse("+odd\n+x$y&z\n");
  ASSERT_EQ(t.Count(), 2u);
  EXPECT_EQ(t[0].Name, "");
  EXPECT_EQ(t[0].Marks, "");
  // The name runs from "+" to the first "&", so it keeps the "$". The marks run from "&" to a
  // later "$", and there is none.
  EXPECT_EQ(t[1].Name, "x$y");
  EXPECT_EQ(t[1].Marks, "");  // "$" stands before "&"
}

TEST(TagDataParse, FindRules) {
  const ElementTable t = Parse("+table&e2$s*e*@\n+TD&e2$s*e)@\n");
  // NoCase ignores case on both sides. LoweredName lowers only the query, so it finds the
  // lower-case table entry but not the stored TD.
  EXPECT_EQ(t.FindElement("TABLE", ElementTable::Match::NoCase).size(), 1u);
  EXPECT_EQ(t.FindElement("td", ElementTable::Match::NoCase).size(), 1u);
  EXPECT_EQ(t.FindElement("TABLE", ElementTable::Match::LoweredName).size(), 1u);
  EXPECT_EQ(t.FindElement("td", ElementTable::Match::LoweredName).size(),
            0u);  // stored upper case: not found
  EXPECT_EQ(t.ElementLines(), Lines({"+table&e2$s*e*@", "+TD&e2$s*e)@"}));
}

TEST(TagDataLoad, MissingOrUnreadableFileFailsWithEmptyTable) {
  ElementTable t;
  TagDataParse(t, "+p&e2$s*e)@\n");
  ASSERT_EQ(t.Count(), 1u);
  const std::string missing =
      (std::filesystem::temp_directory_path() / "tavix-no-such-dir/ElementList.dat").string();
  // Loading a missing file fails, names the path in its message, and empties the table that held p
  // before.
  TagDataLoadResult r = TagDataLoad(t, missing);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Message.find(missing), std::string::npos);
  EXPECT_EQ(t.Count(), 0u);

  TagDataParse(t, "+p&e2$s*e)@\n");
  r = TagDataLoad(t, std::filesystem::temp_directory_path().string());  // a folder
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(t.Count(), 0u);
}

TEST(TagDataLoad, ReadsFileByPathAndLocatesDataFolder) {
  namespace fs = std::filesystem;
  // The process id keeps this folder apart from the folders of other runs of the test.
  const fs::path dir = fs::temp_directory_path() / ("tavix-elem-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  { std::ofstream(dir / "ElementList.dat", std::ios::binary) << "+hr&e2N2i1$s*@\r\n\r\n"; }
  // When the file lies in the given folder, that copy is chosen.
  EXPECT_EQ(ElementListPath(dir.string()), (dir / "ElementList.dat").string());
  ElementTable t;
  const TagDataLoadResult r = TagDataLoad(t, ElementListPath(dir.string()));
  EXPECT_TRUE(r.Ok) << r.Message;
  ASSERT_EQ(t.Count(), 1u);
  // The lone element hr carries only "s*", so it gets the slash line even though it has no
  // attributes.
  EXPECT_EQ(t[0].Attributes, Lines({kXhtmlSlashLine}));
  fs::remove(dir / "ElementList.dat");
  // Nothing beside the executable: the copy installed under the same
  // prefix, else the path beside the executable so that the failure names it.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  // No copy exists anywhere yet, so the path under bin is returned.
  EXPECT_EQ(ElementListPath(bin.string()), (bin / "ElementList.dat").string());
  fs::create_directories(dir / "share/tavix");
  { std::ofstream(dir / "share/tavix/ElementList.dat", std::ios::binary) << "+p&$\r\n"; }
  // Once a share/tavix copy exists under the parent of bin, that copy is chosen instead.
  EXPECT_EQ(ElementListPath(bin.string()), (dir / "share/tavix/ElementList.dat").string());
  fs::remove_all(dir);
}

// One row of the filter table: the marks of an entry, the filter settings, and whether the entry
// must be hidden.
struct FilterCase {
  const char* marks;
  TRestrictFilterState filter;
  bool hidden;
};

// IE, NN and IM each set one version filter and leave the rest at their defaults; Only sets the
// three single-browser boxes.
TRestrictFilterState IE(const char* v) {
  TRestrictFilterState f;
  f.IEFilter = v;
  return f;
}
TRestrictFilterState NN(const char* v) {
  TRestrictFilterState f;
  f.NNFilter = v;
  return f;
}
TRestrictFilterState IM(const char* v) {
  TRestrictFilterState f;
  f.ImodeFilter = v;
  return f;
}
TRestrictFilterState Only(bool ie, bool nn, bool im) {
  TRestrictFilterState f;
  f.UseIEOnly = ie;
  f.UseNNOnly = nn;
  f.UseImodeOnly = im;
  return f;
}

TEST(IsFilteredOut, Table) {
  // With default settings, marks that name a single family are hidden unless that family's box is
  // ticked, while "_" and empty marks stay shown. With a version filter set, marks lacking that
  // family's letter are hidden, as the rows e2N2 with i5 and e2 with NN6 show.
  const FilterCase cases[] = {
      {"e4N4", {}, false},
      {"e4", {}, true},  // IE only, box clear
      {"e4", Only(true, false, false), false},
      {"e2-e3", {}, true},
      {"e4-e5", Only(true, false, false), false},
      {"N3-N4", {}, true},
      {"N3-N4", Only(false, true, false), false},
      {"i3", {}, true},
      {"i3", Only(false, false, true), false},
      {"_", {}, false},
      {"", {}, false},
      {"e5N4", IE("ie4"), true},
      {"e5N4", IE("ie6"), false},
      {"e4N4", IE("ie4"), false},
      {"_", IE("ie4"), true},  // the slash line: no "e" at all
      {"_", IE("ie6"), true},
      {"e55N6", IE("ie5"), false},  // "e55" contains "e5", not "e6"
      {"e6N6", IE("ie5"), true},
      {"e3N2", IE("ie2"), true},
      {"e2-e3N2", IE("ie2"), true},  // the range contains "e3"
      {"e2N2", IE("ie2"), false},
      {"e4N4", IE("ie3"), true},
      {"e2N4", NN("NN4"), false},
      {"e2N5", NN("NN4"), true},
      {"e2N6", NN("NN5"), true},
      {"e2N4", NN("NN3"), true},
      {"e2N2-N4", NN("NN3"), true},
      {"e2N3", NN("NN2"), true},
      {"e2", NN("NN6"), true},  // no "N" at all
      {"e2N6i5", NN("NN6"), false},
      {"e2i5", IM("i4"), true},
      {"e2i4", IM("i4"), false},
      {"e2i4", IM("i3"), true},
      {"e2i3", IM("i2"), true},
      {"e2i2", IM("i1"), true},
      {"e2i1", IM("i1"), false},
      {"e2N2", IM("i5"), true},  // no "i" at all
  };
  // Each failure prints the marks and all three filters so the row can be found.
  for (const FilterCase& c : cases)
    EXPECT_EQ(IsFilteredOut(c.marks, c.filter), c.hidden)
        << c.marks << " IE=" << c.filter.IEFilter << " NN=" << c.filter.NNFilter
        << " i=" << c.filter.ImodeFilter;
}

TEST(MarkIcon, Table) {
  // The expected icon index for each family, or kNoIcon where the marks name nothing for that
  // family, as for N5 and "_". A range takes the icon of its first mark: "e4-e5" gives 2, as "e4"
  // does.
  struct Case {
    const char* marks;
    int ie, nn, im;
  } cases[] = {
      {"e2", 0, kNoIcon, kNoIcon},      {"e3", 1, kNoIcon, kNoIcon},
      {"e4", 2, kNoIcon, kNoIcon},      {"e5", 3, kNoIcon, kNoIcon},
      {"e55", 4, kNoIcon, kNoIcon},     {"e6", 5, kNoIcon, kNoIcon},
      {"e2-e3", 0, kNoIcon, kNoIcon},   {"e4-e5", 2, kNoIcon, kNoIcon},
      {"N2", kNoIcon, 6, kNoIcon},      {"N3", kNoIcon, 7, kNoIcon},
      {"N4", kNoIcon, 8, kNoIcon},      {"N5", kNoIcon, kNoIcon, kNoIcon},
      {"N6", kNoIcon, 9, kNoIcon},      {"N3-N4", kNoIcon, 7, kNoIcon},
      {"i1", kNoIcon, kNoIcon, 16},     {"i2", kNoIcon, kNoIcon, 17},
      {"i3", kNoIcon, kNoIcon, 18},     {"i4", kNoIcon, kNoIcon, 19},
      {"i5", kNoIcon, kNoIcon, 20},     {"e4N4i2", 2, 8, 17},
      {"_", kNoIcon, kNoIcon, kNoIcon},
  };
  // The e4N4i2 row checks that each family reads its own mark from a combined string, giving 2, 8
  // and 17.
  for (const Case& c : cases) {
    EXPECT_EQ(MarkIcon(c.marks, TBrowserFamily::InternetExplorer), c.ie) << c.marks;
    EXPECT_EQ(MarkIcon(c.marks, TBrowserFamily::Netscape), c.nn) << c.marks;
    EXPECT_EQ(MarkIcon(c.marks, TBrowserFamily::Imode), c.im) << c.marks;
  }
}

TEST(OmissionIcon, Table) {
  // The icon follows the flags between "$" and "@": "s)e)" gives 11, "s*e)" gives 10, "s*e*" gives
  // 13, and "s*" or no flags at all give 12.
  EXPECT_EQ(OmissionIcon("+html&e2$s)e)@"), 11);
  EXPECT_EQ(OmissionIcon("+p&e2$s*e)@"), 10);
  EXPECT_EQ(OmissionIcon("+a&e2$s*e*@"), 13);
  EXPECT_EQ(OmissionIcon("+br&e2$s*@"), 12);
  EXPECT_EQ(OmissionIcon("+odd&e2$@"), 12);
}

TEST(TypeIconAndLabel, Table) {
  // The type is the text between "$" and "@". Named types have an icon; n, "_", the slash line and
  // value lists have none, and a value list is shown in parentheses as written.
  struct Case {
    const char* line;
    int icon;
    const char* label;
  } cases[] = {
      {"-href&e2N2i1$url@", 22, "(url)"},
      {"-target&e3N2$target@", 24, "(target)"},
      {"-accesskey&e4N6i1$key@", 23, "(key)"},
      {"-lang&e4N6$lang@", 25, "(lang)"},
      {"-rel&e2N2$relation@", 26, "(relation)"},
      {"-type&e3N2$mimetype@", 27, "(mimetype)"},
      {"-datafld&e4$datafld@", 28, "(datafld)"},
      {"-datasrc&e4$datasrc@", 28, "(datasrc)"},
      {"-coords&e2N2$coords@", 29, "(coords)"},
      {"-shape&e2N2$shape@", 30, "(shape)"},
      {"-cti&i2$cti@", 31, "(cti)"},
      {"-id&e3N4$id@", 32, "(id)"},
      {"-class&e3N4$class@", 33, "(class)"},
      {"-dir&e5N6$dir@", 34, "(dir)"},
      {"-style&e3N4$style@", 35, "(style)"},
      {"-nowrap&e2N2$bool@", 36, "(bool)"},
      {"-disabled&e4N6$disabled@", 37, "(disabled)"},
      {"-language&e3N2$language@", 38, "(language)"},
      {"-autocomplete&_$switch@", 39, "(switch)"},
      {"-charset&e4N6$charset@", 40, "(charset)"},
      {"-title&e3N4$string@", 41, "文字列"},
      {"-bgcolor&e2N2$color@", 42, "(color)"},
      {"-name&e2N2$name@", 43, "(name)"},
      {"-onclick&e3N2$Event@", 44, "(Event)"},
      {"-size&e2N2$n@", kNoIcon, "整数値"},
      {"-checked&e2N2$_@", kNoIcon, "省略可"},
      {kXhtmlSlashLine, kNoIcon, "(XHTML)"},
      {"-align&e2N2$left|center|right@", kNoIcon, "(left|center|right)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeIcon(c.line), c.icon) << c.line;
    EXPECT_EQ(TypeLabel(c.line), c.label) << c.line;
  }
}

TEST(KindLabel, Table) {
  // Only Name and Kind matter to the label; an empty Kind builds the label from the upper-cased
  // name, here TABLE.
  THtmlTagData e;
  e.Name = "table";
  const std::pair<const char*, const char*> cases[] = {{"inline", "インライン要素"},
                                                       {"block", "ブロック要素"},
                                                       {"both", "インラインブロック"},
                                                       {"", "TABLE要素"}};
  for (const auto& [kind, label] : cases) {
    e.Kind = kind;
    EXPECT_EQ(KindLabel(e), label) << kind;
  }
}

TEST(AttributeFields, NameAndMarks) {
  // The name runs from the leading "-" to "&", so hyphens inside the name are kept.
  EXPECT_EQ(AttributeName("-http-equiv&e2N2i1$string@"), "http-equiv");
  EXPECT_EQ(AttributeMarks("-http-equiv&e2N2i1$string@"), "e2N2i1");
  // The slash line reads as the attribute "/" with marks "_", the same form as any other attribute
  // line.
  EXPECT_EQ(AttributeName(kXhtmlSlashLine), "/");
  EXPECT_EQ(AttributeMarks(kXhtmlSlashLine), "_");
}
