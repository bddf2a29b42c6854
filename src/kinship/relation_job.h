// The kinship window's computation of a Relation as a job: the tree is read
// on the main thread in slices of a few milliseconds (the window answers
// between them), the paths are compared on a worker that never touches the
// tree, and the result reaches the end handler on the main thread. A stopped
// job delivers nothing. The job object is main-thread-only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class Relation;
class Stamboom;
namespace platform {
class Thread;
}

class RelationJob {
 public:
  // Thousandths of the work done.
  using VoortgangHandler = std::function<void(int promille)>;
  using EindHandler = std::function<void(std::unique_ptr<Relation>)>;

  RelationJob();
  // Stops a running job first.
  ~RelationJob();
  RelationJob(const RelationJob&) = delete;
  RelationJob& operator=(const RelationJob&) = delete;

  // Stops a running job, then starts one; the handlers run on the main
  // thread, the end handler once with the result. The tree must live until
  // the job ends or is stopped.
  void Start(Stamboom& boom, uint32_t proband, uint32_t verwant, int maxGeneraties,
             bool nearestOnly, VoortgangHandler voortgang, EindHandler einde);
  // Stops the job and waits for its worker; nothing is delivered.
  void Stop();
  bool Loopt() const;

 private:
  struct Gedeeld;
  std::shared_ptr<Gedeeld> gedeeld_;
  std::unique_ptr<platform::Thread> thread_;
};
