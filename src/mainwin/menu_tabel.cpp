/*
 * Holds the main window's menus, popup menus and actions as one constant table and answers
 * questions about it. Small builder functions make the rows at compile time, and wrappers around
 * them add flags. Rows refer to each other by name only: an item names its holder and, when bound,
 * its action. ZoekMenuRegel follows such a name, InHoofdmenu climbs from holder to holder with it,
 * and HoudtSneltoets uses that climb to decide whether an action or its menu bar item holds a
 * shared shortcut. Nothing changes at run time, so there is no order of calls to respect.
 */
#include "mainwin/menu_tabel.h"

#include <algorithm>
#include <array>

namespace {

using S = MenuSoort;
using sv = std::string_view;

// Builds a row that can hold other rows: a top-level menu when ouder is "Hoofdmenu", otherwise a
// submenu of another menu or of a popup. It takes no shortcut and no action. The Tag comes after
// the handler, so a row with a Tag but no handler has to spell out the empty handler, as
// "MitBonusRapporten" does with "" and 2. A submenu may have no rows of its own in the table, as
// with "MenuTaal" and "PupGotoGezin2".
constexpr MenuRegel Mnu(sv naam, sv ouder, sv caption, sv handler = "", int tag = 0) {
  // The values fill the members of MenuRegel by position, here and in the other builders: kind,
  // name, holder, caption, action, handler, shortcut, Tag, three flags, hint and a last flag. Many
  // neighbours are string_views, so two swapped texts would still compile and only show up as a
  // wrong caption or a lost handler. A member added to MenuRegel anywhere but at the end means
  // that each of these lists must be changed with it.
  return {S::Menu, naam, ouder, caption, "", handler, "", tag, false, false, false, "", false};
}
// Builds the root of a popup menu. It has no holder and no caption; its items point to it by name
// through their own ouder. The optional handler is the one named for the popup as a whole, as
// "PupKindPopup" is for "PupKind", while "PupFoto" and "popEdit" have none.
constexpr MenuRegel Pop(sv naam, sv handler = "") {
  // The empty holder is what ends the climb of InHoofdmenu for popup items. No row has an empty
  // name, so the lookup of "" finds nothing and the answer becomes false. Giving a popup the
  // holder "Hoofdmenu" would make its items count as menu bar items and let them take shortcuts
  // away from actions.
  return {S::Popup, naam, "", "", "", handler, "", 0, false, false, false, "", false};
}
// Builds a separator line. It gets a name of its own although it can't be clicked, so that it can
// be found and changed like other rows: "Onderhoud1Scheiding8" is wrapped in Verborgen and
// "MitKindSorteringScheiding1" in Uit, together with the items that follow it.
constexpr MenuRegel Sep(sv naam, sv ouder) {
  // Without a handler, shortcut or action a separator plays no part in the shortcut rules:
  // HoudtSneltoets stops at the empty key.
  return {S::Scheiding, naam, ouder, "-", "", "", "", 0, false, false, false, "", false};
}
// Builds an item that runs its handler itself, without an action. Many items share one handler and
// differ only in their Tag, so the Tag is part of what the command does. Under
// "MenuGezinToevoegenOuder" the handler Oudertoevoegen1Click serves Tag 2 for a parent, 1 for the
// father and the default 0 for the mother. Leaving out a Tag therefore does not give a neutral
// item but the one that 0 stands for. The Tag is signed, and "Alletabsverwijderen1" uses -2.
constexpr MenuRegel Itm(sv naam, sv ouder, sv caption, sv handler = "", sv toets = "",
                        int tag = 0) {
  // The Tags of the items that share Voorenroepnaam1Click under "Onderhoud1" have to agree with
  // OnderhoudLijstVanTag. "Straat1" carries 4, which that function turns into chooser index 5, the
  // street list; "Vermeld1" stands fifth among them but carries 23, which becomes 4. Moving such
  // an item within the menu must therefore leave its Tag alone. In the same way the toolbar items
  // under "Knoppenbalk1" use the Tags of "PupTB" plus 100, such as 109 and 9 for "Zoek".
  return {S::Item, naam, ouder, caption, "", handler, toets, tag, false, false, false, "", false};
}
// An item bound to an action.
constexpr MenuRegel Bnd(sv naam, sv ouder, sv caption, sv actie, sv handler, sv toets = "",
                        int tag = 0) {
  // The name in actie has to equal the name of an Act row letter for letter, since nothing checks
  // it at compile time. "ActVenserWizard" is spelled that way in the item and in the action, so a
  // new spelling has to go into both rows at once. The item keeps a caption, handler and shortcut
  // of its own, which may differ from those of the action: "MenuBestandExportGedcom" has
  // Ctrl+Shift+E, while "ActBestandGedcomExport" has no key.
  return {S::Item, naam,  ouder, caption, actie, handler, toets,
          tag,     false, false, false,   "",    false};
}
// Builds an action row. The hint comes third, before the handler, unlike in Itm and Bnd, where the
// handler follows the caption or the action name; because all of these are texts, a mix-up
// compiles. An action has no holder and reaches a menu only through the items that name it, and
// one action can have several: "ActEditCut" is named by "MenuBewerkenKnip" in the menu bar and by
// "Knippen1" in "popEdit".
constexpr MenuRegel Act(sv naam, sv caption, sv hint, sv handler, sv toets = "", int tag = 0) {
  // The only builder that fills the hint. Captions are stored as written, and the one of
  // "ActEditCopy" holds the single byte EB for the e with diaeresis, as Latin-1 and Windows-1252
  // have it. Code that wants UTF-8 has to convert it first, since there the letter takes two
  // bytes. The escape ends where it should because the next letter, r, is no hexadecimal digit; a
  // letter from a to f in that place would be read as part of the number.
  return {S::Actie, naam, "", caption, "", handler, toets, tag, false, false, false, hint, false};
}
// Marks a finished row as hidden. The row stays in the table, so it can still be found by name and
// shown later. The mark concerns this row only: the functions below do not look at it, and an item
// inside a hidden menu gets no mark of its own.
constexpr MenuRegel Verborgen(MenuRegel r) {
  // The parameter is a copy, so changing it is allowed in a constant expression and touches no
  // other row. Returning it lets the wrappers be nested, as in Verborgen(Vink(Itm(...))) for
  // "KindAdoptie", which ends up hidden and checkable. Each wrapper only sets flags to true, so
  // the order of nesting makes no difference.
  r.verborgen = true;
  return r;
}
// Marks a row as disabled at the start. This is a first state and no lasting rule:
// BerekenMenuStaat enables "ActOvzGENGrafisch" as soon as the open tree has persons, although its
// row is wrapped here. The rows under "MitKindSortering" that are wrapped here are not named in
// that function, so it leaves their state as it is.
constexpr MenuRegel Uit(MenuRegel r) {
  // An item and its action are separate rows with separate flags, so both need the wrapper if both
  // are to start disabled. "Nageslachtgrafisch1" and "ActOvzGENGrafisch" are such a pair.
  r.uitgeschakeld = true;
  return r;
}
// Lets a row carry a check mark but leaves the mark itself off. For "_CHILLESS" and "_RELALESS"
// the mark comes from BerekenMenuStaat once a person is shown; for the toolbar items under
// "Knoppenbalk1" that function sets nothing.
constexpr MenuRegel Vink(MenuRegel r) {
  r.aanvinkbaar = true;
  return r;
}
// Builds on the same idea as Vink but starts with the mark set. It is for the choice that holds
// from the start, such as "MitPartnerAutomatisch", whose counterpart "MitPartnerHandmatig" is only
// wrapped in Vink, so that one of the two is marked at first.
constexpr MenuRegel Aangevinkt(MenuRegel r) {
  // Set together with the mark, so that through these wrappers no row can be marked without also
  // being checkable. Wrapping the row in Vink as well would change nothing.
  r.aanvinkbaar = true;
  r.aangevinkt = true;
  return r;
}

// Shared keys settled here, the menu bar first: Ctrl+Shift+V stays with
// "Verwantschap..." (ActVensterVenster loses it; its item has F9), Ctrl+Shift+M
// with "MyHeritage Monitor..." (not "Materiaal" in "Hoofdvenster"),
// Ctrl+Shift+I with the GEDCOM import (the export item has Ctrl+Shift+E),
// and F2 and F3 with the "Ga naar" items rather than ActGotoVader and
// ActGotoMoeder, which run the same handlers.
// clang-format off
constexpr auto kTabel = std::to_array<MenuRegel>({
  // ---- menu bar Hoofdmenu
  Mnu("MenuBestand", "Hoofdmenu", "Bestand"),
  Bnd("MenuBestandNieuw", "MenuBestand", "Nieuw...", "ActBestandNieuw", "MenuBestandNieuwClick"),
  Bnd("MenuBestandOpen", "MenuBestand", "Open...", "ActBestandOpen", "MenuBestandOpenClick", "Ctrl+O"),
  Itm("menuBestandSluiten", "MenuBestand", "Sluiten", "menuBestandSluitenClick"),
  Sep("MenuBestandScheiding1", "MenuBestand"),
  Bnd("MitOpslaan", "MenuBestand", "Opslaan", "ActBestandSave", "MitOpslaanClick", "Ctrl+S"),
  Itm("MitOpslaanAls", "MenuBestand", "Opslaan als...", "MitOpslaanAlsClick"),
  Bnd("MenuBestandVeiligheidskopie", "MenuBestand", "Veiligheidskopie maken...", "ActBestandVeiligheidskopie", "Veiligheidskopiemaken1Click", "Ctrl+B"),
  Sep("MenuBestandScheiding2", "MenuBestand"),
  Bnd("MenuBestandGedcomImport", "MenuBestand", "Importeer GEDCOM...", "ActBestandGedcomImport", "Import1Click", "Ctrl+Shift+I"),
  Bnd("MenuBestandExportGedcom", "MenuBestand", "Exporteer GEDCOM...", "ActBestandGedcomExport", "MitExportGedcomClick", "Ctrl+Shift+E"),
  Sep("MenuBestandScheiding3", "MenuBestand"),
  Bnd("ZoekHelmrodbestanden1", "MenuBestand", "Zoek Helmrod-bestanden...", "ActBestandZoekStambomen", "ActBestandZoekStambomenExecute"),
  Sep("MenuBestandScheiding4", "MenuBestand"),
  Bnd("MenuBestandAfsluiten", "MenuBestand", "Afsluiten", "ActBestandAfsluiten", "MenuBestandAfsluitenClick", "Ctrl+Q"),

  Mnu("MenuBewerken", "Hoofdmenu", "Bewerken"),
  Bnd("MenuBewerkenOngedaanMaken", "MenuBewerken", "Ongedaan maken", "ActEditUndo", "MenuBewerkenOngedaanMakenClick", "Ctrl+Z"),
  Sep("MenuBewerkenScheiding1", "MenuBewerken"),
  Bnd("MenuBewerkenKnip", "MenuBewerken", "Knippen", "ActEditCut", "MenuBewerkenKnipClick", "Ctrl+X"),
  Bnd("MenuBewerkenKopie", "MenuBewerken", "Kopi\xEBren", "ActEditCopy", "MenuBewerkenKopieClick", "Ctrl+C"),
  Bnd("MenuBewerkenPlak", "MenuBewerken", "Plakken", "ActEditPaste", "MenuBewerkenPlakClick", "Ctrl+V"),
  Bnd("MenuBewerkenVerwijder", "MenuBewerken", "Verwijderen", "ActEditDelete", "MenuBewerkenVerwijderClick"),
  Sep("MenuBewerkenScheiding2", "MenuBewerken"),
  Bnd("MenuBewerkenAllesSelecteren", "MenuBewerken", "Alles selecteren", "ActEditSelectAll", "MenuBewerkenAllesSelecterenClick", "Ctrl+A"),

  Mnu("MenuBeeld", "Hoofdmenu", "Tonen"),
  Bnd("MenuVensterPersonenlijst", "MenuBeeld", "Personenlijst...", "ActVensterPersonenlijst", "MenuVensterPersonenlijstClick", "Ctrl+Shift+P"),
  Bnd("Rapporten1", "MenuBeeld", "Rapporten...", "ActVensterRapporten", "Rapporten1Click", "Ctrl+Shift+R"),
  Bnd("MitGroepen", "MenuBeeld", "Groepen...", "ActVensterGroep", "ActVensterGroepExecute", "Ctrl+Shift+G"),
  Bnd("MenuVensterKalender", "MenuBeeld", "Kalender...", "ActVensterKalender", "Kalender1Click", "Ctrl+Shift+K"),
  Bnd("MitVerwantschap", "MenuBeeld", "Verwantschap...", "ActVensterVerwantschap", "MitVerwantschapClick", "Ctrl+Shift+V"),
  Itm("MenuExtraNotities", "MenuBeeld", "Aantekeningen...", "MenuExtraNotitiesClick", "Ctrl+Shift+A"),
  Itm("MitMyHeritageMonitor", "MenuBeeld", "MyHeritage Monitor...", "MitMyHeritageMonitorClick", "Ctrl+Shift+M"),
  Bnd("Venster1", "MenuBeeld", "Vensters...", "ActVensterVenster", "Venster1Click", "F9"),
  Sep("MenuBeeldScheiding1", "MenuBeeld"),
  Bnd("SjabloonWizard1", "MenuBeeld", "Rapportage Wizard...", "ActVenserWizard", "SjabloonWizard1Click", "Ctrl+Shift+W"),
  Sep("MenuBeeldScheiding2", "MenuBeeld"),
  Mnu("Hoofdscherm1", "MenuBeeld", "Hoofdvenster"),
  Mnu("Knoppenbalk1", "Hoofdscherm1", "Knoppenbalk", "Knoppenbalk1Click"),
  Vink(Itm("MitTBBestand2", "Knoppenbalk1", "Bestand", "MitTBBestandClick", "", 100)),
  Vink(Itm("MitTBOverig2", "Knoppenbalk1", "Overig", "MitTBBestandClick", "", 102)),
  Vink(Itm("MitTBPersoon2", "Knoppenbalk1", "Persoon", "MitTBBestandClick", "", 103)),
  Vink(Itm("MitTBGanaar2", "Knoppenbalk1", "Ga naar", "MitTBBestandClick", "", 104)),
  Vink(Itm("MitTBVenster2", "Knoppenbalk1", "Vensters", "MitTBBestandClick", "", 105)),
  Vink(Itm("MitTBOverzicht2", "Knoppenbalk1", "Rapport", "MitTBBestandClick", "", 106)),
  Vink(Itm("MitTBRelaties2", "Knoppenbalk1", "Relaties", "MitTBBestandClick", "", 107)),
  Vink(Itm("MitTBZoek2", "Knoppenbalk1", "Zoek", "MitTBBestandClick", "", 109)),
  Vink(Itm("MitTBHelp2", "Knoppenbalk1", "Help", "MitTBBestandClick", "", 108)),
  Sep("Hoofdscherm1Scheiding1", "Hoofdscherm1"),
  Vink(Itm("MitToonLeeftijdoverzicht", "Hoofdscherm1", "Leeftijdoverzicht", "MitToonLeeftijdoverzichtClick", "Ctrl+Shift+L")),
  Vink(Itm("MitToonMateriaal", "Hoofdscherm1", "Materiaal", "MitToonMateriaalClick")),
  Vink(Itm("MitToonNotitie", "Hoofdscherm1", "Notitie", "MitToonNotitieClick", "Ctrl+Shift+N")),
  Sep("Hoofdscherm1Scheiding2", "Hoofdscherm1"),
  Sep("Hoofdscherm1Scheiding3", "Hoofdscherm1"),
  Bnd("MenuVensterStandaardinstelling", "Hoofdscherm1", "Standaardinstelling", "ActVensterStandaardInstelling", "Label4DblClick", "F11"),

  Mnu("MenuPersoon", "Hoofdmenu", "Persoon", "MenuPersoonClick"),
  Bnd("MenuPersoonNieuw", "MenuPersoon", "Nieuw...", "ActPersoonNieuw", "MenuPersoonNieuwClick", "Ctrl+N"),
  Bnd("MenuPersoonVerwijder", "MenuPersoon", "Verwijder...", "ActPersoonVerwijder", "MenuPersoonVerwijderClick"),
  Sep("MenuPersoonScheiding1", "MenuPersoon"),
  Mnu("Rapporten2", "MenuPersoon", "Rapporten"),
  Bnd("Voorgeslacht1", "Rapporten2", "Voorgeslacht", "ActOvzKSTekst", "Kwartierstaat1Click", "Alt+F1"),
  Bnd("Voorgeslacht2", "Rapporten2", "Voorgeslacht (grafisch)", "ActOvzKSGrafisch", "Kwartierstaat1Click"),
  Bnd("Persoonskaart1", "Rapporten2", "Persoonskaart", "ActOvzPRS", "MenuOverzichtenTekstPersoonskaartClick", "Alt+F2"),
  Bnd("Nageslacht1", "Rapporten2", "Nageslacht", "ActOvzGENTekst", "MenuOverzichtenTekstGenealogieClick", "Alt+F3"),
  Uit(Bnd("Nageslachtgrafisch1", "Rapporten2", "Nageslacht (grafisch)", "ActOvzGENGrafisch", "MenuOverzichtenTekstGenealogieClick")),
  Sep("MenuPersoonScheiding2", "MenuPersoon"),
  Mnu("Gezin1", "MenuPersoon", "Gezin"),
  Mnu("MenuGezinToevoegenOuder", "Gezin1", "Gezin koppelen"),
  Itm("GezinToevoegenOuder", "MenuGezinToevoegenOuder", "Ouder...", "Oudertoevoegen1Click", "", 2),
  Itm("Vader1", "MenuGezinToevoegenOuder", "Vader...", "Oudertoevoegen1Click", "", 1),
  Itm("Moeder1", "MenuGezinToevoegenOuder", "Moeder...", "Oudertoevoegen1Click"),
  Sep("MenuGezinToevoegenOuderScheiding1", "MenuGezinToevoegenOuder"),
  Itm("MenuGezinToevoegenPartner", "MenuGezinToevoegenOuder", "Partner...", "RelatieNieuwClick"),
  Sep("MenuGezinToevoegenOuderScheiding2", "MenuGezinToevoegenOuder"),
  Itm("MenuGezinToevoegenKind", "MenuGezinToevoegenOuder", "Kind...", "KindNieuwClick", "", 2),
  Itm("Zoon1", "MenuGezinToevoegenOuder", "Zoon...", "KindNieuwClick", "", 1),
  Itm("Dochter2", "MenuGezinToevoegenOuder", "Dochter...", "KindNieuwClick"),
  Mnu("MenuGezinVerwijderen", "Gezin1", "Gezin ontkoppelen"),
  Itm("MenuGezinVerwijderenOuder", "MenuGezinVerwijderen", "Ouder", "Ouderverwijderen1Click"),
  Itm("MenuGezinVerwijderenPartner", "MenuGezinVerwijderen", "Partner", "RelatieVerwijderenClick"),
  Itm("MenuGezinVerwijderenKind", "MenuGezinVerwijderen", "Kind", "KindVerwijderenClick"),
  Sep("MenuPersoonScheiding3", "MenuPersoon"),
  Mnu("Feit1", "MenuPersoon", "Feit"),
  Bnd("MenuPersoonFeitToevoegen", "Feit1", "Feit toevoegen...", "ActPersoonFeitNieuw", "Feittoevoegen1Click"),
  Bnd("MenuPersoonFeitWijzigen", "Feit1", "Feit wijzigen...", "ActPersoonFeitWijzig", "FeitWijzigenClick"),
  Bnd("MenuPersoonFeitVerwijderen", "Feit1", "Feit verwijderen...", "ActPersoonFeitVerwijder", "FeitVerwijderenClick"),
  Mnu("Bestand1", "MenuPersoon", "Bestand"),
  Bnd("MenuPersoonMateriaalToevoegen", "Bestand1", "Bestand koppelen...", "ActPersoonMateriaalToevoegen", "MitMatToevoegenClick"),
  Bnd("MenuPersoonMateriaalVerwijderen", "Bestand1", "Bestand ontkoppelen", "ActPersoonMateriaalVerwijderen", "MitMatVerwijderenClick"),
  Sep("Bestand1Scheiding1", "Bestand1"),
  Itm("ToonVorigGekoppeldBestand", "Bestand1", "Vorig gekoppeld bestand", "ButFotoPrevClick", "Left"),
  Itm("ToonVolgendGekoppeldBestand", "Bestand1", "Volgend gekoppeld bestand", "ButFotoNextClick", "Right"),
  Mnu("Groep1", "MenuPersoon", "Groep"),
  Itm("MitSelectieAanNieuweGroep", "Groep1", "Toevoegen aan nieuwe groep...", "MitSelectieAanNieuweGroepClick"),
  Mnu("MitSelectieAanBestaandeGroep", "Groep1", "Toevoegen aan bestaande groep"),
  Verborgen(Mnu("MitVerwijderenUitGroep", "Groep1", "Verwijderen uit groep")),
  Sep("MenuPersoonScheiding4", "MenuPersoon"),
  Mnu("Referentiepersoon2", "MenuPersoon", "Referentiepersoon"),
  Bnd("MenuPersoonMaakReferentiepersoon", "Referentiepersoon2", "Maak referentiepersoon", "ActPersoonReferentieSet", "MenuPersoonMaakReferentiepersoonClick", "Ctrl+R"),
  Bnd("MenuStamboomReferentieOpheffen", "Referentiepersoon2", "Referentie opheffen", "ActReferentieOpheffen", "MenuStamboomReferentieOpheffenClick", "Ctrl+Alt+R"),
  Mnu("Bladwijzer1", "MenuPersoon", "Bladwijzer"),
  Itm("MenuPersoonMaakTab", "Bladwijzer1", "Bladwijzer toevoegen", "MenuPersoonMaakTabClick", "Ctrl+T"),
  Itm("MenuPersoonVerwijderTab", "Bladwijzer1", "Bladwijzer verwijderen", "MenuPersoonVerwijderTabClick", "Ctrl+Alt+T"),
  Sep("MenuPersoonScheiding5", "MenuPersoon"),
  Itm("MenuPersoonControleer", "MenuPersoon", "Controleer gegevens", "MenuPersoonControleerClick", "Ctrl+Alt+C"),
  Sep("MenuPersoonScheiding6", "MenuPersoon"),
  Itm("MenuPersoonOnlineZoekresultaat", "MenuPersoon", "Online zoekresultaat", "MenuPersoonOnlineZoekresultaatClick", "Ctrl+Shift+F"),
  Bnd("MenuVensterSamenvatting", "MenuPersoon", "Samenvatting...", "ActVensterSamenvatting", "MenuVensterSamenvattingClick", "Ctrl+K"),

  Mnu("MenuVenster", "Hoofdmenu", "Stamboom"),
  Mnu("MenuVensterGanaar", "MenuVenster", "Ga naar"),
  Bnd("MenuVensterGanaarVorige", "MenuVensterGanaar", "Vorige persoon in venster", "ActGotoVorige", "ButPrevOudClick", "Ctrl+Left"),
  Bnd("MenuVensterGanaarReferentie", "MenuVensterGanaar", "Referentiepersoon", "ActGotoReferentie", "ButHomeOldClick", "Ctrl+Home"),
  Bnd("MenuVensterGanaarVolgende", "MenuVensterGanaar", "Volgende persoon in venster", "ActGotoVolgende", "ButNextOudClick", "Ctrl+Right"),
  Sep("MenuVensterGanaarScheiding1", "MenuVensterGanaar"),
  Bnd("Vorigeinstamboom1", "MenuVensterGanaar", "Vorige persoon in personenlijst", "ActGotoVorigePersoon", "ActGotoVorigePersoonExecute", "Ctrl+Up"),
  Bnd("Volgendeinstamboom1", "MenuVensterGanaar", "Volgende persoon in personenlijst", "ActGotoVolgendePersoon", "ActGotoVolgendePersoonExecute", "Ctrl+Down"),
  Sep("MenuVensterGanaarScheiding2", "MenuVensterGanaar"),
  Itm("MenuVensterGanaarVader", "MenuVensterGanaar", "Vader", "ButGotoVaderClick", "F2"),
  Itm("MenuVensterGanaarMoeder", "MenuVensterGanaar", "Moeder", "ButGotoMoederClick", "F3"),
  Sep("MenuVensterGanaarScheiding3", "MenuVensterGanaar"),
  Mnu("PupGotoGezin2", "MenuVensterGanaar", "Gezin"),
  Mnu("PupGotoPartner2", "MenuVensterGanaar", "Partner"),
  Mnu("PupGotoKind2", "MenuVensterGanaar", "Kind"),
  Sep("MenuVensterScheiding1", "MenuVenster"),
  Mnu("Onderhoud1", "MenuVenster", "Onderhoud"),
  Itm("Huidigeveld1", "Onderhoud1", "Huidige veld...", "Onderhoud1Click", "Ctrl+Shift+O"),
  Sep("Onderhoud1Scheiding1", "Onderhoud1"),
  Itm("Code1", "Onderhoud1", "Code...", "Voorenroepnaam1Click"),
  Itm("Voorenroepnaam1", "Onderhoud1", "Voor- en roepnaam...", "Voorenroepnaam1Click", "", 1),
  Itm("Tussenvoegsel1", "Onderhoud1", "Tussenvoegsel...", "Voorenroepnaam1Click", "", 2),
  Itm("Achternaam1", "Onderhoud1", "Achternaam...", "Voorenroepnaam1Click", "", 3),
  Sep("Onderhoud1Scheiding2", "Onderhoud1"),
  Itm("Vermeld1", "Onderhoud1", "Vermeld...", "Voorenroepnaam1Click", "", 23),
  Sep("Onderhoud1Scheiding3", "Onderhoud1"),
  Itm("Straat1", "Onderhoud1", "Straat...", "Voorenroepnaam1Click", "", 4),
  Itm("Plaats1", "Onderhoud1", "Plaats...", "Voorenroepnaam1Click", "", 5),
  Itm("Land1", "Onderhoud1", "Land...", "Voorenroepnaam1Click", "", 6),
  Sep("Onderhoud1Scheiding4", "Onderhoud1"),
  Itm("Heerlijkheid1", "Onderhoud1", "Heerlijkheid...", "Voorenroepnaam1Click", "", 7),
  Itm("Onderscheiding1", "Onderhoud1", "Onderscheiding...", "Voorenroepnaam1Click", "", 8),
  Itm("Predikaat1", "Onderhoud1", "Predikaat...", "Voorenroepnaam1Click", "", 9),
  Itm("Title1", "Onderhoud1", "Titel...", "Voorenroepnaam1Click", "", 10),
  Sep("Onderhoud1Scheiding5", "Onderhoud1"),
  Itm("Opleiding1", "Onderhoud1", "Opleiding...", "Voorenroepnaam1Click", "", 11),
  Itm("Beroep1", "Onderhoud1", "Beroep...", "Voorenroepnaam1Click", "", 12),
  Itm("mitFunctie", "Onderhoud1", "Functie...", "Voorenroepnaam1Click", "", 13),
  Itm("Religie1", "Onderhoud1", "Religie...", "Voorenroepnaam1Click", "", 14),
  Sep("Onderhoud1Scheiding6", "Onderhoud1"),
  Itm("Oorzaakoverlijden1", "Onderhoud1", "Oorzaak overlijden...", "Voorenroepnaam1Click", "", 15),
  Itm("Redenscheiding1", "Onderhoud1", "Reden scheiding...", "Voorenroepnaam1Click", "", 16),
  Sep("Onderhoud1Scheiding7", "Onderhoud1"),
  Itm("Uitzoeken4", "Onderhoud1", "Uitzoeken...", "Voorenroepnaam1Click", "", 17),
  Verborgen(Sep("Onderhoud1Scheiding8", "Onderhoud1")),
  Itm("Bronnen1", "Onderhoud1", "Bronnen...", "Voorenroepnaam1Click", "", 18),
  Itm("Notities1", "Onderhoud1", "Notities...", "Voorenroepnaam1Click", "", 19),
  Itm("Categorie1", "Onderhoud1", "Categorie... ", "Voorenroepnaam1Click", "", 20),
  Sep("Onderhoud1Scheiding9", "Onderhoud1"),
  Itm("Diversen1", "Onderhoud1", "Materiaal...", "Voorenroepnaam1Click", "", 21),
  Itm("Groepen1", "Onderhoud1", "Groepen...", "Voorenroepnaam1Click", "", 22),
  Sep("MenuVensterScheiding2", "MenuVenster"),
  Bnd("MenuStamboomZoek", "MenuVenster", "Zoeken...", "ActStamboomZoeken", "ActStamboomZoekenExecute", "Ctrl+F"),
  Itm("MenuStamboomControleer", "MenuVenster", "Controleer gegevens", "MenuStamboomControleerClick", "Ctrl+Shift+C", 1),
  Bnd("MenuStamboomIntegriteit", "MenuVenster", "Bestandsherstel", "ActBestandscontrole", "MenuStamboomIntegriteitClick", "Ctrl+Shift+B", 1),
  Sep("MenuVensterScheiding3", "MenuVenster"),
  Itm("MenuSTamboomTussenvoegselsConverteren", "MenuVenster", "Tussenvoegsels converteren", "MenuSTamboomTussenvoegselsConverterenClick"),
  Sep("MenuVensterScheiding4", "MenuVenster"),
  Itm("Alletabsverwijderen1", "MenuVenster", "Alle bladwijzers verwijderen", "Alletabsverwijderen1Click", "", -2),
  Sep("MenuVensterScheiding5", "MenuVenster"),
  Itm("Eigenschappen1", "MenuVenster", "Eigenschappen...", "Eigenschappen1Click", "Ctrl+E"),

  Mnu("MenuExtra", "Hoofdmenu", "Extra", "MenuExtraClick"),
  Mnu("MenuTaal", "MenuExtra", "Taal"),
  Verborgen(Sep("MenuScheidingTaal", "MenuExtra")),
  Verborgen(Itm("Openbestaandoverzicht1", "MenuExtra", "Open bestaand overzicht...", "Openbestaandoverzicht1Click")),
  Sep("MenuExtraScheiding1", "MenuExtra"),
  Itm("MitPrivacyFilter", "MenuExtra", "Algemeen privacy filter uitzetten", "MitPrivacyFilterClick", "Alt+Shift+P"),
  Itm("MitPrivacyFilterMH", "MenuExtra", "Online privacyfilter uitzetten", "MitPrivacyFilterMHClick"),
  Sep("MenuExtraScheiding2", "MenuExtra"),
  Itm("mitAutoComplete", "MenuExtra", "Automatisch aanvullen uitzetten", "mitAutoCompleteClick", "Alt+Shift+A"),
  Sep("MenuExtraScheiding3", "MenuExtra"),
  Bnd("MenuBestandInstellingen", "MenuExtra", "Instellingen...", "ActBestandInstellingen", "MitVoorkeurenClick", "Ctrl+I"),

  Mnu("Venster", "Hoofdmenu", "Venster"),

  Mnu("MenuHelp", "Hoofdmenu", "Help"),
  Bnd("MenuHelpDocumentatie", "MenuHelp", "Documentatie...", "ActHelp", "MenuHelpDocumentatieClick", "F1"),
  Itm("MenuHelpOnlineSupport", "MenuHelp", "Online Support...", "MenuHelpOnlineSupportClick"),
  Sep("MenuHelpScheiding1", "MenuHelp"),
  Itm("MitPluginBeheer", "MenuHelp", "Versiebeheer Helmrod...", "MitPluginBeheerClick"),
  Itm("MitPluginNieuw", "MenuHelp", "Versiebeheer invoegtoepassingen...", "MitPluginNieuwClick"),
  Sep("MenuHelpScheiding2", "MenuHelp"),
  Bnd("MenuHelpInformatie", "MenuHelp", "Informatie...", "ActInformatie", "MenuHelpInformatieClick"),

  Mnu("menuHelmrod", "Hoofdmenu", "[HELMROD]"),
  Itm("mitLog", "menuHelmrod", "Log stamboom", "mitLogClick"),
  Sep("menuHelmrodScheiding1", "menuHelmrod"),
  Itm("MitGeheugenMonitor", "menuHelmrod", "Geheugenmonitor", "MitGeheugenMonitorClick"),
  Sep("menuHelmrodScheiding2", "menuHelmrod"),
  Itm("MitDropMatches", "menuHelmrod", "Drop matches", "MitDropMatchesClick"),
  Vink(Itm("MitPauzeerMatches", "menuHelmrod", "Pauzeer matches", "MitPauzeerMatchesClick", "", 1)),
  Sep("menuHelmrodScheiding3", "menuHelmrod"),
  Verborgen(Itm("Dump1", "menuHelmrod", "Maak CSV-bestanden", "Dump1Click")),
  Itm("MitTest", "menuHelmrod", "Test", "MitTestClick"),

  // ---- popup menus
  Pop("PupPartner", "PupPartnerPopup"),
  Itm("RelatieNieuw", "PupPartner", "Partner koppelen", "RelatieNieuwClick"),
  Itm("RelatieVerwijderen", "PupPartner", "Partner ontkoppelen", "RelatieVerwijderenClick"),
  Sep("PupPartnerScheiding1", "PupPartner"),
  Vink(Itm("_RELALESS", "PupPartner", "Ongehuwd", "MenuClick")),
  Sep("PupPartnerScheiding2", "PupPartner"),
  Vink(Itm("_MARR", "PupPartner", "Huwelijk", "_MARR2Click")),
  Vink(Itm("_REGI", "PupPartner", "Geregistreerd partnerschap", "_MARR2Click", "", 1)),
  Vink(Itm("_TOGE", "PupPartner", "Samenleven", "_MARR2Click", "", 2)),
  Vink(Itm("_OTHE", "PupPartner", "Relatie", "_MARR2Click", "", 3)),
  Vink(Itm("_UNRE", "PupPartner", "Onbekende relatievorm", "_MARR2Click", "", 5)),
  Vink(Itm("_NORE", "PupPartner", "Geen relatie", "_MARR2Click", "", 4)),
  Sep("PupPartnerScheiding3", "PupPartner"),
  Vink(Itm("Primairebron1", "PupPartner", "Zeker", "Primairebron1Click")),
  Vink(Itm("Secundairebron1", "PupPartner", "Waarschijnlijk", "Primairebron1Click", "", 1)),
  Vink(Itm("Twijfelachtig1", "PupPartner", "Twijfelachtig", "Primairebron1Click", "", 2)),
  Vink(Itm("Onbetrouwbaar1", "PupPartner", "Onbetrouwbaar", "Primairebron1Click", "", 3)),
  Sep("PupPartnerScheiding4", "PupPartner"),
  Mnu("MitPartnerSortering", "PupPartner", "Sortering"),
  Aangevinkt(Itm("MitPartnerAutomatisch", "MitPartnerSortering", "Automatisch", "MitPartnerAutomatischClick")),
  Vink(Itm("MitPartnerHandmatig", "MitPartnerSortering", "Handmatig", "MitPartnerHandmatigClick")),
  Sep("MitPartnerSorteringScheiding1", "MitPartnerSortering"),
  Itm("MitPartnerBovenaan", "MitPartnerSortering", "Bovenaan", "MitPartnerBovenaanClick"),
  Itm("MitPartnerNaarboven", "MitPartnerSortering", "Naar boven", "MitPartnerNaarbovenClick"),
  Itm("MitPartnerNaaronderen", "MitPartnerSortering", "Naar onderen", "MitPartnerNaaronderenClick"),
  Itm("MitPartnerOnderaan", "MitPartnerSortering", "Onderaan", "MitPartnerOnderaanClick"),

  Pop("PupKind", "PupKindPopup"),
  Itm("KindNieuw", "PupKind", "Kind koppelen...", "KindNieuwClick", "", 2),
  Itm("Zoontoevoegen1", "PupKind", "Zoon koppelen...", "KindNieuwClick", "", 1),
  Itm("Dochter1", "PupKind", "Dochter koppelen...", "KindNieuwClick"),
  Sep("PupKindScheiding1", "PupKind"),
  Itm("KindVerwijderen", "PupKind", "Kind ontkoppelen", "KindVerwijderenClick"),
  Sep("PupKindScheiding2", "PupKind"),
  Vink(Itm("_CHILLESS", "PupKind", "Kinderloos", "MenuClick")),
  Sep("PupKindScheiding3", "PupKind"),
  Vink(Itm("Primairebron2", "PupKind", "Zeker", "Primairebron2Click")),
  Vink(Itm("Secundairebron2", "PupKind", "Waarschijnlijk", "Primairebron2Click", "", 1)),
  Vink(Itm("Twijfelachtig2", "PupKind", "Twijfelachtig", "Primairebron2Click", "", 2)),
  Vink(Itm("Onbetrouwbaar2", "PupKind", "Onbetrouwbaar", "Primairebron2Click", "", 3)),
  Verborgen(Sep("PupKindScheiding4", "PupKind")),
  Verborgen(Vink(Itm("KindNatuurlijk", "PupKind", "Eigen", "Primairebron2Click", "", 4))),
  Verborgen(Vink(Itm("KindAdoptie", "PupKind", "Adoptie", "Primairebron2Click", "", 5))),
  Verborgen(Vink(Itm("KindPleeg", "PupKind", "Pleeg", "Primairebron2Click", "", 6))),
  Sep("PupKindScheiding5", "PupKind"),
  Mnu("MitKindSortering", "PupKind", "Sortering"),
  Aangevinkt(Itm("MitKindAutomatisch", "MitKindSortering", "Automatisch", "MitKindAutomatischClick")),
  Vink(Itm("MitKindHandmatig", "MitKindSortering", "Handmatig", "MitKindHandmatigClick")),
  Uit(Sep("MitKindSorteringScheiding1", "MitKindSortering")),
  Uit(Itm("MitKindBovenaan", "MitKindSortering", "Bovenaan", "MitKindBovenaanClick")),
  Uit(Itm("MitKindNaarboven", "MitKindSortering", "Naar boven", "MitKindNaarbovenClick")),
  Uit(Itm("MitKindNaaronderen", "MitKindSortering", "Naar onderen", "MitKindNaaronderenClick")),
  Uit(Itm("MitKindOnderaan", "MitKindSortering", "Onderaan", "MitKindOnderaanClick")),

  Pop("PupFoto"),
  Itm("MitMatToevoegen", "PupFoto", "Bestand koppelen...", "MitMatToevoegenClick"),
  Itm("MitMatVerwijderen", "PupFoto", "Bestand ontkoppelen...", "MitMatVerwijderenClick"),
  Sep("PupFotoScheiding1", "PupFoto"),
  Itm("MitMatVooraan", "PupFoto", "Vooraan", "MitMatVooraanClick"),
  Itm("MitMatNaarvoren", "PupFoto", "Naar voren", "MitMatNaarvorenClick"),
  Itm("MitMatNaarachteren", "PupFoto", "Naar achteren", "MitMatNaarachterenClick"),
  Itm("MitMatAchteraan", "PupFoto", "Achteraan", "MitMatAchteraanClick"),

  Pop("PupBestandenlijst", "PupBestandenlijstPopup"),

  Pop("PupFeit", "PupFeitPopup"),
  Itm("Feittoevoegen1", "PupFeit", "Feit toevoegen", "Feittoevoegen1Click"),
  Itm("FeitWijzigen", "PupFeit", "Feit wijzigen", "FeitWijzigenClick"),
  Itm("FeitVerwijderen", "PupFeit", "Feit verwijderen", "FeitVerwijderenClick"),

  Pop("PupHuwGetuigen", "PupHuwGetuigenPopup"),
  Itm("GetuigeHNieuw", "PupHuwGetuigen", "Getuige koppelen", "GetuigeHNieuwClick"),
  Itm("GetuigeHVerwijderen", "PupHuwGetuigen", "Getuige ontkoppelen", "GetuigeHVerwijderenClick"),
  Sep("PupHuwGetuigenScheiding1", "PupHuwGetuigen"),
  Vink(Itm("Primairebron5", "PupHuwGetuigen", "Zeker", "Primairebron5Click")),
  Vink(Itm("Secundairebron5", "PupHuwGetuigen", "Waarschijnlijk", "Primairebron5Click", "", 1)),
  Vink(Itm("Twijfelachtig5", "PupHuwGetuigen", "Twijfelachtig", "Primairebron5Click", "", 2)),
  Vink(Itm("Onbetrouwbaar5", "PupHuwGetuigen", "Onbetrouwbaar", "Primairebron5Click", "", 3)),
  Sep("PupHuwGetuigenScheiding2", "PupHuwGetuigen"),
  Vink(Itm("GetuigeHBurgerlijk", "PupHuwGetuigen", "Burgerlijk", "Primairebron5Click", "", 4)),
  Vink(Itm("GetuigeHKerkelijk", "PupHuwGetuigen", "Kerkelijk", "Primairebron5Click", "", 5)),
  Vink(Itm("GetuigeHOndertrouw", "PupHuwGetuigen", "Ondertrouw", "Primairebron5Click", "", 6)),
  Verborgen(Sep("PupHuwGetuigenScheiding3", "PupHuwGetuigen")),
  Verborgen(Itm("GetuigeHVerplaats", "PupHuwGetuigen", "Verplaats")),

  Pop("PupPartnerVolgorde", "PupPartnerVolgordePopup"),
  Itm("MitPartnerBovenaan1", "PupPartnerVolgorde", "Bovenaan", "MitPartnerBovenaanClick"),
  Itm("MitPartnerNaarboven1", "PupPartnerVolgorde", "Naar boven", "MitPartnerNaarbovenClick"),
  Itm("MitPartnerNaaronderen1", "PupPartnerVolgorde", "Naar onderen", "MitPartnerNaaronderenClick"),
  Itm("MitPartnerOnderaan1", "PupPartnerVolgorde", "Onderaan", "MitPartnerOnderaanClick"),
  Sep("PupPartnerVolgordeScheiding1", "PupPartnerVolgorde"),
  Vink(Itm("MitPartnerAutomatisch2", "PupPartnerVolgorde", "Automatisch", "MitPartnerAutomatischClick")),

  Pop("PupGebGetuigen", "PupGebGetuigenPopup"),
  Itm("GetuigeGNieuw", "PupGebGetuigen", "Getuige koppelen", "GetuigeGNieuwClick"),
  Itm("GetuigeGVerwijderen", "PupGebGetuigen", "Getuige ontkoppelen", "GetuigeGVerwijderenClick"),
  Sep("PupGebGetuigenScheiding1", "PupGebGetuigen"),
  Vink(Itm("Primairebron7", "PupGebGetuigen", "Zeker", "Primairebron7Click")),
  Vink(Itm("Secundairebron7", "PupGebGetuigen", "Waarschijnlijk", "Primairebron7Click", "", 1)),
  Vink(Itm("Twijfelachtig7", "PupGebGetuigen", "Twijfelachtig", "Primairebron7Click", "", 2)),
  Vink(Itm("Onbetrouwbaar7", "PupGebGetuigen", "Onbetrouwbaar", "Primairebron7Click", "", 3)),
  Sep("PupGebGetuigenScheiding2", "PupGebGetuigen"),
  Vink(Itm("GetuigeGAangifte", "PupGebGetuigen", "Aangifte", "Primairebron7Click", "", 4)),
  Vink(Itm("GetuigeGDoop", "PupGebGetuigen", "Doop", "Primairebron7Click", "", 5)),

  Pop("PupOvlGetuigen", "PupOvlGetuigenPopup"),
  Itm("MenuItem4", "PupOvlGetuigen", "Getuige koppelen", "GetuigeOvlNieuwClick", "", 1),
  Itm("OvlGVerwijderen", "PupOvlGetuigen", "Getuige ontkoppelen", "GetuigeOvlVerwijderenClick"),
  Sep("PupOvlGetuigenScheiding1", "PupOvlGetuigen"),
  Vink(Itm("Primairebron8", "PupOvlGetuigen", "Zeker", "Primairebron8Click")),
  Vink(Itm("Secundairebron8", "PupOvlGetuigen", "Waarschijnlijk", "Primairebron8Click", "", 1)),
  Vink(Itm("Twijfelachtig8", "PupOvlGetuigen", "Twijfelachtig", "Primairebron8Click", "", 2)),
  Vink(Itm("Onbetrouwbaar8", "PupOvlGetuigen", "Onbetrouwbaar", "Primairebron8Click", "", 3)),
  Sep("PupOvlGetuigenScheiding2", "PupOvlGetuigen"),
  Vink(Itm("OvlGAangifte", "PupOvlGetuigen", "Aangifte", "Primairebron8Click", "", 4)),
  Vink(Itm("OvlGBegrafenis", "PupOvlGetuigen", "Begrafenis", "Primairebron8Click", "", 5)),

  Pop("PupGotoVader"),
  Pop("PupGotoMoeder"),
  Pop("PupGotoGezin"),
  Pop("PupGotoPartner"),
  Pop("PupGotoKind"),

  Pop("PupTB", "PupTBPopup"),
  Vink(Itm("MitTBBestand", "PupTB", "Bestand", "MitTBBestandClick")),
  Vink(Itm("MitTBOverig", "PupTB", "Overig", "MitTBBestandClick", "", 2)),
  Vink(Itm("MitTBPersoon", "PupTB", "Persoon", "MitTBBestandClick", "", 3)),
  Vink(Itm("MitTBGanaar", "PupTB", "Ga naar", "MitTBBestandClick", "", 4)),
  Vink(Itm("MitTBVenster", "PupTB", "Vensters", "MitTBBestandClick", "", 5)),
  Vink(Itm("MitTBOverzicht", "PupTB", "Rapport", "MitTBBestandClick", "", 6)),
  Vink(Itm("MitTBRelaties", "PupTB", "Relaties", "MitTBBestandClick", "", 7)),
  Vink(Itm("MitTBZoek", "PupTB", "Zoek", "MitTBBestandClick", "", 9)),
  Vink(Itm("MitTBHelp", "PupTB", "Help", "MitTBBestandClick", "", 8)),

  Pop("PupEigenRapport"),
  Mnu("MitStandaardTekstRapporten", "PupEigenRapport", "Standaard tekstrapporten"),
  Mnu("MitBonusRapporten", "PupEigenRapport", "Bonus rapporten", "", 2),
  Mnu("MitEigenRapporten", "PupEigenRapport", "Eigen rapporten", "", 1),

  Pop("PupKindVolgorde", "PupPartnerPopup"),
  Itm("MitKindBovenaan1", "PupKindVolgorde", "Bovenaan", "MitKindBovenaanClick"),
  Itm("MitKindNaarboven1", "PupKindVolgorde", "Naar boven", "MitKindNaarbovenClick"),
  Itm("MitKindNaaronderen1", "PupKindVolgorde", "Naar onderen", "MitKindNaaronderenClick"),
  Itm("MitKindOnderaan1", "PupKindVolgorde", "Onderaan", "MitKindOnderaanClick"),
  Sep("PupKindVolgordeScheiding1", "PupKindVolgorde"),
  Vink(Itm("MitKindAutomatisch1", "PupKindVolgorde", "Automatisch", "MitKindAutomatischClick")),

  Pop("popEdit"),
  Bnd("Ongedaanmaken1", "popEdit", "Ongedaan maken", "ActEditUndo", "MenuBewerkenOngedaanMakenClick", "Ctrl+Z"),
  Sep("popEditScheiding1", "popEdit"),
  Bnd("Knippen1", "popEdit", "Knippen", "ActEditCut", "MenuBewerkenKnipClick", "Ctrl+X"),
  Bnd("Kopiren1", "popEdit", "Kopi\xEBren", "ActEditCopy", "MenuBewerkenKopieClick", "Ctrl+C"),
  Bnd("Plakken1", "popEdit", "Plakken", "ActEditPaste", "MenuBewerkenPlakClick", "Ctrl+V"),
  Bnd("Knippen2", "popEdit", "Verwijderen", "ActEditDelete", "MenuBewerkenVerwijderClick"),
  Sep("popEditScheiding2", "popEdit"),
  Bnd("Allesselecteren1", "popEdit", "Alles selecteren", "ActEditSelectAll", "MenuBewerkenAllesSelecterenClick", "Ctrl+A"),

  Pop("pupHuwelijk"),
  Vink(Itm("_MARR2", "pupHuwelijk", "Huwelijk", "_MARR2Click")),
  Vink(Itm("_REGI2", "pupHuwelijk", "Geregistreerd partnerschap", "_MARR2Click", "", 1)),
  Vink(Itm("_TOGE2", "pupHuwelijk", "Samenleven", "_MARR2Click", "", 2)),
  Vink(Itm("_OTHE2", "pupHuwelijk", "Relatie", "_MARR2Click", "", 3)),
  Vink(Itm("_UNRE2", "pupHuwelijk", "Onbekende relatievorm", "_MARR2Click", "", 5)),
  Sep("pupHuwelijkScheiding1", "pupHuwelijk"),
  Vink(Itm("_NORE2", "pupHuwelijk", "Geen relatie", "_MARR2Click", "", 4)),

  Pop("pupBegrafenis"),
  Vink(Itm("_BURI", "pupBegrafenis", "Begrafenis", "MenuClick")),
  Vink(Itm("_CREM", "pupBegrafenis", "Crematie", "MenuClick")),
  Vink(Itm("_SCIE", "pupBegrafenis", "Wetenschap", "MenuClick")),
  Vink(Itm("_LOST", "pupBegrafenis", "Vermist", "MenuClick")),
  Sep("N16", "pupBegrafenis"),
  Vink(Itm("_UNBU", "pupBegrafenis", "Onbekend", "MenuClick")),

  Pop("pupTabPerson", "pupTabPersonPopup"),
  Itm("MitTabPersoon1", "pupTabPerson", "Sluit tab", "MitTabPersoon1Click"),
  Verborgen(Sep("pupTabPersonScheiding1", "pupTabPerson")),
  Verborgen(Aangevinkt(Itm("MitTabPersoon3", "pupTabPerson", "Enkele rij"))),
  Verborgen(Itm("MitTabPersoon4", "pupTabPerson", "MitTabPersoon")),
  Verborgen(Itm("MitTabPersoon5", "pupTabPerson", "MitTabPersoon")),
  Verborgen(Itm("MitTabPersoon6", "pupTabPerson", "MitTabPersoon")),
  Verborgen(Itm("MitTabPersoon7", "pupTabPerson", "MitTabPersoon")),
  Verborgen(Itm("MitTabPersoon8", "pupTabPerson", "MitTabPersoon")),
  Verborgen(Itm("MitTabPersoon9", "pupTabPerson", "MitTabPersoon")),

  Pop("pupReferentie", "pupReferentiePopup"),
  Itm("mitReferentie", "pupReferentie", "mitReferentie", "mitReferentieClick"),

  Pop("pupOuder", "pupOuderPopup"),
  Itm("Oudertoevoegen1", "pupOuder", "Ouder koppelen...", "Oudertoevoegen1Click", "", 4),
  Itm("Vadertoevoegen1", "pupOuder", "Vader koppelen...", "Oudertoevoegen1Click", "", 1),
  Itm("Moedertoevoegen1", "pupOuder", "Moeder koppelen...", "Oudertoevoegen1Click"),
  Sep("pupOuderScheiding1", "pupOuder"),
  Itm("Ouderverwijderen1", "pupOuder", "Ouder ontkoppelen", "Ouderverwijderen1Click"),
  Sep("pupOuderScheiding2", "pupOuder"),
  Vink(Itm("Zeker1", "pupOuder", "Zeker", "Zeker1Click")),
  Vink(Itm("Waarschijnlijk1", "pupOuder", "Waarschijnlijk", "Zeker1Click", "", 1)),
  Vink(Itm("Twijfelachting1", "pupOuder", "Twijfelachtig", "Zeker1Click", "", 2)),
  Vink(Itm("Onbetrouwbaar3", "pupOuder", "Onbetrouwbaar", "Zeker1Click", "", 3)),

  Pop("PopFilter"),
  Itm("MitFilterGeen", "PopFilter", "Geen filter"),
  Uit(Itm("MitFilterNieuw", "PopFilter", "Nieuw filter")),
  Sep("PopFilterScheiding1", "PopFilter"),
  Mnu("Standaardfilter1", "PopFilter", "Standaard filter"),
  Itm("MitFilterVoorgeslacht", "Standaardfilter1", "Voorgeslacht", "", "", 1),
  Itm("MitFilterVoorEnNageslacht", "Standaardfilter1", "Voor- en nageslacht ", "", "", 2),
  Itm("MitFilterNageslacht", "Standaardfilter1", "Nageslacht", "", "", 3),
  Sep("Standaardfilter1Scheiding1", "Standaardfilter1"),
  Itm("MitFilterVerwanten", "Standaardfilter1", "Verwanten", "", "", 4),

  Pop("PupGroep", "PupGroepPopup"),
  Itm("MitGroepVerversen", "PupGroep", "Groep vernieuwen", "MitGroepVerversenClick"),
  Sep("PupGroepScheiding1", "PupGroep"),
  Itm("MitToevoegenGroepNieuw", "PupGroep", "Persoon toevoegen aan nieuwe groep...", "MitSelectieAanNieuweGroepClick"),
  Mnu("MitToevoegenGroepBestaand", "PupGroep", "Persoon toevoegen aan bestaande groep"),

  Pop("PupVoorgeslacht"),
  Mnu("Kwartierstaat1", "PupVoorgeslacht", "Helmrod rapporten"),
  Itm("Afstammingsreeks1", "Kwartierstaat1", "Afstammingsreeks", "MenuRapportClick"),
  Itm("Kwartierstaat2", "Kwartierstaat1", "Kwartierstaat", "MenuRapportClick"),
  Itm("Matrilineairereeks1", "Kwartierstaat1", "Matrilineaire reeks", "MenuRapportClick"),
  Itm("Naamreeks1", "Kwartierstaat1", "Naamreeks", "MenuRapportClick"),
  Itm("Stamreeks1", "Kwartierstaat1", "Stamreeks", "MenuRapportClick"),
  Mnu("CBGrapporten1", "PupVoorgeslacht", "ZUV rapporten"),
  Itm("Afstammingsreeks2", "CBGrapporten1", "Afstammingsreeks (ZUV)", "MenuRapportClick"),
  Itm("Kwartierstaat3", "CBGrapporten1", "Kwartierstaat (ZUV)", "MenuRapportClick"),
  Itm("KwartierstaatinstamreeksenZUV2", "CBGrapporten1", "Kwartierstaat in stamreeksen (ZUV)", "MenuRapportClick"),
  Itm("Matrilineairereeks2", "CBGrapporten1", "Matrilineaire reeks (ZUV)", "MenuRapportClick"),
  Itm("Naamreeks2", "CBGrapporten1", "Naamreeks (ZUV)", "MenuRapportClick"),
  Itm("Stamreeks2", "CBGrapporten1", "Stamreeks (ZUV)", "MenuRapportClick"),

  Pop("PupNageslacht"),
  Mnu("Helmrodrapporten1", "PupNageslacht", "Helmrod rapporten"),
  Itm("Genealogie1", "Helmrodrapporten1", "Genealogie", "MenuRapportClick"),
  Itm("Naamgenealogie1", "Helmrodrapporten1", "Naamgenealogie", "MenuRapportClick"),
  Itm("Nageslachtvrouwelijkelijn1", "Helmrodrapporten1", "Nageslacht vrouwelijke lijn", "MenuRapportClick"),
  Itm("Parenteel1", "Helmrodrapporten1", "Parenteel", "MenuRapportClick"),
  Mnu("CBGrapporten2", "PupNageslacht", "ZUV rapporten"),
  Itm("GenealogieZUV1", "CBGrapporten2", "Genealogie (ZUV)", "MenuRapportClick"),
  Itm("NaamgenealogieZUV1", "CBGrapporten2", "Naamgenealogie (ZUV)", "MenuRapportClick"),
  Itm("Nageslachtvrouwelijkelijn2", "CBGrapporten2", "Nageslacht vrouwelijke lijn (ZUV)", "MenuRapportClick"),
  Itm("ParenteelZUV1", "CBGrapporten2", "Parenteel (ZUV)", "MenuRapportClick"),

  Pop("PupRapport", "PupRapportPopup"),
  Mnu("MenuOverzichtenTekst", "PupRapport", "Standaard tekstrapporten"),
  Mnu("MenuOverzichtenGrafisch", "PupRapport", "Standaard grafische rapporten", "", 1),
  Sep("PupRapportScheiding1", "PupRapport"),
  Mnu("MenuGebruiker", "PupRapport", "Overige rapporten", "", 2),

  Pop("PupVerwanten"),
  Itm("Optie11", "PupVerwanten", "Optie1"),
  Itm("Optie21", "PupVerwanten", "Optie2"),
  Itm("Optie31", "PupVerwanten", "Optie3"),

  Pop("PupPersoonskaart"),
  Mnu("Helmrodrapporten2", "PupPersoonskaart", "Helmrod rapporten"),
  Itm("Persoonskaart2", "Helmrodrapporten2", "Persoonskaart", "MenuRapportClick"),
  Mnu("ZUVRapporten3", "PupPersoonskaart", "ZUV Rapporten"),
  Itm("GezinsbladZUV1", "ZUVRapporten3", "Gezinsblad (ZUV)", "MenuRapportClick"),

  Pop("PupGrafischVoorgeslacht"),
  Itm("AfstammingsreeksGrafisch1", "PupGrafischVoorgeslacht", "Afstammingsreeks (Grafisch)", "MenuRapportClick", "", 1),
  Itm("KwartierstaatGrafisch1", "PupGrafischVoorgeslacht", "Kwartierstaat (Grafisch)", "MenuRapportClick", "", 1),
  Itm("MatrilineairereeksGrafisch1", "PupGrafischVoorgeslacht", "Matrilineaire reeks (Grafisch)", "MenuRapportClick", "", 1),
  Itm("NaamreeksGrafisch1", "PupGrafischVoorgeslacht", "Naamreeks (Grafisch)", "MenuRapportClick", "", 1),
  Itm("StamreeksGrafisch1", "PupGrafischVoorgeslacht", "Stamreeks (Grafisch)", "MenuRapportClick", "", 1),

  Pop("PupGrafischNageslacht"),
  Itm("GenealogieGrafisch1", "PupGrafischNageslacht", "Genealogie (Grafisch)", "MenuRapportClick", "", 1),
  Itm("NaamgenealogieGrafisch1", "PupGrafischNageslacht", "Naamgenealogie (Grafisch)", "MenuRapportClick", "", 1),
  Itm("NageslachtvrouwelijkelijnGrafisch1", "PupGrafischNageslacht", "Nageslacht vrouwelijke lijn (Grafisch)", "MenuRapportClick", "", 1),
  Itm("ParenteelGrafisch1", "PupGrafischNageslacht", "Parenteel (Grafisch)", "MenuRapportClick", "", 1),

  Pop("pupGeslacht"),
  Vink(Itm("_MALE", "pupGeslacht", "Man", "_MALEClick", "", 1)),
  Vink(Itm("_FEMA", "pupGeslacht", "Vrouw", "_MALEClick")),
  Vink(Itm("_SEXUN", "pupGeslacht", "M/V", "_MALEClick", "", 2)),

  // ---- actions of ActionList1
  Act("ActEditUndo", "Ongedaan maken", "Ongedaan maken", "MenuBewerkenOngedaanMakenClick", "Ctrl+Z"),
  Act("ActPersoonNieuw", "Nieuw...", "Voeg nieuwe persoon toe...", "MenuPersoonNieuwClick", "Ctrl+N"),
  Act("ActEditCut", "Knippen", "Knip tekst", "MenuBewerkenKnipClick", "Ctrl+X"),
  Act("ActEditPaste", "Plakken", "Plak tekst", "MenuBewerkenPlakClick", "Ctrl+V"),
  Act("ActEditCopy", "Kopi\xEBren", "Kopieer tekst", "MenuBewerkenKopieClick", "Ctrl+C"),
  Act("ActEditDelete", "Verwijderen", "Verwijder tekst", "MenuBewerkenVerwijderClick"),
  Act("ActBestandSjabloonExport", "Via sjabloon...", "", "", "Ctrl+Shift+H"),
  Act("ActEditSelectAll", "Alles selecteren", "Alles selecteren", "MenuBewerkenAllesSelecterenClick", "Ctrl+A"),
  Act("ActBestandNieuw", "Nieuw...", "Nieuwe stamboom...", "MenuBestandNieuwClick"),
  Act("ActBestandOpen", "Open...", "Open stamboom...", "MenuBestandOpenClick", "Ctrl+O"),
  Act("ActPersoonVerwijder", "Verwijder...", "Persoon verwijderen...", "MenuPersoonVerwijderClick"),
  Act("ActPersoonFeitNieuw", "ActPersoonfeitNieuw", "Nieuw feit...", "Feittoevoegen1Click"),
  Act("ActPersoonFeitWijzig", "Wijzigen feit...", "Wijzig feit...", "FeitWijzigenClick"),
  Act("ActPersoonFeitVerwijder", "Verwijderen feit...", "Verwijder feit...", "FeitVerwijderenClick"),
  Act("ActPersoonReferentieSet", "Maak referentiepersoon", "Maak referentiepersoon", "MenuPersoonMaakReferentiepersoonClick", "Ctrl+R"),
  Act("ActReferentieOpheffen", "Referentie opheffen", "Referentie opheffen", "MenuStamboomReferentieOpheffenClick", "Ctrl+Alt+R"),
  Act("ActBestandscontrole", "Bestandsherstel", "Bestandsherstel...", "MenuStamboomIntegriteitClick"),
  Act("ActOvzKSTekst", "Voorgeslacht", "Voorgeslacht (tekst)", "Kwartierstaat1Click", "Alt+F1"),
  Act("ActOvzKSGrafisch", "Voorgeslacht (grafisch)", "Voorgeslacht (grafisch)", "Kwartierstaat1Click", "", 1),
  Uit(Act("ActOvzGENGrafisch", "Nageslacht (grafisch)", "Nageslacht (grafisch)", "MenuOverzichtenTekstGenealogieClick", "", 1)),
  Act("ActOvzGENTekst", "Nageslacht", "Nageslacht (tekst)", "MenuOverzichtenTekstGenealogieClick", "Alt+F3"),
  Act("ActOvzPRS", "Persoonskaart", "Persoonskaart", "MenuOverzichtenTekstPersoonskaartClick", "Alt+F2"),
  Act("ActVensterSamenvatting", "Samenvatting...", "Samenvatting...", "MenuVensterSamenvattingClick", "Ctrl+K"),
  Act("ActVensterPersonenlijst", "Personenlijst...", "Personenlijst...", "MenuVensterPersonenlijstClick", "Ctrl+Shift+P"),
  Act("ActVensterKalender", "Kalender...", "Kalender...", "Kalender1Click", "Ctrl+Shift+K"),
  Act("ActGotoVorige", "Vorige persoon in venster", "Vorige persoon in venster", "ButPrevOudClick"),
  Act("ActGotoReferentie", "Referentie", "Ga naar referentiepersoon", "ButHomeOldClick", "Ctrl+Home"),
  Act("ActGotoVolgende", "Volgende persoon in venster", "Volgende persoon", "ButNextOudClick"),
  Act("ActGotoVader", "Vader", "Ga naar vader", "ButGotoVaderClick"),    // F2: MenuVensterGanaarVader
  Act("ActGotoMoeder", "Moeder", "Ga naar moeder", "ButGotoMoederClick"), // F3: MenuVensterGanaarMoeder
  Act("ActVensterStandaardInstelling", "Standaardinstelling", "Standaard schermindeling", "Label4DblClick", "F11"),
  Act("ActHelp", "Inhoud", "Help...", "MenuHelpDocumentatieClick", "F1"),
  Act("ActInformatie", "Informatie...", "", "MenuHelpInformatieClick"),
  Act("ActPersoonMateriaalToevoegen", "Toevoegen afbeelding, video of geluid...", "Bestand koppelen...", "MitMatToevoegenClick"),
  Act("ActPersoonMateriaalVerwijderen", "Verwijderen afbeelding, video of geluid", "Bestand ontkoppelen", "MitMatVerwijderenClick"),
  Act("ActBestandVeiligheidskopie", "Veiligheidskopie maken...", "Veiligheidskopie maken...", "Veiligheidskopiemaken1Click", "Ctrl+B"),
  Act("ActBestandGedcomImport", "Importeer GEDCOM...", "Importeer GEDCOM bestand", "Import1Click", "Ctrl+Shift+I"),
  Act("ActBestandGedcomExport", "GEDCOM...", "Exporteer GEDCOM bestand", "MitExportGedcomClick"),  // Ctrl+Shift+I: import
  Act("ActBestandInstellingen", "Instellingen...", "Instellingen...", "MitVoorkeurenClick", "Ctrl+I"),
  Act("ActBestandAfsluiten", "Afsluiten", "Programma afsluiten", "MenuBestandAfsluitenClick", "Ctrl+Q"),
  Act("ActVenserWizard", "Rapportage Wizard...", "Rapportage Wizard...", "SjabloonWizard1Click", "Ctrl+Shift+W"),
  Act("ActBestandZoekStambomen", "Zoek Helmrod bestanden...", "Zoek Helmrod bestanden", "ActBestandZoekStambomenExecute"),
  Act("ActBestandSave", "Opslaan", "Opslaan|4", "MitOpslaanClick", "Ctrl+S"),
  Act("ActVensterGroep", "Groepen...", "Groepen...", "ActVensterGroepExecute", "Ctrl+Shift+G"),
  Act("ActVensterRapporten", "Rapporten...", "Rapporten...", "Rapporten1Click", "Ctrl+Shift+R"),
  Act("ActVensterVenster", "Vensters...", "Vensters...", "Venster1Click"),  // Ctrl+Shift+V: Verwantschap
  Act("ActStamboomZoeken", "Zoeken...", "Zoeken...|3", "ActStamboomZoekenExecute", "Ctrl+F"),
  Act("ActVensterVerwantschap", "Verwantschap...", "Verwantschap...", "MitVerwantschapClick", "Ctrl+Shift+V"),
  Act("ActGotoVorigePersoon", "Vorige persoon in personenlijst", "Ga naar vorige persoon in personenlijst", "ActGotoVorigePersoonExecute", "Ctrl+Up"),
  Act("ActGotoVolgendePersoon", "Volgende persoon in personenlijst", "Ga naar volgende persoon in personenlijst", "ActGotoVolgendePersoonExecute", "Ctrl+Down"),
});
// clang-format on

}  // namespace

// Hands out a view of the table without copying it. The table is a constant with static storage,
// so the span and the texts in it remain valid while the program runs. A holder always stands
// before its own rows, which lets a single forward pass create the menus and hang each row under a
// holder it has already met. The actions come last, however, after the items that name them, so a
// pass that ties items to actions has to create the actions first or look them up by name.
std::span<const MenuRegel> MenuTabel() { return kTabel; }

// Finds a row of whatever kind by its exact name. Menus, items, separators, popups and actions
// share one set of names, so a new row needs a name that none of them uses: with a duplicate the
// first row in table order would be returned and the second could not be reached. The comparison
// distinguishes capitals, which matters for names such as "menuBestandSluiten" beside
// "MenuBestandOpen". The names in menu_staat.cpp must match these rows too, and a renamed row has
// to be changed there as well.
const MenuRegel* ZoekMenuRegel(std::string_view naam) {
  // Walks the table from the start, because the rows stand in menu order and are not sorted by
  // name. A binary search would miss rows here. The cost grows with the table on each call, which
  // InHoofdmenu pays once for every level it climbs.
  auto it = std::find_if(kTabel.begin(), kTabel.end(),
                         [naam](const MenuRegel& r) { return r.naam == naam; });
  // The end is tested first, as the end iterator must not be dereferenced. Otherwise &*it turns
  // the iterator into a plain pointer to the row in the table itself, so the caller has nothing to
  // free. Null is a normal answer: "Hoofdmenu" is used as a holder but has no row, and an empty
  // name matches nothing.
  return it == kTabel.end() ? nullptr : &*it;
}

// Tells whether a row hangs somewhere under the menu bar, at whatever depth. For
// "MenuVensterStandaardinstelling" the holder is "Hoofdscherm1", whose holder is "MenuBeeld",
// whose holder is "Hoofdmenu", so the third pass answers true. "Knippen1" has the holder
// "popEdit", whose own holder is empty, and the answer is false. Actions have no holder and give
// false as well. Only the row's holder is used at the start, so the row passed in need not come
// from the table.
bool InHoofdmenu(const MenuRegel& regel) {
  // A pointer rather than the reference, because it moves up to another row on each pass.
  const MenuRegel* r = &regel;
  // The holders form a tree; the bound guards against a loop all the same.
  for (size_t stap = 0; stap <= kTabel.size(); ++stap) {
    // Has to be tested before the lookup below. "Hoofdmenu" is a name without a row, so looking it
    // up first would give null and turn each menu bar item into a false answer.
    if (r->ouder == "Hoofdmenu") return true;
    r = ZoekMenuRegel(r->ouder);
    // Reached at the top of a popup or from an action, whose holder is empty, and likewise when a
    // holder's name is misspelled. Such a typing error is therefore not reported: the row merely
    // stops counting as part of the menu bar, and an action with the same shortcut would keep its
    // key.
    if (r == nullptr) return false;
  }
  // A climb that never meets the same row twice cannot take more passes than the loop allows, so
  // this point would mean that holders refer to each other in a circle. Such rows hang under no
  // menu bar and get false.
  return false;
}

// Decides whether this row is the one that should hold its shortcut, so that a key written both at
// an action and at its menu bar item is not handed out twice. The item wins and the action gives
// way. "MitOpslaan" and "ActBestandSave" both have Ctrl+S: the item gives true, and the action
// gives false because that item names it, has the same key and hangs under "MenuBestand". The rule
// only settles an action against its own items; the same key at two unrelated commands has to be
// avoided in the table.
bool HoudtSneltoets(const MenuRegel& regel) {
  // Covers the many rows without a key, and must come first: otherwise an item without a shortcut
  // would be reported as holding one by the next line.
  if (regel.sneltoets.empty()) return false;
  // An item keeps its key wherever it hangs, in the menu bar or in a popup. Both
  // "MenuBewerkenKnip" and "Knippen1" therefore give true for Ctrl+X, and a caller that needs one
  // holder for each key has to tell them apart itself, for which InHoofdmenu can serve.
  if (regel.soort == MenuSoort::Item) return true;
  // From here on only actions are left. Menus, popups and separators are built without a key and
  // have already returned above; this line keeps them out even if one were given a shortcut later.
  if (regel.soort != MenuSoort::Actie) return false;
  // The action keeps its key unless at least one item takes it over. "ActBestandSjabloonExport"
  // has Ctrl+Shift+H and no item names it, so nothing matches and the answer is true. For
  // "ActEditUndo" the menu bar item "MenuBewerkenOngedaanMaken" matches and the answer is false.
  // If that item were removed, "Ongedaanmaken1" in "popEdit" would not replace it, since it hangs
  // under no menu bar, and the action would hold Ctrl+Z itself.
  return std::none_of(kTabel.begin(), kTabel.end(), [&regel](const MenuRegel& r) {
    // All four conditions are needed. An item with another key or none does not relieve the action
    // of its own, and an item of another action says nothing about this one. The keys are compared
    // as text, so both rows must write them alike: "Shift+Ctrl+P" beside "Ctrl+Shift+P" would
    // count as different, and both rows would hold the key. The climb through the holders comes
    // last because it searches the table again at each level, and the cheap comparisons rule out
    // nearly all rows before it.
    return r.soort == MenuSoort::Item && r.actie == regel.naam && r.sneltoets == regel.sneltoets &&
           InHoofdmenu(r);
  });
}
