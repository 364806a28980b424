#pragma once
// Runs independent start-up jobs (painting, synthesis) on a few threads. Each job writes only
// its own output, so the result is the same whatever the number of threads or their timing.
#include <functional>
#include <vector>

namespace zibbo {

class ParallelJobs {
 public:
  void add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  std::size_t size() const { return jobs_.size(); }
  // Runs every job and forgets them. `threads` 0 picks from the machine (at most 8); 1 runs
  // them here, in order. The first exception a job throws is rethrown after all have ended.
  void run(unsigned threads = 0);

 private:
  std::vector<std::function<void()>> jobs_;
};

}  // namespace zibbo
