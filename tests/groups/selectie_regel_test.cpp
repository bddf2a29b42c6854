// The rule vocabulary against the listing of its 291 rows, its lookups and
// the texts of rules and relatives compositions.
#include "groups/selectie_regel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/datum.h"
#include "groups/selectie_tekst.h"
#include "records/record_codec.h"

namespace {

// Checks the rule vocabulary, the sentences made from it and the stored form of a rule. The
// vocabulary is compared as a whole with a listing in the test data folder, then through its
// lookups, which go by token, by type and token, or by label. Regel builds a rule condition that
// ConditieToTekst turns into Dutch text, and the composition test does the same for a choice of
// relatives. The last tests fix the record's byte layout and the limits of its value field. The
// labels hold bytes of a single-byte code page, hence escapes such as \xE9.
const std::string kData = TEST_DATA_DIR;

TEST(SelectieRegelTest, TheTableIsTheListingRowForRow) {
  // Binary mode keeps the line ends and accented bytes as they are, since the whole text is
  // compared byte for byte.
  std::ifstream in(kData + "/selectie_regels.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream verwacht;
  verwacht << in.rdbuf();
  std::ostringstream tabel;
  int rij = 0;
  // Each row becomes index, type, token, label and child with tabs between them; the running index
  // makes a moved row show up as well as a changed one.
  for (const RegelRecord& r : RegelRecords()) {
    tabel << rij++ << '\t' << int(r.type) << '\t' << r.token << '\t' << r.label << '\t' << r.child
          << '\n';
  }
  EXPECT_EQ(rij, 291);
  EXPECT_EQ(tabel.str(), verwacht.str());
}

TEST(SelectieRegelTest, LookupsFindTheFirstRowInTableOrder) {
  SelectieRegel& r = *SelectieRegel::Instance();
  struct Label {
    int32_t token;
    const char* label;
  };
  for (const Label& g : {Label{69, "Minimaal \xE9\xE9n van de notities"}, Label{73, "Overlijden"},
                         Label{278, "Einde relatie"}, Label{144, "Notitie"}}) {
    ASSERT_NE(r.GetLabel(g.token), nullptr) << g.token;
    EXPECT_STREQ(r.GetLabel(g.token), g.label) << g.token;
  }
  EXPECT_EQ(r.GetLabel(12345), nullptr);

  // Token 69 stands in more than one row: GetLabel above gives the first, while FindVeld also
  // matches the type and finds the row labelled Notitie under type 6.
  const RegelRecord& notitie = r.FindVeld(6, 69);
  EXPECT_STREQ(notitie.label, "Notitie");
  EXPECT_EQ(notitie.type, 6);
  const RegelRecord& koppelingen = r.FindToken(127);
  EXPECT_EQ(koppelingen.type, 3);
  EXPECT_STREQ(koppelingen.label, "Koppelingen");
  EXPECT_EQ(r.FindOperator(16, -1993).child, 0);

  for (const char* label : {"persoon", "PERSOON", "Persoon"})
    EXPECT_EQ(r.IndexOfLabel(3, label), 1);
  EXPECT_EQ(r.IndexOfLabel(3, "Niemand"), -1);
  EXPECT_EQ(r.Labels(31).size(), 10u);
  EXPECT_TRUE(r.Labels(99).empty());

  auto fout = [](auto&& f) {
    try {
      f();
    } catch (const SelectieRegelFout& e) {
      return std::string(e.what());
    }
    return std::string("geen fout");
  };
  EXPECT_EQ(fout([&] { r.FindToken(12345); }), "Unknow token");
  // Token 35 is a field elsewhere, but not under type 6, so both must match. A failed search
  // throws here, whereas GetLabel answers nullptr and IndexOfLabel -1.
  EXPECT_EQ(fout([&] { r.FindVeld(6, 35); }), "Unknow token");
  EXPECT_EQ(fout([&] { r.FindOperator(17, -1991); }), "Unknow operator");
}

TEST(SelectieRegelTest, ListValuesAndTheirStoredNumbers) {
  struct Geval {
    int32_t veld;
    int32_t waarde;
    int32_t token;
    const char* tekst;
  };
  // A number that the field's list does not name gives token 127 with the number itself as text,
  // as for 9 in field 95. But 5 in that field also gives 127, there with a name, so the token
  // alone does not tell the two apart. Times and dates go the same way and come out formatted.
  const Geval gevallen[] = {
      {95, 3, 126, "overig"},  // labelled "Relatie" in the list
      {95, 5, 127, "onbekende relatievorm"},
      {95, 9, 127, "9"},
      {46, 5, 127, "5"},
      {46, 1, 79, "man"},
      {46, 2, -979, "m/v"},
      {6, 0, 14, "gecremeerd"},
      {6, 4, 468, "onbekend"},
      {61, 1, -1998, "ja"},
      {61, 0, -1999, "nee"},
      {61, 2, 127, "2"},
      {-999, 1, -1998, "ja"},
      {54, 4, 418, "gewettigd"},
      {-968, 3, -970, "onbetrouwbaar"},
      {3, 7, 127, "7"},
      {78, 3600000, 127, "01:00"},
      {35, static_cast<int32_t>(Datum::Maak(1850, 3, 1).GetWaarde()), 127, "01-03-1850"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(SelectieRegel::WaardeToToken(g.veld, g.waarde), g.token) << g.veld << " " << g.waarde;
    EXPECT_EQ(SelectieRegel::WaardeToTekst(g.veld, g.waarde), g.tekst) << g.veld << " " << g.waarde;
  }
  // The way back is not exact: 127 reads as 5, so 9 becomes 127 and then 5. A token that is no
  // list value, such as an operator, gives -1.
  EXPECT_EQ(SelectieRegel::TokenToWaarde(127), 5);
  EXPECT_EQ(SelectieRegel::TokenToWaarde(-979), 2);
  EXPECT_EQ(SelectieRegel::TokenToWaarde(-1991), -1);
}

Conditie Regel(int32_t rubriek, int32_t veld, int16_t op, const char* waarde, bool hlg = false,
               bool hw = false, int32_t getal = 0) {
  Conditie c;
  c.kind = 1;
  c.criterium = SelectieCriterium(rubriek, veld, op, waarde, hlg, hw);
  c.criterium.getal = getal;
  return c;
}

TEST(SelectieTekstTest, RuleTextsForEveryOperator) {
  struct Geval {
    int16_t op;
    const char* tekst;
  };
  // -1982 reads like -1991 and -1981 like -1990, and an operator without a word, -2000 or -1987,
  // leaves just the value. Each of these texts ends with a blank after the closing quote.
  const Geval gevallen[] = {
      {-1997, "Persoon: achternaam = \"Smit\" "},
      {-1996, "Persoon: achternaam <> \"Smit\" "},
      {-1995, "Persoon: achternaam > \"Smit\" "},
      {-1994, "Persoon: achternaam >= \"Smit\" "},
      {-1993, "Persoon: achternaam < \"Smit\" "},
      {-1992, "Persoon: achternaam <= \"Smit\" "},
      {-1991, "Persoon: achternaam bevat \"Smit\" "},
      {-1982, "Persoon: achternaam bevat \"Smit\" "},
      {-1990, "Persoon: achternaam bevat geen \"Smit\" "},
      {-1981, "Persoon: achternaam bevat geen \"Smit\" "},
      {-1986, "Persoon: achternaam begint met \"Smit\" "},
      {-1985, "Persoon: achternaam begint niet met \"Smit\" "},
      {-1984, "Persoon: achternaam eindigt op \"Smit\" "},
      {-1983, "Persoon: achternaam eindigt niet op \"Smit\" "},
      {-1980, "Persoon: achternaam bevat alle \"Smit\" "},
      {-1979, "Persoon: achternaam bevat reeks \"Smit\" "},
      {-2000, "Persoon: achternaam \"Smit\" "},
      {-1987, "Persoon: achternaam \"Smit\" "},
  };
  for (const Geval& g : gevallen) {
    Conditie c = Regel(81, 3, g.op, "Smit");
    EXPECT_EQ(ConditieToTekst(c), g.tekst) << g.op;
  }
  // "leeg" and the list words end the text, whatever the value holds.
  Conditie leeg = Regel(81, 3, -1991, "Smit");
  // Set after construction, because the constructor drops the value for this operator; here Smit
  // stays in the record and the text must still leave it out.
  leeg.criterium.operatorToken = -1989;
  EXPECT_EQ(ConditieToTekst(leeg), "Persoon: achternaam leeg ");
  leeg.criterium.operatorToken = -1988;
  EXPECT_EQ(ConditieToTekst(leeg), "Persoon: achternaam niet leeg ");
  EXPECT_EQ(ConditieToTekst(Regel(-974, 61, -1998, "")), "Diversen: kinderloos ja ");
  EXPECT_EQ(ConditieToTekst(Regel(-974, 61, -1999, "")), "Diversen: kinderloos nee ");
}

TEST(SelectieTekstTest, RuleTextEdgeCases) {
  const int32_t datum = static_cast<int32_t>(Datum::Maak(1850, 3, 1).GetWaarde());
  struct Geval {
    Conditie c;
    const char* tekst;
  };
  Conditie onbekend0 = Regel(81, 3, -1991, "x");
  onbekend0.kind = 0;
  Conditie onbekend3 = onbekend0;
  onbekend3.kind = 3;
  // Flags appear in brackets only after a quoted text value; rules shown with a number, date or
  // list word skip them even when the bits are set. With an empty value the number is written, so
  // the last row, whose tokens are unknown, has empty labels and ends in 0.
  const Geval gevallen[] = {
      {onbekend0, "Onbekend"},
      {onbekend3, "Onbekend"},
      {Regel(81, 69, -1991, "oom"), "Persoon: minimaal \xE9\xE9n van de notities bevat \"oom\" "},
      {Regel(73, 73, -2000, "", false, true, 1), "Overlijden: overlijden ja"},
      {Regel(278, 278, -2000, "", false, true, 0), "Einde relatie: einde relatie nee"},
      {Regel(176, 144, -1991, "zang"), "Overige feiten: notitie bevat \"zang\" "},
      {Regel(81, 106, -1997, "A1", true), "Persoon: code = \"A1\" [hlg]"},
      {Regel(81, 3, -1991, "Smit", true, true), "Persoon: achternaam bevat \"Smit\" [hlg, hw]"},
      {Regel(81, 3, -1991, "Smit", false, true), "Persoon: achternaam bevat \"Smit\" [hw]"},
      {Regel(81, 46, -2000, "", true, true, 1), "Persoon: geslacht man"},
      {Regel(86, 88, -1994, "", false, true, 2), "Relatie: aantal relaties >= 2"},
      {Regel(-982, 35, -1993, "", false, true, datum), "Geboorte: datum geboorte < 01-03-1850"},
      {Regel(12345, 54321, -1991, ""), ":  bevat 0"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(ConditieToTekst(g.c), g.tekst) << g.tekst;
}

TEST(SelectieTekstTest, CompositionTexts) {
  namespace v = verwanten_vlag;
  struct Geval {
    uint8_t b1, b2, b3;
    uint32_t graad;
    const char* tekst;
  };
  // The degree is written only for the first row, though every row carries one. Two additions are
  // joined with en, three with commas. Additions in brackets belong to the group before them:
  // k1OudersPartners gives plus ouders after partners, and nothing when partners is not chosen.
  // Without a base word the text starts with a blank.
  const Geval gevallen[] = {
      {v::k1TotGraad, 0, 0, 4, "verwanten graad 4"},
      {v::k1Persoon | v::k1BroersZussen, 0, 0, 3, "persoon inclusief  broers en zusters"},
      {v::k1Persoon | v::k1BroersZussen,
       v::k2BroersZussenPartners | v::k2BroersZussenPartnersOuders, 0, 3,
       "persoon inclusief  broers en zusters (plus partners en ouders van partners)"},
      {v::k1Persoon | v::k1BroersZussen, v::k2BroersZussenPartnersOuders, 0, 3,
       "persoon inclusief  broers en zusters (plus ouders van partners)"},
      {v::k1Persoon, v::k2Kinderen | v::k2KinderenPartnersOuders, 0, 3,
       "persoon inclusief kinderen (plus ouders van partners)"},
      {v::k1Persoon, v::k2Kinderen | v::k2KinderenPartners, 0, 3,
       "persoon inclusief kinderen (plus partners)"},
      {v::k1Persoon, v::k2Partners | v::k2Koppelingen, 0, 3,
       "persoon inclusief partners en koppelingen van gekoppelde personen"},
      {v::k1Persoon | v::k1OudersPartners, v::k2Partners, 0, 3,
       "persoon inclusief partners (plus ouders)"},
      {v::k1Nazaten | v::k1Ouders, v::k2Partners | v::k2Kinderen, 0, 3,
       "nageslacht inclusief ouders, partners, kinderen"},
      {v::k1Ouders | v::k1BroersZussen, v::k2Getuigen, 0, 3,
       " inclusief ouders,  broers en zusters, getuigen"},
      {0, v::k2Koppelingen, 0, 3, " inclusief koppelingen van gekoppelde personen"},
      {v::k1Voorouders, 0, 0, 3, "voorgeslacht"},
      {v::k1VoorEnNazaten, 0, 0, 3, "voor- en nageslacht"},
      {0, 0, v::k3Stamreeks, 3, "stamreeks"},
      {0, 0, v::k3Matrilineair, 3, "matrilineaire reeks"},
      {0, 0, v::k3Genealogie, 3, "genealogie"},
      {0, 0, v::k3VrouwelijkeLijn, 3, "nageslacht vrouwelijke lijn"},
      // Bits with no effect on their own: parents of partners without partners.
      {v::k1Persoon | v::k1OudersPartners, v::k2KinderenPartners, 0, 3, "persoon"},
      {0, 0, 0, 3, ""},
  };
  for (const Geval& g : gevallen) {
    Conditie c;
    c.kind = 2;
    c.keuze = {g.b1, g.b2, g.b3, 0, g.graad};
    EXPECT_EQ(ConditieToTekst(c), g.tekst) << g.tekst;
  }
}

TEST(SelectieCriteriumTest, TheRecordBytes) {
  Conditie c;
  c.groupId = 7;
  c.kind = 1;
  c.criterium = SelectieCriterium(81, 3, -1991, std::string(65, 'x'), true, true);
  c.criterium.getal = 0x01020304;
  c.keuze = {1, 0, 0, 0, 3};
  const auto bytes = record_codec::Encode(c);
  std::array<uint8_t, 108> verwacht{};
  verwacht[0] = 7;
  verwacht[12] = 1;
  const uint8_t regel[] = {81, 0, 0, 0, 3, 0, 0, 0, 0x39, 0xF8};  // -1991 = 0xF839
  std::copy(std::begin(regel), std::end(regel), verwacht.begin() + 16);
  std::fill(verwacht.begin() + 26, verwacht.begin() + 91, 'x');  // 65 bytes, then the NUL
  // From offset 92: the number, low byte first, then the flags 1 + 2 = 3, then the four choice
  // bytes and the degree 3. A shift in this layout would misread records already stored.
  const uint8_t rest[] = {4, 3, 2, 1, 3, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
  std::copy(std::begin(rest), std::end(rest), verwacht.begin() + 92);
  EXPECT_EQ(bytes, verwacht);
  EXPECT_EQ(record_codec::Decode<Conditie>(bytes, "_ci").criterium, c.criterium);
}

TEST(SelectieCriteriumTest, ValuesAreBoundedToTheirField) {
  // Longer than the field: cut at 65 bytes, the NUL stays.
  const SelectieCriterium lang(81, 3, -1991, std::string(70, 'a') + "einde", false, false);
  EXPECT_EQ(lang.Waarde(), std::string(65, 'a'));
  EXPECT_EQ(lang.waarde[65], '\0');
  // "is leeg" and "is niet leeg" keep no value; the number starts at 0.
  EXPECT_EQ(SelectieCriterium(81, 3, -1989, "x", false, false).Waarde(), "");
  EXPECT_EQ(SelectieCriterium(81, 3, -1988, "x", false, false).Waarde(), "");
  EXPECT_EQ(SelectieCriterium(81, 3, -1991, "x", true, false).vlaggen, 1);
  EXPECT_EQ(SelectieCriterium(81, 3, -1991, "x", false, true).vlaggen, 2);
  // A stored value without its NUL reads up to the field's end.
  SelectieCriterium vol;
  vol.waarde.fill('z');
  // All 66 bytes are read and none beyond, although no NUL ends them; the constructor cannot make
  // such a value, so the fields are filled in by hand.
  EXPECT_EQ(vol.Waarde(), std::string(66, 'z'));
  Conditie c;
  c.kind = 1;
  c.criterium = vol;
  c.criterium.rubriek = 81;
  c.criterium.veld = 3;
  c.criterium.operatorToken = -1991;
  EXPECT_EQ(ConditieToTekst(c), "Persoon: achternaam bevat \"" + std::string(66, 'z') + "\" ");

  const SelectieCriterium leeg = SelectieCriterium::Leeg();
  EXPECT_EQ(leeg.rubriek, 0);
  EXPECT_EQ(leeg.operatorToken, -2000);
  const SelectieCriterium zoek = SelectieCriterium::Zoekregel();
  // -980 with -983 is the editor's choice of all data and at least one of the text fields.
  EXPECT_EQ(zoek.rubriek, -980);
  EXPECT_EQ(zoek.veld, -983);
  EXPECT_EQ(zoek.operatorToken, -1991);
}

}  // namespace
