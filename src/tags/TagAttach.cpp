/*
 * Builds the tag-insertion interface of the main window and wires the completion pop-up to the
 * host. AttachTagInsertion registers a handler for each insert command, fills the tag menu, the
 * eight palette pages, the restriction filter bar and the user-tag menu, and keeps the palettes
 * and user tags in step with host signals. Every button and menu entry comes from
 * TTagInsertUi::InsertAction by command name, so menu and palette share one set of actions.
 * AttachCompletion gives the completion control lambdas that read the host and the insertion UI
 * each time they are called, so both must outlive it.
 */
#include "tags/TagAttach.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include <initializer_list>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Anchors.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "shell/Host.h"
#include "tags/TagCommands.h"
#include "tags/TagInputControl.h"
#include "tags/TagInsertUi.h"

namespace {

// "-" separates groups.
using Names = std::initializer_list<const char*>;

// Each list is shared by a sub-menu of FillMenu and a palette page of BuildPalettes, so both show
// the same items in the same order.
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

// The heading groups: palette label, sub-menu caption, name suffix.
struct HeadingGroup {
  const char* Label;
  const char* Menu;
  const char* Suffix;
};
// Entry 0 is the plain heading group, with no label, caption or suffix, and it appears only as
// direct items.
const HeadingGroup kHeadings[4] = {{"", "", ""},
                                   {"左寄せ：", "左寄せ", "l"},
                                   {"中央寄せ：", "中央寄せ", "c"},
                                   {"右寄せ：", "右寄せ", "r"}};

// Example: level 2 with group 0 gives "Insert_H2", and with group 1 it gives "Insert_H2l".
QString HeadingName(int level, const HeadingGroup& g) {
  return QStringLiteral("Insert_H%1%2").arg(level).arg(QString::fromLatin1(g.Suffix));
}

void AddAll(const TTagInsertUi& ui, QWidget* target, Names names) {
  for (const char* n : names) {
    // Only the first character is tested, so any name starting with "-" becomes a separator.
    if (*n == '-') {
      auto* sep = new QAction(target);
      sep->setSeparator(true);
      target->addAction(sep);
      continue;
    }
    target->addAction(ui.InsertAction(QString::fromLatin1(n)));
  }
}

// A place before the first item of `container`, parted from it by a line:
// the table dialogs go first on the table page and in its sub-menu.
void DeclareLeadingPlace(TCommandRegistry& c, const char* id, QWidget* container) {
  auto* sep = new QAction(container);
  sep->setSeparator(true);
  // On an empty container, value(0) yields null and insertAction then appends, so the separator
  // still marks the place.
  container->insertAction(container->actions().value(0), sep);
  c.DeclarePlace(QString::fromLatin1(id), container, sep);
}

void FillMenu(const TTagInsertUi& ui, QMenu* menu) {
  menu->addAction(ui.InsertAction(QStringLiteral("FirstInsert1")));
  menu->addSeparator();
  auto sub = [&](const char* title, Names names) {
    AddAll(ui, menu->addMenu(QString::fromUtf8(title)), names);
  };
  sub("文字装飾", kDecoration);
  sub("レイアウト", kLayout);
  QMenu* headings = menu->addMenu(QString::fromUtf8("見出し"));
  // The plain levels 1 to 6 come first, then a separator, then one sub-menu per aligned group
  // using suffixes "l", "c" and "r".
  for (int level = 1; level <= 6; ++level)
    headings->addAction(ui.InsertAction(HeadingName(level, kHeadings[0])));
  headings->addSeparator();
  for (int g = 1; g < 4; ++g) {
    QMenu* group = headings->addMenu(QString::fromUtf8(kHeadings[g].Menu));
    for (int level = 1; level <= 6; ++level)
      group->addAction(ui.InsertAction(HeadingName(level, kHeadings[g])));
  }
  // These sub-menus are left empty here. Declaring them as places lets the markup dialogs'
  // commands add their entries later.
  auto dialogs = [&](const char* title, const char* id) {
    ui.Host().Commands().DeclarePlace(QString::fromLatin1(id),
                                      menu->addMenu(QString::fromUtf8(title)));
  };
  dialogs("画像・リンク", place::kTagMenuImageLink);
  QMenu* tables = menu->addMenu(QString::fromUtf8("テーブル・リスト"));
  AddAll(ui, tables, kTableList);
  // This runs after the table items are added, so the separator and place go in front of them.
  DeclareLeadingPlace(ui.Host().Commands(), place::kTagMenuTable, tables);
  dialogs("入力フォーム", place::kTagMenuForm);
  sub("特殊文字", kCharacters);
  sub("論理タグ", kLogical);
}

// The eight palette pages; the image/link and form pages are places the
// markup dialogs' commands join.
QTabWidget* BuildPalettes(const TTagInsertUi& ui, QToolBar* band, TCommandRegistry& commands) {
  auto* pages = new QTabWidget(band);
  pages->setObjectName(QStringLiteral("PageControl1"));
  std::vector<QToolBar*> bars;
  // The titles and their order set the bars indices used below: 2 is headings, 3 is image/link, 4
  // is tables and 5 is form.
  for (const char* title : {"文字装飾", "レイアウト", "見出し", "画像・リンク", "テーブル・リスト",
                            "入力フォーム", "特殊文字", "論理タグ"}) {
    auto* bar = new QToolBar(pages);
    bar->setObjectName(QString::fromUtf8(title));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pages->addTab(bar, QString::fromUtf8(title));
    bars.push_back(bar);
  }
  pages->setMinimumWidth(420);
  // The height is fixed to the tab bar plus a 26-pixel strip for one row of buttons.
  pages->setFixedHeight(pages->tabBar()->sizeHint().height() + 26);
  band->addWidget(pages);

  AddAll(ui, bars[0], kDecoration);
  AddAll(ui, bars[1], kLayout);
  for (int g = 0; g < 4; ++g) {
    // Only the aligned groups 1 to 3 get a separator and a label before their six headings.
    if (g > 0) {
      bars[2]->addSeparator();
      bars[2]->addWidget(new QLabel(QString::fromUtf8(kHeadings[g].Label), bars[2]));
    }
    for (int level = 1; level <= 6; ++level)
      bars[2]->addAction(ui.InsertAction(HeadingName(level, kHeadings[g])));
  }
  commands.DeclarePlace(QString::fromLatin1(place::kPaletteImageLink), bars[3]);
  AddAll(ui, bars[4], kTableList);
  DeclareLeadingPlace(commands, place::kPaletteTable, bars[4]);
  commands.DeclarePlace(QString::fromLatin1(place::kPaletteForm), bars[5]);
  AddAll(ui, bars[6], kCharacters);
  AddAll(ui, bars[7], kLogical);
  return pages;
}

void BuildFilterBar(TTagInsertUi& ui, QToolBar* band) {
  band->addWidget(new QLabel(QString::fromUtf8("閲覧制限フィルタ："), band));
  auto combo = [band](const char* name, const auto& items) {
    auto* c = new QComboBox(band);
    c->setObjectName(QString::fromLatin1(name));
    for (const char* i : items) c->addItem(QString::fromLatin1(i));
    // The lists accept only their own items.
    c->setEditable(false);
    // On a list that cannot be edited, setCurrentText selects the matching item. Every list holds
    // "-", so each starts on it even where "-" is last.
    c->setCurrentText(QStringLiteral("-"));
    band->addWidget(c);
    return c;
  };
  TFilterControls f;
  f.IEFilter = combo("IEFilter", tags::kIEFilterItems);
  f.NNFilter = combo("NNFilter", tags::kNNFilterItems);
  f.ImodeFilter = combo("ImodeFilter", tags::kImodeFilterItems);
  band->addWidget(new QLabel(QString::fromUtf8("以下に制限"), band));
  band->addSeparator();
  auto check = [band](const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), band);
    c->setObjectName(QString::fromLatin1(name));
    band->addWidget(c);
    return c;
  };
  f.UseIEOnly = check("UseIEOnly", "IE専用要素・属性");
  f.UseNNOnly = check("UseNNOnly", "NN専用要素・属性");
  f.UseImodeOnly = check("UseImodeOnly", "I-mode専用属性");
  // The controls are handed over before any signal is connected, and the setup changes above
  // happen before the connections, so they do not reach the UI.
  ui.SetFilterControls(f);
  for (QComboBox* c : {f.IEFilter, f.NNFilter, f.ImodeFilter})
    QObject::connect(c, &QComboBox::currentTextChanged, &ui, [&ui] { ui.ReadFilterControls(); });
  for (QCheckBox* c : {f.UseIEOnly, f.UseNNOnly, f.UseImodeOnly})
    QObject::connect(c, &QCheckBox::toggled, &ui, [&ui] { ui.ReadFilterControls(); });
  // One read right away loads the starting state into the UI without waiting for a user change.
  ui.ReadFilterControls();
}

// "登録タグ(&U)" from the lines of UserTagList.dat.
void BuildUserTagMenu(TTagInsertUi& ui, QMenu* menu) {
  // Clearing first lets the SettingsChanged rebuild replace the entries instead of adding
  // duplicates.
  menu->clear();
  int index = 0;
  for (const std::string& line : UserTags()) {
    const TUserTag tag = ParseUserTagLine(line);
    QAction* a = menu->addAction(enc::DecodeSjis(tag.Caption));
    if (tag.Shortcut) a->setShortcut(QKeySequence(*tag.Shortcut));
    a->setStatusTip(enc::DecodeSjis(tag.TagText));
    a->setToolTip(enc::DecodeSjis(tag.TagText));
    // The index is the line's position in UserTags(), which is what UserTagClick receives.
    a->setProperty("userTagIndex", index);
    QObject::connect(a, &QAction::triggered, &ui, [&ui, index] { ui.UserTagClick(index); });
    ++index;
  }
}

}  // namespace

TTagInsertUi* AttachTagInsertion(THost& host) {
  TCommandRegistry& c = host.Commands();
  // The tag commands are declared first, before any handler is set or any action is looked up by
  // name.
  DeclareTagCommands(c);
  auto* ui = new TTagInsertUi(host);

  for (const tags::TInsertCommandDef& def : tags::InsertCommandTable()) {
    const QString name = QString::fromStdString(def.Name);
    // Paired names go to Insert_Tag and Single names to Insert_Tag2. List and Skeleton names share
    // RunInsertCommand, which receives the command name.
    switch (def.Kind) {
      case tags::TInsertKind::Paired:
        c.SetHandler(name, [ui, name] { ui->Insert_Tag(name); });
        break;
      case tags::TInsertKind::Single:
        c.SetHandler(name, [ui, name] { ui->Insert_Tag2(name); });
        break;
      case tags::TInsertKind::List:
      case tags::TInsertKind::Skeleton:
        c.SetHandler(name, [ui, name] { ui->RunInsertCommand(name); });
        break;
    }
  }
  c.SetHandler(QStringLiteral("PaintTag"), [ui] { ui->PaintTagExecute(); });
  c.SetHandler(QStringLiteral("EditPaste1"), [ui] { ui->EditPaste1(); });
  QObject::connect(&host, &THost::DocumentOpened, ui,
                   [ui](TRichEditVx* ed) { ui->PaintSource(ed); });

  FillMenu(*ui, host.OwnedMenu(TMenuSlot::TagInsert));
  QTabWidget* palettes = BuildPalettes(*ui, host.Band(TBand::TagPalettes), c);
  BuildFilterBar(*ui, host.Band(TBand::RestrictFilter));

  // The palettes follow the open document; with none they show their
  // first page.
  auto follow = [palettes](TRichEditVx* ed) {
    palettes->setEnabled(ed != nullptr);
    if (!ed) palettes->setCurrentIndex(0);
  };
  // Calling this once here sets the palettes for the editor already open, because the signal only
  // reports later changes.
  follow(host.ActiveEditor());
  QObject::connect(&host, &THost::CurrentDocumentChanged, palettes, follow);

  QMenu* userTags = host.OwnedMenu(TMenuSlot::UserTags);
  BuildUserTagMenu(*ui, userTags);
  QObject::connect(&host, &THost::SettingsChanged, ui,
                   [ui, userTags] { BuildUserTagMenu(*ui, userTags); });
  return ui;
}

TTagInputControl* AttachCompletion(THost& host, const TTagInsertUi& insertUi) {
  TTagInputHost aids;
  // Each aid is a lambda that asks the host when it is called, so the completion always sees the
  // current editor, document and filter.
  aids.CurrentEditor = [&host] { return host.ActiveEditor(); };
  aids.CurrentFileName = [&host] {
    const std::optional<TSourceCode> doc = host.CurrentDocument();
    return doc ? doc->FileName : QString();
  };
  aids.DoctypePanelText = [&host] { return host.StatusText(TStatusSlot::DocType); };
  aids.Elements = [&host] { return &host.Elements(); };
  aids.RestrictFilter = [&insertUi] { return insertUi.RestrictFilter(); };
  auto* completion = new TTagInputControl(std::move(aids), host.Window());
  completion->setParent(&host);
  // The pop-up's open state is forwarded to the host whenever it changes.
  QObject::connect(completion, &TTagInputControl::PopupOpenChanged, &host,
                   [&host](bool open) { host.SetCompletionOpen(open); });
  // Attached before the window is shown, so every document editor passes here.
  QObject::connect(&host, &THost::EditorCreated, completion,
                   [completion](TRichEditVx* ed) { completion->AttachEditor(ed); });
  return completion;
}
