// The rules of the notes window, apart from its widgets: the category file,
// reserved names, the date line, the printed page, how note texts go into
// and out of the "Aantekening" pool, and the notes file with the keeping of
// a damaged one. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "store/aantekening.h"

class TxtFile;

// The category file of the installation: "Helmrod bestanden/rubriek.dat"
// in the program's data folder.
std::string RubriekBestand();
// One name per line (CR LF, LF or CR), in file order; blank lines are left
// out, lines may be of any length. A missing file gives no names.
std::vector<std::string> LeesRubrieken(const std::string& pad);
std::vector<std::string> RubriekenUitTekst(const std::string& tekst);

// Whether the name is a category name, byte for byte.
bool IsGereserveerdeNaam(const std::string& naam, const std::vector<std::string>& rubrieken);
// What the window offers for the selected note: a category note can be
// neither deleted nor renamed, yet notes can be added under it.
struct AantekeningKnoppen {
  bool verwijderen = false;
  bool hernoemen = false;
  bool afdrukken = false;
};
AantekeningKnoppen KnoppenVoor(bool geselecteerd, bool gereserveerd);

// The categories that no note has as its name, at any level, in list order.
std::vector<std::string> OntbrekendeRubrieken(const std::vector<Aantekening>& notities,
                                              const std::vector<std::string>& rubrieken);

// "[" weekday " " date "]" for a date given as year, month and day, the
// date itself already in the short date format of the interface.
std::string DatumRegel(int jaar, int maand, int dag, const std::string& korte_datum);

// The body of the printed note: the tree's name, the note's name and every
// line of the text, each followed by "<br />". Every text is escaped.
std::string AantekeningAfdruk(const std::string& boom_naam, const std::string& naam,
                              const std::string& tekst);

// Without leading and trailing blanks and control characters.
std::string TrimAantekening(const std::string& tekst);

// Stores the text exactly as given: the pool is made case-sensitive first,
// so that a text that differs only in letter case is never taken for
// another. 0 for an empty text.
uint32_t BewaarAantekeningTekst(TxtFile& pool, const std::string& tekst);
// Deletes the texts of the removed notes, except those that a remaining
// note still uses (the pool keeps equal texts once, so ids are shared).
void VerwijderAantekeningTeksten(TxtFile& pool, const std::vector<uint32_t>& verwijderd,
                                 const std::set<uint32_t>& nog_gebruikt);

// Moves every note deeper than max_niveau levels up to become a child of
// its ancestor at level max_niveau - 1, in file order; true when any moved.
// The window's tree view walks its levels recursively, so a hostile chain
// must not reach it at full depth.
bool BeperkNiveaus(std::vector<Aantekening>& notities, uint32_t max_niveau);

// The notes file of one tree: reading, writing, and the copy of a damaged
// file that is kept in the tree's folder before it is first written over.
class AantekeningenOpslag {
 public:
  // pad: the notes file; kopie_map: the folder of the tree's container;
  // boom_naam: the tree's name, which the copy's name starts with.
  AantekeningenOpslag(std::string pad, std::string kopie_map, std::string boom_naam);

  // Levels below this are moved up (BeperkNiveaus) as the file is read.
  static constexpr uint32_t kDiepsteNiveau = 200;

  // Reads the file. A missing file is an empty tree. A damaged or unreadable
  // one, or one nested deeper than kDiepsteNiveau, gives the notes that
  // could be read, a log line, and Deels().
  Aantekening::Lezing Laad();
  // Writes the notes. False with Fout() set when the file cannot be written
  // or a damaged file cannot be kept first; the old file then stays whole.
  [[nodiscard]] bool Bewaar(const std::vector<Aantekening>& notities);

  bool Deels() const { return deels_; }
  // The status-bar text after a partial read (translated).
  static std::string DeelsTekst();
  const std::string& Fout() const { return fout_; }
  // The path of the kept copy, empty while none was made.
  const std::string& BewaardeKopie() const { return kopie_; }
  const std::string& Pad() const { return pad_; }

 private:
  [[nodiscard]] bool BewaarKopie();

  std::string pad_;
  std::string kopie_map_;
  std::string boom_naam_;
  bool deels_ = false;
  bool kopie_nodig_ = false;
  std::string fout_;
  std::string kopie_;
};
