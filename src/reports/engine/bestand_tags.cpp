#include "reports/engine/bestand_tags.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/translate.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "reports/engine/sjabloon_gebruiker.h"
#include "reports/persoon_data.h"
#include "reports/rapport_zandbak.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

using Tabel = PersoonTags::Tabel;

std::string Trim(std::string_view t) {
  while (!t.empty() &&
         (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
    t.remove_prefix(1);
  while (!t.empty() &&
         (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
    t.remove_suffix(1);
  return std::string(t);
}

bool HeeftSchijf(std::string_view t) {
  return t.size() >= 2 && t[1] == ':' &&
         ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'));
}

bool HeeftPuntPunt(std::string_view t) { return t.find("..") != std::string_view::npos; }

// The text of a parameter that is a text or a number.
bool ParmTekst(const Parm& p, std::string& tekst) {
  if (p.soort == Parm::kTekst) {
    tekst = p.tekst;
    return true;
  }
  if (p.soort == Parm::kGetal) {
    tekst = std::to_string(p.getal);
    return true;
  }
  return false;
}

std::string ProgrammaTekst(const std::string& pad) { return platform::PathToProgramText(pad); }

}  // namespace

std::string RapportBestandTags::NaarPad(const std::string& tekst) {
  std::string t = tekst;
  std::replace(t.begin(), t.end(), '\\', '/');
  return platform::ProgramTextToPath(t);
}

uint8_t Sjab::BestandsModus(std::string_view tekst) {
  if (tekst == "overwrite") return extendedFile::kGewoon;
  if (tekst == "ifNewer") return extendedFile::kVergelijk;
  if (tekst == "ifNotExist") return extendedFile::kAlsNieuw;
  if (tekst == "append") return extendedFile::kToevoegen;
  return extendedFile::kVergelijk;
}

std::string Sjab::MaakBestandsnaam(const std::string& patroon, const PERSOON_REC* persoon) {
  environment env;
  env.mode = kModusUitvoeren;
  env.paramContext = 2;
  std::string tekst = patroon;
  extendedFile in(&tekst);
  in.Open("r");
  std::string naam;
  extendedFile uit(&naam);
  ExecuteBlock(in, uit, persoon, env, false);
  bool alleen_punten = true;
  for (char& c : naam) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') {
      c = static_cast<char>(u - 'A' + 'a');
    } else if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.')) {
      c = '_';
    }
    if (c != '.') alleen_punten = false;
  }
  // "." and ".." name folders, never a report file.
  if (alleen_punten) return {};
  return naam;
}

RapportZandbak& Sjab::Zandbak() {
  if (zandbak_) return *zandbak_;
  zandbak_ = std::make_unique<RapportZandbak>();
  RapportZandbak& z = *zandbak_;
  z.VoegSchrijfMap(RapportUitvoerMap());
  if (!output_folder.empty()) z.VoegSchrijfMap(output_folder);
  z.VoegLeesMap(sjabloon_map_);
  for (const std::string* map :
       {&res_.pakket_lib_map, &res_.gebruiker_lib_map, &res_.programma_lib_map})
    if (!map->empty()) z.VoegLeesMap(*map);
  if (boom_) {
    const StamboomHeader& h = boom_->Header();
    for (const auto* veld : {&h.materialFolder, &h.pathVariable1, &h.pathVariable2,
                             &h.pathVariable3, &h.pathVariable4}) {
      const std::string map = StamboomHeader::Tekst(*veld);
      if (!map.empty()) z.VoegLeesMap(map);
    }
    if (!boom_->Folder().empty()) z.VoegVerbodenMap(boom_->Folder());
  }
  z.VoegVerbodenMap(platform::ProgramConfigFolder());
  z.VoegVerbodenMap(platform::ProgramDataFolder());
  const std::string eigen = VeldTekst(Configuratie.Voorkeur.SjablonenMap);
  if (!eigen.empty()) z.VoegVerbodenMap(RapportBestandTags::NaarPad(eigen));
  return z;
}

std::string Sjab::RapportUitvoerMap() {
  std::string map =
      res_.data_map.empty() ? RapportBestandTags::NaarPad(gebruiker_.RapportMap()) : res_.data_map;
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  return map;
}

bool Sjab::MagSchrijven(const std::string& pad, const extendedFile& in, std::string* canon) {
  if (Zandbak().MagSchrijven(pad, canon)) return true;
  Error(TranslateTekst("Schrijven buiten de rapportmap niet toegestaan: ") + ProgrammaTekst(pad), 2,
        in);
  return false;
}

bool Sjab::MagLezen(const std::string& pad, const extendedFile& in, std::string* canon) {
  if (Zandbak().MagLezen(pad, canon)) return true;
  Error(TranslateTekst("Lezen buiten de sjabloonmappen niet toegestaan: ") + ProgrammaTekst(pad), 2,
        in);
  return false;
}

struct RapportBestandTagsImpl {
  static int MetaPath(Sjab& s, TagAanroep& a);
  static int MetaWindow(Sjab& s, TagAanroep& a);
  static int MetaLink(Sjab& s, TagAanroep& a);
  static int FileMode(Sjab& s, TagAanroep& a);
  static int FileName(Sjab& s, TagAanroep& a);
  static int FilePath(Sjab& s, TagAanroep& a);
};

int RapportBestandTagsImpl::MetaPath(Sjab& s, TagAanroep& a) {
  if (a.aantal == 0) return 0;
  s.output_folder.clear();
  // The folder text may hold tags.
  std::string sjabloon = a.parms[0].soort == Parm::kTag
                             ? std::string(s.tags().NaamVan(a.parms[0].getal))
                             : a.parms[0].tekst;
  std::string tekst;
  {
    environment env = a.env;
    env.mode = kModusUitvoeren;
    env.paramContext = 2;
    extendedFile in(&sjabloon);
    in.Open("r");
    extendedFile uit(&tekst);
    s.ExecuteBlock(in, uit, a.persoon, env, false);
  }
  bool leeg_maken = false;
  bool maken = false;
  for (int i = 1; i < a.aantal; ++i) {
    // A tag word has no first character: no option.
    if (a.parms[i].soort != Parm::kTekst || a.parms[i].tekst.empty()) continue;
    const char c = a.parms[i].tekst[0];
    if (c == 'c' || c == 'C') leeg_maken = true;
    if (c == 'g' || c == 'G') maken = true;
  }
  tekst = Trim(tekst);
  if (HeeftSchijf(tekst)) {
    s.Error("Schijfspecificatie niet toegestaan", 2, a.in);
    return 0;
  }
  if (HeeftPuntPunt(tekst)) {
    s.Error("Gebruik .. in het pad niet toegestaan", 2, a.in);
    return 0;
  }
  const std::string root = s.RapportUitvoerMap();
  std::string map;
  const bool absoluut = !tekst.empty() && (tekst[0] == '\\' || tekst[0] == '/');
  if (absoluut) {
    map = RapportBestandTags::NaarPad(tekst);
    if (!RapportZandbak::LigtIn(RapportZandbak::Canoniek(root), RapportZandbak::Canoniek(map))) {
      s.Error("Absoluut pad in _METAPATH, overweeg hier een relatief tov de uitvoermap", 1, a.in);
      if (!s.Zandbak().MagSchrijven(map)) {
        if (s.Zandbak().IsVerboden(map)) {
          s.Error(TranslateTekst("Schrijven in deze map niet toegestaan: ") + ProgrammaTekst(map),
                  2, a.in);
          return 0;
        }
        if (!s.gebruiker().VraagMapAkkoord(s.resultaten().sjabloon, map)) {
          // Nothing of this report may land anywhere else.
          s.Error(TranslateTekst("Schrijven in de map niet toegestaan: ") + ProgrammaTekst(map), 1,
                  a.in);
          s.resultaten().afbreken = true;
          return 0;
        }
        s.Zandbak().VoegSchrijfMap(map);
      }
    }
  } else {
    map = root + "/" + RapportBestandTags::NaarPad(tekst);
  }
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  std::error_code fout;
  if (maken) {
    if (!s.MagSchrijven(map, a.in)) return 0;
    fs::create_directories(map, fout);
    if (!fs::is_directory(map, fout)) {
      s.Error("Doelmap kan niet gemaakt worden", 2, a.in);
      return 0;
    }
  } else if (!fs::is_directory(map, fout)) {
    s.Error("Doelmap bestaat niet", 2, a.in);
    return 0;
  }
  if (!s.MagSchrijven(map, a.in)) return 0;
  if (leeg_maken) {
    // Emptying a folder a template names is never done.
    if (!s.gebruiker().ShowVraag(ProgrammaTekst(map) +
                                 TranslateTekst(" kan niet worden leegmaakt ivm veiligheid. "
                                                "Doorgaan?"))) {
      s.resultaten().afbreken = true;
      s.Error("Parameter c bij _METAPATH wordt niet meer ondersteund", 1, a.in);
    }
  }
  s.output_folder = map + "/";
  return 0;
}

int RapportBestandTagsImpl::MetaWindow(Sjab& s, TagAanroep&) {
  s.output_folder.clear();
  return 0;
}

int RapportBestandTagsImpl::MetaLink(Sjab& s, TagAanroep& a) {
  std::string tekst;
  if (a.aantal == 1 && ParmTekst(a.parms[0], tekst)) s.link_pattern = tekst;
  return 0;
}

int RapportBestandTagsImpl::FileMode(Sjab& s, TagAanroep& a) {
  if (a.aantal == 0) {
    a.waarde.tekst = s.output_type;
    return 0;
  }
  if (a.aantal != 2) s.Error("Fout in parameters", 2, a.in);
  std::string type;
  ParmTekst(a.parms[0], type);
  type.erase(0, std::min(type.size(), type.find_first_not_of('.')));
  s.output_type = type;
  std::string modus;
  s.file_mode = a.aantal >= 2 && ParmTekst(a.parms[1], modus)
                    ? Sjab::BestandsModus(modus)
                    : static_cast<uint8_t>(extendedFile::kVergelijk);
  return 0;
}

int RapportBestandTagsImpl::FileName(Sjab& s, TagAanroep& a) {
  if (a.aantal != 1) {
    a.waarde.tekst = s.file_pattern;
    return 0;
  }
  std::string tekst;
  if (ParmTekst(a.parms[0], tekst)) {
    s.file_pattern = tekst;
  } else if (a.parms[0].tag == Tag("_METALINK")) {
    s.file_pattern = s.link_pattern;
  }
  return 0;
}

int RapportBestandTagsImpl::FilePath(Sjab& s, TagAanroep& a) {
  a.waarde.tekst = ProgrammaTekst(s.RapportUitvoerMap()) + "/";
  a.escape = false;
  return 0;
}

void RapportBestandTags::Registreer(Tabel& t) {
  using I = RapportBestandTagsImpl;
  t[Tag("_METAPATH")] = &I::MetaPath;
  t[Tag("_METAWINDOW")] = &I::MetaWindow;
  t[Tag("_METALINK")] = &I::MetaLink;
  t[Tag("_FILEMODE")] = &I::FileMode;
  t[Tag("_FILENAME")] = &I::FileName;
  t[Tag("_FILEPATH")] = &I::FilePath;
}
