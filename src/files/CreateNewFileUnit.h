#pragma once
// TCreateNewFile, "新規ファイルの作成": five kinds of new document (an empty
// page, two skeletons, the creation wizard at its first or its frame page)
// and the recently opened files.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class THost;

class TCreateNewFile : public QDialog {
  Q_OBJECT
 public:
  TCreateNewFile(THost& host, QWidget* parent = nullptr);

  void Button1Click();  // "作成" (and a double-click on ListView)
  void Button2Click();  // both "キャンセル"
  void Button3Click();  // "開く" (and a double-click on ListView2)
  // Shows the creation wizard modally at `page` (0 or 2).
  void FileCreateWizard(int page);

  QTabWidget* PageControl1 = nullptr;
  QListWidget* ListView = nullptr;   // the five kinds; an item's data is its icon index
  QListWidget* ListView2 = nullptr;  // the history's files that exist
  QLabel* Label1 = nullptr;          // "しばらくお待ち下さい....."
  QPushButton* Button1 = nullptr;    // "作成"
  QPushButton* Button3 = nullptr;    // "開く"

 private:
  void FormCreate();
  void PageChanged(int page);
  THost& host_;
  QStackedWidget* recentStack_ = nullptr;
};
