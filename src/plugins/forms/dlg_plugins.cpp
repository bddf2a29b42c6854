/*
 * The windows of version management: a wait window around the scanning thread, the manager for
 * program parts (modus 1) or add-ons (modus 2), and the offer of automatic updates. The manager
 * shows a shared plugin list; a rescan refills that list and FillTree or InstallPlugin brings the
 * tree up to date. Work on packages goes through a ThreadPlugin or VoerZelfUpdateUit, with gauges
 * as progress reporters and the outcome read back from the list handed in. A location is first
 * shown and judged by ShowPlugin, which alone enables the install button, and is judged again by
 * InstallPlugin.
 */
#include "plugins/forms/dlg_plugins.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "app/exception.h"
#include "app/forms/frm_vensters.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "model/stamboom_open.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/http_client.h"
#include "platform/stored_path.h"
#include "platform/zip_extract.h"
#include "plugins/plugin_keuzes.h"
#include "plugins/plugin_locatie.h"
#include "plugins/thread_plugin.h"
#include "plugins/zelf_update.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/open_document.h"
#include "ui/screen_helpers.h"
#include "ui/voortgang_venster.h"

namespace {

namespace fs = std::filesystem;

// The data role in which a tree node keeps its image number, beside the icon made from it.
constexpr int kAfbeeldingRol = Qt::UserRole + 1;

// A gauge of a window as the thread's progress reporter.
class GaugeCallback final : public PluginCallback {
 public:
  // The gauge is borrowed. Callers declare these objects outside the block of the thread that
  // reports to them, so that they outlive it.
  explicit GaugeCallback(TCGauge* gauge) : gauge_(gauge) {}
  void ToonVoortgang(int maximum, int positie) override {
    gauge_->SetMaxValue(maximum);
    gauge_->SetProgress(positie);
  }

 private:
  TCGauge* gauge_;
};

// Turns the image numbers of PluginAfbeelding and of this window's buttons into icons of the
// platform's style. A number without a case, such as 0, gets the plain file icon.
QIcon Afbeelding(const QWidget* w, int index) {
  QStyle::StandardPixmap sp = QStyle::SP_FileIcon;
  switch (index) {
    case 1:
      sp = QStyle::SP_BrowserReload;
      break;
    case 6:
      sp = QStyle::SP_TrashIcon;
      break;
    case 7:
      sp = QStyle::SP_ArrowUp;
      break;
    case 8:
      sp = QStyle::SP_ComputerIcon;
      break;
    case 9:
      sp = QStyle::SP_DialogHelpButton;
      break;
    case 10:
      sp = QStyle::SP_FileDialogDetailedView;
      break;
    default:
      break;
  }
  return w->style()->standardIcon(sp);
}

QLabel* Vet(const char* tekst, QWidget* ouder) {
  auto* l = new QLabel(Cp1252ToQString(tekst), ouder);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Bounds for fetching a descriptor or information page. The windows use the result at once and
// wait for it, so the times limit how long they stand still: 5 seconds to connect, 15 in all, and
// at most 1 MiB.
platform::HttpLimits InfoGrenzen() {
  platform::HttpLimits g;
  g.connect_timeout_ms = 5000;
  g.total_timeout_ms = 15000;
  g.max_bytes = 1024 * 1024;
  return g;
}

// Fetches the text at a location through the location rule; false with
// nothing fetched.
bool HaalTekst(const std::string& locatie, std::string& tekst) {
  std::string url, melding, reden;
  if (!PluginUrl(locatie, url, melding)) {
    WriteLog(melding);
    return false;
  }
  if (!platform::MakeHttpClient(InfoGrenzen())->GetText(url, tekst, reden)) {
    WriteLog("Ophalen van " + url + " mislukt: " + reden);
    return false;
  }
  return true;
}

// A link's address in ASCII, so that no letter of it is lost: what ASCII
// lacks goes percent-encoded as UTF-8, as a browser sends it.
std::string AdresTekst(const QString& adres) {
  // The characters from space up to "~" are listed as not to be encoded, so a slash or a space
  // stays as it is, while "é" becomes %C3%A9.
  QByteArray ascii;
  for (char c = ' '; c < 0x7F; ++c) ascii += c;
  return QUrl::toPercentEncoding(adres, ascii).toStdString();
}

// A location typed, picked or written in a descriptor, as the path on disk:
// a descriptor written here may hold a path in another script as UTF-8.
std::string Native(const std::string& tekst) { return platform::StoredTextToPath(tekst); }

}  // namespace

// Built at the first call and then shared: the result is a reference that can be changed, so a
// replaced path or handler holds for all windows here. sluitStamboom is not filled in, which is
// why its user tests it first.
PluginVensterOmgeving& PluginVensters() {
  static PluginVensterOmgeving o = [] {
    PluginVensterOmgeving s;
    s.thread = StandaardPluginOmgeving();
    s.programmaPad = HrdVersion::ProgrammaBestand();
    s.programmaVersie = HrdVersion::Programma();
    s.herstart = [](const std::string& pad) {
      QStringList args;
      // DebugModus is read at the moment of the restart, not when this handler is made;
      // VraagHerstart relies on that to leave the switch out.
      if (DebugModus) args << QString::fromLatin1(SwitchText(DiagnosticSwitch::Debug));
      return QProcess::startDetached(QString::fromStdString(pad), args);
    };
    return s;
  }();
  return o;
}

// Asks for a restart and, after a yes, closes the tree, starts the program and quits this one. A
// refusal by sluitStamboom ends it before anything is started. If the start fails, the running
// program simply goes on.
void VraagHerstart(QWidget* owner, const std::string& versie, bool metDiagnose) {
  std::string vraag = TranslateTekst(
      "De nieuwe versie van Helmrod (%s) is ge\xEFnstalleerd. Helmrod opnieuw opstarten?");
  // Only the first "%s" is replaced, and a translation without one is shown as it is.
  if (const size_t p = vraag.find("%s"); p != std::string::npos) vraag.replace(p, 2, versie);
  vraag += "\r\n\r\n" + TranslateTekst(
                            "N.B. Als dit niet automatisch gebeurt, moet Helmrod "
                            "handmatig opnieuw opgestart worden");
  if (!ShowVraag(vraag, owner)) return;
  PluginVensterOmgeving& o = PluginVensters();
  if (o.sluitStamboom && !o.sluitStamboom()) return;
  QCoreApplication::setApplicationName(QStringLiteral("Helmrod"));
  // The herstart handler takes the debug switch from the global DebugModus. It is turned off just
  // for the call when metDiagnose is false, and put back because this program may go on running.
  const bool debug = DebugModus;
  if (!metDiagnose) DebugModus = false;
  const bool gestart = o.herstart && o.herstart(o.programmaPad);
  DebugModus = debug;
  // Only the program's own path is started, never a file of the package.
  if (gestart) QCoreApplication::quit();
}

// ---- wait window ----

TDlgWaitForPlugin::TDlgWaitForPlugin(QWidget* owner, ThreadPlugin* thread, int modus,
                                     std::vector<Plugin>* plugins)
    : QDialog(owner), thread_(thread), modus_(modus), plugins_(plugins) {
  setObjectName(QStringLiteral("DlgWaitForPlugin"));
  setWindowTitle(Cp1252ToQString("Versiebeheer"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* laag = new QVBoxLayout(this);
  auto* tekst = new QLabel(
      Cp1252ToQString("Het venster voor versiebeheer samenstellen.\n\nEen ogenblik geduld"), this);
  tekst->setAlignment(Qt::AlignCenter);
  laag->addWidget(tekst);
  ButAnnuleer = new QPushButton(Cp1252ToQString("Annuleren"), this);
  ButAnnuleer->setObjectName(QStringLiteral("ButAnnuleer"));
  laag->addWidget(ButAnnuleer, 0, Qt::AlignHCenter);
  connect(ButAnnuleer, &QPushButton::clicked, this, [this] { ButAnnuleerClick(); });
}

// The thread starts when the window is shown, so exec() is enough to run the whole wait. Its end
// handler closes the window through ThreadKlaar.
void TDlgWaitForPlugin::showEvent(QShowEvent* event) {
  TranslateControl(this);
  QDialog::showEvent(event);
  // A window can receive more than one show event; without this the thread would be started again.
  if (gestart_) return;
  gestart_ = true;
  ButAnnuleer->setFocus();
  try {
    // The end handler may come after the window was cancelled and destroyed. The QPointer is null
    // by then and the call is dropped.
    QPointer<TDlgWaitForPlugin> zelf(this);
    thread_->Start(plugins_, modus_, [zelf](thrPlugin&) {
      if (zelf) zelf->ThreadKlaar();
    });
  } catch (const std::exception& e) {
    WriteLog(std::string("Versiecontrole niet gestart: ") + e.what());
    ok_ = false;
  }
}

// Reached through the thread's end handler. ok_ decides the result, so a cancel noted earlier
// still counts as rejected.
void TDlgWaitForPlugin::ThreadKlaar() {
  thread_->Abort(true);
  done(ok_ ? QDialog::Accepted : QDialog::Rejected);
}

void TDlgWaitForPlugin::ButAnnuleerClick() {
  // Set before Abort, so that a ThreadKlaar arriving while Abort runs reports a rejection as well.
  ok_ = false;
  thread_->Abort(false);
  done(QDialog::Rejected);
}

// ---- manager ----

bool TDlgPluginNieuw::InstallBezig = false;

// Builds the widgets and connects them; nothing is filled in yet. What depends on modus, the
// translation and the list follows in showEvent, so plugins must stay alive as long as the window.
TDlgPluginNieuw::TDlgPluginNieuw(QWidget* owner, std::vector<Plugin>* plugins, int modus)
    : QDialog(owner), plugins_(plugins), modus_(modus) {
  setObjectName(QStringLiteral("DlgPluginNieuw"));
  setModal(false);
  auto* hoofd = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  hoofd->addWidget(splitter, 1);

  auto* links = new QWidget(splitter);
  auto* ll = new QVBoxLayout(links);
  ll->setContentsMargins(0, 0, 0, 0);
  auto* kop = new QHBoxLayout();
  LblLocatie = Vet(modus == 1 ? "Onderdelen" : "Invoegtoepassingen", links);
  ButPluginDelete = new QToolButton(links);
  ButPluginDelete->setObjectName(QStringLiteral("ButPluginDelete"));
  ButPluginDelete->setIcon(Afbeelding(this, 6));
  ButPluginDelete->setAutoRaise(true);
  ButPluginDelete->setToolTip(Cp1252ToQString("Verwijder invoegtoepassing..."));
  kop->addWidget(LblLocatie, 1);
  kop->addWidget(ButPluginDelete);
  ll->addLayout(kop);
  Tree = new QTreeWidget(links);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setHeaderHidden(true);
  Tree->setRootIsDecorated(false);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  ll->addWidget(Tree, 1);
  LblMelding = new QLabel(links);
  LblMelding->setObjectName(QStringLiteral("LblMelding"));
  LblMelding->setWordWrap(true);
  SetControlTag(LblMelding, 1);
  LblMelding->hide();
  ll->addWidget(LblMelding);
  auto* raster = new QGridLayout();
  LblLblNaam = Vet("Naam", links);
  LblNaam = new QLabel(links);
  LblLblGeinstalleerd = Vet("Ge\xEFnstalleerd", links);
  LblGeinstalleerd = new QLabel(links);
  LblLblNieuwsteVersie = Vet("Nieuwste versie", links);
  LblNieuwsteVersie = new QLabel(links);
  for (QLabel* l : {LblNaam, LblGeinstalleerd, LblNieuwsteVersie}) {
    SetControlTag(l, 1);  // values, not texts of the form
    l->setWordWrap(true);
  }
  raster->addWidget(LblLblNaam, 0, 0);
  raster->addWidget(LblNaam, 0, 1);
  raster->addWidget(LblLblGeinstalleerd, 1, 0);
  raster->addWidget(LblGeinstalleerd, 1, 1);
  raster->addWidget(LblLblNieuwsteVersie, 2, 0);
  raster->addWidget(LblNieuwsteVersie, 2, 1);
  raster->setColumnStretch(1, 1);
  ll->addLayout(raster);
  ButBijwerken = new QPushButton(Cp1252ToQString("Bijwerken"), links);
  ButBijwerken->setObjectName(QStringLiteral("ButBijwerken"));
  ll->addWidget(ButBijwerken, 0, Qt::AlignLeft);

  auto* rechts = new QWidget(splitter);
  auto* rl = new QVBoxLayout(rechts);
  rl->setContentsMargins(0, 0, 0, 0);
  rl->addWidget(Vet("Informatie", rechts));
  Browser = new BeperkteBrowser(rechts);
  Browser->setObjectName(QStringLiteral("Browser"));
  rl->addWidget(Browser, 1);
  PnlRightClientBottom = new QWidget(rechts);
  auto* pl = new QVBoxLayout(PnlRightClientBottom);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(Vet("Invoegtoepassing", PnlRightClientBottom));
  auto* rij = new QHBoxLayout();
  URL = new QLineEdit(PnlRightClientBottom);
  URL->setObjectName(QStringLiteral("URL"));
  ButInformatie = new QToolButton(PnlRightClientBottom);
  ButInformatie->setObjectName(QStringLiteral("ButInformatie"));
  ButInformatie->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  ButInformatie->setToolTip(Cp1252ToQString("Informatie"));
  ButOpenDialoog = new QToolButton(PnlRightClientBottom);
  ButOpenDialoog->setObjectName(QStringLiteral("ButOpenDialoog"));
  ButOpenDialoog->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  ButOpenDialoog->setToolTip(Cp1252ToQString("Open plugin van schijf..."));
  ButToevoegen = new QPushButton(Cp1252ToQString("Installeer"), PnlRightClientBottom);
  ButToevoegen->setObjectName(QStringLiteral("ButToevoegen"));
  ButToevoegen->setEnabled(false);
  rij->addWidget(URL, 1);
  rij->addWidget(ButInformatie);
  rij->addWidget(ButOpenDialoog);
  rij->addWidget(ButToevoegen);
  pl->addLayout(rij);
  rl->addWidget(PnlRightClientBottom);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({218, 482});

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  StatusDownload = new QLabel(status);
  StatusUnzip = new QLabel(status);
  ProgressDownload = new TCGauge(status);
  ProgressUnzip = new TCGauge(status);
  for (QLabel* l : {StatusDownload, StatusUnzip}) SetControlTag(l, 1);
  status->addWidget(StatusDownload);
  status->addWidget(ProgressDownload, 1);
  status->addWidget(StatusUnzip);
  // Both gauges stand in the status bar from the start and are shown and hidden together by
  // ToonVoortgang.
  status->addWidget(ProgressUnzip, 1);
  hoofd->addWidget(status);
  ToonVoortgang(false);

  PopupMenu1 = new QMenu(this);
  MitBijwerken = PopupMenu1->addAction(Afbeelding(this, 7), Cp1252ToQString("Plug-in bijwerken"));
  PopupMenu1->addSeparator();
  MitVerwijderen = PopupMenu1->addAction(Cp1252ToQString("Invoegtoepassing verwijderen"));

  connect(Tree, &QTreeWidget::currentItemChanged, this, [this] {
    // FillTree and InstallPlugin change the tree with vulBezig_ set. Without this test each change
    // of the current item on the way would run TreeChange, which may fetch a page.
    if (!vulBezig_) TreeChange();
  });
  connect(Tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Tree->viewport()->mapToGlobal(p)); });
  connect(ButBijwerken, &QPushButton::clicked, this, [this] { ButBijwerkenClick(); });
  connect(MitBijwerken, &QAction::triggered, this, [this] { ButBijwerkenClick(); });
  connect(ButPluginDelete, &QToolButton::clicked, this, [this] { ButVerwijderen1Click(); });
  connect(MitVerwijderen, &QAction::triggered, this, [this] { ButVerwijderen1Click(); });
  // A changed location has not been judged yet, so the install button goes off and the page of the
  // former one disappears until ShowPlugin has run again.
  connect(URL, &QLineEdit::textChanged, this, [this](const QString& t) {
    ButInformatie->setEnabled(!t.isEmpty());
    ButToevoegen->setEnabled(false);
    Browser->clear();
  });
  connect(URL, &QLineEdit::returnPressed, this, [this] { ButInformatieClick(); });
  connect(ButInformatie, &QToolButton::clicked, this, [this] { ButInformatieClick(); });
  connect(ButOpenDialoog, &QToolButton::clicked, this, [this] { ButOpenDialoogClick(); });
  connect(ButToevoegen, &QPushButton::clicked, this, [this] { ButToevoegenClick(); });
  Browser->OnLink = [this](const QUrl& url, const QString& href) {
    // The address as written in the page goes first, because PluginLinkLocatie judges that text;
    // the resolved URL serves when there is none.
    BrowserLink(AdresTekst(href.isEmpty() ? url.toString() : href));
  };
}

// Also covers a window that is deleted without having been closed, so that FrmVensters keeps no
// pointer to it.
TDlgPluginNieuw::~TDlgPluginNieuw() {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

void TDlgPluginNieuw::showEvent(QShowEvent* event) {
  TranslateControl(this);
  // The stored size is used per side, but the stored place only when both sides are known. With
  // {40, 60, 500, 0} the window becomes 700 wide and 500 high, and PlaatsVenster gets an empty
  // rectangle.
  const int32_t* plek = Configuratie.Voorkeur.PluginVenster;  // top, left, height, width
  const QSize maat(plek[3] > 0 ? plek[3] : 700, plek[2] > 0 ? plek[2] : 550);
  resize(maat);
  PlaatsVenster(this, parentWidget(),
                plek[2] > 0 && plek[3] > 0 ? QRect(QPoint(plek[1], plek[0]), maat) : QRect());
  // The location panel and removal belong to add-ons; parts of the program can only be updated.
  PnlRightClientBottom->setVisible(modus_ == 2);
  MitVerwijderen->setVisible(modus_ == 2);
  ButPluginDelete->hide();
  setWindowTitle(Tr(modus_ == 1 ? "Versiebeheer Helmrod" : "Versiebeheer invoegtoepassingen"));
  LblLocatie->setText(Tr(modus_ == 1 ? "Onderdelen" : "Invoegtoepassingen"));
  const char* bij = modus_ == 1 ? "Onderdeel bijwerken" : "Invoegtoepassing bijwerken";
  ButBijwerken->setToolTip(Tr(bij));
  MitBijwerken->setText(Tr(bij));
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterPlugins);
  URL->clear();
  // Set explicitly, because clearing a field that was already empty sends no textChanged and would
  // leave the buttons as they were.
  ButInformatie->setEnabled(false);
  ButToevoegen->setEnabled(false);
  ZetVoortgangKleuren(*ProgressDownload);
  ZetVoortgangKleuren(*ProgressUnzip);
  Leeg();
  FillTree();
  QDialog::showEvent(event);
}

// The state without a selected entry: no details, an empty page and no action that needs an entry.
// ButPluginDelete is not included, so callers hide it themselves.
void TDlgPluginNieuw::Leeg() {
  for (QLabel* l : {LblLblNaam, LblNaam, LblLblGeinstalleerd, LblGeinstalleerd,
                    LblLblNieuwsteVersie, LblNieuwsteVersie})
    l->hide();
  Browser->clear();
  ButBijwerken->setEnabled(false);
  MitBijwerken->setEnabled(false);
  MitVerwijderen->setEnabled(false);
}

// Writes the place in the order in which showEvent reads it: top, left, height, width.
void TDlgPluginNieuw::BewaarPlaats() {
  int32_t* plek = Configuratie.Voorkeur.PluginVenster;
  plek[0] = y();
  plek[1] = x();
  plek[2] = height();
  plek[3] = width();
}

void TDlgPluginNieuw::closeEvent(QCloseEvent* event) {
  // The waits during an install can let a close event through. InstallPlugin still works with the
  // list and the tree afterwards, so the window stays until InstallBezig is cleared.
  if (InstallBezig) {
    event->ignore();
    return;
  }
  BewaarPlaats();
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  TranslateControlBack(this);
  QDialog::closeEvent(event);
}

void TDlgPluginNieuw::changeEvent(QEvent* event) {
  // The place is noted when the window loses the focus too, so the settings hold it while the
  // window stays open.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) BewaarPlaats();
  QDialog::changeEvent(event);
}

// Rebuilds the tree from the list. Nodes hold the name and image number but no pointer to a
// Plugin, so a rescan that refills the vector leaves nothing dangling; GetPlugin looks the entry
// up by name.
void TDlgPluginNieuw::FillTree() {
  vulBezig_ = true;
  Tree->clear();
  // Indices are sorted instead of the entries, because PluginAfbeelding needs the place in the
  // list and entry 0 is to be selected. If PluginNaamVoor puts entry 2 of three first, the tree
  // starts with it while the selection still goes to entry 0.
  std::vector<size_t> volgorde(plugins_->size());
  for (size_t i = 0; i < volgorde.size(); ++i) volgorde[i] = i;
  std::stable_sort(volgorde.begin(), volgorde.end(), [this](size_t a, size_t b) {
    return PluginNaamVoor((*plugins_)[a].naam, (*plugins_)[b].naam);
  });
  QTreeWidgetItem* eerste = nullptr;
  for (size_t i : volgorde) {
    const Plugin& p = (*plugins_)[i];
    auto* node = new QTreeWidgetItem(Tree, QStringList{Cp1252ToQString(p.naam)});
    const int beeld = PluginAfbeelding(p, modus_, i);
    node->setData(0, kAfbeeldingRol, beeld);
    node->setIcon(0, Afbeelding(this, beeld));
    if (beeld == 7) {
      QFont f = node->font(0);
      f.setBold(true);
      node->setFont(0, f);
    }
    if (i == 0) eerste = node;
  }
  // Cleared before setCurrentItem below, since that selection has to reach TreeChange to fill the
  // details.
  vulBezig_ = false;
  ZetMelding();
  if (eerste != nullptr) {
    Tree->setCurrentItem(eerste);
  } else {
    Leeg();
    ButPluginDelete->hide();
  }
}

void TDlgPluginNieuw::ZetMelding() {
  // An entry that asks for update checks still has no newest version when
  // its version file could not be fetched.
  const bool onbereikbaar = std::any_of(plugins_->begin(), plugins_->end(), [](const Plugin& p) {
    // Entries that do not ask for checks are left out: their unknown version is no sign of an
    // unreachable server. An empty list gets its own text first.
    return p.auto_update && p.versie_onbekend == 1;
  });
  std::string melding;
  if (plugins_->empty()) {
    melding = TranslateTekst(modus_ == 1 ? "Er zijn geen onderdelen gevonden."
                                         : "Er zijn geen invoegtoepassingen gevonden.");
  } else if (onbereikbaar) {
    melding =
        TranslateTekst("De server kon niet bereikt worden: de nieuwste versies zijn niet bekend.");
  }
  LblMelding->setText(Cp1252ToQString(melding));
  LblMelding->setVisible(!melding.empty());
}

// Returns a copy, the first entry with the node's name. Without a node or a match it is an entry
// with an empty name, which callers must be ready for.
Plugin TDlgPluginNieuw::GetPlugin(const QTreeWidgetItem* node) const {
  if (node != nullptr) {
    // The node shows the name as Cp1252ToQString gives it: read back whole.
    const std::string naam = QStringToMessageText(node->text(0));
    for (const Plugin& p : *plugins_) {
      if (p.naam == naam) return p;
    }
  }
  return Plugin("", "");
}

// Brings buttons, details and page in line with the selected node. The installation offered by the
// location panel is withdrawn as well, because the page it belonged to is replaced.
void TDlgPluginNieuw::TreeChange() {
  ButPluginDelete->hide();
  Browser->clear();
  ButToevoegen->setEnabled(false);
  QTreeWidgetItem* node = Tree->currentItem();
  if (node == nullptr) {
    Leeg();
    return;
  }
  ButPluginDelete->setVisible(modus_ == 2);
  MitVerwijderen->setIcon(Afbeelding(this, 6));
  MitVerwijderen->setEnabled(modus_ == 2);
  const Plugin p = GetPlugin(node);
  // The menu item and the button start the same handler, so both follow this one answer.
  const bool bij = KanBijwerken(p, PluginVensters().programmaVersie);
  ButBijwerken->setEnabled(bij);
  MitBijwerken->setEnabled(bij);
  LblNaam->setText(Cp1252ToQString(p.naam));
  LblGeinstalleerd->setText(Cp1252ToQString(p.versie.ToTekst()));
  const NieuwsteVersieTekst n = NieuwsteVersie(p);
  LblNieuwsteVersie->setText(Cp1252ToQString(n.tekst));
  const QString kleur = n.rood ? QStringLiteral("color: red;") : QString();
  LblNieuwsteVersie->setStyleSheet(kleur);
  // The value turns red whenever NieuwsteVersie says so, its caption only when the version is also
  // known. With versie_onbekend at 1 and rood set, just the value is red.
  LblLblNieuwsteVersie->setStyleSheet(n.rood && p.versie_onbekend == 0 ? kleur : QString());
  for (QLabel* l : {LblLblNaam, LblNaam, LblLblGeinstalleerd, LblGeinstalleerd,
                    LblLblNieuwsteVersie, LblNieuwsteVersie})
    l->show();
  // Comes last because it may wait for a page; labels and buttons are already set when that fails.
  ToonInfo(p.info);
}

// Shows the information of an entry by its kind of address: http and https are fetched, an address
// without a scheme is tried as a file on disk. Another scheme, a missing file or a failed fetch
// leaves the browser empty.
void TDlgPluginNieuw::ToonInfo(const std::string& adres) {
  Browser->clear();
  if (adres.empty()) return;
  const std::string schema = platform::UrlScheme(adres);
  if (schema == "http" || schema == "https") {
    std::string html;
    // The page is shown as text in the limited browser: no script runs and
    // nothing more is loaded from the network.
    if (HaalTekst(adres, html)) Browser->setHtml(Cp1252ToQString(html));
    return;
  }
  if (schema.empty() && platform::FileExists(Native(adres)))
    Browser->ToonBestand(QString::fromStdString(Native(adres)));
}

// Sorts a clicked link three ways. A link to an add-on goes to ShowPlugin, one that
// PluginLinkLocatie recognises but refuses is logged and dropped, and an ordinary web address is
// opened outside this window. Links with other schemes do nothing.
void TDlgPluginNieuw::BrowserLink(const std::string& adres) {
  std::string locatie;
  bool pluginLink = false;
  if (PluginLinkLocatie(adres, locatie, pluginLink)) {
    ShowPlugin(locatie);  // shows only; nothing installs before "Installeer"
    return;
  }
  if (pluginLink) {
    WriteLog("Link genegeerd (geen webadres): " + adres);
    return;
  }
  const std::string schema = platform::UrlScheme(adres);
  if (schema == "http" || schema == "https") OpenVeilig(adres, this);
}

// Has the thread refill the list while the wait window is up. The thread is declared first, so the
// window that uses it is destroyed before it. The tree still shows the old entries afterwards; the
// caller has to update it.
void TDlgPluginNieuw::RescanPlugins() {
  ThreadPlugin thread;
  thread.SetOmgeving(PluginVensters().thread);
  TDlgWaitForPlugin wacht(this, &thread, modus_, plugins_);
  wacht.exec();
}

void TDlgPluginNieuw::RefreshPlugins() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RescanPlugins();
  FillTree();
  QApplication::restoreOverrideCursor();
}

void TDlgPluginNieuw::ToonVoortgang(bool aan) {
  StatusDownload->setText(aan ? Tr("Downloaden") : QString());
  StatusUnzip->setText(aan ? Tr("Installeren") : QString());
  ProgressDownload->setVisible(aan);
  ProgressUnzip->setVisible(aan);
  // Lets the gauges appear before the caller begins work that keeps this thread busy.
  if (aan) QCoreApplication::processEvents();
}

// Removes the selected add-on's folder after a question. TeVerwijderenMap picks the folder and
// returns an empty one when it may not be removed. After a removal, even a partial one, the list
// is read again and OnGewijzigd is called.
void TDlgPluginNieuw::ButVerwijderen1Click() {
  QTreeWidgetItem* node = Tree->currentItem();
  if (node == nullptr || modus_ != 2) return;
  if (!ShowVraag(TranslateTekst("Invoegtoepassing verwijderen") + "?", this)) return;
  const Plugin p = GetPlugin(node);
  const std::string map = TeVerwijderenMap(*plugins_, p.naam, PluginVensters().thread.sjablonenMap);
  if (map.empty()) {
    // No entry of that name, or a folder that is not an add-on's own.
    const std::string naam =
        QStringToMessageText(node->text(0)) + (p.bestand.empty() ? "" : " (" + p.bestand + ")");
    WriteLog("Verwijderen geweigerd: " + naam);
    ShowFout(
        TranslateTekst("De invoegtoepassing is niet verwijderd, omdat zij geen eigen map heeft "
                       "in de map voor sjablonen en invoegtoepassingen:") +
            "\r\n" + naam,
        this);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const AddOnVerwijdering weg = VerwijderAddOnMap(map, PluginVensters().thread.sjablonenMap);
  // Three outcomes follow from the two flags: nothing touched stops here, touched but not removed
  // goes on to the rescan and shows the message at the end, and removed goes on without a message.
  if (!weg.verwijderd && !weg.aangeraakt) {
    // Nothing went: the list stays as it is, and the user hears why.
    QApplication::restoreOverrideCursor();
    ShowFout(weg.melding, this);
    return;
  }
  // Done before FillTree, so the windows give up the translations of the removed package before
  // the list is built again.
  if (weg.verwijderd && p.naam == "Language Helmrod" && FrmVensters != nullptr)
    FrmVensters->TranslateAllBack();
  RescanPlugins();
  FillTree();
  QApplication::restoreOverrideCursor();
  if (!weg.verwijderd) ShowFout(weg.melding, this);
  if (OnGewijzigd) OnGewijzigd();
}

// Updates the selected entry on a copy, because the refresh at the end rewrites the list. The
// program itself goes through VoerZelfUpdateUit, anything else through the thread as a list of
// one. The refresh follows whether the update succeeded or not.
void TDlgPluginNieuw::ButBijwerkenClick() {
  QTreeWidgetItem* node = Tree->currentItem();
  if (node == nullptr) return;
  Plugin p = GetPlugin(node);
  if (p.naam.empty()) return;
  PluginVensterOmgeving& o = PluginVensters();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ToonVoortgang(true);
  GaugeCallback download(ProgressDownload), unzip(ProgressUnzip);
  if (modus_ == 1 && p.naam == "Helmrod") {
    // The program is replaced through its own path and its result comes back directly, not through
    // a list. Only a real replacement leads to the restart question, which here keeps the debug
    // mode.
    const ZelfUpdateUitkomst u = VoerZelfUpdateUit(p, o.programmaPad, o.thread, &download, &unzip);
    ToonVoortgang(false);
    QApplication::restoreOverrideCursor();
    if (!u.vervangen) {
      ShowFout(u.melding, this);
    } else {
      VraagHerstart(this, p.huidige_versie.ToTekst(), true);
    }
  } else {
    std::vector<Plugin> lijst{p};
    {
      // The block destroys the thread before lijst is read. The thread leaves its outcome in the
      // entry it was given, so InstallUitkomst must get lijst[0] and not p.
      ThreadPlugin thread;
      thread.SetOmgeving(o.thread);
      thread.Start(&lijst, 3, {}, &download, &unzip, nullptr);
      thread.WaitFor();
    }
    ToonVoortgang(false);
    QApplication::restoreOverrideCursor();
    const PluginOordeel uit = InstallUitkomst(lijst[0]);
    if (!uit.ok) ShowFout(uit.melding, this);
    if (uit.ok && OnGewijzigd) OnGewijzigd();
  }
  RefreshPlugins();
}

// ---- the location panel ----

bool TDlgPluginNieuw::LoadDescriptor(const std::string& locatie, std::vector<std::string>& regels) {
  // Emptied first, so regels is empty after a failed read; ShowPlugin relies on that and ignores
  // the result. An existing file, plain or zip, goes before an address to fetch.
  regels.clear();
  const std::string pad = Native(locatie);
  if (!locatie.empty() && platform::FileExists(pad)) {
    if (!IsZipBestand(pad)) {
      std::string tekst;
      // Holds a plain descriptor to the same 1 MiB as one that is fetched.
      if (!platform::ReadWholeFile(pad, tekst) || tekst.size() > 1024 * 1024) return false;
      regels = PluginRegels(tekst);
      return !regels.empty();
    }
    // The descriptor in the package's root, read from a scratch unpacking.
    std::string tijdelijk = PluginVensters().thread.tempMap + "/helmrod-beschrijving-XXXXXX";
    // mkdtemp replaces the X's in the string itself with a unique ending and makes the folder, so
    // tijdelijk holds the real path afterwards and SafeExtractZip gets the existing empty folder
    // it needs.
    if (::mkdtemp(tijdelijk.data()) == nullptr) return false;
    std::string reden;
    bool gevonden = false;
    if (platform::SafeExtractZip(pad, tijdelijk, PluginVensters().thread.zip, {}, reden)) {
      std::vector<std::string> namen;
      std::error_code ec;
      // Looks at the top level only; a descriptor in a subfolder of the package does not count.
      for (const auto& e : fs::directory_iterator(tijdelijk, ec)) {
        std::string n = e.path().filename().string();
        std::string k = n;
        std::transform(k.begin(), k.end(), k.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The extension is compared in lower case, but the name is kept as written for reading:
        // "Kaart.HPLG" matches and is opened as "Kaart.HPLG".
        if (e.is_regular_file() && k.ends_with(".hplg")) namen.push_back(n);
      }
      // The order of a folder listing is not fixed. Sorting makes the choice among several
      // descriptors repeatable, by byte value: "B.hplg" comes before "a.hplg".
      std::sort(namen.begin(), namen.end());
      std::string tekst;
      if (!namen.empty() && platform::ReadWholeFile(tijdelijk + "/" + namen[0], tekst)) {
        regels = PluginRegels(tekst);
        gevonden = !regels.empty();
      }
    } else {
      WriteLog("Pakket " + locatie + " onleesbaar: " + reden);
    }
    std::error_code ec;
    // Runs after success and failure alike, since a refused or damaged package may have left files
    // behind. An error while removing does not change the result.
    fs::remove_all(tijdelijk, ec);
    return gevonden;
  }
  std::string tekst;
  if (!HaalTekst(locatie, tekst)) return false;
  regels = PluginRegels(tekst);
  return !regels.empty();
}

// Shows what is at a location and decides whether it may be installed. The location is kept in
// locatie_ for ButToevoegenClick, and the button stays off on each path that returns before
// CheckCompatible. An existing file wins over reading the text as an address.
void TDlgPluginNieuw::ShowPlugin(const std::string& locatie) {
  locatie_ = locatie;
  ButToevoegen->setEnabled(false);
  const bool bestand = !locatie.empty() && platform::FileExists(Native(locatie));
  std::string url, melding;
  if (!bestand && !PluginUrl(locatie, url, melding)) {
    ShowFout(melding, this);
    return;
  }
  std::vector<std::string> regels;
  std::string tekst;
  if (bestand) {
    LoadDescriptor(locatie, regels);
  } else if (HaalTekst(url, tekst)) {
    regels = PluginRegels(tekst);
  } else {
    Browser->clear();
    ShowInformatie(TranslateTekst("Het adres kon niet worden opgehaald:") + " " + url, this);
    return;
  }
  Plugin d("", "");
  // No lines, lines that Parse rejects and an Exception from Parse are treated alike: there is no
  // descriptor.
  bool gelezen = false;
  try {
    gelezen = !regels.empty() && Plugin::Parse(d, regels);
  } catch (const Exception&) {
    gelezen = false;
  }
  if (!gelezen) {
    if (bestand) {
      ShowInformatie(TranslateTekst("Het gekozen bestand bevat geen invoegtoepassing."), this);
    } else {
      // An ordinary page: shown as text, so that it can be read from here.
      Browser->setHtml(Cp1252ToQString(tekst));
    }
    return;
  }
  ToonInfo(d.info);
  // CheckCompatible shows its own message on a refusal, which comes on top of the information page
  // already loaded.
  ButToevoegen->setEnabled(CheckCompatible(regels));
}

bool TDlgPluginNieuw::CheckInstalled(const Plugin& d) {
  const PluginOordeel o = ::CheckInstalled(d, *plugins_);
  if (!o.ok) (o.informatie ? ShowInformatie : ShowFout)(o.melding, this);
  return o.ok;
}

// Parses the lines afresh and answers false without a message when that fails; a refusal by the
// rules is shown, as information or as an error. The "::" is needed to reach the free function,
// which this member hides.
bool TDlgPluginNieuw::CheckCompatible(const std::vector<std::string>& regels) {
  Plugin d("", "");
  try {
    if (!Plugin::Parse(d, regels)) return false;
  } catch (const Exception&) {
    return false;
  }
  const PluginOordeel o = ::CheckCompatible(d, *plugins_, PluginVensters().thread.sjablonenMap,
                                            PluginVensters().programmaVersie);
  if (!o.ok) (o.informatie ? ShowInformatie : ShowFout)(o.melding, this);
  return o.ok;
}

// Installs the location that was shown before. The descriptor is loaded and judged again, the
// thread does the work, and after a rescan a node for the add-on is added and selected. A
// descriptor that can no longer be read or parsed ends it silently.
void TDlgPluginNieuw::InstallPlugin(const std::string& locatie) {
  std::vector<std::string> regels;
  if (!LoadDescriptor(locatie, regels)) return;
  Plugin p("", "");
  try {
    if (!Plugin::Parse(p, regels)) return;
  } catch (const Exception&) {
    return;
  }
  // The rules again: the location may have changed since it was shown.
  if (!CheckCompatible(regels)) return;
  const std::string pad = Native(locatie);
  if (platform::FileExists(pad)) {
    // A local file is itself the package; a plain descriptor is none.
    if (!IsZipBestand(pad)) {
      ShowFout(TranslateTekst("Het gekozen bestand is geen pakket"), this);
      return;
    }
    // Overrides the address in the descriptor, so the thread installs the chosen package itself
    // and not one from elsewhere.
    p.download = locatie;
  }
  const std::string sj = PluginVensters().thread.sjablonenMap;
  // The target folder is named after the add-on, below the templates folder: a package "Kaart"
  // goes to "Kaart" in sjablonenMap.
  p.bestand = platform::PathToMessageText(sj + "/" + platform::StoredTextToPath(p.naam));
  p.soort = 3;
  std::vector<Plugin> lijst{p};
  // Makes closeEvent refuse from here until the result has been shown. A new return in between
  // would have to clear it, or the window could no longer be closed.
  InstallBezig = true;
  ToonVoortgang(true);
  GaugeCallback download(ProgressDownload), unzip(ProgressUnzip);
  {
    ThreadPlugin thread;
    thread.SetOmgeving(PluginVensters().thread);
    thread.Start(&lijst, 3, {}, &download, &unzip, nullptr);
    thread.WaitFor();
  }
  const PluginOordeel uit = InstallUitkomst(lijst[0]);
  (uit.ok ? ShowInformatie : ShowFout)(uit.melding, this);
  InstallBezig = false;
  RescanPlugins();
  ToonVoortgang(false);
  if (!uit.ok) return;
  if (OnGewijzigd) OnGewijzigd();
  // Takes the entry as the rescan found it, because its auto_update decides the image. If the
  // rescan did not bring it back, for instance after a cancel, the installed descriptor stands in.
  const Plugin nieuw = [&] {
    for (const Plugin& e : *plugins_)
      if (e.naam == p.naam) return e;
    return p;
  }();
  // The node is appended below the others, so it stands outside the sorted order until the next
  // FillTree. The flag keeps TreeChange still until the node is complete.
  vulBezig_ = true;
  auto* node = new QTreeWidgetItem(Tree, QStringList{Cp1252ToQString(p.naam)});
  const int beeld = nieuw.auto_update != 0 ? 1 : 0;
  node->setData(0, kAfbeeldingRol, beeld);
  node->setIcon(0, Afbeelding(this, beeld));
  vulBezig_ = false;
  // The rescan holds the new entry: the list is no longer empty.
  ZetMelding();
  Tree->setCurrentItem(node);
}

// A package named as it is on disk keeps every letter of its folder.
void TDlgPluginNieuw::ButInformatieClick() { ShowPlugin(QStringToMessageText(URL->text())); }

// Puts the chosen file into the URL field and shows it as if it had been typed. KiesBestand
// replaces the file dialog when it is set, and an empty choice changes nothing.
void TDlgPluginNieuw::ButOpenDialoogClick() {
  const std::string gekozen =
      KiesBestand
          ? KiesBestand()
          : QFileDialog::getOpenFileName(this, Tr("Open plugin van schijf...")).toStdString();
  if (gekozen.empty()) return;
  // setText must come before the click: it sends textChanged, which empties the browser and turns
  // the install button off.
  URL->setText(QString::fromStdString(gekozen));
  ButInformatieClick();
}

// Installs locatie_ and not the text of the field, because a link in the browser can have chosen
// the location without changing URL. The controls are disabled so that events handled during the
// wait cannot start a second action from them.
void TDlgPluginNieuw::ButToevoegenClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QWidget* w :
       std::initializer_list<QWidget*>{URL, ButOpenDialoog, ButInformatie, ButToevoegen, Tree})
    w->setEnabled(false);
  InstallPlugin(locatie_);
  for (QWidget* w : std::initializer_list<QWidget*>{Tree, ButInformatie, ButOpenDialoog, URL})
    w->setEnabled(true);
  // Stays off after success and failure; a next install needs a new ShowPlugin.
  ButToevoegen->setEnabled(false);
  QApplication::restoreOverrideCursor();
}

// ---- automatic update ----

TDlgAutoUpdate::TDlgAutoUpdate(QWidget* owner, bool oudeBonusRapporten,
                               const std::vector<Plugin>& plugins)
    : QDialog(owner), aanbod_(plugins), oudeBonus_(oudeBonusRapporten) {
  setObjectName(QStringLiteral("DlgAutoUpdate"));
  setWindowTitle(Cp1252ToQString("Automatische update"));
  auto* laag = new QVBoxLayout(this);
  Memo = new QTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  // Room for the update texts without scrolling, in the window's own font.
  const QFontMetrics maat(font());
  Memo->setMinimumSize(maat.averageCharWidth() * 70, maat.height() * 26);
  SetControlTag(Memo, 1);  // filled with translated lines
  laag->addWidget(Memo, 1);
  PanelBottom = new QWidget(this);
  auto* raster = new QGridLayout(PanelBottom);
  raster->setContentsMargins(0, 0, 0, 0);
  ProgressDownload = new TCGauge(PanelBottom);
  ProgressUnzip = new TCGauge(PanelBottom);
  ProgressTotal = new TCGauge(PanelBottom);
  raster->addWidget(new QLabel(Cp1252ToQString("Downloaden"), PanelBottom), 0, 0);
  raster->addWidget(new QLabel(Cp1252ToQString("Installeren"), PanelBottom), 0, 1);
  raster->addWidget(ProgressDownload, 1, 0);
  raster->addWidget(ProgressUnzip, 1, 1);
  raster->addWidget(new QLabel(Cp1252ToQString("Totaal"), PanelBottom), 2, 0);
  raster->addWidget(ProgressTotal, 3, 0, 1, 2);
  PanelBottom->hide();
  laag->addWidget(PanelBottom);
  auto* knoppen = new QHBoxLayout();
  knoppen->addStretch(1);
  ButBijwerken = new QPushButton(Cp1252ToQString("Installeren"), this);
  ButBijwerken->setObjectName(QStringLiteral("ButBijwerken"));
  ButBijwerken->setDefault(true);
  ButAnnuleer = new QPushButton(Cp1252ToQString("Annuleer"), this);
  ButAnnuleer->setObjectName(QStringLiteral("ButAnnuleer"));
  knoppen->addWidget(ButBijwerken);
  knoppen->addWidget(ButAnnuleer);
  laag->addLayout(knoppen);
  // Closes with 1 even if something was not installed, since ButBijwerkenClick has shown that
  // itself. Annuleer closes with 2, so the caller of Uitvoeren can tell the two apart.
  connect(ButBijwerken, &QPushButton::clicked, this, [this] {
    ButBijwerkenClick();
    done(1);
  });
  connect(ButAnnuleer, &QPushButton::clicked, this, [this] { done(2); });
}

int TDlgAutoUpdate::Uitvoeren() { return exec(); }

// Fills the text and the list to install from one call, so that what the user reads is what the
// button installs. Both are built anew at each show.
void TDlgAutoUpdate::showEvent(QShowEvent* event) {
  TranslateControl(this);
  for (TCGauge* g : {ProgressDownload, ProgressUnzip, ProgressTotal}) ZetVoortgangKleuren(*g);
  std::vector<size_t> plekken;
  const std::vector<AutoUpdateRegel> regels =
      AutoUpdateTekst(aanbod_, oudeBonus_, PluginVensters().programmaVersie, plekken);
  teInstalleren_.clear();
  // plekken holds places in aanbod_: {0, 2} picks the first and third entry. The copies can take
  // up results without touching the offer.
  for (size_t i : plekken) teInstalleren_.push_back(aanbod_[i]);
  QString html;
  bool inLijst = false;
  for (const AutoUpdateRegel& r : regels) {
    // Escaped before the markup is put around it, so that a "&" or "<" in a name shows as itself.
    QString t = Cp1252ToQString(r.tekst).toHtmlEscaped();
    if (r.vet) t = "<b>" + t + "</b>";
    if (r.onderstreept) t = "<u>" + t + "</u>";
    if (r.rood) t = "<span style=\"color:#ff0000\">" + t + "</span>";
    if (r.opsomming) {
      // Consecutive bullet lines share one list: a line, two bullets and a line give one list of
      // two items. The list is closed by the next ordinary line, or after the loop when the text
      // ends in bullets.
      if (!inLijst) html += "<ul style=\"margin-top:0; margin-bottom:0\">";
      inLijst = true;
      html += "<li>" + t + "</li>";
      continue;
    }
    if (inLijst) html += "</ul>";
    inLijst = false;
    // An empty line gets a non-breaking space, so that it still takes up height.
    html += "<p style=\"margin:0\">" + (t.isEmpty() ? QStringLiteral("&nbsp;") : t) + "</p>";
  }
  if (inLijst) html += "</ul>";
  Memo->setHtml(html);
  Memo->moveCursor(QTextCursor::Start);
  ButBijwerken->setFocus();
  QDialog::showEvent(event);
}

// Installs the add-ons first and the program last, because replacing the program leads to the
// question to restart. The outcomes are shown after the progress panel has gone and the cursor is
// back.
void TDlgAutoUpdate::ButBijwerkenClick() {
  PluginVensterOmgeving& o = PluginVensters();
  // The old folder is removed before the installation and only when its path is known; an error in
  // removing it does not stop the rest.
  if (oudeBonus_ && !oudeBonusMap_.empty()) {
    std::error_code ec;
    fs::remove_all(oudeBonusMap_, ec);
  }
  std::vector<Plugin> overige;
  Plugin* programma = nullptr;
  for (Plugin& p : teInstalleren_) {
    // Only without the old bonus reports is the program updated on its own; otherwise its entry
    // goes with the rest. The pointer refers into teInstalleren_, which must keep its size until
    // the last use below.
    if (p.naam == "Helmrod" && !oudeBonus_) {
      programma = &p;
    } else {
      overige.push_back(p);
    }
  }
  PanelBottom->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  GaugeCallback download(ProgressDownload), unzip(ProgressUnzip), totaal(ProgressTotal);
  {
    ThreadPlugin thread;
    thread.SetOmgeving(o.thread);
    // Entries are copied into overige, and the thread writes its outcomes there; the list of
    // failures below therefore reads overige and not teInstalleren_. The total gauge follows this
    // thread only.
    thread.Start(&overige, 3, {}, &download, &unzip, &totaal);
    thread.WaitFor();
  }
  ZelfUpdateUitkomst zelf;
  if (programma != nullptr)
    zelf = VoerZelfUpdateUit(*programma, o.programmaPad, o.thread, &download, &unzip);
  PanelBottom->hide();
  QApplication::restoreOverrideCursor();
  if (programma != nullptr && !zelf.vervangen) ShowFout(zelf.melding, this);
  // programma is dereferenced here without a test, so vervangen may be true only after
  // VoerZelfUpdateUit has run. The last argument makes the new program start without the debug
  // switch.
  if (zelf.vervangen) VraagHerstart(this, programma->huidige_versie.ToTekst(), false);
  std::string niet;
  for (const Plugin& p : overige) {
    // A package that was refused is listed with its reason, one that failed otherwise by name
    // alone, and an installed one not at all.
    if (p.uitkomst == PluginUitkomst::NietOpgenomen) {
      niet += p.naam + ": " + p.fout + "\r\n";
    } else if (p.uitkomst != PluginUitkomst::Geinstalleerd) {
      niet += p.naam + "\r\n";
    }
  }
  if (!niet.empty())
    ShowFout(TranslateTekst("De volgende invoegtoepassingen zijn niet ge\xEFnstalleerd:") + "\r\n" +
                 niet,
             this);
}
