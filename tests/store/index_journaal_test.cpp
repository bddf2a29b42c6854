// The block array of the index files, its splices, and the journal that
// carries them to disk: a replay of the journal onto the old file gives the
// array byte for byte, a record cut off or damaged ends the journal, and an
// interrupted checkpoint is either completed or left out.
#include "store/index_journaal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "records/index_entries.h"
#include "records/koppeling.h"
#include "store/index_array.h"
#include "store/index_file.h"
#include "store/store_test_util.h"

namespace {

namespace fs = std::filesystem;

bool Kleiner(const IndexEntry& a, const IndexEntry& b) {
  return a.key != b.key ? a.key < b.key : a.recordNr < b.recordNr;
}

template <class T>
std::vector<uint8_t> BytesVan(const std::vector<T>& v) {
  static_assert(IndexArray<T>::kZelfdeIndeling);
  std::vector<uint8_t> uit(v.size() * sizeof(T));
  if (!v.empty()) std::memcpy(uit.data(), v.data(), uit.size());
  return uit;
}

std::vector<uint8_t> BytesVan(const IndexBron& bron) {
  std::vector<uint8_t> uit;
  EXPECT_TRUE(bron.Schrijf([&uit](const void* d, size_t n) {
    const auto* p = static_cast<const uint8_t*>(d);
    uit.insert(uit.end(), p, p + n);
    return true;
  }));
  return uit;
}

void Schrijf(const std::string& pad, const std::vector<uint8_t>& bytes) {
  platform::SetFileAttributes(pad, platform::kAttrNormal);
  platform::RemoveFile(pad);
  store_test::PutBytes(pad, bytes);
}

// Applies splices to a file image, as a replay does.
void Pas(std::vector<uint8_t>& b, const std::vector<IndexBron::Splice>& splices, size_t es) {
  for (const auto& s : splices) {
    ASSERT_LE((s.positie + s.weg) * es, b.size());
    b.erase(b.begin() + s.positie * es, b.begin() + (s.positie + s.weg) * es);
    b.insert(b.begin() + s.positie * es, s.erbij.begin(), s.erbij.end());
  }
}

// Fills a with the file bytes of entries, as an index file does at open.
template <class T>
void LeesUit(IndexArray<T>& a, const std::vector<uint8_t>& bytes) {
  size_t pos = 0;
  ASSERT_TRUE(a.Lees(bytes.size() / T::kSize, [&](void* doel, size_t k) {
    std::memcpy(doel, bytes.data() + pos, k);
    pos += k;
    return true;
  }));
}

// Seeded random edits of every kind over several blocks, against a plain
// vector: the contents agree after every step, and the splices taken now
// and then turn the image of the last take into the array. An array
// filled in memory, one read from a file (its blocks in one area) and one
// kept in a view of its file (whose bytes the edits leave alone). Now and
// then a run of edits at one spot fills a block past full or drains one
// below its minimum.
enum class Bron { kGevuld, kGelezen, kView };
class IndexArrayEdits : public ::testing::TestWithParam<Bron> {};

TEST_P(IndexArrayEdits, AgreeWithAVectorAndTheirSplicesReplayThem) {
  std::mt19937 rnd(11);
  std::vector<IndexEntry> model;
  for (uint32_t i = 0; i < 3 * IndexArray<IndexEntry>::kBlok + 123; ++i)
    model.push_back({i * 4, i});
  IndexArray<IndexEntry> a;
  std::vector<uint8_t> beeld = BytesVan(model);
  store_test::TempDir dir;
  std::vector<uint8_t> bestand(IndexFile::kHeaderSize, 0);
  bestand.insert(bestand.end(), beeld.begin(), beeld.end());
  const std::string pad = dir.File("t_xfi.hlf");
  IndexFile file;
  switch (GetParam()) {
    case Bron::kGevuld:
      a.Assign(model);
      a.Vergeet();
      break;
    case Bron::kGelezen:
      LeesUit(a, beeld);
      break;
    case Bron::kView:
      store_test::PutBytes(pad, bestand);
      ASSERT_TRUE(file.Open(pad, IndexEntry::kSize, "feit index"));
      ASSERT_TRUE(file.LeesIn(a));
      break;
  }
  for (int stap = 0; stap < 3000; ++stap) {
    const uint32_t key = rnd() % (static_cast<uint32_t>(model.size()) * 4 + 8);
    const IndexEntry e{key, 100000u + static_cast<uint32_t>(stap)};
    switch (stap % 400 == 399 ? 6 : rnd() % 6) {
      case 0:
      case 1: {
        const auto plek = std::lower_bound(model.begin(), model.end(), e, Kleiner);
        const size_t i = static_cast<size_t>(plek - model.begin());
        model.insert(plek, e);
        a.insert(a.begin() + static_cast<std::ptrdiff_t>(i), e);
        break;
      }
      case 2:
        if (!model.empty()) {
          const size_t i = rnd() % model.size();
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
      case 3:
        if (model.size() > 10) {
          const size_t i = rnd() % (model.size() - 10);
          const size_t k = 1 + rnd() % (stap % 50 == 0 ? 9 : 3);
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(i),
                      model.begin() + static_cast<std::ptrdiff_t>(i + k));
          a.erase(a.begin() + static_cast<std::ptrdiff_t>(i),
                  a.begin() + static_cast<std::ptrdiff_t>(i + k));
        }
        break;
      case 4:
        if (!model.empty()) {
          const size_t i = rnd() % model.size();
          IndexEntry z = model[i];
          z.recordNr += 7;
          model[i] = z;
          a.Zet(i, z);
        }
        break;
      case 5: {
        // A few sorted entries at once, and now and then a sweep.
        std::vector<IndexEntry> erbij;
        for (int k = 0; k < 3; ++k)
          erbij.push_back({static_cast<uint32_t>(rnd() % 1000u),
                           200000u + static_cast<uint32_t>(stap * 3 + k)});
        std::sort(erbij.begin(), erbij.end(), Kleiner);
        std::vector<size_t> plaats;
        for (const auto& x : erbij) {
          plaats.push_back(
              static_cast<size_t>(std::lower_bound(a.begin(), a.end(), x, Kleiner) - a.begin()));
        }
        a.VoegGesorteerdIn(erbij, plaats);
        for (const auto& x : erbij)
          model.insert(std::lower_bound(model.begin(), model.end(), x, Kleiner), x);
        if (stap % 500 == 0) {
          const uint32_t deler = 5 + stap % 7;
          const auto weg = [deler](const IndexEntry& x) { return x.key % deler == 0; };
          const size_t n = a.VerwijderAls(weg);
          EXPECT_EQ(n, static_cast<size_t>(std::erase_if(model, weg)));
        }
        break;
      }
      case 6: {
        // A run at one spot: 3000 erases there, then as many inserts. More
        // splices than the array is worth: it is then written whole.
        ASSERT_FALSE(a.Heel());
        Pas(beeld, a.NeemSplices(), IndexEntry::kSize);
        const int rondes = stap / 400;
        const size_t i = rondes % 3 == 2 ? 0 : rnd() % (model.size() - 3000);
        for (int k = 0; k < 3000; ++k) {
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
          a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (uint32_t k = 0; k < 3000; ++k) {
          const size_t j = rondes % 2 ? i : i + k;  // at the front or at the end of the run
          const IndexEntry x{j < model.size() ? model[j].key : model.back().key + 1, 300000u + k};
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(j), x);
          a.insert(a.begin() + static_cast<std::ptrdiff_t>(j), x);
        }
        ASSERT_TRUE(a.Heel());
        a.Vergeet();
        beeld = BytesVan(model);
        break;
      }
    }
    ASSERT_EQ(a.size(), model.size()) << stap;
    if (stap % 97 == 0 || stap == 2999) {
      ASSERT_TRUE(std::equal(a.begin(), a.end(), model.begin(), [](const auto& x, const auto& y) {
        return x.key == y.key && x.recordNr == y.recordNr;
      })) << stap;
      ASSERT_FALSE(a.Heel());
      Pas(beeld, a.NeemSplices(), IndexEntry::kSize);
      ASSERT_EQ(beeld, BytesVan(model)) << stap;
      ASSERT_EQ(BytesVan(a), beeld);
    }
  }
  // Nine in ten swept away at once, then the rest one by one from the end.
  const auto weg = [](const IndexEntry& x) { return x.recordNr % 10 != 0; };
  EXPECT_EQ(a.VerwijderAls(weg), static_cast<size_t>(std::erase_if(model, weg)));
  ASSERT_TRUE(std::equal(
      a.begin(), a.end(), model.begin(), model.end(),
      [](const auto& x, const auto& y) { return x.key == y.key && x.recordNr == y.recordNr; }));
  while (!model.empty()) {
    model.pop_back();
    a.erase(a.end() - 1);
    ASSERT_EQ(BytesVan(a).size(), model.size() * IndexEntry::kSize);
  }
  EXPECT_TRUE(a.empty());
  if (GetParam() == Bron::kView) {
    EXPECT_EQ(store_test::Bytes(pad), bestand) << "an edit of the array reached the file";
  }
}

INSTANTIATE_TEST_SUITE_P(IndexArray, IndexArrayEdits,
                         ::testing::Values(Bron::kGevuld, Bron::kGelezen, Bron::kView),
                         [](const auto& info) {
                           switch (info.param) {
                             case Bron::kGevuld:
                               return "Gevuld";
                             case Bron::kGelezen:
                               return "Gelezen";
                             case Bron::kView:
                               return "View";
                           }
                           return "";
                         });

// The mirror sum tells a list where every link has its mirror from one
// where one lacks it, and follows the edits.
TEST(IndexArray, MirrorSumFollowsTheLinks) {
  IndexArray<Koppeling> a;
  Koppeling k;
  k.personA = 1;
  k.personB = 2;
  k.kind = 2;  // parent; mirror kind 3
  EXPECT_EQ(a.SpiegelVerschil(), 0u);
  a.push_back(k);
  EXPECT_NE(a.SpiegelVerschil(), 0u);
  a.insert(a.begin(), k.Spiegel());
  EXPECT_EQ(a.SpiegelVerschil(), 0u);
  a.erase(a.begin());
  EXPECT_NE(a.SpiegelVerschil(), 0u);
  a.clear();
  EXPECT_EQ(a.SpiegelVerschil(), 0u);

  // Read from a file over several blocks: counted while reading.
  std::vector<Koppeling> links;
  for (uint32_t i = 1; i < 2 * IndexArray<Koppeling>::kBlok; ++i) {
    k.personA = i;
    k.personB = i + 1;
    links.push_back(k);
    links.push_back(k.Spiegel());
  }
  IndexArray<Koppeling> gelezen;
  LeesUit(gelezen, BytesVan(links));
  EXPECT_EQ(gelezen.SpiegelVerschil(), 0u);
  LeesUit(gelezen, BytesVan(std::vector<Koppeling>(links.begin(), links.end() - 1)));
  EXPECT_NE(gelezen.SpiegelVerschil(), 0u);
}

// Resident anonymous memory of the process, in KiB.
int64_t AnoniemKb() {
  std::ifstream in("/proc/self/status");
  std::string regel;
  while (std::getline(in, regel)) {
    if (regel.rfind("RssAnon:", 0) == 0) return std::atoll(regel.c_str() + 8);
  }
  return -1;
}

// A large index file read into its array is not copied into fresh memory:
// the array works on a private view of the file. Its edits stay out of the
// file, the mirror sum is counted, the last part-block grows past the
// file's end, and the array keeps its entries when the file is replaced.
TEST(IndexArray, ALargeIndexFileIsReadWithoutACopyAndItsEditsStayOutOfTheFile) {
  store_test::TempDir dir;
  const std::string pad = dir.File("t_kp.hlf");
  std::vector<Koppeling> links;
  Koppeling k;
  k.kind = 2;
  for (uint32_t i = 1; links.size() < 300000; ++i) {
    k.personA = i;
    k.personB = i + 1;
    links.push_back(k);
    links.push_back(k.Spiegel());
  }
  std::vector<uint8_t> bestand(IndexFile::kHeaderSize, 0);
  const auto bytes = BytesVan(links);
  bestand.insert(bestand.end(), bytes.begin(), bytes.end());
  store_test::PutBytes(pad, bestand);

  IndexFile file;
  ASSERT_TRUE(file.Open(pad, Koppeling::kSize, "Koppelingen index"));
  IndexArray<Koppeling> a;
  const int64_t voor = AnoniemKb();
  ASSERT_TRUE(file.LeesIn(a));
  const int64_t erbij = AnoniemKb() - voor;
  EXPECT_LT(erbij, static_cast<int64_t>(bestand.size() / 1024 / 4))
      << "KiB of fresh memory for a file of " << bestand.size() / 1024 << " KiB";
  ASSERT_EQ(a.size(), links.size());
  EXPECT_EQ(BytesVan(a), bytes);
  EXPECT_EQ(a.SpiegelVerschil(), 0u);

  // Edits in the first block, in a middle one and past the file's end.
  std::vector<Koppeling> model = links;
  k.personA = 999999;
  k.personB = 5;
  a.insert(a.begin() + 3, k);
  model.insert(model.begin() + 3, k);
  a.erase(a.begin() + 150000);
  model.erase(model.begin() + 150000);
  a.Zet(7, k.Spiegel());
  model[7] = k.Spiegel();
  for (uint32_t i = 0; i < IndexArray<Koppeling>::kBlok + 10; ++i) {
    k.personA = 2000000 + i;
    a.push_back(k);
    model.push_back(k);
  }
  EXPECT_EQ(BytesVan(a), BytesVan(model));
  EXPECT_EQ(store_test::Bytes(pad), bestand) << "an edit of the array reached the file";
  EXPECT_NE(a.SpiegelVerschil(), 0u);

  // The file replaced through a side file, as every whole write does.
  const std::string zij = dir.File("t_kp.nieuw");
  store_test::PutBytes(zij, std::vector<uint8_t>(IndexFile::kHeaderSize + 64, 0xEE));
  ASSERT_TRUE(platform::RenameReplace(zij, pad));
  EXPECT_EQ(BytesVan(a), BytesVan(model));
}

class Journaal : public ::testing::Test {
 protected:
  void SetUp() override {
    pad_ = dir_.File("t_xfi.hlf");
    ASSERT_TRUE(file_.Create(pad_));
    for (uint32_t i = 0; i < 5000; ++i) begin_.push_back({i * 2, i});
    array_.Assign(begin_);
    journaal_.SetPad(dir_.File("t.jrn"));
    file_.Koppel(&array_, &journaal_, 4);
    ASSERT_TRUE(file_.Open(pad_, IndexEntry::kSize, "feit index"));
    ASSERT_TRUE(file_.SaveWijzigingen(true));  // changed as a whole: written whole
    pad2_ = dir_.File("t_xpi.hlf");
    ASSERT_TRUE(file2_.Create(pad2_));
    for (uint32_t i = 0; i < 3000; ++i) begin2_.push_back({i * 3, i});
    array2_.Assign(begin2_);
    file2_.Koppel(&array2_, &journaal_, 1);
    ASSERT_TRUE(file2_.Open(pad2_, IndexEntry::kSize, "geboorte index"));
    ASSERT_TRUE(file2_.SaveWijzigingen(true));
    ASSERT_FALSE(journaal_.HeeftRecords());
  }

  // Three edits, each its own record.
  void Bewerk() {
    array_.insert(array_.begin() + 100, IndexEntry{199, 9000});
    ASSERT_TRUE(file_.SaveWijzigingen(true));
    array_.erase(array_.begin() + 4000, array_.begin() + 4003);
    ASSERT_TRUE(file_.SaveWijzigingen(true));
    array_.Zet(7, IndexEntry{14, 77});
    ASSERT_TRUE(file_.SaveWijzigingen(true));
  }

  // Edits of both files, the second's last; each changes the count, so
  // that a record applied twice is seen.
  void BewerkBeide() {
    Bewerk();
    array2_.insert(array2_.begin() + 10, IndexEntry{29, 8000});
    ASSERT_TRUE(file2_.SaveWijzigingen(true));
    array2_.insert(array2_.begin() + 2000, IndexEntry{5998, 8001});
    ASSERT_TRUE(file2_.SaveWijzigingen(true));
  }

  static std::vector<uint8_t> Verwacht(const IndexBron& a) {
    std::vector<uint8_t> b(IndexFile::kHeaderSize, 0);
    const auto bytes = BytesVan(a);
    b.insert(b.end(), bytes.begin(), bytes.end());
    return b;
  }
  std::vector<uint8_t> Verwacht() { return Verwacht(array_); }

  bool Herstel() {
    std::string melding;
    const bool ok = IndexJournaal::Herstel(
        journaal_.Pad(), {{1, pad2_, IndexEntry::kSize}, {4, pad_, IndexEntry::kSize}}, melding);
    EXPECT_TRUE(ok) << melding;
    return ok;
  }

  // No side file of a checkpoint is left beside the files.
  void GeenZijbestanden() {
    for (const auto& e : fs::directory_iterator(fs::path(pad_).parent_path())) {
      EXPECT_EQ(e.path().filename().string().find(".nieuw-"), std::string::npos) << e.path();
    }
  }

  store_test::TempDir dir_;
  std::string pad_;
  std::vector<IndexEntry> begin_;
  IndexArray<IndexEntry> array_;
  IndexJournaal journaal_;
  IndexFile file_;
  std::string pad2_;
  std::vector<IndexEntry> begin2_;
  IndexArray<IndexEntry> array2_;
  IndexFile file2_;
};

TEST_F(Journaal, EditsWaitInTheJournalAndAReplayPutsThemInTheFile) {
  const auto oud = store_test::Bytes(pad_);
  Bewerk();
  EXPECT_TRUE(journaal_.HeeftRecords());
  EXPECT_TRUE(file_.achter());
  EXPECT_EQ(store_test::Bytes(pad_), oud);
  journaal_.Sluit();
  ASSERT_TRUE(Herstel());
  EXPECT_EQ(store_test::Bytes(pad_), Verwacht());
  EXPECT_FALSE(platform::FileExists(journaal_.Pad()));
}

TEST_F(Journaal, ACheckpointWritesTheFileAndEmptiesTheJournal) {
  Bewerk();
  ASSERT_TRUE(journaal_.Vastleggen());
  EXPECT_FALSE(file_.achter());
  EXPECT_FALSE(journaal_.HeeftRecords());
  EXPECT_TRUE(store_test::Bytes(journaal_.Pad()).empty());
  EXPECT_EQ(store_test::Bytes(pad_), Verwacht());
  // A replay now has nothing to do.
  ASSERT_TRUE(Herstel());
  EXPECT_EQ(store_test::Bytes(pad_), Verwacht());
}

// A record that is cut off at any byte ends the journal: the edits before
// it stay, its own edit goes. A last record that is whole but damaged is no
// end a kill leaves: the edits before it stay too, and the replay says that
// a record could not be read and leaves every index to be built anew.
TEST_F(Journaal, ATornLastRecordEndsTheJournalADamagedOneIsTold) {
  array_.insert(array_.begin() + 3, IndexEntry{5, 5555});
  ASSERT_TRUE(file_.SaveWijzigingen(true));
  const auto naEen = Verwacht();
  const auto journaalEen = store_test::Bytes(journaal_.Pad());
  array_.insert(array_.begin() + 20, IndexEntry{37, 3737});
  ASSERT_TRUE(file_.SaveWijzigingen(true));
  journaal_.Sluit();
  const auto journaal = store_test::Bytes(journaal_.Pad());
  const auto oud = store_test::Bytes(pad_);
  for (size_t n = journaalEen.size(); n < journaal.size(); n += 3) {
    Schrijf(pad_, oud);
    Schrijf(journaal_.Pad(), std::vector<uint8_t>(journaal.begin(), journaal.begin() + n));
    ASSERT_TRUE(Herstel()) << n;
    EXPECT_EQ(store_test::Bytes(pad_), naEen) << n;
  }
  auto beschadigd = journaal;
  beschadigd.back() ^= 0x40;
  Schrijf(pad_, oud);
  Schrijf(journaal_.Pad(), beschadigd);
  EXPECT_EQ(IndexJournaal::OnleesbareRecords(journaal_.Pad()), 1);
  std::string melding;
  std::vector<uint8_t> mislukt;
  EXPECT_FALSE(IndexJournaal::Herstel(journaal_.Pad(),
                                      {{1, pad2_, IndexEntry::kSize}, {4, pad_, IndexEntry::kSize}},
                                      melding, &mislukt));
  EXPECT_NE(melding.find("1 records onleesbaar"), std::string::npos) << melding;
  EXPECT_EQ(std::set<uint8_t>(mislukt.begin(), mislukt.end()), (std::set<uint8_t>{1, 4}));
  EXPECT_EQ(store_test::Bytes(pad_), naEen);
  // Kept beside the files, never replayed again.
  EXPECT_FALSE(platform::FileExists(journaal_.Pad()));
  EXPECT_TRUE(platform::FileExists(journaal_.Pad() + ".beschadigd"));
}

// A kill between the commit record of a checkpoint and its renames: the
// replay completes the renames and applies nothing twice. Without the
// commit record the side files are left out.
TEST_F(Journaal, AnInterruptedCheckpointIsCompletedOrLeftOut) {
  Bewerk();
  const auto verwacht = Verwacht();
  const auto oud = store_test::Bytes(pad_);
  platform::InjectFault(platform::FaultOp::Rename, "t_xfi.hlf.nieuw-");
  EXPECT_FALSE(journaal_.Vastleggen());
  platform::ClearFaults();
  journaal_.Sluit();
  EXPECT_EQ(store_test::Bytes(pad_), oud);
  ASSERT_TRUE(Herstel());
  EXPECT_EQ(store_test::Bytes(pad_), verwacht);
  for (const auto& e : fs::directory_iterator(fs::path(pad_).parent_path())) {
    EXPECT_EQ(e.path().filename().string().find(".nieuw-"), std::string::npos) << e.path();
  }

  // The side file written, the commit record not: the old file and the
  // journal hold.
  IndexArray<IndexEntry> tweede;
  IndexJournaal j2;
  IndexFile f2;
  tweede.Assign(begin_);
  j2.SetPad(dir_.File("t2.jrn"));
  f2.Koppel(&tweede, &j2, 4);
  ASSERT_TRUE(f2.Open(pad_, IndexEntry::kSize, "feit index"));
  ASSERT_TRUE(f2.SaveWijzigingen(true));
  tweede.insert(tweede.begin(), IndexEntry{0, 1});
  ASSERT_TRUE(f2.SaveWijzigingen(true));
  platform::InjectFault(platform::FaultOp::Write, "t2.jrn");
  EXPECT_FALSE(j2.Vastleggen());
  platform::ClearFaults();
  j2.Sluit();
  std::string melding;
  ASSERT_TRUE(IndexJournaal::Herstel(j2.Pad(), {{4, pad_, IndexEntry::kSize}}, melding)) << melding;
  std::vector<uint8_t> b(IndexFile::kHeaderSize, 0);
  const auto a = BytesVan(tweede);
  b.insert(b.end(), a.begin(), a.end());
  EXPECT_EQ(store_test::Bytes(pad_), b);
}

// A checkpoint cut off at any point between its commit record and the
// emptying of the journal: with one of its renames undone (the first, the
// last), and after all of them. The replay takes each file from the commit
// and applies nothing twice; a replay of that state again gives the same
// files.
struct Afbreking {
  const char* naam;
  platform::FaultOp op;
  const char* deel;
};
void PrintTo(const Afbreking& a, std::ostream* os) { *os << a.naam; }

class JournaalAfgebroken : public Journaal, public ::testing::WithParamInterface<Afbreking> {};

TEST_P(JournaalAfgebroken, ACheckpointCutOffAfterItsCommitIsReplayedOnce) {
  BewerkBeide();
  const auto verwacht = Verwacht();
  const auto verwacht2 = Verwacht(array2_);
  platform::InjectFault(GetParam().op, GetParam().deel);
  // The fault decides how far it gets; the replay below is what is tested.
  static_cast<void>(journaal_.Vastleggen());
  platform::ClearFaults();
  journaal_.Sluit();
  ASSERT_TRUE(platform::FileExists(journaal_.Pad()));
  for (int keer = 0; keer < 2; ++keer) {
    ASSERT_TRUE(Herstel()) << keer;
    EXPECT_EQ(store_test::Bytes(pad_), verwacht) << keer;
    EXPECT_EQ(store_test::Bytes(pad2_), verwacht2) << keer;
  }
  EXPECT_FALSE(platform::FileExists(journaal_.Pad()));
  GeenZijbestanden();
}

INSTANTIATE_TEST_SUITE_P(Journaal, JournaalAfgebroken,
                         ::testing::Values(Afbreking{"EersteNietHernoemd",
                                                     platform::FaultOp::Rename, "t_xfi.hlf.nieuw-"},
                                           Afbreking{"LaatsteNietHernoemd",
                                                     platform::FaultOp::Rename, "t_xpi.hlf.nieuw-"},
                                           Afbreking{"JournaalNietGeleegd",
                                                     platform::FaultOp::Truncate, "t.jrn"}),
                         [](const auto& info) { return std::string(info.param.naam); });

// The replay's own checkpoint cut off after one of its renames: the next
// replay completes it and gives the same files.
TEST_F(Journaal, AReplayCutOffIsReplayedToTheSameFiles) {
  BewerkBeide();
  const auto verwacht = Verwacht();
  const auto verwacht2 = Verwacht(array2_);
  journaal_.Sluit();
  std::string melding;
  platform::InjectFault(platform::FaultOp::Rename, "t_xfi.hlf.nieuw-");
  EXPECT_FALSE(IndexJournaal::Herstel(
      journaal_.Pad(), {{1, pad2_, IndexEntry::kSize}, {4, pad_, IndexEntry::kSize}}, melding));
  platform::ClearFaults();
  EXPECT_EQ(store_test::Bytes(pad2_), verwacht2);
  ASSERT_TRUE(Herstel());
  EXPECT_EQ(store_test::Bytes(pad_), verwacht);
  EXPECT_EQ(store_test::Bytes(pad2_), verwacht2);
  EXPECT_FALSE(platform::FileExists(journaal_.Pad()));
  GeenZijbestanden();
}

// Records that do not fit their file (the file damaged beside the journal):
// that index keeps its file and is named, the other is replayed, and the
// journal is kept aside.
TEST_F(Journaal, RecordsThatDoNotFitLeaveOnlyTheirIndexOut) {
  BewerkBeide();
  const auto verwacht = Verwacht();
  journaal_.Sluit();
  const std::vector<uint8_t> vreemd(IndexFile::kHeaderSize + 5 * IndexEntry::kSize, 1);
  Schrijf(pad2_, vreemd);
  std::string melding;
  std::vector<uint8_t> mislukt;
  EXPECT_FALSE(IndexJournaal::Herstel(journaal_.Pad(),
                                      {{1, pad2_, IndexEntry::kSize}, {4, pad_, IndexEntry::kSize}},
                                      melding, &mislukt));
  EXPECT_EQ(mislukt, std::vector<uint8_t>{1});
  EXPECT_NE(melding.find("beschadigd"), std::string::npos) << melding;
  EXPECT_EQ(store_test::Bytes(pad_), verwacht);
  EXPECT_EQ(store_test::Bytes(pad2_), vreemd);
  EXPECT_FALSE(platform::FileExists(journaal_.Pad()));
  EXPECT_TRUE(platform::FileExists(journaal_.Pad() + ".beschadigd"));
  GeenZijbestanden();
}

// A failed append leaves the journal as it was; the array is then written
// whole by the next save.
TEST_F(Journaal, AFailedAppendLeavesTheJournalWhole) {
  array_.insert(array_.begin(), IndexEntry{0, 1});
  ASSERT_TRUE(file_.SaveWijzigingen(true));
  const auto voor = store_test::Bytes(journaal_.Pad());
  array_.insert(array_.begin(), IndexEntry{0, 2});
  platform::InjectFault(platform::FaultOp::Flush, "t.jrn");
  EXPECT_FALSE(file_.SaveWijzigingen(true));
  platform::ClearFaults();
  EXPECT_EQ(store_test::Bytes(journaal_.Pad()), voor);
  array_.erase(array_.begin());
  EXPECT_TRUE(array_.Heel());
  ASSERT_TRUE(file_.SaveWijzigingen(true));
  EXPECT_EQ(store_test::Bytes(pad_), Verwacht());
  EXPECT_TRUE(store_test::Bytes(journaal_.Pad()).empty());
}

// The records of one edit over two indexes go in one write and one flush
// when the edit ends; the journal made beforehand costs the edit no
// folder flush. A replay puts both in their files.
TEST_F(Journaal, ABundleWritesAndFlushesOnceForAllItsRecords) {
  ASSERT_TRUE(journaal_.Maak());
  const uint64_t flushes = platform::FlushCount() + platform::FolderFlushCount();
  const uint64_t writes = platform::WriteCount();
  const uint64_t opens = platform::OpenCount();
  {
    IndexJournaal::Bundel bundel(journaal_);
    BewerkBeide();
    EXPECT_TRUE(journaal_.HeeftRecords());
    EXPECT_EQ(fs::file_size(journaal_.Pad()), 0u);
  }
  EXPECT_EQ(platform::FlushCount() + platform::FolderFlushCount() - flushes, 1u);
  EXPECT_EQ(platform::WriteCount() - writes, 1u);
  EXPECT_EQ(platform::OpenCount() - opens, 0u);
  const auto verwacht = Verwacht();
  const auto verwacht2 = Verwacht(array2_);
  journaal_.Sluit();
  ASSERT_TRUE(Herstel());
  EXPECT_EQ(store_test::Bytes(pad_), verwacht);
  EXPECT_EQ(store_test::Bytes(pad2_), verwacht2);
}

// A bundle whose write fails: its edits are in the arrays, so a checkpoint
// writes their files whole at once and the journal stays valid.
TEST_F(Journaal, ABundleThatCannotBeWrittenGoesToTheFilesWhole) {
  array_.insert(array_.begin(), IndexEntry{0, 1});
  ASSERT_TRUE(file_.SaveWijzigingen(true));
  {
    IndexJournaal::Bundel bundel(journaal_);
    BewerkBeide();
    platform::InjectFault(platform::FaultOp::Flush, "t.jrn");
  }
  platform::ClearFaults();
  EXPECT_FALSE(file_.achter());
  EXPECT_FALSE(file2_.achter());
  EXPECT_EQ(store_test::Bytes(pad_), Verwacht());
  EXPECT_EQ(store_test::Bytes(pad2_), Verwacht(array2_));
  EXPECT_TRUE(store_test::Bytes(journaal_.Pad()).empty());
  // Later edits journal on top of those files.
  array_.insert(array_.begin() + 50, IndexEntry{99, 4242});
  ASSERT_TRUE(file_.SaveWijzigingen(true));
  const auto verwacht = Verwacht();
  journaal_.Sluit();
  ASSERT_TRUE(Herstel());
  EXPECT_EQ(store_test::Bytes(pad_), verwacht);
}

}  // namespace

// Table bytes around a damaged record. The journal holds bytes of table A,
// then A's flush mark (A was then rewritten whole) or bytes of table C, then
// bytes of table B; the middle record is damaged. A damaged record that may
// have been A's flush mark keeps A's older bytes out of the rewritten file;
// one that cannot be leaves them in. The bytes after the damage go in.
TEST(JournaalSchade, TableBytesGoInWhereNoLostRecordCanCoverThem) {
  store_test::TempDir dir;
  const std::string tabelA = dir.File("T_a.hlf");
  const std::string tabelB = dir.File("T_b.hlf");
  const std::string tabelC = dir.File("T_c.hlf");
  const std::string index = dir.File("T_xi.hlf");
  const std::vector<uint8_t> oudA(8, 'a'), oudB(8, 'b'), nieuwA(8, 'Z');
  const std::vector<uint8_t> bytesA = {'A', 'A'}, bytesB = {'B', 'B'}, bytesC = {'C', 'C'};
  const std::vector<IndexJournaal::Doel> doelen = {{4, index, IndexEntry::kSize}};
  const struct {
    const char* naam;
    bool merk;  // A's flush mark in the middle, else C's bytes
  } gevallen[] = {{"A's flush mark damaged", true}, {"C's bytes damaged", false}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    for (const std::string& p : {tabelA, tabelB, tabelC}) Schrijf(p, oudA);
    Schrijf(index, std::vector<uint8_t>(IndexFile::kHeaderSize, 0));
    const std::string jrn = dir.File("T.jrn");
    {
      IndexJournaal j;
      j.SetPad(jrn);
      ASSERT_TRUE(j.Maak());
      {
        IndexJournaal::Bundel b(j);
        j.VoegData(tabelA, 2, bytesA.data(), bytesA.size());
      }
      if (g.merk) {
        j.DataVastgelegd(tabelA);
      } else {
        IndexJournaal::Bundel b(j);
        j.VoegData(tabelC, 2, bytesC.data(), bytesC.size());
      }
      {
        IndexJournaal::Bundel b(j);
        j.VoegData(tabelB, 2, bytesB.data(), bytesB.size());
      }
      j.Sluit();
    }
    // A was rewritten after its mark, or else its bytes never reached its
    // file, nor did B's.
    Schrijf(tabelA, g.merk ? nieuwA : oudA);
    Schrijf(tabelB, oudB);
    auto journaal = store_test::Bytes(jrn);
    // Past the journal's version and A's bytes.
    size_t pos = 0;
    for (int r = 0; r < 2; ++r) pos += 12 + platform::GetLe32(journaal.data() + pos + 4);
    journaal[pos + 12 + 1] ^= 0x10;
    Schrijf(jrn, journaal);

    std::string melding;
    EXPECT_FALSE(IndexJournaal::Herstel(jrn, doelen, melding));
    EXPECT_NE(melding.find("1 records onleesbaar"), std::string::npos) << melding;
    auto verwachtA = g.merk ? nieuwA : oudA;
    if (!g.merk) std::copy(bytesA.begin(), bytesA.end(), verwachtA.begin() + 2);
    EXPECT_EQ(store_test::Bytes(tabelA), verwachtA);
    auto verwachtB = oudB;
    std::copy(bytesB.begin(), bytesB.end(), verwachtB.begin() + 2);
    EXPECT_EQ(store_test::Bytes(tabelB), verwachtB);
    platform::RemoveFile(jrn + ".beschadigd");
  }
}
