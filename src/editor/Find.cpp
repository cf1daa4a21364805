// Searching the text: forward and backward, in editor positions, with the
// match-case and whole-word options.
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
  *pattern = enc::DecodeSjis(text);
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
