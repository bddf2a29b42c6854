/*
 * Builds request bodies from persons in the family fixture and compares them with golden files or
 * with pieces of expected JSON. Body makes a PersonComplete and hands it to BouwMatchVerzoek, and
 * Id gives the text by which a person can be found in the result. Persons and links are added to
 * the tree first, then the indexes are written, and only then is a body built. The last test turns
 * the online privacy filter on and checks that hidden persons appear nowhere, while the other
 * tests run with it off.
 */
#include "online/match_verzoek.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "match_omgeving.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// Month and day default to 0, so a date can be given by its year alone.
uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// omgeving comes first, so the settings are saved before the constructor body changes them and are
// put back last.
class Verzoek : public testing::Test {
 protected:
  Verzoek() {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.SetOnlinePrivacyfilterAan(false);
    v.SetMatchType(0);
    // Gives the tree the fixed id bytes 0x10 to 0x1F. Each individual id starts with this GUID, so
    // the golden files would change from run to run without it.
    for (uint8_t i = 0; i < 16; ++i) f.Boom().Header().treeGuid[i] = static_cast<uint8_t>(0x10 + i);
  }

  // Returns the body in the Windows-1252 encoding of the records; the golden comparisons convert
  // it to UTF-8 first. An empty string means that nothing may be sent.
  std::string Body(uint32_t id) {
    const PersonComplete pc(&f.Boom(), id, true);
    return BouwMatchVerzoek(f.Boom(), pc);
  }
  std::string Id(uint32_t persoon) {
    return GuidTekst(f.Boom().Header().treeGuid) + "-" + std::to_string(persoon);
  }

  online_test::Omgeving omgeving;
  Familie f;
};

TEST_F(Verzoek, TheTreeGuidIsWrittenAsTheClassLibraryDoesWithoutBraces) {
  // The first three groups are written with their bytes reversed and the rest in order: bytes 10
  // 11 12 13 become 13121110, 14 15 become 1514, and 18 19 stay 1819.
  EXPECT_EQ(GuidTekst(f.Boom().Header().treeGuid), "13121110-1514-1716-1819-1A1B1C1D1E1F");
}

TEST_F(Verzoek, GoldenBodies) {
  // A proband with two parents, a death, an occupation and a sister.
  online_test::VergelijkGolden("proband_truus.json", platform::Cp1252ToUtf8(Body(Familie::kTruus)));

  // A woman with two partners: "de Vries,Jansen".
  PERSOON_REC vrouw = f.Persoon(40, "Grietje", "Hoekstra", kVrouw, D(1880, 3, 1));
  vrouw.persoon.birthPlace = f.Tekst(kPoolPlaats, "Sneek");
  f.VoegToe(vrouw);
  PERSOON_REC eerste = f.Persoon(41, "Sjoerd", "Vries", kMan);
  eerste.persoon.prefix = f.Tekst(kPoolVoorvoegsel, "de");
  f.VoegToe(eerste);
  f.VoegToe(f.Persoon(42, "Klaas", "Jansen", kMan));
  f.Koppel(40, 41, kPartner, 0);
  f.Koppel(40, 42, kPartner, 0);
  // Written after the persons and links are in and before the body is asked for; the later
  // additions repeat this order.
  f.SchrijfIndexen();
  const std::string vrouwBody = Body(40);
  // Each partner's prefix is joined to the surname with a space, and the partners are separated by
  // a comma without one: "de" and "Vries", then "Jansen".
  EXPECT_NE(vrouwBody.find("\"husband_last_name\" : \"de Vries,Jansen\""), std::string::npos);
  online_test::VergelijkGolden("vrouw_twee_partners.json", platform::Cp1252ToUtf8(vrouwBody));

  // Non-ASCII names go out as UTF-8; quote, backslash and TAB are escaped,
  // a line break vanishes, "&" and "<" stay as they are.
  f.VoegToe(f.Persoon(43, "Ren\xE9 \"Z\" \\\t&<\r\n", "M\xFCller", kMan));
  f.SchrijfIndexen();
  online_test::VergelijkGolden("niet_ascii.json", platform::Cp1252ToUtf8(Body(43)));
}

TEST_F(Verzoek, TheSettingsBlock) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetMatchOffline(true);
  v.MatchFoutcode = 503;
  v.MinimaleBetrouwbaarheid = 40;
  v.SetMatchType(2);
  online_test::VergelijkGolden("instellingen.xml", TovanSettingsXml());
  v.SetMatchOffline(false);
  v.MatchFoutcode = 200;
  v.SetMatchType(3);
  // The values false and 200 are written out as well, not left away. The 40 was set in the first
  // half and still holds.
  EXPECT_EQ(TovanSettingsXml(),
            "<TovanSettings><Offline>false</Offline><Error>200</Error>"
            "<MinimalMatchConfidence>40</MinimalMatchConfidence></TovanSettings>");
}

// A prefix moves when it is the last word of the first name, whatever its case, and it keeps its
// own spelling. It is put before the surname with one space, so an empty surname leaves "van "
// with the space at its end.
TEST_F(Verzoek, ANamePrefixMovesOnlyWhenItIsAWordOfItsOwn) {
  struct Geval {
    const char* voornaam;
    const char* achternaam;
    const char* nieuweVoornaam;
    const char* nieuweAchternaam;
  };
  const Geval gevallen[] = {
      {"Piet van", "Dam", "Piet", "van Dam"},
      {"Jan van der", "Berg", "Jan", "van der Berg"},
      {"Jan Van", "Dam", "Jan", "Van Dam"},
      {"Ivan", "Dam", "Ivan", "Dam"},  // left alone: not a word of its own
      {"Jan van", "", "Jan", "van "},
      {"van", "Dam", "", "van Dam"},
  };
  for (const Geval& g : gevallen) {
    MMAPINames n;
    n.voornaam = g.voornaam;
    n.achternaam = g.achternaam;
    // Both prefixes are tried on the same names. With "Jan van der" the first call does nothing,
    // because "van" is not the last word, and the second moves "van der". With "Piet van" the
    // first call moves it and the second finds nothing left.
    VerplaatsVoorvoegsel(n, "van");
    VerplaatsVoorvoegsel(n, "van der");
    EXPECT_EQ(n.voornaam, g.nieuweVoornaam) << g.voornaam;
    EXPECT_EQ(n.achternaam, g.nieuweAchternaam) << g.voornaam;
  }
}

TEST_F(Verzoek, EventsAndTheClosingOfTheProbandObject) {
  // Only an end date writes an empty date; only a header writes type and header.
  std::vector<MMAPIEvent> events(4);
  events[0] = {0, "RESI", "", 0, D(1990, 1, 1), 0};
  events[1] = {0, "OCCU", "bakker", 0, 0, 0};
  events[2] = {0, "BIRT", "", 0, 0, 0};  // no content: dropped
  events[3] = {};                        // unset: dropped
  EXPECT_EQ(BouwEventsJson(f.Boom(), events, true),
            ",\"events\" : [{\"event_type\" : \"RESI\",\"date\" : \"\"},"
            "{\"event_type\" : \"OCCU\",\"header\" : \"bakker\"}],");
  // The vector itself is changed: the event without content and the unset one are erased, so 4
  // becomes 2.
  EXPECT_EQ(events.size(), 2u);

  // Without relatives and events the object ends with "photos_count".
  f.VoegToe(f.Persoon(40, "Alleen", "Zonder", kMan));
  f.SchrijfIndexen();
  const std::string body = Body(40);
  // With nothing to follow, the last member is closed by a brace and not by a comma.
  EXPECT_TRUE(body.ends_with(",\"photos_count\" : \"0\"}")) << body;
  // No name part at all: no body, and no relative object either.
  f.VoegToe(f.Persoon(44, "", "", kGeslachtOnbekend));
  f.Koppel(40, 44, kPartner, 0);
  f.SchrijfIndexen();
  EXPECT_EQ(Body(44), "");
  // The nameless partner is linked by now, yet the body is the same as before the link.
  EXPECT_EQ(Body(40), body);
}

TEST_F(Verzoek, NoClientKeyNoBody) {
  // The key is replaced after the fixture was set up and still takes effect, so it is looked up no
  // earlier than when the body is built.
  EXPECT_TRUE(omgeving.Register().WriteString(kHelmrodKey, "MatchClientSleutel", ""));
  EXPECT_EQ(Body(Familie::kPieter), "");
}

TEST_F(Verzoek, WithOnlinePrivacyOffEveryRelativeIsSent) {
  const std::string body = Body(Familie::kPieter);
  // The id is searched with its closing quote, so that person 1 is not taken for found in the id
  // of person 12.
  for (const uint32_t id : {Familie::kJan, Familie::kMaria, Familie::kEls, Familie::kSophie,
                            Familie::kTom, Familie::kLisa, Familie::kDaan, Familie::kBram})
    EXPECT_NE(body.find("\"individual_id\" : \"" + Id(id) + "\""), std::string::npos) << id;
  EXPECT_NE(body.find("\"relationship_type\" : \"father\""), std::string::npos);
  EXPECT_NE(body.find("\"relationship_type\" : \"mother\""), std::string::npos);
  EXPECT_NE(body.find("\"relationship_type\" : \"spouse\""), std::string::npos);
  EXPECT_NE(body.find("\"relationship_type\" : \"child\""), std::string::npos);
  EXPECT_NE(body.find("\"parent_ids\" : [\"" + Id(Familie::kJan) + "\", \"" + Id(Familie::kMaria)),
            std::string::npos);
}

// A visible woman (died long ago) whose father and second partner are
// living and young: hidden by the publication filter.
TEST_F(Verzoek, WithOnlinePrivacyOnNoHiddenPersonReachesAnyBody) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.SetOnlinePrivacyfilterAan(true);
  v.PrivacyfilterAan = 1;
  v.PrivacyJaren[0] = 100;
  v.PrivacyJaren[1] = 75;
  v.PrivacyJaren[2] = 0;

  PERSOON_REC oud = f.Persoon(40, "Aaltje", "Zichtbaar", kVrouw, D(1850, 1, 1));
  // Death date and the deceased flag are both set, here and for the old partner.
  oud.persoon.deathDate = D(1920, 1, 1);
  PERSOON::Set(oud.persoon.flagsB, persoon_vlag::kBOverleden, true);
  f.VoegToe(oud);
  f.VoegToe(f.Persoon(41, "Geheime", "Vadernaam", kMan, D(2001, 1, 1)));
  PERSOON_REC zicht = f.Persoon(42, "Oude", "Partner", kMan, D(1840, 1, 1));
  zicht.persoon.deathDate = D(1900, 1, 1);
  PERSOON::Set(zicht.persoon.flagsB, persoon_vlag::kBOverleden, true);
  f.VoegToe(zicht);
  f.VoegToe(f.Persoon(43, "Jonge", "Partnernaam", kMan, D(2002, 1, 1)));
  f.Koppel(40, 41, kOuder, 0);
  f.Koppel(40, 42, kPartner, 0);
  f.Koppel(40, 43, kPartner, 0);
  f.SchrijfIndexen();

  // Each mode turns on one of the four ways of hiding, so that a leak can be traced to its mode by
  // the name in the message.
  struct Modus {
    const char* naam;
    uint8_t uitsluiten, alleenNaam, aanduiding, rapport;
  };
  const Modus modi[] = {{"uitsluiten", 1, 0, 0, 0},
                        {"alleen naam", 0, 1, 0, 0},
                        {"aanduiding", 0, 0, 1, 0},
                        {"rapport", 0, 0, 0, 1}};
  for (const Modus& m : modi) {
    v.PrivacyUitsluiten = m.uitsluiten;
    v.PrivacyAlleenNaam = m.alleenNaam;
    v.PrivacyAanduiding = m.aanduiding;
    v.PrivacyRapport = m.rapport;
    // The global switch is tried both ways, because the online filter has to hide the same persons
    // whatever its value, and building a body must leave that value as it was.
    for (const uint8_t schakelaar : {0, 1}) {
      GeenPrivacycontrole = schakelaar;
      const std::string body = Body(40);
      // Stops here on an empty body, since the searches below that must find nothing would all
      // pass on it.
      ASSERT_FALSE(body.empty()) << m.naam;
      // The closing quote belongs to the check: it shows that the surname list holds the visible
      // partner and ends there, without ",Partnernaam" behind it.
      EXPECT_NE(body.find("\"husband_last_name\" : \"Partner\""), std::string::npos) << m.naam;
      for (const char* verborgen : {"Vadernaam", "Partnernaam", "Geheime", "Jonge"})
        EXPECT_EQ(body.find(verborgen), std::string::npos) << m.naam << ": " << verborgen;
      for (const uint32_t id : {41u, 43u})
        EXPECT_EQ(body.find(Id(id)), std::string::npos) << m.naam << ": " << id;
      EXPECT_EQ(GeenPrivacycontrole, schakelaar) << "put back";
      // A hidden proband gives no body at all.
      EXPECT_EQ(Body(43), "") << m.naam;
      // And a hidden parent is no parent id of a visible child.
    }
  }
  // The family fixture: whoever the filter hides is in no body.
  v.PrivacyUitsluiten = 1;
  // The other settings stay as the last round left them: PrivacyRapport and GeenPrivacycontrole
  // are both still 1.
  v.PrivacyAlleenNaam = 0;
  std::vector<uint32_t> verborgen;
  for (uint32_t id = 1; id <= Familie::kTruus; ++id) {
    // Number 12 is the deleted slot of the fixture and has no person to judge.
    if (id == 12) continue;
    PERSOON_REC p;
    {
      // The record is read under scope 1 and judged under scope 0, so that the filter gets the
      // full data and not an already filtered person.
      const PrivacycontroleScope ruw(1);
      p = f.Boom().Personen().GetPersoon(id);
    }
    const PrivacycontroleScope aan(0);
    if (!f.Boom().EvaluatePrivacyfilter(p, false)) verborgen.push_back(id);
  }
  // Without a hidden person the loop below would compare nothing and pass.
  ASSERT_FALSE(verborgen.empty());
  for (uint32_t id = 1; id <= Familie::kTruus; ++id) {
    if (id == 12) continue;
    const std::string body = Body(id);
    // The hidden persons are also asked for as the proband here, so their own id is searched in
    // their own body too.
    for (const uint32_t weg : verborgen)
      EXPECT_EQ(body.find("\"" + Id(weg) + "\""), std::string::npos) << id << " shows " << weg;
  }
}

}  // namespace
