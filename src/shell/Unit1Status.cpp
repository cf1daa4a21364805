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
#include <functional>
#include <utility>

#include "shell/Prompt.h"

#include "editor/RichEditVx.h"
#include "encoding/KanjiCode.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/MainFormHost.h"
#include "shell/Unit1.h"

// The slot's value indexes StatusPanels directly.
QString TMainForm::StatusText(TStatusSlot slot) const {
  return StatusPanels[size_t(slot)]->text();
}

void TMainForm::UpdateStatusBar(bool selectionOnly) {
  const TApplicationFlag& flag = AppFlag();
  // In simple mode the bar keeps whatever it shows.
  if (flag.SimpleMode) return;
  TRichEditVx* ed = ActiveEditor();
  if (!ed) {
    // With no editor, the five panels 0 to 4 are emptied.
    for (int i = 0; i <= 4; ++i) StatusPanels[size_t(i)]->clear();
    return;
  }
  // Every status refresh while both Panel1 and Panel3 are shown, no completion list is open and no
  // check runs asks for an idle-priority grammar check.
  if (!Panel1->isHidden() && !Panel3->isHidden() && !completionOpen_ && !flag.CheckRunning)
    StartGrammarCheck(true);

  const int caret = ed->CaretPos();
  const int line = ed->LineFromChar(caret);
  const int selEnd = ed->SelStart() + ed->SelLength();
  // The line comes from the caret, but the column comes from the selection's end. With the line
  // starting at offset 40 and a selection at 45 of length 3, the column is 8; the line number is
  // shown counting from 1.
  const int column = selEnd - ed->LineIndex(line);
  StatusPanels[0]->setText(QString::fromUtf8("行番号：%1　列番号：%2　バイト数：%3　エラー数：%4")
                               .arg(line + 1)
                               .arg(column)
                               .arg(ed->TextLength())
                               .arg(flag.ErrorCount));
  StatusPanels[2]->setText(enc::DecodeSjis(flag.DocTypeLabel));
  // A selection-only refresh leaves the modified and encoding panels as they were.
  if (!selectionOnly) {
    const int d = CurrentDoc();
    if (d >= 0) {
      SetModifiedPanel(d);
      const TSourceCode& sc = sourceCodes_[size_t(d)];
      // UTF-8 with a BOM gets its own label; otherwise an empty name from KanjiCodeName leaves
      // panel 3 showing its previous text.
      if (sc.CharCode == kcUTF8 && sc.HadBom)
        StatusPanels[3]->setText(QStringLiteral("UTF-8 (BOM)"));
      else if (const char* name = KanjiCodeName(sc.CharCode); *name)
        StatusPanels[3]->setText(QString::fromLatin1(name));
    }
  }
}

void TMainForm::SourceEditSelectionChange() {
  UpdateStatusBar(true);
  // Cut, copy and delete follow the selection.
  TRichEditVx* ed = ActiveEditor();
  // Cut, copy and delete are enabled only when an editor exists and has a selection.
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
  // The && keeps CurrentDoc() from being used as an index when no editor is open.
  Cmd("FileSave1")->setEnabled(open && sourceCodes_[size_t(CurrentDoc())].Modified);
  // With no editor, UpdateStatusBar clears the panels.
  if (!open) UpdateStatusBar(true);
}

void TMainForm::EditPaste1Update() {
  TRichEditVx* ed = ActiveEditor();
  // Paste needs an editor that has focus as well as text on the clipboard; the focus and clipboard
  // signals wired in ConnectStateSignals recompute this.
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

namespace {

// Runs `fn` when the watched widget is double-clicked.
class TDoubleClickFilter : public QObject {
 public:
  TDoubleClickFilter(QObject* parent, std::function<void()> fn)
      : QObject(parent), fn_(std::move(fn)) {}
  // Returning true swallows the double-click, so the watched label never receives it; every other
  // event goes on as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      fn_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> fn_;
};

}  // namespace

void TMainForm::EncodingPanelDoubleClick() {
  const int d = CurrentDoc();
  if (d < 0) return;
  const int c = prompt_->Choose(
      this, QMessageBox::Question,
      QString::fromUtf8("この文書の文字コードは %1 です。").arg(StatusPanels[3]->text()),
      {QString::fromUtf8("文字コードを指定して開き直す"),
       QString::fromUtf8("文字コードを選んで保存"), QString::fromUtf8("キャンセル")},
      2);
  // Any other choice, cancel included, does nothing.
  if (c == 0)
    FileReopenAsExecute();
  else if (c == 1)
    FileSaveAs1Execute();
}

void TMainForm::ConnectStateSignals() {
  // The filter is parented to the panel, so it is deleted along with it. Each call adds another
  // filter and two more connections, so calling this twice runs each handler twice.
  StatusPanels[3]->installEventFilter(
      new TDoubleClickFilter(StatusPanels[3], [this] { EncodingPanelDoubleClick(); }));
  StatusPanels[3]->setToolTip(QString::fromUtf8("ダブルクリックで文字コードを選べます"));
  connect(qApp, &QApplication::focusChanged, this, [this] { EditPaste1Update(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { EditPaste1Update(); });
}

void TMainForm::StartGrammarCheck(bool idlePriority) {
  // The checker sets CheckRunning when it starts a thread and clears it when
  // the thread's results are in; a request meanwhile is dropped.
  if (AppFlag().CheckRunning || !host_) return;
  // With no host set, the request is dropped just as it is while a check runs.
  emit host_->CheckRequested(idlePriority);
}
