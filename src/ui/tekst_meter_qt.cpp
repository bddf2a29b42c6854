/*
 * Measures program text by converting it from cp1252 to UTF-16 for Qt.
 */
#include "ui/tekst_meter_qt.h"

#include <QString>

#include "platform/cp1252.h"

int TekstMeterQt::TextWidth(std::string_view tekst) const {
  return maten_.horizontalAdvance(QString::fromStdU16String(platform::Cp1252ToUtf16(tekst)));
}
