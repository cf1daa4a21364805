#pragma once
// The search dialogs of the main window: find (FindDialog1), replace
// (ReplaceDialog1), both modeless, and go to line (TFindLine). Thin widgets:
// they hold the search text and options and report their buttons; the
// search itself is SearchUi's.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What a search dialog's check boxes say.
struct TFindOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool Regex = false;
  bool Down = true;  // the find dialog's direction; the replace dialog searches down
};

// "検索": the search text, whole word, match case, regular expression and
// the direction; "次を検索(&F)" is the default button.
class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFindDialog(QWidget* parent);

  QString FindText() const;
  void SetFindText(const QString& text);
  TFindOptions Options() const;
  void SetOptions(const TFindOptions& options);
  // Shows the dialog with its text selected, ready for typing.
  void Open();

 signals:
  void FindNextClicked();
  void FindTextEdited();  // any change of the search text
  void OptionsChanged();  // a check box or the direction

 private:
  QLineEdit* findWhat_;
  QCheckBox* wholeWord_;
  QCheckBox* matchCase_;
  QCheckBox* regex_;
  QRadioButton* up_;
  QRadioButton* down_;
};

// "置換": the search and replacement texts, whole word, match case and
// regular expression; find next (the default), replace, replace all.
class TReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TReplaceDialog(QWidget* parent);

  QString FindText() const;
  void SetFindText(const QString& text);
  QString ReplaceText() const;
  void SetReplaceText(const QString& text);
  TFindOptions Options() const;
  void SetOptions(const TFindOptions& options);
  void Open();

 signals:
  void FindNextClicked();
  void ReplaceClicked();
  void ReplaceAllClicked();

 private:
  QLineEdit* findWhat_;
  QLineEdit* replaceWith_;
  QCheckBox* wholeWord_;
  QCheckBox* matchCase_;
  QCheckBox* regex_;
};

// "指定行に移動": the line number in Edit1, "OK" (default) and
// "キャンセル". OK reports the text; the caller closes the dialog when the
// line is taken.
class TFindLine : public QDialog {
  Q_OBJECT
 public:
  explicit TFindLine(QWidget* parent);

  QString LineText() const;
  void SetLineText(const QString& text);
  // Shows the dialog centred on its parent, the number selected.
  void Open();

 signals:
  void Button1Click();  // OK

 private:
  QLineEdit* edit1_;
};
