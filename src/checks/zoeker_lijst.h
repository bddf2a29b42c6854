// What the tree finder does with its list of finds: the sort by a column,
// which rows open and with what path, the deletion of a row's files with
// its questions, and the saved list. Main thread only (the deletion asks).
#pragma once

#include <string>
#include <vector>

#include "checks/zoeker_zoek.h"

// The column texts as the list shows them: 0 "Naam" .. 5 "Map" (the kind translated).
std::string ZoekerKolom(const ZoekerRij& rij, int kolom);

struct ZoekerSortering {
  int kolom = 5;     // "Map"
  int richting = 1;  // 1 ascending, -1 descending
  // A click on the sort column reverses it; another column sorts ascending.
  void Klik(int nieuw);
  // The caption followed by " v" (ascending) or " ^" (descending).
  std::string Tekst(const std::string& kop) const;
  // Below zero when a comes first.
  int Vergelijk(const ZoekerRij& a, const ZoekerRij& b) const;
  void Sorteer(std::vector<ZoekerRij>& rijen) const;
};

// The path that opening the row hands to the main window's open command; empty
// for rows that are not opened (program files, "Fout").
std::string ZoekerOpenPad(const ZoekerRij& rij);

enum class ZoekerVerwijderd { Niets, Ja, Mislukt };
// Deletes the row's files after its questions. inGebruik is the tree open in
// the main window (empty for none); a tree that it or any process holds is
// refused. Mislukt has shown the failure; the row stays.
ZoekerVerwijderd ZoekerVerwijder(const ZoekerRij& rij, const std::string& inGebruik,
                                 void* owner = nullptr);

// One line per row: the six columns separated by tabs, ending in CR LF.
std::string ZoekerLijstTekst(const std::vector<ZoekerRij>& rijen);
[[nodiscard]] bool ZoekerBewaar(const std::string& pad, const std::vector<ZoekerRij>& rijen);
