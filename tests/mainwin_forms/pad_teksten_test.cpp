// Every text a person reads that names a path in a folder whose name
// Windows-1252 cannot hold shows the path as it is on disk: driven through
// the real entries with a scratch folder "Łódź 日本", each row finds the
// path whole in the text as a widget shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/frm_vensters.h"
#include "app/open_check.h"
#include "app/vensters.h"
#include "checks/aantekeningen.h"
#include "checks/forms/frm_zoeker.h"
#include "fixtures/stille_voortgang.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/tijdelijke_boom.h"
#include "platform/file_io.h"
#include "reports/rapport_menu.h"
#include "reports/rapport_zandbak.h"
#include "reports/wizard_web.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"
#include "store/restore_locatie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"

namespace fs = std::filesystem;

namespace {

// "Łódź 日本" in UTF-8, as the file system holds it.
const std::string kMapNaam =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC";

// The texts of the messages asked since the last call, as a widget shows them.
std::vector<QString> Getoond(open_test::Omgeving& o) {
  // The messages are held in the program's Windows-1252 text. Converting them with the function
  // the widgets use shows whether letters outside that code page come through.
  std::vector<QString> teksten;
  for (const std::string& t : o.Meldingen()) teksten.push_back(Cp1252ToQString(t));
  return teksten;
}

// A tree saved at pad, and a backup of it; the backup's path.
std::string BoomMetKopie(open_test::Omgeving& o, const std::string& pad) {
  // The tree gets the path under test, while the archive lies directly in the environment's own
  // folder. So the difficult letters can enter a message only through the tree's path. The tree
  // object goes out of scope on return, so it is no longer in use when a caller restores over the
  // file.
  open_test::VoegToeEnBewaar(pad, "Oud", 2);
  const std::string archief = o.Pad("kopie.hrx");
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad));
  fixtures::StilleVoortgang voortgang;
  Veiligheidskopie kopie(boom, archief, voortgang);
  EXPECT_TRUE(kopie.Run({}));
  return archief;
}

// One way to make the program name a path. toon receives the folder and must fill pad itself; the
// test then looks for that exact path in every text returned.
struct Geval {
  const char* naam;
  // Drives the entry with the scratch folder map; the shown texts, and the
  // path each must hold whole.
  std::function<std::vector<QString>(open_test::Omgeving&, const std::string& map,
                                     std::string& pad)>
      toon;
};

const Geval kGevallen[] = {
    {"the restore that cannot put the tree in place",
     [](open_test::Omgeving& o, const std::string& map, std::string& pad) {
       pad = map + "/T.hrdf";
       const std::string archief = BoomMetKopie(o, pad);
       std::vector<ZipItem> items;
       std::string fout;
       EXPECT_TRUE(LeesZipItems(archief, items, fout)) << fout;
       const HerstelPlan plan =
           MaakHerstelPlan(items, fs::file_size(archief), pad, map + "/materiaal", true, false);
       // Makes the rename that puts the restored tree in place fail with EACCES, so the restore
       // gets as far as its last step. The faults are global and are cleared again after the call,
       // or a later case would run into them.
       platform::ClearFaults();
       platform::InjectFault(platform::FaultOp::Rename, "T.hrdf.~herstel", 1, EACCES);
       EXPECT_FALSE(VoerHerstelUit(archief, plan, nullptr, fout));
       platform::ClearFaults();
       return std::vector<QString>{Cp1252ToQString(fout)};
     }},
    {"the restore of a file that is no backup",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/geen.hrx";
       std::ofstream(pad) << "geen zip";
       return std::vector<QString>{Cp1252ToQString(WeigerVeiligheidskopie(pad))};
     }},
    {"a file operation that failed",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/T.hrdf";
       // No file is touched here: the error record is filled by hand and only its wording is
       // checked.
       platform::FileError fout;
       fout.write = true;
       fout.path = pad;
       fout.code = EACCES;
       return std::vector<QString>{Cp1252ToQString(BestandFoutTekst(fout))};
     }},
    {"the window list's row and menu item of a window whose caption holds it",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       // Besides the letters of the folder this caption has characters that mean something in
       // markup and in menu texts, so a mistake in escaping shows up as well.
       pad = map + "/Smit (2 personen) & <kinderen>";
       TFrmVensters lijst;
       QMenu menu;
       // The global points at a local object, so it is set back to null before the lambda returns.
       FrmVensters = &lijst;
       lijst.SetVensterMenu(&menu);
       QWidget hoofd;
       QWidget venster;
       venster.setWindowTitle(QString::fromStdString(pad));
       lijst.AddVenster(&hoofd, kVensterHoofd);
       lijst.AddVenster(&venster, kVensterPersonen);
       std::vector<QString> getoond;
       const QString cel = lijst.GrdVenster->CelTekst(0, 1);
       // The cell is markup: its text as the grid draws it.
       getoond.push_back(cel.mid(cel.indexOf(QStringLiteral("&nbsp;")) + 6)
                             .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                             .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                             .replace(QStringLiteral("&gt;"), QStringLiteral(">")));
       // value(1) gives a null pointer when the menu has fewer than two items. The empty text then
       // fails the check below and nothing crashes.
       getoond.push_back(menu.actions().value(1) ? menu.actions()[1]->text() : QString());
       // The list holds pointers to two local widgets, so both are taken out before they are
       // destroyed.
       lijst.RemoveVenster(&venster);
       lijst.RemoveVenster(&hoofd);
       FrmVensters = nullptr;
       return getoond;
     }},
    {"the finder's list that cannot be saved",
     [](open_test::Omgeving& o, const std::string& map, std::string& pad) {
       // The folder "weg" is never made, so writing the list must fail. The path is returned by
       // KiesBewaarPad, which takes the place of the save dialog.
       pad = map + "/weg/lijst.txt";
       TFrmZoeker zoeker(nullptr, nullptr, nullptr);
       zoeker.KiesBewaarPad = [&] { return std::optional<std::string>(pad); };
       zoeker.BewaarResultaat();
       return Getoond(o);
     }},
    {"a document that is not there",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/weg.jpg";
       return std::vector<QString>{Cp1252ToQString(ControleerOpenDoel(pad).reden)};
     }},
    {"a document of an unknown kind",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/programma.sh";
       return std::vector<QString>{Cp1252ToQString(ControleerOpenDoel(pad).reden)};
     }},
    {"a tree built in a folder that is not there",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/weg";
       // The tree would lie in a missing folder. pad holds the folder and not the file, and a
       // message that names the longer path contains it as well.
       Bouwplaats bouw(pad + "/T.hrdf", "import");
       std::string fout;
       EXPECT_FALSE(bouw.Maak(fout));
       return std::vector<QString>{Cp1252ToQString(fout)};
     }},
    {"notes that cannot be saved",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/weg/T.txt";
       AantekeningenOpslag opslag(pad, map + "/kopie", "T");
       EXPECT_FALSE(opslag.Bewaar({}));
       return std::vector<QString>{Cp1252ToQString(opslag.Fout())};
     }},
    {"the web wizard's template folder that cannot be made",
     [](open_test::Omgeving& o, const std::string& map, std::string& pad) {
       // A plain file takes the place of the parent folder, so the template folder cannot be made
       // below it whatever the user's rights are.
       std::ofstream(map + "/bestand") << "x";
       pad = map + "/bestand/sjablonen";
       EXPECT_FALSE(WizardMaakSjabloonMap(pad, nullptr));
       return Getoond(o);
     }},
    {"a report whose template is not there",
     [](open_test::Omgeving& o, const std::string& map, std::string& pad) {
       pad = map + "/weg.hsj";
       EXPECT_FALSE(RunRapport({}, pad, false, false, false, false));
       return Getoond(o);
     }},
    {"a template's question to write in a folder",
     [](open_test::Omgeving&, const std::string& map, std::string& pad) {
       pad = map + "/uitvoer";
       // The letters occur twice: in the template's own name, which must open the question without
       // its folder, and in the output folder, which the common check looks for.
       const QString vraag =
           Cp1252ToQString(rapport_mappen::Vraag(map + "/" + kMapNaam + ".hsj", pad));
       EXPECT_TRUE(vraag.startsWith(QString::fromStdString("Het sjabloon " + kMapNaam + ".hsj ")))
           << vraag.toStdString();
       return std::vector<QString>{vraag};
     }},
};

// Runs every case with fresh settings and a fresh environment, so no message or file carries over
// from one to the next. The trace names the case that failed.
TEST(PadTeksten, EveryTextNamingAPathShowsItAsOnDisk) {
  for (const Geval& g : kGevallen) {
    SCOPED_TRACE(g.naam);
    Configuratie = CONFIGURATIE_REC{};
    open_test::Omgeving o;
    const std::string map = o.Pad(kMapNaam);
    // The folder really exists, so a case fails for the reason it sets up and not because its base
    // folder is missing.
    fs::create_directories(map);
    std::string pad;
    const std::vector<QString> getoond = g.toon(o, map, pad);
    // Without this an entry that gave no text would pass, since the loop below would have nothing
    // to check.
    ASSERT_FALSE(getoond.empty());
    for (const QString& tekst : getoond) {
      // The path is read as UTF-8, the way it is on disk. A letter that became a question mark or
      // turned into two others on the way makes the search fail.
      EXPECT_TRUE(tekst.contains(QString::fromStdString(pad))) << tekst.toStdString();
    }
  }
}

}  // namespace
