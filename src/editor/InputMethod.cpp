// What the user types or composes enters as Shift_JIS-representable text,
// and the start of a composition is an editing step of its own.
#include <QInputMethodEvent>

#include "editor/RichEditVxImpl.h"
#include "encoding/SjisCodec.h"

namespace editor {

// Text coming from the keyboard, an input method or the clipboard is made
// representable in Shift_JIS before it enters the control: each character
// CP932 has no code for is held in the document's table (or, without one or
// with it full, becomes "?" or "？"), so what the user sees is what is saved
// and positions never disagree with the saved bytes. Line breaks of any
// convention become one break.
QString Representable(const QString& in, enc::HeldChars* held) {
  QString s = in;
  if (s.contains(u'\r')) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
  }
  s.replace(QChar(0x2028), u'\n');
  if (held) {
    enc::HoldAll(s, held);
    return s;
  }
  int replaced = 0;
  enc::EncodeSjis(s, &replaced);
  if (replaced == 0) return s;
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
      out += u'?';
      ++i;
      continue;
    }
    if (c == u'\n' || c == QChar(0x2029)) {
      out += c;
      continue;
    }
    int r = 0;
    enc::EncodeSjis(QStringView(&c, 1), &r);
    out += r ? QChar(u'?') : c;
  }
  return out;
}

}  // namespace editor

void TRichEditVx::inputMethodEvent(QInputMethodEvent* e) {
  const bool composing = !e->preeditString().isEmpty();
  if (composing && !d_->preedit) RecordUndo(9);
  d_->preedit = composing;
  const QString commit = e->commitString();
  const QString safe = commit.isEmpty() ? commit : editor::Representable(commit, d_->held.get());
  if (safe != commit) {
    QInputMethodEvent copy(e->preeditString(), e->attributes());
    copy.setCommitString(safe, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&copy);
    e->setAccepted(copy.isAccepted());
    return;
  }
  QPlainTextEdit::inputMethodEvent(e);
}
