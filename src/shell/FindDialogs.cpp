/*
 * Builds the three search dialogs in code. Each constructor creates its widgets as children of the
 * dialog, names them with setObjectName and lays them out at a fixed size. It then sets the tab
 * order and turns button clicks into the dialog's signals. The getters and setters only read and
 * write those widgets, and Open brings the dialog to the front with its text box focused and
 * selected. No dialog searches: whoever receives the signals reads FindText, ReplaceText or
 * Options and acts on them.
 */
#include "shell/FindDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Dialogs take the main window's face (a window does not inherit it).
void TakeFont(QWidget* dialog, QWidget* parent) {
  // Without a parent the dialog keeps the application's default font.
  if (parent) dialog->setFont(parent->font());
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QLineEdit* Edit(QWidget* parent, const char* name, QLabel* label) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMinimumWidth(240);
  // The label becomes the buddy, so its "&" mnemonic moves focus to this text box.
  label->setBuddy(e);
  return e;
}

// The same tool tip serves the regular-expression box of both the find and the replace dialog.
const char kRegexTip[] =
    "Qt の正規表現で探します。置換後の文字列では \\0～\\9 がグループ、"
    "\\n が改行、\\t がタブ、\\\\ が \\ になります。";

}  // namespace

// ---- TFindDialog ----

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(QString::fromUtf8("検索"));
  TakeFont(this, parent);
  auto* label = new QLabel(QString::fromUtf8("検索する文字列(&N):"), this);
  findWhat_ = Edit(this, "FindWhat", label);
  wholeWord_ = Check(this, "WholeWord", "単語単位で探す(&W)");
  matchCase_ = Check(this, "MatchCase", "大文字と小文字を区別する(&C)");
  regex_ = Check(this, "Regex", "正規表現(&E)");
  regex_->setToolTip(QString::fromUtf8(kRegexTip));
  auto* direction = new QGroupBox(QString::fromUtf8("検索する方向"), this);
  up_ = new QRadioButton(QString::fromUtf8("上へ(&U)"), direction);
  up_->setObjectName(QStringLiteral("Up"));
  down_ = new QRadioButton(QString::fromUtf8("下へ(&D)"), direction);
  down_->setObjectName(QStringLiteral("Down"));
  // Down starts checked, matching Down's default of true in TFindOptions.
  down_->setChecked(true);
  auto* dl = new QHBoxLayout(direction);
  dl->addWidget(up_);
  dl->addWidget(down_);
  QPushButton* next = Button(this, "FindNextButton", "次を検索(&F)");
  // As the default button, it is pressed when Enter is hit in the text box.
  next->setDefault(true);
  QPushButton* cancel = Button(this, "CancelButton", "キャンセル");

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(findWhat_, 0, 1, 1, 2);
  auto* checks = new QVBoxLayout;
  checks->addWidget(wholeWord_);
  checks->addWidget(matchCase_);
  checks->addWidget(regex_);
  checks->addStretch();
  grid->addLayout(checks, 1, 0, 1, 2);
  grid->addWidget(direction, 1, 2, Qt::AlignTop);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(next);
  buttons->addWidget(cancel);
  buttons->addStretch();
  // The button column sits in column 3 and spans rows 0 and 1, beside both the text box and the
  // options.
  grid->addLayout(buttons, 0, 3, 2, 1);
  // SetFixedSize makes the dialog take its layout's size hint and keeps it from being resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // Tab goes from the text box straight to the buttons, then through the options to the direction.
  setTabOrder(findWhat_, next);
  setTabOrder(next, cancel);
  setTabOrder(cancel, wholeWord_);
  setTabOrder(wholeWord_, matchCase_);
  setTabOrder(matchCase_, regex_);
  setTabOrder(regex_, down_);
  connect(next, &QPushButton::clicked, this, &TFindDialog::FindNextClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // textChanged fires on setText as well as on typing, so FindTextEdited also follows SetFindText.
  connect(findWhat_, &QLineEdit::textChanged, this, &TFindDialog::FindTextEdited);
  // Only the three check boxes are connected to OptionsChanged.
  for (QCheckBox* c : {wholeWord_, matchCase_, regex_})
    connect(c, &QCheckBox::toggled, this, &TFindDialog::OptionsChanged);
}

QString TFindDialog::FindText() const {
  return findWhat_->text();
}

void TFindDialog::SetFindText(const QString& text) {
  // setText, with the textChanged and FindTextEdited it sets off, runs only when the text really
  // differs.
  if (findWhat_->text() != text) findWhat_->setText(text);
}

// The brace order follows TFindOptions' field order (MatchCase, WholeWord, Regex, Down);
// reordering those fields would swap these values silently.
TFindOptions TFindDialog::Options() const {
  return {matchCase_->isChecked(), wholeWord_->isChecked(), regex_->isChecked(),
          down_->isChecked()};
}

void TFindDialog::SetOptions(const TFindOptions& o) {
  matchCase_->setChecked(o.MatchCase);
  wholeWord_->setChecked(o.WholeWord);
  regex_->setChecked(o.Regex);
  (o.Down ? down_ : up_)->setChecked(true);
}

void TFindDialog::Open() {
  // show, raise and activateWindow together bring an already open modeless dialog back to the
  // front; selectAll lets typing replace the old text.
  show();
  raise();
  activateWindow();
  findWhat_->setFocus();
  findWhat_->selectAll();
}

// ---- TReplaceDialog ----

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReplaceDialog1"));
  setWindowTitle(QString::fromUtf8("置換"));
  TakeFont(this, parent);
  auto* findLabel = new QLabel(QString::fromUtf8("検索する文字列(&N):"), this);
  findWhat_ = Edit(this, "FindWhat", findLabel);
  auto* replaceLabel = new QLabel(QString::fromUtf8("置換後の文字列(&P):"), this);
  replaceWith_ = Edit(this, "ReplaceWith", replaceLabel);
  wholeWord_ = Check(this, "WholeWord", "単語単位で探す(&W)");
  matchCase_ = Check(this, "MatchCase", "大文字と小文字を区別する(&C)");
  regex_ = Check(this, "Regex", "正規表現(&E)");
  regex_->setToolTip(QString::fromUtf8(kRegexTip));
  QPushButton* next = Button(this, "FindNextButton", "次を検索(&F)");
  next->setDefault(true);
  QPushButton* replace = Button(this, "ReplaceButton", "置換して次に(&R)");
  QPushButton* all = Button(this, "ReplaceAllButton", "すべて置換(&A)");
  QPushButton* cancel = Button(this, "CancelButton", "キャンセル");

  auto* grid = new QGridLayout(this);
  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(findWhat_, 0, 1);
  grid->addWidget(replaceLabel, 1, 0);
  grid->addWidget(replaceWith_, 1, 1);
  auto* checks = new QVBoxLayout;
  checks->addWidget(wholeWord_);
  checks->addWidget(matchCase_);
  checks->addWidget(regex_);
  checks->addStretch();
  grid->addLayout(checks, 2, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {next, replace, all, cancel}) buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 2, 3, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(findWhat_, replaceWith_);
  setTabOrder(replaceWith_, next);
  setTabOrder(next, replace);
  setTabOrder(replace, all);
  setTabOrder(all, cancel);
  setTabOrder(cancel, wholeWord_);
  setTabOrder(wholeWord_, matchCase_);
  setTabOrder(matchCase_, regex_);
  connect(next, &QPushButton::clicked, this, &TReplaceDialog::FindNextClicked);
  connect(replace, &QPushButton::clicked, this, &TReplaceDialog::ReplaceClicked);
  connect(all, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAllClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TReplaceDialog::FindText() const {
  return findWhat_->text();
}

void TReplaceDialog::SetFindText(const QString& text) {
  if (findWhat_->text() != text) findWhat_->setText(text);
}

QString TReplaceDialog::ReplaceText() const {
  return replaceWith_->text();
}

void TReplaceDialog::SetReplaceText(const QString& text) {
  // Unlike SetFindText, this sets the text even when it is unchanged.
  replaceWith_->setText(text);
}

TFindOptions TReplaceDialog::Options() const {
  // Down is always true because the replace dialog always searches downward.
  return {matchCase_->isChecked(), wholeWord_->isChecked(), regex_->isChecked(), true};
}

// o.Down is ignored, as this dialog has no direction buttons.
void TReplaceDialog::SetOptions(const TFindOptions& o) {
  matchCase_->setChecked(o.MatchCase);
  wholeWord_->setChecked(o.WholeWord);
  regex_->setChecked(o.Regex);
}

void TReplaceDialog::Open() {
  show();
  raise();
  activateWindow();
  findWhat_->setFocus();
  findWhat_->selectAll();
}

// ---- TFindLine ----

TFindLine::TFindLine(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindLineDialog"));
  setWindowTitle(QString::fromUtf8("指定行に移動"));
  TakeFont(this, parent);
  auto* label = new QLabel(QString::fromUtf8("行番号(&L):"), this);
  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  label->setBuddy(edit1_);
  QPushButton* ok = Button(this, "Button1", "OK");
  ok->setDefault(true);
  QPushButton* cancel = Button(this, "Button2", "キャンセル");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(edit1_, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // OK only emits Button1Click and leaves the dialog open; the receiver decides when to close it.
  connect(ok, &QPushButton::clicked, this, &TFindLine::Button1Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // Button2Click
}

QString TFindLine::LineText() const {
  return edit1_->text();
}

void TFindLine::SetLineText(const QString& text) {
  edit1_->setText(text);
}

void TFindLine::Open() {
  // adjustSize runs first so that width() and height() are final before centring: a 200×80 dialog
  // over an 800×600 parent at (100,100) has centre (499,399) and moves to (399,359).
  adjustSize();
  if (QWidget* p = parentWidget()) move(p->geometry().center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  activateWindow();
  edit1_->setFocus();
  edit1_->selectAll();
}
