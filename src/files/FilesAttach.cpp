/*
 * Wires the file features into the host. It declares five commands under the "ファイル" category,
 * gives each one its handler, places them in the menus and creates the file list page. The
 * template handlers share one TTemplateCommands made here; its constructor makes it a child of the
 * host, so the pointer the lambdas capture lives as long as the host.
 */
#include "files/FilesAttach.h"

#include "files/CreateNewFileUnit.h"
#include "files/FileCreateWizUnit.h"
#include "files/FileListBuild.h"
#include "files/TemplateUi.h"

#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

void AttachFiles(THost& host) {
  TCommandRegistry& c = host.Commands();
  const QString file = QString::fromUtf8("ファイル");
  c.Declare({.Name = "FileCreateWiz",
             .Category = file,
             .Caption = QString::fromUtf8("新規ファイル作成ウィザード")});
  c.Declare({.Name = "HTMLCreateWiz",
             .Category = file,
             .Caption = QString::fromUtf8("HTML作成ウィザード")});
  c.Declare({.Name = "FileTmpOpen",
             .Category = file,
             .Caption = QString::fromUtf8("テンプレートを開く(&T)"),
             .Hint = QString::fromUtf8("テンプレートを開く")});
  // Only saving and inserting a template are declared as needing a document; opening a template
  // makes a document of its own.
  c.Declare({.Name = "FileTmpSave",
             .Category = file,
             .Caption = QString::fromUtf8("テンプレートとして保存(&M)"),
             .Hint = QString::fromUtf8("テンプレートとして保存"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "FileTmpInsert",
             .Category = file,
             .Caption = QString::fromUtf8("キャレット位置に読み込む"),
             .Hint = QString::fromUtf8("キャレット位置にテンプレートを読み込みます"),
             .Needs = TNeeds::Document});

  c.SetHandler("FileCreateWiz", [&host] {
    // The dialog lives on this stack frame and runs modally through the host's prompt.
    TCreateNewFile dialog(host, host.Window());
    host.Prompt().Exec(&dialog);
  });
  c.SetHandler("HTMLCreateWiz", [&host] { FileCreateWizard(host, 0, host.Window()); });
  auto* templates = new TTemplateCommands(host);
  c.SetHandler("FileTmpOpen", [templates] { templates->FileTmpOpenExecute(); });
  c.SetHandler("FileTmpSave", [templates] { templates->FileTmpSaveExecute(); });
  c.SetHandler("FileTmpInsert", [templates] { templates->FileTmpInsertExecute(); });

  c.Place(place::kFileMenuWizard, "FileCreateWiz");
  // The three template commands are placed in this order, and opening is also placed in the tab
  // popup.
  for (const char* n : {"FileTmpOpen", "FileTmpSave", "FileTmpInsert"})
    c.Place(place::kFileMenuTemplate, n);
  c.Place(place::kTabPopupTemplate, "FileTmpOpen");

  // The "ファイル" page; it lives as long as the window's pane.
  new TFileList(host);
}
