#pragma once
// TAboutBox: "バージョン情報", a fixed-size dialog centred on the screen.
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Comments = nullptr;
};
