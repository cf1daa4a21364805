#pragma once
// TFileCreateWiz, "ファイルの作成ウィザード": the HTML version, the title and,
// for frame pages, the frame layout; "完了" writes the matching skeleton into
// a new document (files/Skeletons.h). Three pages without tabs: 0 the kind
// of page, 1 a single page, 2 a frame page.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class THost;

class TFileCreateWiz : public QDialog {
  Q_OBJECT
 public:
  TFileCreateWiz(THost& host, QWidget* parent = nullptr);

  // Shows page 0, 1 or 2 (its TabSheet*Show runs).
  void ShowPage(int page);
  int Page() const;

  void Button1Click();  // "次へ" / "完了"
  void Button3Click();  // "前へ"
  void Button2Click();  // "キャンセル"
  void TabSheet1Show();
  void TabSheet3Show();

  // Page 0.
  QRadioButton* RadioButton1 = nullptr;  // single page (chosen)
  QRadioButton* RadioButton2 = nullptr;  // frame page
  // Page 1.
  QListWidget* ListBox1 = nullptr;  // HTML versions
  QLineEdit* Edit1 = nullptr;       // title
  // Page 2.
  QListWidget* ListBox2 = nullptr;  // frameset versions
  QRadioButton* Layout[4] = {};     // two rows, two columns, top over two columns, three rows
  QLineEdit* Edit2 = nullptr;       // title
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

 private:
  void Finish();
  THost& host_;
  QStackedWidget* pages_ = nullptr;
};

// Creates the wizard, shows it modally (through the host's dialog layer) at
// `page` (0 or 2) and destroys it.
void FileCreateWizard(THost& host, int page, QWidget* parent);
