// gedcom_export TREE.hrdf OUT.ged [ANSI|ANSEL|ASCII|UTF-8]: the whole tree
// written as GEDCOM with the default export options, through the same
// engine entry as the export dialog. Exits 0 only after a complete write.
#include <cstdio>
#include <string>
#include <vector>

#include "app/progress.h"
#include "gedcom/export/gedcom_exporter.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"

namespace {

// Takes text as the exporter hands it over and converts it just before printing; the usage and
// open errors below go to stderr without this step.
void Druk(const std::string& tekst) {
  std::printf("%s\n", platform::MessageTextToUtf8(tekst).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "gebruik: gedcom_export STAMBOOM.hrdf UIT.ged [ANSI|ANSEL|ASCII|UTF-8]\n");
    return 2;
  }
  gedcom::ExportOpties opties;
  if (argc == 4) {
    const std::string set = argv[3];
    // The names are compared exactly, capitals included: "utf-8" ends in exit code 2 before the
    // tree is opened. Without a fourth argument the set stays as ExportOpties has it.
    if (set == "ANSI") {
      opties.set = gedcom::UitvoerSet::Ansi;
    } else if (set == "ANSEL") {
      opties.set = gedcom::UitvoerSet::Ansel;
    } else if (set == "ASCII") {
      opties.set = gedcom::UitvoerSet::Ascii;
    } else if (set == "UTF-8") {
      opties.set = gedcom::UitvoerSet::Utf8;
    } else {
      std::fprintf(stderr, "onbekende tekenset: %s\n", set.c_str());
      return 2;
    }
  }
  Stamboom boom(nullptr, true);
  if (!boom.Open(argv[1])) {
    std::fprintf(stderr, "de stamboom %s kan niet worden geopend\n", argv[1]);
    return 1;
  }
  // The exporter gets ids, in the order of the visible list, not pointers into the tree.
  std::vector<uint32_t> personen;
  for (const PERSOON* p : boom.Personen().Zichtbaar()) personen.push_back(p->id);
  GeenVoortgang voortgang;
  gedcom::GedcomExporter exporter(boom, opties);
  const gedcom::ExportResultaat r = exporter.Export(argv[2], personen, voortgang, {});
  // Printed before the outcome is tested, so a failed export also shows its heading, lines and
  // log.
  Druk(r.Kop());
  for (const std::string& regel : r.Regels()) Druk(regel);
  for (const std::string& regel : r.log) Druk(regel);
  boom.Close();
  // 1 means a tree that did not open or an unfinished export, 2 a wrong command line.
  return r.Gereed() ? 0 : 1;
}
