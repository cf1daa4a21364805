// The file list page and its builder thread.
#include "files/FileListBuild.h"

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "files/FileIcons.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "shell/Host.h"

// ---- TFileListBuildThread ----

TFileListBuildThread::TFileListBuildThread(const QString& folder, QObject* receiver,
                                           TDeliver deliver)
    : Folder(folder), receiver_(receiver), deliver_(std::move(deliver)) {}

void TFileListBuildThread::Execute() {
  files::TRowBatch batch;
  QElapsedTimer sinceSent;
  sinceSent.start();
  auto send = [&] {
    QMetaObject::invokeMethod(
        receiver_, [deliver = deliver_, b = std::move(batch)] { deliver(b); },
        Qt::QueuedConnection);
    batch = files::TRowBatch();
    sinceSent.restart();
  };
  // Directory order, hidden and system entries included; a folder that
  // does not exist or cannot be read simply yields nothing.
  QDirIterator it(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    if (isInterruptionRequested()) return;
    it.next();
    const QFileInfo info = it.fileInfo();
    const bool isDir = info.isDir();
    std::optional<files::TFileRow> row = files::MakeRow(info.fileName(), isDir, 0);
    if (!row) continue;
    // Only listed files cost a stat for their size.
    if (!isDir) row->SizeText = files::ListSizeText(info.size());
    batch.Add(std::move(*row));
    if (batch.Size() >= kBatchRows || sinceSent.elapsed() >= 50) send();
  }
  if (!batch.Empty()) send();
}

// ---- TFileList ----

TFileList::TFileList(THost& host) : host_(host) {
  setObjectName(QStringLiteral("FileList"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  l->setSpacing(2);
  edit2_ = new QLineEdit(this);
  edit2_->setObjectName(QStringLiteral("Edit2"));
  l->addWidget(edit2_);
  view_ = new QTreeWidget(this);
  view_->setObjectName(QStringLiteral("FileListView"));
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setHeaderLabels({QString::fromUtf8("ファイル名"), QString::fromUtf8("サイズ")});
  // The names take what the sizes leave: a long Japanese name is cut in
  // the middle, where its extension still shows.
  view_->header()->setStretchLastSection(false);
  view_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  view_->setColumnWidth(1, view_->fontMetrics().horizontalAdvance(QStringLiteral("999999 KB")) + 12);
  view_->setTextElideMode(Qt::ElideMiddle);
  view_->setToolTip(QString::fromUtf8("ダブルクリックで開きます"));
  view_->setIconSize(QSize(16, 16));
  l->addWidget(view_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  up_ = new QPushButton(QString::fromUtf8("上階層へ移動"), this);
  up_->setObjectName(QStringLiteral("FolderUpButton"));
  refresh_ = new QPushButton(QString::fromUtf8("更新"), this);
  refresh_->setObjectName(QStringLiteral("FolderRefreshButton"));
  // Each half the width of the list.
  buttons->addWidget(up_, 1);
  buttons->addWidget(refresh_, 1);
  l->addLayout(buttons);
  for (int i = 0; i < int(icons_.size()); ++i) icons_[size_t(i)] = FileListIcon(files::TFileIcon(i));

  watcher_ = new QFileSystemWatcher(this);
  // Changes come in bursts (a save writes and renames): list once after.
  changeDelay_.setSingleShot(true);
  changeDelay_.setInterval(250);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { changeDelay_.start(); });
  connect(&changeDelay_, &QTimer::timeout, this, [this] { OnFolderChanged(); });

  connect(up_, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(refresh_, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(edit2_, &QLineEdit::returnPressed, this, [this] { Button3Click(); });
  // A double-click, or Enter on a row.
  connect(view_, &QTreeWidget::itemActivated, this, [this] { FileListViewDblClick(); });
  connect(&host, &THost::CurrentDocumentChanged, this,
          [this](TRichEditVx* ed) { FollowCurrentDocument(ed); });

  edit2_->setText(AppFlag().DWPath);
  host.SetPane(TPane::FileList, this);
}

TFileList::~TFileList() {
  if (!builder_) return;
  // The window is going with a listing still running: its rows reach
  // nobody. The worker never waits for this thread, so the wait is short.
  disconnect(builder_, nullptr, this, nullptr);
  builder_->requestInterruption();
  builder_->wait();
  delete builder_;
  builder_ = nullptr;
  // Its completion never runs; a later window must be able to list.
  AppFlag().FileListBuilding = false;
  AppFlag().FileListPending = 0;
}

void TFileList::FListBuild() {
  QString folder = edit2_->text();
  if (folder.isEmpty()) return;
  // File paths are the box's text plus a name: it must end with "/".
  folder = files::WithTrailingSlash(folder);
  if (folder != edit2_->text()) edit2_->setText(folder);
  TApplicationFlag& flag = AppFlag();
  if (flag.FileListBuilding) {
    ++flag.FileListPending;
    return;
  }
  flag.FileListBuilding = true;
  Begin(folder);
  builder_ = new TFileListBuildThread(folder, this,
                                      [this](const files::TRowBatch& b) { AddRows(b); });
  // Queued: finished is emitted on the worker, after its last batch was
  // posted, so it arrives after every row.
  connect(builder_, &QThread::finished, this, [this] { OnBuilderFinished(); });
  builder_->start(QThread::NormalPriority);
}

void TFileList::Begin(const QString& folder) {
  // Listing the same folder again keeps the user's place in it.
  const bool same = folder == listedFolder_;
  const QTreeWidgetItem* current = view_->currentItem();
  keepCurrent_ = same && current ? current->text(0) : QString();
  keepScroll_ = same ? view_->verticalScrollBar()->value() : -1;
  listedFolder_ = folder;
  view_->setEnabled(false);
  view_->setUpdatesEnabled(false);
  view_->clear();
  plan_ = files::TListPlan();
  WatchFolder(folder);
}

void TFileList::AddRows(const files::TRowBatch& batch) {
  auto items = [this](const std::vector<files::TFileRow>& rows) {
    QList<QTreeWidgetItem*> out;
    out.reserve(qsizetype(rows.size()));
    for (const files::TFileRow& r : rows) {
      auto* item = new QTreeWidgetItem(QStringList{r.Name, r.SizeText});
      if (r.Icon != files::TFileIcon::None) item->setIcon(0, icons_[size_t(r.Icon)]);
      out.push_back(item);
    }
    return out;
  };
  const files::TListPlan::TPositions at = plan_.Place(batch);
  if (!batch.Folders.empty()) view_->insertTopLevelItems(at.FolderAt, items(batch.Folders));
  if (!batch.Pages.empty()) view_->insertTopLevelItems(at.PageAt, items(batch.Pages));
  if (!batch.Others.empty()) view_->addTopLevelItems(items(batch.Others));
}

void TFileList::OnBuilderFinished() {
  if (builder_) {
    builder_->wait();  // run() has returned; this only joins the thread
    builder_->deleteLater();
    builder_ = nullptr;
  }
  if (!keepCurrent_.isEmpty()) {
    const QList<QTreeWidgetItem*> found =
        view_->findItems(keepCurrent_, Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
    if (!found.isEmpty()) view_->setCurrentItem(found.first());
  }
  if (keepScroll_ >= 0) view_->verticalScrollBar()->setValue(keepScroll_);
  keepCurrent_.clear();
  keepScroll_ = -1;
  view_->setUpdatesEnabled(true);
  view_->setEnabled(true);
  ++done_;
  // The completion: every request made meanwhile is served in turn.
  TApplicationFlag& flag = AppFlag();
  flag.FileListBuilding = false;
  emit ListingFinished();
  if (flag.FileListPending > 0) {
    --flag.FileListPending;
    FListBuild();
  }
}

void TFileList::FollowCurrentDocument(TRichEditVx* editor) {
  if (editor) {
    const std::optional<TSourceCode> doc = host_.CurrentDocument();
    if (doc && !doc->FolderPath.isEmpty()) edit2_->setText(doc->FolderPath);
  } else {
    edit2_->setText(AppFlag().DWPath);
  }
  FListBuild();
}

void TFileList::WatchFolder(const QString& folder) {
  const QStringList watched = watcher_->directories();
  if (watched.size() == 1 && files::WithTrailingSlash(watched.first()) == folder) return;
  if (!watched.isEmpty()) watcher_->removePaths(watched);
  if (QFileInfo(folder).isDir()) watcher_->addPath(folder);
}

void TFileList::OnFolderChanged() {
  // Only while the box still shows the folder that changed.
  if (files::WithTrailingSlash(edit2_->text()) != listedFolder_) return;
  // A listing still to come will see the change anyway.
  const TApplicationFlag& flag = AppFlag();
  if (flag.FileListBuilding && flag.FileListPending > 0) return;
  FListBuild();
}

void TFileList::MoveTo(const QString& folder) {
  if (host_.CurrentDocument()) host_.SetFolderPath(folder);
  edit2_->setText(folder);
}

void TFileList::FileListViewDblClick() {
  const QTreeWidgetItem* item = view_->currentItem();
  if (!item) return;
  // Opening a page relists the list: nothing of the row is read after.
  const bool folder = item->text(1) == u"-";
  const QString path = edit2_->text() + item->text(0);
  const QString ext = files::LowerExtension(path);
  const QFileInfo info(path);
  if (info.isFile()) {
    if (ext == u".html" || ext == u".htm" || ext == u".shtml") {
      host_.OpenDocument(path);
    } else if (ext == u".jpeg" || ext == u".jpg" || ext == u".png" || ext == u".gif" ||
               ext == u".css" || ext == u".js") {
      // The media viewer takes the path over from here.
      AppFlag().MediaViewerPath = path;
      TCommandRegistry& c = host_.Commands();
      if (c.Has(QStringLiteral("SelPathView"))) c.Action(QStringLiteral("SelPathView"))->trigger();
    }
  }
  if (folder) {
    MoveTo(path + QLatin1Char('/'));
    FListBuild();
  }
}

void TFileList::Button2Click() {
  // The folder shown, which is the document's unless the user typed another.
  const std::optional<QString> parent =
      files::ParentFolder(files::WithTrailingSlash(edit2_->text()));
  if (!parent) return;
  MoveTo(*parent);
  FListBuild();
}

void TFileList::Button3Click() {
  if (!edit2_->text().isEmpty()) FListBuild();
}
