#pragma once
// File helpers for the tests. Kept in their own source file: Qt's file
// headers cannot be compiled with the Shift_JIS execution character set
// that the tests' Japanese literals need.
#include <QString>
#include <QStringView>
#include <memory>
#include <ostream>
#include <string>

// Test failures show a QString as UTF-8 with its UTF-16 code units.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << "\" {";
  for (const QChar c : s) *os << ' ' << std::hex << unsigned(c.unicode()) << std::dec;
  *os << " }";
}

namespace testfiles {

// A UTF-16 literal as a QString, kept exactly (lone surrogates included).
inline QString Q(const char16_t* s) {
  return QStringView(s).toString();
}

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  bool IsValid() const;
  QString Path() const;  // clean, without trailing separator
  QString File(const char* name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

bool WriteFile(const QString& path, const std::string& bytes);
// The file's bytes, or "<missing>".
std::string ReadFile(const QString& path);
bool Exists(const QString& path);
bool Remove(const QString& path);
// rwx for the owner only, or also for the group.
bool SetPrivate(const QString& dir, bool groupWritable);
QString CleanPath(const QString& path);

}  // namespace testfiles
