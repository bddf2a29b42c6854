// The tab refreshes of the current person: note panels, colours, captions,
// marker icons and the sub-pages of the relation tab.
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/persoon_weergave.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/symbool_beelden.h"

namespace {

// The marker numbers of the tabs and the meanings whose pictures show them.
QIcon MarkerIcoon(int marker) {
  // The start value is not shown for an unknown marker: the default case returns before it is
  // used.
  Symbool betekenis = Symbool::Leeg;
  switch (marker) {
    case 1:
      betekenis = Symbool::Notities;
      break;
    case 4:
      betekenis = Symbool::Feiten;
      break;
    case 5:
      betekenis = Symbool::Uitzoekpunten;
      break;
    case 21:
      betekenis = Symbool::Uitgesloten;
      break;
    case 22:
      betekenis = Symbool::Toestemming;
      break;
    case 23:
      betekenis = Symbool::Herevalueren;
      break;
    default:
      // An empty icon takes away the picture that the tab still had from the previous person.
      return {};
  }
  return QIcon(SymboolIconen(&betekenis, 1).front());
}

// Reads the note from the control and not from the person, so the field fill must have run first.
// Null or a widget of another class gives an empty text.
std::string NotitieTekst(const QWidget* veld) {
  if (const auto* m = qobject_cast<const QPlainTextEdit*>(veld)) {
    return QStringToCp1252(m->toPlainText());
  }
  return {};
}

void ZetAchtergrond(QWidget* veld, const QColor& kleur) {
  if (veld == nullptr) return;
  // Works on a copy of the palette, so the roles other than Base keep their colours.
  QPalette palet = veld->palette();
  palet.setColor(QPalette::Base, kleur);
  veld->setPalette(palet);
}

}  // namespace

void TFrmPersoon::ZetTabMarker(QWidget* tab, int icoon) {
  const int index = PageMain->indexOf(tab);
  // The index is -1 when the page is not in the tab widget; then neither the property nor the icon
  // changes.
  if (index < 0) return;
  // Keeps the number beside the picture, since it cannot be read back from the icon.
  tab->setProperty("marker", icoon);
  PageMain->setTabIcon(index, MarkerIcoon(icoon));
}

void TFrmPersoon::RefreshTabGeboorte() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  dckGeboorteNotitie->setVisible(v.NotitieZichtbaar != 0);
  ZetSelectieKleur(GrdGetuigen, HuidigePersoon->geboorteGetuigen.size());
  QWidget* notitie = DataVeld(QStringLiteral("_BIRTNOTE"));
  ZetAchtergrond(notitie, KleurVanInstelling(v.KleurAchtergrond));
  // Comes after the field fill, so the marker reflects the note of the person now shown.
  ZetTabMarker(TabGeboorte, NotitieMarker(NotitieTekst(notitie), v));
}

void TFrmPersoon::RefreshTabHuwelijk() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  PersonComplete& p = *HuidigePersoon;
  dckHuwelijkNotitie->setVisible(v.NotitieZichtbaar != 0);
  // Read before the tab is hidden: hiding the current tab makes Qt move to another one, and the
  // user's page would be lost to the choice below.
  const int actief = PageMain->currentIndex();
  const HuwelijkTab tab = BerekenHuwelijkTab(*OpenStamboom, p, v);
  PageMain->setTabVisible(PageMain->indexOf(TabPersHuwelijk), tab.zichtbaar);
  const int keuze = HuwelijkPaginaKeuze(actief, tab.zichtbaar);
  // A negative choice leaves the page as it is.
  if (keuze >= 0) PageMain->setCurrentIndex(keuze);

  // Repeats the fill done by the person panel, so this tab is also complete when refreshed alone.
  // The menus are cleared first, so no item appears twice.
  FillGotoButtonMenu(Menu(QStringLiteral("PupGotoPartner")), p.partners,
                     &TFrmPersoon::GotoPartnerClick, 1, 2);
  FillGotoMenu(Menu(QStringLiteral("PupGotoPartner2")), p.partners, &TFrmPersoon::GotoPartnerClick,
               1, 2);
  ButGotoPartner->setDown(false);
  ZetSelectieKleur(GrdRelatie, p.partners.size());
  // The check box bears no tag name, so the field fill passes it by.
  chkKinderloos->setChecked(p.AccessVlag(false, "_CHILLESS", false));

  // An empty caption keeps the earlier text on both the tab and its heading.
  if (!tab.tabCaption.empty()) {
    PageMain->setTabText(PageMain->indexOf(TabPersHuwelijk), Cp1252ToQString(tab.tabCaption));
    lblHuwelijk->setText(Cp1252ToQString(tab.tabCaption));
  }
  dckPartner->setWindowTitle(Cp1252ToQString(tab.partnerCaption));

  // Without valid data the sub-pages and the witness panel keep their state.
  if (tab.geldig) {
    // Shows or hides one sub-page; an empty caption leaves its title alone, which the call for
    // TabTHHOntbintenis relies on.
    const auto pagina = [this](QWidget* w, bool zichtbaar, const std::string& caption) {
      const int i = PageHuwelijk->indexOf(w);
      PageHuwelijk->setTabVisible(i, zichtbaar);
      if (!caption.empty()) PageHuwelijk->setTabText(i, Cp1252ToQString(caption));
    };
    pagina(TabTHHOndertrouw, tab.ondertrouw, tab.ondertrouwCaption);
    pagina(TabTHHKHuwelijk, tab.kerkelijk, tab.kerkelijkCaption);
    pagina(TabTHHOntbintenis, true, {});
    QWidget* const paginas[] = {TabTHHOndertrouw, TabTHHKHuwelijk, TabTHHOntbintenis};
    // The number is an index into the array above, so 1 selects TabTHHKHuwelijk and a negative one
    // keeps the current page. The order of the array must match the numbers given by
    // BerekenHuwelijkTab. Selecting comes after the visibility is set, so that hiding a page
    // cannot undo it.
    if (tab.actief >= 0) PageHuwelijk->setCurrentWidget(paginas[tab.actief]);
    pnlBeeindiging->setVisible(tab.beeindiging);
    dckHuwelijkGetuigen->setVisible(tab.getuigen);
    GrdHuwGetuigen->setVisible(tab.getuigen);
  }
  ZetTabMarker(TabPersHuwelijk,
               NotitieMarker(NotitieTekst(DataVeld(QStringLiteral("_RELANOTE"))), v));
  // The sign is tested before the cast, which would turn -1 into a huge number. With two
  // relations, indexes 0 and 1 pass; -1 and 2 count as no relation and give zero witnesses.
  const bool relatie =
      p.huidigeRelatie >= 0 && static_cast<size_t>(p.huidigeRelatie) < p.relaties.size();
  ZetSelectieKleur(GrdHuwGetuigen,
                   relatie ? p.relaties[static_cast<size_t>(p.huidigeRelatie)].getuigen.size() : 0);
}

// Works as the birth tab does: witnesses first, then the note's background and the marker taken
// from its text.
void TFrmPersoon::RefreshTabOverlijden() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  dckOverlijdenNotitie->setVisible(v.NotitieZichtbaar != 0);
  ZetSelectieKleur(GrdOvlGetuigen, HuidigePersoon->overlijdenGetuigen.size());
  QWidget* notitie = DataVeld(QStringLiteral("_DEATNOTE"));
  ZetAchtergrond(notitie, KleurVanInstelling(v.KleurAchtergrond));
  ZetTabMarker(TabOverlijden, NotitieMarker(NotitieTekst(notitie), v));
}

// The flag is the load flag of RefreshPersoon. HerlaadPersoon and the photo bar pass false, so a
// change to the same person does not start the search again.
void TFrmPersoon::RefreshTabVerwanten(bool startVerwanten) {
  // The relatives search starts with the relatives panel.
  if (startVerwanten) StartVerwanten(HuidigePersoon->persoon);
}

void TFrmPersoon::RefreshTabFeiten() {
  const FeitenTab tab = BerekenFeitenTab(*HuidigePersoon, Configuratie.Voorkeur);
  ZetTabMarker(TabFeit, tab.marker);
  PageMain->setTabText(PageMain->indexOf(TabFeit), Cp1252ToQString(tab.caption));
  ZetSelectieKleur(GrdFeit, HuidigePersoon->feiten.size());
}

void TFrmPersoon::RefreshTabGroepen() {
  const GroepenTab tab = BerekenGroepenTab(*HuidigePersoon);
  PageMain->setTabText(PageMain->indexOf(TabGroep), Cp1252ToQString(tab.caption));
  ZetTabMarker(TabGroep, tab.marker);
  dckGroep->setWindowTitle(Cp1252ToQString(tab.dockCaption));
  // The same row serves as an index into the groups below, so it must lie within the list whenever
  // that is not empty.
  GrdGroep->SetCurrentRow(tab.rij);
  GrdGroep->Repaint();
  // The members of the group come with the groups tab.
  const auto& groepen = HuidigePersoon->groepen;
  // Without groups the id 0 is passed on and the list is not indexed.
  FillGroepPersonen(groepen.empty() ? 0 : groepen[static_cast<size_t>(tab.rij)].groupId);
  ZetSelectieKleur(GrdGroep, HuidigePersoon->groepen.size());
}

void TFrmPersoon::RefreshTabDiversen() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  const DiversenTab tab = BerekenDiversenTab(*HuidigePersoon, v);
  if (QAction* a = Actie(QStringLiteral("MitPrivacyFilter"))) {
    a->setText(Cp1252ToQString(tab.privacyCaption));
    // The icon's number goes along as a property; the action's picture is not set here.
    a->setProperty("icoon", tab.privacyIcoon);
  }
  if (QAction* a = Actie(QStringLiteral("MitPrivacyFilterMH"))) {
    a->setText(Cp1252ToQString(tab.onlinePrivacyCaption));
    a->setProperty("icoon", tab.onlinePrivacyIcoon);
  }
  ZetAchtergrond(DataVeld(QStringLiteral("_PERMNOTE")), KleurVanInstelling(v.KleurAchtergrond));
  LblMemoToestemming->setVisible(v.NotitieZichtbaar != 0);
  // Label and memo follow the same setting, so neither is left standing alone.
  if (QWidget* memo = DataVeld(QStringLiteral("_PERMNOTE")))
    memo->setVisible(v.NotitieZichtbaar != 0);
  ZetTabMarker(TabDiversen, tab.marker);
  // The colour is optional; without one the label's palette is not touched.
  if (tab.uitzoekenKleur) {
    QPalette palet = LblUitzoeken->palette();
    palet.setColor(QPalette::WindowText, KleurVanInstelling(*tab.uitzoekenKleur));
    LblUitzoeken->setPalette(palet);
  }
  QPalette palet = LblPresentatie->palette();
  // WindowText is the role in which a label draws its text.
  palet.setColor(QPalette::WindowText, KleurVanInstelling(tab.voorbeeldKleur));
  LblPresentatie->setPalette(palet);
  QFont letter = LblPresentatie->font();
  // All three styles are set on or off each time, so nothing lingers from the previous person; the
  // copied font keeps its family and size.
  letter.setBold(tab.vet);
  letter.setItalic(tab.schuin);
  letter.setUnderline(tab.onderstreept);
  LblPresentatie->setFont(letter);
}
