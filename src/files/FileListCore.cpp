/*
 * Turns directory entries into list rows and works out where each row goes. MakeRow filters an
 * entry and builds its row through LowerExtension, IconOf and ListSizeText. TRowBatch::Add groups
 * the rows of one hand-over, TListPlan::Place gives each batch its insertion points, and InsertRow
 * is the one-row rule that the batches must reproduce.
 */
#include "files/FileListCore.h"

namespace files {

QString LowerExtension(QStringView name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  QString ext = name.mid(dot).toString();
  // Only ASCII A to Z are lowered, by adding 32, and the whole tail from the last dot is kept:
  // "Index.HTML" gives ".html" and "a.tar.GZ" gives ".gz".
  for (QChar& c : ext)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return ext;
}

TFileIcon IconOf(QStringView ext) {
  if (ext.contains(u"htm")) return TFileIcon::Page;
  if (ext.contains(u"jpg")) return TFileIcon::JpegPicture;
  if (ext == u".gif" || ext == u".png") return TFileIcon::Picture;
  if (ext == u".js") return TFileIcon::Script;
  if (ext == u".vbs") return TFileIcon::VbScript;
  if (ext == u".css") return TFileIcon::StyleSheet;
  return TFileIcon::None;
}

QString ListSizeText(qint64 bytes) {
  return QString::number(bytes < 0 ? 0 : bytes / 1024) + QStringLiteral(" KB");
}

std::optional<TFileRow> MakeRow(const QString& name, bool isDir, qint64 size) {
  if (name.isEmpty() || name == u"." || name == u"..") return std::nullopt;
  if (isDir) return TFileRow{name, QStringLiteral("-"), TFileIcon::Folder, TRowKind::Folder};
  const QString ext = LowerExtension(name);
  TRowKind kind;
  if (ext == u".html" || ext == u".htm" || ext == u".shtml")
    kind = TRowKind::Page;
  else if (ext == u".gif" || ext == u".png" || ext == u".jpg" || ext == u".jpeg" ||
           ext == u".js" || ext == u".vbs" || ext == u".css")
    kind = TRowKind::Other;
  else
    return std::nullopt;
  return TFileRow{name, ListSizeText(size), IconOf(ext), kind};
}

std::optional<QString> ParentFolder(const QString& folder) {
  if (folder.isEmpty() || folder == u"/") return std::nullopt;
  // Dropping the last character first keeps a trailing "/" from being the cut point: "/a/b/"
  // becomes "/a/b" and yields "/a/", and "/a/b" also yields "/a/".
  const QString cut = folder.left(folder.size() - 1);
  const qsizetype slash = cut.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return std::nullopt;
  return cut.left(slash + 1);
}

QString WithTrailingSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

void TRowBatch::Add(TFileRow row) {
  switch (row.Kind) {
    case TRowKind::Folder:
      Folders.push_back(std::move(row));
      break;
    case TRowKind::Page:
      // Putting each page at the front keeps Pages newest first, as the row rule does when it puts
      // each page before the earlier ones.
      Pages.insert(Pages.begin(), std::move(row));
      break;
    case TRowKind::Other:
      Others.push_back(std::move(row));
      break;
  }
}

TListPlan::TPositions TListPlan::Place(const TRowBatch& batch) {
  // This batch's folders go right after the folders of earlier batches, and its pages go right
  // after its own folders. With 3 folders placed before, a batch of 2 folders and 1 page gets
  // FolderAt 3 and PageAt 5.
  const TPositions at{folders_, folders_ + int(batch.Folders.size())};
  folders_ += int(batch.Folders.size());
  return at;
}

void InsertRow(std::vector<TFileRow>& rows, int& folderInsertIndex, TFileRow row) {
  switch (row.Kind) {
    case TRowKind::Folder:
      rows.insert(rows.begin() + folderInsertIndex, std::move(row));
      ++folderInsertIndex;
      break;
    case TRowKind::Page:
      // The index is not advanced for a page, so the next page lands in front of this one.
      rows.insert(rows.begin() + folderInsertIndex, std::move(row));
      break;
    case TRowKind::Other:
      rows.push_back(std::move(row));
      break;
  }
}

}  // namespace files
