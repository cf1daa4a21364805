#pragma once
// A small INI file store of our own.
//
// Section and key names match without regard to ASCII case; values are kept
// as the bytes they are (Shift_JIS). The whole file is held in memory and
// only written by Flush(), atomically. Lines the store does not understand
// (comments, blank lines, junk) are written back unchanged.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniStore {
 public:
  IniStore() = default;
  // Reads `path` when it exists; a missing file is an empty store.
  explicit IniStore(QString path);

  const QString& Path() const { return path_; }
  // Re-reads the file, dropping unflushed changes. False when it cannot be
  // read (a missing file is not a failure: the store becomes empty).
  bool Reload();
  // Parses text as if it were the file's content.
  void SetText(std::string_view text);
  // The content as it would be written (CR LF line breaks).
  std::string Text() const;

  std::optional<std::string> ReadRaw(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& def) const;
  // Decimal, or hexadecimal after 0x; anything else gives `def`.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  // True when the integer read is non-zero.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  std::uint32_t ReadColor(std::string_view section, std::string_view key, std::uint32_t def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteColor(std::string_view section, std::string_view key, std::uint32_t value);

  bool Dirty() const { return dirty_; }
  // Writes the file atomically (creating its folder if needed) when there
  // are unwritten changes. False when writing failed.
  bool Flush();

  // Integer parsing as ReadInteger does it.
  static std::optional<std::int32_t> ParseInteger(std::string_view text);

 private:
  struct Line {
    std::string raw;  // the line as read or last written
    std::string key;  // set for key=value lines inside a section
    std::string value;
    bool isEntry = false;
  };
  struct Section {
    std::string name;    // empty for lines before the first header
    std::string header;  // raw header line
    std::vector<Line> lines;
  };

  const Line* Find(std::string_view section, std::string_view key) const;
  Section* FindSection(std::string_view section);
  const Section* FindSection(std::string_view section) const;

  QString path_;
  std::vector<Section> sections_;
  bool dirty_ = false;
};
