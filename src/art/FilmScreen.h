#pragma once
// Shows a chapter film: it follows a film player and, after the player has moved on each
// frame, poses its stage for the player's frame: the chapter's scenery, the ceiling, the
// Zibbos, Tobb and the Dullbones acting the shot, the title card, the caption and the fades.
// Everything it shows is an ordinary sprite or text of its own objects, on its object's layer.
// The film's own picture (the player's texture) is the colour behind the stage.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "art/StoryBook.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class GameObject;
class Sprite;
class SpriteRenderer;
class SpriteSheet;
class TextRenderer;
class VideoPlayer;

class FilmScreen : public Component {
 public:
  // The stage in world units: what a film shows, centred on the object.
  static constexpr float kWidth = 5.4f, kHeight = 9.6f;
  static constexpr int kActors = 14;
  static constexpr int kEffects = 8;

  void follow(VideoPlayer* player);
  VideoPlayer* player() const;
  // The chapter of the film it shows, or -1.
  int chapter() const { return chapter_; }
  // The caption and title it shows now (empty when none shows).
  std::string caption() const;
  std::string title() const;
  // 0 (no dimming) .. 1: the picture darkens, as the player's picture opacity asks.
  float dimming() const;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Actor {
    Ref<GameObject> object;
    Ref<SpriteRenderer> renderer;
  };
  void build(const StoryBook::Film& film);
  void pose(int frame);
  void hideAll();
  void place(Actor& actor, std::shared_ptr<const Sprite> sprite, float x, float y, float scale, float rotation = 0,
             float alpha = 1);
  std::shared_ptr<const Sprite> piece(char who, StoryBook::Mood mood, bool blink) const;
  std::shared_ptr<const Sprite> frameOf(const std::shared_ptr<const SpriteSheet>& sheet, int animation,
                                        int frame) const;
  Actor& actorSlot();
  Actor& effectSlot();
  void castRow(std::string_view cast, StoryBook::Mood mood, float hop, float t, float y = kGround);

  static constexpr float kGround = -2.55f;

  Ref<VideoPlayer> player_;
  int chapter_ = -1;
  const StoryBook::Film* film_ = nullptr;
  // The pictures the stage draws, held while it shows.
  std::shared_ptr<const Sprite> white_, scenery_, plate_, ribbon_, vise_, shaft_;
  std::shared_ptr<const SpriteSheet> pieces_, classicPieces_, mascot_, stars_, firework_, ceiling_;
  Actor backdrop_, ceilingPlate_, ceilingShaft_, tobb_, goodie_, captionPlate_, ribbonActor_, fade_, dim_;
  std::array<Actor, kActors> actors_{};
  std::array<Actor, kEffects> effects_{};
  std::array<Ref<TextRenderer>, 2> zs_{};
  Ref<TextRenderer> captionText_, titleText_, chapterText_;
  std::size_t usedActors_ = 0, usedEffects_ = 0;
  float dimming_ = 0;
};

}  // namespace zibbo
