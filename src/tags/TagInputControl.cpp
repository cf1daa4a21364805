#include "tags/TagInputControl.h"
#include "tags/PaintSettings.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "editor/LineStore.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "tags/TagInputUnit.h"
#include "tags/TagPaint.h"

namespace {

QColor ToQColor(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

const tags::ElementTable& EmptyTable() {
  static const tags::ElementTable empty;
  return empty;
}

// The pick-up on the text around the caret: a window that grows until the
// answer lies in it, so a key in a large page reads a few kilobytes, not
// the page.
bool PickupAround(const TRichEditVx* ed, int caret, tags::TPickedTag& picked) {
  const int total = ed->TextLength();
  caret = std::clamp(caret, 0, total);
  for (int reach = 4096;; reach *= 4) {
    const int from = std::max(0, caret - reach);
    const int to = int(std::min<std::int64_t>(total, std::int64_t(caret) + reach));
    const std::string window = ed->TextRange(from, to - from);
    const tags::TPickup r = tags::PickupTagIn(window, std::size_t(from), std::size_t(total),
                                              std::size_t(caret), picked);
    if (r != tags::TPickup::NeedMore) return r == tags::TPickup::Picked;
    if (from == 0 && to == total) return false;
  }
}

}  // namespace

// What the raw-text question keeps for one editor: the cache, and the
// text's chunks as it last saw them. A chunk that is still the same object
// holds the same bytes, so the first one that is not tells where the text
// changed, however it changed (typing, undo, a replace over the page). They
// are held weakly: no old text stays in memory for this.
struct TTagInputControl::TRawText {
  tags::TRawContextCache cache;
  bool seen = false;
  std::uint64_t revision = 0;
  std::vector<std::pair<std::weak_ptr<const editor::TTextChunk>, const void*>> chunks;
  std::size_t size = 0;
};

// In a script, a style sheet or a comment of a page the text is not
// markup: no aid acts there, as in a .js or .css file. Asked only for the
// keys an aid would act on, never for ordinary text; in a large page a key
// reads about one step of the cache, not the page.
bool TTagInputControl::InRawText(TRichEditVx* ed, int caret) {
  std::unique_ptr<TRawText>& slot = rawText_[ed];
  if (!slot) {
    slot = std::make_unique<TRawText>();
    connect(ed, &QObject::destroyed, this, [this, ed] { rawText_.erase(ed); });
  }
  TRawText& r = *slot;
  const std::uint64_t revision = ed->Revision();
  if (!r.seen || revision != r.revision) {
    const std::shared_ptr<const editor::TTextPieces> pieces = ed->TextPieces();
    std::size_t same = 0;
    for (std::size_t k = 0; r.seen && k < r.chunks.size() && k < pieces->Chunks.size(); ++k) {
      const std::shared_ptr<const editor::TTextChunk>& now = pieces->Chunks[k];
      const auto& [was, wasAt] = r.chunks[k];
      if (was.owner_before(now) || now.owner_before(was) || wasAt != now.get()) break;
      same += now->Text.size();
    }
    r.cache.TextChanged(std::min({same, r.size, pieces->Size}));
    r.chunks.clear();
    r.chunks.reserve(pieces->Chunks.size());
    for (const auto& c : pieces->Chunks) r.chunks.emplace_back(c, c.get());
    r.size = pieces->Size;
    r.revision = revision;
    r.seen = true;
  }
  caret = std::clamp(caret, 0, int(r.size));
  const auto read = [ed](std::size_t from, std::size_t length) {
    return ed->TextRange(int(from), int(length));
  };
  return r.cache.At(std::size_t(caret), r.size, read) == tags::TRawContext::Raw;
}

TTagInputControl::TTagInputControl(TTagInputHost host, QWidget* window)
    : QObject(window), host_(std::move(host)), wnd_(new TTagInputWnd(this, window)) {
  wnd_->hide();
}

TTagInputControl::~TTagInputControl() {
  // The pop-up may belong to the main window; make sure a late hide does
  // not call back into a controller that is gone.
  open_ = false;
  delete wnd_.data();
}

void TTagInputControl::SetPopupOpen(bool open) {
  if (open_ == open) return;
  open_ = open;
  emit PopupOpenChanged(open);
}

TTagInputWnd* TTagInputControl::TagInputWnd() const {
  return wnd_;
}

void TTagInputControl::AttachEditor(TRichEditVx* editor) {
  if (!editor) return;
  connect(editor, &TRichEditVx::KeyPressed, this,
          [this, editor](QKeyEvent* e, bool* handled) { SourceEditKeyPress(editor, e, handled); });
  connect(editor, &TRichEditVx::MousePressed, this,
          [this](QMouseEvent*) { SourceEditMouseDown(); });
}

TRichEditVx* TTagInputControl::Editor() const {
  if (editor_) return editor_;
  return host_.CurrentEditor ? host_.CurrentEditor() : nullptr;
}

bool TTagInputControl::CurrentTagIsDoctype() const {
  // The database writes names in lower case; pick-up lower-cases too.
  return QString::fromLatin1(Picked.CurrentTagName)
             .compare(QLatin1String("!DOCTYPE"), Qt::CaseInsensitive) == 0;
}

// --- editing steps ---

void TTagInputControl::SetInsertionColor(TColor color) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  ed->SetInsertionColor(ToQColor(color));
}

void TTagInputControl::SetInsertionBold(bool bold) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  ed->SetInsertionBold(bold);
}

void TTagInputControl::InsertText(const std::string& sjis) {
  TRichEditVx* ed = Editor();
  if (!ed || sjis.empty()) return;
  ed->SetSelText(sjis);  // in the insertion format
}

void TTagInputControl::MoveCaret(int chars) {
  TRichEditVx* ed = Editor();
  if (!ed || chars == 0) return;
  ed->SetSelStart(ed->StepChars(ed->CaretPos(), chars));
}

void TTagInputControl::DeleteBeforeCaret(int chars) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const int caret = ed->CaretPos();
  const int from = ed->StepChars(caret, -1);
  if (from == caret) return;  // at the start: nothing before the caret
  ed->Select(from, ed->StepChars(from, chars) - from);
  ed->SetSelText("");
}

void TTagInputControl::InsertAttributeValue() {
  const TApplicationFlag& f = AppFlag();
  SetInsertionColor(f.ElementColor);
  InsertText("=");
  SetInsertionColor(f.AttrStringColor);
  InsertText("\"\"");
  MoveCaret(-1);
}

void TTagInputControl::PasteMarkup(TRichEditVx* ed, const std::string& sjis) {
  if (!ed || sjis.empty()) return;
  const TApplicationFlag& flag = AppFlag();
  const std::vector<tags::TPaintRun> runs = tags::PaintSnippetRuns(sjis, PaintSettingsFrom(flag));
  std::vector<TFormatRun> formats;
  formats.reserve(runs.size());
  for (const tags::TPaintRun& r : runs)
    formats.push_back({int(r.Start), int(r.Length), ToQColor(r.Color), r.Bold});
  // Coloured on its own, like any generated markup; what the colourer
  // leaves alone goes in as plain text. It belongs to the undo step the
  // key handler opened.
  ed->InsertColored(sjis, formats, {ToQColor(flag.TextColor), -1, false});
}

// --- the editor's handlers ---

void TTagInputControl::SourceEditMouseDown() {
  TagInputMode = tags::TTagInputMode::ElementList;
}

bool TTagInputControl::PickupTagAt(int position) {
  TRichEditVx* ed = Editor();
  if (!ed) return false;
  ed->SetSelStart(position);
  return PickupAround(ed, position < 0 ? 0 : position, Picked);
}

void TTagInputControl::SourceEditKeyPress(TRichEditVx* ed, QKeyEvent* e, bool* handled) {
  if (!ed || !e) return;
  // Only typed characters, Backspace and Enter: not caret keys, not
  // shortcuts.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  const int key = e->key();
  const bool backspace = key == Qt::Key_Backspace;
  const bool enter = IsEnter(key);
  const QString typed = e->text();
  const QChar ch = typed.isEmpty() ? QChar() : typed.front();
  if (!backspace && !enter && (ch.unicode() < 0x20 || ch.unicode() == 0x7F)) return;

  const TApplicationFlag& f = AppFlag();
  const QString fileName = host_.CurrentFileName ? host_.CurrentFileName() : QString();
  if (f.SimpleMode || !tags::KeyAidsApply(fileName.toStdString())) return;

  const int rawCaret = ed->SelStart();
  if ((ch == u'<' || ch == u'>' || enter) && InRawText(ed, rawCaret)) return;

  editor_ = ed;
  // Only the bytes around the caret are read: a key costs the same in a
  // large page as in a small one.
  const int caret = ed->SelStart();
  const int from = std::max(0, caret - 2);
  const std::string near = ed->TextRange(from, caret + 1 - from);
  auto byteAt = [&](int p) -> char {
    return p >= from && p - from < int(near.size()) ? near[size_t(p - from)] : '\0';
  };
  const char before = byteAt(caret - 1);
  const char after = byteAt(caret);

  if (ed->TextLength() == 0) {
    if (ed->InsertionFormat().Bold) SetInsertionBold(false);
    SetInsertionColor(f.TextColor);
  }
  if (caret > 0 && before == '<') SetInsertionColor(f.ElementColor);

  if (ed->SelLength() == 0) {
    if (!PickupAround(ed, caret, Picked)) {
      SetInsertionBold(false);
      SetInsertionColor(f.TextColor);
      Picked.CurrentTagName.clear();
    } else {
      if ((ch == u' ' || ch == u'=' || ch == u'/' || ch == u'?' || backspace) &&
          InRawText(ed, caret))
        return;
      if (ch == u' ') {
        std::string line = ed->LineText(ed->LineFromChar(caret));
        for (char& c : line)
          if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (line.find("!DOCTYPE") == std::string::npos) {
          SetInsertionColor(f.AttrColor);
          TagInputMode = tags::TTagInputMode::AttributeList;
          TagInputSetStart(0);
        }
      }
      if (before == ' ') SetInsertionColor(f.AttrColor);
      if (ch == u'=') {
        *handled = true;
        SetInsertionColor(f.ElementColor);
        InsertText("=");
        SetInsertionColor(f.AttrStringColor);
        return;
      }
      if ((ch == u'/' || ch == u'?') && (before == '"' || before == ' ')) {
        *handled = true;
        SetInsertionColor(ch == u'/' ? f.AttrColor : f.ElementColor);
        InsertText(ch == u'/' ? "/" : "?");
        return;
      }
      if (backspace && before == '<' && after == '>') {
        *handled = true;
        DeleteBeforeCaret(2);
        return;
      }
    }
  }

  if ((ch == u'D' || ch == u'd') && caret >= 2 && byteAt(caret - 2) == '<' && before == '!') {
    // The "!" turns out to open a document type declaration.
    const int bang = ed->StepChars(ed->CaretPos(), -1);
    ed->SetRangeColor(bang, ed->StepChars(bang, 3) - bang, ToQColor(f.DoctypeColor));
    ed->SetSelStart(caret);
    return;
  }

  if (ch == u'<') {
    // The closing ">" goes in in the bracket style too, so that both
    // brackets of the new tag look alike.
    SetInsertionBold(f.IsTagBold);
    SetInsertionColor(f.TextColor);
    InsertText(">");
    MoveCaret(-1);
    SetInsertionBold(f.IsTagBold);
    SetInsertionColor(f.TextColor);
    TagInputMode = tags::TTagInputMode::ElementList;
    TagInputSetStart(0);
    return;
  }

  if (enter) {
    *handled = true;
    // Everything this Enter puts in is one undo step.
    ed->RecordUndo(6);
    std::size_t spaces = 0;
    if (f.AutoIndent) {
      spaces = tags::LeadingSpaces(ed->LineText(ed->LineFromChar(caret)));
      SetInsertionColor(f.TextColor);
    }
    if (f.EasyBR && (e->modifiers() & Qt::ShiftModifier)) {
      const QString panel = host_.DoctypePanelText ? host_.DoctypePanelText() : QString();
      PasteMarkup(ed, std::string(tags::LineBreakTag(panel.toStdString())));
    }
    InsertText("\r\n");
    if (spaces > 0) PasteMarkup(ed, std::string(spaces, ' '));
    ed->ensureCursorVisible();
    return;
  }

  if (ch == u'>') {
    *handled = true;
    SetInsertionBold(f.IsTagBold);
    SetInsertionColor(f.TextColor);
    InsertText(">");
  }
}

// --- the pop-up ---

void TTagInputControl::PlacePopup(TRichEditVx* ed, int offset) {
  // A pop-up belongs to a window: that is what lets Wayland place it
  // relative to the caret at all.
  if (!wnd_->parentWidget() || wnd_->parentWidget()->window() != ed->window())
    wnd_->setParent(ed->window(), wnd_->windowFlags());
  const QRect caret = ed->cursorRect();
  const int dx = TagInputMode == tags::TTagInputMode::ElementList ? 10 : offset + 10;
  wnd_->move(ed->viewport()->mapToGlobal(QPoint(caret.left() + dx, caret.bottom() + 1 + 2)));
}

void TTagInputControl::TagInputSetStart(int offset) {
  const TApplicationFlag& f = AppFlag();
  if (!f.TagPaster || !wnd_) return;
  TRichEditVx* ed = Editor();
  if (!ed) return;
  editor_ = ed;

  const tags::ElementTable* table = host_.Elements ? host_.Elements() : nullptr;
  if (!table) table = &EmptyTable();
  const tags::TRestrictFilterState filter =
      host_.RestrictFilter ? host_.RestrictFilter() : tags::TRestrictFilterState{};
  if (TagInputMode == tags::TTagInputMode::ElementList)
    wnd_->FillElements(*table, filter);
  else
    wnd_->FillAttributes(*table, Picked.CurrentTagName, filter);

  PlacePopup(ed, offset);
  SetPopupOpen(true);
  wnd_->show();
  wnd_->TagInput->setFocus(Qt::PopupFocusReason);
  {
    const QSignalBlocker quiet(wnd_->TagInput);
    wnd_->TagInput->clear();
  }
  // An empty input matches the first row: the list opens on it.
  wnd_->TagInputChange();
}

void TTagInputControl::UpperCaseTag() {
  if (!wnd_) return;
  const TApplicationFlag& f = AppFlag();
  QLineEdit* input = wnd_->TagInput;
  const std::string now = enc::EncodeSjis(input->text());
  const std::string upper = tags::UpperCaseTag(now, TagInputMode, f.ElementType, f.AttrType);
  if (upper != now) {
    const QSignalBlocker quiet(input);
    input->setText(enc::DecodeSjis(upper));
  }
}

void TTagInputControl::TagInputSetEnd() {
  if (!open_ || !wnd_) return;
  SetPopupOpen(false);
  wnd_->hide();
  const TApplicationFlag& f = AppFlag();
  if (!f.TagPaster) return;
  TRichEditVx* ed = Editor();
  if (!ed) return;
  ed->setFocus(Qt::PopupFocusReason);
  SetInsertionBold(f.IsTagBold);
  SetInsertionColor(TagInputMode == tags::TTagInputMode::ElementList ? f.ElementColor
                                                                     : f.AttrColor);
  const std::string inserted = enc::EncodeSjis(wnd_->TagInput->text());
  InsertText(inserted);
  SetInsertionColor(f.TextColor);
  if (TagInputMode == tags::TTagInputMode::ElementList) Picked.CurrentTagName = inserted;
}

void TTagInputControl::Commit() {
  if (!open_) return;
  UpperCaseTag();
  TagInputSetEnd();
}
