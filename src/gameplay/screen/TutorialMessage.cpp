/*
 * Builds the tip balloon with its hints and carries it from showing to dismissal. Create makes the
 * object tree and fills in the references, each of which is checked before use because its object
 * may be gone. A Show call sets the title, clears the hints of an earlier lesson and turns on
 * those of the new one; a quest lesson may also darken the screen and block play. A press on the
 * button undoes that block and sets the exit trigger, whose event shrinks the balloon and then
 * hides it. Without an animator the balloon is hidden at once.
 */
#include "gameplay/screen/TutorialMessage.h"

#include <cmath>
#include <memory>
#include <utility>

#include "art/StoryArt.h"
#include "art/StoryPainter.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteAnimator.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "gameplay/modes/StoryQuest.h"
#include "gameplay/modes/Tutorial.h"
#include "gameplay/screen/GameManager.h"
#include "ui/GlobalInputBlock.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace zibbo {

TutorialMessage::VoidCallback TutorialMessage::onDismissed;

namespace {

// The callback is static and outlives any one panel, so a reset has to drop it along with whatever
// it captured.
const ResetHooks::Registrar reset("TutorialMessage", [] { TutorialMessage::onDismissed = nullptr; });

// The hints draw over the board and the goodie bar.
constexpr int kOrderHint = 150;
constexpr const char* kPulseTrigger = "scale";

void setActive(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get()) o->SetActive(on);
}

// A soft ring that swells round a goodie button when the trigger "scale" is set.
std::shared_ptr<const SpriteSheet> glowSheet() {
  auto sheet = std::make_shared<SpriteSheet>();
  SpriteAnimation idle;
  idle.name = "idle";
  // Idle is one still frame at 0 fps, the state the ring rests in between pulses.
  idle.frames.push_back(Sprite::whole(std::make_shared<const Image>(4, 4)));
  idle.fps = 0;
  sheet->add(idle);
  SpriteAnimation swell;
  swell.name = kPulseTrigger;
  for (int step : {0, 1, 2, 3, 3, 2, 1, 2, 1, 0}) {
    const std::string path = std::string(StoryArt::kGlowPrefix) + std::to_string(step);
    // A missing glow step is skipped, which makes the swell shorter but does not stop it.
    if (Resources::hasSprite(path)) swell.frames.push_back(Resources::getSprite(path));
  }
  // Ten frames at 14 fps last about 0.7 s, well inside the 2 s between pulses, so one swell ends
  // before the next trigger.
  swell.fps = 14;
  swell.loop = false;
  swell.next = "idle";
  // With no glow pictures at all the swell borrows the idle frame, so the animation is not left
  // without frames.
  if (swell.frames.empty()) swell.frames = idle.frames;
  sheet->add(swell);
  return sheet;
}

// Returns null when the world has no such button; the caller's reference then stays empty and
// pulse() skips it. Inactive buttons are searched too, since a goodie button may be hidden when
// the panel is made. The ring is a child of the button and so moves with it.
SpriteAnimator* pulseOn(World& world, std::string_view button, const std::shared_ptr<const SpriteSheet>& sheet) {
  GameObject* b = world.Find(button, FindInactive::Include);
  if (!b) return nullptr;
  GameObject& ring = b->CreateChild("tip pulse");
  ring.setLayer(b->layer());
  ring.AddComponent<SpriteRenderer>();
  auto& animator = ring.AddComponent<SpriteAnimator>();
  animator.setSheet(sheet);
  return &animator;
}

// Makes a hint as an object of the world, not of the UI panel, so moveHints can place it in
// play-screen coordinates. A null sprite is accepted, and the hint starts hidden.
GameObject& hint(World& world, std::string name, std::shared_ptr<const Sprite> sprite) {
  GameObject& o = world.CreateObject(std::move(name));
  auto& r = o.AddComponent<SpriteRenderer>(std::move(sprite));
  r.setSortingOrder(kOrderHint);
  o.SetActive(false);
  return o;
}

}  // namespace

TutorialMessage& TutorialMessage::Create(GameObject& uiParent, GameManager& manager) {
  World& world = uiParent.world();
  RectTransform& panel = UiBuilder::Rect(uiParent, "tip panel");
  GameObject& p = panel.gameObject();

  // The overlay starts fully transparent and lets touches through; only a lesson that darkens the
  // screen makes it black and touchable.
  UiImage& overlay = UiBuilder::Fill(p, "overlay", Color{1, 1, 1, 0});
  overlay.setRaycastTarget(false);

  GameObject& balloon = p.CreateChild("balloon");
  UiBuilder::rectOf(balloon).place({0.5f, 0.64f}, {0.5f, 0.5f}, {0, 0}, {520, 210});
  UiImage& face = balloon.AddComponent<UiImage>();
  face.setSkin("panel yellow", UiBuilder::kBorderScale);
  face.setRaycastTarget(true);
  if (Resources::hasSprite("Tobb/still")) {
    GameObject& tobb = balloon.CreateChild("tobb");
    UiBuilder::rectOf(tobb).place({0, 0.5f}, {0.5f, 0.5f}, {88, 6}, {140, 140});
    tobb.AddComponent<UiImage>(Resources::getSprite("Tobb/still")).setPreserveAspect(true);
  }
  UiText& title = UiBuilder::Text(balloon, "title", "", 30, Color::fromRgba8(58, 40, 96));
  title.setBold(true);
  title.setShrinkToFit(20);
  title.gameObject().GetComponent<RectTransform>()->stretch(170, 72, 26, 24);
  UiButton& ok = UiBuilder::Button(balloon, "dismiss button", "Got it!", "button green", {190, 62});
  ok.gameObject().GetComponent<RectTransform>()->place({1, 0}, {1, 0}, {-26, 20}, {190, 62});
  balloon.SetActive(false);

  // The hints on the play screen and the pulses round the goodie buttons.
  GameObject& aim =
      hint(world, "aim hint", Resources::hasSprite("Play/tap hand") ? Resources::getSprite("Play/tap hand") : nullptr);
  // The arrows are a child of the aiming hand, so they swing with it and are shown and hidden with
  // it.
  GameObject& arrows = aim.CreateChild("arrows");
  arrows.transform().setLocalPosition({0, 0.55f, 0});
  auto& both = arrows.AddComponent<TextRenderer>("\xE2\x97\x80      \xE2\x96\xB6");
  both.setFontSize(0.34f);
  both.setBold(true);
  both.setColor(Color::fromRgba8(255, 214, 74));
  both.setAlignment(TextAlignment::Center);
  both.setSortingOrder(kOrderHint + 1);
  GameObject& arrow =
      hint(world, "danger bar arrow",
           Resources::hasSprite(StoryArt::kHintArrow) ? Resources::getSprite(StoryArt::kHintArrow) : nullptr);

  auto& tip = p.AddComponent<TutorialMessage>();
  tip.tutorialMessagePanel = &balloon;
  tip.tutorialMessageTitle = &title;
  tip.overlayImage = &overlay;
  tip.aimTutorialAnimation = &aim;
  tip.dangerBarArrowAnimation = &arrow;
  tip.gameManager = &manager;
  const auto sheet = glowSheet();
  // Three rings are made here; the danger bar and vise goodies use animators the manager already
  // has. All five are sent the same "scale" trigger.
  tip.stoneGoodieAnimator = pulseOn(world, "button bomb", sheet);
  tip.rowBuilderGoodieAnimator = pulseOn(world, "button row builder", sheet);
  tip.wildCardGoodieAnimator = pulseOn(world, "button wildcard", sheet);
  tip.emptyDangerBarGoodieAnimator = manager.dangerGoodieAnimator;
  tip.pushViceUpGoodieAnimator = manager.viseGoodieAnimator;
  // The closing animation: the trigger starts it, its end hides the balloon.
  p.AddComponent<SpriteAnimator>();
  // The listener holds a checked reference instead of the component itself, so a press after the
  // component is gone does nothing.
  Ref<TutorialMessage> self(&tip);
  ok.onClick().AddListener([self] {
    if (self) self->OnDismissClicked();
  });
  return tip;
}

// Listens for the exit trigger on the animator of the same object, which must be there by the time
// this runs. An animator assigned beforehand is kept, and other triggers are ignored.
void TutorialMessage::Awake() {
  if (!tooltipAnimator) tooltipAnimator = GetComponent<SpriteAnimator>();
  if (SpriteAnimator* animator = tooltipAnimator.get())
    tooltipTriggers_ = animator->triggered().subscribe([this](const std::string& trigger) {
      if (trigger == TOOLTIP_EXIT) closeBalloon();
    });
}

// Both the subscription and the tween's completion capture this component, so both must end before
// it goes.
void TutorialMessage::OnDestroy() {
  tooltipTriggers_ = {};
  if (closing_) world().tweens().cancel(closing_);
}

// A null lesson leaves a balloon that is already up as it is and only runs the callback.
void TutorialMessage::ShowTutorialMessagePanel(Tutorial* tutorial) {
  if (!tutorial) {
    if (onDismissed) onDismissed();
    return;
  }
  setMessageTitle(tutorial->GetTitle());
  setActive(tutorialMessagePanel, true);
  // An earlier lesson's hints go, should its balloon never have been dismissed.
  turnOnAnimations(false, static_cast<const Tutorial*>(nullptr));
  // This must follow the clearing call, which would otherwise switch the new lesson's hints off
  // again.
  turnOnAnimations(true, tutorial);
}

void TutorialMessage::ShowTutorialMessagePanel(StoryQuest* storyQuest) {
  if (!storyQuest) {
    if (onDismissed) onDismissed();
    return;
  }
  setMessageTitle(storyQuest->GetTitle());
  setActive(tutorialMessagePanel, true);
  // The clearing goes through the Tutorial overload on purpose: a null quest would match every
  // level in the other one and start all five pulses, which take no notice of `on`.
  turnOnAnimations(false, static_cast<const Tutorial*>(nullptr));
  turnOnAnimations(true, storyQuest);
  blockInputAndMakeScreenDarkStoryQuest(storyQuest);
}

void TutorialMessage::setMessageTitle(const std::string& title) {
  std::string shown;
  // Line breaks are written out as \n so that one tip stays on one log line.
  for (char c : title) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  log::info("tip: \"" + shown + "\"");
  UiText* text = tutorialMessageTitle.get();
  if (!text) return;
  // An empty title hides the text object, so the words of the previous lesson do not stay in the
  // balloon.
  if (title.empty()) {
    text->gameObject().SetActive(false);
    return;
  }
  text->setText(title);
  text->gameObject().SetActive(true);
}

// Null matches both hints, which is how they are switched off together. Otherwise phase 0 step 0
// gets the aiming hand, phase 0 step 1 the arrow, and other lessons change neither.
void TutorialMessage::turnOnAnimations(bool on, const Tutorial* tutorial) {
  if (!tutorial || (tutorial->phase == 0 && tutorial->step == 0)) setActive(aimTutorialAnimation, on);
  if (!tutorial || (tutorial->phase == 0 && tutorial->step == 1)) setActive(dangerBarArrowAnimation, on);
}

void TutorialMessage::turnOnAnimations(bool on, const StoryQuest* storyQuest) {
  // Levels are compared as numbered by level(): 0 and 1 switch a hint, while 60, for example, only
  // pulses the row builder button.
  const auto at = [storyQuest](std::int32_t level) { return !storyQuest || storyQuest->level() == level; };
  if (at(0)) setActive(aimTutorialAnimation, on);
  if (at(1)) setActive(dangerBarArrowAnimation, on);
  if (at(59)) pulse(stoneGoodieAnimator);
  if (at(60)) pulse(rowBuilderGoodieAnimator);
  if (at(61)) pulse(wildCardGoodieAnimator);
  if (at(36)) pulse(emptyDangerBarGoodieAnimator);
  if (at(37)) pulse(pushViceUpGoodieAnimator);
}

void TutorialMessage::pulse(const Ref<SpriteAnimator>& animator) {
  // The pulses end by themselves: with 3 pulses 2 s apart the triggers come at about 0, 2 and 4 s.
  if (animator) StartCoroutine(setTriggerXTimesEveryXSeconds(animator, kPulseTrigger, kPulses, kPulseSeconds));
}

// The animator reference and the trigger are taken by value because the routine goes on after its
// caller has returned. The first trigger comes before any wait, so even a count of 0 gives one
// pulse. The animator is looked up again after each wait, as it may have gone meanwhile.
Routine TutorialMessage::setTriggerXTimesEveryXSeconds(Ref<SpriteAnimator> animator, std::string trigger, int loops,
                                                       float secondsToWait) {
  int set = 0;
  if (SpriteAnimator* a = animator.get()) a->SetTrigger(trigger);
  ++set;
  while (set < loops) {
    co_await WaitForSeconds(secondsToWait);
    if (SpriteAnimator* a = animator.get()) a->SetTrigger(trigger);
    ++set;
  }
}

void TutorialMessage::blockInputAndMakeScreenDarkStoryQuest(const StoryQuest* storyQuest) {
  if (!storyQuest || !storyQuest->ShowDarkTutorialBG()) return;
  GlobalInputBlock::setBlocked(true);
  if (UiImage* overlay = overlayImage.get()) {
    overlay->setColor(Color{0, 0, 0, kDarkAlpha});
    overlay->setRaycastTarget(true);
  }
  // Remembers that the block was set here, so that dismissing undoes it once, and does not touch
  // input after a lesson that set none.
  blockingInput = true;
  if (GameManager* m = gameManager.get()) m->BlockInput(false);
}

// Takes the hints down together with the balloon; the closing tween ends here too.
void TutorialMessage::hideTutorialMessagePanel() {
  turnOnAnimations(false, static_cast<const Tutorial*>(nullptr));
  setActive(tutorialMessagePanel, false);
}

bool TutorialMessage::showing() const {
  const GameObject* balloon = tutorialMessagePanel.get();
  return !closing_ && balloon && balloon->activeInHierarchy();
}

void TutorialMessage::OnDismissClicked() {
  // A second press while the balloon closes dismisses nothing more.
  const GameObject* balloon = tutorialMessagePanel.get();
  // A missing balloon does not stop the press, since the input block must still be lifted and the
  // callback run.
  if (closing_ || (balloon && !balloon->activeSelf())) return;
  AudioManager::PlayButtonClick();
  if (blockingInput) {
    GlobalInputBlock::setBlocked(false);
    if (UiImage* overlay = overlayImage.get()) {
      overlay->setColor(Color{1, 1, 1, 0});
      overlay->setRaycastTarget(false);
    }
    // The play screen stays blocked until the end of the frame, so the press that dismisses the
    // balloon is not also taken as play.
    StartCoroutine(unblockInputRoutine());
    blockingInput = false;
  }
  if (SpriteAnimator* animator = tooltipAnimator.get())
    animator->SetTrigger(TOOLTIP_EXIT);
  else
    hideTutorialMessagePanel();
  // The callback runs at the press and does not wait for the closing tween.
  if (onDismissed) onDismissed();
}

Routine TutorialMessage::unblockInputRoutine() {
  co_await WaitForEndOfFrame();
  if (GameManager* m = gameManager.get()) m->UnblockInput(false);
}

void TutorialMessage::closeBalloon() {
  GameObject* balloon = tutorialMessagePanel.get();
  if (!balloon || !balloon->activeSelf()) return;
  TweenManager& tweens = world().tweens();
  closing_ = tweens.scale(*balloon, 0.0f, kCloseSeconds, Ease::InQuad);
  Ref<GameObject> target(balloon);
  tweens.onComplete(closing_, [this, target] {
    closing_ = 0;
    // The tween leaves the balloon at scale 0; without this reset it would be invisible the next
    // time it is shown.
    if (GameObject* b = target.get()) b->transform().setLocalScale(1.0f);
    hideTutorialMessagePanel();
  });
}

void TutorialMessage::Update() { moveHints(); }

// The hand swings to and fro over the board; the arrow bobs over the danger meter's marker.
void TutorialMessage::moveHints() {
  const float t = static_cast<float>(world().time().time);
  if (GameObject* aim = aimTutorialAnimation.get(); aim && aim->activeSelf()) {
    const GameObject* cannon = GameManager::cannon();
    const Vec3 base = cannon ? cannon->transform().position() : Vec3{0, -3.5f, 0};
    // The hand swings 1.1 to each side of the cannon, once in about 2.9 s. Without a cannon it
    // swings round x = 0 at y = -3.5 + 2.5 = -1.
    aim->transform().setLocalPosition({base.x + 1.1f * std::sin(t * 2.2f), base.y + 2.5f, 0});
  }
  if (GameObject* arrow = dangerBarArrowAnimation.get(); arrow && arrow->activeSelf()) {
    const GameObject* energy = GameManager::energy();
    const Vec3 base = energy ? energy->transform().position() : Vec3{1.5f, -3.5f, 0};
    // The absolute sine makes the arrow bounce between 0.32 and 0.46 above the marker, about every
    // 0.7 s.
    arrow->transform().setLocalPosition({base.x, base.y + 0.32f + 0.14f * std::abs(std::sin(t * 4.5f)), 0});
  }
}

}  // namespace zibbo
