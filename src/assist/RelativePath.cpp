#include "assist/RelativePath.h"

#include <QDir>
#include <QStringList>

namespace assist {

std::optional<QString> GetRelativePath(const QString& documentFileName, const QString& target) {
  if (documentFileName.isEmpty()) return std::nullopt;
  const QString doc = QDir::cleanPath(documentFileName);
  const QString file = QDir::cleanPath(target);
  // Only a name from "/" is absolute here: Qt would also take ":name" for a
  // (resource) path, which "./:name" cleans to.
  if (!file.startsWith(u'/') || !doc.startsWith(u'/')) return target;
  // Folder names; the last name of each path is its file.
  QStringList base = doc.split(u'/', Qt::SkipEmptyParts);
  QStringList to = file.split(u'/', Qt::SkipEmptyParts);
  if (to.isEmpty()) return target;
  if (!base.isEmpty()) base.removeLast();
  const QString name = to.takeLast();
  qsizetype common = 0;
  while (common < base.size() && common < to.size() && base[common] == to[common]) ++common;
  QString out;
  for (qsizetype i = common; i < base.size(); ++i) out += QStringLiteral("../");
  for (qsizetype i = common; i < to.size(); ++i) out += to[i] + u'/';
  return out + name;
}

}  // namespace assist
