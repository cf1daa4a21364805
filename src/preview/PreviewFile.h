#pragma once
// The preview copy of a document and the file that holds it, without
// widgets.
//
// The copy is the editor's text in the document's own encoding (a UTF-8
// page as UTF-8, an EUC-JP page as EUC-JP), so that what a browser reads
// agrees with the page's own declaration. It is written beside the document,
// where its relative links, pictures and style sheets resolve as on the real
// page, under a name nobody else uses: "_tmp_" + random characters + ".htm",
// created exclusively, so an existing file is never opened, let alone
// overwritten.
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <string_view>

namespace enc {
class HeldChars;
}

namespace preview {

// "_tmp_" + random + ".htm".
QString PreviewFileName(QStringView random);

// Ten random characters of [0-9a-z].
QString RandomPart();

struct TPreviewFile {
  QString Path;   // the file created; empty on failure
  QString Error;  // why it could not be written
  bool Ok() const { return !Path.isEmpty(); }
};

// Creates a new file in `folder` (with or without its trailing "/")
// holding `bytes`. A name already taken is passed over for another (at
// most 100 tries); a file that cannot be written whole is removed again.
TPreviewFile WritePreviewFile(const QString& folder, std::string_view bytes,
                              const std::function<QString()>& random = RandomPart);

// The bytes of the copy: the editor's text (Shift_JIS, CR LF) with the
// document's held characters (`held`, may be null) in the document's
// encoding `charCode` (a TKanjiCode), a UTF-8 text with its byte-order mark
// when the file had one. A character the encoding cannot hold becomes a
// numeric character reference, which the browser shows as the character.
// Binary documents stay as they are.
std::string PreviewBytes(std::string_view sjis, int charCode, bool hadBom,
                         const enc::HeldChars* held = nullptr);

// The name a browser knows for a document encoding (what it assumes for a
// page that declares none); "Shift_JIS" for anything else.
const char* BrowserEncodingName(int charCode);

// A regular file (a link to one counts) that may be executed.
bool IsExecutableFile(const QString& path);

// The command line as messages show it: the program, a blank, the file in
// double quotes.
QString CommandLineText(const QString& program, const QString& file);

}  // namespace preview
