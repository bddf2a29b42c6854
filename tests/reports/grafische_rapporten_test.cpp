// The program's graphic report templates, run headless over the report
// fixture with fixed preferences, clock and version: each page they write is
// compared with its golden file (HELMROD_GOUDEN_SCHRIJVEN=1 rewrites them,
// for a change that the team reviews as a diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../../tools/closed_population_tree.h"
#include "fixtures/rapport_familie.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_omgeving.h"
#include "model/personen.h"
#include "reports/engine/sjab.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/engine/tag_tokens.h"
#include "settings/configuratie.h"
#include "sjabloon_proef.h"

namespace {

using fixtures::Familie;
using fixtures::RapportFamilie;
using sjabloon_proef::Tekst;

const std::filesystem::path kSjablonen =
    std::filesystem::path(HELMROD_SOURCE_DIR) / "data/Helmrod sjablonen/Grafische rapporten";
const std::filesystem::path kGoud =
    std::filesystem::path(HELMROD_SOURCE_DIR) / "tests/reports/data/grafisch";

// The graphic preferences, on top of those of a new installation.
struct Voorkeuren {
  int32_t generaties_voorgeslacht = 5;
  int32_t generaties_nageslacht = 5;
  bool nummering = false;
  bool herhaling = false;
  bool alleen_geregistreerd = true;
  bool geslacht = true;
  bool datums = false;
  bool heden_naar_verleden = true;
};

// Sets the preferences for its life and gives the old ones back after.
class ZetVoorkeuren {
 public:
  explicit ZetVoorkeuren(const Voorkeuren& k) : bewaard_(Configuratie.Voorkeur) {
    const ConfiguratieOmgeving omgeving = fixtures::TestOmgeving(map_);
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v = VOORKEUR_REC{};
    ZetStandaardWaarden(v, omgeving);
    v.GrafischGeneratiesVoorgeslacht = k.generaties_voorgeslacht;
    v.GrafischGeneratiesNageslacht = k.generaties_nageslacht;
    v.SetKwartierNummering(k.nummering);
    v.SetKwartierHerhaling(k.herhaling);
    v.SetAlleenGeregistreerdeVoorouders(k.alleen_geregistreerd);
    v.GrafischGeslachtsaanduiding = k.geslacht ? 1 : 0;
    v.SetDatumsEnPlaatsen(k.datums);
    v.SetHedenNaarVerleden(k.heden_naar_verleden);
    v.SetVerledenNaarHeden(!k.heden_naar_verleden);
  }
  ~ZetVoorkeuren() { Configuratie.Voorkeur = bewaard_; }
  ZetVoorkeuren(const ZetVoorkeuren&) = delete;
  ZetVoorkeuren& operator=(const ZetVoorkeuren&) = delete;

 private:
  fixtures::TempDir map_;
  VOORKEUR_REC bewaard_;
};

std::string Lees(const std::filesystem::path& pad) {
  std::ifstream f(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Rapport {
  std::string naam;    // the page's file, relative to the output root
  std::string pagina;  // what the template wrote there
  HarnasUitkomst u;
};

Rapport Draai(Stamboom& boom, const std::string& sjabloon, uint32_t start,
              const Voorkeuren& v = {}) {
  fixtures::TempDir map;
  ExportResultaten res;
  res.sjabloon = (kSjablonen / (sjabloon + ".hsj")).string();
  res.data_map = map.File("uit");
  res.uitvoer_type = "HTML";
  res.uniek_nummer = [] { return 7u; };
  res.vandaag = [] { return Datum::Maak(2026, 1, 1); };
  ZetVoorkeuren voorkeuren(v);
  Rapport r;
  const PERSOON_REC persoon = boom.Personen().GetPersoon(start);
  Sjab::trace_aan = false;
  r.u = DraaiSjabloon(&boom, &persoon, res,
                      [](Sjab& s) { s.ZetVasteWaarde(Tag("_CURRVERS"), Tekst("9.1.0")); });
  for (const std::string& naam : r.u.bestanden) {
    if (naam.size() < 5 || naam.substr(naam.size() - 5) != ".html") continue;
    EXPECT_TRUE(r.naam.empty()) << "a second page: " << naam;
    r.naam = naam;
    r.pagina = Lees(std::filesystem::path(res.data_map) / naam);
  }
  return r;
}

void VergelijkMetGoud(const Rapport& r, const std::string& goud) {
  const std::filesystem::path pad = kGoud / goud;
  if (std::getenv("HELMROD_GOUDEN_SCHRIJVEN") != nullptr) {
    std::filesystem::create_directories(kGoud);
    std::ofstream(pad, std::ios::binary) << r.pagina;
  }
  EXPECT_EQ(r.pagina, Lees(pad)) << goud;
}

// Every "#anchor" the page links to is a name on the page, and no tree text
// reaches it unescaped.
void ControleerPagina(const Rapport& r, const std::string& wat) {
  std::set<std::string> namen;
  const std::regex naam_re("<a name=\"([^\"]*)\">");
  for (std::sregex_iterator i(r.pagina.begin(), r.pagina.end(), naam_re), e; i != e; ++i)
    namen.insert((*i)[1]);
  const std::regex link_re("<a href=\"([^\"]*)\">");
  for (std::sregex_iterator i(r.pagina.begin(), r.pagina.end(), link_re), e; i != e; ++i) {
    const std::string doel = (*i)[1];
    ASSERT_FALSE(doel.empty()) << wat;
    EXPECT_EQ(doel[0], '#') << wat << ": " << doel;
    EXPECT_TRUE(namen.count(doel.substr(1))) << wat << ": " << doel;
  }
  EXPECT_EQ(r.pagina.find("<NT>"), std::string::npos) << wat;
  EXPECT_EQ(r.pagina.find("NogNietKlaar"), std::string::npos) << wat;
}

struct Geval {
  const char* sjabloon;
  uint32_t start;
  const char* goud;
};

// Each template with the default preferences, from a person that shows what
// it draws: the ancestors of a grandchild, the lines of a grandchild and the
// descendants of a grandparent.
TEST(GrafischeRapporten, EachTemplateWritesItsGoldenPage) {
  RapportFamilie fam;
  const Geval kGevallen[] = {
      {"Kwartierstaat (Grafisch)", Familie::kTom, "kwartierstaat.html"},
      {"Stamreeks (Grafisch)", Familie::kTom, "stamreeks.html"},
      {"Matrilineaire reeks (Grafisch)", Familie::kTom, "matrilineaire_reeks.html"},
      {"Afstammingsreeks (Grafisch)", Familie::kDaan, "afstammingsreeks.html"},
      {"Naamreeks (Grafisch)", RapportFamilie::kNoor, "naamreeks.html"},
      {"Parenteel (Grafisch)", Familie::kJan, "parenteel.html"},
      {"Genealogie (Grafisch)", Familie::kJan, "genealogie.html"},
      {"Nageslacht vrouwelijke lijn (Grafisch)", Familie::kAnna,
       "nageslacht_vrouwelijke_lijn.html"},
      {"Naamgenealogie (Grafisch)", Familie::kKees, "naamgenealogie.html"},
  };
  for (const Geval& g : kGevallen) {
    const Rapport r = Draai(fam.Boom(), g.sjabloon, g.start);
    EXPECT_EQ(r.u.status, SjabloonStatus::kKlaar) << g.sjabloon << "\n" << r.u.log;
    EXPECT_EQ(r.u.fouten, 0) << g.sjabloon << "\n" << r.u.log;
    // A chart writes its page and nothing to the log, not even an empty line.
    EXPECT_EQ(r.u.log, "") << g.sjabloon;
    EXPECT_EQ(r.naam.substr(0, 2), "7/") << g.sjabloon;
    ControleerPagina(r, g.sjabloon);
    VergelijkMetGoud(r, g.goud);
  }
}

// The preferences that change the charts: pages of 2 and 4 generations (with
// the continuation links between pages), numbering, dates and places, empty
// boxes for unknown parents, and the order of a line.
TEST(GrafischeRapporten, PreferenceVariationsWriteTheirGoldenPages) {
  RapportFamilie fam;
  struct Variatie {
    const char* sjabloon;
    uint32_t start;
    Voorkeuren v;
    const char* goud;
  };
  Voorkeuren twee;
  twee.generaties_voorgeslacht = 2;
  twee.generaties_nageslacht = 2;
  twee.nummering = true;
  Voorkeuren vier;
  vier.generaties_voorgeslacht = 4;
  vier.generaties_nageslacht = 4;
  vier.datums = true;
  vier.alleen_geregistreerd = false;
  vier.geslacht = false;
  Voorkeuren verleden;
  verleden.heden_naar_verleden = false;
  verleden.nummering = true;
  const Variatie kVariaties[] = {
      {"Kwartierstaat (Grafisch)", Familie::kTom, twee, "kwartierstaat_2_generaties.html"},
      {"Kwartierstaat (Grafisch)", RapportFamilie::kNoor, vier, "kwartierstaat_4_generaties.html"},
      {"Parenteel (Grafisch)", Familie::kJan, twee, "parenteel_2_generaties.html"},
      {"Parenteel (Grafisch)", Familie::kKees, vier, "parenteel_4_generaties.html"},
      {"Stamreeks (Grafisch)", RapportFamilie::kNoor, verleden,
       "stamreeks_verleden_naar_heden.html"},
  };
  for (const Variatie& g : kVariaties) {
    const Rapport r = Draai(fam.Boom(), g.sjabloon, g.start, g.v);
    EXPECT_EQ(r.u.fouten, 0) << g.goud << "\n" << r.u.log;
    ControleerPagina(r, g.goud);
    VergelijkMetGoud(r, g.goud);
  }
}

std::set<std::string> Vakken(const std::string& pagina, int64_t* aantal) {
  std::set<std::string> ids;
  *aantal = 0;
  const std::regex vak_re("<a name=\"p-([0-9]+)\">");
  for (std::sregex_iterator i(pagina.begin(), pagina.end(), vak_re), e; i != e; ++i) {
    ids.insert((*i)[1]);
    ++*aantal;
  }
  return ids;
}

// A closed population collapses the pedigree of its last generation: without
// repetition an ancestor met again gets a box that refers to the first one
// and its ancestors are not drawn again; with repetition they are, and the
// same ancestors appear either way.
TEST(GrafischeRapporten, RepeatedAncestorsReferToTheirFirstBox) {
  synthetic::GeslotenPopulatie populatie(80, 5, 6);
  ASSERT_TRUE(populatie.IsOpen());
  const uint32_t start = populatie.LaatsteGeneratie().back();
  Voorkeuren v;
  v.generaties_voorgeslacht = 3;
  const Rapport zonder = Draai(populatie.Tree(), "Kwartierstaat (Grafisch)", start, v);
  v.herhaling = true;
  const Rapport met = Draai(populatie.Tree(), "Kwartierstaat (Grafisch)", start, v);
  for (const Rapport* r : {&zonder, &met}) {
    EXPECT_EQ(r->u.fouten, 0) << r->u.log;
    ControleerPagina(*r, "kwartierstaat met kwartierverlies");
  }
  int64_t vakken_zonder = 0;
  int64_t vakken_met = 0;
  EXPECT_EQ(Vakken(zonder.pagina, &vakken_zonder), Vakken(met.pagina, &vakken_met));
  EXPECT_LT(vakken_zonder, vakken_met);
  EXPECT_NE(zonder.pagina.find("zie eerder"), std::string::npos);
  EXPECT_EQ(met.pagina.find("zie eerder"), std::string::npos);
}

}  // namespace
