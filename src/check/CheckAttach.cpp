#include "check/CheckAttach.h"

#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include "check/GCheckThread.h"
#include "check/SourceTree.h"
#include "shell/Unit1.h"

namespace check {

TGrammarCheck* AttachGrammarCheck(TMainForm& form, const tags::ElementTable& table) {
  return AttachGrammarCheck(form, [&table] { return &table; });
}

TGrammarCheck* AttachGrammarCheck(TMainForm& form,
                                  std::function<const tags::ElementTable*()> elements) {
  auto* check = new TGrammarCheck(form, std::move(elements));
  // The hook may outlive the checker while the window is torn down.
  form.CheckStartHook = [c = QPointer<TGrammarCheck>(check)](bool idle) {
    return c ? c->Start(idle) : false;
  };
  form.SourceView->setIconSize(QSize(16, 16));
  QObject::connect(form.ErrorList, &QListWidget::itemDoubleClicked, check,
                   [check] { check->ErrorListDblClick(); });
  QObject::connect(form.SourceView, &QTreeWidget::itemDoubleClicked, check,
                   [check] { check->SourceViewDblClick(); });
  return check;
}

}  // namespace check
