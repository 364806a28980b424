/*
 * Supplies the default piece creation, scene lookups and random draws that an implementation of
 * the interface may inherit. Creating a piece needs an active world and throws without one,
 * whereas the scene lookups answer null. The unseeded draws come from the registered RandomSource
 * and fall back to the lower bound, while the type draws use the generator the caller passes, so a
 * seed repeats them.
 */
#include "gameplay/board/GameManagerInterface.h"

#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/RandomSource.h"
#include "engine/World.h"
#include "gameplay/board/Zibbo.h"
#include "gameplay/board/ZibboSetManager.h"

namespace zibbo {

namespace {

World& currentWorld(const char* what) {
  World* world = World::current();
  if (!world) throw std::logic_error(what);
  return *world;
}

RandomSource* unseededSource(const char* what) {
  auto* source = Services::find<RandomSource>();
  if (!source) log::warning(std::string(what) + ": no random source registered, taking the lower end");
  return source;
}

}  // namespace

Zibbo* GameManagerInterface::InstanciateZibbo() {
  World& world = currentWorld("GameManager:InstanciateZibbo");
  GameObject& object = world.CreateObject("zibbo", zibbosContainer());
  return &object.AddComponent<Zibbo>();
}

GameObject* GameManagerInterface::InstanciateZibboAsset(Zibbo& zibbo, ZibboSet aSet) {
  World& world = zibbo.world();
  const std::string path = ZibboSetManager::GetZibboTemplate(aSet);
  // Both a missing template and an Instantiate that returns null end in the empty child, so the
  // caller gets a sprite object either way.
  GameObject* sprite = world.hasTemplate(path) ? world.Instantiate(path, &zibbo.gameObject(), "sprite") : nullptr;
  if (!sprite) sprite = &zibbo.gameObject().CreateChild("sprite");
  sprite->transform().setLocalPosition({0, 0, 0});
  return sprite;
}

void GameManagerInterface::updateGoodieCount(GoodieTypes goodie, std::int32_t count, bool shouldHide) {
  if (goodie == GoodieTypes::PUSHROOF) updatePushRoofCount(count, shouldHide);
}

GameObject* GameManagerInterface::vise() {
  World* world = World::current();
  return world ? world->Find("vise") : nullptr;
}

GameObject* GameManagerInterface::tapToFire() {
  World* world = World::current();
  // Inactive objects are included because the playfield deactivates this hint after a tap fires.
  return world ? world->Find("tap to fire", FindInactive::Include) : nullptr;
}

float GameManagerInterface::randomNumber(float min, float max) {
  auto* source = unseededSource("GameManager:randomNumber");
  return source ? source->range(min, max) : min;
}

std::int32_t GameManagerInterface::randomInt(std::int32_t min, std::int32_t max) {
  auto* source = unseededSource("GameManager:randomInt");
  return source ? source->rangeInt(min, max) : min;
}

ZibboTypeEnum GameManagerInterface::getRandomZibboType(SeededRand& generator,
                                                       const std::vector<ZibboTypeEnum>* validTypes) {
  if (validTypes) {
    // Must come before size() - 1, which would wrap round to a huge index for an empty list.
    if (validTypes->empty()) throw std::logic_error("GameManager:getRandomZibboType");
    const auto last = static_cast<float>(validTypes->size() - 1);
    return (*validTypes)[static_cast<std::size_t>(generator.nextIntRange(0.0f, last))];
  }
  return static_cast<ZibboTypeEnum>(generator.nextIntRange(1.0f, 7.0f));
}

ZibboTypeEnum GameManagerInterface::getRandomMagicZibboType(SeededRand& generator) {
  // One draw decides among three nearly equal shares: 0.2 gives a wildcard, 0.5 a rock and 0.9 a
  // joker.
  const float f = generator.nextFloat();
  if (f < 0.33f) return ZibboTypeEnum::ZIBBO_TYPE_WILDCARD;
  if (f <= 0.66f) return ZibboTypeEnum::ZIBBO_TYPE_ROCK;
  return ZibboTypeEnum::ZIBBO_TYPE_JOKER;
}

}  // namespace zibbo
