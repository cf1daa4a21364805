// The media viewer page and the viewer windows.
#include "preview/MediaViewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "preview/PictureView.h"
#include "preview/ViewerCore.h"
#include "shell/AppSettings.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

QString NotFound(const QString& path) {
  return path + QString::fromUtf8("は見つかりません");
}

QString NotAPicture(const QString& path, const QString& why) {
  return QString::fromUtf8("画像を読み込めませんでした。\n%1\n%2").arg(path, why);
}

// Said after the part of a large file that is shown.
QString CutNote() {
  // The size is given in whole MB, from kViewTextLimit by integer division.
  return QString::fromUtf8("\n\n（ファイルが大きいため、先頭の %1 MB だけを表示しています）")
      .arg(preview::kViewTextLimit / (1024 * 1024));
}

QFont FixedPitch() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

// These short lines fill the text view until a file is shown. The constructor joins them with
// newlines.
const char* const kInstructions[] = {
    "メディアビュアーを使うには", "編集中の保存済み（作業パ", "スが存在する）のHTMLソー",
    "スからプレビューしたい画像", "の相対パス", "（image/picture.jpg等）を反",
    "転させ、右クリック＋", "「メディアビュアーに表示」", "をクリックします。", "",
    "また、画像以外のパスが反", "転された状態でプレビュー", "をするとテキストでの閲覧",
    "ができます。"};

}  // namespace

// ---- TzorvetViewer ----

TzorvetViewer::TzorvetViewer(THost& host, QWidget* mainWindow)
    : QMainWindow(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      host_(host) {
  setObjectName(QStringLiteral("zorvetViewer"));
  // Each window frees itself when closed, so callers that create it with new never delete it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("ビュアウィンドウ"));
  QMenu* file = menuBar()->addMenu(QString::fromUtf8("ファイル(&F)"));
  QAction* open = file->addAction(QString::fromUtf8("開く(&O)"), this, [this] { O1Click(); });
  open->setObjectName(QStringLiteral("O1"));
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  file->addSeparator();
  QAction* close = file->addAction(QString::fromUtf8("閉じる(&C)"), this, [this] { C1Click(); });
  close->setObjectName(QStringLiteral("C1"));
  close->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  // Escape closes it too, as a small viewer is expected to.
  auto* escape = new QAction(this);
  escape->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(escape, &QAction::triggered, this, [this] { C1Click(); });
  addAction(escape);

  area_ = new QStackedWidget(this);
  // false: the window shows the picture at its natural size, without fitting.
  image_ = new TPictureView(false, area_);
  image_->setObjectName(QStringLiteral("ImageView"));
  source_ = new TRichEditVx(area_);
  source_->setObjectName(QStringLiteral("SourceView"));
  source_->setReadOnly(true);
  source_->setFont(FixedPitch());
  area_->addWidget(source_);
  area_->addWidget(image_);
  // The text view is in front until a picture loads.
  area_->setCurrentWidget(source_);
  setCentralWidget(area_);

  // A 400 x 240 client area, centred on the main window.
  resize(400, 240 + menuBar()->sizeHint().height());
  // The move uses the window's own rect, so the window's centre lands on the main window's centre.
  if (mainWindow) move(mainWindow->geometry().center() - rect().center());
}

void TzorvetViewer::C1Click() {
  close();
}

void TzorvetViewer::O1Click() {
  // The open dialog starts in the folder of the file last shown, if there is one.
  const QString start = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
  const QString path =
      host_.Prompt().OpenFileName(this, QString::fromUtf8("全てのファイル (*)"), start);
  // An empty path means the dialog was cancelled, and the window keeps what it shows.
  if (!path.isEmpty()) ShowFile(path);
}

void TzorvetViewer::ShowFile(const QString& path) {
  // Regular files only: a FIFO or a device would never end.
  if (!QFileInfo(path).isFile()) return;
  path_ = path;
  setWindowTitle(path);
  QString why;
  // Load fails only for a file whose extension names a picture but which cannot be decoded. Any
  // other file loads as size (0, 0).
  if (!image_->Load(path, &why)) {
    host_.Prompt().Tell(this, QMessageBox::Warning, NotAPicture(path, why));
    return;
  }
  const QSize picture = image_->PictureSize();
  // A size of (0, 0) means no picture by extension, so the file is shown as text below.
  if (picture.width() + picture.height() != 0) {
    area_->setCurrentWidget(image_);
    // The window takes the picture's size, within the screen; a small
    // picture sits centred in a window wide enough for its menu.
    const int menu = menuBar()->sizeHint().height();
    // For example, a 50 x 30 picture with a menu 120 wide and 20 high gives a 200 x 100 window.
    QSize want(std::max({picture.width(), menuBar()->sizeHint().width(), 200}),
               std::max(picture.height(), 80) + menu);
    // The window is clipped to the screen's available area. A larger picture then shows only its
    // top-left part, because this view does not fit.
    if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size());
    resize(want);
    if (const QWidget* main = parentWidget()) move(main->geometry().center() - rect().center());
    return;
  }
  // The text arrives as Shift_JIS bytes. When only its first part was read, the note is encoded to
  // Shift_JIS and appended.
  preview::TViewText text = preview::ReadViewText(path);
  if (text.Cut) text.Sjis += enc::EncodeSjis(CutNote());
  source_->SetText(text.Sjis);
  // Matching ".HTM" in the upper-case extension covers both .htm and .html.
  if (preview::UpperExtension(path).contains(QStringLiteral(".HTM"))) PaintSource(source_);
  area_->setCurrentWidget(source_);
}

// ---- TMediaViewer ----

TMediaViewer::TMediaViewer(THost& host) : host_(host) {
  setObjectName(QStringLiteral("MediaViewer"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->setSpacing(2);
  auto readOnly = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
  };
  l->addWidget(new QLabel(QString::fromUtf8("表示中のファイル相対パス："), this));
  imgLabel_ = readOnly("ImgLabel");
  l->addWidget(imgLabel_);
  l->addWidget(new QLabel(QString::fromUtf8("ファイルサイズ："), this));
  sizeLabel_ = readOnly("SizeLabel");
  l->addWidget(sizeLabel_);

  area_ = new QStackedWidget(this);
  // true: the picture shrinks to fit the pane.
  viewerImg_ = new TPictureView(true, area_);
  viewerImg_->setObjectName(QStringLiteral("ViewerImg"));
  txtView_ = new QPlainTextEdit(area_);
  txtView_->setObjectName(QStringLiteral("TxtView"));
  txtView_->setReadOnly(true);
  txtView_->setFont(FixedPitch());
  txtView_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList lines;
  for (const char* line : kInstructions) lines << QString::fromUtf8(line);
  txtView_->setPlainText(lines.join(QLatin1Char('\n')));
  area_->addWidget(txtView_);
  area_->addWidget(viewerImg_);
  area_->setCurrentWidget(txtView_);
  l->addWidget(area_, 1);

  // "横幅：[   ]px　縦幅：[   ]px"
  auto* sizes = new QHBoxLayout;
  sizes->setSpacing(1);
  auto number = [this](const char* name) {
    auto* e = new QLineEdit(QStringLiteral("0"), this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    // Wide enough for five digits, plus a little room.
    e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 8);
    return e;
  };
  edit3_ = number("Edit3");
  edit4_ = number("Edit4");
  sizes->addWidget(new QLabel(QString::fromUtf8("横幅："), this));
  sizes->addWidget(edit3_, 1);
  sizes->addWidget(new QLabel(QString::fromUtf8("px　縦幅："), this));
  sizes->addWidget(edit4_, 1);
  sizes->addWidget(new QLabel(QStringLiteral("px"), this));
  l->addLayout(sizes);

  button5_ = new QPushButton(QString::fromUtf8("ビュアウィンドウで完全プレビュ"), this);
  button5_->setObjectName(QStringLiteral("Button5"));
  button6_ = new QPushButton(QString::fromUtf8("ファイルを編集する"), this);
  button6_->setObjectName(QStringLiteral("Button6"));
  // Both buttons start disabled. Button5 follows the relative-path field (see the textChanged
  // connection below); Button6 is set after each SelPathViewExecute.
  button5_->setEnabled(false);
  button6_->setEnabled(false);
  l->addWidget(button5_);
  l->addWidget(button6_);
  statusBar2_ = new QLabel(this);
  statusBar2_->setObjectName(QStringLiteral("StatusBar2"));
  statusBar2_->setFrameShape(QFrame::StyledPanel);
  statusBar2_->setFrameShadow(QFrame::Sunken);
  // A long path must not widen the pane; the tooltip holds it whole.
  statusBar2_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  l->addWidget(statusBar2_);

  connect(imgLabel_, &QLineEdit::textChanged, this,
          [this](const QString& t) { button5_->setEnabled(!t.isEmpty()); });
  connect(button5_, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(button6_, &QPushButton::clicked, this, [this] { Button6Click(); });
  // The host places this widget in its media-viewer pane.
  host.SetPane(TPane::MediaViewer, this);
}

QString TMediaViewer::ShownPath() const {
  // This is empty until a file has been shown.
  return statusBar2_->toolTip();
}

// For example, a document /s/index.html gives "/s/", and an unsaved one with working folder "/w"
// gives "/w/". With no document, or no folder, the result is empty.
QString TMediaViewer::DocumentFolder() const {
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  if (!doc) return QString();
  QString folder =
      doc->FileName.isEmpty() ? doc->FolderPath : QFileInfo(doc->FileName).absolutePath();
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString TMediaViewer::SelectedPath() const {
  const TRichEditVx* ed = host_.ActiveEditor();
  // The editor's selection is Shift_JIS and is decoded before use as a path.
  return ed ? enc::DecodeSjis(ed->SelText()) : QString();
}

void TMediaViewer::SelPathViewExecute() {
  TApplicationFlag& flag = AppFlag();
  QString path, relative;
  if (!host_.CurrentDocument()) {
    // With no document open, only the handed-over path can be shown, and the relative path stays
    // empty.
    path = flag.MediaViewerPath;
  } else if (!flag.MediaViewerPath.isEmpty()) {
    path = flag.MediaViewerPath;
    // For example, folder "/s/" and path "/s/img/a.png" give "img/a.png".
    relative = QDir(DocumentFolder()).relativeFilePath(path);
  } else {
    relative = SelectedPath();
    // An empty selection yields the folder itself, which the isFile check then rejects.
    path = DocumentFolder() + relative;
  }
  // The hand-over is used once, whatever comes of it.
  flag.MediaViewerPath.clear();
  // A missing file only warns. The Button6 update at the end still runs, against the path shown
  // before.
  if (!QFileInfo(path).isFile()) {
    host_.Prompt().Tell(window(), QMessageBox::Warning, NotFound(path));
  } else {
    QString why;
    if (!viewerImg_->Load(path, &why)) {
      host_.Prompt().Tell(window(), QMessageBox::Warning, NotAPicture(path, why));
      // On a decode failure the pane keeps its previous file and labels, and the Button6 update is
      // skipped.
      return;
    }
    imgLabel_->setText(relative);
    sizeLabel_->setText(preview::ViewerSizeText(QFileInfo(path).size()));
    const QSize picture = viewerImg_->PictureSize();
    // A non-zero size means a picture; otherwise the text is decoded here for the plain-text view,
    // and the note is added after decoding.
    if (picture.width() + picture.height() != 0) {
      area_->setCurrentWidget(viewerImg_);
    } else {
      preview::TViewText text = preview::ReadViewText(path);
      QString shown = enc::DecodeSjis(text.Sjis);
      if (text.Cut) shown += CutNote();
      txtView_->setPlainText(shown);
      area_->setCurrentWidget(txtView_);
    }
    // A file shown as text reports 0 by 0.
    edit3_->setText(QString::number(picture.width()));
    edit4_->setText(QString::number(picture.height()));
    host_.ShowPane(TPane::MediaViewer);
    statusBar2_->setText(path);
    statusBar2_->setToolTip(path);
  }
  button6_->setEnabled(preview::IsPagePath(ShownPath()));
}

TzorvetViewer* TMediaViewer::ViewerOpenExecute() {
  const QString relative = SelectedPath();
  const QString folder = DocumentFolder();
  auto* viewer = new TzorvetViewer(host_, host_.Window());
  // Without a selection or a document folder, the window opens empty, ready for its own Open
  // command.
  if (!relative.isEmpty() && !folder.isEmpty()) viewer->ShowFile(folder + relative);
  viewer->show();
  return viewer;
}

void TMediaViewer::Button5Click() {
  const QString path = ShownPath();
  // The path is checked again because the file may have gone since it was shown.
  if (!QFileInfo(path).isFile()) return;
  auto* viewer = new TzorvetViewer(host_, host_.Window());
  viewer->ShowFile(path);
  viewer->show();
}

void TMediaViewer::Button6Click() {
  const QString path = ShownPath();
  // The checks are repeated here since the button's state was set at show time.
  if (QFileInfo(path).isFile() && preview::IsPagePath(path)) host_.OpenDocument(path);
}
