/*
 * Judges what a click on an anchor leads to, and reads the icon number out of a control hint.
 * BeoordeelAnker first tries the anchor as a person id, then fills in the folder macros and has
 * the target judged twice: by type, and for a document against each folder. It opens nothing
 * itself; the caller acts on the decision returned.
 */
#include "mainwin/grid_anker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "app/open_check.h"
#include "app/tekst_helpers.h"
#include "model/foto_viewer.h"
#include "platform/cp1252.h"

namespace {

// Same order as mappen: the index of a macro is the index of its folder.
constexpr std::array<std::string_view, 5> kMacros = {"$MATERIAAL", "$HELMROD1", "$HELMROD2",
                                                     "$HELMROD3", "$HELMROD4"};

// The four-iterator form of equal also compares the lengths. The casts are needed because toupper
// is undefined for a negative char.
bool GelijkZonderHoofdletters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// Every occurrence of the macro, in any case, by the folder; what is put in
// is not searched again.
void Vervang(std::string& tekst, std::string_view macro, const std::string& map) {
  // Written as a sum because the sizes are unsigned: subtracting a macro longer than the text
  // would wrap around.
  for (size_t p = 0; p + macro.size() <= tekst.size();) {
    if (GelijkZonderHoofdletters(std::string_view(tekst).substr(p, macro.size()), macro)) {
      tekst.replace(p, macro.size(), map);
      p += map.size();
    } else {
      ++p;
    }
  }
}

}  // namespace

AnkerBesluit BeoordeelAnker(const std::string& anker, const std::array<std::string, 5>& mappen) {
  AnkerBesluit besluit;
  if (IsAlleenCijfers(anker) && !anker.empty()) {
    uint32_t id = 0;
    const auto [eind, fout] = std::from_chars(anker.data(), anker.data() + anker.size(), id);
    // An all-digit anchor never goes on as a path: "0" and a number beyond 32 bits, such as
    // 4294967296, are refused here.
    if (fout == std::errc() && eind == anker.data() + anker.size() && id != 0) {
      besluit.soort = AnkerBesluit::kPersoon;
      besluit.persoonId = id;
      return besluit;
    }
    besluit.reden = "Deze persoon bestaat niet.";
    return besluit;
  }

  // The anchor is program text; the folders are native paths.
  std::string doel = platform::ProgramTextToPath(anker);
  bool metMacro = false;
  for (size_t i = 0; i < kMacros.size(); ++i) {
    const std::string voor = doel;
    Vervang(doel, kMacros[i], mappen[i]);
    metMacro |= doel != voor;
  }
  // Only after a macro was replaced, so that folder and remainder use one separator:
  // "/data/m\foto.jpg" becomes "/data/m/foto.jpg".
  if (metMacro) std::replace(doel.begin(), doel.end(), '\\', '/');

  const OpenBesluit eerst = BeoordeelOpenDoel(doel);
  if (eerst.soort == OpenDoel::WebAdres) {
    besluit.soort = AnkerBesluit::kOpenen;
    besluit.doel = eerst.doel;
    return besluit;
  }
  if (eerst.soort != OpenDoel::Document) {
    besluit.reden = eerst.reden.empty() ? "Deze koppeling wordt niet geopend." : eerst.reden;
    return besluit;
  }
  std::string reden;
  for (const std::string& map : mappen) {
    // A folder that is not set cannot admit a document.
    if (map.empty()) continue;
    const OpenBesluit b = MateriaalOpenBesluit(eerst.doel, map);
    if (b.soort == OpenDoel::Document) {
      besluit.soort = AnkerBesluit::kOpenen;
      besluit.doel = b.doel;
      return besluit;
    }
    // The first reason given is kept, so a refusal by the material folder goes before those of the
    // path variables.
    if (reden.empty()) reden = b.reden;
  }
  besluit.reden = reden.empty()
                      ? "Het bestand staat niet in de map met materiaal en wordt niet geopend."
                      : reden;
  return besluit;
}

int HintIcoonNummer(const std::string& hint) {
  const size_t bar = hint.find('|');
  const std::string_view deel =
      bar == std::string::npos ? std::string_view(hint) : std::string_view(hint).substr(bar + 1);
  // from_chars would accept a minus sign, so this test is what turns "text|-4" into -1.
  if (deel.empty() || !std::isdigit(static_cast<unsigned char>(deel[0]))) return -1;
  int nummer = 0;
  const auto [eind, fout] = std::from_chars(deel.data(), deel.data() + deel.size(), nummer);
  // The number must fill the whole part: "text|4a" stops at the "a" and gives -1.
  if (fout != std::errc() || eind != deel.data() + deel.size()) return -1;
  return nummer;
}
