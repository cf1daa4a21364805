// Relative paths of the markup dialogs, and the image dialog's parts that
// read a file's first bytes or build the tag from typed fields.
#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <string>

#include "FuzzSupport.h"
#include "assist/ImgTag.h"
#include "assist/RelativePath.h"

namespace {

QString Absolute(const std::string& bytes) {
  const QString s = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  return s.startsWith(u'/') ? s : u'/' + s;
}

// QDir::cleanPath keeps ".." at the root ("/../a"); the file system takes
// the root's parent as the root itself.
QString Clean(const QString& path) {
  QString p = QDir::cleanPath(path);
  while (p.startsWith(QLatin1String("/../"))) p.remove(0, 3);
  return p == QLatin1String("/..") ? QStringLiteral("/") : p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string doc = in.ConsumeRandomLengthString(200);
  const std::string target = in.ConsumeRandomLengthString(200);
  const uint64_t fileSize = in.ConsumeIntegral<uint64_t>();
  assist::TImgTagFields f;
  f.Width = in.ConsumeIntegral<int>();
  f.Height = in.ConsumeIntegral<int>();
  f.Border = in.ConsumeBool();
  f.BorderWidth = in.ConsumeIntegral<int>();
  f.Src = in.ConsumeRandomLengthString(64);
  f.Alt = in.ConsumeRemainingBytesAsString();

  // Followed from the document's folder, the relative path reaches the target.
  const QString d = Absolute(doc), t = Absolute(target);
  const auto rel = assist::GetRelativePath(d, t);
  FUZZ_REQUIRE(rel.has_value());
  // (Qt takes ":name" for an absolute resource path; files start at "/".)
  if (rel->startsWith(u'/')) {
    FUZZ_REQUIRE(*rel == t);
  } else {
    const QString folder = QFileInfo(QDir::cleanPath(d)).path();
    FUZZ_REQUIRE(Clean(folder + u'/' + *rel) == Clean(t));
  }
  FUZZ_REQUIRE(!assist::GetRelativePath(QString(), t).has_value());
  const QString relativeTarget = QString::fromUtf8(target.data(), qsizetype(target.size()));
  if (!relativeTarget.startsWith(u'/') && !relativeTarget.startsWith(u':'))
    FUZZ_REQUIRE(assist::GetRelativePath(d, relativeTarget) == relativeTarget);

  (void)assist::ImageKindOf(t);
  const assist::TPixelSize px = assist::GifHeaderSize(doc, fileSize);
  FUZZ_REQUIRE(px.Width >= 0 && px.Width <= 0xFFFF && px.Height >= 0 && px.Height <= 0xFFFF);
  (void)assist::ImageAltText(target, fileSize);
  const std::string tag = assist::BuildImgTag(f);
  FUZZ_REQUIRE(tag.rfind("<img", 0) == 0 && tag.back() == '>');
  return 0;
}
