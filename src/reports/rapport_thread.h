// The report thread: one template run for one start person on a worker
// thread, reaching the user only through the main thread. Log text and
// progress are handed over without waiting (the main thread takes what has
// gathered when it next runs, a bounded piece at a time, so that it keeps
// answering), so that they never slow the run down; messages, questions,
// file writes and template dialogs wait for the main thread, after the log
// text before them has been shown. A run's log stops growing at a cap and
// then says that lines were left out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/thread.h"
#include "records/persoon_rec.h"
#include "reports/engine/sjabloon_gebruiker.h"

class DSet;
class Sjab;
class Stamboom;
struct ExportResultaten;

// The report dialog's side of a run. Every call comes on the main thread.
class RapportVenster {
 public:
  virtual ~RapportVenster() = default;
  // Log text as the run wrote it; "\n" begins a new line.
  virtual void LogTekst(const std::string& tekst) = 0;
  virtual void ToonVoortgang(int32_t maximum, int32_t positie) = 0;
  virtual void ToonFout(const std::string& tekst) = 0;
  virtual void ToonInformatie(const std::string& tekst) = 0;
  virtual bool StelVraag(const std::string& tekst) = 0;
  virtual bool SchrijfBestand(const std::string& pad, const std::string& inhoud) = 0;
  // The file naam in the folder the run holds open (see SjabloonGebruiker).
  virtual bool SchrijfBestandIn(int map, const std::string& map_pad, const std::string& naam,
                                const std::string& inhoud) {
    return platform::WriteWholeFileAtomicAt(map, map_pad, naam, inhoud.data(), inhoud.size());
  }
  // A template dialog, modal; true on OK with the answers in its entries.
  virtual bool ToonSjabloonDialoog(DSet& dialoog) = 0;
};

// Created suspended by the dialog and resumed by its "Start"; the dialog
// owns it and deletes it after waiting for it. The run parameters belong to
// the dialog and outlive the thread. The run obeys the privacy answer in
// force where it was created (GeenPrivacycontrole), whatever that thread
// does with its switch meanwhile.
class SjabExp : public platform::Thread, public SjabloonGebruiker {
 public:
  SjabExp(Stamboom* boom, const PERSOON_REC& start, ExportResultaten& res, RapportVenster& venster);
  ~SjabExp() override;

  // SjabloonGebruiker, called by the run on this thread.
  void Log(const std::string& tekst) override;
  void SetProgressMax(int32_t maximum) override;
  void SetProgressPos(int32_t positie) override;
  void StepProgress() override;
  void ShowFout(const std::string& tekst) override;
  void ShowInformatie(const std::string& tekst) override;
  bool ShowVraag(const std::string& tekst) override;
  bool SchrijfBestand(const std::string& pad, const std::string& inhoud) override;
  bool SchrijfBestandIn(int map, const std::string& map_pad, const std::string& naam,
                        const std::string& inhoud) override;
  bool ToonDialoog(DSet& dialoog) override;
  std::string RapportMap() override;
  bool VraagMapAkkoord(const std::string& sjabloon, const std::string& map) override;

  // Shows what has gathered, all of it or one piece of log text; main thread
  // only (the dialog calls it at the end).
  void ToonWachtend(bool alles = true);

  // The most log text a run shows, and the most handed over at a time.
  static constexpr size_t kLogMaximum = 2 * 1024 * 1024;
  static constexpr size_t kLogPortie = 16 * 1024;
  // Runs on the run before it starts (tests give tags their effects here).
  void ZetVoorbereiding(std::function<void(Sjab&)> voorbereiding) {
    voorbereiding_ = std::move(voorbereiding);
  }

 protected:
  void Execute() override;

 private:
  void Post();
  // Log text past the cap, as the run's own closing lines do.
  void LogAltijd(const std::string& tekst);

  Stamboom* boom_;
  PERSOON_REC start_;
  ExportResultaten& res_;
  RapportVenster& venster_;
  std::function<void(Sjab&)> voorbereiding_;
  const uint8_t geen_privacycontrole_;

  std::mutex slot_;  // guards what waits for the main thread
  std::string log_;
  int32_t maximum_ = 1000;
  int32_t positie_ = 0;
  bool voortgang_nieuw_ = false;
  bool gepost_ = false;
  size_t gelogd_ = 0;       // log bytes taken, up to kLogMaximum
  int64_t weggelaten_ = 0;  // lines left out past the cap
  bool vol_ = false;
  // Work posted to the main thread checks this before it touches the thread.
  std::shared_ptr<int> levend_ = std::make_shared<int>(0);
};
