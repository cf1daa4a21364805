// The checker thread and its main-thread steps.
#include "check/GCheckThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "check/SourceTree.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Host.h"
#include "tags/ElementData.h"

namespace check {

// ---- TMyThread ----

TMyThread::TMyThread(TCheckJob job, TCheckCompletion completion)
    : job_(std::move(job)), completion_(completion) {}

std::function<void()>& TMyThread::ExecuteGate() {
  static std::function<void()> gate;
  return gate;
}

void TMyThread::Execute() {
  if (priority() == QThread::LowestPriority) ::setpriority(PRIO_PROCESS, ::gettid(), 19);
  if (const auto& gate = ExecuteGate()) gate();
  // Only the job's own copies are read here; the chunks stay alive through
  // the shared pointer the job holds, and nobody changes them.
  const std::string text = job_.SourceText ? job_.SourceText->Join() : std::string();
  TCheckInput in;
  in.SourceText = text;
  in.ElementLines = std::move(job_.ElementLines);
  in.FileTitle = job_.FileTitle;
  in.ParenthesisCheck = job_.ParenthesisCheck;
  in.IndispensableTagCheck = job_.IndispensableTagCheck;
  in.UnknownTagCheck = job_.UnknownTagCheck;
  in.DbQuot = job_.DbQuot;
  result_ = RunGrammarCheck(in);
}

// ---- TGrammarCheck ----

TGrammarCheck::TGrammarCheck(THost& host) : QObject(&host), host_(host), window_(host.Window()) {
  auto* tree = new QTreeWidget;
  tree->setObjectName(QStringLiteral("SourceView"));
  tree->setHeaderHidden(true);
  tree->setIconSize(QSize(16, 16));
  host.SetPane(TPane::SourceTree, tree);
  sourceView_ = tree;
  // A view over a model that keeps the report as it came: hundreds of
  // thousands of lines cost nothing until they are shown, and every line
  // has the same height, so laying the list out reads no line at all.
  errorLines_ = new TErrorListModel(this);
  auto* list = new QListView;
  list->setObjectName(QStringLiteral("ErrorList"));
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setModel(errorLines_);
  host.SetPane(TPane::ErrorList, list);
  errorList_ = list;
  window_->installEventFilter(this);
}

TGrammarCheck::~TGrammarCheck() {
  window_->removeEventFilter(this);
  if (!thread_) return;
  // The window is going away with a check still running: its results must
  // reach nobody. The worker needs nothing from this thread, so the wait is
  // short and cannot deadlock.
  disconnect(thread_, nullptr, this, nullptr);
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  // Its completion will never run; later windows must be able to check.
  AppFlag().CheckRunning = false;
}

bool TGrammarCheck::eventFilter(QObject* watched, QEvent* event) {
  // A closing window first lets a running check end, as it lets the file
  // list builder end, so nothing is delivered into a window that is gone.
  if (watched == window_ && event->type() == QEvent::Close) WaitForCheck();
  return QObject::eventFilter(watched, event);
}

void TGrammarCheck::WaitForCheck() {
  while (thread_)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::shared_ptr<const editor::TTextPieces> TGrammarCheck::GatherText(TRichEditVx* editor) {
  return editor->TextPieces();
}

bool TGrammarCheck::GatherInput(TCheckJob& job) {
  TRichEditVx* editor = host_.ActiveEditor();
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  if (!editor || !doc) return false;
  job.SourceText = GatherText(editor);
  job.ElementLines = host_.Elements().ElementLines();
  const TApplicationFlag& flag = AppFlag();
  job.ParenthesisCheck = flag.ParenthesisCheck;
  job.IndispensableTagCheck = flag.IndispensableTagCheck;
  job.UnknownTagCheck = flag.UnknownTagCheck;
  job.DbQuot = flag.DbQuot;
  const QString& name = doc->FileName;
  job.FileTitle =
      name.isEmpty() ? std::string("notitled") : enc::EncodeSjis(QFileInfo(name).fileName());
  job.Editor = editor;
  job.TextRevision = editor->Revision();
  return true;
}

bool TGrammarCheck::Start(bool idlePriority) {
  const TCheckCompletion completion = std::exchange(nextCompletion_, TCheckCompletion::Finished);
  // A thread of ours still runs (CheckRunning was reset behind our back):
  // keep the guard set and drop the request.
  if (thread_) {
    AppFlag().CheckRunning = true;
    return true;
  }
  TCheckJob job;
  if (!GatherInput(job)) return false;
  AppFlag().CheckRunning = true;
  auto* t = new TMyThread(std::move(job), completion);
  thread_ = t;
  // Both run on the main thread, in this order, after Execute has returned.
  connect(
      t, &QThread::finished, this, [this, t] { OnThreadFinished(t); }, Qt::QueuedConnection);
  connect(t, &QThread::finished, t, &QObject::deleteLater, Qt::QueuedConnection);
  ++started_;
  // Not QThread::IdlePriority: on Linux that is SCHED_IDLE, which a busy
  // machine can starve for as long as it stays busy, and an unprivileged
  // thread can never leave it; closing the window, which waits for the
  // check, would hang. The lowest priority plus the highest nice value
  // (set by the worker itself) keeps the check behind everything else
  // without stopping it.
  t->start(idlePriority ? QThread::LowestPriority : QThread::NormalPriority);
  return true;
}

void TGrammarCheck::OnThreadFinished(TMyThread* t) {
  if (t != thread_) return;
  thread_ = nullptr;
  t->ReleaseText();
  const TCheckJob& job = t->Job();
  TRichEditVx* current = host_.ActiveEditor();
  // The tabs' mouse press asks for a check before the tab changes: results
  // of a document that is no longer the current one are not shown for it.
  const bool sameDocument = job.Editor && job.Editor == current;
  lastCheckCurrent_ = sameDocument && job.TextRevision == current->Revision();
  if (sameDocument) {
    PublishResults(t->Result(), job.FileTitle);
    ShowDocType(t->Result());
  } else {
    AppFlag().KeepTreeOnce = false;
  }
  if (t->Completion() == TCheckCompletion::TreeJump)
    GCheckThreadDoneB();
  else
    CheckThreadFinished();
  // The text changed while it was checked: ask again, as the next caret
  // move would, so the last edit is never left unchecked.
  if (!lastCheckCurrent_ && current) host_.RefreshStatus(true);
}

void TGrammarCheck::PublishResults(const TCheckResult& result, const std::string& fileTitle) {
  QTreeWidget* tree = sourceView_;
  if (!errorList_ || !tree) return;
  TApplicationFlag& flag = AppFlag();
  // The same report as the one shown leaves the list, its selection and
  // scroll alone.
  ReplaceErrorLines(errorLines_, result.ReportText);
  flag.ErrorCount = errorLines_->Count();
  // Closing the last document empties the tree without touching the
  // signature; reopening the same page must still bring the tree back.
  const bool treeGone = tree->topLevelItemCount() == 0 && !flag.KeepTreeOnce;
  if (result.Signature != flag.LastSignature || treeGone) {
    if (!flag.KeepTreeOnce) {
      RebuildSourceTree(tree, result.WorkingReport, fileTitle);
      ++rebuilds_;
      CollectAnchors(result.WorkingReport, AnchorInfo);
    }
    flag.LastSignature = result.Signature;
    flag.PublishedReport = result.WorkingReport;
  }
  flag.KeepTreeOnce = false;
}

void TGrammarCheck::ShowDocType(const TCheckResult& result) {
  TApplicationFlag& flag = AppFlag();
  flag.DocTypeLabel = DocTypeLabelFor(result.DocTypeText, result.HtmlDocType);
  host_.SetStatusText(TStatusSlot::DocType, enc::DecodeSjis(flag.DocTypeLabel));
  // The position panel carries the error count; CheckRunning is still set
  // here, so this refresh starts no check.
  host_.RefreshStatus(true);
}

void TGrammarCheck::CheckThreadFinished() {
  AppFlag().CheckRunning = false;
}

void TGrammarCheck::GCheckThreadDoneB() {
  CheckThreadFinished();
  JumpToTreePointer();
}

void TGrammarCheck::JumpToTreePointer() {
  const QByteArray key = std::exchange(jumpText_, QByteArray());
  const QPointer<TRichEditVx> editor = std::exchange(jumpEditor_, nullptr);
  if (!editor || !lastCheckCurrent_ || host_.ActiveEditor() != editor) return;
  // The item is looked up again in the fresh report: its index may have
  // moved since the double-click.
  TApplicationFlag& flag = AppFlag();
  const TReport& r = flag.PublishedReport;
  const std::string_view wanted(key.constData(), size_t(key.size()));
  for (int i = 0; i < r.Count; ++i) {
    if (r.Items[size_t(i)] != wanted) continue;
    flag.TreeJumpIndex = i;
    JumpEditorTo(editor, r.Positions[size_t(i)]);
    return;
  }
}

void TGrammarCheck::ErrorListDblClick() {
  if (!errorList_) return;
  const QModelIndexList selected = errorList_->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  const std::optional<int> pos = ErrorLinePosition(errorLines_->LineText(selected.front().row()));
  TRichEditVx* editor = host_.ActiveEditor();
  if (!pos || !editor) return;
  JumpEditorTo(editor, *pos);
}

void TGrammarCheck::SourceViewDblClick() {
  if (!sourceView_) return;
  QTreeWidgetItem* item = sourceView_->currentItem();
  if (!item) return;
  const QVariant data = item->data(0, kItemTextRole);
  if (!data.isValid()) return;  // a skeleton node
  const QByteArray key = data.toByteArray();
  const std::string_view wanted(key.constData(), size_t(key.size()));
  TApplicationFlag& flag = AppFlag();
  int first = -1;
  for (int i = 0; i < flag.PublishedReport.Count; ++i) {
    if (flag.PublishedReport.Items[size_t(i)] != wanted) continue;
    flag.LastSignature.clear();  // the next check publishes fresh positions
    if (first < 0) first = i;
  }
  TRichEditVx* editor = host_.ActiveEditor();
  if (first < 0 || flag.CheckRunning || !editor) return;
  flag.KeepTreeOnce = true;
  flag.TreeJumpIndex = first;
  jumpText_ = key;
  jumpEditor_ = editor;
  nextCompletion_ = TCheckCompletion::TreeJump;
  host_.RequestCheck(false);
  if (!thread_ || thread_->Completion() != TCheckCompletion::TreeJump) {
    // Nothing started: undo the preparations.
    nextCompletion_ = TCheckCompletion::Finished;
    flag.KeepTreeOnce = false;
    jumpText_.clear();
    jumpEditor_ = nullptr;
  }
}

}  // namespace check
