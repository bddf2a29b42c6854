/*
 * Runs the chosen checks over the visible persons and returns the findings as rows, logging each
 * one as it goes. Voer drives up to four passes: the person checks with the name-neighbour
 * comparison, then, when the database option is on, the parents, the relation ids and the internal
 * numbers. The first two passes share one list of ids taken at the start, and the last sorts the
 * persons anew. Before each unit of work Stap moves one gauge position shared by the passes and
 * asks whether to stop; a stop skips the later passes but keeps the rows found so far.
 */
#include "checks/controle_run.h"

#include <map>
#include <utility>

#include "app/globals.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"

namespace {

// Key numbers for the slots of PersonenSortering. The first four order the persons for the
// duplicate comparison, the last one brings equal internal numbers together.
constexpr uint32_t kSleutelAchternaam = 2;
constexpr uint32_t kSleutelVoornamen = 3;
constexpr uint32_t kSleutelGeboortedatum = 5;
constexpr uint32_t kSleutelGeboorteplaats = 6;
constexpr uint32_t kSleutelInternNummer = 16;

std::string Nr(uint32_t id) { return std::to_string(id); }

void Log(const std::string& tekst) { ProgrammaLog().Log(tekst); }

}  // namespace

// Takes its own copy of the sort keys, so it must be constructed before the first SortPersonen of
// the run.
ControleSorteringTerug::ControleSorteringTerug(Personen& personen)
    : personen_(personen), bewaard_(personen.Vergelijker().Sortering()) {}

ControleSorteringTerug::~ControleSorteringTerug() {
  try {
    personen_.SortPersonen(bewaard_);
  } catch (...) {
    // A destructor may not throw; the keys are set even when the sort failed.
    personen_.Vergelijker().SetSortering(bewaard_);
  }
}

ControleRun::ControleRun(Stamboom& boom, Voortgang& voortgang, hrControle::Klok klok)
    : boom_(boom), voortgang_(voortgang), klok_(std::move(klok)) {}

// Must match the Stap calls in Voer, or the gauge ends short or overshoots. With 5 persons, 4
// links and the database checks on: 5 + 5 + 4 + 4 = 18. The test on n keeps the unsigned n - 1
// from wrapping around in an empty tree.
int ControleRun::Stappen(const ControleOpties& o) const {
  const size_t n = boom_.Personen().Zichtbaar().size();
  size_t stappen = n;
  if (o.Twee(ControleOpties::kInconsistentie))
    stappen += n + boom_.koppelingen.size() + (n > 0 ? n - 1 : 0);
  return static_cast<int>(stappen);
}

// Returns false on a stop, without counting the step. BijStap runs before the stop is asked, so a
// hook that throws leaves Voer even when a stop is pending.
bool ControleRun::Stap(int pass) {
  if (BijStap) BijStap(pass);
  if (voortgang_.Gestopt()) return false;
  voortgang_.SetPos(++positie_);
  return true;
}

std::string ControleRun::Regel(uint32_t persoonId) const {
  const PERSOON_REC p = boom_.Personen().GetPersoon(persoonId);
  // A record with id 0 means the person was not found; the row then shows the number instead of a
  // summary.
  if (p.persoon.id == 0) return TranslateTekst("Persoon onbekend") + " " + Nr(persoonId);
  return boom_.GetPersoonSamenvatting(p, false);
}

// Example: parent links with relation ids 7 and 8 give 1. If both carry 7, the first parent needs
// a partner link to the second that also carries 7; a partner link with 9 gives 2. For a kind
// other than 0, only the first two parents are compared when there are more.
int ControleRun::ControleerOuders(Stamboom& boom, uint32_t persoonId, int16_t ouderSoort) {
  PERSOON_RELATIE ouders;
  boom.GetOudersVanSoort(persoonId, ouders, ouderSoort);
  if (ouders.size() < 2) return 0;
  if (ouders.size() > 2 && ouderSoort == 0) return 3;
  const uint32_t relatie = ouders[0].koppeling.relationId;
  if (ouders[1].koppeling.relationId != relatie) return 1;
  PERSOON_RELATIE partners;
  boom.LoadRelaties(ouders[0].koppeling.personB, kPartner, 0, partners);
  for (const PEREL& e : partners)
    if (e.koppeling.relationId == relatie && e.koppeling.personB == ouders[1].koppeling.personB)
      return 0;
  return 2;
}

std::string ControleRun::OudersMelding(int code) {
  switch (code) {
    case 1:
      return TranslateTekst("Relatiecodes met ouders inconsistent");
    case 2:
      return TranslateTekst("Relatiecode tussen de ouders inconsistent");
    case 3:
      return TranslateTekst("Te veel biologische ouders");
    default:
      return {};
  }
}

ControleRunUitkomst ControleRun::Voer(const ControleOpties& o) {
  ControleRunUitkomst uit;
  Personen& personen = boom_.Personen();
  // The clock is copied, not moved, so Voer can be called again on the same object.
  hrControle controle(&boom_, klok_);
  Log("CONTROLEER ALLE PERSONEN: START");
  positie_ = 0;
  voortgang_.SetMax(Stappen(o));
  voortgang_.SetPos(0);

  const bool dubbel = o.Een(ControleOpties::kDubbel);
  const bool database = o.Twee(ControleOpties::kInconsistentie);
  bool gestopt = false;
  {
    // Lives until the end of this block, so the old order is back before the closing log lines,
    // and also when a pass throws.
    ControleSorteringTerug terug(personen);
    // ComparePersonen sees only neighbours in the list, so likely duplicates have to be sorted
    // next to each other first. Without this option the list keeps its present order.
    if (dubbel) {
      PersonenSortering opNaam;
      opNaam.sleutels.fill(0);
      opNaam.sleutels[0] = kSleutelAchternaam;
      opNaam.sleutels[1] = kSleutelVoornamen;
      opNaam.sleutels[2] = kSleutelGeboortedatum;
      opNaam.sleutels[3] = kSleutelGeboorteplaats;
      opNaam.sorteerGeneraties = personen.Vergelijker().Sortering().sorteerGeneraties;
      personen.SortPersonen(opNaam);
    }
    // The ids first: marking a person deceased rewrites its record and
    // moves it through the lists.
    std::vector<uint32_t> ids;
    ids.reserve(personen.Zichtbaar().size());
    for (const PERSOON* p : personen.Zichtbaar()) ids.push_back(p->id);
    const size_t n = ids.size();

    {
      // Persons marked deceased go to disk with one flush at the end.
      const auto bewerking = boom_.Bewerking();
      // The ids 10, 11 and 12 are checked one by one and compared as 10 with 11 and 11 with 12;
      // the last has no neighbour after it.
      for (size_t i = 0; i < n && !gestopt; ++i) {
        if (!Stap(1)) {
          gestopt = true;
          break;
        }
        std::string tekst = controle.ControlePersoon(ids[i], o);
        if (!tekst.empty()) {
          // Logged before the row is added, because the push moves the text away. The string is
          // assigned anew before its next use.
          Log("Controle persoon [" + Nr(ids[i]) + "]: " + tekst);
          uit.regels.push_back({ids[i], 0, 0, std::move(tekst)});
        }
        if (dubbel && i + 1 < n) {
          tekst = controle.ComparePersonen(ids[i], ids[i + 1], o);
          if (!tekst.empty()) {
            Log("Controle persoon [" + Nr(ids[i]) + "] en [" + Nr(ids[i + 1]) + "]: " + tekst);
            uit.regels.push_back({ids[i], ids[i + 1], 0, std::move(tekst)});
          }
        }
      }
    }

    if (database && !gestopt) {
      for (size_t i = 0; i < n; ++i) {
        if (!Stap(2)) {
          gestopt = true;
          break;
        }
        const int code = ControleerOuders(boom_, ids[i], 0);
        if (code == 0) continue;
        const PERSOON_REC p = personen.GetPersoon(ids[i]);
        const std::string tekst = p.persoon.id == 0 ? std::string()
                                                    : boom_.GetPersoonSamenvatting(p, false) +
                                                          "\r\n" + OudersMelding(code);
        Log("Controle persoon [" + Nr(ids[i]) + "] " + tekst);
        uit.regels.push_back({p.persoon.id != 0 ? p.persoon.id : ids[i], 0, 0, tekst});
      }
    }

    if (database && !gestopt) {
      // The first couple seen for each relation id; later couples with that id are held against
      // it.
      std::map<uint32_t, std::pair<uint32_t, uint32_t>> gezien;
      const auto rij = [&](uint32_t a, uint32_t b, uint32_t relatie) {
        Log("Controle persoon [" + Nr(a) + "] en [" + Nr(b) + "]: relatiecode niet uniek");
        std::string tekst =
            Regel(a) + "\r\n" + Regel(b) + "\r\n" + TranslateTekst("Relatiecode niet uniek");
        if (DebugModus) tekst += " (" + Nr(relatie) + ")";
        uit.regels.push_back({a, b, 0, std::move(tekst)});
      };
      // A copy: the rows read persons, and nothing may change the list
      // under the loop.
      const std::vector<Koppeling> koppelingen(boom_.koppelingen.begin(), boom_.koppelingen.end());
      // Links of other kinds take a step too, since Stappen counts the whole list.
      for (const Koppeling& k : koppelingen) {
        if (!Stap(3)) {
          gestopt = true;
          break;
        }
        if (k.kind != kPartner) continue;
        const auto [plek, nieuw] = gezien.try_emplace(k.relationId, k.personA, k.personB);
        if (nieuw) continue;
        const auto [e, f] = plek->second;
        // The same couple may appear with its persons swapped, which is no conflict. With id 7 on
        // (1,2), (2,1) and (3,4), only the last link reports, as two rows: 1 with 2 and 3 with 4.
        // A further couple (5,6) would report 1 with 2 again beside its own row.
        if ((e == k.personA && f == k.personB) || (e == k.personB && f == k.personA)) continue;
        rij(e, f, k.relationId);
        rij(k.personA, k.personB, k.relationId);
      }
    }

    if (database && !gestopt) {
      PersonenSortering opNummer;
      opNummer.sleutels.fill(0);
      opNummer.sleutels[0] = kSleutelInternNummer;
      // Sorting by internal number puts equal ids side by side, so comparing each record with the
      // one before it is enough. Ids 4, 9, 9, 12 give one row; three records with one id give two.
      personen.SortPersonen(opNummer);
      // Records, not ids: two records of one id are what this pass finds.
      const std::vector<const PERSOON*> lijst(personen.Zichtbaar().begin(),
                                              personen.Zichtbaar().end());
      for (size_t i = 1; i < lijst.size(); ++i) {
        if (!Stap(4)) {
          gestopt = true;
          break;
        }
        if (lijst[i]->id != lijst[i - 1]->id) continue;
        const uint32_t id = lijst[i]->id;
        // The summaries are made from the two records themselves, as a lookup by their common id
        // could not tell them apart.
        const std::string tekst =
            boom_.GetPersoonSamenvatting(personen.Kopie(*lijst[i]), false) + "\r\n" +
            boom_.GetPersoonSamenvatting(personen.Kopie(*lijst[i - 1]), false) + "\r\n" +
            TranslateTekst("Intern nummer niet uniek");
        Log("Controle persoon [" + Nr(id) + "] en [" + Nr(id) + "]: intern nummer niet uniek");
        uit.regels.push_back({id, id, 0, tekst});
      }
    }
  }

  uit.gestopt = gestopt;
  if (gestopt) {
    Log("Controle personen: onderbroken door gebruiker");
    Log("CONTROLEER ALLE PERSONEN: EINDE");
  } else if (uit.regels.empty()) {
    Log("Controle personen: geen fouten of waarschuwingen");
  } else {
    Log("CONTROLEER ALLE PERSONEN: EINDE");
  }
  return uit;
}
