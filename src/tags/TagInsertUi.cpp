#include "tags/TagInsertUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPalette>

#include <iterator>
#include <vector>

#include "editor/RichEditVx.h"
#include "encoding/SjisCodec.h"
#include "shell/Commands.h"
#include "shell/Host.h"

namespace {

// A colour whose high byte is FF names a system colour by its Windows
// colour index (settings written on Windows hold such values); it takes the
// current palette's colour of the nearest role.
QColor SystemColor(unsigned index) {
  static const QPalette::ColorRole kRoles[] = {QPalette::Button,
                                               QPalette::Dark,
                                               QPalette::Highlight,
                                               QPalette::Mid,
                                               QPalette::Window,
                                               QPalette::Base,
                                               QPalette::Shadow,
                                               QPalette::WindowText,
                                               QPalette::Text,
                                               QPalette::HighlightedText,
                                               QPalette::Button,
                                               QPalette::Button,
                                               QPalette::Mid,
                                               QPalette::Highlight,
                                               QPalette::HighlightedText,
                                               QPalette::Button,
                                               QPalette::Dark,
                                               QPalette::PlaceholderText,
                                               QPalette::ButtonText,
                                               QPalette::Text,
                                               QPalette::Light,
                                               QPalette::Shadow,
                                               QPalette::Midlight,
                                               QPalette::ToolTipText,
                                               QPalette::ToolTipBase,
                                               QPalette::Button,
                                               QPalette::Link,
                                               QPalette::Highlight,
                                               QPalette::Mid,
                                               QPalette::Highlight,
                                               QPalette::Window};
  const QPalette::ColorRole role = index < std::size(kRoles) ? kRoles[index] : QPalette::Text;
  return QApplication::palette().color(role);
}

// Colours are 00BBGGRR.
QColor ToQColor(TColor c) {
  if ((c >> 24) == 0xFF) return SystemColor(c & 0xFFFFFF);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Below this size a recolour is over before a status text could be read.
constexpr int kShowProgressBytes = 256 * 1024;

void ToFormatRuns(const std::vector<tags::TPaintRun>& runs, std::vector<TFormatRun>& out) {
  out.clear();
  out.reserve(runs.size());
  // Runs repeat a handful of colours: convert each once.
  std::uint32_t lastColor = ~0u;
  QColor color;
  for (const tags::TPaintRun& r : runs) {
    if (r.Color != lastColor) {
      lastColor = r.Color;
      color = ToQColor(r.Color);
    }
    out.push_back({int(r.Start), int(r.Length), color, r.Bold});
  }
}

}  // namespace

void PaintSource(TRichEditVx* control, const std::function<void(int)>& progress) {
  if (!control) return;
  const tags::TPaintSettings settings = PaintSettingsFrom(AppFlag());
  if (settings.SimpleMode) return;
  if (progress) progress(0);
  std::vector<tags::TPaintRun> runs;
  tags::PaintRuns(control->Text(), settings, runs);
  if (runs.empty()) return;  // no "<": the text keeps its colours
  if (progress) progress(1);
  // The runs cover the text in order, each setting colour and weight:
  // handed over as they are, one rising pass over the editor's lines.
  std::vector<TFormatRun> formats;
  ToFormatRuns(runs, formats);
  runs = {};
  control->ApplyFormatRuns(formats);
  // A collapsed caret at the start: a selected first character would be
  // replaced by the next key the user types.
  control->SetSelStart(0);
  control->ScrollCaret();
  if (progress) progress(7);
}

void TagPickupedPaste(TRichEditVx* ed, const std::string& sjis, int caret) {
  if (!ed || sjis.empty()) return;
  const TApplicationFlag& flag = AppFlag();
  const tags::TPaintSettings settings = PaintSettingsFrom(flag);
  std::vector<TFormatRun> formats;
  ToFormatRuns(tags::PaintSnippetRuns(sjis, settings), formats);
  // What the colourer leaves alone goes in plain: the text colour, or with
  // colouring off the editor's own default.
  const QColor plain = settings.SimpleMode ? QColor() : ToQColor(flag.TextColor);
  ed->InsertColored(sjis, formats, {plain, caret, true});
}

// ---- TTagInsertUi ----

TTagInsertUi::TTagInsertUi(THost& host) : QObject(&host), host_(host) {}

TRichEditVx* TTagInsertUi::Editor() const {
  return host_.ActiveEditor();
}

void TTagInsertUi::PaintSource(TRichEditVx* control) {
  if (!control) return;
  const bool show = control->TextLength() >= kShowProgressBytes && !AppFlag().SimpleMode;
  if (show) {
    // Painted at once, without an event loop: nothing else may run while
    // the document is being coloured.
    host_.SetStatusText(TStatusSlot::Colouring, QString::fromUtf8("色分け処理中"), true);
    host_.ShowProgress(0, 7);
  }
  ::PaintSource(control, [this, show](int step) {
    if (show) host_.ShowProgress(step, 7);
  });
  if (show) {
    host_.HideProgress();
    host_.SetStatusText(TStatusSlot::Colouring, QString(), true);
  }
}

void TTagInsertUi::PaintTagExecute() {
  if (TRichEditVx* ed = Editor()) PaintSource(ed);
}

void TTagInsertUi::Button4Click() {
  PaintTagExecute();
}

void TTagInsertUi::TagPickupedPaste(const std::string& sjis) {
  if (TRichEditVx* ed = Editor()) ::TagPickupedPaste(ed, sjis);
}

void TTagInsertUi::EditPaste1() {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  QString text = QApplication::clipboard()->text();
  // One line break of any convention becomes CR LF.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  ::TagPickupedPaste(ed, enc::EncodeSjis(text));
}

void TTagInsertUi::Run(const tags::TInsertCommandDef& def) {
  TRichEditVx* ed = Editor();
  if (!ed) return;
  // A single tag goes before the selection, which stays in the document.
  if (def.Kind == tags::TInsertKind::Single) ed->SetSelStart(ed->SelStart());
  const tags::TInsertion ins = tags::BuildInsertion(def, ed->SelText());
  ::TagPickupedPaste(ed, ins.Text, int(ins.Caret));
  ed->setFocus();
}

void TTagInsertUi::RunInsertCommand(const QString& name) {
  if (const tags::TInsertCommandDef* def = tags::FindInsertCommand(name.toStdString())) Run(*def);
}

void TTagInsertUi::Insert_Tag(const QString& name) {
  const tags::TInsertCommandDef* def = tags::FindInsertCommand(name.toStdString());
  if (def && def->Kind == tags::TInsertKind::Paired) Run(*def);
}

void TTagInsertUi::Insert_Tag2(const QString& name) {
  const tags::TInsertCommandDef* def = tags::FindInsertCommand(name.toStdString());
  if (def && def->Kind == tags::TInsertKind::Single) Run(*def);
}

void TTagInsertUi::Insert_ulExecute() {
  RunInsertCommand(QStringLiteral("Insert_ul"));
}
void TTagInsertUi::Insert_olExecute() {
  RunInsertCommand(QStringLiteral("Insert_ol"));
}
void TTagInsertUi::Insert_dlExecute() {
  RunInsertCommand(QStringLiteral("Insert_dl"));
}
void TTagInsertUi::FirstInsert1Execute() {
  RunInsertCommand(QStringLiteral("FirstInsert1"));
}

void TTagInsertUi::UserTagClick(int index) {
  TRichEditVx* ed = Editor();
  const std::vector<std::string>& lines = UserTags();
  if (!ed || index < 0 || index >= int(lines.size())) return;
  const TUserTag tag = ParseUserTagLine(lines[size_t(index)]);
  const tags::TInsertion ins = tags::ExpandUserTag(tag.TagText, ed->SelText());
  if (ins.Text.empty()) return;
  ::TagPickupedPaste(ed, ins.Text, int(ins.Caret));
  ed->setFocus();
}

QAction* TTagInsertUi::InsertAction(const QString& name) const {
  return host_.Commands().Action(name);
}

void TTagInsertUi::ReadFilterControls() {
  auto text = [](QComboBox* c, const char* fallback) {
    return c ? c->currentText().toStdString() : std::string(fallback);
  };
  const TFilterControls& c = filterControls_;
  filter_.IEFilter = text(c.IEFilter, "-");
  filter_.NNFilter = text(c.NNFilter, "-");
  filter_.ImodeFilter = text(c.ImodeFilter, "-");
  filter_.UseIEOnly = c.UseIEOnly && c.UseIEOnly->isChecked();
  filter_.UseNNOnly = c.UseNNOnly && c.UseNNOnly->isChecked();
  filter_.UseImodeOnly = c.UseImodeOnly && c.UseImodeOnly->isChecked();
}
