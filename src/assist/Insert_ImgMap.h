#pragma once
// TImgMapSetting, "イメージマップの設定": draw rectangles and circles over a
// picture, give each a link, target, alternative text and title, and
// insert the map with the image tag that uses it (the command
// Insert_ImgMap). Created per use, shown modally, destroyed afterwards.
// The areas, their slots and the markup live in assist::TImgMap; the
// window draws them and fills the fields.
#include <QDialog>
#include <QImage>
#include <string>

#include "assist/ImgMap.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class THost;
class TImgMapCanvas;
class TRichEditVx;

class TImgMapSetting : public QDialog {
  Q_OBJECT
 public:
  TImgMapSetting(THost& host, QWidget* parent);

  const assist::TImgMap& Map() const { return map_; }
  // The drawing tool chosen, if any.
  bool ToolChosen(assist::TAreaTool* tool) const;

  // The markup of the fields and areas now.
  std::string ReturnSource() const;
  // The picture choice ("・・・" beside the image file, and the toolbar).
  void FileOpen();
  // "・・・" beside the outside link or the area's link.
  void HtmlFileOpen(QLineEdit* field);
  // A finished drag on the picture, in picture pixels.
  void CreateObject(assist::TAreaTool tool, assist::TPoint start, assist::TPoint end);
  // The mouse over the picture.
  void ShowMousePosition(assist::TPoint p);
  // "クリップボードへコピー".
  void CopyToClipboard();
  // "入力": insert and close.
  void Button6Click();

 private:
  void RefreshRichEditVx1();
  void ChooseRow(int row);
  void DeleteClick();
  void DeleteAllClick();
  void AreaFieldChanged(assist::TAreaField field, const QString& text);
  void AddRow(int slot);

  THost& host_;
  assist::TImgMap map_;
  QImage picture_;

  QLineEdit* Edit1;
  QPushButton* Button2;
  QLineEdit* Edit3;
  QPushButton* Button4;
  QLineEdit* MapnameEdit;
  QToolButton* ToolButton1;
  QToolButton* DrawRect;
  QToolButton* DrawCircle;
  QButtonGroup* tools_;
  QLabel* Label8;
  QScrollArea* scroll_;
  TImgMapCanvas* GlassImage;
  QListWidget* ListView1;
  QPushButton* Button1;
  QPushButton* Button3;
  QLineEdit* HrefEdit;
  QPushButton* Button5;
  QComboBox* TargetEdit;
  QLineEdit* AltEdit;
  QLineEdit* TitleEdit;
  TRichEditVx* RichEditVx1;
  QPushButton* Button9;
  QSpinBox* SpinEdit1;
  QSpinBox* SpinEdit2;
  QLineEdit* ImgTitle;
  QLineEdit* ImgAlt;
  QCheckBox* CheckBox1;
  QSpinBox* SpinEdit3;
  QLineEdit* StyleEdit;
  QPushButton* Button8;
  QPushButton* Button6;
  QPushButton* Button7;
};

// The picture with the areas over it: takes the mouse (cross cursor),
// shows the rubber band while dragging and each area's figure. Its size is
// the picture's, so its coordinates are picture pixels.
class TImgMapCanvas : public QWidget {
  Q_OBJECT
 public:
  TImgMapCanvas(TImgMapSetting& dialog, QWidget* parent);
  void SetPicture(const QImage& picture);
  bool Drawing() const { return drawing_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TImgMapSetting& dialog_;
  QImage picture_;
  bool drawing_ = false;
  assist::TAreaTool tool_ = assist::TAreaTool::Rect;
  assist::TPoint start_, now_;
};

void Insert_ImgMapExecute(THost& host);
