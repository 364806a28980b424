#pragma once
// The social network's app events: a launch of the app.
namespace zibbo {

class SocialAppEvents {
 public:
  static void LaunchEvent();

  SocialAppEvents() = delete;
};

}  // namespace zibbo
