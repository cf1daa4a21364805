#pragma once
// TIFormSetting, "フォームツール": one page per form control (input box,
// text box, list box, check box, radio button, button), each with its
// fields, a preview of the markup it makes ("貼付ソース："; the list box has
// none) and "入力", which inserts that page's markup and closes. Created
// per use, shown modally, destroyed afterwards (InsertFormObj).
#include <QDialog>
#include <string>

#include "assist/FormTags.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class THost;

class TIFormSetting : public QDialog {
  Q_OBJECT
 public:
  enum TPage { InputBox, TextBox, ListBox, CheckBox, RadioButton, Button };

  TIFormSetting(THost& host, int page, QWidget* parent);

  // The markup "入力" inserts for the page shown.
  std::string Markup() const;
  // "入力": insert and close.
  void InputClick();

  // The list-box page's buttons.
  void AddClick();
  void ChangeClick();
  void DeleteClick();
  void UpClick();
  void DownClick();
  const assist::TOptionList& Options() const { return options_; }

 private:
  QWidget* BuildInputBox();
  QWidget* BuildTextBox();
  QWidget* BuildListBox();
  QWidget* BuildCheck(bool radio);
  QWidget* BuildButton();
  // The page's preview, after every change of its fields.
  void Refresh();
  // The item dialog on `row`; the option list takes its answer.
  void EditRow(int row);
  void ShowOptions();

  THost& host_;
  bool built_ = false;
  QTabWidget* PageControl;
  QPushButton* InputButton;
  QPushButton* CancelButton;

  QLineEdit *IBName, *IBValue, *IBTabindex, *IBStyle, *IBPutSource;
  QSpinBox* IBSize;
  QCheckBox* IBPassword;

  QLineEdit *TBName, *TBTabindex, *TBStyle, *TBPutSource;
  QPlainTextEdit* TBText;
  QSpinBox *TBCols, *TBRows;

  QLineEdit *LBName, *LBTabindex;
  QTreeWidget* LBListView;
  QSpinBox* LBSize;
  QCheckBox* LBMultiple;
  QPushButton *LBAdd, *LBChange, *LBDelete, *LBUp, *LBDown;
  assist::TOptionList options_;

  QLineEdit *CBName, *CBValue, *CBTabindex, *CBPutSource;
  QCheckBox* CBChecked;
  QLineEdit *RBName, *RBValue, *RBTabindex, *RBPutSource;
  QCheckBox* RBChecked;

  QLineEdit *FBName, *FBValue, *FBTabindex, *FBPutSource;
  QButtonGroup* FBRadioGroup;
};

// The six control commands' shared handler: the command's name picks the
// page (Insert_InputBox, Insert_TextBox, Insert_ListBox, Insert_CheckBox,
// Insert_RadioButton, Insert_Button: 0-5; anything else 0).
void InsertFormObj(THost& host, const QString& commandName);
