// The commands of the text-list window that change a pool or describe it,
// without the window: rename and merge, sort keys, the removal of unused
// texts, the single delete and the HTML overviews.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "textlists/tekst_gebruik.h"

class Stamboom;
class TxtFile;
class Voortgang;

namespace textlists {

struct WijzigUitkomst {
  enum Soort { Niets, Hernoemd, Samengevoegd, Onvolledig } soort = Niets;
  uint32_t nieuwId = 0;
  // Onvolledig: the first write the disk refused, when the file layer saw it.
  std::optional<platform::FileError> fout;
};

// Renames the text, or merges it into the text of the new wording when the
// pool holds (or now gets) another text for it. The old text is deleted only
// when every record was read and written: otherwise Onvolledig, both texts
// remain and running it again completes the merge.
WijzigUitkomst TekstWijzigen(Stamboom& boom, TxtFile& pool, uint32_t oudId, std::string_view nieuw,
                             Voortgang* voortgang);
// Rewrites every field of the pool holding oudId to nieuwId, group names and
// sort keys included; true when no record failed (the old text is left).
bool BestandenAanpassen(Stamboom& boom, TxtFile& pool, uint32_t oudId, uint32_t nieuwId,
                        Voortgang* voortgang);

// Gives the text a sort key (empty: none). The key's id.
uint32_t SorteerAls(TxtFile& pool, uint32_t id, std::string_view sleutel);

struct OpruimUitkomst {
  int verwijderd = 0;
  bool gelukt = true;  // false: the used texts could not be determined
};
// Deletes every text that no record and no sort key uses; logs each.
OpruimUitkomst VerwijderOverbodig(Stamboom& boom, TxtFile& pool, Voortgang* voortgang);
// The message after a removal run.
std::string OpruimMelding(int verwijderd);

enum class EnkelVerwijderd { Verwijderd, InGebruik, Onzeker };
// Shift+Delete: deletes the text unless something uses it or a record could
// not be read.
EnkelVerwijderd VerwijderTekst(Stamboom& boom, TxtFile& pool, uint32_t id);

// Overview bodies; every text is escaped.
std::string LijstOverzichtHtml(const TxtFile& pool, const std::string& kop, int van, int tot,
                               bool tweeKolommen);
std::string TotaalOverzichtHtml(Stamboom& boom, TxtFile& pool, const std::string& kop, int van,
                                int tot, Voortgang* voortgang);
std::string ResultaatOverzichtHtml(Stamboom& boom, int pool, const std::string& kop,
                                   const std::string& tekst, const PersoonRegels& regels);

// The highlight of a search text in a cell: the matches in bold, the rest
// escaped; case-insensitive.
std::string MarkeerZoektekst(std::string_view tekst, std::string_view zoek);

}  // namespace textlists
