/*
 * Checks and stores a tree's folder settings and kinship degree, and brackets the editing of its
 * pools' case rules. BewaarEigenschappen works in two phases: it converts and tests all input into
 * local arrays, and writes to the header only after the last check has passed. Around it,
 * EigenschappenBeginVan takes a snapshot that EigenschappenAfsluiten later compares with the
 * pools, so the snapshot must be taken before a case rule is switched.
 */
#include "mainwin/materiaal_eigenschappen.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/file_utils.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/text_pools.h"
#include "store/restore_locatie.h"
#include "store/stamboom_header.h"
#include "store/txt_file.h"

namespace {

// Makes the folder with its parents; false with the system's reason.
bool MaakMapStandaard(const std::string& pad, int& reden) {
  // Success is judged by whether the folder is there afterwards, not by the result of the
  // creation. The reason may therefore be non-zero on success and has meaning only after false.
  std::error_code fout;
  std::filesystem::create_directories(pad, fout);
  reden = fout.value();
  std::error_code bestaat;
  if (std::filesystem::is_directory(pad, bestaat)) return true;
  // Creation can report no error while the path is still no folder; a reason is then filled in, so
  // that a failure never carries 0.
  if (reden == 0) reden = bestaat ? bestaat.value() : ENOTDIR;
  return false;
}

// The whole text is a decimal number, blanks around it allowed.
bool LeesGeheel(const std::string& tekst, int64_t& n) {
  const size_t van = tekst.find_first_not_of(' ');
  if (van == std::string::npos) return false;
  const size_t tot = tekst.find_last_not_of(' ') + 1;
  const char* begin = tekst.data() + van;
  const char* eind = tekst.data() + tot;
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped here.
  if (*begin == '+') ++begin;
  const auto [p, ec] = std::from_chars(begin, eind, n);
  // Parsing must end exactly at the last non-blank: " 12 " gives 12, while "12a" and "3.5" stop
  // early and are refused. A number too large for 64 bits fails through ec.
  return ec == std::errc() && p == eind;
}

TxtFile* PoolVan(const Stamboom& boom, int nummer) { return boom.Pool(PoolSlot(nummer)); }

}  // namespace

std::string MapMetScheiding(const std::string& tekst) {
  // Empty means no folder and must stay empty; a separator added here would turn it into the root.
  if (tekst.empty()) return {};
  if (tekst.back() == '/' || tekst.back() == '\\') return tekst;
  return tekst + "/";
}

EigenschappenUitkomst BewaarEigenschappen(Stamboom& boom, const EigenschappenInvoer& invoer,
                                          const std::function<bool(const std::string&)>& maakMap) {
  EigenschappenUitkomst uit;
  StamboomHeader& kop = boom.Header();
  // This array and teksten run in parallel: index 0 is the material folder, 1 to 4 are the path
  // variables. A change of order in one needs the same change in the other.
  std::array<char, 256>* velden[5] = {&kop.materialFolder, &kop.pathVariable1, &kop.pathVariable2,
                                      &kop.pathVariable3, &kop.pathVariable4};
  const std::string* teksten[5] = {&invoer.materiaalMap, &invoer.paden[0], &invoer.paden[1],
                                   &invoer.paden[2], &invoer.paden[3]};
  std::array<std::string, 5> nieuw;
  // Each folder as the path on disk and as its field: through the one writer
  // of the header's folders, whatever form the field held it in before.
  std::array<std::string, 5> paden;
  // Zero-filled, so an empty input skips SetPad and leaves an empty field, which clears the stored
  // folder.
  std::array<std::array<char, 256>, 5> nieuweVelden{};
  std::array<bool, 5> anders{};

  for (size_t i = 0; i < 5; ++i) {
    nieuw[i] = MapMetScheiding(*teksten[i]);
    const std::string pad = platform::ProgramTextToPath(*teksten[i]);
    if (!teksten[i]->empty()) paden[i] = MapMetScheiding(pad);
    if (!paden[i].empty() && !StamboomHeader::SetPad(nieuweVelden[i], paden[i])) {
      uit.fout = PathTooLongText(pad);
      return uit;
    }
    anders[i] = StamboomHeader::Tekst(nieuweVelden[i]) != StamboomHeader::Tekst(*velden[i]);
  }
  // The degree is parsed before the loop that makes folders, so a mistyped number creates nothing
  // on disk.
  int64_t graad = 0;
  if (!LeesGeheel(invoer.graad, graad)) {
    uit.fout =
        TranslateTekst("De maximum verwantschapsgraad is geen geheel getal: ") + invoer.graad;
    return uit;
  }
  for (size_t i = 0; i < 5; ++i) {
    if (!anders[i] || paden[i].empty()) continue;
    const std::string& pad = paden[i];
    int reden = 0;
    // Only the default maker fills in reden; with a maakMap from the caller it stays 0 and the
    // message carries no system reason.
    if (!(maakMap ? maakMap(pad) : MaakMapStandaard(pad, reden))) {
      uit.fout = TranslateTekst("Kan de map ") + nieuw[i] + TranslateTekst(" niet maken.");
      if (reden != 0) uit.fout += "\r\n" + MapFoutReden(reden);
      return uit;
    }
  }

  for (size_t i = 0; i < 5; ++i) {
    if (!anders[i]) continue;
    *velden[i] = nieuweVelden[i];
    uit.gewijzigd = true;
  }
  if (graad != kop.kinshipDegree) {
    // Limited to 1 through 62 while still 64 bits wide, so the cast cannot overflow: 0 becomes 1
    // and 100 becomes 62.
    kop.kinshipDegree = graad < 1 ? 1 : graad > 62 ? 62 : static_cast<int32_t>(graad);
    uit.graadGewijzigd = true;
    uit.gewijzigd = true;
  }
  if (uit.gewijzigd) kop.changed = 1;
  // Also reached when nothing differed: the input was accepted, and gewijzigd tells whether the
  // header was touched.
  uit.opgeslagen = true;
  return uit;
}

std::string ZetHoofdlettergevoelig(TxtFile& pool, bool aan, bool achternamen) {
  if (aan) {
    // Needs no search for pairs: texts that differ when case is ignored also differ when it
    // counts.
    pool.SetCaseSensitive(true);
    return {};
  }
  std::string paar;
  if (!Stamboom::FindHoofdletterDubbel(pool, paar)) return {};
  return TranslateTekst(achternamen ? "Er zijn dubbele achternamen gevonden ("
                                    : "Er zijn dubbele tussenvoegsels gevonden (") +
         paar +
         TranslateTekst("). Het uitschakelen van de hoofdlettergevoeligheid is nog niet mogelijk");
}

EigenschappenBegin EigenschappenBeginVan(const Stamboom& boom) {
  EigenschappenBegin b;
  b.gewijzigd = boom.IsModified();
  // A missing pool leaves its flag false; EigenschappenAfsluiten tests for the pool again before
  // it compares.
  if (const TxtFile* p = PoolVan(boom, kPoolVoorvoegsel)) b.tussenvoegsel = p->case_sensitive();
  if (const TxtFile* p = PoolVan(boom, kPoolAchternaam)) b.achternaam = p->case_sensitive();
  return b;
}

bool EigenschappenAfsluiten(Stamboom& boom, const EigenschappenBegin& begin, bool ok,
                            bool opgeslagen) {
  TxtFile* tussenvoegsel = PoolVan(boom, kPoolVoorvoegsel);
  TxtFile* achternaam = PoolVan(boom, kPoolAchternaam);
  // Determined before Cancel restores the rules, since afterwards the pools would equal the
  // snapshot.
  const bool anders = (tussenvoegsel && tussenvoegsel->case_sensitive() != begin.tussenvoegsel) ||
                      (achternaam && achternaam->case_sensitive() != begin.achternaam);
  if (!ok) {
    if (tussenvoegsel && tussenvoegsel->case_sensitive() != begin.tussenvoegsel) {
      tussenvoegsel->SetCaseSensitive(begin.tussenvoegsel);
    }
    if (achternaam && achternaam->case_sensitive() != begin.achternaam) {
      achternaam->SetCaseSensitive(begin.achternaam);
    }
  }
  // Comes after the restoring switches, so that their marks are cleared too, and before the header
  // is marked below for changes that are kept.
  if (!begin.gewijzigd) boom.SetModified(false);
  if (ok && opgeslagen) boom.Header().changed = 1;
  // Stored folders or a new degree alone also give false: the result reports the re-sort, not
  // whether something was saved.
  if (!ok || !anders) return false;
  // Names order differently under the other case rule.
  boom.Personen().Sort(true);
  boom.Header().changed = 1;
  return true;
}
