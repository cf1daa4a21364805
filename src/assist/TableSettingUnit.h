#pragma once
// TTableSetting, "テーブルの設定": an empty table with its attributes, colours,
// background image, style and an alignment wrapper, inserted at the caret.
// Created per use, modal.
#include <QDialog>
#include <string>

#include "assist/TableMarkup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class THost;

class TTableSetting : public QDialog {
  Q_OBJECT
 public:
  TTableSetting(THost& host, QWidget* parent);

  assist::TTableSettingFields Fields() const;
  std::string Markup() const;
  // "入力", "・・・" (background image), "編集(&E)" (style).
  void Button1Click();
  void Button3Click();
  void Button4Click();

 private:
  THost& host_;
  QSpinBox* SpinEdit2;   // width
  QSpinBox* SpinEdit3;   // height
  QSpinBox* SpinEdit4;   // cellpadding
  QSpinBox* SpinEdit5;   // cellspacing
  QComboBox* ComboBox1;  // div align
  QSpinBox* SpinEdit1;   // border
  QLineEdit* Edit5;      // summary
  QSpinBox* SpinEdit6;   // "縦：" cells in each row
  QSpinBox* SpinEdit7;   // "×　横：" rows
  QLineEdit* Edit7;      // style
  QPushButton* Button4;  // "編集(&E)"
  QLineEdit* Edit1;      // bgcolor
  QLineEdit* Edit3;      // background
  QPushButton* Button3;  // "・・・"
  QLineEdit* Edit2;      // bordercolorlight
  QLineEdit* Edit4;      // bordercolordark
  QLineEdit* Edit6;      // bordercolor
  QCheckBox* CheckBox1;  // "先頭行をTHにする"
  QPushButton* Button1;
  QPushButton* Button2;
};

// The command Insert_Table.
void Insert_TableExecute(THost& host);
