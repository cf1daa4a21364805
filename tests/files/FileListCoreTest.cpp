// The file list's rules: which entries, where their rows go, icons, size
// texts and the folder above.
#include <gtest/gtest.h>

#include <random>

#include "files/FileListCore.h"

using files::TFileIcon;
using files::TFileRow;
using files::TRowKind;

namespace {

// Wraps QString::fromUtf8 so the narrow literals in the tables below can be compared with the
// QString results.
QString Q(const char* s) {
  return QString::fromUtf8(s);
}

// Collects the rows' names in list order, so a whole list is checked with one EXPECT_EQ and a
// mismatch prints every name.
std::vector<QString> Names(const std::vector<TFileRow>& rows) {
  std::vector<QString> n;
  for (const TFileRow& r : rows) n.push_back(r.Name);
  return n;
}

}  // namespace

// Table check of MakeRow: each case gives a name, whether it is a folder and a byte size, then
// whether a row is expected and its kind, icon and size text. The cases expect every folder listed
// with "-", whatever its name; "." and ".." dropped; and files listed only for the page, picture,
// script and style-sheet extensions. "a.jpeg" is listed but has no icon.
TEST(FileListCore, RowsByKind) {
  // Kind, icon and size text are read only when listed is true, so the unlisted cases leave them
  // as {} and "".
  struct Case {
    const char* name;
    bool dir;
    qint64 size;
    bool listed;
    TRowKind kind;
    TFileIcon icon;
    const char* sizeText;
  } cases[] = {
      {"sub", true, 4096, true, TRowKind::Folder, TFileIcon::Folder, "-"},
      {"sub.html", true, 0, true, TRowKind::Folder, TFileIcon::Folder, "-"},
      {".hidden", true, 0, true, TRowKind::Folder, TFileIcon::Folder, "-"},
      {".", true, 0, false, {}, {}, ""},
      {"..", true, 0, false, {}, {}, ""},
      {"index.html", false, 2048, true, TRowKind::Page, TFileIcon::Page, "2 KB"},
      {"INDEX.HTM", false, 1023, true, TRowKind::Page, TFileIcon::Page, "0 KB"},
      {"ssi.shtml", false, 0, true, TRowKind::Page, TFileIcon::Page, "0 KB"},
      {"a.gif", false, 1024, true, TRowKind::Other, TFileIcon::Picture, "1 KB"},
      {"a.PNG", false, 3000, true, TRowKind::Other, TFileIcon::Picture, "2 KB"},
      {"a.jpg", false, 10240, true, TRowKind::Other, TFileIcon::JpegPicture, "10 KB"},
      {"a.jpeg", false, 5, true, TRowKind::Other, TFileIcon::None, "0 KB"},
      {"a.js", false, 5, true, TRowKind::Other, TFileIcon::Script, "0 KB"},
      {"a.vbs", false, 5, true, TRowKind::Other, TFileIcon::VbScript, "0 KB"},
      {"a.css", false, 5, true, TRowKind::Other, TFileIcon::StyleSheet, "0 KB"},
      {"a.txt", false, 5, false, {}, {}, ""},
      {"html", false, 5, false, {}, {}, ""},
      {"a.html.bak", false, 5, false, {}, {}, ""},
      {"a.xhtml", false, 5, false, {}, {}, ""},
  };
  for (const Case& c : cases) {
    // Tags any failure with the case's name. The ASSERT_EQ below ends the test on a
    // listed/unlisted mismatch, before an empty optional is read.
    SCOPED_TRACE(c.name);
    const auto row = files::MakeRow(Q(c.name), c.dir, c.size);
    ASSERT_EQ(row.has_value(), c.listed);
    if (!row) continue;
    EXPECT_EQ(row->Name, Q(c.name));
    EXPECT_EQ(row->Kind, c.kind);
    EXPECT_EQ(row->Icon, c.icon);
    EXPECT_EQ(row->SizeText, Q(c.sizeText));
  }
  // Names are Unicode (UTF-16 literals: this file's narrow ones are Shift_JIS).
  const QString page = QString::fromUtf16(u"日本語のページ.HTML");
  // 1 << 20 is 1048576 bytes, which divided by 1024 is the "1024 KB" expected.
  const auto row = files::MakeRow(page, false, 1 << 20);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Name, page);
  EXPECT_EQ(row->SizeText, Q("1024 KB"));
}

// As the pairs expect, LowerExtension keeps the name from its last dot onward, lower-cased and
// with the dot. This holds even across a "/" ("dir.d/x" gives ".d/x"). It gives "" when there is
// no dot, and the whole name when the name starts with its only dot.
TEST(FileListCore, ExtensionsAndIcons) {
  const std::pair<const char*, const char*> ext[] = {
      {"a.HtMl", ".html"}, {"a.b.C", ".c"}, {"noext", ""}, {"dir.d/x", ".d/x"}, {".rc", ".rc"}};
  for (const auto& [name, e] : ext) EXPECT_EQ(files::LowerExtension(Q(name)), Q(e)) << name;
  // Substring tests: "htm" and "jpg" anywhere, the others exactly.
  const std::pair<const char*, TFileIcon> icons[] = {
      {".xhtml", TFileIcon::Page},    {".jpgx", TFileIcon::JpegPicture},
      {".gifs", TFileIcon::None},     {".jsx", TFileIcon::None},
      {".vbs", TFileIcon::VbScript},  {".css", TFileIcon::StyleSheet},
      {".jpeg", TFileIcon::None},     {"", TFileIcon::None}};
  // ".xhtml" contains "htm" and ".jpgx" contains "jpg", so both get icons. ".gifs" and ".jsx" get
  // none, because those extensions must match exactly. ".jpeg" does not contain "jpg".
  for (const auto& [e, icon] : icons) EXPECT_EQ(files::IconOf(Q(e)), icon) << e;
}

TEST(FileListCore, SizeTexts) {
  // The byte count is divided by 1024 with the remainder dropped: 2047 gives 1 KB and 10485760
  // gives 10240 KB. -1 is expected as 0 KB. 5368709120 needs more than 32 bits, and 5368709120 /
  // 1024 is 5242880.
  const std::pair<qint64, const char*> cases[] = {{0, "0 KB"},       {1023, "0 KB"},
                                                  {1024, "1 KB"},    {2048, "2 KB"},
                                                  {2047, "1 KB"},    {10485760, "10240 KB"},
                                                  {-1, "0 KB"},      {5368709120, "5242880 KB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(files::ListSizeText(bytes), Q(text)) << bytes;
}

// ParentFolder drops the last folder and keeps the slash before it. A path without a trailing
// slash counts its last part as that folder. The root, the empty string and paths not starting
// with "/" have no parent.
TEST(FileListCore, FolderAbove) {
  const std::pair<const char*, const char*> up[] = {
      {"/home/user/site/", "/home/user/"},
      {"/home/", "/"},
      {"/a/", "/"},
      {"/home/user/x", "/home/user/"},  // typed without the "/"
  };
  for (const auto& [from, to] : up) EXPECT_EQ(files::ParentFolder(Q(from)), Q(to)) << from;
  EXPECT_EQ(files::ParentFolder(QString::fromUtf16(u"/日本語/ページ/")),
            QString::fromUtf16(u"/日本語/"));
  for (const char* stop : {"/", "", "abc/", "x"})
    EXPECT_FALSE(files::ParentFolder(Q(stop)).has_value()) << stop;
  // WithTrailingSlash adds "/" only when it is missing, and leaves an empty string empty rather
  // than making it "/".
  EXPECT_EQ(files::WithTrailingSlash(Q("/a")), Q("/a/"));
  EXPECT_EQ(files::WithTrailingSlash(Q("/a/")), Q("/a/"));
  EXPECT_EQ(files::WithTrailingSlash(QString()), QString());
}

// Subfolders b, a and pages x.html, y.htm in that enumeration order list
// b, a, y.htm, x.html, then the other files in their order.
TEST(FileListCore, OrderOfOneListing) {
  // Given in enumeration order. n.txt gets no row, so six of the seven entries are placed.
  const std::pair<const char*, bool> entries[] = {
      {"x.html", false}, {"b", true},     {"p.png", false}, {"y.htm", false},
      {"a", true},       {"n.txt", false}, {"s.css", false}};
  std::vector<TFileRow> rows;
  // Counts the folder rows at the head of rows. InsertRow takes it by reference and updates it, so
  // it reads 2 after b and a.
  int folders = 0;
  files::TRowBatch batch;
  for (const auto& [name, dir] : entries)
    if (auto r = files::MakeRow(Q(name), dir, 0)) {
      files::InsertRow(rows, folders, *r);
      batch.Add(*r);
    }
  // Folders keep their enumeration order at the head. Each page goes to the start of the page
  // block, right after the folders, so the pages come out reversed. Other files are appended.
  const std::vector<QString> want = {Q("b"), Q("a"), Q("y.htm"), Q("x.html"), Q("p.png"),
                                     Q("s.css")};
  EXPECT_EQ(Names(rows), want);
  EXPECT_EQ(folders, 2);
  // One batch lands the same way.
  std::vector<TFileRow> list;
  // Place gives the batch's folder and page positions. PageAt is used after the folders are in, so
  // the three inserts must run in this order, and the batch must already hold its pages in list
  // order.
  files::TListPlan plan;
  const auto at = plan.Place(batch);
  list.insert(list.begin() + at.FolderAt, batch.Folders.begin(), batch.Folders.end());
  list.insert(list.begin() + at.PageAt, batch.Pages.begin(), batch.Pages.end());
  list.insert(list.end(), batch.Others.begin(), batch.Others.end());
  EXPECT_EQ(Names(list), want);
}

// Batches of any size, inserted block by block, give exactly the list the
// row-at-a-time rule gives.
TEST(FileListCore, BatchesMatchRowAtATime) {
  // A fixed seed draws the same 200 rounds on every run, so a failing round number can be
  // replayed.
  std::mt19937 rng(15);
  // The empty kind stands for a folder. ".txt" makes no row and is skipped.
  const char* kinds[] = {"", ".html", ".htm", ".png", ".css", ".txt", ".js"};
  for (int round = 0; round < 200; ++round) {
    std::vector<TFileRow> reference, list;
    int folders = 0;
    files::TListPlan plan;
    files::TRowBatch batch;
    // n is 0 to 59 entries and the batch size 1 to 8, so flushes fall at varied points, including
    // rounds with nothing to list.
    const int n = int(rng() % 60);
    const int batchSize = 1 + int(rng() % 8);
    // Places and inserts the batch as above, then starts a fresh batch. The plan carries its
    // positions across flushes.
    auto flush = [&] {
      const auto at = plan.Place(batch);
      list.insert(list.begin() + at.FolderAt, batch.Folders.begin(), batch.Folders.end());
      list.insert(list.begin() + at.PageAt, batch.Pages.begin(), batch.Pages.end());
      list.insert(list.end(), batch.Others.begin(), batch.Others.end());
      batch = files::TRowBatch();
    };
    for (int i = 0; i < n; ++i) {
      const char* k = kinds[rng() % 7];
      const bool dir = *k == 0;
      // Names e0, e1, … are unique. The size plays no part in the order.
      const auto r = files::MakeRow(QStringLiteral("e%1").arg(i) + Q(k), dir, i * 100);
      if (!r) continue;
      files::InsertRow(reference, folders, *r);
      batch.Add(*r);
      if (batch.Size() >= batchSize) flush();
    }
    // Places whatever the loop left over, possibly an empty batch.
    flush();
    ASSERT_EQ(Names(list), Names(reference)) << "round " << round;
    // After every batch, the plan's folder index must equal the folder count the row-at-a-time
    // rule reached.
    EXPECT_EQ(plan.FolderInsertIndex(), folders);
  }
}
