/*
 * Wires the preview and viewer commands into the main window's command registry. AttachPreview
 * declares each command, creates the TPreview and TMediaViewer objects that do the work, binds
 * each command's handler to one of their methods, and puts the commands into named places of the
 * menus, tool bar and quick buttons. The browser engine is prepared before anything here creates a
 * browser. The media viewer item is tied to the editor's selection only after it has been placed,
 * because its menus are found through the places it was put into.
 */
#include "preview/PreviewAttach.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "editor/RichEditVx.h"
#include "preview/MediaViewer.h"
#include "preview/Preview.h"
#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/Host.h"

namespace {

// "メディアビュアーに表示" is offered in the editor's menu only while the
// selection could name a file (it holds a "."). Other callers (the file
// list) run it whatever the selection, so it is enabled again afterwards.
void FollowSelectionInMenus(THost& host, QAction* selPathView) {
  // Only menus the action already belongs to are found, so this runs after every Place() of the
  // action; a menu it joins later gets no selection check.
  for (QObject* o : selPathView->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(o);
    if (!menu) continue;
    // The action is the context of both connections, so they end with it; host is held by
    // reference and must outlive the action.
    QObject::connect(menu, &QMenu::aboutToShow, selPathView, [&host, selPathView] {
      const TRichEditVx* ed = host.ActiveEditor();
      // With no active editor, or a selection without a dot such as "index", the item is disabled;
      // a selection of "a.htm" enables it.
      selPathView->setEnabled(ed && ed->SelText().find('.') != std::string::npos);
    });
    QObject::connect(menu, &QMenu::aboutToHide, selPathView, [selPathView] {
      // Queued to the event loop rather than set at once, so the re-enabling happens after the
      // menu's hiding has been handled.
      QTimer::singleShot(0, selPathView, [selPathView] { selPathView->setEnabled(true); });
    });
  }
}

}  // namespace

TPreview* AttachPreview(THost& host) {
  // Before any browser exists.
  PrepareBrowserEngine();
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
  // With no document (or nothing selected) the window opens empty.
  c.Declare({.Name = "ViewerOpen",
             .Category = tools,
             .Caption = QString::fromUtf8("参照ウィンドウを作成")});
  c.Declare({.Name = "SelPathView", .Caption = QString::fromUtf8("メディアビュアーに表示")});
  c.Declare({.Name = "LivePreview",
             .Category = QString::fromUtf8("表示"),
             .Caption = QString::fromUtf8("ライブプレビュー"),
             .Hint = QString::fromUtf8("編集中の文書を別のウィンドウで表示し、入力に合わせて更新します"),
             .Checkable = true});
  // The check mark starts cleared, so the live preview is off until the user turns it on.
  c.Action(QStringLiteral("LivePreview"))->setChecked(false);  // off at start

  // Both objects are created once here, and the handlers below capture them as raw pointers, so
  // they must live as long as the commands can run.
  auto* preview = new TPreview(host);
  auto* media = new TMediaViewer(host);
  c.SetHandler("PreviewMode", [preview] { preview->PreviewModeExecute(); });
  c.SetHandler("EditMode", [preview] { preview->EditModeExecute(); });
  c.SetHandler("IEPreview", [preview] { preview->IEPreviewExecute(); });
  c.SetHandler("NNPreview", [preview] { preview->NNPreviewExecute(); });
  c.SetHandler("LivePreview", [preview] { preview->LivePreviewExecute(); });
  c.SetHandler("SelPathView", [media] { media->SelPathViewExecute(); });
  c.SetHandler("ViewerOpen", [media] { media->ViewerOpenExecute(); });

  // Inside each place the order is the order of these calls, e.g. "PreviewMode" before "EditMode"
  // in both the Tools menu and ToolBar6; a place the window never declared stops the program.
  c.Place(place::kToolMenuPreview, "PreviewMode");
  c.Place(place::kToolMenuPreview, "EditMode");
  c.Place(place::kToolMenuExternalPreview, "IEPreview");
  c.Place(place::kToolMenuExternalPreview, "NNPreview");
  c.Place(place::kToolMenuViewer, "ViewerOpen");
  c.Place(place::kToolBar6Preview, "PreviewMode");
  c.Place(place::kToolBar6Preview, "EditMode");
  // The quick buttons show the text given here, not the command's caption.
  c.Place(place::kQuickEditMode, "EditMode", QString::fromUtf8("ソース編集(F6)"));
  c.Place(place::kQuickPreview, "PreviewMode", QString::fromUtf8("簡易プレビュ(F5)"));
  c.Place(place::kQuickIEPreview, "IEPreview", QString::fromUtf8("IEでプレビュー"));
  c.Place(place::kQuickNNPreview, "NNPreview", QString::fromUtf8("NNでプレビュー"));
  c.Place(place::kViewMenuPreview, "LivePreview");
  c.Place(place::kEditorPopupViewer, "SelPathView");
  c.Place(place::kEditorPopupViewer, "ViewerOpen", QString::fromUtf8("ビュアーウィンドウを作成"));
  // Must come after the kEditorPopupViewer placing above, because only the menus the action is in
  // by now get the selection check.
  FollowSelectionInMenus(host, c.Action(QStringLiteral("SelPathView")));
  return preview;
}
