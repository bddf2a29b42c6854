// The kinship window as a user meets it: opened from the main window's
// command on the family fixture, computed, viewed, browsed, jumped from,
// hovered, printed and hidden; offscreen, with screenshots of both views.
#include "kinship/forms/frm_verwantschap.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWindow>
#include <fstream>
#include <sstream>

#include "fixtures/familie_venster.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "frames/rapport_privacy.h"
#include "kinship/relation.h"
#include "kinship/verwantschap_weergave.h"
#include "mainwin/forms/frm_info.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "platform/folders.h"
#include "records/codes.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

void Toetsen(QWidget* w, Qt::KeyboardModifiers mods) {
  QWindow* venster = w->windowHandle();
  if (venster == nullptr) return;
  QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), venster->mapToGlobal(QPointF(2, 2)),
                 Qt::NoButton, Qt::NoButton, mods);
  QGuiApplication::sendEvent(venster, &ev);
}

QPoint Midden(HtmlGrid* grid, int col, int row) {
  return grid->viewport()->mapToGlobal(grid->CellRect(col, row).center());
}

std::vector<TFrmInfo*> VasteSamenvattingen() {
  std::vector<TFrmInfo*> lijst;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* info = qobject_cast<TFrmInfo*>(w);
    if (info != nullptr && info != FrmInfo && info->isVisible()) lijst.push_back(info);
  }
  return lijst;
}

// The display position of a column kind.
int Positie(int soort);

// The rows of a person list as they are shown: the text of each row's
// internal number.
std::vector<std::string> Rijen(TcmpPersonenlijst* lijst) {
  std::vector<std::string> rijen;
  for (int rij = 1; rij < lijst->GrdPersonen->RowCount(); ++rij)
    rijen.push_back(QStringToCp1252(lijst->GrdPersonen->CelTekst(Positie(kKolIntern), rij)));
  return rijen;
}

// The display position of a column kind.
int Positie(int soort) {
  int positie = 0;
  while (positie < kAantalPersonenKolommen && KolomSoortOp(Configuratie.Voorkeur, positie) != soort)
    ++positie;
  return positie;
}

// A mouse click on the header of the column that shows a kind.
void KlikOpKop(TcmpPersonenlijst* lijst, int soort) {
  const int positie = Positie(soort);
  ASSERT_LT(positie, kAantalPersonenKolommen);
  QHeaderView* kop = lijst->GrdPersonen->horizontalHeader();
  ASSERT_GT(kop->sectionSize(positie), 0);
  const QPoint punt(kop->sectionViewportPosition(positie) + kop->sectionSize(positie) / 2,
                    kop->height() / 2);
  for (QEvent::Type soortEvent : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent ev(soortEvent, punt, kop->viewport()->mapToGlobal(punt), Qt::LeftButton,
                   soortEvent == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(kop->viewport(), &ev);
  }
  QApplication::processEvents();
}

std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class VerwantschapVenster : public fixtures::FamilieVensterTest {
 protected:
  void SetUp() override {
    // The settings a new user starts with: the person lists' columns, the
    // selection colour, the window's place.
    Configuratie = CONFIGURATIE_REC{};
    ZetStandaardWaarden(Configuratie.Voorkeur, StandaardOmgeving());
    SchrijfStandaardKolommen(Configuratie, false);
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.Path().string());
    FrmInfo = new TFrmInfo();
  }
  void TearDown() override {
    Toetsen(venster_ ? venster_.get() : nullptr, Qt::NoModifier);
    for (TFrmInfo* info : VasteSamenvattingen()) delete info;
    delete FrmInfo;
    FrmInfo = nullptr;
    RapportIntern::OpenVoorbeeld = nullptr;
    PrivacyVraag = nullptr;
    FrmPersoon = nullptr;
    Configuratie = CONFIGURATIE_REC{};
    fixtures::FamilieVensterTest::TearDown();
  }

  // The window of the command, shown with the relatives tab active and the
  // relative chosen there.
  TfrmVerwantschap* OpenMetVerwant(uint32_t persoon, uint32_t verwant) {
    OpenVenster(persoon);
    // The jumps and the summaries reach the main window through the global.
    FrmPersoon = &W();
    W().PageMain->setCurrentIndex(5);
    const Personen& p = W().OpenStamboom->Personen();
    W().Verwanten.Clear();
    W().Verwanten.Add(p.GetPersoon(verwant));
    W().GrdVerwanten->SetRowCount(2);
    W().GrdVerwanten->SetCurrentRow(1);
    // The command as the menu runs it (Ctrl+Shift+V).
    QAction* commando = W().Actie(QStringLiteral("ActVensterVerwantschap"));
    EXPECT_NE(commando, nullptr);
    if (commando != nullptr) commando->trigger();
    // The pages go to the test instead of a preview (the command table
    // installs the preview on first use).
    RapportIntern::OpenVoorbeeld = [this](const std::string& pad, int32_t soort) {
      paginas_.push_back(pad);
      soorten_.push_back(soort);
    };
    auto* v = qobject_cast<TfrmVerwantschap*>(W().LaatsteVerwantschapVenster());
    EXPECT_NE(v, nullptr);
    v->resize(900, 640);
    QApplication::processEvents();
    return v;
  }
  static void Wacht(TfrmVerwantschap* v) {
    EXPECT_TRUE(fixtures::PumpUntil([&] {
      QApplication::processEvents();
      return !v->Bezig();
    }));
    QApplication::processEvents();
  }
  static std::string Label(QLabel* l) { return QStringToCp1252(l->text()); }

  fixtures::TempDir map_;
  std::vector<std::string> paginas_;
  std::vector<int32_t> soorten_;
};

TEST_F(VerwantschapVenster, ComputeBrowseJumpHoverPrintAndHide) {
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kLisa);
  EXPECT_EQ(v->ProbandId(), Familie::kTom);
  EXPECT_EQ(v->RelatieId(), Familie::kLisa);
  // Nothing is computed before the button.
  EXPECT_TRUE(v->butBereken->isVisible());
  EXPECT_FALSE(v->butTotaal->isVisible());
  EXPECT_FALSE(v->cmbVerwantschap->isVisible());
  EXPECT_EQ(v->GrdLinks->RowCount(), 2);

  v->butBereken->click();
  EXPECT_FALSE(v->butBereken->isEnabled());
  Wacht(v);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(v->pbBerekening->isVisible());
  EXPECT_EQ(Label(v->lblVerwantschap), "Verwantschap (2 lijnen) consangu\xEFniteit: 50%");
  ASSERT_EQ(v->cmbVerwantschap->count(), 2);
  EXPECT_TRUE(v->cmbVerwantschap->isVisible());
  EXPECT_TRUE(v->butTotaal->isChecked());
  EXPECT_TRUE(v->butDetail->isEnabled());
  EXPECT_EQ(v->GrdLinks->ColCount(), 3);
  EXPECT_EQ(v->GrdLinks->RowCount(), 3);
  EXPECT_EQ(v->GrdRechts->RowCount(), 5);
  EXPECT_EQ(QStringToCp1252(v->GrdLinks->CelTekst(0, 2)).find("3.03") != std::string::npos, true);
  EXPECT_TRUE(v->grab().save(Map() + "/verwantschap_totaal.png"));

  // The combo and the left grid choose the line for each other.
  v->cmbVerwantschap->setCurrentIndex(1);
  EXPECT_EQ(v->Weergave().GekozenLijn(), 1u);
  EXPECT_EQ(v->GrdLinks->CurrentRow(), 2);
  EXPECT_EQ(v->Weergave().PersoonRechts(2), Familie::kEls);
  v->GrdLinks->SetCurrentRow(1);
  EXPECT_EQ(v->Weergave().GekozenLijn(), 0u);
  EXPECT_EQ(v->cmbVerwantschap->currentIndex(), 0);

  // Detail: the proband's path on the left, from the ancestor down.
  v->butDetail->click();
  EXPECT_FALSE(v->Weergave().ToonTotaal());
  EXPECT_EQ(v->GrdLinks->ColCount(), 2);
  EXPECT_EQ(v->GrdLinks->RowCount(), 3);
  EXPECT_EQ(v->GrdRechts->RowCount(), 3);
  EXPECT_TRUE(v->grab().save(Map() + "/verwantschap_detail.png"));

  // Double clicks jump; a row outside the lists does nothing.
  v->GrdRechtsDblClick(2);
  EXPECT_EQ(Huidig(), Familie::kLisa);
  v->GrdLinksDblClick(1);
  EXPECT_EQ(Huidig(), Familie::kPieter);
  v->GrdLinksDblClick(7);
  EXPECT_EQ(Huidig(), Familie::kPieter);
  v->butTotaal->click();
  EXPECT_TRUE(v->Weergave().ToonTotaal());
  v->GrdLinksDblClick(1);
  EXPECT_EQ(Huidig(), Familie::kPieter) << "the Totaal view does not jump from the left grid";

  // Ctrl over a row: the shared summary; Ctrl+Shift: one pinned window.
  v->show();
  v->activateWindow();
  QApplication::processEvents();
  const QPoint p = Midden(v->GrdRechts, 1, 4);
  QCursor::setPos(p);
  if (QApplication::widgetAt(p) == v->GrdRechts->viewport()) {
    Toetsen(v, Qt::ControlModifier);
    v->AppIdle();
    ASSERT_TRUE(FrmInfo->isVisible());
    ASSERT_GE(FrmInfo->Regels().size(), 2u);
    EXPECT_EQ(FrmInfo->Regels()[1].persoon, Familie::kLisa);
    Toetsen(v, Qt::NoModifier);
    v->AppIdle();
    EXPECT_FALSE(FrmInfo->isVisible());
    Toetsen(v, Qt::ControlModifier | Qt::ShiftModifier);
    v->AppIdle();
    QCursor::setPos(Midden(v->GrdRechts, 1, 1));
    v->AppIdle();
    EXPECT_EQ(VasteSamenvattingen().size(), 1u);
    Toetsen(v, Qt::NoModifier);
    v->AppIdle();
  } else {
    ADD_FAILURE() << "the pointer is not over the right grid";
  }

  // The report: the overview (with the filter on, after the question, which
  // leaves the switch as it was), the detail, and with Shift the code table.
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  std::string vraag;
  uint8_t tijdens = 9;
  PrivacyVraag = [&](const std::string& bericht) {
    vraag = bericht;
    tijdens = GeenPrivacycontrole;
    return PrivacyKeuze::MetFilter;
  };
  const uint8_t voor = GeenPrivacycontrole;
  RapportIntern::OpenVoorbeeld = [&](const std::string& pad, int32_t soort) {
    tijdens = GeenPrivacycontrole;
    paginas_.push_back(pad);
    soorten_.push_back(soort);
  };
  v->butUitvoerClick(false);
  EXPECT_EQ(vraag.rfind("Het privacyfilter is actief.", 0), 0u);
  EXPECT_EQ(tijdens, 0) << "Ja: the filter applies while the page is made";
  EXPECT_EQ(GeenPrivacycontrole, voor);
  Configuratie.Voorkeur.PrivacyfilterAan = 0;
  v->butDetail->click();
  v->butUitvoerClick(false);
  v->butUitvoerClick(true);
  ASSERT_EQ(paginas_.size(), 3u);
  EXPECT_EQ(soorten_, (std::vector<int32_t>{15, 15, 15}));
  EXPECT_NE(Lees(paginas_[0]).find("Verwantschap (totaaloverzicht)"), std::string::npos);
  EXPECT_NE(Lees(paginas_[1]).find("Verwantschap (detailoverzicht)"), std::string::npos);
  EXPECT_NE(Lees(paginas_[2]).find("Beschrijving"), std::string::npos);

  // The generations field holds 1 to 63 and takes no letters.
  v->edtGeneraties->setValue(0);
  EXPECT_EQ(v->edtGeneraties->value(), 1);
  v->edtGeneraties->setValue(64);
  EXPECT_EQ(v->edtGeneraties->value(), 63);
  for (const QString& teken : {QStringLiteral("x"), QStringLiteral("-")}) {
    QKeyEvent toets(QEvent::KeyPress, 0, Qt::NoModifier, teken);
    QApplication::sendEvent(v->edtGeneraties, &toets);
  }
  EXPECT_EQ(v->edtGeneraties->value(), 63);

  // Hidden with another generations value: the tree keeps it, changed.
  Stamboom& boom = *W().OpenStamboom;
  boom.Header().changed = 0;
  const int waarde = boom.Header().kinshipGenerations == 7 ? 8 : 7;
  v->edtGeneraties->setValue(waarde);
  EXPECT_TRUE(v->butBereken->isEnabled());
  v->hide();
  EXPECT_EQ(boom.Header().kinshipGenerations, waarde);
  EXPECT_EQ(boom.Header().changed, 1u);
}

TEST_F(VerwantschapVenster, SelectionChangesAutomaticComputingAndAPairWithoutLine) {
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kSophie);
  Stamboom& boom = *W().OpenStamboom;
  const int bewaard = std::clamp(boom.Header().kinshipGenerations, 1, 63);
  EXPECT_EQ(v->edtGeneraties->value(), bewaard);

  // No line: empty label, no combo, the view buttons hidden and harmless.
  v->butBerekenClick();
  Wacht(v);
  EXPECT_EQ(Label(v->lblVerwantschap), "");
  EXPECT_EQ(v->cmbVerwantschap->count(), 0);
  EXPECT_FALSE(v->butDetail->isVisible());
  EXPECT_FALSE(v->butDetail->isEnabled());
  v->butDetailClick();
  v->butTotaalClick();
  v->butUitvoerClick(false);
  EXPECT_TRUE(paginas_.empty());
  EXPECT_EQ(v->GrdLinks->RowCount(), 2);

  // A selection change without automatic computing resets the field.
  v->edtGeneraties->setValue(bewaard == 9 ? 10 : 9);
  v->lstRight->FillGrid(nullptr);
  v->lstRight->GrdPersonen->SetCurrentRow(2);
  EXPECT_EQ(v->edtGeneraties->value(), bewaard);
  EXPECT_TRUE(v->butBereken->isEnabled());
  EXPECT_FALSE(v->Bezig());

  // Automatic: a change of the field or of a list computes at once.
  v->chkAutomatisch->click();
  EXPECT_FALSE(v->butBereken->isVisible());
  const PERSOON_REC lisa = boom.Personen().GetPersoon(Familie::kLisa);
  v->lstRight->GrdPersonen->SetCurrentRow(1);
  v->FillRelatie(lisa);
  v->edtGeneraties->setValue(5);
  Wacht(v);
  EXPECT_EQ(v->RelatieId(), Familie::kLisa);
  EXPECT_EQ(Label(v->lblVerwantschap), "Verwantschap (2 lijnen) consangu\xEFniteit: 50%");

  // A stop right after the start leaves nothing and no hourglass.
  v->butBerekenClick();
  v->Stop();
  EXPECT_FALSE(v->Bezig());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Label(v->lblVerwantschap), "");
  EXPECT_EQ(v->cmbVerwantschap->count(), 0);
  v->hide();
  EXPECT_TRUE(Configuratie.Voorkeur.VerwantschapAutomatisch());
}

// With Shift the button writes the table of kin codes, which names no
// person: also with the privacy filter on it is written, without the
// question.
TEST_F(VerwantschapVenster, ShiftWritesTheKinCodeTableWithoutThePrivacyQuestion) {
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kLisa);
  v->show();
  QApplication::processEvents();
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  int vragen = 0;
  PrivacyVraag = [&](const std::string&) {
    ++vragen;
    return PrivacyKeuze::MetFilter;
  };
  Toetsen(v, Qt::ShiftModifier);
  v->butUitvoer->click();
  Toetsen(v, Qt::NoModifier);
  EXPECT_EQ(vragen, 0);
  ASSERT_EQ(paginas_.size(), 1u);
  EXPECT_NE(Lees(paginas_[0]).find("Beschrijving"), std::string::npos);
  EXPECT_EQ(GeenPrivacycontrole, 1);
}

TEST_F(VerwantschapVenster, EachListSortsAloneAndKeepsItsPerson) {
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kSophie);
  W().Actie(QStringLiteral("ActVensterPersonenlijst"))->trigger();
  ASSERT_NE(FrmPersonen, nullptr);
  TcmpPersonenlijst* personenlijst = FrmPersonen->Frame();
  QApplication::processEvents();
  ASSERT_EQ(v->ProbandId(), Familie::kTom);
  ASSERT_EQ(v->RelatieId(), Familie::kSophie);
  const auto sleutels = std::to_array(Configuratie.Voorkeur.Sorteersleutels);
  const std::vector<std::string> links = Rijen(v->lstLeft);
  const std::vector<std::string> rechts = Rijen(v->lstRight);
  const std::vector<std::string> lijst = Rijen(personenlijst);
  ASSERT_EQ(links, lijst);

  // By birth date on the right: that list alone, its relative kept.
  KlikOpKop(v->lstRight, kKolGeboren);
  EXPECT_NE(Rijen(v->lstRight), rechts);
  EXPECT_EQ(v->RelatieId(), Familie::kSophie);
  EXPECT_EQ(Rijen(v->lstLeft), links);
  EXPECT_EQ(v->ProbandId(), Familie::kTom);
  EXPECT_EQ(Rijen(personenlijst), lijst);
  EXPECT_EQ(std::to_array(Configuratie.Voorkeur.Sorteersleutels), sleutels);
  EXPECT_EQ(QStringToCp1252(v->lstRight->GrdPersonen->CelTekst(Positie(kKolGeboren), 0)),
            "<b>Geboren/gedoopt (1)</b>");

  // The person list's own sort goes to the settings and leaves both lists.
  const std::vector<std::string> rechtsGesorteerd = Rijen(v->lstRight);
  KlikOpKop(personenlijst, kKolOverleden);
  EXPECT_NE(Rijen(personenlijst), lijst);
  EXPECT_EQ(Configuratie.Voorkeur.Sorteersleutels[0], kKolOverleden + 1);
  EXPECT_EQ(Rijen(v->lstLeft), links);
  EXPECT_EQ(v->ProbandId(), Familie::kTom);
  EXPECT_EQ(Rijen(v->lstRight), rechtsGesorteerd);
  EXPECT_EQ(v->RelatieId(), Familie::kSophie);
  v->hide();
}

// A list sorted by the generation key follows the links: after a parent is
// linked it shows the order a list built afresh gives.
TEST_F(VerwantschapVenster, AListSortedByGenerationSortsAgainWhenALinkChanges) {
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kSophie);
  TcmpPersonenlijst* lijst = v->lstLeft;
  // The generation column shown through the column chooser, then sorted on.
  for (QAction* a : lijst->MaakKolomMenu()->actions()) {
    if (ControlTag(a) == kKolGeneratie) a->trigger();
  }
  KlikOpKop(lijst, kKolGeneratie);
  ASSERT_EQ(lijst->Sleutels()[0], kKolGeneratie + 1);
  const auto vers = [&] {
    PersonenSortering sortering;
    for (size_t i = 0; i < sortering.sleutels.size(); ++i)
      sortering.sleutels[i] = static_cast<uint32_t>(lijst->Sleutels()[i]);
    sortering.sorteerGeneraties = Configuratie.Voorkeur.SorteerGeneraties;
    const EigenVolgorde volgorde(familie_.Boom(), familie_.Boom().Personen(), sortering);
    std::vector<std::string> ids;
    for (const PERSOON* p : volgorde.Lijst()) ids.push_back(std::to_string(p->id));
    return ids;
  };
  // The rows' internal numbers without their markup.
  const auto rijen = [&] {
    std::vector<std::string> ids;
    for (std::string cel : Rijen(lijst)) {
      const size_t begin = cel.find('>') + 1;
      ids.push_back(cel.substr(begin, cel.find('<', begin) - begin));
    }
    return ids;
  };
  const std::vector<std::string> voor = rijen();
  ASSERT_EQ(voor, vers());

  // Kees becomes Jan's father: Jan's line gains a generation.
  Koppeling k;
  k.personA = Familie::kJan;
  k.personB = Familie::kKees;
  k.kind = kOuder;
  ASSERT_TRUE(familie_.Boom().AddKoppeling(k));
  W().RefreshPersoon(true, true);
  QApplication::processEvents();
  const std::vector<std::string> na = vers();
  ASSERT_NE(na, voor);
  EXPECT_EQ(rijen(), na);
  v->hide();
}

TEST_F(VerwantschapVenster, AtALargerFontNothingIsClipped) {
  Lettergrootte groot(1.5);
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kWillem);
  v->resize(v->sizeHint().expandedTo(QSize(900, 640)));
  v->butBerekenClick();
  Wacht(v);
  EXPECT_EQ(v->cmbVerwantschap->count(), 2);
  QApplication::processEvents();
  EXPECT_GE(v->butBereken->width(), v->butBereken->sizeHint().width());
  EXPECT_TRUE(v->grab().save(Map() + "/verwantschap_totaal_150.png"));
  v->butDetail->click();
  QApplication::processEvents();
  EXPECT_TRUE(v->grab().save(Map() + "/verwantschap_detail_150.png"));
}

// Hidden while the settings file's disk is full: the window's place lasts in
// memory, the file stays as it was, and the user is told once, with the
// file and the reason; nothing leaves the hide.
TEST_F(VerwantschapVenster, HiddenWhileTheSettingsDiskIsFullKeepsThePlaceAndSaysItOnce) {
  const std::string bestand = ConfiguratieBestandsnaam();
  fixtures::KleineSchijf schijf(platform::ProgramConfigFolder());
  ASSERT_NO_THROW(ResetConfigFile());
  TfrmVerwantschap* v = OpenMetVerwant(Familie::kTom, Familie::kLisa);
  const std::string voor = Lees(bestand);
  ASSERT_EQ(voor.size(), kConfigBestandGrootte);
  ASSERT_TRUE(schijf.VulOfNaagebootst({"helmrod.cfg"}));
  vraag_.gevraagd.clear();
  for (int keer = 0; keer < 2; ++keer) {
    v->show();
    QApplication::processEvents();
    v->move(40 + keer, 30);
    EXPECT_NO_THROW(v->hide());
    EXPECT_EQ(Configuratie.Voorkeur.VerwantschapVenster[0], v->y());
  }
  schijf.MaakRuimte();
  EXPECT_TRUE(Lees(bestand) == voor) << "the settings file changed";
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].tekst.rfind("De instellingen kunnen niet worden bewaard", 0), 0u)
      << vraag_.gevraagd[0].tekst;
  EXPECT_NE(vraag_.gevraagd[0].tekst.find("(Geen ruimte meer op de schijf)"), std::string::npos);
}

}  // namespace
