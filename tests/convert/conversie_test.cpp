/*
 * Builds trees in the old format in a temporary folder, runs Convert on their base path and checks
 * what is on disk afterwards. A tree is put together in memory as an oud::Boom and reaches the
 * disk only with Write(), so changes to it come before that call and damage to its files after it.
 * Convert hands back whether it succeeded, the error text and the work folder with the new tables.
 * The checks compare snapshots of the old folder byte for byte, search the report conversie.html
 * for sentences, and read fields of the new tables at fixed offsets.
 */
#include "convert/conversie.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/datum.h"
#include "app/progress.h"
#include "convert/oude_boom.h"
#include "convert/oude_pool.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"
#include "store/txt_file.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so line ends stay as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string Lees(const std::string& pad) {
  std::ifstream f(pad, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every file under a folder with its bytes, for before/after comparisons.
std::map<std::string, std::string> Inhoud(const std::string& map) {
  // Names are relative to the folder, so snapshots of two different temporary folders can be
  // compared directly. Folders themselves are not recorded.
  std::map<std::string, std::string> m;
  for (const auto& e : fs::recursive_directory_iterator(map))
    if (e.is_regular_file()) m[fs::relative(e.path(), map).string()] = Lees(e.path().string());
  return m;
}

// An id from Voeg is valid in the pool on disk only after Write(), so all texts are added first. A
// text of blanks counts as no text, and a text linked to itself reports link 0, the same as one
// without a link.
TEST(OudePool, ReadsEveryKindOfTextAndRefusesWhatRunsPastItsFile) {
  fixtures::TempDir map;
  oud::Boom b(map.Path().string(), "Jan");
  auto& an = b.pools["an"];
  const uint32_t kort = an.Voeg("Vries");
  const std::string lang(100, 'x');
  const uint32_t lange = an.Voeg(lang);                 // past the 64-byte inline field
  const uint32_t blanco = an.Voeg("  \r\n ", 0, true);  // blanks only
  const uint32_t zelf = an.Voeg("Zelf", 4);             // linked to itself
  const uint32_t gekoppeld = an.Voeg("Link", kort);
  b.Write();
  hrString pool(b.Basis() + ".an", 2);
  // Starts at a value no check expects, so the 0 found below must have been written by GetText.
  uint32_t link = 99;
  EXPECT_EQ(pool.GetText(kort, &link), "Vries");
  EXPECT_EQ(link, 0u);
  EXPECT_EQ(pool.GetText(lange), lang);
  EXPECT_EQ(pool.GetText(blanco), std::nullopt);
  EXPECT_EQ(pool.GetText(zelf, &link), "Zelf");
  EXPECT_EQ(link, 0u);
  EXPECT_EQ(pool.GetText(gekoppeld, &link), "Link");
  EXPECT_EQ(link, kort);
  EXPECT_EQ(pool.GetText(0), std::nullopt);
  EXPECT_EQ(pool.GetText(777), std::nullopt);

  // A ".vt" length past the end, and one that wraps in 32 bits.
  std::vector<uint8_t> vt(64, 0);
  // U32 appends, so the length 1000 lands at offset 64, and after the resize only 60 bytes follow
  // it.
  oud::U32(vt, 1000);
  vt.resize(128, 0);
  // With its four bytes this length would end at 96 + 4 + 0xFFFFFFF0, which is 84 in 32 bits. That
  // lies inside the 128 bytes, so a check done in 32 bits would let it pass.
  oud::Zet(vt, 96, 0xFFFFFFF0u);
  oldTxtFile f(vt);
  EXPECT_EQ(f.ReadText(64), std::nullopt);
  EXPECT_EQ(f.ReadText(96), std::nullopt);
  // Here the offset itself is the trap: adding the four length bytes to 0xFFFFFFFE gives 2 in 32
  // bits.
  EXPECT_EQ(f.ReadText(0xFFFFFFFEu), std::nullopt);

  // A pool of which every file is missing yields nothing.
  hrString leeg(b.Basis() + ".zz", 1);
  EXPECT_EQ(leeg.Aantal(), 0u);
  EXPECT_EQ(leeg.GetText(1), std::nullopt);
}

// Converts one tree full of anomalies and checks the outcome from several sides: old files, whole
// report, raw link index and single fields. The golden files catch any change, and the separate
// checks below tell which rule was broken.
TEST(Conversie, MendsTheAnomaliesReportsThemAndLeavesTheOldFilesAlone) {
  fixtures::TempDir map;
  auto b = oud::AfwijkendeBoom(map.Path().string());
  b.Write();
  const auto voor = Inhoud(map.File("Genealogie"));
  const auto u = Convert(b.Basis(), nullptr, nullptr, {"", "vandaag"});
  ASSERT_TRUE(u.gelukt) << u.fout;
  // The old files are untouched; the new tables are in a folder of their own.
  auto na = Inhoud(map.File("Genealogie"));
  // Only files that existed before are compared, because the work folder lies in the same folder
  // and adds its own. A file that vanished gives an empty string through na[naam] and so fails,
  // unless it was empty before.
  for (const auto& [naam, bytes] : voor) EXPECT_EQ(na[naam], bytes) << naam;
  EXPECT_EQ(u.werkmap, b.Basis() + ".conversie");

  // Golden report (the temporary folder written as {dir}) and link index.
  std::string rapport = Lees(map.File("conversie.html"));
  // The path differs in every run, so each occurrence is replaced before comparing. The loop ends
  // because "{dir}" does not contain the path.
  for (size_t p; (p = rapport.find(map.Path().string())) != std::string::npos;)
    rapport.replace(p, map.Path().string().size(), "{dir}");
  const std::string kp = Lees(u.werkmap + "/Jan_kp.hlf");
  // With this variable set, the golden files are rewritten from the current run before they are
  // compared, so the two comparisons then prove nothing. Look at the changed files before keeping
  // them.
  if (std::getenv("HELMROD_GOLDEN_SCHRIJVEN")) {
    std::ofstream(std::string(TEST_DATA_DIR) + "/afwijkend_conversie.html", std::ios::binary)
        << rapport;
    std::ofstream(std::string(TEST_DATA_DIR) + "/afwijkend_kp.hlf", std::ios::binary) << kp;
  }
  EXPECT_EQ(rapport, Lees(std::string(TEST_DATA_DIR) + "/afwijkend_conversie.html"));
  EXPECT_EQ(kp, Lees(std::string(TEST_DATA_DIR) + "/afwijkend_kp.hlf"));
  for (const char* regel : {
           "Record geboorte zonder bijbehorende persoon gevonden en verwijderd.",
           "<p>Relatie (type GEEN) gemaakt tussen <a href=\"[JUMP]1\">1 Piet de Vries</a>  en "
           "<a href=\"[JUMP]2\">2 Marie De Vries</a>  in verband met hun gezamenlijk biologisch "
           "kind <a href=\"[JUMP]3\">3 Kees Jansen</a> .",
           "<p>[6] Onjuiste koppeling verwijderd.",
           "12 bytes na de laatste volledige koppeling",
           "<p>Tekst 4242 ontbreekt in de tekstlijst pl en is uit het record verwijderd.",
       })
    EXPECT_NE(rapport.find(regel), std::string::npos) << regel;

  for (const char* regel : {
           "<p><u>Relatie converteren</u><br>\r\nRecord relatie zonder bijbehorende persoon",
           "<p><u>Overlijden converteren</u><br>\r\nRecord overlijden zonder",
           "Record feit zonder bijbehorende persoon gevonden en verwijderd.",
           "Record materiaal zonder bijbehorende persoon gevonden en verwijderd. Het bestand "
           "(foto&#39;s/oud.jpg) is niet verwijderd. U hoeft geen actie te ondernemen. <br>",
       })
    EXPECT_NE(rapport.find(regel), std::string::npos) << regel;
  {
    // The linked place keeps its link, to the converted copy of the other text.
    TxtFile pl(u.werkmap + "/Jan_pl.hlf", "pl");
    pl.Open(5, false);
    const std::string sp = Lees(u.werkmap + "/Jan_sp.hlf");
    // Person records are 148 bytes long and start at 24. The place id of the third one is
    // therefore at 24 + 296 + 100 = 420.
    const uint32_t id = LeesU32(reinterpret_cast<const uint8_t*>(sp.data()) + 24 + 2 * 148 + 100);
    EXPECT_EQ(pl.GetText(id), "A'dam");
    EXPECT_EQ(pl.GetLinkedText(id), "Amsterdam");
  }

  // The link index read back: sorted by person, settled ids, the removed
  // links gone and nothing after the last one.
  ASSERT_EQ((kp.size() - 20) % 32, 0u);
  std::vector<std::array<uint32_t, 4>> links;  // A, B, relation id, kind
  for (size_t p = 20; p < kp.size(); p += 32) {
    const auto* q = reinterpret_cast<const uint8_t*>(kp.data() + p);
    links.push_back({LeesU32(q), LeesU32(q + 4), LeesU32(q + 8), uint32_t(q[12] | q[13] << 8)});
  }
  // Links are stored from both sides. Partners mirror with the same kind, as 1-2 and 2-1 with kind
  // 1; a child has kind 2 towards its parent and the parent kind 3 back, as 3-1 and 1-3. Both
  // sides carry the same relation id.
  const std::vector<std::array<uint32_t, 4>> verwacht = {{1, 2, 2, 1}, {1, 3, 2, 3}, {1, 4, 1, 1},
                                                         {2, 1, 2, 1}, {2, 3, 2, 3}, {3, 1, 2, 2},
                                                         {3, 2, 2, 2}, {4, 1, 1, 1}};
  // Sorting here means this check says nothing about the order in the file; the golden link index
  // above covers that.
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, verwacht);

  // Case-insensitive surnames became one text; the missing place is 0.
  const std::string sp = Lees(u.werkmap + "/Jan_sp.hlf");
  // Within a record the surname id is at 80 and the place id at 100. p2 is the record directly
  // after p1.
  const auto* p1 = reinterpret_cast<const uint8_t*>(sp.data() + 24);
  const auto* p2 = p1 + 148;
  EXPECT_EQ(LeesU32(p1 + 80), LeesU32(p2 + 80));
  EXPECT_EQ(LeesU32(p1 + 100), 0u);
  EXPECT_EQ(p2[36] & 1, 0);  // the window-text colour clears the own-colour bit
}

TEST(Conversie, SafetyZipHoldsTheOldTreeUnderGenealogieInOrder) {
  fixtures::TempDir map;
  oud::Boom b(map.Path().string(), "Jan");
  b.Persoon(1, "Piet", "Vries");
  b.Write();
  ASSERT_TRUE(Convert(b.Basis(), nullptr, nullptr).gelukt);
  const std::string zip = map.File("veiligheidskopie conversie 34 Jan.hrx");
  const std::string uit = map.File("lijst.txt");
  // Needs the unzip program on the machine. -Z1 prints bare names in archive order, one a line,
  // and the quotes are there for the spaces in the zip's name.
  ASSERT_EQ(std::system(("unzip -Z1 '" + zip + "' > '" + uit + "'").c_str()), 0);
  std::istringstream lijst(Lees(uit));
  std::vector<std::string> namen;
  for (std::string r; std::getline(lijst, r);) namen.push_back(r);
  ASSERT_GE(namen.size(), 10u);
  EXPECT_EQ(namen[0], "Jan.hrd");
  EXPECT_EQ(namen[1], "Jan.log");
  EXPECT_EQ(namen[2], "Genealogie/Jan.at");
  EXPECT_EQ(namen[3], "Genealogie/Jan.ma");
  EXPECT_EQ(namen[16], "Genealogie/Jan.xmi");
  EXPECT_EQ(namen[17], "Genealogie/Jan.an.id");
  EXPECT_EQ(namen.back(), "Genealogie/Jan.vv.vt");
}

// The fault hits only writes to a path with "veiligheidskopie" in it, so the report can still be
// written and must name the failure.
TEST(Conversie, AZipThatCannotBeWrittenStopsBeforeAnythingChanges) {
  fixtures::TempDir map;
  oud::Boom b(map.Path().string(), "Jan");
  b.Persoon(1, "Piet", "Vries");
  b.Write();
  const auto voor = Inhoud(map.File("Genealogie"));
  platform::InjectFault(platform::FaultOp::Write, "veiligheidskopie");
  const auto u = Convert(b.Basis(), nullptr, nullptr);
  platform::ClearFaults();
  EXPECT_FALSE(u.gelukt);
  EXPECT_NE(u.fout.find("veiligheidskopie"), std::string::npos);
  // The whole snapshot is compared, in contrast to the test of the anomalies: a work folder with
  // files left behind would fail here too.
  EXPECT_EQ(Inhoud(map.File("Genealogie")), voor);
  EXPECT_FALSE(fs::exists(map.File("veiligheidskopie conversie 34 Jan.hrx")));
  EXPECT_NE(Lees(map.File("conversie.html")).find("De conversie is mislukt"), std::string::npos);
}

// "Jan" is the start of "Jansen", so picking files by that prefix alone would also take the other
// tree's. The extra Jansen_cd.hlf has the form of a new table's name.
TEST(Conversie, ConvertingJanLeavesJansenInTheSameFolderAlone) {
  fixtures::TempDir map;
  oud::Boom jansen(map.Path().string(), "Jansen");
  jansen.Persoon(1, "Kees", "Jansen");
  jansen.Write();
  oud::Schrijf(map.File("Genealogie/Jansen_cd.hlf"), {1, 2, 3});
  // Without write permission for the owner, a change of rights by the conversion becomes visible:
  // the rights are read again at the end and must be equal.
  fs::permissions(map.File("Genealogie/Jansen.sp"), fs::perms::owner_write,
                  fs::perm_options::remove);
  const auto voor = Inhoud(map.File("Genealogie"));
  const auto rechten = fs::status(map.File("Genealogie/Jansen.sp")).permissions();
  oud::Boom jan(map.Path().string(), "Jan");
  jan.Persoon(1, "Piet", "Vries");
  jan.Write();
  ASSERT_TRUE(Convert(jan.Basis(), nullptr, nullptr).gelukt);
  const auto na = Inhoud(map.File("Genealogie"));
  for (const auto& [naam, bytes] : voor)
    if (naam.rfind("Jansen", 0) == 0) {
      // at() throws when a file has disappeared, which fails the test as well.
      EXPECT_EQ(na.at(naam), bytes) << naam;
    }
  EXPECT_EQ(fs::status(map.File("Genealogie/Jansen.sp")).permissions(), rechten);
  for (const auto& pad : OudeTabelBestanden(jan.Basis()))
    EXPECT_EQ(pad.find("Jansen"), std::string::npos);
}

// Kills the conversion at a step text; the old files stay as they were.
class KillBij final : public Voortgang {
 public:
  // The step is matched by its exact text. SIGKILL cannot be caught, so no destructor or clean-up
  // runs and the files stay as they are at that moment.
  explicit KillBij(std::string stap) : stap_(std::move(stap)) {}
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string& t) override {
    if (t == stap_) raise(SIGKILL);
  }
  bool Gestopt() override { return false; }

 private:
  std::string stap_;
};

// The runs share one folder and nothing is tidied between them, so each starts on what the killed
// one before it left. The last, uninterrupted run must then equal a conversion in a fresh folder.
TEST(Conversie, ARerunAfterAKillGivesTheSameTreeAsAnUninterruptedRun) {
  fixtures::TempDir ref, map;
  oud::AfwijkendeBoom(ref.Path().string()).Write();
  const auto refU = Convert(ref.File("Genealogie/Jan"), nullptr, nullptr);
  ASSERT_TRUE(refU.gelukt);
  const auto verwacht = Inhoud(refU.werkmap);
  auto b = oud::AfwijkendeBoom(map.Path().string());
  b.Write();
  const auto oud = Inhoud(map.File("Genealogie"));
  for (const char* stap : {"Veiligheidskopie maken", "Koppelingen controleren en herstellen",
                           "Personen", "Relatie", "Materiaal"}) {
    // The kill needs a process of its own, or it would end the test program.
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      KillBij k(stap);
      Convert(b.Basis(), &k, nullptr);
      // Reached only if the step text never came up; the check on WIFSIGNALED then fails. _exit
      // skips exit handlers and keeps the child from going on with the parent's tests.
      _exit(0);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << stap;
    auto nu = Inhoud(map.File("Genealogie"));
    for (const auto& [naam, bytes] : oud) EXPECT_EQ(nu[naam], bytes) << stap << " " << naam;
  }
  const auto u = Convert(b.Basis(), nullptr, nullptr);
  ASSERT_TRUE(u.gelukt);
  EXPECT_EQ(Inhoud(u.werkmap), verwacht);
}

TEST(Conversie, DamagedTreesConvertWhatIsReadable) {
  const auto Maak = [](const std::string& dir) {
    oud::Boom b(dir, "Jan");
    b.Persoon(1, "Piet", "Vries");
    b.Persoon(2, "Marie", "Vries", 0);
    b.Koppel(1, 2, 1);
    b.notities.push_back({"Hoofd", 0, {}});
    b.Write();
    return b;
  };
  // Each entry harms one file of a good tree. The first cuts ".sp" at 218 bytes: the first record
  // ends at 20 + 148 = 168, so 50 bytes of the second remain.
  const std::vector<std::function<void(const std::string&)>> schade = {
      [](const std::string& basis) { fs::resize_file(basis + ".sp", 20 + 148 + 50); },
      [](const std::string& basis) {
        std::vector<uint8_t> vt(64, 0);
        // The length claims almost 2 GB, yet the file ends right after it, at 68 bytes.
        oud::U32(vt, 0x7FFFFFFF);
        oud::Schrijf(basis + ".an.vt", vt);
      },
      [](const std::string& basis) {
        std::vector<uint8_t> junk(20, 0);
        // The cast keeps the low byte, so 7 * 37 = 259 becomes 3. The junk is the same in every
        // run, which makes a failure repeatable.
        for (int i = 0; i < 333; ++i) junk.push_back(uint8_t(i * 37));
        oud::Schrijf(basis + ".xri", junk);
      },
      [](const std::string& basis) {
        std::vector<uint8_t> at;
        oud::U32(at, 0xFFFFFFFF);
        oud::U32(at, 0);
        oud::U32(at, 1);
        oud::U32(at, 0xFFFFFFFF);
        at.push_back(0);
        oud::Schrijf(basis + ".at", at);
      },
      [](const std::string& basis) { fs::remove(basis + ".vn.ft"); },
  };
  // A new folder and tree for each kind of damage, so one never adds to another.
  for (size_t i = 0; i < schade.size(); ++i) {
    fixtures::TempDir map;
    auto b = Maak(map.Path().string());
    schade[i](b.Basis());
    const auto u = Convert(b.Basis(), nullptr, nullptr);
    EXPECT_TRUE(u.gelukt) << i << u.fout;
    EXPECT_TRUE(fs::exists(map.File("veiligheidskopie conversie 34 Jan.hrx"))) << i;
  }
}

}  // namespace

namespace {

struct KpLink {
  uint32_t a, b, rel, soort;
};

// Reads the links after the 20-byte head and skips an incomplete one at the end. The kind is a
// 16-bit value with the low byte first. A file too short for one link gives an empty list.
std::vector<KpLink> LeesKp(const std::string& pad) {
  const std::string kp = Lees(pad);
  std::vector<KpLink> v;
  for (size_t p = 20; p + 32 <= kp.size(); p += 32) {
    const auto* q = reinterpret_cast<const uint8_t*>(kp.data() + p);
    v.push_back({LeesU32(q), LeesU32(q + 4), LeesU32(q + 8), uint32_t(q[12] | q[13] << 8)});
  }
  return v;
}

// Gives the relation id of the first matching link, or 0xFFFFFFFF when there is none. Two missing
// links therefore compare as equal, so a caller has to rule that value out separately.
uint32_t RelVan(const std::vector<KpLink>& v, uint32_t a, uint32_t b, uint32_t soort) {
  for (const auto& l : v)
    if (l.a == a && l.b == b && l.soort == soort) return l.rel;
  return 0xFFFFFFFF;
}

// The same tree is converted twice, with its links as added and reversed, and both must pass the
// same checks. A witness or child may thus come before the link of the couple it belongs to.
TEST(Conversie, WitnessesAndChildrenFindTheirRelationWhateverTheLinkOrder) {
  for (const bool omgekeerd : {false, true}) {
    fixtures::TempDir map;
    oud::Boom b(map.Path().string(), "Jan");
    b.Persoon(1, "Piet", "Vries", 1);
    b.Persoon(2, "Marie", "Bakker", 0);
    auto& kind = b.Persoon(3, "Kees", "Vries", 1);
    // Offset 24 of the old person record holds the birth date.
    oud::Zet(kind, 24, Datum::Maak(1990, 1, 1).GetWaarde());
    b.Persoon(4, "Lies", "Vries", 0);  // no birth date
    b.Persoon(5, "Jaap", "Getuige", 1);
    b.Persoon(7, "Wim", "Smit", 1);
    b.Persoon(8, "Els", "Smit", 0);
    b.Persoon(9, "Ko", "Dubbel", 1);
    b.Relatie(1, 2, 10, 0, Datum::Maak(1980, 1, 1).GetWaarde());
    b.Relatie(1, 2, 11, 1, Datum::Maak(2000, 1, 1).GetWaarde());  // registered partnership
    b.Relatie(7, 8, 20);
    b.Koppel(1, 2, 1, 10);
    b.Koppel(1, 2, 1, 11);
    b.Koppel(7, 8, 1, 20);
    for (uint32_t k : {3u, 4u}) {
      // The children's links name no relation, although the parents have two, 10 and 11. The
      // conversion has to choose one by date.
      b.Koppel(k, 1, 2);
      b.Koppel(k, 2, 2);
    }
    b.Koppel(5, 1, 13, 11);  // witness of the registration, filed as a marriage
    b.Koppel(9, 7, 13);
    b.Koppel(9, 7, 13);  // the same witness twice
    // Must come before Write(), as later changes to links do not reach the files.
    if (omgekeerd) std::reverse(b.links.begin(), b.links.end());
    b.Write();
    const auto u = Convert(b.Basis(), nullptr, nullptr);
    ASSERT_TRUE(u.gelukt);
    const auto kp = LeesKp(u.werkmap + "/Jan_kp.hlf");
    const std::string rapport = Lees(map.File("conversie.html"));
    SCOPED_TRACE(omgekeerd ? "links out of order" : "links in order");

    // The witness became a registration witness of the second relation.
    const uint32_t registratie = RelVan(kp, 5, 1, 14);
    EXPECT_EQ(RelVan(kp, 1, 5, 8), registratie);
    // Both values are ruled out because the comparison above also holds when neither link exists.
    EXPECT_NE(registratie, 0u);
    EXPECT_NE(registratie, 0xFFFFFFFFu);
    // The child born in 1990 belongs to the relation of 1980.
    const uint32_t eerste = RelVan(kp, 3, 1, 2);
    EXPECT_EQ(RelVan(kp, 3, 2, 2), eerste);
    EXPECT_NE(eerste, registratie);
    // Without a birth date: the first relation, and a warning.
    EXPECT_NE(rapport.find("<p><b>LET OP</b> Persoon <a href=\"[JUMP]4\">4 Lies Vries</a>  is kind "
                           "van personen <a href=\"[JUMP]1\">1 Piet Vries</a>  en<a "
                           "href=\"[JUMP]2\">2 Marie Bakker</a> . De ouders hebben meerdere "
                           "relaties"),
              std::string::npos);
    EXPECT_NE(rapport.find("<p><b>LET OP</b> Persoon <a href=\"[JUMP]9\">9 Ko Dubbel</a>  is "
                           "tweemaal getuige bij hetzelfde huwelijk van persoon <a "
                           "href=\"[JUMP]7\">7 Wim Smit</a> .</p>"),
              std::string::npos);
    // The witness must carry the same relation id as the marriage of 7 and 8.
    EXPECT_EQ(RelVan(kp, 9, 7, 13), RelVan(kp, 7, 8, 1));
    EXPECT_NE(rapport.find("Controleer a.u.b. de meldingen die beginnen met <b>LET OP</b>"),
              std::string::npos);
  }
}

}  // namespace
