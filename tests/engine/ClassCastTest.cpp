#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ClassCast.h"
#include "engine/Colorable.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// Classes whose bases sit at different places in the object, so a remembered cast that
// applied the wrong offset would point into the middle of something.
struct Plain : Component {};
struct Tinted : Component, Colorable {
  Color color() const override { return c; }
  void setColor(Color value) override { c = value; }
  Color c;
};
struct TintedFirst : Colorable, Component {
  Color color() const override { return {}; }
  void setColor(Color) override {}
  double padding[3] = {};
};
struct MoreTinted : Tinted {
  int extra = 0;
};
template <int N>
struct Many : Component {
  int value = N;
};

template <int... N>
void addMany(GameObject& o, std::integer_sequence<int, N...>) {
  (o.AddComponent<Many<N>>(), ...);
}

// Every lookup the object model makes agrees with dynamic_cast: the first time (worked out)
// and every later time (remembered), on objects of one class at other addresses too.
TEST(ClassCast, AgreesWithDynamicCastForEveryClassAndObject) {
  World world;
  std::vector<GameObject*> objects;
  for (int copy = 0; copy < 3; ++copy) {
    GameObject& o = world.CreateObject("o" + std::to_string(copy));
    o.AddComponent<Plain>();
    o.AddComponent<TintedFirst>();
    o.AddComponent<Tinted>();
    o.AddComponent<MoreTinted>();
    addMany(o, std::make_integer_sequence<int, 40>{});  // more classes than the first table holds
    objects.push_back(&o);
  }
  struct Case {
    const char* asked;
    std::function<std::pair<const void*, const void*>(Component*)> both;  // ClassCast, dynamic_cast
  };
  const auto pairOf = [](auto tag) {
    using T = typename decltype(tag)::type;
    return [](Component* c) { return std::pair<const void*, const void*>(ClassCast::to<T>(c), dynamic_cast<T*>(c)); };
  };
  const std::vector<Case> cases{
      {"Colorable", pairOf(std::type_identity<Colorable>{})},
      {"Tinted", pairOf(std::type_identity<Tinted>{})},
      {"MoreTinted", pairOf(std::type_identity<MoreTinted>{})},
      {"TintedFirst", pairOf(std::type_identity<TintedFirst>{})},
      {"const Colorable", pairOf(std::type_identity<const Colorable>{})},
      {"Many<39>", pairOf(std::type_identity<Many<39>>{})},
      {"Component", pairOf(std::type_identity<Component>{})},
  };
  for (const Case& c : cases)
    for (int round = 0; round < 2; ++round)
      for (GameObject* o : objects)
        for (const auto& component : o->components()) {
          const auto [remembered, direct] = c.both(component.get());
          EXPECT_EQ(remembered, direct) << c.asked << " of a component of " << o->name() << ", round " << round;
        }
  // Through the object model: the first match, in order, at its own address.
  for (GameObject* o : objects) {
    auto* colorable = o->GetComponent<Colorable>();
    ASSERT_NE(colorable, nullptr);
    EXPECT_EQ(colorable, static_cast<Colorable*>(dynamic_cast<TintedFirst*>(o->components()[1].get())));
    EXPECT_EQ(o->GetComponents<Colorable>().size(), 3u);
    EXPECT_EQ(o->GetComponents<Tinted>().size(), 2u);
    ASSERT_NE(o->GetComponent<Many<17>>(), nullptr);
    EXPECT_EQ(o->GetComponent<Many<17>>()->value, 17);
    o->GetComponent<Tinted>()->setColor({0.5f, 0.25f, 1, 1});
    EXPECT_EQ(dynamic_cast<Tinted*>(o->components()[2].get())->c, (Color{0.5f, 0.25f, 1, 1}));
  }
  EXPECT_EQ(ClassCast::to<Tinted>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace zibbo
