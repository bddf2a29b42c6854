// The program's main windows in English, as a user who chose English sees
// them: at the default font and half again as large, at a first start and
// after a restart with the places the first one left. Every visible text is
// the English of a pair in english.atr or data of the tree, and none is cut
// (fixtures/afgekapt.h). The pictures are saved under the build folder
// (screenshots/engels) for a look by eye.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include "app/translate.h"
#include "app_forms/lange_namen.h"
#include "checks/controle.h"
#include "checks/forms/frm_controle.h"
#include "checks/forms/frm_zoeker.h"
#include "fixtures/afgekapt.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/temp_dir.h"
#include "gedcom/forms/dlg_export.h"
#include "gedcom/forms/dlg_gedcom.h"
#include "kinship/forms/frm_verwantschap.h"
#include "mainwin/forms/voorkeuren.h"
#include "reports/forms/frm_rapporten.h"
#include "reports/rapport_menu.h"
#include "textlists/forms/frm_string.h"
#include "ui/form_translator.h"
#include "ui/html_cell.h"

namespace {

const std::string kEngels =
    HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr";

// The two sides of english.atr, as the program reads its lines; the
// English in lower case too, and the texts a number goes into as patterns.
struct Paren {
  std::set<QString> nederlands;
  std::set<QString> engels;
  std::set<QString> klein;
  std::vector<QRegularExpression> met_getal;
};

const Paren& EngelsePare() {
  static const Paren paren = [] {
    Paren p;
    std::ifstream in(kEngels, std::ios::binary);
    const std::string tekst((std::istreambuf_iterator<char>(in)), {});
    size_t begin = 0;
    while (begin < tekst.size()) {
      size_t eind = tekst.find('\n', begin);
      if (eind == std::string::npos) eind = tekst.size();
      std::string regel = tekst.substr(begin, eind - begin);
      begin = eind + 1;
      if (!regel.empty() && regel.back() == '\r') regel.pop_back();
      const size_t q1 = regel.find('"');
      const size_t q2 = q1 == std::string::npos ? q1 : regel.find('"', q1 + 1);
      const size_t q4 = regel.rfind('"');
      const size_t q3 = q4 == std::string::npos || q4 == 0 ? q4 : regel.rfind('"', q4 - 1);
      if (q2 == std::string::npos || q3 == std::string::npos || q3 <= q2) continue;
      p.nederlands.insert(Cp1252ToQString(regel.substr(q1 + 1, q2 - q1 - 1)));
      const QString engels = Cp1252ToQString(regel.substr(q3 + 1, q4 - q3 - 1));
      p.engels.insert(engels);
      p.klein.insert(engels.toLower());
      if (engels.contains(QLatin1String("%d")) || engels.contains(QLatin1String("%s"))) {
        static const QRegularExpression gat(QStringLiteral("%[ds]"));
        QStringList delen = engels.split(gat);
        for (QString& deel : delen) deel = QRegularExpression::escape(deel);
        const QString patroon = delen.join(QLatin1String(".+"));
        p.met_getal.emplace_back(QRegularExpression::anchoredPattern(patroon));
      }
    }
    return p;
  }();
  return paren;
}

// The text without the tree's data (names, places, a group's name and
// rule), codes and paths: what is left must be English.
QString IsData(const QString& tekst) {
  static const QRegularExpression data(
      QStringLiteral("(van der |de )?(Johannes|Wilhelmus|Wilhelmina|Theodorus|Hendrikus|"
                     "Wolfswinkel-Oosterhuis|Catharina|Petronella|Oosterbeek-Vanderveen|"
                     "Cornelis|Adrianus|Maria|Theresia|Petrus|Antonius|Johanna|Elisabeth|"
                     "Franciscus|Adriana|Josephina|Gerardus|Anna|Cornelia|Hubertus|Jansen|Jan|Smit|"
                     "Vries|Visser|Henk|Boer|Kees|Bakker|Pieter|Els|Sophie|Tom|Lisa|"
                     "Daan|Willem|Greet|Truus|Bram|Fenna|Mulder|"
                     "Sint-Michielsgestel|Noord-Brabant|Nederland|Hardinxveld-Giessendam|"
                     "Zuid-Holland|Krimpen aan den IJssel|Kensington Palace|London|England|"
                     "Nakomelingen van Johannes Wilhelmus Theodorus|/\\S*|\\b[A-Z]{2,5}\\b)"));
  QString rest = tekst;
  rest.replace(data, QStringLiteral("|"));
  static const QRegularExpression letter(QStringLiteral("[A-Za-z]{2,}"));
  return rest.contains(letter) ? rest : QString();
}

// The child words of a kinship name ("zoon van vaders zuster") are the
// program's own Dutch in every language: no pair is looked up for them.
bool Verwantschapswoord(const QString& stuk) {
  static const QRegularExpression woord(QStringLiteral("^(zoon|dochter|kind|proband)$"));
  return stuk.contains(woord);
}

// A part of a text: the English of a pair, data, or such parts in a row
// ("Search by" "Surname").
bool EngelsStuk(const QString& stuk) {
  const Paren& p = EngelsePare();
  if (stuk.isEmpty() || Verwantschapswoord(stuk) || IsData(stuk).isEmpty() ||
      p.klein.count(stuk.toLower()) || p.engels.count(stuk + ":") || p.engels.count(stuk + "..."))
    return true;
  for (qsizetype spatie = stuk.indexOf(' '); spatie > 0; spatie = stuk.indexOf(' ', spatie + 1)) {
    const QString links = stuk.left(spatie);
    if ((p.klein.count(links.toLower()) || Verwantschapswoord(links)) &&
        EngelsStuk(stuk.mid(spatie + 1)))
      return true;
  }
  return false;
}

// A text is the English of a pair, or put together from such texts, numbers
// and data ("Children (9)", "Changed 15-12-2026", "son Cornelis ... born").
std::optional<QString> NietEngels(const QString& tekst) {
  const Paren& p = EngelsePare();
  const QString t = fixtures::ZonderSneltoets(tekst).trimmed();
  if (t.isEmpty() || p.engels.count(t) || p.engels.count(tekst) || IsData(t).isEmpty())
    return std::nullopt;
  if (p.nederlands.count(t)) return "\"" + t + "\" is Dutch";
  for (const QRegularExpression& patroon : p.met_getal) {
    if (patroon.match(t).hasMatch()) return std::nullopt;
  }
  static const QRegularExpression scheiding(QStringLiteral("[():,;|\"\\[\\]\\n\\t]+|\\s-\\s"));
  for (QString stuk : IsData(t).split(scheiding, Qt::SkipEmptyParts)) {
    stuk = stuk.trimmed();
    if (EngelsStuk(stuk)) continue;
    static const QRegularExpression getal(QStringLiteral("[\\d#*][\\d./#%+*-]*"));
    stuk.replace(getal, QStringLiteral(" "));
    stuk = stuk.simplified();
    if (EngelsStuk(stuk)) continue;
    return "\"" + t + "\" has \"" + stuk + "\", no English of english.atr";
  }
  return std::nullopt;
}

// The report overview's root "Informatie" keeps its Dutch name in every
// language.
bool VasteNaam(const QString& waar, const QString& tekst) {
  return waar == QLatin1String("TreeViewRapporten") && tekst == QLatin1String("Informatie");
}

QString PlatteTekst(const QString& tekst) {
  if (!Qt::mightBeRichText(tekst)) return tekst;
  QTextDocument doc;
  doc.setHtml(tekst);
  return doc.toPlainText();
}

// Every text the user sees in the window, each with where it stands.
std::vector<std::pair<QString, QString>> ZichtbareTeksten(QWidget& venster) {
  std::vector<std::pair<QString, QString>> teksten;
  const auto voeg = [&](const QObject* o, const QString& tekst) {
    if (!tekst.trimmed().isEmpty()) teksten.emplace_back(o->objectName(), tekst);
  };
  voeg(&venster, venster.windowTitle());
  for (QWidget* w : venster.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) voeg(l, PlatteTekst(l->text()));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) voeg(b, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) voeg(g, g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) voeg(e, e->placeholderText());
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) voeg(c, c->currentText());
    if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i)) voeg(t, t->tabText(i));
    }
    if (auto* t = qobject_cast<QTreeWidget*>(w)) {
      if (!t->isHeaderHidden()) {
        for (int c = 0; c < t->columnCount(); ++c) voeg(t, t->headerItem()->text(c));
      }
      // The items in view: the top level and what is unfolded.
      for (QTreeWidgetItemIterator i(t); *i != nullptr; ++i) {
        if ((*i)->parent() != nullptr && !(*i)->parent()->isExpanded()) continue;
        for (int c = 0; c < t->columnCount(); ++c) voeg(t, (*i)->text(c));
      }
    }
    if (auto* g = qobject_cast<HtmlGrid*>(w)) {
      // The header and the rows in view.
      const int eerste = std::max(g->FixedRows(), g->rowAt(0) + g->FixedRows());
      const int laatste = std::min(g->RowCount(), eerste + g->VisibleRowCount() + 1);
      for (int c = 0; c < g->ColCount(); ++c) {
        if (g->ColWidth(c) == 0) continue;
        for (int r = 0; r < g->FixedRows(); ++r)
          voeg(g, HtmlCellPlainText(ParseHtmlCell(g->CelTekst(c, r))));
        for (int r = eerste; r < laatste; ++r)
          voeg(g, HtmlCellPlainText(ParseHtmlCell(g->CelTekst(c, r))));
      }
    }
    if (auto* m = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : m->actions())
        if (a->isVisible()) voeg(m, a->text());
    }
  }
  return teksten;
}

class VerwantschapLangeNamen : private LangeNamenBoom, public TfrmVerwantschap {
 public:
  explicit VerwantschapLangeNamen(const VOORKEUR_REC* onthouden)
      : LangeNamenBoom(onthouden), TfrmVerwantschap(&LangeNamenBoom::Boom(), nullptr) {
    // As the main window opens it: the person and a child of his.
    const Personen& personen = LangeNamenBoom::Boom().Personen();
    FillProband(personen.GetPersoon(kLang));
    FillRelatie(personen.GetPersoon(kLang + 2));
    show();
  }
};

// The check of a person whose sex is not known, with the options of the
// main window's command.
class ControleLangeNamen : private LangeNamenBoom, public TfrmControle {
 public:
  explicit ControleLangeNamen(const VOORKEUR_REC* onthouden)
      : LangeNamenBoom(onthouden), TfrmControle(nullptr, &Boom()) {
    ControleOpties opties;
    opties.controles1 = 0x1F;
    opties.controles2 = 0x01 | 0x04 | 0x08;
    opties.leeftijdsgrens = 100;
    hrControle controle(&Boom());
    std::string tekst = controle.ControlePersoon(fixtures::Familie::kLevenloos, opties);
    EXPECT_FALSE(tekst.empty());
    SetRegels({{fixtures::Familie::kLevenloos, 0, 0, std::move(tekst)}});
    show();
  }
};

class TekstlijstenLangeNamen : private LangeNamenBoom, public TFrmString {
 public:
  explicit TekstlijstenLangeNamen(const VOORKEUR_REC* onthouden)
      : LangeNamenBoom(onthouden), TFrmString(nullptr, &Boom()) {
    show();
  }
};

// A window on the tree, with the settings a first start left or those of a
// first start.
template <class T>
std::unique_ptr<QWidget> OpBoom(const VOORKEUR_REC* onthouden) {
  return std::make_unique<T>(onthouden);
}

// A window without a tree; the report overview with the program's own
// reports.
template <class T>
std::unique_ptr<QWidget> Getoond(const VOORKEUR_REC* onthouden) {
  ZetStandaardWaarden(Configuratie.Voorkeur, fixtures::TestOmgeving());
  if (onthouden != nullptr) Configuratie.Voorkeur = *onthouden;
  std::unique_ptr<T> w;
  if constexpr (std::is_same_v<T, TFrmZoeker>) {
    w = std::make_unique<TFrmZoeker>(
        nullptr, [] { return std::string(); }, [](const std::string&) {});
  } else {
    w = std::make_unique<T>(nullptr);
  }
  if constexpr (std::is_same_v<T, TFrmRapporten>) {
    w->Mappen = [] { return RapportMappen{HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/", {}}; };
  }
  w->show();
  return w;
}

std::unique_ptr<QWidget> Hoofdvenster(const VOORKEUR_REC* onthouden, int pagina) {
  auto w = std::make_unique<HoofdvensterLangeNamen>(onthouden, pagina);
  return w;
}

struct Venster {
  const char* naam;
  std::function<std::unique_ptr<QWidget>(const VOORKEUR_REC*)> toon;
};

const std::vector<Venster>& Vensters() {
  using std::placeholders::_1;
  static const std::vector<Venster> vensters = {
      {"hoofdvenster", std::bind(Hoofdvenster, _1, 0)},
      {"hoofdvenster_geboorte", std::bind(Hoofdvenster, _1, 1)},
      {"hoofdvenster_verwanten", std::bind(Hoofdvenster, _1, 5)},
      {"hoofdvenster_diversen", std::bind(Hoofdvenster, _1, 7)},
      {"personenlijst", OpBoom<PersonenlijstLangeNamen>},
      {"groepen", OpBoom<GroepenLangeNamen>},
      {"groepeigenschappen", OpBoom<GroepeigenschappenLangeNamen>},
      {"verwantschap", OpBoom<VerwantschapLangeNamen>},
      {"controle", OpBoom<ControleLangeNamen>},
      {"tekstlijsten", OpBoom<TekstlijstenLangeNamen>},
      {"rapporten", Getoond<TFrmRapporten>},
      {"gedcom_import", Getoond<TDlgGedcom>},
      {"gedcom_export", Getoond<TDlgExport>},
      {"stamboomzoeker", Getoond<TFrmZoeker>},
      {"instellingen", Getoond<TVoorkeuren>},
  };
  return vensters;
}

class EngelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    ASSERT_TRUE(Vertaler.Load(kEngels, ""));
  }
  void TearDown() override {
    Vertaler.Clear();
    Configuratie = CONFIGURATIE_REC{};
  }

  EigenDocumenten documenten_;
};

TEST_F(EngelsTest, EveryMainWindowShowsOnlyEnglishAndDataWholeAtBothSizesAndAfterARestart) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots/engels";
  ASSERT_TRUE(QDir().mkpath(map));
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    const Lettergrootte letters(schaal);
    for (const Venster& v : Vensters()) {
      // The second start finds the places and sizes the first one left.
      std::optional<VOORKEUR_REC> onthouden;
      for (const char* start : {"", "_herstart"}) {
        const std::string naam = std::string(v.naam) + "_" + achtervoegsel + start;
        SCOPED_TRACE(naam);
        const std::unique_ptr<QWidget> venster = v.toon(onthouden ? &*onthouden : nullptr);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(venster->grab().save(map + "/" + QString::fromStdString(naam) + ".png"));
        for (const auto& [waar, tekst] : ZichtbareTeksten(*venster)) {
          if (VasteNaam(waar, tekst)) continue;
          if (const std::optional<QString> fout = NietEngels(tekst))
            ADD_FAILURE() << waar.toStdString() << ": " << fout->toStdString();
        }
        for (const QString& fout : fixtures::Afgekapt(*venster))
          ADD_FAILURE() << fout.toStdString();
        // Closing the main window ends the program; its places are written
        // as it does when its size changes.
        if (auto* hoofd = dynamic_cast<TFrmPersoon*>(venster.get())) {
          hoofd->ResizeGrids();
        } else {
          venster->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
          venster->close();
        }
        QApplication::processEvents();
        onthouden = Configuratie.Voorkeur;
      }
    }
  }
}

}  // namespace
