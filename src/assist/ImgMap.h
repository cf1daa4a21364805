#pragma once
// What the image map editor (Insert_ImgMap) works out without widgets: the
// area table with its free slots, the list's order, the selection, the
// areas' figures and the markup of the map and its image. Texts are
// Shift_JIS; coordinates are picture pixels.
//
// No Japanese literals here: widget code includes this header.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assist {

enum class TAreaTool { Rect, Circle };

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// An area's figure: its kind and box.
struct TAreaShape {
  TAreaTool Kind = TAreaTool::Rect;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TAreaShape&) const = default;
};

// The circle of a box, as drawn and as written: centred in the box, the
// largest that fits (radius half the shorter side).
struct TCircle {
  int X = 0, Y = 0, Radius = 0;
  bool operator==(const TCircle&) const = default;
};
TCircle CircleOf(const TAreaShape& shape);

// The box a drag from `start` to `end` makes, corners ordered and both
// points first brought inside the picture (0..width, 0..height) when the
// picture's size is known (both positive).
TAreaShape ShapeOfDrag(TAreaTool tool, TPoint start, TPoint end, int pictureWidth,
                       int pictureHeight);

// "coords": a rectangle's left,top,right,bottom; a circle's x,y,radius.
std::string AreaCoords(const TAreaShape& shape);

struct TImgArea {
  TAreaShape Shape;
  std::string Href, Target, Alt, Title;
  std::string ListName;
  bool Used = false;
};

enum class TAreaField { Href, Target, Alt, Title };

// The image tag's fields and the map's own.
struct TImgMapFields {
  std::string MapName;
  std::string ImageFile;
  std::string OutsideLink;
  int Width = 0;
  int Height = 0;
  std::string ImgTitle, ImgAlt;
  bool BorderOn = false;  // the border field is enabled
  int Border = 0;
  std::string Style;
};

// The first of NewMap1, NewMap2, … that `isNewAnchorName` takes as new.
std::string DefaultMapName(const std::function<bool(std::string_view)>& isNewAnchorName);

class TImgMap {
 public:
  // Slots; a free one has Used false.
  const std::vector<TImgArea>& Slots() const { return slots_; }
  // The slot each row of the area list shows, top to bottom.
  const std::vector<int>& ListOrder() const { return order_; }
  int LiveCount() const { return int(order_.size()); }
  // The selected area's slot, or -1.
  int Selected() const { return selected_; }

  // A new area from a finished drag, in the lowest free slot (else a new
  // one), named "Area" (slot 0) or "Area" + slot number + 1, appended as the
  // list's last row; not selected. Returns its slot.
  int CreateObject(TAreaTool tool, TPoint start, TPoint end, int pictureWidth,
                   int pictureHeight);
  // A click on row `row`: that area becomes the selected one.
  void SelectRow(int row);
  // The row showing `slot`, or -1.
  int RowOf(int slot) const;
  // "削除" on row `row`: the row goes, its slot is freed; the selection
  // goes when it was that area.
  void DeleteRow(int row);
  // "全て削除".
  void DeleteAll();
  // One of the four area fields typed while an area is selected; nothing
  // otherwise. Returns whether an area changed.
  bool SetField(TAreaField field, const std::string& text);
  std::string Field(int slot, TAreaField field) const;
  // A row's name edited in the list.
  void Rename(int row, const std::string& name);

  // The map (live areas in slot order, then the outside link), "</map>",
  // and the image tag that uses it.
  std::string ReturnSource(const TImgMapFields& fields) const;

 private:
  std::vector<TImgArea> slots_;
  std::vector<int> order_;
  int selected_ = -1;
};

}  // namespace assist
