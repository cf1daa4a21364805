/*
 * Builds the completion pop-up: an input line above a five-column list. The list shows either
 * every element of the table or the attributes of the elements matching one name, and the
 * restriction filter narrows both. Typing in the line runs a case-insensitive prefix search that
 * selects the first matching row. The arrow and page keys move the selection, and a click copies
 * the selected caption into the line. Every key pressed in the line first goes through the event
 * filter to TagInputKeyPress, which uses the owner's TagInputMode to choose between committing,
 * inserting markup, reopening the list and letting the key through. Losing activation and hiding
 * both lead to the owner's Commit.
 */
#include "tags/TagInputUnit.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

#include "encoding/SjisCodec.h"
#include "tags/BrowserIcon.h"
#include "tags/TagInputControl.h"

namespace {
// Pixel widths of the five columns in order: name, IE, NN and i icons, then the label. They are
// applied at construction and again on every refill.
constexpr int kColumnWidths[] = {134, 16, 16, 16, 120};

QString Sjis(const std::string& s) {
  return enc::DecodeSjis(s);
}
}  // namespace

// Rows of the pop-up's list. A plain table model: refilling is one reset,
// which keeps opening the list cheap on the full database.
class TTagListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The pop-up reads these rows directly for RowCount, Row and the prefix search; they are
  // replaced only through Reset.
  std::vector<TTagInputWnd::TRow> rows;

  void Reset(std::vector<TTagInputWnd::TRow> r) {
    beginResetModel();
    rows = std::move(r);
    endResetModel();
  }
  // A flat table: only the invisible root has rows, so the tree view never shows expandable items.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(rows.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
  // Column 0 shows the caption with the row icon, columns 1 to 3 show only a browser icon, and
  // column 4 shows the label. kNoIcon gives an empty cell.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(rows.size())) return {};
    const TTagInputWnd::TRow& r = rows[size_t(index.row())];
    if (role == Qt::DisplayRole) {
      if (index.column() == 0) return r.Caption;
      if (index.column() == 4) return r.Label;
      return {};
    }
    if (role == Qt::DecorationRole) {
      int icon = tags::kNoIcon;
      switch (index.column()) {
        case 0:
          icon = r.Icon;
          break;
        case 1:
          icon = r.IEIcon;
          break;
        case 2:
          icon = r.NNIcon;
          break;
        case 3:
          icon = r.ImodeIcon;
          break;
        default:
          return {};
      }
      if (icon == tags::kNoIcon) return {};
      return BrowserIcon().Icon(icon);
    }
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    static const char* const captions[] = {"タグ・属性名", "IE", "NN", "i", "要素"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
      return QString::fromUtf8(captions[section]);
    return {};
  }
};

// Qt::Popup closes the window when the user clicks outside it; that close reaches hideEvent and
// commits.
TTagInputWnd::TTagInputWnd(TTagInputControl* owner, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
  setObjectName(QStringLiteral("TagInputWnd"));
  // The size is fixed and the children are placed by absolute geometry rather than by a layout.
  setFixedSize(330, 146);

  TagInput = new QLineEdit(this);
  TagInput->setObjectName(QStringLiteral("TagInput"));
  TagInput->setGeometry(0, 0, 329, 20);
  // Names are ASCII: no composition window over the list.
  TagInput->setAttribute(Qt::WA_InputMethodEnabled, false);
  // eventFilter sees the line's keys before QLineEdit does, so TagInputKeyPress can swallow Enter,
  // Escape and the markup characters.
  TagInput->installEventFilter(this);

  model_ = new TTagListModel(this);
  TagListView = new QTreeView(this);
  TagListView->setObjectName(QStringLiteral("TagListView"));
  TagListView->setGeometry(0, 21, 329, 126);
  TagListView->setModel(model_);
  TagListView->setHeaderHidden(true);
  TagListView->setRootIsDecorated(false);
  TagListView->setItemsExpandable(false);
  TagListView->setIndentation(0);
  TagListView->setUniformRowHeights(true);
  TagListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TagListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  TagListView->setSelectionMode(QAbstractItemView::SingleSelection);
  TagListView->setIconSize(QSize(TBrowserIconList::kSize, TBrowserIconList::kSize));
  TagListView->setAllColumnsShowFocus(true);
  // Typing stays in the input line; the list is chosen from with the mouse.
  TagListView->setFocusPolicy(Qt::NoFocus);
  // Widths stay at kColumnWidths: the last column does not stretch, and the 16-pixel icon columns
  // are allowed because the minimum is 8.
  TagListView->header()->setStretchLastSection(false);
  TagListView->header()->setMinimumSectionSize(8);
  for (int c = 0; c < 5; ++c) TagListView->setColumnWidth(c, kColumnWidths[c]);
  // The selected row stays visible while the input line has the focus.
  QPalette pal = TagListView->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  TagListView->setPalette(pal);

  QFont font(QString::fromUtf8("ＭＳ ゴシック"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // If the first family is not installed, the generic monospace family is used instead.
  font.setFamilies({QString::fromUtf8("ＭＳ ゴシック"), QStringLiteral("Monospace")});
  font.setBold(true);
  TagListView->setFont(font);

  // textChanged fires for setText as well as for typing, which is why TakeSelectedCaption and
  // Escape block the line's signals before changing its text.
  connect(TagInput, &QLineEdit::textChanged, this, [this] { TagInputChange(); });
  connect(TagListView, &QAbstractItemView::clicked, this, [this] { TagListViewClick(); });
  connect(TagListView, &QAbstractItemView::doubleClicked, this, [this] { TagListViewDblClick(); });
}

TTagInputWnd::~TTagInputWnd() = default;

void TTagInputWnd::FillElements(const tags::ElementTable& table,
                                const tags::TRestrictFilterState& filter) {
  std::vector<TRow> rows;
  // The full count is an upper bound, because filtered entries get no row. Row numbers are
  // positions in the filtered list, not in the table.
  rows.reserve(table.Count());
  for (const tags::THtmlTagData& e : table.Entries()) {
    if (tags::IsFilteredOut(e.Marks, filter)) continue;
    rows.push_back({Sjis(e.Name), tags::OmissionIcon(e.Line),
                    tags::MarkIcon(e.Marks, tags::TBrowserFamily::InternetExplorer),
                    tags::MarkIcon(e.Marks, tags::TBrowserFamily::Netscape),
                    tags::MarkIcon(e.Marks, tags::TBrowserFamily::Imode),
                    Sjis(tags::KindLabel(e))});
  }
  SetRows(std::move(rows));
}

void TTagInputWnd::FillAttributes(const tags::ElementTable& table, const std::string& tagName,
                                  const tags::TRestrictFilterState& filter) {
  std::vector<TRow> rows;
  // A case-insensitive lookup can return several entries for one name; their attributes are
  // appended in the order returned.
  for (const tags::THtmlTagData* e :
       table.FindElement(tagName, tags::ElementTable::Match::NoCase)) {
    for (const std::string& line : e->Attributes) {
      const std::string marks = tags::AttributeMarks(line);
      if (tags::IsFilteredOut(marks, filter)) continue;
      rows.push_back({Sjis(tags::AttributeName(line)), tags::TypeIcon(line),
                      tags::MarkIcon(marks, tags::TBrowserFamily::InternetExplorer),
                      tags::MarkIcon(marks, tags::TBrowserFamily::Netscape),
                      tags::MarkIcon(marks, tags::TBrowserFamily::Imode),
                      Sjis(tags::TypeLabel(line))});
    }
  }
  SetRows(std::move(rows));
}

void TTagInputWnd::SetRows(std::vector<TRow> rows) {
  TagListView->setFixedWidth(329);
  TagInput->setFixedWidth(329);
  for (int c = 0; c < 5; ++c) TagListView->setColumnWidth(c, kColumnWidths[c]);
  // A model reset also clears the view's selection, so after a refill no row is selected until
  // typing or the arrows pick one.
  model_->Reset(std::move(rows));
}

int TTagInputWnd::RowCount() const {
  return int(model_->rows.size());
}

const TTagInputWnd::TRow& TTagInputWnd::Row(int row) const {
  // at() throws for a row outside the list, unlike the model's data(), which returns an empty
  // value.
  return model_->rows.at(size_t(row));
}

int TTagInputWnd::SelectedRow() const {
  const QModelIndexList sel = TagListView->selectionModel()->selectedRows();
  // Single selection, so the first selected row is the only one.
  return sel.isEmpty() ? -1 : sel.first().row();
}

void TTagInputWnd::SelectRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  const QModelIndex index = model_->index(row, 0);
  TagListView->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  TagListView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TTagInputWnd::MoveSelection(int key) {
  const int count = RowCount();
  if (count == 0) return;
  const int rowHeight = std::max(1, TagListView->sizeHintForRow(0));
  // A page is one row fewer than fit in the viewport, and at least 1. Example: rows 16 pixels high
  // in a 120-pixel viewport give 120 / 16 = 7, so a page is 6 rows.
  const int page = std::max(1, TagListView->viewport()->height() / rowHeight - 1);
  // Any key other than Down, Up and Page Down is treated as Page Up.
  const int step = key == Qt::Key_Down       ? 1
                   : key == Qt::Key_Up       ? -1
                   : key == Qt::Key_PageDown ? page
                                             : -page;
  int row = SelectedRow();
  // With nothing selected, a forward step starts at the first row and a backward step at the last.
  // Otherwise the step is clamped, so Page Down on the second-to-last row lands on the last row.
  row = row < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(row + step, 0, count - 1);
  const QModelIndex index = model_->index(row, 0);
  TagListView->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // Unlike SelectRow, only the scrolling needed to show the row, so walking the list does not
  // jump.
  TagListView->scrollTo(index, QAbstractItemView::EnsureVisible);
}

bool TTagInputWnd::TakeSelectedCaption() {
  const int row = SelectedRow();
  if (row < 0) return false;
  // Without the search: a chosen "b" would otherwise move the selection to
  // an earlier row that merely begins with it ("base"), and Enter or a
  // double click would then insert that one.
  const QSignalBlocker quiet(TagInput);
  TagInput->setText(Row(row).Caption);
  return true;
}

void TTagInputWnd::TagInputChange() {
  const QString text = TagInput->text();
  // The first row in list order whose caption begins with the text, ignoring case, wins. Example:
  // with rows "a", "b", "base", typing "b" selects "b" and "ba" selects "base". An empty line
  // matches the first row.
  for (int i = 0; i < RowCount(); ++i) {
    if (model_->rows[size_t(i)].Caption.startsWith(text, Qt::CaseInsensitive)) {
      SelectRow(i);
      return;
    }
  }
  // No row begins with the text: none stays chosen, so Enter puts in what
  // was typed rather than a name the user has typed past.
  TagListView->selectionModel()->clearSelection();
  TagListView->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TTagInputWnd::TagListViewClick() {
  TakeSelectedCaption();
}

void TTagInputWnd::TagListViewDblClick() {
  if (SelectedRow() < 0) return;
  TTagInputControl& c = *owner_;
  // Same outcomes as Enter: in the element list or on the doctype only the name goes in, and
  // otherwise an attribute name followed by its empty quoted value.
  if (c.CurrentTagIsDoctype() || c.TagInputMode == tags::TTagInputMode::ElementList) {
    TakeSelectedCaption();
    c.Commit();
    return;
  }
  // The "/" is cleared so the commit inserts nothing; then a slash in the attribute colour follows
  // the attributes.
  if (TagInput->text() == QLatin1String("/")) {
    TagInput->clear();
    c.Commit();
    c.SetInsertionColor(AppFlag().AttrColor);
    c.InsertText("/");
    return;
  }
  TakeSelectedCaption();
  c.Commit();
  c.InsertAttributeValue();
}

bool TTagInputWnd::TagInputKeyPress(QKeyEvent* e) {
  TTagInputControl& c = *owner_;
  const TApplicationFlag& flag = AppFlag();
  const bool elementList = c.TagInputMode == tags::TTagInputMode::ElementList;
  const int key = e->key();
  const QString text = e->text();
  // The first character the key produces, or a null QChar for keys without text such as the
  // arrows, so none of the character tests below match those keys.
  const QChar ch = text.isEmpty() ? QChar() : text.front();

  if (key == Qt::Key_Backspace && TagInput->text().isEmpty()) {
    // Take back what opened the list: the "<>" or the space.
    c.TagInputSetEnd();
    // DeleteBeforeCaret steps back one first. In the element list the caret sits between "<" and
    // ">", so stepping back and deleting two removes both. In an attribute list, stepping back
    // over the space and deleting one removes the space.
    c.DeleteBeforeCaret(elementList ? 2 : 1);
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Leaves the list without putting anything in.
    {
      // Clearing first leaves TagInputSetEnd an empty text to insert; the blocker keeps the clear
      // from running the prefix search.
      const QSignalBlocker quiet(TagInput);
      TagInput->clear();
    }
    c.TagInputSetEnd();
    return true;
  }
  if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
      key == Qt::Key_PageUp) {
    // The arrows walk the list, as in any completion list; Enter then takes
    // the row they reached.
    MoveSelection(key);
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // In the element list and on the doctype, a selected caption replaces what was typed; with no
    // selection the typed text is committed as it stands.
    if (elementList) {
      TakeSelectedCaption();
      c.Commit();
    } else if (c.CurrentTagIsDoctype()) {
      TakeSelectedCaption();
      c.Commit();
    } else if (TagInput->text() == QLatin1String("/")) {
      TagInput->clear();
      c.Commit();
      c.SetInsertionColor(flag.AttrColor);
      c.InsertText("/");
    } else if (TakeSelectedCaption()) {
      c.Commit();
      c.InsertAttributeValue();
    } else {
      c.Commit();
    }
    return true;
  }
  if (elementList) {
    if (ch == u'>') {
      c.Commit();
      c.MoveCaret(1);  // past the ">" put in with the "<"
      return true;
    }
    if (ch == u'/') {
      // On an empty line "/" starts an end tag: the slash goes in in the element colour and a
      // fresh element list opens for the name. After a name it closes the start tag with " /"
      // instead.
      if (TagInput->text().isEmpty()) {
        c.Commit();
        c.SetInsertionColor(flag.ElementColor);
        c.InsertText("/");
        c.TagInputSetStart(0);  // the end tag's name
      } else {
        TakeSelectedCaption();
        c.Commit();
        c.SetInsertionColor(flag.AttrColor);
        c.InsertText(" /");
      }
      return true;
    }
    // Only on an empty line; the "!" goes in in the comment colour and no list reopens.
    if (ch == u'!' && TagInput->text().isEmpty()) {
      c.Commit();
      c.SetInsertionColor(flag.CommentColor);
      c.InsertText("!");
      return true;
    }
  } else {
    // "=" ends the attribute name and adds its empty quoted value.
    if (ch == u'=') {
      c.Commit();
      c.InsertAttributeValue();
      return true;
    }
    if (ch == u'>') {
      c.Commit();
      return true;
    }
  }
  if (ch == u' ') {
    // A space after a quote is typed into the line as an ordinary character.
    if (TagInput->text().contains(u'"')) return false;
    if (c.CurrentTagIsDoctype()) {
      c.Commit();
    } else {
      c.Commit();
      c.InsertText(" ");
      // Any other name gets a space and then the attribute list, shifted 10 pixels left. The space
      // also ends an attribute name in an attribute list, so the list reopens for the next
      // attribute.
      c.TagInputMode = tags::TTagInputMode::AttributeList;
      c.TagInputSetStart(-10);
    }
    return true;
  }
  return false;
}

void TTagInputWnd::FormDeactivate() {
  owner_->Commit();
}

bool TTagInputWnd::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the input line are intercepted; everything else takes the normal path.
  if (watched == TagInput && event->type() == QEvent::KeyPress) {
    if (TagInputKeyPress(static_cast<QKeyEvent*>(event))) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TTagInputWnd::event(QEvent* event) {
  // Losing the activation commits, but only after the pop-up had it: some
  // window systems never activate a pop-up at all.
  if (event->type() == QEvent::WindowActivate) activated_ = true;
  if (event->type() == QEvent::WindowDeactivate && activated_) {
    activated_ = false;
    // A pop-up that is already hidden has committed through hideEvent, so deactivation commits
    // only while it is visible.
    if (isVisible()) FormDeactivate();
  }
  return QWidget::event(event);
}

void TTagInputWnd::hideEvent(QHideEvent* event) {
  // Closed by a click elsewhere, by Escape or by the window system: commit
  // what was typed. After an explicit commit this finds nothing to do.
  activated_ = false;
  FormDeactivate();
  QWidget::hideEvent(event);
}
