#include "app/forms/frm_vensters.h"

#include "app/globals.h"
#include "app/vraag.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/screen_helpers.h"
#include "ui/taal_locale.h"

TFrmVensters* FrmVensters = nullptr;

namespace {

// One small picture per kind: a coloured tile with the kind's number.
std::vector<QPixmap> MaakIconen() {
  std::vector<QPixmap> iconen;
  for (int soort = 0; soort < kAantalVensterIconen; ++soort) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((soort * 47) % 360, 160, 200));
    p.setPen(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(soort));
    iconen.push_back(pm);
  }
  return iconen;
}

const std::vector<QPixmap>& Iconen() {
  static const std::vector<QPixmap> iconen = MaakIconen();
  return iconen;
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
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  SetHelpContext(this, 80000000);
  move(0, 0);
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
  GrdVenster->SetDefaultRowHeight(20);
  GrdVenster->SetIcons(Iconen());
  GrdVenster->setBackgroundRole(QPalette::Button);
  GrdVenster->SetCelTekstBron([this](int, int row) -> std::string {
    if (row >= register_.Count()) return {};
    const VENSTER& v = register_.At(row);
    const QWidget* w = VensterOp(row);
    return VensterCel(row, v.soort, w ? QStringToCp1252(w->windowTitle()) : std::string());
  });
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
  if (Configuratie.Voorkeur.VensterlijstOpen()) show();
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
  Voorgrond(this);
  Configuratie.Voorkeur.SetVensterlijstOpen(true);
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
    QAction* a = venster_menu_->addAction(Cp1252ToQString(
        VensterTitel(i, w ? QStringToCp1252(w->windowTitle()) : std::string())));
    SetControlTag(a, 1);  // titles of windows, translated by their own windows
    a->setData(i);
    const int icoon = VensterIcoon(i == 0 ? kVensterHoofd : v.soort);
    if (icoon >= 0) a->setIcon(QIcon(Iconen()[static_cast<size_t>(icoon)]));
    connect(a, &QAction::triggered, this, [this, form = v.form] {
      ToonVenster(register_.IndexVan(form));
    });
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
    case SluitActie::Vernietig:
      // The window itself goes away; the object stays with its owner, as
      // every window here is kept by the part that made it.
      w->close();
      RemoveVenster(w);
      break;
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
  const VensterPopup p =
      VensterPopupVoor(register_.At(GrdVenster->CurrentRow()).soort, w->isMinimized(), w->isMaximized());
  Vnesterminimaliseren1->setEnabled(p.minimaliseren);
  Venstermaximaliseren1->setEnabled(p.maximaliseren);
  Venstersluiten1->setEnabled(p.sluiten);
  PopupMenu1->popup(GrdVenster->viewport()->mapToGlobal(pos));
}

void TFrmVensters::PuspinGeklikt(bool down) {
  const bool zichtbaar = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, down);
  if (zichtbaar) show();  // changing the flags hides the window
  Configuratie.Voorkeur.SetVensterlijstVast(down);
}

void TFrmVensters::BewaarPlaats() {
  int32_t* p = Configuratie.Voorkeur.Vensterlijst;
  p[0] = y();
  p[1] = x();
  p[2] = width();
  p[3] = height();
}

void TFrmVensters::showEvent(QShowEvent* event) {
  TranslateControl(this);
  const VensterPlaats p = VensterlijstPlaats(Configuratie.Voorkeur.Vensterlijst);
  move(p.left, p.top);
  resize(p.breedte, p.hoogte);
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

void TFrmVensters::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QWidget::keyPressEvent(event);
}
