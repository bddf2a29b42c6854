// Templates named in other scripts and with "&", run from the report menu of
// the main window under a home named in Polish and Japanese: the menu shows
// each name as it is on disk, every item it lists runs, and the page's title
// (_SJABNAME) keeps every letter of the name. The menu opens with a click
// on the report button's arrow and its items are chosen with the keys,
// through the window system.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "fixtures/familie_bestand.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/vreemde_thuis.h"
#include "mainwin/forms/frm_persoon.h"
#include "reports/forms/frm_preview.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"
#include "ui/qt_dispatcher.h"

namespace rapport_namen {

namespace fs = std::filesystem;

std::string Lees(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Schrijf(const fs::path& pad, const std::string& inhoud) {
  fs::create_directories(pad.parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

QAction* ActieMetTekst(QMenu* menu, const QString& getoond) {
  for (QAction* a : menu->actions()) {
    if (a->iconText() == getoond) return a;
  }
  return nullptr;
}

// Down through an open menu to an item; false when it is not reached.
bool KiesMetToetsen(QMenu* menu, QAction* doel) {
  for (int i = 0; i < 20 && menu->activeAction() != doel; ++i)
    fixtures::SysteemToets(menu, Qt::Key_Down);
  return menu->activeAction() == doel;
}

// The page a template with this text writes: its name as the title.
constexpr char kSjabloon[] =
    "_FILEMODE(\"html\",\"overwrite\"):.\n"
    "_FILENAME(\"index.html\"):.\n"
    "_WRITBEGI\n"
    "<title>_SJABNAME</title>\n"
    "_WRITEND\n";

class RapportNamenVenster : public fixtures::FamilieBestandTest {
 protected:
  void SetUp() override {
    FamilieBestandTest::SetUp();
    if (HasFatalFailure()) return;
    SetUserInterface(&vragen_);
    sjablonen_ = thuis_.Documenten() + "/Helmrod/Invoegtoepassingen";
    rapporten_ = thuis_.Documenten() + "/Helmrod/Rapportuitvoer";
    fs::create_directories(sjablonen_);
    fs::create_directories(rapporten_);
    ZetVeldPad(Configuratie.Voorkeur.SjablonenMap, sjablonen_);
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, rapporten_);
  }
  void TearDown() override {
    SluitVoorbeelden();
    SetUserInterface(nullptr);
    FamilieBestandTest::TearDown();
  }
  static void SluitVoorbeelden() {
    std::vector<QPointer<TFrmPreview>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* p = qobject_cast<TFrmPreview*>(w)) open.emplace_back(p);
    }
    for (auto& p : open) delete p.data();
  }
  // The pages the runs wrote so far, by folder.
  std::vector<fs::path> Paginas() const {
    std::vector<fs::path> uit;
    for (const auto& e : fs::recursive_directory_iterator(rapporten_)) {
      if (e.path().filename() == "index.html") uit.push_back(e.path());
    }
    return uit;
  }

  fixtures::VreemdeThuis thuis_;
  QtDispatcher dispatcher_;
  NepVraagHandler vragen_;
  std::string sjablonen_;
  std::string rapporten_;
};

TEST_F(RapportNamenVenster, EveryTemplateTheMenuListsRunsAndItsTitleKeepsItsLetters) {
  struct Geval {
    std::string map;   // a folder under the own templates folder, "" for none
    std::string naam;  // the template's name on disk
    std::string titel;
  };
  // "Отчёт & Ко", "Мой отчёт" and "Ко & Зять".
  const std::string otchet = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 & \xD0\x9A\xD0\xBE";
  const std::string moi = "\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82";
  const std::string ko = "\xD0\x9A\xD0\xBE & \xD0\x97\xD1\x8F\xD1\x82\xD1\x8C";
  const Geval gevallen[] = {
      {"", "Jan & Piet", "Jan &amp; Piet"},
      {"", otchet, "&#1054;&#1090;&#1095;&#1105;&#1090; &amp; &#1050;&#1086;"},
      {"", moi, "&#1052;&#1086;&#1081; &#1086;&#1090;&#1095;&#1105;&#1090;"},
      {ko, moi, "&#1052;&#1086;&#1081; &#1086;&#1090;&#1095;&#1105;&#1090;"},
  };
  for (const Geval& g : gevallen) {
    Schrijf(fs::path(sjablonen_) / g.map / (g.naam + ".hsj"), kSjabloon);
  }
  QMenu* pup = W().Menu(QStringLiteral("PupRapport"));
  QMenu* gebruiker = W().Menu(QStringLiteral("MenuGebruiker"));
  ASSERT_NE(pup, nullptr);
  ASSERT_NE(gebruiker, nullptr);
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.map + "/" + g.naam);
    vragen_.gevraagd.clear();
    const size_t eerder = Paginas().size();
    // The arrow of the report button opens its menu, which runs until an
    // item is chosen: the keys come while it shows.
    bool gekozen = false;
    QTimer::singleShot(0, &W(), [&] {
      // A step that fails closes the menu, so that the click ends.
      const auto kies = [&]() -> QMenu* {
        if (!fixtures::Tot([&] { return pup->isVisible(); })) return nullptr;
        if (!KiesMetToetsen(pup, gebruiker->menuAction())) return nullptr;
        fixtures::SysteemToets(pup, Qt::Key_Right);
        if (!fixtures::Tot([&] { return gebruiker->isVisible(); })) return nullptr;
        QMenu* menu = gebruiker;
        if (!g.map.empty()) {
          QAction* map = ActieMetTekst(gebruiker, QString::fromStdString(g.map));
          if (map == nullptr || map->menu() == nullptr || !KiesMetToetsen(gebruiker, map))
            return nullptr;
          fixtures::SysteemToets(gebruiker, Qt::Key_Right);
          menu = map->menu();
          if (!fixtures::Tot([&] { return menu->isVisible(); })) return nullptr;
        }
        // Shown as it is on disk: a "&" is no shortcut mark.
        QAction* item = ActieMetTekst(menu, QString::fromStdString(g.naam));
        if (item == nullptr || !KiesMetToetsen(menu, item)) return nullptr;
        return menu;
      };
      QMenu* menu = kies();
      if (menu == nullptr) {
        pup->close();
        return;
      }
      gekozen = true;
      fixtures::SysteemToets(menu, Qt::Key_Return, {}, QStringLiteral("\r"));
    });
    const QRect knop = W().ButRapporten->rect();
    fixtures::SysteemKlik(W().ButRapporten, QPoint(knop.right() - 2, knop.center().y()));
    if (pup->isVisible()) pup->close();
    ASSERT_TRUE(gekozen);
    fixtures::NagekomenWerk();
    for (const VraagVerzoek& v : vragen_.gevraagd) ADD_FAILURE() << v.tekst;
    const std::vector<fs::path> paginas = Paginas();
    ASSERT_EQ(paginas.size(), eerder + 1);
    std::string pagina;
    for (const fs::path& p : paginas) {
      const std::string tekst = Lees(p);
      if (tekst.find("<title>" + g.titel + "</title>") != std::string::npos) pagina = tekst;
    }
    EXPECT_FALSE(pagina.empty()) << "no page titled " << g.titel;
    SluitVoorbeelden();
  }
}

}  // namespace rapport_namen
