#pragma once
// Attaches the tag subsystem to the main window through its THost.
class THost;
class TTagInsertUi;
class TTagInputControl;

// Declares the tag commands (TagCommands.h) and gives them their work:
// the insertion commands, "タグ色分け" with the quick button "ソース再色分け",
// and the coloured paste of EditPaste1. Fills "タグ挿入(&I)" and
// "登録タグ(&U)" (again after every settings reload), the tag palettes and
// the restriction filter bands, and colours every opened document. The
// returned object is a child of the host.
TTagInsertUi* AttachTagInsertion(THost& host);

// The completion pop-up and typing aids on every document editor, reading
// the restriction filter of `insertUi`. The returned object is a child of
// the host.
TTagInputControl* AttachCompletion(THost& host, const TTagInsertUi& insertUi);
