// The document table and the file commands of the main window.
#include <QAction>
#include <QCoreApplication>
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
#include <memory>

#include "editor/RichEditVx.h"
#include "encoding/CharsetDecl.h"
#include "encoding/KanjiCode.h"
#include "encoding/SjisCodec.h"
#include "encoding/TextFile.h"
#include "shell/Commands.h"
#include "shell/MainFormHost.h"
#include "shell/Prompt.h"
#include "shell/SafeWrite.h"
#include "shell/ShellFonts.h"
#include "shell/Unit1.h"

namespace {

// Used by both the open and the save dialogs; ";;" separates the entries, and the first entry is
// the one preselected.
const char* const kFileFilter =
    "Hyper Text Markup Languageファイル (*.html *.htm *.shtml);;"
    "Cascade Style Sheetファイル (*.css);;JavaScriptファイル (*.js)";

// The name shown for a document with no file: the tab text of a new document, the save question
// when closing, and the print job's name.
QString Untitled() {
  return QStringLiteral("(notitled)");
}

// The colour word holds red in its low byte, green in the next and blue in the third. For example,
// 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, that is QColor(0, 128, 255).
QColor FromTColor(TColor c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Always ends with '/'. For example, "/site/docs/index.html" gives "/site/docs/".
QString FolderOf(const QString& path) {
  QString dir = QFileInfo(path).absolutePath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

// How messages name an encoding.
QString EncodingLabel(int code, bool bom) {
  // Any code other than EUC, JIS and UTF-8 is named Shift_JIS, binary included. bom only changes
  // the UTF-8 label.
  switch (code) {
    case kcEUC:
      return QStringLiteral("EUC-JP");
    case kcJIS:
      return QStringLiteral("JIS");
    case kcUTF8:
      return bom ? QStringLiteral("UTF-8 (BOM)") : QStringLiteral("UTF-8");
    default:
      return QStringLiteral("Shift_JIS");
  }
}

// Any value other than Lf and Cr is named CR LF.
QString LineBreakLabel(enc::LineBreak b) {
  switch (b) {
    case enc::LineBreak::Lf:
      return QStringLiteral("LF");
    case enc::LineBreak::Cr:
      return QStringLiteral("CR");
    default:
      return QStringLiteral("CR LF");
  }
}

// A character the chosen encoding cannot hold, for a message.
QString UnheldLabel(char32_t ch) {
  // Values from kRawByte up stand for undecodable bytes and have no character to show, so only the
  // name is returned. Anything below shows the character in brackets followed by its name.
  const QString name = QString::fromLatin1(enc::UnheldName(ch).c_str());
  if (ch >= enc::HeldChars::kRawByte) return name;
  return QString::fromUtf8("「%1」(%2)").arg(QString::fromUcs4(&ch, 1), name);
}

// The document's record takes the format of what was read or written.
void SetFormat(TSourceCode& sc, const enc::TextFormat& format) {
  // CharCode copies format.code, and HadBom can only be true for UTF-8, so a BOM flag carried by
  // another encoding is dropped here.
  sc.Format = format;
  sc.CharCode = format.code;
  sc.HadBom = format.code == kcUTF8 && format.bom;
}

}  // namespace

// tabDocs_ maps a tab position to a slot. After closes the two orders differ: tabs holding slots
// [2, 0] mean that tab 0 shows slot 2. A tab index outside the first docCount_ entries counts as
// no document.
int TMainForm::CurrentDoc() const {
  const int t = FileListTab->currentIndex();
  if (docCount_ == 0 || t < 0 || t >= docCount_) return -1;
  return tabDocs_[size_t(t)];
}

TRichEditVx* TMainForm::ActiveEditor() const {
  const int d = CurrentDoc();
  return d >= 0 ? editors_[size_t(d)] : nullptr;
}

// Falls back to the hidden Dummy editor, so editor commands never receive null.
TRichEditVx* TMainForm::CurrentEditor() const {
  TRichEditVx* ed = ActiveEditor();
  return ed ? ed : Dummy;
}

void TMainForm::NoteCurrentDocument() {
  // A closed document's editor is never the last one announced: closing
  // announces the next current document before the editor is deleted.
  TRichEditVx* now = ActiveEditor();
  // noticedCurrent_ is a QPointer, so after the last document closes it holds null and the next
  // document opened always counts as a change.
  if (now == noticedCurrent_.data()) return;
  noticedCurrent_ = now;
  // host_ starts out null; until it is set, nothing is emitted.
  if (host_) emit host_->CurrentDocumentChanged(now);
}

// Reuses the first free slot below docCount_, or else appends one. Example: slots 0, 1 and 2 are
// open and slot 1 closes; docCount_ becomes 2 and SlotUsed[1] is cleared, so the next document
// takes slot 1. If slot 2 had closed instead, no hole is found below 2, and the append gives slot
// 2 again.
bool TMainForm::CreateNewRichEditVx() {
  auto& used = AppFlag().SlotUsed;
  int slot = -1;
  for (int i = 0; i < docCount_; ++i)
    if (!used[size_t(i)]) {
      slot = i;
      break;
    }
  // The request is refused only when no hole exists and the table already holds kMaxDocuments.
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
  // Every document editor lives in the stacked Panel4, where the Dummy editor also sits; the tab
  // bar picks which one shows.
  auto* ed = new TRichEditVx(Panel4);
  ed->setObjectName(QStringLiteral("SourceEdit%1").arg(slot));
  ed->SetDocumentEditor(true);
  // The font name setting is stored in Shift_JIS and is decoded here. A size of zero or less falls
  // back to 10 points.
  QFont font(ResolveFontFamily(enc::DecodeSjis(flag.FontName), true));
  font.setPointSize(flag.FontSize > 0 ? flag.FontSize : 10);
  font.setStyleHint(QFont::TypeWriter);
  ed->setFont(font);
  QPalette pal = ed->palette();
  pal.setColor(QPalette::Base, FromTColor(flag.BackColor));
  pal.setColor(QPalette::Text, FromTColor(flag.TextColor));
  ed->setPalette(pal);
  SetUpEditorView(ed);
  ed->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ed, &QWidget::customContextMenuRequested, this,
          [this, ed](const QPoint& p) { EditorPopup->popup(ed->mapToGlobal(p)); });
  connect(ed, &QPlainTextEdit::textChanged, this, [this] { SourceEditChange(); });
  // Caret and selection moves count only for the editor on display, so a hidden editor changing
  // never redraws the status bar.
  connect(ed, &QPlainTextEdit::cursorPositionChanged, this, [this, ed] {
    if (ed == ActiveEditor()) SourceEditSelectionChange();
  });
  connect(ed, &QPlainTextEdit::selectionChanged, this, [this, ed] {
    if (ed == ActiveEditor()) SourceEditSelectionChange();
  });
  Panel4->addWidget(ed);
  Panel4->setCurrentWidget(ed);

  editors_[size_t(slot)] = ed;
  // The record is reset before the held-character table is attached, so nothing from a previous
  // document in this slot survives.
  sourceCodes_[size_t(slot)] = TSourceCode{};
  // A new document holds what is typed or pasted in a table of its own;
  // an open replaces it with the file's.
  sourceCodes_[size_t(slot)].Held = std::make_shared<enc::HeldChars>();
  ed->SetHeldChars(sourceCodes_[size_t(slot)].Held);
  // Callers learn the new slot by reading NewestDoc right after a true return.
  AppFlag().NewestDoc = slot;
  emit host_->EditorCreated(ed);
  return true;
}

void TMainForm::SetModifiedPanel(int doc) {
  // A slot of -1 shows the unchanged text.
  StatusPanels[1]->setText(doc >= 0 && sourceCodes_[size_t(doc)].Modified
                               ? QString::fromUtf8("変更済み")
                               : QString::fromUtf8("変更なし"));
}

void TMainForm::FileCreate1Execute() {
  // Held from creation to the end, so the new editor's own textChanged signals do not mark the
  // document modified. It is also cleared on the refusal path, or every later edit would be
  // ignored.
  SuppressChange = true;
  if (!CreateNewRichEditVx()) {
    SuppressChange = false;
    return;
  }
  const int slot = AppFlag().NewestDoc;
  {
    // The blocker keeps addTab and setCurrentIndex from running FileListTabChange before the
    // tabDocs_ entry for the new tab exists.
    const QSignalBlocker block(FileListTab);
    const int t = FileListTab->addTab(Untitled());
    tabDocs_[size_t(t)] = slot;
    FileListTab->setCurrentIndex(t);
  }
  TSourceCode& sc = sourceCodes_[size_t(slot)];
  sc.Modified = false;
  // A default format, with the DWPath setting as the folder that the open and save dialogs start
  // in.
  SetFormat(sc, enc::TextFormat{});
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
  // An unchanged count means the table was full and no document was made.
  if (docCount_ == before || d < 0) return;
  TRichEditVx* ed = editors_[size_t(d)];
  // The skeleton is the document's starting point, not an edit of it.
  SuppressChange = true;
  fill(ed);
  // Undo memory is cleared after fill, so the first undo cannot remove the inserted skeleton.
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
  // The open dialog starts in the current document's folder, or in DWPath when there is no
  // document or its folder is empty.
  const QString dir = d >= 0 && !sourceCodes_[size_t(d)].FolderPath.isEmpty()
                          ? sourceCodes_[size_t(d)].FolderPath
                          : AppFlag().DWPath;
  const QString path = prompt_->OpenFileName(this, QString::fromUtf8(kFileFilter), dir);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  // The dialog has gone, but what lay under it is painted again only by the
  // event loop, which a large page keeps away for a while: paint first.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  FileOpenProc(path);
}

bool TMainForm::ReadFileBytes(const QString& path, QByteArray* raw) {
  // Only regular files: opening a FIFO would block, a device would never end.
  const QFileInfo info(path);
  // Checks run from cheapest to costliest: existence, kind, size, open, read. Each failure shows
  // its own message and returns false.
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
  // The limit is shown in whole megabytes: a limit of 67108864 bytes would show 64.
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
  *raw = file.readAll();
  // readAll returns whatever it got without a status, so an error part-way through is found only
  // through error().
  if (file.error() != QFileDevice::NoError) {
    prompt_->Tell(this, QMessageBox::Warning,
                  QString::fromUtf8("ファイルを読み込めませんでした。\n%1\n%2")
                      .arg(path, file.errorString()));
    return false;
  }
  return true;
}

void TMainForm::TellLossyRead(int doc, const enc::OpenedText& opened) {
  const TSourceCode& sc = sourceCodes_[size_t(doc)];
  QStringList what;
  // The reported line is 1-based, counted from the character position of the first replacement.
  if (opened.format.replaced > 0)
    what << QString::fromUtf8(
                "%1 文字は一つの文書が保持できる文字の種類を超えたため「？」に置き換えました"
                "（最初は %2 行目）。保存するとこれらの文字は失われます。")
                .arg(opened.format.replaced)
                .arg(editors_[size_t(doc)]->LineFromChar(int(opened.firstReplaced)) + 1);
  if (opened.format.mixedLineBreaks)
    what << QString::fromUtf8("このファイルには種類の違う改行が混在しています。"
                              "保存すると改行はすべて %1 になります。")
                .arg(LineBreakLabel(opened.format.lineBreak));
  // Both notices go in a single message, followed by the file name; a clean read shows nothing.
  if (!what.isEmpty())
    prompt_->Tell(this, QMessageBox::Warning,
                  what.join(QLatin1Char('\n')) + QLatin1Char('\n') + sc.FileName);
}

// From this size on a step of opening may take longer than a person waits
// without a sign of work.
constexpr qint64 kProgressBytes = 1 << 20;

bool TMainForm::FileOpenProc(const QString& path) {
  // A large page takes a while at each step: the progress bar shows that
  // the window is working (the colouring shows steps of its own).
  const bool large = QFileInfo(path).size() >= kProgressBytes;
  if (large) host_->ShowProgress(0, 3);
  QByteArray raw;
  if (!ReadFileBytes(path, &raw)) {
    if (large) host_->HideProgress();
    return false;
  }
  if (large) host_->ShowProgress(1, 3);
  // Detection, the file's format and the held characters, once; binary
  // data stays as it is.
  const enc::OpenedText opened =
      enc::OpenText(std::string_view(raw.constData(), size_t(raw.size())));
  // The raw bytes are released before the editor receives its copy of the text, so both are not
  // held during the load.
  raw = QByteArray();
  if (large) host_->ShowProgress(2, 3);

  // Held through the text load, colouring and undo reset, so none of them marks the document
  // modified.
  SuppressChange = true;
  if (!CreateNewRichEditVx()) {
    SuppressChange = false;
    if (large) host_->HideProgress();
    return false;
  }
  const int slot = AppFlag().NewestDoc;
  // The record keeps the absolute path; the tab shows only the file name.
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
  TSourceCode& sc = sourceCodes_[size_t(slot)];
  // Named before the text arrives: loading it moves the caret, which may
  // start a check, and that check titles the structure tree.
  sc.FileName = absolute;
  sc.FolderPath = FolderOf(absolute);
  // The file's held-character table replaces the empty one the editor was created with, and it is
  // attached before SetText so the text is read against it.
  sc.Held = opened.held;
  ed->SetHeldChars(sc.Held);
  ed->SetText(opened.text);
  if (large) host_->ShowProgress(3, 3);
  SetFormat(sc, opened.format);
  sc.Modified = false;
  PathBar->setEditText(absolute);
  // Colouring happens here: before the undo memory is reset, while changes
  // are not marked.
  emit host_->DocumentOpened(ed);
  if (large) host_->HideProgress();
  SetModifiedPanel(slot);
  ed->SetSelStart(0);
  ed->ScrollCaret();
  ed->setFocus();
  // Cleared only after DocumentOpened, so undo can take back neither the load nor the colouring.
  ed->ResetUndo();
  SuppressChange = false;
  UpdateStatusBar(false);
  AddFileHistory(slot);
  UpdateCommandStates();
  NoteCurrentDocument();
  // The lossy-read notice comes last, once the document is on screen.
  TellLossyRead(slot, opened);
  return true;
}

void TMainForm::FileReopenAsExecute() {
  const int d = CurrentDoc();
  if (d < 0) return;
  TSourceCode& sc = sourceCodes_[size_t(d)];
  if (sc.FileName.isEmpty()) {
    prompt_->Tell(this, QMessageBox::Information,
                  QString::fromUtf8("まだ保存されていない文書は開き直せません。"));
    return;
  }
  // The order matches the first four buttons below; button 4 is cancel. When CharCode is none of
  // these, binary for example, the preselected button is Shift_JIS.
  const int codes[] = {kcSJIS, kcEUC, kcJIS, kcUTF8};
  int current = 0;
  for (int i = 0; i < 4; ++i)
    if (codes[i] == sc.CharCode) current = i;
  const int c = prompt_->Choose(
      this, QMessageBox::Question,
      QString::fromUtf8("%1\nを開き直す文字コードを選んでください（今は %2）。")
          .arg(sc.FileName, EncodingLabel(sc.CharCode, sc.HadBom)),
      {QStringLiteral("Shift_JIS"), QStringLiteral("EUC-JP"), QStringLiteral("JIS"),
       QStringLiteral("UTF-8"), QString::fromUtf8("キャンセル")},
      current);
  // Cancel, or any answer outside the four encodings, ends the command before anything changes.
  if (c < 0 || c >= 4) return;
  if (sc.Modified &&
      prompt_->Ask(this, QMessageBox::Warning,
                   QString::fromUtf8("ファイルは変更されています。変更を破棄して開き直しますか？"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  QByteArray raw;
  // The file is read before the document is touched, so a failed read leaves the document as it
  // was.
  if (!ReadFileBytes(sc.FileName, &raw)) return;
  const enc::OpenedText opened =
      enc::OpenTextAs(std::string_view(raw.constData(), size_t(raw.size())), codes[c]);
  raw = QByteArray();

  TRichEditVx* ed = editors_[size_t(d)];
  SuppressChange = true;
  sc.Held = opened.held;
  ed->SetHeldChars(sc.Held);
  ed->SetText(opened.text);
  SetFormat(sc, opened.format);
  sc.Modified = false;
  // The answers given for the old encoding are cleared, so the UTF-8 and charset questions can be
  // asked again at the next save.
  sc.KeepUtf8 = false;
  sc.CharsetAsked = false;
  emit host_->DocumentOpened(ed);
  ed->SetSelStart(0);
  ed->ScrollCaret();
  ed->ResetUndo();
  SuppressChange = false;
  SetModifiedPanel(d);
  UpdateStatusBar(false);
  UpdateCommandStates();
  TellLossyRead(d, opened);
}

// Picks the target format: the user's choice for a non-binary page, or else SaveFormat from the
// PutCode setting. It then encodes the text, resolving characters the format cannot hold, offers
// to rewrite the charset declaration, and writes. Any cancel returns false before writing.
bool TMainForm::WriteDocument(int doc, const QString& path, const TSaveChoice* chosen) {
  TSourceCode& sc = sourceCodes_[size_t(doc)];
  TRichEditVx* ed = editors_[size_t(doc)];
  const bool binary = sc.Format.code == kcBinary;
  enc::TextFormat to;
  if (chosen && !binary) {
    to = sc.Format;
    to.code = chosen->Code;
    to.bom = chosen->Code == kcUTF8 && chosen->Bom;
    to.lineBreak = chosen->LineBreak;
  } else {
    to = enc::SaveFormat(sc.Format, AppFlag().PutCode);
    // A UTF-8 page changes encoding only when the user says so, once.
    if (sc.Format.code == kcUTF8 && to.code != kcUTF8) {
      if (!sc.KeepUtf8) {
        const int c = prompt_->Choose(
            this, QMessageBox::Question,
            QString::fromUtf8("このページは UTF-8 で開かれましたが、保存時の漢字コードの設定"
                              "により %1 に変換して保存されます。\n%2")
                .arg(EncodingLabel(to.code, false), path),
            {QString::fromUtf8("UTF-8 のまま保存"),
             QString::fromUtf8("%1 で保存").arg(EncodingLabel(to.code, false)),
             QString::fromUtf8("キャンセル")},
            0);
        if (c != 0 && c != 1) return false;
        sc.KeepUtf8 = c == 0;
      }
      // PutCode::Same recomputes the format as the page's own, undoing the conversion just chosen.
      if (sc.KeepUtf8) to = enc::SaveFormat(sc.Format, int(enc::PutCode::Same));
    }
  }

  std::string text = ed->Text();
  enc::Unholdable policy = enc::Unholdable::Report;
  // A first pass with Report only counts what cannot be held. When there is any, a second pass
  // runs with the chosen policy or with UTF-8.
  enc::SavedText saved = enc::SaveText(text, *sc.Held, to, policy);
  if (saved.unheld > 0) {
    const enc::Unheld& first = saved.first.front();
    const int c = prompt_->Choose(
        this, QMessageBox::Warning,
        QString::fromUtf8("%1 文字は %2 で表せません（最初は %3 行目の%4）。\n"
                          "数値文字参照（&#x1F600; の形）にして保存するか、UTF-8 で保存できます。")
            .arg(saved.unheld)
            .arg(EncodingLabel(to.code, to.bom))
            .arg(ed->LineFromChar(int(first.pos)) + 1)
            .arg(UnheldLabel(first.ch)),
        {QString::fromUtf8("数値文字参照で保存"), QString::fromUtf8("UTF-8 で保存"),
         QString::fromUtf8("キャンセル")},
        0);
    if (c == 0) {
      policy = enc::Unholdable::References;
    } else if (c == 1) {
      to.code = kcUTF8;
      // The BOM is written only if the page was itself UTF-8 with a BOM.
      to.bom = sc.Format.code == kcUTF8 && sc.Format.bom;
    } else {
      return false;
    }
    saved = enc::SaveText(text, *sc.Held, to, policy);
  }

  // The page's own charset statement follows the encoding written, in the
  // same save and as one edit the user can undo.
  if (!binary && !sc.CharsetAsked) {
    const auto decl = enc::FindCharsetDecl(text);
    if (decl && enc::CharsetCode(decl->value) != to.code) {
      const QString name = QString::fromLatin1(enc::CharsetName(to.code).c_str());
      const auto answer = prompt_->Ask(
          this, QMessageBox::Question,
          QString::fromUtf8("このページは文字コードを「charset=%1」と宣言していますが、%2 で保存します。\n"
                            "宣言を「charset=%3」に書き換えますか？")
              .arg(QString::fromLatin1(decl->value.c_str()), EncodingLabel(to.code, to.bom), name),
          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
      if (answer == QMessageBox::Cancel) return false;
      if (answer == QMessageBox::Yes) {
        // The previous value is saved and restored, because a caller such as FileSaveAllExecute
        // may already hold SuppressChange.
        const bool suppress = SuppressChange;
        SuppressChange = true;
        ed->ReplaceRanges({{int(decl->pos), int(decl->length), name.toStdString()}});
        SuppressChange = suppress;
        sc.Modified = true;  // should the write fail, the edit is still unsaved
        // The text is read and encoded again, so the written bytes carry the rewritten
        // declaration.
        text = ed->Text();
        saved = enc::SaveText(text, *sc.Held, to, policy);
      } else {
        sc.CharsetAsked = true;
      }
    }
  }

  QString error;
  // On failure the record keeps its old format, so the document still counts as unsaved.
  if (!WriteFileSafely(path, saved.bytes, &error)) {
    prompt_->Tell(this, QMessageBox::Critical,
                  QString::fromUtf8("ファイルを保存できませんでした。\n%1\n%2").arg(path, error));
    return false;
  }
  // The format actually written, for example UTF-8 after the fallback, becomes the document's, so
  // the next plain save starts from it.
  SetFormat(sc, saved.format);
  sc.Modified = false;
  emit host_->DocumentSaved(ed);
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
  // A document without a file is sent to Save As.
  if (sourceCodes_[size_t(d)].FileName.isEmpty()) return FileSaveAs1Execute();
  return FileSaveProc(sourceCodes_[size_t(d)].FileName);
}

bool TMainForm::SaveDocumentAs(int doc) {
  TSourceCode& sc = sourceCodes_[size_t(doc)];
  // The dialog opens on the current file, or on the folder for an unnamed document.
  const QString initial = sc.FileName.isEmpty() ? sc.FolderPath : sc.FileName;
  const QString filter = QString::fromUtf8(kFileFilter);
  const bool binary = sc.Format.code == kcBinary;
  // Preset: what a plain save would write; a UTF-8 page stays UTF-8 unless
  // the user picks another encoding here.
  const enc::TextFormat plain = enc::SaveFormat(
      sc.Format, sc.Format.code == kcUTF8 ? int(enc::PutCode::Same) : AppFlag().PutCode);
  TSaveChoice choice{plain.code, plain.bom, plain.lineBreak};
  // A binary page gets the plain dialog with no encoding choice, and WriteDocument then receives
  // no choice at all.
  const QString path = binary ? prompt_->SaveFileName(this, filter, initial)
                              : prompt_->SaveFileNameAs(this, filter, initial, &choice);
  if (path.isEmpty()) return false;
  const QString old = sc.FileName;
  // The record names the new file before the write, so it already holds that name when
  // DocumentSaved is emitted; it is restored on failure.
  sc.FileName = QFileInfo(path).absoluteFilePath();
  if (!WriteDocument(doc, sc.FileName, binary ? nullptr : &choice)) {
    sc.FileName = old;  // the document is still what it was
    return false;
  }
  // Every tab showing this slot takes the new name and path.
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
  // Saves run in tab order, skip unmodified documents, send unnamed ones through Save As, and stop
  // at the first cancel or failure.
  for (int t = 0; t < docCount_ && ok; ++t) {
    const int d = tabDocs_[size_t(t)];
    const TSourceCode& sc = sourceCodes_[size_t(d)];
    if (!sc.Modified) continue;
    ok = sc.FileName.isEmpty() ? SaveDocumentAs(d) : WriteDocument(d, sc.FileName);
  }
  SuppressChange = false;
  // With no documents open, there is no status to refresh.
  if (docCount_) {
    SetModifiedPanel(CurrentDoc());
    UpdateStatusBar(false);
  }
  UpdateCommandStates();
  return ok;
}

// Returns true when the slot may close: it is unmodified, or the user answered No. Cancel returns
// false. Yes runs FileSave1Execute, and the outcome is judged by this slot's Modified flag
// afterwards.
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
  // DocumentClosing is emitted while the editor still exists; it is then taken out of Panel4,
  // hidden, and deleted later by the event loop.
  emit host_->DocumentClosing(ed);
  Panel4->removeWidget(ed);
  ed->hide();
  ed->deleteLater();
  editors_[size_t(s)] = nullptr;
  {
    const QSignalBlocker block(FileListTab);
    FileListTab->removeTab(t);
  }
  // Freeing the slot lets CreateNewRichEditVx reuse it.
  AppFlag().SlotUsed[size_t(s)] = false;
  --docCount_;
  // Entries after the closed tab shift left to follow removeTab. Example: tabs holding [0, 2, 1]
  // with tab 1 closed become [0, 1].
  for (int i = t; i < docCount_; ++i) tabDocs_[size_t(i)] = tabDocs_[size_t(i) + 1];

  if (docCount_ > 0) {
    // The tab now at the same position becomes current, or the previous one when the last tab was
    // closed.
    const int nt = t < docCount_ ? t : t - 1;
    {
      const QSignalBlocker block(FileListTab);
      FileListTab->setCurrentIndex(nt);
    }
    SetModifiedPanel(tabDocs_[size_t(nt)]);
    // Called directly, because the blocker kept the tab bar's change signal from running it.
    FileListTabChange();
    UpdateStatusBar(true);
  } else {
    StatusPanels[1]->clear();
    // With no document left, the Dummy editor fills the editor area.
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
  // The count is taken first; each call closes the current tab, so at most n documents close.
  for (int i = 0; i < n; ++i)
    if (!FileClose1Execute()) break;
}

void TMainForm::FileExitSAExecute() {
  // The result of saving is not checked; close() follows either way.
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
  // Example: "/site/page.html" gives "/site/page.pdf". completeBaseName keeps every dot but the
  // last, so "a.b.html" gives "a.b.pdf".
  if (!path.isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
    const QFileInfo info(path);
    printer.setOutputFileName(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                              QStringLiteral(".pdf"));
  }
  // A cancelled printer dialog ends the command.
  if (!prompt_->ChoosePrinter(this, &printer)) return;
  // The editor's copy for paper: in colour, long lines wrapping.
  CurrentEditor()->print(&printer);
}

void TMainForm::Button1Click() {
  const QString path = PathBar->currentText();
  if (path.isEmpty()) return;
  // A history entry whose file has gone is told, not silently ignored:
  // FileOpenProc says why a path does not open.
  if (FileOpenProc(path)) PathBar->setEditText(sourceCodes_[size_t(AppFlag().NewestDoc)].FileName);
}

void TMainForm::AddFileHistory(int doc) {
  // Unnamed documents are not added to the history; the global ::AddFileHistory records the name,
  // and then the path bar's list is rebuilt.
  const QString name = sourceCodes_[size_t(doc)].FileName;
  if (name.isEmpty()) return;
  ::AddFileHistory(name);
  RefreshPathBarList();
}

void TMainForm::SelectTab(int index) {
  // Out-of-range indexes and the tab already current are ignored.
  if (index < 0 || index >= docCount_ || index == FileListTab->currentIndex()) return;
  FileListTab->setCurrentIndex(index);  // runs FileListTabChange
}

void TMainForm::FileListTabChange() {
  const int d = CurrentDoc();
  // Reached after the last tab closes: the Dummy editor is shown instead.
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
  // Only the first change of an unmodified document flips the flag and refreshes every command
  // state.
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
