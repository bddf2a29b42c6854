// Runs a template without windows: tree, template, start person and output
// root in; the files written, the log and the status out. Used by the tests,
// the benchmarks and the command-line runner of template authors.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reports/engine/sjab.h"
#include "reports/engine/sjabloon_gebruiker.h"

// The most log text a harness run keeps; past it the run stops.
inline constexpr size_t kHarnasMaxLog = 16 * 1024 * 1024;
// How long a harness run may take when its parameters set no limit.
inline constexpr int64_t kHarnasMaxMs = 10 * 60 * 1000;

// A user without windows: the log is kept as text, questions are answered
// with yes, files are written only under the output root.
class HarnasGebruiker : public SjabloonGebruiker {
 public:
  explicit HarnasGebruiker(std::string root, std::atomic<bool>* afbreken = nullptr)
      : root_(std::move(root)), afbreken_(afbreken) {}
  ~HarnasGebruiker() override;
  HarnasGebruiker(const HarnasGebruiker&) = delete;
  HarnasGebruiker& operator=(const HarnasGebruiker&) = delete;
  // Up to max_log; then a line that says why, and the run stops.
  void Log(const std::string& tekst) override;
  void SetProgressMax(int32_t maximum) override { progress_max = maximum; }
  void SetProgressPos(int32_t positie) override { progress_pos = positie; }
  void StepProgress() override { ++progress_stappen; }
  void ShowFout(const std::string& tekst) override { meldingen.push_back(tekst); }
  void ShowInformatie(const std::string& tekst) override { meldingen.push_back(tekst); }
  bool ShowVraag(const std::string& tekst) override {
    meldingen.push_back(tekst);
    return antwoord ? antwoord(tekst) : true;
  }
  // Only into a folder under a root, reached from the root folder by folder
  // without a link; each folder is looked up once and kept open.
  bool SchrijfBestand(const std::string& pad, const std::string& inhoud) override;
  // Through the harness's own folder, held open as the run's is.
  bool SchrijfBestandIn(int, const std::string& map_pad, const std::string& naam,
                        const std::string& inhoud) override {
    return SchrijfBestand(map_pad + "/" + naam, inhoud);
  }
  // OK on the dialog as it opens.
  bool ToonDialoog(DSet& dialoog) override;
  // An agreed folder may be written too, unless only the root may be.
  bool VraagMapAkkoord(const std::string& sjabloon, const std::string& map) override {
    if (alleen_onder_root) return false;
    const bool ja = SjabloonGebruiker::VraagMapAkkoord(sjabloon, map);
    if (ja) afgesproken_.push_back(map);
    return ja;
  }

  std::string log;
  std::vector<std::string> meldingen;
  // Answers the questions when set; yes otherwise.
  std::function<bool(const std::string&)> antwoord;
  int32_t progress_max = 0;
  int32_t progress_pos = 0;
  int32_t progress_stappen = 0;
  size_t max_log = kHarnasMaxLog;
  // Refuses every folder outside the output root without asking.
  bool alleen_onder_root = false;

 private:
  std::string root_;
  std::atomic<bool>* afbreken_;
  bool vol_ = false;
  std::vector<std::string> afgesproken_;
  // Open folders by their path as written; -1 for none.
  int Map(const std::string& map);
  std::map<std::string, int> mappen_;
};

enum class SjabloonStatus { kKlaar = 0, kFouten = 1, kGestopt = 2 };

struct HarnasUitkomst {
  SjabloonStatus status = SjabloonStatus::kKlaar;
  int resultaat = 0;  // what Sjab::Run returned
  std::string log;
  std::string bibliotheken;  // the library results of the check
  // Every file under the output root after the run, relative to it, sorted.
  std::vector<std::string> bestanden;
  int32_t fouten = 0;
};

// Runs res.sjabloon for start; voorbereiding may give tags fixed values.
// A run without a time limit in res gets kHarnasMaxMs.
HarnasUitkomst DraaiSjabloon(Stamboom* boom, const PERSOON_REC* start, ExportResultaten& res,
                             const std::function<void(Sjab&)>& voorbereiding = {});
