#pragma once
// Attaches the background grammar check, the structure tree and the error
// list to the main window through its THost.
class THost;
namespace check {
class TGrammarCheck;

// Puts the structure tree (SourceView) into the "ソース構造" page and the
// error list (ErrorList) above the quick command buttons, answers the
// window's check requests, and clears the tree when the last document
// closes. Call it before the window is first shown (the first check starts
// then). The element table is the window's (THost::Elements), read at every
// check. The returned object is a child of the host.
TGrammarCheck* AttachGrammarCheck(THost& host);

}  // namespace check
