/*
 * Answers the choices around a finished report from strings alone, keeping nothing between calls.
 * The filter lists pair a caption with an extension, which MetExtensie can then add to the chosen
 * name. RapportResultaatBestand yields a path whose ending IsHtmlResultaat can judge. Links are
 * sorted by the first test that fits, so the order of the tests in BeoordeelPreviewLink is part of
 * the result.
 */
#include "reports/rapport_uitvoer.h"

#include <cctype>
#include <filesystem>

#include "app/translate.h"
#include "reports/engine/sjab.h"

namespace {

std::string Groot(std::string s) {
  // std::toupper is undefined for negative values other than EOF, and a char above 127 can be
  // negative; hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Klein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

BewaarFilter Alle(const char* tekst) { return {TranslateTekst(tekst) + " (*)", {}}; }

}  // namespace

std::vector<BewaarFilter> RapportBewaarFilters(const std::string& uitvoerType) {
  const BewaarFilter html{TranslateTekst("Webpagina") + " (*.html *.htm)", "html"};
  const BewaarFilter rtf{TranslateTekst("Tekstverwerker bestand") + " (*.rtf)", "rtf"};
  const BewaarFilter pdf{TranslateTekst("Portable document") + " (*.pdf)", "pdf"};
  const BewaarFilter txt{TranslateTekst("Tekst bestand") + " (*.txt)", "txt"};
  const std::string type = Groot(uitvoerType);
  std::vector<BewaarFilter> uit;
  if (type == "HTML" || type == "HTM") {
    uit = {html, rtf};
  } else if (type == "RTF") {
    uit = {rtf};
  } else if (type == "PDF") {
    uit = {pdf};
  } else if (type == "TXT") {
    uit = {txt};
  }
  // An unknown or empty type ends up with this entry alone.
  uit.push_back(Alle("Alle formaten"));
  return uit;
}

std::vector<BewaarFilter> PreviewBewaarFilters(const std::string& extensie) {
  std::string ext = extensie;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (ext.empty()) return {Alle("Alle bestanden")};
  const std::string klein = Klein(ext);
  if (klein == "html" || klein == "htm" || klein == "shtml" || klein == "shtm")
    return {{"HTML (*.htm *.html *.shtml)", "html"}};
  // ".PDF" gives the line "PDF (*.pdf)" with the extension "pdf".
  return {{Groot(ext) + " (*." + klein + ")", klein}, Alle("Alle bestanden")};
}

std::string MetExtensie(const std::string& naam, const BewaarFilter& filter) {
  const std::filesystem::path p(naam);
  // A dot inside the name counts as well: "gezin.v2" stays as it is, while "gezin" under the html
  // filter becomes "gezin.html".
  if (p.has_extension() || filter.extensie.empty()) return naam;
  return naam + "." + filter.extensie;
}

std::string RapportResultaatBestand(const ExportResultaten& res) {
  const std::string map = !res.uitvoer_map.empty() ? res.uitvoer_map : res.data_map;
  if (map.empty() || res.uitvoer_naam.empty()) return {};
  if (!std::filesystem::path(res.uitvoer_naam).has_extension()) return {};
  return (std::filesystem::path(map) / res.uitvoer_naam).string();
}

bool IsHtmlResultaat(const std::string& bestand) {
  const std::string ext = Klein(std::filesystem::path(bestand).extension().string());
  return ext.empty() || ext == "." || ext == ".html" || ext == ".htm";
}

PreviewLink BeoordeelPreviewLink(const std::string& href) {
  PreviewLink link;
  if (const size_t plek = href.find("[JUMP]"); plek != std::string::npos) {
    size_t i = plek + 6;
    while (i < href.size() && href[i] == ' ') ++i;
    bool min = false;
    if (i < href.size() && (href[i] == '-' || href[i] == '+')) min = href[i++] == '-';
    uint64_t getal = 0;
    // Reading stops once the number passes 32 bits, so getal cannot overflow however long the row
    // of digits is. 4294967296 ends the loop and gives person 0 below.
    while (i < href.size() && std::isdigit(static_cast<unsigned char>(href[i])) != 0 &&
           getal <= 0xFFFFFFFFull) {
      getal = getal * 10 + static_cast<uint64_t>(href[i++] - '0');
    }
    link.soort = PreviewLink::kSpring;
    // Zero stands for no usable number: "[JUMP] 42" gives 42, while "[JUMP]-5" and a jump without
    // digits give 0.
    link.persoon = min || getal > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(getal);
    return link;
  }
  const std::string groot = Groot(href);
  if (groot.rfind("HTTP://", 0) == 0 || groot.rfind("HTTPS://", 0) == 0) {
    link.soort = PreviewLink::kWeb;
    link.adres = href;
    return link;
  }
  if (groot.rfind("WWW.", 0) == 0) {
    link.soort = PreviewLink::kWeb;
    link.adres = "http://" + href;
    return link;
  }
  // A scheme: letters, digits, "+", "-" or "." before the first ":".
  size_t i = 0;
  while (i < href.size() && (std::isalnum(static_cast<unsigned char>(href[i])) != 0 ||
                             href[i] == '+' || href[i] == '-' || href[i] == '.'))
    ++i;
  // "mailto:x" has a scheme and is refused. "map/a.html" stops at the "/" and stays local, as does
  // a "file:" link, which keeps its prefix in adres.
  const bool schema = i > 0 && i < href.size() && href[i] == ':' &&
                      std::isalpha(static_cast<unsigned char>(href[0])) != 0;
  if (schema && Klein(href.substr(0, i)) != "file") {
    link.soort = PreviewLink::kGeweigerd;
    link.adres = href;
    return link;
  }
  link.soort = PreviewLink::kLokaal;
  link.adres = href;
  return link;
}
