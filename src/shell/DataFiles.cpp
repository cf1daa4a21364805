/*
 * Reads and writes the settings .dat files as lists of lines, and parses their two line formats.
 * KeyList.dat lines are a caption followed by a braced shortcut. UserTagList.dat lines are comma
 * fields followed by tag text. ParseShortcutText turns a shortcut text into keys and ShortcutText
 * turns keys back into text, both through the kNamedKeys table. User-tag fields are split on
 * commas first and form-decoded afterwards, so an encoded comma never splits a field.
 */
#include "shell/DataFiles.h"

#include "encoding/AsciiText.h"
#include "shell/AppSettings.h"
#include "shell/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace DataFiles {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break, and a lone CR or LF counts as one each: "a\r\nb\n\nc" gives
      // "a", "b", "", "c".
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Text after the last break becomes a line; a trailing break adds none, and empty text gives no
  // lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> ReadLines(const QString& path, bool* exists) {
  QFile f(path);
  const bool ok = f.open(QIODevice::ReadOnly);
  // Set before the early return, so a caller can tell a missing file from an empty one, since both
  // yield no lines.
  if (exists) *exists = ok;
  if (!ok) return {};
  const QByteArray bytes = f.readAll();
  return SplitLines(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool WriteLines(const QString& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += "\r\n";
  }
  // Creates the target's folder first so a save into a fresh settings folder can succeed; mkpath's
  // own result is not checked, and the value returned is WriteFileSafely's.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return WriteFileSafely(path, text);
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string FormDecode(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // "%%" is tested before the hex case, so "%%41" decodes to "%41", not "%A".
      if (i + 1 < field.size() && field[i + 1] == '%') {
        out += '%';
        ++i;
      } else if (i + 2 < field.size() && HexDigit(field[i + 1]) >= 0 &&
                 HexDigit(field[i + 2]) >= 0) {
        // Both hex digits must exist and be valid: "%41" gives 4*16+1 = 65, while "%4" at the end
        // of the field or "%G1" falls to the literal branch.
        out += char(HexDigit(field[i + 1]) * 16 + HexDigit(field[i + 2]));
        i += 2;
      } else {
        // A broken escape is kept literally rather than losing the
        // rest of the user's tag menu.
        out += '%';
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> SplitCommaFields(std::string_view line) {
  // Neither "," nor the double quote can be the second byte of a
  // double-byte character, so a byte scan is safe here.
  std::vector<std::string> fields;
  // An empty line gives no fields at all, not one empty field.
  if (line.empty()) return fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    // A leading quote drops both quotes and keeps the commas inside; text after the closing quote
    // up to the next comma is appended, so "a,b"c,d gives "a,bc" and "d".
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        field = std::string(line.substr(i + 1));
        i = line.size();
      } else {
        field = std::string(line.substr(i + 1, close - i - 1));
        i = close + 1;
      }
    }
    const std::size_t comma = line.find(',', i);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    field += line.substr(i, end - i);
    fields.push_back(std::move(field));
    // A trailing comma still yields a final empty field: "a," gives "a" and "".
    if (comma == std::string_view::npos) break;
    i = comma + 1;
  }
  return fields;
}

}  // namespace DataFiles

// ---- Shortcut texts ----

namespace {

struct NamedKey {
  const char* name;
  Qt::Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"BkSp", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab},     {"Esc", Qt::Key_Escape},
    {"Enter", Qt::Key_Return},   {"Space", Qt::Key_Space}, {"PgUp", Qt::Key_PageUp},
    {"PgDn", Qt::Key_PageDown},  {"End", Qt::Key_End},     {"Home", Qt::Key_Home},
    {"Left", Qt::Key_Left},      {"Up", Qt::Key_Up},       {"Right", Qt::Key_Right},
    {"Down", Qt::Key_Down},      {"Ins", Qt::Key_Insert},  {"Del", Qt::Key_Delete},
};

bool EatPrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() >= prefix.size() && AsciiSameText(text.substr(0, prefix.size()), prefix)) {
    text.remove_prefix(prefix.size());
    return true;
  }
  return false;
}

// name must not be empty, because name[0] is read whenever its size is not 1; ParseShortcutText
// checks for that before calling.
std::optional<Qt::Key> KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    // Relies on Qt's key codes for A–Z and 0–9 being consecutive; both letter cases map to the
    // same key.
    if (c >= 'a' && c <= 'z') return Qt::Key(Qt::Key_A + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return Qt::Key(Qt::Key_A + (c - 'A'));
    if (c >= '0' && c <= '9') return Qt::Key(Qt::Key_0 + (c - '0'));
    return std::nullopt;
  }
  // An F name of two or three characters must be all digits after the F and name F1–F12: "F5"
  // passes, "F0", "F05" and "F13" fail, and such names never reach the table.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return std::nullopt;
      n = n * 10 + (name[i] - '0');
    }
    if (name[1] != '0' && n >= 1 && n <= 12) return Qt::Key(Qt::Key_F1 + (n - 1));
    return std::nullopt;
  }
  for (const NamedKey& k : kNamedKeys)
    if (AsciiSameText(name, k.name)) return k.key;
  return std::nullopt;
}

}  // namespace

std::optional<QKeyCombination> ParseShortcutText(std::string_view text) {
  Qt::KeyboardModifiers mods;
  // Modifier prefixes may come in any order and may repeat; "^" is a second spelling of Ctrl+, so
  // "^Shift+S" gives Ctrl+Shift+S.
  while (true) {
    if (EatPrefix(text, "Shift+"))
      mods |= Qt::ShiftModifier;
    else if (EatPrefix(text, "^") || EatPrefix(text, "Ctrl+"))
      mods |= Qt::ControlModifier;
    else if (EatPrefix(text, "Alt+"))
      mods |= Qt::AltModifier;
    else
      break;
  }
  if (text.empty()) return std::nullopt;
  const auto key = KeyFromName(text);
  if (!key) return std::nullopt;
  return QKeyCombination(mods, *key);
}

std::string ShortcutText(QKeyCombination shortcut) {
  const Qt::Key key = shortcut.key();
  std::string name;
  // Key_Enter and Key_Return are both written as "Enter", which ParseShortcutText reads back as
  // Key_Return.
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    name = std::string(1, char('A' + (key - Qt::Key_A)));
  else if (key >= Qt::Key_0 && key <= Qt::Key_9)
    name = std::string(1, char('0' + (key - Qt::Key_0)));
  else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    name.append(1, 'F').append(std::to_string(1 + (key - Qt::Key_F1)));
  else if (key == Qt::Key_Enter)
    name = "Enter";
  else
    for (const NamedKey& k : kNamedKeys)
      if (k.key == key) name = k.name;
  // A key with no name here gives an empty text even when modifiers are set.
  if (name.empty()) return {};
  const Qt::KeyboardModifiers mods = shortcut.keyboardModifiers();
  std::string out;
  // Modifiers are written in the fixed order Shift, Ctrl, Alt and never as "^": Ctrl+Shift+F5
  // becomes "Shift+Ctrl+F5".
  if (mods & Qt::ShiftModifier) out += "Shift+";
  if (mods & Qt::ControlModifier) out += "Ctrl+";
  if (mods & Qt::AltModifier) out += "Alt+";
  return out + name;
}

// ---- KeyList.dat lines ----

TKeyListEntry ParseKeyListLine(std::string_view line) {
  TKeyListEntry e;
  const std::size_t open = SjisFind(line, "{");
  if (open == std::string_view::npos) return e;  // no caption part: matches no command
  e.Caption = std::string(line.substr(0, open));
  // The first "}" must lie after the first "{"; in "A}b{C}" it does not, so ShortcutText stays
  // empty.
  const std::size_t close = SjisFind(line, "}");
  if (close != std::string_view::npos && close > open)
    e.ShortcutText = std::string(line.substr(open + 1, close - open - 1));
  // An empty or unreadable shortcut text leaves HasShortcut false, while ShortcutText keeps what
  // the file held.
  if (const auto k = ParseShortcutText(e.ShortcutText)) {
    e.Shortcut = *k;
    e.HasShortcut = true;
  }
  return e;
}

std::string KeyListLine(std::string_view caption, QKeyCombination shortcut, bool hasShortcut) {
  std::string line(caption);
  line += '{';
  // An unnamed key and no shortcut both write "{}", which reads back with HasShortcut false.
  if (hasShortcut) line += ShortcutText(shortcut);
  line += '}';
  return line;
}

// ---- UserTagList.dat lines ----

std::vector<std::string> SplitUserTagFields(std::string_view line) {
  std::vector<std::string> fields = DataFiles::SplitCommaFields(line);
  for (std::string& f : fields) f = DataFiles::FormDecode(f);
  return fields;
}

TUserTag ParseUserTagLine(std::string_view line) {
  TUserTag t;
  const std::vector<std::string> fields = SplitUserTagFields(line);
  if (!fields.empty()) t.Caption = fields[0];
  if (fields.size() > 1) {
    t.ShortcutText = fields[1];
    // Form decoding turned each "+" into a blank, so "Ctrl+A" in the file arrives as "Ctrl A";
    // putting "+" back restores "Ctrl+A".
    for (char& c : t.ShortcutText)
      if (c == ' ') c = '+';
    t.Shortcut = ParseShortcutText(t.ShortcutText);
  }
  // TagText comes from the raw, undecoded line, from its first "<" to the end, or the whole line
  // when there is none: "Bold,Ctrl+B,<b>|</b>" gives "<b>|</b>".
  const std::size_t lt = SjisFind(line, "<");
  t.TagText = std::string(lt == std::string_view::npos ? line : line.substr(lt));
  const std::size_t bar = SjisFind(t.TagText, "|");
  // The first "|" splits the tag into Before and After: "<b>" and "</b>" in that example; with no
  // bar, After keeps its default.
  if (bar == std::string::npos) {
    t.Before = t.TagText;
  } else {
    t.Before = t.TagText.substr(0, bar);
    t.After = t.TagText.substr(bar + 1);
  }
  return t;
}
