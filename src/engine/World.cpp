/*
 * Owns the scenes with their object trees and drives them frame by frame. step() updates the time
 * values, applies queued scene loads, runs Start, Update and LateUpdate, then moves routines and
 * tweens on and frees what was marked for destruction; endOfFrame() follows it to resume the
 * routines waiting for that point. Scene loads and destruction are mostly queued, so the lists
 * being walked hold still. The update lists and the name cache count as current only while their
 * version equals structureVersion_. Loops that run callbacks keep handles and resolve them again,
 * since a callback may free objects.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/Clock.h"
#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Tween.h"

namespace zibbo {

namespace {
World*& currentWorld() {
  static World* w = nullptr;
  return w;
}
}  // namespace

// One queued scene request. `op` is shared with the caller, who watches it for completion.
struct World::PendingLoad {
  enum class Kind { Load, Unload, UnloadAll } kind;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;
};

// A routine that waits for another holds it in `child`, so nested waits form a chain and only the
// outermost stands in routines_. An entry there with an empty `routine` has ended or been stopped
// and waits to be swept out by advanceRoutines().
struct World::RunningRoutine {
  RoutineId id = 0;
  Handle owner;
  std::shared_ptr<Routine> routine;
  double deadline = 0;  // seconds or frame number, by the wait's kind
  std::unique_ptr<RunningRoutine> child;
};

// Worlds nest: with A made and then B, B is current, and destroying B makes A current again.
World::World(const Clock* clock)
    : clock_(clock),
      persistent_(new Scene(*this, "DontDestroyOnLoad", true)),
      tweens_(std::make_unique<TweenManager>()),
      previousCurrent_(currentWorld()) {
  currentWorld() = this;
}

World::~World() {
  // Tear down without callbacks into a half-destroyed world.
  routines_.clear();
  // Clearing the lists bypasses destroyNow(), so no OnDisable or OnDestroy is sent from here.
  scenes_.clear();
  persistent_.reset();
  tweens_.reset();
  if (currentWorld() == this) currentWorld() = previousCurrent_;
}

World* World::current() { return currentWorld(); }

// Keeps a throwing callback from stopping the rest of the frame: the failure is logged with the
// object's name and the caller goes on with the next component.
void World::callSafely(Component& c, void (Component::*fn)(), const char* what) {
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    log::error(std::string(what) + " of " + c.gameObject().name() + " failed: " + e.what());
  } catch (...) {
    log::error(std::string(what) + " of " + c.gameObject().name() + " failed");
  }
}

// Scenes ------------------------------------------------------------------------------------

void World::registerScene(std::string name, SceneBuilder builder) {
  sceneBuilders_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const { return sceneBuilders_.find(name) != sceneBuilders_.end(); }

// Only queues the request; nothing changes until applyPendingLoads() runs at the start of a
// step().
void World::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back(
      std::make_unique<PendingLoad>(PendingLoad{PendingLoad::Kind::Load, std::string(name), mode, op}));
  return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back(std::make_unique<PendingLoad>(
      PendingLoad{PendingLoad::Kind::Unload, std::string(name), LoadSceneMode::Single, op}));
  return op;
}

void World::UnloadAllScenes() {
  pendingLoads_.push_back(std::make_unique<PendingLoad>(
      PendingLoad{PendingLoad::Kind::UnloadAll, {}, LoadSceneMode::Single, std::make_shared<AsyncOperation>()}));
}

// Takes effect inside the call, so a Single load frees the loaded scenes before this returns. An
// unknown name throws, where the queued form only logs.
Scene& World::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  buildScene(std::string(name), mode);
  return *scenes_.back();
}

void World::applyPendingLoads() {
  // The batch is taken out first, because builders and completion callbacks may queue more
  // requests; those go to the emptied list and wait for the next call.
  auto batch = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& p : batch) {
    switch (p->kind) {
      case PendingLoad::Kind::Load:
        if (!hasScene(p->name)) {
          log::error("no scene named \"" + p->name + "\"");
          break;
        }
        buildScene(p->name, p->mode);
        break;
      case PendingLoad::Kind::Unload:
        if (Scene* s = findScene(p->name)) unloadScene(*s);
        break;
      case PendingLoad::Kind::UnloadAll:
        while (!scenes_.empty()) unloadScene(*scenes_.back());
        break;
    }
    // Reached for an unknown scene name too, so whoever waits on the operation is released; isDone
    // means handled, not succeeded.
    p->op->isDone = true;
    p->op->progress = 1.0f;
    // The callback is taken out of the operation before it is called, so it runs once and one it
    // sets itself is not wiped.
    if (p->op->completed) std::exchange(p->op->completed, nullptr)();
  }
}

void World::buildScene(const std::string& name, LoadSceneMode mode) {
  auto it = sceneBuilders_.find(name);
  // Thrown before anything is unloaded, so a wrong name leaves the loaded scenes as they are.
  if (it == sceneBuilders_.end()) throw std::logic_error("World:LoadScene " + name);
  // The persistent scene is not in scenes_, so its objects outlive a Single load.
  if (mode == LoadSceneMode::Single)
    while (!scenes_.empty()) unloadScene(*scenes_.back());
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, name, false)));
  Scene& scene = *scenes_.back();
  // Objects the builder creates land in the new scene; an additive load keeps the active one.
  Scene* previousActive = active_;
  active_ = &scene;
  // Holds back Awake until the builder has finished, so components can find objects that are built
  // after them.
  beginBatch();
  try {
    it->second(scene);
  } catch (const std::exception& e) {
    log::error("building scene " + name + " failed: " + e.what());
  }
  // Reached after a builder's std::exception too, which keeps the batch depth balanced; what was
  // built so far stays in the scene.
  endBatch();
  // Restored only after endBatch(), so objects made by the Awake calls land in the new scene too.
  // The mode is tested first because a Single load has freed the scene previousActive pointed to.
  if (mode == LoadSceneMode::Additive && previousActive) active_ = previousActive;
}

void World::unloadScene(Scene& scene) {
  // Roots go in reverse, so later objects (which may refer to earlier ones) go first.
  while (!scene.roots_.empty()) destroyNow(*scene.roots_.back());
  scene.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  // Must come before the erase, which frees the scene.
  if (active_ == &scene) active_ = nullptr;
  if (it != scenes_.end()) scenes_.erase(it);
  // The newest remaining scene takes over. With none left active_ stays null and CreateObject()
  // falls back to the persistent scene.
  if (!active_ && !scenes_.empty()) active_ = scenes_.back().get();
}

Scene* World::activeScene() const { return active_; }

Scene* World::findScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

// Objects -----------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  if (parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    obj->parent_ = parent;
    GameObject& ref = *obj;
    // The parent's list owns the child; the change is noted only once the child is in place.
    parent->children_.push_back(std::move(obj));
    ref.noteChanged();
    return ref;
  }
  Scene* scene = active_ ? active_ : persistent_.get();
  return scene->CreateObject(std::move(name));
}

// Wakes a newly attached component: Awake, then OnEnable. Inside a batch it is only queued, and
// endBatch() sends it here again.
void World::onAttached(Component& c) {
  // Once, though a batch brings a component here a second time.
  if (auto* camera = dynamic_cast<Camera*>(&c); camera && !camera->world_) {
    cameras_.push_back(camera);
    camera->world_ = this;
  }
  if (batchDepth_ > 0) {
    batchQueue_.push_back(&c);
    return;
  }
  GameObject& o = c.gameObject();
  // On an inactive object awoken_ stays false, so the component still counts as not woken when the
  // object is switched on.
  if (!o.activeInHierarchy() || o.destroyRequested()) return;
  c.awoken_ = true;
  o.noteChanged();
  callSafely(c, &Component::Awake, "Awake");
  // Asked again after Awake, which may have disabled or destroyed the component or switched its
  // object off.
  if (c.enabled_ && !c.destroyed_ && !c.onEnableCalled_ && o.activeInHierarchy()) {
    c.onEnableCalled_ = true;
    callSafely(c, &Component::OnEnable, "OnEnable");
  }
}

void World::endBatch() {
  // Only the outermost batch wakes anything: going from depth 2 to 1 returns here, from 1 to 0
  // goes on. A call without an open batch does nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Awake can free other queued components, so the pointers become handles before the first
  // callback runs.
  std::vector<Handle> queued;
  for (Component* c : batchQueue_) queued.push_back(c->handle());
  batchQueue_.clear();
  for (const Handle h : queued) {
    auto* c = static_cast<Component*>(static_cast<Referable*>(HandleTable::resolve(h)));
    if (!c || c->destroyed_ || c->awoken_) {
      // Already woken by an activation during the batch; it may still owe its OnEnable.
      if (c && !c->destroyed_ && c->enabled_ && !c->onEnableCalled_ && c->gameObject().activeInHierarchy()) {
        c->onEnableCalled_ = true;
        callSafely(*c, &Component::OnEnable, "OnEnable");
      }
      continue;
    }
    // The depth is 0 by now, so this goes on to Awake instead of queueing the component again.
    onAttached(*c);
  }
}

// Marks the object now and leaves the freeing to flushDestroyed(), so pointers held by the running
// code last until then. A null or already marked object is ignored.
void World::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  object->requestDestroy();
  destroyObjects_.push_back(object->handle());
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // Set at once, which keeps the component out of the next update list; OnDisable and OnDestroy
  // follow from flushDestroyed().
  component->destroyed_ = true;
  component->noteChanged();
  component->stopReferences();
  destroyComponents_.push_back(component->handle());
}

// Moves the whole tree the object belongs to: for B in "Root/A/B" it is Root that changes scene.
// Only the owning pointer moves, so addresses and handles stay valid.
void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get()) return;
  auto& roots = root->scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots.erase(it);
  root->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(owned));
  root->noteChanged();
}

void World::forEachRoot(const std::function<void(GameObject&)>& fn) const {
  auto visit = [&](const Scene& s) {
    // The roots are copied for each scene so that `fn` may add roots. scenes_ itself is walked
    // directly, so `fn` must not load or unload a scene on the spot.
    std::vector<GameObject*> roots;
    for (const auto& r : s.roots_)
      if (!r->destroyRequested_) roots.push_back(r.get());
    for (GameObject* r : roots) fn(*r);
  };
  visit(*persistent_);
  for (const auto& s : scenes_) visit(*s);
}

// Misses are cached as well, as a null `found`. The stored pointer is trusted only while the
// version matches, so any change to the tree that skips noteChanged() would leave stale answers
// here.
GameObject* World::Find(std::string_view nameOrPath, FindInactive inactive) const {
  // Some names are asked for every frame, mostly in vain.
  for (const FoundName& f : foundNames_)
    if (f.version == structureVersion_ && f.inactive == inactive && f.name == nameOrPath) return f.found;
  GameObject* found = findNow(nameOrPath, inactive);
  FoundName& slot = foundNames_[nextFoundName_];
  // Slots are reused in turn, so a new name pushes out the one stored longest ago.
  nextFoundName_ = (nextFoundName_ + 1) % foundNames_.size();
  slot.name.assign(nameOrPath);
  slot.inactive = inactive;
  slot.version = structureVersion_;
  slot.found = found;
  return found;
}

GameObject* World::findNow(std::string_view nameOrPath, FindInactive inactive) const {
  const bool includeInactive = inactive == FindInactive::Include;
  GameObject* found = nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/UI/Menu/Start" loses its first slash, then looks for a root "UI" and asks it for
    // "Menu/Start". "/UI" has no further slash and matches only a root of that name.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    forEachRoot([&](GameObject& root) {
      // forEachRoot() cannot stop early, so later roots are passed over once something is found. A
      // root of the right name without the rest of the path does not end the search.
      if (found || root.name() != rootName) return;
      GameObject* candidate = slash == std::string_view::npos ? &root : root.Find(path.substr(slash + 1));
      if (candidate && (includeInactive || candidate->activeInHierarchy())) found = candidate;
    });
    return found;
  }
  forEachRoot([&](GameObject& root) {
    if (!found) found = findBelow(root, nameOrPath, includeInactive);
  });
  return found;
}

// Asked every frame for names that are mostly not there: a plain recursion over the tree.
GameObject* World::findBelow(GameObject& o, std::string_view name, bool includeInactive) {
  if (o.destroyRequested_) return nullptr;
  // An inactive object hides its whole subtree, so the walk can stop here. Parents are tested
  // before children, and the first match wins.
  if (!includeInactive && !o.activeSelf_) return nullptr;
  if (o.name_ == name && (includeInactive || o.activeInHierarchy())) return &o;
  for (auto& c : o.children_)
    if (GameObject* found = findBelow(*c, name, includeInactive)) return found;
  return nullptr;
}

void World::registerTemplate(std::string path, TemplateBuilder builder) {
  templates_[std::move(path)] = std::move(builder);
}

bool World::hasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

// Returns null only for an unknown path. If the builder throws a std::exception, the caller still
// gets the object with whatever was added by then.
GameObject* World::Instantiate(std::string_view path, GameObject* parent, std::string name) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    log::error("no template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (name.empty()) {
    const auto slash = path.rfind('/');
    // "ui/Button" gives "Button"; a path without a slash is used whole.
    name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }
  GameObject& obj = CreateObject(std::move(name), parent);
  // As in buildScene(), Awake waits until the template is complete.
  beginBatch();
  try {
    it->second(obj);
  } catch (const std::exception& e) {
    log::error("template " + std::string(path) + " failed: " + e.what());
  }
  endBatch();
  return &obj;
}

// Destruction --------------------------------------------------------------------------------

void World::destroyNow(GameObject& object) {
  object.requestDestroy();
  // Everything in the subtree, parents first.
  std::vector<GameObject*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    all.push_back(&o);
    for (auto& c : o.children_) collect(*c);
  };
  collect(object);
  // Stopped before the callbacks, so no routine of the subtree is resumed on an object being taken
  // down.
  for (GameObject* o : all) stopRoutines(*o);
  // A separate loop from the one for OnDestroy: the whole subtree is disabled before any part of
  // it hears OnDestroy.
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (c->onEnableCalled_) {
        // Cleared before the call, so a nested teardown does not send OnDisable twice.
        c->onEnableCalled_ = false;
        callSafely(*c, &Component::OnDisable, "OnDisable");
      }
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        callSafely(*c, &Component::OnDestroy, "OnDestroy");
      }
  // Has to happen while the objects still exist, as tweens may refer to them.
  tweens_->forgetObjects(all);

  // Detach and free.
  std::unique_ptr<GameObject> owned;
  // The object is moved to `owned` before the erase, so the list is whole again when the subtree
  // is freed at the end of the function.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
  };
  // The walks have skipped it since destruction was asked for: taking it out changes nothing.
  if (object.parent_)
    take(object.parent_->children_);
  else if (object.scene_)
    take(object.scene_->roots_);
}

// Components go before objects in each round. The limit of 64 rounds stops callbacks that keep
// destroying new things from hanging the frame; what is left stays queued for the next flush.
void World::flushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is left.
  for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const Handle h : comps) {
      auto* c = static_cast<Component*>(static_cast<Referable*>(HandleTable::resolve(h)));
      // It may have gone already, for example with its object.
      if (!c) continue;
      GameObject& o = c->gameObject();
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        callSafely(*c, &Component::OnDisable, "OnDisable");
      }
      if (c->awoken_) callSafely(*c, &Component::OnDestroy, "OnDestroy");
      auto& list = o.components_;
      // This frees the component, so `c` must not be used after it.
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const Handle h : objs) {
      auto* o = static_cast<GameObject*>(static_cast<Referable*>(HandleTable::resolve(h)));
      if (o) destroyNow(*o);
    }
  }
}

// Frame -------------------------------------------------------------------------------------

// Every frame over every object: a plain recursion, not one through std::function.
void World::collectUpdatableBelow(const GameObject& o, std::vector<Component*>& out) {
  // Switching an object off takes its whole subtree out of the updates. Parents are listed before
  // their children, which sets the update order.
  if (!o.activeSelf_ || o.destroyRequested_) return;
  for (const auto& c : o.components_)
    if (c->enabled_ && c->awoken_ && !c->destroyed_) out.push_back(c.get());
  for (const auto& ch : o.children_) collectUpdatableBelow(*ch, out);
}

void World::collectUpdatable() {
  // In a frame without changes this comparison is all the work there is.
  if (updatableVersion_ == structureVersion_) return;
  refreshParts(updatableParts_,
               [](GameObject& root, std::vector<Component*>& out) { collectUpdatableBelow(root, out); });
  updatable_.clear();
  for (const auto& part : updatableParts_.parts)
    updatable_.insert(updatable_.end(), part.items.begin(), part.items.end());
  updatableHandles_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  startsPending_ = false;
  // updaters_ and lateUpdaters_ hold positions in updatable_, and updatableHandles_ runs parallel
  // to it. If only the second and third of three components write Update, updaters_ is {1, 2}.
  for (std::uint32_t i = 0; i < updatable_.size(); ++i) {
    const Component* c = updatable_[i];
    updatableHandles_.push_back(c->handle());
    if (c->writesUpdate_) updaters_.push_back(i);
    if (c->writesLateUpdate_) lateUpdaters_.push_back(i);
    if (!c->started_) startsPending_ = true;
  }
  updatableVersion_ = structureVersion_;
}

void World::step(float deltaTime) {
  time_.deltaTime = deltaTime;
  time_.time += deltaTime;
  // Without a clock, real time simply follows game time.
  time_.realtime = clock_ ? clock_->realSecondsSinceStart() : time_.time;
  ++time_.frameCount;

  // Done before the lists are made, so objects of a scene loaded here get their Start and first
  // Update in this same frame.
  applyPendingLoads();

  // Only this loop remakes the lists, so they hold still while the frame runs over them.
  collectUpdatable();
  const std::vector<Component*>& list = updatable_;
  const std::vector<Handle>& handles = updatableHandles_;
  // Gives the component at a position, or null if it is gone or switched off. The stored pointer
  // is used only while the version is unchanged; after a change it may dangle, so the handle is
  // resolved instead.
  auto live = [&](std::size_t i) -> Component* {
    // Nothing has changed since the list was made: everything on it is still there and on.
    if (updatableVersion_ == structureVersion_) return list[i];
    auto* c = static_cast<Component*>(static_cast<Referable*>(HandleTable::resolve(handles[i])));
    return c && c->isActiveAndEnabled() ? c : nullptr;
  };
  // The empty callbacks of the base class are skipped: nothing else changes.
  if (startsPending_) {
    // All pending Starts run before the first Update of the frame.
    for (std::size_t i = 0; i < handles.size(); ++i)
      if (Component* c = live(i); c && !c->started_) {
        // Set before the call, so a Start that throws is not tried again.
        c->started_ = true;
        if (c->writesStart_) callSafely(*c, &Component::Start, "Start");
      }
    // What a Start adds or wakes changes the version, and the next frame looks again.
    startsPending_ = false;
  }
  // A component that was off when its Start came up may be on again by now; started_ keeps it from
  // updating before it has started.
  for (const std::uint32_t i : updaters_)
    if (Component* c = live(i); c && c->started_) callSafely(*c, &Component::Update, "Update");
  for (const std::uint32_t i : lateUpdaters_)
    if (Component* c = live(i); c && c->started_) callSafely(*c, &Component::LateUpdate, "LateUpdate");

  advanceRoutines(false);
  tweens_->advance(deltaTime);
  // Comes last, so what was destroyed during the frame is freed after the callbacks, routines and
  // tweens have run.
  flushDestroyed();
}

// Belongs after step() in the same frame; the second flush frees what the routines resumed here
// have destroyed.
void World::endOfFrame() {
  advanceRoutines(true);
  flushDestroyed();
}

// Routines ----------------------------------------------------------------------------------

void World::arm(RunningRoutine& r) {
  // Turns the current wait into a deadline: at frame 10, NextFrame gives 11 and Frames with 3
  // gives 13. It loops only when a child ends at once, since the resumed parent then has a new
  // wait to read.
  for (;;) {
    const RoutineWait& w = r.routine->wait();
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame:
        r.deadline = static_cast<double>(time_.frameCount + 1);
        return;
      case RoutineWait::Kind::Frames:
        r.deadline = static_cast<double>(time_.frameCount) + w.amount;
        return;
      case RoutineWait::Kind::Seconds:
        r.deadline = time_.time + w.amount;
        return;
      case RoutineWait::Kind::RealSeconds:
        r.deadline = (clock_ ? clock_->realSecondsSinceStart() : time_.time) + w.amount;
        return;
      case RoutineWait::Kind::EndOfFrame:
      case RoutineWait::Kind::Until:
        return;
      case RoutineWait::Kind::Child: {
        auto child = std::make_unique<RunningRoutine>();
        child->owner = r.owner;
        child->routine = w.child;
        child->routine->resume();
        if (!child->routine->done()) arm(*child);
        // Asked a second time because arm() may itself have run the child to its end.
        if (!child->routine->done()) {
          r.child = std::move(child);
          return;
        }
        // The child ended in its first segment: the parent goes on at once.
        r.routine->resume();
        if (r.routine->done()) return;
        break;
      }
    }
  }
}

// True when the routine has finished.
bool World::advance(RunningRoutine& r, bool endOfFrame) {
  // The end-of-frame pass resumes only routines waiting for EndOfFrame, followed down through
  // children; the ordinary pass leaves those alone. A parent becomes ready when its child
  // finishes.
  const RoutineWait& w = r.routine->wait();
  bool ready = false;
  if (endOfFrame) {
    if (w.kind == RoutineWait::Kind::EndOfFrame)
      ready = true;
    else if (w.kind == RoutineWait::Kind::Child && r.child) {
      if (advance(*r.child, true)) ready = true;
    }
    if (!ready) return false;
  } else {
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame:
      case RoutineWait::Kind::Frames:
        ready = static_cast<double>(time_.frameCount) >= r.deadline;
        break;
      case RoutineWait::Kind::Seconds:
        ready = time_.time >= r.deadline;
        break;
      case RoutineWait::Kind::RealSeconds:
        ready = (clock_ ? clock_->realSecondsSinceStart() : time_.time) >= r.deadline;
        break;
      case RoutineWait::Kind::EndOfFrame:
        ready = false;
        break;
      case RoutineWait::Kind::Until:
        // A wait without a condition counts as met.
        ready = !w.condition || w.condition();
        break;
      case RoutineWait::Kind::Child:
        ready = !r.child || advance(*r.child, false);
        break;
    }
    if (!ready) return false;
  }
  r.child.reset();
  r.routine->resume();
  if (r.routine->done()) return true;
  arm(r);
  // arm() can finish the routine too, when its next child ends at once.
  return r.routine->done();
}

// Runs the routine up to its first wait inside this call. 0 means it was not started; one that
// ends or throws a std::exception at once still gets an id, though it is never stored.
RoutineId World::startRoutine(GameObject& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner.activeInHierarchy() || owner.destroyRequested_) {
    log::warning("routine not started: " + owner.name() + " is inactive");
    return 0;
  }
  auto r = std::make_unique<RunningRoutine>();
  r->id = nextRoutineId_++;
  r->owner = owner.handle();
  r->routine = std::make_shared<Routine>(std::move(routine));
  const RoutineId id = r->id;
  try {
    r->routine->resume();
    if (r->routine->done()) return id;
    arm(*r);
    if (r->routine->done()) return id;
  } catch (const std::exception& e) {
    log::error("routine of " + owner.name() + " failed: " + e.what());
    return id;
  }
  routines_.push_back(std::move(r));
  return id;
}

void World::advanceRoutines(bool endOfFrame) {
  // The count is fixed first: a routine started during the pass has already run its first segment
  // and waits for the next pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    RunningRoutine* r = routines_[i].get();
    if (!r || !r->routine) continue;
    auto* owner = static_cast<Referable*>(HandleTable::resolve(r->owner));
    // A routine does not outlive its owner: once the handle no longer leads to a usable object, it
    // is dropped without being resumed.
    if (!owner || !owner->referenceable()) {
      r->routine.reset();
      continue;
    }
    try {
      if (advance(*r, endOfFrame)) r->routine.reset();
    } catch (const std::exception& e) {
      log::error(std::string("routine failed: ") + e.what());
      // Only the routine that threw is dropped; the others go on.
      if (i < routines_.size() && routines_[i]) routines_[i]->routine.reset();
    }
  }
  // Ended entries are erased only after the loop, so positions stay fixed while it runs.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r || !r->routine; }),
                  routines_.end());
}

// Empties the entry but leaves its slot for advanceRoutines() to erase. An id that is unknown or
// has ended changes nothing.
void World::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r && r->id == id) r->routine.reset();
}

void World::stopRoutines(const GameObject& owner) {
  for (auto& r : routines_)
    if (r && r->owner == owner.handle()) r->routine.reset();
}

bool World::isRoutineRunning(RoutineId id) const {
  for (const auto& r : routines_)
    if (r && r->id == id && r->routine && !r->routine->done()) return true;
  return false;
}

// Application events ------------------------------------------------------------------------

// Calls `fn` on every component of the loaded scenes that `wanted` accepts when its turn comes.
void World::broadcast(const char* what, const std::function<bool(Component&)>& wanted,
                      const std::function<void(Component&)>& fn) {
  std::vector<Component*> all;
  // Components are gathered with inactive ones excluded, so `wanted` can only narrow the choice
  // further.
  forEachRoot([&](GameObject& root) { root.GetComponentsInChildren<Component>(all, FindInactive::Exclude); });
  // A handler may free components later in the list, so each is resolved again just before its
  // turn.
  std::vector<Handle> handles;
  handles.reserve(all.size());
  for (Component* c : all) handles.push_back(c->handle());
  for (const Handle h : handles) {
    auto* c = static_cast<Component*>(static_cast<Referable*>(HandleTable::resolve(h)));
    if (!c || !wanted(*c)) continue;
    try {
      fn(*c);
    } catch (const std::exception& e) {
      log::error(std::string(what) + " failed: " + e.what());
    }
  }
}

void World::sendApplicationPause(bool paused) {
  broadcast(
      "OnApplicationPause", [](Component& c) { return c.isActiveAndEnabled(); },
      [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::sendApplicationQuit() {
  // Set before the broadcast, so the handlers already see the world as quitting.
  quitting_ = true;
  // Unlike the pause event, this one also accepts disabled components, as long as they are not
  // destroyed.
  broadcast(
      "OnApplicationQuit", [](Component& c) { return !c.destroyed_; }, [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace zibbo
