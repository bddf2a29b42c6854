/*
 * Builds the window in the constructor, then runs one search at a time through werker_, whose
 * callbacks append rows, show the folder being read and report the end. The rows live twice, in
 * rijen_ and in ListView1, and opening, deleting and saving read rijen_, finding an element by the
 * row's position in the list. A sort therefore reorders rijen_ first and refills the list from it.
 * StopWerker comes before a new search, a close and destruction, because the callbacks hold a bare
 * pointer to the window.
 */
#include "checks/forms/frm_zoeker.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/screen_helpers.h"

namespace {

// Takes the Dutch source text as key; the translation comes back in cp1252 and is converted for
// Qt.
QString Tekst(const char* dutch) { return Cp1252ToQString(TranslateTekst(dutch)); }

// Names and folders are the file system's own bytes; the kind is a text of the program.
QString KolomQ(const ZoekerRij& rij, int kolom) {
  const std::string t = ZoekerKolom(rij, kolom);
  // fromStdString reads UTF-8, which would garble the cp1252 letters a translated kind can hold.
  return kolom == 1 ? Cp1252ToQString(t) : QString::fromStdString(t);
}

// Indexed by column number, so the order has to match ZoekerKolom and the widths in the
// constructor. The texts stay Dutch here because ZetSorteerTekst looks their translation up.
const char* const kKoppen[6] = {"Naam", "Soort", "Versie", "#Personen", "Datum", "Map"};

}  // namespace

TFrmZoeker::TFrmZoeker(QWidget* owner, std::function<std::string()> inGebruik,
                       std::function<void(const std::string&)> openen)
    : QWidget(owner, Qt::Window), inGebruik_(std::move(inGebruik)), openen_(std::move(openen)) {
  setObjectName(QStringLiteral("FrmZoeker"));
  // Closing frees the window, so a pointer kept by whoever made it dangles from then on.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Stamboomzoeker"));
  SetHelpContext(this, 11117000);

  auto* layout = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("Waar zoeken"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  new QGridLayout(GroupBox1);
  layout->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("Wat zoeken"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* wat = new QHBoxLayout(GroupBox2);
  Stambomen = new QCheckBox(QStringLiteral("Stambomen"), GroupBox2);
  // The hex escape stops at the n, which is no hex digit; EB is the cp1252 e with diaeresis.
  Veiligkopie = new QCheckBox(Cp1252ToQString("Veiligheidskopie\xEBn"), GroupBox2);
  Helmrod = new QCheckBox(QStringLiteral("Helmrod programma's"), GroupBox2);
  Stambomen->setObjectName(QStringLiteral("Stambomen"));
  Veiligkopie->setObjectName(QStringLiteral("Veiligkopie"));
  Helmrod->setObjectName(QStringLiteral("Helmrod"));
  for (QCheckBox* b : {Stambomen, Veiligkopie, Helmrod}) {
    b->setChecked(true);
    wat->addWidget(b);
  }
  wat->addStretch();
  layout->addWidget(GroupBox2);

  auto* knoppen = new QHBoxLayout;
  Button1 = new QPushButton(QStringLiteral("Zoek"), this);
  Button2 = new QPushButton(QStringLiteral("Stop"), this);
  Button5 = new QPushButton(QStringLiteral("Open stamboom"), this);
  Button3 = new QPushButton(QStringLiteral("Bewaar resultaat"), this);
  // Paired by position with the loop below: a button added to one has to be added to the other at
  // the same place.
  const char* namen[] = {"Button1", "Button2", "Button5", "Button3"};
  int i = 0;
  for (QPushButton* b : {Button1, Button2, Button5, Button3}) {
    b->setObjectName(QString::fromLatin1(namen[i++]));
    knoppen->addWidget(b);
  }
  knoppen->addStretch();
  layout->addLayout(knoppen);
  connect(Button1, &QPushButton::clicked, this, [this] { Zoek(); });
  connect(Button2, &QPushButton::clicked, this, [this] { StopOfGaDoor(); });
  connect(Button5, &QPushButton::clicked, this, [this] { OpenRij(); });
  connect(Button3, &QPushButton::clicked, this, [this] { BewaarResultaat(); });

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view must not sort by itself: a row's position is used as an index into rijen_, and only
  // KolomKlik and Klaar reorder both.
  ListView1->setSortingEnabled(false);
  QStringList koppen;
  for (const char* k : kKoppen) koppen << QString::fromLatin1(k);
  ListView1->setHeaderLabels(koppen);
  const int breedtes[6] = {90, 80, 0, 64, 100, 300};
  const int em = fontMetrics().averageCharWidth();
  for (int k = 0; k < 6; ++k) {
    // Design widths in characters of an 8-pixel font, so a larger font widens
    // them; never narrower than the caption.
    const int kop = fontMetrics().horizontalAdvance(ListView1->headerItem()->text(k)) + 3 * em;
    // With an average character of 6 pixels 90 stays 90, with 8 it becomes 120. The 0 of the
    // version column leaves its width to the caption.
    ListView1->setColumnWidth(k, std::max(breedtes[k] * em / 6, kop));
  }
  ListView1->header()->setMinimumSectionSize(40);
  ListView1->header()->setSectionsClickable(true);
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int k) { KolomKlik(k); });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { OpenRij(); });
  connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { Selectie(); });
  // Key presses go to the list while it has the focus, so Shift+Delete is caught there and not in
  // keyPressEvent.
  ListView1->installEventFilter(this);
  layout->addWidget(ListView1, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  status->setSizeGripEnabled(false);
  for (int p = 0; p < 3; ++p) {
    Paneel[p] = new QLabel(status);
    Paneel[p]->setObjectName(QStringLiteral("Paneel%1").arg(p));
    // A long folder must not widen the window.
    if (p == 2) Paneel[p]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Paneel[p]->setMinimumWidth(p < 2 ? 14 * em : 0);
    status->addWidget(Paneel[p], p < 2 ? 0 : 1);
  }
  layout->addWidget(status);

  // Has to come after the buttons and check boxes are made, since SetWortels ends in ZetInvoer,
  // which sets them all.
  SetWortels(ZoekerWortels());
  // Both measures count in character widths: at 8 pixels the window is at least 800 by 400, or
  // larger when the layout asks for it.
  resize(sizeHint().expandedTo(QSize(100 * em, 50 * em)));
}

// A window can also go with its owner, without a close event; the worker has to end before the
// members its callbacks use.
TFrmZoeker::~TFrmZoeker() { StopWerker(); }

// Replaces the boxes, wortels_ and both box lists together, since each box keeps an index into
// wortels_. Each group starts a new grid row, with its label in column 0 and its boxes in columns
// 1 to 4.
void TFrmZoeker::SetWortels(const std::vector<ZoekerWortel>& wortels) {
  auto* grid = static_cast<QGridLayout*>(GroupBox1->layout());
  // Taking an item out of the layout leaves its widget alive, so both are deleted.
  while (QLayoutItem* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  wortels_ = wortels;
  wortelBoxen_.clear();
  legeBoxen_.clear();
  struct Groep {
    ZoekerGroep groep;
    const char* naam;
    const char* object;
  };
  const Groep groepen[] = {{ZoekerGroep::Vast, "Vaste schijven", "FixedCheck"},
                           {ZoekerGroep::Netwerk, "Netwerk", "RemoteCheck"},
                           {ZoekerGroep::Verwisselbaar, "Verwisselbaar", "RemovableCheck"},
                           {ZoekerGroep::Cdrom, "CD-ROM", "CdromCheck"}};
  constexpr int kPerRegel = 4;
  int regel = 0;
  for (const Groep& g : groepen) {
    auto* label = new QLabel(Tekst(g.naam), GroupBox1);
    grid->addWidget(label, regel, 0, Qt::AlignTop);
    int n = 0;
    for (size_t w = 0; w < wortels_.size(); ++w) {
      if (wortels_[w].groep != g.groep) continue;
      auto* box = new QCheckBox(QString::fromStdString(wortels_[w].pad), GroupBox1);
      // Only the first box of a group gets the object name; the others stay nameless, so the name
      // finds one box.
      box->setObjectName(n == 0 ? QString::fromLatin1(g.object) : QString());
      box->setChecked(wortels_[w].aan);
      box->setProperty("wortel", static_cast<int>(w));
      grid->addWidget(box, regel + n / kPerRegel, 1 + n % kPerRegel);
      wortelBoxen_.push_back(box);
      ++n;
    }
    if (n == 0) {
      // The group's box stays, disabled: this machine has no such folders.
      auto* box = new QCheckBox(GroupBox1);
      box->setObjectName(QString::fromLatin1(g.object));
      box->setEnabled(false);
      grid->addWidget(box, regel, 1);
      legeBoxen_.push_back(box);
      n = 1;
    }
    // Rounds up to whole rows: five boxes give (5 + 3) / 4 = 2, the fifth standing alone on the
    // second row. An empty group counts as one box and takes one row.
    regel += (n + kPerRegel - 1) / kPerRegel;
  }
  // An empty column after the last box takes the spare width, which keeps the boxes together at
  // the left.
  grid->setColumnStretch(kPerRegel + 1, 1);
  ZetInvoer(true);
}

// Switches between entering a search (true) and running one (false). The boxes in legeBoxen_ are
// left out, so a group without folders stays disabled. Opening is turned off either way until
// Selectie finds a row that can be opened.
void TFrmZoeker::ZetInvoer(bool aan) {
  Button1->setEnabled(aan);
  Button2->setEnabled(!aan);
  Button2->setText(Tekst("Stop"));
  Button3->setEnabled(aan && !rijen_.empty());
  Button5->setEnabled(false);
  for (QCheckBox* b : {Stambomen, Veiligkopie, Helmrod}) b->setEnabled(aan);
  for (QCheckBox* b : wortelBoxen_) b->setEnabled(aan);
}

void TFrmZoeker::Zoek() {
  // The old worker ends before the rows are cleared, so none of its finds can land in the new
  // list.
  StopWerker();
  rijen_.clear();
  ListView1->clear();
  std::vector<std::string> wortels;
  // Fixed, removable and CD-ROM roots first, then the network ones.
  for (ZoekerGroep groep :
       {ZoekerGroep::Vast, ZoekerGroep::Verwisselbaar, ZoekerGroep::Cdrom, ZoekerGroep::Netwerk}) {
    // One pass over the boxes per group: the groups follow the search order, while folders within
    // a group keep their order on the screen.
    for (QCheckBox* b : wortelBoxen_) {
      const auto& w = wortels_[static_cast<size_t>(b->property("wortel").toInt())];
      if (w.groep == groep && b->isChecked()) wortels.push_back(w.pad);
    }
  }
  ZoekerOpties opties;
  opties.stambomen = Stambomen->isChecked();
  opties.veiligkopie = Veiligkopie->isChecked();
  opties.programma = Helmrod->isChecked();
  ZoekerOntvanger ontvanger;
  // These callbacks change widgets and rijen_ without a lock, so they have to run on the window's
  // own thread.
  ontvanger.rij = [this](const ZoekerRij& r) { RijErbij(r); };
  ontvanger.map = [this](const std::string& m) { Paneel[2]->setText(QString::fromStdString(m)); };
  ontvanger.klaar = [this](int onleesbaar) { Klaar(onleesbaar); };
  werker_ = std::make_unique<ZoekerWerker>(std::move(wortels), opties, std::move(ontvanger));
  werker_->stapHaak = StapHaak;
  // The running state is complete before Start, so an end that is reported quickly is not
  // overwritten by it.
  klaar_ = false;
  ZetInvoer(false);
  Paneel[0]->setText(Tekst("Zoekt"));
  werker_->Start();
}

// One button for both: the worker's own pause state decides which. A paused search still counts
// for Zoekt(), since klaar_ stays false, and saving opens up during the pause so that the rows
// found so far can be kept.
void TFrmZoeker::StopOfGaDoor() {
  Button5->setEnabled(false);
  if (!Zoekt()) return;
  if (!werker_->Gepauzeerd()) {
    werker_->Pauzeer();
    Paneel[0]->setText(Tekst("Onderbroken"));
    Button2->setText(Tekst("Ga door"));
    Button3->setEnabled(true);
  } else {
    werker_->Doorgaan();
    Paneel[0]->setText(Tekst("Zoekt"));
    Button2->setText(Tekst("Stop"));
    Button3->setEnabled(false);
  }
}

// Adds the row at the end of both lists, whatever the chosen sort order; Klaar puts late rows in
// their place.
void TFrmZoeker::RijErbij(const ZoekerRij& rij) {
  rijen_.push_back(rij);
  auto* item = new QTreeWidgetItem(ListView1);
  for (int k = 0; k < 6; ++k) item->setText(k, KolomQ(rij, k));
}

// Refilling drops the current row, so Selectie runs at the end to bring the open button in line.
void TFrmZoeker::ToonRijen() {
  ListView1->clear();
  for (const ZoekerRij& r : rijen_) {
    auto* item = new QTreeWidgetItem(ListView1);
    for (int k = 0; k < 6; ++k) item->setText(k, KolomQ(r, k));
  }
  Selectie();
}

// Runs inside a callback of werker_, so the worker is not destroyed here; the next StopWerker does
// that. klaar_ alone makes Zoekt() false.
void TFrmZoeker::Klaar(int onleesbaar) {
  klaar_ = true;
  sortering_.Sorteer(rijen_);
  ToonRijen();
  // Columns only grow: one of 120 pixels stays so for contents of 90 and becomes 180 for contents
  // of 180. The last column, the folder, keeps its width because paths can be long.
  for (int k = 0; k < 5; ++k) {
    const int breedte = ListView1->columnWidth(k);
    ListView1->resizeColumnToContents(k);
    ListView1->setColumnWidth(k, std::max(breedte, ListView1->columnWidth(k)));
  }
  Paneel[0]->setText(Tekst("Klaar"));
  Paneel[2]->setText(onleesbaar == 0 ? QString()
                                     : Tekst("Mappen die niet gelezen konden worden:") +
                                           QStringLiteral(" %1").arg(onleesbaar));
  ZetInvoer(true);
}

void TFrmZoeker::ZetSorteerTekst() {
  Paneel[1]->setText(Cp1252ToQString(sortering_.Tekst(TranslateTekst(kKoppen[sortering_.kolom]))));
}

// Also works during a search: the rows present are sorted at once, and later ones come after them
// until Klaar sorts again.
void TFrmZoeker::KolomKlik(int kolom) {
  sortering_.Klik(kolom);
  ZetSorteerTekst();
  sortering_.Sorteer(rijen_);
  ToonRijen();
}

void TFrmZoeker::Selectie() {
  // Without a current row the index is -1, which the callers test before they touch rijen_.
  const int i = ListView1->indexOfTopLevelItem(ListView1->currentItem());
  Button5->setEnabled(i >= 0 && !ZoekerOpenPad(rijen_[static_cast<size_t>(i)]).empty());
}

void TFrmZoeker::OpenRij() {
  const int i = ListView1->indexOfTopLevelItem(ListView1->currentItem());
  if (i < 0) return;
  // Program rows are never opened or run.
  const std::string pad = ZoekerOpenPad(rijen_[static_cast<size_t>(i)]);
  if (!pad.empty() && openen_) openen_(pad);
}

void TFrmZoeker::VerwijderRij() {
  const int i = ListView1->indexOfTopLevelItem(ListView1->currentItem());
  if (i < 0) return;
  // Asked at the moment of deleting, not kept from earlier, because the main window may have
  // opened another tree since.
  const std::string gebruik = inGebruik_ ? inGebruik_() : std::string();
  // Any answer but Ja leaves the row in place.
  if (ZoekerVerwijder(rijen_[static_cast<size_t>(i)], gebruik, this) != ZoekerVerwijderd::Ja)
    return;
  rijen_.erase(rijen_.begin() + i);
  delete ListView1->takeTopLevelItem(i);
  Selectie();
}

void TFrmZoeker::BewaarResultaat() {
  std::optional<std::string> pad;
  if (KiesBewaarPad) {
    pad = KiesBewaarPad();
  } else {
    std::string map = Configuratie.Voorkeur.RapportMap.Pad();
    // Makes "/home/x" into "/home/x/" before the file name is added; an empty setting stays empty,
    // so the dialog gets a bare file name.
    if (!map.empty() && map.back() != '/') map += "/";
    const QString gekozen = QFileDialog::getSaveFileName(
        this, Tekst("Bewaar resultaat"),
        QString::fromStdString(map) + QStringLiteral("Helmrod bestandenlijst.txt"),
        Tekst("Tekst of log bestanden") + QStringLiteral(" (*.TXT *.LOG *.txt *.log);;") +
            Tekst("Alle bestanden") + QStringLiteral(" (*)"));
    if (!gekozen.isEmpty()) pad = gekozen.toStdString();
  }
  // No path means the user cancelled: nothing is written and nothing is said.
  if (!pad) return;
  if (!ZoekerBewaar(*pad, rijen_))
    ShowFout(TranslateTekst("Het bestand kan niet gemaakt worden:") + "\r\n" +
                 platform::PathToMessageText(*pad),
             this);
}

// Does nothing harmful without a worker. klaar_ is set here too, because a search cut short may
// never reach Klaar. The buttons are left as they are; Zoek sets them itself.
void TFrmZoeker::StopWerker() {
  if (werker_) werker_->Stop();
  werker_.reset();
  klaar_ = true;
}

void TFrmZoeker::showEvent(QShowEvent* event) {
  TranslateControl(this);
  ZetSorteerTekst();
  // A show event also comes when a minimised window returns; aangemeld_ keeps it from being placed
  // and registered again.
  if (!aangemeld_) PlaatsVenster(this, parentWidget());
  if (!aangemeld_ && FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterZoeker);
  aangemeld_ = true;
  QWidget::showEvent(event);
}

void TFrmZoeker::closeEvent(QCloseEvent* event) {
  // First the worker, so that no row arrives after the lists are emptied.
  StopWerker();
  rijen_.clear();
  ListView1->clear();
  TranslateControlBack(this);
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  QWidget::closeEvent(event);
}

bool TFrmZoeker::eventFilter(QObject* object, QEvent* event) {
  if (object == ListView1 && event->type() == QEvent::KeyPress) {
    auto* toets = static_cast<QKeyEvent*>(event);
    if (toets->key() == Qt::Key_Delete && (toets->modifiers() & Qt::ShiftModifier)) {
      VerwijderRij();
      // Consumed here, so the list does not handle the key as well; Delete without Shift goes on
      // as usual.
      return true;
    }
  }
  return QWidget::eventFilter(object, event);
}

void TFrmZoeker::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QWidget::keyPressEvent(event);
}
