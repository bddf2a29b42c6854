// The test-only automation of the real program: a scenario file drives the
// windows as a user would, through menu actions found by name, widgets
// found by object name, synthetic keys and mouse clicks, and waits for
// windows and dialogs to appear. It writes screenshots and result lines on
// standard output, nothing else, and never calls the engine itself.
//
// Off unless the command line holds --automatisering=<scenario>. Its
// arguments are taken out of the command line before the main window sees
// it (see README, developer section). Main-thread-only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class QWidget;

struct AutomatiseringOpties {
  QString scenario;    // --automatisering=
  QStringList delen;   // --automatisering-deel=a,b: the parts run, in this order
  QString map;         // --automatisering-map=: put for {map} in the steps
  QString schermen;    // --automatisering-schermen=: the screenshots' folder
  QStringList zonder;  // --automatisering-zonder=a,b: groups of steps left out
};

// Takes the automation arguments out of argv (argc shrinks); none when the
// switch is absent. An argument that starts with --automatisering but is not
// one of the above is left alone.
std::optional<AutomatiseringOpties> NeemAutomatiseringUit(int& argc, char** argv);

// One step of a scenario.
struct AutomatiseringStap {
  int regel = 0;  // line in the file, from 1
  QString tekst;  // the line as written, for the result lines
  QString commando;
  QStringList args;
  QString groep;  // "@groep" in front of the step; empty for none
};

struct AutomatiseringScenario {
  std::vector<AutomatiseringStap> stappen;
  int tijdslimiet_ms = 15000;  // per step
  QString fout;                // empty when the file was read and checked
};

// Reads the parts of the scenario (a bounded read) and checks every step's
// command and argument count; {map} is replaced. A part not in the file, an
// unknown command or a wrong argument count gives fout naming the line.
AutomatiseringScenario LeesScenario(const QByteArray& inhoud, const QStringList& delen,
                                    const QStringList& zonder, const QString& map);

// Runs the scenario from the message loop once started. A failing or
// timed-out step writes one line naming it and ends the process with exit
// code 3, also when a dialog's own loop is running or the main thread is stuck.
class Automatisering : public QObject {
 public:
  explicit Automatisering(AutomatiseringOpties opties, QObject* parent = nullptr);
  ~Automatisering() override;

  // Reads the scenario; false (after the failure line) when it is unusable.
  bool Start();

 private:
  void Tik();
  // Runs the current step; true when it is done.
  bool VoerUit(const AutomatiseringStap& stap);
  void Mislukt(const QString& reden);
  // Writes the success line once the last step is through.
  void Klaar(const QString& toevoeging);
  void Schrijf(const QString& regel);
  // A step names the window of a widget it waits for or acts on.
  void Noemt(QWidget* w);
  // The window typed keys are meant for: the one named last that is still
  // shown; null when none is.
  QWidget* ToetsVenster() const;

  AutomatiseringOpties opties_;
  AutomatiseringScenario scenario_;
  size_t huidig_ = 0;
  bool bezig_ = false;
  qint64 stap_start_ms_ = 0;
  qint64 run_start_ms_ = 0;
  bool invoer_open_ = false;      // posted input not yet through
  bool wacht_op_invoer_ = false;  // the current step waits for its input
  QWidget* modaal_bij_post_ = nullptr;
  bool uitbreiding_geklikt_ = false;        // a toolbar's extension opened for this step
  qint64 geactiveerd_ms_ = 0;               // when this step last asked for its window to be active
  std::vector<QPointer<QWidget>> genoemd_;  // windows named by the steps, the last one last
  QString laatste_reden_;                   // why the current step is not done yet
  // The window manager's order and active window, as verwacht-voor last
  // read them in this step, and since when they stand.
  struct Stapeling {
    QString gelezen;
    qint64 gelezen_ms = 0;
    qint64 sinds_ms = 0;
    int keer = 0;  // reads in a row that found it so
  };
  Stapeling stapeling_;
  QTimer* klok_ = nullptr;
  struct Wachter;
  Wachter* wachter_ = nullptr;
};
