// The hint of a person's match badge, and the page of online search results
// that a click on the badge opens.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_opener.h"
#include "app/log.h"
#include "app/open_check.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

constexpr const char* kRegel = "\r\n";

// The chosen match statuses, joined by ","; "pending" when none is chosen.
std::string MatchStatussen(const VOORKEUR_REC& v) {
  std::string statussen;
  const auto voegToe = [&statussen](bool gekozen, const char* status) {
    if (!gekozen) return;
    if (!statussen.empty()) statussen += ',';
    statussen += status;
  };
  voegToe(v.MatchOnbevestigd(), "pending");
  voegToe(v.MatchBevestigd(), "confirmed");
  voegToe(v.MatchAfgewezen(), "rejected");
  return statussen.empty() ? "pending" : statussen;
}

std::string MatchTypeTekst(int type) {
  switch (type) {
    case 0:
      return "all";
    case 1:
      return "record_matches";
    case 2:
      return "smart_matches";
    default:
      return {};
  }
}

bool IsHttpsAdres(const std::string& adres) {
  constexpr std::string_view kHttps = "https://";
  if (adres.size() < kHttps.size()) return false;
  for (size_t i = 0; i < kHttps.size(); ++i) {
    const char c = adres[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != kHttps[i]) return false;
  }
  return true;
}

}  // namespace

std::string Stamboom::GetMatchHint(uint32_t persoonId, bool metKop) {
  const PERSOON_REC p = Personen().GetPersoon(persoonId);
  if (p.persoon.id == 0) return {};
  if (p.persoon.Has(p.persoon.flagsD, persoon_vlag::kDOnlineMislukt))
    return TranslateTekst("Door een fout kon er geen overeenkomst gevonden worden.");

  std::string hint;
  if (metKop) hint = TranslateTekst("Online zoekresultaat") + " (Shift+Ctrl+F)" + kRegel + kRegel;
  if (p.persoon.matchCount == 0) return hint;

  const MyHeritageMatch match = GetMatchVanPersoon(persoonId, 1);
  if (match.personId == 0) return hint;
  std::vector<std::string> nieuw;
  std::vector<std::string> aanvulling;
  const auto voegToe = [&](uint8_t matchSoort, const char* soortTekst) {
    for (const MyHeritageValueAdd& v : GetValueAdds(match, matchSoort)) {
      (v.modifier != 0 ? aanvulling : nieuw).push_back(GetValueAddVeldNaam(v.field) + soortTekst);
    }
  };
  voegToe(1, " (Record Match) ");
  voegToe(2, " (Smart Match\x99) ");

  if (!nieuw.empty()) {
    hint += TranslateTekst("Nieuw") + ": ";
    for (const std::string& regel : nieuw) hint += kRegel + regel;
    hint += std::string(kRegel) + kRegel;
  }
  if (!aanvulling.empty()) {
    hint += TranslateTekst("Aanvulling") + ": ";
    for (const std::string& regel : aanvulling) hint += kRegel + regel;
  }
  return hint;
}

std::string Stamboom::GetZoekresultaatUrl(const MyHeritageMatch& match) const {
  // A damaged record may fill the field without an end byte.
  const std::string requestId(match.requestId.begin(),
                              std::find(match.requestId.begin(), match.requestId.end(), '\0'));
  if (requestId.empty()) return {};
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  return PoolTekstOfLeeg(this, kPoolMatchUrl, match.urlPrefix, false) + requestId +
         "&lang=" + GetTaalCode() + "&match_type=" + MatchTypeTekst(v.MatchType()) +
         "&match_status=" + MatchStatussen(v) +
         "&minimal_match_confidence=" + std::to_string(v.MinimaleBetrouwbaarheid);
}

void Stamboom::ShowZoekresultaat(const MyHeritageMatch& match) {
  const std::string wie = "Zoekresultaat van persoon " + std::to_string(match.personId);
  // The prefix came from a server answer: only a web address goes to the
  // browser, never a script address or a file. The address itself stays out
  // of the log, since it carries the request id.
  const std::string adres = GetZoekresultaatUrl(match);
  if (adres.empty()) {
    WriteLog(wie + " niet geopend: er is geen adres.");
    return;
  }
  // The page shows the person's data at the service: never over plain http.
  const OpenBesluit besluit = BeoordeelOpenDoel(adres);
  if (besluit.soort != OpenDoel::WebAdres || !IsHttpsAdres(adres)) {
    WriteLog(wie + " niet geopend: het is geen geldig https-adres.");
    return;
  }
  DocumentOpener* opener = HuidigeOpener();
  if (opener == nullptr) {
    WriteLog(wie + " niet geopend: er is niets om het mee te openen.");
    return;
  }
  // Only a page that was opened can have changed results to fetch again.
  if (opener->Open(adres)) geopendeMatchPaginas.push_back(match.personId);
}
