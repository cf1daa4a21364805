// TMainFormHost: the window's side of THost.
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/RichEditVx.h"
#include "shell/MainFormHost.h"
#include "shell/Unit1.h"

// Keeps a reference to the form, and every method below reads form_ or forwards to it, so the form
// has to stay alive as long as this host does.
TMainFormHost::TMainFormHost(TMainForm& form) : THost(&form), form_(form) {
  setObjectName(QStringLiteral("Host"));
}

TMainFormHost::~TMainFormHost() {
  // A subsystem's object may delete another on its way out: hold them weakly.
  std::vector<QPointer<QObject>> kids;
  // The child list is copied first because deleting a child removes it from children(), so walking
  // that list directly while deleting would walk a list that changes under the loop.
  for (QObject* k : children()) kids.emplace_back(k);
  // If an earlier delete already took this object down, its QPointer has gone null, data() gives
  // nullptr and the delete does nothing instead of freeing the object twice.
  for (const QPointer<QObject>& k : kids) delete k.data();
}

QWidget* TMainFormHost::Window() const {
  return &form_;
}
TPrompt& TMainFormHost::Prompt() const {
  return form_.Prompt();
}
TCommandRegistry& TMainFormHost::Commands() const {
  return form_.Commands();
}
const tags::ElementTable& TMainFormHost::Elements() const {
  return form_.ElementTable;
}

TRichEditVx* TMainFormHost::ActiveEditor() const {
  return form_.ActiveEditor();
}

std::optional<TSourceCode> TMainFormHost::CurrentDocument() const {
  // A negative index means no document is open.
  const int d = form_.CurrentDoc();
  if (d < 0) return std::nullopt;
  // The optional holds its own copy of the record, so later changes such as SetFolderPath do not
  // show in a value already returned.
  return form_.sourceCodes_[size_t(d)];
}

std::optional<TSourceCode> TMainFormHost::DocumentOf(const TRichEditVx* editor) const {
  // Only the first docCount_ tab slots are searched, and a null editor returns nothing without
  // searching. Each tab maps to its document through tabDocs_: with tabDocs_ = {2, 0} and the
  // editor stored at editors_[0], the match comes at t = 1 and sourceCodes_[0] is returned.
  for (int t = 0; editor && t < form_.docCount_; ++t) {
    const size_t d = size_t(form_.tabDocs_[size_t(t)]);
    if (form_.editors_[d] == editor) return form_.sourceCodes_[d];
  }
  return std::nullopt;
}

void TMainFormHost::NewDocument() {
  form_.FileCreate1Execute();
}
bool TMainFormHost::OpenDocument(const QString& path) {
  return form_.FileOpenProc(path);
}
void TMainFormHost::NewDocumentFilled(const std::function<void(TRichEditVx*)>& fill) {
  form_.NewDocumentFilled(fill);
}

void TMainFormHost::SetFolderPath(const QString& folder) {
  const int d = form_.CurrentDoc();
  // Only the current document changes; with none open the call does nothing.
  if (d >= 0) form_.sourceCodes_[size_t(d)].FolderPath = folder;
}

void TMainFormHost::SetStatusText(TStatusSlot slot, const QString& text, bool paintNow) {
  // The slot's value is used directly as the index into StatusPanels.
  QLabel* l = form_.StatusPanels[size_t(slot)];
  l->setText(text);
  // repaint() paints at once, so the text shows even while the caller keeps the event loop busy.
  if (paintNow) l->repaint();
}

QString TMainFormHost::StatusText(TStatusSlot slot) const {
  return form_.StatusText(slot);
}

void TMainFormHost::ShowProgress(int value, int maximum) {
  QProgressBar* bar = form_.ProgressBar;
  // Range is set before value so the value is not clamped to the old range; a maximum of 0 makes
  // QProgressBar show its busy indicator instead of a percentage.
  bar->setRange(0, maximum);
  bar->setValue(value);
  bar->show();
  // Painted at once, since callers can update progress from inside a long loop that does not
  // return to the event loop.
  bar->repaint();
}

void TMainFormHost::HideProgress() {
  form_.ProgressBar->hide();
}

void TMainFormHost::RefreshStatus(bool selectionOnly) {
  form_.UpdateStatusBar(selectionOnly);
}

// Each call adds another widget to the page, so a second call for the same pane shows two
// contents.
void TMainFormHost::SetPane(TPane pane, QWidget* content) {
  switch (pane) {
    case TPane::MediaViewer:
      form_.MediaViewerPage->layout()->addWidget(content);
      break;
    case TPane::SourceTree:
      form_.SourceTreePage->layout()->addWidget(content);
      break;
    case TPane::FileList:
      form_.FilePage->layout()->addWidget(content);
      break;
    case TPane::ErrorList:
      // Inserted at the front of Panel3Layout with stretch 1, so the list takes the panel's spare
      // height.
      form_.Panel3Layout->insertWidget(0, content, 1);
      break;
    case TPane::Preview:
      form_.WebBrowser->layout()->addWidget(content);
      break;
  }
}

void TMainFormHost::ShowPane(TPane pane) {
  // Only the three pages of PageControl2 can be brought forward; the other panes are never hidden.
  switch (pane) {
    case TPane::MediaViewer:
      form_.PageControl2->setCurrentWidget(form_.MediaViewerPage);
      break;
    case TPane::SourceTree:
      form_.PageControl2->setCurrentWidget(form_.SourceTreePage);
      break;
    case TPane::FileList:
      form_.PageControl2->setCurrentWidget(form_.FilePage);
      break;
    case TPane::ErrorList:
    case TPane::Preview:
      break;  // not pages: always in their place
  }
}

void TMainFormHost::ShowPreview(bool front) {
  // false brings the current editor back to the front of Panel4 in place of the browser.
  form_.Panel4->setCurrentWidget(front ? form_.WebBrowser : form_.CurrentEditor());
}

QToolBar* TMainFormHost::Band(TBand band) const {
  // Every band other than TagPalettes gives ToolBar13.
  return band == TBand::TagPalettes ? form_.PageControl1Band : form_.ToolBar13;
}

QMenu* TMainFormHost::OwnedMenu(TMenuSlot menu) const {
  // Every slot other than TagInsert gives the user tag menu.
  return menu == TMenuSlot::TagInsert ? form_.TagInsertMenu : form_.UserTagMenu;
}

QLineEdit* TMainFormHost::FindTextBox() const {
  return form_.FindText;
}

void TMainFormHost::RequestCheck(bool idlePriority) {
  // StartGrammarCheck drops the request while a check is running or when no host is set.
  form_.StartGrammarCheck(idlePriority);
}

void TMainFormHost::SetCompletionOpen(bool open) {
  // UpdateStatusBar reads this flag and starts no automatic grammar check while it is set.
  form_.completionOpen_ = open;
}

void TMainFormHost::ReloadSettings() {
  form_.ReloadSettings();
}
