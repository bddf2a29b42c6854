// The tool that makes large GEDCOM files for the parse benchmark: golden
// bytes, and the large file imports as n times the small one.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/gedcom_vermenigvuldig.h"
#include "import_hulp.h"

namespace {

TEST(GedcomVermenigvuldig, RenamesIdsAndPointersOnly) {
  // CR line ends and a text with "@@" and an id-like word in it.
  const std::string klein =
      "0 HEAD\r1 CHAR ANSI\r0 @I1@ INDI\r1 NOTE @@x @I1@ y\r1 FAMS @F1@\r"
      "0 @F1@ FAM\r1 HUSB @I1@\r0 TRLR\r";
  EXPECT_EQ(vermenigvuldig::Vermenigvuldig(klein, 2),
            "0 HEAD\r1 CHAR ANSI\r"
            "0 @I1@ INDI\r1 NOTE @@x @I1@ y\r1 FAMS @F1@\r0 @F1@ FAM\r1 HUSB @I1@\r"
            "0 @I1:1@ INDI\r1 NOTE @@x @I1@ y\r1 FAMS @F1:1@\r0 @F1:1@ FAM\r1 HUSB @I1:1@\r"
            "0 TRLR\r");
  // UTF-16 is refused rather than broken.
  EXPECT_EQ(vermenigvuldig::Vermenigvuldig(std::string("0\0 \0H\0", 6), 2), "");
}

TEST(GedcomVermenigvuldig, LargeFileImportsAsCopies) {
  const std::string klein =
      "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Jan /Smit/\n0 @I2@ INDI\n0 @I3@ INDI\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";
  import_hulp::Import imp;
  ASSERT_TRUE(
      imp.gedcom.ImportBytes(&imp.Boom(), &imp.opvang, vermenigvuldig::Vermenigvuldig(klein, 50)));
  EXPECT_EQ(imp.Boom().Personen().Aantal(), 150u);
  EXPECT_EQ(imp.Relaties().size(), 50u);
  // A partner link and two child links per family, each with its mirror.
  EXPECT_EQ(imp.Koppelingen().size(), 50u * 6);
  EXPECT_TRUE(imp.opvang.Fouten().empty());
  imp.ControleerSamenhang();
}

}  // namespace
