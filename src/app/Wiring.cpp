#include "app/Wiring.h"

#include "assist/AssistAttach.h"
#include "check/CheckAttach.h"
#include "files/FilesAttach.h"
#include "preview/PreviewAttach.h"
#include "shell/AppConfig.h"
#include "shell/Host.h"
#include "shell/SearchUi.h"
#include "tags/TagAttach.h"
#include "tags/TagConvertUi.h"
#include "tags/TagSettingUnit.h"

void AttachWindowParts(THost& host) {
  // Order matters only where a part puts commands into another part's
  // places: the markup dialogs join the tag palettes.
  TTagInsertUi* insertUi = AttachTagInsertion(host);
  AttachTagConversion(host);
  AttachCompletion(host, *insertUi);
  check::AttachGrammarCheck(host);
  AttachSearch(host);
  AttachPreview(host);
  AttachFiles(host);
  AttachAssist(host);
  AttachTagSetting(host);
  AttachConfiguration(host);
}
