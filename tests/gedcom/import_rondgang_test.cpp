// A tree exported and imported again comes back the same, in each output
// set: compared person by person in the order of the file, with a table of
// the differences the format forces.
#include <gtest/gtest.h>

#include <functional>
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
#include "gedcom/format/tekenset.h"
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

// What the file does to a text of the tree on its way out: the fold of the
// set and the protected parts; the identity for the tree read back.
using Vouw = std::function<std::string(std::string_view)>;

// The fields of a record as "name=value" texts; text ids become their text
// and the text of their link (the sort form). waardePool: the pool of a
// fact's value, which depends on its type.
template <class Rec>
void Velden(Stamboom& boom, const std::string& soort, const Rec& rec, std::vector<std::string>& uit,
            const Vouw& vouw, int waardePool = -1) {
  Rec kopie = rec;
  Rec::Velden(kopie, [&](const char* naam, size_t, auto& veld) {
    using T = std::decay_t<decltype(veld)>;
    const std::string n = naam;
    if (kNummers.count(n) || n.rfind("reserved", 0) == 0) return;
    std::string w;
    if constexpr (std::is_integral_v<T>) {
      const int pool = n == "value" ? waardePool : PoolVan(n);
      if (pool >= 0 && veld != 0) {
        const TxtFile* t = boom.Pool(PoolSlot(pool));
        const auto tekst = t->GetText(static_cast<uint32_t>(veld));
        w = tekst ? vouw(*tekst) : "<weg>";
        const auto link = t->GetLinkedText(static_cast<uint32_t>(veld));
        if (link && vouw(*link) != w) w += " [" + vouw(*link) + "]";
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

// The material kind that the FORM line of a file name gives back.
int32_t SoortVanVorm(const std::string& pad) {
  const std::string ext = pad.substr(pad.find_last_of('.') + 1);
  if (ext == "jpg" || ext == "png" || ext == "tif") return kFoto;
  if (ext == "wav") return kGeluid;
  if (ext == "avi" || ext == "mpe") return kFilm;
  return 4;
}

std::vector<std::string> Beschrijf(Stamboom& boom, uint32_t id,
                                   const std::map<uint32_t, uint32_t>& plaats,
                                   const std::set<uint32_t>& gemengd, const Vouw& vouw, bool bron) {
  std::vector<std::string> uit;
  const PERSOON* p = boom.Personen().FindPersoon(id);
  if (!p) return {"ontbreekt"};
  Velden(boom, "persoon", *p, uit, vouw);
  GEBOORTE g{};
  if (boom.GetGeboorte(id, g)) Velden(boom, "geboorte", g, uit, vouw);
  OVERLIJDEN o{};
  if (boom.GetOverlijden(id, o)) Velden(boom, "overlijden", o, uit, vouw);
  std::vector<FEIT> feiten;
  boom.GetFeiten(id, feiten, -1, false);
  for (const FEIT& f : feiten) Velden(boom, "feit", f, uit, vouw, FeitWaardeVan(f.type).pool);
  std::vector<ARCHIVE> materiaal;
  boom.GetMateriaal(id, materiaal);
  for (ARCHIVE a : materiaal) {
    // The file carries no kind: the import takes it from the FORM line.
    if (bron) {
      const auto pad = boom.Pool(PoolSlot(kPoolMateriaal))->GetText(a.path);
      a.kind = SoortVanVorm(pad ? std::string(*pad) : "");
    }
    Velden(boom, "materiaal", a, uit, vouw);
  }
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
    // A difference the format forces: no line carries a childless relation
    // (_NOCHILD is the person's flag).
    if (bron) h.SetKinderloos(false);
    // Nor one the church group of a relation that is neither a marriage nor
    // a registered partnership (a cohabitation contract, say), nor the banns
    // of a registered partnership, whose MARB is its notice.
    if (bron && h.form > kGeregistreerdPartnerschap) {
      h.churchDate = h.churchPlace = h.churchSource = 0;
    }
    if (bron && h.form == kGeregistreerdPartnerschap) {
      h.bannsDate = h.bannsPlace = h.bannsSource = 0;
    }
    Velden(boom, "relatie", h, uit, vouw);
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
};

// A long value shortened to the part around where it first differs from
// the other side's value of the same field.
std::string Rond(const std::string& r, const std::vector<std::string>& ander) {
  if (r.size() < 160) return r;
  const std::string veld = r.substr(0, r.find('=') + 1);
  size_t i = veld.size();
  for (const std::string& o : ander) {
    if (o.rfind(veld, 0) != 0) continue;
    while (i < r.size() && i < o.size() && r[i] == o[i]) ++i;
    break;
  }
  const size_t van = i > 60 ? i - 60 : veld.size();
  return veld + "[" + std::to_string(i - veld.size()) + "] ..." + r.substr(van, 120) + "...";
}

std::vector<std::string> Verschil(const std::vector<std::string>& a,
                                  const std::vector<std::string>& b) {
  std::vector<std::string> uit;
  const auto toegestaan = [](const std::string& r) {
    return kVerschillen.count(r.substr(0, r.find('='))) > 0;
  };
  for (const std::string& r : a)
    if (!std::binary_search(b.begin(), b.end(), r) && !toegestaan(r))
      uit.push_back("- " + Rond(r, b));
  for (const std::string& r : b)
    if (!std::binary_search(a.begin(), a.end(), r) && !toegestaan(r))
      uit.push_back("+ " + Rond(r, a));
  return uit;
}

// The texts a set cannot hold come back as their documented fold.
std::string SetVouw(gedcom::UitvoerSet set, std::string_view tekst) {
  std::string uit, bytes;
  for (const char c : tekst) {
    const auto b = static_cast<uint8_t>(c);
    bytes.clear();
    if (gedcom::EncodeerTeken(set, b, bytes)) {
      uit += c;
    } else {
      uit += gedcom::AsciiVouw(b);
    }
  }
  return uit;
}

// Protected parts as the export option leaves them: shown, the markers
// are removed one at a time (the first "[*", else the first "*]") until
// none is left; hidden, everything between them at any depth is dropped.
std::string Beveiligd(std::string_view tekst, bool tonen) {
  std::string t(tekst);
  if (tonen) {
    for (;;) {
      size_t i = t.find("[*");
      if (i == std::string::npos) i = t.find("*]");
      if (i == std::string::npos) return t;
      t.erase(i, 2);
    }
  }
  std::string uit;
  int diepte = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 2, "[*") == 0) {
      ++diepte;
      ++i;
    } else if (t.compare(i, 2, "*]") == 0) {
      diepte = std::max(0, diepte - 1);
      ++i;
    } else if (diepte == 0) {
      uit += t[i];
    }
  }
  return uit;
}

struct RondgangOpties {
  gedcom::UitvoerSet set = gedcom::UitvoerSet::Ansi;
  bool beveiligd = true;  // export the protected parts
};

// Exports the persons of a tree in a set with every option and the
// extensions on, imports the file into a new tree and compares them person
// by person in the order of the file.
void Rondgang(Stamboom& boom, const std::vector<uint32_t>& personen, RondgangOpties ro,
              const std::filesystem::path& map) {
  gedcom::ExportOpties opties;
  opties.set = ro.set;
  opties.alleenPubliek = false;
  opties.uitbreidingen = true;
  opties.voorvoegselApart = true;
  opties.beveiligdeTekst = ro.beveiligd;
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
  const Vouw uitgaand = [&](std::string_view t) {
    return SetVouw(ro.set, Beveiligd(t, ro.beveiligd));
  };
  const Vouw gelijk = [](std::string_view t) { return std::string(t); };
  const std::set<uint32_t> gemengd = GemengdeKinderen(boom, oud);
  size_t fouten = 0;
  for (size_t i = 0; i < personen.size() && fouten < 5; ++i) {
    const auto a = Beschrijf(boom, personen[i], oud, gemengd, uitgaand, true);
    const auto b =
        Beschrijf(imp.Boom(), static_cast<uint32_t>(i + 1), nieuw, gemengd, gelijk, false);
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
// position the writer could choose, "@" and "@@" at every cut position, a
// pointer look-alike, CR LF inside, every Windows-1252 character from the
// blank up, a character of two bytes in ANSEL and UTF-8 at every cut
// position, and protected parts, nested and stray.
std::string LastigeTekst() {
  std::string t = "@ begin @@ midden @I1@ eind\r\ntweede regel\r\n\r\nna een lege regel";
  for (int k = 0; k < 40; ++k)
    t += "\r\n" + std::string(200 + k, 'x') + " y z " + std::string(k, 'w');
  for (int k = 0; k < 8; ++k) t += "\r\n" + std::string(k, 'a') + std::string(300, '@');
  for (int k = 0; k < 4; ++k) t += "\r\n" + std::string(k, 'a') + "\xE9" + std::string(300, '\xE9');
  t += "\r\n  twee blanken voor en na  \r\nblanken" + std::string(300, ' ') + "eind\r\n";
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c != 0x7F) t += static_cast<char>(c);
  t += "\r\nopen [*geheim [*dieper*] nog*] dicht, los *] en [[**]] en[*tot het eind";
  return t;
}

void MaakLastig(fixtures::Familie& f) {
  Stamboom& boom = f.Boom();
  const uint32_t notitie = boom.Pool(PoolSlot(kPoolNotitie))->AddText(LastigeTekst(), true);
  const uint32_t bron =
      boom.Pool(PoolSlot(kPoolBron))
          ->AddText("bron met @@ en [*alleen voor mij*]\r\neen tweede regel", true);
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

// Every kind of record, fact, burial, material, witness and relation event
// on a synthetic tree, spread over its persons by their number.
class Verrijking {
 public:
  explicit Verrijking(Stamboom& boom) : boom_(boom) {}

  void Vul() {
    const std::vector<uint32_t> ids = PersonenVan(boom_);
    for (size_t i = 0; i < ids.size(); ++i) Persoon(ids[i], static_cast<uint32_t>(i));
    Relaties();
    Koppelingen(ids);
    boom_.Header().referencePersonId = ids[ids.size() / 2];
    // Sort forms of a few texts of every kind.
    Sorteer(kPoolPlaats, "Den Bosch", "'s-Hertogenbosch");
    Sorteer(kPoolAchternaam, "de Vries", "Vries, de");
    Sorteer(kPoolBeroep, "smid", "smit (beroep)");
    for (int soort = 0; soort <= kFeitSoortMax; ++soort)
      Sorteer(FeitWaardeVan(soort).pool, WaardeTekst(soort, 1), "sorteer " + std::to_string(soort));
    Sorteer(kPoolOorzaak, "koorts", "ziekte, koorts");
    Sorteer(kPoolMateriaal, "omschrijving 0", "0 omschrijving");
    Sorteer(kPoolCode, "C3", "C003");
    Sorteer(kPoolLand, "Nederland", "NL");
    // As the sort-as command leaves it: the person lists in the new order.
    boom_.Personen().SortPersonen();
  }

 private:
  uint32_t T(int pool, const std::string& t) {
    return boom_.Pool(PoolSlot(pool))->AddText(t, true);
  }
  static uint32_t D(int j, int m, int d) { return Datum::Maak(j, m, d).GetWaarde(); }
  static std::string WaardeTekst(int soort, uint32_t i) {
    return "waarde " + std::to_string(soort) + "-" + std::to_string(i % 3);
  }
  void Sorteer(int pool, const std::string& tekst, const std::string& vorm) {
    TxtFile* t = boom_.Pool(PoolSlot(pool));
    const uint32_t id = t->AddText(tekst, true);
    ASSERT_TRUE(t->SetLink(id, t->AddText(vorm, true), true)) << tekst;
  }

  void Persoon(uint32_t id, uint32_t i) {
    using namespace persoon_vlag;
    const PERSOON_REC oud = boom_.Personen().GetPersoon(id);
    PERSOON_REC nieuw = oud;
    PERSOON& p = nieuw.persoon;
    if (i % 3 == 0) p.code = T(kPoolCode, "C" + std::to_string(i));
    if (i % 7 == 1) p.prefix = T(kPoolVoorvoegsel, i % 2 ? "van" : "d'");
    if (i % 5 == 0) p.callName = T(kPoolVoornaam, "Roep" + std::to_string(i % 10));
    if (i % 4 == 1) {
      p.baptismDate = D(1860 + static_cast<int>(i % 100), 1 + i % 12, i % 3 ? 1 + i % 28 : 0);
      p.baptismPlace = T(kPoolPlaats, i % 8 == 1 ? "Den Bosch" : "Kerkdorp");
    }
    if (i % 97 == 3) p.SetLevenloos(true);
    if (p.Overleden()) {
      p.burialKind = static_cast<uint8_t>((i / 2) % 5);
      p.burialDate = D(1900 + static_cast<int>(i % 100), 1 + i % 12, 0);
      p.burialPlace = T(kPoolPlaats, "Kerkhof " + std::to_string(i % 4));
      if (i % 5 == 0) p.deathNote = T(kPoolNotitie, "overlijdensnotitie " + std::to_string(i));
    }
    if (i % 11 == 2) {
      p.research1 = T(kPoolUitzoeken, "archief");
      p.research2 = T(kPoolUitzoeken, "kerkboek");
      p.research3 = T(kPoolUitzoeken, "notaris");
      p.flagsB |= kBUitzoeken1 | kBUitzoeken3;
    }
    if (i % 6 == 0) p.note = T(kPoolNotitie, "notitie " + std::to_string(i) + "\r\nregel twee");
    if (i % 8 == 0) p.birthNote = T(kPoolNotitie, "geboortenotitie " + std::to_string(i));
    if (i % 9 == 0) p.publicationNote = T(kPoolNotitie, "publicatie " + std::to_string(i));
    // One flag bit of each byte per person, in turn.
    static constexpr uint8_t kA[] = {kAVet,
                                     kACursief,
                                     kAOnderstreept,
                                     kAUitzoekenGeboorte,
                                     kAUitzoekenRelatie,
                                     kAUitzoekenKinderen,
                                     kAUitzoekenOverlijden};
    static constexpr uint8_t kC[] = {kCGeenPartner, kCGeenControle, kCToestemmingPubliceren};
    if (i % 2 == 0) p.flagsA |= kA[(i / 2) % std::size(kA)];
    if (i % 3 == 1) p.flagsC |= kC[(i / 3) % std::size(kC)];
    if (i % 10 == 4) p.flagsB |= i % 20 == 4 ? kBNietPubliceren : kBGeenKinderen;
    if (i % 17 == 0) {
      p.flagsD |= kDEigenKleur;
      p.colour = static_cast<int32_t>(i * 1000);
    }
    if (i % 13 == 5) {
      p.entryDate = 0;
      p.entryTime = 0;
      p.changeDate = 0;
      p.changeTime = 0;
    } else {
      p.entryDate = D(2001, 1 + i % 12, 1 + i % 28);
      p.entryTime = (i * 1234567) % 86400000;
      p.changeDate = D(2010, 1 + i % 12, 1 + i % 28);
      p.changeTime = (i * 7654321) % 86400000;
    }
    ASSERT_TRUE(boom_.SavePersoon(oud, nieuw, false)) << id;

    if (i % 3 == 0) {
      GEBOORTE g{};
      boom_.GetGeboorte(id, g);
      g.personId = id;
      g.registrationDate = i % 2 ? p.birthDate : 0;
      g.registrationSource = T(kPoolBron, "akte " + std::to_string(i % 7));
      g.birthSource = T(kPoolBron, "doopboek");
      if (p.baptismDate != 0) g.baptismSource = T(kPoolBron, "kerkboek");
      g.weight = 3000 + i;
      g.length = 45 + i % 10;
      g.birthTime = (i * 60000 + 1000) % 86400000;
      ASSERT_TRUE(boom_.UpdateGeboorte(g));
      // The person keeps a copy of the time, as the editing does.
      const PERSOON_REC voor = boom_.Personen().GetPersoon(id);
      PERSOON_REC na = voor;
      na.persoon.birthTime = g.birthTime;
      ASSERT_TRUE(boom_.SavePersoon(voor, na, false));
    }
    if (p.Overleden() && i % 2 == 0) {
      OVERLIJDEN o{};
      boom_.GetOverlijden(id, o);
      o.personId = id;
      o.cause = T(kPoolOorzaak, i % 4 ? "koorts" : "ouderdom");
      o.deathTime = (i * 45000) % 86400000;
      o.deathSource = T(kPoolBron, "register");
      o.burialSource = T(kPoolBron, "begraafboek");
      o.registrationDate = p.deathDate;
      o.registrationSource = T(kPoolBron, "overlijdensakte");
      ASSERT_TRUE(boom_.UpdateOverlijden(o));
    }

    // Facts: every type in turn, a second one now and then.
    for (int n = 0; n < (i % 4 == 0 ? 2 : 1); ++n) {
      const int soort = static_cast<int>((i + static_cast<uint32_t>(n) * 5) % (kFeitSoortMax + 1));
      FEIT f;
      f.personId = id;
      f.type = soort;
      const uint32_t waarde = T(FeitWaardeVan(soort).pool, WaardeTekst(soort, i));
      if (soort == kFeitBeroep) {
        f.occupation = waarde;
      } else if (soort == kFeitReligie) {
        f.religion = waarde;
      } else {
        f.value = waarde;
      }
      if (soort == kFeitVermelding) f.occupation = T(kPoolBeroep, "smid");
      if (soort == kFeitAdres) {
        f.postalCode = {'1', '2', '3', '4', ' ', 'A', 'B'};
        f.country = T(kPoolLand, "Nederland");
      }
      f.place = T(kPoolPlaats, i % 5 ? "Den Bosch" : "Feitdorp");
      if (i % 3 != 2) f.note = T(kPoolNotitie, "feitnotitie " + std::to_string(soort));
      f.source = T(kPoolBron, "feitbron");
      f.fromDate = D(1880 + static_cast<int>(i % 50), i % 2 ? 0 : 1 + i % 12, 0);
      if (i % 2) f.untilDate = D(1940, 5, 10);
      ASSERT_TRUE(boom_.AddFeit(id, f));
    }

    // Material of each kind, public or not.
    if (i % 5 == 0) {
      static constexpr const char* kExt[] = {"jpg", "txt", "avi", "wav"};
      ARCHIVE a;
      a.personId = id;
      a.kind = static_cast<int32_t>((i / 5) % 4);
      a.path = T(kPoolMateriaal,
                 "map\\bestand" + std::to_string(i) + "." + kExt[static_cast<size_t>(a.kind)]);
      a.description = T(kPoolMateriaal, "omschrijving " + std::to_string(i % 2));
      a.flags = i % 10 == 0 ? ARCHIVE::kPubliek : 0;
      ASSERT_TRUE(boom_.AddMateriaal(id, a));
    }
  }

  // Every form and every event group of a relation.
  void Relaties() {
    std::vector<uint32_t> nummers;
    for (const auto& e : boom_.huwelijkIndex) nummers.push_back(e.relationId);
    for (uint32_t r : nummers) {
      HUWELIJK h;
      h.relationId = r;
      boom_.ReadHuwelijk(h);
      h.form = static_cast<uint16_t>(r % 6);
      const int jaar = Datum(h.civilDate).GetJaar();
      if (r % 2 == 0 || r % 6 == 1) {
        h.bannsDate = D(jaar, 1 + r % 12, 0);
        h.bannsPlace = T(kPoolPlaats, "Ondertrouwdorp");
        h.bannsSource = T(kPoolBron, "ondertrouwregister");
      }
      if (r % 3 == 1) h.civilSource = T(kPoolBron, "huwelijksakte");
      if (r % 3 != 2) {
        h.churchDate = D(jaar, 1 + r % 12, 1 + r % 28);
        h.churchPlace = T(kPoolPlaats, "Kerkdorp");
        h.churchSource = T(kPoolBron, "trouwboek");
      }
      if (r % 5 == 2) {
        h.divorceDate = D(jaar + 10, 0, 0);
        h.divorcePlace = T(kPoolPlaats, "Rechtbankstad");
        h.divorceReason = T(kPoolRedenScheiding, "onenigheid");
        h.divorceSource = T(kPoolBron, "vonnis");
        h.SetScheiding(r % 2 ? kUitgesproken : kGeregistreerd);
      }
      if (r % 9 == 0) h.SetKinderloos(true);
      if (r % 3 == 2) h.note = T(kPoolNotitie, "relatienotitie " + std::to_string(r));
      ASSERT_TRUE(boom_.UpdateHuwelijk(h)) << r;
    }
  }

  // Qualities on the links, and witnesses of every event.
  void Koppelingen(const std::vector<uint32_t>& ids) {
    std::vector<Koppeling> lijst = boom_.koppelingen.ToVector();
    for (Koppeling& k : lijst) {
      const uint32_t a = std::min(k.personA, k.personB), b = std::max(k.personA, k.personB);
      if (k.kind == kPartner || k.kind == kOuder || k.kind == kKind)
        k.quality = static_cast<int32_t>((a * 7 + b * 3) % 4);
    }
    const auto koppel = [&](uint32_t a, uint32_t b, int16_t soort, uint32_t relatie, int32_t sub,
                            int32_t kwaliteit) {
      Koppeling k;
      k.personA = a;
      k.personB = b;
      k.kind = soort;
      k.relationId = relatie;
      k.subKind = sub;
      k.quality = kwaliteit;
      lijst.push_back(k);
      lijst.push_back(k.Spiegel());
    };
    for (size_t i = 0; i + 1 < ids.size(); i += 7) {
      const uint32_t wie = ids[i], getuige = ids[(i * 31 + 5) % ids.size()];
      if (wie == getuige) continue;
      const PERSOON* p = boom_.Personen().FindPersoon(wie);
      const auto kw = static_cast<int32_t>(i % 4);
      koppel(wie, getuige, kGetuigeGeboorte, 0, static_cast<int32_t>(i % 2), kw);
      if (p->Overleden()) koppel(wie, getuige, kGetuigeOverlijden, 0, (i / 7) % 2 ? 1 : 0, kw);
    }
    size_t n = 0;
    for (const auto& e : boom_.huwelijkIndex) {
      HUWELIJK h;
      h.relationId = e.relationId;
      boom_.ReadHuwelijk(h);
      if (++n % 4 != 0) continue;
      const uint32_t getuige = ids[(n * 13) % ids.size()];
      if (getuige == h.partner1 || getuige == h.partner2) continue;
      if (h.form == kGeregistreerdPartnerschap) {
        koppel(h.partner1, getuige, kGetuigeRegistratie, h.relationId, 0, 1);
      } else {
        koppel(h.partner1, getuige, kGetuigeHuwelijk, h.relationId, static_cast<int32_t>(n % 3),
               static_cast<int32_t>(n % 4));
      }
    }
    std::sort(lijst.begin(), lijst.end(),
              [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; });
    lijst.erase(std::unique(lijst.begin(), lijst.end(),
                            [](const Koppeling& a, const Koppeling& b) {
                              return CompareKoppeling(a, b) == 0;
                            }),
                lijst.end());
    boom_.koppelingen.Assign(lijst);
    ASSERT_TRUE(boom_.SlaIndexOp(Stamboom::kKoppelingIdx));
  }

  Stamboom& boom_;
};

TEST(GedcomRondgang, TreesComeBackInEverySet) {
  for (const auto& [set, naam] : kSets) {
    SCOPED_TRACE(naam);
    {
      SCOPED_TRACE("familie");
      fixtures::Familie f;
      Rondgang(f.Boom(), export_hulp::AllePersonen(f), {set}, f.Map());
    }
    {
      // Every Windows-1252 character: the sets that lack some give their
      // fold back.
      SCOPED_TRACE("lastige teksten");
      fixtures::Familie f;
      MaakLastig(f);
      Rondgang(f.Boom(), export_hulp::AllePersonen(f), {set}, f.Map());
    }
    {
      SCOPED_TRACE("synthetisch");
      synthetic::FamilieBoom s(1000, 7);
      ASSERT_TRUE(s.IsOpen());
      Verrijking(s.Tree()).Vul();
      fixtures::TempDir map;
      Rondgang(s.Tree(), PersonenVan(s.Tree()), {set}, map.Path());
    }
  }
}

TEST(GedcomRondgang, HiddenPartsStayOutWithTheOptionOff) {
  fixtures::Familie f;
  MaakLastig(f);
  Rondgang(f.Boom(), export_hulp::AllePersonen(f), {gedcom::UitvoerSet::Ansi, false}, f.Map());
}

}  // namespace
