#pragma once
// THyperLinkSet, "ハイパーリンク": inserts an empty link, mail link or
// anchor at the caret of the current document and puts the caret before
// "</a>" for the link text. Modeless, on top, several at once; it stays
// open after "入力" for further links (the commands Insert_A_HREF,
// Insert_A_HrefMail, Insert_A_Name).
#include <QDialog>

#include "assist/LinkTag.h"

class QLabel;
class QLineEdit;
class QPushButton;
class THost;

class THyperLinkSet : public QDialog {
  Q_OBJECT
 public:
  THyperLinkSet(THost& host, assist::TLinkMode mode, QWidget* parent);

  assist::TLinkMode Mode() const { return mode_; }
  // "・・・": the relative path of a file the user chooses.
  void Button3Click();
  // "入力": the link at the caret, or the reason it is refused.
  void Button1Click();

 private:
  void Edit1Change();
  void UpdateInputState();

  THost& host_;
  const assist::TLinkMode mode_;
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button3;
  QPushButton* Button1;
  QPushButton* Button2;
};

// The three commands' work: a new window in `mode`, shown without waiting.
THyperLinkSet* OpenHyperLink(THost& host, assist::TLinkMode mode);
