// What a GEDCOM file says is kept or told, never changed in silence: a
// divorce without a date, a first name without a surname, a date read in
// part, and a log whose errors are the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/progress.h"
#include "app/tekenvouw.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom/format/gedcom_datum.h"
#include "import_hulp.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "rondgang_hulp.h"

namespace {

using import_hulp::Import;
using import_hulp::RuweDatum;

const std::string kBegin = "0 HEAD\n1 SOUR test\n1 CHAR ANSI\n";

// The lines below the first FAM record of an export, as "level tag value".
std::vector<std::string> GezinRegels(Stamboom& boom, const fixtures::TempDir& map) {
  std::vector<std::string> uit;
  for (const rondgang_hulp::Record& r :
       rondgang_hulp::Lees(rondgang_hulp::Exporteer(boom, map.Path() / "uit"))) {
    if (r.tag != "FAM") continue;
    for (const rondgang_hulp::Regel& l : r.regels)
      if (l.tag != "HUSB" && l.tag != "WIFE")
        uit.push_back(std::to_string(l.level) + " " + l.tag +
                      (l.waarde.empty() ? "" : " " + l.waarde));
    break;
  }
  return uit;
}

// A DIV that says no more than that the relation ended ends it as
// pronounced; the export writes that end back, and the second import reads
// the same end from it.
TEST(GedcomImportBehoud, ADivorceWithoutDateEndsTheRelation) {
  struct Geval {
    const char* regels;
    uint8_t soort;
    const char* datum;
  } gevallen[] = {
      {"1 DIV Y", kUitgesproken, "-"},
      {"1 DIV", kUitgesproken, "-"},
      {"1 DIV ", kUitgesproken, "-"},
      {"1 _DIV", kUitgesproken, "-"},
      {"1 _DIV Y", kUitgesproken, "-"},
      {"1 DIV\n2 NOTE vonnis", kUitgesproken, "-"},
      {"1 DIV Y\n2 DATE 1965", kUitgesproken, "1965"},
      {"1 DIV\n2 TYPE geregistreerd", kGeregistreerd, "-"},
      // A date alone marks the end, as it always did.
      {"1 DIV\n2 DATE 1965", kGeenScheiding, "1965"},
      // "N": the relation did not end.
      {"1 DIV N", kGeenScheiding, "-"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regels);
    Import eerste;
    ASSERT_TRUE(
        eerste.Tekst(kBegin +
                     "0 @I1@ INDI\n1 NAME Jan /Smit/\n1 SEX M\n0 @I2@ INDI\n1 NAME Els /Bos/\n"
                     "1 SEX F\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n" +
                     g.regels + "\n0 TRLR\n"));
    ASSERT_EQ(eerste.Relaties().size(), 1u);
    EXPECT_EQ(eerste.Relaties()[0].Scheiding(), g.soort);
    EXPECT_EQ(RuweDatum(eerste.Relaties()[0].divorceDate), g.datum);
    EXPECT_TRUE(eerste.opvang.Fouten().empty()) << eerste.opvang.Fouten()[0];
    fixtures::TempDir map;
    const std::vector<std::string> fam = GezinRegels(eerste.Boom(), map);
    EXPECT_EQ(std::count(fam.begin(), fam.end(), "1 DIV"),
              g.soort != kGeenScheiding || std::string(g.datum) != "-")
        << ::testing::PrintToString(fam);
    Import tweede;
    ASSERT_TRUE(tweede.Bestand((map.Path() / "uit.ged").string()));
    ASSERT_EQ(tweede.Relaties().size(), 1u);
    EXPECT_EQ(tweede.Relaties()[0].Scheiding(), g.soort);
    EXPECT_EQ(tweede.Relaties()[0].divorceDate, eerste.Relaties()[0].divorceDate);
  }
}

// The first NAME that names the person is the name, with or without a
// surname; every later NAME becomes an alias fact, told but no error.
TEST(GedcomImportBehoud, TheFirstNameIsTheName) {
  struct Geval {
    const char* regels;
    const char* voornaam;
    const char* achternaam;
    std::vector<std::string> aliassen;
  } gevallen[] = {
      {"1 NAME Robert I (Count) of ARTOIS //\n1 NAME Robert //",
       "Robert I (Count) of ARTOIS",
       "",
       {"Robert //"}},
      {"1 NAME Pepin III 'the Short'/\n1 NAME Pepin /the Short/\n2 GIVN Pepin",
       "Pepin III 'the Short'",
       "",
       {"Pepin /the Short/\r\nGIVN Pepin"}},
      {"1 NAME\n2 GIVN Jan\n1 NAME Johannes /Smid/", "Jan", "", {"Johannes /Smid/"}},
      {"1 NAME Jan /Smit/\n1 NAME Johannes /Smid/", "Jan", "Smit", {"Johannes /Smid/"}},
      // A NAME that names nothing leaves the name to the next one.
      {"1 NAME\n1 NAME Jan /Smit/", "Jan", "Smit", {}},
      {"1 NAME //\n1 NAME Jan /Smit/", "Jan", "Smit", {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regels);
    Import imp;
    ASSERT_TRUE(imp.Tekst(kBegin + "0 @I1@ INDI\n" + g.regels + "\n1 SEX M\n0 TRLR\n"));
    EXPECT_EQ(imp.Voornaam(1), g.voornaam);
    EXPECT_EQ(imp.Achternaam(1), g.achternaam);
    std::vector<FEIT> feiten;
    imp.Boom().GetFeiten(1, feiten, -1, false);
    std::vector<std::string> aliassen;
    for (const FEIT& f : feiten)
      if (f.type == kFeitCategorie && imp.PoolTekst(kPoolCategorie, f.value) == "Alias")
        aliassen.push_back(imp.PoolTekst(kPoolNotitie, f.note));
    EXPECT_EQ(aliassen, g.aliassen);
    EXPECT_TRUE(imp.opvang.Fouten().empty()) << imp.opvang.Fouten()[0];
    EXPECT_EQ(imp.opvang.Heeft("nog een naam, als alias bewaard"), !g.aliassen.empty());
  }
}

// A slash inside the given names, the prefix or the surname survives an
// export and a new import, whether the prefix has its own SPFX line and
// whether the import splits prefixes off. The NAME line keeps its form.
TEST(GedcomImportBehoud, ANameWithASlashInAPartComesBackWhole) {
  struct Geval {
    const char* voornamen;
    const char* voorvoegsel;
    const char* achternaam;
  } gevallen[] = {
      {"Robert (1st/2nd Baron of LORN)", "", "STEWART"},
      {"Jan", "van/von", "Berg"},
      {"Jan", "", "Smit/Smith"},
      {"Anna/Maria", "de", "Vries"},
      {"Kees", "van der/de", "Linden/Lynden"},
      // Between the first two slashes stands a name with a prefix.
      {"Maria/van Dijk", "", "Bos"},
      {"Jan/Piet", "", ""},
      {"", "", "Smit/Smith"},
  };
  for (const bool apart : {false, true}) {
    for (const bool splitsen : {true, false}) {
      for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.voornamen) + " | " + g.voorvoegsel + " | " + g.achternaam +
                     (apart ? " | SPFX" : "") + (splitsen ? " | splitsen" : ""));
        Import eerste;
        ASSERT_TRUE(eerste.Tekst(kBegin + "0 @I1@ INDI\n1 NAME Jan /Smit/\n1 SEX M\n0 TRLR\n"));
        Stamboom& boom = eerste.Boom();
        const PERSOON_REC oud = boom.Personen().GetPersoon(1);
        PERSOON_REC nieuw = oud;
        const auto tekst = [&](int pool, const std::string& t) {
          return t.empty() ? 0u : boom.Pool(PoolSlot(pool))->AddText(t, true);
        };
        nieuw.persoon.givenNames = tekst(kPoolVoornaam, g.voornamen);
        nieuw.persoon.prefix = tekst(kPoolVoorvoegsel, g.voorvoegsel);
        nieuw.persoon.surname = tekst(kPoolAchternaam, g.achternaam);
        ASSERT_TRUE(boom.SavePersoon(oud, nieuw, false));

        gedcom::ExportOpties opties;
        opties.alleenPubliek = false;
        opties.voorvoegselApart = apart;
        GeenVoortgang voortgang;
        fixtures::TempDir map;
        const gedcom::ExportResultaat r =
            gedcom::GedcomExporter(boom, opties)
                .Export((map.Path() / "uit").string(), {1}, voortgang, {});
        ASSERT_TRUE(r.Gereed()) << r.reden;
        if (std::string(g.voornamen).rfind("Robert", 0) == 0) {
          const auto records = rondgang_hulp::Lees(r.pad);
          const auto indi =
              std::find_if(records.begin(), records.end(),
                           [](const rondgang_hulp::Record& x) { return x.tag == "INDI"; });
          ASSERT_NE(indi, records.end());
          ASSERT_GE(indi->regels.size(), 2u);
          EXPECT_EQ(indi->regels[1].waarde, "Robert (1st/2nd Baron of LORN)/STEWART/");
        }

        Import tweede;
        tweede.gedcom.optPrefixes = splitsen;
        ASSERT_TRUE(tweede.Bestand(r.pad));
        const PERSOON p = tweede.Persoon(1);
        EXPECT_EQ(tweede.PoolTekst(kPoolVoornaam, p.givenNames), g.voornamen);
        EXPECT_EQ(tweede.PoolTekst(kPoolVoorvoegsel, p.prefix), g.voorvoegsel);
        EXPECT_EQ(tweede.PoolTekst(kPoolAchternaam, p.surname), g.achternaam);
        std::vector<std::string> meldingen;
        for (const import_hulp::Bericht& b : tweede.opvang.berichten)
          if (b.regel > 0) meldingen.push_back(b.tekst);
        EXPECT_EQ(meldingen, std::vector<std::string>());
      }
    }
  }
}

// Many writers repeat the prefix in the SURN line ("van der Berg"): the
// prefix the NAME value gave is not doubled, with or without an SPFX line,
// and what the import made comes back the same from its own export. The
// prefix is matched word for word, letter case ignored; what does not start
// with it, an NPFX (a predicate) and an empty SPFX (no prefix) leave the
// surname as the file has it.
TEST(GedcomImportBehoud, ASurnameLineThatRepeatsThePrefixDoesNotDoubleIt) {
  struct Geval {
    const char* regels;
    bool splitsen;
    const char* voornaam;
    const char* voorvoegsel;
    const char* achternaam;
  } gevallen[] = {
      {"1 NAME Beatrix /de (VALLE) VAUX/\n2 SURN de (VALLE) VAUX", true, "Beatrix", "de",
       "(VALLE) VAUX"},
      {"1 NAME Anna /van der Berg/\n2 SURN van der Berg", true, "Anna", "van der", "Berg"},
      {"1 NAME Jan /van Dijk/\n2 SURN van Dijk/Smit", true, "Jan", "van", "Dijk/Smit"},
      {"1 NAME Jan /de Vries/\n2 SURN De Vries", true, "Jan", "de", "Vries"},
      {"1 NAME Anna /van der Berg/\n2 SURN van  der Berg", true, "Anna", "van der", "Berg"},
      {"1 NAME Piet /d'Ancona/\n2 SURN d'Ancona", true, "Piet", "d'", "Ancona"},
      {"1 NAME Anna /van der Berg/\n2 GIVN Anna Maria\n2 SURN van der Berg\n2 SPFX van der", true,
       "Anna Maria", "van der", "Berg"},
      {"1 NAME Piet /van Dam/\n2 SPFX van\n2 SURN van Dam", false, "Piet", "van", "Dam"},
      // Nothing to take off.
      {"1 NAME Jan /van Dijk/\n2 SURN Dijk", true, "Jan", "van", "Dijk"},
      {"1 NAME Jan /de Vries/\n2 SURN Devries", true, "Jan", "de", "Devries"},
      {"1 NAME Jan /van der Berg/\n2 SURN van Berg", true, "Jan", "van der", "van Berg"},
      {"1 NAME Jan /Smit/\n2 NPFX jhr.\n2 SURN jhr. Smit", true, "Jan", "", "jhr. Smit"},
      {"1 NAME Jan /van Dijk/Smit/\n2 SPFX\n2 SURN van Dijk/Smit", true, "Jan", "", "van Dijk/Smit"},
      {"1 NAME Anna /van der Berg/\n2 SURN van der Berg", false, "Anna", "", "van der Berg"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.regels) + (g.splitsen ? " | splitsen" : ""));
    Import eerste;
    eerste.gedcom.optPrefixes = g.splitsen;
    ASSERT_TRUE(eerste.Tekst(kBegin + "0 @I1@ INDI\n" + g.regels + "\n1 SEX F\n0 TRLR\n"));
    const PERSOON p = eerste.Persoon(1);
    EXPECT_EQ(eerste.PoolTekst(kPoolVoornaam, p.givenNames), g.voornaam);
    EXPECT_EQ(eerste.PoolTekst(kPoolVoorvoegsel, p.prefix), g.voorvoegsel);
    EXPECT_EQ(eerste.PoolTekst(kPoolAchternaam, p.surname), g.achternaam);
    // The export of what came in, imported again, gives the same name (the
    // export writes the prefix inside the slashes for an import that splits).
    if (!g.splitsen) continue;
    fixtures::TempDir map;
    Import tweede;
    ASSERT_TRUE(
        tweede.Bestand(rondgang_hulp::Exporteer(eerste.Boom(), map.Path() / "uit").string()));
    const PERSOON q = tweede.Persoon(1);
    EXPECT_EQ(tweede.PoolTekst(kPoolVoornaam, q.givenNames), g.voornaam);
    EXPECT_EQ(tweede.PoolTekst(kPoolVoorvoegsel, q.prefix), g.voorvoegsel);
    EXPECT_EQ(tweede.PoolTekst(kPoolAchternaam, q.surname), g.achternaam);
  }
}

// A date read in part keeps what was read, with its text in the note beside
// it; a dual year is its later year where its second part names the year
// after the first, and otherwise its first year, read in part. A "?" in
// the place of the month or day, or against it, leaves that part unknown
// and the parts around it where they stand. What names no year, or a
// doubtful year (a "?" against or in the year, or against a word of three
// or more digits wherever it stands), is no date: its text stays in the
// note. The log says which year was kept only when it was, and no export
// writes a year 0.
TEST(GedcomImportBehoud, ADateReadInPartKeepsItsYear) {
  struct Geval {
    const char* waarde;
    const char* geboorte;              // raw text of the stored date, "-" for none
    const char* melding;               // the log line about line 7 ("" for none)
    bool fout;                         // that line counts among the errors
    std::vector<std::string> export_;  // the date lines below BIRT in the export
  } gevallen[] = {
      {"12 OCT 1850", "12 OCT 1850", "", false, {"2 DATE 12 OCT 1850"}},
      {"ABT 1850", "ABT 1850", "", false, {"2 DATE ABT 1850", "2 _DATE ABT 1850"}},
      {"1908 ?", "1908", "datum benaderd gelezen: 1908 ?", true, {"2 DATE 1908", "2 _DATE 1908"}},
      {"ABT 1850 ?",
       "ABT 1850",
       "datum benaderd gelezen: ABT 1850 ?",
       true,
       {"2 DATE ABT 1850", "2 _DATE ABT 1850"}},
      {"12 MAR 1908?",
       "12 MAR 1908",
       "datum benaderd gelezen: 12 MAR 1908?",
       true,
       {"2 DATE 12 MAR 1908"}},
      {"ABC ?", "-", "datum niet begrepen, in de notitie bewaard: ABC ?", true, {}},
      {"1700/01",
       "1701",
       "dubbel jaartal, het latere jaar bewaard: 1700/01",
       false,
       {"2 DATE 1701", "2 _DATE 1701"}},
      {"ABT 9 FEB 1720/21",
       "ABT 9 FEB 1721",
       "dubbel jaartal, het latere jaar bewaard: ABT 9 FEB 1720/21",
       false,
       {"2 DATE ABT 9 FEB 1721"}},
      {"1700/01 ?",
       "1701",
       "datum benaderd gelezen: 1700/01 ?",
       true,
       {"2 DATE 1701", "2 _DATE 1701"}},
      {"12 MAR 1637/1638",
       "12 MAR 1638",
       "dubbel jaartal, het latere jaar bewaard: 12 MAR 1637/1638",
       false,
       {"2 DATE 12 MAR 1638"}},
      {"MAR 1700/1701",
       "MAR 1701",
       "dubbel jaartal, het latere jaar bewaard: MAR 1700/1701",
       false,
       {"2 DATE MAR 1701", "2 _DATE MAR 1701"}},
      {"1637/38",
       "1638",
       "dubbel jaartal, het latere jaar bewaard: 1637/38",
       false,
       {"2 DATE 1638", "2 _DATE 1638"}},
      {"1815/1816",
       "1816",
       "dubbel jaartal, het latere jaar bewaard: 1815/1816",
       false,
       {"2 DATE 1816", "2 _DATE 1816"}},
      {"ABT 1103/1104",
       "ABT 1104",
       "dubbel jaartal, het latere jaar bewaard: ABT 1103/1104",
       false,
       {"2 DATE ABT @#DJULIAN@ 1104", "2 _DATE ABT 1104"}},
      {"1699/00",
       "1700",
       "dubbel jaartal, het latere jaar bewaard: 1699/00",
       false,
       {"2 DATE 1700", "2 _DATE 1700"}},
      // A second part that names no year after the first: the first year.
      {"1637/36", "1637", "datum benaderd gelezen: 1637/36", true, {"2 DATE 1637", "2 _DATE 1637"}},
      {"1850/0", "1850", "datum benaderd gelezen: 1850/0", true, {"2 DATE 1850", "2 _DATE 1850"}},
      {"ABT 12 MAR 1637/40",
       "ABT 12 MAR 1637",
       "datum benaderd gelezen: ABT 12 MAR 1637/40",
       true,
       {"2 DATE ABT 12 MAR 1637"}},
      {"12 MAR 1637/99999",
       "12 MAR 1637",
       "datum benaderd gelezen: 12 MAR 1637/99999",
       true,
       {"2 DATE 12 MAR 1637"}},
      // A "?" where the month or the day stands.
      {"12 ? 1908",
       "12 UNKNOWN 1908",
       "datum benaderd gelezen: 12 ? 1908",
       true,
       {"2 DATE 1908", "2 _DATE 12 UNKNOWN 1908"}},
      {"? 1908",
       "UNKNOWN 1908",
       "datum benaderd gelezen: ? 1908",
       true,
       {"2 DATE 1908", "2 _DATE UNKNOWN 1908"}},
      {"? OCT 1850",
       "OCT 1850",
       "datum benaderd gelezen: ? OCT 1850",
       true,
       {"2 DATE OCT 1850", "2 _DATE OCT 1850"}},
      // A doubtful day or month is unknown; the parts around it stay.
      {"12? OCT 1850",
       "OCT 1850",
       "datum benaderd gelezen: 12? OCT 1850",
       true,
       {"2 DATE OCT 1850", "2 _DATE OCT 1850"}},
      {"?12 OCT 1850",
       "OCT 1850",
       "datum benaderd gelezen: ?12 OCT 1850",
       true,
       {"2 DATE OCT 1850", "2 _DATE OCT 1850"}},
      {"ABT 1? OCT 1850",
       "ABT OCT 1850",
       "datum benaderd gelezen: ABT 1? OCT 1850",
       true,
       {"2 DATE ABT OCT 1850", "2 _DATE ABT OCT 1850"}},
      {"12 10? 1850",
       "12 UNKNOWN 1850",
       "datum benaderd gelezen: 12 10? 1850",
       true,
       {"2 DATE 1850", "2 _DATE 12 UNKNOWN 1850"}},
      {"12 OCT? 1850",
       "12 UNKNOWN 1850",
       "datum benaderd gelezen: 12 OCT? 1850",
       true,
       {"2 DATE 1850", "2 _DATE 12 UNKNOWN 1850"}},
      {"MAY ?", "-", "datum niet begrepen, in de notitie bewaard: MAY ?", true, {}},
      {"10+", "-", "datum niet begrepen, in de notitie bewaard: 10+", true, {}},
      {"?", "-", "datum niet begrepen, in de notitie bewaard: ?", true, {}},
      // A doubtful digit: without its mark the number is another year.
      {"185?", "-", "datum niet begrepen, in de notitie bewaard: 185?", true, {}},
      {"ABT 192?", "-", "datum niet begrepen, in de notitie bewaard: ABT 192?", true, {}},
      {"18?5", "-", "datum niet begrepen, in de notitie bewaard: 18?5", true, {}},
      {"12 MAR 19??", "-", "datum niet begrepen, in de notitie bewaard: 12 MAR 19??", true, {}},
      {"12? OCT 185?", "-", "datum niet begrepen, in de notitie bewaard: 12? OCT 185?", true, {}},
      {"BET 1850 AND 186?",
       "-",
       "datum niet begrepen, in de notitie bewaard: BET 1850 AND 186?",
       true,
       {}},
      // A doubtful year is no year wherever it stands: a doubted word of
      // three or more digits is a year, also in the place of the day.
      {"?1850", "-", "datum niet begrepen, in de notitie bewaard: ?1850", true, {}},
      {"ABT ?1850", "-", "datum niet begrepen, in de notitie bewaard: ABT ?1850", true, {}},
      {"12 OCT ?1850", "-", "datum niet begrepen, in de notitie bewaard: 12 OCT ?1850", true, {}},
      {"?1189 or 1194",
       "-",
       "datum niet begrepen, in de notitie bewaard: ?1189 or 1194",
       true,
       {}},
      {"1189? OR 1194",
       "-",
       "datum niet begrepen, in de notitie bewaard: 1189? OR 1194",
       true,
       {}},
      {"?1189 OCT 1194",
       "-",
       "datum niet begrepen, in de notitie bewaard: ?1189 OCT 1194",
       true,
       {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.waarde);
    Import imp;
    ASSERT_TRUE(imp.Tekst(kBegin + "0 @I1@ INDI\n1 NAME Jan /Smit/\n1 BIRT\n2 DATE " + g.waarde +
                          "\n2 PLAC Delft\n0 TRLR\n"));
    const PERSOON p = imp.Persoon(1);
    EXPECT_EQ(RuweDatum(p.birthDate), g.geboorte);
    // A date read whole needs no text beside it.
    EXPECT_EQ(imp.PoolTekst(kPoolNotitie, p.birthNote),
              *g.melding ? std::string("Datum: ") + g.waarde : "");
    std::vector<std::string> meldingen;
    for (const import_hulp::Bericht& b : imp.opvang.berichten)
      if (b.regel > 0) meldingen.push_back((b.fout ? "FOUT " : "") + b.tekst);
    EXPECT_EQ(meldingen, *g.melding
                             ? std::vector<std::string>{(g.fout ? "FOUT Regel 7: " : "Regel 7: ") +
                                                        std::string(g.melding)}
                             : std::vector<std::string>{});
    fixtures::TempDir map;
    std::vector<std::string> geboorte;
    for (const rondgang_hulp::Record& r :
         rondgang_hulp::Lees(rondgang_hulp::Exporteer(imp.Boom(), map.Path() / "uit"))) {
      if (r.tag != "INDI") continue;
      for (size_t i = 0; i < r.regels.size(); ++i) {
        if (r.regels[i].tag != "BIRT") continue;
        for (size_t j = i + 1; j < r.regels.size() && r.regels[j].level > 1; ++j)
          if (r.regels[j].tag == "DATE" || r.regels[j].tag == "_DATE")
            geboorte.push_back(std::to_string(r.regels[j].level) + " " + r.regels[j].tag + " " +
                               r.regels[j].waarde);
      }
    }
    EXPECT_EQ(geboorte, g.export_);
  }
}

// A family with one partner is ordinary GEDCOM: no line of the log. The real
// errors keep their level and their lines.
TEST(GedcomImportBehoud, TheLogHoldsTheRealErrors) {
  Import imp;
  ASSERT_TRUE(
      imp.Tekst(kBegin +
                "0 @I1@ INDI\n1 NAME Jan /Smit/\n1 BIRT\n2 DATE gisteren avond laat\n"  // 4-7
                "0 @I2@ INDI\n1 NAME Els /Bos/\n"                                       // 8-9
                "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"                                // 10-12
                "0 @F2@ FAM\n1 WIFE @I2@\n"                                             // 13-14
                "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I9@\n"                                // 15-17
                "0 @F4@ FAM\n1 MARR\n2 DATE 1900\n"                                     // 18-20
                "0 TRLR\n"));
  // The families of one partner are not even told.
  EXPECT_FALSE(imp.opvang.Heeft("@F1@"));
  EXPECT_FALSE(imp.opvang.Heeft("@F2@"));
  // In the order of the conversion: the families come before the persons.
  EXPECT_EQ(imp.opvang.Fouten(),
            (std::vector<std::string>{
                "17: Regel 17: WIFE verwijst naar @I9@, dat niet bestaat",
                "18: Regel 18: gezin @F4@ heeft geen twee partners; wat het over de partners "
                "zegt staat in de notitie van de relatie",
                "7: Regel 7: datum niet begrepen, in de notitie bewaard: gisteren avond laat"}));
}

// A letter the tree cannot hold is told in the log as the letters question
// names it: by its code point in the program text (the log file), by itself
// on screen, a mark without its letter on a dotted circle.
TEST(GedcomImportBehoud, TheLogShowsTheLettersAsTheQuestionDoes) {
  Import imp;
  ASSERT_TRUE(imp.Tekst("0 HEAD\n1 CHAR UTF-8\n"
                        "0 @I1@ INDI\n1 NAME \xC5\x81ucja /Wo\xC5\xBAniak/\n"  // 3-4
                        "1 NOTE \xCC\x81x\n0 TRLR\n"));                           // 5
  EXPECT_EQ(imp.Voornaam(1), "Lucja");
  EXPECT_EQ(imp.Achternaam(1), "Wozniak");
  std::vector<std::string> teksten;
  std::vector<std::u16string> getoond;
  for (const import_hulp::Bericht& b : imp.opvang.berichten) {
    if (b.regel == 0) continue;
    teksten.push_back(b.tekst);
    getoond.push_back(b.getoond);
  }
  EXPECT_EQ(teksten,
            (std::vector<std::string>{
                "Regel 4: het teken U+0141 komt niet voor in de tekenset van de stamboom; "
                "vervangen door L",
                "Regel 4: het teken U+017A komt niet voor in de tekenset van de stamboom; "
                "vervangen door z",
                "Regel 5: het teken U+0301 komt niet voor in de tekenset van de stamboom; "
                "weggelaten"}));
  EXPECT_EQ(getoond,
            (std::vector<std::u16string>{
                u"Regel 4: het teken \u0141 komt niet voor in de tekenset van de stamboom; "
                u"vervangen door L",
                u"Regel 4: het teken \u017A komt niet voor in de tekenset van de stamboom; "
                u"vervangen door z",
                u"Regel 5: het teken \u25CC\u0301 komt niet voor in de tekenset van de stamboom; "
                u"weggelaten"}));
  // The question shows the same letter the same way.
  const VraagTekst vraag = VervangenTekensVraag({{0x0141, "L"}}, "Lucja");
  EXPECT_NE(vraag.getoond.find(u"\u0141 wordt L"), std::u16string::npos);
}

}  // namespace
