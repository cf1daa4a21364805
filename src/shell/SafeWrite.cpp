#include "shell/SafeWrite.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a path ("." for a bare name).
QByteArray Folder(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  if (slash == 0) return QByteArrayLiteral("/");
  return path.left(slash);
}

// Follows symbolic links on the last part of the path, so the file replaced
// is the target and the link stays a link. A dangling link names the file to
// create. Returns 0 or an errno value.
int FollowLinks(QByteArray path, QByteArray* out) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = path;
      return 0;
    }
    QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
    const ssize_t n = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
    if (n < 0) return errno;
    target.truncate(n);
    path = target.startsWith('/') ? target : Folder(path) + '/' + target;
  }
  return ELOOP;
}

int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= std::size_t(n);
  }
  return 0;
}

// Overwrites the file itself. Not atomic, so the space is claimed first: on a
// full disk that fails before a byte of the old content is touched.
int WriteInPlace(const QByteArray& path, std::string_view bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (!bytes.empty() && ::fallocate(fd, 0, 0, off_t(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL && errno != ENODEV &&
      errno != ESPIPE)
    err = errno;
  if (!err) err = WriteAll(fd, bytes);
  if (!err && ::ftruncate(fd, off_t(bytes.size())) != 0 && errno != EINVAL) err = errno;
  if (!err && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
  return err;
}

bool Permitted(int err) {
  return err == EACCES || err == EPERM;
}

int Write(const QByteArray& asked, std::string_view bytes) {
  if (asked.isEmpty()) return ENOENT;
  QByteArray path;
  if (const int err = FollowLinks(asked, &path)) return err;

  struct stat st;
  const bool exists = ::stat(path.constData(), &st) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::access(path.constData(), W_OK) != 0) return errno;
    // Another name would keep the old content after a rename; a device or
    // a pipe cannot be replaced by a regular file; a file of another user
    // would become ours (only root may give it back).
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return WriteInPlace(path, bytes);
    if (st.st_uid != ::geteuid() && ::geteuid() != 0) return WriteInPlace(path, bytes);
  }

  const QByteArray folder = Folder(path);
  QByteArray temp;
  int fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; ++tries) {
    temp = folder + "/.tavix-save-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    // A new file gets the usual 0666 less the umask; a replacement stays
    // private until it has the old file's owner and mode.
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    // A writable file in a folder we may not write to is saved in place.
    if (exists && Permitted(err)) return WriteInPlace(path, bytes);
    return err;
  }

  int err = WriteAll(fd, bytes);
  if (!err && exists) {
    // The owner is ours already or we are root; the group stays where we
    // belong to it. The mode comes after, as changing the owner clears
    // setuid. An owner or group that could not be kept drops its setuid or
    // setgid bit, which would now name someone else.
    (void)!::fchown(fd, st.st_uid, st.st_gid);
    mode_t mode = st.st_mode & 07777;
    struct stat now;
    const bool known = ::fstat(fd, &now) == 0;
    if (!known || now.st_uid != st.st_uid) mode &= ~mode_t(S_ISUID);
    if (!known || now.st_gid != st.st_gid) mode &= ~mode_t(S_ISGID);
    if (::fchmod(fd, mode) != 0) err = errno;
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
  if (!err && ::rename(temp.constData(), path.constData()) != 0) err = errno;
  if (err) {
    ::unlink(temp.constData());
    // A sticky folder may refuse to replace a name it let us create beside.
    if (exists && Permitted(err)) return WriteInPlace(path, bytes);
    return err;
  }

  // The rename is only durable once the folder is; the file is already
  // whole, so a folder that cannot be synced is no failure.
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace

bool WriteFileSafely(const QString& path, std::string_view bytes, QString* error) {
  const int err = Write(QFile::encodeName(path), bytes);
  if (err && error) *error = qt_error_string(err);
  return err == 0;
}
