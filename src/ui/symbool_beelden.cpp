/*
 * Reads symbol pictures from disk, brings them to one size and clears their background.
 * SymboolIconen turns them into pixmaps and keeps those for the life of the program.
 */
#include "ui/symbool_beelden.h"

#include <map>

#include "platform/folders.h"

QImage LaadSymboolBeeld(const std::string& data_map, int nummer) {
  QImage beeld(QString::fromStdString(SymboolBestand(data_map, nummer)));
  if (beeld.isNull()) return beeld;
  if (beeld.size() != QSize(kSymboolMaat, kSymboolMaat)) {
    // The default fast scaling blends no colours, so the exact comparison with the background
    // below still works.
    beeld = beeld.scaled(kSymboolMaat, kSymboolMaat);
  }
  beeld = beeld.convertToFormat(QImage::Format_ARGB32);
  // Taken before the loop, which clears this very pixel first.
  const QRgb achtergrond = beeld.pixel(0, 0);
  for (int y = 0; y < beeld.height(); ++y) {
    for (int x = 0; x < beeld.width(); ++x) {
      if (beeld.pixel(x, y) == achtergrond) beeld.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return beeld;
}

QImage LaadSymboolBeeld(const std::string& data_map, Symbool s) {
  return LaadSymboolBeeld(data_map, SymboolBestandNummer(s));
}

std::vector<QPixmap> SymboolIconen(const Symbool* tabel, size_t aantal) {
  // Every grid of every window asks: each file is read once.
  static std::map<Symbool, QPixmap> gelezen;
  std::vector<QPixmap> iconen;
  iconen.reserve(aantal);
  for (size_t i = 0; i < aantal; ++i) {
    auto it = gelezen.find(tabel[i]);
    if (it == gelezen.end()) {
      QImage beeld = LaadSymboolBeeld(platform::ProgramDataFolder(), tabel[i]);
      QPixmap pixmap;
      if (beeld.isNull()) {
        // Keeps the later icons at their index in tabel; it is stored too, so a missing file is
        // not tried again.
        pixmap = QPixmap(kSymboolMaat, kSymboolMaat);
        pixmap.fill(Qt::transparent);
      } else {
        pixmap = QPixmap::fromImage(beeld);
      }
      it = gelezen.emplace(tabel[i], pixmap).first;
    }
    iconen.push_back(it->second);
  }
  return iconen;
}
