// What the kinship window shows, without the toolkit: the pair chosen, the
// result of the computation, the chosen line with its two ascent paths, and
// from them the label texts, the combo items, the cell texts of both grids
// in the Totaal and Detail views, the persons behind their rows and the
// states of the view buttons. The window only puts them on screen. Main
// thread only (it reads the tree).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kinship/ascent_list.h"

class Relation;
class Stamboom;

// A share (1.0 = 100 %) as a percentage: times 100, rounded to four
// decimals with an exact tie in the fifth going down, at most 15
// significant digits, trailing zeros dropped, with the given separator.
std::string VerwantschapPercentage(double waarde, char decimaalteken);

class VerwantschapWeergave {
 public:
  explicit VerwantschapWeergave(Stamboom* boom);
  ~VerwantschapWeergave();

  void SetDecimaalteken(char teken) { decimaalteken_ = teken; }
  char Decimaalteken() const { return decimaalteken_; }

  // Forgets the pair, the result and the paths.
  void Wis();
  // Wis, then takes the pair and the name labels; false when either id is
  // 0 or unknown (nothing to compute).
  bool Kies(uint32_t proband, uint32_t verwant);
  // The result of the pair's computation (null: none); the first line
  // becomes the chosen one.
  void ZetResultaat(std::unique_ptr<Relation> resultaat);
  // Kies and the computation at once, on this thread.
  void Bereken(uint32_t proband, uint32_t verwant, int generaties);

  void SetTotaal(bool totaal) { toon_totaal_ = totaal; }
  // Chooses a line and builds its two paths; does nothing without lines or
  // for an index past them.
  void ToonLijn(size_t lijn);

  Stamboom* Boom() const { return boom_; }
  const Relation* Resultaat() const { return resultaat_.get(); }
  bool HeeftLijnen() const;
  bool ToonTotaal() const { return toon_totaal_; }
  size_t GekozenLijn() const { return gekozen_; }
  uint32_t ProbandId() const { return proband_; }
  uint32_t VerwantId() const { return verwant_; }
  const AscentList& KwartierenProband() const { return kwartieren_proband_; }
  const AscentList& KwartierenVerwant() const { return kwartieren_verwant_; }

  // "Verwantschap (2 lijnen) consanguïniteit: 12,5%", empty without lines;
  // a cut result adds the engine's notice on a line of its own.
  const std::string& Label() const { return label_; }
  const std::string& NaamLinks() const { return naam_links_; }
  const std::string& NaamRechts() const { return naam_rechts_; }

  // The combo: one item per line whose common ancestor can be read.
  struct ComboItem {
    std::string tekst;
    size_t lijn = 0;
  };
  const std::vector<ComboItem>& Combo() const { return combo_; }
  // The item of a line, -1 when it has none.
  int ComboIndex(size_t lijn) const;

  // The grids: rows include the header row.
  int KolommenLinks() const { return toon_totaal_ ? 3 : 2; }
  int RijenLinks() const;
  int RijenRechts() const;
  std::string CelLinks(int col, int row) const;
  std::string CelRechts(int col, int row) const;
  // The person of a row (0: none): the left grid's in the Totaal view is
  // the line's common ancestor.
  uint32_t PersoonLinks(int row) const;
  uint32_t PersoonRechts(int row) const;
  // The person a double click on a row jumps to: the left grid only in the
  // Detail view.
  uint32_t SprongLinks(int row) const { return toon_totaal_ ? 0 : PersoonLinks(row); }
  uint32_t SprongRechts(int row) const { return PersoonRechts(row); }

 private:
  std::string Samenvatting(uint32_t id) const;
  // A path row: bold for the ancestor, italic with icon 13 for the start.
  std::string PadCel(const AscentList& pad, size_t entry, int col, bool vet, bool cursief) const;
  // The entry of the right grid's row, or -1.
  long EntryRechts(int row, bool& vanProband) const;

  Stamboom* boom_;
  char decimaalteken_ = ',';
  uint32_t proband_ = 0, verwant_ = 0;
  std::unique_ptr<Relation> resultaat_;
  AscentList kwartieren_proband_, kwartieren_verwant_;
  bool toon_totaal_ = true;
  size_t gekozen_ = 0;
  std::string label_, naam_links_, naam_rechts_;
  std::vector<ComboItem> combo_;
};
