// The document table and the file commands of the main window.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QTextOption>
#include <memory>

#include "editor/RichEditVx.h"
#include "encoding/KanjiConvert.h"
#include "encoding/KanjiDetect.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/MainFormHost.h"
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
  if (docCount_ == 0 || t < 0 || t >= docCount_) return -1;
  return tabDocs_[size_t(t)];
}

TRichEditVx* TMainForm::ActiveEditor() const {
  const int d = CurrentDoc();
  return d >= 0 ? editors_[size_t(d)] : nullptr;
}

TRichEditVx* TMainForm::CurrentEditor() const {
  TRichEditVx* ed = ActiveEditor();
  return ed ? ed : Dummy;
}

void TMainForm::NoteCurrentDocument() {
  // A closed document's editor is never the last one announced: closing
  // announces the next current document before the editor is deleted.
  TRichEditVx* now = ActiveEditor();
  if (now == noticedCurrent_.data()) return;
  noticedCurrent_ = now;
  if (host_) emit host_->CurrentDocumentChanged(now);
}

bool TMainForm::CreateNewRichEditVx() {
  auto& used = AppFlag().SlotUsed;
  int slot = -1;
  for (int i = 0; i < docCount_; ++i)
    if (!used[size_t(i)]) {
      slot = i;
      break;
    }
  if (slot < 0 && docCount_ >= kMaxDocuments) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("これ以上ファイルを開けません。"
                                    "同時に開けるファイルは%1個までです。")
                      .arg(kMaxDocuments));
    return false;
  }
  ++docCount_;
  if (slot < 0) {
    sourceCodes_.resize(size_t(docCount_));
    editors_.resize(size_t(docCount_), nullptr);
    slot = docCount_ - 1;
  }
  used[size_t(slot)] = true;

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
    if (ed == ActiveEditor()) SourceEditSelectionChange();
  });
  connect(ed, &QPlainTextEdit::selectionChanged, this, [this, ed] {
    if (ed == ActiveEditor()) SourceEditSelectionChange();
  });
  Panel4->addWidget(ed);
  Panel4->setCurrentWidget(ed);

  editors_[size_t(slot)] = ed;
  sourceCodes_[size_t(slot)] = TSourceCode{};
  AppFlag().NewestDoc = slot;
  emit host_->EditorCreated(ed);
  return true;
}

void TMainForm::SetModifiedPanel(int doc) {
  StatusPanels[1]->setText(doc >= 0 && sourceCodes_[size_t(doc)].Modified
                               ? QString::fromUtf8("変更済み")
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
    tabDocs_[size_t(t)] = slot;
    FileListTab->setCurrentIndex(t);
  }
  TSourceCode& sc = sourceCodes_[size_t(slot)];
  sc.Modified = false;
  sc.CharCode = kcSJIS;
  sc.FolderPath = AppFlag().DWPath;
  SetModifiedPanel(slot);
  AppFlag().LastSignature.assign(1, '_');
  StartGrammarCheck(false);
  UpdateStatusBar(false);
  TRichEditVx* ed = CurrentEditor();
  ed->SetSelStart(0);
  ed->setFocus();
  SuppressChange = false;
  UpdateCommandStates();
  NoteCurrentDocument();
}

void TMainForm::NewDocumentFilled(const std::function<void(TRichEditVx*)>& fill) {
  const int before = docCount_;
  FileCreate1Execute();
  const int d = CurrentDoc();
  if (docCount_ == before || d < 0) return;
  TRichEditVx* ed = editors_[size_t(d)];
  // The skeleton is the document's starting point, not an edit of it.
  SuppressChange = true;
  fill(ed);
  ed->ResetUndo();
  sourceCodes_[size_t(d)].Modified = false;
  SuppressChange = false;
  SetModifiedPanel(d);
  ed->setFocus();
  UpdateStatusBar(false);
  UpdateCommandStates();
  StartGrammarCheck(false);
}

void TMainForm::FileOpen1Execute() {
  const int d = CurrentDoc();
  const QString dir = d >= 0 && !sourceCodes_[size_t(d)].FolderPath.isEmpty()
                          ? sourceCodes_[size_t(d)].FolderPath
                          : AppFlag().DWPath;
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
  if (info.size() > kMaxOpenBytes) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("ファイルが大きすぎるため開けません（%1 MB まで）。\n%2")
                      .arg(kMaxOpenBytes >> 20)
                      .arg(path));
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
    // Pages of the same name in different folders differ here.
    FileListTab->setTabToolTip(t, absolute);
    tabDocs_[size_t(t)] = slot;
    FileListTab->setCurrentIndex(t);
  }
  TRichEditVx* ed = CurrentEditor();
  ed->SetText(text);
  TSourceCode& sc = sourceCodes_[size_t(slot)];
  sc.CharCode = code;
  sc.HadBom = code == kcUTF8 && bom;
  sc.FileName = absolute;
  sc.FolderPath = FolderOf(absolute);
  sc.Modified = false;
  PathBar->setEditText(absolute);
  // Colouring happens here: before the undo memory is reset, while changes
  // are not marked.
  emit host_->DocumentOpened(ed);
  SetModifiedPanel(slot);
  ed->SetSelStart(0);
  ed->ScrollCaret();
  ed->setFocus();
  ed->ResetUndo();
  SuppressChange = false;
  UpdateStatusBar(false);
  AddFileHistory(slot);
  UpdateCommandStates();
  NoteCurrentDocument();
  if (replaced > 0)
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("%1 文字を Shift_JIS で表せないため「?」に置き換えました。\n%2")
                      .arg(replaced)
                      .arg(absolute));
  return true;
}

bool TMainForm::WriteDocument(int doc, const QString& path) {
  TSourceCode& sc = sourceCodes_[size_t(doc)];
  std::string text = editors_[size_t(doc)]->Text();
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
  emit host_->DocumentSaved(editors_[size_t(doc)]);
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
  if (sourceCodes_[size_t(d)].FileName.isEmpty()) return FileSaveAs1Execute();
  return FileSaveProc(sourceCodes_[size_t(d)].FileName);
}

bool TMainForm::SaveDocumentAs(int doc) {
  TSourceCode& sc = sourceCodes_[size_t(doc)];
  const QString initial = sc.FileName.isEmpty() ? sc.FolderPath : sc.FileName;
  const QString path = prompt_->SaveFileName(this, QString::fromUtf8(kFileFilter), initial);
  if (path.isEmpty()) return false;
  const QString old = sc.FileName;
  sc.FileName = QFileInfo(path).absoluteFilePath();
  if (!WriteDocument(doc, sc.FileName)) {
    sc.FileName = old;  // the document is still what it was
    return false;
  }
  for (int t = 0; t < docCount_; ++t)
    if (tabDocs_[size_t(t)] == doc) {
      FileListTab->setTabText(t, QFileInfo(sc.FileName).fileName());
      FileListTab->setTabToolTip(t, sc.FileName);
    }
  return true;
}

bool TMainForm::FileSaveAs1Execute() {
  const int d = CurrentDoc();
  if (d < 0 || !SaveDocumentAs(d)) return false;
  SetModifiedPanel(d);
  UpdateStatusBar(false);
  AddFileHistory(d);
  PathBar->setEditText(sourceCodes_[size_t(d)].FileName);
  UpdateCommandStates();
  return true;
}

bool TMainForm::FileSaveAllExecute() {
  SuppressChange = true;
  bool ok = true;
  for (int t = 0; t < docCount_ && ok; ++t) {
    const int d = tabDocs_[size_t(t)];
    const TSourceCode& sc = sourceCodes_[size_t(d)];
    if (!sc.Modified) continue;
    ok = sc.FileName.isEmpty() ? SaveDocumentAs(d) : WriteDocument(d, sc.FileName);
  }
  SuppressChange = false;
  if (docCount_) {
    SetModifiedPanel(CurrentDoc());
    UpdateStatusBar(false);
  }
  UpdateCommandStates();
  return ok;
}

bool TMainForm::FileClosed(int slot) {
  if (!sourceCodes_[size_t(slot)].Modified) return true;
  // Named, so that the question is clear among several open pages.
  const QString& name = sourceCodes_[size_t(slot)].FileName;
  const auto answer =
      prompt_->Ask(this, QMessageBox::Information,
                   QString::fromUtf8("ファイルは変更されています。変更を保存しますか？\n%1")
                       .arg(name.isEmpty() ? Untitled() : name),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::No) return true;
  if (answer != QMessageBox::Yes) return false;
  FileSave1Execute();
  // A cancelled save-as or a failed write keeps the document open.
  return !sourceCodes_[size_t(slot)].Modified;
}

bool TMainForm::FileClose1Execute() {
  if (docCount_ == 0) return true;
  const int t = FileListTab->currentIndex();
  if (t < 0) return true;
  const int s = tabDocs_[size_t(t)];
  if (!FileClosed(s)) return false;

  TRichEditVx* ed = editors_[size_t(s)];
  emit host_->DocumentClosing(ed);
  Panel4->removeWidget(ed);
  ed->hide();
  ed->deleteLater();
  editors_[size_t(s)] = nullptr;
  {
    const QSignalBlocker block(FileListTab);
    FileListTab->removeTab(t);
  }
  AppFlag().SlotUsed[size_t(s)] = false;
  --docCount_;
  for (int i = t; i < docCount_; ++i) tabDocs_[size_t(i)] = tabDocs_[size_t(i) + 1];

  if (docCount_ > 0) {
    const int nt = t < docCount_ ? t : t - 1;
    {
      const QSignalBlocker block(FileListTab);
      FileListTab->setCurrentIndex(nt);
    }
    SetModifiedPanel(tabDocs_[size_t(nt)]);
    FileListTabChange();
    UpdateStatusBar(true);
  } else {
    StatusPanels[1]->clear();
    Panel4->setCurrentWidget(Dummy);
    PathBar->setEditText(QString());
  }
  UpdateCommandStates();
  NoteCurrentDocument();
  return true;
}

void TMainForm::FileCloseAllExecute() {
  // A cancelled question ends the whole command.
  const int n = docCount_;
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
  const QString& path = sourceCodes_[size_t(d)].FileName;
  // The print dialog makes its PDF proposal from the document name, joined
  // to the home folder: a name, never a path. Without a printer the PDF
  // goes beside the page.
  printer.setDocName(path.isEmpty() ? Untitled() : QFileInfo(path).fileName());
  if (!path.isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
    const QFileInfo info(path);
    printer.setOutputFileName(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                              QStringLiteral(".pdf"));
  }
  if (!prompt_->ChoosePrinter(this, &printer)) return;
  // On paper every line is whole: long lines wrap, whatever the screen does.
  std::unique_ptr<QTextDocument> paper(CurrentEditor()->document()->clone());
  QTextOption option = paper->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  paper->setDefaultTextOption(option);
  paper->print(&printer);
}

void TMainForm::Button1Click() {
  const QString path = PathBar->currentText();
  if (path.isEmpty()) return;
  // A history entry whose file has gone is told, not silently ignored:
  // FileOpenProc says why a path does not open.
  if (FileOpenProc(path)) PathBar->setEditText(sourceCodes_[size_t(AppFlag().NewestDoc)].FileName);
}

void TMainForm::AddFileHistory(int doc) {
  const QString name = sourceCodes_[size_t(doc)].FileName;
  if (name.isEmpty()) return;
  ::AddFileHistory(name);
  RefreshPathBarList();
}

void TMainForm::SelectTab(int index) {
  if (index < 0 || index >= docCount_ || index == FileListTab->currentIndex()) return;
  FileListTab->setCurrentIndex(index);  // runs FileListTabChange
}

void TMainForm::FileListTabChange() {
  const int d = CurrentDoc();
  if (d < 0) {
    Panel4->setCurrentWidget(Dummy);
    return;
  }
  TRichEditVx* ed = editors_[size_t(d)];
  Panel4->setCurrentWidget(ed);
  const TSourceCode& sc = sourceCodes_[size_t(d)];
  PathBar->setEditText(sc.FileName);
  ed->setFocus();
  UpdateStatusBar(false);
  UpdateCommandStates();
  NoteCurrentDocument();
}

void TMainForm::SourceEditChange() {
  if (SuppressChange || docCount_ == 0) return;
  const int d = CurrentDoc();
  if (d < 0) return;
  if (!sourceCodes_[size_t(d)].Modified) {
    sourceCodes_[size_t(d)].Modified = true;
    StatusPanels[1]->setText(QString::fromUtf8("変更済み"));
    UpdateCommandStates();
    return;
  }
  // Later keystrokes change only what undo and redo can do.
  Cmd("EditUndo")->setEnabled(CurrentEditor()->CanUndo());
  Cmd("EditRedo")->setEnabled(CurrentEditor()->CanRedo());
}
