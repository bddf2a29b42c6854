// Fills the "%s" places of a translated text in order.
#pragma once

#include <initializer_list>
#include <string>

namespace gedcom {

inline std::string Vul(const std::string& sjabloon, std::initializer_list<std::string> delen) {
  std::string uit;
  auto deel = delen.begin();
  for (size_t i = 0; i < sjabloon.size(); ++i) {
    if (sjabloon[i] == '%' && i + 1 < sjabloon.size() && sjabloon[i + 1] == 's' &&
        deel != delen.end()) {
      uit += *deel++;
      ++i;
    } else {
      uit += sjabloon[i];
    }
  }
  return uit;
}

}  // namespace gedcom
