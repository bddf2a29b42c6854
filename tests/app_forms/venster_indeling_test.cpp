// Every window that exists, shown offscreen at the default font and at half
// again its size: no caption may be wider or taller than its widget, stick
// out of what holds it or lie under a neighbour, and no filled field may hide
// the start of its text. The pictures are saved under the build folder
// (screenshots/indeling) for a look by eye.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <functional>
#include <memory>
#include <optional>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/forms/dlg_date_time.h"
#include "app/forms/dlg_question.h"
#include "app/forms/frm_about.h"
#include "app/forms/frm_log.h"
#include "app/forms/frm_memory.h"
#include "app/forms/frm_progressbar.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/tekst_ruimte.h"
#include "fixtures/temp_dir.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_personen.h"
#include "frames/personenlijst_kolommen.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_groep.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/forms/bestand_niet_in_voorkeur.h"
#include "model/forms/frm_foto_viewer.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/forms/bestandsherstel.h"
#include "store/forms/dlg_backup.h"
#include "store/forms/dlg_close.h"
#include "store/forms/dlg_restore.h"
#include "store/forms/dlg_save.h"
#include "ui/gauge.h"
#include "ui/html_cell.h"
#include "ui/html_grid.h"
#include "ui/qt_dispatcher.h"

namespace {

QString ZonderSneltoets(QString tekst) {
  tekst.replace(QStringLiteral("&&"), QChar(1));
  tekst.remove(QLatin1Char('&'));
  tekst.replace(QChar(1), QLatin1Char('&'));
  return tekst;
}

QString Naam(const QWidget& w) {
  const QString naam =
      w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
  return naam + " \"" +
         (qobject_cast<const QLabel*>(&w) ? static_cast<const QLabel&>(w).text()
                                          : static_cast<const QAbstractButton&>(w).text()) +
         "\"";
}

// "needs WxH, has WxH" when nodig does not fit in heeft.
std::optional<QString> Tekort(QSize nodig, QSize heeft) {
  if (nodig.width() <= heeft.width() && nodig.height() <= heeft.height()) return std::nullopt;
  return QStringLiteral("needs %1x%2, has %3x%4")
      .arg(nodig.width())
      .arg(nodig.height())
      .arg(heeft.width())
      .arg(heeft.height());
}

// The room a label's text needs, against the room inside its frame and margin.
std::optional<QString> LabelTeKlein(const QLabel& l) {
  const QRect binnen = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
  const bool rijk = l.textFormat() == Qt::RichText ||
                    (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
  QSize nodig;
  if (rijk) {
    QTextDocument doc;
    doc.setDefaultFont(l.font());
    doc.setDocumentMargin(0);
    doc.setHtml(l.text());
    if (l.wordWrap()) doc.setTextWidth(binnen.width());
    nodig = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
  } else {
    const QFontMetrics fm(l.font());
    if (l.wordWrap()) {
      // Wrapped: every word must fit on a line, and all lines below each other.
      nodig = fm.boundingRect(QRect(0, 0, binnen.width(), 1 << 20),
                              Qt::TextWordWrap | l.alignment(), l.text())
                  .size();
    } else {
      int breedste = 0;
      const QStringList regels = l.text().split(QLatin1Char('\n'));
      for (const QString& regel : regels)
        breedste = std::max(breedste, fm.horizontalAdvance(regel));
      nodig =
          QSize(breedste, fm.height() + (static_cast<int>(regels.size()) - 1) * fm.lineSpacing());
    }
  }
  return Tekort(nodig, binnen.size());
}

// The same for a button: its text against the part the style leaves for it.
std::optional<QString> KnopTeKlein(const QAbstractButton& b) {
  QStyleOptionButton opt;
  opt.initFrom(&b);
  opt.text = b.text();
  opt.icon = b.icon();
  opt.iconSize = b.iconSize();
  const bool vak = qobject_cast<const QCheckBox*>(&b) != nullptr;
  const bool rondje = qobject_cast<const QRadioButton*>(&b) != nullptr;
  const QStyle::SubElement deel = vak      ? QStyle::SE_CheckBoxContents
                                  : rondje ? QStyle::SE_RadioButtonContents
                                           : QStyle::SE_PushButtonContents;
  QRect ruimte = b.style()->subElementRect(deel, &opt, &b);
  if (!b.icon().isNull()) ruimte.setLeft(ruimte.left() + b.iconSize().width() + 4);
  const QFontMetrics fm(b.font());
  const QSize nodig(fm.horizontalAdvance(ZonderSneltoets(b.text())), fm.height());
  return Tekort(nodig, ruimte.size());
}

// A memo that cannot scroll must show all its lines, each line whole
// unless it wraps.
std::optional<QString> MemoTeKlein(const QPlainTextEdit& m) {
  const QFontMetrics fm(m.font());
  const int rand = 2 * qCeil(m.document()->documentMargin());
  int regels = 0;
  int breedste = 0;
  for (QTextBlock b = m.document()->begin(); b.isValid(); b = b.next()) {
    regels += b.layout() != nullptr && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    breedste = std::max(breedste, fm.horizontalAdvance(b.text()));
  }
  const QSize nodig(m.lineWrapMode() == QPlainTextEdit::NoWrap ? breedste + rand : 0,
                    regels * fm.lineSpacing() + rand);
  const QSize heeft = m.viewport()->size();
  return Tekort(nodig, heeft);
}

// A gauge prints its percentage inside its border.
std::optional<QString> GaugeTeKlein(const TCGauge& g) {
  const QFontMetrics fm(g.font());
  const QSize nodig(fm.horizontalAdvance(QStringLiteral("100%")), fm.height());
  const QSize heeft = g.size() - QSize(2, 2);
  return Tekort(nodig, heeft);
}

using fixtures::TekstRuimte;

// A filled field shows a short text (a date, a code) whole and a long one
// (a place, a name) at least as far as the characters one reads it by.
constexpr int kLeesbaar = 25;

// A grid cell as the grid lays it out: a wrapping cell must hold every word
// and all its lines, any other the characters one reads it by.
std::optional<QString> CelTeKlein(const HtmlGrid& g, int col, int row, const QRect& rect) {
  const HtmlGrid::Cel cel = g.MaakCel(col, row, rect, false);
  const QString tekst = HtmlCellPlainText(ParseHtmlCell(g.CelTekst(col, row)));
  if (tekst.trimmed().isEmpty()) return std::nullopt;
  const QFontMetrics fm(g.font());
  qreal breedte = cel.layout->Size().width();
  if (g.CellWordWrap()) {
    // A line may end in the blanks after its last word.
    breedte = 0;
    for (const HtmlCellLayout::Box& box : cel.layout->Boxes()) {
      qreal rechts = box.rect.right();
      if (!box.tekst.isEmpty()) {
        const QFontMetricsF maten(HtmlRunFont(cel.layout->Runs()[box.run].stijl, g.font()));
        rechts = box.rect.left() + maten.horizontalAdvance(box.tekst.trimmed());
      }
      breedte = std::max(breedte, rechts);
    }
  } else {
    breedte -= fm.horizontalAdvance(tekst) - fm.horizontalAdvance(tekst.left(kLeesbaar));
  }
  // The text may use the cell's margins, not more.
  const QSize nodig(qCeil(breedte + 2 * kHtmlCelMarge), qCeil(cel.layout->Size().height()));
  if (const std::optional<QString> fout = Tekort(nodig, rect.size()))
    return "\"" + tekst + "\" " + *fout;
  return std::nullopt;
}

// Every cell of a grid that is in view, its header included; rows and
// columns beyond the view need a scroll bar that shows they are there.
QStringList GridAfgekapt(const HtmlGrid& g) {
  QStringList fouten;
  const QString naam = g.objectName();
  const int breed = g.viewport()->width();
  const int hoog = g.viewport()->height();
  for (int col = 0; col < g.ColCount(); ++col) {
    if (g.isColumnHidden(col) || g.ColWidth(col) == 0) continue;  // a column taken away
    const int links = g.columnViewportPosition(col);
    const QRect kop(links, 0, g.ColWidth(col), g.horizontalHeader()->height());
    if (g.FixedRows() > 0 && g.horizontalHeader()->isVisible()) {
      if (const std::optional<QString> fout = CelTeKlein(g, col, 0, kop))
        fouten << naam + QStringLiteral(" header %1 is cut off: ").arg(col) + *fout;
    }
    if (links + g.ColWidth(col) > breed && !g.horizontalScrollBar()->isVisible())
      fouten << naam + QStringLiteral(" column %1 runs past the list and nothing scrolls").arg(col);
    if (links >= breed) continue;
    for (int r = std::max(0, g.rowAt(0)); r >= 0 && r < g.model()->rowCount(); ++r) {
      const QRect rect = g.CellRect(col, r + g.FixedRows());
      if (rect.top() >= hoog) break;
      if (const std::optional<QString> fout = CelTeKlein(g, col, r + g.FixedRows(), rect))
        fouten << naam + QStringLiteral(" row %1 column %2 is cut off: ").arg(r).arg(col) + *fout;
    }
  }
  const int rijen = g.model()->rowCount();
  if (rijen > 0 && g.rowViewportPosition(rijen - 1) + g.rowHeight(rijen - 1) > hoog &&
      !g.verticalScrollBar()->isVisible()) {
    fouten << naam + QStringLiteral(" shows %1 of %2 rows and nothing scrolls")
                         .arg(g.VisibleRowCount())
                         .arg(rijen);
  }
  return fouten;
}

// Every visible caption of the window that cannot be read whole.
QStringList Afgekapt(QWidget& venster) {
  QStringList fouten;
  for (QLineEdit* e : venster.findChildren<QLineEdit*>()) {
    if (!e->isVisible() || e->text().isEmpty()) continue;
    const QString begin = e->text().left(kLeesbaar);
    const int nodig = e->fontMetrics().horizontalAdvance(begin);
    if (nodig > TekstRuimte(*e)) {
      fouten << e->objectName() + " \"" + e->text() + "\" shows less than \"" + begin +
                    QStringLiteral("\": needs %1, has %2").arg(nodig).arg(TekstRuimte(*e));
    }
  }
  for (QPlainTextEdit* m : venster.findChildren<QPlainTextEdit*>()) {
    if (!m->isVisible() || m->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
    if (const std::optional<QString> fout = MemoTeKlein(*m))
      fouten << m->objectName() + " is cut off: " + *fout;
  }
  for (TCGauge* g : venster.findChildren<TCGauge*>()) {
    if (!g->isVisible()) continue;
    if (const std::optional<QString> fout = GaugeTeKlein(*g))
      fouten << g->objectName() + " is cut off: " + *fout;
  }
  std::vector<QWidget*> teksten;
  for (QLabel* l : venster.findChildren<QLabel*>()) {
    if (l->isVisible() && !l->text().isEmpty()) teksten.push_back(l);
  }
  for (QAbstractButton* b : venster.findChildren<QAbstractButton*>()) {
    const bool soort = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) ||
                       qobject_cast<QPushButton*>(b);
    if (soort && b->isVisible() && !b->text().isEmpty()) teksten.push_back(b);
  }
  const double grootte = QApplication::font().pointSizeF();
  for (QWidget* w : teksten) {
    const auto* l = qobject_cast<QLabel*>(w);
    if (const std::optional<QString> fout =
            l ? LabelTeKlein(*l) : KnopTeKlein(*static_cast<QAbstractButton*>(w))) {
      fouten << Naam(*w) + " is cut off: " + *fout;
    }
    // A window with a font of its own ignores the size the user chose.
    if (grootte > 0 && w->font().pointSizeF() != grootte) {
      fouten << Naam(*w) +
                    QStringLiteral(" keeps its own font of %1 pt").arg(w->font().pointSizeF());
    }
    // Whatever holds it must hold it whole.
    for (QWidget* binnen = w; binnen != &venster; binnen = binnen->parentWidget()) {
      QWidget* ouder = binnen->parentWidget();
      const QRect plaats(w->mapTo(ouder, QPoint(0, 0)), w->size());
      if (!ouder->rect().contains(plaats)) {
        fouten << Naam(*w) + " sticks out of " + ouder->objectName() + " " +
                      ouder->metaObject()->className();
        break;
      }
    }
    // A neighbour on top hides part of it.
    for (QObject* o : w->parentWidget()->children()) {
      auto* buur = qobject_cast<QWidget*>(o);
      if (buur == nullptr || buur == w || !buur->isVisible() || buur->isWindow()) continue;
      if (buur->geometry().intersects(w->geometry())) {
        fouten << Naam(*w) + " lies under or over " + buur->objectName() + " " +
                      buur->metaObject()->className();
      }
    }
  }
  for (HtmlGrid* g : venster.findChildren<HtmlGrid*>()) {
    if (g->isVisible()) fouten << GridAfgekapt(*g);
  }
  return fouten;
}

struct Venster {
  const char* naam;
  std::function<std::unique_ptr<QWidget>()> toon;  // builds it with realistic texts and shows it
};

template <class T>
std::unique_ptr<QWidget> Getoond(std::unique_ptr<T> w) {
  w->show();
  return w;
}

std::unique_ptr<QWidget> Locatie(bool boom_vak, bool enkel) {
  auto dlg = std::make_unique<TDlgRestore>();
  dlg->stamboomPad = "/home/gebruiker/Documenten/Helmrod/Stambomen/familie.hrdf";
  dlg->toonStamboomVak = boom_vak;
  dlg->enkelBestand = enkel;
  dlg->UpdateLayout();
  return Getoond(std::move(dlg));
}

std::unique_ptr<QWidget> Vraag(VraagSoort soort, int32_t onthoud, const char* tekst) {
  auto dlg = std::make_unique<TdlgQuestion>();
  dlg->soort = static_cast<int32_t>(soort);
  dlg->onthoudModus = onthoud;
  dlg->setWindowTitle(QStringLiteral("Vraag"));
  dlg->memContent->setPlainText(QString::fromLatin1(tekst));
  return Getoond(std::move(dlg));
}

// The main window as with a tree open, on one of its pages.
std::unique_ptr<QWidget> Hoofdvenster(int pagina) {
  auto w = std::make_unique<TFrmPersoon>();
  w->PnlLinks->show();
  w->PnlRechts->show();
  w->PageMain->setTabVisible(pagina, true);
  w->PageMain->setCurrentIndex(pagina);
  w->resize(w->sizeHint().expandedTo(QSize(1024, 720)));
  return Getoond(std::move(w));
}

// A tree with names, places and dates as long as real trees have them: a
// man, his wife and nine children, so that the life course fills up and
// the children's list is longer than its panel. Sets the settings of a
// first start.
class LangeNamenBoom {
 public:
  static constexpr uint32_t kLang = 19;

  LangeNamenBoom() {
    ZetStandaardWaarden(Configuratie.Voorkeur, ConfiguratieOmgeving{});
    SchrijfStandaardKolommen(Configuratie, false);
    SetDatumScheidingsteken("-");
    PERSOON_REC p =
        familie_.Persoon(kLang, "Johannes Wilhelmus Theodorus Hendrikus", "Wolfswinkel-Oosterhuis",
                         kMan, Datum::Maak(1819, 5, 24).GetWaarde());
    p.persoon.prefix = familie_.Tekst(kPoolVoorvoegsel, "van der");
    p.persoon.birthPlace =
        familie_.Tekst(kPoolPlaats, "Sint-Michielsgestel, Noord-Brabant, Nederland");
    p.persoon.baptismDate = Datum::Maak(1819, 5, 25).GetWaarde();
    p.persoon.baptismPlace = familie_.Tekst(kPoolPlaats, "Hardinxveld-Giessendam, Zuid-Holland");
    p.persoon.deathDate = Datum::Maak(1891, 12, 28).GetWaarde();
    p.persoon.deathPlace =
        familie_.Tekst(kPoolPlaats, "Krimpen aan den IJssel, Zuid-Holland, Nederland");
    p.persoon.changeDate = Datum::Maak(2026, 12, 15).GetWaarde();
    p.persoon.changeTime = 1234;
    familie_.VoegToe(p);
    familie_.Index().AddToFilter(p);
    // A wife and nine children, so that the life course fills up and the
    // children's list is longer than its panel.
    constexpr uint32_t kVrouwId = 20;
    constexpr uint32_t kRelatie = 5;
    PERSOON_REC vrouw =
        familie_.Persoon(kVrouwId, "Wilhelmina Catharina Johanna Petronella",
                         "Oosterbeek-Vanderveen", kVrouw, Datum::Maak(1822, 3, 2).GetWaarde());
    vrouw.persoon.birthPlace = familie_.Tekst(kPoolPlaats, "Kensington Palace, London, England");
    familie_.VoegToe(vrouw);
    familie_.Index().AddToFilter(vrouw);
    HUWELIJK h;
    h.partner1 = kLang;
    h.partner2 = kVrouwId;
    h.relationId = kRelatie;
    h.form = kHuwelijk;
    h.civilDate = Datum::Maak(1845, 6, 12).GetWaarde();
    h.civilPlace = familie_.Tekst(kPoolPlaats, "Sint-Michielsgestel, Noord-Brabant, Nederland");
    familie_.Relatie(h);
    familie_.Koppel(kLang, kVrouwId, kPartner, kRelatie);
    const char* const kinderen[] = {
        "Cornelis Adrianus Johannes",  "Maria Theresia Wilhelmina",  "Hendrikus Petrus Antonius",
        "Johanna Catharina Elisabeth", "Theodorus Franciscus Maria", "Petronella Adriana Josephina",
        "Wilhelmus Antonius Gerardus", "Anna Maria Cornelia",        "Adrianus Johannes Hubertus"};
    uint32_t id = 21;
    for (const char* voornaam : kinderen) {
      PERSOON_REC kind =
          familie_.Persoon(id, voornaam, "Wolfswinkel-Oosterhuis", id % 2 ? kMan : kVrouw,
                           Datum::Maak(1826 + static_cast<int>(id), 4, 3).GetWaarde());
      kind.persoon.prefix = p.persoon.prefix;
      kind.persoon.birthPlace =
          familie_.Tekst(kPoolPlaats, "Krimpen aan den IJssel, Zuid-Holland, Nederland");
      familie_.VoegToe(kind);
      familie_.Index().AddToFilter(kind);
      familie_.Koppel(id, kLang, kOuder, kRelatie);
      familie_.Koppel(id, kVrouwId, kOuder, kRelatie);
      ++id;
    }
    familie_.Index().Sort(true);
    familie_.Index().SortPersonen();
    // A group by a rule, its value as long as the field takes.
    GROEP g{};
    g.kind = kGroepCondities;
    g.name = familie_.Tekst(kPoolGroepnaam, "Nakomelingen van Johannes Wilhelmus Theodorus");
    EXPECT_TRUE(familie_.Boom().AddGroep(g));
    Conditie regel;
    regel.groupId = g.groupId;
    regel.criterium = SelectieCriterium(81, 3, -1991, "Wolfswinkel-Oosterhuis", false, false);
    condities_.push_back(regel);
    EXPECT_TRUE(familie_.Boom().AddConditie(regel));
    std::vector<uint32_t> leden;
    for (uint32_t id = kLang; id < kLang + 11; ++id) leden.push_back(id);
    familie_.Boom().Groepen().Vervang(g.groupId, leden);
    groep_ = g;
  }
  ~LangeNamenBoom() {
    SetDatumScheidingsteken("");
    Configuratie = CONFIGURATIE_REC{};
  }
  LangeNamenBoom(const LangeNamenBoom&) = delete;
  LangeNamenBoom& operator=(const LangeNamenBoom&) = delete;

  Stamboom& Boom() { return familie_.Boom(); }
  std::vector<Conditie>& Condities() { return condities_; }
  const GROEP& Groep() const { return groep_; }

 private:
  QtDispatcher dispatcher_;
  fixtures::Familie familie_;
  std::vector<Conditie> condities_;
  GROEP groep_{};
};

// The main window at its first start's size and panel width on the long
// names; after a restart with the settings the first one left.
class HoofdvensterLangeNamen : private LangeNamenBoom, public TFrmPersoon {
 public:
  explicit HoofdvensterLangeNamen(const VOORKEUR_REC* onthouden = nullptr, int pagina = 0) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    if (onthouden != nullptr) v = *onthouden;
    OpenStamboom = &Boom();
    resize(v.VensterPositie[3], v.VensterPositie[2]);
    show();
    PnlLinks->show();
    PnlRechts->show();
    Splitter2->setSizes({v.BreedteLinks, Splitter2->width() - v.BreedteLinks});
    if (onthouden != nullptr) PasLayoutToe();
    HuidigePersoon = new PersonComplete(&Boom(), kLang, true);
    BuildVenster(true, true);
    // The relatives run fills the life course from its own thread.
    for (int i = 0; i < 500 && GrdLevensloop->RowCount() <= 2; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    RefreshStatusbar();
    PageMain->setCurrentIndex(pagina);
    QApplication::processEvents();
  }
  ~HoofdvensterLangeNamen() override {
    delete HuidigePersoon;
    HuidigePersoon = nullptr;
    OpenStamboom = nullptr;
  }
};

// The main window after a restart from a first one whose life course the
// user dragged as narrow as it goes.
std::unique_ptr<QWidget> HoofdvensterNaHerstart() {
  VOORKEUR_REC onthouden;
  {
    HoofdvensterLangeNamen eerste;
    eerste.Splitter1->setSizes({10, 10000});
    QApplication::processEvents();
    eerste.ResizeGrids();
    onthouden = Configuratie.Voorkeur;
  }
  return std::make_unique<HoofdvensterLangeNamen>(&onthouden);
}

class PersonenlijstLangeNamen : private LangeNamenBoom, public TFrmPersonen {
 public:
  PersonenlijstLangeNamen() : TFrmPersonen(nullptr, &Boom()) {
    show();
    QApplication::processEvents();
    // At the end of the list, where the long names sort.
    HtmlGrid& grid = *Frame()->GrdPersonen;
    grid.SetCurrentRow(grid.RowCount() - 1);
    grid.scrollToBottom();
    QApplication::processEvents();
    Frame()->FillGrid(nullptr);
  }
};

class GroepenLangeNamen : private LangeNamenBoom, public TFrmGroep {
 public:
  GroepenLangeNamen() : TFrmGroep(nullptr, &Boom()) { show(); }
};

class GroepeigenschappenLangeNamen : private LangeNamenBoom, public TDlgWijzigGroepnaam {
 public:
  GroepeigenschappenLangeNamen() : TDlgWijzigGroepnaam(nullptr, Condities(), &Groep(), &Boom()) {
    show();
  }
};

const std::vector<Venster>& Vensters() {
  static const std::vector<Venster> vensters = {
      {"locatie_nieuw", [] { return Locatie(false, false); }},
      {"locatie_terugzetten", [] { return Locatie(true, false); }},
      {"locatie_opslaan_als", [] { return Locatie(false, true); }},
      {"over", [] { return Getoond(std::make_unique<TFrmAbout>()); }},
      {"datumkiezer", [] { return Getoond(std::make_unique<TdlgDateTime>()); }},
      {"vraag", [] { return Vraag(VraagSoort::Vraag, kAltijdJa, "Wijzigingen opslaan?"); }},
      {"fout",
       [] {
         return Vraag(VraagSoort::Fout, kGeenOnthouden,
                      "Padnaam is te lang: /home/gebruiker/boom.hrdf");
       }},
      {"geheugenmonitor", [] { return Getoond(std::make_unique<TFrmMemory>()); }},
      {"vensterlijst",
       [] {
         auto lijst = std::make_unique<TFrmVensters>();
         lijst->AddVenster(lijst.get(), kVensterHoofd);
         return Getoond(std::move(lijst));
       }},
      {"log", [] { return Getoond(std::make_unique<TFrmLog>()); }},
      {"voortgang", [] { return Getoond(std::make_unique<TfrmProgressbar>()); }},
      {"bestand_niet_in_voorkeur",
       [] { return Getoond(std::make_unique<TBestandNietInVoorkeur>()); }},
      {"fotoviewer", [] { return Getoond(std::make_unique<TFrmFotoViewer>()); }},
      {"bestandsherstel", [] { return Getoond(std::make_unique<TBestandsherstel>()); }},
      {"veiligheidskopie", [] { return Getoond(std::make_unique<TDlgBackup>()); }},
      {"sluiten", [] { return Getoond(std::make_unique<TDlgClose>()); }},
      {"opslaan", [] { return Getoond(std::make_unique<TDlgSave>()); }},
      {"hoofdvenster_persoon", [] { return Hoofdvenster(0); }},
      {"hoofdvenster_geboorte", [] { return Hoofdvenster(1); }},
      {"hoofdvenster_huwelijk", [] { return Hoofdvenster(2); }},
      {"hoofdvenster_overlijden", [] { return Hoofdvenster(3); }},
      {"hoofdvenster_feiten", [] { return Hoofdvenster(4); }},
      {"hoofdvenster_verwanten", [] { return Hoofdvenster(5); }},
      {"hoofdvenster_groepen", [] { return Hoofdvenster(6); }},
      {"hoofdvenster_diversen", [] { return Hoofdvenster(7); }},
      {"hoofdvenster_debug", [] { return Hoofdvenster(8); }},
      {"hoofdvenster_online", [] { return Hoofdvenster(9); }},
      {"hoofdvenster_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<HoofdvensterLangeNamen>(); }},
      {"hoofdvenster_na_herstart", HoofdvensterNaHerstart},
      {"hoofdvenster_lange_namen_verwanten",
       []() -> std::unique_ptr<QWidget> {
         return std::make_unique<HoofdvensterLangeNamen>(nullptr, 5);
       }},
      {"personenlijst_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<PersonenlijstLangeNamen>(); }},
      {"groepen_lange_namen",
       []() -> std::unique_ptr<QWidget> { return std::make_unique<GroepenLangeNamen>(); }},
      {"groepeigenschappen_lange_namen",
       []() -> std::unique_ptr<QWidget> {
         return std::make_unique<GroepeigenschappenLangeNamen>();
       }},
  };
  return vensters;
}

class VensterIndelingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The memory monitor keeps its log in the documents folder.
    if (const char* oud = getenv("XDG_DOCUMENTS_DIR")) documenten_oud_ = oud;
    setenv("XDG_DOCUMENTS_DIR", documenten_.Path().c_str(), 1);
    Configuratie = CONFIGURATIE_REC{};
    ProgrammaVersie = "versie 4.2.1";
  }
  void TearDown() override {
    ProgrammaVersie.clear();
    if (documenten_oud_) {
      setenv("XDG_DOCUMENTS_DIR", documenten_oud_->c_str(), 1);
    } else {
      unsetenv("XDG_DOCUMENTS_DIR");
    }
  }

  fixtures::TempDir documenten_;
  std::optional<std::string> documenten_oud_;
};

TEST_F(VensterIndelingTest, NoCaptionIsCutOffAtTheDefaultFontOrHalfAgainAsLarge) {
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots/indeling";
  ASSERT_TRUE(QDir().mkpath(map));
  const QFont standaard = QApplication::font();
  for (const auto& [schaal, achtervoegsel] : {std::pair{1.0, "100"}, std::pair{1.5, "150"}}) {
    {
      const Lettergrootte letters(schaal);
      for (const Venster& v : Vensters()) {
        SCOPED_TRACE(std::string(v.naam) + " at " + achtervoegsel + "%");
        const std::unique_ptr<QWidget> venster = v.toon();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(venster->grab().save(map + "/" + v.naam + "_" + achtervoegsel + ".png"));
        for (const QString& fout : Afgekapt(*venster)) ADD_FAILURE() << fout.toStdString();
      }
    }
    EXPECT_EQ(QApplication::font(), standaard);
  }
}

}  // namespace
