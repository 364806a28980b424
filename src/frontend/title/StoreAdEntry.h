#pragma once
// One entry of the merchandise strip: a picture of an item, or the text that leads to the
// merchandise page, opening its page when tapped.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"

namespace zibbo {

class UiImage;
class UiText;
class World;

class StoreAdEntry : public Component {
 public:
  static constexpr std::string_view kTemplate = "Title/merch entry";
  static constexpr float kSize = 150;

  Ref<UiImage> StoreItemImage;
  Ref<UiText> TextInsteadOfImage;
  std::string itemStoreUrl;
  std::optional<std::string> itemName;

  // A text entry when `textInsteadOfImage` is not empty, else a picture entry; an empty
  // address opens the merchandise page.
  void SetupElement(std::shared_ptr<const Sprite> MerchImage, std::string_view itemUrl,
                    std::string_view textInsteadOfImage, std::optional<std::string> name);
  // Reports the tap, then opens the page.
  void OnClick();

  // The entry's template, once per world.
  static void RegisterTemplate(World& world);
};

}  // namespace zibbo
