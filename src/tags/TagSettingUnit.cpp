/*
 * Re-edits the start tag at the caret of a document in a modeless dialog, one per main window,
 * which Of finds or makes. ShowFor records the editor, the lower-case tag name and a TTagAnchor
 * over the tag's range in a text snapshot. It lists the attribute names the element knows in a
 * grid, each with the value the tag holds, and connects the editor's edits to FollowEditor so the
 * anchor keeps tracking the tag. Each value edit, the upper-case box and the preview button
 * rebuild the tag through ReturnSource into the read-only source box. The preview button also
 * writes the prefix, source and suffix to a private temporary HTML file and loads it in the
 * browser view. "入力" selects the anchored range and pastes the rebuilt tag there, refusing if the
 * anchor no longer holds the tag. Closing the document clears the editor and closes the dialog.
 */
#include "tags/TagSettingUnit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "assist/AssistUi.h"
#include "assist/CssEditCtrl.h"
#include "editor/RichEditVx.h"
#include "encoding/AsciiText.h"
#include "encoding/SjisCodec.h"
#include "preview/Preview.h"
#include "shell/Commands.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"

namespace {

// Shown by EditSelectTagExecute when PickupTagAt finds no tag around the caret.
const char* const kNotATag =
    "ここはタグではありません。タグの括弧内でこのコマンドを行って下さい。";
// Shown when the picked tag name contains '!' anywhere, which covers comments and DOCTYPE.
const char* const kNoComment = "コメントとDOCTYPEは再編集できません。";
// The document no longer holds the tag where the dialog found it.
const char* const kTagChanged =
    "再編集中のタグが文書の中で変更されたため、入力できません。"
    "タグの再編集をやり直して下さい。";

// Makes a caption label tied to the control it names through setBuddy. The parent owns the label,
// so it is freed with the dialog.
QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

// Searches only the direct children of the host window, by the object name the constructor sets,
// so every call after the first returns the same dialog. A new dialog is owned by the window
// through its QObject parent, not by the caller.
TTagSetting& TTagSetting::Of(THost& host) {
  if (auto* d = host.Window()->findChild<TTagSetting*>(QStringLiteral("TagSetting"),
                                                      Qt::FindDirectChildrenOnly))
    return *d;
  return *new TTagSetting(host, host.Window());
}

// Keeps host_ as a reference, so the host must outlive the dialog.
TTagSetting::TTagSetting(THost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("TagSetting"));
  setWindowTitle(QString::fromUtf8("タグの再編集"));
  if (parent) setFont(parent->font());

  // Column 0 holds the attribute names, which ShowFor makes read-only. Column 1 holds the editable
  // values.
  StringGrid = new QTableWidget(0, 2, this);
  StringGrid->setObjectName(QStringLiteral("StringGrid"));
  StringGrid->setHorizontalHeaderLabels({QString::fromUtf8("属性名"), QString::fromUtf8("値")});
  StringGrid->verticalHeader()->hide();
  // Names keep their width; values take the rest, so the grid never needs
  // to scroll sideways (a sideways scroll cut the names off on the left).
  StringGrid->horizontalHeader()->setDefaultSectionSize(150);
  StringGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  StringGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The bold font is set before the row height is read, so the height comes from the bold font's
  // metrics plus 6 pixels.
  QFont bold = StringGrid->font();
  bold.setBold(true);
  StringGrid->setFont(bold);
  StringGrid->verticalHeader()->setDefaultSectionSize(StringGrid->fontMetrics().height() + 6);
  StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Any trigger, including plain typing, starts editing the current value cell.
  StringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid instead of moving between cells, so it follows the focus chain set below.
  StringGrid->setTabKeyNavigation(false);

  CheckBox1 = new QCheckBox(QString::fromUtf8("全て大文字にする"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Button4 = new QPushButton(QString::fromUtf8("スタイル属性の設定"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  // Stays off until ShowFor finds a "style" row.
  Button4->setEnabled(false);
  // Only Button2 is the default button, so Enter in the dialog presses "入力" and never this one or
  // the other buttons.
  Button4->setAutoDefault(false);

  RichEdit1 = new TRichEditVx(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  // Only displays the rebuilt tag. Button2 pastes this box's text, not the grid.
  RichEdit1->setReadOnly(true);
  RichEdit1->setTabChangesFocus(true);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  PrepareBrowserEngine();
  WebBrowser1 = new QWebEngineView(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  // The preview file is written as UTF-8 with a byte-order mark.
  WebBrowser1->settings()->setDefaultTextEncoding(QStringLiteral("UTF-8"));
  WebBrowser1->setMinimumHeight(70);

  Button1 = new QPushButton(QString::fromUtf8("プレビュー"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  Button3 = new QPushButton(QString::fromUtf8("キャンセル"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setAutoDefault(false);
  Button2 = new QPushButton(QString::fromUtf8("入力"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setDefault(true);

  // Left: the grid with its two controls; right: source, additions and
  // the preview; the buttons below on the right.
  auto* left = new QVBoxLayout;
  // Stretch factor 1 lets the grid take the left column's spare height. The browser view on the
  // right gets factor 2 against the source box's 1.
  left->addWidget(StringGrid, 1);
  left->addWidget(CheckBox1);
  left->addWidget(Button4);
  auto* right = new QVBoxLayout;
  right->addWidget(Caption(this, "貼り付けられるソース：", RichEdit1));
  right->addWidget(RichEdit1, 1);
  right->addWidget(Caption(this, "プレビュー用に前に付加するソース：", Edit2));
  right->addWidget(Edit2);
  right->addWidget(Caption(this, "プレビュー用に後に付加するソース：", Edit1));
  right->addWidget(Edit1);
  right->addWidget(Caption(this, "プレビュー：", WebBrowser1));
  right->addWidget(WebBrowser1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button2);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);
  setMinimumSize(606, 363);
  resize(720, 440);

  // The focus chain leaves out the source box and the browser, which get NoFocus just below.
  setTabOrder(StringGrid, CheckBox1);
  setTabOrder(CheckBox1, Button4);
  setTabOrder(Button4, Edit2);
  setTabOrder(Edit2, Edit1);
  setTabOrder(Edit1, Button1);
  setTabOrder(Button1, Button3);
  setTabOrder(Button3, Button2);
  WebBrowser1->setFocusPolicy(Qt::NoFocus);
  RichEdit1->setFocusPolicy(Qt::NoFocus);

  // filling_ stops ShowFor's own setItem calls from rebuilding once per cell. Column 0 cannot be
  // edited, so only value changes rebuild.
  connect(StringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_ && item->column() == 1) StringGridSetEditText();
  });
  connect(CheckBox1, &QCheckBox::clicked, this, &TTagSetting::CheckBox1Click);
  connect(Button1, &QPushButton::clicked, this, &TTagSetting::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TTagSetting::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TTagSetting::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TTagSetting::Button4Click);
  // Its document is going: nothing is left to replace.
  connect(&host_, &THost::DocumentClosing, this, [this](TRichEditVx* ed) {
    if (ed == editor_) {
      editor_ = nullptr;
      close();
    }
  });
  // Centres the dialog on the window the first time it is shown.
  CentreOnFirstShow(this, host_.Window());
}

TTagSetting::~TTagSetting() = default;

// Uses the editor's held-character table when an editor is set, and null otherwise.
QString TTagSetting::Decode(const std::string& sjis) const {
  return enc::DecodeSjis(sjis, editor_ ? editor_->HeldChars().get() : nullptr);
}

// Passes the table only when the editor has one. Otherwise it uses the plain Shift_JIS encoder.
std::string TTagSetting::Encode(const QString& text) const {
  if (editor_ && editor_->HeldChars()) return enc::EncodeSjis(text, editor_->HeldChars().get());
  return enc::EncodeSjis(text);
}

// Drops the previous editor's connection first, so a document shown earlier no longer moves the
// anchor.
void TTagSetting::ShowFor(TRichEditVx* editor, const tags::TPickedTag& picked) {
  disconnect(editorEdits_);
  editor_ = editor;
  tagName_ = picked.CurrentTagName;
  // The anchor holds its own snapshot and range, so later edits in the editor do not change what
  // the grid was filled from.
  anchor_ = tags::TTagAnchor(editor->TextSnapshot(), picked.PickedTagStart,
                             picked.PickedTagLength);
  // Recording the revision now lets FollowEditor ignore textChanged signals whose revision has not
  // moved.
  seenRevision_ = editor->Revision();
  editorEdits_ = connect(editor, &QPlainTextEdit::textChanged, this, &TTagSetting::FollowEditor);

  // The title starts with the upper-cased tag name.
  setWindowTitle(Decode(AsciiUpper(tagName_)) + QString::fromUtf8("タグの再編集"));
  filling_ = true;
  // Reset per call: a tag without a "style" row leaves styleRow_ at -1, which makes Button4Click a
  // no-op.
  styleRow_ = -1;
  Button4->setEnabled(false);
  const std::optional<std::vector<std::string>> names =
      tags::ReEditAttributeNames(host_.Elements(), tagName_);
  // An element with no known attribute names gives an empty grid, and the rebuilt tag then has no
  // attributes.
  const std::vector<std::string> rows = names ? *names : std::vector<std::string>{};
  StringGrid->clearContents();
  StringGrid->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    auto* name = new QTableWidgetItem(Decode(rows[std::size_t(r)]));
    // Enabled only: the name cell is neither selectable nor editable.
    name->setFlags(Qt::ItemIsEnabled);
    StringGrid->setItem(r, 0, name);
    // Each value is read from the anchor's copy of the tag text by its Shift_JIS name, then
    // decoded for display.
    StringGrid->setItem(r, 1, new QTableWidgetItem(Decode(
                                  tags::PickedAttributeValue(anchor_.TagText(), rows[std::size_t(r)]))));
    // Matches the exact lower-case name. If two rows matched, the last one would be kept.
    if (rows[std::size_t(r)] == "style") {
      styleRow_ = r;
      Button4->setEnabled(true);
    }
  }
  filling_ = false;
  // Starts on the first value cell so typing edits it directly.
  if (StringGrid->rowCount() > 0) StringGrid->setCurrentCell(0, 1);

  RichEdit1->setFont(editor->font());
  Repaint();
  // The suffix is reset on each call to a sample text followed by the tag's closing tag, e.g.
  // "文字列</b>" for b. The prefix Edit2 keeps whatever it held before.
  Edit1->setText(QString::fromUtf8("文字列</") + Decode(tagName_) + QLatin1Char('>'));
  show();
  raise();
  activateWindow();
  StringGrid->setFocus();
  // Loads the preview once the dialog is up. This rebuilds the source a second time, after the
  // Repaint above.
  Button1Click();
}

// Rebuilds from the grid's current cells. A missing item counts as an empty string, and every text
// is encoded back to Shift_JIS before tags::ReturnSource assembles the tag.
std::string TTagSetting::ReturnSource() const {
  std::vector<tags::TAttributeRow> rows;
  for (int r = 0; r < StringGrid->rowCount(); ++r) {
    const QTableWidgetItem* name = StringGrid->item(r, 0);
    const QTableWidgetItem* value = StringGrid->item(r, 1);
    rows.push_back({name ? Encode(name->text()) : std::string(),
                    value ? Encode(value->text()) : std::string()});
  }
  return tags::ReturnSource(tagName_, rows, CheckBox1->isChecked());
}

// The source box gets the text first and is then coloured, so the colouring always matches the
// current rebuild.
void TTagSetting::Repaint() {
  RichEdit1->SetText(ReturnSource());
  ::PaintSource(RichEdit1);
}

void TTagSetting::StringGridSetEditText() {
  Repaint();
}

void TTagSetting::CheckBox1Click() {
  Repaint();
}

// Repaints first so the preview shows the grid's current state. The folder is made once and reused
// until it becomes invalid. QTemporaryDir replaces the XXXXXX with random characters.
void TTagSetting::Button1Click() {
  Repaint();
  // A private folder: nobody else can put or swap a file under the name
  // the browser opens.
  if (!previewDir_ || !previewDir_->isValid())
    previewDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tavix-tag-XXXXXX"));
  // If no folder can be made, the preview is skipped without a message.
  if (!previewDir_->isValid()) return;
  // Uses a fixed name inside the folder, truncated and rewritten on every preview.
  previewFile_ = previewDir_->filePath(QStringLiteral("_tmp_.html"));
  QFile f(previewFile_);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  // Writes the UTF-8 byte-order mark first. The source box holds Shift_JIS and is decoded, while
  // the two line edits are already QStrings; all three are joined and written as UTF-8.
  f.write("\xEF\xBB\xBF");
  f.write((Edit2->text() + Decode(RichEdit1->Text()) + Edit1->text()).toUtf8());
  f.close();
  // Setting the URL again reloads the rewritten file.
  WebBrowser1->setUrl(QUrl::fromLocalFile(previewFile_));
}

// Runs on every textChanged from the editor and again from Button2Click. The anchor moves to the
// newest snapshot only when the revision has changed.
void TTagSetting::FollowEditor() {
  if (!editor_ || editor_->Revision() == seenRevision_) return;  // formats only
  seenRevision_ = editor_->Revision();
  anchor_.Follow(editor_->TextSnapshot());
}

// Rebuilds first so the pasted text matches the grid as it stands now.
void TTagSetting::Button2Click() {
  Repaint();
  // With the document gone there is nothing to replace, so the dialog just closes.
  if (!editor_) {
    close();
    return;
  }
  // Catches up with any edit not yet followed before the anchor is tested.
  FollowEditor();
  // The message leaves the dialog open, so the user can cancel or re-pick the tag.
  if (!anchor_.Holds()) {
    host_.Prompt().Tell(this, QMessageBox::Information, QString::fromUtf8(kTagChanged));
    return;
  }
  // Copied to a local before close, since hiding the dialog runs hideEvent.
  TRichEditVx* ed = editor_;
  // Selecting the anchored range first makes the paste replace exactly the old tag.
  ed->Select(int(anchor_.Start()), int(anchor_.Length()));
  ::TagPickupedPaste(ed, RichEdit1->Text());
  close();
}

void TTagSetting::Button3Click() {
  close();
}

// Guards against a grid that has no "style" row or has shrunk since ShowFor.
void TTagSetting::Button4Click() {
  if (styleRow_ < 0 || styleRow_ >= StringGrid->rowCount()) return;
  const QString style = EditStyle(host_, this);
  QTableWidgetItem* cell = StringGrid->item(styleRow_, 1);
  // Creates the value item if the row has none.
  if (!cell) StringGrid->setItem(styleRow_, 1, cell = new QTableWidgetItem);
  // Setting the text raises itemChanged, so the source box is rebuilt through the connection made
  // in the constructor.
  cell->setText(style);
}

// Turns the style button off and stops following the editor while hidden. ShowFor restores both;
// editor_ itself stays set.
void TTagSetting::hideEvent(QHideEvent* e) {
  // FormClose.
  Button4->setEnabled(false);
  disconnect(editorEdits_);
  QDialog::hideEvent(e);
}

// Does nothing when no editor is active.
void EditSelectTagExecute(THost& host) {
  TRichEditVx* ed = host.ActiveEditor();
  if (!ed) return;
  tags::TPickedTag picked;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  const int caret = ed->CaretPos();
  // A negative caret is clamped to 0 before picking. On failure a message tells the user to run
  // the command inside a tag's brackets.
  if (!tags::PickupTagAt(*text, std::size_t(caret < 0 ? 0 : caret), picked)) {
    host.Prompt().Tell(host.Window(), QMessageBox::Information, QString::fromUtf8(kNotATag));
    return;
  }
  if (picked.CurrentTagName.find('!') != std::string::npos) {
    host.Prompt().Tell(host.Window(), QMessageBox::Information, QString::fromUtf8(kNoComment));
    return;
  }
  // Reuses the window's one dialog, which replaces whatever tag it showed before.
  TTagSetting::Of(host).ShowFor(ed, picked);
}

// The handler captures host by reference, so the host must outlive its command table.
void AttachTagSetting(THost& host) {
  host.Commands().SetHandler(QStringLiteral("EditSelectTag"),
                             [&host] { EditSelectTagExecute(host); });
}
