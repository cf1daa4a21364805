#pragma once
// TCreateForm, "入力フォームの作成": the empty form element (the command
// Insert_Form). Created per use, shown modally, destroyed afterwards.
#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class THost;

class TCreateForm : public QDialog {
  Q_OBJECT
 public:
  TCreateForm(THost& host, QWidget* parent);

  std::string Markup() const;
  // "入力": insert and close.
  void Button1Click();

 private:
  THost& host_;
  QLineEdit* Action;
  QLineEdit* method;
  QComboBox* enctype;
  QLineEdit* name;
  QPushButton* Button1;
  QPushButton* Button2;
};

void Insert_FormExecute(THost& host);
