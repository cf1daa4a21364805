#pragma once
// What the form dialogs (CreateFormUnit, IFormSettingUnit, LBItemAddUnit)
// work out without widgets: the markup of a form and of each control, and
// the list box's option rows. Texts are Shift_JIS; fields go into the
// markup as they are.
//
// No Japanese literals here: widget code includes this header.
#include <optional>
#include <string>
#include <vector>

namespace assist {

// Every number field of the control pages: 1 to 500, 20 at first.
inline constexpr int kFormSpinMin = 1;
inline constexpr int kFormSpinMax = 500;
inline constexpr int kFormSpinDefault = 20;

struct TFormFields {
  std::string Action, Method, Enctype, Name;
};
// "<form" with action, method, enctype, name (each only when given), ">",
// CR LF, "</form>".
std::string BuildForm(const TFormFields& f);

struct TInputBoxFields {
  std::string Name, Value, Tabindex, Style;
  int Size = kFormSpinDefault;
  bool Password = false;
};
// "<input" type (password or text), name, size, then value, tabindex,
// style when given, ">".
std::string BuildInputBox(const TInputBoxFields& f);

struct TTextBoxFields {
  std::string Name, Tabindex, Style;
  int Cols = kFormSpinDefault;
  int Rows = kFormSpinDefault;
};
// The start tag the page previews: "<textarea" name, cols, rows, then
// tabindex and style when given, ">".
std::string BuildTextBoxStart(const TTextBoxFields& f);
// What "入力" inserts: the start tag, CR LF, the initial text, "</textarea>".
std::string BuildTextBox(const TTextBoxFields& f, const std::string& text);

struct TCheckFields {
  std::string Name, Value, Tabindex;
  bool Checked = false;
};
// "<input" type checkbox (or radio), name, then value and tabindex when
// given, checked="checked" when on, ">".
std::string BuildCheckBox(const TCheckFields& f, bool radio);

enum class TButtonKind { Button = 0, Submit = 1, Reset = 2 };  // "標準", "送信", "リセット"
struct TButtonFields {
  std::string Name, Value, Tabindex;
  TButtonKind Kind = TButtonKind::Button;
};
// "<input" type, name, then value and tabindex when given, ">".
std::string BuildButton(const TButtonFields& f);

// One row of the list box's options.
struct TOptionRow {
  std::string Text;                  // display text
  bool Selected = false;             // mark "Yes" (else "-")
  std::optional<std::string> Value;  // only when "値を指定" was on
  // Confirmed at least once in the item dialog. Until then the row is new,
  // and cancelling its dialog takes it out again.
  bool Confirmed = false;
  bool operator==(const TOptionRow&) const = default;
};

struct TListBoxFields {
  std::string Name, Tabindex;
  int Size = kFormSpinDefault;
  bool Multiple = false;
  std::vector<TOptionRow> Rows;
};
// "<select" name, size, tabindex when given, " multiple" when on, ">",
// CR LF; per row " <option" value (when it has one), selected="selected"
// (when marked), ">", text, "</option>", CR LF; "</select>".
std::string BuildListBox(const TListBoxFields& f);

// The option rows and the list's selection, as the list-box page's buttons
// change them. Rows are addressed 0-based; none is -1.
class TOptionList {
 public:
  const std::vector<TOptionRow>& Rows() const { return rows_; }
  int Current() const { return current_; }
  void SetCurrent(int row);  // -1, or a row; anything else selects none

  // "追加(&A)": a new empty row at the end, selected; returns its index.
  int Add();
  // "削除(&D)": the selected row goes; nothing is selected afterwards.
  void Delete();
  // "↑" / "↓": the selected row one place up or down, still selected;
  // false (nothing moves) at either end or with no row selected.
  bool MoveUp();
  bool MoveDown();

  // The item dialog on `row`: whether it edits (a confirmed row) or adds.
  bool IsEditing(int row) const;
  // Its "追加" / "変更": the row takes the fields and is confirmed.
  void Confirm(int row, const std::string& text, bool selected,
               const std::optional<std::string>& value);
  // Its cancel: a new row goes again; a confirmed row stays as it was.
  void Cancel(int row);

 private:
  std::vector<TOptionRow> rows_;
  int current_ = -1;
};

}  // namespace assist
