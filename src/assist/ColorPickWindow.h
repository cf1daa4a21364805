#pragma once
// What the three colour pickers share: the grid of colour cells and the
// window around it with its code (and name) fields and "入力"/"閉じる".
//
// A picker works in one of two modes:
// - insert mode: a tool window of its own, opened by the "カラーピッカー"
//   commands, several at once; "入力" types the chosen text into the
//   current document and the window stays; "閉じる" destroys it;
// - pick mode: the one window of its kind kept for the run, shown modally
//   by PickColor (ColorPickTool.h) for another dialog; "入力" confirms the
//   text and closes, anything else closes with an empty result.
#include <QDialog>
#include <QString>
#include <QWidget>

#include "assist/ColorTable.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class THost;

// A grid of 15 x 15 pixel colour cells without headers or scroll bars; the
// selected cell is framed. Mouse and arrow keys select.
class TColorGrid : public QWidget {
  Q_OBJECT
 public:
  TColorGrid(assist::TPickerKind kind, QWidget* parent);

  int Column() const { return column_; }
  int Row() const { return row_; }
  void SelectCell(int column, int row);  // clamped to the grid
  assist::TColorCell Cell() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void CellSelected(int column, int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect CellRect(int column, int row) const;
  assist::TPickerKind kind_;
  assist::TGridSize size_;
  int column_ = 0;
  int row_ = 0;
};

enum class TPickMode { Insert, Pick };

class TColorPickerBase : public QDialog {
  Q_OBJECT
 public:
  TPickMode Mode() const { return mode_; }
  assist::TPickerKind Kind() const { return kind_; }

  // The text "入力" gives: the code, or the name when its choice is on.
  QString ChosenText() const;
  // Pick mode: what the last showing confirmed; empty unless "入力".
  QString Result() const { return result_; }
  void ClearResult() { result_.clear(); }

  void SelectCell(int column, int row) { ColorGrid->SelectCell(column, row); }

  // "入力" and "閉じる".
  void Button1Click();
  void Button2Click();

 protected:
  // `withName`: the name field and the two choices beside the fields.
  TColorPickerBase(THost& host, assist::TPickerKind kind, TPickMode mode, const char* caption,
                   bool withName, QWidget* parent);
  // Selects the top-left cell, so that the fields are filled from the
  // start; the last step of a picker's constructor.
  void Start();
  // A cell became the selected one.
  virtual void CellSelected(const assist::TColorCell& cell);
  void showEvent(QShowEvent* event) override;

  THost& host_;
  TColorGrid* ColorGrid;
  QLineEdit* Edit1;                      // "色コード"
  QLineEdit* Edit2 = nullptr;            // "色名"
  QRadioButton* RadioButton1 = nullptr;  // beside the code
  QRadioButton* RadioButton2 = nullptr;  // beside the name
  QPushButton* Button1;                  // "入力"
  QPushButton* Button2;                  // "閉じる"

 private:
  void InsertIntoDocument(const QString& text);
  assist::TPickerKind kind_;
  TPickMode mode_;
  QString result_;
};
