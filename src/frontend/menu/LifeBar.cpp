/*
 * Builds the lives pill and keeps it current in two ways: the manager's event switches between the
 * normal and unlimited looks, while Update rewrites the count and the countdown. Taps on the plus
 * button or the bar end in the same popup call. Awake wires whatever the fields hold at that
 * moment, so Create fills them while the object is inactive.
 */
#include "frontend/menu/LifeBar.h"

#include "engine/GameObject.h"
#include "engine/TextRenderer.h"
#include "frontend/AudioManager.h"
#include "frontend/menu/OutOfLifePopup.h"
#include "frontend/panels/PanelParts.h"
#include "profile/LifeMechanism.h"
#include "profile/PlayerData.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

void LifeBar::Awake() {
  LifeMechanism* lives = LifeMechanism::Instance();
  const Ref<LifeBar> self(this);
  if (lives)
    lifeType_ = lives->onLifeTypeChangedEvent.subscribe([self](bool unlimited) {
      if (LifeBar* bar = self.get()) bar->onLifeTypeChanged(unlimited);
    });
  if (UiButton* plus = greenPlusButton.get())
    plus->onClick().AddListener([self] {
      if (LifeBar* bar = self.get()) bar->onPlusButtonPressed();
    });
  if (UiButton* whole = LifeBarButton.get())
    whole->onClick().AddListener([self] {
      if (LifeBar* bar = self.get()) bar->onLifeBarButtonPressed();
    });
  // The event reports only later changes, so the present state is applied by hand; without a
  // manager the bar takes the normal look.
  onLifeTypeChanged(lives && lives->UnlimitedLifeForTime());
}

void LifeBar::onLifeTypeChanged(bool unlimited) {
  if (UiImage* heart = heartImage.get()) {
    const auto& sprite = unlimited ? unlimitedHeartSprite : heartSprite;
    // A missing picture leaves the heart as it was.
    if (sprite) heart->setSprite(sprite);
  }
  if (TextRenderer* count = LivesLeftText.get()) count->gameObject().SetActive(!unlimited);
}

void LifeBar::Update() {
  // The count is written before the early return below, so it stays current even without a time
  // text or a manager.
  if (TextRenderer* count = LivesLeftText.get()) count->setText(std::to_string(PlayerData::NumberOfLives()));
  TextRenderer* time = TimeToNextLifeText.get();
  const LifeMechanism* lives = LifeMechanism::Instance();
  if (!time || !lives) return;
  // Up to five characters keep size 30, as in 59:59; a longer text such as 1:00:00, with seven,
  // drops to 25.
  std::string text = ShowFullText ? lives->GetTimeTillNextLifeString() : lives->TimeTillNextLifeString();
  // The hour format needs a smaller size to fit.
  time->setFontSize(text.size() > 5 ? kHourFontSize : kFontSize);
  time->setText(std::move(text));
}

void LifeBar::onLifeBarButtonPressed() { onPlusButtonPressed(); }

void LifeBar::onPlusButtonPressed() {
  AudioManager::PlayButtonClick();
  // The popup is looked up at the click, so it can be assigned after Awake has wired the buttons.
  if (OutOfLifePopup* popup = outOfLifePopup.get()) popup->ShowOutOfLifePopup();
}

// The manager may be gone already at the end of the run; the token is harmless either way.
void LifeBar::OnDestroy() { lifeType_.unsubscribe(); }

LifeBar& LifeBar::Create(GameObject& uiParent) {
  UiImage& pill = UiBuilder::Fill(uiParent, "LifeBar", Color{0, 0, 0, 0.35f});
  pill.setSprite(UiSkin::roundedRect());
  pill.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.4f);
  GameObject& o = pill.gameObject();
  // Awake binds from the fields: it waits until they are set.
  o.SetActive(false);
  // The pill takes the taps for the button that covers the whole bar; the disc below does the same
  // for the plus button.
  pill.setRaycastTarget(true);
  auto& whole = o.AddComponent<UiButton>();
  whole.setTargetGraphic(&pill);

  UiImage& heart = PanelParts::icon(o, "heart", "Icons/life");
  heart.gameObject().GetComponent<RectTransform>()->place({0, 0.5f}, {0.5f, 0.5f}, {34, 0}, {84, 84});
  UiText& count = UiBuilder::Text(heart.gameObject(), "LivesLeftText", "5", 34, Color::white());
  count.setBold(true);
  count.setWrap(false);
  count.setOutline(Color::fromRgba8(110, 20, 40), 2.5f);
  count.gameObject().GetComponent<RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 3}, {70, 50});
  UiText& time = UiBuilder::Text(o, "TimeToNextLifeText", "FULL", kFontSize, Color::white());
  time.setBold(true);
  time.setWrap(false);
  // The heart ends at x = 76 (34 + 42) and the plus button reaches 58 in from the right edge (32 +
  // 26), so insets of 80 and 64 keep the time between them.
  time.gameObject().GetComponent<RectTransform>()->stretch(80, 0, 64, 0);

  GameObject& plusObject = o.CreateChild("greenPlusButton");
  UiBuilder::rectOf(plusObject).place({1, 0.5f}, {0.5f, 0.5f}, {-32, 0}, {52, 52});
  UiImage& disc = UiBuilder::Fill(plusObject, "disc", Color::fromRgba8(60, 190, 90));
  disc.setSprite(UiSkin::disc());
  disc.setRaycastTarget(true);
  UiImage& mark = PanelParts::icon(plusObject, "plus", "Icons/plus");
  mark.gameObject().GetComponent<RectTransform>()->stretch(10, 10, 10, 10);
  auto& plus = plusObject.AddComponent<UiButton>();
  plus.setTargetGraphic(&disc);

  auto& bar = o.AddComponent<LifeBar>();
  bar.LivesLeftText = &count;
  bar.TimeToNextLifeText = &time;
  // Selects GetTimeTillNextLifeString as the source of the countdown in Update.
  bar.ShowFullText = true;
  bar.heartImage = &heart;
  bar.heartSprite = PanelParts::picture("Icons/life");
  bar.unlimitedHeartSprite = PanelParts::picture("Icons/unlimited life");
  bar.greenPlusButton = &plus;
  bar.LifeBarButton = &whole;
  // Lets Awake run, now that the buttons, texts and pictures it needs are in place.
  o.SetActive(true);
  return bar;
}

}  // namespace zibbo
