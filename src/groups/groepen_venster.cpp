/*
 * Holds one callback in a function-local static, lets callers replace it, and runs it only when
 * filled.
 */
#include "groups/groepen_venster.h"

namespace {

std::function<void()>& Vernieuw() {
  static std::function<void()> vernieuw;
  return vernieuw;
}

}  // namespace

void SetGroepenVenster(std::function<void()> vernieuw) { Vernieuw() = std::move(vernieuw); }

void VernieuwGroepenVenster() {
  if (Vernieuw()) Vernieuw()();
}
