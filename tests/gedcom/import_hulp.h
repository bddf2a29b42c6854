// Helpers of the import tests: a new tree in a scratch folder, an import of
// a text or a file into it with every message kept, and reads of what came
// in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "gedcom/import/gedcom_import.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/text_pools.h"

namespace import_hulp {

struct Bericht {
  std::string tekst;
  bool fout;
  int64_t regel;
  std::u16string getoond;  // as a screen shows it; empty: as tekst
};

// A stored date in the raw text of the export ("-" for none).
inline std::string RuweDatum(uint32_t w) {
  if (w == 0) return "-";
  std::string t;
  gedcom::DateText(Datum(w), false, t);
  return t;
}

class Opvang : public gedcom::ImportMelder {
 public:
  std::vector<Bericht> berichten;
  int64_t voortgang = 0;
  int64_t stopNa = -1;  // stop at this progress call
  bool Voortgang(int64_t, int64_t) override { return stopNa < 0 || ++voortgang <= stopNa; }
  void Melding(const std::string& t, bool fout, int64_t regel) override {
    berichten.push_back({t, fout, regel, {}});
  }
  void MeldingGetoond(const std::string& t, const std::u16string& getoond, bool fout,
                      int64_t regel) override {
    berichten.push_back({t, fout, regel, getoond});
  }
  // The error messages about lines, as "line: text"; with alle also those
  // about the whole file (line 0).
  std::vector<std::string> Fouten(bool alle = false) const {
    std::vector<std::string> uit;
    for (const Bericht& b : berichten)
      if (b.fout && (alle || b.regel > 0)) uit.push_back(std::to_string(b.regel) + ": " + b.tekst);
    return uit;
  }
  bool Heeft(const std::string& deel) const {
    return std::any_of(berichten.begin(), berichten.end(),
                       [&](const Bericht& b) { return b.tekst.find(deel) != std::string::npos; });
  }
};

class Import {
 public:
  Import() {
    {
      Stamboom nieuw(nullptr, true);
      EXPECT_TRUE(nieuw.Create(map_.File("Import.hrdf"), std::nullopt));
    }
    boom_ = std::make_unique<Stamboom>(nullptr, true);
    EXPECT_TRUE(boom_->Open(map_.File("Import.hrdf")));
  }

  // Imports a text whose lines are apart by "\n" (CR LF in the bytes).
  bool Tekst(const std::string& tekst, bool crlf = true) {
    std::string bytes;
    for (char c : tekst) {
      if (c == '\n' && crlf) bytes += '\r';
      bytes += c;
    }
    return gedcom.ImportBytes(boom_.get(), &opvang, bytes);
  }
  bool Bestand(const std::string& pad) {
    gedcom.fileName = pad;
    return gedcom.Import(boom_.get(), &opvang);
  }

  Stamboom& Boom() { return *boom_; }
  std::string PoolTekst(int pool, uint32_t id) const {
    if (id == 0) return {};
    const auto t = boom_->Pool(PoolSlot(pool))->GetText(id);
    return t ? std::string(*t) : std::string("<geen tekst>");
  }
  // The persons in id order.
  std::vector<PERSOON> Personen() const {
    std::vector<PERSOON> uit;
    const uint32_t tot = boom_->Personen().NextId();
    for (uint32_t id = 1; id < tot; ++id)
      if (const PERSOON* p = boom_->Personen().FindPersoon(id)) uit.push_back(*p);
    return uit;
  }
  PERSOON Persoon(uint32_t id) const {
    const PERSOON* p = boom_->Personen().FindPersoon(id);
    EXPECT_NE(p, nullptr) << "persoon " << id;
    return p ? *p : PERSOON();
  }
  std::string Voornaam(uint32_t id) const {
    return PoolTekst(kPoolVoornaam, Persoon(id).givenNames);
  }
  std::string Achternaam(uint32_t id) const {
    return PoolTekst(kPoolAchternaam, Persoon(id).surname);
  }
  std::string Notitie(uint32_t id) const { return PoolTekst(kPoolNotitie, Persoon(id).note); }
  std::vector<HUWELIJK> Relaties() {
    std::vector<HUWELIJK> uit;
    for (const auto& e : boom_->huwelijkIndex) {
      HUWELIJK h;
      h.relationId = e.relationId;
      boom_->ReadHuwelijk(h);
      uit.push_back(h);
    }
    return uit;
  }
  std::vector<Koppeling> Koppelingen() const { return boom_->koppelingen.ToVector(); }

  // The tree holds together: the link list is sorted, every link names two
  // persons that exist and has its mirror.
  void ControleerSamenhang() const {
    const std::vector<Koppeling> lijst = Koppelingen();
    for (size_t i = 0; i + 1 < lijst.size(); ++i)
      ASSERT_LE(CompareKoppeling(lijst[i], lijst[i + 1]), 0) << "koppeling " << i;
    for (const Koppeling& k : lijst) {
      EXPECT_NE(boom_->Personen().FindPersoon(k.personA), nullptr) << k.personA;
      EXPECT_NE(boom_->Personen().FindPersoon(k.personB), nullptr) << k.personB;
      int index = 0;
      EXPECT_TRUE(ZoekKoppeling(lijst, k.Spiegel(), index))
          << "spiegel van " << k.personA << "-" << k.personB << " soort " << k.kind;
    }
  }

  gedcom::Gedcom gedcom;
  Opvang opvang;

 private:
  fixtures::TempDir map_;
  std::unique_ptr<Stamboom> boom_;
};

}  // namespace import_hulp
