/*
 * Chooses a font family: the requested name when installed, otherwise the first installed face
 * from a Japanese fixed-pitch or proportional list, otherwise the requested name unchanged.
 */
#include "shell/ShellFonts.h"

#include <QFontDatabase>
#include <QStringList>

QString ResolveFontFamily(const QString& name, bool fixedPitch) {
  const QStringList families = QFontDatabase::families();
  // The name is matched ignoring case but returned as given, not in the database's spelling.
  if (!name.isEmpty() && families.contains(name, Qt::CaseInsensitive)) return name;
  const char* const fixed[] = {"Noto Sans Mono CJK JP", "Noto Sans Mono CJK", "VL Gothic",
                               "IPAGothic", "TakaoGothic"};
  const char* const proportional[] = {"Noto Sans CJK JP", "IPAPGothic", "VL PGothic",
                                      "Noto Sans Mono CJK JP"};
  if (fixedPitch) {
    for (const char* f : fixed)
      if (families.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
  } else {
    for (const char* f : proportional)
      if (families.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
  }
  // No listed face is installed, so the name comes back as it was, even when empty.
  return name;
}
