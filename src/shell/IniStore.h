#pragma once
// A small INI file store of our own.
//
// Section and key names match without regard to ASCII case. String values
// are written in the StoredText form: plain Shift_JIS when that holds them
// exactly (byte-identical to what earlier versions wrote), else escaped, so
// that every value, line breaks and end blanks included, reads back exactly
// and can never add a key or section. The whole file is held in memory and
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

  // The value's bytes as they stand in the file (blanks around it trimmed).
  std::optional<std::string> ReadRaw(std::string_view section, std::string_view key) const;
  // A Shift_JIS string value.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& def) const;
  // A text value such as a path.
  QString ReadText(std::string_view section, std::string_view key, const QString& def) const;
  // Decimal, or hexadecimal after 0x; anything else gives `def`.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  // True when the integer read is non-zero.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  std::uint32_t ReadColor(std::string_view section, std::string_view key, std::uint32_t def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteText(std::string_view section, std::string_view key, QStringView value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteColor(std::string_view section, std::string_view key, std::uint32_t value);

  bool Dirty() const { return dirty_; }
  // Writes the file atomically (creating its folder if needed) when there
  // are unwritten changes. False when writing failed.
  bool Flush();

  // Integer parsing as ReadInteger does it: nullopt for anything that is
  // not a number or lies outside 32 bits.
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
  // Sets the stored bytes of a value (already in the file's form).
  void WriteStored(std::string_view section, std::string_view key, std::string stored);
  Section* FindSection(std::string_view section);
  const Section* FindSection(std::string_view section) const;

  QString path_;
  std::vector<Section> sections_;
  bool dirty_ = false;
};
