#include "app/forms/frm_vensters.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <filesystem>

#include "app/forms/vensters_iconen.h"
#include "app/globals.h"
#include "app/tekst_helpers.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/screen_helpers.h"
#include "ui/taal_locale.h"
#include "ui/venster_voorgrond.h"

TFrmVensters* FrmVensters = nullptr;

namespace {

constexpr int kOnderschriftLengte = 255;

// A window's caption in its grid cell as the window shows it, also a letter
// Windows-1252 cannot hold (a path on disk): the markup characters are
// escaped before the caption is marked, so that no escape touches its UTF-8.
std::string CelOnderschrift(const QWidget* w) {
  if (w == nullptr) return {};
  std::string tekst;
  for (const char c : w->windowTitle().left(kOnderschriftLengte).toStdString()) {
    tekst += static_cast<unsigned char>(c) < 0x80 ? HtmlEscapeChar(c) : std::string(1, c);
  }
  return platform::PathToMessageText(tekst);
}

// A frame wide enough for the whole caption: window managers draw it in a
// bold font, beside an icon and up to three buttons of the caption's height.
int VensterlijstTitelBreedte(const QWidget* w) {
  QFont vet = w->font();
  vet.setBold(true);
  const int knop = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
  return QFontMetrics(vet).horizontalAdvance(w->windowTitle()) + 4 * knop + 16;
}

void Voorgrond(QWidget* w) {
  if (w->isMinimized()) w->showNormal();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

TFrmVensters::TFrmVensters(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("FrmVensters"));
  setWindowTitle(QStringLiteral("Helmrod vensters"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  SetHelpContext(this, 80000000);
  resize(200, 200);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  ButPuspin = new QToolButton(Panel1);
  ButPuspin->setObjectName(QStringLiteral("ButPuspin"));
  ButPuspin->setCheckable(true);
  ButPuspin->setChecked(true);
  ButPuspin->setAutoRaise(true);
  ButPuspin->setText(QStringLiteral("\u25BC"));  // a pin seen from above
  auto* panel_layout = new QHBoxLayout(Panel1);
  panel_layout->setContentsMargins(2, 2, 2, 2);
  panel_layout->addStretch();
  panel_layout->addWidget(ButPuspin);

  GrdVenster = new HtmlGrid(this);
  GrdVenster->setObjectName(QStringLiteral("GrdVenster"));
  GrdVenster->SetFixedRows(0);
  GrdVenster->SetColCount(1);
  GrdVenster->SetRowCount(1);
  GrdVenster->SetDefaultRowHeight(std::max(20, GrdVenster->fontMetrics().height() + 4));
  GrdVenster->SetIcons(VensterIconen());
  GrdVenster->setBackgroundRole(QPalette::Button);
  GrdVenster->SetCelTekstBron([this](int, int row) -> std::string {
    if (row >= register_.Count()) return {};
    const VENSTER& v = register_.At(row);
    const QWidget* w = VensterOp(row);
    return VensterCel(row, v.soort, {}) + (row == 0 ? std::string() : CelOnderschrift(w));
  });
  // The kind of a row's window, in words, for whoever does not know its picture.
  GrdVenster->OnCellHint = [this](int, int row, std::string& hint) {
    if (row < register_.Count())
      hint = VensterSoortNaam(row == 0 ? kVensterHoofd : register_.At(row).soort);
  };
  GrdVenster->OnCellClick = [this](int, int row) { ToonVenster(row); };
  GrdVenster->OnDblClick = [this](int, int row) { ToonVenster(row); };
  GrdVenster->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GrdVenster, &QWidget::customContextMenuRequested, this, &TFrmVensters::PopupTonen);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(GrdVenster);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  struct Item {
    QAction* TFrmVensters::*veld;
    const char* naam;
    const char* caption;
  };
  const Item items[] = {
      {&TFrmVensters::Vensteropvoorgrond1, "Vensteropvoorgrond1", "Venster op voorgrond"},
      {&TFrmVensters::Venstermaximaliseren1, "Venstermaximaliseren1", "Venster maximaliseren"},
      {&TFrmVensters::Vnesterminimaliseren1, "Vnesterminimaliseren1", "Venster minimaliseren"},
      {&TFrmVensters::Venstersluiten1, "Venstersluiten1", "Venster sluiten"},
  };
  for (const Item& item : items) {
    QAction* a = PopupMenu1->addAction(Cp1252ToQString(item.caption));
    a->setObjectName(QString::fromLatin1(item.naam));
    this->*item.veld = a;
  }
  Vensteropvoorgrond1->setVisible(false);
  auto op_rij = [this](auto werk) {
    return [this, werk] {
      if (QWidget* w = VensterOp(GrdVenster->CurrentRow())) werk(w);
    };
  };
  connect(Vensteropvoorgrond1, &QAction::triggered, this, op_rij([](QWidget* w) { Voorgrond(w); }));
  connect(Venstermaximaliseren1, &QAction::triggered, this,
          op_rij([](QWidget* w) { w->showMaximized(); }));
  connect(Vnesterminimaliseren1, &QAction::triggered, this,
          op_rij([](QWidget* w) { w->showMinimized(); }));
  connect(Venstersluiten1, &QAction::triggered, this,
          [this] { SluitVenster(GrdVenster->CurrentRow()); });
  connect(ButPuspin, &QToolButton::toggled, this, &TFrmVensters::PuspinGeklikt);
}

TFrmVensters::~TFrmVensters() {
  for (const VENSTER& v : register_.Vensters()) {
    if (QWidget* w = const_cast<QWidget*>(static_cast<const QWidget*>(v.form))) {
      disconnect(w, nullptr, this, nullptr);
    }
  }
}

QWidget* TFrmVensters::VensterOp(int rij) const {
  if (rij < 0 || rij >= register_.Count()) return nullptr;
  return const_cast<QWidget*>(static_cast<const QWidget*>(register_.At(rij).form));
}

void TFrmVensters::AddVenster(QWidget* form, int32_t soort) {
  if (form == nullptr) return;
  if (!register_.Add(form, static_cast<uintptr_t>(form->effectiveWinId()), soort)) return;
  // A window that goes without unregistering must not stay behind as a row.
  connect(form, &QObject::destroyed, this, [this, form] {
    if (register_.Remove(form) && !BezigMetAfsluiten) {
      ZetRijen();
      FillList();
    }
  });
  ZetRijen();
  if (Configuratie.Voorkeur.VensterlijstOpen()) Tonen();
  FillList();
}

void TFrmVensters::RemoveVenster(QWidget* form) {
  if (!register_.Remove(form)) return;
  disconnect(form, &QObject::destroyed, this, nullptr);
  if (BezigMetAfsluiten) return;
  ZetRijen();
  FillList();
}

void TFrmVensters::SelectVenster(QWidget* form) {
  const int rij = register_.IndexVan(form);
  if (rij >= 0) GrdVenster->SetCurrentRow(rij);
}

void TFrmVensters::ShowList() {
  Tonen();
  if (isVisible()) Voorgrond(this);
  Configuratie.Voorkeur.SetVensterlijstOpen(true);
}

bool TFrmVensters::Open() const { return isVisible() || opzij_ || hoofd_ != nullptr; }

bool TFrmVensters::VraagOpen() const {
  const QWidget* modaal = QApplication::activeModalWidget();
  return modaal != nullptr && modaal != this && !isAncestorOf(modaal);
}

void TFrmVensters::Tonen() {
  if (VraagOpen()) {
    Wacht();
    return;
  }
  QWidget* hoofd = VensterOp(0);
  if (hoofd != nullptr && hoofd != this && !hoofd->isVisible()) {
    // It floats over the main window, so it comes after it.
    if (hoofd_ != hoofd) {
      hoofd_ = hoofd;
      hoofd->installEventFilter(this);
    }
    return;
  }
  if (ButPuspin->isChecked()) ZetEigenaar();
  // The keys stay with the window the user works in. With none active (a
  // dialog has just gone) a window manager hands them to the window coming
  // forward, not to the main window; without one the list would take them
  // as it shows.
  QWidget* actief = QApplication::activeWindow();
  if (actief == this || (actief == nullptr && ZonderVensterbeheer())) actief = hoofd;
  const bool terug = !isVisible();
  show();
  // Pinned, it comes back right over the main window, under the window in
  // front.
  if (terug && ButPuspin->isChecked()) lower();
  if (actief != nullptr && actief != this && actief->isVisible()) actief->activateWindow();
}

void TFrmVensters::ZetEigenaar() {
  // Pinned, the list floats over the main window as its tool window and so
  // stays under the main window's dialogs.
  QWidget* hoofd = VensterOp(0);
  if (hoofd == nullptr || hoofd == this || hoofd->windowHandle() == nullptr) return;
  winId();
  if (windowHandle() != nullptr) windowHandle()->setTransientParent(hoofd->windowHandle());
}

void TFrmVensters::SetVensterMenu(QMenu* menu) {
  venster_menu_ = menu;
  FillList();
}

void TFrmVensters::FillList() {
  if (venster_menu_ == nullptr) return;
  venster_menu_->clear();  // the items belong to the menu and go with it
  for (int i = 0; i < register_.Count(); ++i) {
    const VENSTER& v = register_.At(i);
    const QWidget* w = VensterOp(i);
    QAction* a = venster_menu_->addAction(i == 0 ? Cp1252ToQString(VensterTitel(0, {}))
                                          : w   ? w->windowTitle().left(kOnderschriftLengte)
                                                : QString());
    SetControlTag(a, 1);  // titles of windows, translated by their own windows
    a->setData(i);
    const int32_t soort = i == 0 ? kVensterHoofd : v.soort;
    const int icoon = VensterIcoon(soort);
    if (icoon >= 0) a->setIcon(QIcon(VensterIconen()[static_cast<size_t>(icoon)]));
    a->setToolTip(Cp1252ToQString(VensterSoortNaam(soort)));
    connect(a, &QAction::triggered, this,
            [this, form = v.form] { ToonVenster(register_.IndexVan(form)); });
  }
}

void TFrmVensters::CloseAll() {
  for (const VENSTER& v : register_.TeSluiten()) {
    if (register_.IndexVan(v.form) < 0) continue;  // went while another closed
    try {
      const_cast<QWidget*>(static_cast<const QWidget*>(v.form))->close();
    } catch (...) {
      // A window that cannot close stays; the others still close.
    }
  }
}

void TFrmVensters::RefreshSoort(int32_t soort) {
  if (soort != kVensterTeksten) return;
  for (const void* form : register_.VanSoort(soort)) {
    auto* w = const_cast<QWidget*>(static_cast<const QWidget*>(form));
    if (auto* v = dynamic_cast<VernieuwbaarVenster*>(w)) v->FillLijst();
  }
}

void TFrmVensters::RefreshPersonenlijsten() {
  for (int i = 0; i < register_.Count(); ++i) {
    const int32_t soort = register_.At(i).soort;
    if (soort != kVensterPersonen && soort != kVensterVerwantschap && soort != kVensterZoekLijst) {
      continue;
    }
    if (auto* v = dynamic_cast<VernieuwbaarVenster*>(VensterOp(i))) v->RefreshPersonenlijst();
  }
}

void TFrmVensters::RepaintAll() {
  for (int i = 0; i < register_.Count(); ++i) {
    QWidget* w = VensterOp(i);
    w->setUpdatesEnabled(false);
    if (w->isVisible()) w->update();
    w->setUpdatesEnabled(true);
    QApplication::processEvents();
  }
  GrdVenster->Repaint();
  FillList();
}

void TFrmVensters::TranslateAllBack() {
  std::vector<QWidget*> vensters;
  for (int i = 0; i < register_.Count(); ++i) vensters.push_back(VensterOp(i));
  for (QWidget* w : vensters) {
    w->setUpdatesEnabled(false);
    TranslateControlBack(w);
    QApplication::processEvents();
  }
  for (QWidget* w : vensters) {
    if (register_.IndexVan(w) >= 0) w->setUpdatesEnabled(true);
  }
}

void TFrmVensters::SwitchLanguage(const std::string& taal_bestand,
                                  const std::string& gebruiker_bestand) {
  for (int i = 0; i < register_.Count(); ++i) {
    QWidget* w = VensterOp(i);
    w->setUpdatesEnabled(false);
    TranslateControlBack(w);
    QApplication::processEvents();
  }
  if (!Vertaler.Load(taal_bestand, gebruiker_bestand) && DebugModus &&
      !Vertaler.FoutMelding().empty()) {
    ShowFout(Vertaler.FoutMelding());
  }
  ZetLocaleVoorTaal(std::filesystem::path(taal_bestand).stem().string());
  for (int i = 0; i < register_.Count(); ++i) {
    QWidget* w = VensterOp(i);
    TranslateControl(w);
    w->setUpdatesEnabled(true);
    if (w->isVisible()) w->update();
    QApplication::processEvents();
  }
  GrdVenster->Repaint();
  FillList();
}

void TFrmVensters::SluitVenster(int rij) {
  QWidget* w = VensterOp(rij);
  if (w == nullptr) return;
  switch (SluitActieVoor(register_.At(rij).soort)) {
    case SluitActie::Minimaliseer:
      w->showMinimized();
      break;
    case SluitActie::Verberg:
      w->hide();
      break;
    case SluitActie::Vernietig: {
      // The window itself goes away; the object stays with its owner, as
      // every window here is kept by the part that made it. A window that
      // refuses (it holds a text the user has still to deal with) stays,
      // and so does its row.
      const QPointer<QWidget> venster(w);
      if (w->close() && venster != nullptr) RemoveVenster(venster);
      break;
    }
  }
}

void TFrmVensters::ToonVenster(int rij) {
  if (QWidget* w = VensterOp(rij)) Voorgrond(w);
}

void TFrmVensters::ZetRijen() {
  GrdVenster->SetRowCount(std::max(1, register_.Count()));
  GrdVenster->Repaint();
}

void TFrmVensters::PopupTonen(const QPoint& pos) {
  int col = 0;
  int rij = 0;
  if (GrdVenster->CellAt(pos, col, rij) && rij < register_.Count()) GrdVenster->SetCurrentRow(rij);
  QWidget* w = VensterOp(GrdVenster->CurrentRow());
  if (w == nullptr) return;
  const VensterPopup p = VensterPopupVoor(register_.At(GrdVenster->CurrentRow()).soort,
                                          w->isMinimized(), w->isMaximized());
  Vnesterminimaliseren1->setEnabled(p.minimaliseren);
  Venstermaximaliseren1->setEnabled(p.maximaliseren);
  Venstersluiten1->setEnabled(p.sluiten);
  PopupMenu1->popup(GrdVenster->viewport()->mapToGlobal(pos));
}

void TFrmVensters::PuspinGeklikt(bool down) {
  const bool zichtbaar = isVisible();
  const QPoint plek = pos();
  Configuratie.Voorkeur.SetVensterlijstVast(down);
  // Pinned a tool window of the main window, else a window of its own that
  // may go under the others; never above the program's questions.
  setWindowFlags((down ? Qt::Tool : Qt::Window) | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  if (zichtbaar) {  // changing the flags hides the window
    BewaarPlaatsOp(plek);
    Tonen();
  }
}

void TFrmVensters::BewaarPlaats() { BewaarPlaatsOp(pos()); }

void TFrmVensters::BewaarPlaatsOp(const QPoint& plek) {
  int32_t* p = Configuratie.Voorkeur.Vensterlijst;
  p[0] = plek.y();
  p[1] = plek.x();
  p[2] = width();
  p[3] = height();
}

void TFrmVensters::showEvent(QShowEvent* event) {
  TranslateControl(this);
  const VensterPlaats p = VensterlijstPlaats(Configuratie.Voorkeur.Vensterlijst);
  // The settings' first place lies over the main window's tabs: not a place
  // the user chose.
  const bool onthouden = !(p.top == 80 && p.left == 612);
  const QSize maat(std::max(p.breedte, VensterlijstTitelBreedte(this)), p.hoogte);
  resize(maat);
  PlaatsVenster(this, parentWidget(), onthouden ? QRect(QPoint(p.left, p.top), maat) : QRect());
  GrdVenster->SetColWidth(0, GrdVenster->viewport()->width());
  GroteLettersToepassen(this, logicalDpiX() > 96 || Configuratie.Voorkeur.VensterlijstGroot());
  QWidget::showEvent(event);
}

void TFrmVensters::hideEvent(QHideEvent* event) {
  BewaarPlaats();
  QWidget::hideEvent(event);
}

void TFrmVensters::closeEvent(QCloseEvent* event) {
  BewaarPlaats();
  if (!BezigMetAfsluiten) Configuratie.Voorkeur.SetVensterlijstOpen(false);
  QWidget::closeEvent(event);
}

void TFrmVensters::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  GrdVenster->SetColWidth(0, GrdVenster->viewport()->width());
}

void TFrmVensters::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) BewaarPlaats();
  QWidget::changeEvent(event);
}

bool TFrmVensters::event(QEvent* event) {
  // The list steps aside while a question is open and comes back where it was.
  if (event->type() == QEvent::WindowBlocked && isVisible()) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!isVisible() || !VraagOpen()) return;
          Wacht();
          hide();
        },
        Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

bool TFrmVensters::eventFilter(QObject* object, QEvent* event) {
  if (object == vraag_ && event->type() == QEvent::Hide) {
    QMetaObject::invokeMethod(
        this, [this] { Terug(); }, Qt::QueuedConnection);
  } else if (object == hoofd_ && event->type() == QEvent::Show) {
    hoofd_->removeEventFilter(this);
    // Still waiting (and so open for a layout saved meanwhile) until it comes.
    QMetaObject::invokeMethod(
        this,
        [this] {
          hoofd_ = nullptr;
          if (Configuratie.Voorkeur.VensterlijstOpen() && !isVisible()) Tonen();
        },
        Qt::QueuedConnection);
  }
  return QWidget::eventFilter(object, event);
}

void TFrmVensters::Wacht() {
  opzij_ = true;
  QWidget* vraag = QApplication::activeModalWidget();
  if (vraag == vraag_) return;
  if (vraag_ != nullptr) vraag_->removeEventFilter(this);
  vraag_ = vraag;
  vraag->installEventFilter(this);
  connect(vraag, &QObject::destroyed, this, &TFrmVensters::Terug, Qt::QueuedConnection);
}

void TFrmVensters::Terug() {
  if (!opzij_) return;
  if (VraagOpen()) {  // a question under the one that went
    Wacht();
    return;
  }
  if (vraag_ != nullptr) {
    vraag_->removeEventFilter(this);
    disconnect(vraag_, nullptr, this, nullptr);
  }
  vraag_ = nullptr;
  opzij_ = false;
  if (Configuratie.Voorkeur.VensterlijstOpen()) Tonen();
}

void TFrmVensters::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

bool VensterToets(QWidget* venster, const QKeyEvent& event) {
  if (event.key() == Qt::Key_F9 && FrmVensters != nullptr) {
    FrmVensters->ShowList();
    return true;
  }
  if (event.key() == Qt::Key_F1) {
    HelmrodHelp::F1(venster);
    return true;
  }
  // A window of its own closes on Escape, like a dialog.
  if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier && venster != nullptr &&
      venster->isWindow()) {
    venster->close();
    return true;
  }
  return false;
}
