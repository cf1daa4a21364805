/*
 * Builds one modeless link window per command. The mode picks the field's label, whether the file
 * chooser shows, how the title reads and what markup "入力" builds. Typing retitles the window
 * through assist::LinkCaption, and "・・・" fills the field with a path relative to the current
 * document. "入力" asks assist::BuildLink for the markup and pastes it into the active editor, or
 * shows why it was refused. The input button is enabled only while a document is open, tracked
 * through the host's document signal.
 */
#include "assist/HyperLinkUnit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "assist/RelativePath.h"
#include "check/GCheckCore.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

using assist::TLinkMode;

THyperLinkSet::THyperLinkSet(THost& host, TLinkMode mode, QWidget* parent)
    : QDialog(parent), host_(host), mode_(mode) {
  setObjectName(QStringLiteral("HyperLinkSet"));
  // Qt frees the window when it is closed, so nobody owns the pointer OpenHyperLink returns.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8("ハイパーリンク"));
  if (parent) setFont(parent->font());

  static const char* const kLabels[] = {"ジャンプ先：", "メールアドレス:", "アンカー名:"};
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(260);
  // The mode's value picks the label, so kLabels follows TLinkMode's order.
  Label1 = new QLabel(QString::fromUtf8(kLabels[int(mode)]), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setBuddy(Edit1);
  Button3 = new QPushButton(QString::fromUtf8("・・・"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setAutoDefault(false);
  // Only a link takes a file, so the chooser is hidden for mail and anchor.
  Button3->setVisible(mode == TLinkMode::Link);
  Button1 = new QPushButton(QString::fromUtf8("入力"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("閉じる"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  auto* row = new QHBoxLayout;
  row->addWidget(Edit1, 1);
  row->addWidget(Button3);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  // Tabbing goes from the field through the chooser to the input and close buttons.
  setTabOrder(Edit1, Button3);
  setTabOrder(Button3, Button1);
  setTabOrder(Button1, Button2);

  connect(Edit1, &QLineEdit::textChanged, this, &THyperLinkSet::Edit1Change);
  connect(Button3, &QPushButton::clicked, this, &THyperLinkSet::Button3Click);
  connect(Button1, &QPushButton::clicked, this, &THyperLinkSet::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::close);
  // The window outlives documents: with none open there is nowhere to
  // insert, so "入力" waits for one.
  connect(&host_, &THost::CurrentDocumentChanged, this, &THyperLinkSet::UpdateInputState);
  UpdateInputState();
  // The height is fixed to the layout's needs; only the width can change.
  setFixedHeight(sizeHint().height());
  Edit1->setFocus();
}

// Called once at construction and again on each change of the current document.
void THyperLinkSet::UpdateInputState() {
  Button1->setEnabled(host_.ActiveEditor() != nullptr);
}

void THyperLinkSet::Edit1Change() {
  // The typed text goes to Shift_JIS for LinkCaption, and the caption comes back decoded for the
  // title.
  const std::string caption = assist::LinkCaption(mode_, enc::EncodeSjis(Edit1->text()));
  setWindowTitle(enc::DecodeSjis(caption));
}

void THyperLinkSet::Button3Click() {
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  const QString docName = doc ? doc->FileName : QString();
  // The chooser starts in the document's folder; a document without a file name gives no start
  // folder.
  const QString dir = docName.isEmpty() ? QString() : QFileInfo(docName).absolutePath();
  const QString file = host_.Prompt().OpenFileName(this, QString(), dir);
  if (file.isEmpty()) return;
  // With no relative path, for example for a document never saved, the field keeps its text and
  // the user is told to save first.
  if (const std::optional<QString> rel = assist::GetRelativePath(docName, file))
    Edit1->setText(*rel);
  else
    host_.Prompt().Tell(this, QMessageBox::Information,
                        QString::fromUtf8("ファイルを一度保存しないと相対パスを取得できません。"));
}

void THyperLinkSet::Button1Click() {
  TRichEditVx* editor = host_.ActiveEditor();
  // Without an editor, nothing happens.
  if (!editor) return;
  // The predicate lets BuildLink refuse an anchor name already in use. The caret offset passed on
  // is the markup's length less kLinkEndTagLength, which puts the caret just before the end tag.
  const assist::TLinkMarkup link =
      assist::BuildLink(mode_, enc::EncodeSjis(Edit1->text()),
                        [](std::string_view name) { return check::IsNewAnchorName(name); });
  // A refusal returns with the window still open and the text as typed, so it can be corrected.
  switch (link.Refusal) {
    case assist::TLinkRefusal::None: break;
    case assist::TLinkRefusal::NoAddress:
      host_.Prompt().Tell(this, QMessageBox::Warning,
                          QString::fromUtf8("メールアドレスを入力して下さい。"));
      return;
    case assist::TLinkRefusal::NameTaken:
      host_.Prompt().Tell(
          this, QMessageBox::Warning,
          QString::fromUtf8("既にそのアンカー名は存在します。別の名前を付けて下さい。"));
      return;
  }
  ::TagPickupedPaste(editor, link.Markup, int(link.Markup.size()) - assist::kLinkEndTagLength);
  // The link text is typed next, in the document.
  if (QWidget* w = editor->window()) w->activateWindow();
  // The editor's window is activated first so the focus can move there from this on-top window.
  editor->setFocus();
}

// The main window is the parent, and each call makes another window alongside any already open.
THyperLinkSet* OpenHyperLink(THost& host, TLinkMode mode) {
  auto* w = new THyperLinkSet(host, mode, host.Window());
  w->show();
  return w;
}
