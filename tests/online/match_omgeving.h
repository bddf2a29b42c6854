// The surroundings of the online-matching tests: a client key in an
// in-memory registry, the settings and the privacy switch put back
// afterwards, golden files under tests/online/data.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/registry.h"
#include "model/personen.h"
#include "settings/configuratie.h"

namespace online_test {

inline constexpr char kSleutel[] = "0123456789abcdef0123456789abcdef";

class Omgeving {
 public:
  explicit Omgeving(const std::string& sleutel = kSleutel)
      : configuratie_(Configuratie), privacy_(GeenPrivacycontrole), vorig_(HuidigRegister()) {
    if (!sleutel.empty()) {
      EXPECT_TRUE(reg_.WriteString(kHelmrodKey, "MatchClientSleutel", sleutel));
    }
    SetRegister(&reg_);
  }
  ~Omgeving() {
    SetRegister(vorig_);
    Configuratie = configuratie_;
    GeenPrivacycontrole = privacy_;
  }
  Omgeving(const Omgeving&) = delete;
  Omgeving& operator=(const Omgeving&) = delete;
  GeheugenRegister& Register() { return reg_; }

 private:
  CONFIGURATIE_REC configuratie_;
  uint8_t privacy_;
  ::Register* vorig_;
  GeheugenRegister reg_;
};

// Compares with the golden file; HELMROD_GOLDEN=schrijf writes it instead.
inline void VergelijkGolden(const std::string& naam, const std::string& bytes) {
  const std::string pad = std::string(HELMROD_SOURCE_DIR) + "/tests/online/data/" + naam;
  if (const char* s = std::getenv("HELMROD_GOLDEN"); s != nullptr && std::string(s) == "schrijf") {
    std::ofstream(pad, std::ios::binary) << bytes;
    return;
  }
  std::ifstream in(pad, std::ios::binary);
  ASSERT_TRUE(in) << pad;
  const std::string verwacht((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, verwacht) << naam;
}

}  // namespace online_test
