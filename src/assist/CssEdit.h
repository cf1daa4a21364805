#pragma once
// TCssEditor, "CssEditor": composes a style attribute's value from up to
// thirty properties on six pages. Always starts empty; reached only through
// EditStyle (CssEditCtrl.h), modally, one fresh editor per call.
#include <QDialog>
#include <QString>
#include <string>

#include "assist/CssStyle.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class THost;

class TCssEditor : public QDialog {
  Q_OBJECT
 public:
  TCssEditor(THost& host, QWidget* parent);

  // The fields as the style builder takes them, and the text they make.
  assist::TCssFields Fields() const;
  std::string Style() const;
  // What "入力" produced; empty after any other way of closing.
  QString Result() const { return result_; }

  // "入力", and "・・・" beside the background image.
  void Button1Click();
  void Button3Click();

 private:
  THost& host_;
  QString result_;
  QTabWidget* PageControl1;
  // "フォント"
  QComboBox* ComboBox1;        // font-style
  QComboBox* ComboBox2;        // font-weight
  QRadioButton* RadioButton1;  // keyword size
  QComboBox* ComboBox3;
  QRadioButton* RadioButton2;  // number and unit
  QSpinBox* SpinEdit1;
  QComboBox* ComboBox4;
  QSpinBox* SpinEdit2;  // line-height
  QComboBox* ComboBox5;
  QComboBox* ComboBox6;  // font-family
  QLineEdit* Edit1;      // color
  // "テキスト"
  QSpinBox* SpinEdit3;  // text-indent
  QComboBox* ComboBox7;
  QComboBox* ComboBox8;   // text-align
  QComboBox* ComboBox21;  // vertical-align
  QSpinBox* SpinEdit4;    // letter-spacing
  QComboBox* ComboBox10;
  QComboBox* ComboBox9;  // text-decoration
  // "背景"
  QLineEdit* Edit2;  // background-color
  QLineEdit* Edit3;  // background-image
  QPushButton* Button3;
  QComboBox* ComboBox11;  // background-repeat
  QComboBox* ComboBox12;  // background-attachment
  // "ビジュアル"
  QComboBox* ComboBox13;  // display
  QComboBox* ComboBox14;  // position
  QComboBox* ComboBox19;  // float
  QComboBox* ComboBox20;  // clear
  QComboBox* ComboBox22;  // visibility
  // "位置と大きさ"
  QSpinBox* SpinEdit5;  // left
  QComboBox* ComboBox15;
  QSpinBox* SpinEdit7;  // top
  QComboBox* ComboBox17;
  QSpinBox* SpinEdit6;  // bottom
  QComboBox* ComboBox16;
  QSpinBox* SpinEdit8;  // right
  QComboBox* ComboBox18;
  QSpinBox* SpinEdit9;   // z-index
  QSpinBox* SpinEdit10;  // width
  QComboBox* ComboBox23;
  QSpinBox* SpinEdit11;  // height
  QComboBox* ComboBox24;
  // "枠"
  QComboBox* ComboBox25;  // border-style
  QLineEdit* Edit4;       // border-color
  QSpinBox* SpinEdit12;   // border-width
  QComboBox* ComboBox26;
  QPushButton* Button1;  // "入力"
  QPushButton* Button2;  // "キャンセル"
};
