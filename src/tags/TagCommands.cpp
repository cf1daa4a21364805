/*
 * Declares in the window's command registry every command the tag subsystem owns and places them;
 * no handler is set here. A local table gives the fixed edit commands, all in one category. Each
 * is placed in its menu, editor pop-up and toolbar slots. The whole-document colouring command
 * gets a quick button with its own label. One insertion command is declared per row of the tag
 * insertion table. The names declared here are the keys by which other code attaches handlers and
 * looks up actions.
 */
#include "tags/TagCommands.h"

#include <set>
#include <string>

#include "encoding/SjisCodec.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "tags/TagInsert.h"

namespace {

// Category, name, caption, built-in key, toolbar label, needs.
struct TEditCommand {
  // Latin-1 command name, and also the key the handlers are bound by ("EditConvPaste1" and the
  // others in AttachTagConversion).
  const char* Name;
  const char* Caption;
  // Empty for the commands the table gives no built-in key.
  const char* Shortcut;
  // Label for the toolbar; empty for the commands that are not placed on a toolbar.
  const char* IconText;
  // Passed on unchanged as the command's requirement in the registry.
  TNeeds Needs;
};

// The names here must match those placed below and those given handlers in AttachTagConversion.
const TEditCommand kEditCommands[] = {
    {"EditSelectTag", "タグの再編集", "Ctrl+F2", "再編集", TNeeds::Document},
    {"EditInsertNowDate", "今日の日付", "Ctrl+Alt+D", "", TNeeds::Nothing},
    {"EditInsertNowTime", "現在の時刻", "Ctrl+Alt+T", "", TNeeds::Nothing},
    {"EditInsertRelativePath", "相対パス", "Ctrl+R", "", TNeeds::Nothing},
    {"EditConvPaste1", "改行を<BR>に変換後", "", "", TNeeds::DocumentOwnState},
    {"EditConvPaste2", "特殊記号を＆xxx;に変換後", "", "", TNeeds::DocumentOwnState},
    {"EditConvPaste3", "改行と特殊記号を変換後", "", "", TNeeds::DocumentOwnState},
    {"EditConvSelText1", "改行を<BR>に変換", "", "", TNeeds::Selection},
    {"EditConvSelText2", "特殊記号を＆xxx;に変換", "", "", TNeeds::Selection},
    {"EditConvSelText3", "改行と特殊記号を変換", "", "", TNeeds::Selection},
    {"EditUCase", "タグを小文字→大文字変換", "Ctrl+U", "大文字", TNeeds::Selection},
    {"EditLCase", "タグを大文字→小文字変換", "Ctrl+L", "小文字", TNeeds::Selection},
    {"EditDelNextTag", "右側のタグを削除", "Ctrl+Del", "タグ削除→", TNeeds::Document},
    {"EditDelBackTag", "左側のタグを削除", "Shift+Ctrl+Del", "←タグ削除", TNeeds::Document},
};

// Insertion commands that follow the open document themselves; the rest
// are reached through the menu and palettes, which the window disables as
// a whole.
const std::set<std::string> kNeedDocument = {
    "Insert_B",     "Insert_I",   "Insert_U",     "Insert_tt",  "Insert_S",   "Insert_marquee",
    "Insert_Blink", "Insert_BIG", "Insert_Small", "Insert_Sup", "Insert_Sub", "FirstInsert1"};

}  // namespace

void DeclareTagCommands(TCommandRegistry& c) {
  // Names and keys are ASCII and decoded as Latin-1; captions and labels hold Japanese text and
  // are decoded as UTF-8.
  for (const TEditCommand& d : kEditCommands)
    c.Declare({.Name = QString::fromLatin1(d.Name),
               .Category = QString::fromUtf8("編集"),
               .Caption = QString::fromUtf8(d.Caption),
               .Shortcut = QString::fromLatin1(d.Shortcut),
               .IconText = QString::fromUtf8(d.IconText),
               .Needs = d.Needs});
  // Places each name, in the order given, at one place.
  auto put = [&c](const char* place, std::initializer_list<const char*> names) {
    for (const char* n : names) c.Place(QString::fromLatin1(place), QString::fromLatin1(n));
  };
  put(place::kEditMenuSelectTag, {"EditSelectTag"});
  put(place::kEditorPopupSelectTag, {"EditSelectTag"});
  put(place::kToolBar1SelectTag, {"EditSelectTag"});
  put(place::kEditMenuInsert, {"EditInsertNowDate", "EditInsertNowTime", "EditInsertRelativePath"});
  put(place::kEditMenuConvPaste, {"EditConvPaste1", "EditConvPaste2", "EditConvPaste3"});
  put(place::kEditMenuTagCase, {"EditLCase", "EditUCase"});
  // Same two commands as the menu entry above, in the opposite order.
  put(place::kToolBar1TagCase, {"EditUCase", "EditLCase"});
  put(place::kEditMenuConvSelText, {"EditConvSelText1", "EditConvSelText2", "EditConvSelText3"});
  put(place::kEditMenuDeleteTag, {"EditDelNextTag", "EditDelBackTag"});
  // Again the reverse of the menu order.
  put(place::kToolBar1DeleteTag, {"EditDelBackTag", "EditDelNextTag"});

  // Whole-document colouring; also the quick button "ソース再色分け".
  c.Declare({.Name = QStringLiteral("PaintTag"),
             .Caption = QString::fromUtf8("タグ色分け"),
             .Needs = TNeeds::Document});
  // The third argument is the button's own label, which differs from the command's caption.
  c.Place(QString::fromLatin1(place::kQuickRecolour), QStringLiteral("PaintTag"),
          QString::fromUtf8("ソース再色分け"));

  // The table's captions, labels and hints are Shift_JIS bytes and go through DecodeSjis; names
  // and shortcuts are taken as they stand.
  for (const tags::TInsertCommandDef& def : tags::InsertCommandTable()) {
    const QString hint = enc::DecodeSjis(def.Hint);
    // The label's "&" is doubled, because Qt action text reads a single "&" as a mnemonic marker
    // and "&&" as a literal one. Only names listed in kNeedDocument get TNeeds::Document:
    // "Insert_B" does, and any name not in the set gets TNeeds::Nothing.
    c.Declare({.Name = QString::fromStdString(def.Name),
               .Category = QString::fromUtf8("タグ挿入"),
               .Caption = enc::DecodeSjis(def.Caption),
               .Shortcut = QString::fromStdString(def.Shortcut),
               .IconText = enc::DecodeSjis(def.Label).replace(u'&', QStringLiteral("&&")),
               .Hint = hint,
               .Needs = kNeedDocument.count(def.Name) ? TNeeds::Document : TNeeds::Nothing});
  }
}
