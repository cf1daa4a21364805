#pragma once
// The completion pop-up: an input line over a list of elements or of one
// element's attributes. It holds no editing logic of its own: its handlers
// ask the controller (TagInputControl.h) to commit and insert.
#include <QLineEdit>
#include <QString>
#include <QTreeView>
#include <QWidget>
#include <string>
#include <vector>

#include "tags/ElementData.h"

class TTagInputControl;
class TTagListModel;

class TTagInputWnd : public QWidget {
  Q_OBJECT
 public:
  // One list row: the name with its row icon, the three browser icons and
  // the kind or value-type label. Icons are BrowserIcon indices or kNoIcon.
  struct TRow {
    QString Caption;
    int Icon = tags::kNoIcon;
    int IEIcon = tags::kNoIcon;
    int NNIcon = tags::kNoIcon;
    int ImodeIcon = tags::kNoIcon;
    QString Label;
  };

  explicit TTagInputWnd(TTagInputControl* owner, QWidget* parent = nullptr);
  ~TTagInputWnd() override;

  QLineEdit* TagInput = nullptr;
  QTreeView* TagListView = nullptr;

  // Refill the list (emptied first). The filter narrows the rows.
  void FillElements(const tags::ElementTable& table, const tags::TRestrictFilterState& filter);
  void FillAttributes(const tags::ElementTable& table, const std::string& tagName,
                      const tags::TRestrictFilterState& filter);
  void SetRows(std::vector<TRow> rows);
  int RowCount() const;
  const TRow& Row(int row) const;
  int SelectedRow() const;  // -1 when none
  void SelectRow(int row);  // selects, makes current and scrolls it to the top
  // The selected row's caption into TagInput; false (and nothing changed)
  // when no row is selected.
  void MoveSelection(int key);  // Up, Down, Page Up, Page Down
  bool TakeSelectedCaption();

  // Handlers.
  bool TagInputKeyPress(QKeyEvent* key);  // true: the key is swallowed
  void TagInputChange();
  void TagListViewClick();
  void TagListViewDblClick();
  void FormDeactivate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TTagInputControl* owner_;
  TTagListModel* model_;
  bool activated_ = false;
};
