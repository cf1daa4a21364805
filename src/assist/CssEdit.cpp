/*
 * Builds the style editor: six tab pages of drop-downs, number fields with units and colour
 * fields, all created in one constructor and read back in one pass by Fields. Style hands those
 * fields to assist::BuildStyle. "入力" stores the text, decoded with enc::DecodeSjis, in result_
 * before accepting, while "キャンセル" rejects and never sets result_. The helpers in the anonymous
 * namespace make the repeated widget shapes and read combo texts through enc::EncodeSjis.
 */
#include "assist/CssEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <initializer_list>

#include "assist/AssistUi.h"
#include "assist/ColorPickTool.h"
#include "encoding/SjisCodec.h"
#include "shell/Host.h"

namespace {

using Items = std::initializer_list<const char*>;

// A drop-down list; its first, empty item is "nothing chosen".
QComboBox* List(QWidget* parent, const char* name, Items items) {
  // The empty first item sits at index 0 and is selected, so an untouched list reads back as an
  // empty string.
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->addItem(QString());
  for (const char* i : items) c->addItem(QString::fromUtf8(i));
  c->setCurrentIndex(0);
  return c;
}

// A drop-down that also takes typed text.
QComboBox* Editable(QWidget* parent, const char* name, Items items, const char* start = "") {
  // NoInsert keeps typed text out of the item list: pressing Enter does not add it, but
  // currentText still returns it.
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  for (const char* i : items) c->addItem(QString::fromUtf8(i));
  // The start text need not be one of the items; with the default empty start, the field opens
  // blank.
  c->setCurrentText(QString::fromUtf8(start));
  return c;
}

// Unit fields open on "px" and reserve room for four characters.
QComboBox* Unit(QWidget* parent, const char* name) {
  QComboBox* c =
      Editable(parent, name, {"px", "pt", "cm", "mm", "%", "ex", "em", "in", "pc"}, "px");
  c->setMinimumContentsLength(4);
  return c;
}

// Lays the widgets out left to right with no margins; the trailing stretch keeps them packed at
// the left instead of spread across the form row.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget(parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  for (QWidget* x : widgets) l->addWidget(x);
  l->addStretch();
  return w;
}

// FieldsStayAtSizeHint stops fields from widening with the page, and the labels align right
// against their fields.
QFormLayout* Form(QWidget* page) {
  auto* f = new QFormLayout(page);
  f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return f;
}

// Sets the field as the label's buddy, the widget Qt gives focus to for the label's shortcut.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}

// For an editable combo, currentText is the chosen item or the typed text; it is encoded with
// enc::EncodeSjis.
std::string Sjis(const QComboBox* c) {
  return enc::EncodeSjis(c->currentText());
}

// Pairs the spin box's integer with its unit text; the number is taken even when the unit is
// empty.
assist::TCssLength Length(const QSpinBox* number, const QComboBox* unit) {
  return {number->value(), Sjis(unit)};
}

}  // namespace

// A tool window with only a title and a close button. The constructor builds every page before
// wiring the buttons, and centring is left to CentreOnFirstShow with the host window.
TCssEditor::TCssEditor(THost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), host_(host) {
  setObjectName(QStringLiteral("CssEditor"));
  setWindowTitle(QStringLiteral("CssEditor"));
  if (parent) setFont(parent->font());

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setUsesScrollButtons(false);  // every page's tab in sight
  auto page = [this](const char* title) {
    auto* w = new QWidget(PageControl1);
    PageControl1->addTab(w, QString::fromUtf8(title));
    return w;
  };
  // Each colour field gets a row holding the edit and the tool bar that ColorToolBar builds for
  // that edit on the same page.
  auto colorRow = [this, &host](QWidget* p, QLineEdit* edit) {
    return Row(p, {edit, ColorToolBar(host, edit, p)});
  };
  auto lineEdit = [](QWidget* p, const char* name) {
    auto* e = new QLineEdit(p);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(140);
    return e;
  };

  // ---- "フォント" ----
  QWidget* font = page("フォント");
  ComboBox1 = List(font, "ComboBox1", {"normal", "italic", "oblique"});
  ComboBox2 = List(font, "ComboBox2",
                   {"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600",
                    "700", "800", "900"});
  auto* sizeGroup = new QGroupBox(QString::fromUtf8("サイズ(font-size)："), font);
  // The two radio buttons have no visible text: their accessible names carry their meaning, and
  // the group box title labels the row.
  RadioButton1 = new QRadioButton(sizeGroup);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setAccessibleName(QString::fromUtf8("キーワードで指定"));
  ComboBox3 = List(sizeGroup, "ComboBox3",
                   {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
                    "larger", "smaller"});
  RadioButton2 = new QRadioButton(sizeGroup);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton2->setAccessibleName(QString::fromUtf8("数値で指定"));
  // Number-and-unit is the side chosen at the start, so Fields reports FontSizeByKeyword as false
  // until the keyword side is taken.
  RadioButton2->setChecked(true);
  SpinEdit1 = NumberField(sizeGroup, "SpinEdit1");
  ComboBox4 = Unit(sizeGroup, "ComboBox4");
  {
    auto* l = new QHBoxLayout(sizeGroup);
    l->addWidget(RadioButton1);
    l->addWidget(ComboBox3);
    l->addSpacing(16);
    l->addWidget(RadioButton2);
    l->addWidget(SpinEdit1);
    l->addWidget(ComboBox4);
    l->addStretch();
    // Choosing a value chooses its side.
    connect(ComboBox3, &QComboBox::activated, RadioButton1,
            [this] { RadioButton1->setChecked(true); });
    connect(SpinEdit1, &QSpinBox::valueChanged, RadioButton2,
            [this] { RadioButton2->setChecked(true); });
  }
  SpinEdit2 = NumberField(font, "SpinEdit2");
  ComboBox5 = Unit(font, "ComboBox5");
  // The family field is editable, so any family name can be typed; the items are only suggestions.
  ComboBox6 = Editable(
      font, "ComboBox6",
      {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", "serif", "sans-serif",
       "cursive", "fantasy", "monospace", "Helvetica", "Courier", "Courier New", "Arial", "Century",
       "Times New Roman", "Times", "Monaco", "Chicago", "inherit"});
  ComboBox6->setMinimumContentsLength(14);
  Edit1 = lineEdit(font, "Edit1");
  {
    QFormLayout* f = Form(font);
    f->addRow(Label(font, "スタイル(font-style)：", ComboBox1), ComboBox1);
    f->addRow(Label(font, "太さ(font-weight)：", ComboBox2), ComboBox2);
    f->addRow(sizeGroup);
    f->addRow(Label(font, "行間(line-height)：", SpinEdit2), Row(font, {SpinEdit2, ComboBox5}));
    f->addRow(Label(font, "フォント名(font-family)：", ComboBox6), ComboBox6);
    f->addRow(Label(font, "色(color)：", Edit1), colorRow(font, Edit1));
  }

  // ---- "テキスト" ----
  QWidget* text = page("テキスト");
  SpinEdit3 = NumberField(text, "SpinEdit3");
  ComboBox7 = Unit(text, "ComboBox7");
  ComboBox8 = List(text, "ComboBox8", {"left", "right", "center", "justify", "inherit"});
  ComboBox21 = List(text, "ComboBox21",
                    {"baseline", "middle", "sub", "super", "text-top", "text-bottom", "top",
                     "bottom", "inherit"});
  SpinEdit4 = NumberField(text, "SpinEdit4");
  ComboBox10 = Unit(text, "ComboBox10");
  ComboBox9 = List(text, "ComboBox9",
                   {"none", "underline", "overline", "line-through", "blink", "inherit"});
  {
    QFormLayout* f = Form(text);
    f->addRow(Label(text, "インデント(text-indent)：", SpinEdit3),
              Row(text, {SpinEdit3, ComboBox7}));
    f->addRow(Label(text, "横配置(text-align)：", ComboBox8), ComboBox8);
    f->addRow(Label(text, "縦配置(vertical-align)：", ComboBox21), ComboBox21);
    f->addRow(Label(text, "文字間(letter-spacing)：", SpinEdit4),
              Row(text, {SpinEdit4, ComboBox10}));
    f->addRow(Label(text, "装飾(text-decoration)：", ComboBox9), ComboBox9);
  }

  // ---- "背景" ----
  QWidget* back = page("背景");
  Edit2 = lineEdit(back, "Edit2");
  Edit3 = lineEdit(back, "Edit3");
  Edit3->setMinimumWidth(220);
  // Opens the image chooser through Button3Click, which writes the chosen path into Edit3.
  Button3 = new QPushButton(QString::fromUtf8("・・・"), back);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setToolTip(QString::fromUtf8("画像ファイルを選ぶ"));
  ComboBox11 = List(back, "ComboBox11", {"repeat", "repeat-x", "repeat-y", "no-repeat", "inherit"});
  ComboBox12 = List(back, "ComboBox12", {"scroll", "fixed", "inherit"});
  {
    QFormLayout* f = Form(back);
    f->addRow(Label(back, "背景色(background-color)：", Edit2), colorRow(back, Edit2));
    f->addRow(Label(back, "背景画像(background-image)：", Edit3), Row(back, {Edit3, Button3}));
    f->addRow(Label(back, "並び(background-repeat)：", ComboBox11), ComboBox11);
    f->addRow(Label(back, "背景スクロール設定(background-attachment)：", ComboBox12), ComboBox12);
  }

  // ---- "ビジュアル" ----
  QWidget* visual = page("ビジュアル");
  ComboBox13 = List(visual, "ComboBox13", {"block", "inline", "list-item", "none"});
  ComboBox14 = List(visual, "ComboBox14", {"static", "relative", "absolute", "fixed", "inherit"});
  ComboBox19 = List(visual, "ComboBox19", {"left", "right", "none", "inherit"});
  ComboBox20 = List(visual, "ComboBox20", {"none", "left", "right", "both"});
  ComboBox22 = List(visual, "ComboBox22", {"visible", "hidden", "inherit"});
  {
    QFormLayout* f = Form(visual);
    f->addRow(Label(visual, "表示形態(display)：", ComboBox13), ComboBox13);
    f->addRow(Label(visual, "座標指定方法(position)：", ComboBox14), ComboBox14);
    f->addRow(Label(visual, "回り込み(float)：", ComboBox19), ComboBox19);
    f->addRow(Label(visual, "回り込み解除(clear)：", ComboBox20), ComboBox20);
    f->addRow(Label(visual, "表示(visibility)：", ComboBox22), ComboBox22);
  }

  // ---- "位置と大きさ" ----
  QWidget* place = page("位置と大きさ");
  // The four edges are laid out left, top, bottom, right, as the group title lists them. The
  // widget names do not follow that order, so Fields maps the edges by widget.
  auto* coords = new QGroupBox(QString::fromUtf8("表示する座標(left:top:bottom:right)："), place);
  SpinEdit5 = NumberField(coords, "SpinEdit5");
  ComboBox15 = Unit(coords, "ComboBox15");
  SpinEdit7 = NumberField(coords, "SpinEdit7");
  ComboBox17 = Unit(coords, "ComboBox17");
  SpinEdit6 = NumberField(coords, "SpinEdit6");
  ComboBox16 = Unit(coords, "ComboBox16");
  SpinEdit8 = NumberField(coords, "SpinEdit8");
  ComboBox18 = Unit(coords, "ComboBox18");
  // z-index takes a bare number, so it has no unit field.
  SpinEdit9 = NumberField(coords, "SpinEdit9");
  {
    QFormLayout* f = Form(coords);
    f->addRow(Label(coords, "左端：", SpinEdit5), Row(coords, {SpinEdit5, ComboBox15}));
    f->addRow(Label(coords, "上端：", SpinEdit7), Row(coords, {SpinEdit7, ComboBox17}));
    f->addRow(Label(coords, "下端：", SpinEdit6), Row(coords, {SpinEdit6, ComboBox16}));
    f->addRow(Label(coords, "右端：", SpinEdit8), Row(coords, {SpinEdit8, ComboBox18}));
    f->addRow(Label(coords, "Zオーダー(z-index)：", SpinEdit9), SpinEdit9);
  }
  auto* sizes = new QGroupBox(QString::fromUtf8("表示する座標(width:height)："), place);
  SpinEdit10 = NumberField(sizes, "SpinEdit10");
  ComboBox23 = Unit(sizes, "ComboBox23");
  SpinEdit11 = NumberField(sizes, "SpinEdit11");
  ComboBox24 = Unit(sizes, "ComboBox24");
  {
    QFormLayout* f = Form(sizes);
    f->addRow(Label(sizes, "横幅：", SpinEdit10), Row(sizes, {SpinEdit10, ComboBox23}));
    f->addRow(Label(sizes, "縦幅：", SpinEdit11), Row(sizes, {SpinEdit11, ComboBox24}));
    // The page's own layout sets the two groups side by side, both aligned to the top.
    auto* l = new QHBoxLayout(place);
    l->addWidget(coords, 0, Qt::AlignTop);
    l->addWidget(sizes, 0, Qt::AlignTop);
  }

  // ---- "枠" ----
  QWidget* border = page("枠");
  ComboBox25 = List(border, "ComboBox25",
                    {"none", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset",
                     "outset", "inherit"});
  Edit4 = lineEdit(border, "Edit4");
  SpinEdit12 = NumberField(border, "SpinEdit12");
  ComboBox26 = Unit(border, "ComboBox26");
  {
    QFormLayout* f = Form(border);
    f->addRow(Label(border, "スタイル(border-style)：", ComboBox25), ComboBox25);
    f->addRow(Label(border, "色(border-color)：", Edit4), colorRow(border, Edit4));
    f->addRow(Label(border, "太さ(border-width)：", SpinEdit12),
              Row(border, {SpinEdit12, ComboBox26}));
  }

  Button1 = new QPushButton(QString::fromUtf8("入力"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized and its size
  // follows the largest page.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TCssEditor::Button1Click);
  // Rejecting never sets result_, so Result stays as it was after "キャンセル" or the close button.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TCssEditor::Button3Click);

  CentreOnFirstShow(this, host_.Window());
}

// Reads every widget in one pass, whether or not its page was visited. Both the keyword and the
// number-and-unit font sizes are read, and FontSizeByKeyword records which side the radio buttons
// hold.
assist::TCssFields TCssEditor::Fields() const {
  assist::TCssFields f;
  f.FontStyle = Sjis(ComboBox1);
  f.FontWeight = Sjis(ComboBox2);
  f.FontSizeByKeyword = RadioButton1->isChecked();
  f.FontSizeKeyword = Sjis(ComboBox3);
  f.FontSize = Length(SpinEdit1, ComboBox4);
  f.LineHeight = Length(SpinEdit2, ComboBox5);
  f.FontFamily = Sjis(ComboBox6);
  f.Color = enc::EncodeSjis(Edit1->text());
  f.TextIndent = Length(SpinEdit3, ComboBox7);
  f.TextAlign = Sjis(ComboBox8);
  f.VerticalAlign = Sjis(ComboBox21);
  f.LetterSpacing = Length(SpinEdit4, ComboBox10);
  f.TextDecoration = Sjis(ComboBox9);
  f.BackgroundColor = enc::EncodeSjis(Edit2->text());
  f.BackgroundImage = enc::EncodeSjis(Edit3->text());
  f.BackgroundRepeat = Sjis(ComboBox11);
  f.BackgroundAttachment = Sjis(ComboBox12);
  f.Display = Sjis(ComboBox13);
  f.Position = Sjis(ComboBox14);
  f.Float = Sjis(ComboBox19);
  f.Clear = Sjis(ComboBox20);
  f.Visibility = Sjis(ComboBox22);
  // The edges are read by widget: SpinEdit5 is left, SpinEdit7 top, SpinEdit8 right and SpinEdit6
  // bottom, each with the unit field beside it on the page.
  f.Left = Length(SpinEdit5, ComboBox15);
  f.Top = Length(SpinEdit7, ComboBox17);
  f.Right = Length(SpinEdit8, ComboBox18);
  f.Bottom = Length(SpinEdit6, ComboBox16);
  // z-index is the plain spin value, with no unit.
  f.ZIndex = SpinEdit9->value();
  f.Width = Length(SpinEdit10, ComboBox23);
  f.Height = Length(SpinEdit11, ComboBox24);
  f.BorderStyle = Sjis(ComboBox25);
  f.BorderColor = enc::EncodeSjis(Edit4->text());
  f.BorderWidth = Length(SpinEdit12, ComboBox26);
  return f;
}

std::string TCssEditor::Style() const {
  return assist::BuildStyle(Fields());
}

// Converts the builder's bytes back with enc::DecodeSjis so the caller receives a QString; accept
// ends the modal run only after result_ is set.
void TCssEditor::Button1Click() {
  result_ = enc::DecodeSjis(Style());
  accept();
}

// When no file is chosen, the optional is empty and Edit3 keeps its text. Otherwise the relative
// path is encoded, wrapped by assist::CssUrl and decoded back into the field.
void TCssEditor::Button3Click() {
  if (const std::optional<QString> path = ChooseImageRelativePath(host_, this))
    Edit3->setText(enc::DecodeSjis(assist::CssUrl(enc::EncodeSjis(*path))));
}
