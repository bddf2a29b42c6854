// The registry of the current user, as the engine sees it: keys named with
// backslashes as on Windows ("\Software\Stichting Helmrod\Helmrod\Dialogs")
// holding named 32-bit numbers and texts. The ui layer stores it in an INI
// file; tests use the in-memory one below. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class Register {
 public:
  virtual ~Register() = default;
  // Empty when the value is missing, holds another type or cannot be read.
  virtual std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) = 0;
  [[nodiscard]] virtual bool WriteDword(const std::string& key, const std::string& name,
                                        uint32_t value) = 0;
  virtual std::optional<std::string> ReadString(const std::string& key,
                                                const std::string& name) = 0;
  [[nodiscard]] virtual bool WriteString(const std::string& key, const std::string& name,
                                         const std::string& value) = 0;
  // Deletes the key with its values and subkeys; true when it is gone.
  [[nodiscard]] virtual bool DeleteKey(const std::string& key) = 0;
  // After a write that returned false: the file that refused and the
  // system's reason, as a message shows them; a failed write leaves the
  // values as they were.
  virtual std::string Fout() const { return {}; }
};

// The key of the program's own settings and of its remembered answers.
inline constexpr const char* kHelmrodKey = "\\Software\\Stichting Helmrod\\Helmrod";
inline constexpr const char* kDialogsKey = "\\Software\\Stichting Helmrod\\Helmrod\\Dialogs";

// The registry in use; null until the ui installs one, and then every read
// fails and every write is lost.
Register* HuidigRegister();
// Borrows the registry; pass null to remove it.
void SetRegister(Register* reg);

// A registry that lives in memory only: for tests and runs without a desktop.
class GeheugenRegister final : public Register {
 public:
  std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) override;
  [[nodiscard]] bool WriteDword(const std::string& key, const std::string& name,
                                uint32_t value) override;
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override;
  [[nodiscard]] bool WriteString(const std::string& key, const std::string& name,
                                 const std::string& value) override;
  [[nodiscard]] bool DeleteKey(const std::string& key) override;

 private:
  struct Waarde {
    bool is_dword = false;
    uint32_t dword = 0;
    std::string tekst;
  };
  // Normalised key and value name joined by a NUL.
  std::map<std::string, Waarde> waarden_;
};

// A key without leading, trailing or doubled backslashes, so that a key
// written with and without its leading backslash is the same key.
std::string NormaliseerRegisterSleutel(const std::string& key);
