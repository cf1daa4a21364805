/*
 * Builds the dialog that collects one option row: the constructor creates and lays out the fields
 * and, when editing, fills them from `row`, decoding its Shift_JIS texts. The caller reads Text,
 * Value and Selected after the dialog closes, and each re-encodes a field to Shift_JIS. Edit2 is
 * enabled only while CheckBox1 is checked, and Value reports no value at all unless that box is
 * checked.
 */
#include "assist/LBItemAddUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "encoding/SjisCodec.h"

TLBItemAdd::TLBItemAdd(const assist::TOptionRow& row, bool editing, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("LBItemAdd"));
  setWindowTitle(QString::fromUtf8("アイテムの追加"));
  if (parent) setFont(parent->font());
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(220);
  CheckBox1 = new QCheckBox(QString::fromUtf8("値を指定"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setEnabled(false);
  CheckBox2 = new QCheckBox(QString::fromUtf8("選択されている状態にする"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  Button1 = new QPushButton(QString::fromUtf8(editing ? "変更" : "追加"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);

  auto* grid = new QGridLayout;
  auto* label = new QLabel(QString::fromUtf8("選択表示名："), this);
  label->setBuddy(Edit1);
  grid->addWidget(label, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(CheckBox1, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(CheckBox2, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setTabOrder(Edit1, CheckBox1);
  setTabOrder(CheckBox1, Edit2);
  setTabOrder(Edit2, CheckBox2);
  setTabOrder(CheckBox2, Button1);
  setTabOrder(Button1, Button2);

  // This is connected before the fill below, so that checking the box for an editing row enables
  // Edit2 through this signal.
  connect(CheckBox1, &QCheckBox::toggled, Edit2, &QWidget::setEnabled);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  if (editing) {
    Edit1->setText(enc::DecodeSjis(row.Text));
    // A row without a value leaves the box unchecked and Edit2 disabled, so Value() gives nullopt
    // again unless the user checks it.
    if (row.Value) {
      CheckBox1->setChecked(true);
      Edit2->setText(enc::DecodeSjis(*row.Value));
    }
    CheckBox2->setChecked(row.Selected);
  }
  // The size is fixed only after the fields hold their texts, so the hint covers the final
  // content.
  setFixedSize(sizeHint());
  // rect().center() is in the dialog's own coordinates, so subtracting it places the dialog's
  // centre on the parent's centre.
  if (parent) move(parent->geometry().center() - rect().center());
  Edit1->setFocus();
}

std::string TLBItemAdd::Text() const {
  return enc::EncodeSjis(Edit1->text());
}

bool TLBItemAdd::Selected() const {
  return CheckBox2->isChecked();
}

std::optional<std::string> TLBItemAdd::Value() const {
  // Text left in a disabled Edit2 is dropped; a checked box with an empty field gives an empty
  // string, which is not the same as no value.
  if (!CheckBox1->isChecked()) return std::nullopt;
  return enc::EncodeSjis(Edit2->text());
}
