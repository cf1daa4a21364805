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
#include "shell/Unit1.h"

namespace {

// Controls that follow "a document is open" (besides FileSave1).
const char* const kDocumentCommands[] = {
    "FileSaveAs1",      "FileSaveAll",      "FileClose1",    "FileCloseAll",  "FilePrint",
    "IEPreview",        "NNPreview",        "Insert_Img",    "Insert_ImgMap", "Insert_InputBox",
    "Insert_B",         "Insert_I",         "Insert_U",      "Insert_tt",     "Insert_S",
    "Insert_marquee",   "Insert_Blink",     "Insert_BIG",    "Insert_Small",  "Insert_Sup",
    "Insert_Sub",       "FindReplace",      "FindSimple",    "FindLine",      "FirstInsert1",
    "EditSelectTag",    "FindHead",         "FindTitle",     "FindBody",      "ColorPickHTML32",
    "ColorPickColName", "ColorPickWebsafe", "ColorPickFull", "FileTmpSave",   "FileTmpInsert",
    "FindNextComment",  "FindBackComment",  "ViewerOpen",    "FileExitSA",    "EditDelNextTag",
    "EditDelBackTag"};

// Disabled with no document; otherwise left to their own handlers.
const char* const kOwnStateCommands[] = {"FindNext", "FindBack", "PreviewMode", "EditMode"};

}  // namespace

QString TMainForm::StatusText(int panel) const {
  return panel >= 0 && panel < 7 ? StatusPanels[panel]->text() : QString();
}

void TMainForm::UpdateStatusBar(bool selectionOnly) {
  const TApplicationFlag& flag = AppFlag();
  if (flag.SimpleMode) return;
  if (DocCount == 0) {
    for (int i = 0; i <= 4; ++i) StatusPanels[i]->clear();
    return;
  }
  if (!Panel1->isHidden() && !Panel3->isHidden() &&
      !(CompletionVisibleHook && CompletionVisibleHook()) && !flag.CheckRunning)
    StartGrammarCheck(true);

  TRichEditVx* ed = CurrentEditor;
  const int caret = ed->CharToPos(ed->textCursor().position());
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
      const char* name = KanjiCodeName(SourceCodes[d].CharCode);
      if (*name) StatusPanels[3]->setText(QString::fromLatin1(name));
    }
  }
}

void TMainForm::SourceEditSelectionChange() {
  UpdateStatusBar(true);
  // Cut, copy and delete follow the selection.
  const bool sel = DocCount > 0 && CurrentEditor->textCursor().hasSelection();
  for (const char* n : {"EditCut1", "EditCopy1", "EditDelete1"})
    Act(QString::fromLatin1(n))->setEnabled(sel);
}

void TMainForm::FileSave1Update() {
  const bool open = DocCount > 0;
  auto setAction = [this](const char* name, bool on) {
    QAction* a = Act(QString::fromLatin1(name));
    if (!a) a = findChild<QAction*>(QString::fromLatin1(name));
    if (a) a->setEnabled(on && a->property("built").toBool());
  };
  for (const char* n : kDocumentCommands) setAction(n, open);
  for (QMenu* m :
       {TagInsertMenu, ColorPickerSubMenu, SearchMenu, InsertSubMenu, UserTagMenu, EditMenu})
    m->menuAction()->setEnabled(open);
  PageControl1->setEnabled(open);
  ToolBar5->setEnabled(open);
  if (!open) {
    PageControl1->setCurrentIndex(0);
    Act(QStringLiteral("FileSave1"))->setEnabled(false);
    for (const char* n : kOwnStateCommands) Act(QString::fromLatin1(n))->setEnabled(false);
    UpdateStatusBar(true);
  } else {
    Act(QStringLiteral("FileSave1"))->setEnabled(SourceCodes[CurrentDoc()].Modified);
  }
}

void TMainForm::EditPaste1Update() {
  const bool on = DocCount > 0 && TRichEditVx::ClipboardHasText() && CurrentEditor->hasFocus();
  Act(QStringLiteral("EditPaste1"))->setEnabled(on);
  ConvPasteSubMenu->menuAction()->setEnabled(on);
}

void TMainForm::UpdateCommandStates() {
  FileSave1Update();
  EditPaste1Update();
  const bool open = DocCount > 0;
  Act(QStringLiteral("EditUndo"))->setEnabled(open && CurrentEditor->CanUndo());
  Act(QStringLiteral("EditRedo"))->setEnabled(open && CurrentEditor->CanRedo());
  Act(QStringLiteral("EditSelectAll1"))->setEnabled(open);
  const bool sel = open && CurrentEditor->textCursor().hasSelection();
  for (const char* n : {"EditCut1", "EditCopy1", "EditDelete1"})
    Act(QString::fromLatin1(n))->setEnabled(sel);
}

void TMainForm::ConnectStateSignals() {
  connect(qApp, &QApplication::focusChanged, this, [this] { EditPaste1Update(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { EditPaste1Update(); });
}

void TMainForm::StartGrammarCheck(bool idlePriority) {
  TApplicationFlag& flag = AppFlag();
  if (flag.CheckRunning || !CheckStartHook) return;
  flag.CheckRunning = true;
  // The hook reports false when no thread was started; then nothing runs.
  if (!CheckStartHook(idlePriority)) flag.CheckRunning = false;
}

void TMainForm::CheckThreadFinished() {
  AppFlag().CheckRunning = false;
}

void TMainForm::FListBuild() {
  if (FListBuildHook) FListBuildHook();
}
