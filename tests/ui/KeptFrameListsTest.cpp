// The frame keeps its update list, the interface's draw order, its lists of roots and renderers
// and the names it found from one frame to the next. Every way of changing the world must show
// in them: after each change they must equal what a fresh walk of the world gives.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Renderer.h"
#include "ui/DrawOrder.h"
#include "ui/UiFixture.h"
#include "ui/UiImage.h"

namespace zibbo {
namespace {

std::vector<std::string>* calls = nullptr;

struct Ticker : Component {
  explicit Ticker(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  std::function<void()> duringUpdate;
  void Update() override {
    calls->push_back(tag + " update");
    if (duringUpdate) std::exchange(duringUpdate, nullptr)();
  }
  void LateUpdate() override { calls->push_back(tag + " late"); }
};
// Writes no callback of its own: its class's are the ones it inherits.
struct InheritingTicker : Ticker {
  using Ticker::Ticker;
};
// Writes only the late one.
struct LateTicker : Component {
  explicit LateTicker(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  void LateUpdate() override { calls->push_back(tag + " late"); }
};

void everyObject(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (GameObject* c : o.children()) everyObject(*c, out);
}

std::vector<GameObject*> everyObject(const World& world) {
  std::vector<GameObject*> out;
  world.forEachRoot([&out](GameObject& root) { everyObject(root, out); });
  return out;
}

// What one frame must call, worked out from the world as it stands: the active tickers'
// updates in hierarchy order, then their late updates.
std::vector<std::string> expectedCalls(const World& world) {
  std::vector<std::string> updates, lates;
  for (Component* c : world.FindObjectsOfType<Component>()) {
    if (!c->enabled()) continue;
    if (auto* t = dynamic_cast<Ticker*>(c)) {
      updates.push_back(t->tag + " update");
      lates.push_back(t->tag + " late");
    } else if (auto* l = dynamic_cast<LateTicker*>(c)) {
      lates.push_back(l->tag + " late");
    }
  }
  updates.insert(updates.end(), lates.begin(), lates.end());
  return updates;
}

// The numbering the interface must have: its renderers in hierarchy order, a branch with a draw
// order of its own left to that one.
int number(GameObject& o, int next, int layer, std::map<Renderer*, int>& orders, std::map<GameObject*, int>& layers) {
  if (layer >= 0) layers[&o] = layer;
  for (Renderer* r : o.GetComponents<Renderer>()) orders[r] = next++;
  for (GameObject* child : o.children())
    if (child->GetComponent<DrawOrder>()) {
      if (layer >= 0) layers[child] = layer;
    } else {
      next = number(*child, next, layer, orders, layers);
    }
  return next;
}

// Each renderer or object whose order or layer is not the one a fresh numbering gives.
std::vector<std::string> staleDrawOrders(const World& world) {
  std::map<Renderer*, int> orders;
  std::map<GameObject*, int> layers;
  std::vector<std::string> stale;
  for (UiRoot* r : world.FindObjectsOfType<UiRoot>()) {
    const int next = number(r->gameObject(), 0, UiRoot::kLayer, orders, layers);
    // Asked again, the numbering the frame made comes back as it is.
    if (DrawOrder::assign(r->gameObject(), 0, UiRoot::kLayer) != next) stale.push_back("next order of the root");
  }
  for (DrawOrder* d : world.FindObjectsOfType<DrawOrder>())
    if (d->enabled()) number(d->gameObject(), d->baseOrder(), -1, orders, layers);
  for (auto [r, order] : orders)
    if (r->sortingOrder() != order) stale.push_back("order of " + r->gameObject().name());
  for (auto [o, layer] : layers)
    if (o->layer() != layer) stale.push_back("layer of " + o->name());
  return stale;
}

// Pointer targets whose collider no longer covers their rectangle.
std::vector<std::string> staleColliders(const World& world) {
  std::vector<std::string> stale;
  for (UiImage* image : world.FindObjectsOfType<UiImage>()) {
    if (!image->raycastTarget() || !UiRoot::of(image->gameObject())) continue;
    const auto* collider = image->GetComponent<BoxCollider2D>();
    const Rect r = image->GetComponent<RectTransform>()->rect();
    if (!collider || collider->size().x != r.width || collider->size().y != r.height)
      stale.push_back(image->gameObject().name());
  }
  return stale;
}

// The first object of that name in hierarchy order, active ones only unless asked.
GameObject* freshFind(const World& world, const std::string& name, FindInactive inactive) {
  for (GameObject* o : everyObject(world))
    if (o->name() == name && (inactive == FindInactive::Include || o->activeInHierarchy())) return o;
  return nullptr;
}

class KeptFrameLists : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    calls = &log;
    world.registerScene("extra", [](Scene& s) { s.CreateObject("extra").AddComponent<Ticker>("extra"); });
    GameObject& ui = rootObject();
    panel = &UiBuilder::Rect(ui, "panel").gameObject();
    side = &UiBuilder::Rect(ui, "side").gameObject();
    a = &panel->CreateChild("a");
    a->AddComponent<Ticker>("a");
    b = &panel->CreateChild("b");
    b->AddComponent<InheritingTicker>("b");
    UiImage& image = UiBuilder::Fill(*panel, "picture", Color::white());
    image.setRaycastTarget(true);
    picture = &image.gameObject();
    UiBuilder::Fill(*side, "backdrop", Color::white());
    board = &scene->CreateObject("board");
    board->AddComponent<LateTicker>("board");
    frame();
  }
  void TearDown() override {
    calls = nullptr;
    UiFixture::TearDown();
  }

  std::vector<std::string> log;
  GameObject *panel = nullptr, *side = nullptr, *a = nullptr, *b = nullptr, *picture = nullptr, *board = nullptr;
  GameObject *made = nullptr, *bare = nullptr;
  UiRoot* second = nullptr;
};

TEST_F(KeptFrameLists, EqualAFreshWalkAfterEveryKindOfChange) {
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"nothing changes", [] {}},
      {"an object with a ticker is made under the interface",
       [this] {
         made = &side->CreateChild("made");
         made->AddComponent<Ticker>("made");
       }},
      {"a ticker is added to an object that has one", [this] { a->AddComponent<LateTicker>("a second"); }},
      {"a renderer is added", [this] { made->AddComponent<UiImage>(); }},
      {"an object moves to another branch", [this] { made->SetParent(panel); }},
      {"an object moves out of the interface", [this] { b->SetParent(nullptr); }},
      {"and back in", [this] { b->SetParent(side); }},
      {"a picture leaves the interface", [this] { picture->SetParent(nullptr); }},
      {"and comes back", [this] { picture->SetParent(panel); }},
      {"an object is switched off", [this] { panel->SetActive(false); }},
      {"a renderer is added below it while it is off", [this] { a->AddComponent<UiImage>(); }},
      {"and on again", [this] { panel->SetActive(true); }},
      {"a component is disabled", [this] { a->GetComponent<Ticker>()->setEnabled(false); }},
      {"and enabled again", [this] { a->GetComponent<Ticker>()->setEnabled(true); }},
      {"a ticker disables a later one during the frame",
       [this] {
         GameObject* later = made;
         a->GetComponent<Ticker>()->duringUpdate = [later] { later->GetComponent<Ticker>()->setEnabled(false); };
       }},
      {"which comes back the frame after", [this] { made->GetComponent<Ticker>()->setEnabled(true); }},
      {"a sorting order is set from outside", [this] { picture->GetComponent<Renderer>()->setSortingOrder(99); }},
      {"a layer is set from outside", [this] { picture->setLayer(2); }},
      {"a branch is numbered from elsewhere, on two layers in turn",
       [this] {
         DrawOrder::assign(*panel, 500, 3);
         DrawOrder::assign(*panel, 500, 4);
         EXPECT_EQ(panel->layer(), 4);
       }},
      {"a branch numbers its own draw order", [this] { side->AddComponent<DrawOrder>(40); }},
      {"a renderer in that branch is set from outside",
       [this] { side->Find("backdrop")->GetComponent<Renderer>()->setSortingOrder(1); }},
      {"that branch's base order changes", [this] { side->GetComponent<DrawOrder>()->setBaseOrder(60); }},
      {"a second interface root is built",
       [this] {
         second = &UiBuilder::Root(*scene, 500, "second root");
         UiBuilder::Fill(second->gameObject(), "second fill", Color::white()).setRaycastTarget(true);
         second->gameObject().CreateChild("second ticker").AddComponent<Ticker>("second");
       }},
      {"the second root is switched off", [this] { second->gameObject().SetActive(false); }},
      {"and on", [this] { second->gameObject().SetActive(true); }},
      {"the screen changes size",
       [this] {
         world.input().screenWidth = 600;
         world.input().screenHeight = 900;
       }},
      {"a bare child of the name looked for is made", [this] { bare = &panel->CreateChild("probe"); }},
      {"and destroyed", [this] { world.Destroy(bare); }},
      {"a bare root of that name is made", [this] { bare = &scene->CreateObject("probe"); }},
      {"and destroyed", [this] { world.Destroy(bare); }},
      {"an object is renamed to the name looked for", [this] { board->setName("probe"); }},
      {"an earlier one takes the name while switched off",
       [this] {
         side->setName("probe");
         side->SetActive(false);
       }},
      {"and is switched on", [this] { side->SetActive(true); }},
      {"an object is kept across scenes", [this] { world.DontDestroyOnLoad(board); }},
      {"a scene is added", [this] { world.LoadSceneNow("extra", LoadSceneMode::Additive); }},
      {"and unloaded", [this] { world.UnloadSceneAsync("extra"); }},
      {"a component is destroyed", [this] { world.Destroy(a->GetComponent<LateTicker>()); }},
      {"an object is destroyed", [this] { world.Destroy(made); }},
      {"the second root is destroyed", [this] { world.Destroy(&second->gameObject()); }},
      {"the first root loses its component", [this] { world.Destroy(root); }},
  };
  const FindInactive both[] = {FindInactive::Exclude, FindInactive::Include};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Answers kept from before the change, which must not outlive it.
    for (const FindInactive inactive : both) world.Find("probe", inactive);
    world.FindObjectsOfTypeKept<Renderer>();
    step.change();
    for (int i = 0; i < 2; ++i)
      for (const FindInactive inactive : both)
        EXPECT_EQ(world.Find("probe", inactive), freshFind(world, "probe", inactive));
    EXPECT_EQ(world.FindObjectsOfTypeKept<Renderer>(), world.FindObjectsOfType<Renderer>());
    EXPECT_EQ(world.FindObjectsOfTypeKept<UiRoot>(), world.FindObjectsOfType<UiRoot>());
    // As the event system does before it looks for pointer targets.
    UiRoot::RefreshAll(world);
    EXPECT_EQ(staleColliders(world), std::vector<std::string>{});
    // The frame that sees the change, then one with nothing new to see.
    for (int i = 0; i < 2; ++i) {
      log.clear();
      frame();
      EXPECT_EQ(log, expectedCalls(world));
      EXPECT_EQ(world.FindObjectsOfTypeKept<Renderer>(), world.FindObjectsOfType<Renderer>());
      EXPECT_EQ(staleDrawOrders(world), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace zibbo
