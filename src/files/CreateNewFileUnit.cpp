/*
 * Builds a fixed-size dialog, centred on the screen, with two tabs. One tab offers five kinds of
 * new document as large drawn icons; the other lists the files from the history that still exist.
 * The constructor lays out the widgets and connects the buttons, double-clicks and tab changes.
 * FormCreate then fills both lists, and PageChanged(0) sets up the first tab. Button1Click
 * dispatches on the chosen item's stored kind index, either to the host's new-document calls or to
 * the creation wizard. Button3Click checks the chosen history path again and has the host open it.
 */
#include "files/CreateNewFileUnit.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "files/FileCreateWizUnit.h"
#include "files/FileIcons.h"
#include "files/Skeletons.h"
#include "shell/AppSettings.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

// The large icons of the five kinds: a sheet, lines of text for the
// skeletons, a star for the wizard, frame borders for the frame page.
QIcon KindIcon(int kind) {
  // The square is filled transparent, so only the sheet shows against the list's background.
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath sheet;
  sheet.moveTo(9, 3);
  sheet.lineTo(31, 3);
  sheet.lineTo(40, 12);
  sheet.lineTo(40, 45);
  sheet.lineTo(9, 45);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(80, 80, 80), 1.2));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.setBrush(QColor(210, 220, 235));
  QPainterPath corner;
  corner.moveTo(31, 3);
  corner.lineTo(31, 12);
  corner.lineTo(40, 12);
  corner.closeSubpath();
  p.drawPath(corner);
  // tint is indexed by kind; slot 0 is an invalid QColor that is never read, because kind 0 gets
  // no lines.
  const QColor tint[] = {QColor(), QColor(40, 90, 200), QColor(200, 90, 30), QColor(40, 150, 60),
                         QColor(120, 60, 170)};
  // Kinds 1 to 3 get five lines, at y 17, 22, 27, 32 and 37. The first line stops at x 26 and the
  // others at x 35.
  if (kind == 1 || kind == 2 || kind == 3) {
    p.setPen(QPen(tint[kind], 2));
    for (int y = 17; y <= 39; y += 5) p.drawLine(14, y, y == 17 ? 26 : 35, y);
  }
  // The star is drawn over kind 3's lines. It has ten points that alternate between radius 9.5 and
  // radius 4, each 36 degrees apart, starting straight up at -π/2 and centred at (36, 36) in the
  // lower right.
  if (kind == 3) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 ? 4.0 : 9.5;
      const double a = -M_PI / 2 + i * M_PI / 5;
      star << QPointF(36 + r * std::cos(a), 36 + r * std::sin(a));
    }
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(255, 210, 40));
    p.drawPolygon(star);
  }
  // Kind 4 gets a horizontal border at y 18 and a vertical one at x 20 below it: a top frame over
  // two columns.
  if (kind == 4) {
    p.setPen(QPen(tint[4], 2));
    p.drawLine(12, 18, 38, 18);
    p.drawLine(20, 18, 20, 43);
  }
  return QIcon(pm);
}

}  // namespace

TCreateNewFile::TCreateNewFile(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("CreateNewFile"));
  setWindowTitle(QString::fromUtf8("新規ファイルの作成"));
  auto* outer = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  outer->addWidget(PageControl1);

  // "新規文書"
  auto* page1 = new QWidget(PageControl1);
  auto* l1 = new QVBoxLayout(page1);
  ListView = new QListWidget(page1);
  ListView->setObjectName(QStringLiteral("ListView"));
  // A static icon grid with 150 by 92 cells that reflows on resize and allows at most one
  // selection, which Button1Click reads.
  ListView->setViewMode(QListView::IconMode);
  ListView->setIconSize(QSize(48, 48));
  ListView->setGridSize(QSize(150, 92));
  ListView->setMovement(QListView::Static);
  ListView->setResizeMode(QListView::Adjust);
  ListView->setWordWrap(true);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  l1->addWidget(ListView);
  auto* b1 = new QHBoxLayout;
  b1->addStretch(1);
  Button1 = new QPushButton(QString::fromUtf8("作成"), page1);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* cancel1 = new QPushButton(QString::fromUtf8("キャンセル"), page1);
  cancel1->setObjectName(QStringLiteral("Button2"));
  b1->addWidget(Button1);
  b1->addWidget(cancel1);
  l1->addLayout(b1);
  PageControl1->addTab(page1, QString::fromUtf8("新規文書"));

  // "最近開いたファイル"
  auto* page2 = new QWidget(PageControl1);
  auto* l2 = new QVBoxLayout(page2);
  // The stack holds the history list and the waiting label; Button3Click switches to the label
  // just before opening a file.
  recentStack_ = new QStackedWidget(page2);
  ListView2 = new QListWidget(recentStack_);
  ListView2->setObjectName(QStringLiteral("ListView2"));
  ListView2->setIconSize(QSize(16, 16));
  ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
  Label1 = new QLabel(QString::fromUtf8("しばらくお待ち下さい....."), recentStack_);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  recentStack_->addWidget(ListView2);
  recentStack_->addWidget(Label1);
  l2->addWidget(recentStack_);
  auto* b2 = new QHBoxLayout;
  b2->addStretch(1);
  Button3 = new QPushButton(QString::fromUtf8("開く"), page2);
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* cancel2 = new QPushButton(QString::fromUtf8("キャンセル"), page2);
  cancel2->setObjectName(QStringLiteral("Button4"));
  b2->addWidget(Button3);
  b2->addWidget(cancel2);
  l2->addLayout(b2);
  PageControl1->addTab(page2, QString::fromUtf8("最近開いたファイル"));

  connect(Button1, &QPushButton::clicked, this, &TCreateNewFile::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TCreateNewFile::Button3Click);
  connect(cancel1, &QPushButton::clicked, this, &TCreateNewFile::Button2Click);
  connect(cancel2, &QPushButton::clicked, this, &TCreateNewFile::Button2Click);
  // Enter reaches the page's default button; a double-click acts on the item.
  connect(ListView, &QListWidget::itemDoubleClicked, this, &TCreateNewFile::Button1Click);
  connect(ListView2, &QListWidget::itemDoubleClicked, this, &TCreateNewFile::Button3Click);
  // PageChanged runs on every tab switch, so the default button and focus follow the visible tab.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TCreateNewFile::PageChanged);

  // FormCreate must fill the lists before PageChanged(0) focuses one. The size is fixed before
  // centring because the centring offset is taken from rect().
  FormCreate();
  PageChanged(0);
  setFixedSize(QSize(600, 330));
  // With no primary screen, the dialog stays wherever Qt places it.
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// The captions are in kind order. Each item's UserRole data i is both the value Button1Click
// switches on and the index KindIcon draws.
void TCreateNewFile::FormCreate() {
  static const char* const kCaptions[] = {"空のHTML文書", "新規HTML4.01Strict文書",
                                          "新規XHTML1.0Strict文書", "設定後新規HTML作成",
                                          "新規フレーム文書"};
  for (int i = 0; i < 5; ++i) {
    auto* item = new QListWidgetItem(KindIcon(i), QString::fromUtf8(kCaptions[i]), ListView);
    item->setData(Qt::UserRole, i);
  }
  // In single-selection mode, setCurrentRow also selects the row. Button1Click needs that
  // selection, so "作成" works without a click.
  ListView->setCurrentRow(0);
  // A file that is missing now (a disk not mounted, a share away) is only
  // left out here: the history keeps it for when it comes back.
  const QIcon page = FileListIcon(files::TFileIcon::Page);
  for (const QString& path : FileHistoryList())
    if (QFileInfo(path).isFile()) new QListWidgetItem(page, path, ListView2);
  // With an empty or fully missing history, no row is current, and Button3Click returns without
  // doing anything.
  if (ListView2->count() > 0) ListView2->setCurrentRow(0);
}

// Page 0 is the new-document tab and page 1 the history tab. Exactly one of the two buttons is the
// default, so Enter acts on the visible tab.
void TCreateNewFile::PageChanged(int page) {
  Button1->setDefault(page == 0);
  Button3->setDefault(page == 1);
  (page == 0 ? ListView : ListView2)->setFocus();
}

void TCreateNewFile::Button1Click() {
  QListWidgetItem* item = ListView->currentItem();
  // A current item that the user has deselected counts as no choice.
  if (!item || !item->isSelected()) return;
  switch (item->data(Qt::UserRole).toInt()) {
    case 0:
      accept();
      host_.NewDocument();
      break;
    case 1:
    case 2: {
      // Kind 1 takes the HTML 4.01 Strict skeleton and kind 2 the XHTML 1.0 Strict one. The text
      // is pasted through TagPickupedPaste into the editor that the host passes to the callback.
      const std::string text = item->data(Qt::UserRole).toInt() == 1
                                   ? files::Html401StrictSkeleton()
                                   : files::Xhtml10StrictSkeleton();
      accept();
      host_.NewDocumentFilled([&text](TRichEditVx* ed) { TagPickupedPaste(ed, text); });
      break;
    }
    // Kind 3 opens the wizard at page 0 (the choice of page kind); kind 4 opens it at page 2 (the
    // frame page). This dialog is still visible at this point, so it becomes the wizard's parent,
    // and the accept only follows the wizard's return.
    case 3:
      FileCreateWizard(0);
      accept();
      break;
    case 4:
      FileCreateWizard(2);
      accept();
      break;
  }
}

void TCreateNewFile::Button2Click() {
  reject();
}

void TCreateNewFile::Button3Click() {
  QListWidgetItem* item = ListView2->currentItem();
  if (!item || !item->isSelected()) return;
  const QString path = item->text();
  // The file may have gone since FormCreate checked it. In that case a warning is shown and the
  // dialog stays open for another choice.
  if (!QFileInfo(path).isFile()) {
    host_.Prompt().Tell(this, QMessageBox::Warning,
                        QString::fromUtf8("ファイルが存在しません。削除された可能性があります。"));
    return;
  }
  // The button is disabled and the waiting label is forced to paint now. OpenDocument runs before
  // control returns to the event loop, which would otherwise paint the label.
  Button3->setEnabled(false);
  recentStack_->setCurrentWidget(Label1);
  Label1->repaint();
  host_.OpenDocument(path);
  accept();
}

// The wizard is parented to this dialog only while it is visible, and otherwise to this dialog's
// own parent.
void TCreateNewFile::FileCreateWizard(int page) {
  ::FileCreateWizard(host_, page, isVisible() ? this : parentWidget());
}
