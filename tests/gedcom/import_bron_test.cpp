// A source citation in the GEDCOM import: what the import keeps of a SOUR
// line, in a note or in a source field, is the source's text with the
// citation's own page and text; what it leaves out, the log names.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "records/geboorte.h"
#include "records/text_pools.h"
#include "rondgang_hulp.h"

namespace {

using import_hulp::Import;

const std::string kKop = "0 HEAD\n1 SOUR test\n1 CHAR ANSI\n";
const std::string kRecords =
    "0 @S1@ SOUR\n1 TITL Doopboek Delft\n1 AUTH Kerkraad\n1 REPO @R1@\n"
    "0 @R1@ REPO\n1 NAME Archief\n0 TRLR\n";

TEST(GedcomImportBron, ACitationKeepsItsSourceAndPage) {
  struct Geval {
    const char* regels;  // below the INDI
    const char* notitie;
    const char* geboorteBron;
    std::vector<std::string> gemeld;  // parts of messages
  } gevallen[] = {
      {"1 NAME Jan /Smit/\n2 SOUR @S1@\n3 PAGE 49",
       "Doopboek Delft Kerkraad 49",
       "",
       {"GEDCOM-tag SOUR::REPO wordt niet ondersteund"}},
      {"1 NAME Jan /Smit/\n2 SOUR Brief van oom\n3 PAGE 2", "Brief van oom 2", "", {}},
      {"1 SOUR @S1@\n2 PAGE 12\n2 DATA\n3 TEXT gedoopt\n2 QUAY 3",
       "Doopboek Delft Kerkraad 12 gedoopt",
       "",
       {"GEDCOM-tag SOUR::QUAY wordt niet ondersteund",
        "GEDCOM-tag SOUR::REPO wordt niet ondersteund"}},
      {"1 SOUR @S1@", "Doopboek Delft Kerkraad", "", {"SOUR::REPO"}},
      {"1 BIRT\n2 SOUR @S1@\n3 PAGE 7", "", "Doopboek Delft Kerkraad 7", {"SOUR::REPO"}},
      // Two citations of one source, each with its page.
      {"1 NAME Jan /Smit/\n2 SOUR @S1@\n3 PAGE 1\n1 SOUR @S1@\n2 PAGE 2",
       "Doopboek Delft Kerkraad 1\r\nDoopboek Delft Kerkraad 2",
       "",
       {"SOUR::REPO"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regels);
    Import imp;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n" + kRecords));
    EXPECT_EQ(imp.Notitie(1), g.notitie);
    GEBOORTE geboorte{};
    imp.Boom().GetGeboorte(1, geboorte);
    EXPECT_EQ(imp.PoolTekst(kPoolBron, geboorte.birthSource), g.geboorteBron);
    for (const std::string& deel : g.gemeld) EXPECT_TRUE(imp.opvang.Heeft(deel)) << deel;
    if (g.gemeld.empty()) EXPECT_EQ(imp.opvang.Fouten(), std::vector<std::string>{});
  }
}

std::string ZonderBlanks(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  return t;
}

// The names of a commercial program's file cite their source with a page
// (2 SOUR @S..@, 3 PAGE ..): every such person's note holds the source's
// title and author and the page, counted by this test's own reader.
TEST(GedcomImportBron, EveryNameCitationOfACommercialFileKeepsTitleAuthorAndPage) {
  const auto pad = gedcom_hulp::FixtureMap() / "encoding" / "ansi-cp1252-ftm17.ged";
  // Windows-1252 as the file and the tree hold it: no conversion.
  const std::vector<rondgang_hulp::Record> records = rondgang_hulp::Lees(pad);
  std::map<std::string, std::pair<std::string, std::string>> bronnen;  // title, author
  size_t repo = 0;
  for (const rondgang_hulp::Record& r : records) {
    if (r.tag != "SOUR") continue;
    for (const rondgang_hulp::Regel& l : r.regels) {
      if (l.level == 1 && l.tag == "TITL") bronnen[r.xref].first = ZonderBlanks(l.waarde);
      if (l.level == 1 && l.tag == "AUTH") bronnen[r.xref].second = ZonderBlanks(l.waarde);
      repo += l.tag == "REPO";
    }
  }
  struct Citaat {
    uint32_t persoon;
    std::string bron, pagina;
  };
  std::vector<Citaat> citaten;
  uint32_t persoon = 0;
  for (const rondgang_hulp::Record& r : records) {
    if (r.tag != "INDI") continue;
    ++persoon;
    // The first NAME is the person's name; a later one becomes an alias.
    bool naam = false, naamGezien = false;
    for (size_t i = 0; i < r.regels.size(); ++i) {
      const rondgang_hulp::Regel& l = r.regels[i];
      if (l.level == 1) {
        naam = l.tag == "NAME" && !naamGezien;
        naamGezien = naamGezien || l.tag == "NAME";
      }
      if (!naam || l.level != 2 || l.tag != "SOUR" || !rondgang_hulp::IsPointer(l.waarde)) continue;
      for (size_t j = i + 1; j < r.regels.size() && r.regels[j].level > 2; ++j)
        if (r.regels[j].level == 3 && r.regels[j].tag == "PAGE")
          citaten.push_back({persoon, l.waarde, ZonderBlanks(r.regels[j].waarde)});
    }
  }
  ASSERT_GT(citaten.size(), 100u);
  ASSERT_GT(repo, 0u);

  Import imp;
  ASSERT_TRUE(imp.Bestand(pad.string()));
  size_t heel = 0;
  std::vector<std::string> missen;
  for (const Citaat& c : citaten) {
    const std::string notitie = imp.Notitie(c.persoon) + "\r\n";
    const auto& [titel, auteur] = bronnen.at(c.bron);
    ASSERT_FALSE(titel.empty()) << c.bron;
    ASSERT_FALSE(auteur.empty()) << c.bron;
    const bool pagina = notitie.find(" " + c.pagina + " ") != std::string::npos ||
                        notitie.find(" " + c.pagina + "\r\n") != std::string::npos;
    if (notitie.find(titel) != std::string::npos && notitie.find(auteur) != std::string::npos &&
        pagina) {
      ++heel;
    } else if (missen.size() < 3) {
      missen.push_back("persoon " + std::to_string(c.persoon) + " " + c.bron + " pagina " +
                       c.pagina + ": " + notitie);
    }
  }
  std::printf("citaten onder NAME met PAGE: %zu, heel in de notitie: %zu\n", citaten.size(), heel);
  EXPECT_EQ(heel, citaten.size()) << ::testing::PrintToString(missen);
  // The repository of the source has no place in its text.
  EXPECT_TRUE(imp.opvang.Heeft("GEDCOM-tag SOUR::REPO wordt niet ondersteund"));
}

}  // namespace
