// The GEDCOM export: a list of persons of the open tree written as one
// GEDCOM 5.5 file, with the families, sources and notes they refer to. The
// file is written beside the target under a temporary name and renamed over
// it only when it is complete, so that a stop or a failure leaves an earlier
// file of that name as it was. Every pointer in the file names a record of
// the same file. Main thread only (it reads the tree and the settings).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "gedcom/export/export_opties.h"
#include "gedcom/format/gedcom_schrijver.h"
#include "model/relatie_wording.h"
#include "platform/file_io.h"
#include "records/feit.h"
#include "records/persoon.h"

class Stamboom;
class Voortgang;
struct ARCHIVE;

namespace gedcom {

// How an export ended, with what it wrote.
struct ExportResultaat {
  enum class Afloop { Gereed, Mislukt, Gestopt };
  Afloop afloop = Afloop::Mislukt;
  std::string reden;  // why it failed (Dutch, translated)
  std::string pad;    // the GEDCOM file (native path)
  size_t personen = 0, families = 0, bronnen = 0, notities = 0;
  UitvoerSet set = UitvoerSet::Ansi;
  std::vector<UitvoerMelding> tekens;  // characters the set could not hold
  std::vector<std::string> log;        // items left out, and copies refused

  bool Gereed() const { return afloop == Afloop::Gereed; }
  // The result in words: "GEDCOM export gereed" with the numbers, or the
  // failure with its reason (translated).
  std::string Kop() const;
  std::vector<std::string> Regels() const;
};

// One family of the export: a partner relation met through a person.
struct ExportGezin {
  struct Kind {
    uint32_t persoon = 0;
    int32_t kwaliteitMan = 0;
    int32_t kwaliteitVrouw = 0;
  };
  uint32_t nummer = 0;  // the relation id
  uint32_t man = 0;
  uint32_t vrouw = 0;
  int32_t kwaliteit = 0;
  std::vector<Kind> kinderen;
};

// The families of an export by relation id, each made when first asked
// for: in a table by id when the export is no small part of the tree, so
// that a person's families are found with one read; else, and for an id
// beyond the tree's relations, in a map.
class ExportGezinnen {
 public:
  // Starts empty: with a table for the ids up to hoogste when tabel and the
  // tree's relations (that many) lie close enough for one; else with room
  // in the map for verwacht families.
  void Begin(uint32_t hoogste, size_t relaties, size_t verwacht, bool tabel);
  // The family of the relation id, made (with that number) when new.
  ExportGezin& operator[](uint32_t nummer);
  // The family of the relation id when it was made; nullptr else.
  const ExportGezin* Zoek(uint32_t nummer) const;
  // A hint for a family asked for soon: its place in the table, or (once
  // that is read) its children.
  void Vooruit(uint32_t nummer, bool kinderen) const;
  size_t size() const { return inTabel_ + map_.size(); }
  // Each family in the order of the ids.
  template <class F>
  void InVolgorde(F&& f) const;
  void clear();

 private:
  std::vector<ExportGezin> tabel_;  // by id; number 0: not made
  std::unordered_map<uint32_t, ExportGezin> map_;
  size_t inTabel_ = 0;
};

template <class F>
void ExportGezinnen::InVolgorde(F&& f) const {
  std::vector<uint32_t> nummers;
  nummers.reserve(map_.size());
  for (const auto& [nummer, gezin] : map_) nummers.push_back(nummer);
  std::sort(nummers.begin(), nummers.end());
  auto m = nummers.begin();
  for (uint32_t nummer = 1; nummer < tabel_.size(); ++nummer) {
    for (; m != nummers.end() && *m < nummer; ++m) f(map_.at(*m));
    if (tabel_[nummer].nummer != 0) f(tabel_[nummer]);
  }
  for (; m != nummers.end(); ++m) f(map_.at(*m));
}

class GedcomExporter {
 public:
  GedcomExporter(Stamboom& boom, ExportOpties opties);
  GedcomExporter(const GedcomExporter&) = delete;
  GedcomExporter& operator=(const GedcomExporter&) = delete;

  // The file name as typed, with ".ged" behind it unless it ends in it (in
  // any letter case).
  static std::string BestandsNaam(const std::string& getypt);
  // The folder for copied material: the name as typed, a blank and the
  // translated word "Materiaal" in brackets.
  static std::string MateriaalMap(const std::string& getypt);
  // The longest last part of a file name (bytes) the export accepts.
  static constexpr size_t kMaxNaamBytes = 255;

  // Persons per part whose records are written on threads beside the loop,
  // which adds each one's families; 0 writes every person on the loop's
  // thread. Parts are written so only while the publication filter is off
  // and no material is copied: both answer on the loop's thread.
  size_t deelGrootte = 512;

  // Writes the persons (ids, in this order) to the file of the typed name.
  // vervangen is asked whether an existing file may be replaced (empty: it
  // may). The export log gets START and EINDE lines and a line per item
  // left out.
  ExportResultaat Export(const std::string& getypt, const std::vector<uint32_t>& personen,
                         Voortgang& voortgang,
                         const std::function<bool(const std::string& vraag)>& vervangen);

 private:
  // A writer of parts: it shares the tree, the options and the marks of
  // hoofd, and keeps what the loop takes over when it reaches a person.
  explicit GedcomExporter(GedcomExporter& hoofd);

  void WriteHead();
  void WriteSubm();
  void WriteIndi(uint32_t persoonId);
  // The person's lines before its families (false: it is left out, p
  // unset) and those after them.
  bool WriteIndiKop(uint32_t persoonId, PERSOON& p);
  void WriteIndiStaart(const PERSOON& p);
  // Writes the persons of one part (on a thread of the loop).
  void WriteDeel(std::span<const uint32_t> ids);
  // Takes over person k of the part that writer w wrote: what it met, its
  // lines and its families between them. van: where the person before it
  // ended, moved on to where it ends.
  struct DeelPlek {
    size_t bytes = 0, bijvangst = 0, meldingen = 0;
  };
  void NeemOver(const GedcomExporter& w, size_t k, DeelPlek& van);
  void WriteFams();
  bool WriteFam(const ExportGezin& gezin);
  void WriteObje(const ARCHIVE& item);
  void WriteSour();
  void WriteNote();
  void WriteTrlr();

  // INDI parts (gedcom_exporter_indi.cpp).
  void WriteNaam(const PERSOON& p);
  void WriteGeboorteEnOverlijden(const PERSOON& p);
  void WriteFeiten(uint32_t persoonId);
  void WriteMateriaal(uint32_t persoonId);
  void WriteVlaggen(const PERSOON& p);
  void WriteGetuigen(uint32_t persoonId);
  void WriteRelaties(const PERSOON& p);

  // Lines: "level text", with the "@" of tree text doubled when escape.
  void Regel(int level, std::string_view tekst, bool escape);
  // "level tag waarde": the tag with the blank behind it, if any.
  void Regel(int level, std::string_view tag, std::string_view waarde, bool escape);
  // "level <voor><nummer><na>", e.g. "1 FAMS @F12@".
  void NummerRegel(int level, std::string_view voor, int64_t nummer, std::string_view na = {}) {
    schrijver_.WriteDelen(level, voor, Getal(nummer), na);
  }
  // The text of id in the pool, prepared for output; "" for id 0 and for
  // an id the pool lacks (which is logged once).
  std::string Tekst(int pool, uint32_t id);
  // Whether Tekst gives "" (and logs as it does), without a copy of the text.
  bool TekstLeeg(int pool, uint32_t id);
  // Logs once that the pool lacks the text of id, or that the person does
  // not exist; a writer of parts keeps it for the loop.
  void Ontbreekt(int pool, uint32_t id);
  void GeenPersoon(uint32_t persoonId);
  // The sort form of a text, when it has one (extensions only).
  void SortAs(int level, const char* tag, int pool, uint32_t id);
  void Plaats(uint32_t plaatsId);
  void BronVerwijzing(int level, uint32_t bronId);
  // The NOTE pointer of a note with text; false when nothing was written.
  bool NotitieVerwijzing(int level, uint32_t notitieId);
  // Whether the other person of a link is in the file; streng: unmasked.
  bool InBestand(uint32_t persoonId, bool streng = false);
  // The filter's verdicts on the person into its mark.
  void Vraag(uint32_t persoonId, uint8_t& m);
  void Weggelaten(const std::string& regel);
  void KopieerMateriaal(const std::string& naam);
  // The buffer to the file once it holds enough for one write.
  void LeegAlsVol();
  void Leeg();

  Stamboom& boom_;
  ExportOpties opties_;
  // The lines written go into buffer_, which goes to the file in large
  // pieces between records.
  std::string buffer_;
  GedcomSchrijver schrijver_;
  platform::RawFile bestand_;
  std::string naam_;  // the value of a NAME line
  uint64_t geschreven_ = 0;
  bool schrijfFout_ = false;
  std::string mediaMap_;      // native folder for copied material
  std::string materiaalMap_;  // the tree's material folder (native)

  // Per person of the list: in the list, the filter asked, in the file,
  // unmasked. By id in merken_ (one byte each, asked for every link of
  // every person); an id beyond it (a short list of far-apart ids) in the
  // map.
  // kZonderLink: the person has relations in zonderLink_ (the map is asked
  // only then, or for an id beyond merken_).
  static constexpr uint8_t kInLijst = 1, kGevraagd = 2, kZichtbaar = 4, kOngemaskeerd = 8,
                           kZonderLink = 16;
  std::vector<uint8_t> merken_;
  std::unordered_map<uint32_t, uint8_t> verreMerken_;
  std::map<uint32_t, uint32_t> bronnen_;
  std::map<uint32_t, std::string> notities_;
  // By relation id; written in the order of the ids.
  ExportGezinnen gezinnen_;
  // Relation records that no partner link reaches: person -> relation id of
  // a relation with one partner, or with the person as both partners (true).
  std::unordered_multimap<uint32_t, std::pair<uint32_t, bool>> zonderLink_;
  std::set<std::pair<int, uint32_t>> ontbrekend_;
  ExportResultaat* resultaat_ = nullptr;
  // The relatives of the person being written and the families named,
  // kept to keep their room.
  PERSOON_RELATIE relaties_;
  std::vector<Koppeling> vanSoort_;
  std::vector<uint32_t> famsGeschreven_, famc_;
  std::vector<FEIT> feiten_;
  PERSOON_RELATIE getuigenissen_;
  std::string wie_;

  // Of a writer of parts: the export it writes for, and per person of its
  // part what its lines met that the export keeps, in the order met.
  GedcomExporter* hoofd_ = nullptr;
  struct Bijvangst {
    enum class Soort : uint8_t { TekstOntbreekt, PersoonOntbreekt };
    Soort soort = Soort::TekstOntbreekt;
    int pool = 0;
    uint32_t id = 0;
  };
  struct DeelPersoon {
    PERSOON p;
    bool geschreven = false;
    DeelPlek kop, eind;  // where its lines before its families end, and the rest
  };
  std::vector<Bijvangst> bijvangst_;
  std::vector<DeelPersoon> deelPersonen_;
  bool deelMislukt_ = false;
  // The writers of the parts, one per place in the ring.
  std::vector<std::unique_ptr<GedcomExporter>> deelSchrijvers_;
};

}  // namespace gedcom
