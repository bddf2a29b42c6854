// The GEDCOM files from outside go through import, export and import
// again. A reader of this test's own counts what each file holds and
// describes what each export holds; the program's importer is only the
// thing under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/progress.h"
#include "fixtures/temp_dir.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "rondgang_hulp.h"

namespace {

namespace fs = std::filesystem;
using import_hulp::Import;
using rondgang_hulp::Exporteer;
using rondgang_hulp::IsPointer;
using rondgang_hulp::Lees;
using rondgang_hulp::NotitieVan;
using rondgang_hulp::OntdubbelAt;
using rondgang_hulp::Record;
using rondgang_hulp::Regel;

// What one file holds, by this reader.
struct Inhoud {
  size_t personen = 0, gezinnen = 0;
  // (family, child) of families with at least one partner in the file.
  std::set<std::pair<std::string, std::string>> kindLinks;
  // Persons and families described without their ids, sorted.
  std::vector<std::string> personBeschrijving, gezinBeschrijving;
};

Inhoud Beschrijf(const std::vector<Record>& records) {
  Inhoud inhoud;
  const std::map<std::string, std::string> notities = rondgang_hulp::Notities(records);
  std::set<std::string> indi;
  for (const Record& r : records)
    if (r.tag == "INDI") indi.insert(r.xref);
  // A record's own lines: its name, sex, notes and every event with its
  // date and place; links and bookkeeping are left to the families.
  const auto eigen = [&](const Record& r) {
    std::vector<std::string> delen;
    for (size_t i = 0; i < r.regels.size(); ++i) {
      const Regel& l = r.regels[i];
      // The import's own bookkeeping (the day of the import) is no content.
      if (l.level != 1 || l.tag == "_NEW" || l.tag == "CHAN") continue;
      if (l.tag == "NAME" || l.tag == "SEX") delen.push_back(l.tag + " " + l.waarde);
      if (l.tag == "NOTE") delen.push_back("NOTE " + NotitieVan(r.regels, i, notities));
      std::string datum, plaats, notitie;
      bool gebeurtenis = false;
      for (size_t j = i + 1; j < r.regels.size() && r.regels[j].level > 1; ++j) {
        const Regel& s = r.regels[j];
        if (s.level != 2) continue;
        if (s.tag == "DATE") datum = s.waarde, gebeurtenis = true;
        if (s.tag == "PLAC") plaats = s.waarde, gebeurtenis = true;
        if (s.tag == "NOTE") notitie += NotitieVan(r.regels, j, notities), gebeurtenis = true;
      }
      if (gebeurtenis) delen.push_back(l.tag + "|" + datum + "|" + plaats + "|" + notitie);
    }
    std::sort(delen.begin(), delen.end());
    std::string t;
    for (const std::string& d : delen) t += d + "; ";
    return t;
  };
  std::map<std::string, std::string> persoon;
  for (const Record& r : records) {
    if (r.tag != "INDI") continue;
    ++inhoud.personen;
    persoon[r.xref] = eigen(r);
    inhoud.personBeschrijving.push_back(persoon[r.xref]);
  }
  for (const Record& r : records) {
    if (r.tag != "FAM") continue;
    ++inhoud.gezinnen;
    std::vector<std::string> partners, kinderen;
    for (const Regel& l : r.regels) {
      if (l.level != 1 || !indi.count(l.waarde)) continue;
      if (l.tag == "HUSB" || l.tag == "WIFE") partners.push_back("[" + persoon[l.waarde] + "]");
      if (l.tag == "CHIL") kinderen.push_back("[" + persoon[l.waarde] + "]");
    }
    for (const Regel& l : r.regels) {
      if (l.level == 1 && l.tag == "CHIL" && indi.count(l.waarde) && !partners.empty())
        inhoud.kindLinks.insert({r.xref, l.waarde});
    }
    std::sort(partners.begin(), partners.end());
    std::sort(kinderen.begin(), kinderen.end());
    std::string t = eigen(r) + " partners";
    for (const std::string& p : partners) t += " " + p;
    t += " kinderen";
    for (const std::string& k : kinderen) t += " " + k;
    inhoud.gezinBeschrijving.push_back(t);
  }
  std::sort(inhoud.personBeschrijving.begin(), inhoud.personBeschrijving.end());
  std::sort(inhoud.gezinBeschrijving.begin(), inhoud.gezinBeschrijving.end());
  return inhoud;
}

// ---- the round trip ----

// The families and parent-child pairs the tree holds: every relation
// record, and every relation id that only child links carry.
std::pair<size_t, size_t> TelBoom(Stamboom& boom) {
  std::set<uint32_t> relaties;
  for (const auto& e : boom.huwelijkIndex) relaties.insert(e.relationId);
  std::set<std::pair<uint32_t, uint32_t>> kinderen;
  for (const Koppeling& k : boom.koppelingen.ToVector()) {
    if (k.kind != kKind) continue;
    relaties.insert(k.relationId);
    kinderen.insert({k.relationId, k.personB});
  }
  return {relaties.size(), kinderen.size()};
}

std::vector<fs::path> Bestanden() {
  std::vector<fs::path> uit;
  for (const auto& e : fs::recursive_directory_iterator(gedcom_hulp::FixtureMap())) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && ext == ".GED") uit.push_back(e.path());
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// Every file: the families and child links the file holds are in the tree
// and in its export, and what the first import kept, the second keeps.
// The children of a family without partners have no parent to be linked to
// (the import keeps them in the relation's note) and are not counted. The
// files of malformed/ are compared only for what their first import kept:
// what they hold by this reader is not what they mean (duplicate ids).
TEST(GedcomRondgangBestanden, FamiliesAndContentSurviveImportExportImport) {
  const std::vector<fs::path> bestanden = Bestanden();
  ASSERT_GT(bestanden.size(), 30u) << gedcom_hulp::FixtureMap();
  for (const fs::path& pad : bestanden) {
    const std::string naam = fs::relative(pad, gedcom_hulp::FixtureMap()).generic_string();
    SCOPED_TRACE(naam);
    fixtures::TempDir map;
    Import eerste;
    ASSERT_TRUE(eerste.Bestand(pad.string()));
    const Inhoud bron = Beschrijf(Lees(pad));
    const Inhoud uit1 = Beschrijf(Lees(Exporteer(eerste.Boom(), map.Path() / "een")));
    const auto [boomGezinnen, boomKinderen] = TelBoom(eerste.Boom());
    if (naam.rfind("malformed/", 0) != 0) {
      EXPECT_EQ(eerste.Boom().Personen().Aantal(), bron.personen);
      EXPECT_EQ(uit1.personen, bron.personen);
      EXPECT_EQ(boomGezinnen, bron.gezinnen);
      EXPECT_EQ(uit1.gezinnen, bron.gezinnen);
      EXPECT_EQ(boomKinderen, bron.kindLinks.size());
      EXPECT_EQ(uit1.kindLinks.size(), bron.kindLinks.size());
    }
    Import tweede;
    ASSERT_TRUE(tweede.Bestand((map.Path() / "een.ged").string()));
    const Inhoud uit2 = Beschrijf(Lees(Exporteer(tweede.Boom(), map.Path() / "twee")));
    EXPECT_EQ(TelBoom(tweede.Boom()), TelBoom(eerste.Boom()));
    EXPECT_EQ(uit2.personBeschrijving, uit1.personBeschrijving);
    EXPECT_EQ(uit2.gezinBeschrijving, uit1.gezinBeschrijving);
    EXPECT_EQ(uit2.kindLinks.size(), uit1.kindLinks.size());
  }
}

}  // namespace

namespace {

// Families that lack a partner, or whose partners are one person, keep
// their records, events and notes on the way out; a child with no parent
// to be linked to is kept in the relation's note and reported.
TEST(GedcomRondgangGezinnen, FamiliesWithoutTwoPartnersComeOutWhole) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @A@ INDI\n1 NAME Jan /Smit/\n1 SEX M\n"
      "0 @B@ INDI\n1 NAME Maria /Bos/\n1 SEX F\n"
      "0 @C@ INDI\n1 NAME Kees /Bos/\n1 SEX M\n"
      "0 @D@ INDI\n1 NAME Piet /Zelf/\n1 SEX M\n"
      "0 @F1@ FAM\n1 HUSB @A@\n1 MARR\n2 DATE 3 MAY 1497\n2 PLAC Delft\n1 NOTE Alleen de man\n"
      "0 @F2@ FAM\n1 WIFE @B@\n1 CHIL @C@\n1 MARR\n2 DATE 12 JUN 1800\n"
      "0 @F3@ FAM\n1 HUSB @D@\n1 WIFE @D@\n1 MARR\n2 DATE 1 APR 1900\n1 NOTE Met zichzelf\n"
      "0 @F4@ FAM\n1 CHIL @C@\n"
      "0 @F5@ FAM\n"
      "0 TRLR\n"));
  EXPECT_TRUE(imp.opvang.Heeft("kind @C@ van gezin @F4@ zonder partners staat in de notitie"));
  fixtures::TempDir map;
  const std::vector<Record> records = Lees(Exporteer(imp.Boom(), map.Path() / "uit"));
  std::vector<std::string> gezinnen;
  for (const Record& r : records) {
    if (r.tag != "FAM" && (r.tag != "NOTE" || r.xref.empty())) continue;
    gezinnen.push_back("0 " + r.xref + " " + r.tag + (r.waarde.empty() ? "" : " " + r.waarde));
    for (const Regel& l : r.regels)
      gezinnen.push_back(std::to_string(l.level) + " " + l.tag +
                         (l.waarde.empty() ? "" : " " + l.waarde));
  }
  const std::vector<std::string> verwacht = {"0 @F1@ FAM",
                                             "1 HUSB @I1@",
                                             "1 MARR",
                                             "2 TYPE civil",
                                             "2 DATE @#DJULIAN@ 3 MAY 1497",
                                             "2 PLAC Delft",
                                             "2 NOTE @N1@",
                                             "0 @F2@ FAM",
                                             "1 WIFE @I2@",
                                             "1 MARR",
                                             "2 TYPE civil",
                                             "2 DATE 12 JUN 1800",
                                             "1 CHIL @I3@",
                                             "0 @F3@ FAM",
                                             "1 HUSB @I4@",
                                             "1 WIFE @I4@",
                                             "1 MARR",
                                             "2 TYPE civil",
                                             "2 DATE 1 APR 1900",
                                             "2 NOTE @N2@",
                                             "0 @F4@ FAM",
                                             "1 MARR",
                                             "2 TYPE civil",
                                             "2 NOTE @N3@",
                                             "0 @F5@ FAM",
                                             "1 MARR",
                                             "2 TYPE civil",
                                             "0 @N1@ NOTE",
                                             "1 CONC Alleen de man",
                                             "0 @N2@ NOTE",
                                             "1 CONC Met zichzelf",
                                             "0 @N3@ NOTE",
                                             "1 CONC Kind: @@C@@"};
  EXPECT_EQ(gezinnen, verwacht);
  // Each person names the families the records name them in.
  for (const auto& [persoon, fams] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"@I1@", {"@F1@"}}, {"@I2@", {"@F2@"}}, {"@I4@", {"@F3@"}}}) {
    std::vector<std::string> gevonden;
    for (const Record& r : records)
      if (r.xref == persoon)
        for (const Regel& l : r.regels)
          if (l.tag == "FAMS") gevonden.push_back(l.waarde);
    EXPECT_EQ(gevonden, fams) << persoon;
  }
}

}  // namespace
