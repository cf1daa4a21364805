/*
 * A colour picker dialog. TColorGrid paints one kind's table of cells and keeps a selected cell,
 * moved by click or key and announced on each choice. TColorPickerBase lays out the grid, a code
 * field, an optional name field chosen by radio buttons, and 入力/閉じる. Subclasses call Start after
 * making their own connections; Start selects the first cell, which fills the fields, and widens
 * the dialog for its title. In insert mode 入力 types the chosen text into the active editor and the
 * window stays open until closed, then deletes itself. In pick mode 入力 stores the text and
 * accepts.
 */
#include "assist/ColorPickWindow.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <algorithm>

#include "assist/AssistUi.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"

namespace {

constexpr int kCell = 15;   // pixels of colour
constexpr int kPitch = 16;  // a cell and the line after it

// Red is the low byte, then green, then blue.
QColor ToQColor(assist::TColorValue v) {
  return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

}  // namespace

// ---- TColorGrid ----

TColorGrid::TColorGrid(assist::TPickerKind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), size_(assist::GridSize(kind)) {
  setObjectName(QStringLiteral("ColorGrid"));
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// One pixel more than the cells for the leading edge. For example, 8 columns and 2 rows give
// 129x33.
QSize TColorGrid::sizeHint() const {
  return QSize(size_.Columns * kPitch + 1, size_.Rows * kPitch + 1);
}

// Cell (2,1) is QRect(33,17,15,15); the pixel after each cell stays background and forms the grid
// line.
QRect TColorGrid::CellRect(int column, int row) const {
  return QRect(1 + column * kPitch, 1 + row * kPitch, kCell, kCell);
}

assist::TColorCell TColorGrid::Cell() const {
  return assist::CellAt(kind_, column_, row_);
}

void TColorGrid::SelectCell(int column, int row) {
  // Out-of-range values pick the nearest edge cell.
  column = std::clamp(column, 0, size_.Columns - 1);
  row = std::clamp(row, 0, size_.Rows - 1);
  column_ = column;
  row_ = row;
  update();
  // Also for the cell already selected: the fields follow every choice.
  emit CellSelected(column_, row_);
}

void TColorGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // This background shows through as the lines between cells.
  p.fillRect(rect(), palette().color(QPalette::Mid));
  for (int c = 0; c < size_.Columns; ++c)
    for (int r = 0; r < size_.Rows; ++r)
      p.fillRect(CellRect(c, r), ToQColor(assist::CellAt(kind_, c, r).Value));
  // The selected cell: a black and a white frame, visible on any colour.
  const QRect sel = CellRect(column_, row_);
  p.setPen(Qt::black);
  // The black frame sits on the grid line around the cell, and the white frame on the cell's own
  // edge pixels.
  p.drawRect(sel.adjusted(-1, -1, 0, 0));
  p.setPen(Qt::white);
  p.drawRect(sel.adjusted(0, 0, -1, -1));
  if (hasFocus()) {
    QStyleOptionFocusRect o;
    o.initFrom(this);
    // The focus frame goes inside the white frame.
    o.rect = sel.adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // For example, x=40 gives (39)/16=2, column 2. A click on the gap pixel at x=16 gives 15/16=0,
  // the cell to its left.
  const int c = (at.x() - 1) / kPitch;
  const int r = (at.y() - 1) / kPitch;
  // x or y of 0 would truncate to cell 0, so the leading edge is tested apart.
  if (at.x() >= 1 && at.y() >= 1 && c < size_.Columns && r < size_.Rows) SelectCell(c, r);
  QWidget::mousePressEvent(event);
}

void TColorGrid::keyPressEvent(QKeyEvent* event) {
  int c = column_, r = row_;
  switch (event->key()) {
    case Qt::Key_Left:
      --c;
      break;
    case Qt::Key_Right:
      ++c;
      break;
    case Qt::Key_Up:
      --r;
      break;
    case Qt::Key_Down:
      ++r;
      break;
    case Qt::Key_Home:
      c = 0;
      break;
    case Qt::Key_End:
      c = size_.Columns - 1;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  // Moves off the grid are dropped rather than clamped, so there is no wrapping.
  if (c >= 0 && r >= 0 && c < size_.Columns && r < size_.Rows) SelectCell(c, r);
}

// ---- TColorPickerBase ----

TColorPickerBase::TColorPickerBase(THost& host, assist::TPickerKind kind, TPickMode mode,
                                   const char* caption, bool withName, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host),
      kind_(kind),
      mode_(mode) {
  setWindowTitle(QString::fromUtf8(caption));
  if (parent) setFont(parent->font());

  ColorGrid = new TColorGrid(kind, this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Button1 = new QPushButton(QString::fromUtf8("入力"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Enter presses 入力.
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("閉じる"), this);
  Button2->setObjectName(QStringLiteral("Button2"));

  auto* layout = new QVBoxLayout(this);
  auto* gridLabel = new QLabel(QString::fromUtf8("色の選択："), this);
  gridLabel->setBuddy(ColorGrid);
  layout->addWidget(gridLabel);
  layout->addWidget(ColorGrid, 0, Qt::AlignLeft);
  auto* fields = new QGridLayout;
  auto* codeLabel = new QLabel(QString::fromUtf8("色コード"), this);
  codeLabel->setBuddy(Edit1);
  fields->addWidget(codeLabel, 0, 1);
  fields->addWidget(Edit1, 0, 2);
  // Only pickers made with withName get the name field and radio buttons; otherwise both stay
  // null.
  if (withName) {
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setAccessibleName(QString::fromUtf8("色コードを入力"));
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setAccessibleName(QString::fromUtf8("色名を入力"));
    // The code is the chosen text until the name radio button is chosen.
    RadioButton1->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(RadioButton1);
    group->addButton(RadioButton2);
    auto* nameLabel = new QLabel(QString::fromUtf8("色名"), this);
    nameLabel->setBuddy(Edit2);
    fields->addWidget(RadioButton1, 0, 0);
    fields->addWidget(RadioButton2, 1, 0);
    fields->addWidget(nameLabel, 1, 1);
    fields->addWidget(Edit2, 1, 2);
    // Typing into a field chooses it.
    connect(Edit1, &QLineEdit::textEdited, RadioButton1,
            [this] { RadioButton1->setChecked(true); });
    connect(Edit2, &QLineEdit::textEdited, RadioButton2,
            [this] { RadioButton2->setChecked(true); });
  }
  fields->setColumnStretch(2, 1);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Null entries are skipped, so pickers without names chain grid, code field and buttons.
  QWidget* chain[] = {ColorGrid, RadioButton1, Edit1, RadioButton2, Edit2, Button1, Button2};
  QWidget* prev = nullptr;
  for (QWidget* w : chain) {
    if (!w) continue;
    if (prev) setTabOrder(prev, w);
    prev = w;
  }

  CentreOnFirstShow(this, host_.Window());
  // Asks the grid for its cell and calls the virtual CellSelected, so subclasses can add to what a
  // choice fills in.
  connect(ColorGrid, &TColorGrid::CellSelected, this, [this] { CellSelected(ColorGrid->Cell()); });
  connect(Button1, &QPushButton::clicked, this, &TColorPickerBase::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TColorPickerBase::Button2Click);

  if (mode_ == TPickMode::Insert) {
    // The kind's number goes into the name, giving each kind's window its own name.
    setObjectName(QStringLiteral("ColorPickerInsert%1").arg(int(kind)));
    // Gone once closed, whichever way.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    // "入力" needs a document to type into.
    Button1->setEnabled(host_.ActiveEditor() != nullptr);
    // 入力 follows the current editor, and is disabled while there is none.
    connect(&host_, &THost::CurrentDocumentChanged, this,
            [this](TRichEditVx* ed) { Button1->setEnabled(ed != nullptr); });
  } else {
    setObjectName(QStringLiteral("ColorPickerPick%1").arg(int(kind)));
  }
}

void TColorPickerBase::Start() {
  ColorGrid->SelectCell(0, 0);
  // Wide enough for the whole caption in the title bar's bold face, beside
  // the frame's buttons: a strut in the column sets the width whichever row
  // is the widest.
  QFont bold = font();
  bold.setBold(true);
  // For example, a title 200 pixels wide in bold needs 330, minus the layout's side margins for
  // the strut.
  const int need = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 130;
  const QMargins m = layout()->contentsMargins();
  // A zero-height strut: it fixes only the width.
  layout()->addItem(new QSpacerItem(need - m.left() - m.right(), 0, QSizePolicy::Fixed,
                                    QSizePolicy::Minimum));
}

void TColorPickerBase::CellSelected(const assist::TColorCell& cell) {
  Edit1->setText(QString::fromStdString(assist::ColorCode(cell.Value)));
}

QString TColorPickerBase::ChosenText() const {
  // The name counts only when its radio button is chosen.
  if (Edit2 && RadioButton2 && RadioButton2->isChecked()) return Edit2->text();
  return Edit1->text();
}

void TColorPickerBase::InsertIntoDocument(const QString& text) {
  TRichEditVx* ed = host_.ActiveEditor();
  // An empty text would only remove the selection.
  if (!ed || text.isEmpty()) return;
  ed->RecordUndo(6);
  ed->SetSelText(enc::EncodeSjis(text));
  ed->ScrollCaret();
}

void TColorPickerBase::Button1Click() {
  if (mode_ == TPickMode::Insert) {
    InsertIntoDocument(ChosenText());
    return;
  }
  // PickColor reads this after the modal run.
  result_ = ChosenText();
  accept();
}

void TColorPickerBase::Button2Click() {
  // Cleared, so a pick closed with 閉じる gives empty.
  result_.clear();
  reject();
}

void TColorPickerBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each show puts focus on the grid, so the arrow keys work at once.
  ColorGrid->setFocus();
}
