// The registry of the current user, kept in an INI file under the user's XDG
// config folder. Keys keep their Windows names: "\Software\Stichting
// Helmrod\Helmrod\Dialogs" becomes the group "Software/Stichting
// Helmrod/Helmrod/Dialogs". A DWORD is stored as "dword:" and 8 hex digits,
// as the Windows registry editor writes it, so that it is told apart from a
// text. Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "app/registry.h"

class QSettings;

class IniRegister final : public Register {
 public:
  explicit IniRegister(const QString& path);
  ~IniRegister() override;
  IniRegister(const IniRegister&) = delete;
  IniRegister& operator=(const IniRegister&) = delete;

  // <XDG config>/helmrod/registry.ini
  static QString StandaardPad();

  std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) override;
  [[nodiscard]] bool WriteDword(const std::string& key, const std::string& name,
                                uint32_t value) override;
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override;
  [[nodiscard]] bool WriteString(const std::string& key, const std::string& name,
                                 const std::string& value) override;
  [[nodiscard]] bool DeleteKey(const std::string& key) override;
  std::string Fout() const override { return fout_; }

 private:
  // The values of keys as they are now, to put back when a write fails.
  std::vector<std::pair<QString, QVariant>> Stand(const QStringList& sleutels) const;
  // False, with fout_, when the folder or disk will not take the file.
  bool KanSchrijven();
  bool Sync(const std::vector<std::pair<QString, QVariant>>& stand);

  std::unique_ptr<QSettings> settings_;
  std::string fout_;
};
