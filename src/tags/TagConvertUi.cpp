/*
 * Runs the conversion, date, time, path, tag-case and tag-deletion commands on the host's active
 * editor. TTagConvertUi keeps only the host, asks it for the editor on every call, and does
 * nothing when there is none. Markup results go in through TagPickupedPaste. The date, time and
 * path go in through InsertPlain, which records an undo step and then replaces the selection.
 * AttachTagConversion binds each command name to a method and keeps the three paste conversions
 * enabled exactly when EditPaste1 is.
 */
#include "tags/TagConvertUi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <vector>

#include "assist/RelativePath.h"
#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/Host.h"
#include "shell/Prompt.h"
#include "tags/TagInsertUi.h"
#include "tags/TagPickup.h"

// As the host's child, the object is deleted with the host, so host_ cannot outlive what it refers
// to.
TTagConvertUi::TTagConvertUi(THost& host) : QObject(&host), host_(host) {
  setObjectName(QStringLiteral("TagConvertUi"));
}

// Asked again on every call, so each command acts on the editor that is active at that moment, or
// on none.
TRichEditVx* TTagConvertUi::Editor() const {
  return host_.ActiveEditor();
}

void TTagConvertUi::EditConvPaste(tags::TConvMode mode) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  QString text = QApplication::clipboard()->text();
  // The clipboard's line breaks (LF here) become CR LF first, so that every
  // line break gets its "<BR>".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A lone CR also becomes LF, so "a\r\nb\rc" becomes "a\nb\nc". The text is then encoded to
  // Shift_JIS, because HtCodeConv works on byte strings.
  text.replace(u'\r', u'\n');
  ::TagPickupedPaste(ed, tags::HtCodeConv(enc::EncodeSjis(text), mode));
}

void TTagConvertUi::EditConvSelText(tags::TConvMode mode) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  ::TagPickupedPaste(ed, tags::HtCodeConv(ed->SelText(), mode));
}

// Empty text returns before the undo record, so a blank result leaves no empty undo step.
void TTagConvertUi::InsertPlain(TRichEditVx* ed, const QString& text) {
  if (text.isEmpty()) return;
  ed->RecordUndo(6);
  ed->SetSelText(enc::EncodeSjis(text));
  // Brings the inserted text into view.
  ed->ScrollCaret();
}

void TTagConvertUi::EditInsertNowDate() {
  if (TRichEditVx* ed = Editor())
    InsertPlain(ed, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

// The locale's long time, without the time zone it may carry.
void TTagConvertUi::EditInsertNowTime() {
  if (TRichEditVx* ed = Editor()) {
    const QLocale locale = QLocale::system();
    // The zone tokens are dropped along with their blank. For example, "HH:mm:ss t" becomes
    // "HH:mm:ss".
    const QString format = tags::TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
    InsertPlain(ed, locale.toString(QTime::currentTime(), format));
  }
}

void TTagConvertUi::EditInsertRelativePath() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  const std::optional<TSourceCode> doc = host_.CurrentDocument();
  const QString fileName = doc ? doc->FileName : QString();
  // Both a missing document and one that has never been saved give an empty name; there is no
  // folder to make the path relative to.
  if (fileName.isEmpty()) {
    host_.Prompt().Tell(host_.Window(), QMessageBox::Information,
                        QString::fromUtf8("ファイルを一度保存しないと相対パスは取得できません。"));
    return;
  }
  // The dialog opens in the document's own folder.
  const QString chosen = host_.Prompt().OpenFileName(
      host_.Window(), QString::fromUtf8("全てのファイル (*)"), QFileInfo(fileName).absolutePath());
  // A cancelled dialog returns an empty name and inserts nothing.
  if (chosen.isEmpty()) return;
  // When no relative path is produced, nothing is inserted.
  if (const std::optional<QString> path = assist::GetRelativePath(fileName, chosen))
    InsertPlain(ed, *path);
}

void TTagConvertUi::ConvertCase(bool toLower) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  ::TagPickupedPaste(ed, tags::ConvertTagCase(ed->SelText(), toLower));
}

void TTagConvertUi::EditUCase() {
  // false means upper case, because the flag asks for lower.
  ConvertCase(false);
}

void TTagConvertUi::EditLCase() {
  ConvertCase(true);
}

void TTagConvertUi::DeleteTag(bool toRight) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  // The caret is the selection start; TagToDelete clamps it to the text length.
  const std::optional<tags::TTextRange> r =
      tags::TagToDelete(*ed->TextSnapshot(), std::size_t(ed->SelStart()), toRight);
  // Without a tag to delete, the text is untouched and no undo step is recorded.
  if (!r) return;
  // Recorded before the select-and-replace, so undo restores the deleted tag.
  ed->RecordUndo(4);
  ed->Select(int(r->Start), int(r->Length));
  ed->SetSelText(std::string());
}

void TTagConvertUi::EditDelNextTag() {
  DeleteTag(true);
}

void TTagConvertUi::EditDelBackTag() {
  DeleteTag(false);
}

TTagConvertUi* AttachTagConversion(THost& host) {
  auto* ui = new TTagConvertUi(host);
  TCommandRegistry& c = host.Commands();
  // Binds one command name to its handler; the name must be one that DeclareTagCommands declares.
  auto on = [&c](const char* name, std::function<void()> fn) {
    c.SetHandler(QString::fromLatin1(name), std::move(fn));
  };
  using tags::TConvMode;
  on("EditConvPaste1", [ui] { ui->EditConvPaste(TConvMode::LineBreaks); });
  on("EditConvPaste2", [ui] { ui->EditConvPaste(TConvMode::Specials); });
  on("EditConvPaste3", [ui] { ui->EditConvPaste(TConvMode::Both); });
  on("EditConvSelText1", [ui] { ui->EditConvSelText(TConvMode::LineBreaks); });
  on("EditConvSelText2", [ui] { ui->EditConvSelText(TConvMode::Specials); });
  on("EditConvSelText3", [ui] { ui->EditConvSelText(TConvMode::Both); });
  on("EditInsertNowDate", [ui] { ui->EditInsertNowDate(); });
  on("EditInsertNowTime", [ui] { ui->EditInsertNowTime(); });
  on("EditInsertRelativePath", [ui] { ui->EditInsertRelativePath(); });
  on("EditUCase", [ui] { ui->EditUCase(); });
  on("EditLCase", [ui] { ui->EditLCase(); });
  on("EditDelNextTag", [ui] { ui->EditDelNextTag(); });
  on("EditDelBackTag", [ui] { ui->EditDelBackTag(); });

  // The paste conversions are enabled exactly as the paste command is.
  QAction* paste = c.Action(QStringLiteral("EditPaste1"));
  // The actions are looked up once; the lambda keeps copies of these pointers.
  std::vector<QAction*> conversions;
  for (const char* n : {"EditConvPaste1", "EditConvPaste2", "EditConvPaste3"})
    conversions.push_back(c.Action(QString::fromLatin1(n)));
  auto follow = [conversions, paste] {
    for (QAction* a : conversions) a->setEnabled(paste->isEnabled());
  };
  // Run once now, because the change signal fires only on later changes.
  follow();
  // QAction::changed fires on any property change, so the enabled state is copied every time. With
  // ui as the context object, the connection ends when ui is deleted.
  QObject::connect(paste, &QAction::changed, ui, follow);
  return ui;
}
