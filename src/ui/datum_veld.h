// A date field of a dialog checked before the dialog stores it: a text not
// read as a date is refused, one read in part is shown as read and asked.
// Inline, so that the batches of the unity build stay as they are.
#pragma once

#include <QLineEdit>
#include <string>

#include "app/datum_invoer.h"
#include "ui/form_translator.h"

// True when the field's date may be stored as its text reads, or is the
// text it was loaded with. False, with
// the focus in the field, when it was refused (the typed text stays for
// mending) or not confirmed (the field shows geladen, its date as loaded).
inline bool DatumVeldGelezen(QLineEdit* veld, const std::string& geladen) {
  const QString getypt = veld->text();
  // Untouched, the field holds the stored date as shown, which need not
  // read whole (a day 0 set by an import shows as 00).
  if (getypt == Cp1252ToQString(geladen)) return true;
  bool getoond = false;
  uint32_t waarde = 0;
  const DatumBesluit besluit = BevestigDatum(
      QStringToCp1252(getypt), waarde,
      [&](const std::string& gelezen) {
        veld->setText(Cp1252ToQString(gelezen));
        getoond = true;
      },
      veld->window());
  if (besluit == DatumBesluit::Opslaan) {
    // The dialog reads the typed text back to the same date.
    if (getoond) veld->setText(getypt);
    return true;
  }
  if (besluit == DatumBesluit::NietBevestigd) veld->setText(Cp1252ToQString(geladen));
  veld->setFocus();
  return false;
}
