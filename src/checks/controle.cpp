#include "checks/controle.h"

std::string hrControle::ControlePersoon(uint32_t, const ControleOpties&) {
  (void)boom_;
  return {};
}
