/*
 * Checks the settings layer against real files in temporary folders. These are loading tavix.ini
 * and the .dat files into AppFlag, the file history, user tags, key assignments and window
 * settings; saving them back; and DataPaths choosing the folders those files live in. Each test
 * gets a fresh program folder and configuration folder. SetUp points the program and
 * XDG_CONFIG_HOME at them and empties the store and AppFlag, and TearDown empties the store again.
 * Most tests first make the folder look like a portable install, then write files, call
 * LoadAppSettings, and compare the results or the bytes saved.
 */
#include "shell/AppSettings.h"
#include "shell/DataFiles.h"
#include "shell/DataPaths.h"
#include "shell/IniStore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>

namespace {

using Lines = std::vector<std::string>;
using Paths = std::vector<QString>;
using testfiles::Q;

using testfiles::ReadFile;

// A fatal assertion in a void helper only returns from the helper. The test is marked failed but
// goes on, which is why callers stay short.
void WriteFile(const QString& path, const std::string& bytes) {
  ASSERT_TRUE(testfiles::WriteFile(path, bytes));
}

class AppSettingsTest : public ::testing::Test {
 protected:
  // The environment is set before SetProgramLocation, so any configuration path it works out falls
  // inside configHome. SetPrivate(..., false) makes the folder the user's own, as opposed to the
  // group-writable case tested below. AppFlag() returns shared state, so it is reset here to keep
  // one test's values out of the next.
  void SetUp() override {
    ASSERT_TRUE(exeDir.IsValid());
    ASSERT_TRUE(configHome.IsValid());
    // Keep any fallback to the configuration folder inside the test.
    ::setenv("XDG_CONFIG_HOME", configHome.Path().toUtf8().constData(), 1);
    testfiles::SetPrivate(exeDir.Path(), false);
    DataPaths::SetProgramLocation(exeDir.Path(), "tavix");
    ResetSettingsStore();
    AppFlag() = TApplicationFlag{};
  }
  // Emptying the store and the program location keeps loaded files and paths from reaching the
  // next test.
  void TearDown() override {
    ResetSettingsStore();
    DataPaths::SetProgramLocation(QString());
  }
  QString File(const char* name) const { return exeDir.File(name); }
  // Marks the folder as a portable install holding the shipped files.
  void ShipDefaults() {
    for (const char* n : DataPaths::kSeededFiles) WriteFile(File(n), "");
  }

  testfiles::TempFolder exeDir;
  testfiles::TempFolder configHome;
};

TEST_F(AppSettingsTest, MissingFilesGiveDefaultsAndLoadingGoesOn) {
  WriteFile(File("tavix.ini"), "");  // an install in use, but no .dat files
  WriteFile(File("KeyList.dat"), "上書き保存(&S){F9}\r\n");
  // Only tavix.ini and KeyList.dat exist, yet the settings folder is already the program folder.
  ASSERT_EQ(DataPaths::SettingsDir(), exeDir.Path());

  LoadAppSettings(true);
  const TApplicationFlag& f = AppFlag();
  const TApplicationFlag d = DefaultAppFlag();
  EXPECT_TRUE(UserTags().empty());
  EXPECT_TRUE(FileHistoryList().empty());
  // The step after the missing files still ran.
  ASSERT_TRUE(FindKeyAssignment("上書き保存(&S)"));
  EXPECT_EQ(FindKeyAssignment("上書き保存(&S)")->ShortcutText, "F9");

  EXPECT_EQ(f.NewFileType, 1);
  EXPECT_EQ(f.StartUpFunc, 0);
  EXPECT_EQ(f.PutCode, 0);
  EXPECT_EQ(f.FileHistory, 10);
  EXPECT_EQ(f.TextColor, 0u);
  EXPECT_EQ(f.BackColor, 0xFFFFFFu);
  EXPECT_EQ(f.ElementColor, 0xFF0000u);
  EXPECT_EQ(f.AttrColor, 0x008000u);
  EXPECT_EQ(f.AttrStringColor, 0xFF00FFu);
  EXPECT_EQ(f.DoctypeColor, 0x800040u);
  EXPECT_EQ(f.CommentColor, 0x0000FFu);
  EXPECT_EQ(f.MarkerColor, 16752029u);
  EXPECT_EQ(f.FontSize, 10);
  EXPECT_EQ(f.FontName, "ＭＳ ゴシック");
  EXPECT_EQ(f.LengthSize, 110);
  EXPECT_TRUE(f.AutoIndent && f.EasyBR && f.TagPaster && f.MCrLf && f.MCtrl && f.MDsp && f.MTab &&
              f.MEot);
  EXPECT_FALSE(f.IsTagBold || f.WordWrap || f.SimpleMode || f.WordWrapMarker || f.MSsp);
  EXPECT_FALSE(f.ElementType || f.AttrType || f.IndispensableTagCheck);
  EXPECT_TRUE(f.ParenthesisCheck && f.UnknownTagCheck && f.DbQuot);
  // The default working folder is the settings folder with a trailing slash. The browser paths
  // equal DefaultAppFlag's.
  EXPECT_EQ(f.DWPath, exeDir.Path() + "/");
  EXPECT_EQ(f.IEPath, d.IEPath);
  EXPECT_EQ(f.NNPath, d.NNPath);

  const TWindowSettings& w = LoadedWindowSettings();
  // The geometry stays all zero when no [Window] section is read, while Splitter1 falls back to
  // 209.
  EXPECT_FALSE(w.Top || w.Left || w.Width || w.Height);
  EXPECT_EQ(w.Splitter1, 209);
  EXPECT_FALSE(w.Maxmize);
  EXPECT_TRUE(w.SourceTreeView && w.SourceCheckView && w.GeneralToolbar && w.SearchToolbar &&
              w.ColorToolbar && w.PathToolBar && w.TagListToolBar && w.RimitBrowseToolbar);
}

TEST_F(AppSettingsTest, LoadReadsIniAndDataFiles) {
  ShipDefaults();
  // The section names appear as [general] and [EDITOR], and their values are still read, so
  // sections match regardless of case. MSsp=5, ElementType=2 and TagPaster=abc all read as true,
  // so any of these values counts as on.
  WriteFile(
      File("tavix.ini"),
      "[general]\r\nNewFileType=2\r\nStartUpFunc=1\r\nIEPath=/opt/ブラウザ\r\nDWPath=/home/u/作業/"
      "\r\n"
      "PutCode=3\r\nFileHistory=0\r\n"
      "[EDITOR]\r\nTextColor=0xFFFFFF\r\nFontName=IPAゴシック\r\nFontSize=12\r\nIsTagBold=1\r\n"
      "MSsp=5\r\n"
      "[GrammarCheck]\r\nDbQuot=0\r\n"
      "[TagSettings]\r\nEasyBR=0\r\nElementType=2\r\nAttrType=1\r\nTagPaster=abc\r\n"
      "[Window]\r\nTop=10\r\nLeft=20\r\nWidth=800\r\nHeight=600\r\nSplitter1=150\r\nMaxmize=1\r\n"
      "[Toolbars]\r\nColorToolbar=0\r\nSourceCheckView=0\r\n");
  WriteFile(File("FileHistory.dat"), "/a/b.html\r\n/c/ボ.html\r\n");
  WriteFile(File("UserTagList.dat"),
            "メニュー名,Ctrl+1,<tag>|</tag>\r\nA+B,Ctrl+Shift+B,<b>|</b>\r\n");
  WriteFile(File("KeyList.dat"),
            "ボディ要素先頭に移動(&B){Ctrl+B}\r\n上書き保存(&S){}\r\n検索(&F){Ctrl+G}\r\n"
            "検索(&F){F8}\r\nありません{Ctrl+K}\r\n");

  LoadAppSettings(true);
  const TApplicationFlag& f = AppFlag();
  EXPECT_EQ(f.NewFileType, 2);
  EXPECT_EQ(f.StartUpFunc, 1);
  EXPECT_EQ(f.IEPath, Q(u"/opt/ブラウザ"));
  EXPECT_EQ(f.DWPath, Q(u"/home/u/作業/"));
  EXPECT_EQ(f.PutCode, 3);
  EXPECT_EQ(f.FileHistory, 0);
  EXPECT_EQ(f.TextColor, 0xFFFFFFu);
  EXPECT_EQ(f.FontName, "IPAゴシック");
  EXPECT_EQ(f.FontSize, 12);
  EXPECT_TRUE(f.IsTagBold);
  EXPECT_TRUE(f.MSsp);
  EXPECT_FALSE(f.DbQuot);
  EXPECT_TRUE(f.ParenthesisCheck);
  EXPECT_FALSE(f.EasyBR);
  EXPECT_TRUE(f.ElementType);
  EXPECT_TRUE(f.AttrType);
  EXPECT_TRUE(f.TagPaster);

  EXPECT_EQ(FileHistoryList(), (Paths{Q(u"/a/b.html"), Q(u"/c/ボ.html")}));
  ASSERT_EQ(UserTags().size(), 2u);
  // In a user tag caption, the "+" of "A+B" becomes a blank.
  EXPECT_EQ(ParseUserTagLine(UserTags()[1]).Caption, "A B");

  const auto body = FindKeyAssignment("ボディ要素先頭に移動(&B)");
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->HasShortcut);
  EXPECT_EQ(body->Shortcut, QKeyCombination(Qt::ControlModifier, Qt::Key_B));
  const auto save = FindKeyAssignment("上書き保存(&S)");
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->HasShortcut);  // removes the built-in Ctrl+S
  ASSERT_TRUE(FindKeyAssignment("検索(&F)"));
  EXPECT_EQ(FindKeyAssignment("検索(&F)")->ShortcutText, "F8");  // the later line wins
  // Lookups match whole captions only: "検索" finds nothing although "検索(&F)" exists, and "" finds
  // nothing.
  EXPECT_FALSE(FindKeyAssignment("検索"));
  EXPECT_FALSE(FindKeyAssignment(""));

  const TWindowSettings& w = LoadedWindowSettings();
  EXPECT_EQ(w.Top, 10);
  EXPECT_EQ(w.Left, 20);
  EXPECT_EQ(w.Width, 800);
  EXPECT_EQ(w.Height, 600);
  EXPECT_EQ(w.Splitter1, 150);
  EXPECT_TRUE(w.Maxmize);
  EXPECT_FALSE(w.ColorToolbar);
  EXPECT_FALSE(w.SourceCheckView);
  EXPECT_TRUE(w.SourceTreeView && w.GeneralToolbar && w.PathToolBar);
}

TEST_F(AppSettingsTest, ConfigSaveRoundTripKeepsHistoryAddedSinceStartUp) {
  ShipDefaults();
  WriteFile(File("FileHistory.dat"), "/old.html\r\n");
  LoadAppSettings(true);

  TApplicationFlag& f = AppFlag();
  f.NewFileType = 0;
  f.StartUpFunc = 1;
  f.IEPath = Q(u"/usr/bin/chromium");
  f.NNPath = QString();
  f.DWPath = Q(u"/作業/");
  f.PutCode = 2;
  // A negative history limit is written as 0, which means unlimited.
  f.FileHistory = -3;  // stored as 0
  f.TextColor = 0x123456;
  f.BackColor = 0;
  f.CommentColor = 0xC0C0C0;
  f.FontSize = 14;
  f.FontName = "ＭＳ 明朝";
  f.IsTagBold = true;
  f.WordWrap = true;
  f.LineNumbers = true;
  f.AutoIndent = false;
  f.SimpleMode = true;
  f.LengthSize = 80;
  f.MarkerColor = 1;
  f.MEot = false;
  f.ParenthesisCheck = false;
  f.IndispensableTagCheck = true;
  f.ElementType = true;
  f.EasyBR = false;
  f.TagPaster = false;
  const TApplicationFlag saved = f;
  AddFileHistory(Q(u"/new.html"));
  ASSERT_TRUE(SaveConfigSettings());

  const std::string ini = ReadFile(File("tavix.ini"));
  EXPECT_NE(ini.find("EasyBR=0\r\n"), std::string::npos);
  EXPECT_NE(ini.find("ElementType=1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("FileHistory=0\r\n"), std::string::npos);
  // SaveConfigSettings writes no [Window] section, so geometry is left for the close save.
  EXPECT_EQ(ini.find("[Window]"), std::string::npos);

  f = TApplicationFlag{};
  LoadAppSettings(false);
  // After AppFlag is cleared and reloaded with false, the history still holds the entry added
  // after start-up, ahead of the old one.
  EXPECT_EQ(FileHistoryList(), (Paths{Q(u"/new.html"), Q(u"/old.html")}));
  EXPECT_EQ(f.NewFileType, 0);
  EXPECT_EQ(f.StartUpFunc, 1);
  EXPECT_EQ(f.IEPath, saved.IEPath);
  EXPECT_EQ(f.NNPath, QString());
  EXPECT_EQ(f.DWPath, saved.DWPath);
  EXPECT_EQ(f.PutCode, 2);
  EXPECT_EQ(f.FileHistory, 0);
  EXPECT_EQ(f.TextColor, 0x123456u);
  EXPECT_EQ(f.BackColor, 0u);
  EXPECT_EQ(f.CommentColor, 0xC0C0C0u);
  EXPECT_EQ(f.FontSize, 14);
  EXPECT_EQ(f.FontName, "ＭＳ 明朝");
  EXPECT_EQ(f.LengthSize, 80);
  EXPECT_EQ(f.MarkerColor, 1u);
  EXPECT_TRUE(f.IsTagBold && f.WordWrap && f.LineNumbers && f.SimpleMode &&
              f.IndispensableTagCheck && f.ElementType);
  EXPECT_FALSE(f.AutoIndent || f.MEot || f.ParenthesisCheck || f.EasyBR || f.TagPaster);
  // Fields the test never set, such as MCrLf, come back as their defaults.
  EXPECT_TRUE(f.MCrLf && f.DbQuot && f.UnknownTagCheck);
}

TEST_F(AppSettingsTest, CloseSaveWritesHistoryGeometryAndBars) {
  ShipDefaults();
  WriteFile(File("tavix.ini"), "; keep me\r\n[General]\r\nPutCode=1\r\n");
  LoadAppSettings(true);
  AddFileHistory(Q(u"/x/ポ.html"));

  TWindowSettings w;
  w.Top = 5;
  w.Left = 6;
  w.Width = 700;
  w.Height = 500;
  w.Splitter1 = 250;
  w.ErrorListHeight = 180;
  w.SearchToolbar = false;
  w.RimitBrowseToolbar = false;
  ASSERT_TRUE(SaveAppSettings(w, false));

  EXPECT_EQ(ReadFile(File("FileHistory.dat")), "/x/ポ.html\r\n");
  const std::string ini = ReadFile(File("tavix.ini"));
  // The close save keeps the user's comment line and existing keys byte for byte at the start of
  // the file. The second load reads PutCode=1 from [General].
  EXPECT_EQ(ini.rfind("; keep me\r\n[General]\r\nPutCode=1\r\n", 0), 0u);

  ResetSettingsStore();
  LoadAppSettings(true);
  const TWindowSettings& r = LoadedWindowSettings();
  EXPECT_EQ(r.Top, 5);
  EXPECT_EQ(r.Left, 6);
  EXPECT_EQ(r.Width, 700);
  EXPECT_EQ(r.Height, 500);
  EXPECT_EQ(r.Splitter1, 250);
  EXPECT_EQ(r.ErrorListHeight, 180);
  EXPECT_FALSE(r.Maxmize);
  EXPECT_FALSE(r.SearchToolbar);
  EXPECT_FALSE(r.RimitBrowseToolbar);
  EXPECT_TRUE(r.GeneralToolbar && r.SourceTreeView && r.TagListToolBar);
  EXPECT_EQ(FileHistoryList(), Paths{Q(u"/x/ポ.html")});
  EXPECT_EQ(AppFlag().PutCode, 1);
}

// Maximised, the geometry and the bars keep the last normal exit's values;
// the panes' sizes are kept as the user left them.
TEST_F(AppSettingsTest, ClosingMaximisedKeepsGeometryAndBars) {
  ShipDefaults();
  const std::string before =
      "[Window]\r\nTop=1\r\nLeft=2\r\nWidth=3\r\nHeight=4\r\nSplitter1=99\r\nMaxmize=0\r\n"
      "[Toolbars]\r\nColorToolbar=0\r\n";
  WriteFile(File("tavix.ini"), before);
  LoadAppSettings(true);

  TWindowSettings w;
  w.Top = 100;
  w.Splitter1 = 300;
  w.ErrorListHeight = 140;
  w.ColorToolbar = true;
  ASSERT_TRUE(SaveAppSettings(w, true));
  std::string want = before;
  // Only Splitter1 changes ("Splitter1=99", 12 characters, becomes "Splitter1=300"). Maxmize=0
  // becomes 1, and ErrorListHeight is added right after it. Top=1 and ColorToolbar=0 keep their
  // old values although w says otherwise.
  want.replace(want.find("Splitter1=99"), 12, "Splitter1=300");
  want.replace(want.find("Maxmize=0"), 9, "Maxmize=1\r\nErrorListHeight=140");
  EXPECT_EQ(ReadFile(File("tavix.ini")), want);
}

TEST_F(AppSettingsTest, NothingSavedWhileExternalPreviewRuns) {
  ShipDefaults();
  WriteFile(File("FileHistory.dat"), "/a.html\r\n");
  LoadAppSettings(true);
  AddFileHistory(Q(u"/b.html"));
  AppFlag().ExtPreviewRunning = true;
  // While a preview runs, the save refuses and touches nothing. The history file keeps its one
  // line, and ReadFile reports the absent ini as "<missing>".
  EXPECT_FALSE(SaveAppSettings(TWindowSettings{}, false));
  EXPECT_EQ(ReadFile(File("FileHistory.dat")), "/a.html\r\n");
  EXPECT_EQ(ReadFile(File("tavix.ini")), "<missing>");
}

TEST_F(AppSettingsTest, HistoryLimit) {
  ShipDefaults();
  WriteFile(File("FileHistory.dat"), "/1\r\n/2\r\n/3\r\n");
  LoadAppSettings(true);
  AppFlag().FileHistory = 3;
  // With a limit of 3, re-adding /2 moves it to the top. Adding /4 then drops /3 from the bottom.
  // With the limit at 0, all 3 + 20 = 23 entries stay.
  AddFileHistory(Q(u"/2"));  // moves to the top, no duplicate
  EXPECT_EQ(FileHistoryList(), (Paths{Q(u"/2"), Q(u"/1"), Q(u"/3")}));
  AddFileHistory(Q(u"/4"));
  EXPECT_EQ(FileHistoryList(), (Paths{Q(u"/4"), Q(u"/2"), Q(u"/1")}));
  AppFlag().FileHistory = 0;  // unlimited
  for (int i = 0; i < 20; ++i) AddFileHistory(QStringLiteral("/n%1").arg(i));
  EXPECT_EQ(FileHistoryList().size(), 23u);
}

// Paths outside code page 932, with line breaks, end blanks or a leading
// escape character survive the close save and the next start, and the files
// keep plain entries exactly as earlier versions wrote them.
TEST_F(AppSettingsTest, PathsOutsideShiftJisRoundTrip) {
  ShipDefaults();
  WriteFile(File("FileHistory.dat"), "/作業/old.html\r\n*notes.html\r\n");
  LoadAppSettings(true);
  // An earlier version's lines read as they stand.
  ASSERT_EQ(FileHistoryList(), (Paths{Q(u"/作業/old.html"), Q(u"*notes.html")}));

  const Paths added = {
      Q(u"/home/user/caf\u00E9/\u301C.html"),
      Q(u"/home/user/\U0001F600/\uD55C\uAD6D.html"),
      Q(u"/tmp/two\nlines.html"),
      Q(u"/tmp/ends in blank "),
      Q(u"/tmp/\uFF5E.html"),  // the character U+301C is written as in Shift_JIS
  };
  AppFlag().FileHistory = 0;
  // Each add goes to the top, so adding in reverse leaves the list in the order of added.
  for (auto it = added.rbegin(); it != added.rend(); ++it) AddFileHistory(*it);
  TApplicationFlag& f = AppFlag();
  f.DWPath = Q(u"/home/user/caf\u00E9/\u301C/\U0001F600/");
  f.IEPath = Q(u"/opt/\u00E9/browser\r\n[Editor]\r\nFontSize=-5");
  f.NNPath = Q(u"  /opt/nn  ");
  f.FontSize = 12;
  ASSERT_TRUE(SaveConfigSettings());
  ASSERT_TRUE(SaveAppSettings(TWindowSettings{}, false));

  // A line starting with "*" is escaped. Each character it cannot hold plainly becomes "*" plus
  // the hex code point plus ";"; for example é (U+00E9) becomes "*E9;", a line break "*A;" and a
  // trailing blank "*20;". A plain path that starts with "*" is escaped too: "*notes.html" is
  // written as "**2A;notes.html". Paths needing no escape are written unmarked.
  EXPECT_EQ(ReadFile(File("FileHistory.dat")),
            "*/home/user/caf*E9;/*301C;.html\r\n"
            "*/home/user/*1F600;/*D55C;*AD6D;.html\r\n"
            "*/tmp/two*A;lines.html\r\n"
            "*/tmp/ends in blank*20;\r\n"
            "/tmp/～.html\r\n"
            "/作業/old.html\r\n"
            "**2A;notes.html\r\n");
  const std::string ini = ReadFile(File("tavix.ini"));
  EXPECT_NE(ini.find("\r\nDWPath=*/home/user/caf*E9;/*301C;/*1F600;/\r\n"), std::string::npos)
      << ini;

  ResetSettingsStore();
  AppFlag() = TApplicationFlag{};
  LoadAppSettings(true);
  Paths want = added;
  want.push_back(Q(u"/作業/old.html"));
  want.push_back(Q(u"*notes.html"));
  EXPECT_EQ(FileHistoryList(), want);
  EXPECT_EQ(AppFlag().DWPath, Q(u"/home/user/caf\u00E9/\u301C/\U0001F600/"));
  EXPECT_EQ(AppFlag().IEPath, Q(u"/opt/\u00E9/browser\r\n[Editor]\r\nFontSize=-5"));
  EXPECT_EQ(AppFlag().NNPath, Q(u"  /opt/nn  "));
  // No section or key was injected.
  EXPECT_EQ(AppFlag().FontSize, 12);
  EXPECT_EQ(ini.find("\n[Editor]"), ini.rfind("\n[Editor]"));
  EXPECT_EQ(ini.find("\nFontSize="), ini.rfind("\nFontSize="));
}

TEST_F(AppSettingsTest, AssignShortcutReplacesTheLineOfThatCaption) {
  ShipDefaults();
  WriteFile(File("KeyList.dat"), "検索(&F){Ctrl+F}\r\nボディ要素先頭に移動(&B){F2}\r\n");
  // "検索" merely occurs inside "検索(&F)": that line stays.
  ASSERT_TRUE(AssignShortcut("検索", "Ctrl+Shift+F"));
  EXPECT_EQ(ReadFile(File("KeyList.dat")),
            "検索(&F){Ctrl+F}\r\nボディ要素先頭に移動(&B){F2}\r\n検索{Ctrl+Shift+F}\r\n");
  ASSERT_TRUE(AssignShortcut("検索", "F9"));
  ASSERT_TRUE(AssignShortcut("ボディ要素先頭に移動(&B)", ""));
  EXPECT_EQ(ReadFile(File("KeyList.dat")),
            "検索(&F){Ctrl+F}\r\n検索{F9}\r\nボディ要素先頭に移動(&B){}\r\n");

  testfiles::Remove(File("KeyList.dat"));
  // With KeyList.dat gone, assigning a key creates the file with just that line.
  ASSERT_TRUE(AssignShortcut("上書き保存(&S)", "F12"));
  EXPECT_EQ(ReadFile(File("KeyList.dat")), "上書き保存(&S){F12}\r\n");
}

TEST_F(AppSettingsTest, SharedProgramFolderUsesSeededConfigFolder) {
  WriteFile(File("KeyList.dat"), "上書き保存(&S){F9}\r\n");
  WriteFile(File("UserTagList.dat"), "X,,<x>\r\n");
  // Writable by the group: not the user's own folder.
  testfiles::SetPrivate(exeDir.Path(), true);
  DataPaths::SetProgramLocation(exeDir.Path(), "tavix");
  // Without shipped files or tavix.ini, and in a group-writable folder, the install is not
  // portable. Settings go under configHome while the data files are still read from the program
  // folder.
  EXPECT_FALSE(DataPaths::IsPortable());
  const QString dir = DataPaths::SettingsDir();
  EXPECT_TRUE(dir.startsWith(configHome.Path())) << dir.toStdString();
  EXPECT_EQ(DataPaths::IniFilePath(), dir + "/tavix.ini");
  EXPECT_EQ(DataPaths::ProgramDataDir(), exeDir.Path());

  LoadAppSettings(true);
  EXPECT_EQ(UserTags(), Lines{"X,,<x>"});
  ASSERT_TRUE(FindKeyAssignment("上書き保存(&S)"));
  // The working folder of an installed program is the home, never the
  // hidden settings folder.
  EXPECT_EQ(AppFlag().DWPath, qEnvironmentVariable("HOME") + "/");
  AddFileHistory(Q(u"/z.html"));
  ASSERT_TRUE(SaveAppSettings(TWindowSettings{}, false));
  // The close save writes only into the settings folder and leaves the program folder untouched.
  EXPECT_EQ(ReadFile(dir + "/FileHistory.dat"), "/z.html\r\n");
  EXPECT_TRUE(testfiles::Exists(dir + "/tavix.ini"));
  EXPECT_FALSE(testfiles::Exists(File("tavix.ini")));
  EXPECT_FALSE(testfiles::Exists(File("FileHistory.dat")));
}

// An install: <prefix>/bin/tavix with the shipped files in
// <prefix>/share/tavix, wherever the prefix is.
TEST_F(AppSettingsTest, InstalledProgramReadsDataUnderItsPrefix) {
  const std::string prefix = exeDir.Path().toStdString();
  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_directories(prefix + "/share/tavix");
  const QString data = exeDir.Path() + "/share/tavix";
  WriteFile(data + "/KeyList.dat", "上書き保存(&S){F9}\r\n");
  WriteFile(data + "/ElementList.dat", "+p&$\r\n");
  // The location is given as "bin/../bin", and the data folder is still found as
  // <prefix>/share/tavix.
  DataPaths::SetProgramLocation(exeDir.Path() + "/bin/../bin", "tavix");

  EXPECT_FALSE(DataPaths::IsPortable());
  EXPECT_EQ(DataPaths::InstalledDataDir(), data);
  EXPECT_EQ(DataPaths::ProgramDataDir(), data);
  EXPECT_EQ(DataPaths::FindProgramDataFile("ElementList.dat"), data + "/ElementList.dat");
  // The settings go to the configuration folder, seeded from there.
  EXPECT_TRUE(DataPaths::SettingsDir().startsWith(configHome.Path()));
  LoadAppSettings(true);
  ASSERT_TRUE(FindKeyAssignment("上書き保存(&S)"));
}

}  // namespace
