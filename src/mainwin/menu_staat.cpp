/*
 * Computes which controls of the main window are enabled, visible or checked. MaakMenuInvoer first
 * flattens the tree, the person view and the window's own values into a plain MenuInvoer;
 * BerekenMenuStaat then derives a map of control names to states from that input alone. It writes
 * the rows that follow from the tree, switches the person rows off, and lets PersoonStap overwrite
 * them when a person is shown. The order counts, because a later write to the same control and
 * field replaces the earlier one.
 */
#include "mainwin/menu_staat.h"

#include <initializer_list>

#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "mainwin/persoon_weergave.h"
#include "model/personen.h"
#include "model/stamboom.h"

// A tree object that is not open counts as no tree whatever the person count says, so the count is
// looked at last.
BoomToestand MenuInvoer::Toestand() const {
  if (!boomObject || !boomOpen) return BoomToestand::Geen;
  return aantalPersonen == 0 ? BoomToestand::Leeg : BoomToestand::MetPersonen;
}

// Fills the input in layers and returns early where the next layer has no source: without a tree
// only the window values and the match status are set, without a person view the tree values as
// well. Fields that are not reached keep the defaults of MenuInvoer, such as geslacht 2 and all
// counts 0.
MenuInvoer MaakMenuInvoer(const Stamboom* boom, PersonComplete* persoon,
                          const VensterInvoer& venster) {
  MenuInvoer in;
  in.historieTerug = venster.historieTerug;
  in.historieVooruit = venster.historieVooruit;
  in.aantalBladwijzers = venster.aantalBladwijzers;
  in.heeftBladwijzer = venster.heeftBladwijzer;
  in.pagina = venster.pagina;
  in.hintsZichtbaar = venster.hintsZichtbaar;
  in.monitorLog = venster.monitorLog;
  in.onlineMatchStatus = OnlineMatchStatus;
  if (boom == nullptr) return in;

  in.boomObject = true;
  in.boomOpen = boom->IsOpen();
  // Read for a closed tree too; only the two person counts wait for an open one and otherwise stay
  // 0.
  in.referentie = boom->Header().referencePersonId;
  in.gewijzigd = boom->IsModified();
  if (in.boomOpen) {
    const Personen& personen = boom->Personen();
    // Known while the sort of the load still runs.
    in.aantalPersonen = personen.AantalAlle();
    in.aantalGefilterd = personen.AantalZichtbaar();
  }
  if (persoon == nullptr) return in;

  in.persoon = true;
  const PERSOON& p = persoon->persoon.persoon;
  in.geslacht = p.sex;
  in.kinderloos = persoon->AccessVlag(false, "_CHILLESS", false);
  in.ongehuwd = persoon->AccessVlag(false, "_RELALESS", false);
  in.ouders = persoon->ouders.size();
  in.partners = persoon->partners.size();
  in.kinderen = persoon->kinderen.size();
  in.feiten = persoon->feiten.size();
  in.materiaal = persoon->materiaal.size();
  in.materiaalPubliek = persoon->AccessVlag(false, "_PHOTPRIV", false);
  in.matchAantal = persoon->match.count;
  // The place needs the order: until the sort of the load has ended both
  // neighbours count as there, and the window refreshes when it ends.
  if (in.boomOpen && boom->Personen().VolgordeBekend())
    in.filterIndex = boom->Personen().Zichtbaar().IndexOf(p);
  else if (in.boomOpen)
    in.filterIndex = kPlaatsOnbekend;
  in.uitsluitenControle = persoon->AccessVlag(false, "_EXCLVERI", false);
  in.uitzoeken[0] = persoon->AccessVlag(false, "_INQUVAR1", false);
  in.uitzoeken[1] = persoon->AccessVlag(false, "_INQUVAR2", false);
  in.uitzoeken[2] = persoon->AccessVlag(false, "_INQUVAR3", false);
  in.eigenKleur = persoon->AccessVlag(false, "_PERSCOLO", false);
  // As many as the person refresh puts into the goto menus.
  in.gotoVader = GotoMenuAantal(persoon->ouders, 1);
  in.gotoMoeder = GotoMenuAantal(persoon->ouders, 0);
  in.gotoGezin = GotoMenuAantal(persoon->gezin, 2);
  // The menu item and the popup list the same siblings, so one count serves both.
  in.gotoGezin2 = in.gotoGezin;
  return in;
}

// Searches by string_view without building a std::string, which the transparent std::less<> of the
// map allows. The pointer refers into the map and lives no longer than this MenuStaat.
const ControlStaat* MenuStaat::Zoek(std::string_view naam) const {
  auto it = controls.find(naam);
  return it == controls.end() ? nullptr : &it->second;
}

// Empty in two cases: the control has no entry, or it has one in which only other fields were set.
// A caller must not read empty as false.
std::optional<bool> MenuStaat::Enabled(std::string_view naam) const {
  const ControlStaat* c = Zoek(naam);
  return c ? c->enabled : std::nullopt;
}

std::optional<bool> MenuStaat::Visible(std::string_view naam) const {
  const ControlStaat* c = Zoek(naam);
  return c ? c->visible : std::nullopt;
}

std::optional<bool> MenuStaat::Checked(std::string_view naam) const {
  const ControlStaat* c = Zoek(naam);
  return c ? c->checked : std::nullopt;
}

namespace {

using Namen = std::initializer_list<const char*>;

// Writes single fields into the map of a MenuStaat that it only refers to, so that object must
// outlive it. Indexing the map creates an entry for a new name with the other fields empty; a
// misspelled name therefore raises no error but adds a state for a control that does not exist.
class Zetter {
 public:
  explicit Zetter(MenuStaat& staat) : staat_(staat) {}
  void Enabled(Namen namen, bool waarde) {
    for (const char* naam : namen) staat_.controls[naam].enabled = waarde;
  }
  void Visible(Namen namen, bool waarde) {
    for (const char* naam : namen) staat_.controls[naam].visible = waarde;
  }
  void Checked(const char* naam, bool waarde) { staat_.controls[naam].checked = waarde; }
  void Hints(const char* naam, bool waarde) { staat_.controls[naam].hints = waarde; }

 private:
  MenuStaat& staat_;
};

// The rows that the person step decides; with no person view they are off.
constexpr Namen kPersoonRijen = {
    "ActPersoonVerwijder", "MenuPersoonVerwijder", "ActPersoonFeitNieuw", "ActPersoonReferentieSet",
    "ActPersoonMateriaalToevoegen", "ActPersoonFeitWijzig", "ActPersoonFeitVerwijder",
    "ActPersoonMateriaalVerwijderen", "MenuPersoonControleer", "MenuPersoonMaakTab",
    "MenuPersoonVerwijderTab", "MitPersoonGroep", "Rapporten2", "Gezin1", "Feit1", "Bestand1",
    "Groep1", "Referentiepersoon2", "Bladwijzer1", "ActGotoVorige", "ActGotoVolgende",
    "ActGotoReferentie", "ActGotoVorigePersoon", "ActGotoVolgendePersoon", "ButGotoVader",
    "ButGotoMoeder", "ButGotoPartner", "ButGotoKind", "ButGotoGezin",
    // F2 and F3 also reach these two; they follow the buttons.
    "ActGotoVader", "ActGotoMoeder", "MenuVensterGanaarVader", "MenuVensterGanaarMoeder"};

// Runs only for an open tree with persons and a current person, after kPersoonRijen has been
// switched off. Rows set here but absent from that list, such as "_CHILLESS", get no value when
// this step is skipped and so keep their last state.
void PersoonStap(const MenuInvoer& in, Zetter& z) {
  z.Enabled({"ActPersoonVerwijder", "MenuPersoonVerwijder", "ActPersoonFeitNieuw",
             "ActPersoonReferentieSet", "ActPersoonMateriaalToevoegen", "MitPersoonGroep",
             "MenuVensterSamenvatting", "Rapporten2", "Gezin1", "Feit1", "Bestand1", "Groep1",
             "Referentiepersoon2", "Bladwijzer1"},
            true);
  z.Enabled({"ActGotoReferentie"}, in.referentie != 0);
  z.Enabled({"MenuPersoonControleer"}, !in.uitsluitenControle);
  z.Enabled({"MenuPersoonMaakTab"}, !in.heeftBladwijzer);
  z.Enabled({"MenuPersoonVerwijderTab"}, in.heeftBladwijzer);
  z.Enabled({"ActPersoonFeitWijzig", "ActPersoonFeitVerwijder"},
            in.pagina == HoofdPagina::Feiten && in.feiten > 0);
  z.Enabled({"ActPersoonMateriaalVerwijderen"},
            in.pagina == HoofdPagina::Persoon && in.materiaal > 0);
  const bool ouders = in.ouders > 0;
  const bool partners = in.partners > 0;
  const bool kinderen = in.kinderen > 0;
  z.Enabled({"MenuGezinVerwijderenOuder"}, ouders);
  z.Enabled({"MenuGezinVerwijderenPartner", "RelatieVerwijderen", "ButGotoPartner",
             "PupGotoPartner2", "_MARR", "_REGI", "_TOGE", "_OTHE", "_UNRE", "_NORE", "_MARR2",
             "_REGI2", "_TOGE2", "_OTHE2", "_UNRE2", "_NORE2"},
            partners);
  z.Enabled({"MenuGezinVerwijderenKind", "ButGotoKind", "PupGotoKind2"}, kinderen);
  z.Enabled({"KindNieuw", "Zoontoevoegen1", "Dochter1", "KindVerwijderen", "MenuGezinToevoegenKind",
             "Zoon1", "Dochter2"},
            !in.kinderloos);
  // The mark and the children exclude each other: with 2 children the mark cannot be set, and with
  // the mark set the items that add a child are off. "_RELALESS" and the partners work the same
  // way below.
  z.Enabled({"_CHILLESS"}, !kinderen);
  z.Checked("_CHILLESS", in.kinderloos);
  z.Enabled({"_RELALESS"}, !partners);
  z.Checked("_RELALESS", in.ongehuwd);
  z.Enabled({"RelatieNieuw", "MenuGezinToevoegenPartner"}, !in.ongehuwd);
  const bool vader = in.gotoVader >= 1;
  const bool moeder = in.gotoMoeder >= 1;
  z.Enabled({"ButGotoVader", "MenuVensterGanaarVader", "ActGotoVader"}, vader);
  z.Enabled({"ButGotoMoeder", "MenuVensterGanaarMoeder", "ActGotoMoeder"}, moeder);
  // The list includes the person, so a count of 1 means no siblings and there is nowhere to go.
  z.Enabled({"ButGotoGezin"}, in.gotoGezin > 1);
  z.Enabled({"PupGotoGezin2"}, in.gotoGezin2 > 1);
  z.Enabled({"_PHOTPRIV"}, in.materiaal > 0);
  z.Checked("_PHOTPRIV", in.materiaalPubliek);
  // Sex 2, not recorded, leaves these rows and the male-line rows below off.
  z.Enabled({"Nageslachtvrouwelijkelijn1", "Nageslachtvrouwelijkelijn2",
             "NageslachtvrouwelijkelijnGrafisch1"},
            in.geslacht == 0);
  z.Enabled({"Genealogie1", "GenealogieZUV1", "GenealogieGrafisch1"}, in.geslacht == 1);
  z.Enabled({"ActGotoVorige"}, in.historieTerug > 0);
  z.Enabled({"ActGotoVolgende"}, in.historieVooruit > 0);
  if (in.filterIndex == kPlaatsOnbekend) {
    // With the place unknown both directions are offered as soon as the visible list holds a
    // second person.
    z.Enabled({"ActGotoVorigePersoon", "ActGotoVolgendePersoon"}, in.aantalGefilterd > 1);
  } else {
    z.Enabled({"ActGotoVorigePersoon"}, in.filterIndex != 0);
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. In
    // a list of 5, index 3 gives 4 < 5 and is on, index 4 gives 5 < 5 and is off.
    z.Enabled({"ActGotoVolgendePersoon"},
              in.filterIndex >= 0 && static_cast<size_t>(in.filterIndex) + 1 < in.aantalGefilterd);
  }
  z.Enabled({"_INQUVAR1CAT"}, in.uitzoeken[0]);
  z.Enabled({"_INQUVAR2CAT"}, in.uitzoeken[1]);
  z.Enabled({"_INQUVAR3CAT"}, in.uitzoeken[2]);
  z.Enabled({"ButKleur"}, in.eigenKleur);
  z.Hints("dckPartner", in.hintsZichtbaar && partners);
}

}  // namespace

// Starts from an empty state on every call, so a control that no step below names is left alone by
// the window. The helper z writes straight into staat, which is returned at the end.
MenuStaat BerekenMenuStaat(const MenuInvoer& in) {
  MenuStaat staat;
  Zetter z(staat);
  const BoomToestand toestand = in.Toestand();
  const bool geen = toestand == BoomToestand::Geen;
  const bool vol = toestand == BoomToestand::MetPersonen;
  const bool open = in.boomObject && in.boomOpen;

  // Panels.
  z.Visible({"pbStatus"}, false);
  z.Visible({"PnlInvisible"}, !vol);
  z.Visible({"PnlLinks", "PnlRechts"}, vol);
  staat.idleVerwijderen = geen;
  staat.statusLegen = !vol;

  // Rows that do not depend on a person.
  z.Enabled({"MenuBestand", "ActBestandNieuw", "ActBestandOpen", "ActBestandGedcomImport",
             "ActBestandInstellingen", "ActBestandAfsluiten", "MenuTaal", "MenuHelp"},
            true);
  z.Enabled({"ActBestandSave"}, vol && in.gewijzigd);
  // These need a tree object only, open or not.
  z.Enabled({"MitOpslaanAls", "menuBestandSluiten", "ActBestandVeiligheidskopie", "MenuVenster",
             "Eigenschappen1", "MenuExtraNotities"},
            in.boomObject);
  // An empty tree needs these as well, or its first person could not be added.
  z.Enabled({"MenuPersoon", "ActPersoonNieuw", "ButNieuwPersoon"}, open);
  z.Enabled({"ActBestandGedcomExport",
             "MenuBestandExportGedcom",
             "ActBestandSjabloonExport",
             "MenuBewerken",
             "ButVerwijderPersoon",
             "MenuVensterSamenvatting",
             "ActVensterSamenvatting",
             "Onderhoud1",
             "MenuStamboomZoek",
             "ActStamboomZoeken",
             "MenuStamboomControleer",
             "MenuStamboomIntegriteit",
             "ActBestandscontrole",
             "MenuSTamboomTussenvoegselsConverteren",
             "ActVensterPersonenlijst",
             "Rapporten1",
             "ActVensterRapporten",
             "MitGroepen",
             "ActVensterGroep",
             "ActVensterKalender",
             "MitVerwantschap",
             "ActVensterVerwantschap",
             "Venster1",
             "ActVensterVenster",
             "SjabloonWizard1",
             "ActVensterStandaardInstelling",
             "MitToonLeeftijdoverzicht",
             "MitToonMateriaal",
             "MitToonNotitie",
             "ActOvzKSTekst",
             "ActOvzKSGrafisch",
             "ActOvzGENTekst",
             "ActOvzGENGrafisch",
             "ActOvzPRS",
             "MitPrivacyFilter",
             "mitAutoComplete",
             "MitPrivacyFilterMH"},
            vol);
  if (!vol) {
    // In a tree with persons the focused field decides these.
    z.Enabled({"ActEditUndo", "ActEditCut", "ActEditPaste", "ActEditCopy", "ActEditDelete",
               "ActEditSelectAll"},
              false);
  }
  // Tests for not zero rather than above zero, so a negative count enables the item too.
  z.Enabled({"MenuPersoonOnlineZoekresultaat"}, vol && in.persoon && in.matchAantal != 0);
  z.Visible({"MenuPersoonOnlineZoekresultaat"}, in.onlineMatchStatus != kOnlineMatchUit);
  z.Enabled({"MenuVensterGanaar"}, vol && in.persoon);
  z.Enabled({"ActReferentieOpheffen"}, vol && in.referentie != 0);
  z.Enabled({"Alletabsverwijderen1"}, vol && in.aantalBladwijzers > 0);
  z.Visible({"MitMyHeritageMonitor"}, in.monitorLog);
  if (vol) {
    // Set only with persons in the tree; in the other states its visibility is left as it is.
    z.Visible({"MitPrivacyFilterMH"}, in.onlineMatchStatus != kOnlineMatchUit);
    z.Enabled({"MenuItem4", "GetuigeGNieuw", "MitMatToevoegen", "Feittoevoegen1"}, true);
  }

  // Must come before PersoonStap, which turns rows back on; the other way round it would wipe out
  // that result.
  z.Enabled(kPersoonRijen, false);
  if (vol && in.persoon) PersoonStap(in, z);
  return staat;
}
