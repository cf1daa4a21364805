#pragma once
// The background grammar check of the main window.
//
// TMyThread is one run of the checker on a worker thread. Everything it
// needs is gathered on the main thread before it starts (a copy of the text,
// the element lines, the switches, the file title), so the worker never
// touches a widget or shared state and the main thread never waits for it.
// Its results travel back with QThread::finished, a queued call into the
// main thread, where TGrammarCheck publishes them and runs the completion.
//
// TGrammarCheck is the main window's side: the start rule (one check at a
// time, guarded by CheckRunning), GatherInput, PublishResults, ShowDocType,
// the completions CheckThreadFinished and GCheckThreadDoneB, the structure
// tree and the error list, and their double-click handlers.
#include <QByteArray>
#include <QListView>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "check/GCheckCore.h"
#include "check/SourceTree.h"
#include "editor/LineStore.h"

class THost;
class TRichEditVx;

namespace check {

// What the main thread hands to a check: copies only, or shared pieces
// nobody changes.
struct TCheckJob {
  // Shift_JIS, CR LF: the editor's chunks, joined on the worker.
  std::shared_ptr<const editor::TTextPieces> SourceText;
  std::vector<std::string> ElementLines;
  std::string FileTitle;  // file name without folder, or "notitled"
  bool ParenthesisCheck = true;
  bool IndispensableTagCheck = false;
  bool UnknownTagCheck = true;
  bool DbQuot = true;
  // Main-thread bookkeeping, never read by the worker.
  QPointer<TRichEditVx> Editor;  // the document's editor when gathered
  quint64 TextRevision = 0;      // the editor's Revision() when gathered
};

// Which completion runs when a check ends.
enum class TCheckCompletion { Finished, TreeJump };

class TMyThread : public QThread {
  Q_OBJECT
 public:
  TMyThread(TCheckJob job, TCheckCompletion completion);

  const TCheckJob& Job() const { return job_; }
  TCheckCompletion Completion() const { return completion_; }
  // Valid once finished() has been delivered.
  TCheckResult& Result() { return result_; }
  // Lets go of the text once the check has ended.
  void ReleaseText() { job_.SourceText.reset(); }

  // Runs on the worker at the start of every check; tests use it to hold a
  // check while they act on the window. Set it only while no check runs.
  static std::function<void()>& ExecuteGate();

 protected:
  void run() override { Execute(); }

 private:
  void Execute();

  TCheckJob job_;
  const TCheckCompletion completion_;
  TCheckResult result_;
};

class TGrammarCheck : public QObject {
  Q_OBJECT
 public:
  // Lives as a child of the host; puts its tree and list into the
  // window's panes.
  explicit TGrammarCheck(THost& host);
  ~TGrammarCheck() override;

  // The start rule's answer to THost::CheckRequested: gathers the input,
  // starts a thread and sets CheckRunning. False when nothing was started
  // (no document).
  bool Start(bool idlePriority);

  QTreeWidget* SourceView() const { return sourceView_; }
  // The error list: a view over the report's lines, decoded when shown.
  QListView* ErrorList() const { return errorList_; }
  TErrorListModel* ErrorLines() const { return errorLines_; }

  // Main-thread steps of a check.
  bool GatherInput(TCheckJob& job);
  void PublishResults(const TCheckResult& result, const std::string& fileTitle);
  void ShowDocType(const TCheckResult& result);
  void CheckThreadFinished();
  void GCheckThreadDoneB();
  void JumpToTreePointer();

  // Double-click handlers.
  void ErrorListDblClick();
  void SourceViewDblClick();

  // Processes events until no check of this window runs.
  void WaitForCheck();

  // The editor's Shift_JIS text as a check receives it: the editor's
  // chunks of it, shared, so neither a caret move nor typing in a large
  // page copies or converts the whole text on the main thread; the worker
  // joins them.
  std::shared_ptr<const editor::TTextPieces> GatherText(TRichEditVx* editor);

  // Observers for tests and the status bar.
  TMyThread* RunningThread() const { return thread_; }
  int ChecksStarted() const { return started_; }
  int TreeRebuilds() const { return rebuilds_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnThreadFinished(TMyThread* thread);

  THost& host_;
  QObject* window_;  // watched for its close; compared, never used
  QPointer<QTreeWidget> sourceView_;
  QPointer<QListView> errorList_;
  TErrorListModel* errorLines_;
  TMyThread* thread_ = nullptr;
  TCheckCompletion nextCompletion_ = TCheckCompletion::Finished;
  int started_ = 0;
  int rebuilds_ = 0;

  // The tree double-click's target, found again by its text after the check.
  QByteArray jumpText_;
  QPointer<TRichEditVx> jumpEditor_;
  // The check that just ended saw the current document as it still is.
  bool lastCheckCurrent_ = false;
};

}  // namespace check
