/*
 * Does the work behind the notes window: it reads category names, decides what may be done with a
 * note, builds the date line and the printed text, and stores the notes. Note texts go into a
 * TxtFile pool that hands back ids, while the tree of notes goes to a file of its own through
 * AantekeningenOpslag. Call Laad before Bewaar on the same object: Laad notices damage and sets
 * the flag that makes Bewaar copy the old file first. Pool changes run inside AantekeningMetReden,
 * which adds the system's reason to a failure.
 */
#include "checks/aantekeningen.h"

#include <algorithm>
#include <span>

#include "app/datum_tekst.h"
#include "app/exception.h"
#include "app/kalender.h"
#include "app/log.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "store/index_journaal.h"
#include "store/restore_locatie.h"
#include "store/txt_file.h"
#include "store/werkmap_vast.h"

std::string RubriekBestand() {
  return platform::ProgramDataFolder() + "/Helmrod bestanden/rubriek.dat";
}

std::vector<std::string> RubriekenUitTekst(const std::string& tekst) {
  std::vector<std::string> namen;
  size_t begin = 0;
  while (begin < tekst.size()) {
    size_t eind = tekst.find_first_of("\r\n", begin);
    if (eind == std::string::npos) eind = tekst.size();
    // CR LF leaves an empty piece between its two characters, dropped here just like a blank line.
    // "A\r\nB" gives "A" from 0 to 1, an empty piece at 2 and "B" from 3.
    if (eind > begin) namen.push_back(tekst.substr(begin, eind - begin));
    // After a last line without a line end this is one past the size, which ends the loop.
    begin = eind + 1;
  }
  return namen;
}

std::vector<std::string> LeesRubrieken(const std::string& pad) {
  std::string tekst;
  if (!platform::ReadWholeFile(pad, tekst)) return {};
  return RubriekenUitTekst(tekst);
}

bool IsGereserveerdeNaam(const std::string& naam, const std::vector<std::string>& rubrieken) {
  return std::find(rubrieken.begin(), rubrieken.end(), naam) != rubrieken.end();
}

AantekeningKnoppen KnoppenVoor(bool geselecteerd, bool gereserveerd) {
  AantekeningKnoppen k;
  // A reserved name blocks these two but not printing; without a selection all three stay off.
  k.verwijderen = k.hernoemen = geselecteerd && !gereserveerd;
  k.afdrukken = geselecteerd;
  return k;
}

std::vector<std::string> OntbrekendeRubrieken(const std::vector<Aantekening>& notities,
                                              const std::vector<std::string>& rubrieken) {
  std::set<std::string> namen;
  // Entry 0 is the root of the tree and not a note, so its name does not count.
  for (size_t i = 1; i < notities.size(); ++i) namen.insert(notities[i].naam);
  std::vector<std::string> uit;
  for (const std::string& r : rubrieken) {
    if (!namen.contains(r)) {
      uit.push_back(r);
      namen.insert(r);  // a category listed twice is added once
    }
  }
  return uit;
}

std::string DatumRegel(int jaar, int maand, int dag, const std::string& korte_datum) {
  // The weekday is worked out from the three numbers and korte_datum is pasted in as it is, so the
  // caller must pass the same day in both.
  return "[" + WeekdagNaam(DagVanDeWeek(jaar, maand, dag)) + " " + korte_datum + "]";
}

std::string AantekeningAfdruk(const std::string& boom_naam, const std::string& naam,
                              const std::string& tekst) {
  std::string html = "<p><b>" + HtmlEscape(TranslateTekst("Aantekeningen behorende bij")) + " " +
                     HtmlEscape(boom_naam) + "</b></p>";
  html += "<p><i>" + HtmlEscape(naam) + "</i></p>";
  if (tekst.empty()) return html;
  size_t begin = 0;
  while (true) {
    const size_t eind = tekst.find('\n', begin);
    // Without a further '\n' the rest of the text is the last line. "a\r\nb" gives "a<br />b<br
    // />", and a text that ends in '\n' gets one more empty line.
    std::string regel = tekst.substr(begin, eind == std::string::npos ? eind : eind - begin);
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    html += HtmlEscape(regel) + "<br />";
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return html;
}

std::string TrimAantekening(const std::string& tekst) {
  // The cast matters where char is signed: accented letters above 127 would be negative there and
  // be trimmed as blanks.
  const auto leeg = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t begin = 0;
  size_t eind = tekst.size();
  while (begin < eind && leeg(tekst[begin])) ++begin;
  while (eind > begin && leeg(tekst[eind - 1])) --eind;
  // A text of blanks alone ends with begin equal to eind and gives an empty string.
  return tekst.substr(begin, eind - begin);
}

namespace {

// Where no journal takes the notes file, the work folder names the tree
// file it stands on before their first write, or a folder that holds only
// notes is linked to no file after a crash.
void LegBasisVastVoorPool(const TxtFile& pool) {
  if (IndexJournaal::NeemtOp(pool.path())) return;
  if (!store::LegBasisVastVoor(pool.path())) {
    throw Exception(TranslateTekst("Kan de aantekeningen niet opslaan in") + " " +
                    platform::PathToMessageText(pool.path()));
  }
}

// Runs werk; an Exception it throws goes on with the file and the system's
// reason of the first file operation that failed, when one did.
template <class Werk>
auto AantekeningMetReden(Werk werk) {
  // Has to exist before werk runs, or it would miss the failure it must report.
  const platform::FileErrorWatch fouten;
  try {
    return werk();
  } catch (const Exception& e) {
    // The pool's own message may name the failure already.
    const auto fout = fouten.First();
    // Thrown on unchanged, so that the same reason does not stand in the message twice.
    if (fout && e.Message().find(BestandFoutTekst(*fout)) != std::string::npos) throw;
    throw Exception(MetBestandFout(e.Message(), fout));
  }
}

}  // namespace

uint32_t BewaarAantekeningTekst(TxtFile& pool, const std::string& tekst) {
  // Id 0 stands for "no text"; VerwijderAantekeningTeksten skips it in turn.
  if (tekst.empty()) return 0;
  return AantekeningMetReden([&] {
    // Comes before both calls that change the pool. When it throws, the pool is left as it was.
    LegBasisVastVoorPool(pool);
    // A case-sensitive pool finds a text only when it is equal byte for byte.
    if (!pool.case_sensitive()) pool.SetCaseSensitive(true);
    return pool.AddText(tekst, true);
  });
}

void VerwijderAantekeningTeksten(TxtFile& pool, const std::vector<uint32_t>& verwijderd,
                                 const std::set<uint32_t>& nog_gebruikt) {
  std::set<uint32_t> gedaan;
  AantekeningMetReden([&] {
    for (uint32_t id : verwijderd) {
      // The insert stands last on purpose: an id that is 0 or still in use never gets into gedaan.
      // With 0, 7, 7, 9 to remove and 9 still in use, just 7 is deleted, and once.
      if (id == 0 || nog_gebruikt.contains(id) || !gedaan.insert(id).second) continue;
      // The size is 1 only at the first real deletion, so a list with nothing to delete does not
      // touch the work folder.
      if (gedaan.size() == 1) LegBasisVastVoorPool(pool);
      pool.DeleteText(id, true);
    }
  });
}

bool BeperkNiveaus(std::vector<Aantekening>& notities, uint32_t max_niveau) {
  // Parents come before their children, so one pass settles every level.
  std::vector<uint32_t> niveau(notities.size(), 0);
  bool verplaatst = false;
  for (size_t i = 1; i < notities.size(); ++i) {
    uint32_t& ouder = notities[i].ouder;
    // One step up is enough, because the parent's level is settled and is at most max_niveau. With
    // a limit of 3 and the chain 1-2-3-4-5, note 4 moves from 3 to 2 and lands on level 3; note 5
    // then finds 4 on level 3 and moves to 2 as well.
    if (niveau[ouder] >= max_niveau) {
      ouder = notities[ouder].ouder;
      verplaatst = true;
    }
    niveau[i] = niveau[ouder] + 1;
  }
  // The loop changes nothing but ouder, so Koppel has to run over the whole list afterwards;
  // without a move it can be left out.
  if (verplaatst) Aantekening::Koppel(notities);
  return verplaatst;
}

AantekeningenOpslag::AantekeningenOpslag(std::string pad, std::string kopie_map,
                                         std::string boom_naam)
    : pad_(std::move(pad)), kopie_map_(std::move(kopie_map)), boom_naam_(std::move(boom_naam)) {}

std::string AantekeningenOpslag::DeelsTekst() {
  return TranslateTekst(
      "De aantekeningen zijn maar gedeeltelijk gelezen: het bestand is beschadigd.");
}

Aantekening::Lezing AantekeningenOpslag::Laad() {
  // deels_ starts afresh with each reading, but kopie_nodig_ stays set until Bewaar has dealt with
  // it, so reading twice does not lose the duty to keep a copy.
  deels_ = false;
  if (!platform::FileExists(pad_)) return Aantekening::Lees({});
  std::string bytes;
  Aantekening::Lezing lezing;
  if (platform::ReadWholeFile(pad_, bytes)) {
    lezing =
        Aantekening::Lees(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    platform::SetFileAttributes(pad_, platform::kAttrReadOnly);
  } else {
    // Reading no bytes still gives the root entry, on which BeperkNiveaus and the count in the log
    // line below rely.
    lezing = Aantekening::Lees({});
    lezing.beschadigd = true;
    lezing.reden = "niet leesbaar";
  }
  // BeperkNiveaus stands first so that it also runs for a file already found damaged; that file
  // keeps its own reason.
  if (BeperkNiveaus(lezing.notities, kDiepsteNiveau) && !lezing.beschadigd) {
    lezing.beschadigd = true;
    lezing.reden = "dieper dan " + std::to_string(kDiepsteNiveau) + " niveaus";
  }
  if (lezing.beschadigd) {
    deels_ = true;
    // The file is kept once, before the first write over it.
    kopie_nodig_ = true;
    WriteLog("Aantekeningen " + platform::PathToProgramText(pad_) + " beschadigd (" + lezing.reden +
             "): " + std::to_string(lezing.notities.size() - 1) + " aantekeningen gelezen");
  }
  return lezing;
}

bool AantekeningenOpslag::BewaarKopie() {
  std::string bytes;
  // Copies the raw bytes from disk and not the notes made from them, so that the parts that could
  // not be read are kept too.
  if (!platform::ReadWholeFile(pad_, bytes)) return false;
  // kopie_map_ is joined without a separator, so it has to end in one.
  const std::string stam = kopie_map_ + boom_naam_ + " - beschadigde aantekeningen";
  std::string kopie = stam + ".kopie";
  // Looks for a free name, so an earlier copy is not written over: first "... .kopie", then "...
  // (2).kopie", then "... (3).kopie".
  for (int n = 2; platform::FileExists(kopie); ++n) {
    kopie = stam + " (" + std::to_string(n) + ").kopie";
  }
  if (!platform::WriteWholeFileAtomic(kopie, bytes.data(), bytes.size())) return false;
  // Set after the write has succeeded, so BewaardeKopie does not name a copy that failed.
  kopie_ = kopie;
  WriteLog("Beschadigde aantekeningen " + platform::PathToProgramText(pad_) + " bewaard als " +
           platform::PathToProgramText(kopie));
  return true;
}

bool AantekeningenOpslag::Bewaar(const std::vector<Aantekening>& notities) {
  fout_.clear();
  // The message names what the system refused and why.
  const platform::FileErrorWatch fouten;
  if (kopie_nodig_ && platform::FileExists(pad_)) {
    // Returning here leaves the damaged file in place and kopie_nodig_ set, so the next Bewaar
    // tries the copy again.
    if (!BewaarKopie()) {
      fout_ =
          MetBestandFout(TranslateTekst("Kan het beschadigde aantekeningenbestand niet bewaren:") +
                             " " + platform::PathToMessageText(kopie_map_),
                         fouten.First());
      WriteLog(fout_);
      return false;
    }
  }
  // Cleared before the write: if that fails, the copy exists already and a second attempt must not
  // make another.
  kopie_nodig_ = false;
  if (!store::SchrijfAantekeningBestand(pad_, Aantekening::Schrijf(notities))) {
    fout_ = MetBestandFout(TranslateTekst("Kan de aantekeningen niet opslaan in") + " " +
                               platform::PathToMessageText(pad_),
                           fouten.First());
    WriteLog(fout_);
    return false;
  }
  return true;
}
