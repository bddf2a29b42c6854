/*
 * Shows one picture file in a window of its own, between a tool bar and a status bar. Bouw makes
 * the controls once; showEvent lists the window with FrmVensters, takes over the shared placement
 * and loads the picture into beeld_, from which Indeling derives the label's rectangle at each
 * resize. hideEvent stores the placement for the next viewer, and closeEvent undoes the
 * translation and the listing. FrmVensters may be null, so every use tests it first.
 */
#include "model/forms/frm_foto_viewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/file_utils.h"
#include "app/forms/frm_vensters.h"
#include "app/image_codec.h"
#include "app/vraag.h"
#include "model/foto_viewer.h"
#include "ui/form_translator.h"
#include "ui/open_document.h"
#include "ui/qt_image_codec.h"
#include "ui/screen_helpers.h"

TFrmFotoViewer* FrmFotoViewer = nullptr;

namespace {

// The Edit button's picture: a pencil.
QIcon Potlood() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 140, 30), 3));
  p.drawLine(4, 12, 12, 4);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(2, 14, 4, 12);
  return QIcon(pm);
}

// Uses the program's current codec, or a local Qt codec when none is set. A failed decode or an
// empty size gives a null image, which showEvent and Indeling take as no picture.
QImage Laad(const std::string& pad) {
  QtImageCodec eigen;
  ImageCodec* codec = HuidigeImageCodec() != nullptr ? HuidigeImageCodec() : &eigen;
  Beeld b;
  if (!codec->Decode(pad, b) || b.breedte <= 0 || b.hoogte <= 0) return {};
  // QImage only wraps the pixels of b, which end with this function, so copy() is needed to own
  // them. The row length is passed because QImage otherwise expects rows aligned to 4 bytes: a
  // width of 5 gives 15 bytes here, not 16.
  return QImage(b.rgb.data(), b.breedte, b.hoogte, 3 * b.breedte, QImage::Format_RGB888).copy();
}

}  // namespace

TFrmFotoViewer::TFrmFotoViewer(QWidget* owner) : QWidget(owner, Qt::Window) { Bouw(); }

TFrmFotoViewer::TFrmFotoViewer(QWidget* owner, const std::string& bestand,
                               const std::string& materiaal_map)
    : QWidget(owner, Qt::Window), bestand_(bestand), materiaal_map_(materiaal_map) {
  Bouw();
}

void TFrmFotoViewer::Bouw() {
  setObjectName(QStringLiteral("FrmFotoViewer"));
  setWindowTitle(QStringLiteral("Fotoviewer"));
  setMinimumSize(100, 100);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  ControlBar1 = new QWidget(Panel1);
  ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
  ToolBar1 = new QToolBar(ControlBar1);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ButEdit = ToolBar1->addAction(Potlood(), QString());
  ButEdit->setObjectName(QStringLiteral("ButEdit"));
  ButEdit->setToolTip(QStringLiteral("Bewerken..."));
  connect(ButEdit, &QAction::triggered, this, &TFrmFotoViewer::ButEditClick);
  auto* bar = new QHBoxLayout(ControlBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(ToolBar1);
  bar->addStretch();
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(ControlBar1);

  PnlFoto = new QWidget(this);
  PnlFoto->setObjectName(QStringLiteral("PnlFoto"));
  // The area can change size while the window does not, for instance when the layout settles, so
  // its own resize events are watched too.
  PnlFoto->installEventFilter(this);
  Foto = new QLabel(PnlFoto);
  Foto->setObjectName(QStringLiteral("Foto"));
  // The label stretches its pixmap to whatever rectangle it gets, so keeping the proportions is up
  // to Indeling.
  Foto->setScaledContents(true);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(PnlFoto, 1);
  layout->addWidget(StatusBar1);
}

void TFrmFotoViewer::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterFotoViewer);
  const FotoViewerPlaats& p = GedeeldeFotoViewerPlaats;
  // Before any viewer was hidden the shared placement is all zeros: the window then gets the
  // minimum of 100 by 100, and an empty rectangle is passed on instead of a position.
  const QSize maat(std::max(p.width, minimumWidth()), std::max(p.height, minimumHeight()));
  resize(maat);
  PlaatsVenster(this, parentWidget(),
                p.width > 0 && p.height > 0 ? QRect(QPoint(p.left, p.top), maat) : QRect());
  QWidget::showEvent(event);
  if (!IsImageFile(bestand_)) return;
  beeld_ = Laad(bestand_);
  if (beeld_.isNull()) return;  // an unreadable picture leaves the area empty
  Foto->setPixmap(QPixmap::fromImage(beeld_));
  Indeling();
}

void TFrmFotoViewer::Indeling() {
  // Resize events also arrive before the picture is loaded, or when it could not be.
  if (beeld_.isNull()) return;
  const Rechthoek r =
      FotoIndeling(beeld_.width(), beeld_.height(), PnlFoto->width(), PnlFoto->height());
  Foto->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TFrmFotoViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Indeling();
}

bool TFrmFotoViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PnlFoto && event->type() == QEvent::Resize) Indeling();
  // The event is only observed here; the base class lets it go on to the area.
  return QWidget::eventFilter(watched, event);
}

void TFrmFotoViewer::hideEvent(QHideEvent* event) {
  // The fields run top, left, width, height, hence y() before x().
  GedeeldeFotoViewerPlaats = {y(), x(), width(), height()};
  QWidget::hideEvent(event);
}

void TFrmFotoViewer::changeEvent(QEvent* event) {
  // This event comes on losing the focus as well; isActiveWindow() keeps only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FrmVensters != nullptr) {
    FrmVensters->SelectVenster(this);
  }
  QWidget::changeEvent(event);
}

void TFrmFotoViewer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F9 && FrmVensters != nullptr) {
    FrmVensters->ShowList();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFrmFotoViewer::closeEvent(QCloseEvent* event) {
  TranslateControlBack(this);
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  QWidget::closeEvent(event);
}

void TFrmFotoViewer::ButEditClick() {
  // Decided anew at each click, so it judges the file as it is at that moment. What gets opened is
  // the target in the decision, not bestand_.
  const OpenBesluit besluit = MateriaalOpenBesluit(bestand_, materiaal_map_);
  if (besluit.soort != OpenDoel::Document) {
    ShowFout(besluit.reden, this);
    return;
  }
  OpenVeilig(besluit.doel, this);
}
