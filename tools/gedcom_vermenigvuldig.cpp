// gedcom_vermenigvuldig IN OUT N: writes OUT with N copies of the records of
// IN (see gedcom_vermenigvuldig.h). Its files belong in the build folder.
#include "gedcom_vermenigvuldig.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "gebruik: gedcom_vermenigvuldig IN UIT N\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kan " << argv[1] << " niet lezen\n";
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long n = std::strtol(argv[3], nullptr, 10);
  if (n < 1) {
    std::cerr << "N moet een getal vanaf 1 zijn\n";
    return 2;
  }
  const std::string uit = vermenigvuldig::Vermenigvuldig(bytes, static_cast<size_t>(n));
  if (uit.empty()) {
    std::cerr << "alleen bestanden met een tekenset van enkele bytes of UTF-8\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(uit.data(), static_cast<std::streamsize>(uit.size()));
  return out ? 0 : 1;
}
