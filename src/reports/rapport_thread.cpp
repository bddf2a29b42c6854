/*
 * Runs a template on its own thread and carries what it produces to a window on the main thread by
 * two routes. Log text and progress gather in members guarded by slot_, and a posted call to
 * ToonWachtend collects them while the run goes on. Messages, questions, dialogs and file writes
 * go through Synchronize, so the run stands still until the main thread has answered. Execute sets
 * the status to busy, lets the engine work, adds the closing log lines and stores the outcome
 * last.
 */
#include "reports/rapport_thread.h"

#include <exception>
#include <utility>

#include "app/translate.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "platform/dispatcher.h"
#include "reports/engine/extended_file.h"
#include "reports/engine/sjab.h"

SjabExp::SjabExp(Stamboom* boom, const PERSOON_REC& start, ExportResultaten& res,
                 RapportVenster& venster)
    : boom_(boom),
      start_(start),
      res_(res),
      venster_(venster),
      geen_privacycontrole_(GeenPrivacycontrole) {}

SjabExp::~SjabExp() {
  // The body uses the members: stop it before they go.
  SetOnTerminate({});
  // The run learns of the stop through the shared results, so this comes before WaitFor, which
  // would otherwise last until the template is done.
  res_.afbreken = true;
  Terminate();
  WaitFor();
}

void SjabExp::Post() {
  // Called with slot_ held: one posted hand-over at a time.
  if (gepost_) return;
  gepost_ = true;
  // The weak pointer expires with levend_, so a hand-over still queued when the object is deleted
  // leaves this alone.
  platform::PostToMainThread([this, levend = std::weak_ptr<int>(levend_)] {
    if (!levend.expired()) ToonWachtend(false);
  });
}

void SjabExp::ToonWachtend(bool alles) {
  std::string log;
  int32_t maximum = 0;
  int32_t positie = 0;
  bool voortgang = false;
  {
    std::lock_guard<std::mutex> slot(slot_);
    // With 40 KB gathered and pieces of 16 KB, three rounds show 16, 16 and 8 KB.
    if (alles || log_.size() <= kLogPortie) {
      log.swap(log_);
    } else {
      // A piece at a time, the rest after the events that came meanwhile:
      // a run that floods its log leaves the dialog answering.
      log = log_.substr(0, kLogPortie);
      log_.erase(0, kLogPortie);
    }
    voortgang = std::exchange(voortgang_nieuw_, false);
    maximum = maximum_;
    positie = positie_;
    // Cleared before the Post below, which would otherwise see a call still outstanding and
    // return, leaving the rest of the log waiting.
    gepost_ = false;
    if (!log_.empty()) Post();
  }
  // The window is called after slot_ is released, so the run can go on logging meanwhile.
  if (!log.empty()) venster_.LogTekst(log);
  if (voortgang) venster_.ToonVoortgang(maximum, positie);
}

void SjabExp::Log(const std::string& tekst) {
  std::lock_guard<std::mutex> slot(slot_);
  if (gelogd_ + tekst.size() > kLogMaximum) {
    // Refused lines are counted at their "\n" call, so a line written in several pieces counts
    // once.
    if (tekst == "\n") ++weggelaten_;
    if (vol_) return;
    vol_ = true;
    log_ += "\n" + TranslateTekst("Het log is te lang: verdere regels worden weggelaten") + "\n";
    Post();
    return;
  }
  gelogd_ += tekst.size();
  log_ += tekst;
  Post();
}

void SjabExp::LogAltijd(const std::string& tekst) {
  std::lock_guard<std::mutex> slot(slot_);
  log_ += tekst;
  Post();
}

void SjabExp::SetProgressMax(int32_t maximum) {
  std::lock_guard<std::mutex> slot(slot_);
  maximum_ = maximum;
  positie_ = 0;
  voortgang_nieuw_ = true;
  Post();
}

void SjabExp::SetProgressPos(int32_t positie) {
  std::lock_guard<std::mutex> slot(slot_);
  positie_ = positie;
  voortgang_nieuw_ = true;
  Post();
}

void SjabExp::StepProgress() {
  std::lock_guard<std::mutex> slot(slot_);
  // With the initial maximum of 1000 the position runs 10, 20 and so on to 1000, then starts again
  // at 0.
  positie_ = positie_ >= maximum_ ? 0 : positie_ + 10;
  voortgang_nieuw_ = true;
  Post();
}

void SjabExp::ShowFout(const std::string& tekst) {
  Synchronize([&] {
    ToonWachtend();
    venster_.ToonFout(tekst);
  });
}

void SjabExp::ShowInformatie(const std::string& tekst) {
  Synchronize([&] {
    ToonWachtend();
    venster_.ToonInformatie(tekst);
  });
}

bool SjabExp::ShowVraag(const std::string& tekst) {
  bool ja = false;
  Synchronize([&] {
    ToonWachtend();
    ja = venster_.StelVraag(tekst);
  });
  return ja;
}

bool SjabExp::SchrijfBestand(const std::string& pad, const std::string& inhoud) {
  bool gelukt = false;
  Synchronize([&] { gelukt = venster_.SchrijfBestand(pad, inhoud); });
  return gelukt;
}

bool SjabExp::SchrijfBestandIn(int map, const std::string& map_pad, const std::string& naam,
                               const std::string& inhoud) {
  bool gelukt = false;
  Synchronize([&] { gelukt = venster_.SchrijfBestandIn(map, map_pad, naam, inhoud); });
  return gelukt;
}

bool SjabExp::ToonDialoog(DSet& dialoog) {
  // The main thread writes the answers while this thread waits.
  bool ok = false;
  Synchronize([&] {
    ToonWachtend();
    ok = venster_.ToonSjabloonDialoog(dialoog);
  });
  return ok;
}

std::string SjabExp::RapportMap() {
  std::string map;
  Synchronize([&] { map = RapportMapOfTemp(); });
  return map;
}

bool SjabExp::VraagMapAkkoord(const std::string& sjabloon, const std::string& map) {
  bool ja = false;
  // The question goes straight to the window, since this block already runs on the main thread. A
  // pair remembered earlier gives true without a question.
  Synchronize([&] {
    ToonWachtend();
    ja = rapport_mappen::VraagAfspraak(
        sjabloon, map, [this](const std::string& t) { return venster_.StelVraag(t); });
  });
  return ja;
}

void SjabExp::Execute() {
  const PrivacycontroleScope privacy(geen_privacycontrole_);
  res_.status = kRapportBezig;
  int32_t fouten = 0;
  {
    Sjab sjab(boom_, *this, res_);
    if (voorbereiding_) voorbereiding_(sjab);
    extendedFile in(res_.sjabloon, extendedFile::kGewoon);
    in.Open("rb");  // a template that cannot be read runs as an empty text
    extendedFile log(this);
    log.Open("w");
    try {
      sjab.Run(in, log, &start_);
      fouten = sjab.fouten();
    } catch (const std::exception& e) {
      // The exception counts as one error on top of the template's own: two before it make three.
      fouten = sjab.fouten() + 1;
      LogAltijd(std::string(e.what()) + "\n");
    } catch (...) {
      fouten = sjab.fouten() + 1;
    }
    int64_t weggelaten = 0;
    {
      // Copied out in a block of its own because LogAltijd locks slot_ itself, and one thread
      // cannot take a std::mutex twice.
      std::lock_guard<std::mutex> slot(slot_);
      weggelaten = weggelaten_;
    }
    if (weggelaten > 0) {
      LogAltijd(std::to_string(weggelaten) + TranslateTekst(" regels van het log zijn weggelaten") +
                "\n");
    }
    const int status = RapportEindStatus(res_.afbreken, res_.niet_publiceerbaar, fouten);
    if (status == kRapportAfgebroken)
      LogAltijd("\n" + TranslateTekst("Export afgebroken") + "\n\n");
    res_.fouten = fouten;
    res_.status = status;
  }
}
