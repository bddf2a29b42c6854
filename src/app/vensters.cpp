/*
 * Keeps the list of open windows in registration order and derives from a window's kind how it is
 * closed, drawn and named. Add and Remove both search on the form pointer first, so one form
 * stands in the list at most once. The free functions hold no state: they turn a kind, a row index
 * or stored numbers into an action, an icon, a text, a menu state or a place. Row 0 is shown as
 * the main window whatever kind or title comes with it, so the main window has to register first.
 */
#include "app/vensters.h"

#include <algorithm>

#include "app/tekst_escapes.h"
#include "app/translate.h"

bool BezigMetAfsluiten = false;

bool VensterRegister::Add(const void* form, uintptr_t handle, int32_t soort) {
  if (IndexVan(form) >= 0) return false;
  vensters_.push_back({form, handle, soort});
  return true;
}

bool VensterRegister::Remove(const void* form) {
  const int index = IndexVan(form);
  if (index < 0) return false;
  // Later entries move down one place, so an index taken before a Remove must be looked up again
  // after it.
  vensters_.erase(vensters_.begin() + index);
  return true;
}

int VensterRegister::IndexVan(const void* form) const {
  for (size_t i = 0; i < vensters_.size(); ++i) {
    if (vensters_[i].form == form) return static_cast<int>(i);
  }
  return -1;
}

std::vector<const void*> VensterRegister::VanSoort(int32_t soort) const {
  std::vector<const void*> uit;
  for (const VENSTER& v : vensters_) {
    if (v.soort == soort) uit.push_back(v.form);
  }
  return uit;
}

std::vector<VENSTER> VensterRegister::TeSluiten() const {
  std::vector<VENSTER> uit;
  std::copy_if(vensters_.begin(), vensters_.end(), std::back_inserter(uit),
               [](const VENSTER& v) { return !BlijftOpenBijAllesSluiten(v.soort); });
  return uit;
}

bool BlijftOpenBijAllesSluiten(int32_t soort) {
  return soort == kVensterHoofd || soort == kVensterZoeker || soort == kVensterGeheugen;
}

SluitActie SluitActieVoor(int32_t soort) {
  switch (soort) {
    case kVensterHoofd:
      return SluitActie::Minimaliseer;
    // Windows the main window keeps and shows again.
    case kVensterPersonen:
    case kVensterKalender:
    case kVensterTeksten:
    case kVensterVerwantschap:
    case kVensterGroepen:
    case kVensterRapporten:
      return SluitActie::Verberg;
    // Any kind without a case above is destroyed, an unknown number included. A new kind whose
    // window must survive its closing needs a case.
    default:
      return SluitActie::Vernietig;
  }
}

// Kinds 0 to 24 give themselves, gaps such as 12 included; -1 and everything from 25 up give -1.
int VensterIcoon(int32_t soort) { return soort >= 0 && soort < kAantalVensterIconen ? soort : -1; }

std::string VensterSoortNaam(int32_t soort) {
  switch (soort) {
    case kVensterHoofd:
      return TranslateTekst("Hoofdvenster");
    case kVensterPersonen:
      return TranslateTekst("Personenlijst");
    case kVensterInfo:
      return TranslateTekst("Samenvatting");
    case kVensterKalender:
      return TranslateTekst("Kalender");
    case kVensterTeksten:
      return TranslateTekst("Tekstlijsten");
    case kVensterFotoViewer:
      return TranslateTekst("Fotoviewer");
    case kVensterLog:
      return TranslateTekst("Log en controle");
    case kVensterControleWizard:
      return TranslateTekst("Controlewizard");
    case kVensterNotitie:
      return TranslateTekst("Aantekeningen");
    case kVensterPreview:
    case kVensterPreviewBestand:
      return TranslateTekst("Voorbeeld");
    case kVensterZoeker:
      return TranslateTekst("Stamboomzoeker");
    case kVensterVerwantschap:
      return TranslateTekst("Verwantschap");
    case kVensterGroepen:
      return TranslateTekst("Groepen");
    case kVensterRapporten:
      return TranslateTekst("Rapporten");
    case kVensterZoekLijst:
      return TranslateTekst("Zoekresultaat");
    case kVensterPlugins:
      return TranslateTekst("Invoegtoepassingen");
    case kVensterGeheugen:
      return TranslateTekst("Geheugenmonitor");
    case kVensterMatchMonitor:
      return TranslateTekst("Vergelijkingsmonitor");
    default:
      return {};
  }
}

std::string VensterTitel(int index, const std::string& titel) {
  if (index == 0) return TranslateTekst("Hoofdvenster");
  // substr counts bytes, and a shorter title comes back whole.
  return titel.substr(0, 255);
}

std::string VensterCel(int index, int32_t soort, const std::string& titel) {
  std::string cel;
  // Row 0 takes the main window's icon whatever soort says, in step with VensterTitel.
  const int icoon = VensterIcoon(index == 0 ? kVensterHoofd : soort);
  if (icoon >= 0) cel = "<IMG src=\"idx:" + std::to_string(icoon) + "\">&nbsp;";
  // The image tag stays outside HtmlEscape, so that a title with "<" or "&" shows as plain text
  // while the tag still works as markup.
  return cel + HtmlEscape(VensterTitel(index, titel));
}

VensterPopup VensterPopupVoor(int32_t soort, bool geminimaliseerd, bool gemaximaliseerd) {
  VensterPopup p;
  p.minimaliseren = !geminimaliseerd;
  p.maximaliseren = !gemaximaliseerd;
  p.sluiten = soort != kVensterHoofd;
  return p;
}

VensterPlaats VensterlijstPlaats(const int32_t opgeslagen[4]) {
  VensterPlaats p;
  p.top = opgeslagen[0];
  p.left = opgeslagen[1];
  // Each size falls back on its own: stored values 10, 20, 0, 300 give top 10, left 20, width 150
  // and height 300. Top and left are taken as they are, since 0 is a valid place.
  p.breedte = opgeslagen[2] == 0 ? 150 : opgeslagen[2];
  p.hoogte = opgeslagen[3] == 0 ? 150 : opgeslagen[3];
  return p;
}
