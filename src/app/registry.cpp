/*
 * Keeps the pointer to the registry in use and implements the in-memory registry on one flat map.
 * Reads and writes reach the map through the joined name that Naam builds, so spellings of a key
 * that differ only in extra backslashes meet in the same entry. Subkeys have no entry of their
 * own: they exist only as longer key texts, which is why deleting a key scans the whole map.
 */
#include "app/registry.h"

namespace {

Register* huidig = nullptr;

// The NUL keeps the parts apart: key "A\B" with name "C" cannot collide with key "A" with name
// "B\C".
std::string Naam(const std::string& key, const std::string& name) {
  return NormaliseerRegisterSleutel(key) + '\0' + name;
}

}  // namespace

Register* HuidigRegister() { return huidig; }

void SetRegister(Register* reg) { huidig = reg; }

std::string NormaliseerRegisterSleutel(const std::string& key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += c;
  }
  // The loop never stores two backslashes in a row, so one removal is enough: "\A\\B\" becomes
  // "A\B".
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::optional<uint32_t> GeheugenRegister::ReadDword(const std::string& key,
                                                    const std::string& name) {
  auto it = waarden_.find(Naam(key, name));
  if (it == waarden_.end() || !it->second.is_dword) return std::nullopt;
  return it->second.dword;
}

bool GeheugenRegister::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
  Waarde& w = waarden_[Naam(key, name)];
  w.is_dword = true;
  w.dword = value;
  w.tekst.clear();
  return true;
}

std::optional<std::string> GeheugenRegister::ReadString(const std::string& key,
                                                        const std::string& name) {
  auto it = waarden_.find(Naam(key, name));
  if (it == waarden_.end() || it->second.is_dword) return std::nullopt;
  return it->second.tekst;
}

bool GeheugenRegister::WriteString(const std::string& key, const std::string& name,
                                   const std::string& value) {
  Waarde& w = waarden_[Naam(key, name)];
  w.is_dword = false;
  w.dword = 0;
  w.tekst = value;
  return true;
}

bool GeheugenRegister::DeleteKey(const std::string& key) {
  const std::string k = NormaliseerRegisterSleutel(key);
  for (auto it = waarden_.begin(); it != waarden_.end();) {
    const std::string& stored = it->first;
    const std::string stored_key = stored.substr(0, stored.find('\0'));
    // The backslash test stops at whole key parts: deleting "A\B" also takes "A\B\C" but leaves
    // "A\BC".
    const bool under = stored_key == k ||
                       (stored_key.size() > k.size() && stored_key.compare(0, k.size(), k) == 0 &&
                        stored_key[k.size()] == '\\');
    it = under ? waarden_.erase(it) : std::next(it);
  }
  return true;
}
