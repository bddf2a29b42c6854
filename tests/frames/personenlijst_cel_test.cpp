// Golden cell and header texts of the person list on the family fixture.
#include "frames/personenlijst_cel.h"

#include <gtest/gtest.h>

#include <string>

#include "describe/online_match_status.h"
#include "fixtures/personenlijst_familie.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using fixtures::PersonenlijstFamilie;

// Keeps the settings and the matching state a test changes.
class Bewaar {
 public:
  // Copies both globals on construction, so it has to exist before the first write to them. The
  // destructor puts the copies back, also when a test stops early, so later tests start from the
  // same settings.
  Bewaar() : configuratie_(Configuratie), status_(OnlineMatchStatus) {}
  ~Bewaar() {
    Configuratie = configuratie_;
    OnlineMatchStatus = status_;
  }

 private:
  CONFIGURATIE_REC configuratie_;
  uint8_t status_;
};

// GoogleTest builds a new fixture for each test, so flags set on a person and settings changed in
// one test do not reach the next.
class PersonenlijstCel : public ::testing::Test {
 protected:
  // Starts from the default column layout and then fixes what the expected texts depend on: black
  // for ordinary persons, green for ancestors, and the four optional marks switched on.
  PersonenlijstCel() {
    SchrijfStandaardKolommen(Configuratie, false);
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.KleurStandaard = 0x000000;
    v.KleurVoorouders = 0x0000FF00;
    v.SetAanduidingTodoLijst(true);
    v.SetAanduidingNotitieLijst(true);
    v.SetAanduidingFeitenLijst(true);
    v.SetAanduidingBestandLijst(true);
    // The Match column shows its badges while matching is active; with kOnlineMatchUit the same
    // cells hold just the colour tag and its end.
    OnlineMatchStatus = kOnlineMatchActief;
  }

  // Goes from a person id to a row of the visible list, since PersonenlijstCelTekst is asked by
  // row and column kind. The id must exist in the fixture, because the found pointer is
  // dereferenced directly.
  std::string Cel(uint32_t id, int soort) {
    Stamboom& boom = familie_.Boom();
    return PersonenlijstCelTekst(boom, Configuratie.Voorkeur,
                                 boom.Personen().Kopie(*boom.Personen().FindPersoon(id)), soort);
  }

  // Has to stay the first member. Members are built in this order and before the constructor body,
  // so the globals are saved before the body overwrites them, and they are restored after the
  // family is gone.
  Bewaar bewaar_;
  PersonenlijstFamilie familie_;
};

// Opening tag that belongs to KleurStandaard 0x000000 from the fixture. A different standard
// colour there would change nearly all expected texts below.
constexpr const char* kZwart = "<FONT color=\"#000000\">";

// Compares complete cell strings, so a change in tag order, escaping, spacing or date format shows
// up here. Adding a column kind means adding a row to the table.
TEST_F(PersonenlijstCel, GoldenTextOfEveryColumnKind) {
  using F = PersonenlijstFamilie;
  struct Geval {
    uint32_t id;
    int soort;
    // Whether the prefix has its own visible column. Hidden gives "van Dam" in the surname cell,
    // visible gives "Dam" there and "van" in the prefix cell.
    bool tussenvoegselKolom;
    std::string html;
  };
  const std::string groen = "<FONT color=\"#00FF00\">";
  const std::string z = kZwart;
  // In the date and place columns * and + mark birth and death, while ~ and [] mark the baptism
  // and burial data that fill the same columns; the separate Doopdatum and Begraafdatum kinds
  // therefore expect an empty coloured cell. In Symbolen a mark that does not apply keeps its
  // place as the blank image idx:4, so Pieter's six slots read four blanks, then 3 and 2.
  const Geval gevallen[] = {
      // The prefix joins the surname while its own column is hidden.
      {F::kVanDam, kKolAchternaam, false, z + "van Dam</FONT>"},
      {F::kVanDam, kKolAchternaam, true, z + "Dam</FONT>"},
      {F::kVanDam, kKolTussenvoegsel, true, z + "van</FONT>"},
      {F::kDam, kKolAchternaam, false, z + "Dam</FONT>"},
      {F::kDAncona, kKolAchternaam, false, z + "d'Ancona</FONT>"},
      // Ancestors of the reference person, in their kinship colour.
      {F::kVoorouder, kKolAchternaam, false, groen + "Mol [6]</FONT>"},
      {F::kVoorouderDiep, kKolAchternaam, false, groen + "Mol [...]</FONT>"},
      // Tree text is escaped; the program's markup is not.
      {F::kOpmaak, kKolAchternaam, false, z + "&lt;b&gt;Vet&lt;/b&gt;</FONT>"},
      {F::kOpmaak, kKolVoornaam, false, z + "Piet &amp; Co</FONT>"},
      {Familie::kPieter, kKolVoornaam, false, z + "Pieter</FONT>"},
      {Familie::kPieter, kKolRoepnaam, false, z + "</FONT>"},
      {Familie::kPieter, kKolGeboren, false, z + "*01-06-1925</FONT>"},
      {F::kGedoopt, kKolGeboren, false, z + "~05-04-1910</FONT>"},
      {F::kGedoopt, kKolGeboorteplaats, false, z + "~Gouda</FONT>"},
      {F::kGedoopt, kKolOverleden, false, z + "[]03-02-1980</FONT>"},
      {F::kGedoopt, kKolOverlijdensplaats, false, z + "[]Delft</FONT>"},
      {Familie::kJan, kKolOverleden, false, z + "+02-05-1970</FONT>"},
      {F::kGedoopt, kKolDoopdatum, false, z + "</FONT>"},
      {F::kGedoopt, kKolBegraafdatum, false, z + "</FONT>"},
      {Familie::kPieter, kKolGeslacht, false, z + "<IMG src=\"idx:5\"></FONT>"},
      {Familie::kEls, kKolGeslacht, false, z + "<IMG src=\"idx:6\"></FONT>"},
      {Familie::kLevenloos, kKolGeslacht, false, z + "?</FONT>"},
      {F::kGeimporteerd, kKolGewijzigd, false, z + "04-03-2021 10:11:12[NG]</FONT>"},
      {F::kGrootId, kKolIntern, false, z + "1.234.567</FONT>"},
      {F::kGrootId, kKolCode, false, z + "A&amp;B</FONT>"},
      // Pieter has material and facts; Els a fact with a note.
      {Familie::kPieter, kKolSymbolen, false,
       z + "<IMG src=\"idx:4\"><IMG src=\"idx:4\"><IMG src=\"idx:4\"><IMG src=\"idx:4\">"
           "<IMG src=\"idx:3\"><IMG src=\"idx:2\"></FONT>"},
      {Familie::kPieter, kKolUitzoeken, false,
       z + "<FONT color=\"#808080\">G</FONT><FONT color=\"#808080\">R</FONT>"
           "<FONT color=\"#808080\">K</FONT><FONT color=\"#808080\">O</FONT></FONT>"},
      // "Ongehuwd" whatever partners the person has.
      {F::kOngehuwd, kKolRelatie, false, "<FONT color=\"#000000\">Ongehuwd</FONT>"},
      // The partner of the form "geen relatie" is left out.
      {Familie::kHenk, kKolRelatie, false,
       z + "07-06-1950 Greet Smit, ~66, 1929-[]1995 (x1950) </FONT>"},
      // Two partners, one line each, in the partner's colour.
      {Familie::kPieter, kKolRelatie, false,
       z + "20-05-1950 Els Bakker, 78, 1927-2006 (x1950, 4k) <br>" + z +
           "00-00-1960 Sophie Jansen, 76, 1930-2007 (s1960-1965, 2k) </FONT>"},
      // The three badges.
      {Familie::kTom, kKolMatch, false,
       z + "&nbsp;<FONT bgcolor=\"#C0DCC0\" color=\"#000000\">&nbsp;?&nbsp;</blink></FONT></FONT>"},
      {Familie::kLisa, kKolMatch, false,
       z + "&nbsp;<FONT bgcolor=\"#00CF00\" color=\"#000000\">&nbsp;<a href=\"9\">3</a>&nbsp;"
           "</FONT></FONT>"},
      {Familie::kDaan, kKolMatch, false,
       z + "&nbsp;<FONT bgcolor=\"#C0DCC0\" color=\"#999999\">&nbsp;0&nbsp;</FONT></FONT>"},
      {Familie::kPieter, kKolMatch, false, z + "</FONT>"},
      {Familie::kPieter, kKolGeneratie, false, z + "1.......1</FONT>"},
  };
  for (const Geval& g : gevallen) {
    // Set again for each row of the table, so no case inherits the column visibility of the case
    // before it.
    Configuratie.Voorkeur.KolomZichtbaar[kKolTussenvoegsel] = g.tussenvoegselKolom ? 1 : 0;
    EXPECT_EQ(Cel(g.id, g.soort), g.html) << "person " << g.id << ", kind " << g.soort;
  }
}

// Bold, italic and underline are opened in that order outside the colour tag and closed in
// reverse. The flags are set on the person record itself, which the cell text is then built from.
TEST_F(PersonenlijstCel, PresentationFlagsWrapTheColourTagInOrder) {
  PERSOON* pieter = familie_.Index().FindPersoon(Familie::kPieter);
  pieter->flagsA |= persoon_vlag::kAVet | persoon_vlag::kACursief | persoon_vlag::kAOnderstreept;
  EXPECT_EQ(Cel(Familie::kPieter, kKolVoornaam),
            std::string("<b><i><u>") + kZwart + "Pieter</FONT></u></i></b>");
  // The Relatie cell has no colour tag of its own person.
  pieter->flagsA = persoon_vlag::kAVet;
  // This flag outranks the partners on record: Pieter has two in the golden table, yet his cell
  // now reads "Ongehuwd". The expected text has one colour tag, inside the bold tag.
  pieter->flagsC |= persoon_vlag::kCGeenPartner;
  EXPECT_EQ(Cel(Familie::kPieter, kKolRelatie),
            std::string("<b><FONT color=\"#000000\">Ongehuwd</FONT></b>"));
}

// Sets flags for publication and for things to look up on one person, then reads the two columns
// that show them before and after the settings are switched off.
TEST_F(PersonenlijstCel, MarksFollowTheirSettingsAndMatchingOff) {
  PERSOON* pieter = familie_.Index().FindPersoon(Familie::kPieter);
  pieter->flagsB |= persoon_vlag::kBNietPubliceren | persoon_vlag::kBUitzoeken2;
  pieter->flagsC |= persoon_vlag::kCToestemmingPubliceren;
  pieter->flagsA |= persoon_vlag::kAUitzoekenRelatie;
  // Compared with Pieter's golden cell the first three blanks are now filled: 7 and 8 in the two
  // publication slots and 0 in the third. The fourth stays blank and 3 and 2 keep their places.
  EXPECT_EQ(Cel(Familie::kPieter, kKolSymbolen),
            std::string(kZwart) +
                "<IMG src=\"idx:7\"><IMG src=\"idx:8\"><IMG src=\"idx:0\"><IMG src=\"idx:4\">"
                "<IMG src=\"idx:3\"><IMG src=\"idx:2\"></FONT>");
  // The four letters are present with or without a flag, and the colour tells them apart: grey by
  // default, black when set. Here R turns black and a black ! is added at the end, which Pieter's
  // golden cell lacks.
  EXPECT_EQ(Cel(Familie::kPieter, kKolUitzoeken),
            std::string(kZwart) +
                "<FONT color=\"#808080\">G</FONT><FONT color=\"#000000\">R</FONT>"
                "<FONT color=\"#808080\">K</FONT><FONT color=\"#808080\">O</FONT>"
                "<FONT color=\"#000000\">!</FONT></FONT>");
  // Without the marks only the two publication slots stay, blank.
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Switching a setting off removes its slot altogether instead of leaving a blank, so the cell
  // shrinks from six images to two.
  v.SetAanduidingTodoLijst(false);
  v.SetAanduidingNotitieLijst(false);
  v.SetAanduidingFeitenLijst(false);
  v.SetAanduidingBestandLijst(false);
  EXPECT_EQ(Cel(Familie::kPieter, kKolSymbolen),
            std::string(kZwart) + "<IMG src=\"idx:4\"><IMG src=\"idx:4\"></FONT>");
  OnlineMatchStatus = kOnlineMatchUit;
  // The same three persons have a badge in the golden table, so the empty cells here come from the
  // matching status and not from their data.
  for (uint32_t id : {Familie::kTom, Familie::kLisa, Familie::kDaan}) {
    EXPECT_EQ(Cel(id, kKolMatch), std::string(kZwart) + "</FONT>") << id;
  }
}

// Valid rows run from 0 to n - 1 and valid kinds from 0 to 18. The test takes the values just
// outside: row n, kind 19 and kind -1.
TEST_F(PersonenlijstCel, RowsBeyondTheListAndUnknownKindsStayEmpty) {
  Stamboom& boom = familie_.Boom();
  const size_t n = boom.Personen().Zichtbaar().size();
  EXPECT_EQ(PersonenlijstCelTekst(boom, Configuratie.Voorkeur, n, kKolAchternaam), "");
  EXPECT_EQ(PersonenlijstCelTekst(boom, Configuratie.Voorkeur, 0, 19), "");
  EXPECT_EQ(PersonenlijstCelTekst(boom, Configuratie.Voorkeur, 0, -1), "");
  // The last real row must give text; otherwise the empty results above could also come from a
  // function that returns nothing for this list.
  EXPECT_NE(PersonenlijstCelTekst(boom, Configuratie.Voorkeur, n - 1, kKolAchternaam), "");
}

TEST(PersonenlijstKop, HeaderWordsWithTheirKeyPlaces) {
  // This test has no fixture, so it saves the settings itself, before the default layout is
  // written into the global record.
  Bewaar bewaar;
  SchrijfStandaardKolommen(Configuratie, false);
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Indexed by display position, not by column kind. The default sort keys are surname and first
  // name, hence the bold text with (1) and (2). The two empty entries are the kinds that have no
  // header.
  const std::string verwacht[kAantalPersonenKolommen] = {"Symbolen",
                                                         "Match",
                                                         "Intern#",
                                                         "Code",
                                                         "M/V",
                                                         "Tussenvoegsel",
                                                         "Generatie",
                                                         "<b>Achternaam (1)</b>",
                                                         "<b>Voornaam (2)</b>",
                                                         "Roepnaam",
                                                         "Geboren/gedoopt",
                                                         "Plaats geboren/gedoopt",
                                                         "Relatie",
                                                         "",
                                                         "Overleden/begraven",
                                                         "Plaats overleden/begraven",
                                                         "",
                                                         "Uitzoeken",
                                                         "Gewijzigd"};
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    EXPECT_EQ(PersonenlijstKopTekst(v, i), verwacht[i]) << "position " << i;
  }
  // A third key, and a kind the settings cannot hold.
  v.Sorteersleutels[2] = kKolGewijzigd + 1;
  // A sort key is the column kind plus one, because 0 marks the end of the keys: kind 14 is stored
  // as 15. It stands in slot 2, the third place, so the header at position 18 gets (3).
  EXPECT_EQ(PersonenlijstKopTekst(v, 18), "<b>Gewijzigd (3)</b>");
  // The header looks up its kind through KolomVolgorde, so a stored 77 is a valid position with an
  // unknown kind and must give an empty text.
  v.KolomVolgorde[0] = 77;
  EXPECT_EQ(PersonenlijstKopTekst(v, 0), "");
}

}  // namespace
