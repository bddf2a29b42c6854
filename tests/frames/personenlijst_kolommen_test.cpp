// The shared layout and the sort keys of the person lists.
#include "frames/personenlijst_kolommen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/configuratie.h"

namespace {

// Reads the keys up to the first 0, which ends the list. The bound on the index covers the case
// where every slot is in use and no 0 follows.
std::vector<int32_t> Sleutels(const VOORKEUR_REC& v) {
  std::vector<int32_t> s;
  for (int i = 0; i < kAantalPersonenKolommen && v.Sorteersleutels[i] != 0; ++i) {
    s.push_back(v.Sorteersleutels[i]);
  }
  return s;
}

// The display position of a kind in the default layout.
int Positie(const VOORKEUR_REC& v, int soort) {
  // KolomVolgorde maps position to kind, so the reverse needs a search; -1 means that the kind is
  // not in the layout.
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    if (v.KolomVolgorde[i] == soort) return i;
  }
  return -1;
}

// Works on its own record instead of the global Configuratie, so nothing has to be restored. v_
// refers into rec_ and therefore has to be declared after it.
class Layout : public ::testing::Test {
 protected:
  Layout() { SchrijfStandaardKolommen(rec_, false); }
  CONFIGURATIE_REC rec_{};
  VOORKEUR_REC& v_ = rec_.Voorkeur;
};

TEST_F(Layout, HeaderClicksChooseTheSortKeys) {
  const int achternaam = Positie(v_, kKolAchternaam);
  const int voornaam = Positie(v_, kKolVoornaam);
  const int geboren = Positie(v_, kKolGeboren);
  struct Stap {
    const char* wat;
    int positie;
    bool shift;
    KopKlik uitkomst;
    std::vector<int32_t> sleutels;
  };
  // Keys are kind plus one: Achternaam is 2, Voornaam 3, Geboren 5. Shift-clicking Achternaam with
  // {2, 3, 5} takes out the 2 and leaves {3, 5}. The last key cannot be removed, so the list does
  // not become empty.
  const Stap stappen[] = {
      {"click makes the only key", achternaam, false, KopKlik::kGewijzigd, {2}},
      {"Shift-click adds", voornaam, true, KopKlik::kGewijzigd, {2, 3}},
      {"Shift-click adds at the end", geboren, true, KopKlik::kGewijzigd, {2, 3, 5}},
      {"Shift-click removes, later keys move up", achternaam, true, KopKlik::kGewijzigd, {3, 5}},
      {"click replaces all", geboren, false, KopKlik::kGewijzigd, {5}},
      {"Shift-click on the only key keeps it", geboren, true, KopKlik::kOngewijzigd, {5}},
      {"Symbolen refused", Positie(v_, kKolSymbolen), false, KopKlik::kNietSorteerbaar, {5}},
      {"Relatie refused", Positie(v_, kKolRelatie), true, KopKlik::kNietSorteerbaar, {5}},
      {"no valid kind", 19, false, KopKlik::kGeenKop, {5}},
  };
  // The steps share one record: each starts from the keys the previous one left, and the refused
  // clicks must leave {5} as it was.
  for (const Stap& s : stappen) {
    EXPECT_EQ(KlikKop(v_, s.positie, s.shift), s.uitkomst) << s.wat;
    EXPECT_EQ(Sleutels(v_), s.sleutels) << s.wat;
  }
  // The headers name the places.
  KlikKop(v_, achternaam, true);
  // The keys are now {5, 2}. The number in a header is the place among the keys, not the place on
  // screen, so Geboren gets (1) although Achternaam stands to its left.
  EXPECT_EQ(PersonenlijstKopTekst(v_, geboren), "<b>Geboren/gedoopt (1)</b>");
  EXPECT_EQ(PersonenlijstKopTekst(v_, achternaam), "<b>Achternaam (2)</b>");
}

// The lock is tested before the kind: Symbolen, which otherwise gives kNietSorteerbaar, reports
// kVergrendeld here. The hint names what a click on the lock will do, not its present state.
TEST_F(Layout, TheLockKeepsTheKeysWhateverIsClicked) {
  v_.SetPersonenlijstVast(true);
  EXPECT_EQ(SorteerSlotHint(v_), "Sortering vrijgeven");
  for (int positie : {Positie(v_, kKolGeboren), Positie(v_, kKolSymbolen)}) {
    for (bool shift : {false, true}) {
      EXPECT_EQ(KlikKop(v_, positie, shift), KopKlik::kVergrendeld);
      EXPECT_EQ(Sleutels(v_), (std::vector<int32_t>{2, 3}));
    }
  }
  v_.SetPersonenlijstVast(false);
  EXPECT_EQ(SorteerSlotHint(v_), "Sortering vastzetten");
}

TEST_F(Layout, EveryKeySlotTakenAddsNothing) {
  // Fills all 19 slots with values from 1 to 12, so there is no 0 left to write to. Match has key
  // 19, which is not among them, so the Shift-click counts as adding and not as removing.
  for (int i = 0; i < kAantalPersonenKolommen; ++i) v_.Sorteersleutels[i] = (i % 12) + 1;
  EXPECT_EQ(KlikKop(v_, Positie(v_, kKolMatch), true), KopKlik::kOngewijzigd);
  // The last slot still holds (18 % 12) + 1 = 7, so the refused key did not overwrite it.
  EXPECT_EQ(v_.Sorteersleutels[18], 7);
}

TEST_F(Layout, MovedColumnsShiftTheKindsBetween) {
  // Match (position 1) to position 4, then back.
  VerplaatsKolom(v_, 1, 4);
  // Kind 18 leaves position 1, the kinds 15, 12 and 11 each move up one place, and 18 lands on
  // position 4. Position 5 is outside the move and keeps 0.
  EXPECT_EQ((std::vector<int32_t>(v_.KolomVolgorde, v_.KolomVolgorde + 6)),
            (std::vector<int32_t>{13, 15, 12, 11, 18, 0}));
  VerplaatsKolom(v_, 4, 1);
  EXPECT_EQ((std::vector<int32_t>(v_.KolomVolgorde, v_.KolomVolgorde + 6)),
            (std::vector<int32_t>{13, 18, 15, 12, 11, 0}));
  // Out-of-range indexes are clamped: the last kind goes to the front.
  VerplaatsKolom(v_, 40, -3);
  // Index 40 becomes 18, the last position, and -3 becomes 0. Gewijzigd moves to the front and
  // Symbolen shifts from 0 to 1.
  EXPECT_EQ(v_.KolomVolgorde[0], kKolGewijzigd);
  EXPECT_EQ(v_.KolomVolgorde[1], kKolSymbolen);
}

// Two orders meet here: the settings store a width by kind, the grid works by position. Reading
// and saving convert between them, so a width stays with its column after a move.
TEST_F(Layout, WidthsTravelWithTheirKinds) {
  auto breedtes = KolomBreedtesOpPositie(v_);
  EXPECT_EQ(breedtes[Positie(v_, kKolRelatie)], 250);
  breedtes[Positie(v_, kKolRelatie)] = 300;
  BewaarKolomBreedtes(v_, breedtes);
  EXPECT_EQ(v_.KolomBreedte[kKolRelatie], 300);
  VerplaatsKolom(v_, Positie(v_, kKolRelatie), 0);
  EXPECT_EQ(KolomBreedtesOpPositie(v_)[0], 300);
}

TEST_F(Layout, HidingRemembersTheWidthAndShowingRestoresIt) {
  v_.KolomBreedte[kKolGewijzigd] = 133;
  // Hiding writes width 0 as well as visibility 0, so the old 133 has to be kept elsewhere for the
  // second call to bring it back.
  ASSERT_TRUE(WisselKolom(v_, kKolGewijzigd));
  EXPECT_EQ(v_.KolomZichtbaar[kKolGewijzigd], 0);
  EXPECT_EQ(v_.KolomBreedte[kKolGewijzigd], 0);
  ASSERT_TRUE(WisselKolom(v_, kKolGewijzigd));
  EXPECT_EQ(v_.KolomZichtbaar[kKolGewijzigd], 1);
  EXPECT_EQ(v_.KolomBreedte[kKolGewijzigd], 133);
  // A sorted column, the columns without header and unknown kinds stay.
  for (int soort : {int{kKolAchternaam}, int{kKolDoopdatum}, int{kKolBegraafdatum}, 19, -1}) {
    // A refused toggle returns false. Kinds 19 and -1 lie just outside the valid range of 0 to 18.
    EXPECT_FALSE(WisselKolom(v_, soort)) << soort;
  }
  EXPECT_EQ(v_.KolomBreedte[kKolAchternaam], 125);
}

TEST_F(Layout, ChooserOffersTheKindsInDisplayOrder) {
  const std::vector<KolomKiezerItem> items = KolomKiezer(v_);
  ASSERT_EQ(items.size(), 19u);  // 17 kinds, the separator and the default item
  // The tags are the column kinds themselves, except 19 for the separator and 20 for the default
  // item. Kinds 6 and 9 are missing because they have no header.
  std::vector<int> tags;
  for (const KolomKiezerItem& item : items) tags.push_back(item.tag);
  EXPECT_EQ(tags,
            (std::vector<int>{13, 18, 15, 12, 11, 0, 17, 1, 2, 3, 4, 5, 16, 7, 8, 10, 14, 19, 20}));
  // A hidden column is still offered, without its tick; otherwise it could not be switched on
  // again from here.
  EXPECT_EQ(items[2].titel, "Intern nummer");
  EXPECT_FALSE(items[2].aangevinkt);
  EXPECT_TRUE(items[0].aangevinkt);
  // The sort columns are offered disabled.
  EXPECT_FALSE(items[7].ingeschakeld);
  EXPECT_FALSE(items[8].ingeschakeld);
  EXPECT_TRUE(items[9].ingeschakeld);
  EXPECT_EQ(items[17].titel, "-");
  EXPECT_EQ(items[18].titel, "Standaardinstelling");
}

}  // namespace
