/*
 * Converts between a file's bytes and the editor's Shift_JIS text with CR LF breaks, in both
 * directions. OpenText picks an encoding and hands it to OpenTextAs, which records the mark, the
 * most common line-break form and the final break in a TextFormat. OpenTextAs then converts
 * through ReadToSjis with a new held-character table and makes every break CR LF. SaveText
 * reverses this: WriteFromSjis encodes, a final CR LF is added if wanted, breaks take the chosen
 * form, and the mark goes on last.
 */
#include "encoding/TextFile.h"

#include "encoding/ByteScan.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/TranscodeDetail.h"

namespace enc {
namespace {

struct BreakCounts {
  size_t crlf = 0, lf = 0, cr = 0;
};

// CR directly followed by LF counts once as crlf; e.g. "a\r\nb\rc\n" gives crlf 1, cr 1, lf 1.
BreakCounts CountBreaks(std::string_view s) {
  const uint8_t* p = detail::U(s);
  const size_t n = s.size();
  BreakCounts c;
  for (size_t i = 0;;) {
    i += detail::LineBreakFree(p + i, n - i);
    if (i >= n) break;
    if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
      ++c.crlf;
      i += 2;
    } else {
      ++(p[i] == '\r' ? c.cr : c.lf);
      ++i;
    }
  }
  return c;
}

// Lone CR and LF before pos, each of which becomes two bytes.
size_t LoneBreaksBefore(std::string_view s, size_t pos) {
  // firstReplaced is an offset into the text before NormalizeLineBreaks, so each lone break before
  // it shifts it by one; e.g. "x\ny？" moves 3 to 4.
  const BreakCounts c = CountBreaks(s.substr(0, pos));
  return c.lf + c.cr;
}

// Every CR LF of the written bytes in the form asked for. CR and LF bytes
// are always line breaks in every encoding we write (no second byte and no
// escape sequence contains them).
void ApplyLineBreak(std::string& bytes, LineBreak form) {
  if (form == LineBreak::CrLf) return;
  const char keep = form == LineBreak::Lf ? '\n' : '\r';
  size_t w = 0;
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    // Compacts in place: w never passes i, so no unread byte is overwritten; "a\r\nb" with Lf
    // becomes "a\nb".
    if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
      bytes[w++] = keep;
      ++i;
    } else {
      bytes[w++] = bytes[i];
    }
  }
  bytes.resize(w);
}

}  // namespace

OpenedText OpenTextAs(std::string_view bytes, int code) {
  OpenedText o;
  // Any unknown code is read as Shift_JIS.
  if (code != kcEUC && code != kcJIS && code != kcUTF8 && code != kcBinary) code = kcSJIS;
  o.held = std::make_shared<HeldChars>(code);
  o.format.code = code;
  if (code == kcBinary) {
    o.text.assign(bytes);
    return o;
  }
  if (code == kcUTF8 && DetectBom(bytes) == 4) {
    o.format.bom = true;
    bytes.remove_prefix(3);
  }
  const BreakCounts c = CountBreaks(bytes);
  const int kinds = (c.crlf > 0) + (c.lf > 0) + (c.cr > 0);
  o.format.mixedLineBreaks = kinds > 1;
  // CR LF stays unless another form is strictly more common; LF wins a tie with CR, and a file
  // without breaks keeps CR LF.
  if (c.lf > c.crlf && c.lf >= c.cr)
    o.format.lineBreak = LineBreak::Lf;
  else if (c.cr > c.crlf && c.cr > c.lf)
    o.format.lineBreak = LineBreak::Cr;
  o.format.finalLineBreak = bytes.empty() || bytes.back() == '\r' || bytes.back() == '\n';

  ReadText r = ReadToSjis(bytes, code, o.held.get());
  o.format.replaced = r.replaced;
  if (r.replaced) o.firstReplaced = r.firstReplaced + LoneBreaksBefore(r.text, r.firstReplaced);
  o.text = std::move(r.text);
  NormalizeLineBreaks(o.text);
  return o;
}

OpenedText OpenText(std::string_view bytes) {
  if (IsBinaryText(bytes)) return OpenTextAs(bytes, kcBinary);
  if (DetectBom(bytes) == 4) return OpenTextAs(bytes, kcUTF8);
  return OpenTextAs(bytes, DetectKanjiCode(bytes));
}

TextFormat SaveFormat(const TextFormat& document, int putCode) {
  TextFormat f = document;
  f.replaced = 0;
  f.mixedLineBreaks = false;
  if (f.code == kcBinary || putCode == int(PutCode::Same)) return f;
  f.bom = false;
  switch (putCode) {
    case int(PutCode::JIS):
      f.code = kcJIS;
      break;
    case int(PutCode::EUC):
      f.code = kcEUC;
      break;
    default:
      f.code = kcSJIS;
      break;
  }
  return f;
}

SavedText SaveText(std::string_view text, const HeldChars& held, const TextFormat& format,
                   Unholdable policy) {
  SavedText s;
  s.format = format;
  s.format.replaced = 0;
  s.format.mixedLineBreaks = false;
  if (format.code == kcBinary) {
    s.bytes.assign(text);
    return s;
  }
  if (format.code != kcUTF8) s.format.bom = false;
  Written w = WriteFromSjis(text, &held, format.code, policy);
  s.unheld = w.unheld;
  s.first = std::move(w.first);
  // Nothing is written when characters cannot be held and the caller asked to be told.
  if (policy == Unholdable::Report && s.unheld) return s;
  s.bytes = std::move(w.bytes);
  const bool ends = text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
  // Added before ApplyLineBreak so it takes the chosen form too; an empty text stays empty.
  if (format.finalLineBreak && !text.empty() && !ends) s.bytes += "\r\n";
  ApplyLineBreak(s.bytes, format.lineBreak);
  if (s.format.bom) s.bytes.insert(0, "\xEF\xBB\xBF");
  return s;
}

}  // namespace enc
