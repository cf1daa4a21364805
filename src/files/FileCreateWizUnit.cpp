/*
 * A three-page wizard on a stacked widget without tabs. Page 0 chooses between a single page and a
 * frame page. Page 1 takes a single page's HTML version and title. Page 2 takes a frameset
 * version, one of four split layouts and a title. On page 0 the right-hand button goes to page 1
 * or 2; on the other pages it reads "完了", and Finish builds the skeleton text, accepts the dialog
 * and has the host fill a new document with it. ShowPage is the only place that switches pages,
 * and it keeps the buttons in step through TabSheet1Show or TabSheet3Show. The free
 * FileCreateWizard builds the dialog on the stack, opens it at a given page and runs it through
 * the host's prompt layer.
 */
#include "files/FileCreateWizUnit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "encoding/SjisCodec.h"
#include "files/Skeletons.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

// A small picture of a frame layout: the window and its frames' borders.
QPixmap LayoutPicture(int layout) {
  // The 40 by 30 size matches the icon size set on the layout radio buttons.
  const int w = 40, h = 30;
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(235, 242, 252));
  p.drawRect(0, 0, w - 1, h - 1);
  switch (layout) {
    case 0:  // two rows
      p.drawLine(0, h / 2, w - 1, h / 2);
      break;
    case 1:  // two columns
      p.drawLine(w / 2, 0, w / 2, h - 1);
      break;
    // Case 2 puts the top row's border at 3/10 of the height, y 9, and the column split at a fifth
    // of the width, x 8.
    case 2:  // a narrow top row over two columns
      p.drawLine(0, h * 3 / 10, w - 1, h * 3 / 10);
      p.drawLine(w / 5, h * 3 / 10, w / 5, h - 1);
      break;
    // Index 3 is the only other index used, but any index above 2 draws three rows, with borders
    // at y 10 and y 20.
    default:  // three rows
      p.drawLine(0, h / 3, w - 1, h / 3);
      p.drawLine(0, h * 2 / 3, w - 1, h * 2 / 3);
      break;
  }
  return pm;
}

QListWidget* VersionList(QWidget* parent, const QStringList& items, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The height fits every item: one row's hint times the item count, plus both frame edges and 4
  // pixels. For example, rows of 18 with a frame of 1 give 18*3+2+4 = 60 for three versions, so no
  // scrollbar appears.
  list->setFixedHeight(list->sizeHintForRow(0) * int(items.size()) + 2 * list->frameWidth() + 4);
  return list;
}

// Uses the selection rather than the current item, so an unselected current row gives -1. Finish
// maps -1 to the None version.
int ChosenRow(const QListWidget* list) {
  const auto sel = list->selectedItems();
  return sel.isEmpty() ? -1 : list->row(sel.first());
}

}  // namespace

TFileCreateWiz::TFileCreateWiz(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("FileCreateWiz"));
  setWindowTitle(QString::fromUtf8("ファイルの作成ウィザード"));
  auto* outer = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  outer->addWidget(pages_);

  // Page 0: the kind of page.
  auto* p0 = new QWidget(pages_);
  p0->setObjectName(QStringLiteral("TabSheet1"));
  auto* l0 = new QVBoxLayout(p0);
  l0->addWidget(new QLabel(QString::fromUtf8("作成するHTMLのタイプを選択して下さい"), p0));
  RadioButton1 = new QRadioButton(QString::fromUtf8("HTML Strict等の単一ページを作成"), p0);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(QString::fromUtf8("HTML Frameset等のフレームページを作成"), p0);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  // The two radios share p0 as their parent, so Qt makes them mutually exclusive; a single page is
  // the default.
  RadioButton1->setChecked(true);
  l0->addSpacing(8);
  l0->addWidget(RadioButton1);
  l0->addWidget(RadioButton2);
  l0->addStretch(1);
  pages_->addWidget(p0);

  // Page 1: a single page.
  auto* p1 = new QWidget(pages_);
  p1->setObjectName(QStringLiteral("TabSheet2"));
  auto* l1 = new QVBoxLayout(p1);
  l1->addWidget(new QLabel(QString::fromUtf8("HTMLのバージョンを選択して下さい："), p1));
  ListBox1 =
      VersionList(p1,
                  {QStringLiteral("HTML 4.01 Strict"), QStringLiteral("HTML 4.01 Transitional"),
                   QStringLiteral("XHTML 1.0 Strict")},
                  "ListBox1");
  l1->addWidget(ListBox1);
  l1->addSpacing(8);
  auto* t1 = new QLabel(QString::fromUtf8("ページのタイトルを入力して下さい"), p1);
  l1->addWidget(t1);
  Edit1 = new QLineEdit(p1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  t1->setBuddy(Edit1);
  l1->addWidget(Edit1);
  l1->addStretch(1);
  pages_->addWidget(p1);

  // Page 2: a frame page.
  auto* p2 = new QWidget(pages_);
  p2->setObjectName(QStringLiteral("TabSheet3"));
  auto* l2 = new QVBoxLayout(p2);
  l2->addWidget(new QLabel(QString::fromUtf8("HTMLのバージョンを選択して下さい："), p2));
  ListBox2 = VersionList(
      p2, {QStringLiteral("HTML 4.01 Frameset"), QStringLiteral("XHTML 1.0 Frameset")}, "ListBox2");
  l2->addWidget(ListBox2);
  l2->addSpacing(4);
  l2->addWidget(new QLabel(QString::fromUtf8("分割の種類を選択して下さい："), p2));
  auto* grid = new QGridLayout;
  // The group keeps exactly one of the four layout radios checked, with ids 0 to 3 in the same
  // order as TFrameLayout.
  auto* group = new QButtonGroup(p2);
  for (int i = 0; i < 4; ++i) {
    Layout[i] = new QRadioButton(p2);
    Layout[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 3));
    Layout[i]->setIcon(QIcon(LayoutPicture(i)));
    Layout[i]->setIconSize(QSize(40, 30));
    group->addButton(Layout[i], i);
    // A 2 by 2 grid: i/2 is the row and i%2 the column, so layouts 0 and 1 sit on top and 2 and 3
    // below.
    grid->addWidget(Layout[i], i / 2, i % 2);
  }
  Layout[0]->setChecked(true);
  l2->addLayout(grid);
  l2->addSpacing(4);
  auto* t2 = new QLabel(QString::fromUtf8("タイトルを設定して下さい："), p2);
  l2->addWidget(t2);
  Edit2 = new QLineEdit(p2);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  t2->setBuddy(Edit2);
  l2->addWidget(Edit2);
  l2->addStretch(1);
  pages_->addWidget(p2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QString::fromUtf8("前へ"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button1 = new QPushButton(QString::fromUtf8("次へ"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  // "前へ" starts disabled because the wizard opens on page 0.
  Button3->setEnabled(false);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  buttons->addWidget(Button1);
  outer->addLayout(buttons);
  // Tab order runs back, next, cancel, although the buttons are laid out cancel, back, next.
  setTabOrder(Button3, Button1);
  setTabOrder(Button1, Button2);

  connect(Button1, &QPushButton::clicked, this, &TFileCreateWiz::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFileCreateWiz::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFileCreateWiz::Button3Click);

  // Fixed size, the largest page's, centred on the screen.
  setFixedSize(QSize(420, 400).expandedTo(sizeHint()));
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Sets page 0's button state. FileCreateWizard may switch to another page afterwards.
  ShowPage(0);
}

int TFileCreateWiz::Page() const {
  return pages_->currentIndex();
}

// Page 0 runs TabSheet1Show; any other page runs TabSheet3Show. Focus goes to the checked kind
// radio or to the page's version list.
void TFileCreateWiz::ShowPage(int page) {
  pages_->setCurrentIndex(page);
  if (page == 0) {
    TabSheet1Show();
    RadioButton1->isChecked() ? RadioButton1->setFocus() : RadioButton2->setFocus();
  } else {
    TabSheet3Show();
    (page == 1 ? ListBox1 : ListBox2)->setFocus();
  }
}

void TFileCreateWiz::TabSheet1Show() {
  // Restores "次へ", which TabSheet3Show replaced with "完了".
  Button1->setText(QString::fromUtf8("次へ"));
  Button1->setEnabled(true);
  Button3->setEnabled(false);
}

void TFileCreateWiz::TabSheet3Show() {
  Button3->setEnabled(true);
  Button1->setText(QString::fromUtf8("完了"));
}

void TFileCreateWiz::Button3Click() {
  // From page 1 or 2, back always leads to page 0, even when the wizard was opened directly at
  // page 2.
  if (Page() != 0) ShowPage(0);
}

void TFileCreateWiz::Button2Click() {
  reject();
}

void TFileCreateWiz::Button1Click() {
  if (Page() == 0) {
    // Frame page goes to page 2; otherwise page 1.
    ShowPage(RadioButton2->isChecked() ? 2 : 1);
    return;
  }
  Finish();
}

void TFileCreateWiz::Finish() {
  std::string text;
  if (Page() == 1) {
    static constexpr files::TPageVersion kVersions[] = {files::TPageVersion::Html401Strict,
                                                        files::TPageVersion::Html401Transitional,
                                                        files::TPageVersion::Xhtml10Strict};
    // Row -1 gives TPageVersion::None. Any other row indexes kVersions in the list's order, so row
    // 2, "XHTML 1.0 Strict", gives Xhtml10Strict.
    const int row = ChosenRow(ListBox1);
    text = files::SinglePageText(row < 0 ? files::TPageVersion::None : kVersions[row],
                                 enc::EncodeSjis(Edit1->text()));
  } else {
    static constexpr files::TFrameVersion kVersions[] = {files::TFrameVersion::Html401Frameset,
                                                         files::TFrameVersion::Xhtml10Frameset};
    // The index of the checked layout radio, cast to TFrameLayout; it stays 0 if none is checked.
    int layout = 0;
    for (int i = 0; i < 4; ++i)
      if (Layout[i]->isChecked()) layout = i;
    const int row = ChosenRow(ListBox2);
    text = files::FramePageText(row < 0 ? files::TFrameVersion::None : kVersions[row],
                                files::TFrameLayout(layout), enc::EncodeSjis(Edit2->text()));
  }
  // The dialog is accepted before the host creates the new document, which receives the text
  // through TagPickupedPaste.
  accept();
  host_.NewDocumentFilled([&text](TRichEditVx* ed) { TagPickupedPaste(ed, text); });
}

void FileCreateWizard(THost& host, int page, QWidget* parent) {
  // The wizard lives on the stack and is destroyed when this function returns.
  TFileCreateWiz wiz(host, parent);
  // The constructor has already shown page 0; this switch lets callers start directly at page 2.
  wiz.ShowPage(page);
  host.Prompt().Exec(&wiz);
}
