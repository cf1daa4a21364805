#pragma once
// TImgSetting, "画像の挿入": choose a picture, see it, take its pixel and
// file sizes, and insert an image start tag at the caret. Created per use,
// shown modally, destroyed afterwards (the command Insert_Img).
#include <QDialog>
#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "assist/ImgTag.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QSpinBox;
class THost;

class TImgSetting : public QDialog {
  Q_OBJECT
 public:
  TImgSetting(THost& host, QWidget* parent);
  ~TImgSetting() override;

  // Shows the picture `fileName` in the preview (JPEG and PNG decoded,
  // GIF played as an animation) and returns its width and height: 0 and 0
  // for a kind that is not shown, none (after telling the user) for a JPEG
  // or PNG that cannot be decoded.
  std::optional<assist::TPixelSize> ImageView(const QString& fileName);

  // "開く(&O)": choose a picture and fill the fields.
  void Button1Click();
  // "入力(&P)": insert the tag and close.
  void Button2Click();
  // The tag the fields make now.
  std::string Tag() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowScaled();

  THost& host_;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QLabel* Image1;
  QSpinBox* SpinEdit1;
  QSpinBox* SpinEdit2;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QCheckBox* CheckBox1;
  QSpinBox* SpinEdit3;
  QPushButton* Button2;
  QPushButton* Button3;
  QMovie* movie_ = nullptr;
  QImage picture_;  // the decoded JPEG or PNG, shown scaled to the preview
};

// The command Insert_Img's work: the dialog on the current document.
void Insert_ImgExecute(THost& host);
