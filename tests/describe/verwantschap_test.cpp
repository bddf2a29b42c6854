// Kinship words between two persons, and the ancestor and generation numbers
// of a reference person: pedigree collapse, step links, a chain of 100,000
// generations and parent links that run in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/translate.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;
using F = Familie;

PERSOON_REC Lees(Familie& f, uint32_t id) { return f.Index().GetPersoon(id); }

int64_t Nummer(Familie& f, uint32_t id) {
  const PERSOON* p = f.Index().FindPersoon(id);
  return p ? f.Index().Kopie(*p).kwartiernummer : 0;
}

// --- Kinship words ---------------------------------------------------------

struct Woordgeval {
  uint32_t p;
  uint32_t r;
  int lijstSoort;
  const char* tekst;
};

TEST(Verwantschap, NamesTheSecondPersonSeenFromTheFirst) {
  Familie f;
  const std::vector<Woordgeval> gevallen = {
      // Full brothers and sisters, by the second person's sex.
      {F::kLisa, F::kTom, 0, "broer"},
      {F::kTom, F::kLisa, 0, "zus"},
      {F::kTom, F::kLevenloos, 0, "broer of zus"},
      {F::kPieter, F::kGreet, 0, "zus"},
      {F::kWillem, F::kPieter, 0, "broer"},
      // Half: the same father, another mother (or none).
      {F::kTom, F::kBram, 0, "[half] broer"},
      {F::kBram, F::kLisa, 0, "[half] zus"},
      {F::kBram, F::kLevenloos, 0, "[half] broer of -zus"},
      {F::kTom, F::kDaan, 0, "[half] broer"},
      // A foster child of the parents of the first person.
      {F::kTom, F::kFenna, 0, "[pleeg] zus"},
      {F::kFenna, F::kLisa, 0, "[pleeg] zus"},
      // Parents and children: the word names the second person.
      {F::kTom, F::kPieter, 0, "vader"},
      {F::kTom, F::kEls, 0, "moeder"},
      {F::kPieter, F::kTom, 0, "zoon"},
      {F::kPieter, F::kLisa, 0, "dochter"},
      {F::kPieter, F::kLevenloos, 0, "kind"},
      {F::kFenna, F::kPieter, 0, "[pleeg] vader"},
      {F::kEls, F::kFenna, 0, "[pleeg] dochter"},
      {F::kSophie, F::kDaan, 0, "[adoptie] zoon"},
      {F::kDaan, F::kSophie, 0, "[adoptie] moeder"},
      {F::kSophie, F::kDaan, 3, "[adoptie] zoon"},  // a list of Sophie's children
      {F::kDaan, F::kSophie, 2, "[adoptie] moeder"},
      // No kinship of these kinds.
      {F::kTom, F::kJan, 0, ""},
      {F::kTom, F::kHenk, 0, ""},
      {F::kPieter, F::kEls, 0, ""},
      // The same person twice.
      {F::kTom, F::kTom, 0, ""},
  };
  for (const Woordgeval& g : gevallen) {
    EXPECT_EQ(
        f.Boom().GetVerwantschapTekst(Lees(f, g.p), Lees(f, g.r), g.lijstSoort, "x", false, true),
        g.tekst)
        << g.p << " -> " << g.r << " list " << g.lijstSoort;
  }
}

TEST(Verwantschap, MarkWithoutWordAndAnUnknownSex) {
  Familie f;
  Stamboom& b = f.Boom();
  EXPECT_EQ(b.GetVerwantschapTekst(Lees(f, F::kTom), Lees(f, F::kBram), 0, "", false, false),
            "[half] ");
  EXPECT_EQ(b.GetVerwantschapTekst(Lees(f, F::kTom), Lees(f, F::kLisa), 0, "", false, false), "");
  // A sex code beyond 2 has no word; the mark stays.
  PERSOON_REC bram = Lees(f, F::kBram);
  bram.persoon.sex = 7;
  EXPECT_EQ(b.GetVerwantschapTekst(Lees(f, F::kTom), bram, 0, "", false, true), "[half] ");
  // An empty person is nobody's relative.
  EXPECT_EQ(b.GetVerwantschapTekst(Lees(f, F::kTom), PERSOON_REC{}, 0, "", false, true), "");
  EXPECT_EQ(b.GetVerwantschapTekst(PERSOON_REC{}, Lees(f, F::kTom), 0, "", false, true), "");
}

// Children of a parent of unrecorded sex: that parent is no father and no
// mother, so only the shared parent itself is found.
TEST(Verwantschap, SharedParentOutsideEveryCaseGivesDots) {
  Familie f;
  f.VoegToe(f.Persoon(120, "Ouder", "Jong", kGeslachtOnbekend));
  f.VoegToe(f.Persoon(121, "Kind", "Jong", kMan));
  f.VoegToe(f.Persoon(122, "Kind", "Jong", kVrouw));
  f.Index().Sort(true);
  f.Koppel(121, 120, kOuder, 0);
  f.Koppel(122, 120, kOuder, 0);
  Stamboom& b = f.Boom();
  EXPECT_TRUE(b.HeeftGemeenschappelijkeOuder(Lees(f, 121), Lees(f, 122)));
  EXPECT_TRUE(b.HeeftGemeenschappelijkeOuder(Lees(f, F::kTom), Lees(f, F::kBram)));
  EXPECT_FALSE(b.HeeftGemeenschappelijkeOuder(Lees(f, F::kTom), Lees(f, F::kFenna)));
  EXPECT_FALSE(b.HeeftGemeenschappelijkeOuder(Lees(f, F::kTom), Lees(f, F::kPieter)));
  EXPECT_EQ(b.GetVerwantschapTekst(Lees(f, 121), Lees(f, 122), 0, "", false, true), "[...] ");
  // In a list of the first person's parents only that list counts, so
  // brothers and sisters are only known to share a parent.
  EXPECT_EQ(b.GetVerwantschapTekst(Lees(f, F::kTom), Lees(f, F::kLisa), 2, "", false, true),
            "[...] ");
}

TEST(Verwantschap, HtmlWrapsTheMarkInThePersonsColour) {
  Familie f;
  Stamboom& b = f.Boom();
  const PERSOON_REC tom = Lees(f, F::kTom);
  const std::string kleur = b.GetKleurFontTag(tom);
  ASSERT_FALSE(kleur.empty());
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kBram), 0, "met ", true, true),
            kleur + "[half] </font>met " + kleur + "broer");
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kBram), 0, "met ", true, false),
            kleur + "[half] </font>met " + kleur);
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kLisa), 0, "", true, true),
            kleur + "</font>" + kleur + "zus");
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kTom), 0, "met ", true, true), kleur + "<i>");
}

TEST(Verwantschap, OnlyTheMarksAreTranslated) {
  Familie f;
  Stamboom& b = f.Boom();
  ASSERT_TRUE(
      Vertaler.LoadTekst("\"[half] \" \"[half-] \"\r\n\"[half] </font>\" \"[halb] </font>\"\r\n"
                         "\"broer\" \"brother\"\r\n\"[...] \" \"[etc] \"\r\n",
                         "", "en.atr"));
  const PERSOON_REC tom = Lees(f, F::kTom);
  const std::string kleur = b.GetKleurFontTag(tom);
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kBram), 0, "", false, true), "[half-] broer");
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kBram), 0, "", true, true),
            kleur + "[halb] </font>" + kleur + "broer");
  EXPECT_EQ(b.GetVerwantschapTekst(tom, Lees(f, F::kLisa), 2, "", false, true), "[etc] ");
  Vertaler.Clear();
}

// --- Ancestor and generation numbers -----------------------------------------

TEST(Kwartiernummers, NumberAncestorsAndDescendantsAlongBiologicalLinks) {
  Familie f;
  // Els as step-mother of Daan: a link neither numbering follows.
  f.Koppel(F::kDaan, F::kEls, kOuder, 0, kStief);
  Stamboom& b = f.Boom();
  const PERSOON_REC tom = Lees(f, F::kTom);
  EXPECT_TRUE(b.SetKwartierNummers(tom, -1));
  EXPECT_TRUE(b.SetGeneratieNummers(tom, -1));
  const std::vector<std::pair<uint32_t, int64_t>> verwacht = {
      {F::kTom, -1},   {F::kPieter, -2}, {F::kEls, -3},  {F::kJan, -4},
      {F::kMaria, -5}, {F::kKees, -6},   {F::kAnna, -7},  // the mother's mother
      {F::kLisa, 0},   {F::kSophie, 0},  {F::kHenk, 0},
  };
  for (const auto& [id, nummer] : verwacht) EXPECT_EQ(Nummer(f, id), nummer) << id;
  EXPECT_EQ(Lees(f, F::kTom).verwantschapStatus, 1);
  EXPECT_EQ(Lees(f, F::kAnna).verwantschapStatus, 2);

  // Els as reference person: her children, not her foster child nor the
  // step-son; her parents keep their numbers from Tom's tree.
  Familie g;
  g.Koppel(F::kDaan, F::kEls, kOuder, 0, kStief);
  const PERSOON_REC els = Lees(g, F::kEls);
  EXPECT_TRUE(g.Boom().SetKwartierNummers(els, -1));
  EXPECT_TRUE(g.Boom().SetGeneratieNummers(els, -1));
  const std::vector<std::pair<uint32_t, int64_t>> vanEls = {
      {F::kEls, -1},      {F::kKees, -2}, {F::kAnna, -3}, {F::kTom, 1},  {F::kLisa, 1},
      {F::kLevenloos, 1}, {F::kFenna, 0}, {F::kDaan, 0},  {F::kBram, 0}, {F::kPieter, 0},
  };
  for (const auto& [id, nummer] : vanEls) EXPECT_EQ(Nummer(g, id), nummer) << id;
  EXPECT_EQ(Lees(g, F::kTom).verwantschapStatus, 3);
  // Numbered persons are not numbered again.
  EXPECT_FALSE(g.Boom().SetGeneratieNummers(Lees(g, F::kTom), 5));
  EXPECT_EQ(Nummer(g, F::kTom), 1);
}

// Persons 200 to 207 above a reference person 200: 206 is both the father's
// father's father (8) and the mother's father's father (12).
class Stamverlies : public ::testing::Test {
 protected:
  enum : uint32_t { kRef = 200, kV, kM, kVV, kMV, kVM, kA, kAV };
  void SetUp() override {
    for (uint32_t id = kRef; id <= kAV; ++id) {
      f.VoegToe(f.Persoon(id, "", "Stam", id == kM || id == kVM ? kVrouw : kMan));
    }
    f.Index().Sort(true);
    f.Koppel(kRef, kV, kOuder, 0);
    f.Koppel(kRef, kM, kOuder, 0);
    f.Koppel(kV, kVV, kOuder, 0);
    f.Koppel(kV, kVM, kOuder, 0);
    f.Koppel(kM, kMV, kOuder, 0);
    f.Koppel(kVV, kA, kOuder, 0);
    f.Koppel(kMV, kA, kOuder, 0);
    f.Koppel(kA, kAV, kOuder, 0);
  }
  Familie f;
};

TEST_F(Stamverlies, AnAncestorOnTwoLinesKeepsTheLowestNumber) {
  Stamboom& b = f.Boom();
  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kRef), -1));
  EXPECT_EQ(Nummer(f, kA), -8);
  EXPECT_EQ(Nummer(f, kAV), -16);
  EXPECT_EQ(Nummer(f, kVM), -5);
  EXPECT_EQ(Nummer(f, kMV), -6);
  // Offered -12 again, it is left alone.
  EXPECT_FALSE(b.SetKwartierNummers(Lees(f, kA), -12));
  EXPECT_EQ(Nummer(f, kA), -8);
}

TEST_F(Stamverlies, TheLowestNumberWinsWhicheverLineComesFirst) {
  Stamboom& b = f.Boom();
  // The mother's line first: 206 becomes 12, its father 24.
  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kMV), -6));
  EXPECT_EQ(Nummer(f, kA), -12);
  EXPECT_EQ(Nummer(f, kAV), -24);
  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kRef), -1));
  EXPECT_EQ(Nummer(f, kA), -8);
  EXPECT_EQ(Nummer(f, kAV), -16);
  EXPECT_EQ(Nummer(f, kMV), -6);
}

// A chain of 100,000 generations, each person the only child of the next:
// deeper than any call stack would carry one frame per generation.
TEST(Kwartiernummers, AChainOf100000GenerationsIsNumberedToTheEnd) {
  Familie f;
  constexpr uint32_t kEerste = 1000;
  constexpr uint32_t kAantal = 100000;
  Personen& index = f.Index();
  std::vector<Koppeling> koppelingen = f.Boom().koppelingen.ToVector();
  for (uint32_t i = 0; i < kAantal; ++i) {
    PERSOON_REC p;
    p.persoon.id = kEerste + i;
    p.persoon.sex = kMan;
    index.AddUnsorted(p);
    if (i + 1 < kAantal) {
      Koppeling k;
      k.personA = kEerste + i;
      k.personB = kEerste + i + 1;
      k.kind = kOuder;
      koppelingen.push_back(k);
      koppelingen.push_back(k.Spiegel());
    }
  }
  index.Sort(true);
  std::sort(koppelingen.begin(), koppelingen.end(),
            [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; });
  f.Boom().koppelingen.Assign(koppelingen);

  const PERSOON_REC onderste = Lees(f, kEerste);
  ASSERT_TRUE(f.Boom().SetKwartierNummers(onderste, -1));
  EXPECT_EQ(Nummer(f, kEerste), -1);
  EXPECT_EQ(Nummer(f, kEerste + 1), -2);
  EXPECT_EQ(Nummer(f, kEerste + 29), -536870912);
  EXPECT_EQ(Nummer(f, kEerste + 30), -1073741824);  // 2n still fits in 32 bits
  // From here on every father shares one number.
  EXPECT_EQ(Nummer(f, kEerste + 31), -1073741823);
  EXPECT_EQ(Nummer(f, kEerste + kAantal - 1), -1073741823);

  for (uint32_t i = 0; i < kAantal; ++i) index.SetKwartiernummer(kEerste + i, 0);
  ASSERT_TRUE(f.Boom().SetGeneratieNummers(Lees(f, kEerste + kAantal - 1), -1));
  EXPECT_EQ(Nummer(f, kEerste + kAantal - 1), 0);
  EXPECT_EQ(Nummer(f, kEerste + kAantal - 2), 1);
  EXPECT_EQ(Nummer(f, kEerste), kAantal - 1);
}

// Parent links that run in a circle end where a person is offered a number
// no nearer zero than it holds (or, for generations, holds one already).
TEST(Kwartiernummers, ParentLinksInACircleEnd) {
  Familie f;
  enum : uint32_t { kKind = 300, kVader, kGrootvader };
  for (uint32_t id = kKind; id <= kGrootvader; ++id) f.VoegToe(f.Persoon(id, "", "Kring", kMan));
  f.Index().Sort(true);
  f.Koppel(kKind, kVader, kOuder, 0);
  f.Koppel(kVader, kGrootvader, kOuder, 0);
  f.Koppel(kGrootvader, kVader, kOuder, 0);  // the grandfather's father is the father
  Stamboom& b = f.Boom();

  EXPECT_TRUE(b.SetKwartierNummers(Lees(f, kKind), -1));
  EXPECT_EQ(Nummer(f, kKind), -1);
  EXPECT_EQ(Nummer(f, kVader), -2);
  EXPECT_EQ(Nummer(f, kGrootvader), -4);

  for (uint32_t id = kKind; id <= kGrootvader; ++id) f.Index().SetKwartiernummer(id, 0);
  // From the father down: his children are his son and the grandfather, the
  // grandfather's child the father again, whose own start number was not
  // stored.
  EXPECT_TRUE(b.SetGeneratieNummers(Lees(f, kVader), -1));
  EXPECT_EQ(Nummer(f, kKind), 1);
  EXPECT_EQ(Nummer(f, kGrootvader), 1);
  EXPECT_EQ(Nummer(f, kVader), 2);

  // A circle through the reference person itself.
  Familie g;
  for (uint32_t id : {310u, 311u}) g.VoegToe(g.Persoon(id, "", "Kring", kMan));
  g.Index().Sort(true);
  g.Koppel(310, 311, kOuder, 0);
  g.Koppel(311, 310, kOuder, 0);
  const PERSOON_REC ref = Lees(g, 310);  // read before the numbering, as its caller does
  EXPECT_TRUE(g.Boom().SetKwartierNummers(ref, -1));
  EXPECT_EQ(Nummer(g, 310), -1);
  EXPECT_EQ(Nummer(g, 311), -2);
  EXPECT_TRUE(g.Boom().SetGeneratieNummers(ref, -1));
  EXPECT_EQ(Nummer(g, 310), -1);
  EXPECT_EQ(Nummer(g, 311), -2);  // an ancestor is no descendant
}

}  // namespace
