// The report dialog: runs one template for one person on the report
// thread, shows its progress and log, and opens the result when the run
// ends. Its one button follows the run: "Start", "Annuleer" while it runs,
// "OK" after a stop or errors. One report runs at a time. Main thread only.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/persoon_rec.h"
#include "reports/rapport_thread.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Stamboom;
class SjabExp;
class BewerkingBezigScope;
struct ExportResultaten;
struct BewaarFilter;

class TRapport : public QDialog, public RapportVenster {
  Q_OBJECT

 public:
  // startModus: the window kind of the result's preview (15); libMap: the
  // report package's library folder, empty outside a package.
  TRapport(QWidget* owner, int startModus, const std::string& libMap, Stamboom* boom);
  ~TRapport() override;

  // Runs the template for the person behind the modal dialog; alt leaves the
  // user's library folder out, ctrl (no-open) opens the result only on "OK".
  int RunModal(const PERSOON_REC& persoon, bool alt, bool ctrl, const std::string& sjabloon);
  // RunModal's preparation without the modal loop (tests show the dialog).
  bool Voorbereid(const PERSOON_REC& persoon, bool alt, bool ctrl, const std::string& sjabloon);
  // The folder that holds "Helmrod sjablonen" (its "lib Helmrod").
  void SetProgrammaMap(const std::string& map) { programma_map_ = map; }

  void AfbrekenClick();
  void DetailsClick();
  void ToonDetails();
  // The thread's end handler.
  void RapportKlaar();

  ExportResultaten& Resultaten() { return *res_; }
  SjabExp* Thread() const { return thread_.get(); }
  const std::string& ResultaatBestand() const { return resultaat_bestand_; }
  bool Loopt() const;

  // RapportVenster, on the main thread.
  void LogTekst(const std::string& tekst) override;
  void ToonVoortgang(int32_t maximum, int32_t positie) override;
  void ToonFout(const std::string& tekst) override;
  void ToonInformatie(const std::string& tekst) override;
  bool StelVraag(const std::string& tekst) override;
  bool SchrijfBestand(const std::string& pad, const std::string& inhoud) override;
  bool ToonSjabloonDialoog(DSet& dialoog) override;

  // The save dialog "Rapport Naamgeving": the chosen native path, empty when
  // cancelled; gekozen receives the index of the filter chosen. Tests replace it.
  static std::function<std::string(QWidget* eigenaar, const std::string& voorstel,
                                   const std::vector<BewaarFilter>& filters, int& gekozen)>
      KiesBewaarNaam;
  // Opens an HTML result in a new preview (window kind, delete-folder flag,
  // save-whole-folder flag); the main window may replace the owner.
  static std::function<void(const std::string& pad, int32_t soort, bool bewaarMap)> OpenPreview;

  QLabel* Naam;
  QProgressBar* Voortgang;
  QPushButton* Afbreken;
  QPushButton* Details;
  QPlainTextEdit* Log;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ZetKnop(const char* tekst);
  bool Open(const std::string& bestand);
  void Sluit();

  int start_modus_;
  std::string lib_map_;
  Stamboom* boom_;
  std::string programma_map_;
  std::unique_ptr<ExportResultaten> res_;
  std::unique_ptr<SjabExp> thread_;
  std::unique_ptr<BewerkingBezigScope> bezig_;
  std::string resultaat_bestand_;
  std::string sjabloon_naam_;
  bool geen_openen_ = false;
  bool getoond_ = false;
  bool vertaald_ = false;
};
