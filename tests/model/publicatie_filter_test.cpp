/*
 * Checks the decision whether a person may be published, the Dutch reason that goes with it, and
 * what is left of a record once it is masked. A table of cases is turned into person records by
 * Maak, while a fake source supplies the dates that do not stand in the record itself;
 * EvalueerPublicatie gets both, with a fixed current year. The masking modes are then tried
 * directly through MaskPersoonMet on copies of one filled record. The last test covers the scope
 * object that sets the global GeenPrivacycontrole and puts back its earlier value.
 */
#include "model/publicatie_filter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/personen.h"

namespace {

// The year is passed to the filter as an argument, so the expected results do not shift with the
// clock. A limit of 100 years lies at 1926.
constexpr int kNu = 2026;

// The filter is given a current year and no day, so the fixed first of June has no influence on
// the ages.
Datum J(int jaar) { return Datum::Maak(jaar, 6, 1); }
uint32_t W(int jaar) { return J(jaar).GetWaarde(); }

// Returns what a case stored in its fields, whatever person is asked for. A fresh one means that
// nothing is known: empty dates, empty lists and no descendants, so a case fills just the source
// it is about.
struct NepBron : PublicatieBron {
  Datum overlijdenAangifte;
  Datum geboorteAangifte;
  std::vector<Datum> relaties;
  std::vector<Datum> feiten;
  std::vector<Datum> getuigenissen;
  uint32_t nageslacht = 0;

  Datum OverlijdenAangifte(uint32_t) override { return overlijdenAangifte; }
  Datum GeboorteAangifte(uint32_t) override { return geboorteAangifte; }
  std::vector<Datum> RelatieDatums(const PERSOON_REC&) override { return relaties; }
  std::vector<Datum> FeitDatums(uint32_t) override { return feiten; }
  std::vector<Datum> GetuigenisDatums(uint32_t) override { return getuigenissen; }
  // The depth caps the answer, as with a search that stops there: 4 stored generations asked for
  // with depth 3 give 3.
  uint32_t Nageslacht(uint32_t, uint32_t diepte) override { return std::min(nageslacht, diepte); }
};

// Settings of the worked examples: 100 years after birth, 75 after the last
// relation, 50 after death; persons that fail are left out.
PrivacyInstellingen Instellingen(int32_t geboorte = 100, int32_t relatie = 75,
                                 int32_t overlijden = 50) {
  // The masking mode is left at its default, which is uitsluiten; the masked half of the scenarios
  // relies on that.
  PrivacyInstellingen p;
  p.jarenGeboorte = geboorte;
  p.jarenRelatie = relatie;
  p.jarenOverlijden = overlijden;
  return p;
}

// The cases use designated initializers, which C++ accepts only in the order of declaration, so
// moving a field here breaks the table. Ages use -1 for none because 0 is a real age, meaning this
// year.
struct Geval {
  const char* naam;
  PrivacyInstellingen instellingen;
  // The person: dates as years before now (-1 = none) and flags.
  int geboren = -1;
  int gedoopt = -1;
  int overleden = -1;
  int begraven = -1;
  // Kept apart from the death date because the filter looks at the flag too: a case can have a
  // death date without the flag, or the flag without a date.
  bool overledenVlag = false;
  uint8_t vlaggenB = 0;
  uint8_t vlaggenC = 0;
  NepBron bron;
  bool verwacht;
  std::string reden;
};

// The id and the text numbers are arbitrary but not zero, so that a masked record, where they
// become 0, can be told from a kept one. An age of 10 becomes a date in 2016.
PERSOON_REC Maak(const Geval& g) {
  PERSOON_REC r;
  PERSOON& p = r.persoon;
  p.id = 7;
  p.surname = 11;
  p.givenNames = 12;
  p.note = 13;
  if (g.geboren >= 0) p.birthDate = W(kNu - g.geboren);
  if (g.gedoopt >= 0) p.baptismDate = W(kNu - g.gedoopt);
  if (g.overleden >= 0) p.deathDate = W(kNu - g.overleden);
  if (g.begraven >= 0) p.burialDate = W(kNu - g.begraven);
  // This assignment has to come before the deceased flag is added, or it would wipe that flag.
  p.flagsB = g.vlaggenB;
  if (g.overledenVlag) p.flagsB |= persoon_vlag::kBOverleden;
  p.flagsC = g.vlaggenC;
  return r;
}

NepBron Bron() { return NepBron{}; }
// A negative age adds an empty date instead of leaving the entry out, because a relation without a
// date differs from having no relation. Ages {90, 40, 80} give the years 1936, 1986 and 1946.
NepBron MetRelaties(std::vector<int> jarenGeleden) {
  NepBron b;
  for (int j : jarenGeleden) b.relaties.push_back(j < 0 ? Datum() : J(kNu - j));
  return b;
}

// Most of the value is in cases where two rules disagree: the expected reason then shows which
// rule decided, where the boolean alone would not.
std::vector<Geval> Gevallen() {
  using namespace persoon_vlag;
  std::vector<Geval> g;
  auto add = [&](Geval x) { g.push_back(std::move(x)); };

  add({.naam = "permission",
       .instellingen = Instellingen(),
       .geboren = 10,
       .vlaggenC = kCToestemmingPubliceren,
       .bron = Bron(),
       .verwacht = true,
       .reden = "Publiceren: toestemming tot publicatie verleend"});
  // Both the permission and the age of 150 would publish this person, yet the exclusion flag wins.
  add({.naam = "permission and exclusion: excluded",
       .instellingen = Instellingen(),
       .geboren = 150,
       .vlaggenB = kBNietPubliceren,
       .vlaggenC = kCToestemmingPubliceren,
       .bron = Bron(),
       .verwacht = false,
       .reden = "Uitsluiten van publicatie: optie 'uitsluiten van publicatie' is aangevinkt"});
  add({.naam = "birth years 0",
       .instellingen = Instellingen(0),
       .geboren = 1,
       .bron = Bron(),
       .verwacht = true,
       .reden = "Publiceren: geboorte is 0 jaar of langer geleden"});
  // There is no death date at all: with a limit of 0 the flag is enough. The relation of 1 year
  // and the birth of 5 years ago have not run out and do not stop it.
  add({.naam = "deceased, death years 0, before relations and birth",
       .instellingen = Instellingen(100, 75, 0),
       .geboren = 5,
       .overledenVlag = true,
       .bron = MetRelaties({1}),
       .verwacht = true,
       .reden = "Publiceren: persoon is overleden"});
  // One period that has run out is enough: 80 reaches the 75 for relations, while the birth at 90
  // is still short of 100.
  add({.naam = "living, born 90, relation 80 years ago",
       .instellingen = Instellingen(),
       .geboren = 90,
       .bron = MetRelaties({80}),
       .verwacht = true,
       .reden = "Publiceren: laatste relatie is 75 jaar of langer geleden"});
  // No period has run out (20 of 50, 30 of 75, 60 of 100), and the reason names the first one
  // tested, the death.
  add({.naam = "born 60, married 30, died 20: the death reason",
       .instellingen = Instellingen(),
       .geboren = 60,
       .overleden = 20,
       .overledenVlag = true,
       .bron = MetRelaties({30}),
       .verwacht = false,
       .reden = "Niet publiceren: (aangifte) overlijden is nog geen 50 jaar geleden"});
  add({.naam = "died 60 years ago",
       .instellingen = Instellingen(),
       .geboren = 80,
       .overleden = 60,
       .overledenVlag = true,
       .bron = Bron(),
       .verwacht = true,
       .reden = "Publiceren: (aangifte) overlijden is 50 jaar of langer geleden"});
  add({.naam = "burial date stands in for the death date",
       .instellingen = Instellingen(),
       .geboren = 70,
       .begraven = 55,
       .overledenVlag = true,
       .bron = Bron(),
       .verwacht = true,
       .reden = "Publiceren: (aangifte) overlijden is 50 jaar of langer geleden"});
  {
    NepBron b;
    b.overlijdenAangifte = J(kNu - 51);
    add({.naam = "death registration stands in",
         .instellingen = Instellingen(),
         .geboren = 70,
         .overledenVlag = true,
         .bron = b,
         .verwacht = true,
         .reden = "Publiceren: (aangifte) overlijden is 50 jaar of langer geleden"});
  }
  // A death 60 years ago would pass the limit of 50, but without the flag it is skipped and the
  // birth at 30 of 100 years decides.
  add({.naam = "death date without the deceased flag is not looked at",
       .instellingen = Instellingen(),
       .geboren = 30,
       .overleden = 60,
       .bron = Bron(),
       .verwacht = false,
       .reden = "Niet publiceren: (aangifte) geboorte is nog geen 100 jaar geleden"});
  // A death period still running does not end the evaluation: 10 of 50 fails, then 110 of 100
  // publishes and replaces the reason.
  add({.naam = "death not run out, birth run out: published",
       .instellingen = Instellingen(),
       .geboren = 110,
       .overleden = 10,
       .overledenVlag = true,
       .bron = Bron(),
       .verwacht = true,
       .reden = "Publiceren: (aangifte) geboorte is 100 jaar of langer geleden"});
  // The ages 90 and 80 would both pass 75; the most recent relation, 40 years ago, holds the
  // person back.
  add({.naam = "the latest of several relations counts",
       .instellingen = Instellingen(),
       .bron = MetRelaties({90, 40, 80}),
       .verwacht = false,
       .reden = "Niet publiceren: laatste relatie is nog geen 75 jaar geleden"});
  // With a limit of 0 the relation need not have a date. The birth, 20 years ago, would not have
  // passed.
  add({.naam = "relation years 0 with an undated relation",
       .instellingen = Instellingen(100, 0),
       .geboren = 20,
       .bron = MetRelaties({-1}),
       .verwacht = true,
       .reden = "Publiceren: laatste relatie is 0 jaar of langer geleden"});
  add({.naam = "undated relations are passed over",
       .instellingen = Instellingen(),
       .geboren = 101,
       .bron = MetRelaties({-1}),
       .verwacht = true,
       .reden = "Publiceren: (aangifte) geboorte is 100 jaar of langer geleden"});
  add({.naam = "baptism stands in for birth",
       .instellingen = Instellingen(),
       .gedoopt = 30,
       .bron = Bron(),
       .verwacht = false,
       .reden = "Niet publiceren: (aangifte) geboorte is nog geen 100 jaar geleden"});
  {
    NepBron b;
    // The limit itself counts as run out: 2026 - 1926 = 100.
    b.geboorteAangifte = J(kNu - 100);
    add({.naam = "birth registration stands in; exactly the limit passes",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = true,
         .reden = "Publiceren: (aangifte) geboorte is 100 jaar of langer geleden"});
  }
  {
    NepBron b;
    // The empty date is passed over and the fact of 120 years ago is taken; the later entry of 10
    // years ago has no say. Position in the list decides, not age.
    b.feiten = {Datum(), J(kNu - 120), J(kNu - 10)};
    add({.naam = "first dated fact, old",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = true,
         .reden = "Publiceren: geschatte (aangifte) geboorte op basis van een feit is 100 jaar of "
                  "langer geleden"});
  }
  {
    NepBron b;
    // The reverse of the case before: 50 comes first and withholds the person, although 120 would
    // have passed.
    b.feiten = {J(kNu - 50), J(kNu - 120)};
    add({.naam = "first dated fact, recent",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = false,
         .reden = "Niet publiceren: geschatte (aangifte) geboorte op basis van een feit is nog "
                  "geen 100 jaar geleden"});
  }
  {
    NepBron b;
    // The date of 40 years ago would give 40 + 18 = 58 and fail, so the first entry does not
    // decide here as it does with facts.
    b.getuigenissen = {J(kNu - 40), J(kNu - 90)};
    add({.naam = "witness 90 years ago: 90 + 18 = 108",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = true,
         .reden = "Publiceren: geschatte geboorte (op basis van een getuigenis) is 100 jaar of "
                  "langer geleden"});
  }
  {
    NepBron b;
    b.getuigenissen = {J(kNu - 70)};
    add({.naam = "witness 70 years ago: 88",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = false,
         .reden = "Niet publiceren: geschatte geboorte (op basis van een getuigenis) is nog geen "
                  "100 jaar geleden"});
  }
  {
    NepBron b;
    b.nageslacht = 4;
    add({.naam = "four generations of descendants",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = true,
         .reden = "Publiceren: nageslacht bestaat uit minstens 4 generaties"});
  }
  {
    NepBron b;
    // One generation short of the four needed, so no rule is left that could publish the person.
    b.nageslacht = 3;
    add({.naam = "nothing known",
         .instellingen = Instellingen(),
         .bron = b,
         .verwacht = false,
         .reden = "Niet publiceren: geboorte-, relatie- en overlijdensdatum niet bekend"});
  }
  return g;
}

TEST(PublicatieFilter, ScenariosWithTheirReasons) {
  for (const Geval& g : Gevallen()) {
    SCOPED_TRACE(g.naam);
    PERSOON_REC r = Maak(g);
    // The source is passed by a non-const reference and the table is const, so each evaluation
    // gets its own copy.
    NepBron bron = g.bron;
    EXPECT_EQ(EvalueerPublicatie(r, false, g.instellingen, kNu, 0, bron), g.verwacht);
    EXPECT_EQ(r.publicatieReden, g.reden);
    // Without masking the record keeps its data.
    EXPECT_EQ(r.persoon.id, 7u);
    EXPECT_EQ(r.persoon.note, 13u);

    // With masking in the mode "Persoon uitsluiten" a withheld person
    // becomes the empty record, its reason included.
    PERSOON_REC m = Maak(g);
    NepBron bron2 = g.bron;
    // Starts from a new record, as the first evaluation already wrote its reason into r. In this
    // mode masking leaves the returned decision as it was.
    EXPECT_EQ(EvalueerPublicatie(m, true, g.instellingen, kNu, 0, bron2), g.verwacht);
    if (g.verwacht) {
      EXPECT_EQ(m.persoon.id, 7u);
    } else {
      EXPECT_EQ(m.persoon.id, 0u);
      EXPECT_EQ(m.persoon.note, 0u);
      EXPECT_EQ(m.publicatieReden, "");
    }
  }
}

TEST(PublicatieFilter, NoCheckPublishesEverybody) {
  PERSOON_REC r;
  r.persoon.id = 3;
  r.persoon.flagsB = persoon_vlag::kBNietPubliceren;
  NepBron bron;
  // The 1 turns the check off. Even the exclusion flag together with masking then leaves the
  // record whole.
  EXPECT_TRUE(EvalueerPublicatie(r, true, Instellingen(), kNu, 1, bron));
  EXPECT_EQ(r.publicatieReden, "Publiceren: geen controle op privacyfilter");
  EXPECT_EQ(r.persoon.id, 3u);
}

TEST(PublicatieFilter, DatesWithoutAUsableYearDoNotCount) {
  Datum na = J(kNu - 10);
  na.SetKwalificatie(DatumKwalificatie::Na);
  Datum vraag = Datum::Maak(kJaarVraag, 1, 1);
  Datum weg = Datum::Maak(kJaarNietGegeven, 3, 4);
  for (Datum d : {na, vraag, weg, Datum()}) {
    SCOPED_TRACE(d.GetWaarde());
    EXPECT_EQ(PublicatieJaar(d), 0);
    PERSOON_REC r;
    r.persoon.id = 1;
    r.persoon.birthDate = d.GetWaarde();
    NepBron bron;
    // The descendants give a later reason to publish. Were year 0 taken as a real year, the birth
    // would lie 2026 years back and the reason would name the birth instead.
    bron.nageslacht = 4;
    EXPECT_TRUE(EvalueerPublicatie(r, false, Instellingen(), kNu, 0, bron));
    EXPECT_EQ(r.publicatieReden, "Publiceren: nageslacht bestaat uit minstens 4 generaties");
  }
  // Years before Christ come out negative, so they remain distinct from the 0 that stands for no
  // usable year.
  Datum vc = J(300);
  vc.SetVoorChristus(true);
  EXPECT_EQ(PublicatieJaar(vc), -300);
}

// Each block masks its own copy of one filled record. The exclusion mode is on by default and has
// to be switched off before another mode can act. A false result does not by itself mean an
// emptied record: exclusion empties it, while with no mode chosen it stays untouched.
TEST(PublicatieFilter, MaskingModes) {
  using namespace persoon_vlag;
  PERSOON_REC volledig;
  PERSOON& p = volledig.persoon;
  p.id = 9;
  p.sex = 0;
  p.surname = 21;
  p.prefix = 22;
  p.givenNames = 23;
  p.callName = 24;
  p.note = 25;
  p.birthPlace = 26;
  // No birth date is filled, so the baptism year has to turn up in birthDate3. Likewise death and
  // burial differ by a year, to show that deathDate3 takes the death date.
  p.baptismDate = W(1990);
  p.deathDate = W(2020);
  p.burialDate = W(2021);
  p.flagsA = kAVet;
  p.flagsB = kBOverleden;
  // The two order flags should survive masking; kCGeenPartner is set to show that other flags are
  // dropped.
  p.flagsC = kCPartnerVolgorde | kCKinderVolgorde | kCGeenPartner;
  volledig.publicatieReden = "reden";
  volledig.verwantschapTekst = "neef";

  {
    SCOPED_TRACE("names only");
    PrivacyInstellingen inst;
    inst.uitsluiten = false;
    inst.alleenNaam = true;
    PERSOON_REC r = volledig;
    EXPECT_TRUE(MaskPersoonMet(r, inst));
    EXPECT_EQ(r.persoon.id, 9u);
    EXPECT_EQ(r.persoon.surname, 21u);
    EXPECT_EQ(r.persoon.prefix, 22u);
    EXPECT_EQ(r.persoon.givenNames, 23u);
    EXPECT_EQ(r.persoon.callName, 24u);
    EXPECT_EQ(r.persoon.sex, 0);
    EXPECT_EQ(r.persoon.flagsC, kCPartnerVolgorde | kCKinderVolgorde);
    EXPECT_EQ(r.persoon.flagsA, 0);
    EXPECT_EQ(r.persoon.flagsB, 0);  // deceased is not kept
    EXPECT_EQ(r.persoon.birthDate, 0u);
    EXPECT_EQ(r.persoon.birthDate3, W(1990));  // baptism when no birth date
    EXPECT_EQ(r.persoon.deathDate3, W(2020));
    EXPECT_EQ(r.persoon.note, 0u);
    EXPECT_EQ(r.persoon.birthPlace, 0u);
    EXPECT_EQ(r.publicatieReden, "");
    EXPECT_EQ(r.verwantschapTekst, "");
  }
  {
    SCOPED_TRACE("names only keeps the exclusion and permission flags");
    PrivacyInstellingen inst;
    inst.uitsluiten = false;
    inst.alleenNaam = true;
    PERSOON_REC r = volledig;
    // Added to the flags already there, so the deceased flag is still seen to disappear while the
    // exclusion flag stays.
    r.persoon.flagsB |= kBNietPubliceren;
    r.persoon.flagsC |= kCToestemmingPubliceren;
    EXPECT_TRUE(MaskPersoonMet(r, inst));
    EXPECT_EQ(r.persoon.flagsB, kBNietPubliceren);
    EXPECT_EQ(r.persoon.flagsC, kCPartnerVolgorde | kCKinderVolgorde | kCToestemmingPubliceren);
  }
  {
    SCOPED_TRACE("replacement name");
    PrivacyInstellingen inst;
    inst.uitsluiten = false;
    inst.aanduiding = true;
    PERSOON_REC r = volledig;
    EXPECT_TRUE(MaskPersoonMet(r, inst));
    EXPECT_EQ(r.persoon.id, 9u);
    EXPECT_EQ(r.persoon.surname, PERSOON::kMaskedSurname);
    EXPECT_EQ(r.persoon.givenNames, 0u);
    EXPECT_EQ(r.persoon.prefix, 0u);
    EXPECT_EQ(r.persoon.flagsC, kCPartnerVolgorde | kCKinderVolgorde);
    EXPECT_EQ(r.persoon.deathDate3, W(2020));
    EXPECT_EQ(r.publicatieReden, "");
  }
  {
    SCOPED_TRACE("report decides");
    PrivacyInstellingen inst;
    inst.uitsluiten = false;
    inst.rapport = true;
    PERSOON_REC r = volledig;
    EXPECT_TRUE(MaskPersoonMet(r, inst));
    // This mode takes nothing away: it adds the exclusion flag to the existing ones and leaves the
    // fields and the reason for the report to use.
    EXPECT_EQ(r.persoon.flagsB, kBOverleden | kBNietPubliceren);
    EXPECT_EQ(r.persoon.note, 25u);
    EXPECT_EQ(r.publicatieReden, "reden");
  }
  {
    SCOPED_TRACE("no mode");
    PrivacyInstellingen inst;
    inst.uitsluiten = false;
    PERSOON_REC r = volledig;
    EXPECT_FALSE(MaskPersoonMet(r, inst));
    EXPECT_EQ(r.persoon.note, 25u);
  }
  {
    SCOPED_TRACE("exclude wins over the later flags");
    PrivacyInstellingen inst;
    // uitsluiten is still at its default of true, so both modes are on and the record is emptied
    // rather than cut down to the names.
    inst.alleenNaam = true;
    PERSOON_REC r = volledig;
    EXPECT_FALSE(MaskPersoonMet(r, inst));
    EXPECT_EQ(r.persoon.id, 0u);
  }
}

TEST(PublicatieFilter, NotYetReasonSurvivesAMaskThatKeepsIt) {
  // In the mode "Rapport bepaalt" the person is kept with the reason of the
  // first period that had not run out, and the result is true.
  PrivacyInstellingen inst = Instellingen();
  inst.uitsluiten = false;
  inst.rapport = true;
  PERSOON_REC r;
  r.persoon.id = 4;
  r.persoon.flagsB = persoon_vlag::kBOverleden;
  r.persoon.deathDate = W(kNu - 5);
  r.persoon.birthDate = W(kNu - 40);
  NepBron bron;
  // True here means that the record was kept, not that the person may be published: the death is 5
  // of 50 and the birth 40 of 100 years ago. A caller has to look at kBNietPubliceren.
  EXPECT_TRUE(EvalueerPublicatie(r, true, inst, kNu, 0, bron));
  EXPECT_EQ(r.publicatieReden,
            "Niet publiceren: (aangifte) overlijden is nog geen 50 jaar geleden");
  EXPECT_TRUE(r.persoon.Has(r.persoon.flagsB, persoon_vlag::kBNietPubliceren));
}

TEST(PrivacycontroleScope, RestoresThePreviousValueOnEveryExit) {
  // The global starts at 1, which means no check. The test needs that value on entry and must
  // leave it behind for other tests in the same process.
  ASSERT_EQ(GeenPrivacycontrole, 1);
  {
    // The sense is inverted: 0 switches the check on. The nested scopes end in reverse order, so
    // the inner one gives back 0 and the outer one 1.
    PrivacycontroleScope aan(0);
    EXPECT_EQ(GeenPrivacycontrole, 0);
    {
      // The filter's own reads switch the check off and back on.
      PrivacycontroleScope uit(1);
      EXPECT_EQ(GeenPrivacycontrole, 1);
    }
    EXPECT_EQ(GeenPrivacycontrole, 0);
  }
  EXPECT_EQ(GeenPrivacycontrole, 1);

  // Stack unwinding destroys the scope before the exception is caught, so the old value has to be
  // back by the time the line after this runs.
  EXPECT_THROW(
      {
        PrivacycontroleScope aan(0);
        throw std::runtime_error("rapport afgebroken");
      },
      std::runtime_error);
  EXPECT_EQ(GeenPrivacycontrole, 1);
}

}  // namespace
