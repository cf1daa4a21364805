#pragma once
// Colouring of whole documents, insertion of generated markup and the
// insertion commands of the main window ("タグ挿入(&I)", the tag palettes,
// the user tags and the paste command).
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "shell/AppSettings.h"
#include "tags/ElementData.h"
#include "tags/PaintSettings.h"
#include "tags/TagInsert.h"
#include "tags/TagPaint.h"

class QAction;
class QCheckBox;
class QComboBox;
class THost;
class TRichEditVx;

// Recolours the whole text of `control` from the current settings, in one
// edit block with its signals and repaint suspended; the caret ends at the
// start. The text itself is left as it is (it is Shift_JIS already).
// `progress`, when given, hears 0 before, 1 once the colours are computed
// and 7 when they are applied.
void PaintSource(TRichEditVx* control, const std::function<void(int)>& progress = {});

// Puts `sjis` in place of the selection of `editor`, coloured on its own, as
// one undo step of the paste kind (TRichEditVx::InsertColored); the caret
// ends `caret` bytes into it, or behind it when `caret` is negative.
// Nothing happens for an empty text. The clipboard is not used.
void TagPickupedPaste(TRichEditVx* editor, const std::string& sjis, int caret = -1);

// The restriction filter toolbar's controls.
struct TFilterControls {
  QComboBox* IEFilter = nullptr;
  QComboBox* NNFilter = nullptr;
  QComboBox* ImodeFilter = nullptr;
  QCheckBox* UseIEOnly = nullptr;
  QCheckBox* UseNNOnly = nullptr;
  QCheckBox* UseImodeOnly = nullptr;
};

// The insertion side of the main window: its commands' handlers and the
// restriction filter state the completion pop-up reads. A child of the host.
class TTagInsertUi : public QObject {
  Q_OBJECT
 public:
  explicit TTagInsertUi(THost& host);

  THost& Host() const { return host_; }

  // Whole-text colouring with "色分け処理中" and the progress bar shown for
  // texts large enough to take a noticeable time.
  void PaintSource(TRichEditVx* control);
  void PaintTagExecute();
  void Button4Click();

  // On the current editor; nothing without an open document.
  void TagPickupedPaste(const std::string& sjis);
  void EditPaste1();

  // Command handlers; `name` is the action name ("Insert_B", ...).
  void Insert_Tag(const QString& name);   // paired tags
  void Insert_Tag2(const QString& name);  // single tags and entities
  void Insert_ulExecute();
  void Insert_olExecute();
  void Insert_dlExecute();
  void FirstInsert1Execute();
  // Any insertion command by name.
  void RunInsertCommand(const QString& name);
  // The item `index` of "登録タグ(&U)" (a line of UserTagList.dat).
  void UserTagClick(int index);

  // An insertion command's action (the registry's; fatal for an unknown name).
  QAction* InsertAction(const QString& name) const;

  // ---- restriction filter ----
  const tags::TRestrictFilterState& RestrictFilter() const { return filter_; }
  void SetFilterControls(const TFilterControls& controls) { filterControls_ = controls; }
  // Reads the toolbar's lists and check boxes into the state.
  void ReadFilterControls();

 private:
  TRichEditVx* Editor() const;  // the current document's editor, or null
  void Run(const tags::TInsertCommandDef& def);

  THost& host_;
  TFilterControls filterControls_;
  tags::TRestrictFilterState filter_;
};
