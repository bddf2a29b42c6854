// What the main window shows of its current person, computed without
// widgets: the caption, the person panel, the tab captions, markers and
// sub-pages, the status-bar texts, the selection colours and the goto-menu
// entries. The window applies the results while VensterVullen is set, so
// that no change handler stores anything back. Every text is translated
// here. Main thread only (it reads the tree and the settings).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/relatie_wording.h"

class Stamboom;
class PersonComplete;
struct VOORKEUR_REC;

// Colours as the settings hold them: 0x00BBGGRR, or 0x80000000 plus a
// system colour index.
inline constexpr uint32_t kKleurKnopvlak = 0x8000000Fu;      // face of buttons
inline constexpr uint32_t kKleurVenstertekst = 0x80000008u;  // text of windows
inline constexpr uint32_t kKleurRood = 0x000000FFu;

// Program-wide state of the person window that lives across persons.
// The grids' selection colour while their list has entries.
extern uint32_t SelectieKleur;
// The Huwelijk page was left because its tab was hidden while active; the
// window returns to it once the tab shows again, unless the user picked
// another tab in between (which clears it).
extern bool HuwelijkTabVerlaten;
// The group whose members the Groepen tab showed last.
extern uint32_t GetoondeGroep;

// The selection colour of a grid that lists the entries of one list: the
// selection colour while the list has entries; else the secondary input
// colour when the lists take it; else the face of buttons.
uint32_t LegeLijstKleur(size_t aantal, const VOORKEUR_REC& voorkeur);

// The window caption: folder, tree name, person count, the given names,
// prefix and surname texts, and the mark of the ancestor number relative
// to the reference person. The folder and name are a path as a message
// holds one (Cp1252ToQString shows it as it is on disk).
std::string VensterTitel(const Stamboom& boom, PersonComplete& persoon);

// The rows of the person panel that come and go.
struct PaneelRijen {
  bool doop = false;
  bool begrafenis = false;
  bool operator==(const PaneelRijen&) const = default;
};
// Null persoon: no current person.
PaneelRijen BerekenPaneelRijen(const PersonComplete* persoon, const VOORKEUR_REC& voorkeur);
// The rows as last laid out; empty until the first layout, so that it
// lays out the panel.
extern std::optional<PaneelRijen> OnthoudenPaneelRijen;
// True when the rows differ from the remembered ones, which then take them.
bool PaneelRijenVeranderd(const PaneelRijen& rijen);

// The burial labels of the person panel and the Overlijden tab, by the
// person's burial kind (kind 1 without a person); empty for a kind outside
// 0 to 4, which leaves the labels as they are.
struct BegrafenisLabels {
  std::string hintLabel;     // hint of LblBegraven
  std::string hintDatum;     // hint of _BURIDATE
  std::string captionLabel;  // caption of LblBegraven
  std::string hintPlaats;    // hint of _BURIPLAC
  std::string captionTab;    // caption of lblBegrafenis
};
std::optional<BegrafenisLabels> BerekenBegrafenisLabels(const PersonComplete* persoon);

// "Kinderloos" or "Kinderen", with " (n)" when there are children.
std::string KinderenTitel(PersonComplete& persoon);

// One entry of a goto menu: its caption and Tag (the position in the whole
// list).
struct GotoItem {
  std::string caption;
  int tag = 0;
  bool operator==(const GotoItem&) const = default;
};
// The entries of a goto menu for a list of the current person: entries of
// another sex than the filter (0 female, 1 male; 2 takes all) are left
// out; each caption is the kinship mark of that list kind ("[adoptie] ")
// and the person's summary.
std::vector<GotoItem> GotoMenuItems(Stamboom& boom, const PERSOON_REC& huidige,
                                    const PERSOON_RELATIE& lijst, int verwantschapSoort,
                                    int geslachtFilter);
// The number of entries GotoMenuItems gives, without building captions.
size_t GotoMenuAantal(const PERSOON_RELATIE& lijst, int geslachtFilter);

// The note-tab marker: icon 1 when the notes mark is on and the note holds
// text, else -1.
int NotitieMarker(const std::string& notitie, const VOORKEUR_REC& voorkeur);

// The Huwelijk tab.
struct HuwelijkTab {
  bool zichtbaar = false;  // the tab of the page
  // The captions of the tab, dckPartner and lblHuwelijk; empty: unchanged.
  std::string tabCaption;
  std::string partnerCaption;
  // The sub-pages; not geldig for "Geen relatie", which leaves them alone.
  bool geldig = false;
  bool ondertrouw = false, kerkelijk = false;
  std::string ondertrouwCaption, kerkelijkCaption;  // empty: unchanged
  enum Pagina { kOngewijzigd = -1, kOndertrouw = 0, kKerkelijk = 1, kOntbinding = 2 };
  int actief = kOngewijzigd;
  bool beeindiging = false;  // pnlBeeindiging
  bool getuigen = false;     // the witness dock and grid
};
HuwelijkTab BerekenHuwelijkTab(Stamboom& boom, PersonComplete& persoon,
                               const VOORKEUR_REC& voorkeur);

// Which page of PageMain to make active after the Huwelijk tab's visibility
// was set: -1 for none. Page 2 is the Huwelijk page; HuwelijkTabVerlaten is
// set or read as the window rules say.
int HuwelijkPaginaKeuze(int actievePagina, bool tabZichtbaar);

// The Feiten tab.
struct FeitenTab {
  std::string caption;
  int marker = -1;
};
FeitenTab BerekenFeitenTab(const PersonComplete& persoon, const VOORKEUR_REC& voorkeur);

// The Groepen tab.
struct GroepenTab {
  std::string caption;
  std::string dockCaption;
  int marker = -1;
  int rij = 0;         // the row of GetoondeGroep, else 0
  uint32_t groep = 0;  // the group in that row; 0 without groups
};
GroepenTab BerekenGroepenTab(const PersonComplete& persoon);

// The Diversen tab.
struct DiversenTab {
  std::string privacyCaption;
  int privacyIcoon = 95;
  std::string onlinePrivacyCaption;
  int onlinePrivacyIcoon = 95;
  int marker = -1;
  std::optional<uint32_t> uitzoekenKleur;  // LblUitzoeken; empty: unchanged
  uint32_t voorbeeldKleur = 0;
  bool vet = false, schuin = false, onderstreept = false;
};
DiversenTab BerekenDiversenTab(PersonComplete& persoon, const VOORKEUR_REC& voorkeur);

// The texts of the seven status-bar panels (panel 4 holds the gauge and
// stays empty here) and the icon of panel 6, -1 for none. scheiding is the
// digit-group separator of the user's locale.
struct StatusTeksten {
  std::array<std::string, 7> panelen;
  int icoonPaneel6 = -1;
};
StatusTeksten BerekenStatusTeksten(const PersonComplete& persoon, const Stamboom* boom,
                                   bool diagnose, uint8_t onlineMatchStatus,
                                   const std::string& scheiding);

// The number with its digits in groups of three, no decimals.
std::string GetalGegroepeerd(uint64_t getal, const std::string& scheiding);

// Remembers the current person and the slot count of the person table in
// the tree's header; they reach the container with the next save. Looking
// at persons is no change: the tree's change state stays as it was, so a
// tree opened, browsed and closed asks nothing.
void BewaarLaatstePersoon(Stamboom& boom, uint32_t persoonId);
