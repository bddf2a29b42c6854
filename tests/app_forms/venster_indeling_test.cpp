// Every window that exists, shown offscreen at the default font and at half
// again its size: no caption may be wider or taller than its widget, stick
// out of what holds it or lie under a neighbour, and no filled field may hide
// the start of its text (fixtures/afgekapt.h). The pictures are saved under
// the build folder (screenshots/indeling) for a look by eye.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <functional>
#include <memory>
#include <optional>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/forms/dlg_date_time.h"
#include "app/forms/dlg_question.h"
#include "app/forms/frm_about.h"
#include "app/forms/frm_log.h"
#include "app/forms/frm_memory.h"
#include "app/forms/frm_progressbar.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/afgekapt.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/tekst_ruimte.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/forms/bestand_niet_in_voorkeur.h"
#include "model/forms/frm_foto_viewer.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/forms/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "store/forms/dlg_close.h"
#include "store/forms/dlg_restore.h"
#include "store/forms/dlg_save.h"
#include "ui/gauge.h"
#include "ui/html_cell.h"
#include "ui/html_grid.h"
#include "ui/qt_dispatcher.h"

namespace {

using fixtures::Afgekapt;

struct Venster {
  const char* naam;
  std::function<std::unique_ptr<QWidget>()> toon;  // builds it with realistic texts and shows it
};

template <class T>
std::unique_ptr<QWidget> Getoond(std::unique_ptr<T> w) {
  w->show();
  return w;
}

std::unique_ptr<QWidget> Locatie(bool boom_vak, bool enkel) {
  auto dlg = std::make_unique<TDlgRestore>();
  dlg->stamboomPad = "/home/gebruiker/Documenten/Helmrod/Stambomen/familie.hrdf";
  dlg->toonStamboomVak = boom_vak;
  dlg->enkelBestand = enkel;
  dlg->UpdateLayout();
  return Getoond(std::move(dlg));
}

std::unique_ptr<QWidget> Vraag(VraagSoort soort, int32_t onthoud, const char* tekst) {
  auto dlg = std::make_unique<TdlgQuestion>();
  dlg->soort = static_cast<int32_t>(soort);
  dlg->onthoudModus = onthoud;
  dlg->setWindowTitle(QStringLiteral("Vraag"));
  dlg->memContent->setPlainText(QString::fromLatin1(tekst));
  return Getoond(std::move(dlg));
}

// The main window as with a tree open, on one of its pages.
std::unique_ptr<QWidget> Hoofdvenster(int pagina) {
  auto w = std::make_unique<TFrmPersoon>();
  w->PnlLinks->show();
  w->PnlRechts->show();
  w->PageMain->setTabVisible(pagina, true);
  w->PageMain->setCurrentIndex(pagina);
  w->resize(w->sizeHint().expandedTo(QSize(1024, 720)));
  return Getoond(std::move(w));
}

// A tree with names, places and dates as long as real trees have them: a
// man, his wife and nine children, so that the life course fills up and
// the children's list is longer than its panel. Sets the settings of a
// first start.
class LangeNamenBoom {
 public:
  static constexpr uint32_t kLang = 19;

  LangeNamenBoom() {
    ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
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
std::unique_ptr<QWidget> HoofdvensterNaHerstart() {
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
  PersonenlijstLangeNamen() : TFrmPersonen(nullptr, &Boom()) {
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
  GroepenLangeNamen() : TFrmGroep(nullptr, &Boom()) { show(); }
};

class GroepeigenschappenLangeNamen : private LangeNamenBoom, public TDlgWijzigGroepnaam {
 public:
  GroepeigenschappenLangeNamen() : TDlgWijzigGroepnaam(nullptr, Condities(), &Groep(), &Boom()) {
    show();
  }
};

const std::vector<Venster>& Vensters() {
  static const std::vector<Venster> vensters = {
      {"locatie_nieuw", [] { return Locatie(false, false); }},
      {"locatie_terugzetten", [] { return Locatie(true, false); }},
      {"locatie_opslaan_als", [] { return Locatie(false, true); }},
      {"over", [] { return Getoond(std::make_unique<TFrmAbout>()); }},
      {"datumkiezer", [] { return Getoond(std::make_unique<TdlgDateTime>()); }},
      {"vraag", [] { return Vraag(VraagSoort::Vraag, kAltijdJa, "Wijzigingen opslaan?"); }},
      {"fout",
       [] {
         return Vraag(VraagSoort::Fout, kGeenOnthouden,
                      "Padnaam is te lang: /home/gebruiker/boom.hrdf");
       }},
      {"geheugenmonitor", [] { return Getoond(std::make_unique<TFrmMemory>()); }},
      {"vensterlijst",
       [] {
         auto lijst = std::make_unique<TFrmVensters>();
         lijst->AddVenster(lijst.get(), kVensterHoofd);
         return Getoond(std::move(lijst));
       }},
      {"log", [] { return Getoond(std::make_unique<TFrmLog>()); }},
      {"voortgang", [] { return Getoond(std::make_unique<TfrmProgressbar>()); }},
      {"bestand_niet_in_voorkeur",
       [] { return Getoond(std::make_unique<TBestandNietInVoorkeur>()); }},
      {"fotoviewer", [] { return Getoond(std::make_unique<TFrmFotoViewer>()); }},
      {"bestandsherstel", [] { return Getoond(std::make_unique<TBestandsherstel>()); }},
      {"veiligheidskopie", [] { return Getoond(std::make_unique<TDlgBackup>()); }},
      {"sluiten", [] { return Getoond(std::make_unique<TDlgClose>()); }},
      {"opslaan", [] { return Getoond(std::make_unique<TDlgSave>()); }},
      {"hoofdvenster_persoon", [] { return Hoofdvenster(0); }},
      {"hoofdvenster_geboorte", [] { return Hoofdvenster(1); }},
      {"hoofdvenster_huwelijk", [] { return Hoofdvenster(2); }},
      {"hoofdvenster_overlijden", [] { return Hoofdvenster(3); }},
      {"hoofdvenster_feiten", [] { return Hoofdvenster(4); }},
      {"hoofdvenster_verwanten", [] { return Hoofdvenster(5); }},
      {"hoofdvenster_groepen", [] { return Hoofdvenster(6); }},
      {"hoofdvenster_diversen", [] { return Hoofdvenster(7); }},
      {"hoofdvenster_debug", [] { return Hoofdvenster(8); }},
      {"hoofdvenster_online", [] { return Hoofdvenster(9); }},
      {"hoofdvenster_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<HoofdvensterLangeNamen>(); }},
      {"hoofdvenster_na_herstart", HoofdvensterNaHerstart},
      {"hoofdvenster_lange_namen_verwanten",
       []() -> std::unique_ptr<QWidget> {
         return std::make_unique<HoofdvensterLangeNamen>(nullptr, 5);
       }},
      {"personenlijst_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<PersonenlijstLangeNamen>(); }},
      {"groepen_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<GroepenLangeNamen>(); }},
      {"groepeigenschappen_lange_namen",
       []() -> std::unique_ptr<QWidget> {
         return std::make_unique<GroepeigenschappenLangeNamen>();
       }},
  };
  return vensters;
}

class VensterIndelingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The memory monitor keeps its log in the documents folder.
    if (const char* oud = getenv("XDG_DOCUMENTS_DIR")) documenten_oud_ = oud;
    setenv("XDG_DOCUMENTS_DIR", documenten_.Path().c_str(), 1);
    Configuratie = CONFIGURATIE_REC{};
    ProgrammaVersie = "versie 4.2.1";
  }
  void TearDown() override {
    ProgrammaVersie.clear();
    if (documenten_oud_) {
      setenv("XDG_DOCUMENTS_DIR", documenten_oud_->c_str(), 1);
    } else {
      unsetenv("XDG_DOCUMENTS_DIR");
    }
  }

  fixtures::TempDir documenten_;
  std::optional<std::string> documenten_oud_;
};

TEST_F(VensterIndelingTest, NoCaptionIsCutOffAtTheDefaultFontOrHalfAgainAsLarge) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots/indeling";
  ASSERT_TRUE(QDir().mkpath(map));
  const QFont standaard = QApplication::font();
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    {
      const Lettergrootte letters(schaal);
      for (const Venster& v : Vensters()) {
        SCOPED_TRACE(std::string(v.naam) + " at " + achtervoegsel + "%");
        const std::unique_ptr<QWidget> venster = v.toon();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(venster->grab().save(map + "/" + v.naam + "_" + achtervoegsel + ".png"));
        for (const QString& fout : Afgekapt(*venster)) ADD_FAILURE() << fout.toStdString();
      }
    }
    EXPECT_EQ(QApplication::font(), standaard);
  }
}

}  // namespace
