#pragma once
// Sub-commands of tavix-cli. Each cmd_*.cpp registers its commands with a
// static CliRegistration; main.cpp dispatches by name.
#include <functional>
#include <string>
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

}  // namespace cli
