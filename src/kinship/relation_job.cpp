#include "kinship/relation_job.h"

#include <atomic>
#include <chrono>

#include "kinship/relation.h"
#include "platform/dispatcher.h"
#include "platform/thread.h"

namespace {
// The reading slice on the main thread.
constexpr auto kPlak = std::chrono::milliseconds(4);
// Progress reaches the main thread at most this often.
constexpr auto kMeldInterval = std::chrono::milliseconds(40);
}  // namespace

// What the worker's posts share with the job: a post that arrives after a
// stop (or after the job object is gone) finds it inactive.
struct RelationJob::Gedeeld {
  bool actief = true;  // main thread only
  VoortgangHandler voortgang;
  EindHandler einde;
};

RelationJob::RelationJob() = default;

RelationJob::~RelationJob() { Stop(); }

bool RelationJob::Loopt() const { return gedeeld_ != nullptr && gedeeld_->actief; }

void RelationJob::Stop() {
  if (gedeeld_) {
    gedeeld_->actief = false;
    gedeeld_.reset();
  }
  if (thread_) {
    thread_->SetOnTerminate({});
    thread_->SetFreeOnTerminate(false);
    thread_->Terminate();
    thread_->Resume();
    thread_->WaitFor();
    thread_.reset();
  }
}

void RelationJob::Start(Stamboom& boom, uint32_t proband, uint32_t verwant, int maxGeneraties,
                        bool nearestOnly, VoortgangHandler voortgang, EindHandler einde) {
  Stop();
  auto gedeeld = std::make_shared<Gedeeld>();
  gedeeld->voortgang = std::move(voortgang);
  gedeeld->einde = std::move(einde);
  gedeeld_ = gedeeld;
  auto berekening =
      std::make_shared<RelationBerekening>(&boom, proband, verwant, maxGeneraties, nearestOnly);
  auto lichaam = [berekening, gedeeld](platform::Thread& t) {
    const auto meld = [gedeeld](int promille) {
      platform::PostToMainThread([gedeeld, promille] {
        if (gedeeld->actief && gedeeld->voortgang) gedeeld->voortgang(promille);
      });
    };
    bool gelezen = false;
    while (!gelezen) {
      if (t.Terminated()) return;
      t.Synchronize([&] {
        if (!t.Terminated()) gelezen = berekening->Lees(std::chrono::steady_clock::now() + kPlak);
      });
    }
    auto volgende = std::chrono::steady_clock::now();
    berekening->Bereken([&t] { return t.Terminated(); },
                        [&](int promille) {
                          const auto nu = std::chrono::steady_clock::now();
                          if (nu < volgende) return;
                          volgende = nu + kMeldInterval;
                          meld(promille);
                        });
  };
  thread_ = std::make_unique<platform::Thread>(lichaam);
  thread_->SetOnTerminate([berekening, gedeeld](platform::Thread& t) {
    if (t.Terminated()) return;
    // Posted, so that the handler may start the next job while this
    // thread's end is over.
    platform::PostToMainThread([berekening, gedeeld] {
      if (!gedeeld->actief) return;
      gedeeld->actief = false;
      if (gedeeld->einde) gedeeld->einde(berekening->Resultaat());
    });
  });
  thread_->Resume();
}
