// The outside suite's tag torture file: a second generation of the export
// equals the first, and the record with every person tag comes in with each
// event the tree has a field for, the rest reported.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/progress.h"
#include "fixtures/temp_dir.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom/format/gedcom_datum.h"
#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/overlijden.h"

namespace {

using import_hulp::Import;
using import_hulp::RuweDatum;

const std::string kBestand = "torture55/TGC55CLF.ged";

// Exports each person in the tree with the same fixed options for both generations, then returns
// the written bytes without the lines that change on every run. The file itself stays whole in the
// folder, so a later import can read it.
std::string Exporteer(Stamboom& boom, const fixtures::TempDir& map, const std::string& naam) {
  std::vector<uint32_t> ids;
  // Ids start at 1 and NextId is the exclusive upper bound. An id in between may have no person,
  // so each is looked up before it is passed on.
  for (uint32_t id = 1; id < boom.Personen().NextId(); ++id)
    if (boom.Personen().FindPersoon(id)) ids.push_back(id);
  gedcom::ExportOpties opties;
  opties.alleenPubliek = false;
  opties.voorvoegselApart = true;
  GeenVoortgang voortgang;
  gedcom::GedcomExporter exporter(boom, opties);
  // The name goes in without an extension and the exporter settles the final path, so the file is
  // read back through r.pad. For "een" that is the een.ged which the second import opens.
  const auto r = exporter.Export(map.File(naam), ids, voortgang, {});
  std::string bytes = gedcom_hulp::LeesBestand(r.pad);
  // The moment of the export and the file's own name differ by nature.
  std::string uit;
  size_t b = 0;
  while (b < bytes.size()) {
    size_t e = bytes.find("\r\n", b);
    // The line end is part of the line, so the kept lines join again to the exact bytes. A last
    // line without CRLF runs to the end of the text.
    e = e == std::string::npos ? bytes.size() : e + 2;
    const std::string regel = bytes.substr(b, e - b);
    // The level is part of the match. Only a DATE at level 1 is dropped, while an event's "2 DATE"
    // stays in and is still compared.
    if (regel.rfind("1 DATE ", 0) != 0 && regel.rfind("2 TIME ", 0) != 0 &&
        regel.rfind("1 FILE ", 0) != 0)
      uit += regel;
    b = e;
  }
  return uit;
}

// Note and source records are numbered by the tree's text ids, which an
// import hands out in its own order: they are numbered by first use, and
// written in that order, before two files are compared.
std::string NaarEersteGebruik(const std::string& bytes) {
  std::vector<std::string> records;
  for (size_t b = 0; b < bytes.size();) {
    // A record ends where a CRLF is followed by level 0. The search cannot stop at the record's
    // own first line, because b stands past the CRLF before it. Adding 2 leaves that CRLF with the
    // record that ends.
    size_t e = bytes.find("\r\n0 ", b);
    e = e == std::string::npos ? bytes.size() : e + 2;
    records.push_back(bytes.substr(b, e - b));
    b = e;
  }
  std::map<std::string, std::string> nieuw;
  std::map<std::string, std::string> tekstRecords;  // old id -> record
  std::vector<std::string> gewone;
  // The letter is captured apart from the digits so that a renumbered id keeps its kind. Pointers
  // to persons and families do not match, so their numbers must be equal in both files as they
  // stand.
  const std::regex pointer("@([NS])([0-9]+)@");
  for (const std::string& r : records) {
    std::smatch m;
    if (std::regex_search(r, m, std::regex("^0 @([NS][0-9]+)@ (NOTE|SOUR)")))
      tekstRecords["@" + m[1].str() + "@"] = r;
    else
      gewone.push_back(r);
  }
  std::vector<std::string> volgorde;
  // Gives each id a new number the first time it is met and notes that order in volgorde. Notes
  // and sources share one counter: if @N57@ comes first and @S4@ next, they become @N1@ and @S2@.
  const auto nummer = [&](const std::string& r) {
    for (std::sregex_iterator it(r.begin(), r.end(), pointer), eind; it != eind; ++it) {
      const std::string oud = it->str();
      if (!nieuw.count(oud)) {
        // The right side of the assignment is evaluated before nieuw[oud] adds its entry, so
        // size() does not count the new id yet and the first number is 1.
        nieuw[oud] = "@" + (*it)[1].str() + std::to_string(nieuw.size() + 1) + "@";
        volgorde.push_back(oud);
      }
    }
  };
  // The ordinary records go first, in file order, because their order does not hang on the text
  // ids. This fixes the numbers of the notes and sources they point to.
  for (const std::string& r : gewone) nummer(r);
  // A note or source can itself point to others, so volgorde may grow while it is walked. The
  // index loop reaches those additions too, where growth would invalidate iterators. A text record
  // that no visited record points to never enters the list and is left out of the result.
  for (size_t i = 0; i < volgorde.size(); ++i)
    if (tekstRecords.count(volgorde[i])) nummer(tekstRecords[volgorde[i]]);
  // Copies the text between pointers unchanged and swaps each pointer for its new id. The
  // numbering passes must be complete first, since a lookup of an unknown id would insert an empty
  // text.
  const auto herschrijf = [&](const std::string& r) {
    std::string uit;
    size_t b = 0;
    for (std::sregex_iterator it(r.begin(), r.end(), pointer), eind; it != eind; ++it) {
      uit += r.substr(b, it->position() - b) + nieuw[it->str()];
      b = it->position() + it->length();
    }
    return uit + r.substr(b);
  };
  std::string uit;
  // The trailer is held back here and added at the end, so that the text records come before it.
  for (const std::string& r : gewone)
    if (r.rfind("0 TRLR", 0) != 0) uit += herschrijf(r);
  for (const std::string& oud : volgorde)
    if (tekstRecords.count(oud)) uit += herschrijf(tekstRecords[oud]);
  return uit + "0 TRLR\r\n";
}

TEST(GedcomTorture, SecondGenerationExportEqualsTheFirst) {
  fixtures::TempDir map;
  Import eerste;
  // Set before the import that it governs, and the same for the second import, so that a
  // difference cannot come from the import options.
  eerste.gedcom.optPrefixes = false;
  ASSERT_TRUE(eerste.Bestand((gedcom_hulp::FixtureMap() / kBestand).string()));
  const std::string een = NaarEersteGebruik(Exporteer(eerste.Boom(), map, "een"));
  Import tweede;
  tweede.gedcom.optPrefixes = false;
  // This reads the export as it was written, with its own ids. The renumbering only touched the
  // text held in memory.
  ASSERT_TRUE(tweede.Bestand(map.File("een.ged")));
  const std::string twee = NaarEersteGebruik(Exporteer(tweede.Boom(), map, "twee"));
  // Two empty or nearly empty exports would also be equal, so the first must have real content.
  ASSERT_GT(een.size(), 1000u);
  EXPECT_EQ(een, twee);
}

TEST(GedcomTorture, RecordWithEveryPersonTag) {
  Import imp;
  ASSERT_TRUE(imp.Bestand((gedcom_hulp::FixtureMap() / kBestand).string()));
  // Joseph Tag Torture: lines 421 to 643, the twelfth INDI of the file.
  const uint32_t id = 12;
  // The fixed id rests on the order of the records in the file. The first name shows that it is
  // the intended person.
  EXPECT_EQ(imp.Voornaam(id), "Joseph");
  // What the tree has no field for, reported once per context, level and
  // tag (the same tag met before in another record is not repeated).
  const std::vector<std::string> kGoud = {
      // GIVN gives "Joseph" where the NAME line has "Joseph Tag".
      "422: Regel 422: deel van de naam niet bewaard: Tag",
      // What a citation of the second name holds besides its page and text.
      "442: Regel 442: GEDCOM-tag SOUR::EVEN wordt niet ondersteund",
      "443: Regel 443: GEDCOM-tag SOUR::ROLE wordt niet ondersteund",
      "452: Regel 452: GEDCOM-tag SOUR::FORM wordt niet ondersteund",
      "454: Regel 454: GEDCOM-tag SOUR::FILE wordt niet ondersteund",
      "465: Regel 465: GEDCOM-tag BIRT::ADDR wordt niet ondersteund",
      "468: Regel 468: GEDCOM-tag BIRT::AGNC wordt niet ondersteund",
      "469: Regel 469: GEDCOM-tag BIRT::OBJE wordt niet ondersteund",
      "470: Regel 470: GEDCOM-tag BIRT::TITL wordt niet ondersteund",
      "471: Regel 471: GEDCOM-tag BIRT::FORM wordt niet ondersteund",
      "472: Regel 472: GEDCOM-tag BIRT::FILE wordt niet ondersteund",
      "479: Regel 479: GEDCOM-tag BIRT::FAMC wordt niet ondersteund",
      "483: Regel 483: GEDCOM-tag DEAT::FORM wordt niet ondersteund",
      "486: Regel 486: GEDCOM-tag DEAT::AGE wordt niet ondersteund",
      "487: Regel 487: GEDCOM-tag DEAT::TYPE wordt niet ondersteund",
      "488: Regel 488: GEDCOM-tag DEAT::ADDR wordt niet ondersteund",
      "490: Regel 490: GEDCOM-tag DEAT::AGNC wordt niet ondersteund",
      "491: Regel 491: GEDCOM-tag DEAT::OBJE wordt niet ondersteund",
      "493: Regel 493: GEDCOM-tag DEAT::TITL wordt niet ondersteund",
      "494: Regel 494: GEDCOM-tag DEAT::FILE wordt niet ondersteund",
      "516: Regel 516: GEDCOM-tag BAPM::AGE wordt niet ondersteund",
      "517: Regel 517: GEDCOM-tag BAPM::TYPE wordt niet ondersteund",
      "518: Regel 518: GEDCOM-tag BAPM::ADDR wordt niet ondersteund",
      "522: Regel 522: GEDCOM-tag BAPM::CAUS wordt niet ondersteund",
      "523: Regel 523: GEDCOM-tag BAPM::AGNC wordt niet ondersteund",
      "524: Regel 524: GEDCOM-tag BAPM::OBJE wordt niet ondersteund",
      "525: Regel 525: GEDCOM-tag BAPM::FORM wordt niet ondersteund",
      "526: Regel 526: GEDCOM-tag BAPM::TITL wordt niet ondersteund",
      "527: Regel 527: GEDCOM-tag BAPM::FILE wordt niet ondersteund",
      "549: Regel 549: GEDCOM-tag BAPM::FAMC wordt niet ondersteund",
      "564: Regel 564: GEDCOM-tag INDI::BLES wordt niet ondersteund",
      "565: Regel 565: GEDCOM-tag INDI::DATE wordt niet ondersteund",
      "566: Regel 566: GEDCOM-tag INDI::PLAC wordt niet ondersteund",
      "567: Regel 567: GEDCOM-tag INDI::TYPE wordt niet ondersteund",
      "577: Regel 577: GEDCOM-tag INDI::BARM wordt niet ondersteund",
      "590: Regel 590: GEDCOM-tag INDI::BASM wordt niet ondersteund",
      "603: Regel 603: GEDCOM-tag INDI::ADOP wordt niet ondersteund",
      "631: Regel 631: GEDCOM-tag INDI::CONF wordt niet ondersteund",
      "643: Regel 643: GEDCOM-tag INDI::FCOM wordt niet ondersteund",
  };
  std::vector<std::string> meldingen;
  // Only errors from this record's own lines count. The line number is put before a text that
  // names it too, as in "422: Regel 422: ...", so both must agree, and the messages must come in
  // the expected order.
  for (const auto& b : imp.opvang.berichten)
    if (b.fout && b.regel >= 421 && b.regel <= 643)
      meldingen.push_back(std::to_string(b.regel) + ": " + b.tekst);
  EXPECT_EQ(meldingen, kGoud);
  // The second NAME structure is kept as an alias: told, not an error.
  EXPECT_TRUE(
      std::any_of(imp.opvang.berichten.begin(), imp.opvang.berichten.end(), [](const auto& b) {
        return !b.fout && b.regel == 439 &&
               b.tekst == "Regel 439: nog een naam, als alias bewaard: William John /Smith/";
      }));

  const PERSOON p = imp.Persoon(id);
  const auto plaats = [&](uint32_t t) { return imp.PoolTekst(kPoolPlaats, t); };
  EXPECT_EQ(RuweDatum(p.birthDate), "31 DEC 1965");
  EXPECT_EQ(plaats(p.birthPlace), "Salt Lake City, UT, USA");
  EXPECT_EQ(RuweDatum(p.baptismDate), "ABT 31 DEC 1997");
  EXPECT_EQ(plaats(p.baptismPlace), "The place");
  EXPECT_EQ(RuweDatum(p.deathDate), "ABT 15 JAN 2001");
  EXPECT_EQ(plaats(p.deathPlace), "New York, New York, USA");
  EXPECT_EQ(RuweDatum(p.burialDate), "5 UNKNOWN 10");
  // A cremation shares the burial fields, and burialKind tells the two apart.
  EXPECT_EQ(p.burialKind, kGecremeerd);
  OVERLIJDEN o{};
  // Stops the test when there is no death record, as the checks below would otherwise read the
  // zeroed struct.
  ASSERT_TRUE(imp.Boom().GetOverlijden(id, o));
  EXPECT_EQ(imp.PoolTekst(kPoolOorzaak, o.cause), "Cancer");
  // Checks only that a source was attached, not what it says. The same holds for the birth and
  // baptism sources below.
  EXPECT_NE(o.deathSource, 0u);
  GEBOORTE g{};
  ASSERT_TRUE(imp.Boom().GetGeboorte(id, g));
  EXPECT_NE(g.birthSource, 0u);
  EXPECT_NE(g.baptismSource, 0u);

  std::vector<FEIT> feiten;
  imp.Boom().GetFeiten(id, feiten, -1, false);
  std::vector<std::string> tekst;
  for (const FEIT& f : feiten) {
    // The type decides which pool the value refers to. An empty value leaves two spaces, as in "1
    // 31 DEC 1997 The place", and a fact without date or place ends in "- ", as in "8 Prof. - ".
    std::string t = std::to_string(f.type) + " " +
                    imp.PoolTekst(FeitWaardeVan(f.type).pool, f.value) + " " +
                    RuweDatum(f.fromDate) + " " + plaats(f.place);
    std::replace(t.begin(), t.end(), '\r', '|');
    t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
    tekst.push_back(t);
  }
  const std::vector<std::string> kFeiten = {
      "8 Prof. - ",
      "9 Jr. - ",
      "3 Alias - ",
      "3 Naturalisatie 5 AUG 1100 BC The place",
      "3 EVEN 5 MAY 5 The place",
      "3 Emigratie 1997 The place",
      "3 Immigratie DEC 1997 The place",
      "0 Address in Free Form Line 1|Address in Free Form Line 2|Address in Free Form Line "
      "3|Special Address Line 1|Special Address Line 2 31 DEC 1997 City Name",
      "1  31 DEC 1997 The place",
      "7 Education 31 DEC 1997 The place",
      "2  31 DEC 1997 The place",
      "3 Bezit 31 DEC 1997 The place",
      "9 Nobility title 31 DEC 1997 The place",
      "1  31 DEC 1998 The place",
  };
  // The order of the facts is compared as well as their content.
  EXPECT_EQ(tekst, kFeiten);
  // The alias holds the second name with its source and note as texts.
  const auto alias = std::find_if(feiten.begin(), feiten.end(), [&](const FEIT& f) {
    // The type is tested first because a value is only a reference within the pool of its own
    // type. The same number in another type would name a different text.
    return f.type == kFeitCategorie && imp.PoolTekst(kPoolCategorie, f.value) == "Alias";
  });
  // Must stop here when no alias was found, since the next line dereferences the iterator.
  ASSERT_NE(alias, feiten.end());
  const std::string notitie = imp.PoolTekst(kPoolNotitie, alias->note);
  // Finding the text at position 0 makes this a prefix test: the name comes first and the source
  // follows on the next line.
  EXPECT_EQ(notitie.rfind("William John /Smith/\r\nSOUR ", 0), 0u) << notitie;
  EXPECT_NE(notitie.find("\r\nNOTE This is a second personal NAME structure in a single "
                         "INDIVIDUAL record which is allowed in GEDCOM."),
            std::string::npos)
      << notitie;
  // An @ would mean that a pointer was stored where the text of the source or note belongs.
  EXPECT_EQ(notitie.find("@"), std::string::npos) << notitie;
}

}  // namespace
