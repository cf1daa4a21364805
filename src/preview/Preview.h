#pragma once
// The preview of the current document: the quick preview in an embedded
// browser over the editor (F5, back with F6), the external preview in the
// browsers of the settings IEPath and NNPath, and the live preview window
// that follows typing.
//
// Every preview reads a copy of the editor's text (preview/PreviewFile.h),
// saved or not. The quick preview's copy is removed once the browser has
// read it, or when the user goes back to editing. An external browser gets
// its copy as an argument; the window does not wait in a loop: the process
// reports its end, and AppFlag().ExtPreviewRunning counts the browsers
// still running (the window refuses to close meanwhile). A browser that
// hands the page to an instance already running returns at once; its copy
// is then kept until the next preview of that document or until the
// program ends, so the running browser can still read it.
//
// A document without a file previews from a private temporary folder.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;
class QWebEngineView;
class THost;
class TRichEditVx;
struct TSourceCode;

// The live preview: a window of its own beside the main window, showing the
// current document as it is typed (refreshed a moment after the last
// change, keeping the scroll position).
class TLivePreview : public QWidget {
  Q_OBJECT
 public:
  TLivePreview(THost& host, QWidget* window);
  ~TLivePreview() override;

  // Refreshes a moment after the last call (typing), or at once.
  void Schedule();
  void Refresh();
  QWebEngineView* View() const { return view_; }
  // Refreshes done (tests).
  int Refreshes() const { return refreshes_; }

  // The delay after the last change.
  static constexpr int kDelayMs = 400;

 signals:
  void Closed();
  // A refresh has loaded and the scroll position is back.
  void Refreshed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Follow(TRichEditVx* editor);

  THost& host_;
  QWebEngineView* view_;
  QTimer delay_;
  QPointer<TRichEditVx> editor_;   // the document shown
  QPointer<TRichEditVx> watched_;  // whose changes schedule a refresh
  QPointF keepScroll_;
  bool restoreScroll_ = false;
  QString bigFile_;  // a copy too large to hand over in memory
  int refreshes_ = 0;
};

class TPreview : public QObject {
  Q_OBJECT
 public:
  // A child of the host; puts its browser's place into the Preview pane.
  explicit TPreview(THost& host);
  ~TPreview() override;

  // ---- commands ----
  void PreviewModeExecute();  // "プレビュー" (F5)
  void EditModeExecute();     // "ソース編集" (F6)
  void IEPreviewExecute();
  void NNPreviewExecute();
  void LivePreviewExecute();  // "ライブプレビュー" (a check mark)

  // The quick preview is showing (EditMode is enabled).
  bool Showing() const { return showing_; }
  // The embedded browser, once the quick preview has been used.
  QWebEngineView* View() const { return view_; }
  TLivePreview* Live() const { return live_; }
  // The quick preview's copy while the browser has not read it yet.
  QString QuickFile() const { return quickFile_; }
  // Copies kept for browsers that returned at once.
  QStringList KeptFiles() const;

  // A browser that ends sooner than this after its start handed the page
  // to another instance (tests shorten it).
  static int& HandOffMs();

 signals:
  // The quick preview has loaded its copy (and removed it).
  void QuickPreviewLoaded(bool ok);
  // An external browser has ended (or could not start).
  void ExternalPreviewEnded();

 private:
  struct TRunning {
    QProcess* Process;
    QString File;
    const TRichEditVx* Editor;
    QElapsedTimer Since;
  };
  struct TKept {
    const TRichEditVx* Editor;
    QString File;
  };

  void ExternalPreview(const QString& browser, const QString& badPathMessage);
  void OnBrowserEnded(QProcess* process, bool started);
  // Writes the current document's copy; tells the user and returns an
  // empty path when it cannot.
  QString WriteCopy(TRichEditVx* editor, const TSourceCode& doc);
  QString PrivateFolder();
  void RemoveQuickFile();
  void DropKept(const TRichEditVx* editor);
  void SetStates(bool documentOpen);
  void EnsureView();

  THost& host_;
  QPointer<QWidget> place_;  // in the Preview pane
  QWebEngineView* view_ = nullptr;
  QPointer<TLivePreview> live_;
  bool showing_ = false;
  QString quickFile_;
  std::unique_ptr<QTemporaryDir> privateDir_;
  std::vector<TRunning> running_;
  std::vector<TKept> kept_;
};

// Switches Chromium's sandbox off when the program runs as root, where the
// sandbox cannot start; never for a normal user. Call before the first
// browser is created.
void PrepareBrowserEngine();
