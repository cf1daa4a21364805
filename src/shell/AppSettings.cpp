/*
 * Keeps the program's settings in one store, created on first use: the INI file behind an
 * IniStore, the file history, the user tags, the shortcut list and the window geometry, with the
 * live option values held apart in AppFlag. LoadAppSettings fills AppFlag and the store from the
 * INI and the .dat files. SaveConfigSettings writes the dialog's options; SaveAppSettings writes
 * the window, the file history and the view options at exit. SettingsIni binds the INI path on its
 * first call, so the settings folder must be known before then. AssignShortcut and SaveUserTags
 * write only the files, and the lists in memory catch up at the next LoadAppSettings.
 */
#include "shell/AppSettings.h"

#include "encoding/AsciiText.h"
#include "shell/DataFiles.h"
#include "shell/DataPaths.h"
#include "shell/IniStore.h"
#include "shell/StoredText.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace {

// Bare names, placed in the settings folder by DatPath.
constexpr const char* kHistoryFile = "FileHistory.dat";
constexpr const char* kKeyListFile = "KeyList.dat";
constexpr const char* kUserTagFile = "UserTagList.dat";

// ini stays null until SettingsIni needs it. historyLoaded keeps later loads from overwriting the
// history held in memory.
struct Store {
  std::unique_ptr<IniStore> ini;
  std::vector<QString> history;
  bool historyLoaded = false;
  std::vector<std::string> userTags;
  std::vector<TKeyListEntry> keyList;
  TWindowSettings window;
};

// A function-local static, so the one store is built on first use.
Store& S() {
  static Store s;
  return s;
}

QString DatPath(const char* name) {
  return DataPaths::SettingsFile(QString::fromLatin1(name));
}

// The first browser of a family found on PATH, or empty.
QString FindBrowser(std::initializer_list<const char*> names) {
  // Names are tried in the order given, so the earlier a name, the higher its preference;
  // findExecutable searches only PATH.
  for (const char* n : names) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(n));
    if (!path.isEmpty()) return path;
  }
  return {};
}

}  // namespace

// The live options that the rest of the program reads. Beyond the struct's own defaults only
// FontName is set here, and LoadAppSettings overwrites every field it reads.
TApplicationFlag& AppFlag() {
  // Paths are left empty until the first LoadAppSettings: deciding them
  // here would fix the settings folder before the program says where it is.
  static TApplicationFlag flag = [] {
    TApplicationFlag f;
    f.FontName = "ＭＳ ゴシック";
    return f;
  }();
  return flag;
}

// Built fresh on each call, so the PATH search for browsers runs every time. LoadAppSettings uses
// it for keys the INI lacks.
TApplicationFlag DefaultAppFlag() {
  TApplicationFlag f;
  // The Windows browser paths of the original defaults mean nothing here;
  // the browsers installed on this machine stand in for them.
  f.IEPath = FindBrowser({"chromium", "chromium-browser", "google-chrome-stable", "google-chrome",
                          "microsoft-edge", "brave-browser"});
  f.NNPath = FindBrowser({"firefox", "firefox-esr"});
  // Default working folder: a portable program's own folder; an installed
  // one's is the user's home (its settings folder is hidden, and no place
  // to keep pages).
  f.DWPath = (DataPaths::IsPortable() ? DataPaths::SettingsDir() : QDir::homePath()) +
             QLatin1Char('/');
  f.FontName = "ＭＳ ゴシック";
  return f;
}

// Holds TWindowSettings' own defaults until a LoadAppSettings(true) has run.
const TWindowSettings& LoadedWindowSettings() {
  return S().window;
}

// The path is fixed when the store is first created, and it stays until ResetSettingsStore drops
// the store.
IniStore& SettingsIni() {
  Store& s = S();
  if (!s.ini) s.ini = std::make_unique<IniStore>(DataPaths::IniFilePath());
  return *s.ini;
}

// Clears historyLoaded too, so the next load reads the history file again and entries added since
// are lost unless saved. AppFlag is a separate static and keeps its values.
void ResetSettingsStore() {
  Store& s = S();
  s = Store{};
}

std::vector<QString>& FileHistoryList() {
  return S().history;
}
std::vector<std::string>& UserTags() {
  return S().userTags;
}
const std::vector<TKeyListEntry>& KeyList() {
  return S().keyList;
}

// A missing key takes the DefaultAppFlag value, not the current one; with no IEPath key, for
// example, it becomes the first browser found on PATH.
void LoadAppSettings(bool full) {
  Store& s = S();
  TApplicationFlag& f = AppFlag();
  IniStore& ini = SettingsIni();
  // Computed once here, so one load does one PATH search.
  const TApplicationFlag d = DefaultAppFlag();

  // A missing .dat file reads as empty; the later steps still run.
  s.userTags = DataFiles::ReadLines(DatPath(kUserTagFile));

  // The history read from disk once; after that the in-memory list is the
  // truth, so reloading (after the configuration dialog) keeps the entries
  // added since start-up.
  if (!s.historyLoaded) {
    s.history.clear();
    for (const std::string& line : DataFiles::ReadLines(DatPath(kHistoryFile)))
      s.history.push_back(StoredText::Decode(line));
    s.historyLoaded = true;
  }

  f.NewFileType = ini.ReadInteger("General", "NewFileType", d.NewFileType);
  f.StartUpFunc = ini.ReadInteger("General", "StartUpFunc", d.StartUpFunc);
  f.IEPath = ini.ReadText("General", "IEPath", d.IEPath);
  f.NNPath = ini.ReadText("General", "NNPath", d.NNPath);
  f.DWPath = ini.ReadText("General", "DWPath", d.DWPath);
  f.PutCode = ini.ReadInteger("General", "PutCode", d.PutCode);
  f.FileHistory = ini.ReadInteger("General", "FileHistory", d.FileHistory);

  f.TextColor = ini.ReadColor("Editor", "TextColor", d.TextColor);
  f.BackColor = ini.ReadColor("Editor", "BackColor", d.BackColor);
  f.ElementColor = ini.ReadColor("Editor", "ElementColor", d.ElementColor);
  f.AttrColor = ini.ReadColor("Editor", "AttrColor", d.AttrColor);
  f.AttrStringColor = ini.ReadColor("Editor", "AttrStringColor", d.AttrStringColor);
  f.DoctypeColor = ini.ReadColor("Editor", "DoctypeColor", d.DoctypeColor);
  f.CommentColor = ini.ReadColor("Editor", "CommentColor", d.CommentColor);
  f.FontSize = ini.ReadInteger("Editor", "FontSize", d.FontSize);
  f.FontName = ini.ReadString("Editor", "FontName", d.FontName);
  f.IsTagBold = ini.ReadBool("Editor", "IsTagBold", d.IsTagBold);
  f.WordWrap = ini.ReadBool("Editor", "WordWrap", d.WordWrap);
  f.LineNumbers = ini.ReadBool("Editor", "LineNumbers", d.LineNumbers);
  f.AutoIndent = ini.ReadBool("Editor", "AutoIndent", d.AutoIndent);
  f.SimpleMode = ini.ReadBool("Editor", "SimpleMode", d.SimpleMode);
  f.LengthSize = ini.ReadInteger("Editor", "LengthSize", d.LengthSize);
  f.MarkerColor = ini.ReadColor("Editor", "MarkerColor", d.MarkerColor);
  f.WordWrapMarker = ini.ReadBool("Editor", "WordWrapMarker", d.WordWrapMarker);
  f.MCrLf = ini.ReadBool("Editor", "MCrLf", d.MCrLf);
  f.MCtrl = ini.ReadBool("Editor", "MCtrl", d.MCtrl);
  f.MDsp = ini.ReadBool("Editor", "MDsp", d.MDsp);
  f.MTab = ini.ReadBool("Editor", "MTab", d.MTab);
  f.MEot = ini.ReadBool("Editor", "MEot", d.MEot);
  f.MSsp = ini.ReadBool("Editor", "MSsp", d.MSsp);

  f.ParenthesisCheck = ini.ReadBool("GrammarCheck", "ParenthesisCheck", d.ParenthesisCheck);
  f.IndispensableTagCheck =
      ini.ReadBool("GrammarCheck", "IndispensableTagCheck", d.IndispensableTagCheck);
  f.UnknownTagCheck = ini.ReadBool("GrammarCheck", "UnknownTagCheck", d.UnknownTagCheck);
  f.DbQuot = ini.ReadBool("GrammarCheck", "DbQuot", d.DbQuot);

  f.ElementType = ini.ReadBool("TagSettings", "ElementType", d.ElementType);
  f.AttrType = ini.ReadBool("TagSettings", "AttrType", d.AttrType);
  // Written as EasyBR by the dialog; names match without regard to case.
  f.EasyBR = ini.ReadBool("TagSettings", "EasyBr", d.EasyBR);
  f.TagPaster = ini.ReadBool("TagSettings", "TagPaster", d.TagPaster);

  // Without full, the window settings from the last full load stay as they were.
  if (full) {
    TWindowSettings w;
    // A missing key gives nullopt, so the window can tell geometry never saved from a saved value.
    // Splitter1 and the rest fall back to TWindowSettings' defaults instead.
    auto opt = [&](const char* key) -> std::optional<int> {
      if (auto raw = ini.ReadRaw("Window", key)) return IniStore::ParseInteger(*raw);
      return std::nullopt;
    };
    w.Top = opt("Top");
    w.Left = opt("Left");
    w.Width = opt("Width");
    w.Height = opt("Height");
    w.Splitter1 = ini.ReadInteger("Window", "Splitter1", w.Splitter1);
    w.ErrorListHeight = ini.ReadInteger("Window", "ErrorListHeight", w.ErrorListHeight);
    w.SourceTreeView = ini.ReadBool("Toolbars", "SourceTreeView", true);
    w.SourceCheckView = ini.ReadBool("Toolbars", "SourceCheckView", true);
    w.GeneralToolbar = ini.ReadBool("Toolbars", "GeneralToolbar", true);
    w.SearchToolbar = ini.ReadBool("Toolbars", "SearchToolbar", true);
    w.ColorToolbar = ini.ReadBool("Toolbars", "ColorToolbar", true);
    w.PathToolBar = ini.ReadBool("Toolbars", "PathToolBar", true);
    w.TagListToolBar = ini.ReadBool("Toolbars", "TagListToolBar", true);
    w.RimitBrowseToolbar = ini.ReadBool("Toolbars", "RimitBrowseToolbar", true);
    w.Maxmize = ini.ReadBool("Window", "Maxmize", false);
    s.window = w;
  }

  // Rebuilt from the file on every load, which is how assignments written by AssignShortcut reach
  // FindKeyAssignment.
  s.keyList.clear();
  for (const std::string& line : DataFiles::ReadLines(DatPath(kKeyListFile)))
    s.keyList.push_back(ParseKeyListLine(line));
}

// Writes only the dialog's sections and leaves Window and Toolbars alone. A negative history size
// is stored back into AppFlag as 0. The result is that of Flush.
bool SaveConfigSettings() {
  TApplicationFlag& f = AppFlag();
  IniStore& ini = SettingsIni();
  if (f.FileHistory < 0) f.FileHistory = 0;

  ini.WriteInteger("General", "NewFileType", f.NewFileType);
  ini.WriteInteger("General", "StartUpFunc", f.StartUpFunc);
  ini.WriteText("General", "IEPath", f.IEPath);
  ini.WriteText("General", "NNPath", f.NNPath);
  ini.WriteText("General", "DWPath", f.DWPath);
  ini.WriteInteger("General", "PutCode", f.PutCode);
  ini.WriteInteger("General", "FileHistory", f.FileHistory);

  ini.WriteColor("Editor", "TextColor", f.TextColor);
  ini.WriteColor("Editor", "BackColor", f.BackColor);
  ini.WriteColor("Editor", "ElementColor", f.ElementColor);
  ini.WriteColor("Editor", "AttrColor", f.AttrColor);
  ini.WriteColor("Editor", "AttrStringColor", f.AttrStringColor);
  ini.WriteColor("Editor", "DoctypeColor", f.DoctypeColor);
  ini.WriteColor("Editor", "CommentColor", f.CommentColor);
  ini.WriteInteger("Editor", "FontSize", f.FontSize);
  ini.WriteString("Editor", "FontName", f.FontName);
  ini.WriteBool("Editor", "IsTagBold", f.IsTagBold);
  ini.WriteBool("Editor", "WordWrap", f.WordWrap);
  ini.WriteBool("Editor", "LineNumbers", f.LineNumbers);
  ini.WriteBool("Editor", "AutoIndent", f.AutoIndent);
  ini.WriteBool("Editor", "SimpleMode", f.SimpleMode);
  ini.WriteInteger("Editor", "LengthSize", f.LengthSize);
  ini.WriteColor("Editor", "MarkerColor", f.MarkerColor);
  ini.WriteBool("Editor", "WordWrapMarker", f.WordWrapMarker);
  ini.WriteBool("Editor", "MCrLf", f.MCrLf);
  ini.WriteBool("Editor", "MCtrl", f.MCtrl);
  ini.WriteBool("Editor", "MDsp", f.MDsp);
  ini.WriteBool("Editor", "MTab", f.MTab);
  ini.WriteBool("Editor", "MEot", f.MEot);
  ini.WriteBool("Editor", "MSsp", f.MSsp);

  ini.WriteBool("GrammarCheck", "ParenthesisCheck", f.ParenthesisCheck);
  ini.WriteBool("GrammarCheck", "IndispensableTagCheck", f.IndispensableTagCheck);
  ini.WriteBool("GrammarCheck", "UnknownTagCheck", f.UnknownTagCheck);
  ini.WriteBool("GrammarCheck", "DbQuot", f.DbQuot);

  // Stored as the integers 1 or 0, though LoadAppSettings reads these keys with ReadBool.
  ini.WriteInteger("TagSettings", "ElementType", f.ElementType ? 1 : 0);
  ini.WriteInteger("TagSettings", "AttrType", f.AttrType ? 1 : 0);
  ini.WriteBool("TagSettings", "EasyBR", f.EasyBR);
  ini.WriteBool("TagSettings", "TagPaster", f.TagPaster);
  return ini.Flush();
}

// While an external preview runs it writes nothing, not even the history, and returns false.
// Otherwise the history is written first and its result is joined to the INI flush.
bool SaveAppSettings(const TWindowSettings& w, bool maximised) {
  if (AppFlag().ExtPreviewRunning) return false;
  bool ok = SaveFileHistory();
  IniStore& ini = SettingsIni();
  // The panes' sizes are the user's choice in either state.
  ini.WriteInteger("Window", "Splitter1", w.Splitter1);
  ini.WriteInteger("Window", "ErrorListHeight", w.ErrorListHeight);
  if (maximised) {
    // The geometry and bar keys keep the values of the last normal exit.
    ini.WriteBool("Window", "Maxmize", true);
  } else {
    // Only present values are written; an absent one leaves the stored key as it was.
    if (w.Top) ini.WriteInteger("Window", "Top", *w.Top);
    if (w.Left) ini.WriteInteger("Window", "Left", *w.Left);
    if (w.Width) ini.WriteInteger("Window", "Width", *w.Width);
    if (w.Height) ini.WriteInteger("Window", "Height", *w.Height);
    ini.WriteBool("Toolbars", "SourceTreeView", w.SourceTreeView);
    ini.WriteBool("Toolbars", "SourceCheckView", w.SourceCheckView);
    ini.WriteBool("Toolbars", "GeneralToolbar", w.GeneralToolbar);
    ini.WriteBool("Toolbars", "SearchToolbar", w.SearchToolbar);
    ini.WriteBool("Toolbars", "ColorToolbar", w.ColorToolbar);
    ini.WriteBool("Toolbars", "PathToolBar", w.PathToolBar);
    ini.WriteBool("Toolbars", "TagListToolBar", w.TagListToolBar);
    ini.WriteBool("Toolbars", "RimitBrowseToolbar", w.RimitBrowseToolbar);
    ini.WriteBool("Window", "Maxmize", false);
  }
  // The view of the text changes from the View menu and the zoom as well as
  // from the configuration dialog; a close that changed none leaves them.
  const TApplicationFlag& f = AppFlag();
  // The struct's plain defaults, not DefaultAppFlag, so no PATH search; they count only when the
  // key is missing. A stored FontSize of 12 with a current 12 writes nothing, and a current 14
  // writes 14.
  const TApplicationFlag d;
  if (ini.ReadInteger("Editor", "FontSize", d.FontSize) != f.FontSize)
    ini.WriteInteger("Editor", "FontSize", f.FontSize);
  if (ini.ReadBool("Editor", "WordWrap", d.WordWrap) != f.WordWrap)
    ini.WriteBool("Editor", "WordWrap", f.WordWrap);
  if (ini.ReadBool("Editor", "LineNumbers", d.LineNumbers) != f.LineNumbers)
    ini.WriteBool("Editor", "LineNumbers", f.LineNumbers);
  // Flush comes first in the expression, so it runs even when the history failed to save.
  ok = ini.Flush() && ok;
  return ok;
}

// Moves the path to the front without duplicates. With a limit of 3, [a,b,c] plus b gives [b,a,c];
// plus d gives [d,b,a,c], and erasing index 3 leaves [d,b,a]. Each call removes at most one entry,
// so a list longer than a lowered limit shrinks by one per addition. A limit of 0 trims nothing.
// Memory only until SaveFileHistory.
void AddFileHistory(const QString& path) {
  std::vector<QString>& h = S().history;
  h.erase(std::remove(h.begin(), h.end(), path), h.end());
  h.insert(h.begin(), path);
  const int limit = AppFlag().FileHistory;
  if (limit > 0 && h.size() > std::size_t(limit)) h.erase(h.begin() + limit);
}

// Rewrites the whole file, one encoded path per line, in list order, newest first.
bool SaveFileHistory() {
  std::vector<std::string> lines;
  lines.reserve(S().history.size());
  for (const QString& path : S().history) lines.push_back(StoredText::Encode(path));
  return DataFiles::WriteLines(DatPath(kHistoryFile), lines);
}

// Searches the list loaded at the last LoadAppSettings, not the file. It scans from the end, so
// the last line for a caption wins. Empty captions never match, so an empty query gives nullopt.
std::optional<TKeyListEntry> FindKeyAssignment(std::string_view caption) {
  const std::vector<TKeyListEntry>& list = S().keyList;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (!it->Caption.empty() && it->Caption == caption) return *it;
  return std::nullopt;
}

bool SaveKeyList(const std::vector<std::string>& lines) {
  return DataFiles::WriteLines(DatPath(kKeyListFile), lines);
}

// Only the first line with this caption is removed before the new one is added. Caption "検索(&F)"
// with "Ctrl+F" appends "検索(&F){Ctrl+F}" at the end. The list in memory is left unchanged.
bool AssignShortcut(std::string_view caption, std::string_view shortcutText) {
  // A missing file is an empty list: the assignment is still made.
  std::vector<std::string> lines = DataFiles::ReadLines(DatPath(kKeyListFile));
  // The line of this very command: its caption part equal, not merely
  // containing it ("検索" must not take the line of "検索(&F)").
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (ParseKeyListLine(*it).Caption == caption) {
      lines.erase(it);
      break;
    }
  }
  std::string line(caption);
  line += '{';
  line += shortcutText;
  line += '}';
  lines.push_back(std::move(line));
  return SaveKeyList(lines);
}

// Replaces the whole file. UserTags() in memory gets the new lines only at the next
// LoadAppSettings.
bool SaveUserTags(const std::vector<std::string>& lines) {
  return DataFiles::WriteLines(DatPath(kUserTagFile), lines);
}
