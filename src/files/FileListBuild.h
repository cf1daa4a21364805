#pragma once
// The "ファイル" page of the main window's left pane: the folder box, the
// list of the folder's subfolders, pages, pictures, scripts and style
// sheets, and the buttons that go up one folder and refresh.
//
// TFileListBuildThread enumerates one folder on a worker thread and hands
// its rows to the main thread in batches (queued calls: the worker never
// waits for the main thread, and the main thread never waits for it).
// TFileList requests listings: one builder at a time, guarded by
// AppFlag().FileListBuilding; requests made meanwhile are counted in
// AppFlag().FileListPending and served one after another. Both flags live
// on the main thread only.
#include <QIcon>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

#include "files/FileListCore.h"

class QFileSystemWatcher;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class THost;
class TRichEditVx;

class TFileListBuildThread : public QThread {
  Q_OBJECT
 public:
  // `receiver` gets the batches through `deliver`, on its own thread.
  using TDeliver = std::function<void(const files::TRowBatch&)>;
  TFileListBuildThread(const QString& folder, QObject* receiver, TDeliver deliver);

  const QString Folder;  // with its trailing "/"

  // Rows per hand-over at most. Batches also go out when the enumeration
  // pauses (a slow disk) so the main thread is never far behind.
  static constexpr int kBatchRows = 512;

 protected:
  void run() override { Execute(); }

 private:
  void Execute();
  QObject* receiver_;
  TDeliver deliver_;
};

class TFileList : public QWidget {
  Q_OBJECT
 public:
  // Lives in the host's "ファイル" page.
  explicit TFileList(THost& host);
  ~TFileList() override;

  // Requests a listing of the folder in the folder box.
  void FListBuild();
  // The list's double-click (and Enter) on its current row.
  void FileListViewDblClick();
  void Button2Click();  // "上階層へ移動"
  void Button3Click();  // "更新"

  QLineEdit* FolderBox() const { return edit2_; }
  QTreeWidget* ListView() const { return view_; }
  // Listings finished since creation (tests and the benchmark).
  int ListingsDone() const { return done_; }

 signals:
  // A listing has ended and the list is whole again.
  void ListingFinished();

 private:
  void Begin(const QString& folder);
  void AddRows(const files::TRowBatch& batch);
  void OnBuilderFinished();
  void FollowCurrentDocument(TRichEditVx* editor);
  void WatchFolder(const QString& folder);
  void OnFolderChanged();
  // The current document's folder moves (or, with none open, just the box).
  void MoveTo(const QString& folder);

  THost& host_;
  QLineEdit* edit2_;
  QTreeWidget* view_;
  QPushButton* up_;
  QPushButton* refresh_;
  QFileSystemWatcher* watcher_;
  QTimer changeDelay_;
  std::array<QIcon, 7> icons_;

  TFileListBuildThread* builder_ = nullptr;
  files::TListPlan plan_;
  int done_ = 0;
  // What to show again when the same folder is listed again (a refresh or
  // a change on disk): the current row's name and the scroll position.
  QString listedFolder_;
  QString keepCurrent_;
  int keepScroll_ = -1;
};
