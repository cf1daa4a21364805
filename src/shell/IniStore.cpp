/*
 * Keeps an INI file as an ordered list of sections, each holding its lines exactly as read, so
 * that Text() gives back everything it read and only rebuilds the entries that were written.
 * Reload reads the file and hands it to SetText, which splits it into sections and lines. Reads go
 * through Find, which matches section and key names without regard to ASCII case. Writes go
 * through WriteStored, which edits or inserts a line and sets dirty_. Flush writes the whole text
 * with WriteFileSafely, and only while dirty_ is set. When sections exist, index 0 holds the lines
 * before the first header and is never matched by name.
 */
#include "shell/IniStore.h"

#include "encoding/AsciiText.h"
#include "shell/SafeWrite.h"
#include "shell/StoredText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <limits>

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return AsciiSameText(a, b);
}

// Blank and tab only: neither can be the second byte of a double-byte
// character, so trimming Shift_JIS text this way is safe.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Reload's result is dropped, so an unreadable file just gives an empty store here; a caller who
// needs the failure must call Reload itself.
IniStore::IniStore(QString path) : path_(std::move(path)) {
  Reload();
}

bool IniStore::Reload() {
  sections_.clear();
  dirty_ = false;
  // An empty path or a missing file leaves no sections at all and counts as success; WriteStored
  // adds the leading section when the first value is written.
  if (path_.isEmpty() || !QFileInfo::exists(path_)) return true;
  QFile f(path_);
  // sections_ was already cleared, so a file that cannot be opened leaves an empty store and the
  // earlier content is gone.
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  SetText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  // SetText marks the store dirty because it can also be called on its own; content just read from
  // disk equals the file, so the flag is cleared again.
  dirty_ = false;
  return true;
}

// Every physical line is kept in raw form. A line becomes a header only when, once trimmed, it
// starts with '[' and has a closing ']'; otherwise it stays a line of the current section.
// Example: "  [Main] ; x" makes a section named "Main" whose header keeps the whole raw line,
// comment included.
void IniStore::SetText(std::string_view text) {
  sections_.clear();
  // The leading unnamed section takes the lines before the first header, and Text() writes it
  // without a header.
  sections_.push_back(Section{});
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    // A last line without a newline is still a line. A final "\n" adds no empty line, because pos
    // then equals text.size() and the loop ends; "a\n\n" gives the lines "a" and "".
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    // Stripping CR makes CR LF and LF files parse alike. Text() writes CR LF after every line.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    const std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      // "]" can be the second byte of a double-byte character.
      const std::size_t close = SjisFind(t, "]", 1);
      if (close != std::string_view::npos) {
        Section s;
        // The name is trimmed inside the brackets, so "[ Main ]" is named "Main".
        s.name = std::string(Trim(t.substr(1, close - 1)));
        s.header = std::string(raw);
        sections_.push_back(std::move(s));
        continue;
      }
    }
    Line line;
    line.raw = std::string(raw);
    const std::size_t eq = t.find('=');
    // An entry needs a named section (size above 1 means a header was seen), an '=', no leading
    // ';' and a non-empty key. Anything else stays a raw line that reads ignore. The value is
    // everything after the first '=', so "a=b=c" gives key "a" and value "b=c".
    if (sections_.size() > 1 && eq != std::string_view::npos && t.front() != ';') {
      const std::string_view key = Trim(t.substr(0, eq));
      if (!key.empty()) {
        line.isEntry = true;
        line.key = std::string(key);
        line.value = std::string(Trim(t.substr(eq + 1)));
      }
    }
    sections_.back().lines.push_back(std::move(line));
  }
  dirty_ = true;
}

// Each named section is written as its stored header, then its lines, each followed by CR LF;
// section 0 has no header. An empty store gives an empty string.
std::string IniStore::Text() const {
  std::string out;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) {
      out += s.header;
      out += "\r\n";
    }
    for (const Line& l : s.lines) {
      out += l.raw;
      out += "\r\n";
    }
  }
  return out;
}

// The search starts at index 1, so the leading unnamed section can never be found, not even by an
// empty name.
const IniStore::Section* IniStore::FindSection(std::string_view section) const {
  // The first section of that name wins, as does the first key.
  for (std::size_t i = 1; i < sections_.size(); ++i)
    if (SameName(sections_[i].name, section)) return &sections_[i];
  return nullptr;
}

IniStore::Section* IniStore::FindSection(std::string_view section) {
  // The cast only removes the const that was added for the call, as this object is non-const here.
  return const_cast<Section*>(static_cast<const IniStore*>(this)->FindSection(section));
}

const IniStore::Line* IniStore::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  for (const Line& l : s->lines)
    if (l.isEntry && SameName(l.key, key)) return &l;
  return nullptr;
}

std::optional<std::string> IniStore::ReadRaw(std::string_view section, std::string_view key) const {
  // The value comes back without StoredText decoding, just as the line held it.
  if (const Line* l = Find(section, key)) return l->value;
  return std::nullopt;
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 const std::string& def) const {
  const Line* l = Find(section, key);
  // def is used only when the key is absent; an entry that is present is always decoded, whatever
  // it holds.
  return l ? StoredText::DecodeBytes(l->value) : def;
}

QString IniStore::ReadText(std::string_view section, std::string_view key,
                           const QString& def) const {
  const Line* l = Find(section, key);
  return l ? StoredText::Decode(l->value) : def;
}

// Trims, takes one sign and an optional 0x prefix, parses the digits into 64 bits with from_chars,
// then checks the range. Examples: "-0x1" gives bits 1, 0u - 1 wraps to 0xFFFFFFFF, result -1;
// "2147483648" is refused; "-2147483648" gives INT32_MIN.
std::optional<std::int32_t> IniStore::ParseInteger(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The size must exceed 2, so a bare "0x" is parsed as decimal; from_chars then stops after "0",
  // and the end check refuses it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A second sign, as in "--5" or "0x-5", is refused before from_chars sees it.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // Trailing junk such as "12abc", or more digits than 64 bits can hold, gives nullopt.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (base == 16) {
    // Colours are written as 32-bit patterns; 0xFFFFFFFF is -1.
    if (v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(v);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  // The magnitude is checked before any signed arithmetic, so no value of
  // the file can overflow.
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  // A negative number may be one larger in size: v = 2147483648 passes for "-2147483648". It is
  // negated in 64 bits before narrowing.
  if (v > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v))
                  : static_cast<std::int32_t>(v);
}

std::int32_t IniStore::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
  const Line* l = Find(section, key);
  if (!l) return def;
  // A value that is present but is not a number also gives def.
  return ParseInteger(l->value).value_or(def);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // def becomes 1 or 0. Any non-zero integer such as "2" or "-1" reads as true, while "yes" is not
  // a number and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::uint32_t IniStore::ReadColor(std::string_view section, std::string_view key,
                                  std::uint32_t def) const {
  // Goes through int32: "0xFFFFFFFF" reads as -1 and casts back to 0xFFFFFFFF. Decimal
  // "4294967295" is above INT32_MAX, so it is refused and def comes back.
  return static_cast<std::uint32_t>(ReadInteger(section, key, static_cast<std::int32_t>(def)));
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  WriteStored(section, key, StoredText::EncodeBytes(value));
}

void IniStore::WriteText(std::string_view section, std::string_view key, QStringView value) {
  WriteStored(section, key, StoredText::Encode(value));
}

void IniStore::WriteStored(std::string_view section, std::string_view key, std::string stored) {
  // Creating the leading section first makes sure a new named section lands at index 1 or later,
  // where FindSection can reach it.
  if (sections_.empty()) sections_.push_back(Section{});
  Section* s = FindSection(section);
  if (!s) {
    Section ns;
    ns.name = std::string(section);
    // A new header uses the section name exactly as the caller spelled it.
    ns.header = "[" + ns.name + "]";
    sections_.push_back(std::move(ns));
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (l.isEntry && SameName(l.key, key)) {
      // Keep the spelling already in the file.
      l.value = std::move(stored);
      // The raw line is rebuilt, so blanks that stood around '=' in the old line are dropped.
      l.raw = l.key + "=" + l.value;
      dirty_ = true;
      return;
    }
  }
  Line nl;
  nl.isEntry = true;
  nl.key = std::string(key);
  nl.value = std::move(stored);
  nl.raw = nl.key + "=" + nl.value;
  // After the section's last non-blank line, so blank separators stay last.
  std::size_t at = s->lines.size();
  while (at > 0 && Trim(s->lines[at - 1].raw).empty()) --at;
  // Example: lines "a=1", "", "" stop `at` at 1, so the new entry goes between "a=1" and the two
  // blank lines.
  s->lines.insert(s->lines.begin() + std::ptrdiff_t(at), std::move(nl));
  dirty_ = true;
}

void IniStore::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteStored(section, key, std::to_string(value));
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  // Written as "1" or "0", which ReadBool reads back through ReadInteger.
  WriteStored(section, key, value ? "1" : "0");
}

void IniStore::WriteColor(std::string_view section, std::string_view key, std::uint32_t value) {
  // Colours go through int32, so 0xFFFFFFFF is written as "-1", which ReadColor turns back into
  // 0xFFFFFFFF.
  WriteInteger(section, key, static_cast<std::int32_t>(value));
}

// A clean store returns true without touching the disk, even with an empty path. A dirty store
// with no path fails. The result of mkpath is not checked, so a folder that cannot be made shows
// up as a failed write. dirty_ stays set after a failure, so a later Flush tries again.
bool IniStore::Flush() {
  if (!dirty_) return true;
  if (path_.isEmpty()) return false;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  if (!WriteFileSafely(path_, Text())) return false;
  dirty_ = false;
  return true;
}
