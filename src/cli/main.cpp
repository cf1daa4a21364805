/*
 * main looks up argv[1] in the registry of commands and runs it with the remaining arguments. The
 * file also holds the input and output helpers the commands share. InputFile maps a regular,
 * non-empty file read-only and otherwise falls back to the copy ReadWholeFile makes. BigBuffer
 * hands out memory, mapped anonymously for large sizes. Output goes through PutStdout, which keeps
 * the first write failure, and FinishStdout, which flushes and reports once; WriteStdout does
 * both.
 */
#include "cli/Command.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

// A function-local static is built on first use, so it exists before any namespace-scope object
// that calls this during static initialisation, whatever the file order.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  auto fail = [&](const char* why) {
    std::fprintf(stderr, "tavix-cli: %s: %s\n", path.c_str(), why);
    return false;
  };
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, before the S_ISREG check
  // rejects it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    return fail(std::strerror(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file");
  }
  out.clear();
  // One byte of slack so that the read which reports the end never needs a
  // larger buffer (which would copy the whole file once more).
  out.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(out.size() * 2);  // the file grew meanwhile
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      // A read interrupted by a signal is retried.
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return fail(std::strerror(e));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // out is trimmed to the bytes actually read, which also covers a file that shrank while being
  // read.
  out.resize(got);
  return true;
}

namespace {
// Later failures never overwrite this value, so the report names the first cause.
int writeErrno = 0;  // the reason of the first failed write
}  // namespace

void PutStdout(std::string_view bytes) {
  if (bytes.empty()) return;
  // errno is cleared so that a short fwrite which sets no errno gives EIO, not a stale code.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() && writeErrno == 0)
    writeErrno = errno ? errno : EIO;
}

bool FinishStdout(const char* command) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed && writeErrno == 0) writeErrno = errno ? errno : EIO;
  // The error flag also holds failures of writes made without PutStdout.
  if (flushed && !std::ferror(stdout) && writeErrno == 0) return true;
  std::fprintf(stderr, "tavix-cli: %s: write error: %s\n", command,
               std::strerror(writeErrno ? writeErrno : EIO));
  return false;
}

bool WriteStdout(std::string_view bytes, const char* command) {
  PutStdout(bytes);
  return FinishStdout(command);
}

BigBuffer::~BigBuffer() {
  Free();
}

void BigBuffer::Free() {
  if (mapped_)
    ::munmap(p_, mapped_);
  else
    delete[] p_;
  p_ = nullptr;
  mapped_ = 0;
}

// Requests of at least 1 MiB (half of kHuge) are rounded up to whole 2 MiB units and mapped. For
// example, 1.5 MiB maps 2 MiB and 3 MiB maps 4 MiB. A failed mapping falls back to new[], and zero
// bytes allocates one. mapped_ stays 0 for new[], which tells Free which release to use.
char* BigBuffer::Allocate(size_t bytes) {
  Free();
  constexpr size_t kHuge = size_t(2) << 20;
  if (bytes >= kHuge / 2) {
    const size_t len = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
      ::madvise(p, len, MADV_HUGEPAGE);
#endif
      p_ = static_cast<char*>(p);
      mapped_ = len;
      return p_;
    }
  }
  p_ = new char[bytes ? bytes : 1];
  return p_;
}

InputFile::~InputFile() {
  Unmap();
}

void InputFile::Unmap() {
  if (map_) ::munmap(map_, mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
}

// Files that are empty or not regular, and failed mappings, go through ReadWholeFile, which prints
// its own error. An empty regular file therefore gives an empty view and true. The view stays
// valid until the next Open or destruction.
bool InputFile::Open(const std::string& path) {
  Unmap();
  read_.clear();
  view_ = {};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (p != MAP_FAILED) {
        map_ = p;
        mapSize_ = static_cast<size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  if (map_) {
    view_ = {static_cast<const char*>(map_), mapSize_};
    return true;
  }
  if (!ReadWholeFile(path, read_)) return false;
  view_ = read_;
  return true;
}

}  // namespace cli

static void PrintHelp(FILE* to) {
  std::fprintf(to, "usage: tavix-cli COMMAND [ARGS]\n\ncommands:\n");
  for (const auto& c : cli::Registry()) std::fprintf(to, "  tavix-cli %s\n", c.usage.c_str());
}

// With no command, the help goes to stderr as a usage error. Help that was asked for goes to
// stdout with status 0. The first registered command whose name matches is run.
int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return cli::kUsageError;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  for (const auto& c : cli::Registry()) {
    if (c.name == name) {
      std::vector<std::string> args(argv + 2, argv + argc);
      return c.run(args);
    }
  }
  std::fprintf(stderr, "tavix-cli: unknown command '%s' (see --help)\n", name.c_str());
  return cli::kUsageError;
}
