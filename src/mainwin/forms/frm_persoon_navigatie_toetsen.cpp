// The keyboard of the main window (keys pressed anywhere in it pass here
// first), the mouse-button icons of the status bar, the goto buttons' mouse
// handling, the main pages, the layout handlers and the window's closing.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <vector>

#include "app/exception.h"
#include "app/forms/frm_vensters.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/registry.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/hoofdvenster_opbouw.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/menu_tabel.h"
#include "mainwin/navigatie.h"
#include "mainwin/navigatie_toetsen.h"
#include "mainwin/persoon_weergave.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"

namespace {

// Sees every key and mouse crossing of the application and hands those of
// the main window to it: the window previews its keys.
class NavigatieFilter : public QObject {
 public:
  explicit NavigatieFilter(TFrmPersoon* venster) : QObject(venster), venster_(venster) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return Toets(object, static_cast<QKeyEvent*>(event));
      case QEvent::Enter:
      case QEvent::Leave:
        Muis(object, event->type() == QEvent::Leave);
        return false;
      case QEvent::Close:
        if (object == venster_) {
          bool sluiten = true;
          Vang([&] { sluiten = venster_->FormClose(); });
          if (!sluiten) {
            event->ignore();
            return true;
          }
        }
        return false;
      case QEvent::Resize:
        if (object == venster_) Vang([this] { venster_->FormResize(); });
        return false;
      default:
        return false;
    }
  }

 private:
  // An exception never crosses the event loop.
  template <typename F>
  static void Vang(F f) {
    try {
      f();
    } catch (const std::exception& e) {
      WriteLog(e.what());
    }
  }

  bool Toets(QObject* object, QKeyEvent* event) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || widget->window() != venster_) return false;
    // Once per key: where the key is delivered first, not again as it goes
    // up the parents.
    QWidget* focus = QApplication::focusWidget();
    if (widget != (focus != nullptr ? focus : venster_)) return false;
    bool gebruikt = false;
    Vang([&] {
      gebruikt = venster_->FormKeyDown(event);
      if (!gebruikt) venster_->FormKeyPress(event, gebruikt);
    });
    return gebruikt;
  }

  // The icon number of the hint of the control under the mouse: its own or
  // that of the nearest parent with one, as the hint itself is found.
  static int HintVan(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget()) {
      const QVariant icoon = w->property(kHintIcoonProperty);
      if (icoon.isValid()) return icoon.toInt();
    }
    return 0;
  }

  void Muis(QObject* object, bool weg) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || widget->window() != venster_) return;
    // With hints switched off the status bar keeps its icons.
    if (!Configuratie.Voorkeur.HintsZichtbaar()) return;
    venster_->ZetHintIcoonVan(HintVan(weg ? widget->parentWidget() : widget));
  }

  TFrmPersoon* venster_;
};

// The pictures of the mouse-button icons by their number: 16 the left
// button, 17 the right button, 19 a key, 20 the right button with a list.
QPixmap MuisBeeld(int beeld, int maat) {
  QPixmap pm(maat, maat);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor inkt(0x30, 0x30, 0x30);
  const QColor blauw(0x2A, 0x5C, 0xB8);
  p.setPen(QPen(inkt, 1));
  if (beeld == 19) {
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawRoundedRect(QRectF(1.5, 3.5, maat - 3, maat - 6), 2, 2);
    p.drawLine(QPointF(4, maat - 6), QPointF(maat - 4, maat - 6));
    return pm;
  }
  const QRectF lijf(3.5, 1.5, maat - 7, maat - 3);
  QPainterPath muis;
  muis.addRoundedRect(lijf, (maat - 7) / 2.0, (maat - 7) / 2.0);
  p.setBrush(Qt::white);
  p.drawPath(muis);
  const double midden = lijf.center().x();
  const QRectF knop = beeld == 16
                          ? QRectF(lijf.left(), lijf.top(), midden - lijf.left(), maat / 2.5)
                          : QRectF(midden, lijf.top(), lijf.right() - midden, maat / 2.5);
  p.setClipPath(muis);
  p.fillRect(knop, blauw);
  p.setClipping(false);
  p.drawLine(QPointF(midden, lijf.top()), QPointF(midden, lijf.top() + maat / 2.5));
  if (beeld == 20) {
    p.setPen(QPen(blauw, 1));
    for (int i = 0; i < 3; ++i) {
      const double y = maat / 2.0 + 1 + 2.0 * i;
      p.drawLine(QPointF(lijf.left() + 2, y), QPointF(lijf.right() - 2, y));
    }
  }
  return pm;
}

// Status panel 2 behind its text: the icons of the hint under the mouse.
void TekenMuisIconen(QLabel* paneel, int icoon) {
  constexpr int kMaat = 16;
  QPainter p(paneel);
  p.fillRect(paneel->contentsRect(), paneel->palette().button());
  for (const MuisIcoon& m : HintIconen(icoon > 0 ? std::to_string(icoon) : std::string())) {
    p.drawPixmap(paneel->contentsRect().left() + m.x, paneel->contentsRect().top() + 1,
                 MuisBeeld(m.beeld, kMaat));
  }
}

Toets QtToets(int key) {
  switch (key) {
    case Qt::Key_Left:
      return Toets::Links;
    case Qt::Key_Right:
      return Toets::Rechts;
    case Qt::Key_Up:
      return Toets::Omhoog;
    case Qt::Key_Down:
      return Toets::Omlaag;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return Toets::Tab;
    case Qt::Key_Escape:
      return Toets::Escape;
    case Qt::Key_G:
      return Toets::G;
    default:
      break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
    return static_cast<Toets>(static_cast<int>(Toets::F1) + (key - Qt::Key_F1));
  }
  return Toets::Overig;
}

bool IsMemo(const QWidget* w) {
  return qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
         qobject_cast<const QTextEdit*>(w) != nullptr;
}

}  // namespace

void TFrmPersoon::KoppelNavigatie() {
  qApp->installEventFilter(new NavigatieFilter(this));
  const std::pair<QToolButton*, GotoKnop> knoppen[] = {
      {ButGotoVader, GotoKnop::Vader}, {ButGotoMoeder, GotoKnop::Moeder},
      {ButGotoGezin, GotoKnop::Gezin}, {ButGotoPartner, GotoKnop::Partner},
      {ButGotoKind, GotoKnop::Kind},
  };
  for (const auto& [knop, soort] : knoppen) {
    frm_persoon_bouw::OpGebeurtenis(knop, QEvent::MouseButtonPress, [this, k = soort](QEvent* e) {
      try {
        GotoKnopMuisDown(k, static_cast<QMouseEvent*>(e)->button() == Qt::RightButton);
      } catch (const std::exception& fout) {
        WriteLog(fout.what());
      }
    });
  }
  if (QLabel* paneel = StatusPanel(2)) {
    // The texts of the panel begin after the widest row of icons.
    paneel->setIndent(26 + 16 + paneel->fontMetrics().averageCharWidth());
    frm_persoon_bouw::OpGebeurtenis(
        paneel, QEvent::Paint, [this, paneel](QEvent*) { TekenMuisIconen(paneel, hint_icoon_); });
  }
}

void TFrmPersoon::ZetHintIcoonVan(int icoon) {
  // -1: a hint whose number could not be read leaves the icon as it was.
  if (icoon < 0 || icoon == hint_icoon_) return;
  hint_icoon_ = icoon;
  if (QLabel* paneel = StatusPanel(2)) paneel->update();
}

bool TFrmPersoon::FormKeyDown(QKeyEvent* event) {
  // A key may have changed the focused field: it is stored before the next
  // rebuild.
  VeldOpgeslagen = false;
  const Toets toets = QtToets(event->key());
  if (toets == Toets::Overig) return false;
  const Qt::KeyboardModifiers mods = event->modifiers();
  ToetsInvoer in;
  in.toets = toets;
  in.shift = (mods & Qt::ShiftModifier) != 0 || event->key() == Qt::Key_Backtab;
  in.ctrl = (mods & Qt::ControlModifier) != 0;
  in.alt = (mods & Qt::AltModifier) != 0;
  in.pagina = PageMain->currentIndex();
  in.paginaAantal = PageMain->count();
  for (int i = 0; i < PageMain->count() && i < 32; ++i) {
    if (!PageMain->isTabVisible(i) || !PageMain->isTabEnabled(i)) in.verborgenPaginas |= 1u << i;
  }
  if (HuidigePersoon != nullptr) {
    in.persoon = true;
    in.aantalPartners = HuidigePersoon->partners.size();
    in.aantalKinderen = HuidigePersoon->kinderen.size();
    const int32_t relatie = HuidigePersoon->huidigeRelatie;
    if (relatie >= 0 && static_cast<size_t>(relatie) < HuidigePersoon->relaties.size()) {
      in.huidigeRelatieVorm = HuidigePersoon->relaties[static_cast<size_t>(relatie)].huwelijk.form;
    }
    if (OpenStamboom != nullptr) {
      in.vader = OpenStamboom->GetVader(HuidigePersoon->persoonId);
      in.moeder = OpenStamboom->GetMoeder(HuidigePersoon->persoonId);
    }
  }
  QWidget* focus = QApplication::focusWidget();
  in.focusInTekstveld = qobject_cast<QLineEdit*>(focus) != nullptr || IsMemo(focus);
  in.terugMogelijk = ButPrev != nullptr && ButPrev->isEnabled();
  const std::set<std::string> bezet = BezetteToetsen([this](const MenuRegel& r) {
    const QAction* a = Actie(QString::fromLatin1(r.actie.empty() ? r.naam : r.actie));
    return a != nullptr && a->isEnabled() && a->isVisible();
  });
  in.bezet = &bezet;

  const ToetsActie actie = BepaalToetsActie(in);
  const auto ga_naar = [this](const PERSOON_RELATIE& lijst, size_t index) {
    if (index < lijst.size() && lijst[index].persoon.persoon.id != 0)
      GotoPersoon(lijst[index].persoon.persoon.id, true);
  };
  switch (actie.soort) {
    case ToetsActie::Niets:
      return false;
    case ToetsActie::Geslacht:
      _SEXClick();
      break;
    case ToetsActie::Pagina:
      PageMain->setCurrentIndex(actie.pagina);
      break;
    case ToetsActie::MateriaalVorige:
      VoerHandlerUit("ButFotoPrevClick", nullptr);
      break;
    case ToetsActie::MateriaalVolgende:
      VoerHandlerUit("ButFotoNextClick", nullptr);
      break;
    case ToetsActie::Help:
      HelmrodHelp::Get().ShowHelpFor(focus != nullptr ? focus : this);
      break;
    case ToetsActie::Afdrukken:
      DrukVensterAf();
      break;
    case ToetsActie::Vensterlijst:
      if (FrmVensters != nullptr) FrmVensters->ShowList();
      break;
    case ToetsActie::Terug:
      ButPrevOudClick();
      break;
    case ToetsActie::Persoon:
      GotoPersoon(actie.persoonId, true);
      break;
    case ToetsActie::Kind:
      ga_naar(HuidigePersoon->kinderen, actie.index);
      break;
    case ToetsActie::Partner:
      ga_naar(HuidigePersoon->partners, actie.index);
      break;
    case ToetsActie::VorigeInLijst:
      GaNaarBuurInLijst(-1);
      break;
    case ToetsActie::VolgendeInLijst:
      GaNaarBuurInLijst(1);
      break;
  }
  return true;
}

void TFrmPersoon::FormKeyPress(QKeyEvent* event, bool& gebruikt) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
  // Enter moves on to the next field; in a memo it starts a new line.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || IsMemo(focus)) return;
  gebruikt = true;
  focusNextChild();
}

void TFrmPersoon::DrukVensterAf() {
  QPrinter printer;
  QPrintDialog dialoog(&printer, this);
  if (dialoog.exec() == QDialog::Accepted) PrintVenster(printer);
}

void TFrmPersoon::PrintVenster(QPrinter& printer) {
  const QPixmap beeld = grab();
  QPainter p(&printer);
  const QRect pagina = p.viewport();
  const QSize maat = beeld.size().scaled(pagina.size(), Qt::KeepAspectRatio);
  p.setViewport(pagina.x(), pagina.y(), maat.width(), maat.height());
  p.setWindow(beeld.rect());
  p.drawPixmap(0, 0, beeld);
}

void TFrmPersoon::PageMainChange() {
  // F1 follows the page: "Persoon" 12100000, and so on up to "Diversen".
  const int pagina = PageMain->currentIndex();
  SetHelpContext(PageMain, pagina >= 0 && pagina <= 7 ? 12100000 + 100000 * pagina : 0);
  if (QWidget* w = PageMain->currentWidget()) w->setFocus();
  // A page picked outside the rebuild ends the return to the Huwelijk page;
  // the rebuild's own change is the one that leaves it.
  if (!VensterVullen) HuwelijkTabVerlaten = false;
  if (OpenStamboom != nullptr && OpenStamboom->IsOpen()) UpdateMenus();
  SplitLeftRightMoved();
}

void TFrmPersoon::SplitLeftRightMoved() {
  if (OpstartBezig) return;
  // The panels follow the splitters and docks through their layouts; the
  // grids fit their columns, and the settings keep the layout (written at
  // the next close).
  ResizeGrids();
  BewaarLayout(Configuratie, Layout());
  statusBar()->update();
}

void TFrmPersoon::FormResize() { SplitLeftRightMoved(); }

bool TFrmPersoon::FormClose() {
  ProgrammaStopt = true;
  bool teruggegaan = false;
  CloseStamboom(&teruggegaan);
  // The program goes on with the tree open: the user went back, or a
  // refused text holds it.
  if (teruggegaan) {
    ProgrammaStopt = false;
    return false;
  }
  HelmrodHelp::Destroy();
  return true;
}

HoofdvensterLayout TFrmPersoon::Layout() const {
  HoofdvensterLayout l;
  l.venster[0] = x();
  l.venster[1] = y();
  l.venster[2] = height();
  l.venster[3] = width();
  switch (PageMain->tabPosition()) {
    case QTabWidget::North:
      l.hoofd_tab_positie = 0;
      break;
    case QTabWidget::South:
      l.hoofd_tab_positie = 1;
      break;
    case QTabWidget::West:
      l.hoofd_tab_positie = 2;
      break;
    case QTabWidget::East:
      l.hoofd_tab_positie = 3;
      break;
  }
  l.breedte_chronologie = pnlChronologie->width();
  l.breedte_links = PnlLinks->width();
  const auto plek = [this](const QToolBar* balk, int32_t(&uit)[2]) {
    const auto p = WerkbalkPlek(balk);
    uit[0] = p[0];
    uit[1] = p[1];
  };
  plek(TBBestand, l.tb_bestand);
  plek(TBGoto, l.tb_goto);
  plek(TBFamilie, l.tb_familie);
  plek(TBOverzicht, l.tb_overzicht);
  plek(TBZoek, l.tb_zoek);
  const QToolBar* balken[] = {TBBestand, TBExtra,     TBPersoon, TBGoto,
                              TBVenster, TBOverzicht, TBFamilie, TBHelp};
  for (size_t bit = 0; bit < std::size(balken); ++bit) {
    if (!balken[bit]->isHidden()) l.zichtbare_werkbalken |= static_cast<uint8_t>(1u << bit);
  }
  l.tb_zoek_zichtbaar = !TBZoek->isHidden();
  l.vensterlijst_open = FrmVensters != nullptr && FrmVensters->Open();
  l.kolom_verwanten = GrdVerwanten->ColWidth(0);
  l.kolom_verwantschap[0] = GrdVerwantenLeft->ColWidth(0);
  l.kolom_verwantschap[1] = GrdVerwantenRight->ColWidth(0);
  l.kolom_chronologie = GrdLevensloop->ColWidth(0);
  for (int k = 0; k < 3; ++k) l.kolommen_feiten[k] = GrdFeit->ColWidth(k);
  return l;
}

void TFrmPersoon::SaveLayout() {
  try {
    ::SaveLayout(Layout());
  } catch (const Exception& e) {
    MeldConfiguratieNietBewaard(e, this);
  }
  Register* reg = HuidigRegister();
  if (reg != nullptr && !reg->WriteString(ToolbarSleutel(HrdVersion::Programma().IsBeta()),
                                          kToolbarWaarde, ToolbarIndelingTekst())) {
    MeldConfiguratieNietBewaard(Exception(reg->Fout()), this);
  }
}

namespace {

// Where each panel of the multi-docks begins in the default layout, in
// pixels down (or across) its multi-dock. The panels keep the order of the
// window; their sizes follow from the distances to the next position.
struct DockPlek {
  const char* multidock;
  const char* dock;
  int positie;
};
constexpr DockPlek kDockPlekken[] = {
    {"mdPersoon", "dckPersoon", 0},
    {"mdPersoon", "dckPartner", 155},
    {"mdPersoon", "dckKind", 212},
    {"mdPersoon", "dckOuder", 307},
    {"mdPersoon", "dchGezin", 375},
    {"mdTabPersoon", "dckChronologie", 0},
    {"mdTabPersoon", "dckPersoonNotitie", 285},
    {"mdTabGeboorte", "dckGeboorteGeboorte", 0},
    {"mdTabGeboorte", "dckGeboorteAangifte", 70},
    {"mdTabGeboorte", "dckGeboorteDoop", 119},
    {"mdTabGeboorte", "dckGeboorteGetuigen", 189},
    {"mdTabGeboorte", "dckGeboorteNotitie", 264},
    {"mdHuwelijk", "dckHuwelijkHuwelijk", 0},
    {"mdHuwelijk", "dckHuwelijkGetuigen", 201},
    {"mdHuwelijk", "dckHuwelijkNotitie", 276},
    {"mdOverlijden", "dckOverlijdenOverlijden", 0},
    {"mdOverlijden", "dckOverlijdenAangifte", 70},
    {"mdOverlijden", "dckOverlijdenBegrafenis", 119},
    {"mdOverlijden", "dckOverlijdenGetuigen", 187},
    {"mdOverlijden", "dckOverlijdenNotitie", 287},
    {"mdFeit", "dckFeitFeit", 0},
    {"mdFeit", "dckFeitGetuige", 204},
    {"mdVerwanten", "dckVerwanten", 0},
    {"mdVerwanten", "dckVerwantschapslijn", 212},
    {"mdGroep", "dckGroep", 0},
    {"mdGroep", "dckGroepPersonen", 133},
};

// Sets the sizes of a splitter from its panels' shares; a nested splitter
// takes the shares of its panels together. The share of a splitter.
int ZetDockMaten(QSplitter* splitter, const std::map<const QWidget*, int>& maten) {
  QList<int> maat;
  int totaal = 0;
  int bekend = 0;
  for (int i = 0; i < splitter->count(); ++i) {
    QWidget* w = splitter->widget(i);
    int m = 0;
    if (auto it = maten.find(w); it != maten.end()) {
      m = it->second;
    } else if (auto* binnen = qobject_cast<QSplitter*>(w)) {
      m = ZetDockMaten(binnen, maten);
    }
    maat.append(m);
    totaal += m;
    bekend += m > 0 ? 1 : 0;
  }
  if (bekend == 0) return 0;
  // A panel without a share of its own gets an even one.
  for (int& m : maat) {
    if (m == 0) m = totaal / bekend;
  }
  splitter->setSizes(maat);
  return totaal;
}

}  // namespace

void TFrmPersoon::Label4DblClick(QObject*) {
  QToolBar* const balken[] = {TBBestand,   TBExtra,   TBPersoon, TBGoto, TBVenster,
                              TBOverzicht, TBFamilie, TBZoek,    TBHelp};
  // 790 by 580, or wider where the left pane's 350 pixels beside the right
  // pane at its smallest, or the toolbars in one row, need more.
  const int rand = width() - Splitter2->width();
  int nodig = rand + 350 + Splitter2->handleWidth() + PnlRechts->minimumSizeHint().width();
  int rij = 0;
  for (const QToolBar* balk : balken) rij += balk->sizeHint().width() + 2;
  nodig = std::max(nodig, rij);
  resize(QSize(std::max(790, nodig), 580).expandedTo(minimumSizeHint()));

  // The share of each panel: the distance to the next one down its
  // multi-dock; the last takes the average of the others.
  std::map<std::string, std::vector<std::pair<int, const char*>>> per_multidock;
  for (const DockPlek& d : kDockPlekken) per_multidock[d.multidock].push_back({d.positie, d.dock});
  std::map<const QWidget*, int> maten;
  for (auto& [naam, docks] : per_multidock) {
    std::sort(docks.begin(), docks.end());
    int som = 0;
    for (size_t i = 0; i + 1 < docks.size(); ++i) {
      const int m = docks[i + 1].first - docks[i].first;
      som += m;
      if (auto* w = findChild<QDockWidget*>(QString::fromLatin1(docks[i].second))) maten[w] = m;
    }
    const int gemiddeld = docks.size() > 1 ? som / static_cast<int>(docks.size() - 1) : 100;
    if (auto* w = findChild<QDockWidget*>(QString::fromLatin1(docks.back().second))) {
      maten[w] = gemiddeld;
    }
  }
  // A shown window takes its new size from the window system a moment
  // later: the panes are divided now and again once it has.
  const auto verdeel = [this, maten] {
    Splitter2->setSizes({350, std::max(1, Splitter2->width() - 350)});
    Splitter1->setSizes({240, std::max(1, Splitter1->width() - 240)});
    for (QSplitter* md : {mdPersoon, mdTabPersoon, mdTabGeboorte, mdHuwelijk, mdOverlijden, mdFeit,
                          mdVerwanten, mdGroep}) {
      ZetDockMaten(md, maten);
    }
  };
  verdeel();
  QTimer::singleShot(0, this, [this, verdeel] {
    verdeel();
    SplitLeftRightMoved();
  });

  // The toolbars visible, in one row in this order.
  for (QToolBar* balk : balken) {
    removeToolBarBreak(balk);
    addToolBar(Qt::TopToolBarArea, balk);
    balk->show();
  }

  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.LeeftijdsoverzichtZichtbaar = 1;
  v.MateriaalZichtbaar = 1;
  v.NotitieZichtbaar = 1;
  if (HuidigePersoon != nullptr) RefreshInterface(false, true);
  SplitLeftRightMoved();
}
