// Status bar, command states and the grammar-check start rule. Command
// states follow Qt signals (text, selection, tab, focus, clipboard changes)
// instead of an idle loop, so an idle program does no work.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "editor/RichEditVx.h"
#include "encoding/KanjiCode.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/MainFormHost.h"
#include "shell/Unit1.h"

QString TMainForm::StatusText(TStatusSlot slot) const {
  return StatusPanels[size_t(slot)]->text();
}

void TMainForm::UpdateStatusBar(bool selectionOnly) {
  const TApplicationFlag& flag = AppFlag();
  if (flag.SimpleMode) return;
  TRichEditVx* ed = ActiveEditor();
  if (!ed) {
    for (int i = 0; i <= 4; ++i) StatusPanels[size_t(i)]->clear();
    return;
  }
  if (!Panel1->isHidden() && !Panel3->isHidden() && !completionOpen_ && !flag.CheckRunning)
    StartGrammarCheck(true);

  const int caret = ed->CaretPos();
  const int line = ed->LineFromChar(caret);
  const int selEnd = ed->SelStart() + ed->SelLength();
  const int column = selEnd - ed->LineIndex(line);
  StatusPanels[0]->setText(QString::fromUtf8("行番号：%1　列番号：%2　バイト数：%3　エラー数：%4")
                               .arg(line + 1)
                               .arg(column)
                               .arg(ed->TextLength())
                               .arg(flag.ErrorCount));
  StatusPanels[2]->setText(enc::DecodeSjis(flag.DocTypeLabel));
  if (!selectionOnly) {
    const int d = CurrentDoc();
    if (d >= 0) {
      SetModifiedPanel(d);
      const char* name = KanjiCodeName(sourceCodes_[size_t(d)].CharCode);
      if (*name) StatusPanels[3]->setText(QString::fromLatin1(name));
    }
  }
}

void TMainForm::SourceEditSelectionChange() {
  UpdateStatusBar(true);
  // Cut, copy and delete follow the selection.
  TRichEditVx* ed = ActiveEditor();
  commands_->UpdateSelection(ed && ed->textCursor().hasSelection());
}

void TMainForm::FileSave1Update() {
  TRichEditVx* ed = ActiveEditor();
  const bool open = ed != nullptr;
  commands_->UpdateStates(open, open && ed->textCursor().hasSelection());
  for (QMenu* m :
       {TagInsertMenu, ColorPickerSubMenu, SearchMenu, InsertSubMenu, UserTagMenu, EditMenu})
    m->menuAction()->setEnabled(open);
  ToolBar5->setEnabled(open);
  Cmd("FileSave1")->setEnabled(open && sourceCodes_[size_t(CurrentDoc())].Modified);
  if (!open) UpdateStatusBar(true);
}

void TMainForm::EditPaste1Update() {
  TRichEditVx* ed = ActiveEditor();
  const bool on = ed && TRichEditVx::ClipboardHasText() && ed->hasFocus();
  Cmd("EditPaste1")->setEnabled(on);
  ConvPasteSubMenu->menuAction()->setEnabled(on);
}

void TMainForm::UpdateCommandStates() {
  FileSave1Update();
  EditPaste1Update();
  TRichEditVx* ed = ActiveEditor();
  Cmd("EditUndo")->setEnabled(ed && ed->CanUndo());
  Cmd("EditRedo")->setEnabled(ed && ed->CanRedo());
}

void TMainForm::ConnectStateSignals() {
  connect(qApp, &QApplication::focusChanged, this, [this] { EditPaste1Update(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { EditPaste1Update(); });
}

void TMainForm::StartGrammarCheck(bool idlePriority) {
  // The checker sets CheckRunning when it starts a thread and clears it when
  // the thread's results are in; a request meanwhile is dropped.
  if (AppFlag().CheckRunning || !host_) return;
  emit host_->CheckRequested(idlePriority);
}
