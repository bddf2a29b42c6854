/*
 * Shows memory figures in labels and two gauges, and appends dumps of them to a memo. While the
 * window is visible a timer calls TimerTimer; the buttons work through ZetHeap and the functions
 * that make the dump lines. Apart from the display, the constructor creates logBestand, hands it
 * to ProgrammaLog() as the memory sink and sets PoolMonitorBestaat. The destructor undoes the last
 * two, so that link lasts as long as the object, whether or not the window is shown.
 */
#include "app/forms/frm_memory.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/forms/frm_vensters.h"
#include "app/geheugen.h"
#include "app/log.h"
#include "app/memory_pool.h"
#include "model/stamboom.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/helmrod_help.h"

TFrmMemory* FrmMemory = nullptr;

namespace {

// Asks for the separator at each call, so a changed default locale shows at the next refresh.
QString N(int64_t waarde) {
  return Cp1252ToQString(GeheugenGetal(waarde, TFrmMemory::Scheiding()));
}

}  // namespace

// Returns 0 when the converted separator is empty, and a plain space when it is "?" or longer than
// one byte. Otherwise the byte itself is returned, so "." stays '.', except that 0xA0, the
// no-break space of Windows-1252, also becomes a plain space.
char TFrmMemory::Scheiding() {
  const std::string s = QStringToCp1252(QLocale().groupSeparator());
  if (s.size() != 1 || s == "?") return s.empty() ? 0 : ' ';
  return s[0] == '\xA0' ? ' ' : s[0];
}

BoomGeheugen TFrmMemory::BoomCijfers(const Stamboom& boom) {
  BoomGeheugen b;
  b.pad = boom.Folder() + boom.Naam() + boom.Extensie();
  b.personen = boom.AantalZichtbarePersonen();
  // The position in this list is the position in b.index: koppelingen goes to index[0],
  // valueAddIndex to index[9]. Whoever reads BoomGeheugen depends on that order, so a change here
  // has to be matched there.
  const size_t aantallen[10] = {boom.koppelingen.size(),   boom.geboorteIndex.size(),
                                boom.huwelijkIndex.size(), boom.overlijdenIndex.size(),
                                boom.feitIndex.size(),     boom.materiaalIndex.size(),
                                boom.groepIndex.size(),    boom.conditieIndex.size(),
                                boom.matchIndex.size(),    boom.valueAddIndex.size()};
  for (int i = 0; i < 10; ++i) b.index[i] = static_cast<uint32_t>(aantallen[i]);
  for (size_t slot = 0; slot < 26; ++slot) {
    // A slot without a pool leaves its entry in b.pool as BoomGeheugen set it up.
    if (const TxtFile* pool = boom.Pool(slot)) b.pool[slot] = pool->MemorySize();
  }
  return b;
}

TFrmMemory::TFrmMemory(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("FrmMemory"));
  setWindowTitle(QStringLiteral("Geheugenmonitor"));
  SetHelpContext(this, 11117000);
  resize(476, 460);  // the layout makes it larger where the font needs it
  // Unlike the labels, the log gets its separator once, at construction.
  logBestand = std::make_unique<GeheugenLog>(GeheugenLog::StandaardMap(), Scheiding());
  PoolMonitorBestaat = true;
  // The sink is a plain pointer, while logBestand stays the owner.
  ProgrammaLog().SetGeheugenSink(logBestand.get());

  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(250);
  connect(Timer, &QTimer::timeout, this, &TFrmMemory::TimerTimer);

  // Builds one group: a row with caption and value for each pair, then the gauge across both
  // columns. Four pairs fill rows 0 to 3 and put the gauge in row 4. The pairs hold the addresses
  // of the label members, which box fills in, so the members can be used only after it returns.
  auto box = [this](const char* titel, const char* naam,
                    std::initializer_list<std::pair<QLabel**, const char*>> regels,
                    const char* gauge_naam, TCGauge** gauge, QColor kleur) {
    auto* b = new QGroupBox(Cp1252ToQString(titel), this);
    b->setObjectName(QString::fromLatin1(naam));
    auto* g = new QGridLayout(b);
    int rij = 0;
    for (const auto& [veld, tekst] : regels) {
      auto* kop = new QLabel(Cp1252ToQString(tekst), b);
      auto* waarde = new QLabel(QStringLiteral("0"), b);
      waarde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Tag 1 marks the figures as text that is not to be translated.
      SetControlTag(waarde, 1);
      g->addWidget(kop, rij, 0);
      g->addWidget(waarde, rij, 1);
      g->setColumnStretch(1, 1);
      *veld = waarde;
      ++rij;
    }
    *gauge = new TCGauge(b);
    (*gauge)->setObjectName(QString::fromLatin1(gauge_naam));
    (*gauge)->SetForeColor(kleur);
    g->addWidget(*gauge, rij, 0, 1, 2);
    return b;
  };
  QGroupBox* systeem = box("Systeem", "GrpSysteem",
                           {{&TotalFysical, "Totaal geheugen"},
                            {&UsedFysical, "Gebruikt geheugen"},
                            {&AvailableFysical, "Beschikbaar geheugen"},
                            {&Overhead, "Overhead"}},
                           "MemorySystem", &MemorySystem, Qt::blue);
  QGroupBox* helmrod = box("Helmrod", "GrpHelmrod",
                           {{&TotalAddrSpace, "Beschikbaar geheugen"},
                            {&TotalAllocated, "Gealloceerd geheugen"},
                            {&TotalFree, "Vrij geheugen"},
                            {&HelmrodReserved, "Vrij in Helmrod MM pool"}},
                           "Memory", &Memory, Qt::red);
  TotalFysical->setObjectName(QStringLiteral("TotalFysical"));
  UsedFysical->setObjectName(QStringLiteral("UsedFysical"));
  AvailableFysical->setObjectName(QStringLiteral("AvailableFysical"));
  Overhead->setObjectName(QStringLiteral("Overhead"));
  // The C library keeps no figure of its own bookkeeping.
  Overhead->setToolTip(QStringLiteral("Niet beschikbaar onder Linux"));
  TotalAddrSpace->setObjectName(QStringLiteral("TotalAddrSpace"));
  TotalAllocated->setObjectName(QStringLiteral("TotalAllocated"));
  TotalFree->setObjectName(QStringLiteral("TotalFree"));
  HelmrodReserved->setObjectName(QStringLiteral("HelmrodReserved"));

  auto* log_kop = new QLabel(QStringLiteral("Log"), this);
  MemoLog = new QPlainTextEdit(this);
  MemoLog->setObjectName(QStringLiteral("MemoLog"));
  MemoLog->setReadOnly(true);
  MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetControlTag(MemoLog, 1);

  ButGealloceerd = new QPushButton(QStringLiteral("Gealloceerd"), this);
  ButGealloceerd->setObjectName(QStringLiteral("ButGealloceerd"));
  ButLog = new QPushButton(QStringLiteral("Dump"), this);
  ButLog->setObjectName(QStringLiteral("ButLog"));
  ButLogWis = new QPushButton(QStringLiteral("Wis log"), this);
  ButLogWis->setObjectName(QStringLiteral("ButLogWis"));
  connect(ButGealloceerd, &QPushButton::clicked, this, &TFrmMemory::ButGealloceerdClick);
  connect(ButLog, &QPushButton::clicked, this, &TFrmMemory::ButLogClick);
  connect(ButLogWis, &QPushButton::clicked, this, &TFrmMemory::ButLogWisClick);

  // One box above the other, so that the captions keep their width.
  auto* boven = new QVBoxLayout;
  boven->addWidget(systeem);
  boven->addWidget(helmrod);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(ButGealloceerd);
  knoppen->addWidget(ButLog);
  knoppen->addWidget(ButLogWis);
  knoppen->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boven);
  layout->addWidget(log_kop);
  layout->addWidget(MemoLog, 1);
  layout->addLayout(knoppen);
}

TFrmMemory::~TFrmMemory() {
  // Has to happen in the destructor's body: logBestand is freed after it, and the log would be
  // left with a dangling pointer.
  ProgrammaLog().SetGeheugenSink(nullptr);
  PoolMonitorBestaat = false;
}

// Refreshes just the three heap labels, for the buttons; the physical figures, Overhead and the
// gauges wait for TimerTimer.
void TFrmMemory::ZetHeap() {
  const HeapStatus heap = LeesHeapStatus();
  TotalAddrSpace->setText(N(heap.adresruimte));
  TotalAllocated->setText(N(heap.gealloceerd));
  TotalFree->setText(N(heap.vrij));
}

void TFrmMemory::TimerTimer() {
  const HeapStatus heap = LeesHeapStatus();
  TotalAddrSpace->setText(N(heap.adresruimte));
  TotalAllocated->setText(N(heap.gealloceerd));
  TotalFree->setText(N(heap.vrij));
  Overhead->setText(N(heap.overhead));
  const FysiekGeheugen f = LeesFysiekGeheugen();
  TotalFysical->setText(N(f.totaal));
  AvailableFysical->setText(N(f.beschikbaar));
  UsedFysical->setText(N(f.totaal - f.beschikbaar));
  HelmrodReserved->setText(N(PoolVrijBytes.load()));
  MemorySystem->SetMaxValue(GeheugenMiB(f.totaal));
  MemorySystem->SetProgress(GeheugenMiB(f.totaal) - GeheugenMiB(f.beschikbaar));
  // Both gauges have physical memory as their maximum, so their bars share one scale. With 8000 in
  // total, 3000 available and 400 allocated, MemorySystem stands at 5000 and Memory at 400, each
  // out of 8000.
  Memory->SetMaxValue(GeheugenMiB(f.totaal));
  Memory->SetProgress(GeheugenMiB(heap.gealloceerd));
}

void TFrmMemory::ButGealloceerdClick() {
  ZetHeap();
  MemoLog->appendPlainText(
      Cp1252ToQString(GealloceerdRegel(LeesHeapStatus().gealloceerd, GeheugenTijd(), Scheiding())));
}

void TFrmMemory::ButLogClick() {
  ZetHeap();
  // Filled only when a tree is set. Without one GeheugenDump gets a null pointer, which keeps "no
  // tree" distinct from a tree whose counts are all zero.
  BoomGeheugen boom;
  if (stamboom != nullptr) boom = BoomCijfers(*stamboom);
  const std::vector<std::string> regels =
      GeheugenDump(LeesFysiekGeheugen(), LeesHeapStatus(), PoolVrijBytes.load(),
                   stamboom != nullptr ? &boom : nullptr, GeheugenTijd(), Scheiding());
  for (const std::string& regel : regels) MemoLog->appendPlainText(Cp1252ToQString(regel));
}

void TFrmMemory::ButLogWisClick() { MemoLog->clear(); }

void TFrmMemory::LogGeheugen(const std::string& text) { logBestand->LogTekst(text); }

bool TFrmMemory::OpenGeheugenLog() { return logBestand->OpenGeheugenLog(); }

void TFrmMemory::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterGeheugen);
  // Fills in the figures at once; the timer's first tick comes 250 ms later.
  TimerTimer();
  Timer->start();
  QWidget::showEvent(event);
}

void TFrmMemory::hideEvent(QHideEvent* event) {
  // A hidden window does no refreshing; the labels keep their last figures until showEvent runs
  // TimerTimer again.
  Timer->stop();
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  TranslateControlBack(this);
  QWidget::hideEvent(event);
}

void TFrmMemory::keyPressEvent(QKeyEvent* event) {
  // Takes F1, F9 when FrmVensters exists, and Escape without modifiers, which closes this window.
  // A key it has handled must not reach the base class as well.
  if (VensterToets(this, *event)) return;
  QWidget::keyPressEvent(event);
}
