#pragma once
// The file list's rules, without widgets: which entries of a folder are
// listed, where each row goes, its icon and size text, and the folder one
// level up.
//
// The list shows the folders in enumeration order, then the pages in
// reverse enumeration order, then the other files in enumeration order. A
// row at a time that is: a folder goes at FolderInsertIndex (which then
// grows), a page at FolderInsertIndex (before the pages listed earlier),
// anything else at the end. The builder hands rows over in batches;
// TListPlan says where each batch's blocks go so that the list ends up
// exactly as the row-at-a-time rule would leave it.
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace files {

// The icons of the list, by their index in the image list.
enum class TFileIcon : int {
  None = -1,
  Folder = 0,
  Page = 1,
  Picture = 2,
  JpegPicture = 3,
  Script = 4,
  VbScript = 5,
  StyleSheet = 6,
};

enum class TRowKind { Folder, Page, Other };

struct TFileRow {
  QString Name;
  QString SizeText;  // "-" for a folder
  TFileIcon Icon = TFileIcon::None;
  TRowKind Kind = TRowKind::Other;
  bool operator==(const TFileRow&) const = default;
};

// The name from its last "." on, ASCII letters lower-cased; empty when the
// name has no ".".
QString LowerExtension(QStringView name);

// The icon by substring tests on the extension: "htm" anywhere a page,
// "jpg" anywhere a JPEG picture (so ".jpeg" has none), ".gif" and ".png"
// pictures, ".js", ".vbs" and ".css" their own.
TFileIcon IconOf(QStringView extension);

// The file size in KB rounded down, then " KB": 1023 bytes "0 KB".
QString ListSizeText(qint64 bytes);

// The row of a directory entry, or none for an entry the list leaves out
// ("." and "..", and files other than pages, pictures, scripts and style
// sheets).
std::optional<TFileRow> MakeRow(const QString& name, bool isDir, qint64 size);

// The folder above `folder` (a folder box text, "/" separators): its last
// character dropped, then cut after its last "/". None at the root "/" or
// for a text with no "/" to cut at.
std::optional<QString> ParentFolder(const QString& folder);

// A folder text as the list uses it: non-empty and ending with "/".
QString WithTrailingSlash(const QString& folder);

// Rows gathered on the worker for one hand-over, grouped the way they are
// inserted.
struct TRowBatch {
  std::vector<TFileRow> Folders;  // enumeration order
  std::vector<TFileRow> Pages;    // newest first (reverse enumeration order)
  std::vector<TFileRow> Others;   // enumeration order

  void Add(TFileRow row);
  int Size() const { return int(Folders.size() + Pages.size() + Others.size()); }
  bool Empty() const { return Size() == 0; }
};

// Where the blocks of successive batches go in a list that started empty.
class TListPlan {
 public:
  struct TPositions {
    int FolderAt;  // the batch's folders go here, in order
    int PageAt;    // then its pages here, in order (before older pages)
  };                // and its other files at the end
  // The positions for `batch`; counts its folders.
  TPositions Place(const TRowBatch& batch);
  int FolderInsertIndex() const { return folders_; }

 private:
  int folders_ = 0;
};

// The row-at-a-time rule itself: the list after adding `row` to `rows`.
void InsertRow(std::vector<TFileRow>& rows, int& folderInsertIndex, TFileRow row);

}  // namespace files
