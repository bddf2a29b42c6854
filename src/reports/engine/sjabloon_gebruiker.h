// What a template run needs of the user: its log, the progress bar,
// messages, a question, writing a named file and the template dialogs. The
// report dialog implements it on the main thread; tests and the headless
// harness fake it. Calls come from the report thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "reports/engine/uitvoer_map.h"
#include "reports/rapport_zandbak.h"

class DSet;

class SjabloonGebruiker {
 public:
  virtual ~SjabloonGebruiker() = default;
  // A piece of log text; a line feed comes as "\n" on its own.
  virtual void Log(const std::string& tekst) = 0;
  virtual void SetProgressMax(int32_t maximum) = 0;
  virtual void SetProgressPos(int32_t positie) = 0;
  virtual void StepProgress() = 0;
  virtual void ShowFout(const std::string& tekst) = 0;
  virtual void ShowInformatie(const std::string& tekst) = 0;
  virtual bool ShowVraag(const std::string& tekst) = 0;
  // Writes a whole file in the user's name, replacing it atomically but
  // without flushing it: the run flushes its files once at its end. False
  // when that failed.
  virtual bool SchrijfBestand(const std::string& pad, const std::string& inhoud) = 0;
  // The same for the file naam in a folder the run checked and holds open
  // (map_pad names it): written by name in that folder, so that a folder
  // moved or swapped for a link since the check is never followed.
  virtual bool SchrijfBestandIn(int map, const std::string& map_pad, const std::string& naam,
                                const std::string& inhoud) {
    return platform::WriteWholeFileAtomicAt(map, map_pad, naam, inhoud.data(), inhoud.size());
  }
  // Shows a template dialog and waits for it; on OK its entries hold the
  // answers and the result is true. False when the user cancelled.
  virtual bool ToonDialoog(DSet& dialoog) = 0;
  // The report output folder as it is on disk, the setting filled with the
  // temporary folder when it is empty. The settings belong to the main thread: a user on another
  // thread hands this over.
  virtual std::string RapportMap() { return RapportMapOfTemp(); }
  // Whether the template may write into a folder outside the report output
  // folder: a remembered agreement, else the question. The agreements
  // belong to the main thread: a user on another thread hands this over.
  virtual bool VraagMapAkkoord(const std::string& sjabloon, const std::string& map) {
    return rapport_mappen::VraagAfspraak(sjabloon, map,
                                         [this](const std::string& t) { return ShowVraag(t); });
  }
};
