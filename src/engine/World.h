#pragma once
// The engine's world: every loaded scene with its objects, the scene registry, templates by
// resource path, the frame clock, the input snapshot, routines and tweens. One frame is
// step(dt) (updates, routines, tweens, destruction), then drawing, then endOfFrame().
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/InputSnapshot.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace zibbo {

class Camera;
class Clock;
class TweenManager;

enum class LoadSceneMode { Single, Additive };

// The progress of a scene load or unload asked for asynchronously.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  std::function<void()> completed;  // runs once when done
};

class World {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  using TemplateBuilder = std::function<void(GameObject&)>;

  // `clock` gives real time; without one, real time follows frame time.
  explicit World(const Clock* clock = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running app (or test); the newest one alive.
  static World* current();

  // Scenes ------------------------------------------------------------------------------------
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  // Applied at the start of the next frame. Single unloads every other scene but the
  // persistent one.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  void UnloadAllScenes();
  // Builds a scene at once (tests, start-up).
  Scene& LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  Scene* activeScene() const;
  Scene* findScene(std::string_view name) const;
  std::vector<Scene*> loadedScenes() const;  // without the persistent one
  Scene& persistentScene() { return *persistent_; }

  // Objects -----------------------------------------------------------------------------------
  // A new object under `parent`, or a root of the active scene (the persistent one if none).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  // By name, or by path from a root when the name holds '/'.
  GameObject* Find(std::string_view nameOrPath, FindInactive inactive = FindInactive::Exclude) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(FindInactive inactive = FindInactive::Exclude) const {
    std::vector<T*> out;
    forEachRoot([&](GameObject& root) { root.GetComponentsInChildren<T>(out, inactive); });
    return out;
  }
  template <typename T>
  T* FindObjectOfType(FindInactive inactive = FindInactive::Exclude) const {
    auto all = FindObjectsOfType<T>(inactive);
    return all.empty() ? nullptr : all.front();
  }
  // The same list as FindObjectsOfType<T>() (active objects only), kept from one call to the
  // next while the structure version stays, and then looked for again only below the roots
  // where something changed: for the lists wanted every frame.
  template <typename T>
  std::vector<T*> FindObjectsOfTypeKept() const {
    auto& list = keptList<T>();
    if (list.version != structureVersion_) {
      refreshParts(list.parts, [](GameObject& root, std::vector<T*>& out) { root.GetComponentsInChildren<T>(out); });
      list.items.clear();
      for (const auto& part : list.parts.parts)
        list.items.insert(list.items.end(), part.items.begin(), part.items.end());
      list.version = structureVersion_;
    }
    return list.items;
  }
  void forEachRoot(const std::function<void(GameObject&)>& fn) const;

  // Counts the changes to what the frame's walks find: objects created, destroyed, moved,
  // renamed, switched on or off or given another layer; components added, woken, enabled,
  // disabled or destroyed; renderers' sorting orders. What is worked out from the world keeps while the
  // number stays the same.
  std::uint64_t structureVersion() const { return structureVersion_; }

  // Templates ---------------------------------------------------------------------------------
  void registerTemplate(std::string path, TemplateBuilder builder);
  bool hasTemplate(std::string_view path) const;
  // A copy of the template under `parent` (or a root of the active scene), named `name`
  // (the template's own name when empty). Nothing when no template has that path.
  GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr, std::string name = {});

  // Frame -------------------------------------------------------------------------------------
  void step(float deltaTime);
  void endOfFrame();
  const FrameTime& time() const { return time_; }
  InputSnapshot& input() { return input_; }
  const InputSnapshot& input() const { return input_; }
  TweenManager& tweens() { return *tweens_; }

  // Routines ----------------------------------------------------------------------------------
  RoutineId startRoutine(GameObject& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines(const GameObject& owner);
  bool isRoutineRunning(RoutineId id) const;

  // Application events ------------------------------------------------------------------------
  void sendApplicationPause(bool paused);
  void sendApplicationQuit();
  bool isQuitting() const { return quitting_; }
  // The game asks the app to close (the back key on a menu): the app ends after this frame,
  // as a closed window does.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Objects built or instantiated between begin and end get Awake/OnEnable only at the end, so
  // that they can find each other, as a loaded scene's objects can.
  void beginBatch() { ++batchDepth_; }
  void endBatch();

 private:
  friend class GameObject;
  friend class Component;
  friend class Camera;
  struct PendingLoad;
  struct RunningRoutine;
  // A list made of one part for each root, in the roots' order.
  template <typename Item>
  struct RootParts {
    struct Part {
      Handle root;
      std::uint64_t version = 0;  // the structure version it was made at
      std::vector<Item> items;
    };
    std::vector<Part> parts, old;
  };
  // Makes again, with `collect(root, items)`, the parts of roots that changed since theirs was
  // made; the others are kept as they are.
  template <typename Item, typename Collect>
  void refreshParts(RootParts<Item>& list, const Collect& collect) const {
    std::swap(list.parts, list.old);
    list.parts.clear();
    forEachRoot([&](GameObject& root) {
      auto kept =
          std::find_if(list.old.begin(), list.old.end(), [&](const auto& part) { return part.root == root.handle(); });
      if (kept != list.old.end() && root.subtreeVersion() <= kept->version) {
        list.parts.push_back(std::move(*kept));
        return;
      }
      auto& part = list.parts.emplace_back();
      part.root = root.handle();
      part.version = structureVersion_;
      collect(root, part.items);
    });
    list.old.clear();
  }
  struct KeptList {
    virtual ~KeptList() = default;
    std::uint64_t version = 0;
  };
  template <typename T>
  struct KeptListOf : KeptList {
    RootParts<T*> parts;
    std::vector<T*> items;
  };
  template <typename T>
  KeptListOf<T>& keptList() const {
    const std::type_index type(typeid(T));
    for (auto& [t, list] : kept_)
      if (t == type) return static_cast<KeptListOf<T>&>(*list);
    kept_.emplace_back(type, std::make_unique<KeptListOf<T>>());
    return static_cast<KeptListOf<T>&>(*kept_.back().second);
  }

  std::uint64_t noteStructureChanged() { return ++structureVersion_; }

  void applyPendingLoads();
  void buildScene(const std::string& name, LoadSceneMode mode);
  void unloadScene(Scene& scene);
  void flushDestroyed();
  void destroyNow(GameObject& object);
  void onAttached(Component& c);
  void advanceRoutines(bool endOfFrame);
  bool advance(RunningRoutine& r, bool endOfFrame);
  void arm(RunningRoutine& r);
  void callSafely(Component& c, void (Component::*fn)(), const char* what);
  void collectUpdatable();
  static void collectUpdatableBelow(const GameObject& o, std::vector<Component*>& out);
  GameObject* findNow(std::string_view nameOrPath, FindInactive inactive) const;
  static GameObject* findBelow(GameObject& o, std::string_view name, bool includeInactive);
  void broadcast(const char* what, const std::function<bool(Component&)>& wanted,
                 const std::function<void(Component&)>& fn);

  const Clock* clock_;
  FrameTime time_;
  InputSnapshot input_;
  // Every camera attached to an object of this world, live or not; outlives the scenes.
  std::vector<Camera*> cameras_;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<PendingLoad>> pendingLoads_;
  std::vector<Handle> destroyObjects_;
  std::vector<Handle> destroyComponents_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<Component*> batchQueue_;
  int batchDepth_ = 0;
  std::uint64_t structureVersion_ = 1;  // above every object's first subtree version (0)
  // The components to update, in order, and the structure version they were gathered at;
  // which of them write an Update or a LateUpdate (places in that list); whether any has not
  // started.
  RootParts<Component*> updatableParts_;
  std::vector<Component*> updatable_;
  std::vector<Handle> updatableHandles_;
  std::vector<std::uint32_t> updaters_, lateUpdaters_;
  std::uint64_t updatableVersion_ = 0;
  bool startsPending_ = false;
  mutable std::vector<std::pair<std::type_index, std::unique_ptr<KeptList>>> kept_;
  // The last names Find was asked for and what it found, at a structure version.
  struct FoundName {
    std::string name;
    FindInactive inactive = FindInactive::Exclude;
    std::uint64_t version = 0;
    GameObject* found = nullptr;
  };
  mutable std::array<FoundName, 4> foundNames_;
  mutable std::size_t nextFoundName_ = 0;
  bool quitting_ = false;
  bool quitRequested_ = false;
  World* previousCurrent_;
};

}  // namespace zibbo
