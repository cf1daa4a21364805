#pragma once
// A picture of the viewers: JPEG and PNG through QImageReader, GIF through
// QMovie (animated when it has frames). The media viewer fits it into its
// area; the viewer window shows it at its natural size.
#include <QLabel>
#include <QPixmap>
#include <QPointer>

class QMovie;

class TPictureView : public QLabel {
  Q_OBJECT
 public:
  explicit TPictureView(bool fit, QWidget* parent = nullptr);

  // Loads the picture at `path` when its extension names one (JPG, JPEG,
  // PNG, GIF). Returns false, with `error` set, when such a file cannot be
  // decoded; true otherwise. Size() is (0, 0) for a file that is no picture
  // by its extension (it is then shown as text).
  bool Load(const QString& path, QString* error);
  void Clear();
  QSize PictureSize() const { return size_; }
  bool Animated() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Rescale();

  bool fit_;
  QPixmap picture_;
  QPointer<QMovie> movie_;
  QSize size_;
};
