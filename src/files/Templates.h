#pragma once
// Templates: ordinary Shift_JIS text files named *.html, *.tmp or *.txt in
// a "Template" folder. The program ships some in its data folder (read
// only once installed); the user's own are saved to and read from the
// user's template folder. Both are listed. A template is read and written
// as it is: no encoding is detected or converted.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The shipped templates: "Template" in the program's data folder.
QString ShippedTemplateDir();
// The user's templates: "Template" beside the executable in a portable
// install, else in the user's data folder (~/.local/share/tavix/Template).
QString UserTemplateDir();

// *.html, *.tmp and *.txt, in any letter case.
bool IsTemplateName(const QString& fileName);

struct TTemplateEntry {
  QString Name;  // file name
  QString Path;  // absolute path
  bool User = false;
};
// The user's templates, then the shipped ones, each sorted by name; a
// folder listed twice (a portable install, where both are one) counts once.
// Only regular files are listed; a missing folder lists nothing.
std::vector<TTemplateEntry> ListTemplates(const QString& userDir, const QString& shippedDir);

// The template's text with every line break made CR LF and one after the
// last line. False, with the reason in *error, when it cannot be read (or
// is not a regular file).
bool ReadTemplate(const QString& path, std::string* text, QString* error);
// Writes `text` as the file's whole content, safely (shell/SafeWrite.h),
// making its folder when missing.
bool WriteTemplate(const QString& path, std::string_view text, QString* error);

}  // namespace files
