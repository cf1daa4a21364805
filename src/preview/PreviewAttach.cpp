#include "preview/PreviewAttach.h"

#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/Host.h"

void AttachPreview(THost& host) {
  TCommandRegistry& c = host.Commands();
  const QString tools = QString::fromUtf8("ツール");
  c.Declare({.Name = "PreviewMode",
             .Category = tools,
             .Caption = QString::fromUtf8("プレビュー"),
             .Shortcut = "F5",
             .IconText = QString::fromUtf8("プレビュー"),
             .Needs = TNeeds::DocumentOwnState});
  c.Declare({.Name = "EditMode",
             .Category = tools,
             .Caption = QString::fromUtf8("ソース編集"),
             .Shortcut = "F6",
             .IconText = QString::fromUtf8("ソース編集"),
             .Needs = TNeeds::DocumentOwnState});
  c.Declare({.Name = "IEPreview",
             .Category = tools,
             .Caption = QString::fromUtf8("IEでプレビュー"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "NNPreview",
             .Category = tools,
             .Caption = QString::fromUtf8("NNでプレビュー"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "ViewerOpen",
             .Category = tools,
             .Caption = QString::fromUtf8("参照ウィンドウを作成"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "SelPathView", .Caption = QString::fromUtf8("メディアビュアーに表示")});

  c.Place(place::kToolMenuPreview, "PreviewMode");
  c.Place(place::kToolMenuPreview, "EditMode");
  c.Place(place::kToolMenuExternalPreview, "IEPreview");
  c.Place(place::kToolMenuExternalPreview, "NNPreview");
  c.Place(place::kToolMenuViewer, "ViewerOpen");
  c.Place(place::kToolBar6Preview, "PreviewMode");
  c.Place(place::kToolBar6Preview, "EditMode");
  c.Place(place::kQuickEditMode, "EditMode", QString::fromUtf8("ソース編集(F6)"));
  c.Place(place::kQuickPreview, "PreviewMode", QString::fromUtf8("簡易プレビュ(F5)"));
  c.Place(place::kQuickIEPreview, "IEPreview", QString::fromUtf8("IEでプレビュー"));
  c.Place(place::kQuickNNPreview, "NNPreview", QString::fromUtf8("NNでプレビュー"));
}
