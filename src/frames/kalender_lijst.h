// The calendar's two lists as plain data: the anniversaries of the persons
// of the tree's visible list (births and deaths by day of the year) and the
// feast days of the years 326 to 4098, with the texts of their cells and
// the bodies of their report pages. Tree texts going into HTML are escaped.
// Main thread only, like the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/datum.h"

class PersonenFilter;
class Stamboom;
class Voortgang;

struct KalenderEntry {
  Datum datum;
  uint32_t persoon = 0;
  int32_t soort = 0;  // 0 birth, 1 death
  bool vandaag = false;

  bool operator==(const KalenderEntry&) const = default;
};

// The settings' limits; an empty date is no limit.
struct KalenderGrenzen {
  Datum geborenNa;
  Datum overledenNa;
};

// A date the calendar lists: year, month 1-12 and day 1-31 (a qualifier is
// allowed).
bool KalenderDatum(Datum d);

// Month, day, absolute year, kind, person.
bool KalenderVoor(const KalenderEntry& a, const KalenderEntry& b);

// The sorted anniversaries of a list. A refill whose entries come out as
// the last ones (no person changed) keeps the sorted list as it is, so that
// a refill costs one pass over the persons and no sort.
class KalenderLijst {
 public:
  // True when the sorted entries changed. A list that did not change since
  // the last fill (same list, same count of changes, same limits and day)
  // is not read again.
  bool Vul(const PersonenFilter& lijst, const KalenderGrenzen& grenzen, Datum vandaag);
  void Clear();
  const std::vector<KalenderEntry>& Entries() const { return gesorteerd_; }
  int Aantal() const { return static_cast<int>(gesorteerd_.size()); }
  // The 1-based row of the first entry on or after the day and month of
  // vandaag; 1 when every entry lies before it (or there are none).
  int EersteRij(Datum vandaag) const;

 private:
  std::vector<KalenderEntry> ongesorteerd_;
  std::vector<KalenderEntry> gesorteerd_;
  // What the last fill read.
  const PersonenFilter* lijst_ = nullptr;
  uint64_t wijzigingen_ = 0;
  uint32_t geborenNa_ = 0;
  uint32_t overledenNa_ = 0;
  uint32_t vandaag_ = 0;
};

// The feast-day table: row r (1..kFeestdagRijen) is the year 4099 - r.
inline constexpr int kFeestdagRijen = 3773;
inline constexpr int kFeestdagKolommen = 8;
int FeestdagJaar(int rij);
// Header words of both grids (translated), and the cells of the feast-day
// table.
std::string KalenderKop(int kolom);
std::string FeestdagKop(int kolom);
std::string FeestdagCel(int rij, int kolom);
// "day month" of Easter plus a number of days (-2 to 49).
std::string PasenPlus(int jaar, int dagen);

// A cell of the anniversary grid; empty for an entry whose person is gone.
std::string KalenderCel(Stamboom& boom, const KalenderEntry& entry, int kolom);

// The rows a report writes: the selected range, or every row (1..aantal)
// when the selection is a single row.
void KalenderRapportRijen(int boven, int onder, int aantal, int& van, int& tot);

// The bodies of the two report pages, rows van..tot (1-based) of the list.
// An entry whose person no longer exists is left out.
std::string KalenderRapportPersonen(Stamboom& boom, const std::vector<KalenderEntry>& entries,
                                    int van, int tot, Voortgang& voortgang);
std::string KalenderRapportFeestdagen(int van, int tot, Voortgang& voortgang);
