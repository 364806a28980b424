#pragma once
// Lives: up to a remote maximum, one spent per game started and given back after a win,
// regenerated one at a time after a fixed number of seconds of UTC wall-clock time (also
// while the app is closed), and unlimited-lives periods during which games cost nothing.
// Reached only through Singleton<LifeMechanism>::Instance().
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Event.h"
#include "engine/Singleton.h"

namespace zibbo {

class LifeMechanism : public Singleton<LifeMechanism> {
 public:
  static constexpr std::string_view timeFormat = "#00:00";
  static constexpr std::string_view hourTimeFormat = "#00:00:00";

  // Raised whenever the unlimited flag is set, with its new value.
  Event<bool> onLifeTypeChangedEvent;

  bool HasLives();
  bool IsLifeFull();
  // Spends a life for a game about to start; false when none can be spent.
  bool StartGame();
  // Gives the life back after a won game.
  void EndGame(bool wonGame);
  void addLife(std::int32_t numberOfLivesToAdd);
  void FillLives();
  // Starts the period, or moves its end to now + seconds when that is later.
  void SetUnlimitedLife(float secondsOfUnlimitedLife);

  bool UnlimitedLifeForTime() const { return unlimitedLifeForTime; }
  void setUnlimitedLifeForTime(bool value);
  // Seconds to the period's end, or to the next life; 0 when the lives are full.
  float TimeTillNextLife() const { return timeTillNextLife; }
  std::string TimeTillNextLifeString() const;
  // "FULL" when the countdown is exactly 0.
  std::string GetTimeTillNextLifeString() const;
  static std::string FloatToTime(float toConvert, std::string_view format);

  // Brings lives and countdown up to date with the wall clock.
  void Recompute();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The start before the first frame, also run by an operation that comes earlier.
  void ensureStarted();
  static std::int32_t maxLives();
  static std::int32_t secondsPerLife();
  DateTime now() const;

  bool unlimitedLifeForTime = false;
  float timeTillNextLife = 0.0f;
  bool started_ = false;
};

}  // namespace zibbo
