/*
 * Builds the modal dialog for an empty form element, with four fields for action, method, enctype
 * and name. Markup hands their texts to assist::BuildForm, and Button1Click pastes the result into
 * the active editor before accepting. Insert_FormExecute creates one dialog per call and destroys
 * it when the modal run ends.
 */
#include "assist/CreateFormUnit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "assist/FormTags.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

TCreateForm::TCreateForm(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("CreateForm"));
  setWindowTitle(QString::fromUtf8("入力フォームの作成"));
  if (parent) setFont(parent->font());
  auto field = [this](const char* objectName) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMinimumWidth(240);
    return e;
  };
  Action = field("Action");
  method = field("method");
  enctype = new QComboBox(this);
  enctype->setObjectName(QStringLiteral("enctype"));
  enctype->setEditable(true);
  enctype->addItem(QStringLiteral("multipart/form-data"));
  // Clearing the index and the edit text leaves the field blank at the start, while the one item
  // stays in the drop-down list.
  enctype->setCurrentIndex(-1);
  enctype->setEditText(QString());
  name = field("name");
  Button1 = new QPushButton(QString::fromUtf8("入力"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  // With auto-default off on "キャンセル", Enter keeps going to "入力", the default button.
  Button2->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("CGI等のアドレス(action)："), Action);
  form->addRow(QString::fromUtf8("HTTPメソッド(method)："), method);
  form->addRow(QString::fromUtf8("MIMEタイプ(enctype)："), enctype);
  form->addRow(QString::fromUtf8("名前(name)："), name);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setTabOrder(Action, method);
  setTabOrder(method, enctype);
  setTabOrder(enctype, name);
  setTabOrder(name, Button1);
  setTabOrder(Button1, Button2);

  connect(Button1, &QPushButton::clicked, this, &TCreateForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // Fixes the dialog at its layout's preferred size, then centres it on the parent's geometry.
  setFixedSize(sizeHint());
  if (parent) move(parent->geometry().center() - rect().center());
  Action->setFocus();
}

// Each field is encoded with enc::EncodeSjis before building, in the order action, method,
// enctype, name. The combo's current text covers typed and chosen values alike.
std::string TCreateForm::Markup() const {
  return assist::BuildForm({enc::EncodeSjis(Action->text()), enc::EncodeSjis(method->text()),
                            enc::EncodeSjis(enctype->currentText()),
                            enc::EncodeSjis(name->text())});
}

// Pastes into whatever editor is active at click time, then closes with accept.
void TCreateForm::Button1Click() {
  ::TagPickupedPaste(host_.ActiveEditor(), Markup());
  accept();
}

void Insert_FormExecute(THost& host) {
  // Without an active editor, no dialog is created at all.
  if (!host.ActiveEditor()) return;
  // The unique_ptr deletes the dialog after Prompt().Exec returns, however the dialog was closed.
  const std::unique_ptr<TCreateForm> dialog(new TCreateForm(host, host.Window()));
  host.Prompt().Exec(dialog.get());
}
