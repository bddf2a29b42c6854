// A save never writes over a tree file that something outside the program
// put in place while the tree was open (a sync tool, a copy put back): it
// writes nothing, asks, and names what changed. A file whose time alone
// changed is the same file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/nieuwe_persoon.h"
#include "model/container_stempel.h"
#include "model/stamboom.h"
#include "records/record_codec.h"
#include "store/open_test_helpers.h"
#include "store/stamboom_header.h"

namespace {

namespace fs = std::filesystem;
using open_test::InKindEnDood;
using open_test::Omgeving;
using open_test::VoegPersonenToe;
using open_test::VoegToeEnBewaar;

uint32_t PersonenInBestand(const std::string& pad) {
  const auto bytes = store_test::Bytes(pad);
  if (bytes.size() < StamboomHeader::kSize) return 0;
  return record_codec::Decode<StamboomHeader>(
             std::span<const uint8_t>(bytes.data(), StamboomHeader::kSize), "Stamboom")
      .personCount;
}

void SchrijfInPlaats(const std::string& pad, const std::vector<uint8_t>& bytes) {
  fs::permissions(pad, fs::perms::owner_write, fs::perm_options::add);
  const int fd = ::open(pad.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

void ZetTijd(const std::string& pad, const timespec& tijd) {
  const timespec tijden[2] = {tijd, tijd};
  ASSERT_EQ(::utimensat(AT_FDCWD, pad.c_str(), tijden, 0), 0);
}

enum class Buiten { kNiets, kTouch, kNieuwerHernoemd, kNieuwerInPlaats, kOuderZelfdeGrootteEnTijd };

// Does to the tree file at pad what the case says; "elders" holds a newer
// copy of the same tree (three persons more).
void DoeBuiten(Buiten wat, const std::string& pad, const std::string& nieuwer) {
  struct stat st {};
  ASSERT_EQ(::stat(pad.c_str(), &st), 0);
  switch (wat) {
    case Buiten::kNiets:
      break;
    case Buiten::kTouch:
      ZetTijd(pad, {st.st_mtim.tv_sec + 60, st.st_mtim.tv_nsec});
      break;
    case Buiten::kNieuwerHernoemd: {
      // As sync tools do: the whole file beside it, then renamed over it.
      const std::string tijdelijk = pad + ".sync~";
      fs::copy_file(nieuwer, tijdelijk);
      fs::rename(tijdelijk, pad);
      break;
    }
    case Buiten::kNieuwerInPlaats:
      SchrijfInPlaats(pad, store_test::Bytes(nieuwer));
      break;
    case Buiten::kOuderZelfdeGrootteEnTijd: {
      // Another version of the same size (a header field differs), with
      // the time of the file it replaces.
      std::vector<uint8_t> bytes = store_test::Bytes(pad);
      StamboomHeader kop = record_codec::Decode<StamboomHeader>(
          std::span<const uint8_t>(bytes.data(), StamboomHeader::kSize), "Stamboom");
      kop.kinshipDegree = static_cast<decltype(kop.kinshipDegree)>(kop.kinshipDegree + 1);
      const auto kopBytes = record_codec::Encode(kop);
      std::copy(kopBytes.begin(), kopBytes.end(), bytes.begin());
      SchrijfInPlaats(pad, bytes);
      ZetTijd(pad, st.st_mtim);
      struct stat na {};
      ASSERT_EQ(::stat(pad.c_str(), &na), 0);
      ASSERT_EQ(na.st_size, st.st_size);
      break;
    }
  }
}

// For each change from outside, on a tree opened as usual and on one taken
// up after a crash: a changed file is asked about with what changed; no
// answer but "Ja" writes over it; "Nee" saves the tree under a free name
// beside it; "Ja" writes over it and the next save asks nothing.
TEST(VervangenBestand, ASaveAsksBeforeItWritesOverAFileChangedFromOutside) {
  constexpr int kOud = 10;
  const struct Geval {
    const char* naam;
    Buiten wat;
    const char* verschil;  // in the question; null: no question
  } gevallen[] = {
      {"nothing", Buiten::kNiets, nullptr},
      {"touch", Buiten::kTouch, nullptr},
      {"a newer file renamed over it", Buiten::kNieuwerHernoemd, "een andere versie"},
      {"a newer file written in place", Buiten::kNieuwerInPlaats, "een andere versie"},
      {"an older version of the same size and time", Buiten::kOuderZelfdeGrootteEnTijd,
       "dezelfde datum en grootte"},
  };
  for (const bool overname : {false, true}) {
    for (const Geval& g : gevallen) {
      SCOPED_TRACE(std::string(g.naam) + (overname ? ", after a take-up" : ", after an open"));
      Omgeving o;
      const std::string pad = o.Pad("T.hrdf");
      VoegToeEnBewaar(pad, "Oud", kOud);
      fs::copy_file(pad, o.Pad("nieuwer.hrdf"));
      VoegToeEnBewaar(o.Pad("nieuwer.hrdf"), "Nieuwer", 3);
      if (overname) ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(1)).size(), 1u);
      o.Meldingen();

      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      if (!overname) ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na1"));
      ASSERT_EQ(boom.Personen().Aantal(), static_cast<size_t>(kOud + 1));
      o.Meldingen();
      DoeBuiten(g.wat, pad, o.Pad("nieuwer.hrdf"));
      const std::vector<uint8_t> buiten = store_test::Bytes(pad);

      if (g.verschil == nullptr) {
        EXPECT_TRUE(boom.Save(""));
        EXPECT_TRUE(o.Meldingen().empty());
        EXPECT_EQ(PersonenInBestand(pad), static_cast<uint32_t>(kOud + 1));
        continue;
      }
      // The silent answer, Escape and the close box: nothing is written.
      EXPECT_FALSE(boom.Save(""));
      auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find("buiten Helmrod veranderd"), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(g.verschil), std::string::npos) << meldingen[0];
      EXPECT_EQ(store_test::Bytes(pad), buiten);
      EXPECT_TRUE(boom.IsModified());

      // "Nee": the tree goes to a free name beside it, the file stays.
      o.vraag.antwoorden.push_back({kModalNee});
      EXPECT_TRUE(boom.Save(""));
      meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 2u);
      EXPECT_NE(meldingen[1].find("T (kopie).hrdf"), std::string::npos) << meldingen[1];
      EXPECT_EQ(store_test::Bytes(pad), buiten);
      EXPECT_EQ(PersonenInBestand(o.Pad("T (kopie).hrdf")), static_cast<uint32_t>(kOud + 1));

      // "Ja": written over, and from then on the file is the session's.
      o.vraag.antwoorden.push_back({1});
      EXPECT_TRUE(boom.Save(""));
      EXPECT_EQ(o.Meldingen().size(), 1u);
      EXPECT_EQ(PersonenInBestand(pad), static_cast<uint32_t>(kOud + 1));
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Na2"));
      EXPECT_TRUE(boom.Save(""));
      EXPECT_TRUE(o.Meldingen().empty());
      EXPECT_EQ(PersonenInBestand(pad), static_cast<uint32_t>(kOud + 2));
    }
  }
}

// A base that an earlier version recorded with its own hash of the file's
// bytes (tree id, size, hash: 32 bytes, golden) still names the file it was
// taken of, so that a work folder of that version is taken up, not set
// aside; one byte changed is another file.
TEST(VervangenBestand, ABaseRecordedWithTheEarlierHashStillNamesItsFile) {
  Omgeving o;
  const std::string pad = o.Pad("oud.hrdf");
  std::vector<uint8_t> bytes(StamboomHeader::kSize + 100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  store_test::PutBytes(pad, bytes);
  const std::vector<uint8_t> oud = {0x4F, 0xD2, 0x55, 0xD8, 0x5B, 0xDE, 0x61, 0xE4,
                                    0x67, 0xEA, 0x6D, 0xF0, 0x73, 0xF6, 0x79, 0xFC,
                                    0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC8, 0xDF, 0x1A, 0xC5, 0xB4, 0x93, 0x6E, 0x76};
  EXPECT_TRUE(IsContainerVan(oud, pad));
  EXPECT_NE(ContainerStempel(pad), oud);
  EXPECT_TRUE(IsContainerVan(ContainerStempel(pad), pad));
  bytes[StamboomHeader::kSize + 50] ^= 1;
  store_test::PutBytes(pad, bytes);
  EXPECT_FALSE(IsContainerVan(oud, pad));
}

}  // namespace
