// A bulk add of persons with their records writes the journal's records as
// they come and makes them lasting at its end: its flushes do not grow with
// the number of persons, and a power cut right after its end keeps every
// person and record.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>

#include "model/bulk_toevoegen.h"
#include "platform/file_io_observer.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "store/crash_kind.h"
#include "store/werkmap_vast.h"

namespace {

TEST(BulkToevoegenFlush, ItsFlushesDoNotGrowWithItsSizeAndAPowerCutAfterItsEndKeepsAll) {
  open_test::Omgeving o;
  std::map<uint32_t, uint32_t> flushes;
  for (const uint32_t n : {100u, 2000u}) {
    SCOPED_TRACE(std::to_string(n) + " persons");
    const std::string pad = o.NieuweBoom("Bulk" + std::to_string(n));
    std::set<uint32_t> gemeld;
    const crash_kind::Afloop a = crash_kind::Draai(
        [&](int uit) {
          // Never destroyed: the child dies with the tree open.
          auto* boom = new Stamboom(nullptr, true);
          if (!boom->Open(pad) || !store::WachtOpMap(boom->Werkmap())) ::_exit(2);
          platform::KeepUnflushed(crash_kind::Ongeflusht(pad), true);
          const auto alle = [] { return platform::FlushCount() + platform::FolderFlushCount(); };
          const uint64_t voor = alle();
          {
            BulkToevoegen bulk(*boom);
            for (uint32_t i = 0; i < n; ++i) {
              PERSOON_REC p;
              p.persoon.id = boom->Personen().NextId();
              GEBOORTE g{};
              g.personId = p.persoon.id;
              FEIT f{};
              f.personId = p.persoon.id;
              f.type = 1;
              f.fromDate = 1000 + i;
              if (!boom->AddPersoon(p) || !boom->AddGeboorte(g) || !boom->AddFeit(g.personId, f))
                ::_exit(3);
            }
            if (!bulk.Finish()) ::_exit(4);
          }
          const auto aantal = static_cast<uint32_t>(alle() - voor);
          if (::write(uit, &aantal, sizeof aantal) != sizeof aantal) ::_exit(5);
          ::kill(::getpid(), SIGKILL);
        },
        gemeld);
    ASSERT_TRUE(a.gedood) << "the child ended with " << a.code;
    ASSERT_EQ(gemeld.size(), 1u);
    flushes[n] = *gemeld.begin();

    crash_kind::StroomWeg(pad);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(boom.Personen().Aantal(), n);
    EXPECT_EQ(boom.Records(Stamboom::kGeboorte).Count(), n);
    EXPECT_EQ(boom.feitIndex.size(), n);
    o.Meldingen();
  }
  EXPECT_EQ(flushes[2000], flushes[100]) << "flushes of the bulk add of 100 and of 2000 persons";
}

}  // namespace
