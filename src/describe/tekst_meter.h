// What the person texts need of a font: the width of a text. The windows
// measure with their grid's font (ui/tekst_meter_qt.h); tests fake it.
#pragma once

#include <string_view>

class TekstMeter {
 public:
  virtual ~TekstMeter() = default;
  // The width in pixels of the text (Windows-1252 bytes) on one line.
  virtual int TextWidth(std::string_view tekst) const = 0;
};

// The number of lines the HTML text takes in a cell of the width (pixels):
// each piece between "<br />" markers takes one line more for every whole
// width its raw text (tags included) measures. An empty text takes one line;
// a width below 1 counts as 1.
int CountHtmlRegels(const TekstMeter& meter, int breedte, std::string_view html);
