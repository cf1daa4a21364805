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
