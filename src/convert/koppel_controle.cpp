/*
 * Repairs the links between the persons of an old tree and hands out fresh relation ids. Run loads
 * the link bytes and the relation index into links_ and rel_, works through its passes and writes
 * both buffers back. The order of the passes matters: mirrors must exist before an id is given to
 * both sides, and parents and the remaining witnesses can take their id from partner links
 * numbered in pass 3. The relation records in sh_ belong to the caller and are changed and
 * extended in place. Nothing is cleared at the start, so one object serves one run.
 */
#include "convert/koppel_controle.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/datum.h"
#include "convert/oude_pool.h"
#include "model/stamboom_open.h"

namespace {

using Link = KoppelControle::Link;

// The link order. Person A comes first, so the links of one person lie together, and within them
// the links to one B. The binary searches below rely on it, so a change to one of these five
// fields calls for a new sort.
auto Sleutel(const Link& l) { return std::make_tuple(l.a, l.b, l.soort, l.sub, l.rel); }
bool Voor(const Link& x, const Link& y) { return Sleutel(x) < Sleutel(y); }

// The kind of link as seen from the other person: 2 and 3 swap, 8 becomes 14 and 13 becomes 7. The
// partner link, 1, is its own mirror.
uint16_t Spiegel(uint16_t s) {
  if (s == 2) return 3;
  if (s == 3) return 2;
  if (s >= 7 && s <= 12) return s + 6;
  if (s >= 13 && s <= 18) return s - 6;
  return s;
}

std::string Woord(uint16_t s) {
  switch (s) {
    case 1:
      return "partner ";
    case 2:
      return "ouder ";
    case 3:
      return "kind ";
    case 7:
    case 13:
      return "getuige bij huwelijk ";
    case 8:
    case 14:
      return "getuige bij registratie ";
    case 9:
    case 15:
      return "getuige bij geboorte ";
    case 10:
    case 16:
      return "getuige bij overlijden ";
    case 11:
    case 17:
      return "getuige bij doop ";
    case 12:
    case 18:
      return "getuige bij begrafenis  ";
    default:
      return "";
  }
}

// One key for a pair in either order: (5, 3) and (3, 5) both give 3 in the high half and 5 in the
// low half.
uint64_t Paar(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
}

}  // namespace

void KoppelControle::Sorteer() {
  links_.erase(std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.weg; }),
               links_.end());
  std::stable_sort(links_.begin(), links_.end(), Voor);
}

// Inserting shifts the later links and may move the whole vector, so Link pointers and indexes
// taken before the call can no longer be relied on.
size_t KoppelControle::Voeg(const Link& l) {
  const auto it = std::upper_bound(links_.begin(), links_.end(), l, Voor);
  return size_t(links_.insert(it, l) - links_.begin());
}

// Looks for the same link from the other side: A and B swapped, soort mirrored, sub and rel equal.
// It searches binary, so links_ must be in link order. Among equal mirrors it takes the last live
// one while the link has no new id, otherwise the first. Null means that a person is missing, or
// that there is no mirror while herstel is off.
Link* KoppelControle::FindSpiegel(size_t i, bool herstel) {
  Link& l = links_[i];
  const bool heeftA = Bestaat(l.a), heeftB = Bestaat(l.b);
  if (heeftA && heeftB) {
    Link m = l;
    std::swap(m.a, m.b);
    m.soort = Spiegel(l.soort);
    auto [van, tot] = std::equal_range(links_.begin(), links_.end(), m, Voor);
    Link* gevonden = nullptr;
    for (auto it = van; it != tot; ++it)
      if (!it->weg && (!gevonden || l.nieuw == 0)) gevonden = &*it;
    if (gevonden) return gevonden;
    if (herstel) {
      // New mirrors wait in erbij_ so that links_ keeps its size and order during the pass. Two
      // equal links without a mirror share one new mirror, since the second finds it here.
      for (auto& e : erbij_)
        if (Sleutel(e) == Sleutel(m)) return &e;
      regel_("<p>Persoon " + std::to_string(l.a) + " is gekoppeld als " + Woord(m.soort) +
             "aan persoon " + link_(l.b) +
             ". De koppeling tussen beide personen ontbrak en is nu hersteld. Controleer "
             "eventueel deze koppeling.</p>");
      vlag_.hersteld = true;
      m.weg = false;
      erbij_.push_back(m);
      return &erbij_.back();
    }
    vlag_.hersteld = true;
    regel_("<p>[3] Onjuiste koppeling gevonden (tussen " + link_(l.b) + " en " + link_(l.a) +
           "die niet door pre-controle is verwijderd. U hoeft geen actie te ondernemen.</p>");
    return nullptr;
  }
  if (herstel) {
    if (heeftA || heeftB)
      regel_("<p>Persoon " + link_(heeftA ? l.a : l.b) + Woord(l.soort) +
             " aan een persoon die niet meer in het bestand voorkomt. De koppeling is verwijderd "
             "en u hoeft geen actie te ondernemen.</p>");
    vlag_.hersteld = true;
    l.weg = true;
    return nullptr;
  }
  vlag_.hersteld = true;
  regel_(std::string("<p>[") + (heeftA || heeftB ? "2" : "1") +
         "] Onjuiste koppeling gevonden (tussen " + link_(l.a) + " en " + link_(l.b) +
         "die niet door pre-controle is verwijderd. U hoeft geen actie te ondernemen.</p>");
  return nullptr;
}

bool KoppelControle::Run(std::vector<uint8_t>& xri, std::vector<uint8_t>& xhi) {
  constexpr size_t kKop = 20;
  if (xri.size() < kKop) return true;  // no links: the file stays as it is
  // Counts whole links only: 121 bytes hold the header, 3 links and 5 bytes that are reported and
  // skipped.
  const size_t aantal = (xri.size() - kKop) / 32;
  if ((xri.size() - kKop) % 32) {
    vlag_.hersteld = true;
    regel_("<p>Het koppelingenbestand eindigt met " + std::to_string((xri.size() - kKop) % 32) +
           " bytes na de laatste volledige koppeling; deze zijn genegeerd. U hoeft geen actie te "
           "ondernemen.</p>");
  }
  if (aantal == 0) {
    xri.resize(kKop);
    return true;
  }
  for (size_t i = 0; i < aantal; ++i) {
    const uint8_t* p = &xri[kKop + i * 32];
    Link l{LeesU32(p),
           LeesU32(p + 4),
           LeesU32(p + 8),
           uint16_t(p[12] | p[13] << 8),
           uint16_t(p[14] | p[15] << 8),
           int32_t(LeesU32(p + 16)),
           int32_t(LeesU32(p + 20)),
           LeesU32(p + 24),
           0,
           0,
           false};
    links_.push_back(l);
  }
  // The size test comes first because xhi.size() - 20 would wrap around for a shorter file. A
  // partial entry at the end is not loaded.
  for (size_t p = kKop; xhi.size() >= 20 && p <= xhi.size() - 20; p += 20) {
    const uint8_t* q = &xhi[p];
    rel_.push_back({LeesU32(q), LeesU32(q + 4), LeesU32(q + 8), LeesU32(q + 12),
                    uint16_t(q[16] | q[17] << 8), uint16_t(q[18] | q[19] << 8), 0});
  }
  // Gives null for a number past the end or a record that is not 72 bytes long, so the fixed
  // offsets used on the result stay within it.
  const auto Record = [&](uint32_t nr) -> uint8_t* {
    return nr < sh_.size() && sh_[nr].size() == 72 ? sh_[nr].data() : nullptr;
  };
  // Pass 1 binary-searches, so the links are put in link order first.
  std::stable_sort(links_.begin(), links_.end(), Voor);

  // Pass 1: the relation of each marriage or registration witness.
  std::unordered_map<uint32_t, size_t> relOpId, nulOpPersoon;
  // emplace keeps the first entry, so with a double id the earlier relation wins. Relations
  // without an id can be found through either partner.
  for (size_t r = 0; r < rel_.size(); ++r) {
    relOpId.emplace(rel_[r].rel, r);
    if (rel_[r].rel == 0) {
      nulOpPersoon.emplace(rel_[r].a, r);
      nulOpPersoon.emplace(rel_[r].b, r);
    }
  }
  // Ties a witness to one marriage while the old ids are still there. A of the mirror is the
  // married person. The relation comes from the old id or, when that is 0, from the first relation
  // without an id that names this person. The id ends up in getuigeRel of the witness and partner
  // links, where passes 3 and 5 pick it up.
  for (size_t i = 0; i < links_.size(); ++i) {
    Link& l = links_[i];
    if ((l.soort != 13 && l.soort != 14) || l.getuigeRel != 0) continue;
    Link* u = FindSpiegel(i, false);
    if (!u) continue;
    Relatie* r = nullptr;
    if (l.rel != 0) {
      if (auto it = relOpId.find(l.rel); it != relOpId.end()) r = &rel_[it->second];
    } else if (auto it = nulOpPersoon.find(u->a); it != nulOpPersoon.end()) {
      r = &rel_[it->second];
      if (r->nieuw == 0) r->nieuw = Vers();
    }
    if (!r) continue;
    if (r->a != u->a && r->b != u->a) {
      vlag_.hersteld = true;
      regel_("<p>Identificatie huwelijk van " + link_(u->a) +
             "is niet uniek. Dit is opgelost en u hoeft geen actie te ondernemen.</p>");
      continue;
    }
    const uint8_t* rec = Record(r->recordNr);
    if (!rec) continue;
    r->vorm = uint16_t(rec[12] | rec[13] << 8);
    // Both sides change together, to 14 and 8, so that Spiegel still matches them.
    if (r->vorm == 1) {
      l.soort = 14;
      u->soort = 8;
    }
    // Searches with sub 0 and the record's own id, so lower_bound may stop at a partner link with
    // a higher sub or id. The loop then walks to the last partner link of that pair, and the test
    // after it rejects a hit on another pair or kind.
    Link sleutel{LeesU32(rec), LeesU32(rec + 4), LeesU32(rec + 8), 1, 0, 0, 0, 0, 0, 0, false};
    auto it = std::lower_bound(links_.begin(), links_.end(), sleutel, Voor);
    if (it == links_.end()) continue;
    while (it + 1 != links_.end() && (it + 1)->a == it->a && (it + 1)->b == it->b &&
           (it + 1)->soort == 1 && (it + 1)->nieuw == it->nieuw)
      ++it;
    if (it->a != sleutel.a || it->b != sleutel.b || it->soort != 1) continue;
    const size_t pi = size_t(it - links_.begin());
    Link* q = FindSpiegel(pi, false);
    if (!q) continue;
    r->nieuw = Zet(r->nieuw);
    l.getuigeRel = u->getuigeRel = links_[pi].getuigeRel = q->getuigeRel = r->nieuw;
  }
  for (auto& l : links_) {
    l.nieuw = 0;
    if (l.kwaliteit > 3) l.kwaliteit = 0;
  }
  // Pass 1 may have changed soort, which is part of the sort key, so the order is restored before
  // pass 2 searches again.
  std::stable_sort(links_.begin(), links_.end(), Voor);

  // Pass 2: every link gets its mirror; links to missing persons go.
  for (size_t i = 0; i < links_.size(); ++i)
    if (!links_[i].weg) FindSpiegel(i, true);
  // Only now that the loop is over can links_ grow. Sorteer also drops the links that pass 2
  // marked as weg.
  links_.insert(links_.end(), erbij_.begin(), erbij_.end());
  erbij_.clear();
  Sorteer();

  // Pass 3: partner relations.
  std::unordered_map<uint64_t, std::vector<size_t>> reeks;  // first run of each pair
  // Only the first unbroken run of a pair counts. With the pairs P, P, Q, P the list for P holds
  // relations 0 and 1, and the last one is passed over.
  for (size_t r = 0; r < rel_.size();) {
    const uint64_t k = Paar(rel_[r].a, rel_[r].b);
    const bool nieuw = !reeks.count(k);
    for (; r < rel_.size() && Paar(rel_[r].a, rel_[r].b) == k; ++r)
      if (nieuw) reeks[k].push_back(r);
  }
  for (size_t i = 0; i < links_.size(); ++i) {
    if (links_[i].soort != 1 || links_[i].nieuw != 0) continue;
    Link* t = FindSpiegel(i, false);
    if (!t) continue;
    Link& l = links_[i];
    Relatie* r = nullptr;
    if (auto it = reeks.find(Paar(l.a, l.b)); it != reeks.end() && !it->second.empty()) {
      // A pair can have several relations. The link takes the one with its old id or with the id
      // from pass 1; if neither fits, the last of the run is used.
      for (size_t x : it->second)
        if (rel_[x].rel == l.rel || (l.getuigeRel != 0 && rel_[x].nieuw == l.getuigeRel)) {
          r = &rel_[x];
          break;
        }
      if (!r) r = &rel_[it->second.back()];
    }
    if (r) {
      // Relation, both links and record get the same id. The mirror now has nieuw set, so the loop
      // skips it when it gets there.
      const uint32_t v = Zet(r->nieuw);
      r->rel = r->nieuw = l.nieuw = t->nieuw = v;
      if (uint8_t* rec = Record(r->recordNr)) ZetU32(rec + 8, v);
    } else {
      // A blank record gets the two persons, the id and vorm 3. The relation is added to reeks as
      // well, so another link of this pair reuses it instead of making a second one.
      const uint32_t v = Zet(l.getuigeRel);
      l.nieuw = t->nieuw = v;
      std::vector<uint8_t> rec(72, 0);
      ZetU32(rec.data(), l.a);
      ZetU32(rec.data() + 4, l.b);
      ZetU32(rec.data() + 8, v);
      rec[12] = 3;
      rel_.push_back({l.a, l.b, uint32_t(sh_.size()), v, 3, 0, v});
      reeks[Paar(l.a, l.b)].push_back(rel_.size() - 1);
      sh_.push_back(std::move(rec));
      vlag_.hersteld = true;
      regel_("<p>Relatierecord gemaakt voor " + link_(l.a) + " en " + link_(l.b) +
             " aangezien er geen relatierecord aanwezig was. U hoeft geen actie te "
             "ondernemen.</p>");
    }
  }
  // Relations that got no new id are left out of the index. Their records stay in sh_, so the
  // recordNr of the others remains right.
  std::vector<Relatie> index;
  for (const auto& r : rel_)
    if (r.nieuw) {
      index.push_back(r);
      index.back().rel = r.nieuw;
    }
  std::stable_sort(index.begin(), index.end(),
                   [](const Relatie& x, const Relatie& y) { return x.rel < y.rel; });

  // Pass 4: parents.
  const auto Vrouw = [&](uint32_t id) {
    auto it = personen_.find(id);
    return it != personen_.end() && it->second[32] == 0;
  };
  // The key has the lowest value in each field after A, so the search ends at the first link of
  // this person, or where it would be.
  const auto VanPersoon = [&](uint32_t a) {
    Link k{a, 0, 0, 0, 0, 0, INT32_MIN, 0, 0, 0, false};
    return size_t(std::lower_bound(links_.begin(), links_.end(), k, Voor) - links_.begin());
  };
  for (size_t i = 0; i < links_.size(); ++i) {
    if (links_[i].soort != 2 || links_[i].nieuw != 0) continue;
    Link* u = FindSpiegel(i, false);
    if (!u) continue;
    // A parent link with another sub is not matched with a second parent; it gets an id of its
    // own.
    if (links_[i].sub != 0) {
      links_[i].nieuw = u->nieuw = Vers();
      continue;
    }
    size_t w = links_.size();
    for (size_t j = i + 1; j < links_.size() && links_[j].a == links_[i].a; ++j)
      if (links_[j].soort == 2 && links_[j].sub == 0) {
        w = j;
        break;
      }
    // Copied as values because the insertions below can move the links they come from.
    const uint32_t kind = links_[i].a, p1 = links_[i].b;
    // With one known parent, children who also have only that parent share an id. If parent 5 has
    // children 8 and 9, child 8 gets a fresh id, and child 9 finds it on the link from 5 to 8. A
    // child with another parent as well is passed over.
    if (w == links_.size()) {
      uint32_t v = 0;
      for (size_t j = VanPersoon(p1); j < links_.size() && links_[j].a == p1; ++j) {
        const Link& k = links_[j];
        if (k.soort != 3 || k.nieuw == 0) continue;
        bool ander = false;
        for (size_t m = VanPersoon(k.b); m < links_.size() && links_[m].a == k.b; ++m)
          if (links_[m].soort == 2 && links_[m].sub == 0 && links_[m].b != p1) ander = true;
        if (!ander) {
          v = k.nieuw;
          break;
        }
      }
      links_[i].nieuw = u->nieuw = Zet(v);
      continue;
    }
    const uint32_t p2 = links_[w].b;
    std::vector<size_t> partners;
    for (size_t j = VanPersoon(p1); j < links_.size() && links_[j].a == p1; ++j)
      if (links_[j].b == p2 && links_[j].soort == 1) partners.push_back(j);
    uint32_t v = 0;
    if (partners.size() == 1) {
      v = links_[partners[0]].nieuw;
    } else if (partners.empty()) {
      v = Vers();
      for (auto [x, y] : {std::pair{p1, p2}, std::pair{p2, p1}}) {
        Link k{x, y, 0, 1, 0, 0, 4, 0, 0, v, false};
        if (std::binary_search(links_.begin(), links_.end(), k, Voor)) continue;
        // A link inserted at or before i pushes the current link one place up: with i at 10 and an
        // insertion at 7 it is now at 11.
        if (Voeg(k) <= i) ++i;
      }
      std::vector<uint8_t> rec(72, 0);
      const bool wissel = Vrouw(p1);
      ZetU32(rec.data(), wissel ? p2 : p1);
      ZetU32(rec.data() + 4, wissel ? p1 : p2);
      ZetU32(rec.data() + 8, v);
      rec[12] = 4;
      // v is the highest id so far, so adding at the end keeps the index in id order.
      index.push_back(
          {LeesU32(rec.data()), LeesU32(rec.data() + 4), uint32_t(sh_.size()), v, 4, 0, v});
      sh_.push_back(std::move(rec));
      vlag_.hersteld = true;
      regel_("<p>Relatie (type GEEN) gemaakt tussen " + link_(p1) + " en " + link_(p2) +
             " in verband met hun gezamenlijk biologisch kind " + link_(kind) +
             ". U hoeft geen actie te ondernemen.</p>");
    } else {
      std::unordered_map<uint32_t, size_t> opId;
      for (size_t x = 0; x < index.size(); ++x) opId.emplace(index[x].rel, x);
      std::vector<const uint8_t*> recs;
      for (size_t j : partners) {
        auto it = opId.find(links_[j].nieuw);
        const uint8_t* rec = it == opId.end() ? nullptr : Record(index[it->second].recordNr);
        if (!rec)
          regel_("<p>Koppeling " + std::to_string(links_[j].nieuw) +
                 " niet gevonden. U hoeft geen actie te ondernemen.</p>");
        else
          recs.push_back(rec);
      }
      // The date at offset 40 counts only when the one at 28 is 0.
      const auto Datum_ = [](const uint8_t* r) {
        return Datum(LeesU32(r + 28) ? LeesU32(r + 28) : LeesU32(r + 40));
      };
      std::stable_sort(recs.begin(), recs.end(), [&](const uint8_t* x, const uint8_t* y) {
        return CompareDatum(Datum_(x), Datum_(y)) < 0;
      });
      if (recs.empty()) {
        vlag_.letOp = true;
        regel_("<p><b>LET OP:</b> Relatie-koppeling zonder relatie-record (" + link_(p1) + " en " +
               link_(p2) + " Neem a.u.b contact op met onze helpdesk via " + kWebsite + "</p>");
      }
      uint32_t kindDatum = 0;
      if (auto it = personen_.find(kind); it != personen_.end())
        kindDatum = LeesU32(it->second.data() + 24) ? LeesU32(it->second.data() + 24)
                                                    : LeesU32(it->second.data() + 52);
      if (!recs.empty() && kindDatum) {
        v = links_[partners[0]].nieuw;
        // Goes back from the latest relation to the first one dated before the child. With
        // relations in 1900 and 1910, a child of 1905 gets the one of 1900. A child of 1895 keeps
        // the id of the first partner link, set above.
        for (auto it = recs.rbegin(); it != recs.rend(); ++it)
          if (CompareDatum(Datum_(*it), Datum(kindDatum)) < 0) {
            v = LeesU32(*it + 8);
            break;
          }
      } else {
        v = links_[partners[0]].nieuw;
        if (!kindDatum) {
          vlag_.letOp = true;
          regel_("<p><b>LET OP</b> Persoon " + link_(kind) + " is kind van personen " + link_(p1) +
                 " en" + link_(p2) +
                 ". De ouders hebben meerdere relaties en het conversieprogramma kan niet precies "
                 "bepalen uit welke relatie het kind is geboren.</p>");
        }
      }
    }
    // Insertions may have moved W: find it again by its key.
    for (size_t j = i + 1; j < links_.size() && links_[j].a == kind; ++j)
      if (links_[j].soort == 2 && links_[j].sub == 0 && links_[j].b == p2) {
        w = j;
        break;
      }
    links_[i].nieuw = v;
    // Searched again because u may point to a place that has since moved.
    if (Link* uu = FindSpiegel(i, false)) uu->nieuw = v;
    links_[w].nieuw = v;
    if (Link* w2 = FindSpiegel(w, false)) w2->nieuw = v;
  }

  // Pass 5: the remaining marriage witnesses.
  for (size_t i = 0; i < links_.size(); ++i) {
    Link& l = links_[i];
    if (l.weg || (l.soort != 13 && l.soort != 14) || l.nieuw != 0) continue;
    Link* m = FindSpiegel(i, false);
    if (!m) continue;
    if (l.getuigeRel != 0) {
      l.nieuw = m->nieuw = l.getuigeRel;
      continue;
    }
    std::vector<size_t> partners;
    for (size_t j = VanPersoon(l.b); j < links_.size() && links_[j].a == l.b; ++j)
      if (links_[j].soort == 1 && !links_[j].weg) partners.push_back(j);
    if (partners.empty()) {
      vlag_.hersteld = true;
      regel_("<p>[6] Onjuiste koppeling verwijderd. U hoeft geen actie te ondernemen.</p>");
      // Both sides are only marked here; erasing them would shift the indexes the loop is using.
      l.weg = m->weg = true;
      continue;
    }
    if (partners.size() == 1) {
      int gelijk = 0;
      for (size_t j = VanPersoon(l.a); j < links_.size() && links_[j].a == l.a; ++j)
        if (!links_[j].weg && links_[j].b == l.b && links_[j].soort == l.soort &&
            links_[j].sub == l.sub)
          ++gelijk;
      if (gelijk > 1) {
        vlag_.letOp = true;
        regel_("<p><b>LET OP</b> Persoon " + link_(l.a) +
               " is tweemaal getuige bij hetzelfde huwelijk van persoon " + link_(l.b) + ".</p>");
      }
    } else {
      vlag_.letOp = true;
      regel_("<p><b>LET OP</b> Persoon " + link_(l.a) +
             " is getuige bij een huwelijk van persoon " + link_(l.b) +
             ". Laatstgenoemde persoon heeft meerdere huwelijken en het conversieprogramma kan "
             "niet bepalen bij welk huwelijk de getuige precies hoort.</p>");
    }
    // With several partner links the first in link order is used, which is the partner with the
    // lowest number: 12 goes before 30.
    l.nieuw = m->nieuw = links_[partners[0]].nieuw;
  }

  // Written back by person A; the file ends after the last link.
  links_.erase(std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.weg; }),
               links_.end());
  std::stable_sort(links_.begin(), links_.end(),
                   [](const Link& x, const Link& y) { return x.a < y.a; });
  xri.resize(kKop + links_.size() * 32);
  for (size_t i = 0; i < links_.size(); ++i) {
    uint8_t* p = &xri[kKop + i * 32];
    const Link& l = links_[i];
    ZetU32(p, l.a);
    ZetU32(p + 4, l.b);
    // Witness links other than marriage and registration got no id in the passes, so they are
    // written with 0.
    ZetU32(p + 8, l.nieuw);
    p[12] = uint8_t(l.soort);
    p[13] = uint8_t(l.soort >> 8);
    p[14] = uint8_t(l.x14);
    p[15] = uint8_t(l.x14 >> 8);
    ZetU32(p + 16, uint32_t(l.kwaliteit));
    ZetU32(p + 20, uint32_t(l.sub));
    ZetU32(p + 24, l.volgorde);
    ZetU32(p + 28, l.getuigeRel);
  }
  // Only the old header is kept, filled up with zeros to 20 bytes if the file was shorter. The
  // entries are all written anew from index.
  std::vector<uint8_t> kop(xhi.begin(), xhi.begin() + std::min<size_t>(kKop, xhi.size()));
  kop.resize(kKop);
  xhi = kop;
  for (const auto& r : index) {
    uint8_t e[20];
    ZetU32(e, r.a);
    ZetU32(e + 4, r.b);
    ZetU32(e + 8, r.recordNr);
    ZetU32(e + 12, r.rel);
    e[16] = uint8_t(r.vorm);
    e[17] = uint8_t(r.vorm >> 8);
    e[18] = uint8_t(r.x18);
    e[19] = uint8_t(r.x18 >> 8);
    xhi.insert(xhi.end(), e, e + 20);
  }
  return true;
}
