/*
 * Moves pictures between files and tightly packed 24-bit RGB buffers through Qt. Size and Decode
 * read, EncodeJpeg writes; a failure comes back only as false, with the output arguments
 * untouched.
 */
#include "ui/qt_image_codec.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <cstring>

namespace {

QString Pad(const std::string& pad) { return QString::fromStdString(pad); }

}  // namespace

bool QtImageCodec::Size(const std::string& pad, int& breedte, int& hoogte) {
  QImageReader reader(Pad(pad));
  QSize maat = reader.size();
  if (!maat.isValid()) {
    // Some formats tell their size only by reading the picture.
    const QImage beeld = reader.read();
    if (beeld.isNull()) return false;
    maat = beeld.size();
  }
  breedte = maat.width();
  hoogte = maat.height();
  return true;
}

bool QtImageCodec::Decode(const std::string& pad, Beeld& beeld) {
  QImageReader reader(Pad(pad));
  const QImage gelezen = reader.read();
  if (gelezen.isNull()) return false;
  const QImage rgb = gelezen.convertToFormat(QImage::Format_RGB888);
  Beeld uit;
  uit.breedte = rgb.width();
  uit.hoogte = rgb.height();
  const size_t rij = static_cast<size_t>(uit.breedte) * 3;
  uit.rgb.resize(rij * static_cast<size_t>(uit.hoogte));
  for (int y = 0; y < uit.hoogte; ++y) {
    // Copied row by row, since QImage pads its rows to a multiple of 4 bytes: 5 pixels take 15
    // bytes here but 16 there.
    std::memcpy(uit.rgb.data() + rij * static_cast<size_t>(y), rgb.constScanLine(y), rij);
  }
  beeld = std::move(uit);
  return true;
}

bool QtImageCodec::EncodeJpeg(const Beeld& beeld, const std::string& pad, int kwaliteit) {
  const size_t rij = static_cast<size_t>(beeld.breedte) * 3;
  // The buffer must match the sizes exactly, as the image below reads it without a check: 5 by 2
  // pixels needs 30 bytes.
  if (beeld.breedte <= 0 || beeld.hoogte <= 0 ||
      beeld.rgb.size() != rij * static_cast<size_t>(beeld.hoogte)) {
    return false;
  }
  // The pixels are borrowed: the image lives only for this write.
  const QImage bron(beeld.rgb.data(), beeld.breedte, beeld.hoogte, static_cast<qsizetype>(rij),
                    QImage::Format_RGB888);
  // Writes to a temporary file that replaces the target only at commit, so a failed write leaves
  // an existing picture whole.
  QSaveFile file(Pad(pad));
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "jpeg");
  writer.setQuality(kwaliteit);
  writer.setProgressiveScanWrite(false);
  writer.setOptimizedWrite(false);
  if (!writer.write(bron)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void InstallQtImageCodec() {
  // Static, because SetImageCodec gets its address and not an owner.
  static QtImageCodec codec;
  SetImageCodec(&codec);
}
