#include "startup/automatisering.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "ui/screen_helpers.h"
#include "ui/toets_wacht.h"

namespace {

constexpr const char* kSwitch = "--automatisering=";
constexpr qint64 kMaxBestand = 1 << 20;  // a scenario is a few kilobytes
constexpr int kTikMs = 10;
constexpr int kFoutCode = 3;

struct Commando {
  const char* naam;
  int args;
};
// Every command and its argument count.
constexpr Commando kCommandos[] = {
    {"tijdslimiet", 1},     // ms per step from here on
    {"wacht-venster", 1},   // a visible window or dialog of that name
    {"wacht-weg", 1},       // no visible widget of that name
    {"geen-venster", 2},    // for so many ms no visible widget of that name shows
    {"sluit-dialogen", 1},  // for so many ms, every modal dialog that shows gets Escape
    {"wacht-uit", 1},       // an action or widget of that name is switched off
    {"actie", 1},           // triggers the action of that name
    {"klik", 1},            // left click in the middle of the widget
    {"dubbelklik", 1},
    {"tabblad", 1},   // clicks the tab of the page of that name
    {"vul", 2},       // clicks the field, selects what it holds and types the text
    {"kies", 2},      // picks the entry of a list box by typing its first letters
    {"typ", 1},       // types into the focus, once the window named last is active and has it
    {"toets", 1},     // one key with modifiers, e.g. Ctrl+S; waits as typ does
    {"verwacht", 2},  // waits until the widget shows the text
    {"verwacht-precies", 2},  // waits until the widget shows exactly the text
    {"verwacht-niet", 2},     // waits until the widget shows no such text
    {"scherm", 1},            // screenshot of the screen to <name>.png
    {"verwacht-actief", 1},   // waits until the window of that name is the active one
    {"verwacht-vrij", 1},     // waits until that window, framed, leaves every menu bar free
    {"verwacht-voor", 1},     // waits until the window manager keeps that window on top and active
    {"verwacht-tweede", 1},   // waits until the window manager keeps it directly below the top one
    {"sluit", 1},             // closes the window of that name, as its close box does
};

const Commando* VindCommando(const QString& naam) {
  for (const Commando& c : kCommandos) {
    if (naam == QLatin1String(c.naam)) return &c;
  }
  return nullptr;
}

// One key with its modifiers, written as Qt writes it back.
bool IsToets(const QString& tekst) {
  const QKeySequence k = QKeySequence::fromString(tekst, QKeySequence::PortableText);
  return k.count() == 1 && k[0].key() != Qt::Key_unknown && k[0].key() != 0 &&
         k.toString(QKeySequence::PortableText).compare(tekst, Qt::CaseInsensitive) == 0;
}

qint64 NuMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Blank-separated words; a word in double quotes may hold blanks.
std::optional<QStringList> Woorden(const QString& regel) {
  QStringList uit;
  int i = 0;
  const int n = regel.size();
  while (i < n) {
    while (i < n && regel[i].isSpace()) ++i;
    if (i >= n) break;
    QString woord;
    if (regel[i] == u'"') {
      const int eind = regel.indexOf(u'"', i + 1);
      if (eind < 0) return std::nullopt;
      woord = regel.mid(i + 1, eind - i - 1);
      i = eind + 1;
    } else {
      while (i < n && !regel[i].isSpace()) woord += regel[i++];
    }
    uit << woord;
  }
  return uit;
}

QString ZonderOpmaak(QString tekst) {
  static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
  tekst.remove(kTag);
  tekst.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  tekst.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return tekst;
}

// The texts a widget shows, as one text.
// Typed key by key. The test library types only Latin-1; any other
// character goes as the text of a key the keyboard has no name for, as a
// compose key or an input method gives it.
void Typ(QWidget* w, const QString& tekst) {
  for (const char32_t c : tekst.toUcs4()) {
    if (c < 0x100) {
      QTest::keyClick(w, static_cast<char>(c));
    } else {
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                          Qt::NoModifier);
    }
  }
}

QString ZichtbareTekst(QWidget* w) {
  if (w->isWindow() && !qobject_cast<QLabel*>(w)) return w->windowTitle();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return ZonderOpmaak(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
  QStringList delen;
  const auto tabs = [&delen](QTabBar* balk) {
    for (int i = 0; i < balk->count(); ++i) delen << balk->tabText(i);
  };
  if (auto* balk = qobject_cast<QTabBar*>(w)) tabs(balk);
  if (auto* tw = qobject_cast<QTabWidget*>(w)) {
    for (int i = 0; i < tw->count(); ++i) delen << tw->tabText(i);
  }
  if (auto* v = qobject_cast<QAbstractItemView*>(w); v != nullptr && v->model() != nullptr) {
    const QAbstractItemModel* m = v->model();
    const int rijen = std::min(m->rowCount(), 2000);
    for (int r = 0; r < rijen; ++r) {
      for (int k = 0; k < m->columnCount(); ++k) {
        delen << ZonderOpmaak(m->data(m->index(r, k)).toString());
      }
    }
  }
  return delen.join(u'\n');
}

// The widgets a user can reach now: a modal dialog shuts the others off.
QList<QWidget*> Bovenste() {
  if (QWidget* modaal = QApplication::activeModalWidget()) return {modaal};
  QList<QWidget*> uit;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) uit << w;
  }
  return uit;
}

// A visible widget by object name; "Venster.Naam" looks inside the window
// or widget of the first name.
QWidget* VindWidget(const QString& pad) {
  const int punt = pad.indexOf(u'.');
  QList<QWidget*> bereik = Bovenste();
  QString naam = pad;
  if (punt > 0) {
    const QString buiten = pad.left(punt);
    naam = pad.mid(punt + 1);
    QList<QWidget*> binnen;
    for (QWidget* w : bereik) {
      if (w->objectName() == buiten) binnen << w;
      for (QWidget* c : w->findChildren<QWidget*>(buiten)) binnen << c;
    }
    bereik = binnen;
  }
  for (QWidget* w : bereik) {
    if (w->objectName() == naam && w->isVisible()) return w;
    for (QWidget* c : w->findChildren<QWidget*>(naam)) {
      if (c->isVisible()) return c;
    }
  }
  return nullptr;
}

// The action of that name, of a window on the screen before a hidden one:
// forms made ahead and kept hidden have the same actions.
QAction* VindActie(const QString& naam) {
  QAction* verborgen = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* a = w->findChild<QAction*>(naam);
    if (a == nullptr) continue;
    if (w->isVisible()) return a;
    if (verborgen == nullptr) verborgen = a;
  }
  return verborgen;
}

// The extension button of the visible toolbar that holds the button of
// that name where the toolbar had no room for it; null for none.
QToolButton* VerborgenInWerkbalk(const QString& naam) {
  for (QWidget* top : Bovenste()) {
    for (QWidget* w : top->findChildren<QWidget*>(naam)) {
      auto* balk = qobject_cast<QToolBar*>(w->parentWidget());
      if (balk == nullptr || !balk->isVisible() || w->isVisible()) continue;
      auto* knop = balk->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
      if (knop != nullptr && knop->isVisible()) return knop;
    }
  }
  return nullptr;
}

// True when a modal dialog other than the window and its own dialogs is up:
// the window cannot be made the active one.
bool Geblokkeerd(const QWidget* venster) {
  const QWidget* modaal = QApplication::activeModalWidget();
  if (modaal == nullptr) return false;
  for (const QWidget* w = venster; w != nullptr; w = w->parentWidget()) {
    if (w == modaal) return false;
  }
  return true;
}

QString Noem(const QWidget* w) {
  if (w == nullptr) return QStringLiteral("(geen)");
  return QStringLiteral("'%1' \"%2\"").arg(w->objectName(), w->windowTitle());
}

// Where typed keys go when no step named a window: the focus widget, else
// the top window's.
QWidget* ToetsDoel() {
  if (QWidget* f = QApplication::focusWidget()) return f;
  QWidget* top = QApplication::activeModalWidget();
  if (top == nullptr) top = QApplication::activeWindow();
  if (top == nullptr) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->objectName() == QLatin1String("FrmPersoon")) top = w;
    }
  }
  if (top == nullptr) return nullptr;
  return top->focusWidget() != nullptr ? top->focusWidget() : top;
}

// Keys and clicks go to the window under them, which becomes the active
// one, as a window manager does; without one (offscreen, a bare X server)
// no window is active again after a dialog closed.
void Activeer(QWidget* w) {
  QWidget* venster = w->window();
  if (!venster->isActiveWindow()) {
    venster->raise();
    venster->activateWindow();
  }
}

// The window manager's stacking order of the managed windows, bottom to
// top, and its active window, as xprop reads them from the root window.
struct Stapel {
  std::vector<quint64> orde;
  quint64 actief = 0;
};

std::optional<Stapel> LeesStapel() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("-notype"),
               QStringLiteral("_NET_CLIENT_LIST_STACKING"), QStringLiteral("_NET_ACTIVE_WINDOW")});
  if (!xprop.waitForFinished(10000) || xprop.exitStatus() != QProcess::NormalExit ||
      xprop.exitCode() != 0) {
    return std::nullopt;
  }
  // "_NET_CLIENT_LIST_STACKING: window id # 0x400007, 0x60000a"
  const auto ids = [](const QString& regel) {
    std::vector<quint64> uit;
    const qsizetype hekje = regel.indexOf(u'#');
    if (hekje < 0) return uit;
    for (const QString& deel : regel.mid(hekje + 1).split(u',', Qt::SkipEmptyParts)) {
      bool ok = false;
      const quint64 id = deel.trimmed().toULongLong(&ok, 16);
      if (ok) uit.push_back(id);
    }
    return uit;
  };
  Stapel s;
  bool gevonden = false;
  for (const QString& regel : QString::fromLatin1(xprop.readAllStandardOutput()).split(u'\n')) {
    if (regel.startsWith(QLatin1String("_NET_CLIENT_LIST_STACKING"))) {
      s.orde = ids(regel);
      gevonden = true;
    } else if (regel.startsWith(QLatin1String("_NET_ACTIVE_WINDOW"))) {
      const std::vector<quint64> a = ids(regel);
      s.actief = a.empty() ? 0 : a.front();
    }
  }
  if (!gevonden) return std::nullopt;
  return s;
}

// A managed window by the object name of our window, else its number.
QString VensterNaam(quint64 id) {
  if (id == 0) return QStringLiteral("(geen)");
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->internalWinId() == id) return w->objectName();
  }
  return QStringLiteral("0x%1").arg(id, 0, 16);
}

QString Beschrijf(const Stapel& s) {
  QStringList namen;
  for (quint64 id : s.orde) namen << VensterNaam(id);
  return QStringLiteral("van onder naar boven %1, actief %2")
      .arg(namen.join(QLatin1String(", ")), VensterNaam(s.actief));
}

}  // namespace

std::optional<AutomatiseringOpties> NeemAutomatiseringUit(int& argc, char** argv) {
  std::optional<AutomatiseringOpties> uit;
  const auto waarde = [](const QString& arg, const char* sleutel) -> std::optional<QString> {
    if (!arg.startsWith(QLatin1String(sleutel))) return std::nullopt;
    return arg.mid(static_cast<int>(std::strlen(sleutel)));
  };
  const auto lijst = [](const QString& s) { return s.split(u',', Qt::SkipEmptyParts); };
  int naar = 1;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    AutomatiseringOpties o = uit.value_or(AutomatiseringOpties{});
    bool genomen = true;
    if (auto v = waarde(arg, kSwitch)) {
      o.scenario = *v;
    } else if (auto v = waarde(arg, "--automatisering-deel=")) {
      o.delen = lijst(*v);
    } else if (auto v = waarde(arg, "--automatisering-map=")) {
      o.map = *v;
    } else if (auto v = waarde(arg, "--automatisering-schermen=")) {
      o.schermen = *v;
    } else if (auto v = waarde(arg, "--automatisering-zonder=")) {
      o.zonder = lijst(*v);
    } else {
      genomen = false;
    }
    if (genomen) {
      uit = o;
    } else {
      argv[naar++] = argv[i];
    }
  }
  argv[naar] = nullptr;
  argc = naar;
  if (uit && uit->scenario.isEmpty()) {
    // Parts or folders without a scenario: nothing to run, which is a fault.
    uit->scenario = QStringLiteral("?");
  }
  return uit;
}

AutomatiseringScenario LeesScenario(const QByteArray& inhoud, const QStringList& delen,
                                    const QStringList& zonder, const QString& map) {
  AutomatiseringScenario s;
  if (delen.isEmpty()) {
    s.fout = QStringLiteral("geen deel gekozen (--automatisering-deel=)");
    return s;
  }
  // Steps per part, in file order; the parts then run in the asked order.
  std::vector<std::pair<QString, std::vector<AutomatiseringStap>>> gevonden;
  std::vector<AutomatiseringStap>* deel = nullptr;
  const QStringList regels = QString::fromUtf8(inhoud).split(u'\n');
  for (int i = 0; i < regels.size(); ++i) {
    const int nr = i + 1;
    const QString regel = regels[i].trimmed();
    if (regel.isEmpty() || regel.startsWith(u'#')) continue;
    const QString plaats = QStringLiteral("regel %1: ").arg(nr);
    if (regel.startsWith(u'[')) {
      if (!regel.endsWith(u']') || regel.size() < 3) {
        s.fout = plaats + QStringLiteral("deelkop zonder ] of naam");
        return s;
      }
      gevonden.emplace_back(regel.mid(1, regel.size() - 2).trimmed(),
                            std::vector<AutomatiseringStap>{});
      deel = &gevonden.back().second;
      continue;
    }
    auto woorden = Woorden(regel);
    if (!woorden) {
      s.fout = plaats + QStringLiteral("aanhalingsteken zonder einde");
      return s;
    }
    AutomatiseringStap stap;
    stap.regel = nr;
    stap.tekst = regel;
    if (!woorden->isEmpty() && woorden->front().startsWith(u'@')) {
      stap.groep = woorden->takeFirst().mid(1);
    }
    if (woorden->isEmpty()) {
      s.fout = plaats + QStringLiteral("groep zonder stap");
      return s;
    }
    stap.commando = woorden->takeFirst();
    const Commando* c = VindCommando(stap.commando);
    if (c == nullptr) {
      s.fout = plaats + QStringLiteral("onbekend commando '%1'").arg(stap.commando);
      return s;
    }
    if (woorden->size() != c->args) {
      s.fout = plaats + QStringLiteral("'%1' neemt %2 argument(en), niet %3")
                            .arg(stap.commando)
                            .arg(c->args)
                            .arg(woorden->size());
      return s;
    }
    if (!map.isEmpty()) {
      for (QString& w : *woorden) w.replace(QLatin1String("{map}"), map);
    }
    if (stap.commando == QLatin1String("tijdslimiet") ||
        stap.commando == QLatin1String("sluit-dialogen")) {
      bool ok = false;
      const int ms = woorden->front().toInt(&ok);
      if (!ok || ms <= 0 || ms > 600000) {
        s.fout = plaats + QStringLiteral("milliseconden van 1 tot 600000 verwacht");
        return s;
      }
    }
    if (stap.commando == QLatin1String("geen-venster")) {
      bool ok = false;
      const int ms = woorden->at(1).toInt(&ok);
      if (!ok || ms <= 0 || ms > 600000) {
        s.fout = plaats + QStringLiteral("milliseconden van 1 tot 600000 verwacht");
        return s;
      }
    }
    if (stap.commando == QLatin1String("toets") && !IsToets(woorden->front())) {
      s.fout = plaats + QStringLiteral("onbekende toets '%1'").arg(woorden->front());
      return s;
    }
    stap.args = *woorden;
    if (deel == nullptr) {
      s.fout = plaats + QStringLiteral("stap voor de eerste [deel]");
      return s;
    }
    deel->push_back(stap);
  }
  for (const QString& naam : delen) {
    bool bestaat = false;
    for (const auto& [n, stappen] : gevonden) {
      if (n != naam) continue;
      bestaat = true;
      for (const AutomatiseringStap& stap : stappen) {
        if (zonder.contains(stap.groep)) continue;
        if (stap.args.join(u' ').contains(QLatin1String("{map}"))) {
          s.fout = QStringLiteral("regel %1: {map} zonder --automatisering-map=").arg(stap.regel);
          return s;
        }
        s.stappen.push_back(stap);
      }
    }
    if (!bestaat) {
      s.fout = QStringLiteral("deel '%1' staat niet in het scenario").arg(naam);
      return s;
    }
  }
  return s;
}

// Ends the process when the main thread stops answering: a step whose
// deadline passed without the message loop noticing it.
struct Automatisering::Wachter {
  std::atomic<qint64> deadline{0};  // 0: nothing to watch
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::string stap;
  std::thread draad;

  Wachter() {
    draad = std::thread([this] {
      while (!stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 d = deadline.load();
        if (d != 0 && NuMs() > d) {
          std::lock_guard<std::mutex> lock(mutex);
          std::fprintf(stdout, "automatisering: MISLUKT %s: het programma reageert niet meer\n",
                       stap.c_str());
          std::fflush(stdout);
          std::_Exit(kFoutCode);
        }
      }
    });
  }
  ~Wachter() {
    stop = true;
    draad.join();
  }
};

Automatisering::Automatisering(AutomatiseringOpties opties, QObject* parent)
    : QObject(parent), opties_(std::move(opties)) {}

Automatisering::~Automatisering() { delete wachter_; }

void Automatisering::Schrijf(const QString& regel) {
  std::fprintf(stdout, "automatisering: %s\n", regel.toUtf8().constData());
  std::fflush(stdout);
}

void Automatisering::Mislukt(const QString& reden) {
  QString waar;
  if (huidig_ < scenario_.stappen.size()) {
    const AutomatiseringStap& s = scenario_.stappen[huidig_];
    waar = QStringLiteral("stap %1 (regel %2: %3): ").arg(huidig_ + 1).arg(s.regel).arg(s.tekst);
  }
  Schrijf(QStringLiteral("MISLUKT ") + waar + reden);
  // The screen as it stood, to see what was in the way.
  if (!opties_.schermen.isEmpty()) {
    if (QScreen* scherm = QGuiApplication::primaryScreen()) {
      scherm->grabWindow(0).save(QDir(opties_.schermen).filePath(QStringLiteral("MISLUKT.png")));
    }
  }
  std::_Exit(kFoutCode);
}

bool Automatisering::Start() {
  QFile f(opties_.scenario);
  if (!f.open(QIODevice::ReadOnly)) {
    Mislukt(QStringLiteral("scenario '%1' niet te lezen").arg(opties_.scenario));
    return false;
  }
  if (f.size() > kMaxBestand) {
    Mislukt(QStringLiteral("scenario '%1' is groter dan %2 bytes")
                .arg(opties_.scenario)
                .arg(kMaxBestand));
    return false;
  }
  scenario_ = LeesScenario(f.read(kMaxBestand), opties_.delen, opties_.zonder, opties_.map);
  if (!scenario_.fout.isEmpty()) {
    scenario_.stappen.clear();  // the line names the fault, no step
    Mislukt(scenario_.fout);
    return false;
  }
  if (!opties_.zonder.isEmpty()) {
    Schrijf(QStringLiteral("overgeslagen groepen: ") + opties_.zonder.join(u','));
  }
  if (!opties_.schermen.isEmpty()) QDir().mkpath(opties_.schermen);
  wachter_ = new Wachter();
  run_start_ms_ = NuMs();
  stap_start_ms_ = run_start_ms_;
  // The program may end with the last steps: those may only wait for
  // windows to go.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (huidig_ >= scenario_.stappen.size()) return;
    // The input of the current step (Ctrl+Q) is through: it ended the program.
    if (wacht_op_invoer_ && !invoer_open_) {
      const AutomatiseringStap& stap = scenario_.stappen[huidig_];
      Schrijf(QStringLiteral("stap %1 regel %2 %3 ms: %4")
                  .arg(huidig_ + 1)
                  .arg(stap.regel)
                  .arg(NuMs() - stap_start_ms_)
                  .arg(stap.tekst));
      ++huidig_;
    }
    for (; huidig_ < scenario_.stappen.size(); ++huidig_) {
      const AutomatiseringStap& stap = scenario_.stappen[huidig_];
      if (stap.commando != QLatin1String("wacht-weg") ||
          VindWidget(stap.args.value(0)) != nullptr) {
        Mislukt(QStringLiteral("het programma eindigde ervoor"));
      }
    }
    Klaar(QStringLiteral(", het programma eindigt"));
  });
  klok_ = new QTimer(this);
  klok_->setInterval(kTikMs);
  connect(klok_, &QTimer::timeout, this, [this] { Tik(); });
  klok_->start();
  return true;
}

void Automatisering::Klaar(const QString& toevoeging) {
  klok_->stop();
  wachter_->deadline = 0;
  Schrijf(QStringLiteral("GESLAAGD %1 stappen in %2 ms%3")
              .arg(scenario_.stappen.size())
              .arg(NuMs() - run_start_ms_)
              .arg(toevoeging));
}

void Automatisering::Tik() {
  if (bezig_) return;
  if (huidig_ >= scenario_.stappen.size()) return;
  const AutomatiseringStap& stap = scenario_.stappen[huidig_];
  if (wachter_->deadline == 0) {
    std::lock_guard<std::mutex> lock(wachter_->mutex);
    wachter_->stap = QStringLiteral("stap %1 (regel %2: %3)")
                         .arg(huidig_ + 1)
                         .arg(stap.regel)
                         .arg(stap.tekst)
                         .toStdString();
    wachter_->deadline = stap_start_ms_ + scenario_.tijdslimiet_ms + 5000;
  }
  bezig_ = true;
  bool klaar = false;
  if (wacht_op_invoer_) {
    // The step's input is through, or it opened a dialog whose own loop
    // runs the next steps.
    klaar = !invoer_open_ || QApplication::activeModalWidget() != modaal_bij_post_;
    if (!klaar) laatste_reden_ = QStringLiteral("de invoer is nog bezig");
  } else {
    klaar = VoerUit(stap);
    if (klaar && invoer_open_) {
      wacht_op_invoer_ = true;
      klaar = false;
    }
  }
  if (klaar) wacht_op_invoer_ = false;
  bezig_ = false;
  const qint64 nu = NuMs();
  if (klaar) {
    Schrijf(QStringLiteral("stap %1 regel %2 %3 ms: %4")
                .arg(huidig_ + 1)
                .arg(stap.regel)
                .arg(nu - stap_start_ms_)
                .arg(stap.tekst));
    ++huidig_;
    if (huidig_ == scenario_.stappen.size()) Klaar(QString());
    stap_start_ms_ = nu;
    laatste_reden_.clear();
    stapeling_ = Stapeling{};
    uitbreiding_geklikt_ = false;
    geactiveerd_ms_ = 0;
    wachter_->deadline = 0;
    return;
  }
  if (nu - stap_start_ms_ > scenario_.tijdslimiet_ms) {
    Mislukt(QStringLiteral("na %1 ms niet gelukt: %2")
                .arg(scenario_.tijdslimiet_ms)
                .arg(laatste_reden_));
  }
}

void Automatisering::Noemt(QWidget* w) {
  QWidget* venster = w->window();
  std::erase_if(genoemd_, [venster](const QPointer<QWidget>& p) { return !p || p == venster; });
  genoemd_.emplace_back(venster);
}

QWidget* Automatisering::ToetsVenster() const {
  for (auto it = genoemd_.rbegin(); it != genoemd_.rend(); ++it) {
    if (*it && (*it)->isVisible()) return *it;
  }
  return nullptr;
}

bool Automatisering::VoerUit(const AutomatiseringStap& stap) {
  const QString& cmd = stap.commando;
  const QString a = stap.args.value(0);
  const auto niet = [this](const QString& reden) {
    laatste_reden_ = reden;
    return false;
  };
  const auto widget = [&](const QString& naam) -> QWidget* {
    QWidget* w = VindWidget(naam);
    if (w == nullptr) {
      laatste_reden_ = QStringLiteral("geen zichtbare widget '%1'").arg(naam);
      if (QWidget* m = QApplication::activeModalWidget()) {
        laatste_reden_ +=
            QStringLiteral(" (open dialoog: '%1' \"%2\")").arg(m->objectName(), m->windowTitle());
      }
    }
    return w;
  };
  // Input goes out from the message loop, so that a dialog it opens runs
  // its own loop without holding up the next steps.
  const auto later = [this](std::function<void()> werk) {
    invoer_open_ = true;
    modaal_bij_post_ = QApplication::activeModalWidget();
    QTimer::singleShot(0, this, [this, werk = std::move(werk)] {
      werk();
      invoer_open_ = false;
    });
  };

  if (cmd == QLatin1String("tijdslimiet")) {
    scenario_.tijdslimiet_ms = a.toInt();
    return true;
  }
  if (cmd == QLatin1String("wacht-venster")) {
    QWidget* w = widget(a);
    if (w != nullptr) Noemt(w);
    return w != nullptr;
  }
  if (cmd == QLatin1String("wacht-weg")) {
    if (VindWidget(a) != nullptr) return niet(QStringLiteral("'%1' is nog zichtbaar").arg(a));
    return true;
  }
  if (cmd == QLatin1String("geen-venster")) {
    // Fails at once when it shows: a question that comes back is not
    // answered by the steps that follow.
    if (QWidget* w = VindWidget(a)) {
      const QString tekst = ZichtbareTekst(w);
      Mislukt(QStringLiteral("'%1' verscheen na %2 ms: \"%3\"")
                  .arg(a)
                  .arg(NuMs() - stap_start_ms_)
                  .arg(tekst.left(200)));
      return false;
    }
    if (NuMs() - stap_start_ms_ >= stap.args.value(1).toInt()) return true;
    return niet(QStringLiteral("'%1' bleef weg tot nu").arg(a));
  }
  if (cmd == QLatin1String("sluit-dialogen")) {
    if (QWidget* m = QApplication::activeModalWidget()) {
      Schrijf(
          QStringLiteral("dialoog '%1' \"%2\" gesloten").arg(m->objectName(), m->windowTitle()));
      QPointer<QWidget> doel(m);
      later([doel] {
        if (doel)
          QTest::keyClick(doel->focusWidget() ? doel->focusWidget() : doel.data(), Qt::Key_Escape);
      });
    }
    return NuMs() - stap_start_ms_ >= a.toInt();
  }
  if (cmd == QLatin1String("wacht-uit")) {
    if (QAction* actie = VindActie(a)) {
      return !actie->isEnabled() || niet(QStringLiteral("actie '%1' staat nog aan").arg(a));
    }
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    return !w->isEnabled() || niet(QStringLiteral("'%1' staat nog aan").arg(a));
  }
  if (cmd == QLatin1String("actie")) {
    QAction* actie = VindActie(a);
    if (actie == nullptr) {
      Mislukt(QStringLiteral("geen actie '%1'").arg(a));
      return false;
    }
    if (!actie->isEnabled()) return niet(QStringLiteral("actie '%1' staat uit").arg(a));
    QPointer<QAction> p(actie);
    later([p] {
      if (p) p->trigger();
    });
    return true;
  }
  if (cmd == QLatin1String("klik") || cmd == QLatin1String("dubbelklik")) {
    QWidget* w = widget(a);
    if (w == nullptr) {
      // A button that did not fit in its toolbar: open the toolbar's
      // extension first, as a user would.
      QToolButton* uitbreiding = VerborgenInWerkbalk(a);
      if (uitbreiding != nullptr && !uitbreiding_geklikt_) {
        uitbreiding_geklikt_ = true;
        laatste_reden_ += QStringLiteral(" (achter de uitbreiding van de werkbalk)");
        QPointer<QToolButton> p(uitbreiding);
        later([p] {
          if (p) QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
        });
      }
      return false;
    }
    if (!w->isEnabled()) return niet(QStringLiteral("'%1' staat uit").arg(a));
    Noemt(w);
    QPointer<QWidget> p(w);
    const bool dubbel = cmd == QLatin1String("dubbelklik");
    // An extension opened for the button folds again after the click, as
    // it does when the mouse leaves it.
    QPointer<QToolButton> uitbreiding;
    if (uitbreiding_geklikt_) {
      if (auto* balk = qobject_cast<QToolBar*>(w->parentWidget())) {
        uitbreiding = balk->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
      }
    }
    later([p, dubbel, uitbreiding] {
      if (!p) return;
      Activeer(p);
      const QPoint midden = p->rect().center();
      if (dubbel) {
        QTest::mouseDClick(p, Qt::LeftButton, {}, midden);
      } else {
        QTest::mouseClick(p, Qt::LeftButton, {}, midden);
      }
      if (uitbreiding && uitbreiding->isVisible()) {
        QTest::mouseClick(uitbreiding, Qt::LeftButton, {}, uitbreiding->rect().center());
      }
    });
    return true;
  }
  if (cmd == QLatin1String("sluit")) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    QPointer<QWidget> p(w->window());
    later([p] {
      if (p) p->close();
    });
    return true;
  }
  if (cmd == QLatin1String("tabblad")) {
    QWidget* pagina = nullptr;
    for (QWidget* top : Bovenste()) {
      if (auto* c = top->findChild<QWidget*>(a)) pagina = c;
      if (pagina != nullptr) break;
    }
    auto* stapel =
        pagina != nullptr ? qobject_cast<QStackedWidget*>(pagina->parentWidget()) : nullptr;
    auto* tabs = stapel != nullptr ? qobject_cast<QTabWidget*>(stapel->parentWidget()) : nullptr;
    if (tabs == nullptr || !tabs->isVisible()) {
      return niet(QStringLiteral("geen zichtbaar tabblad '%1'").arg(a));
    }
    auto* balk = tabs->findChild<QTabBar*>();
    const int index = tabs->indexOf(pagina);
    if (balk == nullptr || index < 0 || !tabs->isTabVisible(index)) {
      return niet(QStringLiteral("tabblad '%1' niet te zien").arg(a));
    }
    Noemt(balk);
    QPointer<QTabBar> p(balk);
    later([p, index] {
      if (!p) return;
      Activeer(p);
      QTest::mouseClick(p, Qt::LeftButton, {}, p->tabRect(index).center());
    });
    return true;
  }
  if (cmd == QLatin1String("vul")) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    if (!w->isEnabled()) return niet(QStringLiteral("'%1' staat uit").arg(a));
    Noemt(w);
    QPointer<QWidget> p(w);
    const QString tekst = stap.args.value(1);
    later([p, tekst] {
      if (!p) return;
      Activeer(p);
      QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
      if (!p) return;
      QTest::keyClick(p, Qt::Key_Home);
      QTest::keyClick(p, Qt::Key_End, Qt::ShiftModifier);
      Typ(p, tekst);
    });
    return true;
  }
  if (cmd == QLatin1String("kies")) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    Noemt(w);
    QPointer<QWidget> p(w);
    const QString tekst = stap.args.value(1);
    later([p, tekst] {
      if (p) QTest::keyClicks(p, tekst);
    });
    return true;
  }
  if (cmd == QLatin1String("typ") || cmd == QLatin1String("toets")) {
    // The keys are meant for the window the scenario named last that is
    // still up. A dialog that shows is not yet the active window, and the
    // focus may still be in the window under it: the keys wait until the
    // window is active and has the focus, so that none land elsewhere.
    QWidget* venster = ToetsVenster();
    QWidget* doel = nullptr;
    if (venster != nullptr) {
      QWidget* actief = QApplication::activeWindow();
      if (actief != venster) {
        if (!Geblokkeerd(venster) && NuMs() - geactiveerd_ms_ >= 1000) {
          geactiveerd_ms_ = NuMs();
          Activeer(venster);
        }
        return niet(
            QStringLiteral("het actieve venster is %1, niet %2").arg(Noem(actief), Noem(venster)));
      }
      doel = QApplication::focusWidget();
      if (doel != nullptr && doel->window() != venster) {
        return niet(QStringLiteral("de focus is nog in %1, niet in %2")
                        .arg(Noem(doel->window()), Noem(venster)));
      }
      if (doel == nullptr) doel = venster;
    } else {
      doel = ToetsDoel();
      if (doel == nullptr) return niet(QStringLiteral("geen venster voor de toetsen"));
      // The platform activates on its own time: the keys wait for it.
      if (!doel->window()->isActiveWindow()) {
        Activeer(doel);
        return niet(
            QStringLiteral("venster '%1' wordt niet actief").arg(doel->window()->objectName()));
      }
    }
    // A question that has just come takes no keys yet, as for a user.
    if (!ToetsWacht::NeemtToetsen(doel->window())) {
      return niet(QStringLiteral("%1 neemt nog geen toetsen").arg(Noem(doel->window())));
    }
    QPointer<QWidget> p(doel);
    if (cmd == QLatin1String("typ")) {
      later([p, a] {
        if (p) Typ(p, a);
      });
    } else {
      const QKeyCombination k = QKeySequence::fromString(a, QKeySequence::PortableText)[0];
      later([p, k] {
        if (p) QTest::keyClick(p, k.key(), k.keyboardModifiers());
      });
    }
    return true;
  }
  if (cmd == QLatin1String("verwacht-actief")) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    Noemt(w);
    const QWidget* actief = QApplication::activeWindow();
    if (actief == w->window()) return true;
    return niet(QStringLiteral("het actieve venster is '%1' \"%2\"")
                    .arg(actief != nullptr ? actief->objectName() : QStringLiteral("(geen)"),
                         actief != nullptr ? actief->windowTitle() : QString()));
  }
  if (cmd == QLatin1String("verwacht-vrij")) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    const QWidget* venster = w->window();
    // The window system's word on the frame: a window framed in place has
    // no move that brings the widget's own copy up to date.
    const QRect frame = VensterFrame(venster);
    if (frame == venster->geometry()) {
      return niet(QStringLiteral("'%1' heeft nog geen rand").arg(a));
    }
    if (WachtOpFrame(venster)) {
      return niet(QStringLiteral("'%1' wacht nog op zijn plaats").arg(a));
    }
    if (!RaaktMenubalk(venster)) return true;
    return niet(QStringLiteral("'%1' ligt op %2,%3 (venster op %4,%5) over een menubalk")
                    .arg(a)
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(venster->geometry().x())
                    .arg(venster->geometry().y()));
  }
  const bool tweede = cmd == QLatin1String("verwacht-tweede");
  if (cmd == QLatin1String("verwacht-voor") || tweede) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    Noemt(w);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      Mislukt(cmd + QStringLiteral(" vraagt een X-server met een windowmanager"));
      return false;
    }
    // The window manager and the program bring windows forward on their own
    // time, the program a few times over: the order counts once it has
    // stood for a while, a second after the step began at the earliest.
    constexpr qint64 kLeesMs = 100;
    constexpr qint64 kStilMs = 700;
    constexpr int kStilKeer = 5;
    constexpr qint64 kNaStartMs = 1000;
    const qint64 nu = NuMs();
    if (nu - stapeling_.gelezen_ms < kLeesMs) return false;
    stapeling_.gelezen_ms = nu;
    const std::optional<Stapel> stapel = LeesStapel();
    if (!stapel) return niet(QStringLiteral("xprop leest de stapeling van de vensters niet"));
    const QString gelezen = Beschrijf(*stapel);
    if (gelezen != stapeling_.gelezen) {
      stapeling_.gelezen = gelezen;
      stapeling_.sinds_ms = nu;
      stapeling_.keer = 0;
    }
    ++stapeling_.keer;
    const quint64 id = w->window()->internalWinId();
    const std::vector<quint64>& orde = stapel->orde;
    if (tweede && (orde.size() < 2 || orde[orde.size() - 2] != id)) {
      return niet(QStringLiteral("'%1' ligt niet direct onder het voorste venster: ").arg(a) +
                  gelezen);
    }
    if (!tweede && (orde.empty() || orde.back() != id || stapel->actief != id)) {
      return niet(QStringLiteral("'%1' ligt niet voor of is niet actief: ").arg(a) + gelezen);
    }
    if (nu - stap_start_ms_ < kNaStartMs || nu - stapeling_.sinds_ms < kStilMs ||
        stapeling_.keer < kStilKeer) {
      return niet(QStringLiteral("de vensters liggen nog niet stil: ") + gelezen);
    }
    return true;
  }
  if (cmd.startsWith(QLatin1String("verwacht"))) {
    QWidget* w = widget(a);
    if (w == nullptr) return false;
    const QString getoond = ZichtbareTekst(w);
    const QString verwacht = stap.args.value(1);
    if (cmd == QLatin1String("verwacht-niet")) {
      const qsizetype waar = getoond.indexOf(verwacht);
      if (waar < 0) return true;
      return niet(QStringLiteral("'%1' toont \"%2\" bij \"%3\"")
                      .arg(a, verwacht, getoond.mid(std::max<qsizetype>(0, waar - 100), 200)));
    }
    // A count of 0 is also in 10: a count is compared whole.
    const bool gezien =
        cmd == QLatin1String("verwacht") ? getoond.contains(verwacht) : getoond == verwacht;
    if (!gezien) {
      return niet(
          QStringLiteral("'%1' toont \"%2\", niet \"%3\"").arg(a, getoond.left(400), verwacht));
    }
    return true;
  }
  if (cmd == QLatin1String("scherm")) {
    if (opties_.schermen.isEmpty()) return true;  // no folder: no pictures
    QPixmap beeld;
    if (QScreen* scherm = QGuiApplication::primaryScreen()) beeld = scherm->grabWindow(0);
    if (beeld.isNull()) {
      QWidget* top = QApplication::activeModalWidget();
      if (top == nullptr) top = QApplication::activeWindow();
      if (top != nullptr) beeld = top->grab();
    }
    const QString pad = QDir(opties_.schermen).filePath(a + QStringLiteral(".png"));
    if (beeld.isNull() || !beeld.save(pad))
      return niet(QStringLiteral("schermafdruk %1 mislukt").arg(pad));
    return true;
  }
  Mislukt(QStringLiteral("onbekend commando '%1'").arg(cmd));
  return false;
}
