#pragma once
// The application state record and the settings/data files behind it.
//
// Every setting is a field named after its INI key. Paths are QString (a
// path may hold characters Shift_JIS has not); other strings are Shift_JIS
// bytes. The files stay Shift_JIS: values are written in the StoredText form
// (shell/StoredText.h). This header carries no Japanese literals so that
// widget code (UTF-8) can include it.
//
// Everything here is main-thread state: no locks.
#include <QKeyCombination>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/TReport.h"

// 00BBGGRR, as stored in the INI file.
using TColor = std::uint32_t;

constexpr int kMaxDocuments = 901;
// The largest file the window opens. The editor holds a file several times
// over (its bytes, the decoded text, the layout), so a larger one would take
// the memory of the whole machine; it is refused with a message instead.
constexpr std::int64_t kMaxOpenBytes = std::int64_t(512) << 20;

struct TApplicationFlag {
  // [Editor] colours and bold
  bool IsTagBold = false;
  TColor BackColor = 0xFFFFFF;
  TColor TextColor = 0x000000;
  TColor ElementColor = 0xFF0000;
  TColor AttrStringColor = 0xFF00FF;
  TColor CommentColor = 0x0000FF;
  TColor AttrColor = 0x008000;
  TColor DoctypeColor = 0x800040;
  TColor MarkerColor = 0xFF9D9D;  // kept without effect

  // [General] paths. Defaults are filled in by
  // DefaultAppFlag(): IEPath a Chromium-family and NNPath a Firefox-family
  // browser found on PATH (empty when none); DWPath the folder the settings
  // live in (DataPaths::SettingsDir(): beside the executable for a portable
  // install, else the user's configuration folder) with a trailing "/".
  QString NNPath;
  QString IEPath;
  QString DWPath;
  int NewFileType = 1;  // 0 empty, 1 file wizard, 2 HTML wizard
  int StartUpFunc = 0;  // 0 create a new file, 1 nothing

  // [TagSettings] / [Editor] switches
  bool EasyBR = true;
  bool AutoIndent = true;
  bool TagPaster = true;
  bool SimpleMode = false;
  bool WordWrapMarker = false;  // kept without effect
  bool WordWrap = false;
  bool LineNumbers = false;  // the editors' line-number gutter (View menu)
  bool MCrLf = true;  // M*: kept without effect
  bool MCtrl = true;
  bool MDsp = true;
  bool MTab = true;
  bool MSsp = false;
  bool MEot = true;

  int FontSize = 10;
  std::string FontName;  // default "ＭＳ ゴシック" in Shift_JIS, set by DefaultAppFlag()

  int PutCode = 0;       // 0 SJIS, 1 JIS, 2 EUC, 3 as opened
  int FileHistory = 10;  // max history entries, 0 = unlimited
  int LengthSize = 110;  // kept without effect

  bool ElementType = false;  // true: upper-case element names
  bool AttrType = false;     // true: upper-case attribute names

  // [GrammarCheck]
  bool ParenthesisCheck = true;
  bool UnknownTagCheck = true;
  bool IndispensableTagCheck = false;
  bool DbQuot = true;

  // ---- run-time fields (not saved) ----
  // Document slots.
  std::array<bool, kMaxDocuments> SlotUsed{};
  int NewestDoc = 0;

  // Grammar check.
  bool CheckRunning = false;
  check::TReport PublishedReport;
  std::string LastSignature = "n";
  bool KeepTreeOnce = false;
  int TreeJumpIndex = 0;
  int ErrorCount = 0;
  std::string DocTypeLabel;  // Shift_JIS; set at start-up by the main window

  // Element database.
  int ElementCount = 0;

  // File list builder.
  bool FileListBuilding = false;
  int FileListPending = 0;

  // External previews whose browser has not ended yet; the window refuses
  // to close while any runs.
  int ExtPreviewRunning = 0;

  // Media viewer hand-over.
  QString MediaViewerPath;
};

// The one global instance.
TApplicationFlag& AppFlag();

// A record holding the defaults of every setting (paths resolved for this
// machine). Run-time fields keep their initial values.
TApplicationFlag DefaultAppFlag();

// ---- Window and toolbar keys (read only by a full load, written at close) ----
struct TWindowSettings {
  // Unset when the INI file has no such key: keep the window's own geometry.
  // The frame's position (as the window manager places it) and the inside's
  // size.
  std::optional<int> Top, Left, Width, Height;
  int Splitter1 = 209;
  int ErrorListHeight = 101;  // the error list's pane under the editors
  bool Maxmize = false;
  // [Toolbars]
  bool SourceTreeView = true;
  bool SourceCheckView = true;
  bool GeneralToolbar = true;
  bool SearchToolbar = true;
  bool ColorToolbar = true;
  bool PathToolBar = true;
  bool TagListToolBar = true;
  bool RimitBrowseToolbar = true;
};

// Window keys of the last full load.
const TWindowSettings& LoadedWindowSettings();

// ---- Loading and saving ----

// Loads, in this order: UserTagList.dat into UserTags(); FileHistory.dat into
// FileHistoryList() (first load only: afterwards the in-memory list is the
// truth, so entries added since start-up survive a reload); the INI sections
// General, Editor, GrammarCheck, TagSettings into AppFlag(); when `full`,
// the Window and Toolbars keys into LoadedWindowSettings(); KeyList.dat into
// KeyList(). A missing file counts as empty. The caller (the main window)
// then applies the window keys, the shortcuts and the user-tag menu.
void LoadAppSettings(bool full);

// What the close handler writes: FileHistory.dat from FileHistoryList();
// Splitter1 and ErrorListHeight; if `maximised` (window not in its normal
// state) Maxmize=1, otherwise the geometry, the eight Toolbars keys from
// `window` and Maxmize=0; the Editor keys the View menu and the zoom change
// (FontSize, WordWrap, LineNumbers), each only when it differs from the
// file; then flushes. Saves nothing while an external preview runs (returns false).
// Returns false also when a file could not be written.
bool SaveAppSettings(const TWindowSettings& window, bool maximised);

// What the configuration dialog's OK writes: the sections General, Editor,
// GrammarCheck and TagSettings from AppFlag(), flushed at once.
bool SaveConfigSettings();

// ---- File history (most recent first) ----
// FileHistory.dat holds one path per line in the StoredText form, so a path
// with characters outside Shift_JIS or with a line break stays one entry.
std::vector<QString>& FileHistoryList();
// Moves/inserts `path` at the top and trims to the FileHistory limit.
void AddFileHistory(const QString& path);
bool SaveFileHistory();

// ---- KeyList.dat ----
struct TKeyListEntry {
  std::string Caption;       // Shift_JIS, the text before the first "{"
  std::string ShortcutText;  // between the first "{" and the first "}"
  QKeyCombination Shortcut;  // meaningful only when HasShortcut
  bool HasShortcut = false;
};
const std::vector<TKeyListEntry>& KeyList();
// The last line whose caption equals `caption` exactly (Shift_JIS).
std::optional<TKeyListEntry> FindKeyAssignment(std::string_view caption);
// Parses one line "caption{shortcut}".
TKeyListEntry ParseKeyListLine(std::string_view line);
// Writes the given lines as KeyList.dat.
bool SaveKeyList(const std::vector<std::string>& lines);
// The assign button: reads KeyList.dat (missing = empty), deletes the first
// line whose caption part equals `caption`, appends caption{shortcutText},
// writes the file at once. KeyList() is not changed until the next LoadAppSettings.
bool AssignShortcut(std::string_view caption, std::string_view shortcutText);
// Formats one KeyList.dat line.
std::string KeyListLine(std::string_view caption, QKeyCombination shortcut, bool hasShortcut);

// ---- Shortcut texts ("Shift+Ctrl+Alt+Key") ----
// Accepts the prefixes Shift+, Ctrl+ (or ^), Alt+ in any order and case, then
// a letter, digit, F1..F12 or BkSp Tab Esc Enter Space PgUp PgDn End Home Left
// Up Right Down Ins Del. Returns nullopt for empty or unrecognised text.
std::optional<QKeyCombination> ParseShortcutText(std::string_view text);
// Modifiers in the order Shift+, Ctrl+, Alt+. Empty for a key without a name.
std::string ShortcutText(QKeyCombination shortcut);

// ---- UserTagList.dat ----
struct TUserTag {
  std::string Caption;       // decoded menu caption (Shift_JIS)
  std::string ShortcutText;  // decoded, spaces turned back into "+"
  std::optional<QKeyCombination> Shortcut;
  std::string TagText;  // raw line from the first "<" (whole line if none)
  std::string Before;   // TagText before the first "|"
  std::string After;    // TagText after the first "|" (empty if none)
};
// Raw lines of UserTagList.dat.
std::vector<std::string>& UserTags();
TUserTag ParseUserTagLine(std::string_view line);
// The line's comma-separated fields, each form-decoded ("+" -> blank,
// "%XX" -> byte, "%%" -> "%"; a malformed "%" stays as it is).
std::vector<std::string> SplitUserTagFields(std::string_view line);
bool SaveUserTags(const std::vector<std::string>& lines);

// ---- The INI file itself ----
class IniStore;
// The settings INI file, opened on first use (see DataPaths).
IniStore& SettingsIni();
// Closes the INI file without writing and forgets everything loaded, so the
// next LoadAppSettings starts afresh (tests, or after moving the files).
void ResetSettingsStore();
