#pragma once
// The reward panel: a title, a description, one row per goodie that a grant gave (its picture
// and amount) and a close button. Hidden rows leave no gap: the shown ones are packed in order
// each time the panel opens. Texts come from links and are shown as typed. Every scene that
// grants makes it from one template. On the play screen it holds play while it shows, and the
// back key closes it as its close button does.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/UiListeners.h"

namespace zibbo {

class GameObject;
class Sprite;
class SpriteButton;
class TextRenderer;
class UiImage;
class World;

class bonusCongrats : public Component {
 public:
  static constexpr std::string_view OBJECT_NAME = "bonus congrats";
  static constexpr const char* kTemplatePath = "Panels/bonus congrats";
  static constexpr std::string_view RESTART_SCENE = "MainSlidingMenu";

  // The template, when the world has none yet.
  static void registerTemplate(World& world);
  // The panel from its template under `parent`, hidden, its renderers drawn from `baseOrder` on.
  static bonusCongrats& Create(GameObject& parent, int baseOrder);

  // Outside the story-quest menu mode the wildcard, joker and bomb rows take their alternative
  // pictures.
  void Awake() override;

  void hidePanels();
  void setCoinBonusAmount(std::string_view amount);
  void setBombBonusAmount(std::string_view amount);
  void setWildcardBonusAmount(std::string_view amount);
  void setJokerBonusAmount(std::string_view amount);
  void setDangerBarBonusAmount(std::string_view amount);
  void setPushRoofBonusAmount(std::string_view amount);
  void setBombBoosterBonusAmount(std::string_view amount);
  void setWildcardBoosterBonusAmount(std::string_view amount);
  void setJokerBoosterBonusAmount(std::string_view amount);
  void setLifeBonusAmount(std::string_view amount);
  void setUnlimitedLifeBonusAmount(std::string_view amount);
  void setMessageTitle(std::string_view title);
  void setMessageDescription(std::string_view text);
  void showCongratsPanel();
  bool isShowing() const;

  // The close button's own action, unless the scene wires another; actions code added run
  // after it.
  void closeCongratsPanel();
  // The scene's own wiring of the close button (its back button), in place of
  // closeCongratsPanel; actions code adds or removes later leave it in place.
  void setBackButtonAction(std::function<void()> action);
  // Drops every action code added to the close button; its own closing stays.
  void removeAddedCloseActions();
  // From now on closing restarts the app, instead of the actions code added.
  void addRestartAppOnClose();
  // Leaves every scene for the sliding menu and takes the banner advert down.
  void restartApp();

  void Update() override;

  Ref<GameObject> bonusCongratsPanel;
  Ref<GameObject> GoodieContainer;
  Ref<TextRenderer> congratsTitle;
  Ref<TextRenderer> congratsDescription;
  Ref<SpriteButton> closeCongratsPanelButton;
  Ref<UiImage> wildCardImage, jokerImage, bombImage;
  std::shared_ptr<const Sprite> wildCardSprite, jokerSprite, bombSprite;

  Ref<TextRenderer> coinBonusAmount, bombBonusAmount, wildcardBonusAmount, jokerBonusAmount, dangerBonusAmount,
      pushupBonusAmount, bombBoosterBonusAmount, wildcardBoosterBonusAmount, jokerBoosterBonusAmount, lifeBonusAmount,
      unlimitedLifeBonusAmount;
  Ref<GameObject> coinBonusPanel, bombBonusPanel, wildcardBonusPanel, jokerBonusPanel, dangerBonusPanel,
      pushupBonusPanel, bombBoosterBonusPanel, wildcardBoosterBonusPanel, jokerBoosterBonusPanel, lifeBonusPanel,
      unlimitedLifeBonusPanel;

 private:
  // The rows in the order they are laid out.
  std::array<Ref<GameObject>*, 11> rows();
  void rebuildLayout();
  void fitTitle();
  void bindOwnCloseAction();
  // Holds the live play screen, unless something else already holds it; and lets it go.
  void holdPlay(bool hold);

  static void build(GameObject& root);

  Ref<GameObject> frame_;
  Ref<GameObject> heading_;
  bool holdingPlay_ = false;
  std::function<void()> backButtonAction_;
};

}  // namespace zibbo
