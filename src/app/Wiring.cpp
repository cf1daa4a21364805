#include "app/Wiring.h"

#include "assist/AssistAttach.h"
#include "check/CheckAttach.h"
#include "files/FilesAttach.h"
#include "preview/PreviewAttach.h"
#include "shell/Host.h"
#include "tags/TagAttach.h"

void AttachWindowParts(THost& host) {
  // Order matters only where a part puts commands into another part's
  // places: the markup dialogs join the tag palettes.
  TTagInsertUi* insertUi = AttachTagInsertion(host);
  AttachCompletion(host, *insertUi);
  check::AttachGrammarCheck(host);
  AttachPreview(host);
  AttachFiles(host);
  AttachAssist(host);
}
