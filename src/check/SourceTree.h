#pragma once
// The two views of a check's result: the structure tree (SourceView) and the
// error list (ErrorList), and the jumps from them into the editor. Main
// thread only. Texts from the checker are Shift_JIS; the views show them
// decoded.
#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/TReport.h"

class QTreeWidget;
class QTreeWidgetItem;
class TRichEditVx;

namespace check {

// Skeleton node indices, in display order.
enum TTreeNode {
  tnRoot = 0,
  tnHead,
  tnMeta,
  tnLink,
  tnOther,
  tnBody,
  tnName,
  tnId,
  tnClass,
  tnComment,
  tnImport,
  kTreeNodes
};

// Item role of a tree node: the item's text exactly as the checker wrote it
// (Shift_JIS, trailing CR kept), as a QByteArray. Skeleton nodes have none,
// so they never equal an item.
inline constexpr int kItemTextRole = Qt::UserRole + 1;

// The nine 16 x 16 icons: 0 folder, 1 list sheet, 2 linked pages, 3 "#"
// sheet, 4 class sheet, 5 plain page, 6 picture, 7 crossed tools, 8 page
// with "!".
const std::array<QIcon, 9>& SourceViewIcons();

// Icon index of an item kind (the skeleton uses 0); -1 for an unknown kind.
int IconForKind(int kind);

// Skeleton node that holds items of `kind`, or -1.
int NodeForKind(int kind);

// Clears the tree and creates the eleven skeleton nodes; returns them.
std::array<QTreeWidgetItem*, kTreeNodes> BuildTreeSkeleton(QTreeWidget* tree,
                                                           std::string_view fileTitle);

// Rebuilds the tree from a report: the skeleton, one child per item in report
// order, every node expanded except "インポート" and its descendants, the
// root scrolled into view. Repainting is suspended meanwhile.
void RebuildSourceTree(QTreeWidget* tree, const TReport& report, std::string_view fileTitle);

// The error list's lines: the report text kept as the check gave it
// (Shift_JIS, every line ending in CR), a line decoded only when the view
// shows it. A report of any length costs one pass over its bytes; its rows
// cost nothing until they are scrolled to.
class TErrorListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  // Replaces the lines by those of `reportText` (split at CR) when the text
  // differs; otherwise leaves the list, its selection and scroll alone.
  // Returns true when the lines were replaced.
  bool SetReport(std::string_view reportText);
  const std::string& Report() const { return text_; }
  int Count() const { return int(starts_.size()); }
  QString LineText(int row) const;  // decoded; empty outside the list

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // How many lines have been decoded so far (an observer for tests and
  // benchmarks).
  long long Decoded() const { return decoded_; }

 private:
  std::string text_;
  std::vector<std::uint32_t> starts_;  // where each line starts in text_
  mutable long long decoded_ = 0;
};

// Replaces the list's lines by those of the report text; see SetReport.
bool ReplaceErrorLines(TErrorListModel* list, std::string_view reportText);

// The position written at the end of an error line: the decimal number
// between the last "(" and the ")" that ends the line. nullopt for a line
// without one.
std::optional<int> ErrorLinePosition(const QString& line);

// Puts the caret at `pos` (clamped to the text), scrolls it into view and
// gives the editor the focus.
void JumpEditorTo(TRichEditVx* editor, int pos);

}  // namespace check
