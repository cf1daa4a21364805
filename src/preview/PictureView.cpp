/*
 * Shows one picture in a label, either fitted into the label's area or at natural size, as chosen
 * when it is built. Load picks the decoder by extension: GIF through QMovie, other picture kinds
 * through QImageReader. It replaces the old picture only after the new one decodes. Load,
 * resizeEvent and Rescale all feed size_ and the fit flag into Rescale, which sets the scaled
 * pixmap or the movie's scaled size.
 */
#include "preview/PictureView.h"

#include <QImageReader>
#include <QMovie>

#include "preview/ViewerCore.h"

TPictureView::TPictureView(bool fit, QWidget* parent) : QLabel(parent), fit_(fit) {
  setAlignment(Qt::AlignCenter);
  setMinimumSize(1, 1);
  // Ignored size policy: the picture never pushes the layout wider; the label takes the space it
  // is given and Rescale fits into that.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void TPictureView::Clear() {
  if (movie_) {
    // movie_ is a QPointer, so it is null here if the movie is already gone.
    movie_->stop();
    delete movie_.data();
  }
  picture_ = QPixmap();
  size_ = QSize();
  QLabel::clear();
}

bool TPictureView::Animated() const {
  return movie_ && movie_->frameCount() > 1;
}

bool TPictureView::Load(const QString& path, QString* error) {
  const preview::TPictureKind kind = preview::PictureKindOf(path);
  if (kind == preview::TPictureKind::None) {
    Clear();
    // (0, 0), unlike the empty QSize that Clear leaves, tells callers the file is not a picture.
    size_ = QSize(0, 0);
    return true;
  }
  if (kind == preview::TPictureKind::Gif) {
    auto* movie = new QMovie(path, QByteArray(), this);
    // Decoding frame 0 first means a broken GIF fails before the current picture is cleared.
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
      if (error) *error = movie->lastErrorString();
      delete movie;
      return false;
    }
    Clear();
    movie_ = movie;
    size_ = movie->currentImage().size();
    setMovie(movie);
    Rescale();
    // A single-frame GIF is not started.
    if (movie->frameCount() != 1) movie->start();
    return true;
  }
  QImageReader reader(path);
  // The image's stored orientation is applied, so size_ is the size as displayed.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    if (error) *error = reader.errorString();
    return false;
  }
  Clear();
  picture_ = QPixmap::fromImage(image);
  size_ = image.size();
  Rescale();
  return true;
}

void TPictureView::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Rescale();
}

void TPictureView::Rescale() {
  // An empty size means no picture, for a non-picture or a cleared view.
  if (size_.isEmpty()) return;
  // Fitted pictures shrink into the area (never grow); the viewer window's
  // keep their own size.
  QSize shown = size_;
  if (fit_ && (size_.width() > width() || size_.height() > height()))
    shown = size_.scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  if (movie_) {
    movie_->setScaledSize(shown);
    return;
  }
  // The stored full-size pixmap is reused when no scaling is needed.
  setPixmap(shown == size_ ? picture_
                           : picture_.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
