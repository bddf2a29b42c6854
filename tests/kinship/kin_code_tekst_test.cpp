#include <gtest/gtest.h>

#include "records/kin_code.h"

namespace {

struct Geval {
  uint64_t ka;
  uint64_t kb;
  int32_t breedte;
  bool vol;
  bool metPartner;
  const char* tekst;
};

TEST(KinCodeTekst, GivesTheCodeWithThePaddedSecondNumberAndThePartnersCode) {
  const Geval gevallen[] = {
      {1, 1, 0, false, false, "1"},     // the person itself
      {2, 1, 0, false, false, "2"},     // the father: no second number
      {1, 2, 0, false, false, "1.02"},  // a child: two digits without a width
      {2, 2, 2, false, false, "2.02"},  // a brother
      {12, 3, 2, false, false, "12.03"},
      {100, 7, 3, false, false, "100.007"},
      {4, 123, 0, false, false, "4.123"},  // longer than two digits: not padded
      {0, 0, 0, false, false, ""},         // no line
      {2, 2, 2, true, true, "2.02 3.03"},  // a full line with the partner's code
      {2, 2, 2, true, false, "2.02"},      // the partner's code only when asked
      {4, 1, 0, true, true, "4 5"},
      {4, 4, 0, false, true, "4.04"},  // not full: no partner's code
  };
  for (const Geval& g : gevallen) {
    KinCode k;
    k.K_A = g.ka;
    k.K_B = g.kb;
    k.width = g.breedte;
    k.full = g.vol ? 1 : 0;
    EXPECT_EQ(k.GetTekst(g.metPartner), g.tekst) << g.ka << "." << g.kb << " width " << g.breedte;
  }
}

}  // namespace
