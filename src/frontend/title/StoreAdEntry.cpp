/*
 * Builds the merchandise entry as a template and turns each copy into a text or a picture entry.
 * RegisterTemplate lays out a card, a picture, a hidden text and a button; SetupElement then picks
 * which of the two shows and stores the address and name. A tap reads those two in OnClick, so
 * SetupElement has to run before the entry is offered for tapping.
 */
#include "frontend/title/StoreAdEntry.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/panels/PanelParts.h"
#include "online/AnalyticsComponent.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "ui/RectTransform.h"
#include "ui/UiBuilder.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"
#include "ui/UiText.h"

namespace zibbo {

void StoreAdEntry::SetupElement(std::shared_ptr<const Sprite> MerchImage, std::string_view itemUrl,
                                std::string_view textInsteadOfImage, std::optional<std::string> name) {
  // The text wins: when both a text and a picture are given, the picture is not used.
  const bool text = !textInsteadOfImage.empty();
  if (UiText* t = TextInsteadOfImage.get()) {
    t->gameObject().SetActive(text);
    if (text) t->setText(std::string(textInsteadOfImage));
  }
  if (UiImage* image = StoreItemImage.get()) {
    image->gameObject().SetActive(!text);
    if (!text) image->setSprite(std::move(MerchImage));
  }
  // Settled here and not at the tap, so a later change of the remote address does not reach this
  // entry.
  itemStoreUrl = itemUrl.empty() ? RemoteConfigSettings::ZibboGearUrl() : std::string(itemUrl);
  itemName = std::move(name);
}

void StoreAdEntry::OnClick() {
  AnalyticsComponent::ZibboGearClick(itemName ? std::optional<std::string_view>(*itemName) : std::nullopt);
  PanelParts::openLink(itemStoreUrl);
}

void StoreAdEntry::RegisterTemplate(World& world) {
  if (world.hasTemplate(kTemplate)) return;
  world.registerTemplate(std::string(kTemplate), [](GameObject& entry) {
    RectTransform& rect = UiBuilder::rectOf(entry);
    rect.place({0, 0.5f}, {0, 0.5f}, {}, {kSize, kSize});
    auto& card = entry.AddComponent<UiImage>(UiSkin::roundedRect(), Color::fromRgba8(250, 246, 255));
    card.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
    card.setRaycastTarget(true);
    auto& self = entry.AddComponent<StoreAdEntry>();

    UiImage& picture = UiBuilder::Fill(entry, "StoreItemImage", Color::white());
    picture.setPreserveAspect(true);
    picture.gameObject().GetComponent<RectTransform>()->stretch(10, 10, 10, 10);
    self.StoreItemImage = &picture;

    UiText& text = UiBuilder::Text(entry, "TextInsteadOfImage", "", 30, PanelParts::kInk);
    text.setBold(true);
    text.gameObject().GetComponent<RectTransform>()->stretch(8, 8, 8, 8);
    text.gameObject().SetActive(false);
    self.TextInsteadOfImage = &text;

    auto& button = entry.AddComponent<UiButton>();
    button.setTargetGraphic(&card);
    // The listener looks the entry up through a Ref, so if the entry is gone a tap only plays the
    // click.
    Ref<StoreAdEntry> ref(&self);
    button.onClick().AddListener([ref] {
      AudioManager::PlayButtonClick();
      if (StoreAdEntry* e = ref.get()) e->OnClick();
    });
  });
}

}  // namespace zibbo
