#pragma once
// Attaches the background grammar check, the structure tree and the error
// list to the main window.
class TMainForm;
namespace tags {
class ElementTable;
}
namespace check {
class TGrammarCheck;

// Installs the window's CheckStartHook and the double-click handlers of
// ErrorList and SourceView. The returned object is a child of the window;
// `table` must outlive the window.
TGrammarCheck* AttachGrammarCheck(TMainForm& form, const tags::ElementTable& table);

}  // namespace check
