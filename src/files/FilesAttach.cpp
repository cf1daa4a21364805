#include "files/FilesAttach.h"

#include "files/FileListBuild.h"

#include "shell/Anchors.h"
#include "shell/Commands.h"
#include "shell/Host.h"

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
             .Caption = QString::fromUtf8("テンプレートを開く(&T)")});
  c.Declare({.Name = "FileTmpSave",
             .Category = file,
             .Caption = QString::fromUtf8("テンプレートとして保存(&M)"),
             .Needs = TNeeds::Document});
  c.Declare({.Name = "FileTmpInsert",
             .Category = file,
             .Caption = QString::fromUtf8("キャレット位置に読み込む"),
             .Needs = TNeeds::Document});

  // An empty document is what the wizards would start from.
  c.SetHandler("FileCreateWiz", [&host] { host.NewDocument(); });
  c.SetHandler("HTMLCreateWiz", [&host] { host.NewDocument(); });

  c.Place(place::kFileMenuWizard, "FileCreateWiz");
  for (const char* n : {"FileTmpOpen", "FileTmpSave", "FileTmpInsert"})
    c.Place(place::kFileMenuTemplate, n);
  c.Place(place::kTabPopupTemplate, "FileTmpOpen");

  // The "ファイル" page; it lives as long as the window's pane.
  new TFileList(host);
}
