/*
 * The image dialog. The constructor builds the widgets. Button1Click picks a file, and ImageView
 * previews it and returns its size, which then fills the width, height, SRC and ALT fields. movie_
 * and picture_ hold the current preview. ImageView, ShowScaled and resizeEvent all read them, and
 * ImageView drops the old preview before each new one. Button2Click pastes the tag that Tag()
 * builds from the fields and closes. Insert_ImgExecute makes a dialog for each use, runs it
 * modally and destroys it afterwards.
 */
#include "assist/Insert_Img.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "assist/AssistUi.h"
#include "assist/RelativePath.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

QLineEdit* TextField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// The buddy lets the label hand focus to its field.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

TImgSetting::TImgSetting(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("ImgSetting"));
  setWindowTitle(QString::fromUtf8("画像の挿入"));
  if (parent) setFont(parent->font());

  Edit1 = TextField(this, "Edit1");
  // The path is only ever set by Button1Click; SRC holds the path that gets written.
  Edit1->setReadOnly(true);  // shown only
  Edit1->setFocusPolicy(Qt::ClickFocus);
  Button1 = new QPushButton(QString::fromUtf8("開く(&O)"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setFrameShape(QFrame::StyledPanel);
  Image1->setFrameShadow(QFrame::Sunken);
  Image1->setMinimumSize(200, 150);
  // Ignored keeps the pixmap's size from growing the dialog; ShowScaled fits the picture into
  // whatever room the layout gives.
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

  auto* required = new QGroupBox(QString::fromUtf8("必須属性"), this);
  SpinEdit1 = NumberField(required, "SpinEdit1");
  SpinEdit2 = NumberField(required, "SpinEdit2");
  Edit2 = TextField(required, "Edit2");
  Edit3 = TextField(required, "Edit3");
  auto* rg = new QGridLayout(required);
  rg->addWidget(Label(required, "幅：", SpinEdit1), 0, 0);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(SpinEdit1);
  sizes->addSpacing(12);
  sizes->addWidget(Label(required, "高さ：", SpinEdit2));
  sizes->addWidget(SpinEdit2);
  sizes->addStretch();
  rg->addLayout(sizes, 0, 1);
  rg->addWidget(Label(required, "SRC属性：", Edit2), 1, 0);
  rg->addWidget(Edit2, 1, 1);
  rg->addWidget(Label(required, "ALT属性：", Edit3), 2, 0);
  rg->addWidget(Edit3, 2, 1);

  CheckBox1 = new QCheckBox(QString::fromUtf8("枠線のサイズ："), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  SpinEdit3 = NumberField(this, "SpinEdit3");
  // Stays disabled until CheckBox1 is checked (connected below).
  SpinEdit3->setEnabled(false);
  Button2 = new QPushButton(QString::fromUtf8("入力(&P)"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setDefault(true);
  Button3 = new QPushButton(QString::fromUtf8("キャンセル(&C)"), this);
  Button3->setObjectName(QStringLiteral("Button3"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("画像絶対パス："), this));
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(Edit1, 1);
  pathRow->addWidget(Button1);
  layout->addLayout(pathRow);
  layout->addWidget(Image1, 1);
  layout->addWidget(required);
  auto* borderRow = new QHBoxLayout;
  borderRow->addWidget(CheckBox1);
  borderRow->addWidget(SpinEdit3);
  borderRow->addStretch();
  layout->addLayout(borderRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  layout->addLayout(buttons);

  // Runs open button, sizes, SRC, ALT, the border pair, then insert and cancel.
  setTabOrder(Button1, SpinEdit1);
  setTabOrder(SpinEdit1, SpinEdit2);
  setTabOrder(SpinEdit2, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, CheckBox1);
  setTabOrder(CheckBox1, SpinEdit3);
  setTabOrder(SpinEdit3, Button2);
  setTabOrder(Button2, Button3);

  connect(Button1, &QPushButton::clicked, this, &TImgSetting::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TImgSetting::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(CheckBox1, &QCheckBox::toggled, SpinEdit3, &QWidget::setEnabled);

  // 376 x 398 unless the faces need more; fixed, centred on the window.
  setFixedSize(sizeHint().expandedTo(QSize(376, 398)));
  // Centres over the parent by subtracting the dialog's own centre from the parent's.
  if (parent) move(parent->geometry().center() - rect().center());
  Button1->setFocus();
}

TImgSetting::~TImgSetting() = default;

std::optional<assist::TPixelSize> TImgSetting::ImageView(const QString& fileName) {
  using assist::TImageKind;
  const TImageKind kind = assist::ImageKindOf(fileName);
  // The label is detached before the movie is deleted, so it keeps no pointer to a freed movie.
  if (movie_) {
    movie_->stop();
    Image1->setMovie(nullptr);
    delete movie_;
    movie_ = nullptr;
  }
  // Both previews are cleared first, so a failed or unshown file leaves an empty preview rather
  // than the last picture.
  picture_ = QImage();
  Image1->clear();
  // Other kinds are not previewed and report 0 and 0, which Button1Click puts into width and
  // height.
  if (kind == TImageKind::Other) return assist::TPixelSize{};
  if (kind == TImageKind::Gif) {
    QFile f(fileName);
    QByteArray head;
    // If the file cannot be opened, head stays empty and GifHeaderSize gives 0 and 0.
    if (f.open(QIODevice::ReadOnly)) head = f.read(10);
    const assist::TPixelSize size =
        assist::GifHeaderSize(std::string_view(head.constData(), size_t(head.size())),
                              std::uint64_t(QFileInfo(fileName).size()));
    // Played as it is, so that an animation moves.
    movie_ = new QMovie(fileName, QByteArray(), this);
    Image1->setMovie(movie_);
    // Scaled before start(), so the first frame already fits the preview.
    ShowScaled();
    movie_->start();
    return size;
  }
  // The format is forced by the extension, so content that does not match it fails to decode and
  // brings the warning.
  QImageReader reader(fileName, kind == TImageKind::Jpeg ? "jpeg" : "png");
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    host_.Prompt().Tell(this, QMessageBox::Warning,
                        QString::fromUtf8("画像を読み込めませんでした。\n%1\n%2")
                            .arg(QDir::toNativeSeparators(fileName), reader.errorString()));
    // None, so Button1Click leaves width, height, SRC and ALT as they were.
    return std::nullopt;
  }
  picture_ = image;
  ShowScaled();
  return assist::TPixelSize{image.width(), image.height()};
}

// A picture larger than the preview is shown scaled down, whole.
void TImgSetting::ShowScaled() {
  // Only shrinks, keeping the aspect ratio: an 800x600 picture in 400x300 of room shows at
  // 400x300, while a 100x50 one stays 100x50.
  const QSize room = Image1->contentsRect().size();
  if (movie_) {
    // Jumping to frame 0 makes the movie's frame size readable before it plays.
    movie_->jumpToFrame(0);
    QSize s = movie_->currentImage().size();
    if (s.width() > room.width() || s.height() > room.height()) s.scale(room, Qt::KeepAspectRatio);
    // An unreadable movie gives an invalid size, and then no scaled size is set.
    if (s.isValid()) movie_->setScaledSize(s);
    return;
  }
  if (picture_.isNull()) return;
  QImage shown = picture_;
  if (shown.width() > room.width() || shown.height() > room.height())
    shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  Image1->setPixmap(QPixmap::fromImage(shown));
}

void TImgSetting::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Refits the preview to the label's new room.
  ShowScaled();
}

void TImgSetting::Button1Click() {
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  const QString docName = doc ? doc->FileName : QString();
  // The picker opens in the document's folder; an unsaved document gives no folder.
  const QString dir = docName.isEmpty() ? QString() : QFileInfo(docName).absolutePath();
  const QString file = host_.Prompt().OpenFileName(this, ImageFileFilter(), dir);
  if (file.isEmpty()) return;
  Edit1->setText(file);
  const std::optional<assist::TPixelSize> size = ImageView(file);
  if (!size) return;  // not decoded: the other fields keep their values
  SpinEdit1->setValue(size->Width);
  SpinEdit2->setValue(size->Height);
  std::string prefix;
  // With a relative path, SRC takes it and it begins the ALT proposal. Without one, SRC keeps its
  // value and ALT gets only the size text.
  if (const std::optional<QString> rel = assist::GetRelativePath(docName, file)) {
    Edit2->setText(*rel);
    // Encoded because ImageAltText works in Shift_JIS bytes; the result is decoded back for the
    // field.
    prefix = enc::EncodeSjis(*rel) + ' ';
  } else {
    host_.Prompt().Tell(
        this, QMessageBox::Information,
        QString::fromUtf8("ファイルを一度保存しないと画像の相対パスを取得できません。"));
  }
  const QFileInfo info(file);
  // A file that has since vanished counts as 0 bytes.
  const std::uint64_t bytes = info.exists() ? std::uint64_t(info.size()) : 0;
  Edit3->setText(enc::DecodeSjis(assist::ImageAltText(prefix, bytes)));
}

// Reads the widgets on every call, so the tag matches what is shown now.
std::string TImgSetting::Tag() const {
  assist::TImgTagFields f;
  f.Src = enc::EncodeSjis(Edit2->text());
  f.Alt = enc::EncodeSjis(Edit3->text());
  f.Width = SpinEdit1->value();
  f.Height = SpinEdit2->value();
  f.Border = CheckBox1->isChecked();
  f.BorderWidth = SpinEdit3->value();
  return assist::BuildImgTag(f);
}

void TImgSetting::Button2Click() {
  ::TagPickupedPaste(host_.ActiveEditor(), Tag());
  accept();
}

void Insert_ImgExecute(THost& host) {
  // With no editor there is nowhere to insert, so no dialog opens.
  if (!host.ActiveEditor()) return;
  // The unique_ptr destroys the dialog once the modal run returns.
  const std::unique_ptr<TImgSetting> dialog(new TImgSetting(host, host.Window()));
  host.Prompt().Exec(dialog.get());
}
