// The code text of a kinship line.
#include <string>

#include "records/kin_code.h"

namespace {

std::string Opgevuld(uint64_t getal, int32_t breedte) {
  std::string tekst = std::to_string(getal);
  const size_t minimaal = breedte > 0 ? static_cast<size_t>(breedte) : 2;
  if (tekst.size() < minimaal) tekst.insert(0, minimaal - tekst.size(), '0');
  return tekst;
}

// "K_A" or "K_A.K_B": the second number only for a line that leaves the
// direct line of the ancestor (K_B above 1).
std::string Code(uint64_t ka, uint64_t kb, int32_t breedte) {
  std::string tekst = ka != 0 ? std::to_string(ka) : std::string();
  if (kb != 0 && kb != 1) tekst += "." + Opgevuld(kb, breedte);
  return tekst;
}

}  // namespace

std::string KinCode::GetTekst(bool metPartner) const {
  std::string tekst = Code(K_A, K_B, width);
  if (metPartner && full != 0) {
    // The partner of a full line's ancestor stands one number higher on
    // both sides.
    tekst += " " + std::to_string(K_A + 1);
    if (K_B != 0 && K_B != 1) tekst += "." + Opgevuld(K_B + 1, width);
  }
  return tekst;
}
