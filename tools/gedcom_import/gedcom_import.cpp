// gedcom_import FILE.ged TARGET.hrdf: the GEDCOM file imported into a new
// tree container through the same engine entry as the import dialog. Prints
// every message with its line number and, last, one line with what was taken
// over, the seconds and the speed, and after it, for a damaged file, the
// number of its faults and the first of them. Exits 0 after a complete import, 1 when
// the file or the target was refused or the import failed; an existing
// target is never replaced.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "gedcom/import/import_rit.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace {

std::string Utf8(const std::string& tekst) { return platform::MessageTextToUtf8(tekst); }

class DrukMelder final : public gedcom::ImportMelder {
 public:
  void Melding(const std::string& tekst, bool fout, int64_t regel) override {
    std::printf("%s%s\n", fout ? "FOUT " : "", Utf8(gedcom::MetRegelnummer(tekst, regel)).c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "gebruik: gedcom_import BESTAND.ged STAMBOOM.hrdf\n");
    return 2;
  }
  try {
    gedcom::ImportOpdracht opdracht;
    opdracht.gedcom = argv[1];
    // A bare name is taken from the current folder, as on any command line.
    opdracht.doel = gedcom::NieuwDoelPad(std::filesystem::absolute(argv[2]).string(), argv[1]);
    if (platform::FileExists(opdracht.doel)) {
      std::fprintf(stderr, "%s bestaat al en wordt niet overschreven\n", opdracht.doel.c_str());
      return 1;
    }
    gedcom::Gedcom gedcom;
    DrukMelder melder;
    const gedcom::ImportAfloop a = gedcom::VoerImportUit(gedcom, opdracht, &melder, {});
    if (!a.gelukt) {
      std::fprintf(stderr, "%s\n", Utf8(a.fout).c_str());
      return 1;
    }
    for (const std::string& regel : gedcom::SamenvattingRegels(a)) {
      std::printf("%s\n", Utf8(regel).c_str());
    }
    const double seconden = a.secondenImport + a.secondenPak;
    const double mbs = seconden > 0 ? static_cast<double>(a.bytes) / 1048576.0 / seconden : 0;
    std::printf(
        "personen %lld, families %lld, notities %lld, bronnen %lld, materiaal %lld, "
        "seconden %.3f, MB/s %.1f\n",
        static_cast<long long>(a.personen), static_cast<long long>(a.families),
        static_cast<long long>(a.notities), static_cast<long long>(a.bronnen),
        static_cast<long long>(a.materiaal), seconden, mbs);
    // A damaged file says so last.
    if (a.structuurFouten > 0) std::printf("FOUT %s\n", Utf8(gedcom::EindRegel(a)).c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
