// Runs a report template headless, for template authors: the log goes to
// standard output, the files into a numbered folder under the output root.
// Not part of the program and not installed.
//
//   sjabloon_run [--boom STAMBOOM [--persoon ID]] [--instellingen BESTAND] TEMPLATE OUTPUT-ROOT
//                [TYPE] [LIBRARY-FOLDER]
//
// The preferences are those of the program's settings file, or of the file
// named, read without writing anything. With a tree the template starts at
// the person given, else at the person the tree showed last (or its first
// person). It asks nothing and writes every person, living ones too,
// whatever the privacy filter. A template that asks for a folder outside
// the output root is refused: nothing is written anywhere else. A run stops
// after kHarnasMaxMs, when its log grows past kHarnasMaxLog, or when its
// output passes the bounds of a run (kMaxUitvoerGeheugen, kMaxUitvoerSchijf).
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mainwin/bestand_openen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/persoon_rec.h"
#include "reports/engine/sjabloon_harnas.h"
#include "settings/configuratie.h"

namespace {

int Gebruik() {
  std::cerr << "gebruik: sjabloon_run [--boom STAMBOOM [--persoon ID]] [--instellingen BESTAND] "
               "SJABLOON UITVOERMAP [TYPE] [BIBLIOTHEEKMAP]\n"
               "schrijft iedere persoon, ook levende, wat het privacyfilter ook zegt\n";
  return 2;
}

// An upgrade of an older settings file needs the column defaults; there is
// no window to place.
class ZonderVenster final : public ConfiguratieVenster {
 public:
  void SetStandaardKolommen(CONFIGURATIE_REC& rec) override {
    SchrijfStandaardKolommen(rec, false);
  }
  void PlaatsVenster(int, int, int, int) override {}
};

}  // namespace

int main(int argc, char** argv) {
  std::string boom_pad;
  std::string persoon_tekst;
  std::string instellingen;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--boom" || arg == "--persoon") && i + 1 < argc) {
      (arg == "--boom" ? boom_pad : persoon_tekst) = argv[++i];
    } else if (arg == "--instellingen" && i + 1 < argc) {
      instellingen = argv[++i];
    } else {
      rest.emplace_back(arg);
    }
  }
  if (rest.size() < 2 || rest.size() > 4 || (!persoon_tekst.empty() && boom_pad.empty())) {
    return Gebruik();
  }
  ZonderVenster venster;
  const std::string cfg = instellingen.empty() ? ConfiguratieBestandsnaam() : instellingen;
  if (!LeesConfiguratie(Configuratie, cfg, StandaardOmgeving(), venster)) {
    if (!instellingen.empty()) {
      std::cerr << "de instellingen " << cfg << " kunnen niet worden gelezen\n";
      return 1;
    }
    std::cerr << "geen instellingen in " << cfg << ": de voorkeuren zijn leeg\n";
  }
  ExportResultaten res;
  res.sjabloon = rest[0];
  res.data_map = rest[1];
  if (rest.size() > 2) res.uitvoer_type = rest[2];
  if (rest.size() > 3) res.programma_lib_map = rest[3];

  std::unique_ptr<Stamboom> boom;
  PERSOON_REC persoon{};
  if (!boom_pad.empty()) {
    boom = std::make_unique<Stamboom>(nullptr, true);
    if (!boom->Open(boom_pad)) {
      std::cerr << "de stamboom " << boom_pad << " kan niet worden geopend\n";
      return 1;
    }
    // As the program opens a tree: the header's last person when that id is
    // a person (an imported tree's is not), else the first of the list.
    const Personen& personen = boom->Personen();
    uint32_t id = KiesStartPersoon(
        0, boom->Header().lastPersonId, personen.AantalZichtbaar(),
        [&] { return personen.Zichtbaar().empty() ? 0 : personen.Zichtbaar()[0]->id; },
        [&](uint32_t kandidaat) { return personen.FindPersoon(kandidaat) != nullptr; });
    if (!persoon_tekst.empty()) {
      const char* eind = persoon_tekst.data() + persoon_tekst.size();
      if (std::from_chars(persoon_tekst.data(), eind, id).ptr != eind) return Gebruik();
    }
    persoon = boom->Personen().GetPersoon(id);
    if (persoon.persoon.id == 0) {
      std::cerr << "de persoon " << id << " staat niet in de stamboom\n";
      boom->Close();
      return 1;
    }
  }
  const HarnasUitkomst u = DraaiSjabloon(boom.get(), &persoon, res, [](Sjab& s) {
    static_cast<HarnasGebruiker&>(s.gebruiker()).alleen_onder_root = true;
  });
  if (boom) boom->Close();
  std::fwrite(u.log.data(), 1, u.log.size(), stdout);
  for (const std::string& b : u.bestanden) std::cerr << b << "\n";
  return static_cast<int>(u.status);
}
