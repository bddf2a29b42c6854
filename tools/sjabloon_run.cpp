// Runs a report template headless, for template authors: the log goes to
// standard output, the files into a numbered folder under the output root.
// Not part of the program and not installed.
//
//   sjabloon_run TEMPLATE OUTPUT-ROOT [TYPE] [LIBRARY-FOLDER]
#include <cstdio>
#include <iostream>
#include <string>

#include "records/persoon_rec.h"
#include "reports/engine/sjabloon_harnas.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "gebruik: sjabloon_run SJABLOON UITVOERMAP [TYPE] [BIBLIOTHEEKMAP]\n";
    return 2;
  }
  ExportResultaten res;
  res.sjabloon = argv[1];
  res.data_map = argv[2];
  if (argc > 3) res.uitvoer_type = argv[3];
  if (argc > 4) res.programma_lib_map = argv[4];
  PERSOON_REC persoon{};
  const HarnasUitkomst u = DraaiSjabloon(nullptr, &persoon, res);
  std::fwrite(u.log.data(), 1, u.log.size(), stdout);
  for (const std::string& b : u.bestanden) std::cerr << b << "\n";
  return static_cast<int>(u.status);
}
