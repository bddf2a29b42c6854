/*
 * Reads the client key and the service address from the registry on every call, so a changed value
 * counts at once, while Tovan's address comes from the settings record.
 */
#include "online/online_instellingen.h"

#include <cstring>

#include "app/registry.h"
#include "settings/configuratie.h"

namespace {

// The same value name as the preferences window writes.
constexpr char kClientSleutelNaam[] = "MatchClientSleutel";
constexpr char kDienstAdresNaam[] = "MatchDienstAdres";

// A missing registry and a missing value both read as empty.
std::string Lees(const char* naam) {
  Register* reg = HuidigRegister();
  if (reg == nullptr) return {};
  return reg->ReadString(kHelmrodKey, naam).value_or("");
}

}  // namespace

std::string OnlineClientSleutel() { return Lees(kClientSleutelNaam); }

std::string MatchDienstAdres() { return Lees(kDienstAdresNaam); }

bool ZetMatchDienstAdres(const std::string& adres) {
  Register* reg = HuidigRegister();
  return reg == nullptr || reg->WriteString(kHelmrodKey, kDienstAdresNaam, adres);
}

std::string TovanAdres() {
  const char* url = Configuratie.Voorkeur.TovanUrl;
  // The length is bounded by the field, which may lack a closing zero.
  return std::string(url, strnlen(url, sizeof Configuratie.Voorkeur.TovanUrl));
}
