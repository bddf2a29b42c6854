/*
 * Finds out whether a work folder holds files of a tree whose name differs only in blanks at its
 * end, and whether the folder may still be used. ZoekAndereBoomInWerkmap reads the owner from the
 * file names; on its answer MaakGedeeldeWerkmapVrij gives the folder free, refuses it or sets it
 * aside. DoelVrijVoorKopie first looks for a running program that holds the target and then goes
 * through the same steps, without a message to the user.
 */
#include "model/gedeelde_werkmap.h"

#include <filesystem>

#include "app/log.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/stamboom_tables.h"
#include "store/work_folder_lock.h"

namespace fs = std::filesystem;

namespace {

// A path in a message: the path on disk, whatever letters it holds.
std::string GedeeldTekst(const std::string& pad) { return platform::PathToMessageText(pad); }

// The name of the tree a table or journal of the shared folder belongs to:
// the trimmed name, then the blanks that follow it in the file's name.
std::string EigenaarVan(const std::string& stam, const std::string& kern) {
  // With kern "Fam" the stem "Fam _x" gives "Fam " and "Fam_x" gives "Fam". A stem that begins
  // otherwise gives an empty text, meaning no owner.
  if (stam.compare(0, kern.size(), kern) != 0) return {};
  size_t eind = kern.size();
  while (eind < stam.size() && stam[eind] == ' ') ++eind;
  return stam.substr(0, eind);
}

}  // namespace

std::optional<AndereBoomInWerkmap> ZoekAndereBoomInWerkmap(const std::string& pad) {
  const fs::path p(pad);
  const std::string naam = p.stem().string();
  // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so kern is empty
  // and the search ends below.
  const std::string kern = naam.substr(0, naam.find_last_not_of(' ') + 1);
  const std::string werkmap = Stamboom::WerkmapVanPad(pad);
  std::error_code ec;
  // symlink_status does not follow links, so a link in the place of the work folder is not
  // searched.
  if (kern.empty() || werkmap.empty() || !fs::is_directory(fs::symlink_status(werkmap, ec))) {
    return std::nullopt;
  }
  for (const auto& e : fs::directory_iterator(werkmap, ec)) {
    const fs::path n = e.path().filename();
    const std::string ext = n.extension().string();
    if (ext != kExtensieTabel && ext != IndexJournaal::kExtensie) continue;
    const std::string eigenaar = EigenaarVan(n.stem().string(), kern);
    // Compared with the blanks included: for "Fam.hrdf" a table of "Fam " is foreign and one of
    // "Fam" is not. The first foreign file settles the answer.
    if (eigenaar.empty() || eigenaar == naam) continue;
    AndereBoomInWerkmap andere;
    andere.werkmap = werkmap;
    const std::string map = p.parent_path().string();
    // The other tree's file is looked for beside pad; a path without a folder part gets no slash
    // in front.
    andere.container = (map.empty() ? "" : map + "/") + eigenaar +
                       Stamboom::ContainerExtensie(p.extension().string());
    andere.vast = WerkmapSlot::IsVastElders(werkmap);
    return andere;
  }
  return std::nullopt;
}

std::string AndereBoomMelding(const std::string& pad, const AndereBoomInWerkmap& andere) {
  std::string tekst =
      TranslateTekst("De stamboom kan nu niet worden gebruikt: ") + GedeeldTekst(pad) + "\r\n\r\n";
  if (andere.vast) {
    return tekst + TranslateTekst("De stamboom ") + GedeeldTekst(andere.container) +
           TranslateTekst(
               " is geopend en werkt in dezelfde tijdelijke map, omdat de namen alleen in "
               "spaties aan het eind verschillen. Sluit eerst die stamboom, of kies een andere "
               "naam.");
  }
  return tekst + TranslateTekst("De tijdelijke map ") + GedeeldTekst(andere.werkmap) +
         TranslateTekst(" bevat wijzigingen van de stamboom ") + GedeeldTekst(andere.container) +
         TranslateTekst(
             " die nog niet zijn bewaard. De namen verschillen alleen in spaties aan het eind, "
             "zodat beide stambomen deze map gebruiken. Open eerst die stamboom en bewaar of "
             "sluit hem, of kies een andere naam.");
}

bool MaakGedeeldeWerkmapVrij(const std::string& pad, std::string& fout, bool zeg) {
  const auto andere = ZoekAndereBoomInWerkmap(pad);
  if (!andere) return true;
  // While the other tree is open or its file still exists, its changes can be reached through that
  // tree, so the folder stays where it is.
  if (andere->vast || platform::FileExists(andere->container)) {
    fout = AndereBoomMelding(pad, *andere);
    WriteLog("Tijdelijke map van een andere stamboom gelaten: " +
             platform::PathToProgramText(andere->werkmap));
    return false;
  }
  // The tree whose changes it holds is gone: the folder stays aside for
  // whoever wants them, and no longer stands in this tree's way. Said before
  // the flush that makes the move lasting.
  const auto meld = [&](const std::string& opzij) {
    ShowInformatie(TranslateTekst("De tijdelijke map hoorde bij de stamboom ") +
                   GedeeldTekst(andere->container) +
                   TranslateTekst(", die er niet meer is. De map is bewaard als ") +
                   GedeeldTekst(opzij));
  };
  // An empty result means that the folder could not be set aside. The cast gives both branches of
  // the conditional one type, which a lambda and nullptr do not have in common.
  if (BewaarWerkmap(andere->werkmap, {},
                    zeg ? std::function<void(const std::string&)>(meld) : nullptr)
          .empty()) {
    fout = TranslateTekst("Kan de tijdelijke map van de stamboom niet opzij zetten: ") +
           GedeeldTekst(andere->werkmap);
    return false;
  }
  return true;
}

bool DoelVrijVoorKopie(const std::string& doel, const std::string& eigen, std::string& fout) {
  const std::string werkmap = Stamboom::WerkmapVanPad(doel);
  std::error_code ec;
  const bool mapVast =
      !werkmap.empty() && fs::is_directory(werkmap, ec) && WerkmapSlot::IsVastElders(werkmap);
  if (mapVast || WerkmapSlot::IsBestandVastElders(doel)) {
    // Tested first, because this program's own hold on the file would otherwise be reported as
    // that of another program. equivalent compares the files themselves, so a different spelling
    // of the same path also matches.
    if (!eigen.empty() && fs::equivalent(doel, eigen, ec)) {
      fout = TranslateTekst("De stamboom is in dit programma geopend: ") + GedeeldTekst(doel);
      return false;
    }
    // A hold on the shared folder may come from the tree with the other blanks; naming that tree
    // tells the user which one to close.
    if (const auto andere = ZoekAndereBoomInWerkmap(doel)) {
      fout = AndereBoomMelding(doel, *andere);
      return false;
    }
    fout =
        TranslateTekst("De stamboom is al geopend in een ander programma: ") + GedeeldTekst(doel);
    return false;
  }
  return MaakGedeeldeWerkmapVrij(doel, fout, false);
}
