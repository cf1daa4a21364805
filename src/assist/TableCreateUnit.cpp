/*
 * Builds the quick-table dialog and inserts its table. Fields() reads the four controls, Markup()
 * turns them into the table through BuildTableCreate, and the "入力" button pastes that markup into
 * the active editor before accepting. Insert_Table_eExecute does nothing without an active editor;
 * otherwise it creates a fresh dialog for each use and runs it modally through the host's prompt.
 */
#include "assist/TableCreateUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "assist/AssistUi.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

TTableCreate::TTableCreate(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("TableCreate"));
  setWindowTitle(QString::fromUtf8("テーブルの簡易作成"));
  if (parent) setFont(parent->font());

  SpinEdit1 = NumberField(this, "SpinEdit1");
  SpinEdit2 = NumberField(this, "SpinEdit2", 1, 0, assist::kMaxTableCells);
  SpinEdit3 = NumberField(this, "SpinEdit3", 1, 0, assist::kMaxTableRows);
  CheckBox1 = new QCheckBox(QStringLiteral("TH"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setToolTip(QString::fromUtf8("先頭行を見出しセル<th>にする"));
  Button1 = new QPushButton(QString::fromUtf8("入力"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));

  // Each label is made its control's buddy, so the label's mnemonic moves focus to that control.
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setBuddy(buddy);
    return l;
  };
  auto* grid = new QGridLayout;
  grid->addWidget(label("枠の太さ(border)：", SpinEdit1), 0, 0, Qt::AlignRight);
  grid->addWidget(SpinEdit1, 0, 1, Qt::AlignLeft);
  grid->addWidget(label("縦：", SpinEdit2), 1, 0, Qt::AlignRight);
  auto* counts = new QHBoxLayout;
  counts->addWidget(SpinEdit2);
  counts->addWidget(label("×　横：", SpinEdit3));
  counts->addWidget(SpinEdit3);
  counts->addSpacing(12);
  counts->addWidget(CheckBox1);
  grid->addLayout(counts, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // The dialog takes the layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(SpinEdit1, SpinEdit2);
  setTabOrder(SpinEdit2, SpinEdit3);
  setTabOrder(SpinEdit3, CheckBox1);
  setTabOrder(CheckBox1, Button1);
  setTabOrder(Button1, Button2);

  connect(Button1, &QPushButton::clicked, this, &TTableCreate::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  CentreOnFirstShow(this, host_.Window());
  SpinEdit1->setFocus();
}

assist::TTableCreateFields TTableCreate::Fields() const {
  // The labels read "縦" for Cells and "横" for Rows; the field names follow TTableCreateFields, not
  // the labels.
  return {.Header = CheckBox1->isChecked(),
          .Border = SpinEdit1->value(),
          .Cells = SpinEdit2->value(),
          .Rows = SpinEdit3->value()};
}

std::string TTableCreate::Markup() const {
  return assist::BuildTableCreate(Fields());
}

void TTableCreate::Button1Click() {
  ::TagPickupedPaste(host_.ActiveEditor(), Markup());
  accept();
}

void Insert_Table_eExecute(THost& host) {
  // Without an active editor there is nowhere to insert, so no dialog is shown.
  if (!host.ActiveEditor()) return;
  // The unique_ptr deletes the dialog after Exec returns, however it was closed, so it does not
  // stay behind as a child of the window.
  const std::unique_ptr<TTableCreate> dialog(new TTableCreate(host, host.Window()));
  host.Prompt().Exec(dialog.get());
}
