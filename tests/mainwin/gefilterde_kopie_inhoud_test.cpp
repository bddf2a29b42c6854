// The content of a filtered copy against its source, person by person: the
// person records, births, deaths, facts, the links among the chosen persons
// and their relation records, every text read back through the pools of its
// own tree. A copy that numbers texts differently passes as long as each
// record reads the same.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "mainwin/opslaan_als.h"
#include "model/personen.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"
#include "store/txt_file.h"

namespace {

// Id 0 means no text. An id that its pool cannot resolve becomes a marker with the number in it,
// such as "<ontbreekt 12>", so that a lost text never looks like an empty one.
std::string Tekst(Stamboom& b, int pool, uint32_t id) {
  if (id == 0) return {};
  const TxtFile* t = b.Pool(PoolSlot(pool));
  const auto s = t ? t->GetText(id) : std::nullopt;
  return s ? std::string(*s) : std::string("<ontbreekt " + std::to_string(id) + ">");
}

// A record as comparable text: its bytes with every text id put to 0, then
// each text read from its pool.
template <class Rec>
std::string Beeld(Stamboom& b, Rec r,
                  std::initializer_list<std::pair<uint32_t Rec::*, int>> velden) {
  // The record came in by value, so clearing its fields below leaves the tree untouched. A text id
  // missing from velden would stay in the bytes and be compared as a number, which fails as soon
  // as the copy numbers its texts differently.
  std::string uit;
  for (const auto& [veld, pool] : velden) {
    // The text has to be read before the id is cleared. The separator keeps neighbouring fields
    // apart: "ab" and "c" give "ab|c|", not the same as "a" and "bc".
    uit += Tekst(b, pool, r.*veld) + "|";
    r.*veld = 0;
  }
  // What is left in the bytes, such as person ids and numbers that are no text ids, must be equal
  // as it stands.
  const auto bytes = record_codec::Encode(r);
  uit.append(bytes.begin(), bytes.end());
  return uit;
}

std::string PersoonBeeld(Stamboom& b, const PERSOON& p) {
  // Works on its own copy, because the record passed in belongs to the tree.
  PERSOON r = p;
  r.recordNr = 0;  // a slot of its own file
  return Beeld<PERSOON>(b, r,
                        {{&PERSOON::code, kPoolCode},
                         {&PERSOON::surname, kPoolAchternaam},
                         {&PERSOON::prefix, kPoolVoorvoegsel},
                         {&PERSOON::givenNames, kPoolVoornaam},
                         {&PERSOON::callName, kPoolVoornaam},
                         {&PERSOON::birthPlace, kPoolPlaats},
                         {&PERSOON::baptismPlace, kPoolPlaats},
                         {&PERSOON::deathPlace, kPoolPlaats},
                         {&PERSOON::burialPlace, kPoolPlaats},
                         {&PERSOON::research1, kPoolUitzoeken},
                         {&PERSOON::research2, kPoolUitzoeken},
                         {&PERSOON::research3, kPoolUitzoeken},
                         {&PERSOON::note, kPoolNotitie},
                         {&PERSOON::birthNote, kPoolNotitie},
                         {&PERSOON::deathNote, kPoolNotitie},
                         {&PERSOON::publicationNote, kPoolNotitie}});
}

// The pool of a fact's value, by its type.
constexpr std::array<int, 11> kWaardePool = {kPoolStraat,         kPoolBeroep,    kPoolReligie,
                                             kPoolCategorie,      kPoolFunctie,   kPoolHeerlijkheid,
                                             kPoolOnderscheiding, kPoolOpleiding, kPoolPredikaat,
                                             kPoolTitel,          kPoolVermeld};

std::vector<std::string> FeitBeelden(Stamboom& b, uint32_t id) {
  std::vector<FEIT> feiten;
  // The images keep the order in which the tree gives the facts, so a copy that returns the same
  // facts in another order does not compare equal.
  b.GetFeiten(id, feiten, -1, false);
  std::vector<std::string> uit;
  for (FEIT f : feiten) {
    f.recordNr = 0;
    // The type is the index into the table, so type 9 reads its value from kPoolTitel. The range
    // check keeps a type outside 0 to 10 from reading past the table; such a value is looked up
    // among the notes.
    const int pool = f.type >= 0 && f.type < static_cast<int32_t>(kWaardePool.size())
                         ? kWaardePool[static_cast<size_t>(f.type)]
                         : kPoolNotitie;
    uit.push_back(Beeld<FEIT>(b, f,
                              {{&FEIT::source, kPoolBron},
                               {&FEIT::value, pool},
                               {&FEIT::place, kPoolPlaats},
                               {&FEIT::country, kPoolLand},
                               {&FEIT::occupation, kPoolBeroep},
                               {&FEIT::religion, kPoolReligie},
                               {&FEIT::note, kPoolNotitie}}));
  }
  return uit;
}

// A person without a birth or death record gets an empty one in the copy.
std::string GeboorteBeeld(Stamboom& b, uint32_t id) {
  GEBOORTE g{};
  // When there is no record, both trees end up with the same empty one, so a person without a
  // birth record in the source equals the empty record in the copy.
  if (!b.GetGeboorte(id, g)) g = GEBOORTE{};
  // Set after the possible reset, which would otherwise leave the empty record without its person.
  g.personId = id;
  return Beeld<GEBOORTE>(b, g,
                         {{&GEBOORTE::registrationSource, kPoolBron},
                          {&GEBOORTE::birthSource, kPoolBron},
                          {&GEBOORTE::baptismSource, kPoolBron}});
}

std::string OverlijdenBeeld(Stamboom& b, uint32_t id) {
  OVERLIJDEN o{};
  // As with births, a missing death record is compared as an empty one that carries the person's
  // id.
  if (!b.GetOverlijden(id, o)) o = OVERLIJDEN{};
  o.personId = id;
  return Beeld<OVERLIJDEN>(b, o,
                           {{&OVERLIJDEN::cause, kPoolOorzaak},
                            {&OVERLIJDEN::deathSource, kPoolBron},
                            {&OVERLIJDEN::burialSource, kPoolBron},
                            {&OVERLIJDEN::registrationSource, kPoolBron}});
}

std::string RelatieBeeld(Stamboom& b, uint32_t relatieId) {
  HUWELIJK h{};
  // The relation id has to be filled in before the read, since it tells which record is wanted. It
  // also stays in the image, so the copy must keep the relation under the same id.
  h.relationId = relatieId;
  b.ReadHuwelijk(h);
  return Beeld<HUWELIJK>(b, h,
                         {{&HUWELIJK::bannsPlace, kPoolPlaats},
                          {&HUWELIJK::civilPlace, kPoolPlaats},
                          {&HUWELIJK::churchPlace, kPoolPlaats},
                          {&HUWELIJK::divorcePlace, kPoolPlaats},
                          {&HUWELIJK::bannsSource, kPoolBron},
                          {&HUWELIJK::civilSource, kPoolBron},
                          {&HUWELIJK::churchSource, kPoolBron},
                          {&HUWELIJK::divorceSource, kPoolBron},
                          {&HUWELIJK::divorceReason, kPoolRedenScheiding},
                          {&HUWELIJK::note, kPoolNotitie}});
}

using Link = std::tuple<uint32_t, uint32_t, int16_t, uint32_t, int32_t>;

TEST(GefilterdeKopieInhoud, EveryChosenPersonReadsAsInTheSource) {
  open_test::Omgeving stil;
  synthetic::FamilieBoom gen(1500, 5);
  ASSERT_TRUE(gen.IsOpen());
  Stamboom& bron = gen.Tree();
  // Every third person of the name-sorted list stays out.
  Personen& p = bron.Personen();
  // The persons are collected first and removed afterwards, because removing one changes the
  // visible list this loop walks through.
  std::vector<const PERSOON*> weg;
  for (size_t i = 0; i < p.Zichtbaar().size(); i += 3) weg.push_back(p.Zichtbaar()[i]);
  for (const PERSOON* rec : weg) p.RemoveFromFilter(*rec);
  // The persons still visible are the ones to be copied. Their ids are kept, since the copy has to
  // hold each person under the same id as the source.
  std::set<uint32_t> gekozen;
  for (const PERSOON* rec : p.Zichtbaar()) gekozen.insert(rec->id);

  const std::string doel = bron.Folder() + "Kopie.hrdf";
  const KopieUitkomst u = MaakGefilterdeKopie(bron, doel, "", nullptr);
  ASSERT_TRUE(u.gelukt) << u.fout;
  Stamboom kopie(nullptr, true);
  ASSERT_TRUE(kopie.Open(doel));

  // With equal counts and each chosen id found below, the copy can hold no persons beyond the
  // chosen ones.
  ASSERT_EQ(kopie.Personen().Aantal(), gekozen.size());
  size_t feiten = 0;
  for (uint32_t id : gekozen) {
    const PERSOON* b = bron.Personen().FindPersoon(id);
    const PERSOON* k = kopie.Personen().FindPersoon(id);
    // Stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(k, nullptr) << id;
    EXPECT_EQ(PersoonBeeld(kopie, *k), PersoonBeeld(bron, *b)) << id;
    EXPECT_EQ(GeboorteBeeld(kopie, id), GeboorteBeeld(bron, id)) << id;
    EXPECT_EQ(OverlijdenBeeld(kopie, id), OverlijdenBeeld(bron, id)) << id;
    const auto f = FeitBeelden(bron, id);
    EXPECT_EQ(FeitBeelden(kopie, id), f) << id;
    feiten += f.size();
  }
  // Without this, a tree that has no facts at all would pass the comparison of facts unnoticed.
  EXPECT_GT(feiten, 0u);

  std::set<Link> verwacht;
  std::set<uint32_t> relaties;
  for (const Koppeling& k : bron.koppelingen) {
    // A link is expected only when both of its ends were chosen; one to a person left out must be
    // gone from the copy.
    if (!gekozen.contains(k.personA) || !gekozen.contains(k.personB)) continue;
    verwacht.insert({k.personA, k.personB, k.kind, k.relationId, k.subKind});
    // Only partner links lead to a relation record. The set counts a relation once, however many
    // links name it.
    if (k.kind == kPartner) relaties.insert(k.relationId);
  }
  // As sets, the links are compared without regard to their order in the two trees.
  std::set<Link> gekregen;
  for (const Koppeling& k : kopie.koppelingen) {
    gekregen.insert({k.personA, k.personB, k.kind, k.relationId, k.subKind});
  }
  EXPECT_EQ(gekregen, verwacht);
  // An empty set would make the loop over the relations below prove nothing.
  ASSERT_FALSE(relaties.empty());
  // The equal count rules out relation records for couples of whom one was left out.
  EXPECT_EQ(kopie.huwelijkIndex.size(), relaties.size());
  for (uint32_t r : relaties) EXPECT_EQ(RelatieBeeld(kopie, r), RelatieBeeld(bron, r)) << r;
}

}  // namespace
