/*
 * Checks the life of objects and components in a world: when callbacks run, when destruction takes
 * effect, how objects are found, and how scenes, templates and transforms behave. A recording
 * component writes its callbacks to a journal, and the tests advance the world step by step and
 * compare what was written. Some effects are immediate, such as waking an active object or
 * references going empty, while scene loads and the destroy callbacks wait for the next step. The
 * exact order in the journal is therefore part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace zibbo {
namespace {

// Set while a test runs and null otherwise, so a recorder that is called when no journal is there
// writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes every callback it receives to the journal.
struct Recorder : Component {
  explicit Recorder(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  void note(const char* what) {
    if (journal) journal->push_back(tag + "." + what);
  }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void OnDisable() override { note("OnDisable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDestroy() override { note("OnDestroy"); }
};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // Runs before the fixture's members are destroyed, so callbacks made while the world goes away
  // are no longer recorded.
  void TearDown() override { journal = nullptr; }
  // Hands over the entries and empties the log, so each comparison sees just what happened since
  // the last one.
  std::vector<std::string> take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  World world;
};

TEST_F(ObjectModel, LifecycleOrderAcrossFrames) {
  world.registerScene("s", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
  world.LoadScene("s");
  EXPECT_TRUE(take().empty()) << "a load applies at the next frame";
  // One step applies the load and then runs the new object's whole first frame. Start comes once,
  // before the first Update.
  world.step(0.25f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  world.step(0.25f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));

  GameObject* a = world.Find("a");
  ASSERT_NE(a, nullptr);
  a->SetActive(false);
  world.step(0.25f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.OnDisable"}));
  // Switching on again brings OnEnable but no second Awake. The destruction is carried out by the
  // step, with OnDisable before OnDestroy and no Update in between.
  a->SetActive(true);
  world.Destroy(a);
  world.step(0.25f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectModel, InactiveObjectWakesOnFirstActivation) {
  GameObject& o = world.CreateObject("sleeper");
  o.SetActive(false);
  // Adding a component to an inactive object does not wake it; Awake is held back until the object
  // is first switched on. Start is missing even then, because it waits for a step.
  o.AddComponent<Recorder>("z");
  EXPECT_TRUE(take().empty());
  o.SetActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"z.Awake", "z.OnEnable"}));
}

TEST_F(ObjectModel, ObjectsCreatedAndDestroyedDuringUpdate) {
  // Creates the child in its first frame and destroys it in its third, both from inside Update,
  // while the world is going through its components.
  struct Spawner : Component {
    int frames = 0;
    GameObject* spawned = nullptr;
    void Update() override {
      ++frames;
      if (frames == 1) {
        spawned = &world().CreateObject("child");
        spawned->AddComponent<Recorder>("c");
      }
      if (frames == 3) world().Destroy(spawned);
    }
  };
  auto& sp = world.CreateObject("spawner").AddComponent<Spawner>();
  world.step(0.1f);
  // The new one woke at once but starts and updates only from the next frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  world.step(0.1f);
  EXPECT_EQ(take(), (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
  // Taken while the child is alive, so that the check at the end sees the reference turn empty.
  Ref<GameObject> ref = sp.spawned;
  world.step(0.1f);
  // Destroyed during the spawner's Update: its own Update of this frame no longer runs.
  EXPECT_EQ(take(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(ObjectModel, ReferencesReadAsNoneOnceDestroyIsAsked) {
  GameObject& o = world.CreateObject("piece");
  auto& rec = o.AddComponent<Recorder>("p");
  GameObject& kid = o.CreateChild("kid");
  Ref<GameObject> obj = &o;
  Ref<Recorder> comp = &rec;
  Ref<GameObject> child = &kid;
  ASSERT_TRUE(obj && comp && child);
  // This only asks for the destruction, which the step below completes. The references to the
  // object, its component and its child must read as none at once.
  world.Destroy(&o);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(child);
  EXPECT_TRUE(obj == nullptr);
  world.step(0.1f);
  // The slot is reused by newer objects, but the old reference still reads as none.
  for (int i = 0; i < 10; ++i) world.CreateObject("new");
  EXPECT_FALSE(obj);
  EXPECT_EQ(world.Find("piece"), nullptr);
}

TEST_F(ObjectModel, DestroyingOneComponentKeepsTheObject) {
  GameObject& o = world.CreateObject("o");
  auto& a = o.AddComponent<Recorder>("a");
  o.AddComponent<Recorder>("b");
  world.step(0.1f);
  take();
  // The lookup skips the component immediately, though it is still waiting to be removed. Its
  // OnDisable and OnDestroy come after b's updates of that step, and a itself is not updated
  // again.
  world.Destroy(&a);
  EXPECT_EQ(o.GetComponent<Recorder>()->tag, "b");
  world.step(0.1f);
  EXPECT_EQ(take(), (std::vector<std::string>{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(ObjectModel, FindByNamePathAndActivity) {
  GameObject& options = world.CreateObject("options");
  GameObject& music = options.CreateChild("button music");
  options.CreateChild("button sound");
  GameObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& inner = hidden.CreateChild("inner");

  // A path is followed name by name, while a bare name is also found below the top level. From an
  // object, the search starts at its children.
  EXPECT_EQ(world.Find("options/button music"), &music);
  EXPECT_EQ(world.Find("button music"), &music);
  EXPECT_EQ(options.Find("button music"), &music);
  EXPECT_EQ(world.Find("options/nothing"), nullptr);
  EXPECT_EQ(world.Find("hidden"), nullptr);
  // inner was not switched off itself, but its parent was, and that is enough to hide it unless
  // inactive objects are asked for.
  EXPECT_EQ(world.Find("inner"), nullptr);
  EXPECT_EQ(world.Find("inner", FindInactive::Include), &inner);
  EXPECT_EQ(world.Find("hidden/inner", FindInactive::Include), &inner);
  EXPECT_EQ(options.ChildrenWithPrefix("button ").size(), 2u);

  inner.AddComponent<Recorder>("i");
  // The search by type follows the same rule: a component below an inactive parent is left out by
  // default.
  EXPECT_TRUE(world.FindObjectsOfType<Recorder>().empty());
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(FindInactive::Include).size(), 1u);
}

TEST_F(ObjectModel, ScenesSingleAdditiveAndUnloadAll) {
  world.registerScene("menu", [](Scene& s) { s.CreateObject("menu root").AddComponent<Recorder>("menu"); });
  world.registerScene("game", [](Scene& s) { s.CreateObject("game root").AddComponent<Recorder>("game"); });
  world.registerScene("film", [](Scene& s) { s.CreateObject("film root").AddComponent<Recorder>("film"); });

  GameObject& keeper = world.CreateObject("Player Data");
  // Marks the object to stay when scenes are replaced or unloaded; it is looked for again after
  // both.
  world.DontDestroyOnLoad(&keeper);

  world.LoadScene("menu");
  world.step(0.1f);
  EXPECT_NE(world.Find("menu root"), nullptr);
  // Without a mode, a load replaces the scene that is there, so the menu's objects go in the same
  // step in which the game's arrive.
  world.LoadScene("game");
  world.step(0.1f);
  EXPECT_EQ(world.Find("menu root"), nullptr);
  EXPECT_NE(world.Find("game root"), nullptr);
  EXPECT_NE(world.Find("Player Data"), nullptr) << "persistent objects survive scene changes";

  // Additive keeps the loaded scenes. The operation is returned at once and is done only after the
  // step that carries it out.
  auto op = world.LoadSceneAsync("film", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone);
  world.step(0.1f);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(world.Find("film root"), nullptr);
  EXPECT_NE(world.Find("game root"), nullptr);
  EXPECT_EQ(world.activeScene()->name(), "game") << "an additive load keeps the active scene";

  world.UnloadSceneAsync("film");
  world.step(0.1f);
  EXPECT_EQ(world.Find("film root"), nullptr);
  EXPECT_NE(world.Find("game root"), nullptr);

  // Drops what the loads and updates wrote, so the entry looked for below must come from the
  // unloading.
  take();
  world.UnloadAllScenes();
  world.step(0.1f);
  EXPECT_TRUE(world.loadedScenes().empty());
  EXPECT_NE(world.Find("Player Data"), nullptr);
  const auto l = take();
  EXPECT_NE(std::find(l.begin(), l.end(), "game.OnDestroy"), l.end());
}

TEST_F(ObjectModel, SceneObjectsFindEachOtherInAwake) {
  struct Finder : Component {
    GameObject* found = nullptr;
    // "later" is created after this component in the scene function. Awake must therefore wait
    // until that function has finished, or the search would find nothing.
    void Awake() override { found = world().Find("later"); }
  };
  Finder* finder = nullptr;
  world.registerScene("s", [&](Scene& s) {
    finder = &s.CreateObject("first").AddComponent<Finder>();
    s.CreateObject("later");
  });
  // Loads without waiting for a step, so the result can be checked directly afterwards.
  world.LoadSceneNow("s");
  ASSERT_NE(finder, nullptr);
  EXPECT_NE(finder->found, nullptr);
}

TEST_F(ObjectModel, TemplatesInstantiateUnderAParent) {
  // The function fills an object that the world provides. Instantiate gives it the name and parent
  // passed in, wakes its components without a step, and returns null for a template that was not
  // registered.
  world.registerTemplate("Sets/1/zibbo", [](GameObject& o) {
    o.AddComponent<Recorder>("piece");
    o.CreateChild("face");
  });
  GameObject& board = world.CreateObject("board");
  GameObject* z = world.Instantiate("Sets/1/zibbo", &board, "Zibbo 3");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->name(), "Zibbo 3");
  EXPECT_EQ(z->parent(), &board);
  EXPECT_NE(z->Find("face"), nullptr);
  EXPECT_EQ(take(), (std::vector<std::string>{"piece.Awake", "piece.OnEnable"}));
  EXPECT_EQ(world.Instantiate("Sets/9/none"), nullptr);
}

TEST_F(ObjectModel, ExceptionsInCallbacksAreContained) {
  // The exception must neither leave step nor keep the other object from its Update in the same
  // step.
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  world.CreateObject("bad").AddComponent<Thrower>();
  world.CreateObject("good").AddComponent<Recorder>("g");
  take();
  EXPECT_NO_THROW(world.step(0.1f));
  const auto l = take();
  EXPECT_NE(std::find(l.begin(), l.end(), "g.Update"), l.end());
}

TEST_F(ObjectModel, TransformsComposeThroughParents) {
  GameObject& parent = world.CreateObject("p");
  parent.transform().setLocalPosition({1, 2, 0});
  parent.transform().setLocalScale(2);
  parent.transform().setLocalRotation(90);
  GameObject& child = parent.CreateChild("c");
  // Scale, then rotation, then the parent's position: (1, 0) is doubled to (2, 0), turned to (0,
  // 2) and moved by (1, 2) to (1, 4).
  child.transform().setLocalPosition({1, 0, 0});
  const Vec3 w = child.transform().position();
  EXPECT_NEAR(w.x, 1.0f, 1e-5f);
  EXPECT_NEAR(w.y, 4.0f, 1e-5f);
  // Sets a world position, so the parent's transform has to be undone to find the local one.
  // Reading it back must give the same point.
  child.transform().setPosition({0, 0, 0});
  const Vec3 back = child.transform().position();
  EXPECT_NEAR(back.x, 0.0f, 1e-5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(child.transform().lossyScale(), 2.0f);
}

TEST_F(ObjectModel, PauseAndQuitReachActiveComponents) {
  struct App : Component {
    std::vector<int> pauses;
    bool quit = false;
    void OnApplicationPause(bool p) override { pauses.push_back(p ? 1 : 0); }
    void OnApplicationQuit() override { quit = true; }
  };
  auto& a = world.CreateObject("a").AddComponent<App>();
  // The calls reach the component directly, without a step, and coming back is reported by the
  // same callback with false.
  world.sendApplicationPause(true);
  world.sendApplicationPause(false);
  world.sendApplicationQuit();
  EXPECT_EQ(a.pauses, (std::vector<int>{1, 0}));
  EXPECT_TRUE(a.quit);
  EXPECT_TRUE(world.isQuitting());
}

}  // namespace
}  // namespace zibbo
