// What the user types or composes enters as Shift_JIS-representable text,
// and the start of a composition is an editing step of its own.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QTextBlock>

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
  const bool wasComposing = d_->preedit;
  if (composing && !d_->preedit) RecordUndo(9);
  d_->preedit = composing;
  FeedInputMethod(e);
  // The widget gives the caret's line only the composition's formats while
  // it lasts: the line's own colours go back beside them, and after it.
  if (composing || wasComposing) {
    const QTextBlock block = textCursor().block();
    d_->layers.Relayout(block.blockNumber(), block.blockNumber());
  }
}

// The widget changes the composition's formats in the line along with the
// text: its report of each change takes in the whole line.
void TRichEditVx::PassInputMethod(QInputMethodEvent* e) {
  d_->layers.SetUnsettled(true);
  QPlainTextEdit::inputMethodEvent(e);
}

// Committed text is made representable and, with the typing aids attached,
// goes through the key rules one character at a time.
void TRichEditVx::FeedInputMethod(QInputMethodEvent* e) {
  const QString commit = e->commitString();
  if (commit.isEmpty() && e->replacementLength() == 0) {
    // Only the composition shown at the caret changes (or nothing: an input
    // method sends such events when the editor gains the focus). The
    // widget would report a change of the text, and the document would be
    // marked modified without one.
    const QSignalBlocker quiet(this);
    PassInputMethod(e);
    return;
  }
  const QString safe = editor::Representable(commit, d_->held.get());
  if (!isSignalConnected(QMetaMethod::fromSignal(&TRichEditVx::KeyPressed))) {
    if (safe == commit) {
      PassInputMethod(e);
      return;
    }
    QInputMethodEvent copy(e->preeditString(), e->attributes());
    copy.setCommitString(safe, e->replacementStart(), e->replacementLength());
    PassInputMethod(&copy);
    e->setAccepted(copy.isAccepted());
    return;
  }

  // Most Japanese text arrives committed by the input method: each of its
  // characters passes the key handlers as if typed, one at a time, so the
  // typing aids (the colour of text after a tag, above all) treat it as
  // they treat a key. A character a handler takes is not put in again.
  if (e->replacementLength() != 0) {
    QInputMethodEvent replace;
    replace.setCommitString(QString(), e->replacementStart(), e->replacementLength());
    PassInputMethod(&replace);
  }
  for (qsizetype i = 0; i < safe.size(); ++i) {
    // One character: a held one outside the BMP is a surrogate pair.
    const qsizetype len =
        safe.at(i).isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate() ? 2
                                                                                               : 1;
    const QString c = safe.mid(i, len);
    i += len - 1;
    const bool lineBreak = c == u'\n' || c == QChar(0x2029);
    QKeyEvent key(QEvent::KeyPress, lineBreak ? Qt::Key_Return : 0, Qt::NoModifier,
                  lineBreak ? QStringLiteral("\r") : c);
    bool handled = false;
    emit KeyPressed(&key, &handled);
    if (handled) continue;
    QInputMethodEvent piece;
    piece.setCommitString(lineBreak ? QStringLiteral("\n") : c);
    PassInputMethod(&piece);
  }
  QInputMethodEvent rest(e->preeditString(), e->attributes());
  {
    const QSignalBlocker quiet(this);  // the composition only, as above
    PassInputMethod(&rest);
  }
  e->accept();
}
