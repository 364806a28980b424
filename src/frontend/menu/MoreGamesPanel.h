#pragma once
// The sliding menu's More Games page: the two featured games and the merchandise page.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace zibbo {

class RectTransform;
class UiButton;

class MoreGamesPanel : public Component {
 public:
  void Start() override;

  static MoreGamesPanel& Create(RectTransform& page);

  Ref<UiButton> downloadPrimaryFeaturedGame, downloadSecondaryFeaturedGame, openZibboGearButton;
};

}  // namespace zibbo
