#include "app/Wiring.h"

#include <QLabel>

#include "check/CheckAttach.h"
#include "shell/Unit1.h"
#include "tags/TagAttach.h"
#include "tags/TagInputControl.h"
#include "tags/TagInsertUi.h"

void AttachWindowParts(TMainForm& form) {
  TTagInsertUi* insertUi = AttachTagInsertion(form);

  TTagInputHost host;
  host.CurrentEditor = [&form]() -> TRichEditVx* {
    return form.CurrentDoc() >= 0 ? form.CurrentEditor : nullptr;
  };
  host.CurrentFileName = [&form] {
    const int d = form.CurrentDoc();
    return d >= 0 ? form.SourceCodes[d].FileName : QString();
  };
  host.DoctypePanelText = [&form] { return form.StatusPanels[2]->text(); };
  host.Elements = [&form] { return &form.ElementTable; };
  host.RestrictFilter = [insertUi] { return insertUi->RestrictFilter(); };
  auto* completion = new TTagInputControl(host, &form);  // owned by the window

  form.CompletionVisibleHook = [completion] { return completion->PopupOpen(); };
  // Called before the window is shown, so every document editor passes here.
  form.EditorCreatedHook = [completion](TRichEditVx* ed) { completion->AttachEditor(ed); };

  check::AttachGrammarCheck(form, [&form] { return &form.ElementTable; });
}
