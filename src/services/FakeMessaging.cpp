/*
 * Replays the recorded requests: a repeated subscribe changes nothing, and +a, +b, -a, +a gives b,
 * a.
 */
#include "services/FakeMessaging.h"

#include <algorithm>

namespace zibbo {

std::vector<std::string> FakeMessaging::subscribedTopics() const {
  std::vector<std::string> topics;
  for (const Request& r : requests_) {
    auto it = std::find(topics.begin(), topics.end(), r.topic);
    if (r.subscribe && it == topics.end()) topics.push_back(r.topic);
    if (!r.subscribe && it != topics.end()) topics.erase(it);
  }
  return topics;
}

}  // namespace zibbo
