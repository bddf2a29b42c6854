// Free texts of a tree may hold hidden parts between "[*" and "*]" and path
// macros that stand for the tree's folders, so that a tree can move between
// computers. Output passes such texts through here.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "app/log.h"
#include "model/materiaal_pad.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"

namespace {

constexpr std::array<std::string_view, 5> kMacros = {"$MATERIAAL", "$HELMROD1", "$HELMROD2",
                                                     "$HELMROD3", "$HELMROD4"};

// The folders of the macros, in the order of kMacros (native paths).
std::array<std::string, 5> MacroMappen(const StamboomHeader& header) {
  return {StamboomHeader::Pad(header.materialFolder), StamboomHeader::Pad(header.pathVariable1),
          StamboomHeader::Pad(header.pathVariable2), StamboomHeader::Pad(header.pathVariable3),
          StamboomHeader::Pad(header.pathVariable4)};
}

// The text without its hidden parts: "[*" and "*]" raise and lower a depth
// (never below 0) and are dropped, and only what stands at depth 0 is kept.
std::string ZonderVerborgen(std::string_view tekst) {
  std::string uit;
  uit.reserve(tekst.size());
  int diepte = 0;
  for (size_t i = 0; i < tekst.size(); ++i) {
    const bool paar = i + 1 < tekst.size();
    if (paar && tekst[i] == '[' && tekst[i + 1] == '*') {
      ++diepte;
      ++i;
    } else if (paar && tekst[i] == '*' && tekst[i + 1] == ']') {
      diepte = std::max(0, diepte - 1);
      ++i;
    } else if (diepte == 0) {
      uit += tekst[i];
    }
  }
  return uit;
}

// Removes every occurrence of the two characters ab, also those that a
// removal brings together. The pair cannot overlap itself, so a stack gives
// the same text as removing the first occurrence again and again.
std::string ZonderPaar(const std::string& tekst, char a, char b) {
  std::string uit;
  uit.reserve(tekst.size());
  for (char c : tekst) {
    if (c == b && !uit.empty() && uit.back() == a) {
      uit.pop_back();
    } else {
      uit += c;
    }
  }
  return uit;
}

// Every occurrence of the macro replaced by vervanging. What is put in is
// not searched again, so a folder that holds the macro's name cannot keep
// the loop going; when nothing is put in, the search steps back far enough
// to see a macro that the removal brought together.
void VervangMacro(std::string& tekst, std::string_view macro, const std::string& vervanging) {
  size_t p = tekst.find(macro);
  while (p != std::string::npos) {
    tekst.replace(p, macro.size(), vervanging);
    const size_t vanaf =
        vervanging.empty() ? p - std::min(p, macro.size() - 1) : p + vervanging.size();
    p = tekst.find(macro, vanaf);
  }
}

// Whether what follows a macro names a place of its own instead of one
// below the folder: a drive ("C:") or a network path ("\\server").
bool IsEigenPlaats(std::string_view rest) {
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    return true;
  }
  auto scheiding = [](char c) { return c == '\\' || c == '/'; };
  return rest.size() >= 2 && scheiding(rest[0]) && scheiding(rest[1]);
}

}  // namespace

std::string Stamboom::ExpandMacros(std::string_view tekst, bool strip) const {
  if (tekst.empty()) return {};
  // Without "[", "*" or "$" there is no hidden part and no macro: most texts.
  if (std::none_of(tekst.begin(), tekst.end(),
                   [](char c) { return c == '[' || c == '*' || c == '$'; }))
    return std::string(tekst);
  std::string uit;
  if (Configuratie.Voorkeur.BeveiligdeTekstTonen == 0) {
    uit = ZonderVerborgen(tekst);
  } else if (strip) {
    // Every "[*" first, then every "*]": dropping a "*]" never makes a "[*".
    uit = ZonderPaar(ZonderPaar(std::string(tekst), '[', '*'), '*', ']');
  } else {
    uit = std::string(tekst);
  }
  // Every macro starts with "$": most texts have none to replace.
  if (uit.find('$') == std::string::npos) return uit;
  const std::array<std::string, 5> mappen = MacroMappen(Header());
  for (size_t i = 0; i < kMacros.size(); ++i) {
    // The folders are native paths; the text is program text, with a folder
    // Windows-1252 cannot hold in its marked form, so that it keeps every
    // letter to where it is written.
    VervangMacro(uit, kMacros[i], strip ? std::string() : platform::PathToMessageText(mappen[i]));
  }
  return uit;
}

std::vector<std::string> Stamboom::GetMacroPaden(std::string_view tekst) const {
  std::vector<std::string> paden;
  const std::array<std::string, 5> mappen = MacroMappen(Header());
  for (size_t i = 0; i < kMacros.size(); ++i) AddMacroPaden(tekst, kMacros[i], mappen[i], paden);
  return paden;
}

void Stamboom::AddMacroPaden(std::string_view tekst, std::string_view macro, const std::string& map,
                             std::vector<std::string>& paden) {
  if (tekst.empty() || macro.empty()) return;
  for (size_t p = tekst.find(macro); p != std::string_view::npos; p = tekst.find(macro, p)) {
    p += macro.size();
    const size_t quote = tekst.find('"', p);
    if (quote == std::string_view::npos) continue;
    const std::string_view rest = tekst.substr(p, quote - p);
    // The text comes from the tree and uses "\" between names.
    std::string naam = platform::ProgramTextToPath(rest);
    std::replace(naam.begin(), naam.end(), '\\', '/');
    const std::string pad = (map.empty() || map.back() != '/' ? map + '/' : map) + naam;
    if (IsEigenPlaats(rest) || !LigtInMap(map, pad)) {
      WriteLog("Macropad buiten de map overgeslagen: " + std::string(macro) + std::string(rest));
      continue;
    }
    paden.push_back(pad);
  }
}
