// The change state of an open tree and the switch between direct access and
// memory images.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/exception.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/file_io.h"
#include "records/record_codec.h"

namespace fs = std::filesystem;

namespace {

// The text GetChangedTablesText gives when everything is marked. It is compared whole, so order,
// spelling and the blank after each label all count. Notitie stands twice: once among the pools
// and once near the end for the NotitieGewijzigd flag.
const std::string kAlles =
    "Tab Persoon Geboorte Huwelijk Overlijden Feiten Materiaal Groep Code Achternaam Voornaam "
    "Voorvoegsel Straat Plaats Land Beroep Religie Bron Reden Oorzaak Opmerking Uitzoeken "
    "Notitie Functie Heerlijkheid Onderscheiding Opleiding Predikaat Titel Categorie Groepnaam "
    "Vermeld MatchUrlPrefix Conditie Match MatchValue RelatieIdx fileGeboorteIdx fileHuwelijkIdx "
    "fileOverlijdenIdx fileFeitenIdx fileMateriaalIdx fileGroepIdx fileConditieIdx fileMatchIdx "
    "fileMatchValueIdx Notitie Groeplijst Stamboom ";

// A new tree, unpacked and with every table opened, as a load leaves it.
class OpenBoom : public ::testing::Test {
 protected:
  // Drops the tree before the fixture's scratch folder goes.
  void TearDown() override { boom_.reset(); }

  // Builds Smit.hrdf, unpacks it into the work folder and opens its tables in the mode asked for.
  // The reference it gives points into boom_ and ends with the next Open or reset. It returns a
  // value, so the checks inside are EXPECT: a failure is recorded and the setup runs on.
  Stamboom& Open(bool direct) {
    {
      // The creating tree lives in its own block, so it is gone before a second tree unpacks the
      // same file.
      Stamboom nieuw(nullptr, true);
      EXPECT_TRUE(nieuw.Create(dir_.File("Smit.hrdf"), std::nullopt));
    }
    boom_ = std::make_unique<Stamboom>(nullptr, direct);
    Stamboom& b = *boom_;
    // The paths come first: the work folder is derived from Folder() and Naam(), and the unpacking
    // needs that folder.
    b.SetPaden(dir_.Path().string() + "/", "Smit", ".hrdf");
    b.SetWerkmap(Stamboom::WerkmapVan(b.Folder(), b.Naam()));
    EXPECT_TRUE(UnpackStamboom(b, dir_.File("Smit.hrdf"), "Smit", b.Werkmap()));
    for (size_t i = 0; i < Stamboom::kAantalRecordBestanden; ++i) {
      const auto& info = kRecordBestanden[i];
      EXPECT_TRUE(b.Records(i).Open(b.TabelPad(info.suffix), info.recordSize, info.alias));
    }
    for (size_t i = 0; i < Stamboom::kAantalIndexBestanden; ++i) {
      const auto& info = kIndexBestanden[i];
      b.Index(i).Open(b.TabelPad(info.suffix), info.entrySize, info.aliasWoord);
    }
    for (size_t slot = 0; slot < kAantalPools; ++slot) {
      // The third argument is the direct mode. The group name pool gets true in both modes, so it
      // works directly even in a tree that is held in memory.
      auto pool = std::make_unique<TxtFile>(b.TabelPad(kPools[slot].suffix), kPools[slot].alias,
                                            direct || slot == kSlotGroepnaam);
      pool->Open(kPools[slot].nummer, kPools[slot].hoofdlettergevoelig);
      b.SetPool(slot, std::move(pool));
    }
    // Without this call IsModified stays false whatever the flags say.
    b.SetOpen(true);
    return b;
  }

  // An unreadable file fails the expectation, so an empty result without a failure means a file of
  // zero bytes.
  std::string Lees(const std::string& pad) {
    std::string s;
    EXPECT_TRUE(platform::ReadWholeFile(pad, s));
    return s;
  }

  // Declared before boom_: members are destroyed in reverse order, so the folder outlives the
  // tree.
  fixtures::TempDir dir_;
  std::unique_ptr<Stamboom> boom_;
};

TEST_F(OpenBoom, ATreeThatIsNotOpenIsNeverModified) {
  Stamboom b(nullptr, true);
  b.Records(Stamboom::kPersoon).realdirty = true;
  b.Header().changed = 1;
  b.TabsGewijzigd = true;
  EXPECT_FALSE(b.IsModified());
  EXPECT_FALSE(b.IsAnyTableChanged());
  // On a tree that is not open this call returns without clearing anything, which the three flags
  // set above show.
  b.SetModified(false);
  EXPECT_TRUE(b.Records(Stamboom::kPersoon).realdirty);
  EXPECT_EQ(b.Header().changed, 1u);
  EXPECT_TRUE(b.TabsGewijzigd);
}

// Each source of a change gives its own label, in its place in the text.
TEST_F(OpenBoom, EachChangeNamesItsTable) {
  Stamboom& b = Open(true);
  struct Case {
    std::string label;
    std::function<void()> zet;
  };
  // The helpers copy the index into the inner lambda, because that runs only later, when the
  // helper's own parameter is gone.
  auto rec = [&](size_t i) {
    return [&b, i] { b.Records(i).dirty = b.Records(i).realdirty = true; };
  };
  auto idx = [&](size_t i) { return [&b, i] { b.Index(i).dirty = b.Index(i).realdirty = true; }; };
  auto pool = [&](size_t s) { return [&b, s] { b.Pool(s)->dirty = b.Pool(s)->realdirty = true; }; };
  const std::vector<Case> cases = {
      {"Tab ", [&b] { b.TabsGewijzigd = true; }},
      {"Persoon ", rec(Stamboom::kPersoon)},
      {"Feiten ", rec(Stamboom::kFeit)},
      {"Groep ", rec(Stamboom::kGroep)},
      {"Voorvoegsel ", pool(3)},
      {"Opmerking ", pool(12)},
      {"MatchUrlPrefix ", pool(25)},
      {"Conditie ", rec(Stamboom::kConditie)},
      {"MatchValue ", rec(Stamboom::kValueAdd)},
      {"RelatieIdx ", idx(Stamboom::kKoppelingIdx)},
      {"fileMatchValueIdx ", idx(Stamboom::kValueAddIdx)},
      {"Notitie ", [&b] { b.NotitieGewijzigd = true; }},
      {"Groeplijst ", [&b] { b.Groepen().gewijzigd = true; }},
      {"Stamboom ", [&b] { b.Header().changed = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears what the previous case set; otherwise its label would still be in the text and the
    // exact comparison would fail.
    b.SetModified(false);
    EXPECT_FALSE(b.IsModified());
    c.zet();
    EXPECT_TRUE(b.IsModified());
    EXPECT_EQ(b.GetChangedTablesText(), c.label);
  }
}

TEST_F(OpenBoom, AWriteWithoutChangeMarkCountsButNamesNothing) {
  Stamboom& b = Open(true);
  b.SetModified(false);
  const auto record = record_codec::Encode(PERSOON{});
  // The second argument is the change mark. With false the append still makes the tree modified,
  // but the table gets no label.
  ASSERT_TRUE(b.Records(Stamboom::kPersoon).Append(record, false));
  EXPECT_TRUE(b.IsAnyTableChanged());
  EXPECT_TRUE(b.IsModified());
  EXPECT_EQ(b.GetChangedTablesText(), "");
}

TEST_F(OpenBoom, TheAnnotationPoolCountsOnlyThroughTheNotesFlag) {
  Stamboom& b = Open(true);
  b.SetModified(false);
  // The change mark is true here and does set the pool's own flags, yet the tree's queries pass
  // this pool over.
  b.Pool(kSlotAantekening)->AddText("een notitie", true);
  EXPECT_FALSE(b.IsAnyTableChanged());
  EXPECT_FALSE(b.IsModified());
  EXPECT_EQ(b.GetChangedTablesText(), "");
  b.NotitieGewijzigd = true;
  EXPECT_TRUE(b.IsModified());
  // And SetModified leaves the pool's own flags to the notes window.
  b.SetModified(false);
  EXPECT_TRUE(b.Pool(kSlotAantekening)->realdirty);
}

TEST_F(OpenBoom, SetModifiedMarksEverythingSavedOrUnsaved) {
  Stamboom& b = Open(true);
  b.SetModified(true);
  EXPECT_EQ(b.GetChangedTablesText(), kAlles);
  EXPECT_EQ(b.Header().changed, 1u);
  EXPECT_TRUE(b.TabsGewijzigd && b.NotitieGewijzigd && b.Groepen().gewijzigd);
  b.SetModified(false);
  EXPECT_FALSE(b.IsModified());
  EXPECT_EQ(b.GetChangedTablesText(), "");
  EXPECT_EQ(b.Header().changed, 0u);
}

// A link of persons 1 and 2 as partners.
Koppeling PartnerKoppeling() {
  Koppeling k;
  k.personA = 1;
  k.personB = 2;
  k.kind = kPartner;
  return k;
}

TEST_F(OpenBoom, IndexArraysReachTheirFilesOnlyInMemoryMode) {
  const Koppeling k = PartnerKoppeling();
  const auto bytes = record_codec::Encode(k);
  // The expected file is twenty zero bytes followed by the encoded link. A second link simply adds
  // its own bytes at the end.
  const std::string verwacht = std::string(20, '\0') + std::string(bytes.begin(), bytes.end());

  Stamboom& direct = Open(true);
  // The push goes straight into the array, past the writers that would save it, so the file can
  // only change if FlushIndexes writes it.
  direct.koppelingen.push_back(k);
  EXPECT_TRUE(direct.FlushIndexes());
  EXPECT_EQ(Lees(direct.TabelPad("_kp")), "");  // direct mode: the writers save at once
  // The first tree must be gone before Open makes Smit.hrdf again in the same folder.
  boom_.reset();

  Stamboom& geheugen = Open(false);
  geheugen.koppelingen.push_back(k);
  EXPECT_EQ(geheugen.SetDirectMode(false, true), false);  // same mode: nothing happens
  EXPECT_EQ(Lees(geheugen.TabelPad("_kp")), "");
  EXPECT_TRUE(geheugen.FlushIndexes());
  EXPECT_EQ(Lees(geheugen.TabelPad("_kp")), verwacht);

  geheugen.koppelingen.push_back(k.Spiegel());
  // The result matches the mode before the call: it is false although Direct() is true afterwards.
  EXPECT_EQ(geheugen.SetDirectMode(true, true), false);
  EXPECT_TRUE(geheugen.Direct());
  const auto spiegel = record_codec::Encode(k.Spiegel());
  EXPECT_EQ(Lees(geheugen.TabelPad("_kp")), verwacht + std::string(spiegel.begin(), spiegel.end()));
}

// A full disk when memory mode ends: the switch is refused in words and
// the tree stays in memory mode with its changes, to be written later.
TEST_F(OpenBoom, LeavingMemoryModeOnAFullDiskIsRefusedAndKeepsTheChanges) {
  const Koppeling k = PartnerKoppeling();
  const auto bytes = record_codec::Encode(k);
  Stamboom& geheugen = Open(false);
  geheugen.koppelingen.push_back(k);
  // Writes to the link index file fail with ENOSPC, the system's code for a full disk.
  platform::InjectFault(platform::FaultOp::Write, "_kp", 1, ENOSPC);
  EXPECT_THROW(geheugen.SetDirectMode(true, true), SchrijfFout);
  platform::ClearFaults();
  EXPECT_FALSE(geheugen.Direct());
  // Not even the twenty leading bytes were left behind by the refused switch.
  EXPECT_EQ(Lees(geheugen.TabelPad("_kp")), "");
  // Nothing is added between the two attempts, so the link now written must have survived the
  // first one in memory.
  EXPECT_EQ(geheugen.SetDirectMode(true, true), false);
  EXPECT_EQ(Lees(geheugen.TabelPad("_kp")),
            std::string(20, '\0') + std::string(bytes.begin(), bytes.end()));
}

}  // namespace

namespace {

TEST_F(OpenBoom, AutoCompleteLeavesNotesAnnotationsCategoriesGroupsAndUrlsAlone) {
  Stamboom& b = Open(true);
  // All pools start switched off, so a pool found on afterwards was switched by the tree, and the
  // five exceptions show that they were passed over.
  for (size_t slot = 0; slot < kAantalPools; ++slot) b.Pool(slot)->SetAutoComplete(false);
  b.SetAutoComplete(true);
  for (size_t slot = 0; slot < kAantalPools; ++slot) {
    const std::string s = kPools[slot].suffix;
    const bool eigen = s == "_nt" || s == "_aa" || s == "_ct" || s == "_gt" || s == "_mu";
    EXPECT_EQ(b.Pool(slot)->auto_complete(), !eigen) << s;
  }
}

TEST_F(OpenBoom, GivenNameIsTheCallNameElseTheGivenNames) {
  Stamboom& b = Open(true);
  TxtFile& vn = *b.Pool(PoolSlot(kPoolVoornaam));
  PERSOON_REC p;
  // With neither name id set the answer is no value, not an empty text.
  EXPECT_EQ(b.GetVoornaam(p), std::nullopt);
  p.persoon.givenNames = vn.AddText("Johannes Petrus", true);
  EXPECT_EQ(b.GetVoornaam(p), "Johannes Petrus");
  // The given names stay filled in; the call name simply goes first.
  p.persoon.callName = vn.AddText("Jan", true);
  EXPECT_EQ(b.GetVoornaam(p), "Jan");
}

}  // namespace

namespace {

// Leaving memory mode without flushFirst still writes what the memory
// images hold: a switch never drops a change.
TEST_F(OpenBoom, LeavingMemoryModeLosesNoChange) {
  Stamboom& b = Open(false);
  const auto record = record_codec::Encode(GEBOORTE{});
  ASSERT_TRUE(b.Records(Stamboom::kGeboorte).Append(record, true));
  b.Pool(PoolSlot(kPoolPlaats))->AddText("Leiden", true);
  EXPECT_EQ(Lees(b.TabelPad("_sr")).size(), 20u);  // still in memory
  // The second argument is flushFirst. Even with false the images of both the record table and the
  // pool are written on the way to direct mode.
  EXPECT_FALSE(b.SetDirectMode(true, false));
  // A record takes four bytes more in the file than its kSize, after the twenty bytes that were
  // already there.
  EXPECT_EQ(Lees(b.TabelPad("_sr")).size(), 20u + 4 + GEBOORTE::kSize);
  // The text stands behind its record header in the pool file, so it is searched for instead of
  // compared from the start.
  EXPECT_NE(Lees(b.TabelPad("_pl")).find("Leiden"), std::string::npos);
}

}  // namespace
