#include "assist/AssistAttach.h"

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
  c.SetHandler(QStringLiteral("Insert_Img"), [&host = host] { Insert_ImgExecute(host); });
  c.Place(place::kToolMenuDialogs, "Insert_Img");
  c.Place(place::kToolMenuDialogs, "Insert_ImgMap");
  c.Place(place::kToolMenuDialogs, "Insert_InputBox", QString::fromUtf8("フォーム部品挿入"));
  c.Place(place::kPaletteImageLink, "Insert_Img");
  c.Place(place::kPaletteImageLink, "Insert_ImgMap");
  c.Place(place::kPaletteForm, "Insert_InputBox");
}
