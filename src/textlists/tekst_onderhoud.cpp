/*
 * Renames, merges, sorts and deletes the texts of a pool and builds HTML tables about them.
 * Records, group names and sort links refer to a text by its id, so a merge moves those references
 * first and deletes the old text last, and both removals look for references before they delete.
 * Store does double duty: with id 0 it gives the id of a wording, adding it where needed, and with
 * an id and a null text it deletes. The two overviews with persons share RegelsHtml for their
 * rows.
 */
#include "textlists/tekst_onderhoud.h"

#include <set>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/tekst_case.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace textlists {

namespace {

std::string Kopie(const TxtFile& pool, uint32_t id) {
  return std::string(pool.GetText(id).value_or(""));
}

}  // namespace

// Works in three passes: the record fields through LoopVelden, whose callback changes the id in
// place, then the group names, then the sort links. A counted failure in the first two does not
// stop the later ones, so as many references as possible have moved before the result says whether
// the old text may go.
bool BestandenAanpassen(Stamboom& boom, TxtFile& pool, uint32_t oudId, uint32_t nieuwId,
                        Voortgang* voortgang) {
  const int nummer = pool.pool_number();
  LoopFouten fouten =
      LoopVelden(boom, nummer, voortgang, [&](const TekstVeld&, uint32_t, uint32_t& id) {
        if (id == oudId) id = nieuwId;
      });
  if (nummer == kPoolGroepnaam) {
    // Every group carrying the old name, in file order; a group that cannot
    // be rewritten ends the loop instead of finding itself again.
    for (GROEP g = boom.FindGroepByNaam(oudId); g.groupId != 0; g = boom.FindGroepByNaam(oudId)) {
      g.name = nieuwId;
      if (!boom.UpdateGroep(g)) {
        ++fouten.onschrijfbaar;
        break;
      }
    }
  }
  // Texts sorted as the old text are sorted as the new one.
  if (voortgang) voortgang->SetMax(pool.count());
  for (int32_t rij = 0; rij < pool.count(); ++rij) {
    uint32_t id = 0;
    uint32_t link = 0;
    // id was just read from the pool; a disk failure throws.
    if (pool.GetRow(rij, &id, &link) && link == oudId)
      static_cast<void>(pool.SetLink(id, nieuwId, true));
    if (voortgang) voortgang->SetPos(rij + 1);
  }
  return fouten.Geen();
}

// The id that Store gives for the new wording decides the course. If it is the old id, say 7
// again, only the wording is replaced and no record is touched. If it is another, say 12, the
// references to 7 become 12 and text 7 is deleted, also when 12 was added just now.
WijzigUitkomst TekstWijzigen(Stamboom& boom, TxtFile& pool, uint32_t oudId,
                             std::string_view nieuwRuw, Voortgang* voortgang) {
  WijzigUitkomst uit;
  if (pool.pool_number() == kPoolMateriaal || oudId == 0) return uit;
  const size_t begin = nieuwRuw.find_first_not_of(' ');
  if (begin == std::string_view::npos) return uit;
  const std::string nieuw(nieuwRuw.substr(begin, nieuwRuw.find_last_not_of(' ') - begin + 1));
  // The steps below may move the stored texts.
  const std::string oud = Kopie(pool, oudId);
  // The rename or the merge lasts whole with one flush, as an edit does.
  const auto bewerking = boom.Bewerking();
  // Stands before the first write, so that First can still name the earliest refusal after all
  // records were tried.
  const platform::FileErrorWatch fouten;

  uit.nieuwId = pool.Store(0, nieuw.c_str(), true);
  if (uit.nieuwId == oudId) {
    pool.ReplaceText(nieuw, true);
    uit.soort = WijzigUitkomst::Hernoemd;
  } else if (BestandenAanpassen(boom, pool, oudId, uit.nieuwId, voortgang)) {
    // Comes after the references have moved; the other way round, a record could keep an id
    // without a text.
    pool.Store(oudId, nullptr, true);
    uit.soort = WijzigUitkomst::Samengevoegd;
  } else {
    // A record may still hold the old id: the text stays until a run
    // without failures.
    WriteLog(TranslateTekst("Niet alle records konden worden aangepast; de tekst") + " \"" + oud +
             "\" " + TranslateTekst("blijft bestaan."));
    uit.soort = WijzigUitkomst::Onvolledig;
    uit.fout = fouten.First();
  }
  WriteLog(TranslateTekst("Tekst gewijzigd: ") + oud + " ->  " + nieuw + ".");
  boom.Personen().Sort(true);
  boom.MarkGroepenForTekst(oud, nieuw);
  return uit;
}

uint32_t SorteerAls(TxtFile& pool, uint32_t id, std::string_view sleutelRuw) {
  const size_t begin = sleutelRuw.find_first_not_of(' ');
  const std::string sleutel =
      begin == std::string_view::npos
          ? std::string()
          : std::string(sleutelRuw.substr(begin, sleutelRuw.find_last_not_of(' ') - begin + 1));
  uint32_t oudLink = 0;
  pool.GetRow(pool.FindRow(Kopie(pool, id)), nullptr, &oudLink);
  const std::string vorige = oudLink != 0 ? Kopie(pool, oudLink) : std::string();
  // Read before Store, to tell a new key from an existing text. With NextId 40, a key stored as 40
  // was added here and goes again if SetLink throws; a key found as 12 was there already and
  // stays.
  const uint32_t volgende = pool.NextId();
  const uint32_t sleutelId = sleutel.empty() ? 0 : pool.Store(0, sleutel.c_str(), true);
  try {
    if (!pool.SetLink(id, sleutelId, true)) return oudLink;  // the text is gone: nothing sorted
  } catch (const Exception&) {
    // A key added for this sort goes again with the refusal.
    if (sleutelId >= volgende) {
      // A failure here is only logged, so that the throw below still passes on the exception that
      // refused the sort.
      try {
        pool.Store(sleutelId, nullptr, true);
      } catch (const Exception& e) {
        WriteLog(e.Message());
      }
    }
    throw;
  }
  WriteLog(TranslateTekst("Tekst sortering gewijzigd: ") + vorige + " ->  " + sleutel + ".");
  return sleutelId;
}

// Gathers the ids first and deletes them in a second loop, so that the row loop does not run over
// a changing pool. It stops when the used texts cannot be collected, because an incomplete set
// would make used texts look unused.
OpruimUitkomst VerwijderOverbodig(Stamboom& boom, TxtFile& pool, Voortgang* voortgang) {
  OpruimUitkomst uit;
  if (!boom.CollectGebruikteTeksten(pool.pool_number())) {
    uit.gelukt = false;
    return uit;
  }
  const std::set<uint32_t> gebruikt = boom.gebruikteTeksten;
  std::set<uint32_t> weg;
  if (voortgang) voortgang->SetMax(pool.count());
  for (int32_t rij = 0; rij < pool.count(); ++rij) {
    uint32_t id = 0;
    // Links are judged before anything is deleted: if the unused text A is sorted as B, this run
    // removes A but keeps B, even when no record uses B.
    if (pool.GetRowText(rij, &id, false) && !gebruikt.contains(id) && !pool.IsLinked(id)) {
      weg.insert(id);
    }
    if (voortgang) voortgang->SetPos(rij + 1);
  }
  {
    // The removals last together, with one flush.
    const auto bewerking = boom.Bewerking();
    for (uint32_t id : weg) {
      // Logged once the pool took the removal.
      const std::string regel = "Tekst (" + std::to_string(id) + ") \"" + Kopie(pool, id) + "\" " +
                                TranslateTekst("verwijderd (wordt niet meer gebruikt).");
      pool.Store(id, nullptr, true);
      WriteLog(regel);
    }
  }
  uit.verwijderd = static_cast<int>(weg.size());
  if (uit.verwijderd > 0) {
    // The removals hold without it: a pool the disk has no room to compact
    // keeps their bytes, marked deleted, until a later run.
    try {
      pool.Pack(nullptr);
    } catch (const Exception& e) {
      WriteLog(e.Message());
    }
  }
  return uit;
}

std::string OpruimMelding(int n) {
  return TranslateTekst(n == 1 ? "Er is " : "Er zijn ") +
         (n == 0 ? TranslateTekst("geen") : std::to_string(n)) + TranslateTekst(" overbodige") +
         TranslateTekst(n == 1 ? " tekst" : " teksten") +
         TranslateTekst(n > 0 ? " verwijderd. Zie het log-bestand voor meer informatie."
                              : " gevonden.");
}

// A use that was found settles the matter, so InGebruik is tested before the read failures.
// Without one, an unreadable record might still hold the id, hence Onzeker and no deletion.
EnkelVerwijderd VerwijderTekst(Stamboom& boom, TxtFile& pool, uint32_t id) {
  LoopFouten fouten;
  const PersoonRegels regels = ZoekPersonen(boom, pool.pool_number(), id, nullptr, &fouten);
  if (!regels.empty() || pool.IsLinked(id) ||
      (pool.pool_number() == kPoolGroepnaam && boom.FindGroepByNaam(id).groupId != 0)) {
    return EnkelVerwijderd::InGebruik;
  }
  if (!fouten.Geen()) return EnkelVerwijderd::Onzeker;
  const auto bewerking = boom.Bewerking();
  pool.Store(id, nullptr, true);
  return EnkelVerwijderd::Verwijderd;
}

// Rows van to tot are 0-based and both included, cut off at the pool's end: with 10 texts, 8 to 20
// gives rows 8 and 9.
std::string LijstOverzichtHtml(const TxtFile& pool, const std::string& kop, int van, int tot,
                               bool tweeKolommen) {
  std::string html = "<p><b>" + HtmlEscape(kop) + "</b></p><table><tr><td><i>" +
                     TranslateTekst("Tekst") + "</i></td>";
  if (tweeKolommen) html += "<td><i>" + TranslateTekst("Sorteren als") + "</i></td>";
  html += "</tr>";
  for (int rij = van; rij <= tot && rij < pool.count(); ++rij) {
    uint32_t id = 0;
    uint32_t link = 0;
    const std::string tekst(pool.GetRow(rij, &id, &link).value_or(""));
    html += "<tr><td>" + HtmlEscape(tekst) + "</td>";
    if (tweeKolommen) {
      // A link equal to the text's own id means it sorts as itself, so the key cell stays empty.
      html += link == id ? "<td></td>" : "<td>" + HtmlEscape(Kopie(pool, link)) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table>";
}

namespace {

void RegelsHtml(Stamboom& boom, const PersoonRegels& regels, int pool, bool links,
                std::string& html) {
  for (const PersoonRegel& r : regels) {
    if (r.Persoon == 0) {
      html += "<tr><td>" + TranslateTekst("[onbekend]");
    } else {
      // Skips a number without a person before the row is opened, so no half row is left behind.
      if (boom.Personen().GetPersoon(r.Persoon).persoon.id == 0) continue;
      html += "<tr><td>";
      if (links) {
        // Only the number goes into the link.
        const std::string nr = std::to_string(r.Persoon);
        html += "<a href=\"[JUMP]" + nr + "\">" + nr + "</a> ";
      }
      html += HtmlEscape(r.Tekst);
    }
    html += "</td><td>" + HtmlEscape(VeldLabel(pool, r.Veld)) + "</td></tr>";
  }
}

}  // namespace

std::string TotaalOverzichtHtml(Stamboom& boom, TxtFile& pool, const std::string& kop, int van,
                                int tot, Voortgang* voortgang) {
  // One walk for all texts instead of one search per text.
  const auto gebruik = ZoekAllePersonen(boom, pool.pool_number(), voortgang);
  std::string html = "<p><b>" + HtmlEscape(kop) + "</b></p><table>";
  for (int rij = van; rij <= tot && rij < pool.count(); ++rij) {
    uint32_t id = 0;
    const std::string tekst(pool.GetRowText(rij, &id, false).value_or(""));
    html += "<tr><td bgcolor=\"#F0F0F0\">" + HtmlEscape(tekst) +
            "</td><td bgcolor=\"#F0F0F0\">&nbsp;</td></tr>";
    const auto it = gebruik.find(id);
    if (it == gebruik.end() || it->second.empty()) {
      html += "<tr><td>" + TranslateTekst("[Geen personen]") +
              "</td><td></td></tr><tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
      continue;
    }
    RegelsHtml(boom, it->second, pool.pool_number(), true, html);
    html += "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>";
  }
  return html + "</table>";
}

std::string ResultaatOverzichtHtml(Stamboom& boom, int pool, const std::string& kop,
                                   const std::string& tekst, const PersoonRegels& regels) {
  std::string html = "<p><b>" + HtmlEscape(kop) + "<br />" + HtmlEscape(tekst) +
                     "</b></p><table><tr><td><i>" + TranslateTekst("Persoon") + "</i></td><td><i>" +
                     TranslateTekst("Veld") + "</i></td></tr>";
  RegelsHtml(boom, regels, pool, false, html);
  return html + "</table>";
}

// Finds the matches in lower-case copies but cuts the pieces from the original at the same
// positions, so LowerCaseTekst must keep the length. "Anna" with "AN" gives "An" in bold, then
// "na". Escaping comes last, per piece, as it would shift the positions.
std::string MarkeerZoektekst(std::string_view tekst, std::string_view zoek) {
  // An empty search text would match without ever moving pos, and the loop below would not end.
  if (zoek.empty()) return HtmlEscape(tekst);
  const std::string laag = LowerCaseTekst(std::string(tekst));
  const std::string zoekLaag = LowerCaseTekst(std::string(zoek));
  std::string html;
  size_t pos = 0;
  for (size_t hit = laag.find(zoekLaag); hit != std::string::npos; hit = laag.find(zoekLaag, pos)) {
    html += HtmlEscape(tekst.substr(pos, hit - pos)) + "<b>" +
            HtmlEscape(tekst.substr(hit, zoek.size())) + "</b>";
    // Goes on behind the match, so "aa" in "aaa" is marked once.
    pos = hit + zoek.size();
  }
  return html + HtmlEscape(tekst.substr(pos));
}

}  // namespace textlists
