/*
 * Stages a chapter film with live sprites and texts, posed from the frame number of the
 * VideoPlayer it follows. LateUpdate finds the film behind the player's clip, runs build when it
 * differs from the last one, then calls pose, which needs film_ set. pose works out the current
 * shot, hands actor and effect slots to its cast and hides what the frame left unused. Motion is
 * computed from the frame number, not accumulated, so a jump to another frame needs no replay.
 * Sprites go through place, where a null sprite means hidden, so absent art simply drops out.
 */
#include "art/FilmScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/PieceSheetBuilder.h"
#include "art/StoryArt.h"
#include "core/TextFormat.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/VideoPlayer.h"
#include "engine/World.h"

namespace zibbo {

namespace {

using K = StoryBook::Kind;
using M = StoryBook::Mood;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFps = static_cast<float>(StoryBook::kFilmFramesPerSecond);

// Sorting orders on the stage, back to front.
constexpr int kOrderBackdrop = -150, kOrderShaft = -60, kOrderPlate = -50, kOrderActor = 0, kOrderTobb = 20,
              kOrderEffect = 30, kOrderCaption = 60, kOrderTitle = 70, kOrderFade = 90, kOrderDim = 100;

// The title card's frames: it grows in, holds and fades.
constexpr int kTitleIn = 12, kTitleHold = 96, kTitleOut = 112;
// The picture fades to black over the film's last frames.
constexpr int kFadeOutFrames = 24;
// The usual size of a cast member; shots scale it down for crowds.
constexpr float kPieceScale = 1.9f;

// The ceiling's resting height and how far it comes down in a chapter.
float ceilingRest(int chapter) { return 3.55f - 0.05f * static_cast<float>(chapter); }

// The frame index within a piece's animation. Happy, Asleep and Special have a single frame here
// and ignore blink.
int faceFrame(M mood, bool blink) {
  switch (mood) {
    case M::Neutral:
      return blink ? 1 : 0;
    case M::Happy:
      return 2;
    case M::Angry:
      return blink ? 4 : 3;
    case M::Worried:
      return blink ? 6 : 5;
    case M::Sad:
      return blink ? 8 : 7;
    case M::Asleep:
      return 9;
    case M::Special:
      return 11;
  }
  return 0;
}

// Eases in and out with no speed at either end; 0.25 gives about 0.16. Inputs outside 0 to 1 are
// clamped, so callers can pass u times a factor to finish early, and the result is then exactly 1,
// which they test for.
float smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

// The absolute sine makes a hop about every 0.6 s with a sharp bounce at the ground. A height of 0
// stands still, and the phase keeps neighbours out of step.
float hopOf(float t, float phase, float height) { return height * std::abs(std::sin(t * 5.2f + phase)); }

// A missing path gives null instead of a lookup for something that is not there, and place turns
// that null into a hidden actor.
std::shared_ptr<const Sprite> spriteAt(std::string_view path) {
  return Resources::hasSprite(path) ? Resources::getSprite(path) : nullptr;
}
std::shared_ptr<const SpriteSheet> sheetAt(std::string_view path) {
  return Resources::hasSheet(path) ? Resources::getSheet(path) : nullptr;
}

}  // namespace

void FilmScreen::follow(VideoPlayer* player) { player_ = player; }

VideoPlayer* FilmScreen::player() const { return player_.get(); }

// A hidden text keeps its last string, so the active check is what makes this empty while no
// caption shows.
std::string FilmScreen::caption() const {
  const TextRenderer* t = captionText_.get();
  return t && t->gameObject().activeInHierarchy() ? t->text() : std::string();
}

std::string FilmScreen::title() const {
  const TextRenderer* t = titleText_.get();
  return t && t->gameObject().activeInHierarchy() ? t->text() : std::string();
}

float FilmScreen::dimming() const { return dimming_; }

void FilmScreen::OnDestroy() {
  player_ = nullptr;
  scenery_.reset();
}

// Without a player, a clip, a picture or a matching film, the stage is emptied. film_ is left as
// it was, so when the same film returns no build is needed and pose switches the children on
// again.
void FilmScreen::LateUpdate() {
  VideoPlayer* p = player_.get();
  if (!p || !p->clip() || p->texture().empty()) {
    hideAll();
    return;
  }
  const int chapter = StoryArt::filmChapter(p->clip()->name);
  const StoryBook::Film* film = StoryBook::film(chapter);
  if (!film) {
    hideAll();
    return;
  }
  // Films are told apart by address, so StoryBook has to return the same object for a chapter each
  // time.
  if (film != film_) build(*film);
  pose(p->frame());
}

// The stage objects are made on the first call and reused by later films; after that only the
// scenery is reloaded. Children take this object's layer, which is also the layer whose camera
// pose colours, and start inactive until a frame places them.
void FilmScreen::build(const StoryBook::Film& film) {
  film_ = &film;
  chapter_ = film.chapter;
  const int layer = gameObject().layer();
  auto make = [&](std::string name, int order) {
    GameObject& o = gameObject().CreateChild(std::move(name));
    o.setLayer(layer);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.setSortingOrder(order);
    o.SetActive(false);
    return Actor{&o, &r};
  };
  auto text = [&](std::string name, float size, int order, Color color) {
    GameObject& o = gameObject().CreateChild(std::move(name));
    o.setLayer(layer);
    auto& t = o.AddComponent<TextRenderer>();
    t.setFontSize(size);
    t.setBold(true);
    t.setColor(color);
    t.setAlignment(TextAlignment::Center);
    t.setSortingOrder(order);
    o.SetActive(false);
    return Ref<TextRenderer>(&t);
  };
  // The shared art is looked up in this block only, so a sprite or sheet that is absent on the
  // first build stays null for later films too.
  if (!backdrop_.object) {
    white_ = spriteAt(StoryArt::kWhite);
    plate_ = spriteAt(StoryArt::kCaptionPlate);
    ribbon_ = spriteAt(StoryArt::kTitleRibbon);
    shaft_ = spriteAt("Play/vise shaft");
    pieces_ = sheetAt("Sets/1/zibbo");
    classicPieces_ = sheetAt("Sets/0/zibbo");
    mascot_ = sheetAt("Tobb/mascot");
    stars_ = sheetAt("Play/stars");
    firework_ = sheetAt("Play/firework");
    ceiling_ = sheetAt("Play/vise");
    backdrop_ = make("scenery", kOrderBackdrop);
    ceilingShaft_ = make("ceiling housing", kOrderShaft);
    ceilingPlate_ = make("ceiling", kOrderPlate);
    // Sorting order rises with the slot, so whoever takes a slot later in a frame is drawn in
    // front.
    for (int i = 0; i < kActors; ++i)
      actors_[static_cast<std::size_t>(i)] = make("actor " + TextFormat::integer(i + 1), kOrderActor + i);
    tobb_ = make("tobb", kOrderTobb);
    goodie_ = make("goodie", kOrderTobb + 1);
    for (int i = 0; i < kEffects; ++i)
      effects_[static_cast<std::size_t>(i)] = make("effect " + TextFormat::integer(i + 1), kOrderEffect + i);
    for (std::size_t i = 0; i < zs_.size(); ++i)
      zs_[i] = text("z", 0.5f - 0.14f * static_cast<float>(i), kOrderEffect + 10, Color::fromRgba8(230, 220, 255));
    captionPlate_ = make("caption plate", kOrderCaption);
    captionText_ = text("caption", 0.25f, kOrderCaption + 1, Color::fromRgba8(255, 250, 235));
    if (TextRenderer* t = captionText_.get()) t->setWrapWidth(4.4f);
    ribbonActor_ = make("title ribbon", kOrderTitle);
    titleText_ = text("title", 0.36f, kOrderTitle + 1, Color::fromRgba8(58, 40, 96));
    if (TextRenderer* t = titleText_.get()) t->setWrapWidth(3.8f);
    chapterText_ = text("chapter", 0.27f, kOrderTitle + 1, Color::fromRgba8(255, 250, 235));
    fade_ = make("fade", kOrderFade);
    dim_ = make("dim", kOrderDim);
  }
  scenery_ = spriteAt(StoryArt::sceneryPath(film.chapter + 1));
}

// Covers all direct children, including any that build did not make.
void FilmScreen::hideAll() {
  for (GameObject* child : gameObject().children())
    if (child->activeSelf()) child->SetActive(false);
}

// Hides the actor when the sprite is null, and does nothing for an actor without an object, such
// as the spare one from actorSlot. The colour is reset to white with the given alpha on each call,
// so a tint has to be set after place.
void FilmScreen::place(Actor& actor, std::shared_ptr<const Sprite> sprite, float x, float y, float scale,
                       float rotation, float alpha) {
  GameObject* o = actor.object.get();
  SpriteRenderer* r = actor.renderer.get();
  if (!o || !r) return;
  if (!sprite) {
    if (o->activeSelf()) o->SetActive(false);
    return;
  }
  r->setSprite(std::move(sprite));
  r->setColor(Color{1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)});
  o->transform().setLocalPosition({x, y, 0});
  o->transform().setLocalScale(scale);
  o->transform().setLocalRotation(rotation);
  if (!o->activeSelf()) o->SetActive(true);
}

// A frame past the end holds the last one, so callers can let a burst's counter run on without
// checking the length. A missing sheet, animation or frame gives null.
std::shared_ptr<const Sprite> FilmScreen::frameOf(const std::shared_ptr<const SpriteSheet>& sheet, int animation,
                                                  int frame) const {
  if (!sheet) return nullptr;
  const SpriteAnimation* a = sheet->animation(animation);
  if (!a || a->frames.empty()) return nullptr;
  return a->frames[static_cast<std::size_t>(std::clamp(frame, 0, static_cast<int>(a->frames.size()) - 1))];
}

// Digits pick from the new set and letters from the classic one, with the animation as the offset:
// '3' and 'c' both give 2. The eighth of each set is a skull, which looks angry where others would
// be happy. Any other character gives null, which leaves its slot hidden.
std::shared_ptr<const Sprite> FilmScreen::piece(char who, M mood, bool blink) const {
  if (who >= '1' && who <= '8')
    return frameOf(pieces_, who - '1', faceFrame(who == '8' && mood == M::Happy ? M::Angry : mood, blink));
  if (who >= 'a' && who <= 'h')
    return frameOf(classicPieces_, who - 'a', faceFrame(who == 'h' && mood == M::Happy ? M::Angry : mood, blink));
  return nullptr;
}

// Hands out the next free slot of this frame. Once they are used up it returns a shared empty
// actor that place ignores, so a crowd that is too big loses its last members instead of
// overrunning the array.
FilmScreen::Actor& FilmScreen::actorSlot() {
  static Actor none;
  return usedActors_ < actors_.size() ? actors_[usedActors_++] : none;
}

FilmScreen::Actor& FilmScreen::effectSlot() {
  static Actor none;
  return usedEffects_ < effects_.size() ? effects_[usedEffects_++] : none;
}

// Sets the cast out in a row centred on x = 0. Three stand at -1.25, 0 and 1.25; from four on, the
// step shrinks to 4.9 / n to keep the row on the stage.
void FilmScreen::castRow(std::string_view cast, M mood, float hop, float t, float y) {
  const std::size_t n = std::min(cast.size(), actors_.size());
  if (n == 0) return;
  // Six pieces come out at about 1.78 and eight at about 1.39, against the usual 1.9.
  const float scale = n > 5 ? kPieceScale * 5.0f / static_cast<float>(n) + 0.2f : kPieceScale;
  const float step = std::min(1.25f, 4.9f / static_cast<float>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const float phase = static_cast<float>(i) * 1.3f;
    const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) * 0.5f) * step;
    // An eye-blink of 0.12 s every 2.6 s, shifted by 0.37 s per place so that the row does not
    // blink together.
    const bool blink = std::fmod(t + static_cast<float>(i) * 0.37f, 2.6f) < 0.12f;
    const float shiver = mood == M::Worried ? 0.03f * std::sin(t * 38.0f + phase) : 0.0f;
    // The centre is raised in proportion to the scale, so smaller pieces sit lower, nearer the
    // line y.
    place(actorSlot(), piece(cast[i], mood, blink), x + shiver, y + 0.31f * scale + hopOf(t, phase, hop), scale);
  }
}

// Poses the whole stage for one film frame. What a frame does not place has to be hidden before
// the end, because the objects keep their state from the frame before.
void FilmScreen::pose(int frame) {
  const StoryBook::Film& film = *film_;
  const std::vector<int>& cuts = StoryBook::cuts(film.chapter);
  const int total = StoryBook::filmFrames(film.chapter);
  const int shotIndex = std::min(StoryBook::shotAt(film.chapter, frame), static_cast<int>(film.shots.size()) - 1);
  // A shot runs from the cut before it to its own cut, the last one to the film's end. With cuts
  // at 90 and 200, frame 145 is in the second shot, with f = 55 and u = 0.5.
  const int start = shotIndex == 0 ? 0 : cuts[static_cast<std::size_t>(shotIndex) - 1];
  const int end = static_cast<std::size_t>(shotIndex) < cuts.size() ? cuts[static_cast<std::size_t>(shotIndex)] : total;
  const StoryBook::Shot& shot = film.shots[static_cast<std::size_t>(shotIndex)];
  const float f = static_cast<float>(frame - start);
  // u is the share of the shot that has passed, t its seconds, and clock the film's seconds, so
  // motion on clock carries on across a cut. The max keeps a shot of no length from dividing by
  // zero.
  const float u = f / static_cast<float>(std::max(1, end - start));
  const float t = f / kFps;
  const float clock = static_cast<float>(frame) / kFps;
  // Frees all slots before any case below takes one.
  usedActors_ = usedEffects_ = 0;

  // The sky (the film's own picture) is what the camera clears to; the scenery drifts slowly
  // over it, at one size so that the renderer keeps its scaled copy.
  if (VideoPlayer* p = player_.get()) {
    // LateUpdate has already turned away an empty texture, so there is a first pixel to read.
    const std::uint8_t* px = p->texture().pixel(0, 0);
    if (Camera* camera = Camera::forLayer(world(), gameObject().layer()))
      camera->setBackgroundColor(Color::fromRgba8(px[0], px[1], px[2]));
  }
  place(backdrop_, scenery_, 0.12f * std::sin(clock * 0.11f), -0.05f + 0.06f * std::sin(clock * 0.07f), 1.12f);

  // The ceiling, where the shot wants it.
  const float rest = ceilingRest(film.chapter);
  float ceilingY = rest;
  switch (shot.kind) {
    case K::CeilingDown:
      // Sinks 1.3 while shaking. CeilingUp starts from that same height and ends 1.0 above rest,
      // so the two shots join without a jump.
      ceilingY = rest - 1.3f * smooth(u) + 0.03f * std::sin(t * 60.0f);
      break;
    case K::CeilingUp:
      ceilingY = rest - 1.3f + 2.3f * smooth(u);
      break;
    case K::Worry:
      ceilingY = rest - 0.25f + 0.02f * std::sin(t * 50.0f);
      break;
    case K::Tobb:
    case K::CloseUp:
    case K::Sleep:
      // A height far off the stage stands for no ceiling; the test against 20 below then hides
      // both parts.
      ceilingY = 99;
      break;
    default:
      break;
  }
  if (ceilingY < 20) {
    // The plate steps through three frames, each held for three film frames, only while it is
    // moving.
    const int grind = shot.kind == K::CeilingDown || shot.kind == K::CeilingUp ? static_cast<int>(f / 3) % 3 : 0;
    place(ceilingPlate_, frameOf(ceiling_, 0, grind), 0, ceilingY, 1);
    place(ceilingShaft_, shaft_, 0, ceilingY + 0.6f, 1);
  } else {
    place(ceilingPlate_, nullptr, 0, 0, 1);
    place(ceilingShaft_, nullptr, 0, 0, 1);
  }

  // The cast.
  std::string zibbos, skulls;
  // Splits the cast into skulls and the rest, keeping the order, for the shots that treat them
  // differently.
  for (char c : shot.cast) (c == '8' || c == 'h' ? skulls : zibbos) += c;
  bool tobb = false, goodie = false;
  int zShown = 0;
  switch (shot.kind) {
    case K::Title:
      castRow(shot.cast, M::Happy, 0.08f, t);
      break;
    case K::Hop:
      castRow(shot.cast, M::Happy, 0.5f, t);
      break;
    case K::Worry:
      castRow(shot.cast, M::Worried, 0.0f, t);
      break;
    case K::CeilingDown:
      castRow(shot.cast, M::Worried, 0.0f, t);
      break;
    case K::CeilingUp:
      castRow(shot.cast, M::Happy, 0.35f, t);
      break;
    case K::Cheer:
      castRow(shot.cast, M::Happy, 1.1f, t);
      for (int i = 0; i < 3; ++i) {
        // Each firework repeats about every 0.7 s, with the three a third of a cycle apart. It
        // fades to 0.4 by the end of its run.
        const float at = std::fmod(t * 1.4f + static_cast<float>(i) * 0.33f, 1.0f);
        const int burst = static_cast<int>(at * 8.0f);
        static constexpr std::array<Vec2, 3> spots{{{-1.4f, 2.0f}, {1.3f, 2.5f}, {0.2f, 1.2f}}};
        static constexpr std::array<std::uint32_t, 3> tints{0xFFE27A, 0xFF8FA8, 0x8FD0FF};
        Actor& a = effectSlot();
        place(a, frameOf(firework_, 0, burst), spots[static_cast<std::size_t>(i)].x,
              spots[static_cast<std::size_t>(i)].y, 2.2f, 0, 1.0f - at * 0.6f);
        // Comes after place, which has just reset the colour to white; the fade has to be repeated
        // here or the tint would undo it.
        if (SpriteRenderer* r = a.renderer.get()) {
          const std::uint32_t c = tints[static_cast<std::size_t>(i)];
          r->setColor(Color::fromRgba8((c >> 16) & 255, (c >> 8) & 255, c & 255,
                                       static_cast<std::uint8_t>(255 * (1.0f - at * 0.6f))));
        }
      }
      break;
    case K::Dullbones: {
      castRow(zibbos, M::Worried, 0.0f, t);
      const std::size_t n = skulls.size();
      for (std::size_t i = 0; i < n; ++i) {
        // Each skull starts 0.12 of the shot after the one before and takes a third of the shot to
        // drop, so the sixth lands at about 0.93. Landing heights alternate between 0.2 and 0.7,
        // and the bobbing waits for the landing.
        const float delay = 0.12f * static_cast<float>(i);
        const float drop = smooth((u - delay) * 3.0f);
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) * 0.5f) * 1.15f;
        const float land = 0.2f + 0.5f * static_cast<float>(i % 2);
        const float y =
            5.6f + (land - 5.6f) * drop + (drop >= 1.0f ? 0.05f * std::sin(t * 9.0f + static_cast<float>(i)) : 0.0f);
        place(actorSlot(), piece(skulls[i], M::Angry, false), x, y, kPieceScale * 0.95f,
              8.0f * std::sin(t * 4.0f + static_cast<float>(i)));
      }
      break;
    }
    case K::March: {
      const std::size_t n = skulls.size();
      for (std::size_t i = 0; i < n; ++i) {
        // The skulls cross from left to right with the first in the lead. The last term cancels
        // the row's length, so its middle goes from -3.6 to 4.8 however many march.
        const float x = -4.2f + 8.4f * u - static_cast<float>(i) * 1.2f + static_cast<float>(n) * 0.6f;
        const float bob = 0.12f * std::abs(std::sin(t * 7.0f + static_cast<float>(i)));
        place(actorSlot(), piece(skulls[i], M::Angry, false), x, kGround + 0.6f + bob, kPieceScale,
              6.0f * std::sin(t * 7.0f + static_cast<float>(i)));
      }
      // Placed after the skulls, so it takes later slots and is drawn in front, up on a higher
      // line.
      castRow(zibbos, M::Worried, 0.0f, t, kGround + 2.6f);
      break;
    }
    case K::Burst: {
      const char who = zibbos.empty() ? '1' : zibbos[0];
      const float popAt = 0.45f;
      const std::array<Vec2, 3> group{{{-0.58f, 0.9f}, {0.58f, 0.9f}, {0.0f, -0.05f}}};
      // Before the pop, three copies of the first piece stand as a group and begin to jiggle at
      // 0.33 of the shot.
      if (u < popAt) {
        for (const Vec2& g : group) {
          const float jiggle = u > popAt - 0.12f ? 0.04f * std::sin(t * 70.0f) : 0.0f;
          place(actorSlot(), piece(who, M::Happy, false), g.x + jiggle, g.y, kPieceScale);
        }
      } else {
        // Six explosion frames in 0.15 of the shot, done at u = 0.6. The stars fly on until the
        // shot ends, reaching a radius of 2.25 while they fade.
        const int burst = static_cast<int>((u - popAt) * 40.0f);
        for (const Vec2& g : group)
          if (burst < 6)
            place(effectSlot(), frameOf(pieces_, PieceSheetBuilder::kExplosionAnimation, burst), g.x, g.y, kPieceScale);
        for (int s = 0; s < 3; ++s) {
          const float age = u - popAt;
          place(effectSlot(), frameOf(stars_, 0, static_cast<int>(f) % 8),
                std::cos(static_cast<float>(s) * 2.1f) * (0.6f + age * 3.0f),
                0.5f + std::sin(static_cast<float>(s) * 2.1f) * (0.6f + age * 3.0f), 1.6f, 0, 1.0f - age * 1.5f);
        }
      }
      // The Dullbone that hung from the group falls once it lets go.
      const float fall = std::max(0.0f, u - popAt) * static_cast<float>(end - start) / kFps;
      place(actorSlot(), piece(skulls.empty() ? '8' : skulls[0], fall > 0 ? M::Worried : M::Angry, false), 0.7f,
            -1.05f - 9.0f * fall * fall, kPieceScale * 0.95f, fall * 280.0f);
      // Copies of the bursting piece are skipped, since the group already shows them.
      for (std::size_t i = 1; i < zibbos.size(); ++i)
        if (zibbos[i] != who)
          place(actorSlot(), piece(zibbos[i], u > popAt ? M::Happy : M::Worried, false), -1.9f,
                kGround + 0.6f + hopOf(t, 0, u > popAt ? 0.5f : 0), kPieceScale);
      break;
    }
    case K::Tobb: {
      tobb = true;
      const int mouth = static_cast<int>(t * 6.0f) % 4;
      // The mouth alternates between two frames six times a second. If that frame is missing, the
      // still picture stands in.
      std::shared_ptr<const Sprite> face = frameOf(mascot_, 2, mouth % 2 == 0 ? 0 : 1);
      if (!face) face = spriteAt("Tobb/still");
      place(tobb_, face, 0, -0.9f + 0.08f * std::sin(t * 3.0f), 2.5f);
      break;
    }
    case K::CloseUp: {
      const char who = shot.cast.empty() ? '1' : shot.cast[0];
      // The blink comes in the last 0.15 s of each 2.2 s, so the close-up opens with open eyes.
      const bool blink = std::fmod(t, 2.2f) > 2.05f;
      place(actorSlot(), piece(who, shot.mood, blink), 0, -0.6f + 0.06f * std::sin(t * 2.5f), 3.6f,
            shot.mood == M::Angry ? 3.0f * std::sin(t * 20.0f) : 0.0f);
      if (shot.mood == M::Special)
        for (int s = 0; s < 3; ++s)
          place(effectSlot(), frameOf(stars_, 0, (static_cast<int>(f) / 2 + s * 3) % 8),
                -1.2f + 1.2f * static_cast<float>(s), 1.2f + 0.3f * static_cast<float>(s % 2), 1.8f);
      break;
    }
    case K::Sleep: {
      const char who = shot.cast.empty() ? '5' : shot.cast[0];
      place(actorSlot(), piece(who, M::Asleep, false), -0.3f, -0.9f + 0.05f * std::sin(t * 1.8f), 3.0f);
      // The first of the cast sleeps large in the middle; the others lie at 1.6 for odd places and
      // -1.8 for even ones.
      for (std::size_t i = 1; i < shot.cast.size(); ++i)
        place(actorSlot(), piece(shot.cast[i], M::Asleep, false), -1.8f + 3.4f * static_cast<float>(i % 2),
              kGround + 0.4f, kPieceScale * 0.8f);
      for (std::size_t i = 0; i < zs_.size(); ++i)
        if (TextRenderer* z = zs_[i].get()) {
          // Each letter rises for about 2.2 s, half a cycle from its neighbour. It is fully faded
          // at the top, so the jump back down is not seen.
          const float rise = std::fmod(t * 0.45f + 0.5f * static_cast<float>(i), 1.0f);
          z->setText("z");
          z->setColor(Color{0.9f, 0.86f, 1.0f, 1.0f - rise});
          z->gameObject().transform().setLocalPosition({0.9f + 0.5f * rise, 0.5f + 1.6f * rise, 0});
          if (!z->gameObject().activeSelf()) z->gameObject().SetActive(true);
          ++zShown;
        }
      break;
    }
    case K::Magic: {
      goodie = true;
      // The goodie arrives at about 0.45 of the shot, coming down from 4.5 to 1.1; only then does
      // the cast start to hop.
      const float down = smooth(u * 2.2f);
      place(goodie_, spriteAt("Goodies/" + std::string(shot.goodie)), 0,
            4.5f + (1.1f - 4.5f) * down + 0.1f * std::sin(t * 2.0f), 2.6f);
      for (int s = 0; s < 4; ++s) {
        // Four stars a quarter turn apart circle the goodie and come down with it.
        const float a = t * 1.5f + static_cast<float>(s) * kPi * 0.5f;
        place(effectSlot(), frameOf(stars_, 0, (static_cast<int>(f) / 2 + s * 2) % 8), std::cos(a) * 1.1f,
              4.5f + (1.1f - 4.5f) * down + std::sin(a) * 1.1f, 1.5f);
      }
      castRow(shot.cast, M::Happy, down >= 1.0f ? 0.35f : 0.0f, t);
      break;
    }
    case K::Meet: {
      std::string old, fresh;
      // Sorts the cast by set: letters walk in from the left, all others from the right. A side
      // with nobody gets four default pieces.
      for (char c : shot.cast) (c >= 'a' && c <= 'h' ? old : fresh) += c;
      if (old.empty()) old = "abcd";
      if (fresh.empty()) fresh = "1234";
      const float come = smooth(u * 1.6f);
      const auto side = [&](const std::string& who, float from, float to) {
        const std::size_t n = std::min<std::size_t>(who.size(), 4);
        for (std::size_t i = 0; i < n; ++i) {
          // The arrival ends at 0.625 of the shot. Later members stand 0.75 further out, so the
          // classic side ends at -0.7, -1.45, -2.2 and -2.95 with its first member nearest the
          // middle.
          const float x = from + (to - from) * come + (from < 0 ? -1.0f : 1.0f) * static_cast<float>(i) * 0.75f;
          place(actorSlot(), piece(who[i], M::Happy, false), x,
                kGround + 0.55f + hopOf(t, static_cast<float>(i), come >= 1.0f ? 0.4f : 0.12f), kPieceScale * 0.85f);
        }
      };
      side(old, -5.0f, -0.7f);
      side(fresh, 5.0f, 0.7f);
      break;
    }
    case K::Ending:
      castRow(shot.cast, M::Happy, 0.05f, t);
      break;
  }
  // Slots left over from a busier frame would otherwise stay on the stage, as would the mascot,
  // goodie and letters below.
  for (std::size_t i = usedActors_; i < actors_.size(); ++i) place(actors_[i], nullptr, 0, 0, 1);
  for (std::size_t i = usedEffects_; i < effects_.size(); ++i) place(effects_[i], nullptr, 0, 0, 1);
  if (!tobb) place(tobb_, nullptr, 0, 0, 1);
  if (!goodie) place(goodie_, nullptr, 0, 0, 1);
  for (std::size_t i = static_cast<std::size_t>(zShown); i < zs_.size(); ++i)
    if (TextRenderer* z = zs_[i].get(); z && z->gameObject().activeSelf()) z->gameObject().SetActive(false);

  // The caption: the latest one of the shots so far, once the title card has gone.
  std::string_view caption;
  int captionFrom = 0;
  // A shot without a caption keeps the one before. captionFrom stays at the shot that brought it,
  // so the 8-frame fade-in does not start again at a later cut.
  for (int i = 0; i <= shotIndex; ++i)
    if (!film.shots[static_cast<std::size_t>(i)].caption.empty()) {
      caption = film.shots[static_cast<std::size_t>(i)].caption;
      captionFrom = i == 0 ? 0 : cuts[static_cast<std::size_t>(i) - 1];
    }
  // The caption waits for frame 112 or the first cut, whichever is sooner; a film with no cuts can
  // show it from the start.
  const bool showCaption = !caption.empty() && frame >= std::min(kTitleOut, cuts.empty() ? 0 : cuts.front());
  if (showCaption) {
    const float in = std::clamp(static_cast<float>(frame - captionFrom) / 8.0f, 0.0f, 1.0f);
    place(captionPlate_, plate_, 0, -3.85f, 1.0f, 0, in);
    if (TextRenderer* text = captionText_.get()) {
      if (text->text() != caption) text->setText(std::string(caption));
      text->setColor(Color{1.0f, 0.98f, 0.92f, in});
      text->gameObject().transform().setLocalPosition({0, -3.85f, 0});
      text->setVerticalAlignment(VerticalAlignment::Middle);
      if (!text->gameObject().activeSelf()) text->gameObject().SetActive(true);
    }
  } else {
    place(captionPlate_, nullptr, 0, 0, 1);
    if (TextRenderer* text = captionText_.get(); text && text->gameObject().activeSelf())
      text->gameObject().SetActive(false);
  }

  // The title card.
  if (frame < kTitleOut) {
    // The ribbon grows from 0.85 to full size over 12 frames. The texts use the same curve as
    // alpha, so they fade in on it.
    const float grow = smooth(static_cast<float>(frame) / kTitleIn);
    const float alpha =
        frame < kTitleHold ? 1.0f : 1.0f - static_cast<float>(frame - kTitleHold) / (kTitleOut - kTitleHold);
    const float y = 1.3f;
    place(ribbonActor_, ribbon_, 0, y, 0.85f + 0.15f * grow, 0, alpha);
    if (TextRenderer* text = titleText_.get()) {
      if (text->text() != film.title) {
        // The size is worked out only when the title changes. Up to 16 characters get the full
        // 0.36, 20 get about 0.30, and from 23 on it stays at 0.26.
        text->setText(std::string(film.title));
        // Long titles are set smaller, to stay on one line of the ribbon.
        text->setFontSize(std::clamp(3.7f / (0.62f * static_cast<float>(film.title.size())), 0.26f, 0.36f));
      }
      text->setColor(Color::fromRgba8(58, 40, 96, static_cast<std::uint8_t>(255 * alpha * grow)));
      text->setVerticalAlignment(VerticalAlignment::Middle);
      text->gameObject().transform().setLocalPosition({0, y + 0.02f, 0});
      if (!text->gameObject().activeSelf()) text->gameObject().SetActive(true);
    }
    if (TextRenderer* text = chapterText_.get()) {
      const std::string label = "Chapter " + TextFormat::integer(film.chapter + 1);
      if (text->text() != label) text->setText(label);
      text->setColor(Color{1.0f, 0.98f, 0.92f, alpha * grow});
      text->gameObject().transform().setLocalPosition({0, y + 0.95f, 0});
      if (!text->gameObject().activeSelf()) text->gameObject().SetActive(true);
    }
  } else {
    place(ribbonActor_, nullptr, 0, 0, 1);
    for (TextRenderer* text : {titleText_.get(), chapterText_.get()})
      if (text && text->gameObject().activeSelf()) text->gameObject().SetActive(false);
  }

  // Fades: from black at the start, to black at the end; dimmed as the player asks.
  const float fadeIn = 1.0f - std::clamp(static_cast<float>(frame) / 8.0f, 0.0f, 1.0f);
  // In a film of 600 frames this starts at 576 and is half dark at 588.
  const float fadeOut = std::clamp(static_cast<float>(frame - (total - kFadeOutFrames)) / kFadeOutFrames, 0.0f, 1.0f);
  const float black = std::max(fadeIn, fadeOut);
  if (SpriteRenderer* r = fade_.renderer.get()) r->setDrawSize({kWidth * 1.3f, kHeight * 1.2f});
  // With nothing to darken the sheet is hidden rather than drawn clear. place turns it white, so
  // the black has to be set on the line after.
  place(fade_, black > 0 ? white_ : nullptr, 0, 0, 1);
  if (SpriteRenderer* r = fade_.renderer.get()) r->setColor(Color{0, 0, 0, black});
  // The reverse of the player's target alpha, kept for dimming(). It has its own sheet above the
  // fade, so the two darken independently.
  dimming_ = player_ ? 1.0f - player_->targetAlpha() : 0.0f;
  if (SpriteRenderer* r = dim_.renderer.get()) r->setDrawSize({kWidth * 1.3f, kHeight * 1.2f});
  place(dim_, dimming_ > 0 ? white_ : nullptr, 0, 0, 1);
  if (SpriteRenderer* r = dim_.renderer.get()) r->setColor(Color{0, 0, 0, dimming_});
}

}  // namespace zibbo
