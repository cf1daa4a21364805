// Structure tree, error list and the jumps from them.
#include "check/SourceTree.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>
#include <algorithm>

#include "check/GCheckCore.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"

namespace check {
namespace {

// Every icon is a 16 x 16 pixmap; the drawing coordinates below are laid out for that size.
constexpr int kIconSize = 16;

// The pixmap starts fully transparent, so any pixel an icon leaves unpainted shows the view's
// background.
QPixmap Blank() {
  QPixmap pm(kIconSize, kIconSize);
  pm.fill(Qt::transparent);
  return pm;
}

// A sheet of paper with a folded corner; the common ground of most icons.
void DrawSheet(QPainter& p, const QColor& paper = QColor(255, 255, 255)) {
  QPainterPath sheet;
  // Half-pixel coordinates put the one-pixel outline on pixel centres, so the edges stay sharp
  // without antialiasing.
  sheet.moveTo(3.5, 1.5);
  sheet.lineTo(10.5, 1.5);
  sheet.lineTo(13.5, 4.5);
  sheet.lineTo(13.5, 14.5);
  sheet.lineTo(3.5, 14.5);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(paper);
  p.drawPath(sheet);
  // These two strokes draw the folded corner, from (10.5, 1.5) down to (10.5, 4.5) and across to
  // (13.5, 4.5).
  p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
  p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

QIcon Folder() {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(150, 110, 20));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(1, 3, 6, 2);    // tab
  p.drawRect(1, 4, 14, 10);  // body
  p.setPen(QColor(255, 235, 150));
  p.drawLine(2, 6, 14, 6);
  return QIcon(pm);
}

QIcon ListSheet() {
  QPixmap pm = Blank();
  QPainter p(&pm);
  DrawSheet(p);
  p.setPen(QColor(40, 80, 180));
  // This draws four rules, at y = 6, 8, 10 and 12.
  for (int y = 6; y <= 12; y += 2) p.drawLine(5, y, 11, y);
  return QIcon(pm);
}

QIcon LinkedPages() {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(220, 230, 255));
  p.drawRect(1, 1, 8, 10);
  p.setBrush(Qt::white);
  p.drawRect(6, 5, 8, 10);
  p.setPen(QPen(QColor(0, 120, 0), 1.5));
  p.drawLine(4, 8, 9, 11);  // the link between the pages
  return QIcon(pm);
}

QIcon MarkedSheet(const QString& mark, const QColor& colour) {
  QPixmap pm = Blank();
  QPainter p(&pm);
  DrawSheet(p);
  QFont f;
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(QRect(3, 4, 11, 11), Qt::AlignCenter, mark);
  return QIcon(pm);
}

QIcon PlainPage() {
  QPixmap pm = Blank();
  QPainter p(&pm);
  DrawSheet(p);
  return QIcon(pm);
}

QIcon Picture() {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(170, 215, 255));
  p.drawRect(1, 2, 13, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 150, 60));
  const QPoint hill[] = {QPoint(2, 13), QPoint(7, 7), QPoint(10, 10), QPoint(14, 13)};
  p.drawPolygon(hill, 4);
  p.setBrush(QColor(250, 210, 40));
  p.drawEllipse(QPoint(11, 5), 2, 2);  // the sun
  return QIcon(pm);
}

QIcon CrossedTools() {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(110, 110, 120), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3, 3), QPointF(13, 13));  // spanner
  p.setPen(QPen(QColor(150, 80, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13, 3), QPointF(3, 13));  // hammer handle
  p.setPen(QPen(QColor(110, 110, 120), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(3, 3), 2, 2);
  p.setBrush(QColor(80, 80, 90));
  p.drawRect(QRectF(10.5, 1, 4, 3));
  return QIcon(pm);
}

}  // namespace

// The order of this array is the contract with IconForKind and BuildTreeSkeleton: entry 0 is the
// folder used for every skeleton node, and entries 1 to 8 are the item icons.
const std::array<QIcon, 9>& SourceViewIcons() {
  // Built on first use (a GUI application must exist) and kept for the run:
  // destroying pixmaps after the application is gone is not allowed.
  static const auto* icons = new std::array<QIcon, 9>{
      Folder(),
      ListSheet(),
      LinkedPages(),
      MarkedSheet(QStringLiteral("#"), QColor(160, 40, 40)),
      MarkedSheet(QStringLiteral("C"), QColor(40, 110, 40)),
      PlainPage(),
      Picture(),
      CrossedTools(),
      MarkedSheet(QStringLiteral("!"), QColor(200, 0, 0)),
  };
  return *icons;
}

// Some kinds share an icon: ikName and ikId both get 3, and ikOther and ikImport both get 5. The
// kinds that reach a valid index are exactly those NodeForKind accepts, so an item that gets past
// the node check never indexes the icon array with -1.
int IconForKind(int kind) {
  switch (kind) {
    case ikMeta:
      return 1;
    case ikLink:
      return 2;
    case ikName:
    case ikId:
      return 3;
    case ikClass:
      return 4;
    case ikOther:
    case ikImport:
      return 5;
    case ikImage:
      return 6;
    case ikRemoteImage:
      return 7;
    case ikComment:
      return 8;
    default:
      return -1;
  }
}

// ikImport, ikImage and ikRemoteImage all land under the import node; only their icons tell them
// apart.
int NodeForKind(int kind) {
  switch (kind) {
    case ikMeta:
      return tnMeta;
    case ikLink:
      return tnLink;
    case ikOther:
      return tnOther;
    case ikName:
      return tnName;
    case ikId:
      return tnId;
    case ikClass:
      return tnClass;
    case ikComment:
      return tnComment;
    case ikImport:
    case ikImage:
    case ikRemoteImage:
      return tnImport;
    default:
      return -1;
  }
}

// The returned array is indexed by TTreeNode. A null parent makes a top-level item, so the import
// node is a sibling of the file root rather than its child.
std::array<QTreeWidgetItem*, kTreeNodes> BuildTreeSkeleton(QTreeWidget* tree,
                                                           std::string_view fileTitle) {
  tree->clear();
  const QIcon& folder = SourceViewIcons()[0];
  std::array<QTreeWidgetItem*, kTreeNodes> n{};
  auto make = [&](int index, QTreeWidgetItem* parent, const QString& text) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setIcon(0, folder);
    n[size_t(index)] = item;
  };
  // The file title is Shift_JIS like every checker text, so it is decoded before it is shown.
  make(tnRoot, nullptr, QStringLiteral("[") + enc::DecodeSjis(fileTitle) + QStringLiteral("]"));
  make(tnHead, n[tnRoot], QString::fromUtf8("HEAD要素"));
  make(tnMeta, n[tnHead], QString::fromUtf8("META情報"));
  make(tnLink, n[tnHead], QString::fromUtf8("LINK情報"));
  make(tnOther, n[tnHead], QString::fromUtf8("その他"));
  make(tnBody, n[tnRoot], QString::fromUtf8("BODY要素"));
  make(tnName, n[tnBody], QStringLiteral("name"));
  make(tnId, n[tnBody], QStringLiteral("id"));
  make(tnClass, n[tnBody], QStringLiteral("class"));
  make(tnComment, n[tnBody], QString::fromUtf8("コメント"));
  make(tnImport, nullptr, QString::fromUtf8("インポート"));
  return n;
}

void RebuildSourceTree(QTreeWidget* tree, const TReport& report, std::string_view fileTitle) {
  // The previous updates state is put back at the end rather than forced on, so a caller that had
  // already suspended repainting keeps it suspended.
  const bool wasEnabled = tree->updatesEnabled();
  tree->setUpdatesEnabled(false);
  const auto nodes = BuildTreeSkeleton(tree, fileTitle);
  const auto& icons = SourceViewIcons();
  // Bounding the loop by kCapacity as well as Count keeps an oversized Count from reading past the
  // fixed arrays.
  for (int i = 0; i < report.Count && i < TReport::kCapacity; ++i) {
    const int node = NodeForKind(report.Kinds[size_t(i)]);
    if (node < 0) continue;
    const std::string& text = report.Items[size_t(i)];
    // The trailing CR only separates joined texts; it is not shown.
    std::string_view shown = text;
    if (!shown.empty() && shown.back() == '\r') shown.remove_suffix(1);
    auto* item = new QTreeWidgetItem(nodes[size_t(node)]);
    item->setText(0, enc::DecodeSjis(shown));
    // The raw bytes, trailing CR included, are stored so that a node can later be found again by
    // exact comparison with an item's text.
    item->setData(0, kItemTextRole, QByteArray(text.data(), qsizetype(text.size())));
    item->setIcon(0, icons[size_t(IconForKind(report.Kinds[size_t(i)]))]);
  }
  // Everything is expanded first, then the import branch is collapsed depth-first with an explicit
  // stack, down to every descendant.
  tree->expandAll();
  QTreeWidgetItem* import = nodes[tnImport];
  // Collapse the import branch with everything below it.
  std::vector<QTreeWidgetItem*> stack{import};
  while (!stack.empty()) {
    QTreeWidgetItem* it = stack.back();
    stack.pop_back();
    it->setExpanded(false);
    for (int c = 0; c < it->childCount(); ++c) stack.push_back(it->child(c));
  }
  tree->scrollToItem(nodes[tnRoot]);
  tree->setUpdatesEnabled(wasEnabled);
}

bool TErrorListModel::SetReport(std::string_view reportText) {
  // An identical report returns early without a model reset, so the view keeps its selection and
  // scroll position.
  if (reportText == text_) return false;
  beginResetModel();
  text_.assign(reportText);
  starts_.clear();
  // Lines as SplitReportLines cuts them: each ends at a CR; text after the
  // last CR is a line too.
  for (std::size_t at = 0; at < text_.size();) {
    starts_.push_back(std::uint32_t(at));
    const std::size_t cr = text_.find('\r', at);
    if (cr == std::string::npos) break;
    at = cr + 1;
  }
  endResetModel();
  return true;
}

QString TErrorListModel::LineText(int row) const {
  if (row < 0 || row >= Count()) return QString();
  const std::size_t a = starts_[std::size_t(row)];
  // A row ends where the next row starts, or at the end of the text for the last row. Its CR is
  // dropped before decoding.
  std::size_t b = std::size_t(row) + 1 < starts_.size() ? starts_[std::size_t(row) + 1] : text_.size();
  if (b > a && text_[b - 1] == '\r') --b;
  // The counter grows on every decode, including repeated decodes of the same row.
  ++decoded_;
  return enc::DecodeSjis(std::string_view(text_).substr(a, b - a));
}

int TErrorListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: any valid parent index has no rows.
  return parent.isValid() ? 0 : Count();
}

QVariant TErrorListModel::data(const QModelIndex& index, int role) const {
  // The display role and the tooltip role both get the decoded line; every other role gets
  // nothing.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return QVariant();
  return LineText(index.row());
}

bool ReplaceErrorLines(TErrorListModel* list, std::string_view reportText) {
  // A null list counts as not replaced.
  return list && list->SetReport(reportText);
}

std::optional<int> ErrorLinePosition(const QString& line) {
  // The number is the last thing on a placed line; taking the last "("
  // keeps a "(" inside an element name (unknown-element warnings) from
  // hiding it.
  if (!line.endsWith(QLatin1Char(')'))) return std::nullopt;
  // The search starts just before the final ')'. For "bad <a(b> (123)" it finds the '(' before
  // 123, so the digits are "123" and the result is 123. For "x()" the digits are empty, so the
  // result is nullopt.
  const qsizetype open = line.lastIndexOf(QLatin1Char('('), line.size() - 2);
  if (open < 0) return std::nullopt;
  const QStringView digits = QStringView(line).mid(open + 1, line.size() - open - 2);
  if (digits.isEmpty() ||
      !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return std::nullopt;
  bool ok = false;
  // A run of digits too large for int makes toInt fail, so "(99999999999)" yields nullopt instead
  // of a wrapped number.
  const int pos = digits.toInt(&ok);
  if (!ok) return std::nullopt;
  return pos;
}

void JumpEditorTo(TRichEditVx* editor, int pos) {
  if (!editor) return;
  // Clamping keeps a position taken from an older check inside the text when the text has since
  // become shorter. The caret is set first, then the focus is given, then the caret is scrolled
  // into view.
  editor->SetSelStart(std::clamp(pos, 0, editor->TextLength()));
  editor->setFocus();
  editor->ScrollCaret();
}

}  // namespace check
