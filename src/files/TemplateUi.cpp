/*
 * Lets the user pick a template and applies it to the editor. TTemplatePicker lists the templates
 * that ListTemplates finds in the user's folder and the shipped folder, keeping each full path in
 * its row's item data. It accepts with that path or with one from the open dialog.
 * TTemplateCommands runs the picker through the host's prompt, reads the chosen file or writes the
 * current text, and reports a failure in a warning box naming the path and the error.
 */
#include "files/TemplateUi.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "files/FileIcons.h"
#include "files/Templates.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

const char kFilter[] = "テンプレートファイル(*.html *.tmp *.txt)";

}  // namespace

// ---- TTemplatePicker ----

TTemplatePicker::TTemplatePicker(THost& host, const QString& title, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("TemplatePicker"));
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("テンプレート："), this));
  TemplateList = new QTreeWidget(this);
  TemplateList->setObjectName(QStringLiteral("TemplateList"));
  TemplateList->setRootIsDecorated(false);
  TemplateList->setColumnCount(2);
  TemplateList->setHeaderLabels({QString::fromUtf8("ファイル名"), QString::fromUtf8("場所")});
  TemplateList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  TemplateList->header()->setStretchLastSection(false);
  const QIcon page = FileListIcon(files::TFileIcon::Page);
  for (const files::TTemplateEntry& e :
       files::ListTemplates(files::UserTemplateDir(), files::ShippedTemplateDir())) {
    auto* item = new QTreeWidgetItem(
        TemplateList, {e.Name, e.User ? QString::fromUtf8("ユーザー") : QString::fromUtf8("付属")});
    item->setIcon(0, page);
    // OpenClick reads the path from here, not from the shown name.
    item->setData(0, Qt::UserRole, e.Path);
    item->setToolTip(0, e.Path);
  }
  TemplateList->resizeColumnToContents(1);
  // The first row is made current so that Enter or Open works at once; with no rows, Open is
  // disabled below.
  if (TemplateList->topLevelItemCount() > 0)
    TemplateList->setCurrentItem(TemplateList->topLevelItem(0));
  layout->addWidget(TemplateList);

  auto* buttons = new QHBoxLayout;
  BrowseButton = new QPushButton(QString::fromUtf8("参照(&B)..."), this);
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  // Browse and Cancel never take the default role, so Enter in the list goes to Open.
  BrowseButton->setAutoDefault(false);
  buttons->addWidget(BrowseButton);
  buttons->addStretch(1);
  OpenButton = new QPushButton(QString::fromUtf8("開く"), this);
  OpenButton->setObjectName(QStringLiteral("OpenButton"));
  OpenButton->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
  cancel->setAutoDefault(false);
  buttons->addWidget(OpenButton);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  OpenButton->setEnabled(TemplateList->topLevelItemCount() > 0);

  connect(OpenButton, &QPushButton::clicked, this, &TTemplatePicker::OpenClick);
  connect(BrowseButton, &QPushButton::clicked, this, &TTemplatePicker::BrowseClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(TemplateList, &QTreeWidget::itemDoubleClicked, this, &TTemplatePicker::OpenClick);
  resize(440, 320);
  TemplateList->setFocus();
}

bool TTemplatePicker::ChooseByName(const QString& name) {
  for (int i = 0; i < TemplateList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = TemplateList->topLevelItem(i);
    // The first row whose shown name equals `name` exactly is taken.
    if (item->text(0) == name) {
      TemplateList->setCurrentItem(item);
      OpenClick();
      return true;
    }
  }
  return false;
}

void TTemplatePicker::OpenClick() {
  QTreeWidgetItem* item = TemplateList->currentItem();
  // With no current row the dialog stays open and nothing is chosen.
  if (!item) return;
  chosen_ = item->data(0, Qt::UserRole).toString();
  accept();
}

void TTemplatePicker::BrowseClick() {
  const QString path =
      host_.Prompt().OpenFileName(this, QString::fromUtf8(kFilter), files::UserTemplateDir());
  // A cancelled open dialog leaves the picker open.
  if (path.isEmpty()) return;
  chosen_ = path;
  accept();
}

// ---- TTemplateCommands ----

TTemplateCommands::TTemplateCommands(THost& host) : QObject(&host), host_(host) {}

QString TTemplateCommands::Choose(const QString& title) {
  TTemplatePicker picker(host_, title, host_.Window());
  // A rejected picker gives the empty string, which callers take as cancelled.
  if (host_.Prompt().Exec(&picker) != QDialog::Accepted) return QString();
  return picker.Chosen();
}

bool TTemplateCommands::Read(const QString& path, std::string* text) {
  QString error;
  if (files::ReadTemplate(path, text, &error)) return true;
  host_.Prompt().Tell(
      host_.Window(), QMessageBox::Warning,
      QString::fromUtf8("テンプレートを読み込めませんでした。\n%1\n%2").arg(path, error));
  return false;
}

void TTemplateCommands::FileTmpOpenExecute() {
  const QString path = Choose(QString::fromUtf8("テンプレートを開く"));
  if (path.isEmpty()) return;
  // Read first: a template that cannot be read leaves no empty document.
  std::string text;
  if (!Read(path, &text)) return;
  // The template text then replaces the whole content of whatever editor is active after
  // NewDocument.
  host_.NewDocument();
  TRichEditVx* ed = host_.ActiveEditor();
  if (!ed) return;
  ed->SelectAllText();
  TagPickupedPaste(ed, text);
}

void TTemplateCommands::FileTmpInsertExecute() {
  TRichEditVx* ed = host_.ActiveEditor();
  // The editor is checked before the picker opens, so nothing is asked when there is no document.
  if (!ed) return;
  const QString path = Choose(QString::fromUtf8("キャレット位置に読み込む"));
  if (path.isEmpty()) return;
  std::string text;
  if (!Read(path, &text)) return;
  TagPickupedPaste(ed, text);
}

void TTemplateCommands::FileTmpSaveExecute() {
  TRichEditVx* ed = host_.ActiveEditor();
  if (!ed) return;
  const QString dir = files::UserTemplateDir();
  // The user folder is created first so the save dialog can start in it. The trailing "/" gives
  // that folder with no file name.
  QDir().mkpath(dir);
  const QString path = host_.Prompt().SaveFileName(host_.Window(), QString::fromUtf8(kFilter),
                                                   dir + QLatin1Char('/'));
  if (path.isEmpty()) return;
  QString error;
  // A failed write is only reported; nothing else changes.
  if (!files::WriteTemplate(path, ed->Text(), &error))
    host_.Prompt().Tell(
        host_.Window(), QMessageBox::Warning,
        QString::fromUtf8("テンプレートを保存できませんでした。\n%1\n%2").arg(path, error));
}
