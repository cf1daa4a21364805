#include "tags/TagAttach.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <initializer_list>
#include <iterator>

#include "editor/RichEditVx.h"
#include "shell/Unit1.h"
#include "tags/TagInsertUi.h"

namespace {

// "-" separates groups; "@..." starts a labelled group of the palette.
using Names = std::initializer_list<const char*>;

const Names kDecoration = {"Insert_B",     "Insert_I",       "Insert_U",     "Insert_tt",
                           "Insert_S",     "Insert_marquee", "Insert_Blink", "Insert_BIG",
                           "Insert_Small", "Insert_Sup",     "Insert_Sub",   "Insert_NOBR"};
const Names kLayout = {"Insert_Br",        "Insert_WBR",     "Insert_HR",     "-", "Insert_P",
                       "Insert_PLeft",     "Insert_PCenter", "Insert_PRight", "-", "Insert_DIV",
                       "Insert_DLeft",     "Insert_DCenter", "Insert_DRight", "-", "Insert_PRE",
                       "Insert_Blockquote"};
const Names kTableList = {
    "Insert_tr", "Insert_td", "Insert_TableCaption", "-",         "Insert_ul", "Insert_ol",
    "Insert_dl", "-",         "Insert_li",           "Insert_dt", "Insert_dd"};
const Names kCharacters = {"Insert_nbsp", "Insert_amp", "Insert_lt",   "Insert_gt",
                           "Insert_quot", "Insert_reg", "Insert_copy", "Insert_trade"};
const Names kLogical = {"Insert_em",   "Insert_strong", "Insert_cite", "Insert_dfn",
                        "Insert_code", "Insert_kbd",    "Insert_var",  "Insert_samp",
                        "Insert_abbr", "Insert_acronym"};
const Names kImageLink = {"Insert_Img", "Insert_ImgMap"};
const Names kForm = {"Insert_InputBox"};

// The heading groups: palette label, sub-menu caption, name suffix.
struct HeadingGroup {
  const char* Label;
  const char* Menu;
  const char* Suffix;
};
const HeadingGroup kHeadings[4] = {{"", "", ""},
                                   {"左寄せ：", "左寄せ", "l"},
                                   {"中央寄せ：", "中央寄せ", "c"},
                                   {"右寄せ：", "右寄せ", "r"}};

QString HeadingName(int level, const HeadingGroup& g) {
  return QStringLiteral("Insert_H%1%2").arg(level).arg(QString::fromLatin1(g.Suffix));
}

// An insertion command, or else an action of the window (the dialogs').
QAction* Find(TTagInsertUi& ui, const char* name) {
  const QString n = QString::fromLatin1(name);
  if (QAction* a = ui.InsertAction(n)) return a;
  return ui.Form().Act(n);
}

void AddAll(TTagInsertUi& ui, QWidget* target, Names names) {
  for (const char* n : names) {
    if (*n == '-') {
      if (auto* m = qobject_cast<QMenu*>(target)) m->addSeparator();
      if (auto* t = qobject_cast<QToolBar*>(target)) t->addSeparator();
      continue;
    }
    if (QAction* a = Find(ui, n)) target->addAction(a);
  }
}

void FillMenu(TTagInsertUi& ui, QMenu* menu) {
  if (!menu || !menu->actions().isEmpty()) return;
  menu->addAction(ui.InsertAction(QStringLiteral("FirstInsert1")));
  menu->addSeparator();
  auto sub = [&](const char* title, Names names) {
    AddAll(ui, menu->addMenu(QString::fromUtf8(title)), names);
  };
  sub("文字装飾", kDecoration);
  sub("レイアウト", kLayout);
  QMenu* headings = menu->addMenu(QString::fromUtf8("見出し"));
  for (int level = 1; level <= 6; ++level)
    headings->addAction(ui.InsertAction(HeadingName(level, kHeadings[0])));
  headings->addSeparator();
  for (int g = 1; g < 4; ++g) {
    QMenu* group = headings->addMenu(QString::fromUtf8(kHeadings[g].Menu));
    for (int level = 1; level <= 6; ++level)
      group->addAction(ui.InsertAction(HeadingName(level, kHeadings[g])));
  }
  sub("テーブル・リスト", kTableList);
  sub("特殊文字", kCharacters);
  sub("論理タグ", kLogical);
}

void FillPalettes(TTagInsertUi& ui, QTabWidget* pages) {
  if (!pages) return;
  auto page = [pages](int index) -> QToolBar* {
    auto* bar = qobject_cast<QToolBar*>(pages->widget(index));
    if (!bar || !bar->actions().isEmpty()) return nullptr;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
  };
  const Names* simple[8] = {&kDecoration, &kLayout, nullptr,      &kImageLink,
                            &kTableList,  &kForm,   &kCharacters, &kLogical};
  for (int i = 0; i < pages->count() && i < 8; ++i) {
    QToolBar* bar = page(i);
    if (!bar) continue;
    if (simple[i]) {
      AddAll(ui, bar, *simple[i]);
      continue;
    }
    for (int g = 0; g < 4; ++g) {
      if (g > 0) {
        bar->addSeparator();
        bar->addWidget(new QLabel(QString::fromUtf8(kHeadings[g].Label), bar));
      }
      for (int level = 1; level <= 6; ++level)
        bar->addAction(ui.InsertAction(HeadingName(level, kHeadings[g])));
    }
  }
}

void ConnectFilter(TTagInsertUi& ui, TMainForm& form) {
  auto fill = [](QComboBox* c, const auto& items) {
    if (!c) return;
    if (c->count() == 0)
      for (const char* i : items) c->addItem(QString::fromLatin1(i));
    // The lists accept only their own items.
    c->setEditable(false);
    c->setCurrentText(QStringLiteral("-"));
  };
  fill(form.IEFilter, tags::kIEFilterItems);
  fill(form.NNFilter, tags::kNNFilterItems);
  fill(form.ImodeFilter, tags::kImodeFilterItems);
  for (QComboBox* c : {form.IEFilter, form.NNFilter, form.ImodeFilter})
    if (c)
      QObject::connect(c, &QComboBox::currentTextChanged, &ui, [&ui] { ui.ReadFilterControls(); });
  for (QCheckBox* c : {form.UseIEOnly, form.UseNNOnly, form.UseImodeOnly})
    if (c) {
      c->setChecked(false);
      QObject::connect(c, &QCheckBox::toggled, &ui, [&ui] { ui.ReadFilterControls(); });
    }
  ui.ReadFilterControls();
}

// The user-tag items are built before the hook exists and start disabled.
void EnableUserTags(QMenu* menu) {
  if (!menu) return;
  for (QAction* a : menu->actions())
    if (a->property("userTagIndex").isValid()) a->setEnabled(true);
}

}  // namespace

TTagInsertUi* AttachTagInsertion(TMainForm& form) {
  auto* ui = new TTagInsertUi(form);
  for (const tags::TInsertCommandDef& def : tags::InsertCommandTable())
    ui->InsertAction(QString::fromStdString(def.Name));

  form.SetCommandHandler(QStringLiteral("PaintTag"), [ui] { ui->PaintTagExecute(); });
  // No state rule of the window covers it; the handler checks for a document.
  form.Act(QStringLiteral("PaintTag"))->setEnabled(true);
  form.SetCommandHandler(QStringLiteral("EditPaste1"), [ui] { ui->EditPaste1(); });
  form.PaintSourceHook = [ui](TRichEditVx* ed) { ui->PaintSource(ed); };
  form.UserTagHook = [ui](int index) { ui->UserTagClick(index); };
  EnableUserTags(form.UserTagMenu);
  if (form.UserTagMenu)
    QObject::connect(form.UserTagMenu, &QMenu::aboutToShow, ui,
                     [&form] { EnableUserTags(form.UserTagMenu); });

  if (QToolButton* b = form.Panel3Buttons[4]) {
    b->setEnabled(true);
    QObject::connect(b, &QToolButton::clicked, ui, [ui] { ui->Button4Click(); });
  }

  FillMenu(*ui, form.TagInsertMenu);
  FillPalettes(*ui, form.PageControl1);
  ConnectFilter(*ui, form);
  form.UpdateCommandStates();
  return ui;
}
