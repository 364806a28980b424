/*
 * Plays one story chapter, steered by the statics: Awake hides the parts and wires up the buttons
 * and player events, then SetMovie branches on Mode. A comic page shows at once, while a film is
 * first prepared and the player's events carry it on to playing, to its end or to an error. A tap
 * on a comic, the film's end, an error and the confirmed exit all meet in RemoveCinematics, where
 * removed_ lets the closing work run only once.
 */
#include "gameplay/screen/CinematicManager.h"

#include "art/FilmScreen.h"
#include "art/StoryArt.h"
#include "art/StoryBook.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/VideoPlayer.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingAnimation.h"
#include "online/AnalyticsComponent.h"
#include "profile/PlayerData.h"
#include "ui/EventSystem.h"
#include "ui/SpriteText.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"

namespace zibbo {

CinematicManager::VoidCallback CinematicManager::callback;
std::int32_t CinematicManager::index = 0;
CinematicManager::CinematicMode CinematicManager::Mode = CinematicMode::SpriteMode;

namespace {

// The statics outlive any one manager, so the hook puts them back to their starting values and no
// old callback stays behind.
const ResetHooks::Registrar reset("CinematicManager", [] {
  CinematicManager::callback = nullptr;
  CinematicManager::index = 0;
  CinematicManager::Mode = CinematicManager::CinematicMode::SpriteMode;
});

// Passes over a null object and one already in the wanted state, so SetActive is called only for a
// real change.
void setActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

// Both tables are indexed by chapter. A chapter without a film still gets an entry, an empty path,
// because leaving it out would shift the later ones.
CinematicManager::CinematicManager() {
  for (int chapter = 0; chapter < kChapters; ++chapter) {
    skipFramesByIndex[static_cast<std::size_t>(chapter)] = StoryBook::cuts(chapter);
    videoClips.push_back(StoryBook::film(chapter) ? StoryArt::filmPath(chapter) : std::string());
  }
}

// Chapters count from 0 and pages from 1, so chapter 0 gives a name ending in "01". Story quest
// mode puts its own folder in front of the same name.
std::string CinematicManager::comicName(std::int32_t chapter) {
  const std::string name = std::string(StoryArt::kComicPrefix) + TextFormat::twoDigits(chapter + 1);
  return PlayerData::UsingStoryQuestMode() ? "StoryQuest\\comics\\" + name : name;
}

void CinematicManager::Awake() {
  // Everything is hidden first, so that SetMovie has only to turn on what its mode needs.
  if (UiImage* c = cinematic1.get()) setActive(&c->gameObject(), false);
  if (UiImage* c = cinematic2.get()) setActive(&c->gameObject(), false);
  setActive(cinematicVideoPlayerParent.get(), false);
  setActive(screenImage.get(), false);
  for (const Ref<UiButton>& b : AudioButtons)
    if (UiButton* button = b.get()) setActive(&button->gameObject(), false);
  if (UiButton* b = exitButton.get()) setActive(&b->gameObject(), false);
  setActive(exitVideoPromt.get(), false);

  // The button handlers hold a Ref instead of a bare pointer, so a click that comes after the
  // manager has gone finds nothing and does nothing.
  Ref<CinematicManager> self(this);
  const auto bind = [self](const Ref<UiButton>& button, void (CinematicManager::*handler)()) {
    if (UiButton* b = button.get())
      b->onClick().AddListener([self, handler] {
        if (CinematicManager* m = self.get()) (m->*handler)();
      });
  };
  bind(exitVideoPromtExitButton, &CinematicManager::OnExitVideoButtonClicked);
  bind(exitVideoPromtDismissButton, &CinematicManager::OnExitVideoPromtDismissButtonClicked);
  bind(exitButton, &CinematicManager::OnExitButtonClicked);
  for (const Ref<UiButton>& b : AudioButtons) bind(b, &CinematicManager::OnAudioButtonClicked);
  // Subscribed before SetMovie calls Prepare, so that neither its completion nor an error is
  // missed. These handlers capture a bare this, which is why OnDestroy has to drop the
  // subscriptions. Playing on awake is turned off because VideoPrepareCompleted starts the film.
  if (VideoPlayer* player = cinematicVideoPlayer.get()) {
    subscriptions_.push_back(player->loopPointReached.subscribe([this](VideoPlayer& p) { EndReached(p); }));
    subscriptions_.push_back(player->prepareCompleted.subscribe([this](VideoPlayer& p) { VideoPrepareCompleted(p); }));
    subscriptions_.push_back(
        player->errorReceived.subscribe([this](VideoPlayer& p, const std::string& why) { VideoError(p, why); }));
    player->setPlayOnAwake(false);
  }
  SetMovie();
  // A comic page is already up at this point. A film still has to be prepared, so hiding the
  // animation is left to VideoPrepareCompleted.
  if (Mode != CinematicMode::VideoMode) LoadingAnimation::Hide();
}

void CinematicManager::OnDestroy() { subscriptions_.clear(); }

void CinematicManager::SetMovie() {
  if (Mode == CinematicMode::VideoMode) {
    setActive(screenImage.get(), true);
    for (const Ref<UiButton>& b : AudioButtons)
      if (UiButton* button = b.get()) setActive(&button->gameObject(), true);
    if (UiButton* b = exitButton.get()) setActive(&b->gameObject(), true);
    // The music stops for the film and comes back after it; the player's setting stays.
    if (PlayerData::musicActive()) {
      toggleMusicOnDismiss = true;
      AudioManager::StopAllMusic();
    }
    // An index outside the list and a chapter without a film both end as a null clip, so the steps
    // below have one failure to handle instead of two.
    const bool known = index >= 0 && index < static_cast<std::int32_t>(videoClips.size());
    const std::string path = known ? videoClips[static_cast<std::size_t>(index)] : std::string();
    clip_ = path.empty() ? nullptr : Resources::getFilm(path);
    if (!clip_) log::warning("Cinematics: chapter " + TextFormat::integer(index) + " has no film");
    if (VideoPlayer* player = cinematicVideoPlayer.get()) player->setClip(clip_);
    setActive(cinematicVideoPlayerParent.get(), true);
    // The flag says that music was on when the film began. A player with effects off but music on
    // therefore still hears the film, and only one with both off starts it muted.
    enableVideoAudio(PlayerData::sfxActive() || toggleMusicOnDismiss);
    AnalyticsComponent::ShowCinematic(index, true, clip_ ? path : std::string(), audioEnabled);
    if (clip_) log::info("Cinematics: film " + path);
    // A film that cannot be prepared reports so on the next frame, which ends the chapter.
    if (VideoPlayer* player = cinematicVideoPlayer.get()) player->Prepare();
    return;
  }
  setActive(screenImage.get(), false);
  for (const Ref<UiButton>& b : AudioButtons)
    if (UiButton* button = b.get()) setActive(&button->gameObject(), false);
  if (UiButton* b = exitButton.get()) setActive(&b->gameObject(), false);
  const std::string name = comicName(index);
  AnalyticsComponent::ShowCinematic(index, false, name, audioEnabled);
  log::info("Cinematics: comic page " + Resources::normalPath(name));
  // Chapters up to 7 use the first page image and later ones the second; each has its own backdrop
  // and its own set of words.
  UiImage* image = index <= 7 ? cinematic1.get() : cinematic2.get();
  if (image) showComic(*image, name);
}

void CinematicManager::showComic(UiImage& image, const std::string& name) {
  // The words depend on the picture: if the sprite is missing, or the name is not that of a comic
  // page, the title and captions are emptied so that no words stand without their page.
  image.setSprite(Resources::hasSprite(name) ? Resources::getSprite(name) : nullptr);
  if (!image.sprite()) log::warning("Cinematics: no comic page " + name);
  const ComicWords& words = comicWords[&image == cinematic1.get() ? 0 : 1];
  const int page = StoryArt::comicPage(name);
  const StoryBook::ComicPage* comic = page >= 0 && image.sprite() ? &StoryBook::comic(page) : nullptr;
  if (SpriteText* t = words.title.get()) t->setText(comic ? std::string(comic->title) : std::string());
  for (std::size_t i = 0; i < words.captions.size(); ++i)
    if (SpriteText* t = words.captions[i].get())
      t->setText(comic ? std::string(comic->panels[i].caption) : std::string());
  setActive(&image.gameObject(), true);
}

// audioEnabled and the button pictures follow the request even when there is no player or track to
// mute. VideoPrepareCompleted calls this again, so tracks that become known only by preparing are
// set too.
void CinematicManager::enableVideoAudio(bool enable) {
  if (VideoPlayer* player = cinematicVideoPlayer.get())
    for (int track = 0; track < player->audioTrackCount(); ++track) player->SetDirectAudioMute(track, !enable);
  audioEnabled = enable;
  for (const Ref<UiImage>& i : AudioButtonImages)
    if (UiImage* image = i.get()) image->setSprite(enable ? AudioOnSprite : AudioOffSprite);
}

void CinematicManager::VideoPrepareCompleted(VideoPlayer& player) {
  LoadingAnimation::Hide();
  enableVideoAudio(PlayerData::sfxActive() || toggleMusicOnDismiss);
  // The screen follows the player and is shown before Play, so the film's first frames have
  // somewhere to appear.
  if (FilmScreen* screen = rawImage.get()) {
    screen->follow(&player);
    setActive(&screen->gameObject(), true);
  }
  AnalyticsComponent::CinematicVideoPlay(index);
  player.Play();
}

void CinematicManager::VideoError(VideoPlayer&, const std::string& message) {
  log::error("Cinematics: the film of chapter " + TextFormat::integer(index) + " cannot play (" + message +
             "); the chapter ends");
  // An error closes the chapter the same way a finished film does, so the caller's callback still
  // runs and the story can go on.
  RemoveCinematics();
}

void CinematicManager::EndReached(VideoPlayer&) { RemoveCinematics(); }

// Tells a tap meant for a button from one meant for the film; without it, pressing the sound
// button would also skip to the next shot.
bool CinematicManager::isFilmButton(const GameObject* object) const {
  if (!object) return false;
  const auto is = [object](const Ref<UiButton>& b) { return b && &b->gameObject() == object; };
  for (const Ref<UiButton>& b : AudioButtons)
    if (is(b)) return true;
  return is(exitButton) || is(exitVideoPromtExitButton) || is(exitVideoPromtDismissButton);
}

void CinematicManager::Update() {
  if (removed_) return;
  const InputSnapshot& input = world().input();
  const EventSystem* events = EventSystem::current();
  const bool onButton = isFilmButton(events ? events->currentSelectedGameObject() : nullptr);
  // The back key counts whatever is selected, while a pointer press counts only away from the
  // film's buttons.
  if (!input.backPressed && !(input.pointerDown && !onButton)) return;
  if (Mode != CinematicMode::VideoMode) {
    RemoveCinematics();
    return;
  }
  VideoPlayer* player = cinematicVideoPlayer.get();
  // The exit prompt pauses the film, so taps skip nothing while it is open. The index is checked
  // because the cut table has entries for 0 to 13 only.
  if (!player || !player->isPlaying() || index < 0 || index >= kChapters) return;
  const int current = player->frame();
  // Takes the first cut beyond the current frame, which is the nearest one as long as the list
  // ascends. With cuts at 100, 250 and 400, a tap at frame 250 jumps to 400, and a tap at 400 or
  // later changes nothing.
  for (int frame : skipFramesByIndex[static_cast<std::size_t>(index)])
    if (frame > current) {
      AnalyticsComponent::CinematicSkipFrame(index, current, frame);
      player->setFrame(frame);
      return;
    }
}

void CinematicManager::RemoveCinematics() {
  if (removed_) return;
  // Set before the callback runs, so that anything it triggers that leads back here returns at
  // once.
  removed_ = true;
  AnalyticsComponent::CinematicSceneRemoved(index);
  // Put back before the callback and not after it, so a callback that chooses the mode of another
  // chapter is not overwritten.
  Mode = CinematicMode::SpriteMode;
  if (callback) callback();
  AudioManager::PlayButtonClick();
  // Music starts again only if SetMovie stopped it; a player who had it off hears none.
  if (toggleMusicOnDismiss) {
    toggleMusicOnDismiss = false;
    AudioManager::PlayCurrentTrack();
  }
  if (VideoPlayer* player = cinematicVideoPlayer.get()) player->Pause();
  // This destroys only the manager's own object; unloading the scene takes away the pages, the
  // player and the buttons.
  world().Destroy(&gameObject());
  world().UnloadSceneAsync(kSceneName);
}

void CinematicManager::OnAudioButtonClicked() {
  // Changes the sound of this film only, as no player setting is written. The event below reports
  // the new state.
  enableVideoAudio(!audioEnabled);
  AnalyticsComponent::CinematicAudioToggle(audioEnabled, index);
}

void CinematicManager::OnExitButtonClicked() {
  VideoPlayer* player = cinematicVideoPlayer.get();
  // A film that is still being prepared, or is already paused by the prompt, ignores the button,
  // so the prompt cannot be opened twice.
  if (!player || !player->isPlaying()) return;
  player->Pause();
  player->setTargetAlpha(kPromptAlpha);
  setActive(exitVideoPromt.get(), true);
}

void CinematicManager::OnExitVideoButtonClicked() {
  AnalyticsComponent::OnCinematicExitVideoBtnClicked();
  RemoveCinematics();
}

void CinematicManager::OnExitVideoPromtDismissButtonClicked() {
  AnalyticsComponent::CinematicVideoResume();
  // Undoes what OnExitButtonClicked did: the prompt goes, the picture returns from half to full
  // opacity, and the film plays on from where it paused.
  setActive(exitVideoPromt.get(), false);
  if (VideoPlayer* player = cinematicVideoPlayer.get()) {
    player->setTargetAlpha(1.0f);
    player->Play();
  }
}

}  // namespace zibbo
