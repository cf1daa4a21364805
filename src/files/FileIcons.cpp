/*
 * Draws each file-list icon with QPainter paths in a 16-unit square that is scaled to the pixel
 * size, so one drawing yields the 16, 24 and 32 pixel images of a single QIcon. Sheet, Lines and
 * Picture are shared pieces that Draw combines for each icon kind. None draws nothing, and
 * FileListIcon returns an empty icon for it.
 */
#include "files/FileIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace {

// A sheet of paper with a folded corner, in a 16-unit square.
void Sheet(QPainter& p, const QColor& fold) {
  // The outline leaves the top-right corner cut, and the fold triangle from (10,1) to (13,4) is
  // drawn into that cut.
  QPainterPath sheet;
  sheet.moveTo(3, 1);
  sheet.lineTo(10, 1);
  sheet.lineTo(13, 4);
  sheet.lineTo(13, 15);
  sheet.lineTo(3, 15);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 0.8));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  QPainterPath corner;
  corner.moveTo(10, 1);
  corner.lineTo(10, 4);
  corner.lineTo(13, 4);
  corner.closeSubpath();
  p.setBrush(fold);
  p.drawPath(corner);
}

// Lines of text on a sheet, in one colour.
void Lines(QPainter& p, const QColor& c, int from, int to) {
  p.setPen(QPen(c, 1.0));
  // One line every 2 units, offset by 0.5 so a 1-unit pen covers whole pixel rows at 16 pixels. A
  // range of 6 to 13 draws four lines, at 6, 8, 10 and 12.
  for (int y = from; y <= to; y += 2) p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
}

// A framed landscape: sky, a hill and a sun.
void Picture(QPainter& p, const QColor& frame, const QColor& sky) {
  p.setPen(QPen(frame, 1.0));
  p.setBrush(sky);
  // Half-unit coordinates put the 1-unit border on whole pixel rows at 16 pixels.
  p.drawRect(QRectF(1.5, 2.5, 13, 11));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 150, 60));
  QPainterPath hill;
  hill.moveTo(2, 13);
  // Each hill is a quadratic curve closed along y 13; the second, lighter hill overlaps the first.
  hill.quadTo(6, 6, 10, 13);
  hill.closeSubpath();
  p.drawPath(hill);
  p.setBrush(QColor(70, 170, 80));
  QPainterPath hill2;
  hill2.moveTo(7, 13);
  hill2.quadTo(11, 8, 14, 13);
  hill2.closeSubpath();
  p.drawPath(hill2);
  p.setBrush(QColor(250, 200, 40));
  p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
}

void Draw(QPainter& p, files::TFileIcon icon) {
  using files::TFileIcon;
  switch (icon) {
    case TFileIcon::Folder: {
      p.setPen(QPen(QColor(160, 120, 20), 0.8));
      p.setBrush(QColor(240, 200, 80));
      QPainterPath back;
      back.moveTo(1, 4);
      back.lineTo(6, 4);
      back.lineTo(7.5, 5.5);
      back.lineTo(15, 5.5);
      back.lineTo(15, 14);
      back.lineTo(1, 14);
      back.closeSubpath();
      p.drawPath(back);
      p.setBrush(QColor(252, 222, 120));
      p.drawRect(QRectF(1, 7, 14, 7));
      break;
    }
    case TFileIcon::Page:
      Sheet(p, QColor(200, 220, 250));
      Lines(p, QColor(40, 90, 200), 6, 13);
      p.setPen(QPen(QColor(230, 120, 30), 1.2));
      p.drawLine(QPointF(5, 4), QPointF(8, 4));
      break;
    case TFileIcon::Picture:
      Picture(p, QColor(90, 90, 90), QColor(150, 200, 250));
      break;
    case TFileIcon::JpegPicture:
      Picture(p, QColor(200, 60, 40), QColor(250, 210, 170));
      break;
    case TFileIcon::Script:
      Sheet(p, QColor(250, 230, 140));
      Lines(p, QColor(170, 130, 0), 6, 13);
      break;
    case TFileIcon::VbScript:
      Sheet(p, QColor(200, 170, 240));
      Lines(p, QColor(110, 60, 170), 6, 13);
      break;
    case TFileIcon::StyleSheet: {
      Sheet(p, QColor(240, 180, 200));
      const std::array<QColor, 3> bars = {QColor(220, 60, 90), QColor(60, 160, 90),
                                          QColor(60, 110, 220)};
      for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(bars[size_t(i)], 1.4));
        // Three bars at y 7, 10 and 13; the middle one is shorter and ends at x 9.
        p.drawLine(QPointF(5, 7 + 3 * i), QPointF(i == 1 ? 9 : 11, 7 + 3 * i));
      }
      break;
    }
    case TFileIcon::None:
      break;
  }
}

QPixmap Render(files::TFileIcon icon, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // For example, 24 pixels gives a scale of 1.5, so unit 10 lands on pixel 15.
  p.scale(size / 16.0, size / 16.0);
  Draw(p, icon);
  return pm;
}

}  // namespace

QIcon FileListIcon(files::TFileIcon icon) {
  QIcon i;
  if (icon == files::TFileIcon::None) return i;
  // QIcon picks among these pixmaps by the size the view requests.
  for (int size : {16, 24, 32}) i.addPixmap(Render(icon, size));
  return i;
}
