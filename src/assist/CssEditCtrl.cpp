/*
 * Runs a CSS editor modally over the parent or the main window; only an accepted editor yields its
 * style text.
 */
#include "assist/CssEditCtrl.h"

#include <memory>

#include "assist/CssEdit.h"
#include "shell/Host.h"
#include "shell/Prompt.h"

QString EditStyle(THost& host, QWidget* parent) {
  const std::unique_ptr<TCssEditor> editor(new TCssEditor(host, parent ? parent : host.Window()));
  if (host.Prompt().Exec(editor.get()) != QDialog::Accepted) return {};
  return editor->Result();
}
