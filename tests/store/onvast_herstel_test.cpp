// A program killed before its freshly unpacked work folder reached the
// disk: the next open unpacks the container again under the journal. When
// that unpack fails (a full disk), the journal is the only copy of the
// edits: the open is refused and the folder kept for an open with room.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "app/file_utils.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"

namespace {

using open_test::Omgeving;

TEST(OnvastHerstel, AFailedUnpackUnderTheJournalKeepsTheFolderAndRefusesTheOpen) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  const std::string werkmap = o.Werkmap("Smit");
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad)) ::_exit(2);
    // Killed long before the folder's flush on its thread.
    for (int i = 1; i <= 3; ++i) open_test::NieuweGroep(boom, "Groep " + std::to_string(i));
    ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
  ASSERT_TRUE(store::IsOnvast(werkmap));
  const std::string journaal = werkmap + "/Smit.jrn";
  ASSERT_GT(GetFileSize64(journaal), 0);

  {
    // The disk fills up during the third table of the unpack.
    platform::InjectFault(platform::FaultOp::Write, werkmap + "/", 3, ENOSPC);
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(pad));
    platform::ClearFaults();
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find("kunnen niet worden teruggezet"), std::string::npos)
        << meldingen[0];
    // The file the disk refused, and why.
    EXPECT_NE(meldingen[0].find("Kan niet schrijven naar " + werkmap + "/"), std::string::npos)
        << meldingen[0];
    EXPECT_NE(meldingen[0].find("(Geen ruimte meer op de schijf)"), std::string::npos)
        << meldingen[0];
  }
  EXPECT_TRUE(platform::DirectoryExists(werkmap));
  EXPECT_GT(GetFileSize64(journaal), 0);

  // With room again, the next open brings every edit back.
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_TRUE(o.Meldingen().empty());
  EXPECT_TRUE(boom.IsModified());
  for (uint32_t id = 1; id <= 3; ++id) EXPECT_EQ(boom.GetGroep(id).groupId, id);
}

}  // namespace
