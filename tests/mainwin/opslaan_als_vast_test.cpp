// A save as or a filtered copy never writes over a tree that a running
// program holds, and says why: that program has it open, or the open tree
// itself shares the target's work folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "mainwin/opslaan_als.h"
#include "model/stamboom.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::Omgeving;

// Holds the tree open in a child until the pipe closes.
class AnderProgramma {
 public:
  explicit AnderProgramma(const std::string& pad) {
    int klaar[2];
    EXPECT_EQ(::pipe(klaar), 0);
    EXPECT_EQ(::pipe(stop_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(stop_[1]);
      Stamboom boom(nullptr, true);
      char c = boom.Open(pad) ? 1 : 0;
      if (::write(klaar[1], &c, 1) != 1) ::_exit(4);
      ::read(stop_[0], &c, 1);
      ::_exit(0);
    }
    ::close(klaar[1]);
    ::close(stop_[0]);
    char c = 0;
    EXPECT_EQ(::read(klaar[0], &c, 1), 1);
    EXPECT_EQ(c, 1);
    ::close(klaar[0]);
  }
  ~AnderProgramma() {
    ::close(stop_[1]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = -1;
  int stop_[2] = {-1, -1};
};

TEST(OpslaanAlsVast, ATreeHeldElsewhereKeepsItsFileAndTheReasonIsThatItIsOpen) {
  Omgeving o;
  const std::string bron = o.NieuweBoom("Bron");
  const std::string vast = o.NieuweBoom("Vast");
  const auto voor = store_test::Bytes(vast);
  AnderProgramma ander(vast);
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(bron));
  open_test::NieuweGroep(boom, "Nieuw");

  EXPECT_FALSE(boom.SaveAs(vast));
  EXPECT_NE(boom.containerMelding.find("al geopend in een ander programma"), std::string::npos)
      << boom.containerMelding;

  const KopieUitkomst kopie = MaakGefilterdeKopie(boom, vast, "", nullptr);
  EXPECT_FALSE(kopie.gelukt);
  EXPECT_NE(kopie.fout.find("al geopend in een ander programma"), std::string::npos) << kopie.fout;
  EXPECT_EQ(kopie.fout.find("schijf vol"), std::string::npos) << kopie.fout;
  EXPECT_EQ(store_test::Bytes(vast), voor);
  EXPECT_TRUE(boom.IsModified());
}

// "C2 .hrdf" would work in the folder of the open "C2.hrdf".
TEST(OpslaanAlsVast, ANameThatDiffersInATrailingBlankSaysItSharesTheOpenTreesFolder) {
  Omgeving o;
  const std::string c2 = o.NieuweBoom("C2");
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(c2));
  open_test::NieuweGroep(boom, "Nieuw");
  const std::string doel = o.Pad("C2 .hrdf");
  EXPECT_FALSE(boom.SaveAs(doel));
  EXPECT_EQ(boom.containerMelding.find("ander programma"), std::string::npos)
      << boom.containerMelding;
  EXPECT_NE(boom.containerMelding.find(" is geopend en werkt in dezelfde tijdelijke map"),
            std::string::npos)
      << boom.containerMelding;
  EXPECT_FALSE(std::filesystem::exists(doel));
  // The open tree goes on as it was.
  EXPECT_TRUE(boom.Save(""));
}

}  // namespace
