// Persons, families, names, parentage, witnesses, material and notes of the
// GEDCOM import, on small texts.
#include <gtest/gtest.h>

#include <string>

#include "import_hulp.h"
#include "model/materiaal_pad.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/feit.h"

namespace {

using import_hulp::Import;

const std::string kKop = "0 HEAD\n1 SOUR test\n1 CHAR ANSI\n";

// Persons I1, I2, I3 (ids 1, 2, 3) and the given record lines.
std::string Drie(const std::string& meer) {
  // The person I3 is still open where meer is put in, so leading level 1 lines in meer belong to
  // I3, and a line with level 0 starts a new record. The text of meer has to end in a newline, or
  // TRLR would be glued to its last line.
  return kKop + "0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n" + meer + "0 TRLR\n";
}

// Rows with a line given twice show how repeats are settled: the last REFN replaces the one
// before, while NOTE and SOUR texts are joined with "\r\n". SEX is compared with case, so "m"
// stays unknown. A FAMS line leaves nothing in the note, nor does the line below it.
TEST(GedcomImportIndi, FieldsOfTheRecord) {
  struct Geval {
    const char* regels;
    uint8_t geslacht;
    const char* code;
    const char* notitie;
  } gevallen[] = {
      {"1 SEX M", kMan, "", ""},
      {"1 SEX MALE", kMan, "", ""},
      {"1 SEX m", kGeslachtOnbekend, "", ""},
      {"1 SEX U", kGeslachtOnbekend, "", ""},
      {"1 SEX", kGeslachtOnbekend, "", ""},
      {"1 REFN A1\n1 REFN B2", kGeslachtOnbekend, "B2", ""},
      {"1 NOTE first\n1 SOUR second", kGeslachtOnbekend, "", "first\r\nsecond"},
      // A number that is no number is reported, kept in the note, and the
      // import goes on.
      {"1 _COLOR red\n1 SEX F", kVrouw, "", "_COLOR red"},
      // A relation event in a person keeps its text in the person's note.
      {"1 MARR\n2 DATE 1 JAN 1900\n2 PLAC Delft", kGeslachtOnbekend, "",
       "MARR\r\nDATE 1 JAN 1900\r\nPLAC Delft"},
      {"1 FAMS @F9@\n2 _X y", kGeslachtOnbekend, "", ""},
  };
  // A fresh Import for each row restarts the numbering, so the one person in the text has id 1.
  for (const Geval& g : gevallen) {
    Import imp;
    // A failed ASSERT ends the whole test and not just this row, so later rows are then not tried;
    // the row's text is printed to tell which one it was.
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    const PERSOON p = imp.Persoon(1);
    EXPECT_EQ(p.sex, g.geslacht) << g.regels;
    EXPECT_EQ(p.origin, kHerkomstGedcom) << g.regels;
    EXPECT_EQ(imp.PoolTekst(kPoolCode, p.code), g.code) << g.regels;
    EXPECT_EQ(imp.Notitie(1), g.notitie) << g.regels;
  }
}

// The flags are compared as whole bytes, so a line that sets one bit too many fails here just as a
// line that sets none.
TEST(GedcomImportIndi, FlagsColourAndReference) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop +
                        "0 @I1@ INDI\n1 _BOLD\n1 _INQUVAR2\n1 _NOCHECK\n1 _PUBLISH\n1 _COLOR 255\n"
                        "1 _REFERENCE\n1 _INQUVAR1CAT archief\n"
                        "0 @I2@ INDI\n1 _REFERENCE\n1 _COLOR\n0 TRLR\n"));
  const PERSOON p = imp.Persoon(1);
  EXPECT_EQ(p.flagsA, persoon_vlag::kAVet);
  // Only the bit of _INQUVAR2 is set: the _INQUVAR1CAT line stores its text in research1 without
  // switching on a flag.
  EXPECT_EQ(p.flagsB, persoon_vlag::kBUitzoeken2);
  EXPECT_EQ(p.flagsC, persoon_vlag::kCGeenControle | persoon_vlag::kCToestemmingPubliceren);
  // _COLOR with a number does two things: it stores the colour and sets the flag that says the
  // person has one of its own.
  EXPECT_EQ(p.flagsD, persoon_vlag::kDEigenKleur);
  EXPECT_EQ(p.colour, 255u);
  EXPECT_EQ(imp.PoolTekst(kPoolUitzoeken, p.research1), "archief");
  // Both persons carry _REFERENCE but the header holds one id; the first person keeps it.
  EXPECT_EQ(imp.Boom().Header().referencePersonId, 1u);
  // A _COLOR line without a value must not set the own colour flag.
  EXPECT_EQ(imp.Persoon(2).flagsD, 0);
}

// The text between the slashes is the surname and what stands before them the given names; "Jr."
// after the second slash reaches none of the four fields. Without slashes the whole line is the
// surname. A _PATR value is added behind the given names, so "Jan" and "Pietersz" become "Jan
// Pietersz".
TEST(GedcomImportNamen, NameLines) {
  struct Geval {
    const char* regels;
    // With this on, a known prefix is split off the surname: "de Vries" gives "de" and "Vries".
    // With it off the surname stays whole, unless an SPFX line names the prefix.
    bool voorvoegsels;
    // With this on, names in capitals are rewritten: "VRIES" becomes "Vries". IJ at the start
    // keeps both capitals, and the letter before an apostrophe goes to lower case, so "L'ABC"
    // becomes "l'Abc".
    bool hoofdletters;
    const char* voornaam;
    const char* tussenvoegsel;
    const char* achternaam;
    // Filled by NICK below the first NAME only; the row with Piet Bos shows that "Pietje", below a
    // second NAME, does not become the call name of Jan.
    const char* roepnaam;
  } gevallen[] = {
      {"1 NAME Jan /de Vries/", true, false, "Jan", "de", "Vries", ""},
      {"1 NAME Jan /de Vries/", false, false, "Jan", "", "de Vries", ""},
      {"1 NAME JAN /VRIES/", true, true, "Jan", "", "Vries", ""},
      {"1 NAME IJSBRAND /L'ABC/", false, true, "IJsbrand", "", "l'Abc", ""},
      {"1 NAME Jan Pietersz /Smit/ Jr.", true, false, "Jan Pietersz", "", "Smit", ""},
      {"1 NAME Smit", true, false, "", "", "Smit", ""},
      {"1 NAME Jan~Willem /Smit/", true, false, "Jan Willem", "", "Smit", ""},
      // Blanks inside the slashes do not hide the prefix.
      {"1 NAME Jan / van Dijk/", true, false, "Jan", "van", "Dijk", ""},
      {"1 NAME Jan /  van der Berg  /", true, false, "Jan", "van der", "Berg", ""},
      {"1 NAME Jan /Smit/\n1 NAME Piet /Bos/\n2 NICK Pietje", true, false, "Jan", "", "Smit", ""},
      {"1 NAME /Smit/\n2 GIVN Jan\n2 NICK Jantje", true, false, "Jan", "", "Smit", "Jantje"},
      {"1 NAME Jan /Jansen/\n1 _PATR Pietersz", true, false, "Jan Pietersz", "", "Jansen", ""},
      {"1 NAME Jan /Jansen/\n1 _PATR JANSZ", true, true, "Jan Jansz", "", "Jansen", ""},
      // An SPFX line takes its prefix off the surname, also one that ends in
      // an apostrophe and so stands against it.
      {"1 NAME Piet /van Dam/\n2 SPFX van", false, false, "Piet", "van", "Dam", ""},
      {"1 NAME Piet /d'Ancona/\n2 SPFX d'", false, false, "Piet", "d'", "Ancona", ""},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    // The options are read during the import, so they have to be set before Tekst is called.
    imp.gedcom.optPrefixes = g.voorvoegsels;
    imp.gedcom.optNameCase = g.hoofdletters;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    const PERSOON p = imp.Persoon(1);
    EXPECT_EQ(imp.PoolTekst(kPoolVoornaam, p.givenNames), g.voornaam) << g.regels;
    EXPECT_EQ(imp.PoolTekst(kPoolVoorvoegsel, p.prefix), g.tussenvoegsel) << g.regels;
    EXPECT_EQ(imp.PoolTekst(kPoolAchternaam, p.surname), g.achternaam) << g.regels;
    // Call names share the pool of the given names, hence kPoolVoornaam once more.
    EXPECT_EQ(imp.PoolTekst(kPoolVoornaam, p.callName), g.roepnaam) << g.regels;
  }
}

TEST(GedcomImportNamen, AliasPredicateAndUnsupportedPart) {
  Import imp;
  imp.gedcom.optUnsupportedToNote = true;
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 NAME /Smit/\n2 ALIA Smith\n2 NPFX jhr.\n2 _FOO x\n"
                               "0 TRLR\n"));
  std::vector<FEIT> feiten;
  imp.Boom().GetFeiten(1, feiten, -1, false);
  ASSERT_EQ(feiten.size(), 2u);
  // The checks below go by position, so the facts are put in order of type first. This counts on
  // kFeitCategorie being lower than kFeitPredikaat.
  std::sort(feiten.begin(), feiten.end(),
            [](const FEIT& a, const FEIT& b) { return a.type < b.type; });
  EXPECT_EQ(feiten[0].type, kFeitCategorie);
  EXPECT_EQ(imp.PoolTekst(kPoolCategorie, feiten[0].value), "Alias");
  EXPECT_EQ(imp.PoolTekst(kPoolNotitie, feiten[0].note), "Smith");
  EXPECT_EQ(feiten[1].type, kFeitPredikaat);
  EXPECT_EQ(imp.PoolTekst(kPoolPredikaat, feiten[1].value), "jhr.");
  // The line _FOO stands below NAME, yet the path in the message leaves the level between empty:
  // "INDI::_FOO".
  EXPECT_TRUE(imp.opvang.Heeft("INDI::_FOO wordt niet ondersteund"));
  // With optUnsupportedToNote on, the unknown line is reported and also kept in the person's note,
  // as tag and value without the level.
  EXPECT_EQ(imp.Notitie(1), "_FOO x");
}

// The tree holds one name per person: a further NAME, with what stands
// below it, becomes an alias fact and is reported with its line.
TEST(GedcomImportNamen, AFurtherNameIsKeptAsAnAliasAndReported) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 NAME Jan /Smit/\n1 SEX M\n1 NAME Johannes /Smid/\n"
                               "2 TYPE aka\n2 NICK Hannes\n1 NAME\n0 TRLR\n"));
  EXPECT_EQ(imp.Voornaam(1), "Jan");
  EXPECT_EQ(imp.Achternaam(1), "Smit");
  // NICK Hannes belongs to the second name, so it goes into the alias note and leaves the call
  // name empty.
  EXPECT_EQ(imp.PoolTekst(kPoolVoornaam, imp.Persoon(1).callName), "");
  std::vector<FEIT> feiten;
  imp.Boom().GetFeiten(1, feiten, -1, false);
  // The third NAME line has no value and nothing below it, and makes no fact; only Johannes does.
  ASSERT_EQ(feiten.size(), 1u);
  EXPECT_EQ(feiten[0].type, kFeitCategorie);
  EXPECT_EQ(imp.PoolTekst(kPoolCategorie, feiten[0].value), "Alias");
  // The value of the NAME line comes first, then each line below it as tag and value, joined with
  // "\r\n".
  EXPECT_EQ(imp.PoolTekst(kPoolNotitie, feiten[0].note),
            "Johannes /Smid/\r\nTYPE aka\r\nNICK Hannes");
  // Nothing is lost: told, not an error.
  EXPECT_TRUE(imp.opvang.Fouten().empty());
  EXPECT_TRUE(
      std::any_of(imp.opvang.berichten.begin(), imp.opvang.berichten.end(), [](const auto& b) {
        return !b.fout && b.regel == 7 &&
               b.tekst == "Regel 7: nog een naam, als alias bewaard: Johannes /Smid/";
      }));
}

// Links of a family, read back by binary search in the sorted list.
Koppeling Zoek(const std::vector<Koppeling>& lijst, uint32_t a, uint32_t b, int16_t soort) {
  // ZoekKoppeling puts the position of the pair in i. It searches by the two persons and knows
  // nothing of the kind.
  int i = 0;
  // A default Koppeling stands for "not found", so callers look at kind before they use the other
  // fields.
  if (!ZoekKoppeling(lijst, a, b, i)) return Koppeling();
  // One pair of persons can have several links of different kinds, which lie next to each other in
  // the sorted list. The loop walks that run from i until the pair changes.
  for (; i < static_cast<int>(lijst.size()) && lijst[i].personA == a && lijst[i].personB == b; ++i)
    if (lijst[i].kind == soort) return lijst[i];
  return Koppeling();
}

// HUSB goes to partner1 and WIFE to partner2, in whatever order they come. A second line of the
// same tag takes the free place: two HUSB lines give 1, 2 and two WIFE lines give 2, 1.
TEST(GedcomImportGezin, PartnersChildrenAndQualities) {
  struct Geval {
    const char* regels;
    // An id of 0 means that the place is empty.
    uint32_t partner1, partner2;
    // Taken from _QUAY below WIFE; the same line below HUSB leaves it at 0. The value -1 means
    // that no partner link may exist.
    int32_t partnerKwaliteit;
    // One _QUAY below CHIL carries both qualities: 36 comes out as 1 for the father and 2 for the
    // mother. _QUAYHUSB sets the father's alone and leaves the mother's at 0.
    int32_t vaderKwaliteit, moederKwaliteit;  // -1: no such link
  } gevallen[] = {
      {"1 HUSB @I1@\n1 WIFE @I2@\n2 _QUAY 3", 1, 2, 3, -1, -1},
      {"1 HUSB @I1@\n2 _QUAY 3\n1 WIFE @I2@", 1, 2, 0, -1, -1},
      {"1 WIFE @I2@\n1 HUSB @I1@", 1, 2, 0, -1, -1},
      {"1 HUSB @I1@\n1 HUSB @I2@", 1, 2, 0, -1, -1},
      {"1 WIFE @I1@\n1 WIFE @I2@", 2, 1, 0, -1, -1},
      {"1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _QUAY 36", 1, 2, 0, 1, 2},
      {"1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n2 _QUAYHUSB 2", 1, 2, 0, 2, 0},
      {"1 WIFE @I2@\n1 CHIL @I3@", 0, 2, -1, -1, 0},
      {"1 HUSB @I1@", 1, 0, -1, -1, -1},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(Drie(std::string("0 @F1@ FAM\n") + g.regels + "\n"))) << g.regels;
    imp.ControleerSamenhang();
    const auto relaties = imp.Relaties();
    ASSERT_EQ(relaties.size(), 1u) << g.regels;
    EXPECT_EQ(relaties[0].partner1, g.partner1) << g.regels;
    EXPECT_EQ(relaties[0].partner2, g.partner2) << g.regels;
    const uint32_t R = relaties[0].relationId;
    const auto lijst = imp.Koppelingen();
    // A partner link is stored with partner2 as person A and partner1 as person B, so for I1 and
    // I2 the pair to look for is (2, 1). With one partner the pair holds a 0 and nothing is found.
    const Koppeling p = Zoek(lijst, g.partner2, g.partner1, kPartner);
    EXPECT_EQ(p.kind == kPartner ? p.quality : -1, g.partnerKwaliteit) << g.regels;
    // Without a link this compares R with itself and passes; the line above has then already
    // settled whether a link was expected.
    EXPECT_EQ(p.kind == kPartner ? p.relationId : R, R);
    // Drie makes I1 the father, I2 the mother and I3 the child. A link of kind kKind has the
    // parent as person A and the child as person B.
    const Koppeling v = Zoek(lijst, 1, 3, kKind);
    EXPECT_EQ(v.kind == kKind ? v.quality : -1, g.vaderKwaliteit) << g.regels;
    const Koppeling m = Zoek(lijst, 2, 3, kKind);
    EXPECT_EQ(m.kind == kKind ? m.quality : -1, g.moederKwaliteit) << g.regels;
    EXPECT_EQ(m.kind == kKind ? m.relationId : R, R);
  }
}

TEST(GedcomImportGezin, NotesWitnessesAndMissingPartners) {
  struct Geval {
    const char* regels;
    const char* notitie;
    // Whether the import reports that the family lacks partners.
    bool gemeld;
  } gevallen[] = {
      {"1 HUSB @I1@\n1 WIFE @I2@\n1 WITN Jan", "Getuige: Jan", false},
      {"1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE a\n1 WITN b", "a\r\nGetuige: b", false},
      // Fewer than two partners: the note is kept all the same; one partner
      // is ordinary, none is reported.
      {"1 HUSB @I1@\n1 NOTE tekst", "tekst", false},
      {"1 NOTE alleen\n1 BIRT\n2 PLAC Delft", "alleen\r\nBIRT\r\nPLAC Delft", true},
      {"1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL", "", false},
      // Qualities that are no numbers: reported, kept, and the import goes on.
      {"1 HUSB @I1@\n2 _QUAY x\n1 WIFE @I2@\n1 CHIL @I3@\n2 _QUAYWIFE y", "_QUAY x\r\n_QUAYWIFE y",
       false},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(Drie(std::string("0 @F1@ FAM\n") + g.regels + "\n"))) << g.regels;
    const auto relaties = imp.Relaties();
    // A family record makes a relation even when it names no partner, otherwise its note would
    // have no place to go.
    ASSERT_EQ(relaties.size(), 1u);
    EXPECT_EQ(imp.PoolTekst(kPoolNotitie, relaties[0].note), g.notitie) << g.regels;
    EXPECT_EQ(imp.opvang.Heeft("heeft geen twee partners"), g.gemeld) << g.regels;
    imp.ControleerSamenhang();
  }
}

// Pointers to nothing or to a record of another kind are reported and make
// no link; nothing names person 0.
TEST(GedcomImportGezin, PointersToNothing) {
  Import imp;
  ASSERT_TRUE(
      imp.Tekst(Drie("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I9@\n1 CHIL @I8@\n1 CHIL @N1@\n1 CHIL @I3@\n"
                     "0 @N1@ NOTE een notitie\n0 @S1@ SOUR bron\n"
                     "0 @I4@ INDI\n1 NOTE @I1@\n1 NOTE @X@\n1 FAMC @F7@\n1 NOTE @S1@\n")));
  imp.ControleerSamenhang();
  const auto fouten = imp.opvang.Fouten();
  for (const char* deel :
       {"WIFE verwijst naar @I9@, dat niet bestaat", "CHIL verwijst naar @I8@, dat niet bestaat",
        "CHIL verwijst naar @N1@, een record van een andere soort",
        "NOTE verwijst naar @I1@, een record van een andere soort",
        "NOTE verwijst naar @X@, dat niet bestaat", "FAMC verwijst naar @F7@, dat niet bestaat"}) {
    EXPECT_TRUE(imp.opvang.Heeft(deel)) << deel;
  }
  for (const Koppeling& k : imp.Koppelingen()) {
    EXPECT_NE(k.personA, 0u);
    EXPECT_NE(k.personB, 0u);
  }
  // Only the one partner: I3 has a parent link to I1 alone.
  EXPECT_EQ(imp.Boom().GetVader(3), 1u);
  // NOTE may point to a SOUR record as well, and takes its text; the pointers to I1 and X add
  // nothing to the note.
  EXPECT_EQ(imp.Notitie(4), "bron");
}

// Later records with an id already used become persons and relations of
// their own; pointers go to the first.
TEST(GedcomImportGezin, DuplicateIds) {
  // Persons are numbered in file order, so the second @I1@ gets id 2 and @I2@ gets id 3.
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop +
                        "0 @I1@ INDI\n1 NAME Een /A/\n0 @I1@ INDI\n1 NAME Twee /B/\n"
                        "0 @I2@ INDI\n1 NAME Drie /C/\n"
                        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 @F1@ FAM\n1 CHIL @I2@\n0 TRLR\n"));
  EXPECT_EQ(imp.Boom().Personen().Aantal(), 3u);
  EXPECT_EQ(imp.Relaties().size(), 2u);
  EXPECT_EQ(imp.Achternaam(1), "A");
  EXPECT_EQ(imp.Achternaam(2), "B");
  EXPECT_EQ(imp.Achternaam(3), "C");
  EXPECT_TRUE(imp.opvang.Heeft("Regel 6: id @I1@ komt meer dan eens voor"));
  EXPECT_TRUE(imp.opvang.Heeft("Regel 13: id @F1@ komt meer dan eens voor"));
  const auto lijst = imp.Koppelingen();
  // The family's HUSB @I1@ means person 1 and not its namesake 2, and @I2@ is person 3, so the
  // partner link is the pair (3, 1).
  EXPECT_EQ(Zoek(lijst, 3, 1, kPartner).kind, kPartner);
  imp.ControleerSamenhang();
}

// New relation ids lie above every relation id the tree already uses.
TEST(GedcomImportGezin, RelationIdsAboveTheTree) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(Drie("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n")));
  const uint32_t eerste = imp.Relaties()[0].relationId;
  // ImportBytes is called directly to add a second text to the tree that is already filled. Its
  // @I1@, @I2@ and @F1@ are new records and do not match those of the first text.
  ASSERT_TRUE(imp.gedcom.ImportBytes(
      &imp.Boom(), &imp.opvang,
      kKop + "0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n"));
  const auto relaties = imp.Relaties();
  ASSERT_EQ(relaties.size(), 2u);
  // The order of the relations is not relied on: the larger of the two ids must be above the old
  // one, and the next check makes sure that they differ.
  EXPECT_GT(std::max(relaties[0].relationId, relaties[1].relationId), eerste);
  EXPECT_NE(relaties[0].relationId, relaties[1].relationId);
  // Three persons from the first text and two from the second.
  EXPECT_EQ(imp.Boom().Personen().Aantal(), 5u);
  imp.ControleerSamenhang();
}

// The PEDI words are matched without regard to case, in Dutch and in English.
TEST(GedcomImportOuders, PediSetsTheParentKindInPlace) {
  struct Geval {
    const char* pedi;
    int32_t soort;
  } gevallen[] = {{"adopted", kAdoptie},
                  {"Pleeg", kPleeg},
                  {"STEPH", kStief},
                  {"wettig", kWettig},
                  {"birth", kBiologisch}};
  for (const Geval& g : gevallen) {
    Import imp;
    // FAMC stands in the record of I3, ahead of the family it points to, so the parent kind has to
    // survive until the family's links are made.
    ASSERT_TRUE(imp.Tekst(Drie(std::string("1 FAMC @F1@\n2 PEDI ") + g.pedi +
                               "\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n")));
    imp.ControleerSamenhang();
    const uint32_t R = imp.Relaties()[0].relationId;
    const auto lijst = imp.Koppelingen();
    // A parent and child are linked twice, once from each side. Both links, for both parents, must
    // carry the same kind, or the tree would answer differently depending on where one starts.
    for (uint32_t ouder : {1u, 2u}) {
      const Koppeling k = Zoek(lijst, 3, ouder, kOuder);
      EXPECT_EQ(k.subKind, g.soort) << g.pedi;
      // The child stays in its family.
      EXPECT_EQ(k.relationId, R) << g.pedi;
      EXPECT_EQ(Zoek(lijst, ouder, 3, kKind).subKind, g.soort) << g.pedi;
    }
  }
}

// The ASSO lines stand in the record of I3, who is the witness. A link is made only when TYPE is
// given, agrees with the record pointed to, and suits RELA: "civil" needs a family, "baptize" a
// person.
TEST(GedcomImportGetuigen, AssoMakesWitnessLinks) {
  struct Geval {
    const char* regels;
    // For a family this is its first partner, so @F1@ gives person 1.
    uint32_t getuigde;  // person A; 0: no link
    int16_t soort;
    // Tells apart events that share a kind: baptize is a birth witness with 1, burial a death
    // witness with 1.
    int32_t sub;
    int32_t kwaliteit;
    // Whether the link carries the id of the relation; a link to a person has 0 there.
    bool relatie;
  } gevallen[] = {
      {"1 ASSO @I1@\n2 TYPE INDI\n2 RELA baptize\n2 _QUAY 3", 1, kGetuigeGeboorte, 1, 3, false},
      {"1 ASSO @F1@\n2 TYPE FAM\n2 RELA Civil", 1, kGetuigeHuwelijk, 0, 0, true},
      {"1 ASSO @F1@\n2 TYPE fam\n2 RELA registered", 1, kGetuigeRegistratie, 0, 0, true},
      {"1 ASSO @I1@\n2 RELA baptize", 0, 0, 0, 0, false},
      {"1 ASSO @I1@\n2 TYPE FAM\n2 RELA civil", 0, 0, 0, 0, false},
      {"1 ASSO @I1@\n2 TYPE INDI\n2 RELA civil", 0, 0, 0, 0, false},
      {"1 ASSO @I9@\n2 TYPE INDI\n2 RELA burial", 0, 0, 0, 0, false},
      {"1 ASSO @I1@\n2 TYPE INDI\n2 RELA burial\n2 _QUAY x", 1, kGetuigeOverlijden, 1, 0, false},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(Drie(std::string(g.regels) + "\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n")))
        << g.regels;
    imp.ControleerSamenhang();
    const auto lijst = imp.Koppelingen();
    int aantal = 0;
    // The family also makes a partner link, so only witness kinds are counted. The range test
    // needs those kinds to lie side by side, from kGetuigeHuwelijk to kGetuigeBegrafenis.
    for (const Koppeling& k : lijst)
      if (k.kind >= kGetuigeHuwelijk && k.kind <= kGetuigeBegrafenis) ++aantal;
    EXPECT_EQ(aantal, g.getuigde ? 1 : 0) << g.regels;
    if (!g.getuigde) continue;
    const Koppeling k = Zoek(lijst, g.getuigde, 3, g.soort);
    EXPECT_EQ(k.kind, g.soort) << g.regels;
    EXPECT_EQ(k.subKind, g.sub) << g.regels;
    EXPECT_EQ(k.quality, g.kwaliteit) << g.regels;
    EXPECT_EQ(k.relationId, g.relatie ? imp.Relaties()[0].relationId : 0u) << g.regels;
  }
}

// The order of TITL and NOTE matters: a NOTE is added behind the title, giving "t\r\nn", but a
// TITL that comes later replaces the note, giving "t".
TEST(GedcomImportMateriaal, ObjeLines) {
  struct Geval {
    const char* regels;
    const char* pad;
    const char* beschrijving;
    // Chosen by FORM without regard to case: jpg and png are photos and wav is sound, while mp3
    // and an absent FORM both give 4.
    int32_t soort;
    bool publiek;
  } gevallen[] = {
      {"1 OBJE\n2 FORM JPG\n2 FILE c:\\foto.jpg\n2 TITL Portret", "c:\\foto.jpg", "Portret", kFoto,
       true},
      {"1 OBJE\n2 FORM mp3", "", "", 4, true},
      {"1 OBJE\n2 FORM wav", "", "", kGeluid, true},
      {"1 OBJE\n2 TITL t\n2 NOTE n", "", "t\r\nn", 4, true},
      {"1 OBJE\n2 NOTE n\n2 TITL t", "", "t", 4, true},
      {"1 OBJE\n2 _PRIVATE", "", "", 4, false},
      {"1 OBJE @M1@\n0 @M1@ OBJE\n1 FILE m.png\n1 FORM png", "m.png", "", kFoto, true},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    std::vector<ARCHIVE> materiaal;
    imp.Boom().GetMateriaal(1, materiaal);
    ASSERT_EQ(materiaal.size(), 1u) << g.regels;
    EXPECT_EQ(imp.PoolTekst(kPoolMateriaal, materiaal[0].path), g.pad) << g.regels;
    EXPECT_EQ(imp.PoolTekst(kPoolMateriaal, materiaal[0].description), g.beschrijving) << g.regels;
    EXPECT_EQ(materiaal[0].kind, g.soort) << g.regels;
    EXPECT_EQ(materiaal[0].Publiek(), g.publiek) << g.regels;
  }
}

// Names that leave the material folder are stored as given; the material
// folder rule never finds them: outside the folder, or not there.
TEST(GedcomImportMateriaal, NamesOutsideTheFolderAreMissing) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop +
                        "0 @I1@ INDI\n1 OBJE\n2 FILE ..\\..\\x.jpg\n1 OBJE\n2 FILE /etc/passwd\n"
                        "0 TRLR\n"));
  std::vector<ARCHIVE> materiaal;
  imp.Boom().GetMateriaal(1, materiaal);
  ASSERT_EQ(materiaal.size(), 2u);
  fixtures::TempDir map;
  std::vector<std::string> teksten;
  for (const ARCHIVE& a : materiaal) {
    const std::string tekst = imp.PoolTekst(kPoolMateriaal, a.path);
    teksten.push_back(tekst);
    const MateriaalBestand b = MateriaalPad(map.Path().string(), tekst);
    // Either outcome will do: the name is judged to lie outside the folder, or it is placed inside
    // the new, empty folder, where no such file exists.
    EXPECT_TRUE(!b.binnenMap || !std::filesystem::exists(b.pad)) << tekst << " -> " << b.pad;
    EXPECT_NE(b.pad, "/etc/passwd");
  }
  std::sort(teksten.begin(), teksten.end());
  EXPECT_EQ(teksten, (std::vector<std::string>{"..\\..\\x.jpg", "/etc/passwd"}));
}

// A NOTE record is gathered once, whatever points to it, with its
// continuations and NOTE sub-lines.
TEST(GedcomImportTeksten, NoteRecordsAndUnsupportedOnce) {
  Import imp;
  imp.gedcom.optUnsupportedToNote = true;
  ASSERT_TRUE(imp.Tekst(kKop +
                        "0 @I1@ INDI\n1 NOTE @N1@\n1 _X a\n0 @I2@ INDI\n1 NOTE @N1@\n1 _X b\n"
                        "2 _X c\n0 @N1@ NOTE begin\n1 CONC  van\n1 CONT tekst\n0 TRLR\n"));
  // The value of CONC is " van": the first blank ends the tag and the second belongs to the text,
  // so it joins to "begin van". CONT starts a new line. The record comes after both persons, so
  // its text is filled in for a pointer that runs ahead.
  EXPECT_EQ(imp.Notitie(1), "begin van\r\ntekst\r\n_X a");
  EXPECT_EQ(imp.Notitie(2), "begin van\r\ntekst\r\n_X b\r\n_X c");
  int meldingen = 0;
  for (const auto& b : imp.opvang.berichten)
    if (b.tekst.find("_X wordt niet ondersteund") != std::string::npos) ++meldingen;
  // The level 1 _X stands in both persons but is reported once, although both notes keep their own
  // copy of the line.
  EXPECT_EQ(meldingen, 2);  // level 1 once, level 2 once
}

// k note lines in one record are stored once, not as k growing texts.
TEST(GedcomImportTeksten, ManyNoteLinesStoreOneText) {
  std::string tekst = kKop + "0 @I1@ INDI\n";
  for (int i = 0; i < 2000; ++i) tekst += "1 NOTE regel " + std::to_string(i) + "\n";
  Import imp;
  // The next free id is taken before the import, so the difference afterwards is the number of
  // texts added to the note pool.
  const uint32_t voor = imp.Boom().Pool(PoolSlot(kPoolNotitie))->NextId();
  ASSERT_TRUE(imp.Tekst(tekst + "0 TRLR\n"));
  EXPECT_EQ(imp.Boom().Pool(PoolSlot(kPoolNotitie))->NextId(), voor + 1);
}

}  // namespace

namespace {

// Files made of random lines from the words the converters look at: each
// imports, and the tree holds together.
TEST(GedcomImportWillekeurig, RandomRecordsLeaveATreeThatHoldsTogether) {
  // The first five tags must stay in this order, since a random record uses its number both here
  // and as an index into "IFNSM" to get an id of its kind.
  const char* const kTags[] = {"INDI",   "FAM",   "NOTE",    "SOUR", "OBJE", "HUSB", "WIFE",
                               "CHIL",   "FAMC",  "PEDI",    "ASSO", "RELA", "TYPE", "NAME",
                               "GIVN",   "_QUAY", "CONC",    "CONT", "BIRT", "PLAC", "FILE",
                               "_COLOR", "SEX",   "MARR",    "EVEN", "DATE", "RESI", "ADDR",
                               "_NEW",   "BURI",  "_WEIGHT", "DIV",  "CHAN", "OCCU"};
  const char* const kWaarden[] = {"",    "@I1@",    "@I2@",       "@F1@",    "@N1@", "@M1@",
                                  "@@x", "adopted", "civil",      "baptize", "INDI", "FAM",
                                  "3",   "x",       "Jan /Smit/", "@"};
  // The seed is fixed, so a failure can be repeated by running the test again.
  uint64_t s = 12345;
  const auto getal = [&](uint64_t n) {
    // A linear congruential step that wraps at 64 bits. The low bits of such a generator repeat
    // quickly, so the next line takes the top 31; n must not be 0.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<size_t>((s >> 33) % n);
  };
  size_t koppelingen = 0;
  for (int bestand = 0; bestand < 60; ++bestand) {
    // Three persons come first, so that links to I1, I2 and I3 have something to point to; later
    // random records may use the same ids again.
    std::string tekst = "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n";
    for (int r = 0; r < 100; ++r) {
      // One line in six starts a record; the others get level 1, 2 or 3, which may skip a level.
      const size_t level = getal(6) == 0 ? 0 : 1 + getal(3);
      if (level == 0) {
        // A record of a random kind with an id of its kind, now and then
        // without its closing "@".
        const size_t soort = getal(5);
        tekst += std::string("0 @") + "IFNSM"[soort] + std::to_string(1 + getal(3)) +
                 (getal(10) == 0 ? "" : "@") + " " + kTags[soort] + "\n";
      } else if (getal(2) == 0) {
        // Half the lines link persons and families.
        const char* const kKoppel[] = {"HUSB", "WIFE", "CHIL", "FAMC", "ASSO"};
        const size_t t = getal(5);
        tekst += std::to_string(level) + " " + kKoppel[t] + " @" + (t == 3 ? "F" : "I") +
                 std::to_string(1 + getal(3)) + "@\n";
      } else {
        tekst += std::to_string(level) + " " + kTags[getal(std::size(kTags))] + " " +
                 kWaarden[getal(std::size(kWaarden))] + "\n";
      }
    }
    Import imp;
    imp.Tekst(tekst);
    // On a failure below, the whole random text is printed, as nothing else would tell which file
    // it was.
    SCOPED_TRACE(tekst);
    imp.ControleerSamenhang();
    koppelingen += imp.Koppelingen().size();
    const auto lijst = imp.Koppelingen();
    for (const HUWELIJK& h : imp.Relaties()) {
      // A partner the record names is a person; two partners are linked.
      for (const uint32_t p : {h.partner1, h.partner2})
        if (p != 0) EXPECT_NE(imp.Boom().Personen().FindPersoon(p), nullptr) << p;
      if (h.partner1 != 0 && h.partner2 != 0)
        EXPECT_TRUE(std::any_of(lijst.begin(), lijst.end(), [&](const Koppeling& k) {
          // The same order as in the family tests: partner2 is person A and partner1 person B.
          return k.personA == h.partner2 && k.personB == h.partner1 && k.kind == kPartner &&
                 k.relationId == h.relationId;
        }));
    }
  }
  // The files did make links to check.
  EXPECT_GT(koppelingen, 100u);
}

}  // namespace
