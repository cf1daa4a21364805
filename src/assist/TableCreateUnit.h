#pragma once
// TTableCreate, "テーブルの簡易作成": border, cells per row, rows and a header
// row, inserted at the caret as an empty table. Created per use, modal.
#include <QDialog>
#include <string>

#include "assist/TableMarkup.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class THost;

class TTableCreate : public QDialog {
  Q_OBJECT
 public:
  TTableCreate(THost& host, QWidget* parent);

  assist::TTableCreateFields Fields() const;
  std::string Markup() const;
  // "入力": insert and close.
  void Button1Click();

 private:
  THost& host_;
  QCheckBox* CheckBox1;  // "TH"
  QSpinBox* SpinEdit1;   // border
  QSpinBox* SpinEdit2;   // "縦：" cells in each row
  QSpinBox* SpinEdit3;   // "×　横：" rows
  QPushButton* Button1;
  QPushButton* Button2;
};

// The command Insert_Table_e.
void Insert_Table_eExecute(THost& host);
