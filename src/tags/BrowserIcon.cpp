/*
 * Draws the browser icon list at run time with QPainter, with no image files. Each entry is a
 * transparent kSize-square pixmap holding a labelled rounded chip, one or two tag boxes, or a
 * small figure. The constructor fills fixed slots, and slots it never assigns, such as 14, 15 and
 * 21, stay blank. It then wraps every pixmap in a QIcon, keeping both lists in step so Icon and
 * Pixmap give the same picture for an index, or an empty one outside 0 to Count()-1. BrowserIcon()
 * builds a single shared list on its first call.
 */
#include "tags/BrowserIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int S = TBrowserIconList::kSize;

QPixmap Blank() {
  QPixmap p(S, S);
  // Transparent, so any part left unpainted shows the background of the menu or tree it sits in.
  p.fill(Qt::transparent);
  return p;
}

QFont SmallFont(int px, bool bold = true) {
  QFont f(QStringLiteral("Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  // Set in pixels, not points, so the label stays the same size inside the fixed-size pixmap on
  // any screen.
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// A rounded chip with a short label: the browser and value-type icons.
QPixmap Chip(const QColor& back, const QString& label, const QColor& ink = Qt::white, int px = 9) {
  QPixmap p = Blank();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(back.darker(140));
  g.setBrush(back);
  // The half-pixel offset puts the 1-pixel outline on pixel centres so it draws sharp, leaving a
  // pixel clear above and below the chip.
  g.drawRoundedRect(QRectF(0.5, 1.5, S - 1, S - 3), 3, 3);
  g.setPen(ink);
  // Labels longer than two characters are drawn 2 px smaller: with the default size, "5.5" is
  // drawn at 7 px instead of 9.
  g.setFont(SmallFont(label.size() > 2 ? px - 2 : px));
  g.drawText(QRect(0, 1, S, S - 2), Qt::AlignCenter, label);
  return p;
}

// Tag-omission kinds: one box per tag, filled when the tag is required,
// hollow when it may be left out.
QPixmap Omission(int tags, bool startRequired, bool endRequired) {
  QPixmap p = Blank();
  QPainter g(&p);
  const QColor ink(60, 60, 60);
  auto box = [&](int x, bool required) {
    g.setPen(ink);
    g.setBrush(required ? QBrush(QColor(70, 110, 190)) : QBrush(Qt::white));
    g.drawRect(x, 4, 6, 8);
  };
  // A single box is centred at x 4; two boxes sit at x 1 and x 9, start tag on the left.
  if (tags == 1) {
    box(4, startRequired);
  } else {
    box(1, startRequired);
    box(9, endRequired);
  }
  return p;
}

QPixmap ColorSwatch() {
  QPixmap p = Blank();
  QPainter g(&p);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(220, 40, 40));
  g.drawRect(1, 2, 5, 12);
  g.setBrush(QColor(40, 170, 60));
  g.drawRect(6, 2, 4, 12);
  g.setBrush(QColor(40, 80, 220));
  g.drawRect(10, 2, 5, 12);
  g.setPen(QColor(60, 60, 60));
  g.setBrush(Qt::NoBrush);
  g.drawRect(1, 2, 14, 12);
  return p;
}

QPixmap Shape() {
  QPixmap p = Blank();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QColor(90, 60, 20));
  g.setBrush(QColor(240, 190, 90));
  g.drawEllipse(QRectF(1, 1, 8, 8));
  g.setBrush(QColor(200, 140, 40));
  g.drawPolygon(QPolygonF({QPointF(11, 6), QPointF(15, 14), QPointF(7, 14)}));
  return p;
}

QPixmap Direction() {
  // A label-less chip serves as the background for a white double-headed arrow.
  QPixmap p = Chip(QColor(120, 120, 160), QString());
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::white, 1.5));
  g.drawLine(QPointF(3, 8), QPointF(13, 8));
  g.drawLine(QPointF(3, 8), QPointF(6, 5));
  g.drawLine(QPointF(3, 8), QPointF(6, 11));
  g.drawLine(QPointF(13, 8), QPointF(10, 5));
  g.drawLine(QPointF(13, 8), QPointF(10, 11));
  return p;
}

QPixmap Event() {
  QPixmap p = Blank();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QColor(150, 100, 0));
  g.setBrush(QColor(255, 210, 40));
  g.drawPolygon(QPolygonF({QPointF(9, 0.5), QPointF(3, 9), QPointF(7.5, 9), QPointF(6, 15.5),
                           QPointF(13, 6), QPointF(8.5, 6), QPointF(10.5, 0.5)}));
  return p;
}

QPixmap Disabled() {
  // A red cross is drawn over a grey label-less chip.
  QPixmap p = Chip(QColor(150, 150, 150), QString());
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(200, 30, 30), 2));
  g.drawLine(QPointF(4, 4), QPointF(12, 12));
  g.drawLine(QPointF(12, 4), QPointF(4, 12));
  return p;
}

}  // namespace

TBrowserIconList::TBrowserIconList() {
  // Every slot starts blank, so an index the constructor never fills still yields a valid empty
  // picture.
  pixmaps_.assign(kCount, Blank());
  const QColor ie(30, 90, 200), nn(20, 140, 80), imode(235, 120, 20);
  const char* ieLabels[] = {"2", "3", "4", "5", "5.5", "6"};
  for (int i = 0; i < 6; ++i) pixmaps_[size_t(i)] = Chip(ie, QString::fromLatin1(ieLabels[i]));
  const char* nnLabels[] = {"2", "3", "4", "6"};
  for (int i = 0; i < 4; ++i) pixmaps_[size_t(6 + i)] = Chip(nn, QString::fromLatin1(nnLabels[i]));
  pixmaps_[10] = Omission(2, true, false);   // end tag may be left out
  pixmaps_[11] = Omission(2, false, false);  // both may be left out
  pixmaps_[12] = Omission(1, true, false);   // empty element: no end tag
  pixmaps_[13] = Omission(2, true, true);    // both required
  // Slots 16 to 20 carry the labels 1 to 5.
  for (int i = 0; i < 5; ++i) pixmaps_[size_t(16 + i)] = Chip(imode, QString::number(i + 1));

  struct TypeChip {
    int index;
    QColor back;
    const char* label;
  };
  const TypeChip types[] = {
      {22, QColor(40, 100, 170), "U"},   {23, QColor(110, 80, 50), "K"},
      {24, QColor(160, 60, 60), "T"},    {25, QColor(60, 130, 130), "L"},
      {26, QColor(120, 70, 150), "R"},   {27, QColor(90, 90, 90), "M"},
      {28, QColor(70, 120, 60), "D"},    {29, QColor(150, 110, 40), "xy"},
      {31, QColor(100, 100, 180), "C"},  {32, QColor(190, 60, 110), "#"},
      {33, QColor(60, 150, 90), ".c"},   {35, QColor(170, 90, 30), "S"},
      {36, QColor(80, 80, 140), "TF"},   {38, QColor(40, 40, 40), "JS"},
      {39, QColor(60, 110, 60), "on"},   {40, QColor(130, 50, 100), "CS"},
      {41, QColor(235, 235, 235), "ab"}, {43, QColor(50, 90, 150), "N"},
  };
  for (const TypeChip& t : types) {
    // Pale chips get dark ink: (235, 235, 235) has lightness 235, above 180, so "ab" is drawn in
    // dark grey, while (150, 110, 40), with lightness 95, keeps white.
    const bool light = t.back.lightness() > 180;
    pixmaps_[size_t(t.index)] =
        Chip(t.back, QString::fromLatin1(t.label), light ? QColor(40, 40, 40) : Qt::white);
  }
  pixmaps_[30] = Shape();
  pixmaps_[34] = Direction();
  pixmaps_[37] = Disabled();
  pixmaps_[42] = ColorSwatch();
  pixmaps_[44] = Event();

  icons_.reserve(pixmaps_.size());
  // The icons are built after every slot is assigned, because a QIcon made earlier would keep the
  // blank picture.
  for (const QPixmap& p : pixmaps_) icons_.emplace_back(p);
}

QIcon TBrowserIconList::Icon(int index) const {
  if (index < 0 || index >= Count()) return QIcon();
  return icons_[size_t(index)];
}

QPixmap TBrowserIconList::Pixmap(int index) const {
  if (index < 0 || index >= Count()) return QPixmap();
  return pixmaps_[size_t(index)];
}

const TBrowserIconList& BrowserIcon() {
  // A function-local static is built once on first call and then shared. Building pixmaps needs
  // the Qt GUI application object, so the first call must come after it exists.
  static const TBrowserIconList list;
  return list;
}
