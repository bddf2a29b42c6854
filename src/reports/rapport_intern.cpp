/*
 * Collects an HTML page in memory and ends it in a file and a preview. The constructor puts the
 * head in the page, the caller appends body text, and Sluit settles the privacy check, adds the
 * footer, writes and opens. The destructor runs Sluit if nobody did. Each way out of Sluit that
 * returns leaves the page text empty, so Pagina must be read before it.
 */
#include "reports/rapport_intern.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/file_utils.h"
#include "app/log.h"
#include "app/sorteren.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "frames/rapport_privacy.h"
#include "platform/cp1252.h"
#include "reports/engine/uitvoer_map.h"
#include "settings/configuratie.h"

std::function<void(const std::string&, int32_t)> RapportIntern::OpenVoorbeeld;
std::function<std::string()> RapportIntern::Nu;

namespace {

std::string NuTekst() {
  if (RapportIntern::Nu) return RapportIntern::Nu();
  const std::time_t t = std::time(nullptr);
  std::tm lokaal{};
  localtime_r(&t, &lokaal);
  // Milliseconds since local midnight: 14:05:30 gives 50730 seconds, so 50730000. A full day stays
  // well within 32 bits.
  const uint32_t ms =
      static_cast<uint32_t>(((lokaal.tm_hour * 60 + lokaal.tm_min) * 60 + lokaal.tm_sec) * 1000);
  return DatumToTekst(DatumVandaag(), 0, false) + " " + TijdMsToTekst(ms, 1);
}

}  // namespace

std::string RapportIntern::Kop(const std::string& titel, const std::string& lettertype,
                               int grootte) {
  std::string kop = "<html><head><style type=text/css> body,td{ font-family: ";
  // The chosen font goes in front, so the browser falls back to Helvetica when it is absent or
  // left empty.
  if (!lettertype.empty()) kop += lettertype + ", ";
  kop += "Helvetica, sans-serif; font-size: " + std::to_string(grootte) + "pt;}";
  kop += ".navul {color: #000000;text-decoration: underline;}";
  kop += "A.nav {color: #000000;text-decoration: none;}";
  kop += "A.link {color: #0000FF;text-decoration: none;}";
  kop += "A.hover {helvetica;text-decoration: underline;}";
  kop += "</style><title>" + titel + "</title></head><body>";
  return kop;
}

std::string RapportIntern::Voet(const std::string& versie, const std::string& tijd,
                                const std::string& gebruiker) {
  std::string voet =
      "<p><small>" + TranslateTekst("Gegenereerd met") + " Helmrod " + versie + " " + tijd;
  if (!gebruiker.empty()) voet += " " + TranslateTekst("door") + " " + gebruiker;
  voet += "</small></p></body></html>";
  return voet;
}

bool RapportIntern::SchrijfPagina(const std::string& pad, const std::string& pagina) {
  std::FILE* f = std::fopen(pad.c_str(), "wb");
  if (f == nullptr) return false;
  std::string uit;
  // Leaves room for one line end per 32 bytes; a page with more only makes the string grow.
  uit.reserve(pagina.size() + pagina.size() / 32);
  for (char c : pagina) {
    // Page text must use a bare LF: a CR LF in it would come out as CR CR LF.
    if (c == '\n') uit += '\r';
    uit += c;
  }
  const bool goed = std::fwrite(uit.data(), 1, uit.size(), f) == uit.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, as buffered data may fail only then.
  return std::fclose(f) == 0 && goed;
}

RapportIntern::RapportIntern(const std::string& titel, int32_t vensterSoort, PaginaPrivacy privacy)
    : venster_soort_(vensterSoort), privacy_(privacy) {
  pagina_ = Kop(titel, VeldTekst(Configuratie.Voorkeur.RapportLettertype),
                Configuratie.Voorkeur.RapportLettergrootte);
}

RapportIntern::~RapportIntern() {
  if (gesloten_) return;
  // An exception may not leave a destructor, so it ends in the log.
  try {
    Sluit();
  } catch (const std::exception& e) {
    WriteLog(e.what());
  }
}

std::string RapportIntern::Sluit() {
  // Set before any work, so that the destructor does not start a second attempt when a step below
  // throws.
  gesloten_ = true;
  if (privacy_ == PaginaPrivacy::NaVraag && Configuratie.Voorkeur.PrivacyfilterAan != 0 &&
      !PrivacyBeslist()) {
    WriteLog("Overzicht zonder privacyvraag geweigerd");
    pagina_.clear();
    return {};
  }
  pagina_ += Voet(ProgrammaVersie, NuTekst(), VeldTekst(Configuratie.Voorkeur.GebruikerNaam));
  const std::string map = RapportMapOfTemp();
  std::string fout;
  const std::string genummerd = MaakEigenMap(map, {}, &fout);
  const std::filesystem::path pad =
      std::filesystem::path(genummerd.empty() ? map : genummerd) / "tmphelmrod.html";
  // Without a folder of its own there is no path to report; the message then uses what
  // MaakEigenMap left in fout.
  const std::string padTekst =
      genummerd.empty() ? fout + "/tmphelmrod.html" : platform::PathToMessageText(pad.string());
  if (genummerd.empty() || !SchrijfPagina(pad.string(), pagina_)) {
    // The folder is removed only after GeefEigenMapOp agrees. The file goes first, as remove takes
    // a folder only when it is empty.
    if (!genummerd.empty() && GeefEigenMapOp(genummerd)) {
      std::error_code weg;
      std::filesystem::remove(pad, weg);
      std::filesystem::remove(genummerd, weg);
    }
    ShowFout(TranslateTekst("Het overzicht kan niet worden geschreven naar ") + padTekst);
    pagina_.clear();
    return {};
  }
  pagina_.clear();
  if (OpenVoorbeeld) OpenVoorbeeld(pad.string(), venster_soort_);
  return pad.string();
}
