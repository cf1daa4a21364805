#pragma once
// A text file's format, and the two steps between its bytes and a document:
// OpenText (detect and normalise on open) and SaveText (the bytes to write).
//
// The window's part, for each document record:
//   open:   OpenedText o = OpenText(bytes);
//           keep o.format and o.held in the record; editor->SetText(o.text)
//           with o.held as the editor's table; tell the user once when
//           o.format.Lossy() (o.firstReplaced says where).
//   save:   TextFormat to = SaveFormat(record.format, PutCode);
//           (to.code != record.format.code for a UTF-8 page: say so once and
//           let the user keep UTF-8; Save As may replace `to` by the user's
//           choice of encoding and line breaks)
//           SavedText s = SaveText(editor->Text(), *record.held, to);
//           s.unheld != 0: ask (references / UTF-8 / cancel), then
//           SaveText(..., Unholdable::References) or a UTF-8 `to`;
//           else write s.bytes and make `to` the record's format.
//   reopen with an encoding: OpenTextAs(bytes, code).
// A new document has TextFormat{} and an empty table.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/HeldChars.h"
#include "encoding/KanjiCode.h"
#include "encoding/Transcode.h"

namespace enc {

// The line-break form of a file. In memory every break is CR LF.
enum class LineBreak : unsigned char { CrLf, Lf, Cr };

struct TextFormat {
  // kcSJIS, kcEUC, kcJIS, kcUTF8, or kcBinary (bytes kept as they are).
  int code = kcSJIS;
  bool bom = false;  // UTF-8 only: the file starts with EF BB BF
  LineBreak lineBreak = LineBreak::CrLf;
  // The file ends with a line break (or is empty): a save adds one when the
  // text lacks it. A file without one is written back without one.
  bool finalLineBreak = true;

  // What reading could not keep; a save of the unchanged text then differs
  // from the file.
  int replaced = 0;              // characters read as "？": the table was full
  bool mixedLineBreaks = false;  // more than one form: all are written as lineBreak

  bool Lossy() const { return replaced > 0 || mixedLineBreaks; }
  bool operator==(const TextFormat&) const = default;
};

// The setting PutCode: the encoding of saved files.
enum class PutCode : int {
  SJIS = 0,  // "SJIS"
  JIS = 1,   // "JIS"
  EUC = 2,   // "EUC"
  Same = 3,  // "開いた時と同じ": the encoding the document had
};

struct OpenedText {
  std::string text;  // Shift_JIS with CR LF breaks; a binary file's bytes as they are
  TextFormat format;
  std::shared_ptr<HeldChars> held;  // never null
  size_t firstReplaced = 0;         // editor position of the first "？" (format.replaced)
};

// Detects the encoding (binary: a byte 00-07 or FF among the first 512
// bytes; then the UTF-8 mark; then DetectKanjiCode), the byte-order mark and
// the line-break form, and brings the text to Shift_JIS with CR LF, holding
// what CP932 cannot hold.
OpenedText OpenText(std::string_view bytes);

// The same read as `code` (kcSJIS, kcEUC, kcJIS, kcUTF8, kcBinary) whatever
// the detection says: "reopen with encoding". A UTF-8 mark is still taken
// as the mark when reading UTF-8.
OpenedText OpenTextAs(std::string_view bytes, int code);

// The format a save writes for the setting PutCode: 0-2 choose Shift_JIS,
// JIS or EUC-JP (no mark); 3 keeps the document's own (UTF-8 with or
// without its mark included). Line breaks and binary documents are kept.
// An unknown value counts as 0.
TextFormat SaveFormat(const TextFormat& document, int putCode);

struct SavedText : Written {
  TextFormat format;  // what was written: the record's format after the save
};

// The bytes of a document for `format`: its text (Shift_JIS, CR LF) with the
// held table, in the encoding, line-break form, final line break and mark of
// `format`. With Unholdable::Report and characters the encoding cannot hold,
// `bytes` is empty and `unheld` / `first` say which (editor positions).
// A binary format writes the text unchanged.
SavedText SaveText(std::string_view text, const HeldChars& held, const TextFormat& format,
                   Unholdable policy = Unholdable::Report);

}  // namespace enc
