/*
 * Shows a person's summary as a list of painted lines, either in the hover pop-up or in a pinned
 * window. ShowSamenvatting collects the lines and measures them, FormShow sizes and places the
 * window, and Teken paints from the stored lines whenever PaintBox needs it. Paint and
 * double-click events of PaintBox are caught in eventFilter, so it needs no class of its own.
 * Copying, the overview report and the jump to a person work on those same stored lines. A pinned
 * window also enters itself in the window list and must leave it again before it is destroyed.
 */
#include "mainwin/forms/frm_info.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "describe/symbool_tabel.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/stamboom.h"
#include "reports/rapport_intern.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"

TFrmInfo* FrmInfo = nullptr;

namespace {

constexpr int InfoSymbool(Symbool s) { return SymboolNummer(kSamenvattingSymbolen, s); }

}  // namespace

TFrmInfo::TFrmInfo(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FrmInfo"));
  Bouw();
  ControlBar->hide();
  QPalette pal = PaintBox->palette();
  // PaintBox fills its own background, so the Window colour of its palette is what shows behind
  // the lines.
  pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  PaintBox->setPalette(pal);
}

TFrmInfo::TFrmInfo(QWidget* owner, bool vast) : QWidget(owner, Qt::Tool), vast_(vast) {
  setObjectName(QStringLiteral("FrmInfoVast"));
  // An accepted close deletes the window, so a pinned summary must be made with new and not be
  // used after closing.
  setAttribute(Qt::WA_DeleteOnClose);
  Bouw();
  QPalette pal = PaintBox->palette();
  pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  PaintBox->setPalette(pal);
  ControlBar->setVisible(vast);
}

// Covers a pinned window that goes without a close, for instance with its owner; after a close
// aangemeld_ is already false.
TFrmInfo::~TFrmInfo() {
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

void TFrmInfo::Bouw() {
  setWhatsThis(QStringLiteral("11422000"));
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->setSpacing(0);
  ControlBar = new QToolBar(this);
  ControlBar->setObjectName(QStringLiteral("ControlBar1"));
  ControlBar->setIconSize(QSize(16, 16));
  ButLijst = new QToolButton(ControlBar);
  ButLijst->setObjectName(QStringLiteral("ButLijst"));
  ButLijst->setText(QStringLiteral("Overzicht..."));
  ButLijst->setToolTip(QStringLiteral("Overzicht..."));
  ButLijst->setAutoRaise(true);
  ControlBar->addWidget(ButLijst);
  connect(ButLijst, &QToolButton::clicked, this, [this] { ButLijstClick(); });
  lagen->addWidget(ControlBar);
  PaintBox = new QWidget(this);
  PaintBox->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox->setAutoFillBackground(true);
  PaintBox->installEventFilter(this);
  lagen->addWidget(PaintBox, 1);
  Action1 = new QAction(QStringLiteral("Kopie"), this);
  Action1->setObjectName(QStringLiteral("Action1"));
  Action1->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  Action1->setShortcutContext(Qt::WindowShortcut);
  connect(Action1, &QAction::triggered, this, [this] { Action1Execute(); });
  addAction(Action1);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Placing, painting and finding the clicked line all take their height from here, so that they
// agree on where a line lies.
int TFrmInfo::RegelHoogte() const {
  return std::max(kRegelHoogte, QFontMetrics(PaintBox->font()).height());
}

// The hover pop-up is always replaceable.
void TFrmInfo::Popup(int x, int y, uint32_t persoonId, std::function<bool()> idle, Stamboom* boom) {
  ShowSamenvatting(x, y, persoonId, true, std::move(idle), boom);
}

void TFrmInfo::ShowSamenvatting(int x, int y, uint32_t persoonId, bool vervangbaar,
                                std::function<bool()> idle, Stamboom* boom) {
  boom_ = boom;
  regels_.clear();
  idle_ = std::move(idle);
  breedste_ = 0;
  x_ = x;
  y_ = y;
  std::string naam;
  // The old lines are already cleared at this point, so a window still visible has nothing left to
  // show and is hidden.
  if (boom_ == nullptr || !MaakSamenvatting(*boom_, persoonId, regels_, &naam)) {
    if (isVisible()) hide();
    return;
  }
  if (vast_) {
    setWindowTitle(Cp1252ToQString(TranslateTekst("Samenvatting van") + " " + naam));
  }
  const SamenvattingTekens tekens = SamenvattingTekensVan(SymboolBitmapsGeladen);
  const QFontMetrics fm(PaintBox->font());
  // The widest line sets the width; RegelBreedte adds to the text what the mark columns in use
  // need.
  for (const Regel& r : regels_) {
    breedste_ =
        std::max(breedste_, RegelBreedte(fm.horizontalAdvance(Cp1252ToQString(r.tekst)), tekens));
  }
  vervangbaar_ = vervangbaar;
  // Needs breedste_ and the number of lines, and runs before show() so that the window appears at
  // its final place and size.
  FormShow();
  show();
  PaintBox->update();
  // A pinned window can be filled again; the flag keeps it from being listed twice.
  if (vast_ && !aangemeld_ && FrmVensters != nullptr) {
    FrmVensters->AddVenster(this, kVensterInfo);
    aangemeld_ = true;
  }
}

void TFrmInfo::FormShow() {
  TranslateControl(this);
  // The size hint is used because before the first show the bar has not been laid out and has no
  // real height.
  const int balk = vast_ ? ControlBar->sizeHint().height() : 0;
  // Without a visible person window the free area of the primary screen is the limit.
  QRect venster = FrmPersoon != nullptr && FrmPersoon->isVisible()
                      ? FrmPersoon->frameGeometry()
                      : QApplication::primaryScreen()->availableGeometry();
  const SamenvattingVlak v =
      PlaatsSamenvatting(x_, y_, breedste_, static_cast<int>(regels_.size()), balk, venster.x(),
                         venster.y(), venster.width(), venster.height(), RegelHoogte());
  resize(v.breedte, v.hoogte);
  move(v.x, v.y);
}

void TFrmInfo::Teken() {
  QPainter p(PaintBox);
  p.setPen(Qt::black);
  const SamenvattingTekens tekens = SamenvattingTekensVan(SymboolBitmapsGeladen);
  const QFontMetrics fm(PaintBox->font());
  const auto symbool = [&](int nummer, int x, int y) {
    // Numbers outside the table draw nothing, so callers can pass one that stands for no picture.
    if (nummer >= 0 && nummer < static_cast<int>(SymboolBitmaps.size())) {
      p.drawImage(QPoint(x, y), SymboolBitmaps[static_cast<size_t>(nummer)]);
    }
  };
  const int breedte = PaintBox->width();
  const int h = RegelHoogte();
  // The marks are 13 pixels high, centred on a taller line.
  const int marge = (h - kRegelHoogte) / 2;
  for (size_t i = 0; i < regels_.size(); ++i) {
    const Regel& r = regels_[i];
    const int boven = static_cast<int>(i) * h;
    const int y = boven + 2 + marge;
    const QString tekst = Cp1252ToQString(r.tekst);
    const QRect vak(0, boven + 2, breedte, h);
    int x = 4;
    switch (r.soort) {
      case kRegelPersoon:
      case kRegelVerwant:
        // The certainty column is kept free for the person as well, who gets no mark in it, so
        // that all names start at the same x.
        if (tekens.zekerheid) {
          if (r.soort == kRegelVerwant) {
            symbool(KwaliteitNummer(kSamenvattingSymbolen, r.kwaliteit), 4, y);
          }
          x = 17;
        }
        // The column is 13 wide even when the sex is unknown: with both columns on, x goes from 4
        // to 17 to 30.
        if (tekens.geslacht) {
          if (r.geslacht >= 0) symbool(GeslachtNummer(kSamenvattingSymbolen, r.geslacht), x, y);
          x += 13;
        }
        p.drawText(vak.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tekst);
        break;
      case kRegelKop: {
        QFont vet = p.font();
        vet.setBold(true);
        p.setFont(vet);
        p.drawText(vak.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tekst);
        p.setFont(PaintBox->font());
        break;
      }
      case kRegelLijn:
        p.drawLine(4, boven + marge + 8, breedte - 4, boven + marge + 8);
        break;
      case kRegelDubbeleLijn:
        // One pixel above and one below the place of the single line.
        for (int d : {7, 9}) p.drawLine(4, boven + marge + d, breedte - 4, boven + marge + d);
        break;
      default:
        break;
    }
    // The marks follow the text: a name at 30 that is 100 wide gives x = 135, so the first mark is
    // drawn at 136 and the next at 149. boom_ is not owned and is asked again at every repaint, so
    // the tree must outlive the lines shown.
    if (r.persoon != 0 && r.geslacht >= 0 && boom_ != nullptr) {
      x += fm.horizontalAdvance(tekst) + 5;
      const struct {
        bool aan;
        int nummer;
        bool heeft;
      } merken[] = {
          {tekens.notitie, InfoSymbool(Symbool::Notities),
           tekens.notitie && boom_->HeeftNotities(r.persoon)},
          {tekens.bestand, InfoSymbool(Symbool::Materiaal),
           tekens.bestand && boom_->HeeftMateriaal(r.persoon)},
          {tekens.feiten, InfoSymbool(Symbool::Feiten),
           tekens.feiten && boom_->HeeftFeiten(r.persoon)},
          {tekens.todo, InfoSymbool(Symbool::Uitzoekpunten),
           tekens.todo && boom_->HeeftUitzoekpunten(r.persoon)},
      };
      for (const auto& m : merken) {
        // A mark that is absent takes no room; the next one moves up.
        if (!m.aan || !m.heeft) continue;
        symbool(m.nummer, x + 1, y);
        x += 13;
      }
    }
  }
  if (!vast_) {
    QPainter rand(PaintBox);
    rand.setPen(Qt::black);
    rand.drawRect(PaintBox->rect().adjusted(0, 0, -1, -1));
  }
}

// Compares with the action's own shortcut, so a change of that key needs no change here.
bool TFrmInfo::IsKopieToets(const QKeyEvent& toets) const {
  return QKeySequence(toets.keyCombination()) == Action1->shortcut();
}

bool TFrmInfo::event(QEvent* event) {
  // The main window's Ctrl+C stays in reach of a tool window it owns, and
  // two actions on one key do neither: the summary claims its copy key
  // before the shortcuts are tried, and its key press runs the item.
  if (event->type() == QEvent::ShortcutOverride && IsKopieToets(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

bool TFrmInfo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBox) {
    if (event->type() == QEvent::Paint) {
      Teken();
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      // FormClick counts from the top of the window, tool bar included, so the point is translated
      // from PaintBox first.
      FormClick(PaintBox->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrmInfo::FormClick(QPoint punt) {
  if (!vast_) return;
  const int balk = ControlBar->isVisible() ? ControlBar->height() : 0;
  const int regel = RegelOnder(punt.y(), balk, static_cast<int>(regels_.size()), RegelHoogte());
  // The click fell on no line.
  if (regel < 0) return;
  const uint32_t persoon = regels_[static_cast<size_t>(regel)].persoon;
  if (persoon != 0 && FrmPersoon != nullptr) FrmPersoon->GotoPersoon(persoon, true);
  // Reached for any line that was hit, also one without a person: from then on this pinned window
  // may be replaced.
  vervangbaar_ = true;
}

void TFrmInfo::Action1Execute() {
  if (QClipboard* klembord = QApplication::clipboard()) {
    klembord->setText(Cp1252ToQString(SamenvattingKopie(regels_)));
  }
}

void TFrmInfo::ButLijstClick() {
  // Written without the privacy question, as the summary window shows it.
  RapportIntern rapport(TranslateTekst("Samenvatting"), kVensterPreview,
                        PaginaPrivacy::ZonderVraag);
  rapport += SamenvattingOverzicht(regels_);
  rapport.Sluit();
}

void TFrmInfo::keyPressEvent(QKeyEvent* event) {
  if (IsKopieToets(*event)) {
    Action1->trigger();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  if (event->key() == Qt::Key_F9 && FrmVensters != nullptr) {
    FrmVensters->ShowList();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFrmInfo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    PaintBox->setCursor(Qt::PointingHandCursor);
    // Keeps the window list's selection on the summary that became active.
    if (FrmVensters != nullptr && aangemeld_) FrmVensters->SelectVenster(this);
  }
  QWidget::changeEvent(event);
}

void TFrmInfo::closeEvent(QCloseEvent* event) {
  if (vast_) {
    TranslateControlBack(this);
    if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
    // Cleared so that the destructor does not remove the window a second time.
    aangemeld_ = false;
  } else {
    // The pop-up is shared, so a close merely hides it and the event is refused.
    hide();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}
