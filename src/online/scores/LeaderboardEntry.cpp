/*
 * Builds leaderboard rows from two templates and fills them with a player's entry.
 * RegisterTemplates gives the world a builder for each look; the builder lays out the parts and
 * stores their handles in the component, and SetupElement later writes the entry through those
 * handles. The flag given to SetupElement should match the template the row was made from, since
 * it picks the score's wording and the colours.
 */
#include "online/scores/LeaderboardEntry.h"

#include "core/TextFormat.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "online/social/SocialGraphUtil.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

namespace {

const Color kInk = Color::fromRgba8(44, 36, 70);
const Color kNoPicture = Color::fromRgba8(150, 150, 160, 140);
constexpr float kPictureSize = 72;

// Every part sits at a fixed place around the row's centre, so a panel can scale the parts
// and the row alike.
void buildRow(GameObject& row, bool slidingMenu) {
  constexpr float w = LeaderboardEntry::kRowWidth, h = LeaderboardEntry::kRowHeight;
  RectTransform& rect = UiBuilder::rectOf(row);
  rect.place({0.5f, 1}, {0.5f, 1}, {}, {w, h});
  auto& entry = row.AddComponent<LeaderboardEntry>();
  // Anchor and pivot are both the middle, so each position is the offset of a part's centre from
  // the row's centre.
  const auto at = [](Component& part, Vec2 centre, Vec2 size) {
    part.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
  };

  UiImage& background = UiBuilder::Fill(row, "Background", slidingMenu ? Color::white() : Color{1, 1, 1, 0.12f});
  background.setSprite(UiSkin::roundedRect());
  background.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 0.6f);
  at(background, {0, 0}, {w - 8, h - 6});

  UiImage& picture = UiBuilder::Fill(row, "ProfilePicture", kNoPicture);
  picture.setSprite(UiSkin::disc());
  picture.setPreserveAspect(true);
  // The picture starts 16 in from the row's left edge: -240 + 16 + 36 puts its centre at -188.
  at(picture, {-w / 2 + 16 + kPictureSize / 2, 0}, {kPictureSize, kPictureSize});

  // Other players typed their names: they show as typed, never as markup.
  const Color ink = slidingMenu ? kInk : Color::white();
  UiText& name = UiBuilder::Text(row, "Name", "", 30, ink, TextAlignment::Left);
  name.setRichText(false);
  name.setBold(true);
  name.setWrap(false);
  name.setShrinkToFit(18);
  // With a width of 480 the name runs from -136 to 90, a box 226 wide centred at -23. Longer names
  // shrink to fit it and do not wrap.
  const float nameLeft = -w / 2 + 104, nameRight = w / 2 - 150;
  at(name, {(nameLeft + nameRight) / 2, 0}, {nameRight - nameLeft, h - 12});

  UiText& score = UiBuilder::Text(row, "Score", "", slidingMenu ? 24 : 26, ink, TextAlignment::Right);
  score.setRichText(false);
  score.setBold(true);
  score.setWrap(false);
  score.setShrinkToFit(14);
  at(score, {w / 2 - 18 - 70, 0}, {140, h - 12});

  entry.Name = &name;
  entry.Score = &score;
  entry.Background = &background;
  entry.ProfilePicture = &picture;
}

}  // namespace

void LeaderboardEntry::SetupElement(int rank, const GameStateManager::ScoreEntry& entry, bool isSlidingMenu) {
  if (UiText* name = Name.get()) name->setText(entry.name.value_or(""));
  const std::int32_t score = SocialGraphUtil::GetScoreFromEntry(entry);
  if (isSlidingMenu) {
    // Ranks 1, 3, 5 get the dark background with white text, even ranks the light one with dark
    // text.
    const bool odd = rank % 2 != 0;
    if (UiText* text = Score.get()) text->setText("SCORE\n" + TextFormat::integer(score));
    if (UiImage* background = Background.get()) background->setColor(odd ? oddColor : evenColor);
    // The texts read on either background.
    const Color ink = odd ? Color::white() : kInk;
    if (UiText* name = Name.get()) name->setColor(ink);
    if (UiText* text = Score.get()) text->setColor(ink);
  } else if (UiText* text = Score.get()) {
    text->setText("Score: " + TextFormat::integer(score));
  }
  // Without an id or a loaded picture the row keeps the picture it has, which on a new row is the
  // grey disc.
  if (!entry.id) return;
  const auto it = GameStateManager::FriendImages.find(*entry.id);
  if (it == GameStateManager::FriendImages.end() || !it->second) return;
  if (UiImage* picture = ProfilePicture.get()) {
    picture->setSprite(Sprite::whole(it->second));
    // The colour tints the sprite, so the placeholder's half-transparent grey has to be replaced
    // by white.
    picture->setColor(Color::white());
  }
}

// May be called again for the same world: a template that is already registered is left as it is.
void LeaderboardEntry::RegisterTemplates(World& world) {
  if (!world.hasTemplate(kSlidingMenuTemplate))
    world.registerTemplate(std::string(kSlidingMenuTemplate), [](GameObject& row) { buildRow(row, true); });
  if (!world.hasTemplate(kTemplate))
    world.registerTemplate(std::string(kTemplate), [](GameObject& row) { buildRow(row, false); });
}

}  // namespace zibbo
