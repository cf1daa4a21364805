// The preview copy (its name, its file, its bytes), the external browser
// check, and the viewers' picture kinds, size texts and text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "encoding/HeldChars.h"
#include "encoding/KanjiConvert.h"
#include "preview/PreviewFile.h"
#include "preview/ViewerCore.h"

namespace {

QString Q(const char* s) {
  return QString::fromLatin1(s);
}

std::string Read(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

void Write(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), qint64(bytes.size()));
}

// Random parts from a list, for names that are already taken.
std::function<QString()> Scripted(std::deque<QString> parts) {
  auto q = std::make_shared<std::deque<QString>>(std::move(parts));
  return [q] {
    QString s = q->empty() ? Q("last") : q->front();
    if (!q->empty()) q->pop_front();
    return s;
  };
}

// This file's narrow literals are Shift_JIS (the cores' character set).
const std::string kSjisPage = "<p>日本語のページ</p>\r\n<p>ｶﾀｶﾅ</p>\r\n";

}  // namespace

TEST(PreviewFile, NamesAreUnique) {
  EXPECT_EQ(preview::PreviewFileName(u"abc123"), Q("_tmp_abc123.htm"));
  std::set<QString> seen;
  for (int i = 0; i < 200; ++i) {
    const QString r = preview::RandomPart();
    ASSERT_EQ(r.size(), 10);
    for (QChar c : r) ASSERT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'));
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(PreviewFile, CreatedBesideWithoutTouchingOtherFiles) {
  QTemporaryDir dir;
  // The old fixed name and a taken random name are the user's: untouched.
  Write(dir.filePath(Q("_tmp_.htm")), "mine");
  Write(dir.filePath(Q("_tmp_taken.htm")), "also mine");
  // A link under a taken name is not followed either.
  Write(dir.filePath(Q("target.txt")), "target");
  ASSERT_EQ(::symlink("target.txt", QFile::encodeName(dir.filePath(Q("_tmp_link.htm"))).constData()), 0);
  ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.filePath(Q("_tmp_dangling.htm"))).constData()), 0);
  const preview::TPreviewFile f = preview::WritePreviewFile(
      dir.path(), kSjisPage, Scripted({Q("taken"), Q("link"), Q("dangling"), Q("free")}));
  ASSERT_TRUE(f.Ok()) << f.Error.toStdString();
  EXPECT_EQ(f.Path, dir.filePath(Q("_tmp_free.htm")));
  EXPECT_EQ(Read(f.Path), kSjisPage);
  EXPECT_EQ(Read(dir.filePath(Q("_tmp_.htm"))), "mine");
  EXPECT_EQ(Read(dir.filePath(Q("_tmp_taken.htm"))), "also mine");
  EXPECT_EQ(Read(dir.filePath(Q("target.txt"))), "target");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(Q("nowhere"))));
  // A folder given with its trailing "/" is the same folder.
  const preview::TPreviewFile g = preview::WritePreviewFile(dir.path() + Q("/"), "x");
  ASSERT_TRUE(g.Ok());
  EXPECT_EQ(QFileInfo(g.Path).absolutePath(), dir.path());
  EXPECT_NE(g.Path, f.Path);
}

TEST(PreviewFile, FailuresLeaveNothing) {
  QTemporaryDir dir;
  // Every name taken.
  Write(dir.filePath(Q("_tmp_last.htm")), "mine");
  const preview::TPreviewFile full = preview::WritePreviewFile(dir.path(), "x", Scripted({}));
  EXPECT_FALSE(full.Ok());
  EXPECT_FALSE(full.Error.isEmpty());
  EXPECT_EQ(Read(dir.filePath(Q("_tmp_last.htm"))), "mine");
  // A folder that does not exist.
  const preview::TPreviewFile missing =
      preview::WritePreviewFile(dir.filePath(Q("no/such")), "x");
  EXPECT_FALSE(missing.Ok());
  EXPECT_FALSE(missing.Error.isEmpty());
  // A folder nobody may write into (root may write anywhere: skip then).
  if (::geteuid() != 0) {
    const QString ro = dir.filePath(Q("ro"));
    ASSERT_TRUE(QDir().mkdir(ro));
    ASSERT_EQ(::chmod(QFile::encodeName(ro).constData(), 0555), 0);
    EXPECT_FALSE(preview::WritePreviewFile(ro, "x").Ok());
    EXPECT_TRUE(QDir(ro).isEmpty());
    ::chmod(QFile::encodeName(ro).constData(), 0755);
  }
}

TEST(PreviewFile, CopyInTheDocumentsOwnEncoding) {
  struct Case {
    int code;
    bool bom;
    std::string want;
  } cases[] = {
      {2, false, kSjisPage},
      // EUC-JP: 日本語のページ, half-width katakana after 8E.
      {1, false,
       "<p>\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xDA\xA1\xBC\xA5\xB8</p>\r\n"
       "<p>\x8E\xB6\x8E\xC0\x8E\xB6\x8E\xC5</p>\r\n"},
      // UTF-8, line breaks kept as CR LF.
      {4, false,
       "<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8</p>"
       "\r\n<p>\xEF\xBD\xB6\xEF\xBE\x80\xEF\xBD\xB6\xEF\xBE\x85</p>\r\n"},
      {4, true,
       "\xEF\xBB\xBF<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x9A\xE3\x83\xBC"
       "\xE3\x82\xB8</p>\r\n<p>\xEF\xBD\xB6\xEF\xBE\x80\xEF\xBD\xB6\xEF\xBE\x85</p>\r\n"},
      // Binary data as it is.
      {7, false, kSjisPage},
  };
  for (const Case& c : cases)
    EXPECT_EQ(preview::PreviewBytes(kSjisPage, c.code, c.bom), c.want) << "code " << c.code;
  // JIS: escapes around the double-byte run, 7-bit throughout.
  const std::string jis = preview::PreviewBytes("<p>日本</p>", 3, false);
  EXPECT_EQ(jis, "<p>\x1B$BF|K\\\x1B(B</p>");
  EXPECT_EQ(preview::PreviewBytes("", 4, false), "");
}

// A character the document holds (an emoji of a UTF-8 page) reaches the
// browser: as itself in UTF-8, as a character reference where the encoding
// has no code for it.
TEST(PreviewFile, HeldCharactersReachTheBrowser) {
  enc::HeldChars held;
  const uint16_t code = held.HoldChar(U'\U0001F600');
  ASSERT_NE(code, 0);
  const std::string text =
      std::string("<p>日") + char(code >> 8) + char(code & 0xFF) + "</p>\r\n";
  EXPECT_EQ(preview::PreviewBytes(text, 4, false, &held),
            "<p>\xE6\x97\xA5\xF0\x9F\x98\x80</p>\r\n");
  EXPECT_EQ(preview::PreviewBytes(text, 2, false, &held), "<p>日&#x1F600;</p>\r\n");
  EXPECT_EQ(preview::PreviewBytes(text, 1, false, &held), "<p>\xC6\xFC&#x1F600;</p>\r\n");
}

TEST(PreviewFile, BrowserNames) {
  const std::pair<int, const char*> names[] = {
      {1, "EUC-JP"}, {2, "Shift_JIS"}, {3, "ISO-2022-JP"}, {4, "UTF-8"}, {7, "Shift_JIS"}};
  for (const auto& [code, name] : names) EXPECT_STREQ(preview::BrowserEncodingName(code), name);
}

TEST(PreviewFile, ExecutableFilesOnly) {
  QTemporaryDir dir;
  const QString exe = dir.filePath(Q("browser"));
  const QString plain = dir.filePath(Q("plain"));
  const QString fifo = dir.filePath(Q("fifo"));
  const QString link = dir.filePath(Q("link"));
  Write(exe, "#!/bin/sh\n");
  Write(plain, "#!/bin/sh\n");
  ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0644), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0755), 0);
  ASSERT_EQ(::symlink("browser", QFile::encodeName(link).constData()), 0);
  const std::pair<QString, bool> cases[] = {
      {exe, true},   {link, true},         {plain, false},
      {fifo, false}, {dir.path(), false}, {dir.filePath(Q("missing")), false},
      {QString(), false}};
  for (const auto& [path, ok] : cases) EXPECT_EQ(preview::IsExecutableFile(path), ok) << path.toStdString();
  EXPECT_EQ(preview::CommandLineText(Q("/usr/bin/firefox"), Q("/a b/_tmp_x.htm")),
            Q("/usr/bin/firefox \"/a b/_tmp_x.htm\""));
}

TEST(ViewerCore, SizeTexts) {
  const std::pair<qint64, const char*> cases[] = {
      {1234, "1.20KB"}, {512, "0.5KB"},     {2048, "2KB"},          {102400, "100KB"},
      {0, "0KB"},       {1, "0.00KB"},      {1536, "1.5KB"},        {1025, "1.00KB"},
      {2047, "1.99KB"}, {10485760, "10240KB"}, {123456789, "120563.27KB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(preview::ViewerSizeText(bytes), Q(text)) << bytes;
}

TEST(ViewerCore, PicturesAndPagesByExtension) {
  using preview::TPictureKind;
  const std::pair<const char*, TPictureKind> kinds[] = {
      {"image/picture.jpg", TPictureKind::Jpeg}, {"a.JPEG", TPictureKind::Jpeg},
      {"a.Png", TPictureKind::Png},              {"anim.gif", TPictureKind::Gif},
      {"style.css", TPictureKind::None},         {"dir.png/file", TPictureKind::None},
      {"noext", TPictureKind::None},             {"a.jpg.txt", TPictureKind::None}};
  for (const auto& [path, kind] : kinds) EXPECT_EQ(preview::PictureKindOf(Q(path)), kind) << path;
  const std::pair<const char*, bool> pages[] = {{"a.html", true},  {"A.HTM", true},
                                                {"a.htmx", true},  {"a.shtml", false},
                                                {"a.css", false},  {"x.htm/y", false}};
  for (const auto& [path, page] : pages) EXPECT_EQ(preview::IsPagePath(Q(path)), page) << path;
  EXPECT_EQ(preview::UpperExtension(u"dir/a.b.jpeg"), Q(".JPEG"));
}

TEST(ViewerCore, TextUpToTheLimit) {
  // EUC-JP comes out as Shift_JIS with CR LF, like an opened document.
  const std::string sjis = "これは日本語のページです。\r\n";
  const preview::TViewText euc =
      preview::ViewerText(ConvertKanjiCodeFrom("これは日本語のページです。\n", scSJIS, scEUC));
  EXPECT_EQ(euc.Sjis, sjis);
  EXPECT_FALSE(euc.Cut);
  // Longer than the limit: cut after the last whole line within it.
  std::string big;
  const std::string line = "<p>日本語の行</p>\n";
  while (qint64(big.size()) <= preview::kViewTextLimit) big += line;
  const preview::TViewText cut = preview::ViewerText(big);
  EXPECT_TRUE(cut.Cut);
  EXPECT_LE(qint64(cut.Sjis.size()), preview::kViewTextLimit + preview::kViewTextLimit / 8);
  ASSERT_GE(cut.Sjis.size(), 2u);
  EXPECT_EQ(cut.Sjis.substr(cut.Sjis.size() - 2), "\r\n");
  // The reader reads no more than it shows.
  QTemporaryDir dir;
  Write(dir.filePath(Q("big.txt")), big);
  const preview::TViewText read = preview::ReadViewText(dir.filePath(Q("big.txt")));
  EXPECT_EQ(read.Sjis, cut.Sjis);
  EXPECT_TRUE(read.Cut);
  EXPECT_TRUE(preview::ReadViewText(dir.filePath(Q("missing"))).Sjis.empty());
}
