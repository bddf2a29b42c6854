#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/translate.h"
#include "describe/online_match_status.h"
#include "describe/tekst_meter.h"
#include "fixtures/familie.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// Keeps the settings and the matching state a test changes.
class Bewaar {
 public:
  Bewaar() : configuratie_(Configuratie), status_(OnlineMatchStatus) {}
  ~Bewaar() {
    Configuratie = configuratie_;
    OnlineMatchStatus = status_;
  }

 private:
  CONFIGURATIE_REC configuratie_;
  uint8_t status_;
};

TEST(KleurFontTag, ColourByKinshipStatusThenOwnColourThenDefault) {
  Bewaar bewaar;
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Colours are 0x00BBGGRR.
  v.KleurReferentie = 0x000000FF;
  v.KleurVoorouders = 0x0000FF00;
  v.KleurNageslacht = 0x00FF0000;
  v.KleurVerwanten = 0x00123456;
  v.KleurStandaard = 0x00000000;
  const Stamboom boom(nullptr, true);
  struct {
    uint8_t status;
    bool eigen;
    const char* tag;
  } gevallen[] = {
      {1, false, "<FONT color=\"#FF0000\">"},
      {2, false, "<FONT color=\"#00FF00\">"},
      {3, false, "<FONT color=\"#0000FF\">"},
      {4, false, "<FONT color=\"#563412\">"},
      {0, false, "<FONT color=\"#000000\">"},
      {0, true, "<FONT color=\"#ABCDEF\">"},
      // The kinship colours win over the person's own colour.
      {2, true, "<FONT color=\"#00FF00\">"},
      {4, true, "<FONT color=\"#563412\">"},
      // Any other status is no kinship.
      {5, true, "<FONT color=\"#ABCDEF\">"},
      {255, false, "<FONT color=\"#000000\">"},
  };
  for (const auto& g : gevallen) {
    PERSOON_REC p;
    p.verwantschapStatus = g.status;
    p.persoon.colour = 0x00EFCDAB;
    if (g.eigen) p.persoon.flagsD |= persoon_vlag::kDEigenKleur;
    EXPECT_EQ(boom.GetKleurFontTag(p), g.tag) << int(g.status) << " " << g.eigen;
  }
}

// The family of the fixture, with Pieter also excluded from publication,
// allowed to be published, marked for research and given a note: besides
// his address and his two material items, every icon.
class Symbolen : public testing::Test {
 protected:
  Symbolen() {
    PERSOON* pieter = f.Index().FindPersoon(Familie::kPieter);
    pieter->flagsB |= persoon_vlag::kBNietPubliceren;
    pieter->flagsC |= persoon_vlag::kCToestemmingPubliceren;
    pieter->flagsA |= persoon_vlag::kAUitzoekenOverlijden;
    pieter->note = f.Tekst(kPoolNotitie, "Zie de trouwakte.");
  }

  Bewaar bewaar;
  Familie f;
  Stamboom& b = f.Boom();
};

TEST_F(Symbolen, IconsInTheirOrderByTheSymbolBitsOfTheSettings) {
  const std::string uitgesloten = "<IMG src=\"idx:15\">", toestemming = "<IMG src=\"idx:16\">",
                    uitzoeken = "<IMG src=\"idx:10\">", notitie = "<IMG src=\"idx:7\">",
                    feit = "<IMG src=\"idx:9\">", materiaal = "<IMG src=\"idx:8\">";
  const std::string publicatie = uitgesloten + toestemming + uitzoeken;
  // Els has a note through her hobby fact; Jan has his occupation; Fenna
  // has nothing.
  struct {
    uint8_t bits;  // 0x04 notes, 0x08 material, 0x10 facts, 0x20 publication and research
    std::string pieter, els, jan;
  } gevallen[] = {
      {0x3C, publicatie + notitie + feit + materiaal, notitie + feit, feit},
      {0x38, publicatie + feit + materiaal, feit, feit},  // notes symbol off
      {0x04, notitie, notitie, ""},
      {0x08, materiaal, "", ""},
      {0x10, feit, feit, feit},
      {0x20, publicatie, "", ""},
      {0xC3, "", "", ""},  // the other bits of the byte show nothing
  };
  for (const auto& g : gevallen) {
    Configuratie.Voorkeur.Vlaggen273 = g.bits;
    EXPECT_EQ(b.GetSymbolenHtml(Familie::kPieter, false), g.pieter) << int(g.bits);
    EXPECT_EQ(b.GetSymbolenHtml(Familie::kEls, false), g.els) << int(g.bits);
    EXPECT_EQ(b.GetSymbolenHtml(Familie::kJan, false), g.jan) << int(g.bits);
    EXPECT_EQ(b.GetSymbolenHtml(Familie::kFenna, false), "") << int(g.bits);
  }

  // The badge comes after the icons.
  Configuratie.Voorkeur.Vlaggen273 = 0x3C;
  OnlineMatchStatus = kOnlineMatchActief;
  PERSOON* pieter = f.Index().FindPersoon(Familie::kPieter);
  pieter->flagsD |= persoon_vlag::kDOnlineGezocht;
  pieter->matchCount = 2;
  EXPECT_EQ(b.GetSymbolenHtml(Familie::kPieter, true),
            publicatie + notitie + feit + materiaal +
                "&nbsp;<FONT size=\"8\" bgcolor=\"#00CF00\" color=\"#000000\">&nbsp;<a "
                "href=\"5\">2</a>&nbsp;</FONT>");
}

// The badge texts, byte for byte.
constexpr const char* kWachtend =
    "&nbsp;<FONT size=\"8\" bgcolor=\"#C0DCC0\" color=\"#000000\"><BLINK>&nbsp;?&nbsp;<BLINK>"
    "</FONT>";
constexpr const char* kDrieLisa =
    "&nbsp;<FONT size=\"8\" bgcolor=\"#00CF00\" color=\"#000000\">&nbsp;<a href=\"9\">3</a>"
    "&nbsp;</FONT>";
constexpr const char* kGeen =
    "&nbsp;<FONT size=\"8\" bgcolor=\"#C0DCC0\" color=\"#999999\">&nbsp;0&nbsp;</FONT>";

// The family with match results: Lisa three matches, Sophie searched without
// a match, Daan searched with five but queued again; nobody else searched.
class Badges : public testing::Test {
 protected:
  Badges() {
    // No icons, so that the badges stand alone.
    Configuratie.Voorkeur.Vlaggen273 = 0;
    Zoek(Familie::kLisa, 3);
    Zoek(Familie::kSophie, 0);
    Zoek(Familie::kDaan, 5);
    TovanEntry e;
    e.persoonId = Familie::kDaan;
    b.tovanWachtrij.push_back(e);
  }
  void Zoek(uint32_t id, int32_t aantal) {
    PERSOON* p = f.Index().FindPersoon(id);
    p->flagsD |= persoon_vlag::kDOnlineGezocht;
    p->matchCount = aantal;
  }

  Bewaar bewaar;
  Familie f;
  Stamboom& b = f.Boom();
};

TEST_F(Badges, BadgeByQueueAndMatchCountWhileMatchingIsNotSwitchedOff) {
  struct {
    uint32_t id;
    const char* badge;
  } gevallen[] = {
      {Familie::kDaan, kWachtend},  // queued, whatever its count
      {Familie::kLisa, kDrieLisa},
      {Familie::kSophie, kGeen},
      {Familie::kKees, ""},  // never searched
      {99, ""},              // no such person
  };
  for (uint8_t status : {kOnlineMatchActief, kOnlineMatchGepauzeerd}) {
    OnlineMatchStatus = status;
    for (const auto& g : gevallen) {
      EXPECT_EQ(b.GetSymbolenHtml(g.id, true), g.badge) << g.id << " status " << int(status);
      EXPECT_EQ(b.GetSymbolenHtml(g.id, false), "") << g.id;
    }
  }
  OnlineMatchStatus = kOnlineMatchUit;
  for (const auto& g : gevallen) EXPECT_EQ(b.GetSymbolenHtml(g.id, true), "") << g.id;
}

TEST_F(Badges, MatchColour) {
  auto kleur = [&](uint32_t id) { return b.GetMatchKleur(b.Personen().GetPersoon(id)); };
  EXPECT_EQ(kleur(Familie::kDaan), "#C0DCC0");
  EXPECT_EQ(kleur(Familie::kLisa), "#00CF00");
  EXPECT_EQ(kleur(Familie::kSophie), "#C0DCC0");
  EXPECT_EQ(kleur(Familie::kKees), "#C0DCC0");
  // No person: written without the number sign.
  EXPECT_EQ(b.GetMatchKleur(PERSOON_REC{}), "FFFFFF");
  EXPECT_EQ(kleur(99), "FFFFFF");
}

TEST(ValueAddVeldNaam, CaptionsByKindThroughTheTranslationTable) {
  const char* namen[] = {"Onbekend",
                         "Vader",
                         "Moeder",
                         "Geboortedatum",
                         "Geboorteplaats",
                         "Overlijdensdatum",
                         "Overlijdensplaats",
                         "Begraafplaats",
                         "Verhaal",
                         "Persoonlijke foto",
                         "Extra foto",
                         "Middelste naam",
                         "Beroep",
                         "Residentie",
                         "Opleiding",
                         "Broer/zus",
                         "Echtgeno(o)t(e)",
                         "Kind",
                         "Onbekend"};
  for (int soort = 0; soort <= 18; ++soort) {
    EXPECT_EQ(Stamboom::GetValueAddVeldNaam(static_cast<uint8_t>(soort)), namen[soort]) << soort;
  }
  EXPECT_EQ(Stamboom::GetValueAddVeldNaam(255), "Onbekend");

  ASSERT_TRUE(Vertaler.LoadTekst("\"Beroep\" \"Occupation\"\r\n\"Onbekend\" \"Unknown\"\r\n", "",
                                 "en.atr"));
  EXPECT_EQ(Stamboom::GetValueAddVeldNaam(12), "Occupation");
  EXPECT_EQ(Stamboom::GetValueAddVeldNaam(40), "Unknown");
  Vertaler.Clear();
}

// Ten pixels a byte; remembers what it measured.
class VasteMeter : public TekstMeter {
 public:
  int TextWidth(std::string_view tekst) const override {
    gemeten.emplace_back(tekst);
    return static_cast<int>(tekst.size()) * 10;
  }
  mutable std::vector<std::string> gemeten;
};

TEST(CountHtmlRegels, LinesByPieceAndWidth) {
  struct {
    const char* html;
    int breedte;
    int regels;
  } gevallen[] = {
      {"", 100, 1},
      {"abc", 100, 1},
      {"abcdefghi", 100, 1},             // 90 pixels
      {"abcdefghij", 100, 2},            // exactly as wide counts 2
      {"abcdefghijk", 100, 2},           // 110
      {"abcdefghijklmnopqrst", 100, 3},  // 200: 200 / 100 + 1
      {"<b>abcdefg</b>", 100, 2},        // tags are measured too
      {"ab<br />cd<br />ef", 100, 3},
      {"<br />", 100, 2},
      {"abcdefghij<br />x", 100, 3},
      {"ab<br/>cd", 100, 1},  // no marker: one piece of 9 bytes
      {"ab", 0, 21},          // a width below 1 counts as 1
  };
  for (const auto& g : gevallen) {
    VasteMeter meter;
    EXPECT_EQ(CountHtmlRegels(meter, g.breedte, g.html), g.regels) << g.html << " " << g.breedte;
  }
  // The six-character marker is skipped whole; the rest after it is a piece.
  VasteMeter meter;
  CountHtmlRegels(meter, 50, "ab<br />cd<br />");
  EXPECT_EQ(meter.gemeten, (std::vector<std::string>{"ab", "cd", ""}));
}

}  // namespace
