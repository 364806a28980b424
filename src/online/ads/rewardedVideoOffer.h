#pragma once
// The pre-game rewarded-video offer of the play screen: a title, a description, one row per
// goodie of the bonus with its amount, and a play button bound to the bonus. VRXUtils fills it;
// the play screen hides it when the offer closes. Its texts come from outside and show as
// typed.
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "online/links/VRXUtils.h"

namespace zibbo {

class GameManager;
class GameObject;
class Sprite;
class SpriteButton;
class TextRenderer;
class UiImage;

class rewardedVideoOffer : public Component {
 public:
  using BonusDictionary = LinkParameters;

  // The panel in the play screen's art under `parent`, hidden; its close control ends the
  // offer through the play screen.
  static rewardedVideoOffer& Create(GameObject& parent);

  // Outside the story-quest menu mode the three rows with alternative pictures take them.
  void Awake() override;

  void hidePanels();
  void showRewardedVideoOfferPanel();
  void setCoinBonusAmount(const std::string& amount);
  void setBombBonusAmount(const std::string& amount);
  void setWildcardBonusAmount(const std::string& amount);
  void setJokerBonusAmount(const std::string& amount);
  void setDangerBarBonusAmount(const std::string& amount);
  void setPushRoofBonusAmount(const std::string& amount);
  // Booster rows: only when both the row's amount text and its row exist.
  void setBombBoosterBonusAmount(const std::string& amount);
  void setWildcardBoosterBonusAmount(const std::string& amount);
  void setJokerBoosterBonusAmount(const std::string& amount);
  void setMessageTitle(const std::string& title);
  void setMessageDescription(const std::string& title);
  // The play button hands this bonus, and only this one, to the play screen.
  void setOnClick(const BonusDictionary& bonusToGrant);

  Ref<GameObject> rewardedVideoOfferPanel;
  Ref<TextRenderer> rewardedVideoOfferTitle, rewardedVideoOfferDescription;
  Ref<TextRenderer> coinBonusAmount, bombBonusAmount, wildcardBonusAmount, jokerBonusAmount, dangerBonusAmount,
      pushupBonusAmount, bombBoosterBonusAmount, wildcardBoosterBonusAmount, jokerBoosterBonusAmount;
  Ref<GameObject> coinBonusPanel, bombBonusPanel, wildcardBonusPanel, jokerBonusPanel, dangerBonusPanel,
      pushupBonusPanel, bombBoosterBonusPanel, wildcardBoosterBonusPanel, jokerBoosterBonusPanel;
  Ref<SpriteButton> PlayVideoButton;
  Ref<GameManager> gameManager;
  Ref<UiImage> wildCardImage, jokerImage, bombImage;
  std::shared_ptr<const Sprite> wildCardSprite, jokerSprite, bombSprite;

 private:
  static void setRow(TextRenderer* amountText, GameObject* row, const std::string& amount);
  // Lines the shown rows up, centred, so a hidden row leaves no gap.
  void layOutRows();
};

}  // namespace zibbo
