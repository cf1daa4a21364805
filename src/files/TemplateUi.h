#pragma once
// The template commands: "テンプレートを開く(&T)" (a new document from a
// template), "キャレット位置に読み込む" (a template at the caret) and
// "テンプレートとして保存(&M)" (the current text as a template). Templates are
// chosen from a list of the user's and the shipped ones (files/Templates.h).
#include <QDialog>
#include <QObject>
#include <QString>

class QPushButton;
class QTreeWidget;
class THost;

// The template chooser: the user's templates, then the shipped ones, and
// "参照..." for a file elsewhere (the open dialog, in the user's folder).
class TTemplatePicker : public QDialog {
  Q_OBJECT
 public:
  TTemplatePicker(THost& host, const QString& title, QWidget* parent = nullptr);
  // The chosen file once accepted.
  QString Chosen() const { return chosen_; }
  // Chooses the listed template named `name` and accepts (tests, Enter).
  bool ChooseByName(const QString& name);

  QTreeWidget* TemplateList = nullptr;
  QPushButton* OpenButton = nullptr;
  QPushButton* BrowseButton = nullptr;

 private:
  void OpenClick();
  void BrowseClick();
  THost& host_;
  QString chosen_;
};

class TTemplateCommands : public QObject {
  Q_OBJECT
 public:
  // Gives the three commands their work. A child of the host.
  explicit TTemplateCommands(THost& host);

  void FileTmpOpenExecute();
  void FileTmpInsertExecute();
  void FileTmpSaveExecute();

 private:
  // The chosen template's path, or empty when cancelled.
  QString Choose(const QString& title);
  // Reads it; false after telling the user.
  bool Read(const QString& path, std::string* text);
  THost& host_;
};
