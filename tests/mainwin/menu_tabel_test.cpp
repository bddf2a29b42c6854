// The main window's command table: every menu, popup, item and action once,
// in the form's order, each holder and bound action present, and every key
// offered to one command only.
#include "mainwin/menu_tabel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using S = MenuSoort;

// Every named object of the form's menus, popups and actions, in order;
// separators are left out (their names are our own).
const std::vector<std::string_view> kNamen = {
    "MenuBestand",
    "MenuBestandNieuw",
    "MenuBestandOpen",
    "menuBestandSluiten",
    "MitOpslaan",
    "MitOpslaanAls",
    "MenuBestandVeiligheidskopie",
    "MenuBestandGedcomImport",
    "MenuBestandExportGedcom",
    "ZoekHelmrodbestanden1",
    "MenuBestandAfsluiten",
    "MenuBewerken",
    "MenuBewerkenOngedaanMaken",
    "MenuBewerkenKnip",
    "MenuBewerkenKopie",
    "MenuBewerkenPlak",
    "MenuBewerkenVerwijder",
    "MenuBewerkenAllesSelecteren",
    "MenuBeeld",
    "MenuVensterPersonenlijst",
    "Rapporten1",
    "MitGroepen",
    "MenuVensterKalender",
    "MitVerwantschap",
    "MenuExtraNotities",
    "MitMyHeritageMonitor",
    "Venster1",
    "SjabloonWizard1",
    "Hoofdscherm1",
    "Knoppenbalk1",
    "MitTBBestand2",
    "MitTBOverig2",
    "MitTBPersoon2",
    "MitTBGanaar2",
    "MitTBVenster2",
    "MitTBOverzicht2",
    "MitTBRelaties2",
    "MitTBZoek2",
    "MitTBHelp2",
    "MitToonLeeftijdoverzicht",
    "MitToonMateriaal",
    "MitToonNotitie",
    "MenuVensterStandaardinstelling",
    "MenuPersoon",
    "MenuPersoonNieuw",
    "MenuPersoonVerwijder",
    "Rapporten2",
    "Voorgeslacht1",
    "Voorgeslacht2",
    "Persoonskaart1",
    "Nageslacht1",
    "Nageslachtgrafisch1",
    "Gezin1",
    "MenuGezinToevoegenOuder",
    "GezinToevoegenOuder",
    "Vader1",
    "Moeder1",
    "MenuGezinToevoegenPartner",
    "MenuGezinToevoegenKind",
    "Zoon1",
    "Dochter2",
    "MenuGezinVerwijderen",
    "MenuGezinVerwijderenOuder",
    "MenuGezinVerwijderenPartner",
    "MenuGezinVerwijderenKind",
    "Feit1",
    "MenuPersoonFeitToevoegen",
    "MenuPersoonFeitWijzigen",
    "MenuPersoonFeitVerwijderen",
    "Bestand1",
    "MenuPersoonMateriaalToevoegen",
    "MenuPersoonMateriaalVerwijderen",
    "ToonVorigGekoppeldBestand",
    "ToonVolgendGekoppeldBestand",
    "Groep1",
    "MitSelectieAanNieuweGroep",
    "MitSelectieAanBestaandeGroep",
    "MitVerwijderenUitGroep",
    "Referentiepersoon2",
    "MenuPersoonMaakReferentiepersoon",
    "MenuStamboomReferentieOpheffen",
    "Bladwijzer1",
    "MenuPersoonMaakTab",
    "MenuPersoonVerwijderTab",
    "MenuPersoonControleer",
    "MenuPersoonOnlineZoekresultaat",
    "MenuVensterSamenvatting",
    "MenuVenster",
    "MenuVensterGanaar",
    "MenuVensterGanaarVorige",
    "MenuVensterGanaarReferentie",
    "MenuVensterGanaarVolgende",
    "Vorigeinstamboom1",
    "Volgendeinstamboom1",
    "MenuVensterGanaarVader",
    "MenuVensterGanaarMoeder",
    "PupGotoGezin2",
    "PupGotoPartner2",
    "PupGotoKind2",
    "Onderhoud1",
    "Huidigeveld1",
    "Code1",
    "Voorenroepnaam1",
    "Tussenvoegsel1",
    "Achternaam1",
    "Vermeld1",
    "Straat1",
    "Plaats1",
    "Land1",
    "Heerlijkheid1",
    "Onderscheiding1",
    "Predikaat1",
    "Title1",
    "Opleiding1",
    "Beroep1",
    "mitFunctie",
    "Religie1",
    "Oorzaakoverlijden1",
    "Redenscheiding1",
    "Uitzoeken4",
    "Bronnen1",
    "Notities1",
    "Categorie1",
    "Diversen1",
    "Groepen1",
    "MenuStamboomZoek",
    "MenuStamboomControleer",
    "MenuStamboomIntegriteit",
    "MenuSTamboomTussenvoegselsConverteren",
    "Alletabsverwijderen1",
    "Eigenschappen1",
    "MenuExtra",
    "MenuTaal",
    "Openbestaandoverzicht1",
    "MitPrivacyFilter",
    "MitPrivacyFilterMH",
    "mitAutoComplete",
    "MenuBestandInstellingen",
    "Venster",
    "MenuHelp",
    "MenuHelpDocumentatie",
    "MenuHelpOnlineSupport",
    "MitPluginBeheer",
    "MitPluginNieuw",
    "MenuHelpInformatie",
    "menuHelmrod",
    "mitLog",
    "MitGeheugenMonitor",
    "MitDropMatches",
    "MitPauzeerMatches",
    "Dump1",
    "MitTest",
    "PupPartner",
    "RelatieNieuw",
    "RelatieVerwijderen",
    "_RELALESS",
    "_MARR",
    "_REGI",
    "_TOGE",
    "_OTHE",
    "_UNRE",
    "_NORE",
    "Primairebron1",
    "Secundairebron1",
    "Twijfelachtig1",
    "Onbetrouwbaar1",
    "MitPartnerSortering",
    "MitPartnerAutomatisch",
    "MitPartnerHandmatig",
    "MitPartnerBovenaan",
    "MitPartnerNaarboven",
    "MitPartnerNaaronderen",
    "MitPartnerOnderaan",
    "PupKind",
    "KindNieuw",
    "Zoontoevoegen1",
    "Dochter1",
    "KindVerwijderen",
    "_CHILLESS",
    "Primairebron2",
    "Secundairebron2",
    "Twijfelachtig2",
    "Onbetrouwbaar2",
    "KindNatuurlijk",
    "KindAdoptie",
    "KindPleeg",
    "MitKindSortering",
    "MitKindAutomatisch",
    "MitKindHandmatig",
    "MitKindBovenaan",
    "MitKindNaarboven",
    "MitKindNaaronderen",
    "MitKindOnderaan",
    "PupFoto",
    "MitMatToevoegen",
    "MitMatVerwijderen",
    "MitMatVooraan",
    "MitMatNaarvoren",
    "MitMatNaarachteren",
    "MitMatAchteraan",
    "PupBestandenlijst",
    "PupFeit",
    "Feittoevoegen1",
    "FeitWijzigen",
    "FeitVerwijderen",
    "PupHuwGetuigen",
    "GetuigeHNieuw",
    "GetuigeHVerwijderen",
    "Primairebron5",
    "Secundairebron5",
    "Twijfelachtig5",
    "Onbetrouwbaar5",
    "GetuigeHBurgerlijk",
    "GetuigeHKerkelijk",
    "GetuigeHOndertrouw",
    "GetuigeHVerplaats",
    "PupPartnerVolgorde",
    "MitPartnerBovenaan1",
    "MitPartnerNaarboven1",
    "MitPartnerNaaronderen1",
    "MitPartnerOnderaan1",
    "MitPartnerAutomatisch2",
    "PupGebGetuigen",
    "GetuigeGNieuw",
    "GetuigeGVerwijderen",
    "Primairebron7",
    "Secundairebron7",
    "Twijfelachtig7",
    "Onbetrouwbaar7",
    "GetuigeGAangifte",
    "GetuigeGDoop",
    "PupOvlGetuigen",
    "MenuItem4",
    "OvlGVerwijderen",
    "Primairebron8",
    "Secundairebron8",
    "Twijfelachtig8",
    "Onbetrouwbaar8",
    "OvlGAangifte",
    "OvlGBegrafenis",
    "PupGotoVader",
    "PupGotoMoeder",
    "PupGotoGezin",
    "PupGotoPartner",
    "PupGotoKind",
    "PupTB",
    "MitTBBestand",
    "MitTBOverig",
    "MitTBPersoon",
    "MitTBGanaar",
    "MitTBVenster",
    "MitTBOverzicht",
    "MitTBRelaties",
    "MitTBZoek",
    "MitTBHelp",
    "PupEigenRapport",
    "MitStandaardTekstRapporten",
    "MitBonusRapporten",
    "MitEigenRapporten",
    "PupKindVolgorde",
    "MitKindBovenaan1",
    "MitKindNaarboven1",
    "MitKindNaaronderen1",
    "MitKindOnderaan1",
    "MitKindAutomatisch1",
    "popEdit",
    "Ongedaanmaken1",
    "Knippen1",
    "Kopiren1",
    "Plakken1",
    "Knippen2",
    "Allesselecteren1",
    "pupHuwelijk",
    "_MARR2",
    "_REGI2",
    "_TOGE2",
    "_OTHE2",
    "_UNRE2",
    "_NORE2",
    "pupBegrafenis",
    "_BURI",
    "_CREM",
    "_SCIE",
    "_LOST",
    "_UNBU",
    "pupTabPerson",
    "MitTabPersoon1",
    "MitTabPersoon3",
    "MitTabPersoon4",
    "MitTabPersoon5",
    "MitTabPersoon6",
    "MitTabPersoon7",
    "MitTabPersoon8",
    "MitTabPersoon9",
    "pupReferentie",
    "mitReferentie",
    "pupOuder",
    "Oudertoevoegen1",
    "Vadertoevoegen1",
    "Moedertoevoegen1",
    "Ouderverwijderen1",
    "Zeker1",
    "Waarschijnlijk1",
    "Twijfelachting1",
    "Onbetrouwbaar3",
    "PopFilter",
    "MitFilterGeen",
    "MitFilterNieuw",
    "Standaardfilter1",
    "MitFilterVoorgeslacht",
    "MitFilterVoorEnNageslacht",
    "MitFilterNageslacht",
    "MitFilterVerwanten",
    "PupGroep",
    "MitGroepVerversen",
    "MitToevoegenGroepNieuw",
    "MitToevoegenGroepBestaand",
    "PupVoorgeslacht",
    "Kwartierstaat1",
    "Afstammingsreeks1",
    "Kwartierstaat2",
    "Matrilineairereeks1",
    "Naamreeks1",
    "Stamreeks1",
    "CBGrapporten1",
    "Afstammingsreeks2",
    "Kwartierstaat3",
    "KwartierstaatinstamreeksenZUV2",
    "Matrilineairereeks2",
    "Naamreeks2",
    "Stamreeks2",
    "PupNageslacht",
    "Helmrodrapporten1",
    "Genealogie1",
    "Naamgenealogie1",
    "Nageslachtvrouwelijkelijn1",
    "Parenteel1",
    "CBGrapporten2",
    "GenealogieZUV1",
    "NaamgenealogieZUV1",
    "Nageslachtvrouwelijkelijn2",
    "ParenteelZUV1",
    "PupRapport",
    "MenuOverzichtenTekst",
    "MenuOverzichtenGrafisch",
    "MenuGebruiker",
    "PupVerwanten",
    "Optie11",
    "Optie21",
    "Optie31",
    "PupPersoonskaart",
    "Helmrodrapporten2",
    "Persoonskaart2",
    "ZUVRapporten3",
    "GezinsbladZUV1",
    "PupGrafischVoorgeslacht",
    "AfstammingsreeksGrafisch1",
    "KwartierstaatGrafisch1",
    "MatrilineairereeksGrafisch1",
    "NaamreeksGrafisch1",
    "StamreeksGrafisch1",
    "PupGrafischNageslacht",
    "GenealogieGrafisch1",
    "NaamgenealogieGrafisch1",
    "NageslachtvrouwelijkelijnGrafisch1",
    "ParenteelGrafisch1",
    "pupGeslacht",
    "_MALE",
    "_FEMA",
    "_SEXUN",
    "ActEditUndo",
    "ActPersoonNieuw",
    "ActEditCut",
    "ActEditPaste",
    "ActEditCopy",
    "ActEditDelete",
    "ActBestandSjabloonExport",
    "ActEditSelectAll",
    "ActBestandNieuw",
    "ActBestandOpen",
    "ActPersoonVerwijder",
    "ActPersoonFeitNieuw",
    "ActPersoonFeitWijzig",
    "ActPersoonFeitVerwijder",
    "ActPersoonReferentieSet",
    "ActReferentieOpheffen",
    "ActBestandscontrole",
    "ActOvzKSTekst",
    "ActOvzKSGrafisch",
    "ActOvzGENGrafisch",
    "ActOvzGENTekst",
    "ActOvzPRS",
    "ActVensterSamenvatting",
    "ActVensterPersonenlijst",
    "ActVensterKalender",
    "ActGotoVorige",
    "ActGotoReferentie",
    "ActGotoVolgende",
    "ActGotoVader",
    "ActGotoMoeder",
    "ActVensterStandaardInstelling",
    "ActHelp",
    "ActInformatie",
    "ActPersoonMateriaalToevoegen",
    "ActPersoonMateriaalVerwijderen",
    "ActBestandVeiligheidskopie",
    "ActBestandGedcomImport",
    "ActBestandGedcomExport",
    "ActBestandInstellingen",
    "ActBestandAfsluiten",
    "ActVenserWizard",
    "ActBestandZoekStambomen",
    "ActBestandSave",
    "ActVensterGroep",
    "ActVensterRapporten",
    "ActVensterVenster",
    "ActStamboomZoeken",
    "ActVensterVerwantschap",
    "ActGotoVorigePersoon",
    "ActGotoVolgendePersoon",
};

// Checks the table in two directions: walking it gives the order and finds duplicates, and looking
// up each expected name tests ZoekMenuRegel. The order is compared as one whole vector, so a row
// that is added, removed or moved in the table needs the same change at the same place in kNamen.
TEST(MenuTabel, HoldsEveryNamedObjectOnceInTheFormsOrder) {
  std::vector<std::string_view> namen;
  std::set<std::string_view> uniek;
  for (const MenuRegel& r : MenuTabel()) {
    // insert() reports false in second for a name already seen. Separators take part in this check
    // although they are left out of the order, because their names are lookup keys as well.
    EXPECT_TRUE(uniek.insert(r.naam).second) << "twice: " << r.naam;
    if (r.soort != S::Scheiding) namen.push_back(r.naam);
  }
  EXPECT_EQ(namen, kNamen);
  for (std::string_view naam : kNamen) {
    const MenuRegel* r = ZoekMenuRegel(naam);
    // Stops the test before the null pointer would be used on the next line. That line then makes
    // sure the lookup did not land on a different row.
    ASSERT_NE(r, nullptr) << naam;
    EXPECT_EQ(r->naam, naam);
  }
  // Top menus give "Hoofdmenu" as their holder, but the bar has no row of its own. Code that
  // climbs from holder to holder has to stop at that name, since looking it up gives null.
  EXPECT_EQ(ZoekMenuRegel("Hoofdmenu"), nullptr);
  // An empty name finds no row, so looking up the empty ouder of an action or popup gives null.
  EXPECT_EQ(ZoekMenuRegel(""), nullptr);
}

// Finds the top level by its holder and not by position, since the submenus and items of one menu
// stand between it and the next. The order of the rows in the table is thereby the order on the
// bar.
TEST(MenuTabel, MenuBarHasItsNineMenusInOrder) {
  std::vector<std::string_view> tops;
  for (const MenuRegel& r : MenuTabel()) {
    if (r.ouder == "Hoofdmenu") {
      // Only menus may hang directly under the bar; an item or separator there fails.
      EXPECT_EQ(r.soort, S::Menu) << r.naam;
      // Compares captions because the names can mislead: MenuVenster is the menu with the caption
      // "Stamboom", while the one captioned "Venster" is a different row.
      tops.push_back(r.caption);
    }
  }
  const std::vector<std::string_view> verwacht = {"Bestand", "Bewerken", "Tonen",
                                                  "Persoon", "Stamboom", "Extra",
                                                  "Venster", "Help",     "[HELMROD]"};
  EXPECT_EQ(tops, verwacht);
}

// Holders come before what they hold, actions and popups stand alone, bound
// items name an action and run its handler.
TEST(MenuTabel, HoldersAndBoundActionsExist) {
  // The names passed so far. A holder must already be in it when a row refers to it, so that one
  // forward pass over the table can create every menu before its contents.
  std::set<std::string_view> gezien;
  for (const MenuRegel& r : MenuTabel()) {
    SCOPED_TRACE(std::string(r.naam));
    EXPECT_FALSE(r.naam.empty());
    switch (r.soort) {
      // Actions and popups have no holder. The default branch below takes the other kinds, menus,
      // items and separators, and there a holder is required.
      case S::Actie:
      case S::Popup:
        EXPECT_TRUE(r.ouder.empty());
        break;
      default: {
        // A failed ASSERT ends the whole test, not only this row, so rows after it go unchecked;
        // the EXPECT lines report and carry on.
        ASSERT_FALSE(r.ouder.empty());
        // The bar is the one holder without a row, so it is exempt from the lookup and from the
        // order check.
        if (r.ouder != "Hoofdmenu") {
          const MenuRegel* ouder = ZoekMenuRegel(r.ouder);
          ASSERT_NE(ouder, nullptr);
          // An item, action or separator can't hold other rows; a submenu needs the kind Menu.
          EXPECT_TRUE(ouder->soort == S::Menu || ouder->soort == S::Popup);
          // Being in the table is not enough: the lookup above would also find a holder that comes
          // later. count() is 0 in that case and the row fails.
          EXPECT_TRUE(gezien.count(r.ouder)) << "holder after its item";
        }
      }
    }
    if (r.soort == S::Scheiding) {
      EXPECT_EQ(r.caption, "-");
      EXPECT_TRUE(r.handler.empty());
      // Popups are left out of the caption check, so an empty caption is accepted for them; menus,
      // items and actions must have one.
      EXPECT_TRUE(r.sneltoets.empty());
    } else if (r.soort != S::Popup) {
      EXPECT_FALSE(r.caption.empty());
    }
    if (!r.actie.empty()) {
      // Only items can be bound to an action. A menu, popup, separator or action with an actie
      // fails here.
      EXPECT_EQ(r.soort, S::Item);
      const MenuRegel* actie = ZoekMenuRegel(r.actie);
      ASSERT_NE(actie, nullptr);
      EXPECT_EQ(actie->soort, S::Actie);
      // The handler is written down twice, at the item and at its action. Changing it at an action
      // means changing it at every item bound to it: MenuBewerkenOngedaanMaken and Ongedaanmaken1
      // both repeat the handler of ActEditUndo.
      EXPECT_EQ(r.handler, actie->handler);
    }
    // Reads as "checked implies checkable": it fails only for a row with aangevinkt true and
    // aanvinkbaar false.
    EXPECT_TRUE(!r.aangevinkt || r.aanvinkbaar);
    // Added after the checks, so a row that names itself as its holder fails too.
    gezien.insert(r.naam);
  }
}

// One command per key: an item bound to an action is that action's command.
// Of the rows that the window offers a key through (the menu bar's items and
// the actions), exactly one holds each key.
TEST(MenuTabel, EveryKeyReachesOneCommand) {
  // For each key, the commands of all rows that mention it, popups included. Keys are grouped by
  // their text as written, with the order of the modifiers.
  std::map<std::string_view, std::set<std::string_view>> commandos;
  // For each key, the rows through which the window offers it. It is narrower than commandos: a
  // row may show a key without being listed here.
  std::map<std::string_view, std::vector<std::string_view>> houders;
  for (const MenuRegel& r : MenuTabel()) {
    if (r.sneltoets.empty()) continue;
    // Menus, popups and separators must not carry a key.
    EXPECT_TRUE(r.soort == S::Item || r.soort == S::Actie) << r.naam;
    // Ctrl+Shift+V stands at both MitVerwantschap and ActVensterVerwantschap. The item counts
    // under its action's name, so the set holds one name; without the binding it would hold two
    // and the test would fail.
    commandos[r.sneltoets].insert(r.actie.empty() ? r.naam : r.actie);
    // HoudtSneltoets alone is too wide. Kopiren1 holds Ctrl+C but stands in a popup, so it is
    // filtered out here, and since ActEditCopy doesn't hold the key either, an item on the menu
    // bar must be the one holder of Ctrl+C.
    if (HoudtSneltoets(r) && (r.soort == S::Actie || InHoofdmenu(r))) {
      houders[r.sneltoets].push_back(r.naam);
    }
  }
  for (const auto& [toets, namen] : commandos) {
    EXPECT_EQ(namen.size(), 1u) << toets;
    // Walks the keys of commandos, so a key that is shown but held by no row is caught as well:
    // houders[toets] then creates an empty list, and size 0 is not 1.
    EXPECT_EQ(houders[toets].size(), 1u) << toets;
  }
  EXPECT_EQ(houders.size(), commandos.size());
}

// One expected row, written out by hand. Apart from houdt the fields are compared with the table's
// columns as they stand.
struct Gouden {
  std::string_view naam;
  std::string_view caption;
  std::string_view sneltoets;
  // Compared exactly, and negative values occur: Alletabsverwijderen1 has -2. Rows with the same
  // caption may differ, such as MitTBZoek2 with 109 and MitTBZoek with 9.
  int tag;
  // The state as built, before any calculated menu state is applied. The three are independent:
  // MitTabPersoon3 is hidden and checked at once, and even a separator can be disabled.
  bool verborgen, uitgeschakeld, aangevinkt;
  bool houdt;  // takes its key in the window
};

// Three rows here carry a key with houdt false: ActVensterVerwantschap, ActBestandGedcomImport and
// ActEditCopy. Each shares its key with a row that does take it. A row without a key can't hold
// one, so there houdt is false as well.
TEST(MenuTabel, GoldenRows) {
  // In "Kopi\xEBren" the escape ends at the r because that is no hexadecimal digit. A letter from
  // a to f in that place would be read as part of the escape, and the string would have to be
  // split.
  const Gouden rijen[] = {
      // Ctrl+Shift+V: the menu bar reaches "Verwantschap..." first.
      {"MitVerwantschap", "Verwantschap...", "Ctrl+Shift+V", 0, false, false, false, true},
      {"ActVensterVerwantschap", "Verwantschap...", "Ctrl+Shift+V", 0, false, false, false, false},
      {"ActVensterVenster", "Vensters...", "", 0, false, false, false, false},
      {"Venster1", "Vensters...", "F9", 0, false, false, false, true},
      // Ctrl+Shift+M: "MyHeritage Monitor..." comes before the submenu.
      {"MitMyHeritageMonitor", "MyHeritage Monitor...", "Ctrl+Shift+M", 0, false, false, false,
       true},
      {"MitToonMateriaal", "Materiaal", "", 0, false, false, false, false},
      // Ctrl+Shift+I: the import item; the export item has a key of its own.
      {"MenuBestandGedcomImport", "Importeer GEDCOM...", "Ctrl+Shift+I", 0, false, false, false,
       true},
      {"ActBestandGedcomImport", "Importeer GEDCOM...", "Ctrl+Shift+I", 0, false, false, false,
       false},
      {"ActBestandGedcomExport", "GEDCOM...", "", 0, false, false, false, false},
      {"MenuBestandExportGedcom", "Exporteer GEDCOM...", "Ctrl+Shift+E", 0, false, false, false,
       true},
      // F2: the "Ga naar" item, not the action with the same handler.
      {"MenuVensterGanaarVader", "Vader", "F2", 0, false, false, false, true},
      {"ActGotoVader", "Vader", "", 0, false, false, false, false},
      // A key only an action has; an item's own key on an action without one.
      {"ActBestandSjabloonExport", "Via sjabloon...", "Ctrl+Shift+H", 0, false, false, false, true},
      {"MenuStamboomIntegriteit", "Bestandsherstel", "Ctrl+Shift+B", 1, false, false, false, true},
      {"ActBestandscontrole", "Bestandsherstel", "", 0, false, false, false, false},
      // A popup shows the key of its action.
      {"Kopiren1", "Kopi\xEBren", "Ctrl+C", 0, false, false, false, true},
      {"ActEditCopy", "Kopi\xEBren", "Ctrl+C", 0, false, false, false, false},
      // Tags, states, a caption with a trailing blank.
      {"MitTBZoek2", "Zoek", "", 109, false, false, false, false},
      {"MitTBZoek", "Zoek", "", 9, false, false, false, false},
      {"Alletabsverwijderen1", "Alle bladwijzers verwijderen", "", -2, false, false, false, false},
      {"Oudertoevoegen1", "Ouder koppelen...", "", 4, false, false, false, false},
      {"_UNRE2", "Onbekende relatievorm", "", 5, false, false, false, false},
      {"KindPleeg", "Pleeg", "", 6, true, false, false, false},
      {"MitVerwijderenUitGroep", "Verwijderen uit groep", "", 0, true, false, false, false},
      {"MitKindBovenaan", "Bovenaan", "", 0, false, true, false, false},
      {"MitKindSorteringScheiding1", "-", "", 0, false, true, false, false},
      {"MitPartnerAutomatisch", "Automatisch", "", 0, false, false, true, false},
      {"MitTabPersoon3", "Enkele rij", "", 0, true, false, true, false},
      {"Nageslachtgrafisch1", "Nageslacht (grafisch)", "", 0, false, true, false, false},
      {"ActOvzGENGrafisch", "Nageslacht (grafisch)", "", 1, false, true, false, false},
      {"Categorie1", "Categorie... ", "", 20, false, false, false, false},
      {"ToonVorigGekoppeldBestand", "Vorig gekoppeld bestand", "Left", 0, false, false, false,
       true},
      {"MitPrivacyFilter", "Algemeen privacy filter uitzetten", "Alt+Shift+P", 0, false, false,
       false, true},
  };
  for (const Gouden& g : rijen) {
    SCOPED_TRACE(std::string(g.naam));
    const MenuRegel* r = ZoekMenuRegel(g.naam);
    // The checks below use the row directly, so a name that is gone from the table has to stop the
    // test here.
    ASSERT_NE(r, nullptr);
    // An exact comparison of bytes: \xEB is the e with diaeresis as a single Latin-1 byte, not
    // UTF-8, and the trailing blank of "Categorie... " counts too.
    EXPECT_EQ(r->caption, g.caption);
    EXPECT_EQ(r->sneltoets, g.sneltoets);
    EXPECT_EQ(r->tag, g.tag);
    EXPECT_EQ(r->verborgen, g.verborgen);
    EXPECT_EQ(r->uitgeschakeld, g.uitgeschakeld);
    EXPECT_EQ(r->aangevinkt, g.aangevinkt);
    // Worked out by a function and not read from a column. It says nothing about the place of the
    // row: Kopiren1 gives true although it stands in a popup.
    EXPECT_EQ(HoudtSneltoets(*r), g.houdt);
  }
}

// Covers the ways in which a row gets its handler: through an action, as with Ongedaanmaken1; on
// its own, as with Knoppenbalk1; or not at all, as with GetuigeHVerplaats. Menus and popups can
// have one too, as MenuPersoon and PupKindVolgorde show.
TEST(MenuTabel, BoundItemsAndHandlers) {
  struct Geval {
    // An empty actie means that the row is a command of its own. MenuVensterGanaarVader is such a
    // row: it isn't bound to ActGotoVader, so enabling or disabling the one does not cover the
    // other and a menu state has to name both.
    std::string_view naam, actie, handler;
  };
  const Geval gevallen[] = {
      {"MenuBewerkenOngedaanMaken", "ActEditUndo", "MenuBewerkenOngedaanMakenClick"},
      {"Ongedaanmaken1", "ActEditUndo", "MenuBewerkenOngedaanMakenClick"},
      {"Voorgeslacht2", "ActOvzKSGrafisch", "Kwartierstaat1Click"},
      {"MenuBestandInstellingen", "ActBestandInstellingen", "MitVoorkeurenClick"},
      {"MenuVensterGanaarVader", "", "ButGotoVaderClick"},
      {"Knoppenbalk1", "", "Knoppenbalk1Click"},
      {"MenuPersoon", "", "MenuPersoonClick"},
      {"PupKindVolgorde", "", "PupPartnerPopup"},
      {"N16", "", ""},
      {"GetuigeHVerplaats", "", ""},
  };
  for (const Geval& g : gevallen) {
    const MenuRegel* r = ZoekMenuRegel(g.naam);
    ASSERT_NE(r, nullptr) << g.naam;
    // Compared with the empty string as well, so binding an item that stands alone here fails just
    // as losing a binding does.
    EXPECT_EQ(r->actie, g.actie) << g.naam;
    EXPECT_EQ(r->handler, g.handler) << g.naam;
  }
  EXPECT_TRUE(InHoofdmenu(*ZoekMenuRegel("MitTBZoek2")));  // three levels down
  // Belongs to a popup, so the holders above it never lead to "Hoofdmenu".
  EXPECT_FALSE(InHoofdmenu(*ZoekMenuRegel("MitFilterVerwanten")));
  // An action has no holder and so is never in the main menu, although the window does offer keys
  // through actions. That is why EveryKeyReachesOneCommand accepts the kind Actie next to
  // InHoofdmenu.
  EXPECT_FALSE(InHoofdmenu(*ZoekMenuRegel("ActEditUndo")));
}

}  // namespace
