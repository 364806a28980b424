#pragma once
// The title screen's merchandise strip: a text entry that leads to the merchandise page, then
// one picture entry per item of the remote list whose picture arrived, in list order. The
// pictures come through the title screen's cache (ZibboUtilities); the strip is built once,
// when every download of the visit has ended and at least one picture arrived.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"
#include "frontend/title/storeItem.h"

namespace zibbo {

class GameObject;
class RectTransform;
class ScrollRectEx;
class StoreAdEntry;
class TitleManager;
class UiImage;

class StoreAdSlider : public Component {
 public:
  static constexpr std::string_view kFirstEntryText = "Get\nZibbo\nGear!";
  static constexpr std::string_view kFirstEntryName = "ZibboGear";
  static constexpr float kSpacing = 14;

  Ref<TitleManager> titleManager;
  Ref<GameObject> MerchContainerScrollView;
  std::string StoreAdSliderEntryTemplate{"Title/merch entry"};
  Ref<RectTransform> StoreAdSliderGrid;
  Ref<ScrollRectEx> StoreAdSliderScrollrect;
  Ref<GameObject> StoreAdSliderContainer, ScrollView;
  Ref<UiImage> BgImage;
  std::string fileDirectory{"merchandiseImages"};
  bool itemsReady = false;
  bool MerchListSetup = false;
  std::optional<std::vector<storeItem>> storeItems;
  std::vector<Ref<StoreAdEntry>> storeAdEntries;

  // Reads "StoreItems" and starts the picture downloads.
  void populateItemAttributesArray();
  void ShowStore(bool show);

  // Item `i`'s download has ended, with its picture or none.
  void itemLoaded(std::size_t i, std::shared_ptr<const Sprite> picture);

  // The strip inside `parent`, hidden: its frame, scroll view and entry grid.
  static StoreAdSlider& Create(GameObject& parent);

 private:
  void fetch();
  void cleanCacheFolder() const;
  void buildStrip();
  void addEntry(std::shared_ptr<const Sprite> picture, std::string_view url, std::string_view text,
                std::optional<std::string> name);
};

}  // namespace zibbo
