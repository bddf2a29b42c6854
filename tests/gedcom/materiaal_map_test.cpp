// A material folder or path variable whose name Windows-1252 cannot hold is
// kept in its stored form; every user of the folder finds the files on disk,
// and a text that names it keeps the folder's letters (its marked form).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/progress.h"
#include "export_hulp.h"
#include "fixtures/stille_voortgang.h"
#include "model/backup.h"
#include "model/bestandsherstel.h"
#include "model/materiaal_item.h"
#include "model/materiaal_lijst.h"
#include "platform/cp1252.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/stamboom_header.h"

namespace fs = std::filesystem;
using fixtures::Familie;

namespace {

// The path text of the material record at index nr.
std::string MateriaalPadTekst(Stamboom& boom, uint32_t nr) {
  DataFile& tabel = boom.Records(Stamboom::kMateriaal);
  std::vector<uint8_t> bytes(ARCHIVE::kSize);
  if (!tabel.Read(bytes, nr)) return "?";
  const ARCHIVE rec = record_codec::Decode<ARCHIVE>(bytes, tabel.alias());
  const auto tekst = boom.Pool(PoolSlot(kPoolMateriaal))->GetText(rec.path);
  return tekst ? std::string(*tekst) : "?";
}

TEST(MateriaalMap, EveryUserOfTheFolderFindsTheFileOnDisk) {
  const std::string lodz =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";
  struct MapGeval {
    const char* wat;
    std::string naam;  // the folder's name on disk (UTF-8)
    bool gemarkeerd;   // kept in the marked form
  };
  const MapGeval gevallen[] = {
      {"letters outside Windows-1252", lodz, true},
      {"a Windows-1252 letter, stored as before", "caf\xC3\xA9", false},
      {"plain letters", "fotos", false},
  };
  for (const MapGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    Familie f;
    Stamboom& boom = f.Boom();
    const fs::path map = f.Map() / g.naam;
    fs::create_directories(map);
    std::ofstream(map / "foto.jpg") << "beeld";
    const std::string mapTekst = map.string() + "/";
    ASSERT_TRUE(StamboomHeader::SetPad(boom.Header().materialFolder, mapTekst));
    ASSERT_TRUE(StamboomHeader::SetPad(boom.Header().pathVariable1, map.string()));
    // Plain Windows-1252 keeps the bytes every earlier tree has.
    const std::string opslag =
        g.gemarkeerd ? "\x1E" + map.string() + "\x1F" : platform::PathToProgramText(map.string());
    EXPECT_EQ(StamboomHeader::Tekst(boom.Header().materialFolder), opslag + "/");
    EXPECT_EQ(StamboomHeader::Tekst(boom.Header().pathVariable1), opslag);

    ARCHIVE a;
    a.personId = Familie::kLisa;
    a.kind = kFoto;
    a.flags = ARCHIVE::kPubliek;
    a.path = f.Tekst(kPoolMateriaal, "foto.jpg");
    a.position = 1;
    ASSERT_TRUE(boom.AddMateriaal(Familie::kLisa, a));

    // The backup takes the photo in.
    fixtures::StilleVoortgang backupVoortgang;
    Veiligheidskopie kopie(boom, (f.Map() / "kopie.hrx").string(), backupVoortgang);
    std::vector<std::string> inKopie;
    for (const auto& item : kopie.MateriaalItems()) inKopie.push_back(item.pad);
    EXPECT_EQ(inKopie, std::vector<std::string>{(map / "foto.jpg").string()});

    // The material list shows it as a photo inside the folder.
    MemoList lijst(&boom);
    lijst.LoadMateriaal(Familie::kLisa, MemoList::kFoto);
    ASSERT_EQ(lijst.Count(), 1);
    EXPECT_EQ(lijst.First()->item->Bron(), (map / "foto.jpg").string());
    EXPECT_FALSE(lijst.First()->item->BuitenMap());

    // A path variable in a text leads to the file; in the text it is the
    // folder as a message names it: plain Windows-1252 where that holds it.
    const auto paden = boom.GetMacroPaden("<img src=\"$HELMROD1\\foto.jpg\">");
    ASSERT_EQ(paden.size(), 1u);
    EXPECT_EQ(fs::path(paden[0]).lexically_normal(), map / "foto.jpg");
    EXPECT_EQ(boom.ExpandMacros("zie $HELMROD1\\foto.jpg", false),
              "zie " + platform::PathToMessageText(map.string()) + "\\foto.jpg");

    // The export names the file as for any folder and copies it.
    gedcom::ExportOpties opties;
    opties.fotoKopie = true;
    const auto u = export_hulp::Exporteer(f, opties, export_hulp::AllePersonen(f));
    ASSERT_TRUE(u.resultaat.Gereed());
    EXPECT_NE(u.bytes.find("\r\n2 FILE foto.jpg\r\n"), std::string::npos);
    EXPECT_EQ(u.bytes.find('\x1E'), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(f.Map() / "uit (Materiaal)" / "foto.jpg"));
    for (const std::string& regel : u.resultaat.log)
      EXPECT_EQ(regel.find("foto.jpg"), std::string::npos) << regel;

    // The file repair finds a moved path by its name below the folder.
    const uint32_t nr = boom.Records(Stamboom::kMateriaal).Count();
    a.path = f.Tekst(kPoolMateriaal, "oud\\foto.jpg");
    a.position = 2;
    ASSERT_TRUE(boom.AddMateriaal(Familie::kLisa, a));
    f.Index().Sort(true);
    GeenVoortgang bestand, totaal;
    BestandsherstelStappen herstel(boom, true, bestand, totaal);
    herstel.RepairMateriaal();
    EXPECT_EQ(MateriaalPadTekst(boom, nr), "foto.jpg");
  }
}

}  // namespace
