/*
 * Builds and runs the modal table-settings dialog. The constructor lays out the count, appearance,
 * alignment, summary, style and colour fields, sets their tab order and wires the buttons. Fields
 * reads every widget into a TTableSettingFields, converting texts to Shift_JIS, and Markup hands
 * that to BuildTableSetting. The insert button pastes that markup into the host's active editor
 * and accepts. Insert_TableExecute creates a fresh dialog for each command and deletes it once the
 * prompt returns.
 */
#include "assist/TableSettingUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "assist/AssistUi.h"
#include "assist/ColorPickTool.h"
#include "assist/CssEditCtrl.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

// The label is parented to the given widget, so Qt deletes it with the dialog; setBuddy links it
// to the field it captions.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}

QLineEdit* TextField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMinimumWidth(120);
  return e;
}

// The trailing stretch keeps the widgets packed to the left; the returned layout has no parent
// until the caller adds it.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* l = new QHBoxLayout;
  for (QWidget* w : widgets) l->addWidget(w);
  l->addStretch();
  return l;
}

// Converts a field's text with enc::EncodeSjis, giving the Shift_JIS bytes the markup builders
// take.
std::string Sjis(const QLineEdit* e) {
  return enc::EncodeSjis(e->text());
}

}  // namespace

TTableSetting::TTableSetting(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("TableSetting"));
  setWindowTitle(QString::fromUtf8("テーブルの設定"));
  // Takes the parent's font only when there is a parent, so a parentless dialog keeps the default
  // font.
  if (parent) setFont(parent->font());

  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  auto* general = new QWidget(pages);
  pages->addTab(general, QString::fromUtf8("全般"));

  // The table's shape and its own attributes (left).
  SpinEdit6 = NumberField(general, "SpinEdit6", 1, 0, assist::kMaxTableCells);
  // The count fields are given the same kMaxTable bounds that TableRows clamps to.
  SpinEdit7 = NumberField(general, "SpinEdit7", 1, 0, assist::kMaxTableRows);
  SpinEdit1 = NumberField(general, "SpinEdit1");
  auto* look = new QGroupBox(QString::fromUtf8("外観"), general);
  SpinEdit2 = NumberField(look, "SpinEdit2");
  SpinEdit3 = NumberField(look, "SpinEdit3");
  SpinEdit4 = NumberField(look, "SpinEdit4");
  SpinEdit5 = NumberField(look, "SpinEdit5");
  {
    auto* f = new QFormLayout(look);
    f->addRow(Label(look, "幅(width)：", SpinEdit2), SpinEdit2);
    f->addRow(Label(look, "高さ(height)：", SpinEdit3), SpinEdit3);
    f->addRow(Label(look, "セル内の余白(cellpadding)：", SpinEdit4), SpinEdit4);
    f->addRow(Label(look, "セル間の余白(cellspacing)：", SpinEdit5), SpinEdit5);
  }
  ComboBox1 = new QComboBox(general);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // The empty first item yields an empty Align, which makes BuildTableSetting skip the div
  // wrapper; each other item becomes the align value.
  ComboBox1->addItem(QString());  // no wrapper
  for (const char* a : {"left", "center", "right", "justify"})
    ComboBox1->addItem(QString::fromLatin1(a));
  Edit5 = TextField(general, "Edit5");
  Edit7 = TextField(general, "Edit7");
  Button4 = new QPushButton(QString::fromUtf8("編集(&E)"), general);
  Button4->setObjectName(QStringLiteral("Button4"));
  // With auto-default off, focusing this button does not take Enter away from Button1, the
  // dialog's default.
  Button4->setAutoDefault(false);

  auto* left = new QFormLayout;
  left->addRow(Label(general, "縦：", SpinEdit6),
               Row({SpinEdit6, Label(general, "×　横：", SpinEdit7), SpinEdit7}));
  left->addRow(Label(general, "枠の太さ(border)：", SpinEdit1), SpinEdit1);
  left->addRow(look);
  left->addRow(Label(general, "テーブルの配置(div align)：", ComboBox1), ComboBox1);
  left->addRow(Label(general, "要約(summary)：", Edit5), Edit5);
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(Edit7, 1);
  styleRow->addWidget(Button4);
  left->addRow(Label(general, "スタイル(style)：", Edit7), styleRow);

  // Colours and the background (right).
  auto* colours = new QGroupBox(QString::fromUtf8("色設定"), general);
  Edit1 = TextField(colours, "Edit1");
  Edit3 = TextField(colours, "Edit3");
  Button3 = new QPushButton(QString::fromUtf8("・・・"), colours);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setToolTip(QString::fromUtf8("画像ファイルを選ぶ"));
  Button3->setAutoDefault(false);
  Edit2 = TextField(colours, "Edit2");
  Edit4 = TextField(colours, "Edit4");
  Edit6 = TextField(colours, "Edit6");
  {
    auto* f = new QFormLayout(colours);
    // Each colour field gets a row holding its text box and a ColorToolBar built for that box.
    auto withTools = [this, &host, colours](QLineEdit* e) {
      return Row({e, ColorToolBar(host, e, colours)});
    };
    f->addRow(Label(colours, "背景色：", Edit1), withTools(Edit1));
    f->addRow(Label(colours, "背景画像：", Edit3), Row({Edit3, Button3}));
    f->addRow(Label(colours, "枠線の明るい部分：", Edit2), withTools(Edit2));
    f->addRow(Label(colours, "枠線の暗い部分：", Edit4), withTools(Edit4));
    f->addRow(Label(colours, "枠線の色：", Edit6), withTools(Edit6));
  }
  auto* columns = new QHBoxLayout(general);
  columns->addLayout(left);
  columns->addWidget(colours, 0, Qt::AlignTop);

  CheckBox1 = new QCheckBox(QString::fromUtf8("先頭行をTHにする"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Button1 = new QPushButton(QString::fromUtf8("入力"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CheckBox1);
  bottom->addStretch();
  bottom->addWidget(Button1);
  bottom->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(bottom);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab order follows the screen: the left column top to bottom, then the colour box, then the
  // bottom row. Each setTabOrder call links one neighbouring pair.
  QWidget* chain[] = {SpinEdit6, SpinEdit7, SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5,
                      ComboBox1, Edit5,     Edit7,     Button4,   Edit1,     Edit3,     Button3,
                      Edit2,     Edit4,     Edit6,     CheckBox1, Button1,   Button2};
  for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

  connect(Button1, &QPushButton::clicked, this, &TTableSetting::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TTableSetting::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TTableSetting::Button4Click);
  CentreOnFirstShow(this, host_.Window());
  SpinEdit6->setFocus();
}

// Reads the widgets as they stand, with no checks of its own. Numbers come straight from the spin
// boxes, and every text passes through Shift_JIS conversion.
assist::TTableSettingFields TTableSetting::Fields() const {
  assist::TTableSettingFields f;
  f.Width = SpinEdit2->value();
  f.Height = SpinEdit3->value();
  f.CellPadding = SpinEdit4->value();
  f.CellSpacing = SpinEdit5->value();
  f.Align = enc::EncodeSjis(ComboBox1->currentText());
  f.Border = SpinEdit1->value();
  f.Summary = Sjis(Edit5);
  f.Cells = SpinEdit6->value();
  f.Rows = SpinEdit7->value();
  f.Style = Sjis(Edit7);
  f.BgColor = Sjis(Edit1);
  f.Background = Sjis(Edit3);
  f.BorderColorLight = Sjis(Edit2);
  f.BorderColorDark = Sjis(Edit4);
  f.BorderColor = Sjis(Edit6);
  f.Header = CheckBox1->isChecked();
  return f;
}

std::string TTableSetting::Markup() const {
  return assist::BuildTableSetting(Fields());
}

// Pastes before accept, so the markup reaches the editor while the dialog is still open.
void TTableSetting::Button1Click() {
  ::TagPickupedPaste(host_.ActiveEditor(), Markup());
  accept();
}

void TTableSetting::Button3Click() {
  // An empty optional, such as a cancelled choice, leaves the background field as it was.
  if (const std::optional<QString> path = ChooseImageRelativePath(host_, this))
    Edit3->setText(*path);
}

void TTableSetting::Button4Click() {
  // A cancelled editor empties the field.
  Edit7->setText(EditStyle(host_, this));
}

void Insert_TableExecute(THost& host) {
  // Without an active editor there is nowhere to paste, so no dialog is made.
  if (!host.ActiveEditor()) return;
  // The unique_ptr deletes the dialog when Exec returns, so each command starts from newly built
  // fields.
  const std::unique_ptr<TTableSetting> dialog(new TTableSetting(host, host.Window()));
  host.Prompt().Exec(dialog.get());
}
