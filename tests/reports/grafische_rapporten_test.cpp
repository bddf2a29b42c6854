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

#include "fixtures/rapport_familie.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "reports/engine/sjab.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/engine/tag_tokens.h"
#include "sjabloon_proef.h"

namespace {

using fixtures::Familie;
using fixtures::RapportFamilie;
using sjabloon_proef::Getal;
using sjabloon_proef::Tekst;

const std::filesystem::path kSjablonen =
    std::filesystem::path(HELMROD_SOURCE_DIR) / "data/Helmrod sjablonen/Grafische rapporten";
const std::filesystem::path kGoud =
    std::filesystem::path(HELMROD_SOURCE_DIR) / "tests/reports/data/grafisch";

// The graphic preferences as the preference tags report them; the defaults
// are those of a new installation.
struct Voorkeuren {
  int32_t generaties_voorgeslacht = 5;
  int32_t generaties_nageslacht = 5;
  int32_t nummering = 0;
  int32_t herhaling = 0;
  int32_t alleen_geregistreerd = 1;
  int32_t geslacht = 1;
  int32_t datums = 0;
  int32_t heden_naar_verleden = 1;
};

void ZetVoorkeuren(Sjab& s, const Voorkeuren& v) {
  s.ZetVasteWaarde(Tag("_PREFNGRASCEGENA"), Getal(v.generaties_voorgeslacht));
  s.ZetVasteWaarde(Tag("_PREFNGRDESCGENA"), Getal(v.generaties_nageslacht));
  s.ZetVasteWaarde(Tag("_PREFGRAPWIDT"), Getal(18));
  s.ZetVasteWaarde(Tag("_PREFCOLOMALE"), Tekst("#FFFFCC"));
  s.ZetVasteWaarde(Tag("_PREFCOLOFEMA"), Tekst("#FFCCFF"));
  s.ZetVasteWaarde(Tag("_PREFCOLOUNKN"), Tekst("#FFFFFF"));
  s.ZetVasteWaarde(Tag("_PREFNUMB"), Getal(v.nummering));
  s.ZetVasteWaarde(Tag("_PREFREPE"), Getal(v.herhaling));
  s.ZetVasteWaarde(Tag("_PREFASCEREGI"), Getal(v.alleen_geregistreerd));
  s.ZetVasteWaarde(Tag("_PREFSEX"), Getal(v.geslacht));
  s.ZetVasteWaarde(Tag("_PREFDATA"), Getal(v.datums));
  s.ZetVasteWaarde(Tag("_PREFASCEASCE"), Getal(v.heden_naar_verleden));
  s.ZetVasteWaarde(Tag("_CURRVERS"), Tekst("9.1.0"));
  SjabWaarde vandaag;
  vandaag.soort = 1;
  vandaag.datum = Datum::Maak(2026, 1, 1);
  s.ZetVasteWaarde(Tag("_CURRDATE"), vandaag);
}

// Until the engine writes report files itself: the file tags of a template
// that writes one page, "_FILENAME" naming it and "_WRITBEGI" writing its
// block there.
void ZetBestandTags(Sjab& s, std::string& naam, std::string& pagina) {
  s.ZetTagHandler(Tag("_FILEMODE"), [](Sjab&, TagAanroep&) { return -1; });
  s.ZetTagHandler(Tag("_FILENAME"), [&naam](Sjab&, TagAanroep& a) {
    if (a.aantal == 1) naam = a.parms[0].tekst;
    return -1;
  });
  s.ZetTagHandler(Tag("_WRITBEGI"), [&pagina](Sjab& sj, TagAanroep& a) {
    extendedFile uit(&pagina);
    sj.ExecuteBlock(a.in, uit, a.persoon, a.env, false);
    return -1;
  });
}

struct Rapport {
  std::string naam;    // the page's file name
  std::string pagina;  // what the template wrote there
  HarnasUitkomst u;
};

Rapport Draai(RapportFamilie& fam, const std::string& sjabloon, uint32_t start,
              const Voorkeuren& v = {}) {
  fixtures::TempDir map;
  ExportResultaten res;
  res.sjabloon = (kSjablonen / (sjabloon + ".hsj")).string();
  res.data_map = map.File("uit");
  res.uitvoer_type = "HTML";
  res.uniek_nummer = [] { return 7u; };
  Rapport r;
  const PERSOON_REC persoon = fam.Boom().Personen().GetPersoon(start);
  Sjab::trace_aan = false;
  r.u = DraaiSjabloon(&fam.Boom(), &persoon, res, [&](Sjab& s) {
    ZetVoorkeuren(s, v);
    ZetBestandTags(s, r.naam, r.pagina);
  });
  return r;
}

std::string Lees(const std::filesystem::path& pad) {
  std::ifstream f(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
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
    const Rapport r = Draai(fam, g.sjabloon, g.start);
    EXPECT_EQ(r.u.status, SjabloonStatus::kKlaar) << g.sjabloon << "\n" << r.u.log;
    EXPECT_EQ(r.u.fouten, 0) << g.sjabloon << "\n" << r.u.log;
    EXPECT_EQ(r.u.log.find_first_not_of(" \n"), std::string::npos) << g.sjabloon << r.u.log;
    EXPECT_FALSE(r.naam.empty()) << g.sjabloon;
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
  twee.nummering = 1;
  Voorkeuren vier;
  vier.generaties_voorgeslacht = 4;
  vier.generaties_nageslacht = 4;
  vier.datums = 1;
  vier.alleen_geregistreerd = 0;
  vier.geslacht = 0;
  Voorkeuren verleden;
  verleden.heden_naar_verleden = 0;
  verleden.nummering = 1;
  const Variatie kVariaties[] = {
      {"Kwartierstaat (Grafisch)", Familie::kTom, twee, "kwartierstaat_2_generaties.html"},
      {"Kwartierstaat (Grafisch)", RapportFamilie::kNoor, vier, "kwartierstaat_4_generaties.html"},
      {"Parenteel (Grafisch)", Familie::kJan, twee, "parenteel_2_generaties.html"},
      {"Parenteel (Grafisch)", Familie::kKees, vier, "parenteel_4_generaties.html"},
      {"Stamreeks (Grafisch)", RapportFamilie::kNoor, verleden,
       "stamreeks_verleden_naar_heden.html"},
  };
  for (const Variatie& g : kVariaties) {
    const Rapport r = Draai(fam, g.sjabloon, g.start, g.v);
    EXPECT_EQ(r.u.fouten, 0) << g.goud << "\n" << r.u.log;
    ControleerPagina(r, g.goud);
    VergelijkMetGoud(r, g.goud);
  }
}

}  // namespace
