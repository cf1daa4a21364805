// The checker thread and its main-thread steps.
#include "check/GCheckThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "check/SourceTree.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Unit1.h"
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
  // Only the job's own copies are read here; the text stays alive through
  // the shared pointer the job holds.
  TCheckInput in;
  in.SourceText = *job_.SourceText;
  in.ElementLines = std::move(job_.ElementLines);
  in.FileTitle = job_.FileTitle;
  in.ParenthesisCheck = job_.ParenthesisCheck;
  in.IndispensableTagCheck = job_.IndispensableTagCheck;
  in.UnknownTagCheck = job_.UnknownTagCheck;
  in.DbQuot = job_.DbQuot;
  result_ = RunGrammarCheck(in);
}

// ---- TGrammarCheck ----

TGrammarCheck::TGrammarCheck(TMainForm& form, TElementSource elements)
    : QObject(&form), form_(&form), elements_(std::move(elements)) {
  form.installEventFilter(this);
}

TGrammarCheck::~TGrammarCheck() {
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
  if (watched == form_ && event->type() == QEvent::Close) WaitForCheck();
  return QObject::eventFilter(watched, event);
}

void TGrammarCheck::WaitForCheck() {
  while (thread_)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TGrammarCheck::Track(QTextDocument* doc) {
  if (tracked_.contains(doc)) return;
  tracked_.insert(doc);
  // Connected after the editor's own handler, so its byte positions are
  // already those of the new text when this runs.
  connect(doc, &QTextDocument::contentsChange, this, [this, doc](int from, int removed, int added) {
    OnContentsChange(doc, from, removed, added);
  });
  connect(doc, &QObject::destroyed, this, [this, doc] { tracked_.remove(doc); });
  ++changes_;  // a document seen for the first time is new text
}

void TGrammarCheck::OnContentsChange(QTextDocument* doc, int from, int /*removed*/, int added) {
  ++changes_;
  if (!cachedText_ || doc != cachedDoc_) return;
  if (!PatchCachedText(from, added)) cachedText_.reset();
}

bool TGrammarCheck::PatchCachedText(int from, int added) {
  TRichEditVx* editor = cachedEditor_;
  QTextDocument* doc = cachedDoc_;
  if (!editor || !doc || editor->document() != doc) return false;
  // Characters before `from` are unchanged, and so are the bytes after the
  // changed range: the removed byte count follows from the lengths.
  const int last = std::max(0, doc->characterCount() - 1);
  const int begin = std::clamp(from, 0, last);
  const int end = std::clamp(from + std::max(0, added), begin, last);
  QTextCursor c(doc);
  c.setPosition(begin);
  c.setPosition(end, QTextCursor::KeepAnchor);
  const std::string inserted = enc::EncodeSjis(c.selectedText());
  const long long total = editor->TextLength();
  const long long at = editor->CharToPos(begin);
  const long long oldSize = static_cast<long long>(cachedText_->size());
  const long long removedBytes = oldSize - (total - static_cast<long long>(inserted.size()));
  if (at < 0 || removedBytes < 0 || at + removedBytes > oldSize) return false;
  // A running check reads the current string: give it its own copy.
  if (cachedText_.use_count() > 1) cachedText_ = std::make_shared<std::string>(*cachedText_);
  cachedText_->replace(size_t(at), size_t(removedBytes), inserted);
  return static_cast<long long>(cachedText_->size()) == total;
}

std::shared_ptr<const std::string> TGrammarCheck::GatherText(TRichEditVx* editor) {
  QTextDocument* doc = editor->document();
  Track(doc);
  // The length check catches a change that slipped past the signal.
  if (!cachedText_ || cachedDoc_ != doc || cachedEditor_ != editor ||
      static_cast<long long>(cachedText_->size()) != editor->TextLength()) {
    cachedText_ = std::make_shared<std::string>(editor->Text());
    cachedDoc_ = doc;
    cachedEditor_ = editor;
  }
  return cachedText_;
}

bool TGrammarCheck::GatherInput(TCheckJob& job) {
  TMainForm* f = form_;
  if (!f) return false;
  const int d = f->CurrentDoc();
  if (d < 0 || d >= int(f->Editors.size()) || !f->Editors[size_t(d)]) return false;
  TRichEditVx* editor = f->Editors[size_t(d)];
  job.SourceText = GatherText(editor);
  const tags::ElementTable* table = elements_ ? elements_() : nullptr;
  job.ElementLines = table ? table->ElementLines() : std::vector<std::string>();
  const TApplicationFlag& flag = AppFlag();
  job.ParenthesisCheck = flag.ParenthesisCheck;
  job.IndispensableTagCheck = flag.IndispensableTagCheck;
  job.UnknownTagCheck = flag.UnknownTagCheck;
  job.DbQuot = flag.DbQuot;
  const QString& name = f->SourceCodes[size_t(d)].FileName;
  job.FileTitle =
      name.isEmpty() ? std::string("notitled") : enc::EncodeSjis(QFileInfo(name).fileName());
  job.Editor = editor;
  job.TextStamp = changes_;
  return true;
}

bool TGrammarCheck::Start(bool idlePriority) {
  const TCheckCompletion completion = std::exchange(nextCompletion_, TCheckCompletion::Finished);
  // A thread of ours still runs (CheckRunning was reset behind our back):
  // keep the guard set and drop the request.
  if (thread_) return true;
  TCheckJob job;
  if (!GatherInput(job)) return false;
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
  TMainForm* f = form_;
  if (!f) return;
  const TCheckJob& job = t->Job();
  const int d = f->CurrentDoc();
  TRichEditVx* current = d >= 0 && d < int(f->Editors.size()) ? f->Editors[size_t(d)] : nullptr;
  // The tabs' mouse press asks for a check before the tab changes: results
  // of a document that is no longer the current one are not shown for it.
  const bool sameDocument = job.Editor && job.Editor == current;
  lastCheckCurrent_ = sameDocument && job.TextStamp == changes_;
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
  if (!lastCheckCurrent_ && current && form_) f->UpdateStatusBar(true);
}

void TGrammarCheck::PublishResults(const TCheckResult& result, const std::string& fileTitle) {
  TMainForm* f = form_;
  if (!f) return;
  TApplicationFlag& flag = AppFlag();
  // The same report as last time, with the list untouched since: nothing
  // to compare line by line.
  if (result.ReportText != listedReport_ || f->ErrorList->count() != listedCount_) {
    ReplaceErrorLines(f->ErrorList, result.ReportText);
    listedReport_ = result.ReportText;
    listedCount_ = f->ErrorList->count();
  }
  flag.ErrorCount = f->ErrorList->count();
  // Closing the last document empties the tree without touching the
  // signature; reopening the same page must still bring the tree back.
  const bool treeGone = f->SourceView->topLevelItemCount() == 0 && !flag.KeepTreeOnce;
  if (result.Signature != flag.LastSignature || treeGone) {
    if (!flag.KeepTreeOnce) {
      RebuildSourceTree(f->SourceView, result.WorkingReport, fileTitle);
      ++rebuilds_;
      CollectAnchors(result.WorkingReport, AnchorInfo);
    }
    flag.LastSignature = result.Signature;
    flag.PublishedReport = result.WorkingReport;
  }
  flag.KeepTreeOnce = false;
}

void TGrammarCheck::ShowDocType(const TCheckResult& result) {
  TMainForm* f = form_;
  if (!f) return;
  TApplicationFlag& flag = AppFlag();
  flag.DocTypeLabel = DocTypeLabelFor(result.DocTypeText);
  f->StatusPanels[2]->setText(enc::DecodeSjis(flag.DocTypeLabel));
  // Panel 0 carries the error count; CheckRunning is still set here, so
  // this refresh starts no check.
  f->UpdateStatusBar(true);
}

void TGrammarCheck::CheckThreadFinished() {
  if (TMainForm* f = form_) f->CheckThreadFinished();
}

void TGrammarCheck::GCheckThreadDoneB() {
  CheckThreadFinished();
  JumpToTreePointer();
}

void TGrammarCheck::JumpToTreePointer() {
  const QByteArray key = std::exchange(jumpText_, QByteArray());
  const QPointer<TRichEditVx> editor = std::exchange(jumpEditor_, nullptr);
  TMainForm* f = form_;
  if (!f || !editor || !lastCheckCurrent_) return;
  const int d = f->CurrentDoc();
  if (d < 0 || d >= int(f->Editors.size()) || f->Editors[size_t(d)] != editor) return;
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
  TMainForm* f = form_;
  if (!f) return;
  const QList<QListWidgetItem*> selected = f->ErrorList->selectedItems();
  if (selected.isEmpty()) return;
  const std::optional<int> pos = ErrorLinePosition(selected.front()->text());
  const int d = f->CurrentDoc();
  if (!pos || d < 0 || d >= int(f->Editors.size())) return;
  JumpEditorTo(f->Editors[size_t(d)], *pos);
}

void TGrammarCheck::SourceViewDblClick() {
  TMainForm* f = form_;
  if (!f) return;
  QTreeWidgetItem* item = f->SourceView->currentItem();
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
  if (first < 0 || flag.CheckRunning) return;
  const int d = f->CurrentDoc();
  if (d < 0 || d >= int(f->Editors.size())) return;
  flag.KeepTreeOnce = true;
  flag.TreeJumpIndex = first;
  jumpText_ = key;
  jumpEditor_ = f->Editors[size_t(d)];
  nextCompletion_ = TCheckCompletion::TreeJump;
  f->StartGrammarCheck(false);
  if (!thread_ || thread_->Completion() != TCheckCompletion::TreeJump) {
    // Nothing started: undo the preparations.
    nextCompletion_ = TCheckCompletion::Finished;
    flag.KeepTreeOnce = false;
    jumpText_.clear();
    jumpEditor_ = nullptr;
  }
}

}  // namespace check
