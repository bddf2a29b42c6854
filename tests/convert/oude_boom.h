// Writes trees in the older folder format from their byte layouts, with
// whatever anomalies a test plants: the main file, the record files, the
// links, the relation index, the text pools and the notes file.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace oud {

inline void U32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void Zet(std::vector<uint8_t>& r, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[off + i] = uint8_t(v >> (8 * i));
}
inline void Schrijf(const std::string& pad, const std::vector<uint8_t>& b) {
  std::ofstream f(pad, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

struct Pool {
  int soort = 2;
  struct Tekst {
    uint32_t id, link;
    std::string tekst;
    bool inVt;
  };
  std::vector<Tekst> teksten;
  uint32_t volgende = 1;
  uint32_t Voeg(const std::string& t, uint32_t link = 0, bool inVt = false) {
    teksten.push_back({volgende, link, t, inVt});
    return volgende++;
  }
};

struct Koppeling {
  uint32_t a, b, rel;
  uint16_t soort;
  int32_t kwaliteit = 0, sub = 0;
  uint32_t volgorde = 0, getuige = 0;
};

struct Knoop {
  std::string titel;
  uint32_t tekst;
  std::vector<Knoop> kinderen;
};

class Boom {
 public:
  Boom(std::string dir, std::string naam) : dir_(std::move(dir)), naam_(std::move(naam)) {
    for (const char* c : {"nt", "br", "op"}) pools[c].soort = 0;
    for (const char* c : {"cd", "rd", "oz", "uz", "fu", "hh", "os", "ol", "pk", "ti"})
      pools[c].soort = 1;
    for (const char* c : {"an", "vn", "vv", "st", "pl", "ld", "bp", "rl"}) pools[c].soort = 2;
  }
  std::string Basis() const { return dir_ + "/Genealogie/" + naam_; }

  // A person record with its name texts; returns the record for changes.
  std::vector<uint8_t>& Persoon(uint32_t id, const std::string& voornaam,
                                const std::string& achternaam, uint8_t geslacht = 1) {
    std::vector<uint8_t> r(144, 0);
    Zet(r, 0, id);
    r[32] = geslacht;
    Zet(r, 48, 0x80000008u);
    if (!voornaam.empty()) Zet(r, 88, pools["vn"].Voeg(voornaam));
    if (!achternaam.empty()) Zet(r, 80, pools["an"].Voeg(achternaam));
    records[".sp"].push_back(r);
    return records[".sp"].back();
  }
  std::vector<uint8_t>& Record(const std::string& ext, size_t grootte, uint32_t persoon) {
    std::vector<uint8_t> r(grootte, 0);
    Zet(r, 0, persoon);
    records[ext].push_back(r);
    return records[ext].back();
  }
  // A relation record and its index entry.
  void Relatie(uint32_t a, uint32_t b, uint32_t rel, uint16_t vorm = 0, uint32_t datum = 0) {
    auto& r = Record(".sh", 72, a);
    Zet(r, 4, b);
    Zet(r, 8, rel);
    r[12] = uint8_t(vorm);
    Zet(r, 28, datum);
    relaties.push_back({a, b, uint32_t(records[".sh"].size() - 1), rel, vorm});
  }
  // A link and, unless told otherwise, its mirror.
  void Koppel(uint32_t a, uint32_t b, uint16_t soort, uint32_t rel = 0, int32_t sub = 0,
              bool spiegel = true) {
    links.push_back({a, b, rel, soort, 0, sub});
    if (spiegel) {
      uint16_t m = soort == 2    ? 3
                   : soort == 3  ? 2
                   : soort >= 13 ? soort - 6
                   : soort >= 7  ? soort + 6
                                 : soort;
      links.push_back({b, a, rel, m, 0, sub});
    }
  }

  void Write() const {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ + "/Genealogie");
    std::vector<uint8_t> hrd;
    U32(hrd, 0x5E1B7300);
    hrd.resize(64, 0);
    Schrijf(dir_ + "/" + naam_ + ".hrd", hoofdBestand.empty() ? hrd : hoofdBestand);
    Schrijf(dir_ + "/" + naam_ + ".log", {'l', 'o', 'g'});
    const std::map<std::string, size_t> grootte = {{".sp", 144}, {".sr", 40}, {".sh", 72},
                                                   {".so", 40},  {".sf", 64}, {".ma", 28}};
    for (const auto& [ext, g] : grootte) {
      std::vector<uint8_t> b(20, 0);
      auto it = records.find(ext);
      if (it != records.end())
        for (const auto& r : it->second) {
          U32(b, 0);
          b.insert(b.end(), r.begin(), r.end());
        }
      Schrijf(Basis() + ext, b);
    }
    std::vector<uint8_t> xri(20, 0);
    for (const auto& l : links) {
      U32(xri, l.a);
      U32(xri, l.b);
      U32(xri, l.rel);
      xri.push_back(uint8_t(l.soort));
      xri.push_back(uint8_t(l.soort >> 8));
      xri.push_back(0);
      xri.push_back(0);
      U32(xri, uint32_t(l.kwaliteit));
      U32(xri, uint32_t(l.sub));
      U32(xri, l.volgorde);
      U32(xri, l.getuige);
    }
    xri.insert(xri.end(), xriStaart.begin(), xriStaart.end());
    Schrijf(Basis() + ".xri", xri);
    std::vector<uint8_t> xhi(20, 0);
    for (const auto& r : relaties) {
      U32(xhi, r[0]);
      U32(xhi, r[1]);
      U32(xhi, r[2]);
      U32(xhi, r[3]);
      U32(xhi, r[4]);
    }
    Schrijf(Basis() + ".xhi", xhi);
    for (const char* e : {".xpi", ".xpn", ".xgi", ".xoi", ".xfi", ".xmi"})
      Schrijf(Basis() + e, std::vector<uint8_t>(20, 0));
    for (const auto& [code, pool] : pools) {
      const uint32_t inl = pool.soort == 0 ? 0 : pool.soort == 1 ? 32 : 64;
      const uint32_t blok = pool.soort == 0 ? 128 : inl;
      std::vector<uint8_t> id(20, 0), ft(20, 0), vt(blok, 0);
      uint32_t nr = 0;
      for (const auto& t : pool.teksten) {
        U32(id, t.id);
        U32(id, t.link);
        U32(id, 0);
        U32(id, nr++);
        U32(ft, 0);
        U32(ft, 0);
        U32(ft, 0);
        std::vector<uint8_t> inline_(inl, 0);
        if (t.inVt || inl == 0 || t.tekst.size() >= inl) {
          U32(ft, uint32_t(vt.size()));
          U32(vt, uint32_t(t.tekst.size()));
          vt.insert(vt.end(), t.tekst.begin(), t.tekst.end());
          while (vt.size() % blok) vt.push_back(0);
        } else {
          U32(ft, 0);
          std::copy(t.tekst.begin(), t.tekst.end(), inline_.begin());
        }
        ft.insert(ft.end(), inline_.begin(), inline_.end());
      }
      const std::string p = Basis() + "." + code;
      Schrijf(p + ".id", id);
      Schrijf(p + ".it", std::vector<uint8_t>(20, 0));
      Schrijf(p + ".ft", ft);
      Schrijf(p + ".vt", vt);
    }
    std::vector<uint8_t> at;
    U32(at, uint32_t(notities.size()));
    std::vector<const Knoop*> stapel;
    for (auto it = notities.rbegin(); it != notities.rend(); ++it) stapel.push_back(&*it);
    while (!stapel.empty()) {
      const Knoop* k = stapel.back();
      stapel.pop_back();
      U32(at, uint32_t(k->titel.size()));
      at.insert(at.end(), k->titel.begin(), k->titel.end());
      U32(at, k->tekst);
      U32(at, uint32_t(k->kinderen.size()));
      at.push_back(1);
      for (auto it = k->kinderen.rbegin(); it != k->kinderen.rend(); ++it) stapel.push_back(&*it);
    }
    Schrijf(Basis() + ".at", at);
  }

  std::map<std::string, Pool> pools;
  std::map<std::string, std::vector<std::vector<uint8_t>>> records;
  std::vector<Koppeling> links;
  std::vector<std::array<uint32_t, 5>> relaties;
  std::vector<Knoop> notities;
  std::vector<uint8_t> xriStaart;
  std::vector<uint8_t> hoofdBestand;

 private:
  std::string dir_, naam_;
};

// The tree of the report: each anomaly that the conversion mends.
inline Boom AfwijkendeBoom(const std::string& dir) {
  Boom b(dir, "Jan");
  b.Persoon(1, "Piet", "de Vries", 1);
  b.Persoon(2, "Marie", "De Vries", 0);
  auto& kind = b.Persoon(3, "Kees", "Jansen", 1);
  Zet(kind, 24, 0x0012D687);  // a birth date
  auto& beveiligd = b.Persoon(4, "Anna", "Bakker", 0);
  beveiligd[34] |= 0x20;
  Zet(beveiligd, 128, b.pools["nt"].Voeg("geheim"));
  // Two parents without a partner link.
  b.Koppel(3, 1, 2);
  b.Koppel(3, 2, 2);
  // A partner link without mirror, and a link to a deleted person 9.
  b.Koppel(4, 1, 1, 0, 0, false);
  b.Koppel(4, 9, 2);
  // A witness of a person without partners.
  b.Koppel(2, 3, 13);
  // An orphan birth record and a fact of an own category without a name.
  b.Record(".sr", 40, 8);
  auto& feit = b.Record(".sf", 64, 1);
  Zet(feit, 4, 3);
  std::fill(feit.begin() + 12, feit.begin() + 28, ' ');
  // A text id that names no text.
  Zet(b.records[".sp"][0], 100, 4242);
  b.xriStaart.assign(12, 0xAB);  // junk after the last link
  // Put the links out of order.
  std::reverse(b.links.begin(), b.links.end());
  // Orphan relation, death, fact and material records of a person 8 that
  // is not there; the material names a file that must stay.
  b.Relatie(8, 1, 0);
  b.Record(".so", 40, 8);
  b.Record(".sf", 64, 8);
  Zet(b.Record(".ma", 28, 8), 4, b.pools["op"].Voeg("foto's/oud.jpg"));
  // A place linked to another text of its pool.
  const uint32_t adam = b.pools["pl"].Voeg("Amsterdam");
  Zet(b.records[".sp"][2], 100, b.pools["pl"].Voeg("A'dam", adam));
  b.notities.push_back({"Hoofd", b.pools["nt"].Voeg("aantekening"), {{"Sub", 0, {}}}});
  return b;
}

}  // namespace oud
