// The decisions of the report dialog and the preview window that need no
// window: the save filters by output type, where a run's result lies, how
// it opens, and what a link in a preview may do. Pure functions apart from
// the file checks named below; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ExportResultaten;

// One line of a save dialog's filter list, with the extension that a name
// chosen under it gets when it has none (empty for "all files").
struct BewaarFilter {
  std::string filter;  // as the file dialog reads it: "Webpagina (*.html *.htm)"
  std::string extensie;
};

// The report dialog's list for a result kept in memory: the row of the
// output type (upper-cased), its further rows, then "all formats".
std::vector<BewaarFilter> RapportBewaarFilters(const std::string& uitvoerType);
// The preview's list for the extension of the page shown (a leading dot is
// ignored).
std::vector<BewaarFilter> PreviewBewaarFilters(const std::string& extensie);
// The name as chosen, with "." and the filter's extension when it has none.
std::string MetExtensie(const std::string& naam, const BewaarFilter& filter);

// The result file of a finished run: its folder and output name, when the
// name has an extension; empty when the result has no file of its own.
std::string RapportResultaatBestand(const ExportResultaten& res);
// A result file opens in the preview when its extension is .html or .htm
// (or it has none), else through the safe opener.
bool IsHtmlResultaat(const std::string& bestand);

// What a link followed in a preview does.
struct PreviewLink {
  enum Soort { kSpring, kWeb, kLokaal, kGeweigerd } soort = kGeweigerd;
  uint32_t persoon = 0;  // kSpring
  std::string adres;     // kWeb: the address to open; kLokaal: the link as written
};
// "[JUMP]" and a number go to that person; http, https and "WWW." addresses
// (the last as http) go to the user's browser; links without a scheme or with
// "file:" stay in the preview (the caller keeps them inside the page's
// folder); any other scheme is refused.
PreviewLink BeoordeelPreviewLink(const std::string& href);
