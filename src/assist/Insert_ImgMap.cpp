/*
 * The image map editor. TImgMapCanvas paints the picture and every area and turns left-button
 * drags into areas through its dialog. TImgMapSetting owns map_ and keeps the area list, the area
 * fields, the canvas and the markup preview in step with it. A drag ends in CreateObject, which
 * adds the area, a list row, a repaint and a new preview. A change of list row reaches ChooseRow,
 * which selects the area and shows its texts without storing them back. Typing in an area field
 * goes through AreaFieldChanged into map_. Button6Click pastes ReturnSource and closes.
 * Insert_ImgMapExecute makes the dialog for each use and runs it modally.
 */
#include "assist/Insert_ImgMap.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <memory>

#include "assist/AssistUi.h"
#include "assist/CssEditCtrl.h"
#include "assist/ImgTag.h"
#include "assist/RelativePath.h"
#include "check/GCheckCore.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

using assist::TAreaField;
using assist::TAreaTool;
using assist::TPoint;

namespace {

QLineEdit* TextField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Not auto-default, so Enter in a field presses Button6, the default, rather than whichever
  // button has focus.
  b->setAutoDefault(false);
  return b;
}

QPushButton* Dots(QWidget* parent, const char* name) {
  QPushButton* b = Button(parent, "・・・", name);
  // Just wide enough for the dots plus 20 pixels of margin.
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
  return b;
}

QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}

// The field's text as Shift_JIS bytes, the encoding TImgMap works in.
std::string S(const QLineEdit* e) {
  return enc::EncodeSjis(e->text());
}

TPoint PointOf(const QMouseEvent* e) {
  // Widget-local coordinates rounded to whole pixels; they are picture pixels because the canvas
  // is exactly the picture's size.
  const QPoint p = e->position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

// ---- the picture layer ----

TImgMapCanvas::TImgMapCanvas(TImgMapSetting& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  setObjectName(QStringLiteral("GlassImage"));
  setCursor(Qt::CrossCursor);
  // Tracking reports moves with no button held, so the position label follows the mouse all the
  // time.
  setMouseTracking(true);
  // paintEvent fills its whole rectangle itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // An empty picture gives the blank 320x240 canvas.
  SetPicture(QImage());
}

void TImgMapCanvas::SetPicture(const QImage& picture) {
  picture_ = picture;
  // Without a picture there is still room to draw.
  setFixedSize(picture_.isNull() ? QSize(320, 240) : picture_.size());
  update();
}

void TImgMapCanvas::paintEvent(QPaintEvent*) {
  // Paints background, picture, areas in slot order, then the drag's outline on top.
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  const assist::TImgMap& map = dialog_.Map();
  auto draw = [&p](const assist::TAreaShape& s) {
    if (s.Kind == TAreaTool::Circle) {
      const assist::TCircle c = assist::CircleOf(s);
      p.drawEllipse(QPoint(c.X, c.Y), c.Radius, c.Radius);
    } else {
      p.drawRect(s.Left, s.Top, s.Width, s.Height);
    }
  };
  for (int slot = 0; slot < int(map.Slots().size()); ++slot) {
    const assist::TImgArea& a = map.Slots()[slot];
    if (!a.Used) continue;
    // The selected area gets a red pen and a blue cross-hatch; the others get a black outline.
    const bool chosen = slot == map.Selected();
    p.setPen(QPen(chosen ? Qt::red : Qt::black, 2));
    p.setBrush(chosen ? QBrush(Qt::blue, Qt::DiagCrossPattern) : QBrush(Qt::NoBrush));
    draw(a.Shape);
  }
  // Uses the canvas size as the picture size, as CreateObject does, so the outline shows exactly
  // the clamped figure that release will make.
  if (drawing_) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The figure the drag will make, by the same rule.
    draw(assist::ShapeOfDrag(tool_, start_, now_, width(), height()));
  }
}

void TImgMapCanvas::mousePressEvent(QMouseEvent* e) {
  // Only the left button with a tool checked starts a drag; tool_ is fixed at the press, so
  // changing tools mid-drag has no effect.
  if (e->button() != Qt::LeftButton || !dialog_.ToolChosen(&tool_)) return;
  drawing_ = true;
  start_ = now_ = PointOf(e);
  update();
}

void TImgMapCanvas::mouseMoveEvent(QMouseEvent* e) {
  now_ = PointOf(e);
  dialog_.ShowMousePosition(now_);
  // Repaints only while dragging; otherwise the move only updates the label.
  if (drawing_) update();
}

void TImgMapCanvas::mouseReleaseEvent(QMouseEvent* e) {
  // A release of another button leaves a left-button drag going.
  if (!drawing_ || e->button() != Qt::LeftButton) return;
  drawing_ = false;
  now_ = PointOf(e);
  // The points go in unclamped; map_.CreateObject clamps them to the canvas.
  dialog_.CreateObject(tool_, start_, now_);
  update();
}

// ---- the dialog ----

TImgMapSetting::TImgMapSetting(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("ImgMapSetting"));
  setWindowTitle(QString::fromUtf8("イメージマップの設定"));
  if (parent) setFont(parent->font());

  Edit1 = TextField(this, "Edit1");
  Button2 = Dots(this, "Button2");
  Edit3 = TextField(this, "Edit3");
  Button4 = Dots(this, "Button4");
  MapnameEdit = TextField(this, "MapnameEdit");
  auto* top = new QGridLayout;
  top->addWidget(Label(this, "画像ファイル：", Edit1), 0, 0);
  top->addWidget(Edit1, 0, 1);
  top->addWidget(Button2, 0, 2);
  top->addWidget(Label(this, "エリア外のリンク：", Edit3), 0, 3);
  top->addWidget(Edit3, 0, 4);
  top->addWidget(Button4, 0, 5);
  top->addWidget(Label(this, "マップの名前：", MapnameEdit), 1, 0);
  top->addWidget(MapnameEdit, 1, 1);
  top->setColumnStretch(1, 1);
  top->setColumnStretch(4, 1);

  // The picture and its tools.
  auto tool = [this](const char* text, const char* name, bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(text));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  ToolButton1 = tool("画像を開く", "ToolButton1", false);
  DrawRect = tool("□ 四角形", "DrawRect", true);
  DrawCircle = tool("○ 円", "DrawCircle", true);
  // At most one drawing tool is checked and none is at first, so drags do nothing until a tool is
  // picked; ToolButton1 stays outside the group.
  tools_ = new QButtonGroup(this);
  tools_->setExclusive(true);
  tools_->addButton(DrawRect);
  tools_->addButton(DrawCircle);
  Label8 = new QLabel(QStringLiteral("X:0   Y:0"), this);
  Label8->setObjectName(QStringLiteral("Label8"));
  // Wide enough for five-digit coordinates, so the row does not shift as the numbers grow.
  Label8->setMinimumWidth(Label8->fontMetrics().horizontalAdvance(QStringLiteral("X:00000   Y:00000")));
  auto* toolRow = new QHBoxLayout;
  toolRow->addWidget(ToolButton1);
  toolRow->addSpacing(8);
  toolRow->addWidget(DrawRect);
  toolRow->addWidget(DrawCircle);
  toolRow->addStretch();
  toolRow->addWidget(Label8);
  // Made without a parent; setWidget puts it inside the scroll area, which then owns it.
  GlassImage = new TImgMapCanvas(*this, nullptr);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("BackImage"));
  scroll_->setWidget(GlassImage);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_->setMinimumSize(300, 200);
  auto* left = new QVBoxLayout;
  left->addLayout(toolRow);
  left->addWidget(scroll_, 1);

  // The areas.
  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  // Double-click or the edit key renames a row; itemChanged stores the name in map_.
  ListView1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  Button1 = Button(this, "削除", "Button1");
  Button3 = Button(this, "全て削除", "Button3");
  HrefEdit = TextField(this, "HrefEdit");
  Button5 = Dots(this, "Button5");
  TargetEdit = new QComboBox(this);
  TargetEdit->setObjectName(QStringLiteral("TargetEdit"));
  TargetEdit->setEditable(true);
  TargetEdit->addItems({QStringLiteral("_self"), QStringLiteral("_top"), QStringLiteral("_parent"),
                        QStringLiteral("_blank")});
  // Starts with no target chosen and an empty text, so no target is given until one is picked or
  // typed.
  TargetEdit->setCurrentIndex(-1);
  TargetEdit->setEditText(QString());
  AltEdit = TextField(this, "AltEdit");
  TitleEdit = TextField(this, "TitleEdit");
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(Button1);
  listButtons->addWidget(Button3);
  listButtons->addStretch();
  auto* areaFields = new QGridLayout;
  areaFields->addWidget(Label(this, "リンク先：", HrefEdit), 0, 0);
  auto* hrefRow = new QHBoxLayout;
  hrefRow->addWidget(HrefEdit, 1);
  hrefRow->addWidget(Button5);
  areaFields->addLayout(hrefRow, 0, 1);
  areaFields->addWidget(Label(this, "表示先：", TargetEdit), 1, 0);
  areaFields->addWidget(TargetEdit, 1, 1);
  areaFields->addWidget(Label(this, "代替文字列：", AltEdit), 2, 0);
  areaFields->addWidget(AltEdit, 2, 1);
  areaFields->addWidget(Label(this, "タイトル：", TitleEdit), 3, 0);
  areaFields->addWidget(TitleEdit, 3, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(ListView1, 1);
  right->addLayout(listButtons);
  right->addLayout(areaFields);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 3);
  middle->addLayout(right, 2);

  // The markup and the image tag's fields.
  RichEditVx1 = new TRichEditVx(this);
  RichEditVx1->setObjectName(QStringLiteral("RichEditVx1"));
  RichEditVx1->setReadOnly(true);
  RichEditVx1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  RichEditVx1->setMinimumHeight(110);
  // The preview uses the active editor's font, so the markup looks as it will once inserted.
  if (const TRichEditVx* current = host_.ActiveEditor()) RichEditVx1->setFont(current->font());
  Button9 = Button(this, "クリップボードへコピー", "Button9");
  auto* sourceHead = new QHBoxLayout;
  sourceHead->addWidget(Label(this, "挿入されるソース：", RichEditVx1));
  sourceHead->addStretch();
  sourceHead->addWidget(Button9);
  auto* source = new QVBoxLayout;
  source->addLayout(sourceHead);
  source->addWidget(RichEditVx1, 1);

  auto* attrs = new QGroupBox(QString::fromUtf8("画像の属性"), this);
  SpinEdit1 = NumberField(attrs, "SpinEdit1");
  SpinEdit2 = NumberField(attrs, "SpinEdit2");
  ImgTitle = TextField(attrs, "ImgTitle");
  ImgAlt = TextField(attrs, "ImgAlt");
  CheckBox1 = new QCheckBox(QString::fromUtf8("枠線のサイズ："), attrs);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  SpinEdit3 = NumberField(attrs, "SpinEdit3");
  SpinEdit3->setEnabled(false);
  StyleEdit = TextField(attrs, "StyleEdit");
  Button8 = Button(attrs, "編集(&E)", "Button8");
  auto* ag = new QGridLayout(attrs);
  ag->addWidget(Label(attrs, "幅：", SpinEdit1), 0, 0);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(SpinEdit1);
  sizes->addWidget(Label(attrs, "高さ：", SpinEdit2));
  sizes->addWidget(SpinEdit2);
  sizes->addStretch();
  ag->addLayout(sizes, 0, 1);
  ag->addWidget(Label(attrs, "タイトル：", ImgTitle), 1, 0);
  ag->addWidget(ImgTitle, 1, 1);
  ag->addWidget(Label(attrs, "代替文字列：", ImgAlt), 2, 0);
  ag->addWidget(ImgAlt, 2, 1);
  ag->addWidget(CheckBox1, 3, 0);
  auto* border = new QHBoxLayout;
  border->addWidget(SpinEdit3);
  border->addStretch();
  ag->addLayout(border, 3, 1);
  ag->addWidget(Label(attrs, "スタイル：", StyleEdit), 4, 0);
  auto* style = new QHBoxLayout;
  style->addWidget(StyleEdit, 1);
  style->addWidget(Button8);
  ag->addLayout(style, 4, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(source, 3);
  bottom->addWidget(attrs, 2);

  Button6 = new QPushButton(QString::fromUtf8("入力"), this);
  Button6->setObjectName(QStringLiteral("Button6"));
  Button6->setDefault(true);
  Button7 = Button(this, "キャンセル", "Button7");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button6);
  buttons->addWidget(Button7);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 3);
  layout->addLayout(bottom, 2);
  layout->addLayout(buttons);

  QWidget* order[] = {Edit1,    Button2,   Edit3,     Button4,    MapnameEdit, ToolButton1,
                      DrawRect, DrawCircle, ListView1, Button1,    Button3,     HrefEdit,
                      Button5,  TargetEdit, AltEdit,   TitleEdit,  Button9,     SpinEdit1,
                      SpinEdit2, ImgTitle,  ImgAlt,    CheckBox1,  SpinEdit3,   StyleEdit,
                      Button8,  Button6,   Button7};
  // Chains each widget to the next in the array's order.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  // Opening: the first NewMap name the document does not use yet.
  MapnameEdit->setText(enc::DecodeSjis(assist::DefaultMapName(
      [](std::string_view name) { return check::IsNewAnchorName(name); })));

  // Any change to the image tag's own fields rebuilds the preview.
  for (QLineEdit* e : {Edit1, Edit3, MapnameEdit, ImgTitle, ImgAlt, StyleEdit})
    connect(e, &QLineEdit::textChanged, this, &TImgMapSetting::RefreshRichEditVx1);
  for (QSpinBox* s : {SpinEdit1, SpinEdit2, SpinEdit3})
    connect(s, &QSpinBox::valueChanged, this, &TImgMapSetting::RefreshRichEditVx1);
  // Enabling comes first because ReturnSource reads BorderOn from SpinEdit3's enabled state;
  // refreshing first would show the old border.
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    SpinEdit3->setEnabled(on);
    RefreshRichEditVx1();
  });
  connect(HrefEdit, &QLineEdit::textChanged, this,
          [this](const QString& t) { AreaFieldChanged(TAreaField::Href, t); });
  // currentTextChanged covers both a typed target and one picked from the list.
  connect(TargetEdit, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { AreaFieldChanged(TAreaField::Target, t); });
  connect(AltEdit, &QLineEdit::textChanged, this,
          [this](const QString& t) { AreaFieldChanged(TAreaField::Alt, t); });
  connect(TitleEdit, &QLineEdit::textChanged, this,
          [this](const QString& t) { AreaFieldChanged(TAreaField::Title, t); });
  connect(Button2, &QPushButton::clicked, this, &TImgMapSetting::FileOpen);
  connect(ToolButton1, &QToolButton::clicked, this, &TImgMapSetting::FileOpen);
  connect(Button4, &QPushButton::clicked, this, [this] { HtmlFileOpen(Edit3); });
  connect(Button5, &QPushButton::clicked, this, [this] { HtmlFileOpen(HrefEdit); });
  // Also fires with -1 when the list empties, which clears the selection.
  connect(ListView1, &QListWidget::currentRowChanged, this, &TImgMapSetting::ChooseRow);
  connect(ListView1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // The row's index goes through order_ to its slot; AddRow blocks signals, so adding a row
    // stores no name.
    map_.Rename(ListView1->row(item), enc::EncodeSjis(item->text()));
  });
  connect(Button1, &QPushButton::clicked, this, &TImgMapSetting::DeleteClick);
  connect(Button3, &QPushButton::clicked, this, &TImgMapSetting::DeleteAllClick);
  connect(Button8, &QPushButton::clicked, this,
          [this] { StyleEdit->setText(EditStyle(host_, this)); });
  connect(Button9, &QPushButton::clicked, this, &TImgMapSetting::CopyToClipboard);
  connect(Button6, &QPushButton::clicked, this, &TImgMapSetting::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &QDialog::reject);

  RefreshRichEditVx1();
  // 784x556 unless the layout needs more.
  resize(QSize(784, 556).expandedTo(minimumSizeHint()));
  CentreOnFirstShow(this, parent);
  Edit1->setFocus();
}

// Writes *tool only when returning true; rectangle is checked first, though the group never has
// both checked.
bool TImgMapSetting::ToolChosen(TAreaTool* tool) const {
  if (DrawRect->isChecked()) {
    *tool = TAreaTool::Rect;
    return true;
  }
  if (DrawCircle->isChecked()) {
    *tool = TAreaTool::Circle;
    return true;
  }
  return false;
}

// Gathers the fields into TImgMapFields on every call, so the preview and the insert both follow
// the widgets as they are.
std::string TImgMapSetting::ReturnSource() const {
  assist::TImgMapFields f;
  f.MapName = S(MapnameEdit);
  f.ImageFile = S(Edit1);
  f.OutsideLink = S(Edit3);
  f.Width = SpinEdit1->value();
  f.Height = SpinEdit2->value();
  f.ImgTitle = S(ImgTitle);
  f.ImgAlt = S(ImgAlt);
  // Enabled exactly while CheckBox1 is checked, through the toggled connection.
  f.BorderOn = SpinEdit3->isEnabled();
  f.Border = SpinEdit3->value();
  f.Style = S(StyleEdit);
  return map_.ReturnSource(f);
}

void TImgMapSetting::RefreshRichEditVx1() {
  // Sets the text, then colours it.
  RichEditVx1->SetText(ReturnSource());
  PaintSource(RichEditVx1);
}

void TImgMapSetting::FileOpen() {
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  const QString docName = doc ? doc->FileName : QString();
  const QString dir = docName.isEmpty() ? QString() : QFileInfo(docName).absolutePath();
  const QString file = host_.Prompt().OpenFileName(this, ImageFileFilter(), dir);
  // A cancelled picker gives an empty name, which counts as Other.
  const assist::TImageKind kind = assist::ImageKindOf(file);
  if (!file.isEmpty()) {
    // Qt reads GIF too; areas are drawn over its first frame.
    if (kind == assist::TImageKind::Jpeg || kind == assist::TImageKind::Png ||
        kind == assist::TImageKind::Gif) {
      // The format is forced by the extension, so content that does not match it is reported as
      // unreadable.
      QImageReader reader(file, kind == assist::TImageKind::Jpeg  ? "jpeg"
                                : kind == assist::TImageKind::Png ? "png"
                                                                  : "gif");
      reader.setAutoTransform(true);
      const QImage image = reader.read();
      if (image.isNull()) {
        host_.Prompt().Tell(this, QMessageBox::Warning,
                            QString::fromUtf8("画像を読み込めませんでした。\n%1\n%2")
                                .arg(QDir::toNativeSeparators(file), reader.errorString()));
        return;  // the fields stay as they were
      }
      picture_ = image;
      // Existing areas keep their coordinates when the picture changes.
      GlassImage->SetPicture(picture_);
    }  // another kind leaves the picture as it was
    // Other kinds also get their relative path into Edit1; its textChanged rebuilds the preview.
    if (const std::optional<QString> rel = assist::GetRelativePath(docName, file))
      Edit1->setText(*rel);
    else
      host_.Prompt().Tell(
          this, QMessageBox::Information,
          QString::fromUtf8("ファイルを一度保存しないと画像の相対パスを取得できません。"));
  }
  // Runs even after a cancelled pick: width and height go back to the current picture's size, or 0
  // with none loaded.
  SpinEdit1->setValue(picture_.isNull() ? 0 : picture_.width());
  SpinEdit2->setValue(picture_.isNull() ? 0 : picture_.height());
}

// Used for the outside link and an area's link. The field's own textChanged stores the chosen
// path.
void TImgMapSetting::HtmlFileOpen(QLineEdit* field) {
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  const QString docName = doc ? doc->FileName : QString();
  const QString dir = docName.isEmpty() ? QString() : QFileInfo(docName).absolutePath();
  const QString file = host_.Prompt().OpenFileName(
      this, QString::fromUtf8("HTMLファイル (*.htm *.html)"), dir);
  if (file.isEmpty()) return;
  if (const std::optional<QString> rel = assist::GetRelativePath(docName, file))
    field->setText(*rel);
  else
    host_.Prompt().Tell(this, QMessageBox::Information,
                        QString::fromUtf8("ファイルを一度保存しないと相対パスを取得できません。"));
}

void TImgMapSetting::ShowMousePosition(TPoint p) {
  Label8->setText(QStringLiteral("X:%1   Y:%2").arg(p.X).arg(p.Y));
}

void TImgMapSetting::AddRow(int slot) {
  // Blocked so adding the row and moving the current row neither calls ChooseRow nor stores a
  // name.
  const QSignalBlocker block(ListView1);
  auto* item = new QListWidgetItem(enc::DecodeSjis(map_.Slots()[size_t(slot)].ListName));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  ListView1->addItem(item);
  // The list's own current row stays the selected area's.
  ListView1->setCurrentRow(map_.RowOf(map_.Selected()));
}

void TImgMapSetting::CreateObject(TAreaTool tool, TPoint start, TPoint end) {
  const int slot =
      map_.CreateObject(tool, start, end, GlassImage->width(), GlassImage->height());
  // The new area is not selected; AddRow keeps the current row on the selected area, or on none.
  AddRow(slot);
  GlassImage->update();
  RefreshRichEditVx1();
}

void TImgMapSetting::ChooseRow(int row) {
  map_.SelectRow(row);
  // -1 when nothing is selected; Field then gives empty texts, which clear the four fields.
  const int slot = map_.Selected();
  {
    // Showing an area's texts stores nothing back.
    const QSignalBlocker b1(HrefEdit), b2(TargetEdit), b3(AltEdit), b4(TitleEdit);
    HrefEdit->setText(enc::DecodeSjis(map_.Field(slot, TAreaField::Href)));
    TargetEdit->setEditText(enc::DecodeSjis(map_.Field(slot, TAreaField::Target)));
    AltEdit->setText(enc::DecodeSjis(map_.Field(slot, TAreaField::Alt)));
    TitleEdit->setText(enc::DecodeSjis(map_.Field(slot, TAreaField::Title)));
  }
  // Repaints so the highlight moves to the newly selected area.
  GlassImage->update();
}

void TImgMapSetting::AreaFieldChanged(TAreaField field, const QString& text) {
  // The preview is rebuilt only when an area took the text; with nothing selected, typing stays in
  // the widget alone.
  if (map_.SetField(field, enc::EncodeSjis(text))) RefreshRichEditVx1();
}

void TImgMapSetting::DeleteClick() {
  const int row = ListView1->currentRow();
  if (row < 0) return;
  // The map goes first; the list mirrors order_, so the same row index names the item to remove.
  map_.DeleteRow(row);
  {
    // Blocked so taking the current item does not reach ChooseRow; the current row is then set
    // from the map's selection, and is -1 when the deleted area was the selected one.
    const QSignalBlocker block(ListView1);
    // takeItem hands the item over, so it is deleted here.
    delete ListView1->takeItem(row);
    ListView1->setCurrentRow(map_.RowOf(map_.Selected()));
  }
  GlassImage->update();
  RefreshRichEditVx1();
}

void TImgMapSetting::DeleteAllClick() {
  map_.DeleteAll();
  {
    // Blocked so emptying the list does not reach ChooseRow; DeleteAll has already cleared the
    // selection.
    const QSignalBlocker block(ListView1);
    ListView1->clear();
  }
  GlassImage->update();
  RefreshRichEditVx1();
}

void TImgMapSetting::CopyToClipboard() {
  // Rebuilt first so the copy matches the current fields.
  RefreshRichEditVx1();
  // As the editors copy: the colours go along for a paste into a page.
  RichEditVx1->selectAll();
  RichEditVx1->CopyText();
  // Moving the caret to the start drops the full selection.
  RichEditVx1->SetSelStart(0);
}

void TImgMapSetting::Button6Click() {
  ::TagPickupedPaste(host_.ActiveEditor(), ReturnSource());
  accept();
}

void Insert_ImgMapExecute(THost& host) {
  // With no editor there is nowhere to insert, so no dialog opens.
  if (!host.ActiveEditor()) return;
  // The unique_ptr destroys the dialog once the modal run returns.
  const std::unique_ptr<TImgMapSetting> dialog(new TImgMapSetting(host, host.Window()));
  host.Prompt().Exec(dialog.get());
}
