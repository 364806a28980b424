#pragma once
// The game's procedural art, painted at start-up: piece sheets, launchers, backgrounds and
// set values of both sets, the ceiling, menu skins, goodie and money icons and the mascot.
// Pictures go to Resources by path, templates to the world by path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/SetArtValues.h"
#include "core/Enums.h"

namespace zibbo {

class GameObject;
class World;

class ArtLibrary {
 public:
  // Sorting orders of the play screen's art, back to front.
  static constexpr int kOrderBackground = -100;
  static constexpr int kOrderFog = -90;
  static constexpr int kOrderGunBase = -20;
  static constexpr int kOrderCannon = -10;
  static constexpr int kOrderEnergy = -9;
  static constexpr int kOrderPiece = 0;
  static constexpr int kOrderCeiling = 10;

  // Gives the object a set's "variables" template makes the component that carries the
  // values (the play screen's own class; this library knows only the numbers).
  using VariablesBuilder = std::function<void(GameObject&, ZibboSet, const SetArtValues&)>;

  // Paints everything (on a few threads unless `threads` is 1) and registers it.
  static void registerAll(World& world, const VariablesBuilder& variables = {}, unsigned threads = 0);
  // Only the pictures.
  static void registerResources(unsigned threads = 0);
  // The pictures of the play screen with that set now (with the message panel's); those of the
  // other set's pieces and launcher and of the menus are promised, painted when first asked for.
  static void registerFirstScreen(ZibboSet set, unsigned threads = 0);
  // The same, painted on threads of their own from now on, while the game starts; finish()
  // (main thread) waits for them, registers the pictures and promises the rest.
  class FirstScreen {
   public:
    ~FirstScreen();
    FirstScreen(const FirstScreen&) = delete;
    FirstScreen& operator=(const FirstScreen&) = delete;
    void finish();

   private:
    friend class ArtLibrary;
    struct Impl;
    FirstScreen();
    std::unique_ptr<Impl> impl_;
  };
  static std::unique_ptr<FirstScreen> startFirstScreen(ZibboSet set, unsigned threads = 0);
  // The same for the menus as the first screen: the common pictures, the menus' own and the
  // message panel's; the play screen's are promised.
  static std::unique_ptr<FirstScreen> startMenusFirstScreen(unsigned threads = 0);
  // Templates built from the pictures registered before; a missing one is logged and skipped.
  static void registerTemplates(World& world, const VariablesBuilder& variables = {});

  static SetArtValues setValues(ZibboSet set);
  // "Sets/" + the set's number + "/" + what: "Sets/1/gun".
  static std::string setPath(ZibboSet set, std::string_view what);

  // Everything registered, for checks and tools.
  static std::vector<std::string> sheetPaths();
  static std::vector<std::string> spritePaths();
  static std::vector<std::string> templatePaths();
};

}  // namespace zibbo
