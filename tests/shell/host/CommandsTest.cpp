// The command registry on its own: declaration, the enabling rules,
// KeyList.dat and the one-key rule, places, and the programming errors that
// stop the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <cstdlib>
#include <memory>

#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"
#include "shell/Commands.h"
#include "support/WindowFixture.h"

namespace {

// Every caption and category in these tests is a UTF-8 source literal, so it is read with fromUtf8
// rather than as Latin-1.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// A registry on a window of its own, with KeyList.dat holding `keyList`.
struct Registry {
  TWindowFixture fx;  // its settings folder only; no main window
  QMainWindow window;
  std::unique_ptr<TCommandRegistry> reg;

  // KeyList.dat is written and the settings are loaded before the registry is built, so the
  // registry starts from this `keyList`. Resetting the settings store and AppFlag first keeps
  // values left by an earlier test out of this one. The default empty `keyList` leaves KeyList.dat
  // as an empty file.
  explicit Registry(const char* keyList = "") {
    // KeyList.dat holds Shift_JIS bytes, so the UTF-8 literal is re-encoded before it is written.
    fx.WriteSetting("KeyList.dat", Bytes(enc::EncodeSjis(U(keyList))));
    ResetSettingsStore();
    AppFlag() = DefaultAppFlag();
    LoadAppSettings(true);
    reg = std::make_unique<TCommandRegistry>(&window);
  }
  // Every command declared here falls in the 編集 category. With the defaults it has no built-in key
  // and TNeeds::Nothing.
  QAction* Declare(const char* name, const char* caption, const char* key = "",
                   TNeeds needs = TNeeds::Nothing) {
    return reg->Declare({.Name = QString::fromLatin1(name),
                         .Category = U("編集"),
                         .Caption = U(caption),
                         .Shortcut = QString::fromLatin1(key),
                         .Needs = needs});
  }
};

// A declared command is disabled until SetHandler gives it something to run; a handler alone
// enables it.
TEST(Commands, DeclaredCommandWaitsForItsHandler) {
  Registry r;
  QAction* a = r.Declare("Cmd", "試し(&T)", "Ctrl+K");
  EXPECT_EQ(r.reg->Action(QStringLiteral("Cmd")), a);
  EXPECT_EQ(a->objectName(), QStringLiteral("Cmd"));
  EXPECT_EQ(a->text(), U("試し(&T)"));
  // The status tip is the caption without its mnemonic ampersand: "試し(&T)" becomes "試し(T)".
  EXPECT_EQ(a->statusTip(), U("試し(T)"));
  EXPECT_EQ(a->property("category").toString(), U("編集"));
  EXPECT_EQ(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
  EXPECT_TRUE(r.window.actions().contains(a));  // its key works in the window
  EXPECT_FALSE(a->isEnabled());
  int runs = 0;
  r.reg->SetHandler(QStringLiteral("Cmd"), [&runs] { ++runs; });
  EXPECT_TRUE(a->isEnabled());
  a->trigger();
  EXPECT_EQ(runs, 1);
  // Actions() returns the declared commands, here just the one.
  EXPECT_EQ(r.reg->Actions(), std::vector<QAction*>{a});
}

// Each row gets a fresh registry, so no state carries between rows. As the rows show, a command is
// enabled only with a handler and with its needs met: Nothing needs neither flag, Document needs
// an open document, and Selection needs both an open document and a selection. DocumentOwnState
// with no document stays off. The last row shows a missing handler wins over met needs.
TEST(Commands, NeedsDecideTheState) {
  struct Row {
    TNeeds needs;
    bool open, selection, handler, enabled;
  } rows[] = {
      {TNeeds::Nothing, false, false, true, true},
      {TNeeds::Nothing, false, false, false, false},
      {TNeeds::Document, false, false, true, false},
      {TNeeds::Document, true, false, true, true},
      {TNeeds::Selection, true, false, true, false},
      {TNeeds::Selection, true, true, true, true},
      {TNeeds::Selection, false, true, true, false},
      {TNeeds::DocumentOwnState, false, false, true, false},
      {TNeeds::Document, true, true, false, false},
  };
  for (const Row& row : rows) {
    Registry r;
    QAction* a = r.Declare("Cmd", "試し", "", row.needs);
    if (row.handler) r.reg->SetHandler(QStringLiteral("Cmd"), [] {});
    r.reg->UpdateStates(row.open, row.selection);
    // The streamed values name the failing row in the test output.
    EXPECT_EQ(a->isEnabled(), row.enabled) << int(row.needs) << row.open << row.selection;
  }
  // The owner's own state stands while a document is open.
  Registry r;
  QAction* own = r.Declare("Own", "自前", "", TNeeds::DocumentOwnState);
  r.reg->SetHandler(QStringLiteral("Own"), [] {});
  r.reg->UpdateStates(true, false);
  // With a document open, UpdateStates leaves a DocumentOwnState command at whatever the owner
  // last set, disabled or enabled.
  own->setEnabled(false);
  r.reg->UpdateStates(true, true);
  EXPECT_FALSE(own->isEnabled());
  own->setEnabled(true);
  r.reg->UpdateStates(true, false);
  EXPECT_TRUE(own->isEnabled());
  // A handler given later follows the state last applied.
  QAction* late = r.Declare("Late", "後から", "", TNeeds::Selection);
  r.reg->UpdateSelection(true);
  r.reg->SetHandler(QStringLiteral("Late"), [] {});
  EXPECT_TRUE(late->isEnabled());
  r.reg->UpdateSelection(false);
  EXPECT_FALSE(late->isEnabled());
}

// KeyList.dat reaches a command whenever it is declared, and a key given
// to one command is taken from the one that had it.
TEST(Commands, KeyListReachesEveryPlainCommand) {
  // Each KeyList.dat line is caption{key} and is matched by caption, not by command name. Empty
  // braces remove the key. The 標準 line names a standard action's caption and is ignored for it.
  Registry r(
      "後の命令{Ctrl+N}\n"
      "消す命令{}\n"
      "標準{Ctrl+J}\n");
  // First keeps its built-in Ctrl+N only until a command with caption 後の命令 is declared and claims
  // that key.
  QAction* first = r.Declare("First", "先の命令", "Ctrl+N");
  QAction* gone = r.Declare("Gone", "消す命令", "Ctrl+D");
  EXPECT_EQ(first->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  // Gone's built-in Ctrl+D is removed by its empty {} line.
  EXPECT_TRUE(gone->shortcut().isEmpty());
  QAction* later = r.Declare("Later", "後の命令");
  EXPECT_EQ(later->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_TRUE(first->shortcut().isEmpty());
  // A built-in key a KeyList.dat line has given away stays with that line.
  QAction* clash = r.Declare("Clash", "衝突", "Ctrl+N");
  EXPECT_TRUE(clash->shortcut().isEmpty());
  EXPECT_EQ(later->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  // Standard actions and menu items keep their built-in keys.
  QAction* standard = r.reg->Declare({.Name = QStringLiteral("Std"),
                                      .Caption = U("標準"),
                                      .Shortcut = QStringLiteral("Ctrl+C"),
                                      .Kind = TCommandKind::Standard});
  EXPECT_EQ(standard->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  // ApplyKeyList again (after a reload) changes nothing more.
  r.reg->ApplyKeyList();
  EXPECT_EQ(later->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_TRUE(first->shortcut().isEmpty());
}

// A fallback handler alone enables the command and runs it. A later SetHandler replaces it without
// the "second handler" stop that two SetHandler calls cause.
TEST(Commands, FallbackGivesWayToTheRealHandler) {
  Registry r;
  QAction* a = r.Declare("Paste", "貼り付け");
  int plain = 0, coloured = 0;
  r.reg->SetFallbackHandler(QStringLiteral("Paste"), [&plain] { ++plain; });
  a->trigger();
  r.reg->SetHandler(QStringLiteral("Paste"), [&coloured] { ++coloured; });
  a->trigger();
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(coloured, 1);
}

// Place inserts before the place's hidden marker action, in call order. Without a text, the
// command's own action is inserted. With a text, an alias action is inserted: it has its own
// caption, copies the command's key, follows its enabled state and runs its handler.
TEST(Commands, PlacesPutCommandsWhereTheOwnerSaid) {
  Registry r;
  QMenu menu;
  QAction* head = menu.addAction(QStringLiteral("head"));
  auto* mark = new QAction(&menu);
  mark->setVisible(false);
  menu.addAction(mark);
  QAction* tail = menu.addAction(QStringLiteral("tail"));
  r.reg->DeclarePlace(QStringLiteral("Menu.Middle"), &menu, mark);
  QAction* one = r.Declare("One", "一つ目");
  QAction* two = r.Declare("Two", "二つ目", "Ctrl+2");
  r.reg->Place(QStringLiteral("Menu.Middle"), QStringLiteral("One"));
  r.reg->Place(QStringLiteral("Menu.Middle"), QStringLiteral("Two"), U("別名"));
  const QList<QAction*> items = menu.actions();
  // The five items are head, One, the alias of Two, the marker and tail.
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0], head);
  EXPECT_EQ(items[1], one);
  QAction* alias = items[2];
  EXPECT_EQ(alias->text(), U("別名"));
  EXPECT_EQ(alias->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));
  EXPECT_EQ(items[3], mark);
  EXPECT_EQ(items[4], tail);
  // The alias follows its command and runs it.
  int runs = 0;
  EXPECT_FALSE(alias->isEnabled());
  r.reg->SetHandler(QStringLiteral("Two"), [&runs] { ++runs; });
  EXPECT_TRUE(alias->isEnabled());
  alias->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(r.reg->HasPlace(QStringLiteral("Menu.Middle")));
  (void)two;
  // A place of its own kind gets the command and the text.
  QString seen;
  // A place declared with a callback inserts nothing itself. Each Place call hands the callback
  // the command's action and the text given.
  r.reg->DeclarePlace(QStringLiteral("Buttons"),
                      [&seen](QAction* c, const QString& text) { seen = c->objectName() + text; });
  r.reg->Place(QStringLiteral("Buttons"), QStringLiteral("One"), QStringLiteral("!"));
  EXPECT_EQ(seen, QStringLiteral("One!"));
}

// Programming errors stop the program with a message naming the culprit.
TEST(CommandsDeathTest, UnknownNamesAndDoubleDeclarationsStop) {
  // The threadsafe style re-runs the test binary for each death statement instead of only forking.
  // The child starts through main and builds its own QApplication.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each statement builds its own Registry inside the death block. The quoted string is a regular
  // expression matched against the dying process's stderr.
  EXPECT_DEATH(
      {
        Registry r;
        r.reg->Action(QStringLiteral("NoSuchCommand"));
      },
      "unknown command \"NoSuchCommand\"");
  EXPECT_DEATH(
      {
        Registry r;
        r.reg->SetHandler(QStringLiteral("Typo"), [] {});
      },
      "unknown command \"Typo\"");
  EXPECT_DEATH(
      {
        Registry r;
        r.Declare("Cmd", "試し");
        r.reg->Place(QStringLiteral("Nowhere"), QStringLiteral("Cmd"));
      },
      "unknown place \"Nowhere\"");
  EXPECT_DEATH(
      {
        Registry r;
        QMenu menu;
        r.reg->DeclarePlace(QStringLiteral("Menu"), &menu);
        r.reg->Place(QStringLiteral("Menu"), QStringLiteral("Missing"));
      },
      "unknown command \"Missing\"");
  // Declaring a name a second time stops the program; nothing replaces or merges the first
  // declaration.
  EXPECT_DEATH(
      {
        Registry r;
        r.Declare("Cmd", "試し");
        r.Declare("Cmd", "もう一度");
      },
      "declared twice");
  EXPECT_DEATH(
      {
        Registry r;
        r.Declare("Cmd", "試し");
        r.reg->SetHandler(QStringLiteral("Cmd"), [] {});
        r.reg->SetHandler(QStringLiteral("Cmd"), [] {});
      },
      "second handler");
  // Two plain commands with the same built-in key stop the program. A KeyList.dat key, by
  // contrast, moves from one command to the other.
  EXPECT_DEATH(
      {
        Registry r;
        r.Declare("A", "一", "Ctrl+Q");
        r.Declare("B", "二", "Ctrl+Q");
      },
      "both have the key");
}

}  // namespace

// The platform is chosen when QApplication is constructed, so the offscreen default is set first.
// A value already in the environment is left as it is.
int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
