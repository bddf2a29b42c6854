// Fields that hold a path: their text is the path as it is on disk, kept in
// the stored form of platform/stored_path.h (which Cp1252ToQString shows
// again as it is). Inline, so that the batches of the unity build stay as
// they are. Main thread only.
#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/file_utils.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/stored_path.h"

// The stored form of a path the field holds (tekst, its text unless given);
// none, with a message shown and the focus in the field, where no stored
// form holds it or the form is longer than the ruimte bytes the setting or
// record behind the field keeps.
inline std::optional<std::string> PadVeldOpslag(QLineEdit* veld, const QString& tekst,
                                                size_t ruimte = std::string::npos) {
  const std::string pad = tekst.toStdString();
  std::optional<std::string> opslag = platform::PathToStoredText(pad);
  if (!opslag || opslag->size() > ruimte) {
    ShowFout(opslag ? PathTooLongText(pad)
                    : TranslateTekst("Dit pad bevat een teken dat niet kan worden opgeslagen: ") +
                          platform::PathToMessageText(pad),
             veld->window());
    veld->setFocus();
    return std::nullopt;
  }
  return opslag;
}

inline std::optional<std::string> PadVeldOpslag(QLineEdit* veld) {
  return PadVeldOpslag(veld, veld->text());
}

// The folder that tekst, typed into a folder field, names as the path on
// disk, "~" being the home folder. None for any other path that does not
// start at the root: the field is refused in words, after toon has brought
// it in sight, with the focus in it. Every folder field reads its text
// through here, so that none makes a folder under the working folder.
inline std::optional<std::string> MapVeldPad(QLineEdit* veld, const QString& tekst,
                                             const std::function<void()>& toon = {}) {
  std::optional<std::string> pad = TypedFolderPath(tekst.toStdString());
  if (pad) return pad;
  if (toon) toon();
  ShowFout(TranslateTekst("Geef het volledige pad van de map op (beginnend met / of ~): ") +
               platform::PathToMessageText(tekst.toStdString()),
           veld->window());
  veld->setFocus();
  return std::nullopt;
}
