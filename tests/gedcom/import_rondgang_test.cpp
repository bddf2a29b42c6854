// A tree exported and imported again comes back the same, in each output
// set: compared person by person in the order of the file, with a table of
// the differences the format forces.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "app/progress.h"
#include "export_hulp.h"
#include "fixtures/temp_dir.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom/format/gedcom_datum.h"
#include "import_hulp.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "records/overlijden.h"

namespace {

using import_hulp::Import;

// The pool of a text field of a record, by the field's name; -1 for a field
// that is no text.
int PoolVan(const std::string& veld) {
  static const std::map<std::string, int> kPools = {
      {"code", kPoolCode},
      {"surname", kPoolAchternaam},
      {"prefix", kPoolVoorvoegsel},
      {"givenNames", kPoolVoornaam},
      {"callName", kPoolVoornaam},
      {"birthPlace", kPoolPlaats},
      {"baptismPlace", kPoolPlaats},
      {"deathPlace", kPoolPlaats},
      {"burialPlace", kPoolPlaats},
      {"research1", kPoolUitzoeken},
      {"research2", kPoolUitzoeken},
      {"research3", kPoolUitzoeken},
      {"note", kPoolNotitie},
      {"birthNote", kPoolNotitie},
      {"deathNote", kPoolNotitie},
      {"publicationNote", kPoolNotitie},
      {"registrationSource", kPoolBron},
      {"birthSource", kPoolBron},
      {"baptismSource", kPoolBron},
      {"deathSource", kPoolBron},
      {"burialSource", kPoolBron},
      {"cause", kPoolOorzaak},
      {"source", kPoolBron},
      {"place", kPoolPlaats},
      {"country", kPoolLand},
      {"occupation", kPoolBeroep},
      {"religion", kPoolReligie},
      {"bannsPlace", kPoolPlaats},
      {"bannsSource", kPoolBron},
      {"civilPlace", kPoolPlaats},
      {"civilSource", kPoolBron},
      {"churchPlace", kPoolPlaats},
      {"churchSource", kPoolBron},
      {"divorcePlace", kPoolPlaats},
      {"divorceReason", kPoolRedenScheiding},
      {"divorceSource", kPoolBron},
      {"path", kPoolMateriaal},
      {"description", kPoolMateriaal},
  };
  const auto it = kPools.find(veld);
  return it == kPools.end() ? -1 : it->second;
}

// Fields that name a person or relation by its number, or a slot: they are
// numbered anew by the import and compared through the order instead.
const std::set<std::string> kNummers = {"id",       "recordNr",  "personId",   "partner1",
                                        "partner2", "personA",   "personB",    "relationId",
                                        "position", "reserved8", "reserved24", "reserved28"};

bool IsDatum(const std::string& veld) { return veld.ends_with("Date") || veld.ends_with("Date3"); }

// A date as the format can carry it: a day or month that is "not given"
// comes back as unknown, and the doubt mark is not written.
std::string VergelijkbareDatum(uint32_t waarde) {
  Datum d(waarde);
  if (d.MaandVeld() == 0 || d.MaandVeld() == kMaandNietGegeven) d.SetMaand(kMaandVraag);
  if (d.DagVeld() == 0 || d.DagVeld() == kDagNietGegeven) d.SetDag(kDagVraag);
  d.SetTwijfel(0);
  std::string t;
  gedcom::DateText(d, false, t);
  return t + " (" + std::to_string(d.GetWaarde()) + ")";
}

// The fields of a record as "name=value" texts; text ids become their text
// and the text of their link (the sort form).
template <class Rec>
void Velden(Stamboom& boom, const std::string& soort, const Rec& rec,
            std::vector<std::string>& uit) {
  Rec kopie = rec;
  Rec::Velden(kopie, [&](const char* naam, size_t, auto& veld) {
    using T = std::decay_t<decltype(veld)>;
    const std::string n = naam;
    if (kNummers.count(n) || n.rfind("reserved", 0) == 0) return;
    std::string w;
    if constexpr (std::is_integral_v<T>) {
      const int pool = PoolVan(n);
      if (pool >= 0 && veld != 0) {
        const TxtFile* t = boom.Pool(PoolSlot(pool));
        const auto tekst = t->GetText(static_cast<uint32_t>(veld));
        w = tekst ? std::string(*tekst) : "<weg>";
        const auto link = t->GetLinkedText(static_cast<uint32_t>(veld));
        if (link && *link != w) w += " [" + std::string(*link) + "]";
      } else if (IsDatum(n) && veld != 0) {
        w = VergelijkbareDatum(static_cast<uint32_t>(veld));
      } else if (n.ends_with("Time")) {
        // TIME lines carry whole seconds.
        w = std::to_string(static_cast<uint32_t>(veld) / 1000 * 1000);
      } else {
        w = std::to_string(veld);
      }
    } else {
      w = "<" + std::to_string(sizeof(T)) + ">";
      for (auto c : veld) w += std::to_string(static_cast<int>(c)) + ",";
    }
    // A field of 0 and a record that is not there mean the same.
    if (w == "0") return;
    uit.push_back(soort + "." + n + "=" + w);
  });
}

// Everything the tree holds about one person and its relations, with the
// other persons named by their place in the file.
// A child whose two parents in one relation are of different kinds (own
// and adopted): a FAMC line holds one PEDI for both, so the kind of these
// links is not compared. By place in the file.
std::set<uint32_t> GemengdeKinderen(Stamboom& boom, const std::map<uint32_t, uint32_t>& plaats) {
  std::map<std::pair<uint32_t, uint32_t>, std::set<int32_t>> soorten;
  for (const Koppeling& k : boom.koppelingen.ToVector())
    if (k.kind == kKind) soorten[{k.personB, k.relationId}].insert(k.subKind);
  std::set<uint32_t> uit;
  for (const auto& [sleutel, s] : soorten)
    if (s.size() > 1 && plaats.count(sleutel.first)) uit.insert(plaats.at(sleutel.first));
  return uit;
}

std::vector<std::string> Beschrijf(Stamboom& boom, uint32_t id,
                                   const std::map<uint32_t, uint32_t>& plaats,
                                   const std::set<uint32_t>& gemengd) {
  std::vector<std::string> uit;
  const PERSOON* p = boom.Personen().FindPersoon(id);
  if (!p) return {"ontbreekt"};
  Velden(boom, "persoon", *p, uit);
  GEBOORTE g{};
  if (boom.GetGeboorte(id, g)) Velden(boom, "geboorte", g, uit);
  OVERLIJDEN o{};
  if (boom.GetOverlijden(id, o)) Velden(boom, "overlijden", o, uit);
  std::vector<FEIT> feiten;
  boom.GetFeiten(id, feiten, -1, false);
  for (const FEIT& f : feiten) Velden(boom, "feit", f, uit);
  std::vector<ARCHIVE> materiaal;
  boom.GetMateriaal(id, materiaal);
  for (const ARCHIVE& a : materiaal) Velden(boom, "materiaal", a, uit);
  const auto nummer = [&](uint32_t pid) {
    const auto it = plaats.find(pid);
    return it == plaats.end() ? std::string("?") : std::to_string(it->second);
  };
  std::set<uint32_t> relaties;
  for (const Koppeling& k : boom.koppelingen.ToVector()) {
    if (k.personA != id) continue;
    const uint32_t kind = k.kind == kKind ? k.personB : k.personA;
    const bool eenPedi = (k.kind == kKind || k.kind == kOuder) && plaats.count(kind) &&
                         gemengd.count(plaats.at(kind));
    uit.push_back("koppeling " + std::to_string(k.kind) + "/" +
                  (eenPedi ? std::string("*") : std::to_string(k.subKind)) + "/" +
                  std::to_string(k.quality) + " met " + nummer(k.personB));
    if (k.kind == kPartner) relaties.insert(k.relationId);
  }
  for (uint32_t r : relaties) {
    HUWELIJK h;
    h.relationId = r;
    boom.ReadHuwelijk(h);
    Velden(boom, "relatie", h, uit);
  }
  if (boom.Header().referencePersonId == id) uit.push_back("referentiepersoon");
  std::sort(uit.begin(), uit.end());
  return uit;
}

// The differences that the format forces, by field: a field named here may
// differ, with the reason beside it.
const std::map<std::string, const char*> kVerschillen = {
    {"persoon.origin", "the import marks every person as coming from GEDCOM"},
    {"persoon.matchCount", "online matching is not in the file"},
    {"persoon.valueAddScore", "online matching is not in the file"},
    {"persoon.birthDate3", "the fall-back dates are worked out, not written"},
    {"persoon.deathDate3", "the fall-back dates are worked out, not written"},
    {"overlijden.marker16", "not interpreted"},
    {"materiaal.kind", "the kind is not in the file: the import takes it from FORM"},
};

std::vector<std::string> Verschil(const std::vector<std::string>& a,
                                  const std::vector<std::string>& b) {
  std::vector<std::string> uit;
  const auto toegestaan = [](const std::string& r) {
    return kVerschillen.count(r.substr(0, r.find('='))) > 0;
  };
  for (const std::string& r : a)
    if (!std::binary_search(b.begin(), b.end(), r) && !toegestaan(r)) uit.push_back("- " + r);
  for (const std::string& r : b)
    if (!std::binary_search(a.begin(), a.end(), r) && !toegestaan(r)) uit.push_back("+ " + r);
  return uit;
}

// Exports the persons of a tree in a set with every option and the
// extensions on, imports the file into a new tree and compares them person
// by person in the order of the file.
void Rondgang(Stamboom& boom, const std::vector<uint32_t>& personen, gedcom::UitvoerSet set,
              const std::filesystem::path& map) {
  gedcom::ExportOpties opties;
  opties.set = set;
  opties.alleenPubliek = false;
  opties.uitbreidingen = true;
  opties.voorvoegselApart = true;
  GeenVoortgang voortgang;
  gedcom::GedcomExporter exporter(boom, opties);
  const gedcom::ExportResultaat r =
      exporter.Export((map / "rondgang").string(), personen, voortgang, {});
  Import imp;
  // The prefix comes in its own SPFX line: a surname is not split again.
  imp.gedcom.optPrefixes = false;
  ASSERT_TRUE(imp.Bestand(r.pad));
  ASSERT_EQ(imp.Boom().Personen().NextId(), personen.size() + 1);
  // The import numbers the persons in the order of the file.
  std::map<uint32_t, uint32_t> oud, nieuw;
  for (size_t i = 0; i < personen.size(); ++i) {
    oud[personen[i]] = static_cast<uint32_t>(i);
    nieuw[static_cast<uint32_t>(i + 1)] = static_cast<uint32_t>(i);
  }
  const std::set<uint32_t> gemengd = GemengdeKinderen(boom, oud);
  size_t fouten = 0;
  for (size_t i = 0; i < personen.size() && fouten < 5; ++i) {
    const auto a = Beschrijf(boom, personen[i], oud, gemengd);
    const auto b = Beschrijf(imp.Boom(), static_cast<uint32_t>(i + 1), nieuw, gemengd);
    const auto v = Verschil(a, b);
    EXPECT_EQ(v, std::vector<std::string>()) << "persoon " << personen[i];
    fouten += !v.empty();
  }
}

std::vector<uint32_t> PersonenVan(Stamboom& boom) {
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; id < boom.Personen().NextId(); ++id)
    if (boom.Personen().FindPersoon(id)) ids.push_back(id);
  return ids;
}

const std::pair<gedcom::UitvoerSet, const char*> kSets[] = {{gedcom::UitvoerSet::Ansi, "ANSI"},
                                                            {gedcom::UitvoerSet::Utf8, "UTF-8"},
                                                            {gedcom::UitvoerSet::Ascii, "ASCII"},
                                                            {gedcom::UitvoerSet::Ansel, "ANSEL"}};

// A note long enough to be cut in many places, with a blank at every cut
// position the writer could choose, "@" and "@@", a pointer look-alike, CR LF
// inside and every Windows-1252 character from the blank up.
std::string LastigeTekst() {
  std::string t = "@ begin @@ midden @I1@ eind\r\ntweede regel\r\n\r\nna een lege regel";
  for (int k = 0; k < 40; ++k)
    t += "\r\n" + std::string(200 + k, 'x') + " y z " + std::string(k, 'w');
  t += "\r\n";
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c != 0x7F) t += static_cast<char>(c);
  return t;
}

void MaakLastig(fixtures::Familie& f) {
  Stamboom& boom = f.Boom();
  const uint32_t notitie = boom.Pool(PoolSlot(kPoolNotitie))->AddText(LastigeTekst(), true);
  const uint32_t bron =
      boom.Pool(PoolSlot(kPoolBron))->AddText("bron met @@ en\r\neen tweede regel", true);
  for (uint32_t id : {uint32_t{fixtures::Familie::kJan}, uint32_t{fixtures::Familie::kEls}}) {
    const PERSOON_REC oud = boom.Personen().GetPersoon(id);
    PERSOON_REC nieuw = oud;
    nieuw.persoon.note = notitie;
    // Jan has died; a death note of a living person has no line to go in.
    if (id == fixtures::Familie::kJan) nieuw.persoon.deathNote = notitie;
    ASSERT_TRUE(boom.SavePersoon(oud, nieuw, false));
  }
  GEBOORTE g{};
  g.personId = fixtures::Familie::kJan;
  g.birthSource = bron;
  ASSERT_TRUE(boom.UpdateGeboorte(g));
}

TEST(GedcomRondgang, TreesComeBackInEverySet) {
  for (const auto& [set, naam] : kSets) {
    SCOPED_TRACE(naam);
    {
      SCOPED_TRACE("familie");
      fixtures::Familie f;
      Rondgang(f.Boom(), export_hulp::AllePersonen(f), set, f.Map());
    }
    // The sets that hold every Windows-1252 character.
    if (set == gedcom::UitvoerSet::Ansi || set == gedcom::UitvoerSet::Utf8) {
      SCOPED_TRACE("lastige teksten");
      fixtures::Familie f;
      MaakLastig(f);
      Rondgang(f.Boom(), export_hulp::AllePersonen(f), set, f.Map());
    }
    {
      SCOPED_TRACE("synthetisch");
      synthetic::FamilieBoom s(1000, 7);
      ASSERT_TRUE(s.IsOpen());
      fixtures::TempDir map;
      Rondgang(s.Tree(), PersonenVan(s.Tree()), set, map.Path());
    }
  }
}

}  // namespace
