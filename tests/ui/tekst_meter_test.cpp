#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include "ui/tekst_meter_qt.h"

namespace {

// DejaVu Sans Mono (fonts-dejavu-core): every character has the same
// advance, 1233/2048 of the size, 12 whole pixels at 20.
QFont Mono() {
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(20);
  return font;
}

TEST(TekstMeterQt, MeasuresProgramTextInItsFont) {
  ASSERT_EQ(QFontInfo(Mono()).family(), "DejaVu Sans Mono");
  const TekstMeterQt meter(Mono());
  ASSERT_EQ(meter.TextWidth("x"), 12);
  EXPECT_EQ(meter.TextWidth(""), 0);
  // Tags are measured as text.
  EXPECT_EQ(meter.TextWidth("<b>abc</b>"), 120);
  // One character per Windows-1252 byte: "caf\xE9", the euro sign, a
  // typographic quote.
  EXPECT_EQ(meter.TextWidth("caf\xE9"), 48);
  EXPECT_EQ(meter.TextWidth("\x80\x93"), 24);
}

TEST(TekstMeterQt, LinesOfACellInTheFont) {
  const TekstMeterQt meter(Mono());
  struct {
    const char* html;
    int regels;
  } gevallen[] = {
      {"abcdefghi", 1},
      {"abcdefghij", 2},  // exactly as wide as the cell
      {"a<br />b<br />c", 3},
      {"<i>abcdefghijklmnopq</i>", 3},  // 24 characters, 288 pixels
  };
  for (const auto& g : gevallen) EXPECT_EQ(CountHtmlRegels(meter, 120, g.html), g.regels) << g.html;
}

}  // namespace
