// The GEDCOM files from outside imported into new trees: what each holds,
// counted by a reader of the test's own, must arrive; the malformed files as
// a golden table of messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom_hulp.h"
#include "import_hulp.h"

namespace {

namespace fs = std::filesystem;
using import_hulp::Import;

std::vector<fs::path> GedcomBestanden() {
  std::vector<fs::path> uit;
  for (const auto& e : fs::recursive_directory_iterator(gedcom_hulp::FixtureMap())) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".ged" || ext == ".GED")) uit.push_back(e.path());
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The file's lines as ASCII-compatible text: UTF-16 through iconv.
std::vector<std::string> Regels(const fs::path& pad) {
  std::string bytes = gedcom_hulp::LeesBestand(pad);
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xFE)
    bytes = gedcom_hulp::Iconv(bytes.substr(2), "UTF-16LE", "UTF-8");
  else if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE &&
           static_cast<uint8_t>(bytes[1]) == 0xFF)
    bytes = gedcom_hulp::Iconv(bytes.substr(2), "UTF-16BE", "UTF-8");
  std::vector<std::string> regels;
  std::string regel;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      regels.push_back(regel);
      regel.clear();
      if (i + 1 < bytes.size() && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n') &&
          bytes[i + 1] != c)
        ++i;
    } else {
      regel += c;
    }
  }
  if (!regel.empty()) regels.push_back(regel);
  return regels;
}

struct Telling {
  size_t indi = 0, fam = 0;
  // Ids of NOTE records that a line inside an INDI or FAM record points to,
  // and the text of every NOTE record (CONT a new line, CONC straight on).
  std::vector<std::string> verwezen;
  std::map<std::string, std::string> notities;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string OntdubbelAt(const std::string& s) {
  std::string uit;
  for (size_t i = 0; i < s.size(); ++i) {
    uit += s[i];
    if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') ++i;
  }
  return uit;
}

Telling Tel(const std::vector<std::string>& regels) {
  Telling t;
  std::string soort, notitie;
  for (std::string r : regels) {
    if (r.rfind("\xEF\xBB\xBF", 0) == 0) r.erase(0, 3);
    const size_t b = r.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    std::istringstream in(r.substr(b));
    std::string level, woord, tag;
    in >> level >> woord;
    if (level == "0") {
      tag = woord;
      if (!woord.empty() && woord[0] == '@') in >> tag;
      tag = Upper(tag);
      if (tag == "TRLR") break;
      soort = tag;
      if (tag == "INDI") ++t.indi;
      if (tag == "FAM") ++t.fam;
      if (tag == "NOTE") {
        notitie = Upper(woord.back() == '@' ? woord : woord + "@");
        const size_t p = r.find(" NOTE");
        std::string w = p == std::string::npos ? "" : r.substr(p + 5);
        w.erase(0, w.find_first_not_of(" \t") == std::string::npos ? w.size()
                                                                   : w.find_first_not_of(" \t"));
        t.notities[notitie] = OntdubbelAt(w);
      }
      continue;
    }
    tag = Upper(woord);
    if (soort == "NOTE" && (tag == "CONT" || tag == "CONC")) {
      const size_t p = r.find(woord) + woord.size();
      std::string w = p < r.size() ? r.substr(p + 1) : "";
      t.notities[notitie] += (tag == "CONT" ? "\r\n" : "") + OntdubbelAt(w);
    }
    if ((soort == "INDI" || soort == "FAM") && (tag == "NOTE" || tag == "_COMM")) {
      std::string p;
      in >> p;
      if (p.size() > 2 && p[0] == '@' && p[1] != '@' && p.back() == '@')
        t.verwezen.push_back(Upper(p));
    }
  }
  for (auto& [id, tekst] : t.notities)
    while (!tekst.empty() && (tekst.back() == ' ' || tekst.back() == '\t')) tekst.pop_back();
  return t;
}

TEST(GedcomImportBestanden, EveryFileArrivesWhole) {
  const auto bestanden = GedcomBestanden();
  ASSERT_GT(bestanden.size(), 30u);
  for (const fs::path& pad : bestanden) {
    SCOPED_TRACE(pad.string());
    const Telling t = Tel(Regels(pad));
    Import imp;
    imp.Bestand(pad.string());
    EXPECT_EQ(imp.Boom().Personen().Aantal(), t.indi);
    EXPECT_EQ(imp.Boom().huwelijkIndex.size(), t.fam);
    imp.ControleerSamenhang();
    // Every note record something points to is among the notes, whole.
    std::vector<std::string> notities;
    TxtFile* pool = imp.Boom().Pool(PoolSlot(kPoolNotitie));
    for (uint32_t id = 1; id < pool->NextId(); ++id)
      if (const auto tekst = pool->GetText(id)) notities.emplace_back(*tekst);
    for (const std::string& id : t.verwezen) {
      const auto it = t.notities.find(id);
      if (it == t.notities.end() || it->second.empty()) continue;
      // The tree holds Windows-1252: compare what that set can hold.
      std::string verwacht = it->second;
      const bool unicode = pad.string().find("555") != std::string::npos ||
                           pad.string().find("utf") != std::string::npos;
      if (unicode) verwacht = gedcom_hulp::Iconv(verwacht, "UTF-8", "CP1252");
      if (pad.string().find("cp437") != std::string::npos)
        verwacht = gedcom_hulp::Iconv(verwacht, "CP437", "CP1252");
      if (verwacht == "<iconv-fout>" || pad.string().find("torture") != std::string::npos ||
          pad.string().find("ansel") != std::string::npos)
        continue;
      EXPECT_TRUE(
          std::any_of(notities.begin(), notities.end(),
                      [&](const std::string& n) { return n.find(verwacht) != std::string::npos; }))
          << id << ": " << verwacht;
    }
  }
}

}  // namespace

namespace {

struct Misvormd {
  const char* bestand;
  size_t personen, relaties;
  std::vector<std::string> fouten;  // "line: message", in the order given
};

const std::string kGeenTwee =
    " heeft geen twee partners; wat het over de partners zegt staat in de notitie van de relatie";
const std::string kDubbel = " komt meer dan eens voor; verwijzingen gaan naar het eerste record";

TEST(GedcomImportBestanden, MalformedFilesGoldenTable) {
  const std::vector<Misvormd> tabel = {
      {"blank-lines.ged",
       2,
       0,
       {"15: Regel 15 is leeg", "17: Regel 17 is leeg", "20: Regel 20 is leeg"}},
      {"circular-reference.ged", 3, 3, {}},
      {"duplicate-xref.ged",
       3,
       2,
       {"8: Regel 8: id @I1@" + kDubbel, "11: Regel 11: id @I1@" + kDubbel,
        "16: Regel 16: id @F1@" + kDubbel, "14: Regel 14: gezin @F1@" + kGeenTwee,
        "16: Regel 16: gezin @F1@" + kGeenTwee}},
      {"invalid-level.ged",
       1,
       0,
       {"6: Regel 6: niveau 99 volgt op niveau 1",
        "6: Regel 6: GEDCOM-tag INDI::INVALID wordt niet ondersteund"}},
      {"invalid-xref.ged", 1, 0, {"6: Regel 6: FAMC verwijst naar @F999@, dat niet bestaat"}},
      {"level-jump-skip.ged",
       1,
       0,
       {"8: Regel 8: niveau 4 volgt op niveau 1",
        "7: Regel 7: GEDCOM-tag INDI::BIRT wordt niet ondersteund",
        "8: Regel 8: GEDCOM-tag INDI::DATE wordt niet ondersteund"}},
      {"level-jump-subordinate.ged",
       1,
       0,
       {"10: Regel 10: niveau 3 volgt op niveau 1",
        "7: Regel 7: GEDCOM-tag INDI::BIRT wordt niet ondersteund",
        "8: Regel 8: GEDCOM-tag INDI::DATE wordt niet ondersteund",
        "9: Regel 9: GEDCOM-tag INDI::DEAT wordt niet ondersteund",
        "10: Regel 10: GEDCOM-tag INDI::PLAC wordt niet ondersteund"}},
      {"level-over-99.ged",
       1,
       0,
       {"17: GEDCOM structuur onjuist op regel 17", "18: GEDCOM structuur onjuist op regel 18"}},
      {"missing-header.ged", 1, 0, {"0: GEDCOM bestand heeft geen HEADER record"}},
      // FAMS is passed over: the links come from the FAM records.
      {"missing-xref.ged", 1, 0, {}},
      // The record is taken over under the id with its "@" added.
      {"unterminated-xref.ged", 1, 0, {"4: Regel 4: id @I1 mist de afsluitende @"}},
  };
  size_t bestanden = 0;
  for (const auto& e : fs::directory_iterator(gedcom_hulp::FixtureMap() / "malformed")) {
    if (e.path().extension() == ".ged") ++bestanden;
  }
  EXPECT_EQ(bestanden, tabel.size()) << "a file of malformed/ is missing from the table";
  for (const Misvormd& m : tabel) {
    SCOPED_TRACE(m.bestand);
    Import imp;
    EXPECT_TRUE(imp.Bestand((gedcom_hulp::FixtureMap() / "malformed" / m.bestand).string()));
    EXPECT_EQ(imp.Boom().Personen().Aantal(), m.personen);
    EXPECT_EQ(imp.Boom().huwelijkIndex.size(), m.relaties);
    EXPECT_EQ(imp.opvang.Fouten(true), m.fouten);
    imp.ControleerSamenhang();
  }
}

// Each person is the other's ancestor: the counts and numberings over the
// cycle end.
TEST(GedcomImportBestanden, ParentCycleImportsAndItsWalksEnd) {
  Import imp;
  ASSERT_TRUE(
      imp.Bestand((gedcom_hulp::FixtureMap() / "malformed" / "circular-reference.ged").string()));
  Stamboom& boom = imp.Boom();
  for (uint32_t id = 1; id <= 3; ++id) ASSERT_EQ(boom.CountOuders(id, kBiologisch), 2u) << id;
  for (uint32_t id = 1; id <= 3; ++id) {
    uint32_t voor = 0, na = 0;
    boom.CountVoorgeslacht(id, 1000, voor);
    boom.CountNageslacht(id, 1000, na);
    EXPECT_LE(voor, 3u);
    EXPECT_LE(na, 3u);
    boom.GetGeneratieTekst(id, true);
  }
  boom.Personen().ClearKwartiernummersAlle();
  PERSOON_REC r;
  r.persoon = imp.Persoon(1);
  boom.SetKwartierNummers(r, 1);
  boom.SetGeneratieNummers(r, 0);
}

}  // namespace
