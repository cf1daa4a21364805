// The template folders: which files are listed and in what order, and a
// template read and written back byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/Templates.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QStringList Names(const std::vector<files::TTemplateEntry>& list) {
  QStringList l;
  for (const auto& e : list) l << (e.User ? "u:" : "s:") + e.Name;
  return l;
}

}  // namespace

TEST(Templates, ListsUserThenShipped) {
  QTemporaryDir tmp;
  const QString user = tmp.filePath("user"), shipped = tmp.filePath("shipped");
  for (const char* n : {"b.html", "A.TXT", "c.tmp", "notes.md", "page.htm", ".html"})
    Write(user + "/" + n, "x");
  QDir().mkpath(user + "/dir.html");  // a folder is no template
  for (const char* n : {"page.html", "b.html"}) Write(shipped + "/" + n, "x");
  EXPECT_EQ(Names(files::ListTemplates(user, shipped)),
            QStringList({"u:A.TXT", "u:b.html", "u:c.tmp", "s:b.html", "s:page.html"}));
  // One folder given twice (a portable install) is listed once, as the user's.
  EXPECT_EQ(Names(files::ListTemplates(shipped, shipped)),
            QStringList({"u:b.html", "u:page.html"}));
  EXPECT_TRUE(files::ListTemplates(tmp.filePath("none"), tmp.filePath("none2")).empty());
}

TEST(Templates, ReadGivesCrLfLinesAndWriteKeepsBytes) {
  QTemporaryDir tmp;
  const struct {
    QByteArray file;
    std::string text;
  } cases[] = {
      {"a\r\nb", "a\r\nb\r\n"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"\x95\x5c\r\r\n", "\x95\x5c\r\n\r\n"},  // Shift_JIS with a 5C trail byte, untouched
      {"", ""},
  };
  for (const auto& c : cases) {
    const QString path = tmp.filePath("t.html");
    Write(path, c.file);
    std::string text = "stale";
    QString error;
    ASSERT_TRUE(files::ReadTemplate(path, &text, &error)) << error.toStdString();
    EXPECT_EQ(text, c.text);
    // Saved and read again: the same text.
    const QString saved = tmp.filePath("sub/dir/saved.tmp");
    ASSERT_TRUE(files::WriteTemplate(saved, text, &error)) << error.toStdString();
    std::string again;
    ASSERT_TRUE(files::ReadTemplate(saved, &again, &error));
    EXPECT_EQ(again, c.text);
  }
}

TEST(Templates, UnreadableFilesFail) {
  QTemporaryDir tmp;
  std::string text;
  QString error;
  EXPECT_FALSE(files::ReadTemplate(tmp.filePath("missing.html"), &text, &error));
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  EXPECT_FALSE(files::ReadTemplate(tmp.path(), &text, &error));  // a folder
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(files::IsTemplateName("x.HTML"));
  EXPECT_FALSE(files::IsTemplateName("x.html.bak"));
}
