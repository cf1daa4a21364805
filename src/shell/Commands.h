#pragma once
// The one command registry of the main window.
//
// Every command of the program is declared once, by the subsystem that owns
// it, in its own folder: name, caption, category, built-in shortcut, when it
// may run (TNeeds) and which places it joins. The window declares the places
// (anchors, see shell/Anchors.h) inside its menus and bars; a subsystem puts
// its commands there with Place() and never names another subsystem's
// commands. A command stays disabled until it has a handler, so commands of
// later work show in the menus, disabled, from their declaration alone.
//
// KeyList.dat and the rule that no key sits on two commands apply to every
// plain command, at its declaration and again at every ApplyKeyList().
//
// An unknown command or place name is a programming error: the registry
// stops the program with a message (in every build), so a test running the
// program's wiring fails at once.
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QWidget;

// When a command may run, besides having a handler.
enum class TNeeds {
  Nothing,           // whenever it has a handler
  Document,          // a document is open
  Selection,         // the current editor has a selection
  DocumentOwnState,  // disabled with no document; with one its owner decides
};

// Which shortcut rules apply.
enum class TCommandKind {
  Plain,     // a command of the window: KeyList.dat applies and the
             // configuration dialog lists it
  Standard,  // a platform standard action (cut, copy, delete, select all, exit)
  MenuItem,  // a plain menu item (help, configuration)
};

// One command. Designated initialisers read well:
//   reg.Declare({.Name = "FindLine", .Category = "検索", .Caption = "指定行に移動(&G)",
//                .Needs = TNeeds::Document});
struct TCommandInfo {
  QString Name{};  // object name of the action; unique
  QString Category{};  // "ファイル", "編集", "検索", "表示", "タグ挿入", "ツール"; empty for none
  QString Caption{};   // menu caption; the key of KeyList.dat
  QString Shortcut{};  // built-in key in portable text ("Ctrl+N"); empty for none
  QString IconText{};  // short toolbar label; empty: taken from the caption
  QString Hint{};      // tooltip and status text; empty: the caption without "&"
  QIcon Icon{};
  TNeeds Needs = TNeeds::Nothing;
  TCommandKind Kind = TCommandKind::Plain;
  bool Checkable = false;  // starts checked
};

class TCommandRegistry : public QObject {
  Q_OBJECT
 public:
  // `window` owns the actions, so their keys work wherever its focus is.
  explicit TCommandRegistry(QWidget* window);
  ~TCommandRegistry() override;

  // ---- commands ----
  // Declares a command and returns its action (disabled until a handler is
  // given). Fatal: a name declared twice, or a built-in key another
  // command has built in too.
  QAction* Declare(const TCommandInfo& info);
  bool Has(const QString& name) const;
  // The command's action. Fatal for an unknown name.
  QAction* Action(const QString& name) const;
  const TCommandInfo& Info(const QString& name) const;
  // Every action, in declaration order (the window's command order).
  std::vector<QAction*> Actions() const;

  // Gives a command its work and enables it by its TNeeds. Fatal: an
  // unknown name, or a command that already has a handler (other than a
  // fallback).
  void SetHandler(const QString& name, std::function<void()> handler);
  // A stand-in the owner gives until a subsystem that knows better calls
  // SetHandler (the window's plain paste until the coloured one).
  void SetFallbackHandler(const QString& name, std::function<void()> handler);
  bool HasHandler(const QString& name) const;

  // ---- places ----
  // A place at the end of `container` (a QMenu or QToolBar), or before
  // `before` inside it. Fatal: an id declared twice.
  void DeclarePlace(const QString& id, QWidget* container, QAction* before = nullptr);
  // A place that shows a command its own way (the quick command buttons);
  // `text` is what Place() was given.
  using TPlacer = std::function<void(QAction* command, const QString& text)>;
  void DeclarePlace(const QString& id, TPlacer placer);
  // Puts a command at the end of a place; a non-empty `text` shows it under
  // that caption (its state and key follow the command). Fatal: an unknown
  // place or command.
  void Place(const QString& place, const QString& name, const QString& text = QString());
  bool HasPlace(const QString& id) const;

  // ---- state and keys ----
  // Applies every command's TNeeds for this state of the window.
  void UpdateStates(bool documentOpen, bool selection);
  // The TNeeds::Selection commands only (every caret move).
  void UpdateSelection(bool selection);
  // Applies KeyList.dat to every plain command, in declaration order; a key
  // given to one command is taken from any other that had it.
  void ApplyKeyList();

 private:
  struct TCommand {
    TCommandInfo Info;
    QAction* Action = nullptr;
    std::function<void()> Handler;
    bool Fallback = false;
  };
  struct TPlace {
    QWidget* Container = nullptr;
    QAction* Before = nullptr;
    TPlacer Placer;
  };
  TCommand& Find(const QString& name) const;
  void ApplyRule(TCommand& c);
  void ApplyKeyListTo(TCommand& c);
  void TakeKeyFromOthers(const TCommand& c, const QKeySequence& key);

  QWidget* window_;
  std::vector<TCommand*> order_;
  std::map<QString, std::unique_ptr<TCommand>> commands_;
  std::map<QString, TPlace> places_;
  bool documentOpen_ = false;
  bool selection_ = false;
};

// Stops the program: a command or place name the registry does not know.
[[noreturn]] void CommandNameError(const char* what, const QString& name);
