#include "assist/AssistAttach.h"

#include "assist/HyperLinkUnit.h"
#include "assist/Insert_Img.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/Host.h"

void AttachAssist(THost& host) {
  TCommandRegistry& c = host.Commands();
  const QString tools = QString::fromUtf8("ツール");
  const struct {
    const char* Name;
    const char* Caption;
    const char* IconText;
  } pickers[] = {{"ColorPickHTML32", "HTML3.2基本16色", "16色"},
                 {"ColorPickColName", "色名前リスト140色", "140色"},
                 {"ColorPickWebsafe", "ウェブセーフカラー216色", "216色"},
                 {"ColorPickFull", "フルカラー16777216色", "フルカラー"}};
  for (const auto& p : pickers) {
    c.Declare({.Name = p.Name,
               .Category = tools,
               .Caption = QString::fromUtf8(p.Caption),
               .IconText = QString::fromUtf8(p.IconText),
               .Needs = TNeeds::Document});
    c.Place(place::kToolMenuColorPicker, p.Name);
    c.Place(place::kToolBar6ColorPicker, p.Name);
  }

  const QString insert = QString::fromUtf8("タグ挿入");
  c.Declare({.Name = "Insert_Img",
             .Category = insert,
             .Caption = QString::fromUtf8("画像タグ挿入"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "Insert_ImgMap",
             .Category = insert,
             .Caption = QString::fromUtf8("イメージマップ挿入"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "Insert_InputBox",
             .Category = insert,
             .Caption = QString::fromUtf8("インプットボックス"),
             .Needs = TNeeds::Document});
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
  c.SetHandler(QStringLiteral("Insert_Img"), [&host = host] { Insert_ImgExecute(host); });
  c.Place(place::kToolMenuDialogs, "Insert_Img");
  c.Place(place::kToolMenuDialogs, "Insert_ImgMap");
  c.Place(place::kToolMenuDialogs, "Insert_InputBox", QString::fromUtf8("フォーム部品挿入"));
  for (const char* where : {place::kPaletteImageLink, place::kTagMenuImageLink})
    for (const char* name :
         {"Insert_Img", "Insert_ImgMap", "Insert_A_HREF", "Insert_A_HrefMail", "Insert_A_Name"})
      c.Place(where, name);
  c.Place(place::kPaletteForm, "Insert_InputBox");
}
