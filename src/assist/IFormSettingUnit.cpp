/*
 * Builds the modal form tool: six tab pages of fields, one per HTML form control, each with a
 * read-only preview of its markup. Refresh rewrites every preview on each field change by encoding
 * the fields to Shift_JIS and passing them to the assist builders. The list-box page has no
 * preview; its rows live in options_, which the page's buttons and the item dialog change, and
 * ShowOptions redraws the tree from it after each change. On "入力", Markup takes the current page's
 * markup and pastes it at the caret, then the dialog closes.
 */
#include "assist/IFormSettingUnit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "assist/CssEditCtrl.h"
#include "assist/LBItemAddUnit.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

// The field's text as Shift_JIS bytes, the form every assist builder takes.
std::string S(const QLineEdit* e) {
  return enc::EncodeSjis(e->text());
}

// The fields of one page, in a group "属性値", a row each.
class TRows {
 public:
  // Lays out a page's fields two columns wide, labels on the left, in one group box that fills the
  // page. row_ counts the grid rows used so far, so fields appear in the order they are asked for.
  explicit TRows(QWidget* page) : page_(page) {
    group_ = new QGroupBox(QString::fromUtf8("属性値"), page);
    grid_ = new QGridLayout(group_);
    grid_->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group_);
  }
  QWidget* Group() const { return group_; }
  QLineEdit* Text(const char* label, const char* name) {
    auto* e = new QLineEdit(group_);
    e->setObjectName(QString::fromLatin1(name));
    Add(label, e);
    return e;
  }
  // Every spin field shares the range 1 to 500 and starts at 20. The trailing stretch keeps the
  // box at its own width instead of the whole column.
  QSpinBox* Spin(const char* label, const char* name) {
    auto* s = new QSpinBox(group_);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(assist::kFormSpinMin, assist::kFormSpinMax);
    s->setValue(assist::kFormSpinDefault);
    s->setMinimumWidth(80);
    auto* box = new QHBoxLayout;
    box->addWidget(s);
    box->addStretch();
    Add(label, s, box);
    return s;
  }
  // A check box takes no label: it sits alone in the field column on a row of its own.
  QCheckBox* Check(const char* text, const char* name) {
    auto* c = new QCheckBox(QString::fromUtf8(text), group_);
    c->setObjectName(QString::fromLatin1(name));
    grid_->addWidget(c, row_++, 1);
    return c;
  }
  // "スタイル：" with its "編集(&E)".
  QLineEdit* Style(const char* name, QPushButton** edit) {
    // The "編集(&E)" button goes back through `edit` so the caller can connect it; button and field
    // share one grid row.
    auto* e = new QLineEdit(group_);
    e->setObjectName(QString::fromLatin1(name));
    *edit = new QPushButton(QString::fromUtf8("編集(&E)"), group_);
    (*edit)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
    (*edit)->setAutoDefault(false);
    auto* box = new QHBoxLayout;
    box->addWidget(e, 1);
    box->addWidget(*edit);
    Add("スタイル：", e, box);
    return e;
  }
  // The preview is read-only and takes focus only on a click, so tabbing through a page skips it.
  QLineEdit* Preview(const char* name) {
    QLineEdit* e = Text("貼付ソース：", name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMinimumWidth(380);
    return e;
  }
  void Add(const char* label, QWidget* field, QLayout* box = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(label), group_);
    // The buddy ties the label to its field, so focus given through the label goes to the field.
    l->setBuddy(field);
    grid_->addWidget(l, row_, 0);
    if (box)
      grid_->addLayout(box, row_, 1);
    else
      grid_->addWidget(field, row_, 1);
    ++row_;
  }
  QGridLayout* Grid() const { return grid_; }
  // Reserves a whole row for a layout the caller places itself, typically spanning both columns.
  int NextRow() { return row_++; }

 private:
  QWidget* page_;
  QGroupBox* group_;
  QGridLayout* grid_;
  int row_ = 0;
};

}  // namespace

// Builds the six pages in the tab order that the callers' page numbers follow, then the buttons.
// "キャンセル" rejects without inserting anything.
TIFormSetting::TIFormSetting(THost& host, int page, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("IFormSetting"));
  setWindowTitle(QString::fromUtf8("フォームツール"));
  if (parent) setFont(parent->font());
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setUsesScrollButtons(false);  // all six captions in view
  PageControl->addTab(BuildInputBox(), QString::fromUtf8("インプットボックス"));
  PageControl->addTab(BuildTextBox(), QString::fromUtf8("テキストボックス"));
  PageControl->addTab(BuildListBox(), QString::fromUtf8("リストボックス"));
  PageControl->addTab(BuildCheck(false), QString::fromUtf8("チェックボックス"));
  PageControl->addTab(BuildCheck(true), QString::fromUtf8("ラジオボタン"));
  PageControl->addTab(BuildButton(), QString::fromUtf8("ボタン"));

  InputButton = new QPushButton(QString::fromUtf8("入力"), this);
  InputButton->setObjectName(QStringLiteral("InputButton"));
  InputButton->setDefault(true);
  CancelButton = new QPushButton(QString::fromUtf8("キャンセル"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(InputButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);
  connect(InputButton, &QPushButton::clicked, this, &TIFormSetting::InputClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // From here on Refresh works. This first call fills every preview from the starting values, with
  // every number field at 20.
  built_ = true;
  Refresh();
  // A page number outside 0 to 5 opens on the input-box page.
  PageControl->setCurrentIndex(page >= 0 && page < PageControl->count() ? page : 0);
  setFixedSize(sizeHint());
  // Fixed to its natural size, then centred over the parent.
  if (parent) move(parent->geometry().center() - rect().center());
  // The page's first field.
  static const char* const kFirst[] = {"IBName", "TBName", "LBName",
                                       "CBName", "RBName", "FBName"};
  // The object names set by the builders find the shown page's first field, which takes focus;
  // kFirst follows the tab order.
  if (auto* first = findChild<QWidget*>(QString::fromLatin1(kFirst[PageControl->currentIndex()])))
    first->setFocus();
}

QWidget* TIFormSetting::BuildInputBox() {
  auto* page = new QWidget;
  TRows r(page);
  IBName = r.Text("名前(name)：", "IBName");
  IBValue = r.Text("初期値(value)：", "IBValue");
  IBSize = r.Spin("文字列の長さ(size)：", "IBSize");
  IBTabindex = r.Text("タブオーダー(tabindex)：", "IBTabindex");
  IBPassword = r.Check("パスワード入力ボックス", "IBPassword");
  QPushButton* edit = nullptr;
  IBStyle = r.Style("IBStyle", &edit);
  IBPutSource = r.Preview("IBPutSource");
  for (QLineEdit* e : {IBName, IBValue, IBTabindex, IBStyle})
    connect(e, &QLineEdit::textChanged, this, &TIFormSetting::Refresh);
  connect(IBSize, &QSpinBox::valueChanged, this, &TIFormSetting::Refresh);
  connect(IBPassword, &QCheckBox::toggled, this, &TIFormSetting::Refresh);
  // Whatever EditStyle returns replaces the style field, so an editor closed without "入力" leaves
  // the field empty.
  connect(edit, &QPushButton::clicked, this, [this] { IBStyle->setText(EditStyle(host_, this)); });
  return page;
}

QWidget* TIFormSetting::BuildTextBox() {
  auto* page = new QWidget;
  TRows r(page);
  TBName = r.Text("名前(name)：", "TBName");
  TBText = new QPlainTextEdit(r.Group());
  TBText->setObjectName(QStringLiteral("TBText"));
  // Tab moves to the next field instead of typing a tab character.
  TBText->setTabChangesFocus(true);
  // Four text lines tall.
  TBText->setFixedHeight(TBText->fontMetrics().lineSpacing() * 4 + 12);
  r.Add("初期テキスト：", TBText);
  TBCols = r.Spin("文字列の長さ(cols)：", "TBCols");
  TBRows = r.Spin("最大行数(rows)：", "TBRows");
  TBTabindex = r.Text("タブオーダー(tabindex)：", "TBTabindex");
  QPushButton* edit = nullptr;
  TBStyle = r.Style("TBStyle", &edit);
  TBPutSource = r.Preview("TBPutSource");
  for (QLineEdit* e : {TBName, TBTabindex, TBStyle})
    connect(e, &QLineEdit::textChanged, this, &TIFormSetting::Refresh);
  for (QSpinBox* s : {TBCols, TBRows})
    connect(s, &QSpinBox::valueChanged, this, &TIFormSetting::Refresh);
  connect(edit, &QPushButton::clicked, this, [this] { TBStyle->setText(EditStyle(host_, this)); });
  return page;
}

QWidget* TIFormSetting::BuildListBox() {
  auto* page = new QWidget;
  TRows r(page);
  LBName = r.Text("名前(name)：", "LBName");
  LBListView = new QTreeWidget(r.Group());
  LBListView->setObjectName(QStringLiteral("LBListView"));
  LBListView->setRootIsDecorated(false);
  LBListView->setHeaderLabels({QString::fromUtf8("選択表示名"), QString::fromUtf8("初期選択"),
                               QString::fromUtf8("値")});
  LBListView->header()->setStretchLastSection(true);
  LBListView->setColumnWidth(0, 160);
  LBListView->setMinimumHeight(130);
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(text), r.Group());
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  LBAdd = button("追加(&A)", "LBAdd");
  LBChange = button("変更(&C)", "LBChange");
  LBDelete = button("削除(&D)", "LBDelete");
  LBUp = button("↑", "LBUp");
  LBDown = button("↓", "LBDown");
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {LBAdd, LBChange, LBDelete, LBUp, LBDown}) side->addWidget(b);
  side->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(LBListView, 1);
  listRow->addLayout(side);
  // The list and its side buttons take a whole row across both columns.
  const int row = r.NextRow();
  r.Grid()->addLayout(listRow, row, 0, 1, 2);
  LBSize = r.Spin("高さ(size)：", "LBSize");
  LBTabindex = r.Text("タブオーダー(tabindex)：", "LBTabindex");
  LBMultiple = r.Check("複数選択を許可する", "LBMultiple");

  connect(LBAdd, &QPushButton::clicked, this, &TIFormSetting::AddClick);
  connect(LBChange, &QPushButton::clicked, this, &TIFormSetting::ChangeClick);
  connect(LBDelete, &QPushButton::clicked, this, &TIFormSetting::DeleteClick);
  connect(LBUp, &QPushButton::clicked, this, &TIFormSetting::UpClick);
  connect(LBDown, &QPushButton::clicked, this, &TIFormSetting::DownClick);
  // Keeps options_ in step with the tree's selection. A row's position in the tree is its index in
  // options_, because ShowOptions builds the tree in the same order.
  connect(LBListView, &QTreeWidget::currentItemChanged, this,
          [this] { options_.SetCurrent(LBListView->indexOfTopLevelItem(LBListView->currentItem())); });
  // A double click edits the row, as "変更(&C)" does.
  connect(LBListView, &QTreeWidget::itemDoubleClicked, this, &TIFormSetting::ChangeClick);
  return page;
}

QWidget* TIFormSetting::BuildCheck(bool radio) {
  auto* page = new QWidget;
  TRows r(page);
  const char* p = radio ? "RB" : "CB";
  // Object names carry a "CB" or "RB" prefix, so the constructor's findChild tells the two pages
  // apart. Each temporary name lasts until the end of its statement, long enough for the field to
  // copy it.
  auto name = [p](const char* rest) { return (std::string(p) + rest); };
  QLineEdit* n = r.Text("名前(name)：", name("Name").c_str());
  QLineEdit* v = r.Text("値(value)：", name("Value").c_str());
  QLineEdit* t = r.Text("タブオーダー(tabindex)：", name("Tabindex").c_str());
  QCheckBox* c = r.Check("初期状態でチェックを入れる", name("Checked").c_str());
  // The conditional targets below store each field in either the check-box members or the radio
  // members.
  QLineEdit* s = r.Preview(name("PutSource").c_str());
  (radio ? RBName : CBName) = n;
  (radio ? RBValue : CBValue) = v;
  (radio ? RBTabindex : CBTabindex) = t;
  (radio ? RBChecked : CBChecked) = c;
  (radio ? RBPutSource : CBPutSource) = s;
  for (QLineEdit* e : {n, v, t}) connect(e, &QLineEdit::textChanged, this, &TIFormSetting::Refresh);
  connect(c, &QCheckBox::toggled, this, &TIFormSetting::Refresh);
  return page;
}

QWidget* TIFormSetting::BuildButton() {
  auto* page = new QWidget;
  TRows r(page);
  FBName = r.Text("名前(name)：", "FBName");
  FBValue = r.Text("値(value)：", "FBValue");
  FBTabindex = r.Text("タブオーダー(tabindex)：", "FBTabindex");
  auto* kinds = new QGroupBox(QString::fromUtf8("ボタンの種類"), r.Group());
  kinds->setObjectName(QStringLiteral("FBRadioGroup"));
  auto* kindRow = new QHBoxLayout(kinds);
  FBRadioGroup = new QButtonGroup(this);
  int id = 0;
  // Ids 0, 1 and 2 follow TButtonKind's order, so Refresh can cast checkedId straight to a kind.
  for (const char* text : {"標準", "送信", "リセット"}) {
    auto* b = new QRadioButton(QString::fromUtf8(text), kinds);
    b->setObjectName(QStringLiteral("FBKind%1").arg(id));
    FBRadioGroup->addButton(b, id++);
    kindRow->addWidget(b);
  }
  // The plain button is the starting kind.
  FBRadioGroup->button(0)->setChecked(true);
  r.Grid()->addWidget(kinds, r.NextRow(), 0, 1, 2);
  FBPutSource = r.Preview("FBPutSource");
  for (QLineEdit* e : {FBName, FBValue, FBTabindex})
    connect(e, &QLineEdit::textChanged, this, &TIFormSetting::Refresh);
  // idToggled fires for the button switched off as well as the one switched on, so one change
  // refreshes twice with the same result.
  connect(FBRadioGroup, &QButtonGroup::idToggled, this, &TIFormSetting::Refresh);
  return page;
}

// Every preview is rebuilt on any change, whichever page it came from. The list box has no
// preview; its markup is built only in Markup.
void TIFormSetting::Refresh() {
  // Building the pages connects as it goes; the previews wait for all.
  if (!built_) return;
  IBPutSource->setText(enc::DecodeSjis(assist::BuildInputBox(
      {S(IBName), S(IBValue), S(IBTabindex), S(IBStyle), IBSize->value(),
       IBPassword->isChecked()})));
  TBPutSource->setText(enc::DecodeSjis(assist::BuildTextBoxStart(
      {S(TBName), S(TBTabindex), S(TBStyle), TBCols->value(), TBRows->value()})));
  CBPutSource->setText(enc::DecodeSjis(assist::BuildCheckBox(
      {S(CBName), S(CBValue), S(CBTabindex), CBChecked->isChecked()}, false)));
  RBPutSource->setText(enc::DecodeSjis(assist::BuildCheckBox(
      {S(RBName), S(RBValue), S(RBTabindex), RBChecked->isChecked()}, true)));
  FBPutSource->setText(enc::DecodeSjis(assist::BuildButton(
      {S(FBName), S(FBValue), S(FBTabindex), assist::TButtonKind(FBRadioGroup->checkedId())})));
}

// Returns the current tab's markup as Shift_JIS bytes. For most pages it is the preview text
// encoded back, so what was shown is what gets inserted.
std::string TIFormSetting::Markup() const {
  switch (PageControl->currentIndex()) {
    // The preview's start tag, CR LF, the initial text and the end tag, the same layout as
    // assist::BuildTextBox.
    case TextBox:
      return enc::EncodeSjis(TBPutSource->text()) + "\r\n" +
             enc::EncodeSjis(TBText->toPlainText()) +  // line breaks become CR LF
             "</textarea>";
    // With no preview on this page, the list is built from the current fields and the rows in
    // options_.
    case ListBox: {
      assist::TListBoxFields f{S(LBName), S(LBTabindex), LBSize->value(), LBMultiple->isChecked(),
                               options_.Rows()};
      return assist::BuildListBox(f);
    }
    case CheckBox: return enc::EncodeSjis(CBPutSource->text());
    case RadioButton: return enc::EncodeSjis(RBPutSource->text());
    case Button: return enc::EncodeSjis(FBPutSource->text());
    // The input-box page.
    default: return enc::EncodeSjis(IBPutSource->text());
  }
}

// Pastes at the caret of the active editor, then closes the dialog as Accepted.
void TIFormSetting::InputClick() {
  ::TagPickupedPaste(host_.ActiveEditor(), Markup());
  accept();
}

// Rebuilds the tree from options_: column 0 holds the text, column 1 "Yes" or "-", and column 2
// the value when one was given.
void TIFormSetting::ShowOptions() {
  // Without the blocker, clear() would report a null current item, and the slot would set options_
  // to no selection before the redraw.
  const QSignalBlocker block(LBListView);
  LBListView->clear();
  for (const assist::TOptionRow& row : options_.Rows()) {
    auto* item = new QTreeWidgetItem(LBListView);
    item->setText(0, enc::DecodeSjis(row.Text));
    item->setText(1, row.Selected ? QStringLiteral("Yes") : QStringLiteral("-"));
    if (row.Value) item->setText(2, enc::DecodeSjis(*row.Value));
  }
  // Restores the highlight from options_; for example, after MoveUp from row 2 the highlighted row
  // is 1.
  if (options_.Current() >= 0)
    LBListView->setCurrentItem(LBListView->topLevelItem(options_.Current()));
  else
    LBListView->setCurrentItem(nullptr);
}

// Opens the item dialog on `row` with the row's present fields, as edit or add depending on
// whether the row was ever confirmed.
void TIFormSetting::EditRow(int row) {
  const std::unique_ptr<TLBItemAdd> dialog(
      new TLBItemAdd(options_.Rows()[size_t(row)], options_.IsEditing(row), this));
  // Accepted stores the fields and confirms the row. Otherwise a new row is dropped: if Add made
  // row 3, cancelling takes it out again and no row stays selected.
  if (host_.Prompt().Exec(dialog.get()) == QDialog::Accepted)
    options_.Confirm(row, dialog->Text(), dialog->Selected(), dialog->Value());
  else
    options_.Cancel(row);
  ShowOptions();
}

void TIFormSetting::AddClick() {
  const int row = options_.Add();
  // The empty row is shown selected before its dialog opens over the list.
  ShowOptions();
  EditRow(row);
}

void TIFormSetting::ChangeClick() {
  // With nothing selected, the button does nothing.
  if (options_.Current() >= 0) EditRow(options_.Current());
}

void TIFormSetting::DeleteClick() {
  // The redraw clears the highlight, since Delete leaves no row selected.
  options_.Delete();
  ShowOptions();
}

void TIFormSetting::UpClick() {
  // At either end nothing moves, but the list is redrawn either way.
  options_.MoveUp();
  ShowOptions();
  // Focus returns to the list so the moved row stays highlighted for the next press.
  LBListView->setFocus();
}

void TIFormSetting::DownClick() {
  options_.MoveDown();
  ShowOptions();
  LBListView->setFocus();
}

// Opens the form tool modally on the page named by the command. With no document open it returns
// without showing anything.
void InsertFormObj(THost& host, const QString& commandName) {
  if (!host.ActiveEditor()) return;
  static const char* const kPages[] = {"Insert_InputBox",    "Insert_TextBox",
                                       "Insert_ListBox",     "Insert_CheckBox",
                                       "Insert_RadioButton", "Insert_Button"};
  int page = 0;
  // An unknown command name leaves page 0, the input box.
  for (int i = 0; i < 6; ++i)
    if (commandName == QLatin1String(kPages[i])) page = i;
  // The dialog is deleted when this function returns, however it was closed.
  const std::unique_ptr<TIFormSetting> dialog(new TIFormSetting(host, page, host.Window()));
  host.Prompt().Exec(dialog.get());
}
