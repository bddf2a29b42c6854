#include "model/bestandsherstel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/datum.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "model/materiaal_pad.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "store/stamboom_header.h"
#include "store/stamboom_tables.h"

namespace fs = std::filesystem;
using fixtures::Familie;

namespace {

uint32_t D(int jaar, int maand = 1, int dag = 1) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

constexpr uint32_t kOnbekend = 99;  // an id no person has

// The run gauge, whose stop button is pressed at the stopNa-th check.
class NepVoortgang final : public Voortgang {
 public:
  void SetMax(int m) override { max = m; }
  void SetPos(int p) override { pos = p; }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return ++checks == stopNa; }
  int max = 0;
  int pos = 0;
  int checks = 0;
  int stopNa = -1;
};

// Leaves the index array of one table without room.
class ZonderGeheugen final : public BestandsherstelStappen {
 public:
  using BestandsherstelStappen::BestandsherstelStappen;
  std::string woord;

 protected:
  bool ReserveerIndex(const char* w, size_t n) override {
    return woord != w && BestandsherstelStappen::ReserveerIndex(w, n);
  }
};

template <class Rec>
Rec LeesRecord(Stamboom& boom, size_t tabel, uint32_t slot) {
  std::vector<uint8_t> bytes(Rec::kSize);
  EXPECT_TRUE(boom.Records(tabel).Read(bytes, slot, true));
  return record_codec::Decode<Rec>(bytes, "test");
}

std::vector<uint8_t> FileBytes(const std::string& pad) {
  std::string s;
  platform::ReadWholeFile(pad, s);
  return std::vector<uint8_t>(s.begin() + std::min<size_t>(s.size(), 20), s.end());
}

// The family tree of the fixture, with the person index of the tree itself
// filled, and damaged on purpose.
class HerstelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = (f_.Map() / "herstel.log").string();
    ProgrammaLog().OpenLogFile(log_);
    SetUserInterface(&vraag_);
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    ProgrammaLog().CloseLogFile();
    platform::ClearFaults();
  }

  Stamboom& Boom() { return f_.Boom(); }
  Personen& Index() { return Boom().Personen(); }
  TxtFile& Pool(int nummer) { return *Boom().Pool(PoolSlot(nummer)); }

  // Takes the persons of the fixture into the tree's own index.
  void NeemPersonenOver() {
    if (&f_.Index() != &Index()) {
      for (const PERSOON* rec : f_.Index().Alle()) Index().AddUnsorted(*rec);
    }
    Index().Sort(true);
  }
  // A copy of a person under its id, with its own stamps and given name.
  void Kopie(uint32_t id, const std::string& voornaam, uint32_t ingevoerd, uint32_t gewijzigd,
             uint32_t tijd = 0) {
    PERSOON_REC p = f_.Index().Kopie(*f_.Index().FindPersoon(id));
    p.persoon.givenNames = f_.Tekst(kPoolVoornaam, voornaam);
    p.persoon.entryDate = ingevoerd;
    p.persoon.changeDate = gewijzigd;
    p.persoon.changeTime = tijd;
    f_.VoegToe(p);
  }
  void Geboorte(uint32_t persoon, const std::string& bron) {
    GEBOORTE g;
    g.personId = persoon;
    g.birthSource = f_.Tekst(kPoolBron, bron);
    ASSERT_TRUE(Boom().Records(Stamboom::kGeboorte).Append(record_codec::Encode(g), true));
  }
  uint32_t Feit(uint32_t persoon, const std::string& beroep, uint32_t recordNr) {
    FEIT feit;
    feit.personId = persoon;
    feit.type = kFeitBeroep;
    feit.occupation = f_.Tekst(kPoolBeroep, beroep);
    feit.recordNr = recordNr;
    DataFile& tabel = Boom().Records(Stamboom::kFeit);
    const uint32_t slot = tabel.Count();
    EXPECT_TRUE(tabel.Append(record_codec::Encode(feit), true));
    Boom().feitIndex.push_back({persoon, slot});
    return slot;
  }
  std::string GivenName(const PERSOON& p) {
    const auto t = Pool(kPoolVoornaam).GetText(p.givenNames);
    return t ? std::string(*t) : std::string();
  }
  // Material of Lisa with these stored texts after the fixture's own, the
  // thorough repair of material paths, and the texts it left.
  std::vector<std::string> HerstelMateriaal(const std::vector<std::string>& opgeslagen) {
    DataFile& tabel = Boom().Records(Stamboom::kMateriaal);
    const uint32_t eerste = tabel.Count();
    for (const std::string& tekst : opgeslagen) {
      ARCHIVE rec;
      rec.personId = Familie::kLisa;
      rec.path = f_.Tekst(kPoolMateriaal, tekst);
      rec.recordNr = tabel.Count();
      EXPECT_TRUE(tabel.Append(record_codec::Encode(rec), true));
    }
    NeemPersonenOver();
    BestandsherstelStappen herstel(Boom(), true, bestand_, totaal_);
    herstel.RepairMateriaal();
    EXPECT_EQ(Boom().materiaalIndex.size(), eerste + opgeslagen.size());
    std::vector<std::string> hersteld;
    for (uint32_t i = 0; i < opgeslagen.size(); ++i) {
      const ARCHIVE rec = LeesRecord<ARCHIVE>(Boom(), Stamboom::kMateriaal, eerste + i);
      const auto tekst = Pool(kPoolMateriaal).GetText(rec.path);
      hersteld.push_back(tekst ? std::string(*tekst) : std::string("(geen tekst)"));
    }
    return hersteld;
  }
  // The texts of the log, without the date, time and version in front.
  std::vector<std::string> LogRegels() {
    ProgrammaLog().CloseLogFile();
    std::ifstream in(log_, std::ios::binary);
    std::vector<std::string> regels;
    std::string regel;
    while (std::getline(in, regel)) {
      if (!regel.empty() && regel.back() == '\r') regel.pop_back();
      const size_t pijl = regel.find(" -> ");
      if (pijl != std::string::npos) regels.push_back(regel.substr(pijl + 4));
    }
    ProgrammaLog().OpenLogFile(log_);
    return regels;
  }
  // Every entry of the index array points at a live slot of its key, the
  // live slots are exactly the entries, the array is sorted and its file
  // holds it once the journal's checkpoint (the next save's) wrote it.
  template <class Rec, class Entry, class Sleutel>
  void Consistent(size_t tabel, size_t indexSlot, const IndexArray<Entry>& index, Sleutel sleutel,
                  uint32_t Rec::*recordNr = nullptr) {
    SCOPED_TRACE(kRecordBestanden[tabel].alias);
    DataFile& file = Boom().Records(tabel);
    std::vector<uint8_t> bytes(Rec::kSize);
    std::set<uint32_t> levend;
    for (uint32_t i = 0; i < file.Count(); ++i) {
      if (file.Read(bytes, i)) levend.insert(i);
    }
    std::set<uint32_t> geindexeerd;
    for (size_t i = 0; i < index.size(); ++i) {
      if (i > 0) {
        EXPECT_LE(CompareKey(index[i - 1], index[i]), 0);
      }
      const Rec rec = LeesRecord<Rec>(Boom(), tabel, index[i].recordNr);
      EXPECT_EQ(sleutel(rec), sleutel(index[i]));
      if (recordNr) {
        EXPECT_EQ(rec.*recordNr, index[i].recordNr);
      }
      geindexeerd.insert(index[i].recordNr);
    }
    EXPECT_EQ(geindexeerd, levend);
    EXPECT_TRUE(Boom().SchrijfIndexen());
    EXPECT_EQ(FileBytes(Boom().Index(indexSlot).path()), Boom().IndexBytes(indexSlot));
  }
  void PersonenConsistent() {
    DataFile& file = Boom().Records(Stamboom::kPersoon);
    ASSERT_EQ(file.Count(), Index().Aantal());
    std::set<uint32_t> ids;
    for (const PERSOON* rec : Index().Alle()) {
      EXPECT_TRUE(ids.insert(rec->id).second) << "twice: " << rec->id;
      const PERSOON opgeslagen = LeesRecord<PERSOON>(Boom(), Stamboom::kPersoon, rec->recordNr);
      EXPECT_EQ(opgeslagen.id, rec->id);
    }
    for (const Koppeling& k : Boom().koppelingen) {
      EXPECT_TRUE(ids.count(k.personA) && ids.count(k.personB)) << k.personA << "-" << k.personB;
    }
  }

  Familie f_;
  NepVraagHandler vraag_;
  std::string log_;
  NepVoortgang bestand_;
  NepVoortgang totaal_;
};

TEST_F(HerstelTest, ThoroughRunOverADamagedTreeEndsConsistentWithItsLog) {
  // Persons sharing an id: Maria in two copies, Kees in three. Only the
  // newest copy of each stays. The names put Kees's copies in the order
  // 2020, 2019, 2021, where judging neighbours alone keeps two of them.
  Kopie(Familie::kMaria, "Maria nieuw", D(2019), D(2021, 5, 5));
  Kopie(Familie::kKees, "Kees 1 oud", D(2018), D(2019, 3, 1));
  Kopie(Familie::kKees, "Kees 2 nieuw", D(2018), D(2021, 3, 1), 5000);
  // A link to a person that does not exist (with its mirror).
  f_.Koppel(Familie::kTom, kOnbekend, kOuder, 0);
  f_.SchrijfIndexen();
  // Birth records: one of a person that does not exist, and an index that
  // is broken in memory and on disk.
  Geboorte(Familie::kJan, "Akte Jan");
  Geboorte(kOnbekend, "Akte niemand");
  Boom().geboorteIndex.Assign({{5, 17}, {1, 0}, {1, 1}});
  ASSERT_TRUE(Boom().Index(Stamboom::kGeboorteIdx).Save(std::vector<uint8_t>(13, 0xAB), true));
  // Facts: one with a wrong record number, one of nobody.
  Feit(Familie::kTom, "Bakker", 77);
  Feit(kOnbekend, "Kuiper", 0);
  // Relations: relation 1 a second time with fewer fields, one with an
  // unknown partner, one without a second partner, one without partners.
  HUWELIJK arm;
  arm.partner1 = Familie::kPieter;
  arm.partner2 = Familie::kEls;
  arm.relationId = Familie::kRelatieElsPieter;
  f_.Relatie(arm);
  HUWELIJK onbekend = arm;
  onbekend.relationId = 20;
  onbekend.partner2 = kOnbekend;
  f_.Relatie(onbekend);
  HUWELIJK alleen = arm;
  alleen.relationId = 21;
  alleen.partner2 = 0;
  f_.Relatie(alleen);
  HUWELIJK kinderenAlleen = arm;
  kinderenAlleen.relationId = 22;
  kinderenAlleen.partner1 = 0;
  kinderenAlleen.partner2 = 0;
  f_.Relatie(kinderenAlleen);
  // Junk in the surname pool, and a text nobody uses that another links to.
  f_.Tekst(kPoolAchternaam, "Rommel");
  f_.Tekst(kPoolBeroep, "Rommelberoep");
  const uint32_t smid = f_.Tekst(kPoolAchternaam, "Smidt");
  ASSERT_TRUE(Pool(kPoolAchternaam).SetLink(f_.Tekst(kPoolAchternaam, "Smit"), smid, true));
  NeemPersonenOver();

  BestandsherstelStappen herstel(Boom(), true, bestand_, totaal_);
  EXPECT_TRUE(herstel.Run());

  EXPECT_EQ(totaal_.max, 44);
  EXPECT_EQ(totaal_.pos, 37);
  // The one message says what became of the links.
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  EXPECT_EQ(vraag_.gevraagd[0].tekst,
            "Het bestandsherstel heeft 2 koppelingen tussen personen hersteld: 2 verwijderd, 0 "
            "tegenhangers teruggezet.");

  // Persons: one of each id, the newest copy.
  PersonenConsistent();
  EXPECT_EQ(Index().Aantal(), 17u);
  EXPECT_EQ(GivenName(*Index().FindPersoon(Familie::kMaria)), "Maria nieuw");
  EXPECT_EQ(GivenName(*Index().FindPersoon(Familie::kKees)), "Kees 2 nieuw");
  // Links: the two to nobody are gone.
  EXPECT_EQ(Boom().koppelingen.size(), 56u);
  EXPECT_TRUE(Boom().SchrijfIndexen());
  EXPECT_EQ(FileBytes(Boom().Index(Stamboom::kKoppelingIdx).path()),
            Boom().IndexBytes(Stamboom::kKoppelingIdx));
  // Tables and their indexes.
  auto persoon = [](const auto& x) {
    if constexpr (requires { x.personId; })
      return x.personId;
    else
      return x.key;
  };
  Consistent<GEBOORTE>(Stamboom::kGeboorte, Stamboom::kGeboorteIdx, Boom().geboorteIndex, persoon);
  // Jan's, and the registration of Tom's birth of the fixture.
  ASSERT_EQ(Boom().geboorteIndex.size(), 2u);
  EXPECT_EQ(Boom().geboorteIndex[0].key, Familie::kJan);
  EXPECT_EQ(Boom().geboorteIndex[1].key, Familie::kTom);
  Consistent<FEIT>(Stamboom::kFeit, Stamboom::kFeitIdx, Boom().feitIndex, persoon, &FEIT::recordNr);
  // Tom's beside the four facts of the fixture; nobody's is gone.
  std::vector<uint32_t> feiten;
  for (const auto& e : Boom().feitIndex) feiten.push_back(e.key);
  EXPECT_EQ(feiten, (std::vector<uint32_t>{Familie::kJan, Familie::kPieter, Familie::kEls,
                                           Familie::kTom, Familie::kTruus}));
  Consistent<HUWELIJK>(Stamboom::kHuwelijk, Stamboom::kHuwelijkIdx, Boom().huwelijkIndex,
                       [](const auto& x) { return x.relationId; });
  std::vector<uint32_t> relaties;
  for (const auto& e : Boom().huwelijkIndex) relaties.push_back(e.relationId);
  // The one of the unknown partner is gone; the families of one parent or
  // none are the user's and stay.
  EXPECT_EQ(relaties, (std::vector<uint32_t>{1, 2, 3, 4, 21, 22}));
  const HUWELIJK els =
      LeesRecord<HUWELIJK>(Boom(), Stamboom::kHuwelijk, Boom().huwelijkIndex[0].recordNr);
  EXPECT_NE(els.civilDate, 0u);  // the record with more fields stayed

  // Texts: junk removed, used and linked-to texts kept.
  auto heeft = [this](int pool, const char* tekst) {
    uint32_t id = 0;
    for (int32_t r = 0; r < Pool(pool).count(); ++r) {
      const auto t = Pool(pool).GetRowText(r, &id, false);
      if (t && *t == tekst) return true;
    }
    return false;
  };
  EXPECT_FALSE(heeft(kPoolAchternaam, "Rommel"));
  EXPECT_FALSE(heeft(kPoolBeroep, "Rommelberoep"));
  EXPECT_FALSE(heeft(kPoolBeroep, "Kuiper"));  // its fact went
  EXPECT_FALSE(heeft(kPoolVoornaam, "Kees 1 oud"));
  EXPECT_TRUE(heeft(kPoolAchternaam, "Smidt"));
  EXPECT_TRUE(heeft(kPoolAchternaam, "Smit"));
  EXPECT_TRUE(heeft(kPoolBeroep, "Bakker"));
  EXPECT_TRUE(heeft(kPoolBron, "Akte Jan"));
  EXPECT_FALSE(heeft(kPoolBron, "Akte niemand"));

  const auto regels = LogRegels();
  auto telt = [&regels](const std::string& r) {
    return std::count(regels.begin(), regels.end(), r);
  };
  EXPECT_EQ(telt("Bestandsherstel persoon: pack bestand"), 1);
  for (const char* woord : {"geboorte", "overlijden", "huwelijk", "groep", "conditie", "feiten",
                            "materiaal", "match", "value add"}) {
    for (const char* wat :
         {": pack bestand.", ": maak index.", ": sorteer index.", ": schrijf index."}) {
      EXPECT_EQ(telt(std::string("Bestandsherstel ") + woord + wat), 1) << woord << wat;
    }
  }
  EXPECT_EQ(telt("Bestandsherstel koppelingen: record verwijderd"), 2);
  EXPECT_EQ(telt("Tekst \"Rommel\" verwijderd (wordt niet meer gebruikt)."), 1);
  EXPECT_EQ(telt("Tekst \"Kees 1 oud\" verwijderd (wordt niet meer gebruikt)."), 1);
  EXPECT_EQ(telt("Bestandsherstel teksten: bestand tussenvoegsel."), 1);
  EXPECT_EQ(telt("Bestandsherstel teksten: bestand MyHeritage URL prefix."), 1);
  // The steps in their order.
  std::vector<std::string> stappen;
  for (const auto& r : regels) {
    if (r.ends_with(": pack bestand.") || r == "Bestandsherstel persoon: pack bestand")
      stappen.push_back(r);
  }
  EXPECT_EQ(
      stappen,
      (std::vector<std::string>{
          "Bestandsherstel persoon: pack bestand", "Bestandsherstel geboorte: pack bestand.",
          "Bestandsherstel overlijden: pack bestand.", "Bestandsherstel huwelijk: pack bestand.",
          "Bestandsherstel groep: pack bestand.", "Bestandsherstel conditie: pack bestand.",
          "Bestandsherstel feiten: pack bestand.", "Bestandsherstel materiaal: pack bestand.",
          "Bestandsherstel match: pack bestand.", "Bestandsherstel value add: pack bestand."}));
}

TEST_F(HerstelTest, PlainRunKeepsTextsAndRecordsOfMissingPersonsButDropsTheirLinks) {
  Geboorte(kOnbekend, "Akte niemand");
  f_.Tekst(kPoolAchternaam, "Rommel");
  HUWELIJK alleen;
  alleen.partner1 = Familie::kTom;
  alleen.relationId = 21;
  f_.Relatie(alleen);
  f_.Koppel(Familie::kTom, kOnbekend, kOuder, 0);
  NeemPersonenOver();

  BestandsherstelStappen herstel(Boom(), false, bestand_, totaal_);
  EXPECT_TRUE(herstel.Run());
  ASSERT_EQ(Boom().geboorteIndex.size(), 2u);  // with Tom's of the fixture
  EXPECT_EQ(Boom().geboorteIndex.back().key, kOnbekend);
  EXPECT_EQ(Boom().huwelijkIndex.back().relationId, 21u);
  EXPECT_EQ(Pool(kPoolAchternaam).FindId("Rommel") != 0, true);
  PersonenConsistent();
  const auto regels = LogRegels();
  EXPECT_EQ(
      std::count(regels.begin(), regels.end(), "Bestandsherstel koppelingen: record verwijderd"),
      2);
  EXPECT_EQ(std::count_if(regels.begin(), regels.end(),
                          [](const std::string& r) { return r.starts_with("Tekst \""); }),
            0);
}

TEST_F(HerstelTest, StopEndsTheRunAfterTheCurrentStep) {
  f_.Koppel(Familie::kTom, kOnbekend, kOuder, 0);
  f_.SchrijfIndexen();
  NeemPersonenOver();
  totaal_.stopNa = 3;  // after the deaths
  BestandsherstelStappen herstel(Boom(), true, bestand_, totaal_);
  EXPECT_FALSE(herstel.Run());
  EXPECT_EQ(totaal_.pos, 4);  // three steps and the one inside the person step
  // The link step never ran.
  EXPECT_EQ(Boom().koppelingen.size(), 58u);
  const auto regels = LogRegels();
  EXPECT_EQ(std::count(regels.begin(), regels.end(), "Bestandsherstel huwelijk: pack bestand."), 0);
  EXPECT_EQ(std::count(regels.begin(), regels.end(), "Bestandsherstel overlijden: schrijf index."),
            1);
}

TEST_F(HerstelTest, TextsOfATableWithoutIndexAreNotCleaned) {
  Feit(Familie::kTom, "Bakker", 0);
  f_.Tekst(kPoolBeroep, "Rommelberoep");
  f_.Tekst(kPoolAchternaam, "Rommel");
  NeemPersonenOver();
  ZonderGeheugen herstel(Boom(), true, bestand_, totaal_);
  herstel.woord = "feiten";
  EXPECT_TRUE(herstel.Run());
  EXPECT_TRUE(Boom().feitIndex.empty());
  // Without the fact index the occupation looks unused; it must stay.
  EXPECT_NE(Pool(kPoolBeroep).FindId("Bakker"), 0u);
  EXPECT_NE(Pool(kPoolBeroep).FindId("Rommelberoep"), 0u);
  const auto regels = LogRegels();
  EXPECT_EQ(std::count(regels.begin(), regels.end(),
                       "Bestandsherstel feiten: onvoldoende geheugen voor index."),
            1);
  EXPECT_EQ(std::count(regels.begin(), regels.end(),
                       "Tekst \"Rommel\" verwijderd (wordt niet meer gebruikt)."),
            1);
  EXPECT_EQ(std::count(regels.begin(), regels.end(), "Bestandsherstel feiten: maak index."), 0);
}

TEST_F(HerstelTest, AFailingTableFileEndsTheRunWithTheMessage) {
  // A relation twice: the worse one is deleted from its file, which fails.
  HUWELIJK arm;
  arm.partner1 = Familie::kPieter;
  arm.partner2 = Familie::kEls;
  arm.relationId = Familie::kRelatieElsPieter;
  f_.Relatie(arm);
  NeemPersonenOver();
  platform::InjectFault(platform::FaultOp::Write, "_sh.hlf");
  BestandsherstelStappen herstel(Boom(), true, bestand_, totaal_);
  EXPECT_FALSE(herstel.Run());
  platform::ClearFaults();
  ASSERT_EQ(vraag_.gevraagd.size(), 1u);
  const std::string& tekst = vraag_.gevraagd[0].tekst;
  EXPECT_TRUE(
      tekst.starts_with("Tijdens het bestandsherstel is de volgende fout opgetreden:\r\n\r\n"));
  EXPECT_TRUE(tekst.ends_with(
      "\r\n\r\nHerstart Helmrod om het probleem op te lossen. Zet een recente veiligheidskopie "
      "terug als het probleem zich dan nog steeds voordoet."));
  EXPECT_EQ(totaal_.pos, 4);  // the persons, births and deaths were done
}

TEST_F(HerstelTest, MaterialPathsAreFoundByNameBelowTheMaterialFolder) {
  const fs::path map = f_.Map() / "materiaal";
  fs::create_directories(map / "reis" / "2020");
  fs::create_directories(f_.Map() / "buiten");
  for (const fs::path& p :
       {map / "reis" / "2020" / "Strand.JPG", map / "thuis.jpg", f_.Map() / "buiten" / "geheim.jpg",
        f_.Map() / "buiten" / "x" / "ver.jpg"}) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  ASSERT_TRUE(StamboomHeader::SetTekst(Boom().Header().materialFolder, map.string()));
  struct Geval {
    std::string opgeslagen;
    std::string hersteld;
  };
  const std::vector<Geval> gevallen = {
      {"\\\\thuis.jpg", "thuis.jpg"},                 // found at once, backslashes go
      {"oud\\strand.jpg", "reis\\2020\\Strand.JPG"},  // by name, case ignored
      {map.string() + "/reis/2020/Strand.JPG", "reis\\2020\\Strand.JPG"},
      {"..\\buiten\\geheim.jpg", "..\\buiten\\geheim.jpg"},  // where it says, left alone
      {"..\\buiten\\ver.jpg", "..\\buiten\\ver.jpg"},        // never searched for outside
      {"weg.jpg", "weg.jpg"},                                // nowhere: unchanged
  };
  std::vector<std::string> opgeslagen;
  for (const Geval& g : gevallen) opgeslagen.push_back(g.opgeslagen);
  const std::vector<std::string> hersteld = HerstelMateriaal(opgeslagen);
  ASSERT_EQ(hersteld.size(), gevallen.size());
  for (size_t i = 0; i < gevallen.size(); ++i)
    EXPECT_EQ(hersteld[i], gevallen[i].hersteld) << gevallen[i].opgeslagen;
  EXPECT_EQ(BestandsherstelStappen::ZoekBestand(map.string(), "\\", "STRAND.jpg"),
            "\\reis\\2020\\Strand.JPG");
  EXPECT_EQ(BestandsherstelStappen::ZoekBestand(map.string(), "", "2020"), "reis\\2020");
  EXPECT_EQ(BestandsherstelStappen::ZoekBestand(map.string(), "", "geen.jpg"), "");
  EXPECT_EQ(BestandsherstelStappen::StripBackslashes("\\\\a\\b"), "a\\b");
}

// A material folder named in another script, kept in the header's marked
// form: a line that names the folder in front is compared as both are on
// disk, and a file found by its name keeps every letter of it.
TEST_F(HerstelTest, AMaterialFolderInAnotherScriptIsComparedAsItIsOnDisk) {
  const fs::path map = f_.Map() /
                       "\xC5\x81\xC3\xB3"
                       "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC" /
                       "materiaal";
  const std::string strand = "Strand \xE6\x97\xA5\xE6\x9C\xAC.jpg";
  fs::create_directories(map / "reis");
  std::ofstream(map / "reis" / strand) << "x";
  ASSERT_TRUE(StamboomHeader::SetPad(Boom().Header().materialFolder, map.string() + "/"));
  const std::vector<std::string> opgeslagen = {
      platform::PathToMessageText((map / "reis" / strand).string()),  // the folder in front
      "oud\\" + platform::PathToMessageText(strand),                  // by name, elsewhere
  };
  const std::vector<std::string> hersteld = HerstelMateriaal(opgeslagen);
  ASSERT_EQ(hersteld.size(), opgeslagen.size());
  for (size_t i = 0; i < hersteld.size(); ++i) {
    SCOPED_TRACE(opgeslagen[i]);
    EXPECT_EQ(MateriaalPad(map.string(), hersteld[i]).pad, (map / "reis" / strand).string());
  }
}

}  // namespace
