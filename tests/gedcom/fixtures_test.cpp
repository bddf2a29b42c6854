// The GEDCOM files from outside, read in place beside the repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom/format/tekenset.h"
#include "gedcom_hulp.h"

namespace {

namespace fs = std::filesystem;
using gedcom::GedcomTekst;
using gedcom::Tekenset;

// Decodes the sample GEDCOM files and holds the result against references made outside the
// decoder: kVerwachteSet for the character set, TelRegels for the number of lines, and
// tab-separated lists for the NAME and PLAC values. AlleBestanden collects every regular file
// below the fixture folder, sorted so that failures come in the same order on each run; a missing
// folder is a test failure, not an empty pass. Relatief turns such a path into the key form of
// kVerwachteSet, and the last test takes the name of its list from the same keys.
std::vector<fs::path> AlleBestanden() {
  std::vector<fs::path> uit;
  const fs::path map = gedcom_hulp::FixtureMap();
  if (!fs::is_directory(map)) {
    ADD_FAILURE() << "De map met GEDCOM-bestanden ontbreekt: " << map;
    return uit;
  }
  for (const auto& e : fs::recursive_directory_iterator(map)) {
    if (e.is_regular_file()) uit.push_back(e.path());
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The generic form has forward slashes on every platform, as the keys of kVerwachteSet do; with
// native separators the lookup would miss without a failure.
std::string Relatief(const fs::path& p) {
  return fs::relative(p, gedcom_hulp::FixtureMap()).generic_string();
}

// The set each character-set sample must be read in.
const std::map<std::string, Tekenset> kVerwachteSet = {
    {"encoding/ansel-lf.ged", Tekenset::Ansel},
    {"encoding/ansi-cp1252-ftm17.ged", Tekenset::Ansi},
    {"encoding/ibm-windows-easytree.ged", Tekenset::Ansi},
    {"encoding/ibmpc-cp437-broskeep.ged", Tekenset::Ibmpc},
    {"encoding/utf16be.ged", Tekenset::Utf16BE},
    {"encoding/utf16le.ged", Tekenset::Utf16LE},
    {"encoding/utf8-bom.ged", Tekenset::Utf8},
    {"encoding/utf8-nobom-lf.ged", Tekenset::Utf8},
    {"encoding/utf8-unicode.ged", Tekenset::Utf8},
    {"gedcom555/555SAMPLE.GED", Tekenset::Utf8},
    {"gedcom555/555SAMPLE16BE.GED", Tekenset::Utf16BE},
    {"gedcom555/555SAMPLE16LE.GED", Tekenset::Utf16LE},
    {"gedcom555/MINIMAL555.GED", Tekenset::Utf8},
    {"gedcom555/REMARR.GED", Tekenset::Utf8},
    {"gedcom555/SSMARR.GED", Tekenset::Utf8},
    {"torture55/TGC551.ged", Tekenset::Ansel},
    {"torture55/TGC551LF.ged", Tekenset::Ansel},
    {"torture55/TGC55C.ged", Tekenset::Ansel},
    {"torture55/TGC55CLF.ged", Tekenset::Ansel},
    {"edge/relationships-complex.ged", Tekenset::Ansi},
    {"edge/xref-case.ged", Tekenset::Ansi},
    {"edge/cont-conc.ged", Tekenset::Utf8},
};

// Every file, GEDCOM or not, decodes; the line count is that of our own
// counter, the one blank line per CR LF of old included.
TEST(GedcomFixtures, EveryFileDecodesWithItsOwnLineCount) {
  for (const fs::path& p : AlleBestanden()) {
    const std::string naam = Relatief(p);
    SCOPED_TRACE(naam);
    const std::string bytes = gedcom_hulp::LeesBestand(p);
    const GedcomTekst t = gedcom::DecodeerGedcom(bytes, Tekenset::Automatisch);
    // A file without an entry is not checked for its set, only for its lines and reports.
    if (auto it = kVerwachteSet.find(naam); it != kVerwachteSet.end()) {
      EXPECT_EQ(gedcom::TekensetNaam(t.set), gedcom::TekensetNaam(it->second));
    }
    // Width and byte order follow the set the decoder reports, so that TelRegels compares whole
    // code units: in UTF-16LE a CR is the two bytes 0D 00. Every other set is counted byte by
    // byte.
    int breedte = 1;
    bool be = false;
    switch (t.set) {
      case Tekenset::Utf16LE:
        breedte = 2;
        break;
      case Tekenset::Utf16BE:
        breedte = 2, be = true;
        break;
      case Tekenset::Utf32LE:
        breedte = 4;
        break;
      case Tekenset::Utf32BE:
        breedte = 4, be = true;
        break;
      default:
        break;
    }
    // TelRegels takes a byte order mark for text, so a file holding nothing else would count one
    // line too many.
    std::string_view tekst = std::string_view(bytes).substr(static_cast<size_t>(t.bom_lengte));
    // Left in place after the last line end, this byte would count as one more, unfinished line.
    // Just one is taken off, and only in the byte-wide sets.
    if (breedte == 1 && !tekst.empty() && tekst.back() == '\x1A') tekst.remove_suffix(1);
    EXPECT_EQ(t.AantalRegels(), gedcom_hulp::TelRegels(tekst, breedte, be));
    // Reports number their lines from 1, so the last valid number equals the line count.
    for (const gedcom::TekenMelding& m : t.tekens) {
      EXPECT_GE(m.regel, 1);
      EXPECT_LE(m.regel, static_cast<int64_t>(t.AantalRegels()));
    }
    // GEDCOM files: no line that was a line end of another.
    if (naam.ends_with(".ged") || naam.ends_with(".GED")) {
      EXPECT_GT(t.AantalRegels(), 0u);
      // A byte order mark left in the text would show here, before the level number.
      EXPECT_EQ(t.Regel(0).substr(0, 1), "0");
    }
  }
}

// The CR LF and CR forms of the torture file hold the same lines.
TEST(GedcomFixtures, TortureFilesAreTheSameWithEitherLineEnd) {
  for (const auto& [cr, crlf] :
       {std::pair{"TGC551.ged", "TGC551LF.ged"}, std::pair{"TGC55C.ged", "TGC55CLF.ged"}}) {
    const fs::path map = gedcom_hulp::FixtureMap() / "torture55";
    const GedcomTekst a =
        gedcom::DecodeerGedcom(gedcom_hulp::LeesBestand(map / cr), Tekenset::Automatisch);
    const GedcomTekst b =
        gedcom::DecodeerGedcom(gedcom_hulp::LeesBestand(map / crlf), Tekenset::Automatisch);
    // Stops the test on a difference, because the loop below uses one index for both files.
    ASSERT_EQ(a.AantalRegels(), b.AantalRegels()) << cr;
    for (size_t i = 0; i < a.AantalRegels(); ++i) {
      ASSERT_EQ(a.Regel(i), b.Regel(i)) << cr << " line " << i + 1;
      // A CR LF taken for two line ends would leave a blank line after each record line.
      EXPECT_FALSE(a.Regel(i).empty()) << cr << " line " << i + 1;
    }
  }
}

// One row of a reference list: the physical line counted from 1, the tag, and the value in UTF-8.
struct Verwacht {
  int64_t regel;
  std::string tag;
  std::string utf8;
};

// Each row is number, tab, tag, tab, value: "12\tNAME\tJan /Smit/" has its tabs at 2 and 7 and
// gives 12, NAME and "Jan /Smit/". The value runs to the end of the row and may be empty. Blank
// rows and rows starting with # are skipped. A missing file reads as empty text, so the caller has
// to refuse an empty list.
std::vector<Verwacht> LeesGoud(const std::string& bestand) {
  std::vector<Verwacht> uit;
  std::istringstream in(gedcom_hulp::LeesBestand(fs::path(TEST_DATA_DIR) / bestand));
  std::string regel;
  while (std::getline(in, regel)) {
    if (regel.empty() || regel[0] == '#') continue;
    const size_t a = regel.find('\t'), b = regel.find('\t', a + 1);
    uit.push_back(
        {std::stoll(regel.substr(0, a)), regel.substr(a + 1, b - a - 1), regel.substr(b + 1)});
  }
  return uit;
}

// The NAME and PLAC values against lists decoded without this program:
// equal in Windows-1252, or folded with the character in the report.
TEST(GedcomFixtures, NamesAndPlacesMatchAnIndependentDecode) {
  // Group 1 is the tag, group 2 the value. A line that ends after its tag still matches, with
  // group 2 empty.
  const std::regex naam_plac(R"(^\s*\d+ (NAME|PLAC)(?: (.*))?$)");
  for (const auto& [naam, set] : kVerwachteSet) {
    if (!naam.starts_with("encoding/") && !naam.starts_with("gedcom555/")) continue;
    SCOPED_TRACE(naam);
    std::string goud_naam = naam;
    // "encoding/utf16be.ged" becomes "encoding_utf16be.ged.namen.txt".
    std::replace(goud_naam.begin(), goud_naam.end(), '/', '_');
    const std::vector<Verwacht> goud = LeesGoud(goud_naam + ".namen.txt");
    ASSERT_FALSE(goud.empty());
    const GedcomTekst t = gedcom::DecodeerGedcom(
        gedcom_hulp::LeesBestand(gedcom_hulp::FixtureMap() / naam), Tekenset::Automatisch);
    size_t gezien = 0;
    for (size_t i = 0; i < t.AantalRegels(); ++i) {
      // The match results point into this string, so it must be a named copy that outlives them.
      const std::string regel(t.Regel(i));
      std::smatch m;
      if (!std::regex_match(regel, m, naam_plac)) continue;
      // Guards the index below: a decode with more names than the list stops here, one with fewer
      // fails at the count after the loop.
      ASSERT_LT(gezien, goud.size());
      const Verwacht& v = goud[gezien++];
      // Rows are paired by order alone. Once a line number differs, all later pairs would be out
      // of step, so the test stops.
      ASSERT_EQ(v.regel, static_cast<int64_t>(i + 1));
      EXPECT_EQ(v.tag, m[1].str());
      // The expected text, character by character through iconv.
      const std::string u32 = gedcom_hulp::Iconv(v.utf8, "UTF-8", "UTF-32LE");
      std::string verwacht;
      for (size_t k = 0; k + 4 <= u32.size(); k += 4) {
        // Low byte first: 41 01 00 00 gives 0x41 | 0x01 << 8 = U+0141. The casts keep bytes from
        // 0x80 up from becoming negative.
        const char32_t c = static_cast<uint8_t>(u32[k]) | (static_cast<uint8_t>(u32[k + 1]) << 8) |
                           (static_cast<uint8_t>(u32[k + 2]) << 16) |
                           (static_cast<uint8_t>(u32[k + 3]) << 24);
        const std::string een = gedcom_hulp::Iconv(u32.substr(k, 4), "UTF-32LE", "CP1252");
        // Windows-1252 assigns no character to these five codes. Naming them keeps the result
        // independent of an iconv that lets them through; they need a report like any other
        // character outside the set.
        if (een != "<iconv-fout>" && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 &&
            c != 0x9D) {
          verwacht += een;
          continue;
        }
        // Not in Windows-1252: the report of this line names it.
        const gedcom::TekenMelding* gevonden = nullptr;
        // One report serves every occurrence of the same character on the line; of several, the
        // last counts.
        for (const gedcom::TekenMelding& r : t.tekens) {
          if (r.regel == v.regel && r.teken == c) gevonden = &r;
        }
        if (gevonden == nullptr) {
          ADD_FAILURE() << "line " << v.regel << ": U+" << std::hex << static_cast<uint32_t>(c)
                        << " not reported";
          continue;
        }
        // A combining mark was folded with its letter, which is already there.
        const bool accent = (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE20 && c <= 0xFE2F);
        // For z followed by U+0301 the z was added above; the mark must have its report but adds
        // nothing, so "z" is expected.
        if (!accent) verwacht += gevonden->vervanging;
      }
      EXPECT_EQ(m[2].str(), verwacht) << "line " << v.regel;
    }
    EXPECT_EQ(gezien, goud.size());
  }
}

}  // namespace
