/*
 * Runs the settings dialog "環境設定". The constructor builds seven tab pages whose widgets mirror
 * fields of AppFlag(), then FormShow copies the current settings and user tags into them. The OK
 * button's Button8Click writes every widget back, saves the settings and user tag files and has
 * the host reload them. Shortcut keys are the exception: the assign button writes them to
 * KeyList.dat at once, however the dialog ends. While code fills widgets, filling_ is set, so
 * handlers that would write back into the tag list or re-read the command stay quiet.
 */
#include "shell/AppConfig.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/ConfigModel.h"
#include "shell/DataPaths.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

namespace {

// Captions are written as UTF-8 literals, while settings text is kept in Shift_JIS and converted
// by the two helpers below.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}
QString FromSjis(const std::string& s) {
  return enc::DecodeSjis(s);
}
std::string ToSjis(const QString& s) {
  return enc::EncodeSjis(s);
}

// TColor keeps red in the low byte, green in the next and blue in the third: 0x0000FF is pure red
// and 0xFF0000 pure blue.
QColor ToQColor(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
// The inverse of ToQColor; alpha is dropped and the top byte stays zero.
TColor FromQColor(const QColor& c) {
  return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// A group box of radio buttons, numbered from 0, laid out in `columns`.
QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup** group,
                      const char* name, QWidget* parent, int columns = 1) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* grid = new QGridLayout(box);
  *group = new QButtonGroup(box);
  (*group)->setObjectName(QString::fromLatin1(name));
  // Button ids equal the item positions, so checkedId() is the stored number. With four columns
  // the four PutCode items share one row: row i / 4 = 0, column i % 4.
  for (int i = 0; i < items.size(); ++i) {
    auto* r = new QRadioButton(items[i], box);
    (*group)->addButton(r, i);
    grid->addWidget(r, i / columns, i % columns);
  }
  return box;
}

// Returns the box it also stores, so a caller can create, keep and lay out a check box in one
// expression.
QCheckBox* Check(const char* text, QCheckBox** out, const char* name, QWidget* parent) {
  *out = new QCheckBox(U(text), parent);
  (*out)->setObjectName(QString::fromLatin1(name));
  return *out;
}

void SetChoice(QButtonGroup* group, int id) {
  // An id without a button, such as a stored value out of range, leaves nothing checked, and
  // Button8Click then keeps the old value.
  if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

QStringList ShortcutItems() {
  QStringList l;
  for (const std::string& s : config::ShortcutChoices()) l << QString::fromLatin1(s.c_str());
  return l;
}

QComboBox* ShortcutBox(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // Editable so any key text can be typed; NoInsert keeps typed text out of the item list.
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(ShortcutItems());
  box->setMaxVisibleItems(16);
  box->setCurrentIndex(-1);  // empty until a command or tag is shown
  return box;
}

// The registry's plain commands, which KeyList.dat and this dialog address.
std::vector<QAction*> PlainCommands(TCommandRegistry& reg) {
  std::vector<QAction*> out;
  for (QAction* a : reg.Actions())
    if (reg.Info(a->objectName()).Kind == TCommandKind::Plain) out.push_back(a);
  return out;
}

QString KeyText(const QAction* a) {
  const QKeySequence k = a->shortcut();
  // Only the first key of a sequence is shown; an action without a shortcut gives an empty text.
  if (k.isEmpty()) return QString();
  return QString::fromLatin1(ShortcutText(k[0]).c_str());
}

}  // namespace

TAppConfigration::TAppConfigration(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("AppConfigration"));
  setWindowTitle(U("環境設定"));
  auto* outer = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The shortcut page is at position 5 in this order, which the currentChanged handler below
  // tests; moving a tab means changing that number.
  PageControl1->addTab(BuildGeneral(), U("全般"));
  PageControl1->addTab(BuildEditor(), U("エディタ"));
  PageControl1->addTab(BuildEditor2(), U("エディタ２"));
  PageControl1->addTab(BuildChecker(), U("文法チェッカー"));
  PageControl1->addTab(BuildTags(), U("タグ"));
  PageControl1->addTab(BuildShortcuts(), U("ショートカットキー"));
  PageControl1->addTab(BuildUserTags(), U("タグ登録"));
  outer->addWidget(PageControl1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button8 = new QPushButton(U("OK"), this);
  Button8->setObjectName(QStringLiteral("Button8"));
  Button8->setDefault(true);
  Button9 = new QPushButton(U("キャンセル"), this);
  Button9->setObjectName(QStringLiteral("Button9"));
  buttons->addWidget(Button8);
  buttons->addWidget(Button9);
  outer->addLayout(buttons);
  // Wrapped in a lambda because Button8Click returns whether saving worked, which the button has
  // no use for.
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  connect(Button9, &QPushButton::clicked, this, &TAppConfigration::Button9Click);
  // The shortcut page's command list follows its group whenever it shows.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 5) ActionGroupChange();
  });

  // Filled only after every page exists, since it writes into their widgets; it also fills the
  // command list once through ActionGroupChange.
  FormShow();
  PageControl1->setCurrentIndex(0);
  // Fixed size: the largest page with every tab in view, never smaller
  // than the classic 495 x 333.
  const int tabs =
      PageControl1->tabBar()->sizeHint().width() + 2 * outer->contentsMargins().left() + 8;
  // Example: a tab bar wanting 520 pixels with 9-pixel margins gives 520 + 18 + 8 = 546, so the
  // dialog is at least 546 x 333 even when every page is smaller.
  setFixedSize(sizeHint().expandedTo(QSize(std::max(495, tabs), 333)));
  // Centred on the parent; without a parent the window system places it.
  if (parent) move(parent->geometry().center() - rect().center());
}

// ---- pages ----

QWidget* TAppConfigration::BuildGeneral() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(RadioGroup(
      U("新規作成"),
      {U("白紙ファイルを作成"), U("ファイルウィザードから作成"), U("HTMLウィザードから作成")},
      &NewFileType, "NewFileType", page));
  top->addWidget(RadioGroup(U("起動時の処理"), {U("新規ファイル作成"), U("何もしない")},
                            &StartUpFunc, "StartUpFunc", page));
  l->addLayout(top);
  auto* form = new QFormLayout;
  auto edit = [page, form](const char* label, QLineEdit** out, const char* name) {
    *out = new QLineEdit(page);
    (*out)->setObjectName(QString::fromLatin1(name));
    (*out)->setMinimumWidth(300);
    form->addRow(U(label), *out);
  };
  edit("InternetExplorerのパス：", &IEPath, "IEPath");
  edit("Netscapeのパス：", &NNPath, "NNPath");
  edit("デフォルト作業パス：", &DWPath, "DWPath");
  l->addLayout(form);
  l->addWidget(RadioGroup(U("保存時の漢字コード"),
                          {U("SJIS"), U("JIS"), U("EUC"), U("開いた時と同じ")}, &PutCode, "PutCode",
                          page, 4));
  auto* history = new QHBoxLayout;
  FileHistory = new QSpinBox(page);
  FileHistory->setObjectName(QStringLiteral("FileHistory"));
  // 0 stands for no limit, as the label says.
  FileHistory->setRange(0, 9999);
  auto* hl = new QLabel(U("ファイルの履歴の限界数(0で無限)："), page);
  hl->setBuddy(FileHistory);
  history->addWidget(hl);
  history->addWidget(FileHistory);
  history->addStretch(1);
  l->addLayout(history);
  l->addStretch(1);
  return page;
}

QWidget* TAppConfigration::Swatch(int swatch, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  // swatch indexes swatches_ directly, so it must be below kSwatches: 0 to 6 are the editor
  // colours, and kMarker is the marker.
  TColorSwatch& s = swatches_[size_t(swatch)];
  s.Swatch = new QLabel(w);
  s.Swatch->setObjectName(QStringLiteral("Swatch%1").arg(swatch));
  s.Swatch->setFixedSize(48, 18);
  s.Swatch->setFrameShape(QFrame::Box);
  s.Swatch->setAutoFillBackground(true);
  s.Change = new QPushButton(U("変更"), w);
  s.Change->setObjectName(QStringLiteral("ColorChange%1").arg(swatch));
  // Without auto-default, Enter keeps going to OK rather than opening a colour dialog from a
  // focused button.
  s.Change->setAutoDefault(false);
  h->addWidget(s.Swatch);
  h->addWidget(s.Change);
  h->addStretch(1);
  // The index is captured by value, so each button opens the dialog for its own swatch.
  connect(s.Change, &QPushButton::clicked, this, [this, swatch] { ColorChange(swatch); });
  return w;
}

QWidget* TAppConfigration::BuildEditor() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* box = new QGroupBox(U("色とスタイル"), page);
  auto* grid = new QGridLayout(box);
  const char* const labels[] = {"通常テキストの色：", "背景の色：",       "タグの要素の色：",
                                "タグの属性の色：",   "属性文字列の色：", "DOCTYPEの色：",
                                "コメントの色："};
  for (int i = 0; i < 7; ++i) {
    // Two columns: text, background, element, attribute on the left.
    const int row = i < 4 ? i : i - 4, col = i < 4 ? 0 : 2;
    grid->addWidget(new QLabel(U(labels[i]), box), row, col);
    grid->addWidget(Swatch(i, box), row, col + 1);
  }
  // Spans the two right-hand columns of row 3, beside the attribute colour.
  grid->addWidget(Check("タグを太字強調", &IsTagBold, "IsTagBold", box), 3, 2, 1, 2);
  FontSize = new QSpinBox(box);
  FontSize->setObjectName(QStringLiteral("FontSize"));
  FontSize->setRange(1, 96);
  FontName = new QComboBox(box);
  FontName->setObjectName(QStringLiteral("FontName"));
  FontName->setEditable(true);
  FontName->setInsertPolicy(QComboBox::NoInsert);
  FontName->setMinimumWidth(220);
  auto* sizeLabel = new QLabel(U("フォントの大きさ："), box);
  sizeLabel->setBuddy(FontSize);
  auto* nameLabel = new QLabel(U("フォント名："), box);
  nameLabel->setBuddy(FontName);
  grid->addWidget(sizeLabel, 4, 0);
  grid->addWidget(FontSize, 4, 1);
  grid->addWidget(nameLabel, 5, 0);
  grid->addWidget(FontName, 5, 1, 1, 3);
  auto* presets = new QHBoxLayout;
  Button10 = new QPushButton(U("黒系の色に統一する"), box);
  Button10->setObjectName(QStringLiteral("Button10"));
  Button11 = new QPushButton(U("白系の色に統一する"), box);
  Button11->setObjectName(QStringLiteral("Button11"));
  Button10->setAutoDefault(false);
  Button11->setAutoDefault(false);
  presets->addWidget(Button10);
  presets->addWidget(Button11);
  presets->addStretch(1);
  grid->addLayout(presets, 6, 0, 1, 4);
  l->addWidget(box);
  connect(Button10, &QPushButton::clicked, this, &TAppConfigration::Button10Click);
  connect(Button11, &QPushButton::clicked, this, &TAppConfigration::Button11Click);

  // Kept without effect: present, hidden, written back unchanged.
  auto* hidden = new QWidget(page);
  auto* hl = new QHBoxLayout(hidden);
  LengthSize = new QSpinBox(hidden);
  LengthSize->setObjectName(QStringLiteral("LengthSize"));
  // The full int range, so the spin box never clamps the stored value, which then goes back
  // unchanged on OK.
  LengthSize->setRange(INT_MIN, INT_MAX);
  hl->addWidget(new QLabel(U("1行の最大の文字数："), hidden));
  hl->addWidget(LengthSize);
  hidden->hide();
  l->addWidget(hidden);
  l->addStretch(1);
  return page;
}

QWidget* TAppConfigration::BuildEditor2() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  l->addWidget(Check("横スクロールバーを使用しない", &WordWrap, "WordWrap", page));
  l->addWidget(Check("自動インデントを使う", &AutoIndent, "AutoIndent", page));
  l->addWidget(Check("シンプルモード", &SimpleMode, "SimpleMode", page));
  auto* note =
      new QLabel(U("シンプルモードにチェックを付けると色分け処理、文法チェックが行われなくなり、\n"
                   "非常に動作が軽くなりますが、既に軽い場合はそのままにして下さい。"),
                 page);
  note->setObjectName(QStringLiteral("SimpleModeNote"));
  l->addSpacing(6);
  l->addWidget(note);

  // The marker colour and the marker checks are hidden too; FormShow fills them and Button8Click
  // writes them back as they were.
  auto* hidden = new QWidget(page);
  auto* hl = new QVBoxLayout(hidden);
  auto* marker = new QHBoxLayout;
  marker->addWidget(new QLabel(U("マーカーの色："), hidden));
  marker->addWidget(Swatch(kMarker, hidden));
  hl->addLayout(marker);
  hl->addWidget(Check("１行の限界幅に境界線を引く", &WordWrapMarker, "WordWrapMarker", hidden));
  auto* markers = new QGroupBox(U("使用するマーカー"), hidden);
  auto* ml = new QGridLayout(markers);
  ml->addWidget(Check("改行(CrLf)", &MCrLf, "MCrLf", markers), 0, 0);
  ml->addWidget(Check("Ctrl", &MCtrl, "MCtrl", markers), 0, 1);
  ml->addWidget(Check("全角スペース", &MDsp, "MDsp", markers), 0, 2);
  ml->addWidget(Check("タブ(Tab)", &MTab, "MTab", markers), 1, 0);
  ml->addWidget(Check("半角スペース", &MSsp, "MSsp", markers), 1, 1);
  ml->addWidget(Check("終了コード", &MEot, "MEot", markers), 1, 2);
  hl->addWidget(markers);
  hidden->hide();
  l->addWidget(hidden);
  l->addStretch(1);
  return page;
}

QWidget* TAppConfigration::BuildChecker() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* box = new QGroupBox(U("チェックリスト"), page);
  auto* bl = new QVBoxLayout(box);
  bl->addWidget(Check("ブラウズに影響の及ぼさない注意も表示する", &IndispensableTagCheck,
                      "IndispensableTagCheck", box));
  bl->addWidget(Check("括弧の数の整合性を注意する", &ParenthesisCheck, "ParenthesisCheck", box));
  bl->addWidget(Check("属性が””で囲まれていない場合の注意", &DbQuot, "DbQuot", box));
  bl->addWidget(
      Check("辞書に登録されていない要素の入力の警告", &UnknownTagCheck, "UnknownTagCheck", box));
  l->addWidget(box);
  l->addStretch(1);
  return page;
}

QWidget* TAppConfigration::BuildTags() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  l->addWidget(RadioGroup(U("要素の表記"), {U("<html>全て小文字"), U("<HTML>全て大文字")},
                          &ElementType, "ElementType", page));
  l->addWidget(RadioGroup(U("属性の表記"),
                          {U("lang=\"ja-JP\"全て小文字"), U("LANG=\"ja-JP\"全て大文字")}, &AttrType,
                          "AttrType", page));
  l->addWidget(Check("<BR>をShift + Enterで入力", &EasyBR, "EasyBR", page));
  l->addWidget(Check("タグ自動補完を使用する（推奨）", &TagPaster, "TagPaster", page));
  l->addStretch(1);
  return page;
}

QWidget* TAppConfigration::BuildShortcuts() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  ActionGroup = new QComboBox(page);
  ActionGroup->setObjectName(QStringLiteral("ActionGroup"));
  // Filled before the currentIndexChanged connection below, so adding groups does not rebuild a
  // command list that does not exist yet.
  for (const std::string& g : config::CommandGroups()) ActionGroup->addItem(FromSjis(g));
  CmdName = new QComboBox(page);
  CmdName->setObjectName(QStringLiteral("CmdName"));
  CmdName->setMinimumWidth(280);
  CmdName->setMaxVisibleItems(20);
  ShortCut = ShortcutBox("ShortCut", page);
  form->addRow(U("グループ："), ActionGroup);
  form->addRow(U("コマンド："), CmdName);
  form->addRow(U("割り当てられているショートカットキー："), ShortCut);
  l->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button12 = new QPushButton(U("割り当て(&P)"), page);
  Button12->setObjectName(QStringLiteral("Button12"));
  // Enabled only once the key text is touched, and disabled again when a key is assigned or
  // another command is shown.
  Button12->setEnabled(false);
  Button12->setAutoDefault(false);
  Button13 = new QPushButton(U("削除(&D)"), page);
  Button13->setObjectName(QStringLiteral("Button13"));
  Button13->setAutoDefault(false);
  buttons->addWidget(Button12);
  buttons->addWidget(Button13);
  l->addLayout(buttons);
  l->addWidget(new QLabel(U("※注意：変更を行ったら割り当てボタンをおして下さい。"), page));
  l->addStretch(1);

  connect(ActionGroup, &QComboBox::currentIndexChanged, this, [this] { ActionGroupChange(); });
  connect(CmdName, &QComboBox::currentIndexChanged, this, [this] {
    // Guarded because ActionGroupChange clears and refills the list, which changes its current
    // index.
    if (!filling_) CmdNameChange();
  });
  connect(Button12, &QPushButton::clicked, this, &TAppConfigration::Button12Click);
  connect(Button13, &QPushButton::clicked, this, &TAppConfigration::Button13Click);
  // activated covers picking from the list and textEdited covers typing; eventFilter also catches
  // mouse and key presses on the combo box and its line edit.
  connect(ShortCut, &QComboBox::activated, this, &TAppConfigration::ShortCutChanged);
  connect(ShortCut->lineEdit(), &QLineEdit::textEdited, this, &TAppConfigration::ShortCutChanged);
  shortcutEdit_ = ShortCut->lineEdit();
  ShortCut->installEventFilter(this);
  shortcutEdit_->installEventFilter(this);
  return page;
}

QWidget* TAppConfigration::BuildUserTags() {
  auto* page = new QWidget;
  auto* l = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* listLabel = new QLabel(U("ユーザー登録タグリスト："), page);
  ListBox = new QListWidget(page);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  listLabel->setBuddy(ListBox);
  left->addWidget(listLabel);
  left->addWidget(ListBox);
  l->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* box = new QGroupBox(U("編集"), page);
  auto* form = new QFormLayout(box);
  TagName = new QLineEdit(box);
  TagName->setObjectName(QStringLiteral("TagName"));
  TagShortCut = ShortcutBox("TagShortCut", box);
  StartTag = new QLineEdit(box);
  StartTag->setObjectName(QStringLiteral("StartTag"));
  EndTag = new QLineEdit(box);
  EndTag->setObjectName(QStringLiteral("EndTag"));
  form->addRow(U("表示名："), TagName);
  form->addRow(U("ショートカット："), TagShortCut);
  form->addRow(U("開始タグ："), StartTag);
  form->addRow(U("終了タグ："), EndTag);
  right->addWidget(box);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button14 = new QPushButton(U("削除(&D)"), page);
  Button14->setObjectName(QStringLiteral("Button14"));
  Button15 = new QPushButton(U("追加(&A)"), page);
  Button15->setObjectName(QStringLiteral("Button15"));
  Button14->setAutoDefault(false);
  Button15->setAutoDefault(false);
  buttons->addWidget(Button14);
  buttons->addWidget(Button15);
  right->addLayout(buttons);
  right->addStretch(1);
  l->addLayout(right, 1);

  connect(ListBox, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) ListBoxClick();
  });
  for (QLineEdit* e : {TagName, StartTag, EndTag})
    connect(e, &QLineEdit::textEdited, this, &TAppConfigration::SettingChange);
  // editTextChanged also fires for setEditText, so the guard keeps ListBoxClick's filling from
  // rewriting the line it is reading.
  connect(TagShortCut, &QComboBox::editTextChanged, this, [this] {
    if (!filling_) SettingChange();
  });
  connect(Button14, &QPushButton::clicked, this, &TAppConfigration::Button14Click);
  connect(Button15, &QPushButton::clicked, this, &TAppConfigration::Button15Click);
  tagShortcutEdit_ = TagShortCut->lineEdit();
  TagShortCut->installEventFilter(this);
  tagShortcutEdit_->installEventFilter(this);
  return page;
}

// ---- filling and writing ----

QStringList TAppConfigration::JapaneseFixedFonts() {
  // Qt counts a CJK "Mono" face as dual width rather than fixed pitch; its
  // name says what it is.
  QStringList out;
  // Families that support Japanese writing; private system families are left out.
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    if (QFontDatabase::isFixedPitch(family) ||
        family.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
      out << family;
  }
  return out;
}

void TAppConfigration::SetSwatchColor(int swatch, TColor color) {
  TColorSwatch& s = swatches_[size_t(swatch)];
  s.Color = color;
  QPalette pal = s.Swatch->palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  // Shown through the Window role because Swatch() turned on background auto-fill; the tooltip
  // reads "#FF0000" for red.
  s.Swatch->setPalette(pal);
  s.Swatch->setToolTip(ToQColor(color).name(QColor::HexRgb).toUpper());
}

void TAppConfigration::FormShow() {
  const TApplicationFlag& f = AppFlag();
  // While set, the signals raised by filling do not call ListBoxClick, SettingChange or
  // CmdNameChange.
  filling_ = true;
  ListBox->clear();
  for (const std::string& line : UserTags()) ListBox->addItem(FromSjis(line));

  FontName->clear();
  FontName->addItems(JapaneseFixedFonts());
  // Set after the list is filled, so a stored font name that is not installed still shows as
  // typed.
  FontName->setEditText(FromSjis(f.FontName));

  SetChoice(NewFileType, f.NewFileType);
  SetChoice(StartUpFunc, f.StartUpFunc);
  IEPath->setText(f.IEPath);
  NNPath->setText(f.NNPath);
  DWPath->setText(f.DWPath);
  SetChoice(PutCode, f.PutCode);
  FileHistory->setValue(f.FileHistory);

  // In swatch index order: the seven editor colours, then the marker.
  const TColor colors[kSwatches] = {f.TextColor,    f.BackColor,       f.ElementColor,
                                    f.AttrColor,    f.AttrStringColor, f.DoctypeColor,
                                    f.CommentColor, f.MarkerColor};
  for (int i = 0; i < kSwatches; ++i) SetSwatchColor(i, colors[i]);
  IsTagBold->setChecked(f.IsTagBold);
  FontSize->setValue(f.FontSize);
  LengthSize->setValue(f.LengthSize);

  WordWrap->setChecked(f.WordWrap);
  AutoIndent->setChecked(f.AutoIndent);
  SimpleMode->setChecked(f.SimpleMode);
  WordWrapMarker->setChecked(f.WordWrapMarker);
  MCrLf->setChecked(f.MCrLf);
  MCtrl->setChecked(f.MCtrl);
  MDsp->setChecked(f.MDsp);
  MTab->setChecked(f.MTab);
  MSsp->setChecked(f.MSsp);
  MEot->setChecked(f.MEot);

  IndispensableTagCheck->setChecked(f.IndispensableTagCheck);
  ParenthesisCheck->setChecked(f.ParenthesisCheck);
  DbQuot->setChecked(f.DbQuot);
  UnknownTagCheck->setChecked(f.UnknownTagCheck);

  // Stored as bools: false is button 0 (lower case), true is button 1.
  SetChoice(ElementType, f.ElementType ? 1 : 0);
  SetChoice(AttrType, f.AttrType ? 1 : 0);
  EasyBR->setChecked(f.EasyBR);
  TagPaster->setChecked(f.TagPaster);
  filling_ = false;
  // Called after filling_ is cleared, so the first group's commands and the key of the shown
  // command appear.
  ActionGroupChange();
}

bool TAppConfigration::Button8Click() {
  TApplicationFlag& f = AppFlag();
  // checkedId() is -1 when no button is checked, and the old value is then kept.
  f.NewFileType = NewFileType->checkedId() < 0 ? f.NewFileType : NewFileType->checkedId();
  f.StartUpFunc = StartUpFunc->checkedId() < 0 ? f.StartUpFunc : StartUpFunc->checkedId();
  f.IEPath = IEPath->text();
  f.NNPath = NNPath->text();
  f.DWPath = DWPath->text();
  f.PutCode = PutCode->checkedId() < 0 ? f.PutCode : PutCode->checkedId();
  f.FileHistory = std::max(0, FileHistory->value());

  f.TextColor = SwatchColor(kText);
  f.BackColor = SwatchColor(kBack);
  f.ElementColor = SwatchColor(kElement);
  f.AttrColor = SwatchColor(kAttr);
  f.AttrStringColor = SwatchColor(kAttrString);
  f.DoctypeColor = SwatchColor(kDoctype);
  f.CommentColor = SwatchColor(kComment);
  f.MarkerColor = SwatchColor(kMarker);
  f.IsTagBold = IsTagBold->isChecked();
  f.FontSize = FontSize->value();
  f.FontName = ToSjis(FontName->currentText());
  f.LengthSize = LengthSize->value();

  f.WordWrap = WordWrap->isChecked();
  f.AutoIndent = AutoIndent->isChecked();
  f.SimpleMode = SimpleMode->isChecked();
  f.WordWrapMarker = WordWrapMarker->isChecked();
  f.MCrLf = MCrLf->isChecked();
  f.MCtrl = MCtrl->isChecked();
  f.MDsp = MDsp->isChecked();
  f.MTab = MTab->isChecked();
  f.MSsp = MSsp->isChecked();
  f.MEot = MEot->isChecked();

  f.IndispensableTagCheck = IndispensableTagCheck->isChecked();
  f.ParenthesisCheck = ParenthesisCheck->isChecked();
  f.DbQuot = DbQuot->isChecked();
  f.UnknownTagCheck = UnknownTagCheck->isChecked();

  f.ElementType = ElementType->checkedId() == 1;
  f.AttrType = AttrType->checkedId() == 1;
  f.EasyBR = EasyBR->isChecked();
  f.TagPaster = TagPaster->isChecked();
  // The settings are saved before the user tags; the tags are then taken from the list rows in
  // order.
  bool ok = SaveConfigSettings();

  std::vector<std::string>& tags = UserTags();
  tags.clear();
  for (int i = 0; i < ListBox->count(); ++i) tags.push_back(ToSjis(ListBox->item(i)->text()));
  // SaveUserTags is called before ok is tested, so the tags are written even when saving the
  // settings failed.
  ok = SaveUserTags(tags) && ok;

  // Reloaded whatever the save result, so the new settings apply in this run either way.
  host_.ReloadSettings();
  if (!ok)
    // The settings hold for this run; the files keep their old content.
    host_.Prompt().Tell(this, QMessageBox::Warning,
                        U("設定を書き込めませんでした。\n%1").arg(DataPaths::SettingsDir()));
  // Accepted after a failed save as well, so the dialog closes in both cases.
  accept();
  return ok;
}

void TAppConfigration::Button9Click() {
  reject();
}

// ---- colours ----

void TAppConfigration::ColorChange(int swatch) {
  QColorDialog dialog(ToQColor(SwatchColor(swatch)), this);
  dialog.setWindowTitle(U("色の設定"));
  // Cancelling the colour dialog leaves the swatch as it was.
  if (host_.Prompt().Exec(&dialog) != QDialog::Accepted) return;
  SetSwatchColor(swatch, FromQColor(dialog.currentColor()));
}

void TAppConfigration::ApplyColors(const std::array<TColor, 7>& c) {
  // Only the seven editor swatches change; the marker colour is left alone.
  for (int i = 0; i < 7; ++i) SetSwatchColor(i, c[size_t(i)]);
}

void TAppConfigration::Button10Click() {
  const config::TColorSet s = config::DarkColors();
  ApplyColors({s.Text, s.Back, s.Element, s.Attr, s.AttrString, s.Doctype, s.Comment});
}

void TAppConfigration::Button11Click() {
  const config::TColorSet s = config::LightColors();
  ApplyColors({s.Text, s.Back, s.Element, s.Attr, s.AttrString, s.Doctype, s.Comment});
}

// ---- shortcuts ----

void TAppConfigration::ActionGroupChange() {
  TCommandRegistry& reg = host_.Commands();
  const QString group = ActionGroup->currentText();
  // Held while the list is cleared and refilled, so each index change does not call CmdNameChange;
  // it is called once at the end instead.
  filling_ = true;
  CmdName->clear();
  for (QAction* a : PlainCommands(reg)) {
    const TCommandInfo& info = reg.Info(a->objectName());
    // Headings cannot be given a key here.
    if (info.Category != group || info.Caption.contains(U("見出し"))) continue;
    CmdName->addItem(info.Caption, a->objectName());
    ShortCut->setEditText(KeyText(a));
  }
  filling_ = false;
  // An empty group leaves the list empty; CmdNameChange then finds no caption and only disables
  // the assign button.
  if (CmdName->count() > 0) CmdName->setCurrentIndex(0);
  CmdNameChange();
}

void TAppConfigration::CmdNameChange() {
  TCommandRegistry& reg = host_.Commands();
  const QString caption = CmdName->currentText();
  if (!caption.isEmpty())
    for (QAction* a : PlainCommands(reg))
      if (reg.Info(a->objectName()).Caption == caption) ShortCut->setEditText(KeyText(a));
  // The shown key is now the stored one, so there is nothing to assign.
  Button12->setEnabled(false);
}

void TAppConfigration::ShortCutChanged() {
  Button12->setEnabled(true);
}

bool TAppConfigration::eventFilter(QObject* watched, QEvent* event) {
  // Compared, never followed: the boxes may be on their way out.
  const bool shortcutBox = watched == ShortCut || watched == shortcutEdit_ ||
                           watched == TagShortCut || watched == tagShortcutEdit_;
  if (shortcutBox &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
    ShortCutChanged();
  // The event is always passed on; this filter only notes that the key may have changed.
  return QDialog::eventFilter(watched, event);
}

void TAppConfigration::Button12Click() {
  const QString caption = CmdName->currentText();
  if (caption.isEmpty()) return;
  // Written to KeyList.dat at once; neither OK nor Cancel changes what was assigned here.
  if (!AssignShortcut(ToSjis(caption), ToSjis(ShortCut->currentText().trimmed()))) {
    host_.Prompt().Tell(this, QMessageBox::Warning,
                        U("KeyList.dat を書き込めませんでした。\n%1")
                            .arg(DataPaths::SettingsFile(QStringLiteral("KeyList.dat"))));
    // The button stays enabled, so the assignment can be tried again.
    return;
  }
  Button12->setEnabled(false);
}

void TAppConfigration::Button13Click() {
  // Only clears the text; the key stays assigned until the assign button is pressed.
  ShortCut->setEditText(QString());
  Button12->setEnabled(true);
}

// ---- user tags ----

void TAppConfigration::ListBoxClick() {
  QListWidgetItem* item = ListBox->currentItem();
  if (!item) return;
  // The line is split into name, shortcut, start tag and end tag; filling_ stops TagShortCut's
  // editTextChanged from writing them straight back.
  const config::TUserTagFields f = config::UserTagFields(ToSjis(item->text()));
  filling_ = true;
  TagName->setText(FromSjis(f.Name));
  TagShortCut->setEditText(FromSjis(f.Shortcut));
  StartTag->setText(FromSjis(f.Start));
  EndTag->setText(FromSjis(f.End));
  filling_ = false;
}

void TAppConfigration::SettingChange() {
  // With no line selected there is nothing to change.
  QListWidgetItem* item = ListBox->currentItem();
  // A current row that is not selected is left unchanged.
  if (filling_ || !item || !item->isSelected()) return;
  const config::TUserTagFields f{ToSjis(TagName->text()), ToSjis(TagShortCut->currentText()),
                                 ToSjis(StartTag->text()), ToSjis(EndTag->text())};
  // The fields are merged into the item's old line; the list itself is saved only by OK.
  item->setText(FromSjis(config::EditUserTagLine(ToSjis(item->text()), f)));
}

void TAppConfigration::Button14Click() {
  const auto selected = ListBox->selectedItems();
  if (selected.isEmpty()) return;
  // Deleting the item removes it from the list, and ListBoxClick then shows the fields of
  // whichever row became current.
  delete selected.first();
  ListBoxClick();
}

void TAppConfigration::Button15Click() {
  ListBox->addItem(FromSjis(config::NewUserTagLine()));
  filling_ = true;
  // Selecting the new row lets SettingChange accept edits to it; its fields are shown by the
  // ListBoxClick call below.
  ListBox->setCurrentRow(ListBox->count() - 1);
  filling_ = false;
  ListBoxClick();
}

void AttachConfiguration(THost& host) {
  // A new dialog is built for each use, so it starts from the current settings, and it is
  // destroyed when Exec returns.
  host.Commands().SetHandler(QStringLiteral("N134"), [&host] {
    TAppConfigration dialog(host, host.Window());
    host.Prompt().Exec(&dialog);
  });
}
