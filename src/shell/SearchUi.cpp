/*
 * Ties the main window's search commands to the active editor: the find and replace dialogs, the
 * find text box, go-to-line, and jumps to the title, head, body and comments. The find box and
 * both dialogs share one search text. Find() is the common step: it copies the text to the box,
 * builds a TSearcher from Shift_JIS bytes, and selects the next or previous match. Separately, a
 * change of text, scroll position, viewport size, search text or options restarts a short
 * single-shot timer. When it fires, matches near the visible part of the watched editor are
 * highlighted. FollowEditor moves these connections whenever the host reports another current
 * document.
 */
#include "shell/SearchUi.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/FindDialogs.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

using search::TMatch;
using search::TSearcher;
using search::TSearchOptions;

namespace {

// Behind every match of the current search in the visible text.
const QColor kMarkColor(0xFF, 0xE8, 0x7C);
// Marks beyond these would not fit on a screen.
constexpr std::size_t kMaxMarks = 4000;
// Around the visible text, so that a match cut by the window's edge is
// marked too.
constexpr int kMarkMargin = 256;

TSearchOptions ToSearch(const TFindOptions& o) {
  return {.MatchCase = o.MatchCase, .WholeWord = o.WholeWord, .Regex = o.Regex};
}

std::string Sjis(const QString& text) {
  return enc::EncodeSjis(text);
}

}  // namespace

// The host is the QObject parent, so this object lives as long as the host, while the dialogs and
// the line box are children of the main window.
TSearchUi::TSearchUi(THost& host)
    : QObject(&host),
      host_(host),
      findText_(host.FindTextBox()),
      findDialog_(new TFindDialog(host.Window())),
      replaceDialog_(new TReplaceDialog(host.Window())),
      findLine_(new TFindLine(host.Window())),
      marksTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("SearchUi"));
  TCommandRegistry& c = host.Commands();
  auto on = [&c](const char* name, std::function<void()> fn) {
    c.SetHandler(QString::fromLatin1(name), std::move(fn));
  };
  on("FindSimple", [this] { FindSimpleExecute(); });
  on("FindReplace", [this] { FindReplaceExecute(); });
  on("FindNext", [this] { FindNextExecute(); });
  on("FindBack", [this] { FindBackExecute(); });
  on("FindLine", [this] { FindLineExecute(); });
  on("FindTitle", [this] { FindTitleExecute(); });
  on("FindHead", [this] { FindHeadExecute(); });
  on("FindBody", [this] { FindBodyExecute(); });
  on("FindNextComment", [this] { FindNextCommentExecute(); });
  on("FindBackComment", [this] { FindBackCommentExecute(); });
  // The registry's actions are kept so that UpdateFindStates can enable them and the dialogs can
  // share them.
  findNext_ = c.Action(QStringLiteral("FindNext"));
  findBack_ = c.Action(QStringLiteral("FindBack"));
  // F3 and F4 work inside the dialogs too.
  for (QDialog* d : {static_cast<QDialog*>(findDialog_), static_cast<QDialog*>(replaceDialog_)}) {
    d->addAction(findNext_);
    d->addAction(findBack_);
  }

  connect(findText_, &QLineEdit::textChanged, this, [this] { FindTextChange(); });
  connect(findText_, &QLineEdit::returnPressed, this, [this] {
    // Return searches only while FindNext is enabled, that is, with an editor and a non-empty
    // search text.
    if (findNext_->isEnabled()) FindNextExecute();
  });
  connect(findDialog_, &TFindDialog::FindNextClicked, this, [this] { FindDialog1Find(); });
  connect(findDialog_, &TFindDialog::FindTextEdited, this, [this] {
    UpdateFindStates();
    ScheduleMarks();
  });
  connect(findDialog_, &TFindDialog::OptionsChanged, this, [this] { ScheduleMarks(); });
  connect(replaceDialog_, &TReplaceDialog::FindNextClicked, this, [this] { ReplaceDialog1Find(); });
  connect(replaceDialog_, &TReplaceDialog::ReplaceClicked, this,
          [this] { ReplaceDialog1Replace(); });
  connect(replaceDialog_, &TReplaceDialog::ReplaceAllClicked, this,
          [this] { ReplaceDialog1ReplaceAll(); });
  connect(findLine_, &TFindLine::Button1Click, this, [this] { FindLineButton1Click(); });

  // Each ScheduleMarks restarts the 40 ms single shot, so a burst of typing or scrolling refreshes
  // the marks once, after it settles.
  marksTimer_->setSingleShot(true);
  marksTimer_->setInterval(40);
  connect(marksTimer_, &QTimer::timeout, this, [this] { RefreshMarks(); });
  connect(&host, &THost::CurrentDocumentChanged, this, [this](TRichEditVx* ed) {
    FollowEditor(ed);
    UpdateFindStates();
  });
  FollowEditor(host.ActiveEditor());
  UpdateFindStates();
}

TSearchUi::~TSearchUi() {
  // Removes the filter that FollowEditor put on the watched viewport.
  if (watched_) watched_->viewport()->removeEventFilter(this);
}

TRichEditVx* TSearchUi::Editor() const {
  return host_.ActiveEditor();
}

void TSearchUi::Tell(const QString& text) {
  QWidget* parent = host_.Window();
  // A visible, active dialog gets the message so that it appears over that dialog; otherwise the
  // main window does.
  if (replaceDialog_->isVisible() && replaceDialog_->isActiveWindow()) parent = replaceDialog_;
  if (findDialog_->isVisible() && findDialog_->isActiveWindow()) parent = findDialog_;
  host_.Prompt().Tell(parent, QMessageBox::Information, text);
}

std::optional<TSearcher> TSearchUi::Searcher(const QString& text, const TSearchOptions& o,
                                             bool tell) {
  int replaced = 0;
  const std::string pattern = enc::EncodeSjis(text, &replaced);
  // A character Shift_JIS has no code for is in no document.
  if (replaced > 0 || pattern.empty()) {
    // An empty pattern fails silently. Text that Shift_JIS cannot hold reports "not found" only
    // when tell is set.
    if (tell && !pattern.empty()) Tell(QString::fromUtf8("見つかりませんでした"));
    return std::nullopt;
  }
  TSearcher s(pattern, o);
  if (!s.Valid()) {
    // An invalid regular expression is reported with the searcher's own error text.
    if (tell) Tell(QString::fromUtf8("正規表現が正しくありません：") + s.ErrorText());
    return std::nullopt;
  }
  return s;
}

// Searches forward from the end of the selection to the end of the text, so a match already
// selected is skipped; searches backward from the start of the selection. A hit is selected,
// scrolled into view and marked.
bool TSearchUi::Find() {
  // Step 1: the search text goes to FindText, and from there to both
  // dialogs.
  findText_->setText(findDialog_->FindText());
  TRichEditVx* ed = Editor();
  if (!ed) return false;
  const TFindOptions o = findDialog_->Options();
  const std::optional<TSearcher> s = Searcher(findDialog_->FindText(), ToSearch(o), true);
  if (!s) return false;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  const std::optional<TMatch> m =
      o.Down ? s->FindForward(*text, ed->SelStart() + ed->SelLength(), int(text->size()))
             : s->FindBackward(*text, ed->SelStart());
  if (!m) {
    Tell(QString::fromUtf8("見つかりませんでした"));
    return false;
  }
  ed->Select(m->Start, m->Length);
  ed->ScrollCaret();
  ScheduleMarks();
  return true;
}

void TSearchUi::FindSimpleExecute() {
  // Each dialog opens with the other's search text, so switching between find and replace keeps
  // the text.
  findDialog_->SetFindText(replaceDialog_->FindText());
  findDialog_->Open();
}

void TSearchUi::FindReplaceExecute() {
  replaceDialog_->SetFindText(findDialog_->FindText());
  replaceDialog_->Open();
}

void TSearchUi::FindDialog1Find() {
  Find();
}

// F3 and F4 search without match case or whole word; a regular expression
// stays one, since that changes what the text means.
void TSearchUi::FindNextExecute() {
  if (findDialog_->FindText().isEmpty()) return;
  findDialog_->SetOptions({.Regex = findDialog_->Options().Regex, .Down = true});
  Find();
}

void TSearchUi::FindBackExecute() {
  if (findDialog_->FindText().isEmpty()) return;
  findDialog_->SetOptions({.Regex = findDialog_->Options().Regex, .Down = false});
  Find();
}

void TSearchUi::ReplaceDialog1Find() {
  findDialog_->SetFindText(replaceDialog_->FindText());
  // The replace dialog's options are copied into the find dialog, so Find uses them, and a later
  // F3 or F4 keeps the direction chosen there.
  findDialog_->SetOptions(replaceDialog_->Options());
  Find();
}

void TSearchUi::ReplaceDialog1Replace() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  // Replacement happens only when there is a selection; either way the next match is searched for
  // and selected afterwards.
  if (ed->SelLength() > 0) {
    // Whatever the selection holds is replaced.
    std::string with = Sjis(replaceDialog_->ReplaceText());
    const TFindOptions o = replaceDialog_->Options();
    if (o.Regex) {
      const std::optional<TSearcher> s = Searcher(replaceDialog_->FindText(), ToSearch(o), true);
      if (!s) return;
      // For a regular expression the searcher expands the replacement against the selected range
      // before it is inserted.
      with = s->Expand(*ed->TextSnapshot(), {ed->SelStart(), ed->SelLength()}, with);
    }
    ed->RecordUndo(6);
    ed->SetSelText(with);
  }
  ReplaceDialog1Find();
}

void TSearchUi::ReplaceDialog1ReplaceAll() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const std::optional<TSearcher> s =
      Searcher(replaceDialog_->FindText(), ToSearch(replaceDialog_->Options()), true);
  if (!s) return;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  std::vector<search::TEdit> edits =
      s->ReplaceAll(*text, ed->SelStart() + ed->SelLength(), Sjis(replaceDialog_->ReplaceText()));
  if (edits.empty()) return;  // no message: replace-all just stops
  std::vector<TReplacement> pieces;
  pieces.reserve(edits.size());
  for (search::TEdit& e : edits) pieces.push_back({e.Start, e.Length, std::move(e.Text)});
  // The emptied edits are released before the editor applies the pieces.
  edits = {};
  ed->ReplaceRanges(pieces);
  ed->ScrollCaret();
  ScheduleMarks();
}

void TSearchUi::FindTextChange() {
  const QString text = findText_->text();
  // The box's text goes to both dialogs, keeping all three the same.
  findDialog_->SetFindText(text);
  replaceDialog_->SetFindText(text);
  UpdateFindStates();
  ScheduleMarks();
}

void TSearchUi::UpdateFindStates() {
  const bool on = Editor() && !findDialog_->FindText().isEmpty();
  findNext_->setEnabled(on);
  findBack_->setEnabled(on);
}

void TSearchUi::FindLineExecute() {
  findLine_->Open();
}

void TSearchUi::FindLineButton1Click() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  bool ok = false;
  const QString text = findLine_->LineText().trimmed();
  // Text that is not an integer, such as "12a", gets a warning over the go-to-line box.
  const int n = text.toInt(&ok);
  if (!ok) {
    host_.Prompt().Tell(findLine_, QMessageBox::Warning,
                        QString::fromUtf8("'%1' は有効な整数値ではありません。").arg(text));
    return;
  }
  if (n <= 0 || n > ed->LineCount()) return;  // out of range: the dialog stays
  // The view moves by as many lines as the caret does, so the line
  // arrives where the caret's line was on the screen.
  const int k = ed->LineFromChar(ed->SelStart());
  ed->SetSelTopIndex(ed->SelTopIndex() + (n - 1) - k);
  ed->SetSelStart(ed->LineIndex(n - 1));
  ed->ScrollCaret();
  findLine_->accept();
  ed->setFocus();
}

// Where a marker such as "<head" begins, searched without regard to case;
// the caret stays where it is when the marker is absent.
void TSearchUi::JumpTo(const char* marker) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  // A default TSearcher takes the marker as plain text, and the search always starts at the
  // beginning of the text.
  const std::optional<TMatch> m = TSearcher(marker, {}).FindForward(*text, 0, int(text->size()));
  if (m) ed->SetSelStart(m->Start);
}

void TSearchUi::FindTitleExecute() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  const int size = int(text->size());
  const std::optional<TMatch> open = TSearcher("<title", {}).FindForward(*text, 0, size);
  if (!open) return;
  // The title's text begins behind the ">" of its tag (attributes or not)
  // and ends at the first "</title>" after that.
  const std::size_t gt = text->find('>', std::size_t(open->End()));
  if (gt == std::string::npos) return;
  const int start = int(gt) + 1;
  const std::optional<TMatch> close = TSearcher("</title>", {}).FindForward(*text, start, size);
  if (!close) return;
  // Example: "<title lang=x>Home</title>" selects "Home"; an empty title gives an empty selection.
  ed->Select(start, close->Start - start);
}

void TSearchUi::FindHeadExecute() {
  JumpTo("<head");
}

void TSearchUi::FindBodyExecute() {
  JumpTo("<body");
}

void TSearchUi::FindNextCommentExecute() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  // One byte past the selection, so that repeated use walks from comment
  // to comment.
  const std::optional<TMatch> m =
      TSearcher("<!--", {})
          .FindForward(*text, ed->SelStart() + ed->SelLength() + 1, int(text->size()));
  if (m) ed->SetSelStart(m->Start);
}

void TSearchUi::FindBackCommentExecute() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const std::shared_ptr<const std::string> text = ed->TextSnapshot();
  // The backward search ends at the start of the selection, so repeated use walks back from
  // comment to comment.
  const std::optional<TMatch> m = TSearcher("<!--", {}).FindBackward(*text, ed->SelStart());
  if (m) ed->SetSelStart(m->Start);
}

// ---- marks ----

void TSearchUi::FollowEditor(TRichEditVx* ed) {
  // The same editor only needs fresh marks; reconnecting would add duplicate connections.
  if (watched_ == ed) {
    ScheduleMarks();
    return;
  }
  if (watched_) {
    disconnect(watched_, nullptr, this, nullptr);
    disconnect(watched_->verticalScrollBar(), nullptr, this, nullptr);
    disconnect(watched_->horizontalScrollBar(), nullptr, this, nullptr);
    watched_->viewport()->removeEventFilter(this);
    // The old editor's marks are cleared so that its highlights do not stay behind.
    watched_->SetMarks({}, kMarkColor);
  }
  watched_ = ed;
  if (ed) {
    connect(ed, &QPlainTextEdit::textChanged, this, [this] { ScheduleMarks(); });
    connect(ed->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScheduleMarks(); });
    connect(ed->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ScheduleMarks(); });
    ed->viewport()->installEventFilter(this);
  }
  ScheduleMarks();
}

bool TSearchUi::eventFilter(QObject* watched, QEvent* event) {
  // A resized viewport shows another part of the text, so the marks are recomputed; the event is
  // then passed on unchanged.
  if (event->type() == QEvent::Resize && watched_ && watched == watched_->viewport())
    ScheduleMarks();
  return QObject::eventFilter(watched, event);
}

void TSearchUi::ScheduleMarks() {
  marksTimer_->start();
}

void TSearchUi::RefreshMarks() {
  // Stopping the timer covers a direct call, which then makes a pending refresh unneeded.
  marksTimer_->stop();
  TRichEditVx* ed = watched_;
  if (!ed) return;
  std::vector<std::pair<int, int>> ranges;
  const std::optional<TSearcher> s =
      Searcher(findText_->text(), ToSearch(findDialog_->Options()), false);
  if (s) {
    const std::shared_ptr<const std::string> text = ed->TextSnapshot();
    const auto [first, last] = ed->VisibleRange();
    // Example: visible 1000 to 3000 is searched from 744 to 3256, bounded by the text's size.
    // kMaxMarks caps the number of matches.
    const int from = std::max(0, first - kMarkMargin);
    const int to = std::min(int(text->size()), last + kMarkMargin);
    for (const TMatch& m : s->FindAll(*text, from, to, kMaxMarks))
      ranges.emplace_back(m.Start, m.End());
  }
  ed->SetMarks(ranges, kMarkColor);
}

TSearchUi* AttachSearch(THost& host) {
  // The returned object belongs to the host through its QObject parent.
  return new TSearchUi(host);
}
