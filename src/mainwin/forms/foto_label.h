// The picture of the material panel: a photo is kept at its own size and
// shown scaled down to the label, again whenever the label is resized.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

class FotoLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // Shows the photo fitted into the label, never enlarged.
  void ZetFoto(const QImage& beeld) {
    bron_ = beeld;
    Schaal();
  }
  // Shows a pixmap as it is (an icon); a resize leaves it alone.
  void ZetVast(const QPixmap& pixmap) {
    bron_ = QImage();
    setPixmap(pixmap);
  }
  void Wis() {
    bron_ = QImage();
    clear();
  }
  const QImage& Foto() const { return bron_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    if (!bron_.isNull()) Schaal();
  }

 private:
  void Schaal() {
    const QSize ruimte = contentsRect().size().expandedTo(minimumSize());
    QPixmap pixmap = QPixmap::fromImage(bron_);
    if (pixmap.width() > ruimte.width() || pixmap.height() > ruimte.height()) {
      pixmap = pixmap.scaled(ruimte, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    setPixmap(pixmap);
  }

  QImage bron_;
};
