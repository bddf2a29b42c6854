// A scratch folder in which a template text runs headless: the template and
// its libraries are written as files, the output root is "uit" and the
// output folder number is fixed, so that logs compare byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "fixtures/temp_dir.h"
#include "platform/file_io_observer.h"
#include "records/persoon_rec.h"
#include "reports/engine/sjabloon_harnas.h"

namespace sjabloon_proef {

inline void SchrijfBestand(const std::string& pad, const std::string& inhoud) {
  std::filesystem::create_directories(std::filesystem::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// As the first file whose path holds naam is created, the folder sub is
// moved aside to "oud" beside it and a link to thuis takes its place.
inline void WisselMapBijMaken(const std::filesystem::path& sub, const std::filesystem::path& thuis,
                              const std::string& naam) {
  platform::SetOpenObserver([sub, thuis, naam](const std::string& pad, platform::FileMode m) {
    if (m != platform::FileMode::Create || pad.find(naam) == std::string::npos ||
        std::filesystem::is_symlink(sub)) {
      return;
    }
    std::error_code fout;
    std::filesystem::rename(sub, sub.parent_path() / "oud", fout);
    std::filesystem::create_directory_symlink(thuis, sub, fout);
  });
}

inline std::string LeesBestand(const std::string& pad) {
  std::ifstream f(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class Proef {
 public:
  Proef() {
    res.sjabloon = map.File("sjablonen/proef.hsj");
    res.data_map = map.File("uit");
    res.gebruiker_lib_map = map.File("lib User");
    res.programma_lib_map = map.File("lib Helmrod");
    res.uniek_nummer = [] { return 7u; };
  }
  // A library beside the template (or in another folder of the scratch).
  void Bibliotheek(const std::string& pad, const std::string& inhoud) {
    SchrijfBestand(map.File(pad), inhoud);
  }
  HarnasUitkomst Draai(const std::string& sjabloon,
                       const std::function<void(Sjab&)>& voorbereiding = {}) {
    SchrijfBestand(res.sjabloon, sjabloon);
    Sjab::trace_aan = false;
    return DraaiSjabloon(nullptr, &persoon, res, voorbereiding);
  }

  fixtures::TempDir map;
  ExportResultaten res;
  PERSOON_REC persoon{};
};

// Fixed values for the tags of a test.
inline SjabWaarde Tekst(std::string t) {
  SjabWaarde w;
  w.soort = 3;
  w.tekst = std::move(t);
  return w;
}
inline SjabWaarde Getal(int32_t n) {
  SjabWaarde w;
  w.soort = 0;
  w.getal = n;
  return w;
}
inline SjabWaarde DatumWaarde(Datum d) {
  SjabWaarde w;
  w.soort = 1;
  w.datum = d;
  return w;
}

}  // namespace sjabloon_proef
