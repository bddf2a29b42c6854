#include "ui/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include "app/log.h"
#include "app/translate.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "store/restore_locatie.h"
#include "ui/form_translator.h"

namespace {

QString Groep(const std::string& key) {
  return Cp1252ToQString(NormaliseerRegisterSleutel(key))
      .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString Sleutel(const std::string& key, const std::string& name) {
  const QString group = Groep(key);
  const QString value = Cp1252ToQString(name);
  return group.isEmpty() ? value : group + QLatin1Char('/') + value;
}

const QRegularExpression& DwordVorm() {
  static const QRegularExpression re(QStringLiteral("^dword:([0-9a-fA-F]{8})$"));
  return re;
}

// The file holds the client key of the online matching: no one but its
// owner may read it, at any moment. A folder made for it is the owner's
// alone; the file takes away the rights of others, and with maak is made
// empty and private when missing. Qt's atomic write gives its temporary file
// those rights when it replaces an existing file, and the file then keeps
// them.
void MaakPrive(const QString& path, bool maak) {
  if (maak) {
    platform::MaakPriveMap(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString());
  }
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (maak ? O_CREAT : 0), 0600);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
    ::fchmod(fd, st.st_mode & 0700);
  }
  ::close(fd);
}

// QSettings names no reason for a write it could not do, goes past the
// platform layer, and holds a change it could not write as pending for
// every later write: a side file as large as the new file, written through
// that layer before anything changes, asks the disk. The errno of the
// refusal, or 0.
int ProefSchrijf(const std::string& pad) {
  const std::string proef = pad + ".proef~";
  platform::FileErrorWatch watch;
  int64_t grootte = 0;
  {
    platform::RawFile f;
    if (platform::FileExists(pad) && f.Open(pad, platform::FileMode::Read)) grootte = f.Size();
  }
  const std::string bytes(static_cast<size_t>(grootte) + 4096, '\n');
  bool gelukt = false;
  {
    platform::RawFile f;
    gelukt = f.Open(proef, platform::FileMode::Create) && f.WriteAt(0, bytes.data(), bytes.size());
  }
  if (platform::FileExists(proef)) static_cast<void>(platform::RemoveFile(proef));
  if (gelukt) return 0;
  return watch.First() ? watch.First()->code : EIO;
}

}  // namespace

IniRegister::IniRegister(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
  // A file of an older version may still be open to others.
  MaakPrive(path, false);
}

IniRegister::~IniRegister() = default;

QString IniRegister::StandaardPad() {
  return QString::fromStdString(platform::ProgramConfigFolder()) + QStringLiteral("/registry.ini");
}

std::vector<std::pair<QString, QVariant>> IniRegister::Stand(const QStringList& sleutels) const {
  std::vector<std::pair<QString, QVariant>> stand;
  for (const QString& s : sleutels) stand.emplace_back(s, settings_->value(s));
  return stand;
}

bool IniRegister::KanSchrijven() {
  const QString pad = settings_->fileName();
  MaakPrive(pad, true);
  fout_.clear();
  const std::string bestand = QFile::encodeName(pad).toStdString();
  const int reden = ProefSchrijf(bestand);
  if (reden == 0) return true;
  fout_ = TranslateTekst("Kan niet schrijven naar ") + platform::PathToMessageText(bestand) + " (" +
          MapFoutReden(reden) + ")";
  WriteLog("Register: " + platform::MessageTextToProgramText(fout_));
  return false;
}

bool IniRegister::Sync(const std::vector<std::pair<QString, QVariant>>& stand) {
  settings_->sync();
  if (settings_->status() == QSettings::NoError) return true;
  const std::string bestand = QFile::encodeName(settings_->fileName()).toStdString();
  fout_ = TranslateTekst("Kan niet schrijven naar ") + platform::PathToMessageText(bestand);
  WriteLog("Register: " + platform::MessageTextToProgramText(fout_));
  // What the file did not take is not kept either: the values go back to
  // those of the file.
  for (const auto& [sleutel, waarde] : stand) {
    if (waarde.isValid()) {
      settings_->setValue(sleutel, waarde);
    } else {
      settings_->remove(sleutel);
    }
  }
  return false;
}

std::optional<uint32_t> IniRegister::ReadDword(const std::string& key, const std::string& name) {
  const QVariant v = settings_->value(Sleutel(key, name));
  if (!v.isValid()) return std::nullopt;
  const QRegularExpressionMatch m = DwordVorm().match(v.toString());
  if (!m.hasMatch()) return std::nullopt;
  return static_cast<uint32_t>(m.captured(1).toUInt(nullptr, 16));
}

bool IniRegister::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
  if (!KanSchrijven()) return false;
  const QString sleutel = Sleutel(key, name);
  const auto stand = Stand({sleutel});
  settings_->setValue(sleutel, QStringLiteral("dword:%1").arg(value, 8, 16, QLatin1Char('0')));
  return Sync(stand);
}

std::optional<std::string> IniRegister::ReadString(const std::string& key,
                                                   const std::string& name) {
  const QVariant v = settings_->value(Sleutel(key, name));
  if (!v.isValid()) return std::nullopt;
  const QString text = v.toString();
  if (DwordVorm().match(text).hasMatch()) return std::nullopt;
  bool compleet = false;
  std::string tekst = QStringToCp1252(text, &compleet);
  if (compleet) return tekst;
  // Letters Windows-1252 lacks (a language file named in another script)
  // come back in the marked form they were written in, never as "?".
  tekst = platform::PathToMessageText(text.toStdString());
  if (tekst.empty() || tekst.front() != platform::kPadBegin) {
    WriteLog("Register: waarde " + QStringToCp1252(Sleutel(key, name)) +
             " is niet te lezen en wordt overgeslagen");
    return std::nullopt;
  }
  return tekst;
}

bool IniRegister::WriteString(const std::string& key, const std::string& name,
                              const std::string& value) {
  if (!KanSchrijven()) return false;
  const QString sleutel = Sleutel(key, name);
  const auto stand = Stand({sleutel});
  settings_->setValue(sleutel, Cp1252ToQString(value));
  return Sync(stand);
}

bool IniRegister::DeleteKey(const std::string& key) {
  const QString group = Groep(key);
  if (group.isEmpty()) return false;  // never the whole registry
  settings_->beginGroup(group);
  QStringList sleutels = settings_->allKeys();
  settings_->endGroup();
  if (sleutels.isEmpty()) return true;  // nothing to write
  if (!KanSchrijven()) return false;
  for (QString& s : sleutels) s = group + QLatin1Char('/') + s;
  const auto stand = Stand(sleutels);
  settings_->remove(group);
  return Sync(stand);
}
