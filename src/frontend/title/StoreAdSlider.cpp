/*
 * Downloads the pictures of a remotely configured item list and builds the scrolling strip from
 * those that arrive. populateItemAttributesArray parses the list and fetch starts one loadItem
 * routine per item on the title manager. Each routine reports to itemLoaded, which waits for the
 * last report before buildStrip fills the grid through addEntry. MerchListSetup then tells the
 * title screen that there is a strip to show.
 */
#include "frontend/title/StoreAdSlider.h"

#include <limits>
#include <utility>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "frontend/title/StoreAdEntry.h"
#include "frontend/title/TitleManager.h"
#include "frontend/title/ZibboUtilities.h"
#include "frontend/title/storeItemsArray.h"
#include "online/cloud/RemoteConfigSettings.h"
#include "ui/RectTransform.h"
#include "ui/ScrollRectEx.h"
#include "ui/UiBuilder.h"
#include "ui/UiImage.h"
#include "ui/UiSkin.h"

namespace zibbo {

namespace {

// The strings are taken by value because the routine outlives the loop that starts it. While the
// slider lives, each way through ends in itemLoaded: an item without an address or with a failed
// download reports an empty picture, since one silent item would hold back the whole strip.
Routine loadItem(Ref<StoreAdSlider> slider, std::size_t i, std::string url, std::string folder,
                 std::int32_t cacheDateID) {
  StoreAdSlider* s = slider.get();
  TitleManager* title = s ? s->titleManager.get() : nullptr;
  std::shared_ptr<ZibboUtilities::CachedWWW> download;
  if (title && !url.empty())
    download = ZibboUtilities::getCachedWWW(*title, url, folder, url, std::numeric_limits<double>::max(), cacheDateID);
  else if (url.empty())
    log::warning("merchandise: an item has no imageURL; it has no picture");
  std::shared_ptr<const Sprite> picture;
  if (download) {
    // The plain pointer stays valid during the wait because this routine keeps `download` alive.
    const ZibboUtilities::CachedWWW* watched = download.get();
    auto done = [watched] { return watched->isDone; };
    co_await WaitUntil(done);
    WebResult& result = download->result;
    if (result.ok() && !result.texture.empty())
      picture = Sprite::whole(std::make_shared<Image>(std::move(result.texture)), 100.0f, {0.5f, 0.5f});
    else
      log::info("merchandise: the picture " + url + " did not arrive (" + result.error + ")");
  }
  if (StoreAdSlider* live = slider.get()) live->itemLoaded(i, std::move(picture));
}

}  // namespace

void StoreAdSlider::populateItemAttributesArray() {
  auto parsed = storeItemsArray::FromJson(RemoteConfigSettings::StoreItems());
  if (!parsed) return;
  storeItems = std::move(parsed->ItemAttributesArray);
  fetch();
}

void StoreAdSlider::ShowStore(bool show) {
  if (GameObject* container = MerchContainerScrollView.get()) container->SetActive(show);
}

// All or nothing: with a limit of 50, 50 files stay and 51 empty the whole folder. The count is
// compared as a signed 64-bit number, so a negative limit is not turned into a huge one.
void StoreAdSlider::cleanCacheFolder() const {
  const DataFolder* folder = Services::find<DataFolder>();
  if (!folder || !folder->folderExists(fileDirectory)) return;
  const auto files = folder->listFiles(fileDirectory);
  const std::int32_t most = RemoteConfigSettings::MaxZibboGearCacheFiles();
  if (static_cast<std::int64_t>(files.size()) <= most) return;
  log::info("merchandise: " + std::to_string(files.size()) + " cached pictures are more than " + std::to_string(most) +
            "; the cache is emptied");
  folder->deleteFolder(fileDirectory);
  folder->createFolder(fileDirectory);
}

void StoreAdSlider::fetch() {
  if (!storeItems) return;
  // Before the first download starts, so the cleaning cannot remove a picture this visit has just
  // fetched.
  cleanCacheFolder();
  TitleManager* title = titleManager.get();
  if (!title) {
    log::warning("merchandise: no title screen runs the downloads");
    return;
  }
  for (std::size_t i = 0; i < storeItems->size(); ++i) {
    const storeItem& item = (*storeItems)[i];
    // The title manager runs the routines, not this component, whose object Create leaves
    // inactive.
    title->StartCoroutine(loadItem(Ref<StoreAdSlider>(this), i, item.imageURL, fileDirectory, item.cacheDateID));
  }
}

// With three items of which the second fails, the first two reports return early and the third
// builds a strip of the text entry and two pictures. If all three fail, itemsReady stays false and
// nothing is built.
void StoreAdSlider::itemLoaded(std::size_t i, std::shared_ptr<const Sprite> picture) {
  if (!storeItems || i >= storeItems->size()) return;
  storeItem& item = (*storeItems)[i];
  item.DoneLoading = true;
  if (picture) item.itemSprite = std::move(picture);
  bool allDone = true, anyPicture = false;
  for (const storeItem& each : *storeItems) {
    allDone = allDone && each.DoneLoading;
    anyPicture = anyPicture || each.itemSprite;
  }
  if (!allDone || !anyPicture) return;
  itemsReady = true;
  buildStrip();
}

void StoreAdSlider::buildStrip() {
  if (MerchListSetup || !itemsReady || !storeItems || storeItems->empty()) return;
  if (RectTransform* grid = StoreAdSliderGrid.get())
    for (GameObject* child : grid->gameObject().children()) world().Destroy(child);
  // Emptied before the first addEntry, which takes each position from the number of entries so
  // far.
  storeAdEntries.clear();
  addEntry(nullptr, RemoteConfigSettings::ZibboGearUrl(), kFirstEntryText, std::string(kFirstEntryName));
  for (const storeItem& item : *storeItems)
    if (item.itemSprite) addEntry(item.itemSprite, item.itemURL, {}, item.itemName);
  MerchListSetup = true;
}

void StoreAdSlider::addEntry(std::shared_ptr<const Sprite> picture, std::string_view url, std::string_view text,
                             std::optional<std::string> name) {
  RectTransform* grid = StoreAdSliderGrid.get();
  if (!grid) return;
  GameObject* o = world().Instantiate(StoreAdSliderEntryTemplate, &grid->gameObject());
  if (!o) return;
  auto* entry = o->GetComponent<StoreAdEntry>();
  if (!entry) {
    world().Destroy(o);
    return;
  }
  entry->SetupElement(std::move(picture), url, text, std::move(name));
  // Side by side from the left; the grid grows to hold them.
  const float step = StoreAdEntry::kSize + kSpacing;
  // The count is read before this entry joins it. With size 150 and spacing 14 the step is 164, so
  // the third entry sits at 14 + 2 * 164 = 342 and ends at 492; the grid then becomes 14 + 3 * 164
  // = 506 wide, leaving the same margin on the right.
  if (auto* rect = o->GetComponent<RectTransform>())
    rect->setAnchoredPosition({kSpacing + step * static_cast<float>(storeAdEntries.size()), 0});
  storeAdEntries.emplace_back(entry);
  grid->setSize({kSpacing + step * static_cast<float>(storeAdEntries.size()), grid->size().y});
}

// The caller still has to set titleManager before populateItemAttributesArray, or fetch starts no
// download.
StoreAdSlider& StoreAdSlider::Create(GameObject& parent) {
  StoreAdEntry::RegisterTemplate(parent.world());
  RectTransform& container = UiBuilder::Rect(parent, "MerchContainerScrollView");
  GameObject& c = container.gameObject();
  UiImage& back = UiBuilder::Fill(c, "BgImage", Color{0.05f, 0.03f, 0.12f, 0.55f});
  back.setSprite(UiSkin::roundedRect());
  back.setBorder(UiImage::Border::all(UiSkin::kRoundedBorder), 1.2f);
  ScrollRectEx& scroll = UiBuilder::ScrollView(c, "ScrollView", StoreAdEntry::kSize, false);
  scroll.gameObject().GetComponent<RectTransform>()->stretch(6, 6, 6, 6);
  if (auto* shade = scroll.gameObject().GetComponent<UiImage>()) shade->setColor(Color::clear());
  auto& slider = c.AddComponent<StoreAdSlider>();
  slider.MerchContainerScrollView = &c;
  slider.StoreAdSliderContainer = &c;
  slider.ScrollView = &scroll.gameObject();
  slider.StoreAdSliderScrollrect = &scroll;
  slider.StoreAdSliderGrid = scroll.content();
  slider.BgImage = &back;
  slider.StoreAdSliderEntryTemplate = std::string(StoreAdEntry::kTemplate);
  c.SetActive(false);
  return slider;
}

}  // namespace zibbo
