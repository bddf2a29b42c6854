// Lines, values, continuations, nesting and the driver of the GEDCOM import.
#include <gtest/gtest.h>

#include <string>

#include "import_hulp.h"
#include "rondgang_hulp.h"

namespace {

using import_hulp::Import;

const std::string kKop = "0 HEAD\n1 SOUR test\n1 CHAR ANSI\n";

TEST(GedcomImportTags, LetterCaseAndSharedCodes) {
  EXPECT_EQ(gedcom::ZoekTag("RFN"), 115);
  EXPECT_EQ(gedcom::ZoekTag("rfn"), 115);
  EXPECT_EQ(gedcom::ZoekTag("RfN"), 115);
  EXPECT_EQ(gedcom::ZoekTag("_div"), gedcom::ZoekTag("DIV"));
  EXPECT_EQ(gedcom::ZoekTag("_COMM"), gedcom::ZoekTag("NOTE"));
  EXPECT_EQ(gedcom::ZoekTag("_TITL3"), gedcom::ZoekTag("TITL"));
  // Eight characters and more are found apart from the short ones.
  EXPECT_EQ(gedcom::ZoekTag("_nocheck"), 163);
  EXPECT_EQ(gedcom::ZoekTag("_SortChild"), 173);
  EXPECT_EQ(gedcom::ZoekTag("_HELMROD_TIME"), 141);
  EXPECT_EQ(gedcom::ZoekTag("NOSUCHTAG"), 0);
  EXPECT_EQ(gedcom::ZoekTag("NOSUCH"), 0);
  EXPECT_EQ(gedcom::ZoekTag(std::string(300, 'A')), 0);
}

// Each value as the person's note shows it.
TEST(GedcomImportWaarden, EscapedAtSignsAndContinuations) {
  struct Geval {
    const char* regels;
    const char* notitie;
  } gevallen[] = {
      // "@@" at the start is text, not a pointer; the rest of the line stays.
      {"1 NOTE @@home@@ is here", "@home@ is here"},
      {"1 NOTE mail a@@b.nl @@ c", "mail a@b.nl @ c"},
      // The blanks of a CONC value after its one delimiter stay; only the end
      // of the joined value is trimmed.
      {"1 NOTE a\n2 CONC  b \n2 CONC c  ", "a b c"},
      {"1 NOTE een \n2 CONC twee", "een twee"},
      {"1 NOTE a\n2 CONT b\n2 CONC c", "a\r\nbc"},
      {"1 NOTE a\n2 CONT\n2 CONT c", "a\r\n\r\nc"},
      {"1 NOTE x\n2 CONC @@y", "x@y"},
      // A NOTE with a TEXT line below it: joined without a blank.
      {"1 NOTE v\n2 TEXT w", "vw"},
      {"1   NOTE    drie  blanks   ", "drie  blanks"},
  };
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n")) << g.regels;
    EXPECT_EQ(imp.Notitie(1), g.notitie) << g.regels;
  }
}

TEST(GedcomImportRegels, MalformedLinesCarryTheirPhysicalLineNumber) {
  Import imp;
  // Line 5 is malformed, 6 blank, 7 has a level of three digits; the
  // unsupported tag on line 9 is named by its own line number.
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n"
                               "geen niveau\n"
                               "\n"
                               "100 NOTE te diep\n"
                               "1 SEX M\n"
                               "1 _FOO x\n"
                               "0 TRLR\n"));
  const std::vector<std::string> verwacht = {
      "5: GEDCOM structuur onjuist op regel 5",
      "6: Regel 6 is leeg",
      "7: GEDCOM structuur onjuist op regel 7",
      "9: Regel 9: GEDCOM-tag INDI::_FOO wordt niet ondersteund",
  };
  EXPECT_EQ(imp.opvang.Fouten(), verwacht);
  // The blank and malformed lines do not end the record.
  EXPECT_EQ(imp.Persoon(1).sex, kMan);
}

// Faults in the structure of a file are counted and the first is named;
// faults of content (an unknown tag, a blank line, a pointer to nothing) are
// not. A trailer inside a record ends nothing.
TEST(GedcomImportRegels, StructuralFaultsAreCountedWithTheFirstNamed) {
  const std::string i1 = "0 @I1@ INDI\n1 NAME Jan /Smit/\n",
                    i2 = "0 @I2@ INDI\n1 NAME Piet /Bos/\n";
  struct Geval {
    std::string tekst;
    int64_t fouten;
    const char* eerste;
    size_t personen;
  } gevallen[] = {
      {kKop + i1 + i2 + "0 TRLR\n", 0, "", 2},
      {kKop + i1 + i2 + "1 _FOO x\n\n1 FAMC @F9@\n0 TRLR\n", 0, "", 2},
      {kKop + i1 + i2 + "0 TRLR\n\n  \n", 0, "", 2},
      {kKop + i1 + i2, 1,
       "Regel 7: het bestand eindigt zonder TRLR; het laatste record is mogelijk afgebroken", 2},
      {kKop + i1 + "1 TRLR\n" + i2 + "0 TRLR\n", 1,
       "Regel 6: TRLR op niveau 1, niet als laatste regel van het bestand; overgeslagen", 2},
      {kKop + i1 + "0 TRLR\n" + i2, 1,
       "Regel 6: na TRLR volgen nog 2 regels; die zijn niet gelezen", 1},
      {kKop + i1 + i2 + "3 DATE 1900\nx y\n0 TRLR\n", 2, "Regel 8: niveau 3 volgt op niveau 1", 2},
      {kKop + "0 @I1 INDI\n1 NAME Jan /Smit/\n" + i2 + "0 TRLR\n", 1,
       "Regel 4: id @I1 mist de afsluitende @", 2},
      {kKop + i1 + i2 + "0 @F1@ FAM\n1 HUSB @I1\n1 WIFE @I2@\n0 TRLR\n", 1,
       "Regel 9: id @I1 mist de afsluitende @", 2},
      {kKop + i1 + i2 + "zz\n0 TRLR\n", 1, "GEDCOM structuur onjuist op regel 8", 2},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    Import imp;
    imp.Tekst(g.tekst);
    EXPECT_EQ(imp.gedcom.laatsteTelling.structuurFouten, g.fouten);
    EXPECT_EQ(imp.gedcom.laatsteTelling.eersteStructuurFout, g.eerste);
    if (g.fouten > 0) EXPECT_TRUE(imp.opvang.Heeft(g.eerste));
    EXPECT_EQ(imp.Boom().Personen().Aantal(), g.personen);
  }
}

TEST(GedcomImportRegels, LongTagIsCutAndReported) {
  Import imp;
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 " + std::string(300, 'X') + " waarde\n0 TRLR\n"));
  EXPECT_TRUE(imp.opvang.Heeft("Regel 5: tag langer dan 254 tekens ingekort"));
  EXPECT_TRUE(imp.opvang.Heeft("INDI::" + std::string(254, 'X') + " wordt"));
}

TEST(GedcomImportRegels, TenMegabyteLineIsOneLine) {
  Import imp;
  const std::string lang(10 << 20, 'a');
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 NOTE " + lang + "\n1 SEX F\n0 TRLR\n"));
  EXPECT_EQ(imp.Notitie(1), lang);
  EXPECT_EQ(imp.Persoon(1).sex, kVrouw);
}

// A value far from its tag and a pointer of hundreds of characters are
// kept aside from the compact lines, and read back whole.
TEST(GedcomImportRegels, ValueFarFromItsTagAndALongPointer) {
  Import imp;
  const std::string id = "@" + std::string(300, 'F') + "@";
  ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n1 NOTE" + std::string(70000, ' ') +
                        "ver weg\n1 FAMC " + id + "\n1 SEX F\n0 TRLR\n"));
  EXPECT_EQ(imp.Notitie(1), "ver weg");
  EXPECT_EQ(imp.opvang.Fouten(), (std::vector<std::string>{"6: Regel 6: FAMC verwijst naar " + id +
                                                           ", dat niet bestaat"}));
  EXPECT_EQ(imp.Persoon(1).sex, kVrouw);
}

// Nesting to the deepest level and far beyond: no walk recurses per line.
TEST(GedcomImportRegels, DeepNestingEndsWithoutRecursion) {
  std::string tekst = kKop + "0 @I1@ INDI\n1 NAME Jan /Smit/\n";
  for (int herhaal = 0; herhaal < 2000; ++herhaal) {
    for (int level = 1; level <= 99; ++level) tekst += std::to_string(level) + " BIRT\n";
    for (int level = 1; level <= 99; ++level) tekst += std::to_string(level) + " NAME x\n";
  }
  tekst += "1 SEX M\n0 TRLR\n";
  Import imp;
  ASSERT_TRUE(imp.Tekst(tekst));
  EXPECT_EQ(imp.Achternaam(1), "Smit");
  EXPECT_EQ(imp.Persoon(1).sex, kMan);
}

TEST(GedcomImportDriver, EmptyFilesFail) {
  for (const char* tekst : {"", "\n\n   \n\t\n"}) {
    Import imp;
    EXPECT_FALSE(imp.Tekst(tekst));
    EXPECT_TRUE(imp.opvang.Heeft("GEDCOM bestand bevat geen gegevens"));
    EXPECT_TRUE(imp.opvang.Heeft("Het importeren van de GEDCOM is mislukt"));
    EXPECT_EQ(imp.Boom().Personen().Aantal(), 0u);
  }
}

// Ids enter the id table a few at a time: a duplicate is still reported in
// line order among the other messages, and pointers go to the first record.
TEST(GedcomImportDriver, DuplicateIdsAmongManyRecords) {
  std::string tekst = kKop;
  for (int i = 1; i <= 40; ++i) {
    const int id = i == 20 || i == 39 ? 3 : i;
    tekst += "0 @I" + std::to_string(id) + "@ INDI\n1 NAME P" + std::to_string(i) + " /X/\n";
    if (i == 21) tekst += "geen niveau\n";
  }
  tekst += "0 @F1@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n0 TRLR\n";
  Import imp;
  ASSERT_TRUE(imp.Tekst(tekst));
  const std::string dubbel = " komt meer dan eens voor; verwijzingen gaan naar het eerste record";
  EXPECT_EQ(imp.opvang.Fouten(),
            (std::vector<std::string>{"42: Regel 42: id @I3@" + dubbel,
                                      "46: GEDCOM structuur onjuist op regel 46",
                                      "81: Regel 81: id @I3@" + dubbel}));
  EXPECT_EQ(imp.Boom().Personen().Aantal(), 40u);
  EXPECT_EQ(imp.Voornaam(20), "P20");
  bool partners = false;
  for (const Koppeling& k : imp.Koppelingen())
    partners = partners || (k.personA == 3 && k.personB == 4 && k.kind == kPartner);
  EXPECT_TRUE(partners);
  imp.ControleerSamenhang();
}

TEST(GedcomImportDriver, HeaderAnywhereOrMissing) {
  {
    Import imp;
    ASSERT_TRUE(imp.Tekst("0 @I1@ INDI\n0 HEAD\n1 SOUR\n1 GEDC\n2 VERS 5.5.1\n0 TRLR\n"));
    EXPECT_TRUE(imp.opvang.Heeft("GEDCOM gemaakt met onbekend programma"));
    EXPECT_TRUE(imp.opvang.Heeft("GEDCOM versie 5.5.1"));
  }
  {
    Import imp;
    ASSERT_TRUE(imp.Tekst("0 HEAD\n1 SOUR Prog\n2 VERS 7\n2 NAME x\n3 VERS 8\n0 TRLR\n"));
    EXPECT_TRUE(imp.opvang.Heeft("GEDCOM gemaakt met Prog 7 8"));
  }
  {
    Import imp;
    ASSERT_TRUE(imp.Tekst("0 @I1@ INDI\n1 SEX M\n0 TRLR\n0 @I2@ INDI\n"));
    EXPECT_TRUE(imp.opvang.Heeft("GEDCOM bestand heeft geen HEADER record"));
    // Nothing after TRLR is read.
    EXPECT_EQ(imp.Boom().Personen().Aantal(), 1u);
  }
}

// ORDI and _LIV are relation events only in files of the one program that
// writes them: in a person their text is then kept in the note.
TEST(GedcomImportDriver, ProGenLinesByTheHeader) {
  struct Geval {
    const char* programma;
    const char* notitie;
  } gevallen[] = {{"PRO-GEN", "ORDI x\r\n_LIV y"}, {"pro-gen", "ORDI x\r\n_LIV y"}, {"Ander", ""}};
  for (const Geval& g : gevallen) {
    Import imp;
    ASSERT_TRUE(imp.Tekst(std::string("0 HEAD\n1 SOUR ") + g.programma +
                          "\n0 @I1@ INDI\n1 ORDI x\n1 _LIV y\n0 TRLR\n"));
    EXPECT_EQ(imp.Notitie(1), g.notitie) << g.programma;
    EXPECT_TRUE(imp.opvang.Heeft("INDI::ORDI wordt niet ondersteund")) << g.programma;
  }
}

// Progress comes every so many lines, and a stop ends the import with nothing
// of the check pass in the tree.
TEST(GedcomImportDriver, ProgressAndStop) {
  std::string tekst = kKop;
  for (int i = 1; i <= 300; ++i) tekst += "0 @I" + std::to_string(i) + "@ INDI\n1 SEX M\n";
  {
    Import imp;
    imp.gedcom.voortgangStap = 100;
    imp.opvang.stopNa = 3;
    EXPECT_FALSE(imp.Tekst(tekst));
    EXPECT_EQ(imp.Boom().Personen().Aantal(), 0u);
  }
  {
    Import imp;
    imp.gedcom.voortgangStap = 100;
    imp.opvang.stopNa = 1000000;
    ASSERT_TRUE(imp.Tekst(tekst));
    EXPECT_GT(imp.opvang.voortgang, 6);
    EXPECT_EQ(imp.Boom().Personen().Aantal(), 300u);
  }
}

// The check pass lexes in parts side by side, and the conversion looks up
// pointers in parts ahead of its loops: whatever the parts' edges cut, the
// messages in their order, the counts and the imported tree are those of
// the passes that read line after line.
TEST(GedcomImportCheck, PartsSideBySideGiveWhatTheLinesInOrderGive) {
  const std::string lang(70000, ' ');
  // Families and persons over more parts than are looked up ahead at once,
  // with pointers to nothing, to the wrong kind, and to a note twice.
  std::string veel = kKop + "0 @N1@ NOTE gedeeld\n";
  for (int f = 1; f <= 30; ++f) {
    const std::string n = std::to_string(f);
    veel += "0 @F" + n + "@ FAM\n1 HUSB @I" + std::to_string(2 * f) + "@\n1 WIFE @I" +
            std::to_string(2 * f + 1) + "@\n1 CHIL @I" + std::to_string(f + 1) + "@\n";
    if (f % 7 == 0) veel += "1 CHIL @I999@\n1 NOTE @N1@\n";
    if (f % 11 == 0) veel += "1 WIFE @F1@\n";
  }
  for (int i = 1; i <= 62; ++i) {
    const std::string n = std::to_string(i);
    veel += "0 @I" + n + "@ INDI\n1 NAME P" + n + " /Veel/\n1 FAMS @F" + std::to_string(i / 2) +
            "@\n";
    if (i > 1 && i <= 31) veel += "1 FAMC @F" + std::to_string(i - 1) + "@\n";
    if (i % 5 == 0) veel += "1 ASSO @I" + std::to_string(i - 1) + "@\n2 RELA burial\n";
    if (i % 9 == 0) veel += "1 FAMC @F77@\n1 FAMC @I1@\n1 NOTE @N1@\n";
  }
  veel += "0 TRLR\n";
  const struct Geval {
    const char* naam;
    std::string tekst;
    int64_t stopNa = -1;
  } gevallen[] = {
      {"blank lines, bad levels and level jumps",
       kKop + "\n0 @I1@ INDI\n   \n1 NAME Jan /Smit/\n123 NAME x\n1x NOTE y\n3 NOTE sprong\n"
              "1\n2 \nNOTE z\n1 SEX M\n4 _FOO diep\n0 TRLR\n"},
      {"continuations, escapes and dates",
       kKop + "0 @I1@ INDI\n1 NOTE a @@b@@ c\n2 CONC  @@d \n2 CONT @I1@ blijft\n2 cont\n"
              "1 BIRT\n2 DATE @#DJULIAN@ 1 JAN 1700\n2 PLAC @@plaats\n1 NOTE @@x\n0 TRLR\n"},
      {"record ids, duplicates and lower case",
       kKop +
           "0 @i1@ indi\n1 name Piet /Bos/\n1 fams @f1@\n0 @I2@ INDI\n1 FAMC @F1@\n1 NOTE @N1@\n"
           "1 NOTE @n3@\n1 NOTE @N2@\n"
           "0 @I1@ INDI\n1 NAME Twee /Keer/\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @i2@\n"
           "0 @I3 INDI\n0 @X1@ FOO\n0 @N1@ NOTE met @@ teken\n1 CONC verder\n0 @S1@ SOUR\n"
           "2 @I4@ INDI\n0 @n2@ note @i1@ x\n0 @N3@ NOTE" +
           lang + "ver\n0 HEAD\n0 TRLR\n"},
      {"pointers without their @, long ids and values far from their tag",
       kKop +
           "0 @I1@ INDI\n1 FAMS @F1\n1 FAMC F1@\n1 ASSO @I2\n1 NOTE @N1@ rest\n"
           "1 FAMS @" +
           std::string(300, 'F') + "@\n1 NOTE" + lang + "ver\n1 " + std::string(300, 'T') +
           " lang\n0 @F1@ FAM\n1 WIFE @I1@ x\n0 @N1@ NOTE n\n"
           "0 TRLR\n"},
      {"TRLR inside a record and in the middle",
       kKop + "0 @I1@ INDI\n1 NAME A /B/\n1 TRLR\n1 SEX F\n0 TRLR\n\n0 @I2@ INDI\n  \n"
              "1 NAME C /D/\n"},
      {"no TRLR", kKop + "0 @I1@ INDI\n1 NAME E /F/\n1 BIRT\n2 DATE 1 MAY 1900\n"},
      {"mostly blank lines", kKop + std::string(90, '\n') + "0 @I1@ INDI\n1 NAME G /H/\n" +
                                 std::string(40, '\n') + "1 SEX M\n0 TRLR\n"},
      {"a stop in the check pass",
       kKop + "0 @I1@ INDI\n1 NAME I /J/\n3 NOTE sprong\n0 @I1@ INDI\n\n1 SEX M\n0 TRLR\n", 3},
      {"many records with pointers", veel},
      {"a stop among the families", veel, 210},
      {"a stop among the persons", veel, 250},
  };
  const auto lees = [](const Geval& g, size_t deel, size_t opzoekDeel = 0) {
    Import imp;
    imp.gedcom.checkDeel = deel;
    imp.gedcom.opzoekDeel = opzoekDeel;
    imp.gedcom.voortgangStap = 2;
    imp.opvang.stopNa = g.stopNa;
    std::string uit = imp.Tekst(g.tekst) ? "gelukt\n" : "mislukt\n";
    for (const import_hulp::Bericht& b : imp.opvang.berichten)
      uit += std::to_string(b.regel) + (b.fout ? " fout: " : ": ") + b.tekst + "\n";
    const gedcom::Gedcom::Tellingen& t = imp.gedcom.laatsteTelling;
    for (const int64_t getal :
         {t.persons, t.families, t.notes, t.sources, t.media, t.structuurFouten})
      uit += std::to_string(getal) + " ";
    uit += t.eersteStructuurFout + "\n";
    // The tree as an export shows it, the times of export and import left out.
    const fixtures::TempDir map;
    for (const rondgang_hulp::Record& r :
         rondgang_hulp::Lees(rondgang_hulp::Exporteer(imp.Boom(), map.File("uit.ged")))) {
      if (r.tag == "HEAD") continue;
      uit += r.xref + " " + r.tag + " " + r.waarde + "\n";
      for (const rondgang_hulp::Regel& l : r.regels)
        if (l.tag != "TIME")
          uit += std::to_string(l.level) + " " + l.xref + " " + l.tag + " " + l.waarde + "\n";
    }
    return uit;
  };
  for (const Geval& g : gevallen) {
    const std::string opVolgorde = lees(g, 0);
    for (const size_t deel : {1, 2, 3, 5, 64})
      EXPECT_EQ(lees(g, deel), opVolgorde) << g.naam << ", delen van " << deel;
    for (const size_t opzoekDeel : {1, 2, 3})
      EXPECT_EQ(lees(g, 2, opzoekDeel), opVolgorde) << g.naam << ", opzoeken in delen van "
                                                    << opzoekDeel;
  }
}

// The same object twice: the second import starts afresh.
TEST(GedcomImportDriver, SecondImportStartsAfresh) {
  Import a;
  a.gedcom.optPrefixes = false;
  ASSERT_TRUE(a.Tekst(kKop + "0 @I1@ INDI\n1 _FOO x\n0 TRLR\n"));
  EXPECT_TRUE(a.gedcom.optPrefixes);
  Import b;
  ASSERT_TRUE(a.gedcom.ImportBytes(
      &b.Boom(), &b.opvang, kKop + "0 @I1@ INDI\n1 NAME Jan /de Vries/\n1 _FOO x\n0 TRLR\n"));
  EXPECT_TRUE(b.opvang.Heeft("INDI::_FOO"));
  EXPECT_EQ(b.Achternaam(1), "Vries");
}

}  // namespace
