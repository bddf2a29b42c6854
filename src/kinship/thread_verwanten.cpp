/*
 * Numbers the blood relatives of one person, with a worker thread that only sets the pace. Its
 * body hands the work on the tree and the set to the main thread: Begin lists the ancestors, then
 * Werk is called for step k, slice after slice, until the walk below that ancestor is done and k
 * moves on. Referentie keeps its place between slices in a stack of frames and writes the people
 * it finds into the caller's set. A normal end leaves the thread held, so Stop(false) or
 * WaitAndFree has to free it before the next Start.
 */
#include "kinship/thread_verwanten.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/datum.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tijd.h"
#include "app/tijd_tekst.h"
#include "kinship/obj_bitset.h"
#include "kinship/relation.h"
#include "model/personen.h"
#include "model/persoon_helpers.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "platform/thread.h"
#include "records/codes.h"

// The Bevat test keeps the first line found; the walk calls Add directly where it means to store a
// changed record.
void AddVerwant(objPersonen& set, const PERSOON_REC& persoon) {
  if (!set.Bevat(persoon.persoon.id)) set.Add(persoon);
}

bool CompareVerwanten(const objPersonen& set, uint32_t a, uint32_t b) {
  const PERSOON_REC& ra = set.GetPersoon(a);
  const PERSOON_REC& rb = set.GetPersoon(b);
  // An empty block is no line: family members without one come last.
  const bool zonderA = ra.lijn1.K_A == 0;
  const bool zonderB = rb.lijn1.K_A == 0;
  if (zonderA != zonderB) return zonderB;
  if (KinCodeLess(ra.lijn1, rb.lijn1)) return true;
  if (KinCodeEqual(ra.lijn1, rb.lijn1) && KinCodeLess(ra.lijn2, rb.lijn2)) return true;
  // Unequal blocks at this point mean that a sorts after b. Block 2 thus breaks a tie in block 1
  // before the dates are looked at.
  if (!KinCodeEqual(ra.lijn1, rb.lijn1) || !KinCodeEqual(ra.lijn2, rb.lijn2)) return false;
  const int datum = CompareDatum(GetGeboortedatum(ra), GetGeboortedatum(rb));
  if (datum != 0) return datum < 0;
  return ra.persoon.birthTime < rb.persoon.birthTime;
}

namespace {

void ZetLijn(KinCode& lijn, uint64_t ka, uint64_t kb, uint32_t zekerheid) {
  lijn.K_A = ka;
  lijn.K_B = kb;
  lijn.certainty = zekerheid;
}

// The relatives of a reference person: each ancestor within the degree in
// increasing number, and below him every descendant within the degree.
class Referentie final : public VerwantenNummering {
 public:
  int Begin(Stamboom& boom, const PERSOON_REC& persoon, objPersonen& set, int maxGraad) override {
    boom_ = &boom;
    set_ = &set;
    // A path number has one leading bit and gains one for each generation down, so 62 generations
    // need 63 bits and still fit in 64.
    maxGeneraties_ = std::clamp(maxGraad, 1, 62);
    AncestorList lijst(&boom, persoon.persoon.id, static_cast<unsigned>(maxGeneraties_) + 1, false);
    lijst.AddAncestor(persoon.persoon.id, 1, 0, 0);
    // The list is only appended to and huidig_ is not reset, so one object serves one run; Start
    // takes a new one each time.
    for (const auto& [K, id] : lijst.Personen()) voorouders_.push_back({K, id, lijst.Zekerheid(K)});
    return static_cast<int>(voorouders_.size());
  }

  void Stap(int k) override {
    while (!Werk(k, std::chrono::steady_clock::time_point::max())) {
    }
  }

  bool Werk(int k, std::chrono::steady_clock::time_point tot) override {
    // A new k starts its walk, while the same k finds the stack as the last slice left it. Steps
    // count from 1, so the initial 0 differs from the first k.
    if (k != huidig_) {
      huidig_ = k;
      stapel_.clear();
      VerwerkVoorouder(voorouders_.at(static_cast<size_t>(k) - 1));
    }
    int teller = 0;
    while (!stapel_.empty()) {
      // The clock is read at every 32nd turn. As teller starts at 0 in each call, up to 31 turns
      // run even when tot has already passed, so every slice makes progress.
      if ((++teller & 31) == 0 && std::chrono::steady_clock::now() >= tot) return false;
      Stap1();
    }
    return true;
  }

 private:
  struct Voorouder {
    uint64_t K;
    uint32_t id;
    uint32_t zekerheid;
  };
  struct KindRij {
    uint32_t id;
    uint32_t zekerheid;
  };
  // One person whose children are being walked.
  struct Frame {
    uint64_t K;
    int rest;
    objBitset pad;
    uint32_t d;
    std::vector<KindRij> kinderen;
    size_t i = 0;
  };

  void VerwerkVoorouder(const Voorouder& v) {
    PERSOON_REC r = boom_->Personen().GetPersoon(v.id);
    objBitset pad;
    // The path for the children is a leading 1 and then the ancestor's sex, which gives them 2
    // below a man and 3 below a woman.
    pad.Add(true);
    pad.Add(r.persoon.sex == kVrouw);
    if (set_->Bevat(v.id)) {
      const PERSOON_REC& oud = set_->GetPersoon(v.id);
      if (v.K % 2 != 0 && r.persoon.sex == kVrouw && oud.lijn1.K_A == v.K - 1 &&
          oud.lijn1.K_B == 2) {
        PERSOON_REC nieuw = oud;
        ZetLijn(nieuw.lijn2, v.K, 3, v.zekerheid);
        set_->Add(nieuw);
      }
      return;
    }
    ZetLijn(r.lijn1, v.K, 1, v.zekerheid);
    AddVerwant(*set_, r);
    // The degree counts the way up and down together: with a maximum of 4, an ancestor 3
    // generations up leaves 1 generation down.
    Loop(v.id, maxGeneraties_ - KinGeneratie(v.K), v.K, pad, v.zekerheid);
  }

  // Starts the walk below a person: his biological children.
  void Loop(uint32_t id, int rest, uint64_t K, const objBitset& pad, uint32_t d) {
    if (rest <= 0) return;
    Frame f{K, rest, pad, d, {}};
    boom_->GetRelaties(id, kKind, 0, rijen_);
    for (const PEREL& r : rijen_) {
      if (r.koppeling.subKind != kBiologisch) continue;
      f.kinderen.push_back(
          {r.persoon.persoon.id, static_cast<uint32_t>(std::clamp(r.koppeling.quality, 0, 3))});
    }
    stapel_.push_back(std::move(f));
  }

  // One child of the person on top of the stack.
  void Stap1() {
    Frame& f = stapel_.back();
    if (f.i >= f.kinderen.size()) {
      stapel_.pop_back();
      return;
    }
    const KindRij kind = f.kinderen[f.i++];
    const uint64_t K = f.K;
    const uint64_t v = f.pad.GetValue();
    // The path carries the highest value among its links: 1, then 3, then 0 gives 3.
    const uint32_t d2 = std::max(f.d, kind.zekerheid);
    const int rest = f.rest - 1;
    objBitset pad = f.pad;  // f may move when a frame is pushed
    if (!set_->Bevat(kind.id)) {
      PERSOON_REC r = boom_->Personen().GetPersoon(kind.id);
      if (r.persoon.id == 0) return;
      ZetLijn(r.lijn1, K, v, d2);
      AddVerwant(*set_, r);
      pad.Add(r.persoon.sex == kVrouw);
      Loop(kind.id, rest, K, pad, d2);
      return;
    }
    const PERSOON_REC& oud = set_->GetPersoon(kind.id);
    // Both numbers are odd and the stored line is one lower in each, such as 4/2 stored and 5/3
    // now. The walk goes on below this child again, so that the descendants get their second line
    // as well.
    if (K % 2 != 0 && v % 2 != 0 && oud.lijn1.K_A == K - 1 && oud.lijn1.K_B == v - 1) {
      // Found before through the husband: the wife's line too.
      PERSOON_REC nieuw = oud;
      ZetLijn(nieuw.lijn2, K, v, d2);
      set_->Add(nieuw);
      pad.Add(nieuw.persoon.sex == kVrouw);
      Loop(kind.id, rest, K, pad, d2);
    } else if (K == 1 && oud.lijn1.K_B > v) {
      // A descendant of the reference person reached by a second path keeps the lowest number: 1/6
      // becomes 1/5. Only this K_B changes, and the people below are not walked again.
      PERSOON_REC nieuw = oud;
      nieuw.lijn1.K_B = v;
      set_->Add(nieuw);
    }
  }

  Stamboom* boom_ = nullptr;
  objPersonen* set_ = nullptr;
  int maxGeneraties_ = 1;
  std::vector<Voorouder> voorouders_;
  std::vector<Frame> stapel_;
  int huidig_ = 0;
  PERSOON_RELATIE rijen_;
};

VerwantenNummeringMaker& Maker() {
  static VerwantenNummeringMaker maker;
  return maker;
}

std::unique_ptr<VerwantenNummering> NieuweNummering() {
  if (Maker()) return Maker()();
  return MaakVerwantenNummering();
}

std::string Hex8(uint32_t id) {
  char tekst[9];
  std::snprintf(tekst, sizeof tekst, "%08X", id);
  return tekst;
}

}  // namespace

std::unique_ptr<VerwantenNummering> MaakVerwantenNummering() {
  return std::make_unique<Referentie>();
}

void SetVerwantenNummering(VerwantenNummeringMaker maker) { Maker() = std::move(maker); }

ThreadVerwanten::ThreadVerwanten() = default;

ThreadVerwanten::~ThreadVerwanten() {
  if (thread_) Stop(false);
}

bool ThreadVerwanten::Start(Stamboom& boom, const PERSOON_REC& persoon, objPersonen& set,
                            int maxGraad, VoortgangHandler voortgang, EindHandler einde) {
  if (!gestopt_ || thread_) {
    if (DebugModus) {
      WriteLog("");
      WriteLog("00:00:00:00 start verwanten-thread [" + Hex8(thread_ ? thread_->ThreadId() : 0) +
               "]: [FOUT] thread loopt nog");
    }
    return false;
  }
  const uint64_t run = ++run_;
  // Shared because the body is copied into the thread, and a closure that holds a unique_ptr
  // cannot be copied.
  std::shared_ptr<VerwantenNummering> nummering = NieuweNummering();
  // The body owns copies of everything but the tree and the set, which the
  // owner keeps alive until the run is stopped.
  auto lichaam = [&boom, &set, persoon, maxGraad, nummering, voortgang](platform::Thread& t) {
    // One slice on the main thread; skipped once the run was stopped, also
    // when it was queued before the stop.
    const auto stap = [&t](const std::function<void()>& werk) {
      if (t.Terminated()) return false;
      bool gedaan = false;
      t.Synchronize([&] {
        if (t.Terminated()) return;
        werk();
        gedaan = true;
      });
      return gedaan;
    };
    int totaal = 0;
    if (!stap([&] {
          set.Clear();
          totaal = nummering->Begin(boom, persoon, set, maxGraad);
          if (voortgang) voortgang(totaal, 0);
        })) {
      return;
    }
    int k = 1;
    while (k <= totaal) {
      nummering->Pauze();
      if (!stap([&] {
            const auto tot = std::chrono::steady_clock::now() + nummering->Plak();
            // Werk is called before the time is checked, so a Plak of 0 still gives one call per
            // slice. Short steps share a slice; when Werk returns false, k stays and the next
            // slice resumes the same step.
            do {
              if (nummering->Werk(k, tot)) {
                if (voortgang) voortgang(totaal, k);
                ++k;
              }
            } while (k <= totaal && std::chrono::steady_clock::now() < tot);
          })) {
        return;
      }
    }
    stap([&] {
      if (voortgang) voortgang(totaal, totaal);
    });
  };
  thread_ = std::make_unique<platform::Thread>(lichaam);
  thread_->SetOnTerminate([this, run, einde](platform::Thread& t) {
    // Only the end of the run now current, and only when it was not stopped.
    if (run != run_ || t.Terminated() || gestopt_) return;
    if (einde) einde();
  });
  gestopt_ = false;
  startTijd_ = TijdMsNu();
  thread_->Resume();
  if (DebugModus) {
    WriteLog("");
    WriteLog("00:00:00:00 start verwanten-thread [" + Hex8(thread_->ThreadId()) + "]");
  }
  return true;
}

void ThreadVerwanten::Stop(bool beeindigd) {
  if (DebugModus) {
    const uint32_t verstreken = gestopt_ && !beeindigd ? 0 : TijdMsNu() - startTijd_;
    const std::string tijd = verstreken == 0 ? "00:00:00:00" : TijdMsToTekst(verstreken, 3);
    WriteLog(tijd + " stop verwanten-thread [" + Hex8(thread_ ? thread_->ThreadId() : 0) +
             (beeindigd  ? "]: normaal gestopt"
              : gestopt_ ? "]: thread was niet gestart"
                         : "]: afgebroken"));
  }
  // This comes from the end handler, while the thread is still finishing, so thread_ is left alone
  // and Start keeps refusing until it is freed.
  if (beeindigd) {
    gestopt_ = true;
    return;
  }
  if (gestopt_) {
    // A thread that ended normally is still held until it is freed.
    if (thread_) {
      thread_->WaitFor();
      thread_.reset();
    }
    return;
  }
  gestopt_ = true;
  if (thread_) {
    // The order matters: the end handler goes first so that nothing is delivered, then freeing is
    // taken over so that thread_ stays valid for WaitFor. Resume lets a suspended thread run to
    // its end, which WaitFor would otherwise wait for in vain.
    thread_->SetOnTerminate({});
    thread_->SetFreeOnTerminate(false);
    thread_->Terminate();
    thread_->Resume();
    thread_->WaitFor();
    thread_.reset();
  }
}

// Unlike Stop, this does not call Terminate, so the body runs through its remaining slices. With
// no thread held it only marks the controller stopped.
void ThreadVerwanten::WaitAndFree() {
  if (thread_) {
    thread_->SetOnTerminate({});
    thread_->SetFreeOnTerminate(false);
    thread_->Resume();
    thread_->WaitFor();
    thread_.reset();
  }
  gestopt_ = true;
}
