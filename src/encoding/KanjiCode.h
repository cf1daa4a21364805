#pragma once
// Encoding codes of a document and the scan classes used between detection
// and conversion. Everything here and in KanjiDetect.h / KanjiConvert.h is in
// the global namespace, as the rest of the program names it unqualified.

// Document encoding, stored in TSourceCode.CharCode and shown in the status
// bar. DetectKanjiCode returns 1-4; NormalizeText returns 1-4 or 7.
enum TKanjiCode : int {
  kcEUC = 1,
  kcSJIS = 2,
  kcJIS = 3,
  kcUTF8 = 4,
  kcUTF16LE = 5,
  kcUTF16BE = 6,
  kcBinary = 7,
};

// Status-bar text of a code: "EUC", "SJIS", "JIS", "UTF-8", "Unicode",
// "Binary"; "" for anything else.
constexpr const char* KanjiCodeName(int code) {
  switch (code) {
    case kcEUC:
      return "EUC";
    case kcSJIS:
      return "SJIS";
    case kcJIS:
      return "JIS";
    case kcUTF8:
      return "UTF-8";
    case kcUTF16LE:
    case kcUTF16BE:
      return "Unicode";
    case kcBinary:
      return "Binary";
    default:
      return "";
  }
}

// Result of ScanCodeType, and the source/target numbering of the converters.
enum ScanClass : int {
  scAscii = 0,  // nothing decided (plain ASCII)
  scBinary = 1,
  scJisB = 2,       // JIS opened by ESC $ B; also the JIS conversion target
  scJisAt = 3,      // JIS opened by ESC $ @
  scEUC = 4,        // also the EUC-JP conversion target
  scSJIS = 5,       // also the Shift_JIS conversion target
  scUndecided = 6,  // EUC-JP or Shift_JIS
};
