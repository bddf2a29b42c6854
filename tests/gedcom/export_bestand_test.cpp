// The export's file: an earlier file of the same name survives every
// failure byte for byte, and the material copy stays inside its folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "export_hulp.h"
#include "fixtures/log_opvang.h"
#include "fixtures/proces_uitvoer.h"
#include "platform/file_io.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

namespace fs = std::filesystem;
using export_hulp::AllePersonen;
using fixtures::Familie;
using gedcom::ExportOpties;
using gedcom::ExportResultaat;
using gedcom::GedcomExporter;

// A small but complete GEDCOM file. Its text must differ from what an export of the family gives,
// since the tests tell by these bytes whether the file was replaced.
const std::string kEerder = "0 HEAD\r\n1 NOTE eerder\r\n0 TRLR\r\n";

// Stops when asked for the n-th time.
class StopNa : public Voortgang {
 public:
  explicit StopNa(int n) : n_(n) {}
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  // Counts down on each question: with n = 8 the first seven calls return false and the eighth
  // returns true. The counter keeps falling, so later calls return true as well.
  bool Gestopt() override { return --n_ <= 0; }

 private:
  int n_;
};

// What one export left behind. This type is separate from the enum ExportResultaat::Afloop, which
// is found in resultaat.afloop.
struct Afloop {
  ExportResultaat resultaat;
  std::string nu;  // the file afterwards
};

// Puts kEerder in uit.ged, exports the whole family over it and reads the file back. Each call
// writes kEerder anew, so one test can call it twice on the same family. An empty vervangen means
// that no question is asked about the existing file.
Afloop ExportOverEerder(Familie& f, Voortgang& voortgang,
                        const std::function<bool(const std::string&)>& vervangen = {},
                        size_t deel = 0) {
  const std::string pad = (f.Map() / "uit.ged").string();
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the export begins.
  std::ofstream(pad, std::ios::binary) << kEerder;
  GedcomExporter exporter(f.Boom(), ExportOpties{});
  exporter.deelGrootte = deel;
  Afloop a;
  a.resultaat = exporter.Export(pad, AllePersonen(f), voortgang, vervangen);
  a.nu = gedcom_hulp::LeesBestand(pad);
  return a;
}

// Counts the files with extension .tmp directly in the folder, not in its subfolders. The
// comparison adds 1 or 0 for each entry.
size_t TijdelijkeBestanden(const fs::path& map) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(map)) n += e.path().extension() == ".tmp";
  return n;
}

// Each row breaks one step of the write: create, write, flush or rename. The faults select on a
// part of the temporary file's name, so the helper can still write and read uit.ged itself. Write
// and flush share the same reason text.
TEST(ExportBestand, FailuresLeaveTheEarlierFileAndSaySo) {
  struct Geval {
    const char* naam;
    std::function<void(const Familie&)> fout;
    ExportResultaat::Afloop afloop;
    const char* reden;
  } gevallen[] = {
      {"create fails",
       [](const Familie&) { platform::InjectFault(platform::FaultOp::Open, ".gedcom-export-"); },
       ExportResultaat::Afloop::Mislukt, "kan niet worden aangemaakt"},
      {"write fails",
       [](const Familie&) { platform::InjectFault(platform::FaultOp::Write, ".gedcom-export-"); },
       ExportResultaat::Afloop::Mislukt, "Het schrijven naar"},
      {"flush fails",
       [](const Familie&) { platform::InjectFault(platform::FaultOp::Flush, ".gedcom-export-"); },
       ExportResultaat::Afloop::Mislukt, "Het schrijven naar"},
      {"rename fails",
       [](const Familie&) { platform::InjectFault(platform::FaultOp::Rename, ".gedcom-export-"); },
       ExportResultaat::Afloop::Mislukt, "kan niet worden vervangen"},
  };
  // In parts of one too: the failures come while parts are written ahead.
  for (const size_t deel : {0, 1}) {
    for (const Geval& g : gevallen) {
      SCOPED_TRACE(std::string(g.naam) + (deel != 0 ? " in parts" : ""));
      // A new family for each row gives a new folder, so the count of temporary files is not
      // affected by an earlier row.
      Familie f;
      LogOpvang log;
      g.fout(f);
      GeenVoortgang voortgang;
      const Afloop a = ExportOverEerder(f, voortgang, {}, deel);
      // The fault is set outside the family and does not end with it, so it is cleared by hand
      // before the next row starts.
      platform::ClearFaults();
      EXPECT_EQ(a.resultaat.afloop, g.afloop);
      EXPECT_EQ(a.resultaat.Kop(), "GEDCOM export mislukt");
      EXPECT_NE(a.resultaat.reden.find(g.reden), std::string::npos) << a.resultaat.reden;
      EXPECT_EQ(a.nu, kEerder);
      EXPECT_EQ(TijdelijkeBestanden(f.Map()), 0u);
      EXPECT_TRUE(log.Bevat("START GEDCOM EXPORT"));
      EXPECT_TRUE(log.Bevat("EINDE GEDCOM EXPORT"));
      // A failed export still logs its start and its end, but must not log that it is ready.
      EXPECT_FALSE(log.Bevat("GEDCOM export gereed"));
    }
  }
}

TEST(ExportBestand, AStopHalfwayLeavesTheEarlierFile) {
  // In parts of one and two the loop stops with parts written ahead.
  for (const size_t deel : {0, 1, 2}) {
    SCOPED_TRACE(deel);
    Familie f;
    // Seven questions are answered with no, so the stop comes while the export is under way and
    // not at its first question.
    StopNa stop(8);
    const Afloop a = ExportOverEerder(f, stop, {}, deel);
    EXPECT_EQ(a.resultaat.afloop, ExportResultaat::Afloop::Gestopt);
    EXPECT_EQ(a.nu, kEerder);
    EXPECT_EQ(TijdelijkeBestanden(f.Map()), 0u);
  }
}

TEST(ExportBestand, ARefusedOverwriteIsAFailureWithItsReason) {
  Familie f;
  GeenVoortgang voortgang;
  std::string vraag;
  // Keeps the question for the check below and answers no. The export must then report a failure
  // that gives the refusal as its reason.
  const Afloop a = ExportOverEerder(f, voortgang, [&](const std::string& v) {
    vraag = v;
    return false;
  });
  EXPECT_EQ(a.resultaat.Kop(), "GEDCOM export mislukt");
  EXPECT_NE(a.resultaat.reden.find("niet vervangen"), std::string::npos);
  EXPECT_NE(vraag.find(" bestaat al.\r\nWilt u het vervangen?"), std::string::npos);
  EXPECT_EQ(a.nu, kEerder);
  // Yes replaces it.
  const Afloop b = ExportOverEerder(f, voortgang, [](const std::string&) { return true; });
  EXPECT_TRUE(b.resultaat.Gereed());
  EXPECT_NE(b.nu, kEerder);
}

TEST(ExportBestand, ATargetInAReadOnlyFolderFails) {
  // Permission bits do not hold root back, so the export would succeed there and the test would
  // say nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  Familie f;
  const fs::path map = f.Map() / "alleen-lezen";
  fs::create_directory(map);
  std::ofstream(map / "uit.ged", std::ios::binary) << kEerder;
  // Read and execute without write: uit.ged can still be opened for reading, but no new file can
  // be made beside it. That is why the reason below speaks of creating and not of replacing.
  fs::permissions(map, fs::perms::owner_read | fs::perms::owner_exec);
  GeenVoortgang voortgang;
  GedcomExporter exporter(f.Boom(), ExportOpties{});
  const auto r = exporter.Export((map / "uit.ged").string(), AllePersonen(f), voortgang, {});
  // Restored before the checks, since removing uit.ged afterwards needs write permission on its
  // folder.
  fs::permissions(map, fs::perms::owner_all);
  EXPECT_EQ(r.Kop(), "GEDCOM export mislukt");
  EXPECT_NE(r.reden.find("kan niet worden aangemaakt"), std::string::npos);
  EXPECT_EQ(gedcom_hulp::LeesBestand(map / "uit.ged"), kEerder);
}

// ---- the material copy ----

class MateriaalKopie : public ::testing::Test {
 protected:
  void SetUp() override {
    materiaal_ = f_.Map() / "materiaal";
    buiten_ = f_.Map() / "buiten";
    fs::create_directories(materiaal_ / "sub");
    fs::create_directories(buiten_);
    std::ofstream(materiaal_ / "sub" / "goed.jpg") << "goed";
    std::ofstream(buiten_ / "x") << "geheim";
    // The link lies inside the material folder but leads out of it, so a test on the name alone
    // would accept it.
    fs::create_symlink(buiten_ / "x", materiaal_ / "link.jpg");
    auto& veld = f_.Boom().Header().materialFolder;
    veld.fill('\0');
    const std::string m = materiaal_.string();
    // The field has a fixed size and is filled with zeros first. Copying at most size - 1 bytes
    // keeps a closing zero, also when the path is too long and gets cut off.
    std::memcpy(veld.data(), m.data(), std::min(m.size(), veld.size() - 1));
  }

  // Adds one public photo for Lisa with the given file name. It returns void because ASSERT_TRUE
  // can only be used in such a function. The positions run from 1 in order of the calls.
  void Voeg(const std::string& naam) {
    ARCHIVE a;
    a.personId = Familie::kLisa;
    a.kind = kFoto;
    a.flags = ARCHIVE::kPubliek;
    a.path = f_.Tekst(kPoolMateriaal, naam);
    a.position = ++positie_;
    ASSERT_TRUE(f_.Boom().AddMateriaal(Familie::kLisa, a));
  }

  Familie f_;
  fs::path materiaal_, buiten_;
  uint32_t positie_ = 0;
};

TEST_F(MateriaalKopie, NothingOutsideTheTwoFoldersIsReadOrWritten) {
  // Only the first name may be copied. The others climb out with either kind of slash, are
  // absolute, or meet a symbolic link at the source or at the target.
  for (const char* naam : {"sub\\goed.jpg", "..\\buiten\\x", "../buiten/x", "/etc/passwd",
                           "link.jpg", "\\sub\\bestaat.jpg"}) {
    Voeg(naam);
  }
  // A symbolic link already stands where a copy would go.
  const fs::path media = f_.Map() / "uit (Materiaal)";
  fs::create_directories(media / "sub");
  // The target of this link does not exist, so a copy that followed the link would create
  // buiten/doel. The check on that file further down would show it.
  fs::create_symlink(buiten_ / "doel", media / "sub" / "bestaat.jpg");
  std::ofstream(materiaal_ / "sub" / "bestaat.jpg") << "nieuw";

  ExportOpties opties;
  opties.fotoKopie = true;
  const auto u = export_hulp::Exporteer(f_, opties, AllePersonen(f_));
  ASSERT_TRUE(u.resultaat.Gereed());
  EXPECT_EQ(gedcom_hulp::LeesBestand(media / "sub" / "goed.jpg"), "goed");
  // Nothing else was made, and nothing outside changed.
  std::vector<std::string> gemaakt;
  for (const auto& e : fs::recursive_directory_iterator(f_.Map())) {
    // fs::relative resolves symbolic links. The existing link keeps its own name in this list only
    // as long as its target is absent.
    const std::string rel = fs::relative(e.path(), f_.Map()).string();
    if (rel.rfind("uit (Materiaal)", 0) == 0) gemaakt.push_back(rel);
  }
  // A directory iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(gemaakt.begin(), gemaakt.end());
  EXPECT_EQ(gemaakt, (std::vector<std::string>{"uit (Materiaal)", "uit (Materiaal)/sub",
                                               "uit (Materiaal)/sub/bestaat.jpg",
                                               "uit (Materiaal)/sub/goed.jpg"}));
  EXPECT_FALSE(fs::exists(buiten_ / "doel"));
  EXPECT_FALSE(fs::exists(f_.Map() / "buiten" / "buiten"));
  EXPECT_EQ(gedcom_hulp::LeesBestand(buiten_ / "x"), "geheim");
  // Each refusal is in the export log; the links themselves stay in the file.
  EXPECT_EQ(u.resultaat.log.size(), 5u);
  for (const std::string& l : u.resultaat.log)
    EXPECT_NE(l.find("materiaal"), std::string::npos) << l;
  EXPECT_NE(u.bytes.find("2 FILE ..\\buiten\\x"), std::string::npos);
}

}  // namespace

namespace {

// ---- the command-line runner ----

int Draai(const std::string& argumenten, std::string& uitvoer) {
  // Error output is joined to normal output, so the checks see messages from both. The command
  // goes through a shell, and therefore the callers put their paths in single quotes.
  const std::string opdracht =
      std::string(HELMROD_BINARY_DIR) + "/gedcom_export " + argumenten + " 2>&1";
  return fixtures::DraaiOpdracht(opdracht, uitvoer);
}

TEST(ExportRunner, WritesWhatTheEngineWritesAndExitsZeroOnlyAfterACompleteWrite) {
  Familie f;
  // The runner reads the tree from disk, so the family is saved before its file is copied.
  ASSERT_TRUE(f.Boom().Save(""));
  // A copy: the fixture keeps its own tree open.
  fs::create_directory(f.Map() / "kopie");
  fs::copy_file(f.Map() / "Smit.hrdf", f.Map() / "kopie" / "Smit.hrdf");
  const std::string boom = (f.Map() / "kopie" / "Smit.hrdf").string();
  const auto verwacht = export_hulp::Exporteer(f, ExportOpties{}, AllePersonen(f), "motor");
  ASSERT_TRUE(verwacht.resultaat.Gereed());

  std::string uitvoer;
  const std::string doel = (f.Map() / "runner.ged").string();
  EXPECT_EQ(Draai("'" + boom + "' '" + doel + "' ANSI", uitvoer), 0) << uitvoer;
  EXPECT_NE(uitvoer.find("GEDCOM export gereed"), std::string::npos) << uitvoer;
  EXPECT_NE(uitvoer.find("17 personen, 4 gezinnen"), std::string::npos) << uitvoer;
  // Byte for byte the same as the export made in this process, so the runner's ANSI argument has
  // to amount to the default ExportOpties used there.
  EXPECT_EQ(gedcom_hulp::LeesBestand(doel), verwacht.bytes);

  // Emptied so that a text found below cannot come from the first run.
  uitvoer.clear();
  const std::string nergens = (f.Map() / "bestaat-niet" / "uit.ged").string();
  EXPECT_EQ(Draai("'" + boom + "' '" + nergens + "' UTF-8", uitvoer), 1);
  EXPECT_NE(uitvoer.find("GEDCOM export mislukt"), std::string::npos) << uitvoer;
  EXPECT_FALSE(fs::exists(nergens));
}

}  // namespace
