// Searching the text: forward and backward, in editor positions, with the
// match-case and whole-word options; replacing many ranges in one edit and
// marking ranges (the matches the search code found).
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

namespace {

bool IsAsciiWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         c == u'_';
}

QString FoldAscii(QString s) {
  for (QChar& c : s)
    if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(c.unicode() + 32);
  return s;
}

// The range's text, with the characters just outside it at each end (or a
// blank) so that whole-word tests see the real neighbours.
bool FindSetup(const TRichEditVx* self, const std::string& text, int start, int length, int options,
               QString* pattern, QString* hay, int* base) {
  if (text.empty()) return false;
  const int total = self->TextLength();
  start = std::clamp(start, 0, total);
  const int end = length < 0 ? total : int(std::min<int64_t>(int64_t(start) + length, total));
  if (end <= start) return false;
  int a = self->PosToChar(start);
  if (self->CharToPos(a) < start) ++a;  // start fell inside a character
  const int b = self->PosToChar(end);
  if (b <= a) return false;
  QTextCursor c(self->document());
  c.setPosition(a);
  c.setPosition(b, QTextCursor::KeepAnchor);
  const QTextDocument* doc = self->document();
  const QChar before = a > 0 ? doc->characterAt(a - 1) : QChar(u' ');
  const QChar after = b < doc->characterCount() - 1 ? doc->characterAt(b) : QChar(u' ');
  *hay = before + c.selectedText() + after;
  *pattern = enc::DecodeSjis(text, self->HeldChars().get());
  pattern->replace(u'\n', QChar(0x2029));  // lines are separated so in the widget
  if (!(options & TRichEditVx::MatchCase)) {
    *hay = FoldAscii(*hay);
    *pattern = FoldAscii(*pattern);
  }
  *base = a - 1;  // hay starts with the character before the range
  return true;
}

bool WholeWordAt(const QString& hay, const QString& pat, qsizetype i) {
  if (IsAsciiWordChar(pat.front().unicode()) && i > 0 && IsAsciiWordChar(hay.at(i - 1).unicode()))
    return false;
  const qsizetype e = i + pat.size();
  if (IsAsciiWordChar(pat.back().unicode()) && e < hay.size() &&
      IsAsciiWordChar(hay.at(e).unicode()))
    return false;
  return true;
}

}  // namespace

int TRichEditVx::FindText(const std::string& text, int start, int length, int options) const {
  QString pat, hay;
  int base = 0;
  if (!FindSetup(this, text, start, length, options, &pat, &hay, &base)) return -1;
  const qsizetype last = hay.size() - 1 - pat.size();  // hits must end before the last character
  for (qsizetype i = hay.indexOf(pat, 1); i >= 1 && i <= last; i = hay.indexOf(pat, i + 1))
    if (!(options & WholeWord) || WholeWordAt(hay, pat, i)) return CharToPos(base + int(i));
  return -1;
}

// The start of the last occurrence: the same answer as repeated forward
// searches each starting one past the previous hit, in one backward pass.
int TRichEditVx::FindLast(const std::string& text, int start, int length, int options) const {
  QString pat, hay;
  int base = 0;
  if (!FindSetup(this, text, start, length, options, &pat, &hay, &base)) return -1;
  const qsizetype last = hay.size() - 1 - pat.size();
  if (last < 1) return -1;
  for (qsizetype i = hay.lastIndexOf(pat, last); i >= 1; i = hay.lastIndexOf(pat, i - 1))
    if (!(options & WholeWord) || WholeWordAt(hay, pat, i)) return CharToPos(base + int(i));
  return -1;
}

void TRichEditVx::ReplaceRanges(const std::vector<TReplacement>& edits) {
  if (edits.empty()) return;
  RecordUndo(6);
  // Marks would be moved by every edit, and are stale after them anyway.
  setExtraSelections({});
  // Widget characters of every range, in one walk over the whole text
  // before anything moves (cheaper than a lookup per line for edits all
  // over a page); the edits then go from the last to the first, so the
  // places still to be edited stay where they were.
  struct Piece {
    int A, B;
    const std::string* Text;
  };
  std::vector<Piece> pieces;
  pieces.reserve(edits.size());
  {
    const QString raw = d_->doc->toRawText();  // a line break is one character
    const char16_t* p = reinterpret_cast<const char16_t*>(raw.utf16());
    const qsizetype n = raw.size();
    qsizetype i = 0;
    long long bytes = 0;
    // A position inside a double-byte character goes to its start.
    auto charAt = [&](int pos) {
      for (; i < n; ++i) {
        const int w = enc::SjisWeight(p[i]);
        if (bytes + w > pos) break;
        bytes += w;
      }
      return int(i);
    };
    for (const TReplacement& e : edits) {
      const int a = charAt(e.Start);
      pieces.push_back({a, std::max(a, charAt(e.Start + e.Length)), &e.Text});
    }
  }
  // Each edit reaches the line store on its own, so the looks around it
  // move with their characters; the widget's notifications are held and
  // given once at the end.
  const bool wasBlocked = blockSignals(true);
  QTextCursor c(d_->doc);
  QTextCursor behindLast;  // moves with the edits made before it
  const std::string* lastText = nullptr;
  QString decoded;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!lastText || *it->Text != *lastText) {
      decoded = enc::DecodeSjis(*it->Text, d_->held.get());
      lastText = it->Text;
    }
    // The new text takes the look its range had, as typing over the
    // selected range would give it.
    const QTextBlock end = d_->doc->findBlock(it->B);
    d_->forcedLook = d_->layers.DerivedAt(end.blockNumber(), it->B - end.position());
    c.setPosition(it->A);
    c.setPosition(it->B, QTextCursor::KeepAnchor);
    if (decoded.isEmpty())
      c.removeSelectedText();
    else
      c.insertText(decoded);
    d_->forcedLook.reset();
    if (behindLast.isNull()) behindLast = c;
  }
  blockSignals(wasBlocked);
  setTextCursor(behindLast);
  d_->caretPos = behindLast.position();
  d_->caretAnchor = behindLast.anchor();
  emit textChanged();
}

std::pair<int, int> TRichEditVx::VisibleRange() const {
  const QRect r = viewport()->rect();
  const int first = cursorForPosition(r.topLeft()).position();
  const int last = cursorForPosition(r.bottomRight()).position();
  return {d_->CharToPos(first), d_->CharToPos(std::max(first, last))};
}

void TRichEditVx::SetMarks(const std::vector<std::pair<int, int>>& ranges,
                           const QColor& background) {
  QList<QTextEdit::ExtraSelection> marks;
  marks.reserve(qsizetype(ranges.size()));
  Impl::Walker w(*d_);
  for (const auto& [from, to] : ranges) {
    QTextEdit::ExtraSelection m;
    m.cursor = QTextCursor(d_->doc);
    m.cursor.setPosition(d_->WalkTo(w, from));
    m.cursor.setPosition(d_->WalkTo(w, to), QTextCursor::KeepAnchor);
    m.format.setBackground(background);
    marks.push_back(m);
  }
  setExtraSelections(marks);
}
