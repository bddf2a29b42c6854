/*
 * Checks version numbers from every source: packed numbers, text, plug-in descriptors, tree
 * headers, program files and file dates. A version carries four parts, a status that says whether
 * there is one at all, and a flag for beta rules that changes how the build part is compared and
 * shown. The fixture writes small files byte by byte and often gives them an old date, so that a
 * version taken from the wrong source stands out. The plug-in test at the end builds on these
 * versions through its descriptor lines.
 */
#include "app/hrd_version.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/exception.h"
#include "app/plugin.h"
#include "fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Beta rules are on unless a case turns them off, so a row without a fifth argument follows them.
HrdVersion V(uint32_t a, uint32_t b, uint32_t c, uint32_t d, bool beta = true) {
  HrdVersion v(a, b, c, d);
  v.SetBetaRegels(beta);
  return v;
}

// Writes all four parts, zeros included, unlike ToTekst, which leaves closing zeros out.
std::string Parts(const HrdVersion& v) {
  return std::to_string(v.GetMajor()) + "." + std::to_string(v.GetMinor()) + "." +
         std::to_string(v.GetRelease()) + "." + std::to_string(v.GetBuild());
}

TEST(HrdVersion, PackedNumbersAcrossTheBoundary) {
  struct Case {
    uint32_t nummer;
    const char* delen;
  } gelezen[] = {
      {3310, "3.3.1.0"},  {4010203, "4.1.2.3"}, {3010, "3.0.1.0"},         {9999, "9.9.9.9"},
      {10000, "0.1.0.0"}, {3000200, "3.0.2.0"}, {99999999, "99.99.99.99"},
  };
  for (const auto& c : gelezen) {
    const HrdVersion v(c.nummer);
    EXPECT_EQ(Parts(v), c.delen) << c.nummer;
    EXPECT_EQ(v.GetStatus(), VersieStatus::Geldig);
  }
  HrdVersion nul(V(1, 2, 3, 4));
  // Zero stands for no version: the status changes, but the parts keep their old values, so a
  // caller has to look at the status first.
  nul.SetNumber(0);
  EXPECT_EQ(nul.GetStatus(), VersieStatus::Geen);
  EXPECT_EQ(Parts(nul), "1.2.3.4");  // parts stay

  struct NaarCase {
    HrdVersion versie;
    uint32_t nummer;
  } geschreven[] = {
      {V(3, 0, 1, 0), 3010},        {V(3, 0, 2, 0), 3000200}, {V(3, 0, 1, 5), 3015},
      {V(3, 0, 1, 5, false), 3015},  // the boundary carries beta rules of its own
      {V(2, 5, 0, 3), 2503},        {V(4, 2, 0, 0), 4020000},
  };
  for (const auto& c : geschreven) {
    EXPECT_EQ(c.versie.ToNumber(), c.nummer) << Parts(c.versie);
    // Both forms read back to the same parts.
    EXPECT_EQ(Parts(HrdVersion(c.versie.ToNumber())), Parts(c.versie));
  }
}

TEST(HrdVersion, ComparisonWithBetaRules) {
  struct Case {
    HrdVersion a;
    HrdVersion b;
    bool nieuwer;
    bool ouder;
  } cases[] = {
      {V(4, 2, 0, 0), V(4, 2, 0, 9), true, false},
      {V(4, 2, 0, 9), V(4, 2, 0, 8), true, false},
      {V(4, 2, 0, 9, false), V(4, 2, 0, 0, false), true, false},
      {V(4, 2, 0, 9, false), V(4, 2, 0, 0, true), false,
       true},  // one side with beta rules is enough
      {V(4, 2, 1, 1), V(4, 2, 0, 0), true, false},
      {V(4, 3, 0, 0), V(4, 2, 9, 9), true, false},
      {V(5, 0, 0, 0), V(4, 99, 99, 99), true, false},
      {V(4, 2, 0, 3), V(4, 2, 0, 3, false), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.IsNewerThan(c.b), c.nieuwer) << Parts(c.a) << " vs " << Parts(c.b);
    EXPECT_EQ(c.a.IsOlderThan(c.b), c.ouder) << Parts(c.a) << " vs " << Parts(c.b);
    // Swapping the two sides must mirror the answer, also when only one of them has beta rules.
    EXPECT_EQ(c.b.IsOlderThan(c.a), c.nieuwer);
    EXPECT_EQ(c.a.IsNotOlderThan(c.b), !c.ouder);
    EXPECT_EQ(c.a.IsNotNewerThan(c.b), !c.nieuwer);
  }
  // Equality looks at the parts and not at the beta flag.
  EXPECT_TRUE(V(4, 2, 0, 3).IsEqual(V(4, 2, 0, 3, false)));
  EXPECT_FALSE(V(4, 2, 0, 3).IsEqual(V(4, 2, 0, 4)));
}

TEST(HrdVersion, Texts) {
  struct Case {
    HrdVersion versie;
    const char* tekst;
    const char* display;
    bool beta;
  } cases[] = {
      {V(4, 2, 0, 0), "4.2", "4.2", false},
      {V(4, 2, 1, 0), "4.2.1", "4.2.1", false},
      {V(4, 2, 0, 5), "4.2.0.5", "4.2.0.5 (Beta)", true},
      {V(4, 2, 0, 5, false), "4.2.0.5", "4.2", false},
      {V(2, 5, 0, 3), "2.5.0.3", "2.5.0.3", false},
      {V(3, 0, 1, 4), "3.0.1.4", "3.0.1.4", false},  // a beta of 3.0.1 predates the beta mark
      {V(3, 0, 1, 0), "3.0.1", "3.0.1", false},
      {V(3, 0, 0, 0), "3", "3.0.0.0", false},
      {V(4, 0, 0, 3), "4.0.0.3", "4.0.0.3 (Beta)", true},
      {V(0, 0, 0, 0), "0", "0.0.0.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.versie.ToTekst(), c.tekst);
    // The "-" is the text for a version that does not exist. Every version here is valid, so it
    // must not appear.
    EXPECT_EQ(c.versie.ToDisplayTekst("-"), c.display);
    EXPECT_EQ(c.versie.IsBeta(), c.beta) << c.tekst;
  }
}

TEST(HrdVersion, FromText) {
  struct Case {
    const char* tekst;
    const char* delen;
  } cases[] = {
      {"3", "3.0.0.0"},
      {"3.2.1.4", "3.2.1.4"},
      {"3.2", "3.2.0.0"},
      {"", "0.0.0.0"},
      {" 4 . 1", "4.1.0.0"},
      {"3.", "3.0.0.0"},
      {"10.20.30.40", "10.20.30.40"},
  };
  for (const auto& c : cases) {
    // Starts with a build of 7, so a short text such as "3" has to reset the parts it does not
    // name.
    HrdVersion v(7);
    v.SetBetaRegels(false);
    v.SetFromTekst(c.tekst);
    EXPECT_EQ(Parts(v), c.delen) << c.tekst;
    EXPECT_EQ(v.GetStatus(), VersieStatus::Geldig);
    EXPECT_FALSE(v.GetBetaRegels());  // unchanged
  }
  // Refused are letters, an empty part in the middle, a fifth part and a number too large for 32
  // bits. A single closing dot is allowed, as "3." above shows.
  for (const char* fout : {"a.b", "3..1", "1.2.3.4.5", "3.x", "99999999999"}) {
    HrdVersion v(0, 0, 0, 0);
    EXPECT_THROW(v.SetFromTekst(fout), Exception) << fout;
  }
}

class HrdVersionFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& naam, const std::vector<uint8_t>& bytes) {
    const std::string pad = dir_ + "/" + naam;
    std::ofstream(pad, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return pad;
  }
  std::string WriteText(const std::string& naam, const std::string& tekst) {
    return Write(naam, std::vector<uint8_t>(tekst.begin(), tekst.end()));
  }
  // Writes the lowest byte first whatever the machine's own order. The buffer must already reach
  // to off + 4, as nothing here makes it grow.
  static void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
  }

  fixtures::TempDir tmp_;
  const std::string dir_ = tmp_.Path().string();
};

TEST_F(HrdVersionFile, PluginDescriptors) {
  // The key is found whatever its case, with blanks around the equals sign, and it need not be on
  // the first line.
  const HrdVersion beta = LeesPluginVersie(
      WriteText("a.hplg", "pluginname = Kaart\r\nVersion = 1.2.0.7\r\nauthor=x\r\n"));
  EXPECT_EQ(Parts(beta), "1.2.0.7");
  EXPECT_FALSE(beta.GetBetaRegels());  // a plug-in's build is a plain number
  const HrdVersion finaal = LeesPluginVersie(WriteText("b.hplg", "version=1.2\n"));
  EXPECT_EQ(Parts(finaal), "1.2.0.0");
  EXPECT_FALSE(finaal.GetBetaRegels());
  // No version line: 0.0.0.0, still valid.
  const HrdVersion zonder = LeesPluginVersie(WriteText("c.hplg", "pluginname=x\n"));
  EXPECT_EQ(Parts(zonder), "0.0.0.0");
  EXPECT_EQ(zonder.GetStatus(), VersieStatus::Geldig);
  // A damaged version line is no version, and no exception either.
  EXPECT_EQ(LeesPluginVersie(WriteText("d.hplg", "version=1.x\n")).GetStatus(), VersieStatus::Geen);
  EXPECT_EQ(LeesPluginVersie(dir_ + "/geen.hplg").GetStatus(), VersieStatus::Geen);
  // A version read from a file name reads a descriptor's version line, not
  // the file's date.
  const std::string e = WriteText("e.hplg", "pluginname=x\r\nversion=2.5\r\n");
  // The file was made just now, so a version taken from its date would show the current year
  // instead of 2.5.
  const HrdVersion bestand(e);
  EXPECT_EQ(Parts(bestand), "2.5.0.0");
  EXPECT_EQ(bestand.GetBestand(), e);
  EXPECT_EQ(HrdVersion(dir_ + "/geen.hplg").GetStatus(), VersieStatus::Geen);
}

TEST_F(HrdVersionFile, OtherFilesGiveTheirDate) {
  const std::string pad = WriteText("notitie.txt", "x");
  std::tm tm{};
  // Years count from 1900 and months from 0, so this is 7 March 2019. Noon keeps the day well away
  // from midnight, and -1 lets mktime work out summer time itself.
  tm.tm_year = 2019 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const utimbuf tijden{std::mktime(&tm), std::mktime(&tm)};
  ASSERT_EQ(utime(pad.c_str(), &tijden), 0);
  const HrdVersion v(pad);
  // Year, month and day fill the first three parts and the build stays 0.
  EXPECT_EQ(Parts(v), "2019.3.7.0");
  EXPECT_FALSE(v.GetBetaRegels());
  EXPECT_EQ(v.GetBestand(), pad);
}

TEST_F(HrdVersionFile, MissingFilesAndPrograms) {
  const HrdVersion weg(dir_ + "/weg.hrdf");
  EXPECT_EQ(weg.GetStatus(), VersieStatus::Geen);
  // Without a version the display form gives the caller's own text, and ToTekst gives an empty
  // one.
  EXPECT_EQ(weg.ToDisplayTekst("-"), "-");
  EXPECT_EQ(weg.ToTekst(), "");
  // Another program file carries no version here.
  EXPECT_EQ(HrdVersion(WriteText("ander.exe", "MZ")).GetStatus(), VersieStatus::Geen);
  // The running program has the build's version.
  const HrdVersion zelf(HrdVersion::ProgrammaBestand());
  EXPECT_EQ(zelf.GetStatus(), VersieStatus::Geldig);
  EXPECT_TRUE(zelf.IsEqual(HrdVersion::Programma()));
  EXPECT_TRUE(zelf.GetBetaRegels());
}

// A tree gives the version of the program that wrote it, from its header,
// whatever its date; a program file gives the version its mark carries.
TEST_F(HrdVersionFile, TreesAndProgramFilesGiveTheVersionInside) {
  // Dates a file 1 January 2019 and hands the path back, so the call fits around Write. A version
  // read from the date would come out as 2019.1.1.0 and fail the comparison.
  const auto oud = [&](const std::string& pad) {
    std::tm tm{};
    tm.tm_year = 2019 - 1900;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const utimbuf tijden{std::mktime(&tm), std::mktime(&tm)};
    EXPECT_EQ(utime(pad.c_str(), &tijden), 0);
    return pad;
  };
  std::vector<uint8_t> container(4000, 0);
  Put32(container, 0, 0x5E1B7350);
  // In this format the number of the writing program stands at offset 916.
  Put32(container, 916, 4010203);
  // The older format has its number at 840, so 844 bytes is just enough to hold it.
  std::vector<uint8_t> ouder(844, 0);
  Put32(ouder, 0, 999);
  Put32(ouder, 840, 3310);
  // Has the same mark and number as container but stops at 1960 bytes. The number could be read,
  // yet a file this short gives no version.
  std::vector<uint8_t> kort(1960, 0);
  Put32(kort, 0, 0x5E1B7350);
  Put32(kort, 916, 4010203);
  const struct {
    const char* naam;
    // A reference, so the vectors above must live as long as the table; the empty one in the last
    // row is a temporary that lives as long as the table does.
    const std::vector<uint8_t>& bytes;
    const char* delen;  // empty: no version
  } bomen[] = {
      {"boom.hrdf", container, "4.1.2.3"},
      {"BOOM2.HRDF", container, "4.1.2.3"},
      {"oud.hrd", ouder, "3.3.1.0"},
      {"kort.hrdf", kort, ""},
      {"leeg.hrd", {}, ""},
  };
  for (const auto& b : bomen) {
    const HrdVersion v(oud(Write(b.naam, b.bytes)));
    if (*b.delen == 0) {
      EXPECT_EQ(v.GetStatus(), VersieStatus::Geen) << b.naam;
    } else {
      EXPECT_EQ(v.GetStatus(), VersieStatus::Geldig) << b.naam;
      EXPECT_EQ(Parts(v), b.delen) << b.naam;
    }
  }

  // A copy of the running program, and another program's file whose mark
  // holds another version.
  const std::string kopie = dir_ + "/helmrod-kopie";
  // Under another name the copy can no longer be recognised by its path, so the version has to
  // come from its content.
  std::filesystem::copy_file(HrdVersion::ProgrammaBestand(), kopie);
  const HrdVersion zelf(oud(kopie));
  EXPECT_EQ(zelf.GetStatus(), VersieStatus::Geldig);
  EXPECT_TRUE(zelf.IsEqual(HrdVersion::Programma())) << Parts(zelf);
  // The literal is split because the E after \x7F would be read as another hex digit.
  std::string ander =
      "\x7F"
      "ELF";
  ander.append(3 << 20, 'x');  // the mark lies beyond the first block
  // The version stands between two zero bytes, and the word after the second one must not end up
  // in it.
  ander += std::string("Helmrod") + "FileVersion" + std::string(1, '\0') + "3.2.1.4" +
           std::string(1, '\0') + "rest";
  const HrdVersion anderProgramma(WriteText("helmrod", ander));
  EXPECT_EQ(anderProgramma.GetStatus(), VersieStatus::Geldig);
  EXPECT_EQ(Parts(anderProgramma), "3.2.1.4");
  // The build is 4 and the version lies past 3.0.1, so it counts as a beta.
  EXPECT_TRUE(anderProgramma.IsBeta());
  // A program file without a mark has no version.
  EXPECT_EQ(HrdVersion(WriteText("leeg-programma",
                                 "\x7F"
                                 "ELF" +
                                     std::string(100, 'y')))
                .GetStatus(),
            VersieStatus::Geen);
}

TEST(Plugin, ConstructionAndParse) {
  Plugin p("Kaart", "/plugins/kaart/");
  EXPECT_EQ(p.naam, "Kaart");
  EXPECT_EQ(p.bestand, "/plugins/kaart/");
  EXPECT_EQ(Parts(p.versie), "0.0.0.0");
  // Until a descriptor says otherwise, a plug-in is taken to go with the running program's
  // version.
  EXPECT_TRUE(p.helmrod_versie.IsEqual(HrdVersion::Programma()));
  EXPECT_EQ(p.soort, 3);
  EXPECT_EQ(p.in_gebruik, 0);
  EXPECT_EQ(p.versie_onbekend, 1);
  EXPECT_EQ(p.auto_update, 0);

  EXPECT_TRUE(
      Plugin::Parse(p, {" PluginName = Kaarten ", "currentversion=2.1.0.3", "helmrodversion = 4.2",
                        "onbekend = x", "download= https://example.org/k.zip", "info=i",
                        "versionfile =v.txt", "author = A. Auteur", "checkautoupdate = TRUE"}));
  EXPECT_EQ(p.naam, "Kaarten");
  EXPECT_EQ(Parts(p.huidige_versie), "2.1.0.3");
  EXPECT_EQ(Parts(p.helmrod_versie), "4.2.0.0");
  // The version now comes from text, so it names no file.
  EXPECT_EQ(p.helmrod_versie.GetBestand(), "");
  EXPECT_EQ(p.download, "https://example.org/k.zip");
  EXPECT_EQ(p.info, "i");
  EXPECT_EQ(p.versie_bestand, "v.txt");
  EXPECT_EQ(p.auteur, "A. Auteur");
  EXPECT_EQ(p.auto_update, 1);
  // Parsing again into the same object overwrites the value; "ja" does not count as true and
  // switches it off.
  EXPECT_TRUE(Plugin::Parse(p, {"checkautoupdate=ja"}));
  EXPECT_EQ(p.auto_update, 0);

  Plugin q("", "");
  EXPECT_FALSE(Plugin::Parse(q, {}));
  // The first line decides whether this is a descriptor at all. An unknown key there ends the
  // reading, whereas the one in the middle above did no harm.
  EXPECT_FALSE(Plugin::Parse(q, {"onbekend=1", "pluginname=x"}));
  EXPECT_EQ(q.naam, "");  // nothing after an unknown first line is read
}

}  // namespace
