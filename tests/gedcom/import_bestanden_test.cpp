// The GEDCOM files from outside imported into new trees: what each holds,
// counted by a reader of the test's own, must arrive; the malformed files as
// a golden table of messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tekst_case.h"
#include "fixtures/temp_dir.h"
#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "records/feit.h"

namespace {

namespace fs = std::filesystem;
using import_hulp::Import;

// Directory iteration gives no fixed order, so the paths are sorted to make every run walk the
// files alike. The extension is matched exactly: ".ged" and ".GED" count, ".Ged" would be passed
// over.
std::vector<fs::path> GedcomBestanden() {
  std::vector<fs::path> uit;
  for (const auto& e : fs::recursive_directory_iterator(gedcom_hulp::FixtureMap())) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".ged" || ext == ".GED")) uit.push_back(e.path());
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The file's lines as ASCII-compatible text: UTF-16 through iconv.
std::vector<std::string> Regels(const fs::path& pad) {
  // A UTF-16 file is known by its first two bytes, FF FE for little-endian and FE FF for
  // big-endian; they are cut off before conversion so that no mark ends up in the text. A UTF-8
  // mark stays on the first line, and Tel strips it there.
  std::string bytes = gedcom_hulp::LeesBestand(pad);
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
      static_cast<uint8_t>(bytes[1]) == 0xFE)
    bytes = gedcom_hulp::Iconv(bytes.substr(2), "UTF-16LE", "UTF-8");
  else if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE &&
           static_cast<uint8_t>(bytes[1]) == 0xFF)
    bytes = gedcom_hulp::Iconv(bytes.substr(2), "UTF-16BE", "UTF-8");
  std::vector<std::string> regels;
  std::string regel;
  // A line ends at CR, LF or a pair of the two in either order. Two equal characters are two line
  // ends, so "a\r\n\r\nb" gives "a", "" and "b". Keeping blank lines matters: index i must stay
  // physical line i + 1, because the golden lists refer to lines by number.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      regels.push_back(regel);
      regel.clear();
      if (i + 1 < bytes.size() && (bytes[i + 1] == '\r' || bytes[i + 1] == '\n') &&
          bytes[i + 1] != c)
        ++i;
    } else {
      regel += c;
    }
  }
  // Keeps a last line that has no line end; a file that does end in one gets no extra empty line.
  if (!regel.empty()) regels.push_back(regel);
  return regels;
}

struct Telling {
  size_t indi = 0, fam = 0;
  // Ids of NOTE records that a line inside an INDI or FAM record points to,
  // and the text of every NOTE record (CONT a new line, CONC straight on).
  std::vector<std::string> verwezen;
  // Keyed by the id in upper case with its closing "@", the same form the entries of verwezen
  // have, so that the two can be matched directly.
  std::map<std::string, std::string> notities;
};

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above ASCII may have, hence the
  // cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// GEDCOM writes an at sign in text as "@@". Each pair becomes one and a single "@" stays: "a@@b"
// gives "a@b", and "@@@" gives "@@".
std::string OntdubbelAt(const std::string& s) {
  std::string uit;
  for (size_t i = 0; i < s.size(); ++i) {
    uit += s[i];
    if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') ++i;
  }
  return uit;
}

// Walks the lines once, with soort holding the kind of the current level 0 record and notitie the
// id of the current NOTE record. Lines at deeper levels are judged by these two alone, whatever
// their own level number is.
Telling Tel(const std::vector<std::string>& regels) {
  Telling t;
  std::string soort, notitie;
  for (std::string r : regels) {
    // With the mark in front the level would not read as "0", and a record starting on that line
    // would be missed.
    if (r.rfind("\xEF\xBB\xBF", 0) == 0) r.erase(0, 3);
    const size_t b = r.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    std::istringstream in(r.substr(b));
    std::string level, woord, tag;
    in >> level >> woord;
    // A record line is either "0 HEAD" or "0 @I1@ INDI": when the second word starts with "@" it
    // is the id, and the tag is the word after it.
    if (level == "0") {
      tag = woord;
      if (!woord.empty() && woord[0] == '@') in >> tag;
      tag = Upper(tag);
      // What follows the trailer is not counted.
      if (tag == "TRLR") break;
      soort = tag;
      if (tag == "INDI") ++t.indi;
      if (tag == "FAM") ++t.fam;
      if (tag == "NOTE") {
        // An id without its closing "@" gets one, so "@N1" is filed as "@N1@". A NOTE record
        // without an id ends up under "NOTE@", which no pointer can equal, since pointers start
        // with "@".
        notitie = Upper(woord.back() == '@' ? woord : woord + "@");
        // The text on the record line itself, with the blanks before it removed: "0 @N1@ NOTE
        // Hello" gives "Hello".
        const size_t p = r.find(" NOTE");
        std::string w = p == std::string::npos ? "" : r.substr(p + 5);
        w.erase(0, w.find_first_not_of(" \t") == std::string::npos ? w.size()
                                                                   : w.find_first_not_of(" \t"));
        t.notities[notitie] = OntdubbelAt(w);
      }
      continue;
    }
    tag = Upper(woord);
    if (soort == "NOTE" && (tag == "CONT" || tag == "CONC")) {
      // Exactly one separator after the tag is dropped; further blanks belong to the text. "1 CONC
      // and" therefore adds " and", which keeps the words apart when it is glued straight on. A
      // line that stops at its tag adds an empty text, for CONT still with its line break.
      const size_t p = r.find(woord) + woord.size();
      std::string w = p < r.size() ? r.substr(p + 1) : "";
      t.notities[notitie] += (tag == "CONT" ? "\r\n" : "") + OntdubbelAt(w);
    }
    if ((soort == "INDI" || soort == "FAM") && (tag == "NOTE" || tag == "_COMM")) {
      std::string p;
      in >> p;
      // Tells a pointer from text typed in place: "@N1@" is one, "@@home" is text that opens with
      // an escaped at sign. Pointers count at any depth within the person or family.
      if (p.size() > 2 && p[0] == '@' && p[1] != '@' && p.back() == '@')
        t.verwezen.push_back(Upper(p));
    }
  }
  // Trailing blanks go only after all lines are joined; trimmed line by line, a blank before a
  // CONC would be lost and two words would run together.
  for (auto& [id, tekst] : t.notities)
    while (!tekst.empty() && (tekst.back() == ' ' || tekst.back() == '\t')) tekst.pop_back();
  return t;
}

TEST(GedcomImportBestanden, EveryFileArrivesWhole) {
  const auto bestanden = GedcomBestanden();
  // With a wrong fixture folder the loop could run zero times and the test would still pass; this
  // stops that.
  ASSERT_GT(bestanden.size(), 30u);
  for (const fs::path& pad : bestanden) {
    SCOPED_TRACE(pad.string());
    const Telling t = Tel(Regels(pad));
    Import imp;
    imp.Bestand(pad.string());
    EXPECT_EQ(imp.Boom().Personen().Aantal(), t.indi);
    EXPECT_EQ(imp.Boom().huwelijkIndex.size(), t.fam);
    imp.ControleerSamenhang();
    // Every note record something points to is among the notes, whole.
    std::vector<std::string> notities;
    TxtFile* pool = imp.Boom().Pool(PoolSlot(kPoolNotitie));
    // Ids run from 1 up to, but not including, NextId(); an id that yields no text is skipped.
    for (uint32_t id = 1; id < pool->NextId(); ++id)
      if (const auto tekst = pool->GetText(id)) notities.emplace_back(*tekst);
    for (const std::string& id : t.verwezen) {
      const auto it = t.notities.find(id);
      // A pointer to a record the file does not have, or to an empty note, leaves nothing to look
      // for.
      if (it == t.notities.end() || it->second.empty()) continue;
      // The tree holds Windows-1252: compare what that set can hold.
      std::string verwacht = it->second;
      // The path tells which character set the expected text is in: "555" or "utf" anywhere in it
      // means UTF-8, "cp437" below means CP437, and otherwise the bytes are compared as they
      // stand. The name of a new fixture therefore matters, also for UTF-16, which Regels has
      // already turned into UTF-8.
      const bool unicode = pad.string().find("555") != std::string::npos ||
                           pad.string().find("utf") != std::string::npos;
      if (unicode) verwacht = gedcom_hulp::Iconv(verwacht, "UTF-8", "CP1252");
      if (pad.string().find("cp437") != std::string::npos)
        verwacht = gedcom_hulp::Iconv(verwacht, "CP437", "CP1252");
      // "<iconv-fout>" is what the helper gives when a conversion fails. For these files only the
      // note texts go unchecked; the counts above have been compared already.
      if (verwacht == "<iconv-fout>" || pad.string().find("torture") != std::string::npos ||
          pad.string().find("ansel") != std::string::npos)
        continue;
      // A substring is enough, so the note may stand inside a longer text in the tree.
      EXPECT_TRUE(
          std::any_of(notities.begin(), notities.end(),
                      [&](const std::string& n) { return n.find(verwacht) != std::string::npos; }))
          << id << ": " << verwacht;
    }
  }
}

}  // namespace

namespace {

// A file that names no character set: valid UTF-8 with a character above
// ASCII is read as UTF-8 and the log says so; other bytes stay ANSI.
TEST(GedcomImportBestanden, AFileThatNamesNoCharacterSetIsReadByItsBytes) {
  const std::string utf8Melding =
      "Het bestand noemt geen karakterset; de tekst is geldige UTF-8 en wordt als UTF-8 gelezen";
  struct Geval {
    std::string regels;
    const char* voornaam;
    const char* achternaam;
    bool utf8;
  };
  // The same name in both encodings: é is C3 A9 in UTF-8 and E9 in Windows-1252, and the tree must
  // hold E9 in the first two cases. In the third, FC can never occur in valid UTF-8, so C3 A9 is
  // kept as two separate characters.
  const Geval gevallen[] = {
      {"1 NAME Jos\xC3\xA9 /M\xC3\xBCller/", "Jos\xE9", "M\xFCller", true},
      {"1 NAME Jos\xE9 /M\xFCller/", "Jos\xE9", "M\xFCller", false},
      // One byte that is no UTF-8 anywhere keeps the whole file ANSI.
      {"1 NAME Jos\xC3\xA9 /M\xFCller/", "Jos\xC3\xA9", "M\xFCller", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regels);
    Import imp;
    ASSERT_TRUE(imp.Tekst("0 HEAD\n1 SOUR x\n0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n"));
    EXPECT_EQ(imp.Voornaam(1), g.voornaam);
    EXPECT_EQ(imp.Achternaam(1), g.achternaam);
    // Both log lines must be there when the text was taken for UTF-8, and both absent when it was
    // not.
    EXPECT_EQ(imp.opvang.Heeft(utf8Melding), g.utf8);
    EXPECT_EQ(imp.opvang.Heeft("Karakterset: UTF-8"), g.utf8);
  }

  // Outside files without their CHAR line give the names they give with it.
  fixtures::TempDir map;
  for (const char* naam : {"utf8-nobom-lf.ged", "ansi-cp1252-ftm17.ged"}) {
    SCOPED_TRACE(naam);
    const fs::path pad = gedcom_hulp::FixtureMap() / "encoding" / naam;
    std::string bytes = gedcom_hulp::LeesBestand(pad);
    const size_t p = bytes.find("1 CHAR ");
    ASSERT_NE(p, std::string::npos);
    // Removes the line including its line feed: with p at 40 and the feed at 51, 51 + 1 - 40 = 12
    // bytes go, and the next line moves up intact.
    bytes.erase(p, bytes.find('\n', p) + 1 - p);
    const std::string zonder = map.File(naam);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the import below opens it. Binary mode keeps the bytes and line ends as they
    // were read.
    std::ofstream(zonder, std::ios::binary) << bytes;
    Import met, geen;
    ASSERT_TRUE(met.Bestand(pad.string()));
    ASSERT_TRUE(geen.Bestand(zonder));
    // Keeps the comparison from passing on two nearly empty trees.
    ASSERT_GT(met.Personen().size(), 30u);
    ASSERT_EQ(geen.Personen().size(), met.Personen().size());
    // Every text of the names, places and notes.
    const auto teksten = [](Import& imp) {
      std::vector<std::string> uit;
      for (const int pool : {kPoolVoornaam, kPoolAchternaam, kPoolPlaats, kPoolNotitie}) {
        TxtFile* t = imp.Boom().Pool(PoolSlot(pool));
        for (uint32_t id = 1; id < t->NextId(); ++id)
          if (const auto tekst = t->GetText(id)) uit.emplace_back(*tekst);
      }
      // Sorted, so that only the texts are compared and not the ids they were given.
      std::sort(uit.begin(), uit.end());
      return uit;
    };
    const std::vector<std::string> tekstenMet = teksten(met);
    EXPECT_EQ(teksten(geen), tekstenMet);
    // Without at least one character above ASCII both readings would give the same texts and the
    // comparison would prove nothing.
    EXPECT_TRUE(std::any_of(tekstenMet.begin(), tekstenMet.end(), [](const std::string& t) {
      return std::any_of(t.begin(), t.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }));
    EXPECT_EQ(geen.opvang.Heeft(utf8Melding), std::string(naam).starts_with("utf8"));
  }
}

struct Misvormd {
  const char* bestand;
  size_t personen, relaties;
  std::vector<std::string> fouten;  // "line: message", in the order given
};

// The common tail of the messages on repeated ids, put behind "line: Regel line: id ..." in the
// table.
const std::string kDubbel = " komt meer dan eens voor; verwijzingen gaan naar het eerste record";

TEST(GedcomImportBestanden, MalformedFilesGoldenTable) {
  // The whole list of messages is compared, so one too many fails as much as one missing, and {}
  // demands that none is given. Records with a repeated id still count: duplicate-xref.ged repeats
  // @I1@ twice and @F1@ once, and yields 3 persons and 2 relations. A message that belongs to no
  // line has 0 in front.
  const std::vector<Misvormd> tabel = {
      {"blank-lines.ged",
       2,
       0,
       {"15: Regel 15 is leeg", "17: Regel 17 is leeg", "20: Regel 20 is leeg"}},
      {"circular-reference.ged", 3, 3, {}},
      {"duplicate-xref.ged",
       3,
       2,
       {"8: Regel 8: id @I1@" + kDubbel, "11: Regel 11: id @I1@" + kDubbel,
        "16: Regel 16: id @F1@" + kDubbel}},
      {"invalid-level.ged",
       1,
       0,
       {"6: Regel 6: niveau 99 volgt op niveau 1",
        "6: Regel 6: GEDCOM-tag INDI::INVALID wordt niet ondersteund"}},
      {"invalid-xref.ged", 1, 0, {"6: Regel 6: FAMC verwijst naar @F999@, dat niet bestaat"}},
      {"level-jump-skip.ged", 1, 0, {"8: Regel 8: niveau 4 volgt op niveau 1"}},
      {"level-jump-subordinate.ged", 1, 0, {"10: Regel 10: niveau 3 volgt op niveau 1"}},
      {"level-over-99.ged",
       1,
       0,
       {"17: GEDCOM structuur onjuist op regel 17", "18: GEDCOM structuur onjuist op regel 18"}},
      {"missing-header.ged", 1, 0, {"0: GEDCOM bestand heeft geen HEADER record"}},
      // FAMS is passed over: the links come from the FAM records.
      {"missing-xref.ged", 1, 0, {}},
      // The record is taken over under the id with its "@" added.
      {"unterminated-xref.ged", 1, 0, {"4: Regel 4: id @I1 mist de afsluitende @"}},
  };
  // A file added to the folder without a row in the table fails here.
  size_t bestanden = 0;
  for (const auto& e : fs::directory_iterator(gedcom_hulp::FixtureMap() / "malformed")) {
    if (e.path().extension() == ".ged") ++bestanden;
  }
  EXPECT_EQ(bestanden, tabel.size()) << "a file of malformed/ is missing from the table";
  for (const Misvormd& m : tabel) {
    SCOPED_TRACE(m.bestand);
    Import imp;
    // Malformed input still has to import successfully; the faults show up as messages, not as a
    // refusal.
    EXPECT_TRUE(imp.Bestand((gedcom_hulp::FixtureMap() / "malformed" / m.bestand).string()));
    EXPECT_EQ(imp.Boom().Personen().Aantal(), m.personen);
    EXPECT_EQ(imp.Boom().huwelijkIndex.size(), m.relaties);
    EXPECT_EQ(imp.opvang.Fouten(true), m.fouten);
    imp.ControleerSamenhang();
  }
}

// Each person is the other's ancestor: the counts and numberings over the
// cycle end.
TEST(GedcomImportBestanden, ParentCycleImportsAndItsWalksEnd) {
  Import imp;
  ASSERT_TRUE(
      imp.Bestand((gedcom_hulp::FixtureMap() / "malformed" / "circular-reference.ged").string()));
  Stamboom& boom = imp.Boom();
  // Makes sure the cycle really is in the tree; without these links the walks below would end by
  // themselves.
  for (uint32_t id = 1; id <= 3; ++id) ASSERT_EQ(boom.CountOuders(id, kBiologisch), 2u) << id;
  for (uint32_t id = 1; id <= 3; ++id) {
    uint32_t voor = 0, na = 0;
    boom.CountVoorgeslacht(id, 1000, voor);
    boom.CountNageslacht(id, 1000, na);
    // The tree holds three persons, so a higher count means that somebody was counted more than
    // once.
    EXPECT_LE(voor, 3u);
    EXPECT_LE(na, 3u);
    // The text itself is not checked; the call only has to return.
    boom.GetGeneratieTekst(id, true);
  }
  boom.Personen().ClearKwartiernummersAlle();
  PERSOON_REC r;
  r.persoon = imp.Persoon(1);
  // Nothing is compared after these two numberings either: the test passes when both come back
  // from the cycle.
  boom.SetKwartierNummers(r, 1);
  boom.SetGeneratieNummers(r, 0);
}

}  // namespace

namespace {

struct Goud {
  // Counts from 1, as Plekken's index plus one.
  int64_t regel;
  std::string tag;
  std::string cp1252;  // empty when Windows-1252 cannot hold it
};

// Each line reads number, tab, tag, tab, text in UTF-8; blank lines and lines starting with "#"
// are skipped. "12\tNAME\tJan /Smit/" becomes {12, "NAME", "Jan /Smit/"}. Both tabs must be there,
// and a first field that is no number makes std::stoll throw.
std::vector<Goud> LeesGoudenLijst(const std::string& bestand) {
  std::vector<Goud> uit;
  std::istringstream in(gedcom_hulp::LeesBestand(fs::path(TEST_DATA_DIR) / bestand));
  std::string regel;
  while (std::getline(in, regel)) {
    if (regel.empty() || regel[0] == '#') continue;
    const size_t a = regel.find('\t'), b = regel.find('\t', a + 1);
    std::string tekst = gedcom_hulp::Iconv(regel.substr(b + 1), "UTF-8", "CP1252");
    // Turns the helper's failure mark into the empty text by which the test recognises a line to
    // leave out.
    if (tekst == "<iconv-fout>") tekst.clear();
    uit.push_back({std::stoll(regel.substr(0, a)), regel.substr(a + 1, b - a - 1), tekst});
  }
  return uit;
}

std::string Bijgesneden(std::string s) {
  // For a text of blanks only the search gives npos, which the minimum brings back to the length,
  // so the text becomes empty.
  s.erase(0, std::min(s.size(), s.find_first_not_of(" \t")));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Where each physical line stands: the kind and number (from 1) of its
// record, and the tags above it.
struct Plek {
  std::string record;
  size_t nummer = 0;
  // Indexed by level and ending with the line's own tag: a PLAC below the BIRT of a person has
  // {"INDI", "BIRT", "PLAC"}, and a record line has just its own tag.
  std::vector<std::string> boven;
};

// Gives one Plek per physical line, blank ones included, so that line n of a golden list is found
// at index n - 1.
std::vector<Plek> Plekken(const std::vector<std::string>& regels) {
  std::vector<Plek> uit(regels.size());
  std::map<std::string, size_t> tellers;
  Plek huidig;
  std::vector<std::string> stapel;
  for (size_t i = 0; i < regels.size(); ++i) {
    std::istringstream in(regels[i]);
    std::string level, woord;
    // A line without a level number, such as a blank one or loose text, takes the place of the
    // line before it.
    if (!(in >> level >> woord) || level.find_first_not_of("0123456789") != std::string::npos) {
      uit[i] = huidig;
      continue;
    }
    const size_t n = std::stoul(level);
    if (n == 0) {
      std::string tag = woord;
      if (woord[0] == '@') in >> tag;
      huidig.record = Upper(tag);
      // Each kind of record is counted apart, so the second INDI is number 2 however many FAM
      // records precede it. The test uses this number as the person's id in the new tree.
      huidig.nummer = ++tellers[huidig.record];
      stapel.assign(1, huidig.record);
    } else {
      // Cuts the stack back to the parents of this level and adds the tag: after {"INDI", "BIRT",
      // "DATE"}, a "2 PLAC" gives {"INDI", "BIRT", "PLAC"}. When levels are skipped the gap is
      // filled with empty tags, so that an index stays equal to its level.
      stapel.resize(std::min(stapel.size(), n));
      stapel.resize(n, "");
      stapel.push_back(Upper(woord));
    }
    huidig.boven = stapel;
    uit[i] = huidig;
  }
  return uit;
}

// The names and places of the files, read back from the tree: given names
// and surname of each person's first NAME; every place of a birth, death or
// other event in the place pool or in a note of its person or relation.
TEST(GedcomImportBestanden, NamesAndPlacesArrive) {
  // The tags directly under a record whose places are looked up; a PLAC under another tag is
  // passed over.
  const std::set<std::string> kLater = {"BAPM", "BIRT", "BURI", "CHR",  "CHRA", "CREM", "DEAT",
                                        "DIV",  "EDUC", "EMIG", "EVEN", "IMMI", "MARB", "MARL",
                                        "MARR", "NATU", "OCCU", "PROP", "RELI", "RESI", "TITL"};
  size_t namen = 0, plaatsen = 0, aliassen = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TEST_DATA_DIR))) {
    const std::string goudNaam = e.path().filename().string();
    if (!goudNaam.ends_with(".namen.txt")) continue;
    std::string rel = goudNaam.substr(0, goudNaam.size() - std::string(".namen.txt").size());
    // Only the first underscore becomes the folder separator: "map_a_b.ged.namen.txt" belongs to
    // "map/a_b.ged".
    rel[rel.find('_')] = '/';
    SCOPED_TRACE(rel);
    const fs::path pad = gedcom_hulp::FixtureMap() / rel;
    const std::vector<Plek> plekken = Plekken(Regels(pad));
    Import imp;
    imp.gedcom.optPrefixes = false;
    ASSERT_TRUE(imp.Bestand(pad.string()));
    const auto relaties = imp.Relaties();
    std::set<size_t> benoemd;
    // Persons whose names come from GIVN or SURN lines as well.
    std::set<size_t> delen;
    // Any line below a NAME puts the person in this set, whatever its tag, and the names of that
    // person are then not compared.
    for (const Plek& p : plekken)
      if (p.record == "INDI" && p.boven.size() > 2 && p.boven[1] == "NAME") delen.insert(p.nummer);
    // Persons whose first NAME gave a surname: a further NAME is an alias.
    std::set<size_t> metAchternaam;
    for (const Goud& g : LeesGoudenLijst(goudNaam)) {
      const Plek& p = plekken.at(static_cast<size_t>(g.regel - 1));
      if (g.cp1252.empty() && g.tag == "NAME") continue;
      // Must come before the block that fills metAchternaam: otherwise the first NAME would be
      // found in the set at once and be taken for an alias of itself. The alias has to be the
      // start of the note of a kFeitCategorie fact, and the log has to name its line.
      if (g.tag == "NAME" && p.record == "INDI" && p.boven.size() == 2 &&
          metAchternaam.count(p.nummer)) {
        std::vector<FEIT> feiten;
        imp.Boom().GetFeiten(static_cast<uint32_t>(p.nummer), feiten, -1, false);
        const std::string naam = Bijgesneden(g.cp1252);
        EXPECT_TRUE(std::any_of(feiten.begin(), feiten.end(),
                                [&](const FEIT& f) {
                                  return f.type == kFeitCategorie &&
                                         imp.PoolTekst(kPoolNotitie, f.note).rfind(naam, 0) == 0;
                                }))
            << "line " << g.regel << ": " << g.cp1252;
        EXPECT_TRUE(imp.opvang.Heeft("Regel " + std::to_string(g.regel) + ": nog een naam"))
            << "line " << g.regel;
        ++aliassen;
        continue;
      }
      if (g.tag == "NAME" && p.record == "INDI" && p.boven.size() == 2) {
        // In "Jan /Smit/" the slashes are at 4 and 9, so the surname is the 4 characters from 5.
        // Without any slash the whole name counts as surname, and without a second one it runs to
        // the end. "Jan //" gives none, so a next NAME of that person is not yet an alias.
        const size_t s1 = g.cp1252.find('/'), s2 = g.cp1252.find('/', s1 + 1);
        if (s1 == std::string::npos ||
            !Bijgesneden(g.cp1252.substr(s1 + 1, s2 == std::string::npos ? s2 : s2 - s1 - 1))
                 .empty())
          metAchternaam.insert(p.nummer);
      }
      if (g.tag == "NAME" && p.record == "INDI" && p.boven.size() == 2 &&
          !benoemd.count(p.nummer) && !delen.count(p.nummer)) {
        benoemd.insert(p.nummer);
        std::string w = g.cp1252;
        // The tree is expected to hold "~" and "_" in names as spaces.
        std::replace(w.begin(), w.end(), '~', ' ');
        std::replace(w.begin(), w.end(), '_', ' ');
        const size_t s1 = w.find('/');
        std::string voornaam, achternaam = w;
        if (s1 != std::string::npos) {
          voornaam = w.substr(0, s1);
          const size_t s2 = w.find('/', s1 + 1);
          achternaam = w.substr(s1 + 1, s2 == std::string::npos ? s2 : s2 - s1 - 1);
        }
        const uint32_t id = static_cast<uint32_t>(p.nummer);
        // The name pools ignore letter case: "Nixon" finds "NIXON" stored before.
        EXPECT_EQ(LowerCaseTekst(imp.Voornaam(id)), LowerCaseTekst(Bijgesneden(voornaam)))
            << "line " << g.regel;
        EXPECT_EQ(LowerCaseTekst(imp.Achternaam(id)), LowerCaseTekst(Bijgesneden(achternaam)))
            << "line " << g.regel;
        ++namen;
      }
      // Needing three tags also keeps the range valid: it covers what stands between the event and
      // the PLAC, and is empty for a PLAC directly under its event. A place inside a source, note
      // or media object is not the event's own.
      if (g.tag == "PLAC" && !g.cp1252.empty() && p.boven.size() >= 3 && kLater.count(p.boven[1]) &&
          std::none_of(p.boven.begin() + 2, p.boven.end() - 1, [](const std::string& t) {
            return t == "SOUR" || t == "NOTE" || t == "OBJE";
          })) {
        if (p.record != "INDI" && p.record != "FAM") continue;
        // The place of an event is in the place pool, or in a note when the
        // event had one already or stood where it has no field.
        const std::string plaats(Bijgesneden(g.cp1252));
        TxtFile* pool = imp.Boom().Pool(PoolSlot(kPoolPlaats));
        const uint32_t id = pool->FindId(plaats);
        // Id 0 means the pool does not know the place. A hit is still compared by text, ignoring
        // letter case as the pool does.
        const auto t = id ? pool->GetText(id) : std::nullopt;
        bool gevonden = t && LowerCaseTekst(*t) == LowerCaseTekst(plaats);
        // Joins the notes that may have taken the place in: for a person the general, birth and
        // death notes and those of the facts, for a family the note of its relation. The search in
        // them does respect letter case.
        std::string notitie;
        if (p.record == "INDI") {
          const PERSOON q = imp.Persoon(static_cast<uint32_t>(p.nummer));
          for (uint32_t n : {q.note, q.birthNote, q.deathNote})
            notitie += imp.PoolTekst(kPoolNotitie, n);
        } else {
          notitie = imp.PoolTekst(kPoolNotitie, relaties.at(p.nummer - 1).note);
        }
        std::vector<FEIT> feiten;
        if (p.record == "INDI")
          imp.Boom().GetFeiten(static_cast<uint32_t>(p.nummer), feiten, -1, false);
        for (const FEIT& f : feiten) notitie += imp.PoolTekst(kPoolNotitie, f.note);
        if (notitie.find(plaats) != std::string::npos) gevonden = true;
        EXPECT_TRUE(gevonden) << "line " << g.regel << ": " << g.cp1252;
        ++plaatsen;
      }
    }
  }
  // Each check above sits behind conditions that can skip it; these totals show that enough names,
  // places and aliases were really compared.
  EXPECT_GT(namen, 100u);
  EXPECT_GT(plaatsen, 100u);
  EXPECT_GT(aliassen, 0u);
}

}  // namespace
