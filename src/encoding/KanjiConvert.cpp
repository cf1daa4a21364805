/*
 * Converts whole texts among Shift_JIS, EUC-JP and JIS without a held-character table. A path from
 * or to Shift_JIS goes through ReadToSjis or WriteFromSjis, while EUC-JP and JIS convert directly
 * between each other. CodeOfScan first turns ScanClass values into document codes, and a 0 there
 * leaves the text unchanged. NormalizeText checks for binary, then strips a UTF-8 mark or detects
 * the encoding, reads the text into Shift_JIS and finally rewrites its line breaks.
 */
#include "encoding/KanjiConvert.h"

#include <cstring>

#include "encoding/ByteScan.h"
#include "encoding/KanjiDetect.h"
#include "encoding/Transcode.h"
#include "encoding/TranscodeDetail.h"

namespace {

// Gives 0 for ASCII, binary and undecided scans, which the converters treat as nothing to convert.
int CodeOfScan(int scan) {
  switch (scan) {
    case scJisB:
    case scJisAt:
      return kcJIS;
    case scEUC:
      return kcEUC;
    case scSJIS:
      return kcSJIS;
    default:
      return 0;
  }
}

// With no table, a character Shift_JIS cannot hold becomes '?' instead of a user-defined code.
std::string Read(std::string_view text, int code) {
  return enc::ReadToSjis(text, code, nullptr).text;
}
std::string Write(std::string_view sjis, int code) {
  return enc::WriteFromSjis(sjis, nullptr, code, enc::Unholdable::Question).bytes;
}

}  // namespace

std::string JisToEuc(std::string_view text) {
  return enc::JisToEucDirect(text);
}
std::string JisToSjis(std::string_view text) {
  return Read(text, kcJIS);
}
std::string EucToJis(std::string_view text) {
  return enc::EucToJisDirect(text);
}
std::string EucToSjis(std::string_view text) {
  return Read(text, kcEUC);
}
std::string SjisToJis(std::string_view text) {
  return Write(text, kcJIS);
}
std::string SjisToEuc(std::string_view text) {
  return Write(text, kcEUC);
}

std::string ConvertKanjiCodeFrom(std::string_view text, int source, int target) {
  const int from = CodeOfScan(source), to = CodeOfScan(target);
  // Also catches target scJisAt: from scJisB both sides map to kcJIS, and from EUC-JP the text
  // would otherwise be written with ESC $ B.
  if (!from || !to || from == to || target == scJisAt) return std::string(text);
  if (from == kcSJIS) return Write(text, to);
  if (to == kcSJIS) return Read(text, from);
  // Only EUC-JP and JIS remain at this point.
  return from == kcEUC ? EucToJis(text) : JisToEuc(text);
}

std::string ConvertKanjiCode(std::string_view text, int target) {
  return ConvertKanjiCodeFrom(text, ScanCodeType(text), target);
}

void NormalizeLineBreaks(std::string& text) {
  // CR and LF are never the second byte of a double-byte character (those are
  // 40-7E and 80-FC), so a plain byte scan cannot split a character.
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  // Most texts already use CR LF throughout: find the first lone break.
  for (;;) {
    // CR LF pairs are stepped over, and a text with no lone CR or LF returns without being copied.
    i += enc::detail::LineBreakFree(p + i, n - i);
    if (i >= n) return;
    if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
      i += 2;
      continue;
    }
    break;
  }
  std::string out;
  // Each lone CR or LF grows by one byte, so "a\nb" (3 bytes) becomes "a\r\nb" (4 bytes).
  out.reserve(n + n / 16 + 16);
  out.append(text, 0, i);
  while (i < n) {
    size_t run = enc::detail::LineBreakFree(p + i, n - i);
    out.append(reinterpret_cast<const char*>(p + i), run);
    i += run;
    if (i >= n) break;
    out.append("\r\n", 2);
    i += (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
  }
  text = std::move(out);
}

TKanjiCode NormalizeText(std::string& text, int* replaced) {
  if (replaced) *replaced = 0;
  if (IsBinaryText(text)) return kcBinary;
  TKanjiCode r = kcUTF8;
  std::string_view body = text;
  int from = kcUTF8;
  // A UTF-8 mark decides without any counting, so r stays kcUTF8.
  if (DetectBom(text) == 4) {
    body.remove_prefix(3);  // the mark itself is no text
  } else {
    r = DetectKanjiCode(text);
    from = r;
    // JIS text is converted only when the scan finds its escapes.
    if (r == kcJIS && CodeOfScan(ScanCodeType(text)) != kcJIS) from = kcSJIS;
  }
  // Shift_JIS text, and JIS text without escapes, is kept byte for byte.
  if (from != kcSJIS) {
    enc::ReadText read = enc::ReadToSjis(body, from, nullptr);
    if (replaced) *replaced = read.replaced;
    text = std::move(read.text);
  }
  NormalizeLineBreaks(text);
  return r;
}
