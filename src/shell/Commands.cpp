/*
 * Keeps every command in `commands_`, which owns each record and is keyed by name, and in
 * `order_`, raw pointers in declaration order that every sweep walks. Declare makes a disabled
 * action owned by the window, settles its key (built-in, then KeyList.dat) and applies its TNeeds
 * rule. Handlers come later, and the triggered slot looks up the handler only when the action
 * fires. UpdateStates and UpdateSelection store the window state that ApplyRule reads. Places map
 * an id either to a container with an insertion point or to a placer function.
 */
#include "shell/Commands.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "encoding/SjisCodec.h"
#include "shell/AppSettings.h"

void CommandNameError(const char* what, const QString& name) {
  qFatal("Tavix: unknown %s \"%s\" (a programming error: declare it first)", what,
         qPrintable(name));
}

TCommandRegistry::TCommandRegistry(QWidget* window) : QObject(window), window_(window) {}

TCommandRegistry::~TCommandRegistry() = default;

QAction* TCommandRegistry::Declare(const TCommandInfo& info) {
  if (info.Name.isEmpty() || commands_.count(info.Name))
    qFatal("Tavix: command \"%s\" declared twice or without a name", qPrintable(info.Name));
  // The record lives behind a unique_ptr, so its address survives the move into the map and the
  // pointer pushed into `order_` stays valid.
  auto owned = std::make_unique<TCommand>();
  TCommand& c = *owned;
  c.Info = info;
  auto* a = new QAction(info.Caption, window_);
  c.Action = a;
  a->setObjectName(info.Name);
  a->setProperty("category", info.Category);
  if (!info.IconText.isEmpty()) a->setIconText(info.IconText);
  if (!info.Icon.isNull()) a->setIcon(info.Icon);
  // With no hint, the status text is the caption with its "&" marks removed: "&Open" gives "Open".
  // The tooltip is set only for an explicit hint.
  const QString hint =
      info.Hint.isEmpty() ? QString(info.Caption).remove(QLatin1Char('&')) : info.Hint;
  a->setStatusTip(hint);
  if (!info.Hint.isEmpty()) a->setToolTip(info.Hint);
  if (info.Checkable) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  // Keep the key working while a bar or pane has the focus.
  a->setShortcutContext(Qt::WindowShortcut);
  a->setEnabled(false);
  window_->addAction(a);
  // The name is captured rather than the record, and Handler is read at each trigger, so a handler
  // given after Declare (or a fallback later replaced) is the one that runs.
  connect(a, &QAction::triggered, this, [this, name = info.Name] {
    const TCommand& cmd = Find(name);
    if (cmd.Handler) cmd.Handler();
  });

  const QKeySequence builtIn(info.Shortcut);
  if (!builtIn.isEmpty()) {
    bool taken = false;
    // A match here means another command already holds this key. If it is that command's own
    // built-in key, the program stops. Otherwise KeyList.dat moved the key there, and this command
    // starts without one. Example: KeyList gives Ctrl+N to A, whose built-in key is Ctrl+O; B,
    // built-in Ctrl+N, then starts keyless.
    for (const TCommand* other : order_) {
      if (other->Action->shortcut() != builtIn) continue;
      // Two built-in keys alike would fire neither command.
      if (QKeySequence(other->Info.Shortcut) == builtIn)
        qFatal("Tavix: commands \"%s\" and \"%s\" both have the key %s built in",
               qPrintable(other->Info.Name), qPrintable(info.Name), qPrintable(builtIn.toString()));
      taken = true;  // KeyList.dat gave it to the other command
    }
    if (!taken) a->setShortcut(builtIn);
  }
  order_.push_back(&c);
  commands_.emplace(info.Name, std::move(owned));
  // KeyList.dat is applied after the built-in key, so an entry for this caption can replace that
  // key, clear it, or take its key from another command.
  ApplyKeyListTo(c);
  ApplyRule(c);
  return a;
}

bool TCommandRegistry::Has(const QString& name) const {
  return commands_.count(name) != 0;
}

// Returns a non-const record from a const method, which works because the map holds pointers.
// CommandNameError never returns, so the end iterator is never dereferenced.
TCommandRegistry::TCommand& TCommandRegistry::Find(const QString& name) const {
  const auto it = commands_.find(name);
  if (it == commands_.end()) CommandNameError("command", name);
  return *it->second;
}

QAction* TCommandRegistry::Action(const QString& name) const {
  return Find(name).Action;
}

const TCommandInfo& TCommandRegistry::Info(const QString& name) const {
  return Find(name).Info;
}

std::vector<QAction*> TCommandRegistry::Actions() const {
  std::vector<QAction*> out;
  out.reserve(order_.size());
  for (const TCommand* c : order_) out.push_back(c->Action);
  return out;
}

void TCommandRegistry::SetHandler(const QString& name, std::function<void()> handler) {
  TCommand& c = Find(name);
  // A fallback may be replaced exactly once by a real handler, which clears Fallback. A second
  // real handler is fatal.
  if (c.Handler && !c.Fallback)
    qFatal("Tavix: command \"%s\" was given a second handler", qPrintable(name));
  c.Handler = std::move(handler);
  c.Fallback = false;
  ApplyRule(c);
}

void TCommandRegistry::SetFallbackHandler(const QString& name, std::function<void()> handler) {
  TCommand& c = Find(name);
  // Any existing handler, an earlier fallback included, makes a fallback fatal.
  if (c.Handler) qFatal("Tavix: command \"%s\" already has a handler", qPrintable(name));
  c.Handler = std::move(handler);
  c.Fallback = true;
  ApplyRule(c);
}

bool TCommandRegistry::HasHandler(const QString& name) const {
  return static_cast<bool>(Find(name).Handler);
}

void TCommandRegistry::DeclarePlace(const QString& id, QWidget* container, QAction* before) {
  if (places_.count(id) || !container)
    qFatal("Tavix: place \"%s\" declared twice or without a container", qPrintable(id));
  places_[id] = TPlace{container, before, {}};
}

void TCommandRegistry::DeclarePlace(const QString& id, TPlacer placer) {
  if (places_.count(id) || !placer)
    qFatal("Tavix: place \"%s\" declared twice or without a placer", qPrintable(id));
  places_[id] = TPlace{nullptr, nullptr, std::move(placer)};
}

bool TCommandRegistry::HasPlace(const QString& id) const {
  return places_.count(id) != 0;
}

namespace {

// A menu entry that shows another text for an action and follows its state.
QAction* Alias(QAction* action, const QString& text, QObject* parent) {
  auto* alias = new QAction(text, parent);
  alias->setObjectName(action->objectName() + QStringLiteral("Alias"));
  // The shortcut is copied to the alias only so the menu shows it; with a widget context the key
  // still fires the command's own action alone.
  alias->setShortcutContext(Qt::WidgetShortcut);  // the action itself owns the key
  alias->setCheckable(action->isCheckable());
  auto sync = [alias, action] {
    alias->setEnabled(action->isEnabled());
    alias->setChecked(action->isChecked());
    alias->setShortcut(action->shortcut());
  };
  sync();
  QObject::connect(action, &QAction::changed, alias, sync);
  // The alias toggled itself; let the action do its own toggling.
  QObject::connect(alias, &QAction::triggered, action, [action] { action->trigger(); });
  return alias;
}

}  // namespace

void TCommandRegistry::Place(const QString& place, const QString& name, const QString& text) {
  const auto it = places_.find(place);
  if (it == places_.end()) CommandNameError("place", place);
  QAction* action = Action(name);
  const TPlace& p = it->second;
  if (p.Placer) {
    p.Placer(action, text);
    return;
  }
  // An empty text inserts the command's own action; a null `Before` appends at the end.
  QAction* item = text.isEmpty() ? action : Alias(action, text, p.Container);
  p.Container->insertAction(p.Before, item);
}

void TCommandRegistry::ApplyRule(TCommand& c) {
  QAction* a = c.Action;
  if (!c.Handler) {
    a->setEnabled(false);
    return;
  }
  switch (c.Info.Needs) {
    case TNeeds::Nothing:
      a->setEnabled(true);
      break;
    case TNeeds::Document:
      a->setEnabled(documentOpen_);
      break;
    case TNeeds::Selection:
      a->setEnabled(documentOpen_ && selection_);
      break;
    // With a document open this leaves whatever state the owner last set; a freshly declared
    // action therefore stays disabled until its owner enables it.
    case TNeeds::DocumentOwnState:
      if (!documentOpen_) a->setEnabled(false);
      break;
  }
}

void TCommandRegistry::UpdateStates(bool documentOpen, bool selection) {
  documentOpen_ = documentOpen;
  // A selection without a document counts as none.
  selection_ = documentOpen && selection;
  for (TCommand* c : order_) ApplyRule(*c);
}

void TCommandRegistry::UpdateSelection(bool selection) {
  // Uses the document state stored by the last UpdateStates.
  selection_ = documentOpen_ && selection;
  for (TCommand* c : order_)
    if (c->Info.Needs == TNeeds::Selection) ApplyRule(*c);
}

void TCommandRegistry::TakeKeyFromOthers(const TCommand& c, const QKeySequence& key) {
  // Qt fires neither of two actions that share a key.
  for (const TCommand* other : order_)
    if (other != &c && other->Action->shortcut() == key) other->Action->setShortcut(QKeySequence());
}

void TCommandRegistry::ApplyKeyListTo(TCommand& c) {
  if (c.Info.Kind != TCommandKind::Plain) return;
  // The lookup uses the whole caption in Shift_JIS, "&" marks included. With no entry the current
  // key stays; an entry without a shortcut removes even the built-in key.
  const auto entry = FindKeyAssignment(enc::EncodeSjis(c.Info.Caption));
  if (!entry) return;
  if (!entry->HasShortcut) {
    c.Action->setShortcut(QKeySequence());
    return;
  }
  const QKeySequence key(entry->Shortcut);
  TakeKeyFromOthers(c, key);
  c.Action->setShortcut(key);
}

void TCommandRegistry::ApplyKeyList() {
  // In declaration order each assignment takes its key from earlier holders, so if two lines give
  // Ctrl+K to A and then B, the later-declared command keeps it.
  for (TCommand* c : order_) ApplyKeyListTo(*c);
}
