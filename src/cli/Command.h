#pragma once
// Sub-commands of tavix-cli. Each cmd_*.cpp registers its commands with a
// static CliRegistration; main.cpp dispatches by name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit status for unreadable input and usage errors.
constexpr int kUsageError = 2;
// Exit status when the text holds characters the output encoding cannot.
constexpr int kCannotHold = 3;

struct Command {
  std::string name;
  std::string usage;  // one line for --help, e.g. "detect FILE..."
  std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Command>& Registry();

struct CliRegistration {
  explicit CliRegistration(Command c) { Registry().push_back(std::move(c)); }
};

// Reads a whole regular file; on failure prints "tavix-cli: PATH: reason" to
// stderr and returns false.
bool ReadWholeFile(const std::string& path, std::string& out);

// The bytes of an input file, mapped read-only when it is a non-empty
// regular file so that a large page is never copied; anything else (empty,
// special, mapping refused) is read with ReadWholeFile, which also reports
// the errors.
// Writes bytes to standard output, remembering the first failure.
void PutStdout(std::string_view bytes);
// Flushes standard output and tells whether every write succeeded. On
// failure (a full disk, a closed pipe) prints "tavix-cli: COMMAND: write
// error: reason"; the command then exits with 1.
bool FinishStdout(const char* command);
// PutStdout, then FinishStdout.
bool WriteStdout(std::string_view bytes, const char* command);

// A writable buffer for a whole text, in huge pages when large: faulting
// in 10 MB 4 KB at a time costs as much as checking them.
class BigBuffer {
 public:
  BigBuffer() = default;
  BigBuffer(const BigBuffer&) = delete;
  BigBuffer& operator=(const BigBuffer&) = delete;
  ~BigBuffer();
  char* Allocate(size_t bytes);  // contents undefined; frees the previous one
  char* Data() const { return p_; }

 private:
  void Free();
  char* p_ = nullptr;
  size_t mapped_ = 0;
};

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();
  bool Open(const std::string& path);  // false after the error was printed
  std::string_view View() const { return view_; }

 private:
  void Unmap();
  void* map_ = nullptr;
  size_t mapSize_ = 0;
  std::string read_;
  std::string_view view_;
};

}  // namespace cli
