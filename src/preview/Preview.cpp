// The quick, external and live previews.
#include "preview/Preview.h"

#include <unistd.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "editor/RichEditVx.h"
#include "preview/PreviewFile.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

void PrepareBrowserEngine() {
  // Chromium's sandbox refuses to run as root; a normal user keeps it.
  if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

QWebEngineView* NewBrowser(QWidget* parent) {
  PrepareBrowserEngine();
  auto* view = new QWebEngineView(parent);
  view->setObjectName(QStringLiteral("WebBrowser"));
  return view;
}

// The copy of a page without a declaration is read in the document's own
// encoding.
void UseEncodingOf(QWebEngineView* view, const TSourceCode& doc) {
  view->settings()->setDefaultTextEncoding(
      QString::fromLatin1(preview::BrowserEncodingName(doc.CharCode)));
}

// Where a document's copy goes: beside its file, so relative addresses
// resolve as on the real page.
QString FolderOf(const TSourceCode& doc) {
  return QFileInfo(doc.FileName).absolutePath();
}

// What setContent takes at most (percent-encoded, less a margin).
constexpr qsizetype kInMemoryLimit = 2 * 1024 * 1024 - 64;

}  // namespace

// ---- TLivePreview ----

TLivePreview::TLivePreview(THost& host, QWidget* window)
    : QWidget(window, Qt::Tool), host_(host) {  // kept above the main window
  setObjectName(QStringLiteral("LivePreview"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromUtf8("ライブプレビュー"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  view_ = NewBrowser(this);
  view_->setObjectName(QStringLiteral("LivePreviewBrowser"));
  l->addWidget(view_);
  resize(640, 600);
  // Beside the main window when the screen has room, else over its right.
  if (window) {
    const QRect w = window->frameGeometry();
    QRect r(QPoint(w.right() + 8, w.top()), size());
    if (const QScreen* s = window->screen()) {
      const QRect avail = s->availableGeometry();
      if (r.right() > avail.right()) r.moveRight(avail.right());
      if (r.left() < avail.left()) r.moveLeft(avail.left());
    }
    move(r.topLeft());
  }

  delay_.setSingleShot(true);
  delay_.setInterval(kDelayMs);
  connect(&delay_, &QTimer::timeout, this, [this] { Refresh(); });
  connect(view_, &QWebEngineView::loadFinished, this, [this](bool) {
    if (!bigFile_.isEmpty()) {
      QFile::remove(bigFile_);
      bigFile_.clear();
    }
    auto done = [this] {
      ++refreshes_;
      emit Refreshed();
    };
    if (!restoreScroll_) return done();
    view_->page()->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);")
                                     .arg(keepScroll_.x())
                                     .arg(keepScroll_.y()),
                                 [done](const QVariant&) { done(); });
  });
  connect(&host, &THost::CurrentDocumentChanged, this, [this](TRichEditVx* ed) {
    Follow(ed);
    Refresh();
  });
  // A save may change the encoding the copy is written in.
  connect(&host, &THost::DocumentSaved, this, [this](TRichEditVx* ed) {
    if (ed == editor_) Schedule();
  });
  Follow(host.ActiveEditor());
}

TLivePreview::~TLivePreview() {
  if (!bigFile_.isEmpty()) QFile::remove(bigFile_);
}

void TLivePreview::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

void TLivePreview::Follow(TRichEditVx* editor) {
  if (watched_ == editor) return;
  if (watched_) disconnect(watched_, nullptr, this, nullptr);
  watched_ = editor;
  if (editor) connect(editor, &QPlainTextEdit::textChanged, this, [this] { Schedule(); });
}

void TLivePreview::Schedule() {
  delay_.start();
}

void TLivePreview::Refresh() {
  delay_.stop();
  TRichEditVx* ed = host_.ActiveEditor();
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  if (!ed || !doc) {
    editor_ = nullptr;
    restoreScroll_ = false;
    setWindowTitle(QString::fromUtf8("ライブプレビュー"));
    view_->setHtml(QString());
    return;
  }
  // The same document keeps its place; another starts at the top.
  restoreScroll_ = ed == editor_;
  keepScroll_ = restoreScroll_ ? view_->page()->scrollPosition() : QPointF();
  editor_ = ed;
  const QString name =
      doc->FileName.isEmpty() ? QStringLiteral("(notitled)") : QFileInfo(doc->FileName).fileName();
  setWindowTitle(QString::fromUtf8("ライブプレビュー - ") + name);
  const std::string bytes =
      preview::PreviewBytes(ed->Text(), doc->CharCode, doc->HadBom, ed->HeldChars().get());
  const QByteArray data(bytes.data(), qsizetype(bytes.size()));
  UseEncodingOf(view_, *doc);
  // Relative addresses resolve against the document's folder. The copy is
  // handed over in memory, so typing leaves no files beside the page.
  const QString folder = doc->FileName.isEmpty() ? doc->FolderPath : FolderOf(*doc);
  const QUrl base = doc->FileName.isEmpty()
                        ? QUrl::fromLocalFile(QDir(folder.isEmpty() ? QDir::homePath() : folder)
                                                  .filePath(QStringLiteral("notitled.htm")))
                        : QUrl::fromLocalFile(doc->FileName);
  if (QUrl::toPercentEncoding(data).size() <= kInMemoryLimit) {
    view_->setContent(data, QStringLiteral("text/html"), base);
    return;
  }
  // Too large for that: a copy beside the document, removed once read.
  if (!doc->FileName.isEmpty()) {
    const preview::TPreviewFile f = preview::WritePreviewFile(folder, bytes);
    if (f.Ok()) {
      if (!bigFile_.isEmpty()) QFile::remove(bigFile_);
      bigFile_ = f.Path;
      view_->load(QUrl::fromLocalFile(f.Path));
      return;
    }
  }
  // Nowhere to write it: the text alone, without its relative addresses.
  view_->setContent(data.left(kInMemoryLimit / 3), QStringLiteral("text/html"), base);
}

// ---- TPreview ----

int& TPreview::HandOffMs() {
  static int ms = 5000;
  return ms;
}

TPreview::TPreview(THost& host) : QObject(&host), host_(host) {
  auto* place = new QWidget;
  place->setObjectName(QStringLiteral("PreviewPlace"));
  (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
  host.SetPane(TPane::Preview, place);
  place_ = place;
  connect(&host, &THost::CurrentDocumentChanged, this, [this](TRichEditVx* ed) {
    // Another tab, a new or a closed document: back to the editor.
    if (showing_) EditModeExecute();
    SetStates(ed != nullptr);
  });
}

TPreview::~TPreview() {
  // The window is going: running browsers were refused a close, so what is
  // left here belongs to tests; their copies go with the program.
  TApplicationFlag& flag = AppFlag();
  for (TRunning& r : running_) {
    disconnect(r.Process, nullptr, this, nullptr);
    r.Process->kill();
    r.Process->waitForFinished(2000);
    delete r.Process;
    QFile::remove(r.File);
    flag.ExtPreviewRunning = std::max(0, flag.ExtPreviewRunning - 1);
  }
  for (const TKept& k : kept_) QFile::remove(k.File);
  RemoveQuickFile();
  delete live_.data();
}

QStringList TPreview::KeptFiles() const {
  QStringList l;
  for (const TKept& k : kept_) l << k.File;
  return l;
}

void TPreview::SetStates(bool documentOpen) {
  TCommandRegistry& c = host_.Commands();
  c.Action(QStringLiteral("PreviewMode"))->setEnabled(documentOpen && !showing_);
  c.Action(QStringLiteral("EditMode"))->setEnabled(documentOpen && showing_);
}

void TPreview::EnsureView() {
  if (view_) return;
  view_ = NewBrowser(place_);
  place_->layout()->addWidget(view_);
  // The copy lives until the browser has read it.
  connect(view_->page(), &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) {
            if (quickFile_.isEmpty() || info.url() != QUrl::fromLocalFile(quickFile_)) return;
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
            RemoveQuickFile();
            emit QuickPreviewLoaded(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
          });
}

QString TPreview::PrivateFolder() {
  if (!privateDir_) {
    privateDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tavix-preview-XXXXXX"));
    privateDir_->setAutoRemove(true);
  }
  return privateDir_->isValid() ? privateDir_->path() : QString();
}

QString TPreview::WriteCopy(TRichEditVx* editor, const TSourceCode& doc) {
  // A document never saved has no folder of its own to write beside.
  const QString folder = doc.FileName.isEmpty() ? PrivateFolder() : FolderOf(doc);
  const std::string bytes =
      preview::PreviewBytes(editor->Text(), doc.CharCode, doc.HadBom, editor->HeldChars().get());
  const preview::TPreviewFile f = folder.isEmpty()
                                      ? preview::TPreviewFile{QString(), QString()}
                                      : preview::WritePreviewFile(folder, bytes);
  if (!f.Ok())
    host_.Prompt().Tell(host_.Window(), QMessageBox::Critical,
                        QString::fromUtf8("プレビュー用のファイルを作れませんでした。\n%1\n%2")
                            .arg(folder, f.Error));
  return f.Path;
}

void TPreview::RemoveQuickFile() {
  if (quickFile_.isEmpty()) return;
  QFile::remove(quickFile_);
  quickFile_.clear();
}

void TPreview::DropKept(const TRichEditVx* editor) {
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (it->Editor == editor) {
      QFile::remove(it->File);
      it = kept_.erase(it);
    } else {
      ++it;
    }
  }
}

void TPreview::PreviewModeExecute() {
  TRichEditVx* ed = host_.ActiveEditor();
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  if (!ed || !doc || showing_) return;
  DropKept(ed);
  RemoveQuickFile();
  // Written first: when it cannot be, the editor stays in front.
  const QString path = WriteCopy(ed, *doc);
  if (path.isEmpty()) return;
  showing_ = true;
  SetStates(true);
  EnsureView();
  UseEncodingOf(view_, *doc);
  quickFile_ = path;
  view_->load(QUrl::fromLocalFile(path));
  host_.ShowPreview(true);
  view_->setFocus();
}

void TPreview::EditModeExecute() {
  showing_ = false;
  TRichEditVx* ed = host_.ActiveEditor();
  SetStates(ed != nullptr);
  host_.ShowPreview(false);
  if (ed) ed->setFocus();
  RemoveQuickFile();
}

void TPreview::IEPreviewExecute() {
  ExternalPreview(AppFlag().IEPath,
                  QString::fromUtf8("IEのパスが間違えている可能性があります。設定しなおして下さい。"));
}

void TPreview::NNPreviewExecute() {
  ExternalPreview(
      AppFlag().NNPath,
      QString::fromUtf8("Netscapeのパスが間違えている可能性があります。設定しなおして下さい。"));
}

void TPreview::ExternalPreview(const QString& browser, const QString& badPathMessage) {
  TRichEditVx* ed = host_.ActiveEditor();
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  if (!ed || !doc) return;
  if (!preview::IsExecutableFile(browser)) {
    host_.Prompt().Tell(host_.Window(), QMessageBox::Critical, badPathMessage);
    return;
  }
  DropKept(ed);
  const QString file = WriteCopy(ed, *doc);
  if (file.isEmpty()) return;
  // The program and its one argument, never a shell's command line.
  auto* p = new QProcess(this);
  p->setProgram(browser);
  p->setArguments({file});
  // Nothing is read from it: its output must not fill a pipe and stop it.
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  running_.push_back(TRunning{p, file, ed, QElapsedTimer()});
  running_.back().Since.start();
  ++AppFlag().ExtPreviewRunning;
  connect(p, &QProcess::finished, this, [this, p] { OnBrowserEnded(p, true); });
  connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) OnBrowserEnded(p, false);
  });
  p->start();
}

void TPreview::OnBrowserEnded(QProcess* p, bool started) {
  const auto it = std::find_if(running_.begin(), running_.end(),
                               [p](const TRunning& r) { return r.Process == p; });
  if (it == running_.end()) return;
  const TRunning r = *it;
  running_.erase(it);
  TApplicationFlag& flag = AppFlag();
  flag.ExtPreviewRunning = std::max(0, flag.ExtPreviewRunning - 1);
  p->deleteLater();
  // A browser that returned at once passed the page on to one already
  // running, which may not have read it yet.
  const bool handedOn = started && r.Since.elapsed() < HandOffMs() &&
                        p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
  if (handedOn)
    kept_.push_back(TKept{r.Editor, r.File});
  else
    QFile::remove(r.File);
  emit ExternalPreviewEnded();
  if (!started)
    host_.Prompt().Tell(host_.Window(), QMessageBox::Warning,
                        preview::CommandLineText(p->program(), r.File) +
                            QString::fromUtf8("が実行できません(%1)").arg(p->errorString()));
}

void TPreview::LivePreviewExecute() {
  QAction* a = host_.Commands().Action(QStringLiteral("LivePreview"));
  if (!a->isChecked()) {
    if (live_) live_->close();
    return;
  }
  if (!live_) {
    live_ = new TLivePreview(host_, host_.Window());
    connect(live_, &TLivePreview::Closed, this, [this] {
      host_.Commands().Action(QStringLiteral("LivePreview"))->setChecked(false);
      if (live_) live_->deleteLater();
    });
  }
  live_->show();
  live_->raise();
  live_->Refresh();
}
