/*
 * Keeps an image map's areas in a slot table with a separate list order. slots_ holds each area,
 * order_ maps list rows to slots, and selected_ is a slot or -1. Creating an area fills the lowest
 * free slot and appends a row. Deleting removes the row and resets its slot in place, so slots_
 * never shrinks and a row's number can differ from its slot's. ReturnSource writes Used slots in
 * slot order, not row order.
 */
#include "assist/ImgMap.h"

#include <algorithm>

#include "assist/Markup.h"

namespace assist {

namespace {
// Ends every line of the map; no line break follows the image tag.
const char kCrLf[] = "\r\n";
}

TCircle CircleOf(const TAreaShape& s) {
  // Integer halves: a box at 10,20 sized 30x40 gives centre 25,40 and radius 15, and an odd side
  // drops the half pixel.
  return {s.Left + s.Width / 2, s.Top + s.Height / 2, std::min(s.Width, s.Height) / 2};
}

TAreaShape ShapeOfDrag(TAreaTool tool, TPoint start, TPoint end, int pictureWidth,
                       int pictureHeight) {
  // When either size is 0 or less the points stay as dragged; otherwise start 50,80 and end 10,300
  // on a 200x200 picture give Left 10, Top 80, Width 40, Height 120.
  if (pictureWidth > 0 && pictureHeight > 0) {
    for (TPoint* p : {&start, &end}) {
      p->X = std::clamp(p->X, 0, pictureWidth);
      p->Y = std::clamp(p->Y, 0, pictureHeight);
    }
  }
  TAreaShape s;
  s.Kind = tool;
  s.Left = std::min(start.X, end.X);
  s.Top = std::min(start.Y, end.Y);
  s.Width = std::max(start.X, end.X) - s.Left;
  s.Height = std::max(start.Y, end.Y) - s.Top;
  return s;
}

std::string AreaCoords(const TAreaShape& s) {
  auto join = [](std::initializer_list<int> v) {
    std::string out;
    for (int n : v) {
      if (!out.empty()) out += ',';
      out += std::to_string(n);
    }
    return out;
  };
  if (s.Kind == TAreaTool::Circle) {
    const TCircle c = CircleOf(s);
    return join({c.X, c.Y, c.Radius});
  }
  // Right and bottom are edges, not sizes: a box at 10,20 sized 30x40 gives "10,20,40,60".
  return join({s.Left, s.Top, s.Left + s.Width, s.Top + s.Height});
}

std::string DefaultMapName(const std::function<bool(std::string_view)>& isNewAnchorName) {
  for (long n = 1;; ++n) {
    std::string name = "NewMap" + std::to_string(n);
    if (isNewAnchorName(name)) return name;
  }
}

int TImgMap::CreateObject(TAreaTool tool, TPoint start, TPoint end, int pictureWidth,
                          int pictureHeight) {
  // Free slots are those DeleteRow reset. After the second of three areas is deleted, the next
  // area takes slot 1 and is named "Area2" while showing as the last row.
  int slot = 0;
  while (slot < int(slots_.size()) && slots_[slot].Used) ++slot;
  if (slot == int(slots_.size())) slots_.emplace_back();
  TImgArea& a = slots_[slot];
  // Resetting first clears the texts a reused slot still held.
  a = TImgArea{};
  a.Shape = ShapeOfDrag(tool, start, end, pictureWidth, pictureHeight);
  a.ListName = slot == 0 ? "Area" : "Area" + std::to_string(slot + 1);
  a.Used = true;
  order_.push_back(slot);
  return slot;
}

void TImgMap::SelectRow(int row) {
  // Any row outside the list, such as -1 from an emptied list, clears the selection.
  selected_ = row >= 0 && row < int(order_.size()) ? order_[row] : -1;
}

int TImgMap::RowOf(int slot) const {
  const auto it = std::find(order_.begin(), order_.end(), slot);
  return it == order_.end() ? -1 : int(it - order_.begin());
}

void TImgMap::DeleteRow(int row) {
  if (row < 0 || row >= int(order_.size())) return;
  const int slot = order_[row];
  order_.erase(order_.begin() + row);
  // Reset rather than erased, so the other slots' numbers, order_ and selected_ stay valid.
  slots_[slot] = TImgArea{};
  if (selected_ == slot) selected_ = -1;
}

// Every slot ends free and the selection cleared; slots_ keeps its length, so the next area reuses
// slot 0 as "Area".
void TImgMap::DeleteAll() {
  while (!order_.empty()) DeleteRow(0);
}

namespace {
template <class Area>
auto& FieldOf(Area& a, TAreaField f) {
  switch (f) {
    case TAreaField::Href: return a.Href;
    case TAreaField::Target: return a.Target;
    case TAreaField::Alt: return a.Alt;
    case TAreaField::Title: break;
  }
  return a.Title;
}
}  // namespace

bool TImgMap::SetField(TAreaField field, const std::string& text) {
  // With nothing selected the text is dropped. An unchanged text also returns false, which lets
  // the caller skip rebuilding the preview.
  if (selected_ < 0) return false;
  std::string& f = FieldOf(slots_[selected_], field);
  if (f == text) return false;
  f = text;
  return true;
}

std::string TImgMap::Field(int slot, TAreaField field) const {
  // A slot of -1, meaning nothing is selected, gives an empty text.
  if (slot < 0 || slot >= int(slots_.size())) return {};
  return FieldOf(slots_[slot], field);
}

void TImgMap::Rename(int row, const std::string& name) {
  if (row >= 0 && row < int(order_.size())) slots_[order_[row]].ListName = name;
}

std::string TImgMap::ReturnSource(const TImgMapFields& f) const {
  std::string out = "<map";
  AppendAttr(out, "name", f.MapName);
  out += '>';
  out += kCrLf;
  for (const TImgArea& a : slots_) {
    if (!a.Used) continue;
    out += "<area";
    AppendAttr(out, "shape", a.Shape.Kind == TAreaTool::Circle ? "circle" : "rect");
    AppendAttr(out, "coords", AreaCoords(a.Shape));
    AppendAttrIfAny(out, "href", a.Href);
    AppendAttrIfAny(out, "target", a.Target);
    AppendAttrIfAny(out, "alt", a.Alt);
    AppendAttrIfAny(out, "title", a.Title);
    out += '>';
    out += kCrLf;
  }
  // The catch-all area goes after every drawn area, and only when an outside link is given.
  if (!f.OutsideLink.empty()) {
    out += "<area";
    AppendAttr(out, "shape", "default");
    AppendAttr(out, "href", f.OutsideLink);
    out += '>';
    out += kCrLf;
  }
  out += "</map>";
  out += kCrLf;
  out += "<img";
  AppendAttr(out, "src", f.ImageFile);
  AppendAttr(out, "usemap", "#" + f.MapName);
  // Compared as wide numbers: two large sizes must not wrap to "none".
  if (static_cast<long long>(f.Width) + f.Height > 0) {
    AppendAttr(out, "width", std::to_string(f.Width));
    AppendAttr(out, "height", std::to_string(f.Height));
  }
  AppendAttrIfAny(out, "title", f.ImgTitle);
  AppendAttrIfAny(out, "alt", f.ImgAlt);
  // Follows BorderOn, not the value, so a border of 0 is still written while the field is enabled.
  if (f.BorderOn) AppendAttr(out, "border", std::to_string(f.Border));
  AppendAttrIfAny(out, "style", f.Style);
  out += '>';
  return out;
}

}  // namespace assist
