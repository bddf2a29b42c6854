// The code tables of the records of a family tree: the values that record
// fields carry and the fixed Dutch words the program gives some of them.
// The words are source texts; callers translate them where they show them.
#pragma once

#include <cstdint>
#include <string>

// PERSOON sex.
enum Geslacht : uint8_t { kVrouw = 0, kMan = 1, kGeslachtOnbekend = 2 };

// PERSOON origin. 0 given to the person writer becomes kHerkomstProgramma.
enum Herkomst : uint8_t {
  kHerkomstProgramma = 1,      // entered in the program ("[NA]" in the person overview)
  kHerkomstGedcom = 2,         // created by the GEDCOM import
  kHerkomstZonderStempel = 3,  // added without an entry stamp
};

enum Begrafenissoort : uint8_t {
  kGecremeerd = 0,
  kBegraven = 1,
  kTerBeschikking = 2,
  kVermist = 3,
  kBegrafenisOnbekend = 4,
};
// "gecremeerd", "begraven", ...; the empty text for an unknown kind.
std::string BegrafenissoortTekst(int soort);

// HUWELIJK form.
enum Relatievorm : uint16_t {
  kHuwelijk = 0,
  kGeregistreerdPartnerschap = 1,
  kSamenleven = 2,
  kOverigeRelatie = 3,
  kGeenRelatie = 4,
  kOnbekendeRelatievorm = 5,  // also the form of a relation made up for a missing record
};
// "huwelijk", "geregistreerd partnerschap", ..., "onbekende relatievorm"; the
// empty text for an unknown form.
std::string RelatievormNaam(int vorm);

enum Scheidingssoort : uint8_t { kGeenScheiding = 0, kUitgesproken = 1, kGeregistreerd = 2 };

// Sub-kind of a parent or child link.
enum OuderSoort : int32_t {
  kBiologisch = 0,
  kAdoptie = 1,
  kPleeg = 2,
  kStief = 3,
  kWettig = 4,
};
// "" for biological, "[adoptie]", "[pleeg]", "[stief]", "[wettig]"; the empty
// text for an unknown kind.
std::string OuderSoortTekst(int soort);

// Quality of a link: "Zeker", "Waarschijnlijk", "Twijfelachtig", "Onbetrouwbaar".
std::string KoppelingKwaliteitTekst(int kwaliteit);

enum Materiaalsoort : int32_t { kFoto = 0, kTekst = 1, kFilm = 2, kGeluid = 3 };
enum Groepsoort : uint8_t { kGroepCondities = 1, kGroepVast = 2 };
enum Conditiesoort : uint8_t { kConditieRegel = 1, kConditieVerwanten = 2 };

// Link kinds. Witness kinds 7-12 are seen from the person whose event was
// witnessed; 13-18 from the witness (the stored side), each the mirror of
// the kind six lower.
enum KoppelingSoort : int16_t {
  kPartner = 1,
  kOuder = 2,  // B is a parent of A
  kKind = 3,   // B is a child of A
  kGetuigeHuwelijk = 7,
  kGetuigeRegistratie = 8,
  kGetuigeGeboorte = 9,
  kGetuigeOverlijden = 10,
  kGetuigeDoop = 11,
  kGetuigeBegrafenis = 12,
  kIsGetuigeHuwelijk = 13,
  kIsGetuigeRegistratie = 14,
  kIsGetuigeGeboorte = 15,
  kIsGetuigeOverlijden = 16,
  kIsGetuigeDoop = 17,
  kIsGetuigeBegrafenis = 18,
};
// The kind of the mirrored link: 2 and 3 swap, 7-12 and 13-18 swap, every
// other kind (1, and 4-6 which have no current meaning) is its own mirror.
int SpiegelSoort(int soort);

// Fact types.
enum FeitSoort : int32_t {
  kFeitAdres = 0,
  kFeitBeroep = 1,
  kFeitReligie = 2,
  kFeitCategorie = 3,  // own category: the category text is the fact's name
  kFeitFunctie = 4,
  kFeitHeerlijkheid = 5,
  kFeitOnderscheiding = 6,
  kFeitOpleiding = 7,
  kFeitPredikaat = 8,
  kFeitTitel = 9,
  kFeitVermelding = 10,
};
inline constexpr int kFeitSoortMax = kFeitVermelding;

// Where the value of a fact lives: the FEIT offset (40, 52 or 56) and the
// pool number of its text. Offset 0 and pool -1 for an unknown type.
struct FeitWaarde {
  int offset;
  int pool;
};
FeitWaarde FeitWaardeVan(int soort);
// "Adres", "Beroep", ..., "Vermelding"; the empty text for an own category
// (its name is the category text) and for an unknown type.
std::string FeitNaam(int soort);
