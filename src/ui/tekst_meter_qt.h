// The text widths of the person texts measured in a font of the windows.
// Main thread only.
#pragma once

#include <QFontMetrics>

#include "describe/tekst_meter.h"

class TekstMeterQt final : public TekstMeter {
 public:
  explicit TekstMeterQt(const QFont& font) : maten_(font) {}

  int TextWidth(std::string_view tekst) const override;

 private:
  QFontMetrics maten_;
};
