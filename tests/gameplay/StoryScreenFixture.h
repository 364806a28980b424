#pragma once
// The scene "Game" with what the tips, the how-to-play pages and the chapter films need around
// it: the story's pictures and films, the scene "Cinematics", a silent sound device with music
// to play, and analytics recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/StoryArt.h"
#include "engine/AudioClip.h"
#include "engine/AudioClipRegistry.h"
#include "engine/AudioSource.h"
#include "engine/SilentAudioBackend.h"
#include "engine/VideoPlayer.h"
#include "frontend/AudioManager.h"
#include "gameplay/GameSceneFixture.h"
#include "gameplay/screen/CinematicManager.h"
#include "gameplay/screen/CinematicsScene.h"
#include "gameplay/screen/InstructionsScene.h"
#include "services/AnalyticsService.h"
#include "services/FakeAnalyticsService.h"
#include "ui/RectTransform.h"

namespace zibbo::testing {

class StoryScreenTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StoryArt::registerAll();
    world.registerScene(CinematicsScene::kName, &CinematicsScene::Build);
    world.registerScene(InstructionsScene::kName, &InstructionsScene::Build);
    for (const char* track : {"music01", "music02"}) clips.add(AudioClip::tone(track, 220.0f, 4.0f));
  }

  // The profile at a story-quest level whose chapter has been shown already.
  void atQuestLevel(std::int32_t level, std::int32_t lastChapterShown) {
    PlayerData::setStoryQuestLevel(level);
    PlayerData::setLastCinematicIndexPlayed(lastChapterShown);
  }
  CinematicManager* cinematics() {
    GameObject* o = world.Find("Cinematic Manager");
    return o ? o->GetComponent<CinematicManager>() : nullptr;
  }
  // Steps until the film plays, at most a few frames.
  VideoPlayer* playingFilm() {
    for (int i = 0; i < 10; ++i) {
      if (CinematicManager* m = cinematics())
        if (VideoPlayer* p = m->cinematicVideoPlayer.get(); p && p->isPlaying()) return p;
      step();
    }
    return nullptr;
  }
  // The middle of a retained-mode UI object's rectangle, on the screen.
  Vec2 centreOf(const GameObject& o) {
    const Camera* camera = Camera::forLayer(world, o.layer());
    const auto* rect = o.GetComponent<RectTransform>();
    const Rect r = rect ? rect->worldRect() : Rect{o.transform().position().x, o.transform().position().y, 0, 0};
    const Vec3 p = camera->WorldToScreenPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    return {p.x, p.y};
  }
  void tapCentre(const GameObject& o) { tap(centreOf(o)); }
  bool musicPlaying() const {
    const AudioManager* m = AudioManager::ins();
    if (!m) return false;
    for (const auto& track : m->musicTracks)
      if (track && track->isPlaying()) return true;
    return false;
  }

  AudioClipRegistry clips;
  ScopedService<AudioClipRegistry> clipsGuard{&clips};
  SilentAudioBackend sound;
  ScopedService<AudioBackend> soundGuard{&sound};
  FakeAnalyticsService analytics;
  ScopedService<AnalyticsService> analyticsGuard{&analytics};
};

}  // namespace zibbo::testing
