#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/document_opener.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/translate.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

constexpr const char* kKop = "Online zoekresultaat (Shift+Ctrl+F)\r\n\r\n";
constexpr const char* kRequestId = "0123456789abcdef0123456789abcdef";

// Keeps the settings a test changes.
class BewaarConfiguratie {
 public:
  BewaarConfiguratie() : configuratie_(Configuratie) {}
  ~BewaarConfiguratie() { Configuratie = configuratie_; }

 private:
  CONFIGURATIE_REC configuratie_;
};

// Sets the interface language number for the life of the object.
class Taal {
 public:
  explicit Taal(int nummer) : oud_(Vertaler.GetTaal()) { Zet(nummer); }
  ~Taal() { Zet(oud_); }
  // A language file of its header alone sets the number and no texts.
  static void Zet(int nummer) {
    Vertaler.LoadTekst("_LANG(" + std::to_string(nummer) + ")\r\n", "", "taal.atr");
  }

 private:
  int oud_;
};

// Records what the engine asks to open; installed for its life.
class NepOpener : public DocumentOpener {
 public:
  NepOpener() { SetOpener(this); }
  ~NepOpener() override { SetOpener(nullptr); }
  bool Open(const std::string& doel) override {
    geopend.push_back(doel);
    return antwoord;
  }
  std::vector<std::string> geopend;
  bool antwoord = true;
};

MyHeritageMatch Match(uint32_t persoon, uint32_t prefix, const char* requestId) {
  MyHeritageMatch m;
  m.personId = persoon;
  m.kind = 1;
  m.urlPrefix = prefix;
  // The field is zero-filled: a text of 33 characters fills it without an end.
  std::memcpy(m.requestId.data(), requestId, std::min(std::strlen(requestId), m.requestId.size()));
  return m;
}

class Zoekresultaat : public testing::Test {
 protected:
  // Stores a match record for the person with its value-adds (match kind,
  // field, supplement modifier) and gives the person the match count.
  void GeefMatches(uint32_t persoon, int32_t aantal,
                   const std::vector<std::array<uint8_t, 3>>& valueAdds) {
    ASSERT_TRUE(f.Boom().AddMatch(Match(persoon, 0, kRequestId), true));
    for (const auto& [matchSoort, veld, aanvulling] : valueAdds) {
      MyHeritageValueAdd v;
      v.personId = persoon;
      v.kind = 1;
      v.matchKind = matchSoort;
      v.field = veld;
      v.modifier = aanvulling;
      ASSERT_TRUE(f.Boom().AddValueAdd(v, true));
    }
    f.Index().FindPersoon(persoon)->matchCount = aantal;
  }

  Familie f;
  BewaarConfiguratie bewaar;
};

TEST_F(Zoekresultaat, HintListsNewValuesThenSupplements) {
  // Daan: record and smart matches of both sorts, in the order the tree
  // reads them (its index puts the one stored last first), and a value-add
  // of all matches that belongs to neither list.
  GeefMatches(Familie::kDaan, 4,
              {{2, 1, 0}, {1, 3, 0}, {1, 12, 1}, {2, 17, 1}, {1, 6, 0}, {0, 4, 0}});
  // Pieter: supplements only. Els: new values only.
  GeefMatches(Familie::kPieter, 2, {{1, 12, 1}, {2, 17, 1}});
  GeefMatches(Familie::kEls, 1, {{2, 9, 0}});
  // Tom: the service answered with an error, though a count was stored.
  GeefMatches(Familie::kTom, 3, {{1, 3, 0}});
  f.Index().FindPersoon(Familie::kTom)->flagsD |= persoon_vlag::kDOnlineMislukt;
  // Lisa: searched, nothing found.

  const std::string daan =
      "Nieuw: \r\nOverlijdensplaats (Record Match) \r\nGeboortedatum (Record Match) "
      "\r\nVader (Smart Match\x99) \r\n\r\n"
      "Aanvulling: \r\nBeroep (Record Match) \r\nKind (Smart Match\x99) ";
  const std::string pieter = "Aanvulling: \r\nBeroep (Record Match) \r\nKind (Smart Match\x99) ";
  const std::string els = "Nieuw: \r\nPersoonlijke foto (Smart Match\x99) \r\n\r\n";
  const std::string fout = "Door een fout kon er geen overeenkomst gevonden worden.";
  const struct {
    uint32_t persoon;
    bool metKop;
    std::string hint;
  } gevallen[] = {
      {Familie::kDaan, true, kKop + daan},
      {Familie::kDaan, false, daan},
      {Familie::kPieter, true, kKop + pieter},
      {Familie::kEls, false, els},
      {Familie::kTom, true, fout},
      {Familie::kTom, false, fout},
      {Familie::kLisa, true, kKop},
      {Familie::kLisa, false, ""},
      {99, true, ""},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(f.Boom().GetMatchHint(g.persoon, g.metKop), g.hint) << g.persoon << " " << g.metKop;
  }
}

TEST_F(Zoekresultaat, AddressCarriesTheSettingsOfTheMomentItIsBuilt) {
  const uint32_t prefix = f.Tekst(kPoolMatchUrl, "https://matches.example.org/results?rid=");
  const MyHeritageMatch match = Match(Familie::kDaan, prefix, kRequestId);
  const std::string begin =
      "https://matches.example.org/results?rid=0123456789abcdef0123456789abcdef";
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  const struct {
    int taal;
    int type;
    bool pending, confirmed, rejected;
    int32_t betrouwbaarheid;
    const char* query;
  } gevallen[] = {
      {3, 0, false, false, false, 10,
       "&lang=NL&match_type=all&match_status=pending&minimal_match_confidence=10"},
      {2, 1, true, false, true, 0,
       "&lang=EN&match_type=record_matches&match_status=pending,rejected"
       "&minimal_match_confidence=0"},
      {5, 2, true, true, true, 95,
       "&lang=DE&match_type=smart_matches&match_status=pending,confirmed,rejected"
       "&minimal_match_confidence=95"},
      {10, 3, false, true, false, 50,
       "&lang=IT&match_type=&match_status=confirmed&minimal_match_confidence=50"},
      {11, -1, false, true, true, 20,
       "&lang=NL&match_type=&match_status=confirmed,rejected&minimal_match_confidence=20"},
  };
  for (const auto& g : gevallen) {
    Taal taal(g.taal);
    v.SetMatchType(g.type);
    v.SetMatchOnbevestigd(g.pending);
    v.SetMatchBevestigd(g.confirmed);
    v.SetMatchAfgewezen(g.rejected);
    v.MinimaleBetrouwbaarheid = g.betrouwbaarheid;
    EXPECT_EQ(f.Boom().GetZoekresultaatUrl(match), begin + g.query) << g.query;
  }

  // The language of the moment: the same record gives another address
  // after the interface language changed.
  Taal taal(2);
  const std::string engels = f.Boom().GetZoekresultaatUrl(match);
  Taal::Zet(4);
  const std::string frans = f.Boom().GetZoekresultaatUrl(match);
  EXPECT_NE(engels.find("&lang=EN&"), std::string::npos) << engels;
  EXPECT_NE(frans.find("&lang=FR&"), std::string::npos) << frans;

  // No request id, no address; a request id that fills its field without an
  // end byte ends with the field.
  EXPECT_EQ(f.Boom().GetZoekresultaatUrl(Match(Familie::kDaan, prefix, "")), "");
  MyHeritageMatch vol = match;
  vol.requestId.fill('x');
  const std::string adres = f.Boom().GetZoekresultaatUrl(vol);
  const std::string verwacht = "https://matches.example.org/results?rid=" + std::string(33, 'x');
  EXPECT_EQ(adres.substr(0, verwacht.size() + 6), verwacht + "&lang=");
}

TEST_F(Zoekresultaat, OnlyAWebAddressReachesTheOpener) {
  NepOpener opener;
  LogOpvang log("Zoekresultaat");
  const struct {
    const char* naam;
    const char* prefix;  // null: none stored
    const char* requestId;
    bool geopend;
  } gevallen[] = {
      {"https prefix", "https://matches.example.org/results?rid=", kRequestId, true},
      {"https in capitals", "HTTPS://matches.example.org/r?rid=", kRequestId, true},
      {"plain http", "http://matches.example.org/r?rid=", kRequestId, false},
      {"no request id", "https://matches.example.org/results?rid=", "", false},
      {"script", "javascript:alert(document.cookie)//", kRequestId, false},
      {"script in capitals", "JavaScript:alert(1);", kRequestId, false},
      {"local file", "file:///home/gebruiker/pagina.html?rid=", kRequestId, false},
      {"other scheme", "ftp://matches.example.org/", kRequestId, false},
      {"no host", "https:///results?rid=", kRequestId, false},
      {"no prefix", nullptr, kRequestId, false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    opener.geopend.clear();
    log.regels.clear();
    f.Boom().geopendeMatchPaginas.clear();
    const uint32_t prefix = g.prefix ? f.Tekst(kPoolMatchUrl, g.prefix) : 0;
    const MyHeritageMatch match = Match(Familie::kLisa, prefix, g.requestId);
    f.Boom().ShowZoekresultaat(match);
    if (g.geopend) {
      EXPECT_EQ(opener.geopend, std::vector<std::string>{f.Boom().GetZoekresultaatUrl(match)});
      EXPECT_EQ(f.Boom().geopendeMatchPaginas, std::vector<uint32_t>{Familie::kLisa});
      EXPECT_TRUE(log.regels.empty());
    } else {
      EXPECT_TRUE(opener.geopend.empty());
      EXPECT_TRUE(f.Boom().geopendeMatchPaginas.empty());
      // The refusal is logged, without the address and its request id.
      ASSERT_EQ(log.regels.size(), 1u);
      const std::string begin =
          "Zoekresultaat van persoon " + std::to_string(Familie::kLisa) + " niet geopend: ";
      EXPECT_EQ(log.regels[0].rfind(begin, 0), 0u) << log.regels[0];
      EXPECT_EQ(log.regels[0].find(kRequestId), std::string::npos) << log.regels[0];
    }
  }

  // Each opening is remembered, in order, so that its results are fetched
  // again; one the desktop refused is not.
  f.Boom().geopendeMatchPaginas.clear();
  const uint32_t prefix = f.Tekst(kPoolMatchUrl, "https://matches.example.org/results?rid=");
  f.Boom().ShowZoekresultaat(Match(Familie::kTom, prefix, kRequestId));
  opener.antwoord = false;
  f.Boom().ShowZoekresultaat(Match(Familie::kEls, prefix, kRequestId));
  opener.antwoord = true;
  f.Boom().ShowZoekresultaat(Match(Familie::kTom, prefix, kRequestId));
  EXPECT_EQ(f.Boom().geopendeMatchPaginas, (std::vector<uint32_t>{Familie::kTom, Familie::kTom}));

  // Without an installed opener nothing opens and nothing is remembered.
  SetOpener(nullptr);
  opener.geopend.clear();
  log.regels.clear();
  f.Boom().geopendeMatchPaginas.clear();
  f.Boom().ShowZoekresultaat(Match(Familie::kTom, prefix, kRequestId));
  EXPECT_TRUE(opener.geopend.empty());
  EXPECT_TRUE(f.Boom().geopendeMatchPaginas.empty());
  EXPECT_EQ(log.regels.size(), 1u);
}

}  // namespace
