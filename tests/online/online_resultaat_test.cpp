// The badge, the page fields and the result tree of the current person's
// online matching, as the main window shows them.
#include "online/online_resultaat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/persoon.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

// The tree as indented lines, so that a whole tree compares at once.
void Regels(const ResultaatKnoop& k, int diepte, std::vector<std::string>& uit) {
  // Two spaces per level. A node is written before its children, so the expected lists also fix
  // the order in which children were added.
  uit.push_back(std::string(static_cast<size_t>(diepte) * 2, ' ') + k.tekst);
  for (const ResultaatKnoop& c : k.kinderen) Regels(c, diepte + 1, uit);
}
// A root without text counts as no tree and gives an empty list. Without that check the case of no
// matches would yield one empty line instead of none.
std::vector<std::string> Regels(const ResultaatKnoop& k) {
  std::vector<std::string> uit;
  if (!k.tekst.empty()) Regels(k, 0, uit);
  return uit;
}

TEST(OnlineResultaat, TheLooksOfTheBadge) {
  // gevraagd goes into requestDate, where these rows only tell zero (never asked) from non-zero
  // (asked), so 1 is enough as a date.
  struct Geval {
    const char* wat;
    uint8_t status;
    bool wachtrij;
    int32_t aantal;
    uint32_t gevraagd;
    bool zichtbaar;
    const char* tekst;
    uint32_t kleur, tekstKleur;
    bool vet, onderstreept, hand;
  };
  // A queued person shows "?" even with 3 matches, and loses the underline and the hand. A count
  // of 0 is hidden when never asked but shown once a search was done. Switching off changes only
  // the visibility: text, colours and hand stay those of the three matches.
  const Geval gevallen[] = {
      {"never asked, not queued", kOnlineMatchActief, false, 0, 0, false, "0", kGeldGroen,
       kGrijsTekst, false, false, false},
      {"queued", kOnlineMatchActief, true, 0, 0, true, "?", kGeldGroen, kGrijsTekst, true, false,
       false},
      {"queued with matches", kOnlineMatchActief, true, 3, 1, true, "?", kGeldGroen, kGrijsTekst,
       true, false, false},
      {"three matches", kOnlineMatchActief, false, 3, 1, true, "3", kMatchGroen, 0, true, true,
       true},
      {"searched, none found", kOnlineMatchActief, false, 0, 1, true, "0", kGeldGroen, kGrijsTekst,
       false, false, false},
      {"offline shows the stored record", kOnlineMatchGepauzeerd, false, 3, 1, true, "3",
       kMatchGroen, 0, true, true, true},
      {"switched off", kOnlineMatchUit, false, 3, 1, false, "3", kMatchGroen, 0, true, true, true},
  };
  for (const Geval& g : gevallen) {
    MyHeritageMatch m;
    m.count = g.aantal;
    m.requestDate = g.gevraagd;
    const MatchBadge b = BerekenMatchBadge(g.status, g.wachtrij, m);
    EXPECT_EQ(b.zichtbaar, g.zichtbaar) << g.wat;
    EXPECT_EQ(b.wachtrij, g.wachtrij) << g.wat;
    EXPECT_EQ(b.tekst, g.tekst) << g.wat;
    EXPECT_EQ(b.kleur, g.kleur) << g.wat;
    EXPECT_EQ(b.tekstKleur, g.tekstKleur) << g.wat;
    EXPECT_EQ(b.vet, g.vet) << g.wat;
    EXPECT_EQ(b.onderstreept, g.onderstreept) << g.wat;
    EXPECT_EQ(b.hand, g.hand) << g.wat;
    // The tag carries the stored count even where the text is "?": the row with 3 queued matches
    // expects tag 3.
    EXPECT_EQ(b.tag, g.aantal) << g.wat;
  }
}

TEST(OnlineResultaat, TheResultTree) {
  MyHeritageMatch m;
  EXPECT_TRUE(Regels(BouwResultaatBoom(m, {}, {})).empty()) << "no matches, no tree";

  // Three record matches with details, and smart matches.
  m.count = 3;
  m.confidence = 40;
  m.recordPending = 1;
  m.recordConfirmed = 1;
  m.recordValueAdd = 12;
  m.smartRejected = 1;
  m.smartValueAdd = 7;
  m.allPending = 1;
  m.allConfirmed = 1;
  m.allRejected = 1;
  m.allValueAdd = 19;
  // These two go in as the second argument and come out as the Details below the record counts, in
  // the order given. Modifier 0 reads "nieuw" and modifier 1 "aanvulling".
  MyHeritageValueAdd geboorte;
  geboorte.field = 1;
  geboorte.modifier = 0;
  MyHeritageValueAdd overlijden;
  overlijden.field = 3;
  overlijden.modifier = 1;
  // The field names are asked from Stamboom, so the expected tree holds whatever wording it gives
  // fields 1 and 3.
  const std::string a = Stamboom::GetValueAddVeldNaam(1);
  const std::string b = Stamboom::GetValueAddVeldNaam(3);
  // Under each kind the order is Confirmed, Pending, Rejected, and a count of zero gets no line:
  // the record matches have no rejected ones, the smart matches only a rejected one.
  EXPECT_EQ(Regels(BouwResultaatBoom(m, {geboorte, overlijden}, {})),
            (std::vector<std::string>{
                "Matches (minimal confidence: 40)",
                "  All (score: 19)",
                "    Confirmed: 1",
                "    Pending: 1",
                "    Rejected: 1",
                "  Record matches (score: 12)",
                "    Confirmed: 1",
                "    Pending: 1",
                "    Details",
                "      " + a + " nieuw",
                "      " + b + " aanvulling",
                "  Smart matches (score: 7)",
                "    Rejected: 1",
            }));

  // Record counts 1, 0, 2 with no smart matches and all-matches 1, 0, 2.
  MyHeritageMatch v;
  // With every smart count zero the whole Smart matches branch is left out, while a score of 0 is
  // still written for the kinds that do have counts. No factors are passed, so there is no Details
  // node.
  v.count = 3;
  v.confidence = 60;
  v.recordPending = 1;
  v.recordRejected = 2;
  v.allPending = 1;
  v.allRejected = 2;
  EXPECT_EQ(Regels(BouwResultaatBoom(v, {}, {})), (std::vector<std::string>{
                                                      "Matches (minimal confidence: 60)",
                                                      "  All (score: 0)",
                                                      "    Pending: 1",
                                                      "    Rejected: 2",
                                                      "  Record matches (score: 0)",
                                                      "    Pending: 1",
                                                      "    Rejected: 2",
                                                  }));
}

TEST(OnlineResultaat, ThePageFieldsOfTheCurrentPerson) {
  Familie f;
  Stamboom& boom = f.Boom();
  MyHeritageMatch m;
  m.personId = Familie::kTom;
  m.kind = 1;
  // The match stores only the common start of the address, as text from a pool. The page link is
  // that start followed by the request id.
  m.urlPrefix = f.Tekst(kPoolMatchUrl, "https://matches.example.org/r?rid=");
  const std::string id = "0123456789abcdef0123456789abcdef";
  std::copy(id.begin(), id.end(), m.requestId.begin());
  m.requestDate = Datum::Maak(2024, 3, 1).GetWaarde();
  ASSERT_TRUE(boom.AddMatch(m, true));
  PERSOON* p = boom.Personen().FindPersoon(Familie::kTom);
  // Set after AddMatch and before PersonComplete is built, so the 4 on the page comes from the
  // person's record; the match itself was given no count.
  p->matchCount = 4;
  // With these two flags set the page reads searched "true", error "false" and waiting "true".
  p->flagsD |= persoon_vlag::kDOnlineGezocht | persoon_vlag::kDOnlineStatus500;

  const PersonComplete pc(&boom, Familie::kTom, true);
  OnlinePagina pagina = BerekenOnlinePagina(boom, pc, kOnlineMatchActief);
  EXPECT_EQ(pagina.link, "https://matches.example.org/r?rid=" + id);
  EXPECT_EQ(pagina.requestId, id);
  EXPECT_EQ(pagina.matches, "4");
  EXPECT_EQ(pagina.gezocht, "true");
  EXPECT_EQ(pagina.fout, "false");
  EXPECT_EQ(pagina.wacht, "true");
  EXPECT_EQ(pagina.afbeelding, 22);
  // In the waiting status the image also depends on the queue: -1 while it is empty, 21 once it
  // has an entry, for which a default one is enough.
  EXPECT_EQ(BerekenOnlinePagina(boom, pc, kOnlineMatchWacht).afbeelding, -1);
  boom.tovanWachtrij.emplace_back();
  EXPECT_EQ(BerekenOnlinePagina(boom, pc, kOnlineMatchWacht).afbeelding, 21);
}

}  // namespace
