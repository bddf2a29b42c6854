#include "kinship/thread_verwanten.h"

#include <string>
#include <utility>

#include "app/datum.h"
#include "app/log.h"
#include "model/persoon_helpers.h"
#include "platform/thread.h"

void AddVerwant(objPersonen& set, const PERSOON_REC& persoon) { set.Add(persoon); }

bool CompareVerwanten(const objPersonen& set, uint32_t a, uint32_t b) {
  const PERSOON_REC& ra = set.GetPersoon(a);
  const PERSOON_REC& rb = set.GetPersoon(b);
  // A relative without a kinship line comes after every one with a line.
  const bool zonderA = ra.lijn1.K_A == 0;
  const bool zonderB = rb.lijn1.K_A == 0;
  if (zonderA != zonderB) return zonderB;
  if (ra.lijn1.K_A != rb.lijn1.K_A) return ra.lijn1.K_A < rb.lijn1.K_A;
  if (ra.lijn1.K_B != rb.lijn1.K_B) return ra.lijn1.K_B < rb.lijn1.K_B;
  const int datum = CompareDatum(GetGeboortedatum(ra), GetGeboortedatum(rb));
  if (datum != 0) return datum < 0;
  return ra.persoon.birthTime < rb.persoon.birthTime;
}

namespace {

// Numbers nobody: the run keeps its protocol and the set stays empty.
class GeenNummering final : public VerwantenNummering {
 public:
  int Begin(Stamboom&, const PERSOON_REC&, objPersonen&, int) override { return 0; }
  void Stap(int) override {}
};

VerwantenNummeringMaker& Maker() {
  static VerwantenNummeringMaker maker;
  return maker;
}

std::unique_ptr<VerwantenNummering> NieuweNummering() {
  if (Maker()) return Maker()();
  return std::make_unique<GeenNummering>();
}

}  // namespace

void SetVerwantenNummering(VerwantenNummeringMaker maker) { Maker() = std::move(maker); }

ThreadVerwanten::ThreadVerwanten() = default;

ThreadVerwanten::~ThreadVerwanten() { Stop(false); }

bool ThreadVerwanten::Start(Stamboom& boom, const PERSOON_REC& persoon, objPersonen& set,
                            int maxGraad, VoortgangHandler voortgang, EindHandler einde) {
  if (!gestopt_ || thread_) return false;
  const uint64_t run = ++run_;
  std::shared_ptr<VerwantenNummering> nummering = NieuweNummering();
  // The body owns copies of everything but the tree and the set, which the
  // owner keeps alive until the run is stopped.
  auto lichaam = [&boom, &set, persoon, maxGraad, nummering, voortgang](platform::Thread& t) {
    // One step on the main thread; skipped once the run was stopped, also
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
    for (int k = 1; k <= totaal; ++k) {
      nummering->Pauze();
      if (!stap([&] {
            nummering->Stap(k);
            if (voortgang) voortgang(totaal, k);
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
  startTijd_ = std::chrono::steady_clock::now();
  thread_->Resume();
  return true;
}

void ThreadVerwanten::Stop(bool beeindigd) {
  if (beeindigd) {
    gestopt_ = true;
    return;
  }
  if (thread_) {
    const bool liep = !thread_->Finished();
    thread_->SetOnTerminate({});
    thread_->SetFreeOnTerminate(false);
    thread_->Terminate();
    thread_->Resume();
    thread_->WaitFor();
    thread_.reset();
    if (liep) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - startTijd_)
                          .count();
      ProgrammaLog().Log("Verwanten: gestopt na " + std::to_string(ms) + " ms");
    }
  }
  gestopt_ = true;
}
