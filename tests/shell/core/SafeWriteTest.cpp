/*
 * Tests WriteFileSafely, which saves bytes to a path and reports failure with a system error
 * message, and the settings savers that go through it. Each case runs its set-up, save and checks
 * in a forked child, so it can drop root, lower the file-size limit or mount a 64 KiB tmpfs
 * without affecting the test process. The child returns a string of failures through a pipe, empty
 * when all is well. The checks cover content, mode, owner, hard and symbolic links, the old file
 * after a failed write, and temporary files named .tavix-save* that must not be left behind.
 */
#include "shell/SafeWrite.h"

#include "shell/AppSettings.h"
#include "shell/DataPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every case runs in a child process: it may drop root, shrink its file-size
// limit or mount a small file system without touching the test program.
// A check returns "" when all is well, else what went wrong.
using Check = std::function<std::string(const QString& dir)>;

constexpr uid_t kOther = 1234;  // an owner that is neither root nor us
constexpr uid_t kThird = 4321;  // yet another user and group

enum class Env {
  Self,       // as whoever runs the tests
  User,       // as an ordinary user (root drops to kOther first)
  SmallFile,  // writes past 4 KiB fail ("File too large")
};

// setup runs in the child before privileges are dropped or limits are set, so it can chown and
// chmod freely. check runs after the save, in the reduced environment.
struct Case {
  const char* name;
  Env env;
  bool needsRoot;                                    // the set-up gives files to other users
  std::function<QString(const QString& dir)> setup;  // returns the path to save
  std::string bytes;
  const char* error;  // nullptr: the save works
  Check check;
};

// Returns "<missing>" rather than "" when the file cannot be opened, so an absent file never
// matches an expected empty content.
std::string Slurp(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

// Failures are ignored here; a set-up that could not write shows up later as a content mismatch.
void Put(const QString& path, const std::string& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
}

// POSIX calls get paths in the local 8-bit file-name encoding.
QByteArray N(const QString& path) {
  return QFile::encodeName(path);
}

// Uses lstat, so a symbolic link is described itself rather than its target. On failure the zeroed
// struct is returned.
struct stat Stat(const QString& path) {
  struct stat st {};
  ::lstat(N(path).constData(), &st);
  return st;
}

// Each failure adds a "what; " piece, so one result string can report several problems at once.
std::string Expect(bool ok, const std::string& what) {
  return ok ? std::string() : what + "; ";
}

// The message names the last path component and up to 40 bytes of what the file holds.
std::string HasContent(const QString& path, const std::string& want) {
  const std::string got = Slurp(path);
  return Expect(got == want, QFile::encodeName(QDir(path).dirName()).toStdString() + " holds \"" +
                                 got.substr(0, 40) + "\"");
}

// Looks for any ".tavix-save" entry left in the folder, whether the save worked or failed,
// including hidden and system entries.
std::string NoLeftovers(const QString& dir) {
  std::string r;
  for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
    if (name.startsWith(QLatin1String(".tavix-save"))) r += "left " + name.toStdString() + "; ";
  return r;
}

// Gives what root made to `uid`; what the set-up gave to others stays theirs.
void ChownTree(const QString& dir, uid_t uid) {
  // Only entries still owned by root are handed over, so files the set-up gave to kOther or kThird
  // keep their owner. lchown changes links themselves, and the recursion does not follow symlinked
  // folders.
  if (Stat(dir).st_uid == 0) ::lchown(N(dir).constData(), uid, uid);
  for (const QString& name :
       QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString p = dir + QLatin1Char('/') + name;
    if (QFileInfo(p).isDir() && !QFileInfo(p).isSymLink())
      ChownTree(p, uid);
    else if (Stat(p).st_uid == 0)
      ::lchown(N(p).constData(), uid, uid);
  }
}

// Runs `body` in a child process and returns what it wrote, or why it died.
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // Flushes stdio before the fork, so buffered output is not written twice, once by each process.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // The child writes its result to the pipe and leaves with _exit, which skips the test program's
  // atexit handlers and static destructors.
  if (pid == 0) {
    ::close(fds[0]);
    const std::string r = body();
    (void)!::write(fds[1], r.data(), r.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  // Reads until the child's end of the pipe closes, which happens when the child exits.
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A crash or non-zero exit is appended to the result, so it can never read as success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    out += "child ended with status " + std::to_string(status);
  return out;
}

// A null error means the save must succeed. Otherwise it must fail with a message exactly equal to
// error, for example "Permission denied".
std::string Save(const QString& path, const std::string& bytes, const char* error) {
  QString got;
  const bool ok = WriteFileSafely(path, bytes, &got);
  if (!error) return Expect(ok, "save failed: " + got.toStdString());
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "\"" + s.
  std::string why = std::string("wanted \"") + error + "\", got ";
  if (ok) {
    why += "success";
  } else {
    why += '"';
    why += got.toStdString();
    why += '"';
  }
  return Expect(!ok && got == QString::fromUtf8(error), why);
}

const std::string kOld = "old\r\n";
const std::string kNew = "<p>new</p>\r\n";
// 64 KiB, well past the 4 KiB file-size limit of the SmallFile cases.
const std::string kBig(64 * 1024, 'x');

QString Sub(const QString& dir, const char* name) {
  return dir + QLatin1Char('/') + QLatin1String(name);
}

TEST(SafeWrite, KeepsWhatTheFileWas) {
  const bool root = ::geteuid() == 0;
  const Case cases[] = {
      {"new file gets 0666 less the umask", Env::Self, false,
       [](const QString& d) { return Sub(d, "new.html"); }, kNew, nullptr,
       [](const QString& d) {
         // With umask 022 set in the child, 0666 less the umask is 0644.
         return HasContent(Sub(d, "new.html"), kNew) +
                Expect((Stat(Sub(d, "new.html")).st_mode & 07777) == 0644, "mode not 0644");
       }},
      {"replaced file keeps its mode", Env::Self, false,
       [](const QString& d) {
         Put(Sub(d, "a.html"), kOld);
         ::chmod(N(Sub(d, "a.html")).constData(), 0640);
         return Sub(d, "a.html");
       },
       kNew, nullptr,
       [](const QString& d) {
         return HasContent(Sub(d, "a.html"), kNew) +
                Expect((Stat(Sub(d, "a.html")).st_mode & 07777) == 0640, "mode not 0640");
       }},
      {"hard link: both names see the new content", Env::Self, false,
       [](const QString& d) {
         Put(Sub(d, "a.html"), kOld);
         ::link(N(Sub(d, "a.html")).constData(), N(Sub(d, "b.html")).constData());
         return Sub(d, "a.html");
       },
       kNew, nullptr,
       [](const QString& d) {
         // The same inode under both names shows the file was rewritten in place; a new file
         // renamed over a.html would split the two names.
         return HasContent(Sub(d, "a.html"), kNew) + HasContent(Sub(d, "b.html"), kNew) +
                Expect(Stat(Sub(d, "a.html")).st_ino == Stat(Sub(d, "b.html")).st_ino,
                       "names split");
       }},
      {"symbolic links are followed to the target", Env::Self, false,
       [](const QString& d) {
         Put(Sub(d, "target.html"), kOld);
         ::symlink("target.html", N(Sub(d, "l1")).constData());
         ::symlink(N(Sub(d, "l1")).constData(), N(Sub(d, "l2")).constData());
         return Sub(d, "l2");
       },
       kNew, nullptr,
       [](const QString& d) {
         // The save resolves l2 to l1 to target.html and writes the final target, leaving both
         // links as links.
         return HasContent(Sub(d, "target.html"), kNew) +
                Expect(S_ISLNK(Stat(Sub(d, "l1")).st_mode), "l1 no longer a link") +
                Expect(S_ISLNK(Stat(Sub(d, "l2")).st_mode), "l2 no longer a link");
       }},
      {"dangling link creates its target", Env::Self, false,
       [](const QString& d) {
         ::symlink("made.html", N(Sub(d, "l")).constData());
         return Sub(d, "l");
       },
       kNew, nullptr,
       [](const QString& d) {
         return HasContent(Sub(d, "made.html"), kNew) +
                Expect(S_ISLNK(Stat(Sub(d, "l")).st_mode), "l no longer a link");
       }},
      {"link to itself", Env::Self, false,
       [](const QString& d) {
         ::symlink("self", N(Sub(d, "self")).constData());
         // Opening a link that points at itself fails with ELOOP; the check makes sure the failed
         // save left the link in place.
         return Sub(d, "self");
       },
       kNew, "Too many levels of symbolic links",
       [](const QString& d) { return Expect(S_ISLNK(Stat(Sub(d, "self")).st_mode), "link gone"); }},
      {"setuid and setgid bits stay", Env::Self, false,
       [](const QString& d) {
         Put(Sub(d, "tool.cgi"), kOld);
         ::chmod(N(Sub(d, "tool.cgi")).constData(), 06755);
         return Sub(d, "tool.cgi");
       },
       kNew, nullptr,
       [](const QString& d) {
         return HasContent(Sub(d, "tool.cgi"), kNew) +
                Expect((Stat(Sub(d, "tool.cgi")).st_mode & 07777) == 06755, "mode not 06755");
       }},
      {"owner and group stay", Env::Self, true,
       [](const QString& d) {
         Put(Sub(d, "theirs.html"), kOld);
         ::chown(N(Sub(d, "theirs.html")).constData(), kOther, kOther);
         return Sub(d, "theirs.html");
       },
       kNew, nullptr,
       [](const QString& d) {
         const struct stat st = Stat(Sub(d, "theirs.html"));
         return HasContent(Sub(d, "theirs.html"), kNew) +
                Expect(st.st_uid == kOther && st.st_gid == kOther,
                       "owner " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid));
       }},
      {"writable file in a read-only folder is written in place", Env::User, false,
       [](const QString& d) {
         // With the folder at 0555 no temporary file can be made beside the page, so the save can
         // only succeed by writing the existing file directly.
         QDir(d).mkdir(QStringLiteral("ro"));
         Put(Sub(d, "ro/page.html"), kOld);
         ::chmod(N(Sub(d, "ro")).constData(), 0555);
         return Sub(d, "ro/page.html");
       },
       kNew, nullptr, [](const QString& d) { return HasContent(Sub(d, "ro/page.html"), kNew); }},
      {"new file in a read-only folder", Env::User, false,
       [](const QString& d) {
         QDir(d).mkdir(QStringLiteral("ro"));
         ::chmod(N(Sub(d, "ro")).constData(), 0555);
         // With no existing file to write in place, the save fails with the folder's permission
         // error and creates nothing.
         return Sub(d, "ro/page.html");
       },
       kNew, "Permission denied",
       [](const QString& d) { return Expect(!QFile::exists(Sub(d, "ro/page.html")), "created"); }},
      {"read-only file is refused", Env::User, false,
       [](const QString& d) {
         Put(Sub(d, "locked.html"), kOld);
         ::chmod(N(Sub(d, "locked.html")).constData(), 0444);
         return Sub(d, "locked.html");
       },
       kNew, "Permission denied",
       [](const QString& d) { return HasContent(Sub(d, "locked.html"), kOld); }},
      {"failing write leaves the old file", Env::SmallFile, false,
       [](const QString& d) {
         Put(Sub(d, "a.html"), kOld);
         return Sub(d, "a.html");
       },
       kBig, "File too large", [](const QString& d) { return HasContent(Sub(d, "a.html"), kOld); }},
      {"failing write to a hard-linked file leaves it", Env::SmallFile, false,
       [](const QString& d) {
         Put(Sub(d, "a.html"), kOld);
         ::link(N(Sub(d, "a.html")).constData(), N(Sub(d, "b.html")).constData());
         return Sub(d, "a.html");
       },
       kBig, "File too large",
       [](const QString& d) {
         return HasContent(Sub(d, "a.html"), kOld) + HasContent(Sub(d, "b.html"), kOld);
       }},
      {"file of another user stays theirs", Env::User, true,
       [](const QString& d) {
         Put(Sub(d, "shared.html"), kOld);
         ::chmod(N(Sub(d, "shared.html")).constData(), 0666);
         ::chown(N(Sub(d, "shared.html")).constData(), kThird, kThird);
         return Sub(d, "shared.html");
       },
       kNew, nullptr,
       [](const QString& d) {
         const struct stat st = Stat(Sub(d, "shared.html"));
         // kOther writes a 0666 file owned by kThird. The file must keep its owner, which a
         // replacement file made by kOther would not.
         return HasContent(Sub(d, "shared.html"), kNew) +
                Expect(st.st_uid == kThird && st.st_gid == kThird, "owner changed");
       }},
      {"setgid of a group we are not in goes", Env::User, true,
       [](const QString& d) {
         Put(Sub(d, "g.cgi"), kOld);
         ::chown(N(Sub(d, "g.cgi")).constData(), kOther, kThird);
         ::chmod(N(Sub(d, "g.cgi")).constData(), 02775);
         return Sub(d, "g.cgi");
       },
       kNew, nullptr,
       [](const QString& d) {
         const struct stat st = Stat(Sub(d, "g.cgi"));
         // kOther owns the file but is not in group kThird. After the save the group is kOther's
         // and the setgid bit is gone, so 02775 becomes 0775.
         return HasContent(Sub(d, "g.cgi"), kNew) +
                Expect(st.st_gid == kOther && (st.st_mode & 07777) == 0775,
                       "group " + std::to_string(st.st_gid) + " mode " +
                           std::to_string(st.st_mode & 07777));
       }},
      {"a folder", Env::Self, false,
       [](const QString& d) {
         QDir(d).mkdir(QStringLiteral("f"));
         // A folder as target fails with "Is a directory"; the check has nothing more to test.
         return Sub(d, "f");
       },
       kNew, "Is a directory", [](const QString&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    // Cases that give files to other users need root. Without it they are reported and skipped,
    // not failed.
    if (c.needsRoot && !root) {
      std::printf("  (not root: \"%s\" not run)\n", c.name);
      continue;
    }
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = QDir::cleanPath(tmp.path());
    // The lambda captures by reference and runs only in the child, which works on its own copy of
    // the process memory.
    const std::string result = InChild([&] {
      ::umask(022);
      const QString path = c.setup(dir);
      // Before dropping root, the folder is opened to 0755 and everything root made is given to
      // kOther, so the ordinary user owns what the set-up wrote. setgroups and setresgid come
      // before setresuid, because after the uid change the process can no longer change its
      // groups.
      if (c.env == Env::User && root) {
        // Root writes everywhere; an ordinary user is what the case is about.
        ::chmod(N(dir).constData(), 0755);
        ChownTree(dir, kOther);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOther, kOther, kOther) != 0 ||
            ::setresuid(kOther, kOther, kOther) != 0)
          return std::string("cannot drop root");
      }
      // SIGXFSZ would kill the child on a write past the limit. Ignoring it makes the write fail
      // with EFBIG, "File too large", instead.
      if (c.env == Env::SmallFile) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit lim { 4096, 4096 };
        ::setrlimit(RLIMIT_FSIZE, &lim);
      }
      std::string r = Save(path, c.bytes, c.error);
      r += c.check(dir);
      // Leftovers are looked for in the folder that holds the target path, for example "ro" in the
      // read-only cases.
      return r + NoLeftovers(QFileInfo(path).path());
    });
    // Let the temporary folder go even where a case made it read-only.
    ::chmod(N(dir + QStringLiteral("/ro")).constData(), 0755);
    EXPECT_EQ(result, "") << c.name;
  }
}

// A full disk: a tiny tmpfs in a mount namespace of the child's own.
TEST(SafeWrite, FullDiskSaysSoAndKeepsTheOldFile) {
  struct Full {
    const char* name;
    bool hardLinked;
  };
  const Full cases[] = {{"plain file", false}, {"hard-linked file", true}};
  for (const Full& c : cases) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = QDir::cleanPath(tmp.path());
    const std::string result = InChild([&] {
      // A private mount namespace keeps the tmpfs over the temporary folder visible only to this
      // child, and MS_PRIVATE on "/" stops the mount from spreading to the host. Without the
      // rights to do this, the child reports a skip instead of a failure.
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", N(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        return std::string("SKIP: cannot mount a small tmpfs here (needs root)");
      Put(Sub(dir, "a.html"), kOld);
      if (c.hardLinked)
        ::link(N(Sub(dir, "a.html")).constData(), N(Sub(dir, "b.html")).constData());
      // 256 KiB against a 64 KiB tmpfs, so the write runs out of space part-way.
      const std::string big(256 * 1024, 'x');
      std::string r = Save(Sub(dir, "a.html"), big, "No space left on device");
      r += HasContent(Sub(dir, "a.html"), kOld);
      if (c.hardLinked) r += HasContent(Sub(dir, "b.html"), kOld);
      return r + NoLeftovers(dir);
    });
    // rfind at position 0 tests for the prefix; the reason after "SKIP: " becomes the skip
    // message.
    if (result.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "") << c.name;
  }
}

// Every settings file is written through the safe writer: when the write
// fails part-way (a file-size limit, a full disk), the old file is whole and
// the save says it failed.
TEST(SafeWrite, SettingsFilesKeepTheOldFileWhenTheWriteFails) {
  const int kHuge = 256 * 1024;  // past both the 4 KiB limit and the 64 KiB disk
  struct Writer {
    const char* name;
    const char* file;
    std::function<bool()> save;
  };
  // Each writer puts kHuge characters into one setting, so its file outgrows either limit, and
  // returns whether its save reported success.
  const Writer writers[] = {
      {"settings", "tavix.ini",
       [&] {
         AppFlag().DWPath = QString(kHuge, QLatin1Char('d'));
         return SaveConfigSettings();
       }},
      {"history", "FileHistory.dat",
       [&] {
         AddFileHistory(QStringLiteral("/") + QString(kHuge, QLatin1Char('h')));
         return SaveFileHistory();
       }},
      {"key list", "KeyList.dat", [&] { return SaveKeyList({std::string(kHuge, 'k')}); }},
      {"user tags", "UserTagList.dat", [&] { return SaveUserTags({std::string(kHuge, 'u')}); }},
  };
  const char* const files[] = {"tavix.ini", "FileHistory.dat", "KeyList.dat", "UserTagList.dat"};
  // Each file starts with its own distinct content, so a check can tell which file was touched.
  auto old = [](const char* file) { return std::string("[General]\r\nold=") + file + "\r\n"; };
  // Each writer runs once under the 4 KiB file-size limit and once on the 64 KiB tmpfs.
  for (const bool fullDisk : {false, true}) {
    for (const Writer& w : writers) {
      QTemporaryDir tmp;
      ASSERT_TRUE(tmp.isValid());
      const QString dir = QDir::cleanPath(tmp.path());
      const std::string result = InChild([&] {
        ::umask(022);
        if (fullDisk &&
            (::unshare(CLONE_NEWNS) != 0 ||
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", N(dir).constData(), "tmpfs", 0, "size=64k,mode=0700") != 0))
          return std::string("SKIP: cannot mount a small tmpfs here (needs root)");
        // All four files are written before any limit is set and all four are checked afterwards,
        // so a writer that damages another file also fails.
        for (const char* f : files) Put(Sub(dir, f), old(f));
        // A portable install in the folder: the settings live beside it.
        ::setenv("XDG_CONFIG_HOME", N(Sub(dir, "config")).constData(), 1);
        // The settings path must resolve into the temporary folder. If it does not, the case fails
        // with the path it found instead of writing to a real settings file.
        DataPaths::SetProgramLocation(dir, QStringLiteral("tavix"));
        if (DataPaths::IniFilePath() != Sub(dir, "tavix.ini"))
          return "settings in " + DataPaths::IniFilePath().toStdString();
        // The child inherits the parent's memory, so the store and flags are reset to keep state
        // from earlier tests from riding along.
        ResetSettingsStore();
        AppFlag() = TApplicationFlag{};
        // On the full disk no size limit is set, so the failure comes from the disk alone.
        if (!fullDisk) {
          std::signal(SIGXFSZ, SIG_IGN);
          const struct rlimit lim{4096, 4096};
          ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        std::string r = Expect(!w.save(), "the save says it worked");
        for (const char* f : files) r += HasContent(Sub(dir, f), old(f));
        return r + NoLeftovers(dir);
      });
      // Unlike the full-disk test above, a skip here is printed and the loop goes on, so the
      // file-size runs still count.
      if (result.rfind("SKIP: ", 0) == 0) {
        std::printf("  (%s)\n", result.c_str() + 6);
        continue;
      }
      EXPECT_EQ(result, "") << w.name << (fullDisk ? ", full disk" : ", file-size limit");
    }
  }
}

}  // namespace
