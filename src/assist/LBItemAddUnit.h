#pragma once
// TLBItemAdd, "アイテムの追加": adds or changes one option row of the
// list-box page. It only gathers the fields; the page applies them to its
// option list on "追加" / "変更" and takes a new row out again otherwise.
#include <QDialog>
#include <optional>
#include <string>

#include "assist/FormTags.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TLBItemAdd : public QDialog {
  Q_OBJECT
 public:
  // `row` as it stands; `editing` for a row confirmed before ("変更").
  TLBItemAdd(const assist::TOptionRow& row, bool editing, QWidget* parent);

  std::string Text() const;
  bool Selected() const;
  std::optional<std::string> Value() const;

 private:
  QLineEdit* Edit1;
  QCheckBox* CheckBox1;
  QLineEdit* Edit2;
  QCheckBox* CheckBox2;
  QPushButton* Button1;
  QPushButton* Button2;
};
