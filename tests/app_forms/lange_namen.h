// A tree with names, places and dates as long as real trees have them, and
// the windows that show it, for the window tests of this folder. Qt tests
// only.
#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QSplitter>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/forms/frm_persoon.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"
#include "ui/qt_dispatcher.h"

// A documents folder of the test's own for as long as it lives (the memory
// monitor and the settings keep files there); the old one comes back.
class EigenDocumenten {
 public:
  EigenDocumenten() {
    if (const char* oud = getenv("XDG_DOCUMENTS_DIR")) oud_ = oud;
    setenv("XDG_DOCUMENTS_DIR", map_.Path().c_str(), 1);
  }
  ~EigenDocumenten() {
    if (oud_) {
      setenv("XDG_DOCUMENTS_DIR", oud_->c_str(), 1);
    } else {
      unsetenv("XDG_DOCUMENTS_DIR");
    }
  }
  EigenDocumenten(const EigenDocumenten&) = delete;
  EigenDocumenten& operator=(const EigenDocumenten&) = delete;

 private:
  fixtures::TempDir map_;
  std::optional<std::string> oud_;
};

// A tree with names, places and dates as long as real trees have them: a
// man, his wife and nine children, so that the life course fills up and
// the children's list is longer than its panel. Sets the settings of a
// first start.
class LangeNamenBoom {
 public:
  static constexpr uint32_t kLang = 19;

  // onthouden: the settings a first start left, for a restart.
  explicit LangeNamenBoom(const VOORKEUR_REC* onthouden = nullptr) {
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
    if (onthouden != nullptr) Configuratie.Voorkeur = *onthouden;
    SchrijfStandaardKolommen(Configuratie, false);
    SetDatumScheidingsteken("-");
    PERSOON_REC p =
        familie_.Persoon(kLang, "Johannes Wilhelmus Theodorus Hendrikus", "Wolfswinkel-Oosterhuis",
                         kMan, Datum::Maak(1819, 5, 24).GetWaarde());
    p.persoon.prefix = familie_.Tekst(kPoolVoorvoegsel, "van der");
    p.persoon.birthPlace =
        familie_.Tekst(kPoolPlaats, "Sint-Michielsgestel, Noord-Brabant, Nederland");
    p.persoon.baptismDate = Datum::Maak(1819, 5, 25).GetWaarde();
    p.persoon.baptismPlace = familie_.Tekst(kPoolPlaats, "Hardinxveld-Giessendam, Zuid-Holland");
    p.persoon.deathDate = Datum::Maak(1891, 12, 28).GetWaarde();
    p.persoon.deathPlace =
        familie_.Tekst(kPoolPlaats, "Krimpen aan den IJssel, Zuid-Holland, Nederland");
    p.persoon.changeDate = Datum::Maak(2026, 12, 15).GetWaarde();
    p.persoon.changeTime = 1234;
    familie_.VoegToe(p);
    familie_.Index().AddToFilter(p);
    // A wife and nine children, so that the life course fills up and the
    // children's list is longer than its panel.
    constexpr uint32_t kVrouwId = 20;
    constexpr uint32_t kRelatie = 5;
    PERSOON_REC vrouw =
        familie_.Persoon(kVrouwId, "Wilhelmina Catharina Johanna Petronella",
                         "Oosterbeek-Vanderveen", kVrouw, Datum::Maak(1822, 3, 2).GetWaarde());
    vrouw.persoon.birthPlace = familie_.Tekst(kPoolPlaats, "Kensington Palace, London, England");
    familie_.VoegToe(vrouw);
    familie_.Index().AddToFilter(vrouw);
    HUWELIJK h;
    h.partner1 = kLang;
    h.partner2 = kVrouwId;
    h.relationId = kRelatie;
    h.form = kHuwelijk;
    h.civilDate = Datum::Maak(1845, 6, 12).GetWaarde();
    h.civilPlace = familie_.Tekst(kPoolPlaats, "Sint-Michielsgestel, Noord-Brabant, Nederland");
    familie_.Relatie(h);
    familie_.Koppel(kLang, kVrouwId, kPartner, kRelatie);
    const char* const kinderen[] = {
        "Cornelis Adrianus Johannes",  "Maria Theresia Wilhelmina",  "Hendrikus Petrus Antonius",
        "Johanna Catharina Elisabeth", "Theodorus Franciscus Maria", "Petronella Adriana Josephina",
        "Wilhelmus Antonius Gerardus", "Anna Maria Cornelia",        "Adrianus Johannes Hubertus"};
    uint32_t id = 21;
    for (const char* voornaam : kinderen) {
      PERSOON_REC kind =
          familie_.Persoon(id, voornaam, "Wolfswinkel-Oosterhuis", id % 2 ? kMan : kVrouw,
                           Datum::Maak(1826 + static_cast<int>(id), 4, 3).GetWaarde());
      kind.persoon.prefix = p.persoon.prefix;
      kind.persoon.birthPlace =
          familie_.Tekst(kPoolPlaats, "Krimpen aan den IJssel, Zuid-Holland, Nederland");
      familie_.VoegToe(kind);
      familie_.Index().AddToFilter(kind);
      familie_.Koppel(id, kLang, kOuder, kRelatie);
      familie_.Koppel(id, kVrouwId, kOuder, kRelatie);
      ++id;
    }
    familie_.Index().Sort(true);
    familie_.Index().SortPersonen();
    // A group by a rule, its value as long as the field takes.
    GROEP g{};
    g.kind = kGroepCondities;
    g.name = familie_.Tekst(kPoolGroepnaam, "Nakomelingen van Johannes Wilhelmus Theodorus");
    EXPECT_TRUE(familie_.Boom().AddGroep(g));
    Conditie regel;
    regel.groupId = g.groupId;
    regel.kind = kConditieRegel;
    regel.criterium = SelectieCriterium(81, 3, -1991, "Wolfswinkel-Oosterhuis", false, false);
    condities_.push_back(regel);
    EXPECT_TRUE(familie_.Boom().AddConditie(regel));
    std::vector<uint32_t> leden;
    for (uint32_t id = kLang; id < kLang + 11; ++id) leden.push_back(id);
    familie_.Boom().Groepen().Vervang(g.groupId, leden);
    groep_ = g;
  }
  ~LangeNamenBoom() {
    SetDatumScheidingsteken("");
    Configuratie = CONFIGURATIE_REC{};
  }
  LangeNamenBoom(const LangeNamenBoom&) = delete;
  LangeNamenBoom& operator=(const LangeNamenBoom&) = delete;

  Stamboom& Boom() { return familie_.Boom(); }
  std::vector<Conditie>& Condities() { return condities_; }
  const GROEP& Groep() const { return groep_; }

 private:
  QtDispatcher dispatcher_;
  fixtures::Familie familie_;
  std::vector<Conditie> condities_;
  GROEP groep_{};
};

// The main window at its first start's size and panel width on the long
// names; after a restart with the settings the first one left.
class HoofdvensterLangeNamen : private LangeNamenBoom, public TFrmPersoon {
 public:
  explicit HoofdvensterLangeNamen(const VOORKEUR_REC* onthouden = nullptr, int pagina = 0) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    if (onthouden != nullptr) v = *onthouden;
    OpenStamboom = &Boom();
    resize(v.VensterPositie[3], v.VensterPositie[2]);
    show();
    PnlLinks->show();
    PnlRechts->show();
    Splitter2->setSizes({v.BreedteLinks, Splitter2->width() - v.BreedteLinks});
    if (onthouden != nullptr) PasLayoutToe();
    HuidigePersoon = new PersonComplete(&Boom(), kLang, true);
    BuildVenster(true, true);
    // The relatives run fills the life course from its own thread.
    for (int i = 0; i < 500 && GrdLevensloop->RowCount() <= 2; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    RefreshStatusbar();
    PageMain->setCurrentIndex(pagina);
    QApplication::processEvents();
  }
  ~HoofdvensterLangeNamen() override {
    delete HuidigePersoon;
    HuidigePersoon = nullptr;
    OpenStamboom = nullptr;
  }
};

// The main window after a restart from a first one whose life course the
// user dragged as narrow as it goes.
inline std::unique_ptr<QWidget> HoofdvensterNaHerstart() {
  VOORKEUR_REC onthouden;
  {
    HoofdvensterLangeNamen eerste;
    eerste.Splitter1->setSizes({10, 10000});
    QApplication::processEvents();
    eerste.ResizeGrids();
    onthouden = Configuratie.Voorkeur;
  }
  return std::make_unique<HoofdvensterLangeNamen>(&onthouden);
}

class PersonenlijstLangeNamen : private LangeNamenBoom, public TFrmPersonen {
 public:
  explicit PersonenlijstLangeNamen(const VOORKEUR_REC* onthouden = nullptr)
      : LangeNamenBoom(onthouden), TFrmPersonen(nullptr, &Boom()) {
    show();
    QApplication::processEvents();
    // At the end of the list, where the long names sort.
    HtmlGrid& grid = *Frame()->GrdPersonen;
    grid.SetCurrentRow(grid.RowCount() - 1);
    grid.scrollToBottom();
    QApplication::processEvents();
    Frame()->FillGrid(nullptr);
  }
};

class GroepenLangeNamen : private LangeNamenBoom, public TFrmGroep {
 public:
  explicit GroepenLangeNamen(const VOORKEUR_REC* onthouden = nullptr)
      : LangeNamenBoom(onthouden), TFrmGroep(nullptr, &Boom()) {
    show();
  }
};

class GroepeigenschappenLangeNamen : private LangeNamenBoom, public TDlgWijzigGroepnaam {
 public:
  explicit GroepeigenschappenLangeNamen(const VOORKEUR_REC* onthouden = nullptr)
      : LangeNamenBoom(onthouden),
        TDlgWijzigGroepnaam(nullptr, Condities(), &Groep(), &Boom()) {
    show();
  }
};

