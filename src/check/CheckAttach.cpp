/*
 * Creates the grammar checker and wires it to the host. Check requests start it, a null current
 * document clears its source view, and double-clicks in its lists go to its handlers.
 */
#include "check/CheckAttach.h"

#include <QListView>
#include <QTreeWidget>

#include "check/GCheckThread.h"
#include "check/SourceTree.h"
#include "shell/Host.h"

namespace check {

TGrammarCheck* AttachGrammarCheck(THost& host) {
  auto* check = new TGrammarCheck(host);
  // Each connection uses check as its context, so it ends when check is destroyed.
  QObject::connect(&host, &THost::CheckRequested, check,
                   [check](bool idle) { check->Start(idle); });
  QObject::connect(&host, &THost::CurrentDocumentChanged, check, [check](TRichEditVx* ed) {
    if (!ed) check->SourceView()->clear();
  });
  QObject::connect(check->ErrorList(), &QAbstractItemView::doubleClicked, check,
                   [check] { check->ErrorListDblClick(); });
  QObject::connect(check->SourceView(), &QTreeWidget::itemDoubleClicked, check,
                   [check] { check->SourceViewDblClick(); });
  return check;
}

}  // namespace check
