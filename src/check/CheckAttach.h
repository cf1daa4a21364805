#pragma once
// Attaches the background grammar check, the structure tree and the error
// list to the main window.
#include <functional>

class TMainForm;
namespace tags {
class ElementTable;
}
namespace check {
class TGrammarCheck;

// Installs the window's CheckStartHook and the double-click handlers of
// ErrorList and SourceView. Call it before the window is first shown (the
// first check starts then). The returned object is a child of the window.
// `elements` is asked for the element table at every check (it may return
// null while no table is loaded); the plain-table form needs a table that
// outlives the window.
TGrammarCheck* AttachGrammarCheck(TMainForm& form,
                                  std::function<const tags::ElementTable*()> elements);
TGrammarCheck* AttachGrammarCheck(TMainForm& form, const tags::ElementTable& table);

}  // namespace check
