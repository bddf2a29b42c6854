// Reports over a tree that a GEDCOM import made: the tree gets the material
// folder a new tree is offered, so that a picture beside the tree reaches
// the report as it does for a tree made by hand, and the marks the file
// carries read as they were exported.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/vraag.h"
#include "fixtures/proces_uitvoer.h"
#include "gedcom/import/import_rit.h"
#include "model/materiaal_pad.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "sjabloon_proef.h"
#include "store/stamboom_header.h"

namespace {

constexpr char kGedcom[] =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jan /Smit/\n1 OBJE\n2 FORM jpg\n"
    "2 FILE foto.jpg\n2 TITL Portret\n1 OBJE\n2 FORM jpg\n2 FILE C:\\fotos\\oud.jpg\n0 TRLR\n";

// Imports boom.ged of map into a new tree there through the import's entry;
// the tree's path.
std::string Importeer(const std::string& map) {
  gedcom::ImportOpdracht o;
  o.gedcom = map + "boom.ged";
  o.doel = map + "Boom.hrdf";
  gedcom::Gedcom g;
  const gedcom::ImportAfloop af = gedcom::VoerImportUit(g, o, nullptr, [] { return true; });
  EXPECT_TRUE(af.gelukt) << af.fout;
  return o.doel;
}

TEST(ImportRapport, APictureBesideAnImportedTreeReachesTheReport) {
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  sjabloon_proef::Proef proef;
  const std::string map = proef.map.File("boom/");
  sjabloon_proef::SchrijfBestand(map + "foto.jpg", "jpeg van Jan");
  sjabloon_proef::SchrijfBestand(map + "oud.jpg", "jpeg van vroeger");
  sjabloon_proef::SchrijfBestand(map + "boom.ged", kGedcom);

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(Importeer(map)));
  EXPECT_EQ(StamboomHeader::Tekst(boom.Header().materialFolder), VoorgesteldeMateriaalMap(""));
  const PERSOON_REC jan = boom.Personen().GetPersoon(1);
  ASSERT_EQ(jan.persoon.id, 1u);

  sjabloon_proef::SchrijfBestand(proef.res.sjabloon,
                                 "_PHOTBEGI\n[_PHOT/_PHOTHEIG/_PHOTWIDT]\n_PHOTEND");
  proef.res.uitvoer_type = "TXT";
  const HarnasUitkomst u = DraaiSjabloon(&boom, &jan, proef.res);
  boom.Close();
  SetUserInterface(nullptr);
  // Without a codec the size of a picture that is there reads 100.
  EXPECT_EQ(u.log, "[foto.jpg/100/100]\n[oud.jpg/100/100]\n");
  EXPECT_EQ(u.bestanden, (std::vector<std::string>{"7/", "7/foto.jpg", "7/oud.jpg"}));
  EXPECT_EQ(sjabloon_proef::LeesBestand(proef.res.data_map + "/7/foto.jpg"), "jpeg van Jan");
}

// "_HIDENOTE" in the file sets the person's hide-note mark, which the report
// reads; the line does not end up in the note as an unknown tag.
TEST(ImportRapport, TheHideNoteMarkOfTheFileReachesTheReport) {
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  sjabloon_proef::Proef proef;
  const std::string map = proef.map.File("boom/");
  sjabloon_proef::SchrijfBestand(
      map + "boom.ged",
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jan /Smit/\n1 _HIDENOTE\n"
      "0 @I2@ INDI\n1 NAME Piet /Smit/\n0 TRLR\n");
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(Importeer(map)));
  sjabloon_proef::SchrijfBestand(proef.res.sjabloon, "[_HIDENOTE(\"zichtbaar;verborgen\")][_NOTE]");
  proef.res.uitvoer_type = "TXT";
  std::string log;
  for (uint32_t id : {1u, 2u}) {
    const PERSOON_REC p = boom.Personen().GetPersoon(id);
    log += DraaiSjabloon(&boom, &p, proef.res).log;
  }
  boom.Close();
  SetUserInterface(nullptr);
  EXPECT_EQ(log, "[verborgen][][zichtbaar][]");
}

// The command-line runner on an imported tree without a person named: the
// header's last person is no person of the tree, so the run starts at the
// first person of the list, as the program opens such a tree.
TEST(ImportRapport, TheRunnerStartsAnImportedTreeAtItsFirstPerson) {
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  sjabloon_proef::Proef proef;
  const std::string map = proef.map.File("boom/");
  sjabloon_proef::SchrijfBestand(map + "boom.ged",
                                 "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Piet /Smit/\n"
                                 "0 @I2@ INDI\n1 NAME Anna /Aalders/\n0 TRLR\n");
  const std::string pad = Importeer(map);
  SetUserInterface(nullptr);
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    const uint32_t laatste = boom.Header().lastPersonId;
    EXPECT_EQ(boom.Personen().FindPersoon(laatste), nullptr) << laatste;
    ASSERT_FALSE(boom.Personen().Zichtbaar().empty());
    EXPECT_EQ(boom.Personen().Zichtbaar()[0]->id, 2u);
    boom.Close();
  }

  sjabloon_proef::SchrijfBestand(proef.res.sjabloon, "_NAMEFIRS _SURN\n");
  std::string log;
  EXPECT_EQ(fixtures::DraaiOpdracht(std::string(HELMROD_BINARY_DIR) + "/sjabloon_run --boom '" +
                                        pad + "' '" + proef.res.sjabloon + "' '" +
                                        proef.res.data_map + "' TXT 2>/dev/null",
                                    log),
            0);
  EXPECT_EQ(log, "Anna Aalders\n");
}

}  // namespace
