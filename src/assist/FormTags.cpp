/*
 * Turns form fields into Shift_JIS markup, each builder appending attributes in a fixed order, and
 * keeps the list box's option rows in TOptionList. TOptionList holds the rows and one selected
 * index, with -1 for none. Every edit keeps that index inside the rows or at -1. A row that was
 * added but never confirmed is taken out again when its item dialog is cancelled.
 */
#include "assist/FormTags.h"

#include <utility>

#include "assist/Markup.h"

namespace assist {

namespace {
// The line break placed between a form's tags and after each list-box line.
const char kCrLf[] = "\r\n";
}

std::string BuildForm(const TFormFields& f) {
  // An empty form: the start tag, a line break and the end tag, with the content to go in between.
  std::string out = "<form";
  AppendAttrIfAny(out, "action", f.Action);
  AppendAttrIfAny(out, "method", f.Method);
  AppendAttrIfAny(out, "enctype", f.Enctype);
  AppendAttrIfAny(out, "name", f.Name);
  out += ">";
  out += kCrLf;
  out += "</form>";
  return out;
}

std::string BuildInputBox(const TInputBoxFields& f) {
  std::string out = "<input";
  // Name and size are written even when empty, so the tag always carries them.
  AppendAttr(out, "type", f.Password ? "password" : "text");
  AppendAttr(out, "name", f.Name);
  AppendAttr(out, "size", std::to_string(f.Size));
  AppendAttrIfAny(out, "value", f.Value);
  AppendAttrIfAny(out, "tabindex", f.Tabindex);
  AppendAttrIfAny(out, "style", f.Style);
  out += '>';
  return out;
}

std::string BuildTextBoxStart(const TTextBoxFields& f) {
  std::string out = "<textarea";
  AppendAttr(out, "name", f.Name);
  AppendAttr(out, "cols", std::to_string(f.Cols));
  AppendAttr(out, "rows", std::to_string(f.Rows));
  AppendAttrIfAny(out, "tabindex", f.Tabindex);
  AppendAttrIfAny(out, "style", f.Style);
  out += '>';
  return out;
}

std::string BuildTextBox(const TTextBoxFields& f, const std::string& text) {
  return BuildTextBoxStart(f) + kCrLf + text + "</textarea>";
}

std::string BuildCheckBox(const TCheckFields& f, bool radio) {
  std::string out = "<input";
  AppendAttr(out, "type", radio ? "radio" : "checkbox");
  AppendAttr(out, "name", f.Name);
  AppendAttrIfAny(out, "value", f.Value);
  AppendAttrIfAny(out, "tabindex", f.Tabindex);
  if (f.Checked) AppendAttr(out, "checked", "checked");
  out += '>';
  return out;
}

std::string BuildButton(const TButtonFields& f) {
  static const char* const kTypes[] = {"button", "submit", "reset"};
  std::string out = "<input";
  // The kind's value (0, 1 or 2) indexes the type name directly.
  AppendAttr(out, "type", kTypes[int(f.Kind)]);
  AppendAttr(out, "name", f.Name);
  AppendAttrIfAny(out, "value", f.Value);
  AppendAttrIfAny(out, "tabindex", f.Tabindex);
  out += '>';
  return out;
}

std::string BuildListBox(const TListBoxFields& f) {
  std::string out = "<select";
  AppendAttr(out, "name", f.Name);
  AppendAttr(out, "size", std::to_string(f.Size));
  AppendAttrIfAny(out, "tabindex", f.Tabindex);
  if (f.Multiple) out += " multiple";
  out += '>';
  out += kCrLf;
  for (const TOptionRow& row : f.Rows) {
    out += " <option";
    // A row with a value gets the attribute even when that value is an empty text. A row with none
    // gets no value attribute at all.
    if (row.Value) AppendAttr(out, "value", *row.Value);
    if (row.Selected) AppendAttr(out, "selected", "selected");
    out += '>';
    out += row.Text;
    out += "</option>";
    out += kCrLf;
  }
  out += "</select>";
  return out;
}

void TOptionList::SetCurrent(int row) {
  // Anything outside the rows selects none; for example, 5 with 3 rows gives -1.
  current_ = row >= 0 && row < int(rows_.size()) ? row : -1;
}

int TOptionList::Add() {
  rows_.push_back(TOptionRow{});
  // The new row is selected, and its index is returned for the item dialog.
  current_ = int(rows_.size()) - 1;
  return current_;
}

void TOptionList::Delete() {
  if (current_ < 0) return;
  rows_.erase(rows_.begin() + current_);
  // After a delete no row is selected, even when rows remain.
  current_ = -1;
}

bool TOptionList::MoveUp() {
  // Row 0 and no selection cannot move up. For example, with row 2 selected, it swaps with row 1
  // and the selection becomes 1.
  if (current_ <= 0) return false;
  std::swap(rows_[current_], rows_[current_ - 1]);
  --current_;
  return true;
}

bool TOptionList::MoveDown() {
  // The last row and no selection cannot move down.
  if (current_ < 0 || current_ + 1 >= int(rows_.size())) return false;
  std::swap(rows_[current_], rows_[current_ + 1]);
  ++current_;
  return true;
}

bool TOptionList::IsEditing(int row) const {
  // A row out of range counts as not editing, so the dialog would add.
  return row >= 0 && row < int(rows_.size()) && rows_[row].Confirmed;
}

void TOptionList::Confirm(int row, const std::string& text, bool selected,
                          const std::optional<std::string>& value) {
  if (row < 0 || row >= int(rows_.size())) return;
  // The whole row is replaced and marked confirmed, so a later cancel keeps it.
  rows_[row] = TOptionRow{text, selected, value, true};
}

void TOptionList::Cancel(int row) {
  // Confirmed rows and rows out of range stay.
  if (row < 0 || row >= int(rows_.size()) || rows_[row].Confirmed) return;
  rows_.erase(rows_.begin() + row);
  // The selection follows its row: with row 3 selected, removing row 1 leaves that same row
  // selected as 2. Removing the selected row itself selects none.
  if (current_ == row)
    current_ = -1;
  else if (current_ > row)
    --current_;
}

}  // namespace assist
