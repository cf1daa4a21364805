// The document table and the file commands of the main window.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include "editor/RichEditVx.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/SjisCodec.h"
#include "shell/Prompt.h"
#include "shell/SafeWrite.h"
#include "shell/ShellFonts.h"
#include "shell/Unit1.h"

namespace {

const char* const kFileFilter =
    "Hyper Text Markup Languageファイル (*.html *.htm *.shtml);;"
    "Cascade Style Sheetファイル (*.css);;JavaScriptファイル (*.js)";

QString Untitled() {
  return QStringLiteral("(notitled)");
}

QColor FromTColor(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString FolderOf(const QString& path) {
  QString dir = QFileInfo(path).absolutePath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

// Every line of the written file ends in CR LF; no empty line is added
// after a final line break.
void EndLinesWithCrLf(std::string& text) {
  NormalizeLineBreaks(text);
  if (!text.empty() && !(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0))
    text += "\r\n";
}

}  // namespace

int TMainForm::CurrentDoc() const {
  const int t = FileListTab->currentIndex();
  if (DocCount == 0 || t < 0 || t >= DocCount) return -1;
  return TabDocs[t];
}

bool TMainForm::CreateNewRichEditVx() {
  auto& used = AppFlag().SlotUsed;
  int slot = -1;
  for (int i = 0; i < DocCount; ++i)
    if (!used[i]) {
      slot = i;
      break;
    }
  if (slot < 0 && DocCount >= kMaxDocuments) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("これ以上ファイルを開けません。"
                                    "同時に開けるファイルは%1個までです。")
                      .arg(kMaxDocuments));
    return false;
  }
  ++DocCount;
  if (slot < 0) {
    SourceCodes.resize(DocCount);
    Editors.resize(DocCount, nullptr);
    slot = DocCount - 1;
  }
  used[slot] = true;

  const TApplicationFlag& flag = AppFlag();
  auto* ed = new TRichEditVx(Panel4);
  ed->setObjectName(QStringLiteral("SourceEdit%1").arg(slot));
  ed->SetDocumentEditor(true);
  QFont font(ResolveFontFamily(enc::DecodeSjis(flag.FontName), true));
  font.setPointSize(flag.FontSize > 0 ? flag.FontSize : 10);
  font.setStyleHint(QFont::TypeWriter);
  ed->setFont(font);
  QPalette pal = ed->palette();
  pal.setColor(QPalette::Base, FromTColor(flag.BackColor));
  pal.setColor(QPalette::Text, FromTColor(flag.TextColor));
  ed->setPalette(pal);
  ed->SetWordWrap(flag.WordWrap);
  ed->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ed, &QWidget::customContextMenuRequested, this,
          [this, ed](const QPoint& p) { EditorPopup->popup(ed->mapToGlobal(p)); });
  connect(ed, &QPlainTextEdit::textChanged, this, [this] { SourceEditChange(); });
  connect(ed, &QPlainTextEdit::cursorPositionChanged, this, [this, ed] {
    if (ed == CurrentEditor) SourceEditSelectionChange();
  });
  connect(ed, &QPlainTextEdit::selectionChanged, this, [this, ed] {
    if (ed == CurrentEditor) SourceEditSelectionChange();
  });
  Panel4->addWidget(ed);
  Panel4->setCurrentWidget(ed);

  Editors[slot] = ed;
  SourceCodes[slot] = TSourceCode{};
  CurrentEditor = ed;
  AppFlag().NewestDoc = slot;
  if (EditorCreatedHook) EditorCreatedHook(ed);
  return true;
}

void TMainForm::SetModifiedPanel(int doc) {
  StatusPanels[1]->setText(doc >= 0 && SourceCodes[doc].Modified ? QString::fromUtf8("変更済み")
                                                                 : QString::fromUtf8("変更なし"));
}

void TMainForm::FileCreate1Execute() {
  SuppressChange = true;
  if (!CreateNewRichEditVx()) {
    SuppressChange = false;
    return;
  }
  const int slot = AppFlag().NewestDoc;
  {
    const QSignalBlocker block(FileListTab);
    const int t = FileListTab->addTab(Untitled());
    TabDocs[t] = slot;
    FileListTab->setCurrentIndex(t);
  }
  TSourceCode& sc = SourceCodes[slot];
  sc.Modified = false;
  sc.CharCode = kcSJIS;
  sc.FolderPath = AppFlag().DWPath;
  SetModifiedPanel(slot);
  AppFlag().LastSignature.assign(1, '_');
  StartGrammarCheck(false);
  UpdateStatusBar(false);
  Edit2->setText(sc.FolderPath);
  FListBuild();
  CurrentEditor->SetSelStart(0);
  CurrentEditor->setFocus();
  SuppressChange = false;
  UpdateCommandStates();
}

void TMainForm::FileOpen1Execute() {
  const int d = CurrentDoc();
  const QString dir =
      d >= 0 && !SourceCodes[d].FolderPath.isEmpty() ? SourceCodes[d].FolderPath : AppFlag().DWPath;
  const QString path = prompt_->OpenFileName(this, QString::fromUtf8(kFileFilter), dir);
  if (!path.isEmpty()) FileOpenProc(path);
}

bool TMainForm::FileOpenProc(const QString& path) {
  // Only regular files: opening a FIFO would block, a device would never end.
  const QFileInfo info(path);
  if (!info.exists()) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("ファイルが見つかりません。\n%1").arg(path));
    return false;
  }
  if (!info.isFile()) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("通常のファイルではないため開けません。\n%1").arg(path));
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompt_->Tell(
        this, QMessageBox::Warning,
        QString::fromUtf8("ファイルを開けませんでした。\n%1\n%2").arg(path, file.errorString()));
    return false;
  }
  const QByteArray raw = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("ファイルを読み込めませんでした。\n%1\n%2")
                      .arg(path, file.errorString()));
    return false;
  }
  file.close();

  // The text is brought to Shift_JIS here, once, whatever the colouring
  // does later; binary data stays as it is.
  std::string text(raw.constData(), static_cast<size_t>(raw.size()));
  const bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  int replaced = 0;
  const TKanjiCode code = NormalizeText(text, &replaced);

  SuppressChange = true;
  if (!CreateNewRichEditVx()) {
    SuppressChange = false;
    return false;
  }
  const int slot = AppFlag().NewestDoc;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  {
    const QSignalBlocker block(FileListTab);
    const int t = FileListTab->addTab(QFileInfo(path).fileName());
    TabDocs[t] = slot;
    FileListTab->setCurrentIndex(t);
  }
  TRichEditVx* ed = CurrentEditor;
  ed->SetText(text);
  TSourceCode& sc = SourceCodes[slot];
  sc.CharCode = code;
  sc.HadBom = code == kcUTF8 && bom;
  sc.FileName = absolute;
  sc.FolderPath = FolderOf(absolute);
  sc.Modified = false;
  PathBar->setEditText(absolute);
  Edit2->setText(sc.FolderPath);
  if (PaintSourceHook) PaintSourceHook(ed);
  SetModifiedPanel(slot);
  ed->SetSelStart(0);
  ed->ScrollCaret();
  ed->setFocus();
  ed->ResetUndo();
  FListBuild();
  SuppressChange = false;
  UpdateStatusBar(false);
  AddFileHistory(slot);
  UpdateCommandStates();
  if (replaced > 0)
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("%1 文字を Shift_JIS で表せないため「?」に置き換えました。\n%2")
                      .arg(replaced)
                      .arg(absolute));
  return true;
}

bool TMainForm::WriteDocument(int doc, const QString& path) {
  TSourceCode& sc = SourceCodes[doc];
  std::string text = Editors[doc]->Text();
  std::string out;
  int written = kcSJIS;
  if (sc.CharCode == kcBinary) {
    // Binary data goes back byte for byte: no conversion, no line breaks.
    out = std::move(text);
    written = kcBinary;
  } else {
    int put = AppFlag().PutCode;
    int target = scSJIS;
    bool utf8 = false;
    switch (put) {
      case 1:
        target = scJisB;
        written = kcJIS;
        break;
      case 2:
        target = scEUC;
        written = kcEUC;
        break;
      case 3:
        switch (sc.CharCode) {
          case kcEUC:
            target = scEUC;
            written = kcEUC;
            break;
          case kcJIS:
            target = scJisB;
            written = kcJIS;
            break;
          case kcUTF8:
            utf8 = true;
            written = kcUTF8;
            break;
          default:
            target = scSJIS;
            written = kcSJIS;
            break;
        }
        break;
      default:
        target = scSJIS;
        written = kcSJIS;
        break;
    }
    if (utf8) {
      NormalizeLineBreaks(text);
      const QByteArray u = enc::DecodeSjis(text).toUtf8();
      out.assign(u.constData(), static_cast<size_t>(u.size()));
      EndLinesWithCrLf(out);
      if (sc.HadBom) out.insert(0, "\xEF\xBB\xBF");
    } else {
      // The document holds Shift_JIS (it was normalised at open), so the
      // source is known: a scan could take half-width katakana for
      // undecided text or a user-defined character for EUC-JP, and then
      // write it unconverted or mangle it.
      out = ConvertKanjiCodeFrom(text, scSJIS, target);
      EndLinesWithCrLf(out);
    }
  }

  QString error;
  if (!WriteFileSafely(path, out, &error)) {
    prompt_->Tell(this, QMessageBox::Critical,
                  QString::fromUtf8("ファイルを保存できませんでした。\n%1\n%2").arg(path, error));
    return false;
  }
  sc.CharCode = written;
  sc.Modified = false;
  return true;
}

bool TMainForm::FileSaveProc(const QString& path) {
  const int d = CurrentDoc();
  if (d < 0) return false;
  if (!WriteDocument(d, path)) return false;
  SetModifiedPanel(d);
  UpdateStatusBar(false);
  AddFileHistory(d);
  UpdateCommandStates();
  return true;
}

bool TMainForm::FileSave1Execute() {
  const int d = CurrentDoc();
  if (d < 0) return false;
  if (SourceCodes[d].FileName.isEmpty()) return FileSaveAs1Execute();
  return FileSaveProc(SourceCodes[d].FileName);
}

bool TMainForm::SaveDocumentAs(int doc) {
  TSourceCode& sc = SourceCodes[doc];
  const QString initial = sc.FileName.isEmpty() ? sc.FolderPath : sc.FileName;
  const QString path = prompt_->SaveFileName(this, QString::fromUtf8(kFileFilter), initial);
  if (path.isEmpty()) return false;
  const QString old = sc.FileName;
  sc.FileName = QFileInfo(path).absoluteFilePath();
  if (!WriteDocument(doc, sc.FileName)) {
    sc.FileName = old;  // the document is still what it was
    return false;
  }
  for (int t = 0; t < DocCount; ++t)
    if (TabDocs[t] == doc) FileListTab->setTabText(t, QFileInfo(sc.FileName).fileName());
  return true;
}

bool TMainForm::FileSaveAs1Execute() {
  const int d = CurrentDoc();
  if (d < 0 || !SaveDocumentAs(d)) return false;
  SetModifiedPanel(d);
  UpdateStatusBar(false);
  AddFileHistory(d);
  PathBar->setEditText(SourceCodes[d].FileName);
  UpdateCommandStates();
  return true;
}

bool TMainForm::FileSaveAllExecute() {
  SuppressChange = true;
  bool ok = true;
  for (int t = 0; t < DocCount && ok; ++t) {
    const int d = TabDocs[t];
    if (!SourceCodes[d].Modified) continue;
    ok = SourceCodes[d].FileName.isEmpty() ? SaveDocumentAs(d)
                                           : WriteDocument(d, SourceCodes[d].FileName);
  }
  SuppressChange = false;
  if (DocCount) {
    SetModifiedPanel(CurrentDoc());
    UpdateStatusBar(false);
  }
  UpdateCommandStates();
  return ok;
}

bool TMainForm::FileClosed(int slot) {
  if (!SourceCodes[slot].Modified) return true;
  const auto answer =
      prompt_->Ask(this, QMessageBox::Information,
                   QString::fromUtf8("ファイルは変更されています。変更を保存しますか？"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::No) return true;
  if (answer != QMessageBox::Yes) return false;
  FileSave1Execute();
  // A cancelled save-as or a failed write keeps the document open.
  return !SourceCodes[slot].Modified;
}

bool TMainForm::FileClose1Execute() {
  if (DocCount == 0) return true;
  const int t = FileListTab->currentIndex();
  if (t < 0) return true;
  const int s = TabDocs[t];
  if (!FileClosed(s)) return false;

  TRichEditVx* ed = Editors[s];
  Panel4->removeWidget(ed);
  ed->hide();
  ed->deleteLater();
  Editors[s] = nullptr;
  {
    const QSignalBlocker block(FileListTab);
    FileListTab->removeTab(t);
  }
  AppFlag().SlotUsed[s] = false;
  --DocCount;
  for (int i = t; i < DocCount; ++i) TabDocs[i] = TabDocs[i + 1];

  if (DocCount > 0) {
    const int nt = t < DocCount ? t : t - 1;
    {
      const QSignalBlocker block(FileListTab);
      FileListTab->setCurrentIndex(nt);
    }
    CurrentEditor = Editors[TabDocs[nt]];
    SetModifiedPanel(TabDocs[nt]);
    FileListTabChange();
    UpdateStatusBar(true);
  } else {
    StatusPanels[1]->clear();
    SourceView->clear();
    CurrentEditor = Dummy;
    Panel4->setCurrentWidget(Dummy);
    PathBar->setEditText(QString());
    Edit2->setText(AppFlag().DWPath);
    FListBuild();
  }
  UpdateCommandStates();
  return true;
}

void TMainForm::FileCloseAllExecute() {
  // A cancelled question ends the whole command.
  const int n = DocCount;
  for (int i = 0; i < n; ++i)
    if (!FileClose1Execute()) break;
}

void TMainForm::FileExitSAExecute() {
  FileSaveAllExecute();
  close();
}

void TMainForm::FilePrintExecute() {
  const int d = CurrentDoc();
  if (d < 0) return;
  QPrinter printer;
  printer.setDocName(SourceCodes[d].FileName.isEmpty() ? Untitled() : SourceCodes[d].FileName);
  if (prompt_->ChoosePrinter(this, &printer)) CurrentEditor->print(&printer);
}

void TMainForm::Button1Click() {
  const QString path = PathBar->currentText();
  if (path.isEmpty()) return;
  // A history entry whose file has gone is told, not silently ignored:
  // FileOpenProc says why a path does not open.
  if (FileOpenProc(path)) PathBar->setEditText(SourceCodes[AppFlag().NewestDoc].FileName);
}

void TMainForm::AddFileHistory(int doc) {
  const QString name = SourceCodes[doc].FileName;
  if (name.isEmpty()) return;
  ::AddFileHistory(name);
  RefreshPathBarList();
}

void TMainForm::SelectTab(int index) {
  if (index < 0 || index >= DocCount || index == FileListTab->currentIndex()) return;
  FileListTab->setCurrentIndex(index);  // runs FileListTabChange
}

void TMainForm::FileListTabChange() {
  const int d = CurrentDoc();
  if (d < 0) {
    Panel4->setCurrentWidget(Dummy);
    return;
  }
  TRichEditVx* ed = Editors[d];
  Panel4->setCurrentWidget(ed);
  CurrentEditor = ed;
  const TSourceCode& sc = SourceCodes[d];
  PathBar->setEditText(sc.FileName);
  if (!sc.FolderPath.isEmpty()) Edit2->setText(sc.FolderPath);
  ed->setFocus();
  FListBuild();
  UpdateStatusBar(false);
  UpdateCommandStates();
}

void TMainForm::SourceEditChange() {
  if (SuppressChange || DocCount == 0) return;
  const int d = CurrentDoc();
  if (d < 0) return;
  if (!SourceCodes[d].Modified) {
    SourceCodes[d].Modified = true;
    StatusPanels[1]->setText(QString::fromUtf8("変更済み"));
    UpdateCommandStates();
    return;
  }
  // Later keystrokes change only what undo and redo can do.
  Act(QStringLiteral("EditUndo"))->setEnabled(CurrentEditor->CanUndo());
  Act(QStringLiteral("EditRedo"))->setEnabled(CurrentEditor->CanRedo());
}
