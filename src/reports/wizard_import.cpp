/*
 * Wraps a list of old templates into one report description, and works out the kind of such a
 * template and the button states of the page that collects them. GenereerImport makes the template
 * folder, lets WizardImportTekst build the whole text in memory and writes it only when each
 * listed template could be read. Kind and mode travel in the rows as Dutch words, so what
 * WizardSoortTekst and WizardModeTekst return must stay equal to what WizardImportTekst and
 * WizardModeWoord compare with.
 */
#include "reports/wizard_import.h"

#include "app/translate.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "reports/wizard_route.h"

namespace {

// The dot is part of the result: "kaart.oud.htm" gives ".htm", a name without a dot gives an empty
// text.
std::string Extensie(const std::string& naam) {
  const size_t punt = naam.rfind('.');
  return punt == std::string::npos ? std::string() : naam.substr(punt);
}

}  // namespace

int BepaalSoort(const std::string& pad, void* owner) {
  const std::string native = platform::ProgramTextToPath(pad);
  platform::RawFile f;
  if (!f.Open(native, platform::FileMode::Read)) {
    ShowFout(TranslateTekst("Het sjabloon ") + pad + TranslateTekst(" bestaat niet"), owner);
    return 0;
  }
  std::string tekst;
  if (!platform::ReadWholeFile(native, tekst)) return 0;
  // The order decides: a text with both words is kind 1. These are plain substring searches, so
  // "_LIST" is also found inside "_LISTEND".
  if (tekst.find("_RECO") != std::string::npos) return 1;
  if (tekst.find("_LIST") != std::string::npos) return 2;
  return 3;
}

const char* WizardSoortTekst(int soort) {
  switch (soort) {
    case 1:
      return "Kaart";
    case 2:
      return "Lijst";
    case 3:
      return "Gewoon";
    default:
      return "";
  }
}

const char* WizardModeTekst(int item) {
  switch (item) {
    case 0:
      return "Indien nodig";
    case 1:
      return "Altijd";
    case 2:
      return "Als niet aanwezig";
    default:
      return "??";
  }
}

// Any other text, "Altijd" included, falls through to overwrite.
const char* WizardModeWoord(const std::string& mode) {
  if (mode == "Indien nodig") return "ifNewer";
  if (mode == "Als niet aanwezig") return "ifNotExist";
  return "overwrite";
}

// Kinds 2 and 3 need an output name before a row can be added; verwijderAan follows the selected
// row alone.
WizardToevoegStaat WizardToevoegen(bool bestandGegeven, int soort, bool naamUitGegeven,
                                   bool rijGekozen) {
  WizardToevoegStaat s;
  s.verwijderAan = rijGekozen;
  if (!bestandGegeven) return s;
  if (soort == 0 || soort == 1) {
    s.voegToeAan = true;  // a card names its files itself
  } else {
    s.naamUitAan = true;
    s.voegToeAan = naamUitGegeven;
  }
  return s;
}

// onleesbaar is only added to and decides the result, so it must come in empty. After false, uit
// lacks the sections of the unread rows.
bool WizardImportTekst(std::string& uit, const WizardImportKeuzes& k,
                       std::vector<std::string>& onleesbaar) {
  uit = "_METAINFO\n_METAPATH( \"";
  if (!k.map.empty()) uit += WizardMetScheiding(k.map);
  uit += "\"";
  if (k.creeer) uit += ", \"g\"";
  if (k.maakLeeg) uit += ", \"c\"";
  uit += " )\n_METAPRIVATE(\"priv\", \"0\")\n";
  for (const WizardImportRij& r : k.rijen) {
    std::string oud;
    if (!platform::ReadWholeFile(platform::ProgramTextToPath(r.map + r.naam), oud)) {
      onleesbaar.push_back(r.map + r.naam);
      continue;
    }
    uit += "_SJABBEGI\n_FILEMODE( \"" + Extensie(r.naam) + "\", \"" + WizardModeWoord(r.mode) +
           "\" )\n";
    if (!r.naamUit.empty()) uit += "_FILENAME( \"" + r.naamUit + "\" )\n";
    uit += "_SJABFOR()\n";
    // By BepaalSoort's test this kind holds no "_LIST" of its own, so one is put around it.
    const bool gewoon = r.soort == "Gewoon";
    if (gewoon) uit += "_LIST(_PERS)\n";
    uit += oud;
    if (gewoon) uit += "_LISTEND\n";
    uit += "\n_SJABEFOR\n_SJABEND\n";
  }
  uit += "_METAEND\n";
  return onleesbaar.empty();
}

WizardUitkomst GenereerImport(const std::string& sjabloonMap, const WizardImportKeuzes& keuzes,
                              void* owner) {
  if (!WizardMaakSjabloonMap(sjabloonMap, owner)) return WizardUitkomst::kMislukt;
  const std::string naam = WizardSjabloonNaam(keuzes.naam);
  std::string tekst;
  std::vector<std::string> onleesbaar;
  if (!WizardImportTekst(tekst, keuzes, onleesbaar)) {
    std::string lijst;
    for (const std::string& o : onleesbaar) lijst += "\n" + o;
    ShowFout(TranslateTekst("Deze sjablonen konden niet worden gelezen; er is niets geschreven:") +
                 lijst,
             owner);
    return WizardUitkomst::kMislukt;
  }
  const std::string pad = WizardMetScheiding(sjabloonMap) + platform::ProgramTextToPath(naam);
  if (!platform::WriteWholeFileAtomic(pad, tekst.data(), tekst.size())) {
    ShowFout(TranslateTekst("Het sjabloon ") + naam + TranslateTekst(" kan niet worden gecreeerd"),
             owner);
    return WizardUitkomst::kMislukt;
  }
  // Comes after the write, so that a failed write leaves no agreement behind.
  WizardKeurMapGoed(pad, keuzes.map);
  ShowInformatie(
      TranslateTekst("Conversie is klaar. Genereer dit rapport onder 'Overige rapporten'"), owner);
  return WizardUitkomst::kKlaar;
}
