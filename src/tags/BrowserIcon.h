#pragma once
// The image list of the completion pop-up: 45 small 16x16 icons drawn here,
// at fixed indices that the element database's icon functions return
// (0-5 Internet Explorer versions, 6-9 Netscape versions, 10-13 tag-omission
// kinds, 16-20 i-mode versions, 22-44 value types; 14, 15 and 21 blank).
#include <QIcon>
#include <QPixmap>
#include <vector>

class TBrowserIconList {
 public:
  static constexpr int kCount = 45;
  static constexpr int kSize = 16;

  int Count() const { return int(icons_.size()); }
  // An empty icon for kNoIcon (-1) or any index out of range.
  QIcon Icon(int index) const;
  QPixmap Pixmap(int index) const;

 private:
  friend const TBrowserIconList& BrowserIcon();
  TBrowserIconList();
  std::vector<QPixmap> pixmaps_;
  std::vector<QIcon> icons_;
};

// The one list, drawn on first use (needs a QGuiApplication).
const TBrowserIconList& BrowserIcon();
