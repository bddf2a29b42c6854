/*
 * Builds the rows and cell texts of the anniversary calendar and of the feast-day table, and the
 * HTML of both reports. Vul turns the persons of a filtered list into entries and keeps them
 * twice: in person order to compare the next fill with, and sorted for display and for the search
 * in EersteRij. An entry holds only the person's id, so KalenderCel and KalenderRapportPersonen
 * look the person up again when they write. The feast-day table stores no rows: FeestdagCel
 * computes a cell from its row and column.
 */
#include "frames/kalender_lijst.h"

#include <algorithm>

#include "app/datum_tekst.h"
#include "app/html_tekst.h"
#include "app/kalender.h"
#include "app/progress.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"

namespace {

// The year is left out on purpose: a birth on 5 May 1890 is marked on 5 May of whichever year it
// is now.
bool Vandaag(Datum d, Datum vandaag) {
  return d.MaandVeld() == vandaag.MaandVeld() && d.DagVeld() == vandaag.DagVeld();
}

// Month and day as one number, for the search of today's row.
int MaandDag(Datum d) { return d.MaandVeld() * 64 + d.DagVeld(); }

// Indexed by month number, hence the unused 0 in front. February's 28 needs no leap-year rule,
// because PasenPlus with -2 to 49 days stays within March to June.
constexpr int kMaandLengte[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

// A date with only a year, or a year and a month, has a zero field and fails here, as it has no
// place in a list by day.
bool KalenderDatum(Datum d) {
  return d.JaarVeld() != 0 && d.MaandVeld() >= 1 && d.MaandVeld() <= 12 && d.DagVeld() >= 1 &&
         d.DagVeld() <= 31;
}

// The kind puts a birth before a death of the same date, and the person id settles what is left.
// Without these last keys std::sort, which is not stable, could order equal dates differently from
// fill to fill.
bool KalenderVoor(const KalenderEntry& a, const KalenderEntry& b) {
  if (a.datum.MaandVeld() != b.datum.MaandVeld()) return a.datum.MaandVeld() < b.datum.MaandVeld();
  if (a.datum.DagVeld() != b.datum.DagVeld()) return a.datum.DagVeld() < b.datum.DagVeld();
  if (a.datum.JaarVeld() != b.datum.JaarVeld()) return a.datum.JaarVeld() < b.datum.JaarVeld();
  if (a.soort != b.soort) return a.soort < b.soort;
  return a.persoon < b.persoon;
}

bool KalenderLijst::Vul(const PersonenFilter& lijst, const KalenderGrenzen& grenzen,
                        Datum vandaag) {
  // The list is recognised by its address and its count of changes, so a change that the count
  // does not show would go unnoticed here.
  if (lijst_ == &lijst && wijzigingen_ == lijst.Wijzigingen() &&
      geborenNa_ == grenzen.geborenNa.GetWaarde() &&
      overledenNa_ == grenzen.overledenNa.GetWaarde() && vandaag_ == vandaag.GetWaarde()) {
    return false;
  }
  lijst_ = &lijst;
  wijzigingen_ = lijst.Wijzigingen();
  geborenNa_ = grenzen.geborenNa.GetWaarde();
  overledenNa_ = grenzen.overledenNa.GetWaarde();
  vandaag_ = vandaag.GetWaarde();
  // The entries are compared with those of the last fill as they come; only
  // from the first difference on are they written.
  size_t k = 0;
  // As long as gelijk holds, the first k stored entries equal the k entries made so far and
  // nothing has been written.
  bool gelijk = true;
  const auto voeg = [&](Datum d, uint32_t id, int32_t soort) {
    // The today flag takes part in the comparison, so a new day that moves the mark makes the
    // entries differ and refreshes the sorted copy as well.
    const KalenderEntry e{d, id, soort, Vandaag(d, vandaag)};
    if (gelijk) {
      if (k < ongesorteerd_.size() && ongesorteerd_[k] == e) {
        ++k;
        return;
      }
      gelijk = false;
      // Keeps the equal part and drops the old rest. If entries 0 to 4 matched and the sixth
      // differs, k is 5 and new entries are appended from index 5 on.
      ongesorteerd_.resize(k);
      // A person gives at most two entries, a birth and a death.
      ongesorteerd_.reserve(lijst.size() * 2);
    }
    ongesorteerd_.push_back(e);
  };
  const bool geborenGrens = grenzen.geborenNa.GetWaarde() != 0;
  const bool overledenGrens = grenzen.overledenNa.GetWaarde() != 0;
  for (const PERSOON* p : lijst) {
    const Datum geboren(p->birthDate);
    const Datum overleden(p->deathDate);
    // A person who fails one limit is skipped as a whole: someone born before geborenNa is missing
    // from the deaths too.
    if (geborenGrens && CompareDatum(geboren, grenzen.geborenNa) < 0) continue;
    if (overledenGrens && CompareDatum(overleden, grenzen.overledenNa) < 0) continue;
    if (KalenderDatum(geboren)) voeg(geboren, p->id, 0);
    if (KalenderDatum(overleden)) voeg(overleden, p->id, 1);
  }
  if (gelijk) {
    // Equal so far does not mean equal in length: with 10 old entries and k at 8, the last two
    // must still go. Only when both vectors hold exactly k entries is the sorted list still right.
    if (k == ongesorteerd_.size() && gesorteerd_.size() == k) return false;
    ongesorteerd_.resize(k);  // persons left the end of the list
  }
  // Sorts a copy, because the next fill compares its entries in person order.
  gesorteerd_ = ongesorteerd_;
  std::sort(gesorteerd_.begin(), gesorteerd_.end(), KalenderVoor);
  return true;
}

void KalenderLijst::Clear() {
  ongesorteerd_.clear();
  gesorteerd_.clear();
  // Forgetting the list makes the next Vul read again; otherwise its shortcut could report no
  // change and leave the calendar empty.
  lijst_ = nullptr;
}

int KalenderLijst::EersteRij(Datum vandaag) const {
  const int sleutel = MaandDag(vandaag);
  // The binary search relies on the order of KalenderVoor, which starts with month and day. Days
  // stay below 64, so the single number keeps that order: 29 February is 157 and 3 March is 195.
  const auto it =
      std::partition_point(gesorteerd_.begin(), gesorteerd_.end(),
                           [&](const KalenderEntry& e) { return MaandDag(e.datum) < sleutel; });
  if (it == gesorteerd_.end()) return 1;
  return static_cast<int>(it - gesorteerd_.begin()) + 1;
}

// Row 1 is the year 4098 and row 3773 the year 326, so the latest year stands on top.
int FeestdagJaar(int rij) { return 4099 - rij; }

std::string KalenderKop(int kolom) {
  static const char* const kKop[] = {"Datum", "Reden", "Naam"};
  if (kolom < 0 || kolom > 2) return {};
  return TranslateTekst(kKop[kolom]);
}

std::string FeestdagKop(int kolom) {
  static const char* const kKop[] = {"Jaar",       "Nieuwjaar",  "Goede vrijdag", "Pasen",
                                     "Hemelvaart", "Pinksteren", "Kerst",         "Oudjaar"};
  if (kolom < 0 || kolom >= kFeestdagKolommen) return {};
  return TranslateTekst(kKop[kolom]);
}

std::string PasenPlus(int jaar, int dagen) {
  int maand = 0;
  int dag = 0;
  Pasen(jaar, maand, dag);
  // Easter falls in March or April; another month is taken as no result, and the test also keeps
  // the index into kMaandLengte within bounds.
  if (maand < 3 || maand > 4) return {};
  dag += dagen;
  // Between Good Friday and Whit Sunday only March to June are passed.
  while (dag > kMaandLengte[maand]) {
    dag -= kMaandLengte[maand];
    ++maand;
  }
  // Easter on 1 April minus 2 gives day -1, which becomes 30 March.
  while (dag < 1) {
    --maand;
    dag += kMaandLengte[maand];
  }
  return std::to_string(dag) + " " + MaandNaam(maand);
}

std::string FeestdagCel(int rij, int kolom) {
  if (rij == 0) return FeestdagKop(kolom);
  if (rij < 1 || rij > kFeestdagRijen) return {};
  const int jaar = FeestdagJaar(rij);
  // Feast days with a fixed date show their weekday; those that move with Easter show day and
  // month, counted from Easter Sunday.
  switch (kolom) {
    case 0:
      return std::to_string(jaar);
    case 1:
      return WeekdagNaam(DagVanDeWeek(jaar, 1, 1));
    case 2:
      return PasenPlus(jaar, -2);
    case 3:
      return PasenPlus(jaar, 0);
    case 4:
      return PasenPlus(jaar, 39);
    case 5:
      return PasenPlus(jaar, 49);
    case 6:
      return WeekdagNaam(DagVanDeWeek(jaar, 12, 25));
    case 7:
      return WeekdagNaam(DagVanDeWeek(jaar, 12, 31));
    default:
      return {};
  }
}

std::string KalenderCel(Stamboom& boom, const KalenderEntry& entry, int kolom) {
  const PERSOON_REC rec = boom.Personen().GetPersoon(entry.persoon);
  // A record with id 0 stands for a person who no longer exists.
  if (rec.persoon.id == 0) return {};
  std::string tekst = entry.vandaag ? "<b>" : "";
  switch (kolom) {
    case 0:
      tekst += DatumToTekstHtml(entry.datum, 0, false);
      break;
    case 1:
      tekst += TranslateTekst(entry.soort == 0 ? "Geboorte" : "Overlijden");
      break;
    case 2:
      tekst += boom.GetKleurFontTag(rec);
      tekst += EscapeHtmlNaam(boom.GetPersoonSamenvatting(rec, false));
      tekst += boom.GetSymbolenHtml(rec.persoon.id, false);
      tekst += "</FONT>";
      break;
    default:
      return {};
  }
  if (entry.vandaag) tekst += "</b>";
  return tekst;
}

void KalenderRapportRijen(int boven, int onder, int aantal, int& van, int& tot) {
  // A single selected row counts as no selection, as do a range from the header row 0 and a
  // reversed one. Otherwise only the end is cut: 5 to 9 of 7 rows gives 5 to 7.
  if (boven == onder || boven < 1 || onder < boven) {
    van = 1;
    tot = aantal;
    return;
  }
  van = boven;
  tot = std::min(onder, aantal);
}

std::string KalenderRapportPersonen(Stamboom& boom, const std::vector<KalenderEntry>& entries,
                                    int van, int tot, Voortgang& voortgang) {
  std::string pagina = "<p><b>" + TranslateTekst("Kalender") + "</b></p>";
  pagina += "<table><tr><td><i>" + TranslateTekst("Datum") + "</i></td><td><i>" +
            TranslateTekst("Soort") + "</i></td><td><i>" + TranslateTekst("Persoon") +
            "</i></td></tr>";
  voortgang.SetMax(tot - van + 1);
  int pos = 0;
  for (int rij = van; rij <= tot; ++rij) {
    // Counts before the row is tested, so that skipped rows move the progress on too and it ends
    // at the maximum.
    voortgang.SetPos(++pos);
    if (rij < 1 || rij > static_cast<int>(entries.size())) continue;
    const KalenderEntry& e = entries[static_cast<size_t>(rij - 1)];
    const PERSOON_REC rec = boom.Personen().GetPersoon(e.persoon);
    if (rec.persoon.id == 0) continue;
    pagina += "<tr><td><nobr>" + DatumToTekst(e.datum, 0, false) + "</nobr></td><td>" +
              TranslateTekst(e.soort == 0 ? "Geboorte" : "Overlijden") + "</td><td>" +
              EscapeHtmlNaam(boom.GetPersoonSamenvatting(rec, false)) + "</td></tr>";
  }
  pagina += "</table>";
  return pagina;
}

std::string KalenderRapportFeestdagen(int van, int tot, Voortgang& voortgang) {
  std::string pagina = "<p><b>" + TranslateTekst("Feestdagen") + "</b></p><table><tr><td><i>";
  for (int k = 0; k < kFeestdagKolommen; ++k) {
    if (k > 0) pagina += "</i></td><td><i>";
    pagina += FeestdagKop(k);
  }
  pagina += "</i></td></tr>";
  voortgang.SetMax(tot - van + 1);
  int pos = 0;
  for (int rij = van; rij <= tot; ++rij) {
    voortgang.SetPos(++pos);
    if (rij < 1 || rij > kFeestdagRijen) continue;
    pagina += "<tr>";
    for (int k = 0; k < kFeestdagKolommen; ++k) pagina += "<td>" + FeestdagCel(rij, k) + "</td>";
    pagina += "</tr>";
  }
  pagina += "</table>";
  return pagina;
}
