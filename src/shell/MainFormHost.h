#pragma once
// The main window's THost: forwards every call to TMainForm. Internal to the
// shell; other subsystems see only THost.
#include "shell/Host.h"

class TMainForm;

class TMainFormHost final : public THost {
 public:
  explicit TMainFormHost(TMainForm& form);
  // Deletes the subsystems' objects (the host's children) first, while the
  // host and the window are whole.
  ~TMainFormHost() override;

  QWidget* Window() const override;
  TPrompt& Prompt() const override;
  TCommandRegistry& Commands() const override;
  const tags::ElementTable& Elements() const override;

  TRichEditVx* ActiveEditor() const override;
  std::optional<TSourceCode> CurrentDocument() const override;
  std::optional<TSourceCode> DocumentOf(const TRichEditVx* editor) const override;
  void NewDocument() override;
  bool OpenDocument(const QString& path) override;
  void NewDocumentFilled(const std::function<void(TRichEditVx*)>& fill) override;
  void SetFolderPath(const QString& folder) override;

  void SetStatusText(TStatusSlot slot, const QString& text, bool paintNow) override;
  QString StatusText(TStatusSlot slot) const override;
  void ShowProgress(int value, int maximum) override;
  void HideProgress() override;
  void RefreshStatus(bool selectionOnly) override;

  void SetPane(TPane pane, QWidget* content) override;
  void ShowPreview(bool front) override;
  void ShowPane(TPane pane) override;
  QToolBar* Band(TBand band) const override;
  QMenu* OwnedMenu(TMenuSlot menu) const override;
  QLineEdit* FindTextBox() const override;

  void RequestCheck(bool idlePriority) override;
  void SetCompletionOpen(bool open) override;
  void ReloadSettings() override;

 private:
  TMainForm& form_;
};
