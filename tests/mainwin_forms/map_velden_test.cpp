// The folders the user names in the preferences and the tree properties,
// and the settings file behind them, on the program as it starts for a user
// whose home is named in other scripts, started from a folder of its own:
// OK without a change leaves the settings file byte for byte; "~" is the
// home folder and any other relative folder is refused before anything is
// made; a folder too long for the tree is refused in the words the
// preferences use; a GEDCOM file in the program's own GEDCOM folder gets a
// tree proposed where a tree may go.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/pad_veld_bytes.h"
#include "fixtures/systeem_dialoog.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "fixtures/vreemde_thuis.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "mainwin/forms/dlg_eigenschappen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/voorkeuren_model.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"
#include "store/stamboom_header.h"

namespace {

namespace fs = std::filesystem;
using fixtures::SysteemKlik;
using fixtures::SysteemToets;
using fixtures::ZodraActief;

// A report font no machine has.
const char kOntbrekendFont[] = "Helmrod Proefletter";

std::string LeesAlles(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Inhoud(const fs::path& map) {
  std::set<std::string> uit;
  for (const auto& e : fs::recursive_directory_iterator(map)) uit.insert(e.path().string());
  return uit;
}

// A text field of the settings in the settings file, which holds the
// record as it is in memory after its header.
struct Veld {
  const char* naam;
  size_t plek;
  size_t grootte;
};
template <class T>
Veld VeldVan(const char* naam, const T& veld) {
  const auto* begin = reinterpret_cast<const char*>(&Configuratie);
  const auto* plek = reinterpret_cast<const char*>(&veld);
  return {naam, kConfigHeaderGrootte + static_cast<size_t>(plek - begin), sizeof(T)};
}

// The text of a field in a settings file, up to its NUL.
std::string VeldIn(const std::string& bestand, const Veld& v) {
  const std::string veld = bestand.substr(v.plek, v.grootte);
  return veld.substr(0, veld.find('\0'));
}

// The fields of the block that differ between two settings files.
std::vector<size_t> Verschillen(const std::string& voor, const std::string& na) {
  std::vector<size_t> uit;
  for (size_t i = 0; i < std::min(voor.size(), na.size()); ++i) {
    if (voor[i] != na[i]) uit.push_back(i - kConfigHeaderGrootte);
  }
  return uit;
}

std::string Lijst(const std::vector<size_t>& plekken) {
  std::string uit;
  for (size_t p : plekken) uit += " " + std::to_string(p);
  return uit;
}

// A folder field of either dialog, how to open it and what it keeps.
struct MapVeld {
  const char* naam;
  bool eigenschappen;  // of the tree properties, else of the preferences
  int pagina;          // the preferences' page
  // The folder kept, as the path on disk.
  std::string (*lees)(const Stamboom&);
};

class MapVelden : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(QFontDatabase::families().contains(kOntbrekendFont, Qt::CaseInsensitive));
    werkmapWas_ = fs::current_path();
    fs::current_path(werkmap_.Path());
    // The first start makes the settings file, which names a report font
    // this machine lacks.
    Start("");
    ZetVeldTekst(Configuratie.Voorkeur.RapportLettertype, kOntbrekendFont);
    ResetConfigFile();
    fixtures::RuimHoofdvensterOp(venster_);
    // The next start opens a tree in the home folder.
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    Start(Boom());
    ASSERT_NE(W().OpenStamboom, nullptr);
    fixtures::Activeer(W());
    kijker_.Wis();
  }
  void TearDown() override {
    fixtures::RuimHoofdvensterOp(venster_);
    fs::current_path(werkmapWas_);
  }

  void Start(const std::string& boom) {
    SetRegister(&register_);
    SetUserInterface(&kijker_);
    Configuratie = CONFIGURATIE_REC{};
    venster_ = std::make_unique<TFrmPersoon>();
    venster_->CtrlIngedrukt = [zonder = boom.empty()] { return zonder; };
    fixtures::ToonHoofdvenster(*venster_);
    venster_->Startup(boom);
    QApplication::processEvents();
  }

  // Replaces the text of a folder field in its dialog, typed, and clicks OK.
  void TypEnOk(const MapVeld& v, const QString& tekst,
               const std::function<void(QDialog&, QLineEdit&)>& na);

  TFrmPersoon& W() { return *venster_; }
  std::string Boom() const { return thuis_.Home() + "/Smit.hrdf"; }
  std::string Home() const { return thuis_.Home(); }

  fixtures::VreemdeThuis thuis_;
  fixtures::TempDir werkmap_;
  fs::path werkmapWas_;
  fixtures::Familie familie_;
  GeheugenRegister register_;
  fixtures::Kijker kijker_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// OK pressed at once leaves the settings file byte for byte: its folders in
// their marked form, the font this machine lacks, the panel widths.
TEST_F(MapVelden, OkWithoutAChangeLeavesTheSettingsFileAsItWas) {
  const std::string bestand = ConfiguratieBestandsnaam();
  const std::string voor = LeesAlles(bestand);
  ASSERT_EQ(voor.size(), kConfigBestandGrootte);
  ASSERT_EQ(fixtures::VeldBytes(Configuratie.Voorkeur.RapportMap)[0], platform::kPadBegin);
  ZodraActief<TVoorkeuren>([](TVoorkeuren& d) { SysteemKlik(d.ButOK); });
  SysteemToets(&W(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
  const std::vector<size_t> anders = Verschillen(voor, LeesAlles(bestand));
  EXPECT_TRUE(anders.empty()) << "bytes of the block changed at" << Lijst(anders);
}

// A change elsewhere writes the file, with the font and every folder as
// they were: the font is not replaced by one the machine has, and a folder
// in its marked form does not grow a separator after its end mark.
TEST_F(MapVelden, OkAfterAChangeKeepsTheFontAndTheFoldersAsTheyWere) {
  const std::string bestand = ConfiguratieBestandsnaam();
  const std::string voor = LeesAlles(bestand);
  const bool update = Configuratie.Voorkeur.ZoekUpdatesBijStart();
  ZodraActief<TVoorkeuren>([](TVoorkeuren& d) {
    d.ZetPagina(kPaginaAlgemeen);
    SysteemKlik(d.Vink(QStringLiteral("ChkUpdate")));
    SysteemKlik(d.ButOK);
  });
  SysteemToets(&W(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_NE(Configuratie.Voorkeur.ZoekUpdatesBijStart(), update);
  const std::string na = LeesAlles(bestand);
  ASSERT_EQ(na.size(), voor.size());
  EXPECT_NE(na, voor);
  const VOORKEUR_REC& k = Configuratie.Voorkeur;
  for (const Veld& v :
       {VeldVan("RapportLettertype", k.RapportLettertype), VeldVan("RapportMap", k.RapportMap),
        VeldVan("SjablonenMap", k.SjablonenMap),
        VeldVan("MapVeiligheidskopie", k.MapVeiligheidskopie), VeldVan("StartMap", k.StartMap),
        VeldVan("TaalMapGebruiker", k.TaalMapGebruiker)}) {
    EXPECT_EQ(VeldIn(na, v), VeldIn(voor, v)) << v.naam;
  }
}

std::string Instelling(const PadVeld<260>& veld) { return veld.Pad(); }

const MapVeld kMapVelden[] = {
    {"EdtMapOverzichten", false, 2,
     [](const Stamboom&) { return Instelling(Configuratie.Voorkeur.RapportMap); }},
    {"EdtMapSjablonen", false, 2,
     [](const Stamboom&) { return Instelling(Configuratie.Voorkeur.SjablonenMap); }},
    {"EdtMapVeiligheidskopie", false, kPaginaVeiligheidskopie,
     [](const Stamboom&) { return Instelling(Configuratie.Voorkeur.MapVeiligheidskopie); }},
    {"EdtMapMateriaal", true, 0,
     [](const Stamboom& b) { return StamboomHeader::Pad(b.Header().materialFolder); }},
    {"EdtHelmrod1", true, 0,
     [](const Stamboom& b) { return StamboomHeader::Pad(b.Header().pathVariable1); }},
    {"EdtHelmrod2", true, 0,
     [](const Stamboom& b) { return StamboomHeader::Pad(b.Header().pathVariable2); }},
    {"EdtHelmrod3", true, 0,
     [](const Stamboom& b) { return StamboomHeader::Pad(b.Header().pathVariable3); }},
    {"EdtHelmrod4", true, 0,
     [](const Stamboom& b) { return StamboomHeader::Pad(b.Header().pathVariable4); }},
};

// The dialog of the field, opened by its key in the main window: the field's
// text replaced by tekst, typed, and OK clicked. Then na runs on the dialog
// once it is in front again (the preferences keep it there after a refusal,
// the tree properties show it again), or, when the dialog is gone, never.
void MapVelden::TypEnOk(const MapVeld& v, const QString& tekst,
                        const std::function<void(QDialog&, QLineEdit&)>& na) {
  const auto typ = [v, tekst](QDialog& d) {
    if (auto* voorkeuren = qobject_cast<TVoorkeuren*>(&d)) voorkeuren->ZetPagina(v.pagina);
    QApplication::processEvents();
    auto* veld = d.findChild<QLineEdit*>(QString::fromLatin1(v.naam));
    ASSERT_NE(veld, nullptr) << v.naam;
    SysteemKlik(veld);
    SysteemToets(&d, Qt::Key_A, Qt::ControlModifier);
    fixtures::SysteemTyp(&d, tekst);
    EXPECT_EQ(veld->text(), tekst);
  };
  const auto daarna = [v, na](QDialog& d) {
    if (!d.isVisible()) return;
    auto* veld = d.findChild<QLineEdit*>(QString::fromLatin1(v.naam));
    if (na) na(d, *veld);
  };
  if (v.eigenschappen) {
    QPointer<QTimer> weer;
    ZodraActief<TDlgEigenschappen>([=, this, &weer](TDlgEigenschappen& d) {
      typ(d);
      // Shown again after a refusal, once the message was given.
      weer = ZodraActief<TDlgEigenschappen>([=](TDlgEigenschappen& w) { daarna(w); },
                                            [this] { return !kijker_.gevraagd.empty(); });
      SysteemKlik(d.butOK);
    });
    SysteemToets(&W(), Qt::Key_E, Qt::ControlModifier);
    delete weer.data();
  } else {
    ZodraActief<TVoorkeuren>([=](TVoorkeuren& d) {
      typ(d);
      SysteemKlik(d.ButOK);
      daarna(d);
    });
    SysteemToets(&W(), Qt::Key_I, Qt::ControlModifier);
  }
}

// "~" and "~/..." typed into any folder field are the home folder, made
// there; any other relative folder is refused in words on its page, with
// the focus back in the field, and nothing is made or kept. The program runs
// from a folder of its own, where nothing may land.
TEST_F(MapVelden, ATypedFolderIsInTheHomeFolderOrRefusedBeforeAnythingIsMade) {
  const std::string rapp = "rapp \xE6\x97\xA5\xE6\x9C\xAC";
  const struct {
    std::string getypt;
    std::string map;  // the folder on disk, empty when refused
  } teksten[] = {
      {"~/" + rapp, Home() + "/" + rapp},
      {"~", Home()},
      {rapp, ""},
      {"./" + rapp, ""},
      {"~ander/" + rapp, ""},
  };
  for (const MapVeld& v : kMapVelden) {
    for (const auto& t : teksten) {
      SCOPED_TRACE(std::string(v.naam) + " " + t.getypt);
      const std::set<std::string> werk = Inhoud(werkmap_.Path());
      const std::string was = v.lees(*W().OpenStamboom);
      kijker_.Wis();
      bool terug = false;
      TypEnOk(v, QString::fromStdString(t.getypt), [&](QDialog& d, QLineEdit& veld) {
        terug = true;
        if (auto* voorkeuren = qobject_cast<TVoorkeuren*>(&d)) {
          EXPECT_EQ(voorkeuren->Pagina(), v.pagina);
        }
        EXPECT_EQ(d.focusWidget(), &veld);
        EXPECT_EQ(veld.text().toStdString(), t.getypt);
        SysteemToets(&d, Qt::Key_Escape);
      });
      EXPECT_EQ(Inhoud(werkmap_.Path()), werk);
      if (t.map.empty()) {
        EXPECT_TRUE(terug);
        ASSERT_EQ(kijker_.gevraagd.size(), 1u);
        EXPECT_EQ(kijker_.gevraagd[0].soort, VraagSoort::Fout);
        EXPECT_EQ(kijker_.gevraagd[0].tekst,
                  "Geef het volledige pad van de map op (beginnend met / of ~): " +
                      platform::PathToMessageText(t.getypt));
        EXPECT_EQ(v.lees(*W().OpenStamboom), was);
      } else {
        EXPECT_FALSE(terug);
        EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
        EXPECT_EQ(v.lees(*W().OpenStamboom), t.map + "/");
        EXPECT_TRUE(fs::is_directory(t.map));
      }
    }
  }
}

// The tree keeps a folder in 255 bytes: one whose stored form (with its
// marks and separator) takes one byte more is refused as the preferences
// refuse a path too long, naming it as it is on disk, not counting its
// bytes as letters; one byte less is kept and made.
TEST_F(MapVelden, TheTreePropertiesRefuseAFolderTooLongInThePreferencesWords) {
  for (const bool past : {false, true}) {
    SCOPED_TRACE(past ? "past" : "een byte te veel");
    // Marks, path and separator: 255 bytes fit, 256 do not.
    const size_t bytes = past ? 252 : 253;
    const std::string map = Home() + "/" + std::string(bytes - Home().size() - 1, 'a');
    ASSERT_EQ(map.size(), bytes);
    kijker_.Wis();
    bool terug = false;
    TypEnOk(kMapVelden[3], QString::fromStdString(map), [&](QDialog& d, QLineEdit& veld) {
      terug = true;
      EXPECT_EQ(veld.text().toStdString(), map);
      SysteemToets(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(terug, !past);
    EXPECT_EQ(fs::is_directory(map), past);
    if (past) {
      EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
      EXPECT_EQ(StamboomHeader::Pad(W().OpenStamboom->Header().materialFolder), map + "/");
      continue;
    }
    ASSERT_EQ(kijker_.gevraagd.size(), 1u);
    EXPECT_EQ(kijker_.gevraagd[0].tekst,
              "Dit pad is te lang om op te slaan: " + platform::PathToMessageText(map));
  }
}

// A GEDCOM file in the program's own GEDCOM folder, opened from the main
// window or chosen in the import dialog: the tree proposed lies where a tree
// may go, no refusal comes before the dialog, and the import makes it there.
TEST_F(MapVelden, AGedcomFileInTheGedcomFolderGetsATreeProposedWhereATreeMayGo) {
  const std::string gedcomMap = TDlgGedcom::GedcomMap();
  ASSERT_TRUE(fs::is_directory(gedcomMap));
  const std::string ged = gedcomMap + "/klein.ged";
  std::ofstream(ged, std::ios::binary) << "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jan /Smit/\n"
                                          "0 TRLR\n";
  const std::set<std::string> inGedcomMap = Inhoud(gedcomMap);
  W().KiesOpenBestand = [&](const std::string&) { return std::optional<std::string>(ged); };
  for (const bool inDialoog : {false, true}) {
    SCOPED_TRACE(inDialoog ? "gekozen in de dialoog" : "geopend in het hoofdvenster");
    const std::string open = W().OpenStamboom->ContainerPad();
    kijker_.Wis();
    std::string voorstel;
    ZodraActief<TDlgGedcom>([&](TDlgGedcom& d) {
      if (inDialoog) {
        d.KiesGedcom = [&](const std::string&) { return ged; };
        SysteemKlik(d.SpeedButton1);
      }
      EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
      voorstel = d.Output->text().toStdString();
      EXPECT_TRUE(d.ButImport->isEnabled());
      EXPECT_EQ(fs::path(voorstel).stem(), "klein") << voorstel;
      // The folder of trees the dialog remembers for the run may be one an
      // earlier test has taken away since.
      fs::create_directories(fs::path(voorstel).parent_path());
      SysteemKlik(d.ButImport);
      SysteemKlik(d.butOK);
    });
    if (inDialoog) {
      SysteemToets(&W(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      SysteemToets(&W(), Qt::Key_O, Qt::ControlModifier);
    }
    ASSERT_NE(W().OpenStamboom, nullptr);
    const std::string boom = W().OpenStamboom->ContainerPad();
    ASSERT_NE(boom, open);
    EXPECT_EQ(fs::path(boom).stem(), "klein");
    EXPECT_EQ(fs::path(boom).parent_path(), fs::path(voorstel).parent_path());
    EXPECT_NE(fs::path(boom).parent_path(), fs::path(gedcomMap));
    EXPECT_TRUE(fs::is_regular_file(boom));
    EXPECT_EQ(Inhoud(gedcomMap), inGedcomMap);
    // The next round starts from the tree it started from.
    W().OpenBestand(Boom());
    fs::remove(boom);
  }
}

}  // namespace
