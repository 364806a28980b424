#pragma once
// The in-play store's layout on the play screen: one store panel per menu mode ("store panel"
// in the title-screen look, "sliding menu store panel" in the sliding menu's), each with its
// coin text, three packs of the goodie on sale with their pictures, counts, prices and buy
// buttons, and a Back button; over them the confirmation popup after a purchase. Every button
// is bound to its operation of GameManager, which the layout's references are handed to.
namespace zibbo {

class GameManager;
class Scene;

class GameStoreLayout {
 public:
  static constexpr const char* kStoreName = "store panel";
  static constexpr const char* kSlidingMenuStoreName = "sliding menu store panel";
  static constexpr const char* kConfirmationName = "buy success";

  // The panels hidden under a new object "store", drawn from `baseOrder` on.
  static void Build(Scene& scene, GameManager& manager, int baseOrder);

  GameStoreLayout() = delete;
};

}  // namespace zibbo
