/*
 * Registers the markup assistant commands with the host's command registry. Each command is
 * declared with a category, caption, optional hint and a need for a document, then given a handler
 * and one or more places in menus, tool bars and tag palette pages; every declaration comes before
 * its handler and places. The colour pickers, form controls and link windows come from small local
 * tables, so one loop declares, handles and places each row. Handlers hold the host by reference
 * and any per-row value by copy.
 */
#include "assist/AssistAttach.h"

#include "assist/ColorPickTool.h"
#include "assist/CreateFormUnit.h"
#include "assist/HyperLinkUnit.h"
#include "assist/IFormSettingUnit.h"
#include "assist/Insert_Img.h"
#include "assist/Insert_ImgMap.h"
#include "assist/TableCreateUnit.h"
#include "assist/TableSettingUnit.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/Host.h"

// Per-row values (kind, name, mode) are copied into each lambda, so the handlers never point into
// the local tables after this function returns.
void AttachAssist(THost& host) {
  TCommandRegistry& c = host.Commands();
  const QString tools = QString::fromUtf8("ツール");
  // One row per picker command: for example "ColorPickColName" with kind 3 opens the 140 named
  // colours.
  const struct {
    const char* Name;
    const char* Caption;
    const char* IconText;
    int Kind;  // as PickColor takes it
  } pickers[] = {{"ColorPickHTML32", "HTML3.2基本16色", "16色", 1},
                 {"ColorPickColName", "色名前リスト140色", "140色", 3},
                 {"ColorPickWebsafe", "ウェブセーフカラー216色", "216色", 2},
                 {"ColorPickFull", "フルカラー16777216色", "フルカラー", 4}};
  for (const auto& p : pickers) {
    c.Declare({.Name = p.Name,
               .Category = tools,
               .Caption = QString::fromUtf8(p.Caption),
               .IconText = QString::fromUtf8(p.IconText),
               .Icon = ColorPickIcon(p.Kind),
               .Needs = TNeeds::Document});
    // Each picker command appears both in the tool menu's colour-picker place and on tool bar 6.
    c.Place(place::kToolMenuColorPicker, p.Name);
    c.Place(place::kToolBar6ColorPicker, p.Name);
    const int kind = p.Kind;
    // Kind 4 has no picker window: it runs the colour dialog and types the result at once. Kinds 1
    // to 3 open a new insert-mode picker on each use.
    if (kind == 4)
      c.SetHandler(QString::fromLatin1(p.Name), [&host = host] { ColorPickFullExecute(host); });
    else
      c.SetHandler(QString::fromLatin1(p.Name),
                   [&host = host, kind] { ColorPickOpen(host, kind); });
  }
  // The pick-mode pickers' keeper lives as long as the window.
  TColorPickTool::Of(host);

  // Category shared by the image, form, link and table commands below.
  const QString insert = QString::fromUtf8("タグ挿入");
  c.Declare({.Name = "Insert_Img",
             .Category = insert,
             .Caption = QString::fromUtf8("画像タグ挿入"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "Insert_ImgMap",
             .Category = insert,
             .Caption = QString::fromUtf8("イメージマップ挿入"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "Insert_Form",
             .Category = insert,
             .Caption = QString::fromUtf8("入力フォーム作成"),
             .Hint = QString::fromUtf8("入力フォームを作成します <form>～</form>"),
             .Needs = TNeeds::Document});
  c.SetHandler(QStringLiteral("Insert_Form"), [&host = host] { Insert_FormExecute(host); });
  // The form controls: one dialog, opened on the command's own page.
  const struct {
    const char* Name;
    const char* Caption;
  } controls[] = {{"Insert_InputBox", "インプットボックス"}, {"Insert_TextBox", "テキストボックス"},
                  {"Insert_ListBox", "リストボックス"},     {"Insert_CheckBox", "チェックボックス"},
                  {"Insert_RadioButton", "ラジオボタン"},   {"Insert_Button", "ボタン"}};
  for (const auto& f : controls) {
    const QString name = QString::fromLatin1(f.Name);
    // The hint is the caption with a fixed suffix, for example "チェックボックス部品を貼付します".
    c.Declare({.Name = name,
               .Category = insert,
               .Caption = QString::fromUtf8(f.Caption),
               .Hint = QString::fromUtf8(f.Caption) + QString::fromUtf8("部品を貼付します"),
               .Needs = TNeeds::Document});
    c.SetHandler(name, [&host = host, name] { InsertFormObj(host, name); });
  }
  // The link windows: modeless, one more for each use.
  const struct {
    const char* Name;
    const char* Caption;
    const char* Hint;
    assist::TLinkMode Mode;
  } links[] = {
      {"Insert_A_HREF", "リンクの設定", "指定したページへジャンプ <a href=\"…\">～</a>",
       assist::TLinkMode::Link},
      {"Insert_A_HrefMail", "メールの設定", "メールウィンドウを開く <a href=\"mailto:…\">～</a>",
       assist::TLinkMode::Mail},
      {"Insert_A_Name", "アンカーの設定", "アンカーの設定 <a name=\"…\"></a>",
       assist::TLinkMode::Anchor},
  };
  for (const auto& l : links) {
    c.Declare({.Name = l.Name,
               .Category = insert,
               .Caption = QString::fromUtf8(l.Caption),
               .Hint = QString::fromUtf8(l.Hint),
               .Needs = TNeeds::Document});
    const assist::TLinkMode mode = l.Mode;
    c.SetHandler(QString::fromLatin1(l.Name), [&host = host, mode] { OpenHyperLink(host, mode); });
  }
  // The two table commands differ only in caption and hint here; their handlers are set below.
  c.Declare({.Name = "Insert_Table_e",
             .Category = insert,
             .Caption = QString::fromUtf8("簡易表挿入"),
             .Hint = QString::fromUtf8("簡単な設定で表を挿入します<table>～</table>"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "Insert_Table",
             .Category = insert,
             .Caption = QString::fromUtf8("表の挿入"),
             .Hint = QString::fromUtf8("表の設定をして挿入します <table>～</table>"),
             .Needs = TNeeds::Document});
  // These handlers are set only after every command above has been declared.
  c.SetHandler(QStringLiteral("Insert_Img"), [&host = host] { Insert_ImgExecute(host); });
  c.SetHandler(QStringLiteral("Insert_ImgMap"), [&host = host] { Insert_ImgMapExecute(host); });
  c.SetHandler(QStringLiteral("Insert_Table_e"), [&host = host] { Insert_Table_eExecute(host); });
  c.SetHandler(QStringLiteral("Insert_Table"), [&host = host] { Insert_TableExecute(host); });
  c.Place(place::kToolMenuDialogs, "Insert_Img");
  c.Place(place::kToolMenuDialogs, "Insert_ImgMap");
  // Only the input-box command goes into the tool menu's dialog place, and it carries the caption
  // given here.
  c.Place(place::kToolMenuDialogs, "Insert_InputBox", QString::fromUtf8("フォーム部品挿入"));
  // Each group goes both onto its tag palette page and into the matching tag menu, with the same
  // commands in the same order.
  for (const char* where : {place::kPaletteImageLink, place::kTagMenuImageLink})
    for (const char* name :
         {"Insert_Img", "Insert_ImgMap", "Insert_A_HREF", "Insert_A_HrefMail", "Insert_A_Name"})
      c.Place(where, name);
  for (const char* where : {place::kPaletteForm, place::kTagMenuForm}) {
    c.Place(where, "Insert_Form");
    // The form page lists Insert_Form first, then the six controls in table order.
    for (const auto& f : controls) c.Place(where, f.Name);
  }
  for (const char* where : {place::kPaletteTable, place::kTagMenuTable}) {
    c.Place(where, "Insert_Table_e");
    c.Place(where, "Insert_Table");
  }
}
