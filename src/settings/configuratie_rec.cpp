/*
 * Turns the settings record into the bytes of its file and back, and lists its fields with offset,
 * size and kind. A single walk hands the fields to a visitor, which either collects that list,
 * writes bytes or reads them. Positions come from the members' own addresses, so the record in
 * memory must have the layout of the file, and moving a member moves its bytes. Decoding first
 * encodes the target record and lays the input over it, so a short input leaves the values it
 * doesn't reach as they were.
 */
#include "settings/configuratie_rec.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/endian.h"

// The id stays little-endian in memory too, unlike the fields that Walk passes to Getal. Reading
// the four bytes directly as a number would give a wrong id on a big-endian host.
uint32_t RecentBestand::PersoonId() const { return platform::GetLe32(PersoonIdBytes); }

void RecentBestand::SetPersoonId(uint32_t id) { platform::PutLe32(PersoonIdBytes, id); }

// Bar i owns bit i of one byte, so i must be 0 to 7. Bar 3 uses mask 0x08: showing it turns 0x01
// into 0x09, hiding it turns that back into 0x01, and the other bars keep their state.
void VOORKEUR_REC::SetToolbarZichtbaar(int i, bool aan) {
  const auto bit = static_cast<uint8_t>(1u << i);
  ZichtbareWerkbalken = aan ? static_cast<uint8_t>(ZichtbareWerkbalken | bit)
                            : static_cast<uint8_t>(ZichtbareWerkbalken & ~bit);
}

// Bits 6 to 8 hold a signed number of three bits in two's complement, range -4 to 3. Stored 2
// gives 2; stored 7 gives 7 - 8 = -1.
int VOORKEUR_REC::MatchType() const {
  const int v = (Vlaggen9930 >> 6) & 7;
  return v >= 4 ? v - 8 : v;
}

// The inverse of MatchType. Going through unsigned makes the mask well defined for negative
// values: -1 becomes 7 and is stored as 0x1C0. A value outside -4 to 3 wraps, so 4 reads back as
// -4.
void VOORKEUR_REC::SetMatchType(int waarde) {
  const auto bits = static_cast<uint16_t>((static_cast<unsigned>(waarde) & 7u) << 6);
  // Clears the three bits before setting them, or an old value would mix with the new one; the
  // other flags in the word stay as they were.
  Vlaggen9930 = static_cast<uint16_t>((Vlaggen9930 & ~(7u << 6)) | bits);
}

namespace {

// Walks every field of the record in layout order. Tekst marks a named text
// (its last byte is forced to 0 when read), Getal a little-endian number or
// array of numbers, Ruw bytes that are copied as they stand (flags, bytes,
// reserved fields and padding).
template <class Rec, class V>
void Walk(Rec& r, V& v) {
  // Rec is const for collecting and writing and plain for reading, so one list serves both
  // directions and they can't drift apart. Padding and reserved fields are listed as well: a
  // member left out would be neither written nor read, and its bytes in the output would be set by
  // no call here.
  auto& p = r.Voorkeur;
  v.Tekst("LaatsteBestand", r.LaatsteBestand);
  v.Getal("StamboomTeller", r.StamboomTeller);
  v.Ruw("Vlaggen264", p.Vlaggen264);
  v.Ruw("Vlaggen265", p.Vlaggen265);
  v.Ruw("Vlaggen266", p.Vlaggen266);
  v.Ruw("Reserve267", p.Reserve267);
  v.Getal("KGeslachten", p.KGeslachten);
  v.Ruw("Vlaggen272", p.Vlaggen272);
  v.Ruw("Vlaggen273", p.Vlaggen273);
  v.Ruw("Vlaggen274", p.Vlaggen274);
  v.Ruw("Vlaggen275", p.Vlaggen275);
  v.Ruw("Reserve276", p.Reserve276);
  v.Ruw("Reserve277", p.Reserve277);
  v.Tekst("StartMap", p.StartMap);
  v.Ruw("Opvulling538", p.Opvulling538);
  v.Getal("KalenderGeborenNa", p.KalenderGeborenNa);
  v.Ruw("Reserve544", p.Reserve544);
  v.Getal("KalenderOverledenNa", p.KalenderOverledenNa);
  v.Getal("KleurStandaard", p.KleurStandaard);
  v.Getal("KleurNietBiologisch", p.KleurNietBiologisch);
  v.Getal("KleurHalfbroer", p.KleurHalfbroer);
  v.Getal("KleurVoorouders", p.KleurVoorouders);
  v.Getal("KleurNageslacht", p.KleurNageslacht);
  v.Getal("KleurReferentie", p.KleurReferentie);
  v.Getal("Reserve576", p.Reserve576);
  v.Getal("Reserve580", p.Reserve580);
  v.Ruw("Reserve584", p.Reserve584);
  // Whatever the file holds here doesn't outlast a load: LoadConfiguratie and LeesConfiguratie
  // both empty this text after decoding.
  v.Tekst("Samenhang", p.Samenhang);
  v.Getal("KolomBreedte", p.KolomBreedte);
  v.Ruw("Reserve1184", p.Reserve1184);
  v.Getal("KolomVolgorde", p.KolomVolgorde);
  v.Ruw("Reserve1264", p.Reserve1264);
  v.Getal("KolomZichtbaar", p.KolomZichtbaar);
  v.Ruw("Reserve1344", p.Reserve1344);
  v.Getal("KolomBreedteBewaard", p.KolomBreedteBewaard);
  v.Ruw("Reserve1424", p.Reserve1424);
  v.Ruw("DtbVast", p.DtbVast);
  v.Tekst("GedcomImportMap", p.GedcomImportMap);
  v.Tekst("GedcomExportMap", p.GedcomExportMap);
  v.Tekst("RapportMap", p.RapportMap);
  v.Ruw("Reserve2209", p.Reserve2209);
  v.Tekst("GedcomStamboomMap", p.GedcomStamboomMap);
  v.Tekst("LaatsteOpenMap", p.LaatsteOpenMap);
  v.Ruw("Reserve2989", p.Reserve2989);
  v.Ruw("Reserve3249", p.Reserve3249);
  // The entries share their names, so the list from ConfiguratieVelden holds these names once per
  // recent file; the offset tells them apart.
  for (auto& e : p.RecenteBestanden) {
    v.Tekst("RecentBestand.Pad", e.Pad);
    v.Ruw("RecentBestand.PersoonId", e.PersoonIdBytes);  // already little-endian
    v.Ruw("RecentBestand.Reserve259", e.Reserve259);
  }
  v.Ruw("Reserve6109", p.Reserve6109);
  v.Ruw("Reserve6110", p.Reserve6110);
  v.Ruw("Reserve6370", p.Reserve6370);
  v.Ruw("Opvulling6630", p.Opvulling6630);
  v.Getal("Reserve6632", p.Reserve6632);
  v.Tekst("RapportLettertype", p.RapportLettertype);
  v.Getal("RapportLettergrootte", p.RapportLettergrootte);
  for (auto& t : p.Zekerheidstekst) v.Tekst("Zekerheidstekst", t);
  v.Ruw("Reserve6844", p.Reserve6844);
  v.Ruw("Vlaggen6845", p.Vlaggen6845);
  v.Ruw("Vlaggen6846", p.Vlaggen6846);
  v.Ruw("Reserve6847", p.Reserve6847);
  v.Getal("HoofdTabPositie", p.HoofdTabPositie);
  v.Getal("BreedteChronologie", p.BreedteChronologie);
  v.Getal("BreedteLinks", p.BreedteLinks);
  v.Getal("PositieTBBestand", p.PositieTBBestand);
  v.Getal("PositieTBGoto", p.PositieTBGoto);
  v.Getal("PositieTBFamilie", p.PositieTBFamilie);
  v.Getal("PositieTBOverzicht", p.PositieTBOverzicht);
  v.Tekst("MapVeiligheidskopie", p.MapVeiligheidskopie);
  v.Getal("FotoBreedte", p.FotoBreedte);
  v.Getal("FotoHoogte", p.FotoHoogte);
  v.Getal("GrafischVeldBreedte", p.GrafischVeldBreedte);
  v.Getal("Reserve7168", p.Reserve7168);
  v.Getal("Sorteersleutels", p.Sorteersleutels);
  v.Ruw("Reserve7248", p.Reserve7248);
  v.Ruw("Reserve7252", p.Reserve7252);
  v.Ruw("Opvulling7254", p.Opvulling7254);
  v.Getal("VensterPositie", p.VensterPositie);
  v.Getal("PersonenVenster", p.PersonenVenster);
  v.Getal("FotoVenster", p.FotoVenster);
  // Passed on in the order in which the file has it. Turning blocks stored in the older order is
  // left to LoadConfiguratie, after decoding; a swap here would also change what is written.
  v.Getal("PreviewVenster", p.PreviewVenster);
  v.Ruw("Reserve7320", p.Reserve7320);
  v.Getal("TekstenVenster", p.TekstenVenster);
  v.Getal("Vensterlijst", p.Vensterlijst);
  v.Getal("KalenderVenster", p.KalenderVenster);
  v.Ruw("ZichtbareWerkbalken", p.ZichtbareWerkbalken);
  v.Ruw("Vlaggen7385", p.Vlaggen7385);
  v.Ruw("Vlaggen7386", p.Vlaggen7386);
  v.Ruw("Vlaggen7387", p.Vlaggen7387);
  v.Ruw("Reserve7388", p.Reserve7388);
  v.Getal("VeiligheidskopieCompressie", p.VeiligheidskopieCompressie);
  v.Ruw("Reserve7396", p.Reserve7396);
  v.Getal("MaxVeiligheidskopieen", p.MaxVeiligheidskopieen);
  v.Ruw("Reserve7432", p.Reserve7432);
  v.Getal("ControleVenster", p.ControleVenster);
  v.Getal("NotitieVenster", p.NotitieVenster);
  v.Tekst("GebruikerNaam", p.GebruikerNaam);
  v.Tekst("GebruikerStraat", p.GebruikerStraat);
  v.Tekst("GebruikerPostcode", p.GebruikerPostcode);
  v.Tekst("GebruikerPlaats", p.GebruikerPlaats);
  v.Tekst("GebruikerProvincie", p.GebruikerProvincie);
  v.Tekst("GebruikerLand", p.GebruikerLand);
  v.Tekst("GebruikerTelefoon", p.GebruikerTelefoon);
  v.Tekst("GebruikerFax", p.GebruikerFax);
  v.Tekst("GebruikerEmail", p.GebruikerEmail);
  v.Tekst("GebruikerWeb", p.GebruikerWeb);
  v.Tekst("SjabloonVoorgeslacht", p.SjabloonVoorgeslacht);
  v.Tekst("SjabloonPersoonskaart", p.SjabloonPersoonskaart);
  v.Tekst("SjabloonNageslacht", p.SjabloonNageslacht);
  v.Ruw("HuwelijkTab", p.HuwelijkTab);
  v.Ruw("Opvulling8907", p.Opvulling8907);
  v.Tekst("SjablonenMap", p.SjablonenMap);
  v.Tekst("TaalMapGebruiker", p.TaalMapGebruiker);
  v.Getal("ControleAantal", p.ControleAantal);
  v.Ruw("OvlAfhandeling", p.OvlAfhandeling);
  v.Ruw("Opvulling9433", p.Opvulling9433);
  v.Getal("OvlLeeftijd", p.OvlLeeftijd);
  v.Tekst("OvlTekst", p.OvlTekst);
  v.Ruw("LeeftijdsoverzichtZichtbaar", p.LeeftijdsoverzichtZichtbaar);
  v.Ruw("AutomatischTabbladen", p.AutomatischTabbladen);
  v.Ruw("Opvulling9698", p.Opvulling9698);
  v.Getal("RelatieVenster", p.RelatieVenster);
  v.Getal("KleurSelectie", p.KleurSelectie);
  v.Getal("KleurPanelen", p.KleurPanelen);
  v.Getal("KleurAchtergrond", p.KleurAchtergrond);
  v.Getal("Reserve9728", p.Reserve9728);
  v.Getal("KleurInvoer", p.KleurInvoer);
  v.Ruw("GekleurdeRasters", p.GekleurdeRasters);
  v.Ruw("Opvulling9737", p.Opvulling9737);
  v.Getal("PrivacyJaren", p.PrivacyJaren);
  v.Ruw("PrivacyfilterAan", p.PrivacyfilterAan);
  v.Ruw("PrivacyUitsluiten", p.PrivacyUitsluiten);
  v.Ruw("PrivacyAlleenNaam", p.PrivacyAlleenNaam);
  v.Ruw("PrivacyAanduiding", p.PrivacyAanduiding);
  v.Tekst("TekstNietPubliek", p.TekstNietPubliek);
  v.Ruw("PrivacyAlleVoorwaarden", p.PrivacyAlleVoorwaarden);
  v.Ruw("BeveiligdeTekstTonen", p.BeveiligdeTekstTonen);
  v.Ruw("PrivacyRapport", p.PrivacyRapport);
  v.Ruw("Reserve9823", p.Reserve9823);
  v.Getal("SorteerGeneraties", p.SorteerGeneraties);
  v.Getal("KleurVerwanten", p.KleurVerwanten);
  v.Getal("VerwantschapVenster", p.VerwantschapVenster);
  v.Ruw("Reserve9856", p.Reserve9856);
  v.Getal("GroepVensterTop", p.GroepVensterTop);
  v.Getal("GroepVensterLeft", p.GroepVensterLeft);
  v.Getal("GroepVensterHoogte", p.GroepVensterHoogte);
  v.Getal("GroepVensterBreedte", p.GroepVensterBreedte);
  v.Ruw("GroepSelectieOpties", p.GroepSelectieOpties);
  v.Ruw("Opvulling9893", p.Opvulling9893);
  v.Getal("Reserve9896", p.Reserve9896);
  v.Getal("RapportenVenster", p.RapportenVenster);
  v.Getal("KolombreedteVerwanten", p.KolombreedteVerwanten);
  v.Ruw("Vlaggen9924", p.Vlaggen9924);
  v.Ruw("Vlaggen9925", p.Vlaggen9925);
  v.Ruw("Vlaggen9926", p.Vlaggen9926);
  v.Ruw("Vlaggen9927", p.Vlaggen9927);
  v.Ruw("Vlaggen9928", p.Vlaggen9928);
  v.Ruw("Vlaggen9929", p.Vlaggen9929);
  // Two bytes wide, so it goes as a number, where the flag fields of one byte can go raw.
  // MatchType's bits 6 to 8 span both bytes, and a raw copy would misplace them on a big-endian
  // host.
  v.Getal("Vlaggen9930", p.Vlaggen9930);
  v.Getal("GroepSelectieSoort", p.GroepSelectieSoort);
  v.Getal("PositieTBZoek", p.PositieTBZoek);
  v.Getal("KolombreedteVerwantschap", p.KolombreedteVerwantschap);
  v.Getal("KolombreedteChronologie", p.KolombreedteChronologie);
  v.Getal("KolombreedtesFeiten", p.KolombreedtesFeiten);
  v.Ruw("MateriaalZichtbaar", p.MateriaalZichtbaar);
  v.Ruw("NotitieZichtbaar", p.NotitieZichtbaar);
  v.Ruw("GroepSelectieOpties2", p.GroepSelectieOpties2);
  v.Getal("Reserve9968", p.Reserve9968);
  v.Getal("PluginVenster", p.PluginVenster);
  v.Tekst("SjabloonVoorgeslachtGrafisch", p.SjabloonVoorgeslachtGrafisch);
  v.Tekst("SjabloonNageslachtGrafisch", p.SjabloonNageslachtGrafisch);
  v.Getal("GrafischKleurMan", p.GrafischKleurMan);
  v.Getal("GrafischKleurVrouw", p.GrafischKleurVrouw);
  v.Getal("GrafischKleurMV", p.GrafischKleurMV);
  v.Getal("GrafischGeneratiesVoorgeslacht", p.GrafischGeneratiesVoorgeslacht);
  v.Getal("GrafischGeneratiesNageslacht", p.GrafischGeneratiesNageslacht);
  v.Ruw("GrafischGeslachtsaanduiding", p.GrafischGeslachtsaanduiding);
  v.Ruw("GroepSelectieOpties3", p.GroepSelectieOpties3);
  v.Ruw("Opvulling10545", p.Opvulling10545);
  v.Getal("KolombreedteFeiten2", p.KolombreedteFeiten2);
  v.Getal("TekstenPaneelBreedte", p.TekstenPaneelBreedte);
  v.Getal("TekstenKolombreedtes", p.TekstenKolombreedtes);
  v.Ruw("TekstKwartierHerhaling", p.TekstKwartierHerhaling);
  v.Ruw("Opvulling10565", p.Opvulling10565);
  v.Getal("Reserve10568", p.Reserve10568);
  v.Getal("Lettergrootte", p.Lettergrootte);
  v.Getal("HelpVenster", p.HelpVenster);
  v.Tekst("TovanUrl", p.TovanUrl);
  v.Getal("Reserve10860", p.Reserve10860);
  v.Getal("MinimaleBetrouwbaarheid", p.MinimaleBetrouwbaarheid);
  v.Getal("MatchFoutcode", p.MatchFoutcode);
}

// Offset of a member inside the record, from its address.
template <class Rec, class T>
size_t OffsetIn(const Rec& r, const T& veld) {
  // veld must lie inside r itself, not in a copy, or the difference means nothing. It also works
  // for members of nested structs and array entries, since it measures from the start of the whole
  // record.
  return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&veld) -
                             reinterpret_cast<const unsigned char*>(&r));
}

// Visitor that builds the field table. It uses addresses and sizes and never looks at a value, so
// any record will do as a model.
class Verzamelaar {
 public:
  // r must be the same object that is then given to Walk, because the offsets are measured from
  // it.
  explicit Verzamelaar(const CONFIGURATIE_REC& r) : r_(r) {}
  using Soort = ConfiguratieVeld::Soort;
  template <class T>
  void Tekst(const char* naam, const T& veld) {
    Add(naam, veld, Soort::Tekst);
  }
  template <class T>
  void Getal(const char* naam, const T& veld) {
    Add(naam, veld, Soort::Getal);
  }
  template <class T>
  void Ruw(const char* naam, const T& veld) {
    Add(naam, veld, Soort::Ruw);
  }
  std::vector<ConfiguratieVeld> velden;

 private:
  template <class T>
  void Add(const char* naam, const T& veld, Soort soort) {
    // Arrays arrive by reference and don't decay to pointers, so sizeof(T) is the size of the
    // whole field and an array of numbers becomes one entry.
    velden.push_back({naam, OffsetIn(r_, veld), sizeof(T), soort});
  }
  const CONFIGURATIE_REC& r_;
};

// One number, little-endian, whatever its C++ type.
template <class T>
void PutGetal(platform::ByteWriter& w, size_t off, const T& v) {
  // An array is written element by element, so that the byte order is set per number: four 32-bit
  // values at offset 100 go to 100, 104, 108 and 112.
  if constexpr (std::is_array_v<T>) {
    for (size_t i = 0; i < std::extent_v<T>; ++i) PutGetal(w, off + i * sizeof(v[0]), v[i]);
  } else if constexpr (sizeof(T) == 2) {
    // bit_cast keeps the bit pattern, so a signed value survives unchanged: -2 is written as FE
    // FF.
    w.U16(off, std::bit_cast<uint16_t>(v));
  } else {
    // Stops the build when a field of another size, such as a single byte, is passed as a number;
    // such a field belongs under Ruw.
    static_assert(sizeof(T) == 4);
    w.U32(off, std::bit_cast<uint32_t>(v));
  }
}

// Mirror of PutGetal. Both must split arrays and choose widths in the same way, or a written
// record would not read back the same.
template <class T>
void GetGetal(const platform::ByteReader& rd, size_t off, T& v) {
  if constexpr (std::is_array_v<T>) {
    for (size_t i = 0; i < std::extent_v<T>; ++i) GetGetal(rd, off + i * sizeof(v[0]), v[i]);
  } else if constexpr (sizeof(T) == 2) {
    v = std::bit_cast<T>(rd.U16(off));
  } else {
    static_assert(sizeof(T) == 4);
    v = std::bit_cast<T>(rd.U32(off));
  }
}

// Visitor that writes the record. The field names are ignored; position and size alone decide
// where the bytes go.
class ConfiguratieSchrijver {
 public:
  // uit must span the whole record, since the fields are written at their offsets from its start.
  ConfiguratieSchrijver(const CONFIGURATIE_REC& r, std::span<uint8_t> uit) : r_(r), w_(uit) {}
  template <class T>
  void Tekst(const char*, const T& veld) {
    // Copies the full field, including what stands after the closing 0, so the size in the file
    // doesn't depend on the length of the text.
    w_.Bytes(OffsetIn(r_, veld), &veld, sizeof(T));
  }
  template <class T>
  void Ruw(const char*, const T& veld) {
    w_.Bytes(OffsetIn(r_, veld), &veld, sizeof(T));
  }
  template <class T>
  void Getal(const char*, const T& veld) {
    PutGetal(w_, OffsetIn(r_, veld), veld);
  }

 private:
  const CONFIGURATIE_REC& r_;
  platform::ByteWriter w_;
};

// Visitor that fills the record in place. Its input must cover the whole layout, which
// DecodeConfiguratie ensures by passing a full buffer even for a short file.
class Lezer {
 public:
  Lezer(CONFIGURATIE_REC& r, std::span<const uint8_t> in) : r_(r), rd_(in) {}
  template <size_t N>
  void Tekst(const char*, char (&veld)[N]) {
    rd_.Bytes(OffsetIn(r_, veld), veld, N);
    // A text that fills its field has no closing 0 in the file; this puts one there at the cost of
    // the last character, so ten letters in a field of ten bytes read as nine.
    veld[N - 1] = '\0';
  }
  // A path field takes the file's bytes as they stand, its last one 0: the
  // record is read whole, so its stored form is the file's.
  template <size_t N>
  void Tekst(const char*, PadVeld<N>& veld) {
    char bytes[N];
    rd_.Bytes(OffsetIn(r_, veld), bytes, N);
    bytes[N - 1] = '\0';
    // Overwrites the object's bytes without going through its own assignment. This needs
    // PadVeld<N> to be trivially copyable and exactly N bytes in size; an extra member in it would
    // also shift the file layout.
    std::memcpy(&veld, bytes, N);
  }
  template <class T>
  void Ruw(const char*, T& veld) {
    // Bits and reserved bytes without a meaning here come through unchanged, so loading and saving
    // doesn't lose them.
    rd_.Bytes(OffsetIn(r_, veld), &veld, sizeof(T));
  }
  template <class T>
  void Getal(const char*, T& veld) {
    GetGetal(rd_, OffsetIn(r_, veld), veld);
  }

 private:
  CONFIGURATIE_REC& r_;
  platform::ByteReader rd_;
};

}  // namespace

std::span<const ConfiguratieVeld> ConfiguratieVelden() {
  // Built at the first call and kept until the program ends, so the returned span stays valid and
  // later calls cost no new walk.
  static const std::vector<ConfiguratieVeld> velden = [] {
    static const CONFIGURATIE_REC model{};
    Verzamelaar v(model);
    Walk(model, v);
    return v.velden;
  }();
  return velden;
}

// The fixed extent of uit makes the compiler demand a buffer of the exact record size. The writer
// and Walk must get the same rec, as the offsets are taken relative to the writer's.
void EncodeConfiguratie(const CONFIGURATIE_REC& rec, std::span<uint8_t, kConfiguratieGrootte> uit) {
  ConfiguratieSchrijver s(rec, uit);
  Walk(rec, s);
}

// Fields beyond the end of bytes keep what rec held, so a caller that wants zeros there must clear
// rec first, as LeesRecord does. With a record of 9824 bytes, bytes 0 to 9823 come from the file
// and the rest from rec.
void DecodeConfiguratie(std::span<const uint8_t> bytes, CONFIGURATIE_REC& rec) {
  // A shorter record may end inside a field: lay the file bytes over the
  // record's own bytes and read the whole layout back from that.
  uint8_t buffer[kConfiguratieGrootte];
  // Must come before the overlay: it fills the whole buffer with rec's present values in file
  // form, which the input then partly replaces.
  EncodeConfiguratie(rec, buffer);
  // A longer input is cut at the current record size; an empty one replaces nothing, and rec keeps
  // its values apart from the forced closing zeros of its texts.
  const size_t n = bytes.size() < kConfiguratieGrootte ? bytes.size() : kConfiguratieGrootte;
  // The input may stop halfway through a number. If two of its four bytes are there, they become
  // the low half and the high half stays rec's: over a zeroed rec, 0x00012345 would read as
  // 0x2345.
  for (size_t i = 0; i < n; ++i) buffer[i] = bytes[i];
  Lezer l(rec, buffer);
  Walk(rec, l);
}
