#pragma once
// The two views of a check's result: the structure tree (SourceView) and the
// error list (ErrorList), and the jumps from them into the editor. Main
// thread only. Texts from the checker are Shift_JIS; the views show them
// decoded.
#include <QIcon>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "check/TReport.h"

class QListWidget;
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

// Replaces the list's lines by those of the report text (split at CR) when
// they differ; otherwise leaves the list, its selection and scroll alone.
// Returns true when the list was replaced.
bool ReplaceErrorLines(QListWidget* list, std::string_view reportText);

// The position written at the end of an error line: the decimal number
// between the last "(" and the ")" that ends the line. nullopt for a line
// without one.
std::optional<int> ErrorLinePosition(const QString& line);

// Puts the caret at `pos` (clamped to the text), scrolls it into view and
// gives the editor the focus.
void JumpEditorTo(TRichEditVx* editor, int pos);

}  // namespace check
