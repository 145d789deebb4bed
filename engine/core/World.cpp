/*
 * Owns the objects, scenes, systems and clocks of a running world and drives them frame by frame.
 * Frame advances the time, runs as many fixed steps as the accumulated time allows, calls the
 * behaviours, routines and systems in a set order, and carries out queued destruction and scene
 * loads last. Reconcile brings each component's awake and enabled state in line with its object
 * and sends the matching callbacks. Since callbacks may create or destroy objects, the loops
 * around them work on Refs, on moved-out batches or by index, and state flags are set before the
 * call they belong to.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Worlds nest: each keeps the one it replaced in previous_ and puts it back when it ends, so they
// have to be destroyed in the reverse order of their creation.
World* current = nullptr;

// Visits list[i] for each i while callbacks may remove entries: an entry that
// leaves during its own visit does not make the walk skip the next one.
// `alive` tells whether the list's owner still exists.
template <class List, class Alive, class Visit>
void WalkShrinking(const List& list, Alive&& alive, Visit&& visit) {
    // With A, B, C in the list, a visit that removes A leaves B at index 0, so i stays and B is
    // next. After the visit, item is only compared by address, as it may no longer exist.
    for (size_t i = 0; alive() && i < list.size();) {
        auto* item = &*list[i];
        visit(*item);
        if (alive() && i < list.size() && &*list[i] == item) ++i;
    }
}
}  // namespace

World::World(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      routines_(*this),
      previous_(current),
      templates_(std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent)),
      active_(std::make_unique<Scene>("Untitled", -1, Scene::Kind::Loaded)),
      activeScene_(active_.get()),
      persistentScene_(persistent_.get()) {
    // Set once the members are built; previous_ has already saved the old value.
    current = this;
}

World::~World() {
    // Objects go first, with their callbacks, while the systems they talk to still exist.
    UnloadScene(*active_);
    // UnloadScene tears objects down directly, without CanDestroy, which is what lets the
    // templates go here although Destroy refuses them.
    UnloadScene(*persistent_);
    UnloadScene(*templates_);
    objects_.clear();
    assets_.clear();
    while (!systems_.empty()) systems_.pop_back();
    // Restored last, so callbacks during the teardown can still reach this world through
    // Current().
    current = previous_;
}

World& World::Current() {
    if (!current) throw std::logic_error("No world is running");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

// ---- frame -------------------------------------------------------------------

void World::Frame() {
    // A reference, not a copy: callbacks change the same state through Time, for example the time
    // scale or the fixed step, and the rest of the frame sees it.
    TimeState& t = time_;
    double real = clock_->NextFrame(t.targetFrameRate);
    ++t.frameCount;
    t.realtimeSinceStartup += real;
    t.unscaledDeltaTime = float(real);
    t.unscaledTime += real;
    // A long hitch is cut for game time only. After a frame of 2 seconds at scale 1,
    // unscaledDeltaTime is 2 but deltaTime is a third of a second, so with a step of 0.02 about 16
    // physics steps follow instead of 100.
    float capped = std::min(float(real), t.maximumDeltaTime);
    t.deltaTime = capped * t.timeScale;
    t.time += t.deltaTime;
    // Moves a fifth of the way to the new value: from 0.016, a frame of 0.026 gives 0.018. The
    // first frame has nothing to blend with and seeds it.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    ForEachSystem([&](WorldSystem& s) { s.BeginFrame(); });
    // Whatever was registered since the last frame, or in BeginFrame, gets its Start before its
    // first FixedUpdate.
    RunPendingStarts();

    t.fixedAccumulator += t.deltaTime;
    // Runs whole steps and keeps the rest: 0.05 seconds at a step of 0.02 makes two steps and
    // carries about 0.01 over. The step length is read again each time because a callback may
    // change it, and a step of zero would otherwise loop without end.
    while (t.fixedAccumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        StepFixed();
    }

    RunPendingStarts();
    ForEachBehaviour(&Behaviour::Update);
    routines_.ResumeFrameWaits();
    ForEachSystem([&](WorldSystem& s) { s.AfterRoutines(); });
    // Behaviours enabled during Update or by a routine are started here, so they already take part
    // in this frame's LateUpdate.
    RunPendingStarts();
    ForEachBehaviour(&Behaviour::LateUpdate);
    ForEachSystem([&](WorldSystem& s) { s.Render(); });
    ForEachSystem([&](WorldSystem& s) { s.Present(); });
    routines_.ResumeEndOfFrame();

    for (auto& [when, ref] : delayedDestroys_)
        if (when <= t.time)
            if (Object* o = ref.Raw()) Destroy(*o);
    // Entries whose object has already gone are dropped early, without waiting for their time.
    std::erase_if(delayedDestroys_, [&](auto& d) { return d.first <= t.time || !d.second.Raw(); });
    // Queued destruction waits until rendering and the end-of-frame routines are done, so an
    // object destroyed in Update stays usable for the rest of that frame.
    ProcessDestroys();
    // pendingLoad_ is reset before the load runs, so a LoadScene called from the builder or an
    // Awake is kept for the next frame.
    if (pendingLoad_ >= 0) LoadSceneNow(std::exchange(pendingLoad_, -1));
}

void World::StepFixed() {
    TimeState& t = time_;
    float dt = t.fixedDeltaTime;
    // While this is set, Time::DeltaTime returns the fixed step and GameTime the physics clock. It
    // is cleared before the pending starts, so Start sees the frame's values.
    t.inFixedStep = true;
    t.fixedTime += dt;
    ++t.physicsStepCount;
    ForEachBehaviour(&Behaviour::FixedUpdate);
    routines_.ResumePhysicsStep();
    // Systems step after FixedUpdate and the resumed routines, so what those changed counts in
    // this same step.
    ForEachSystem([&](WorldSystem& s) { s.PhysicsStep(dt); });
    t.inFixedStep = false;
    RunPendingStarts();
}

template <class F>
void World::ForEachSystem(F&& hook) {
    // By index: a hook may create a system, which appends to the list.
    for (size_t i = 0; i < systems_.size(); ++i) hook(*systems_[i]);
}

void World::RunFrames(int count) {
    // A quit request is looked at between frames; the frame that raised it still runs to its end.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

void World::RunSeconds(double seconds) {
    // Measures real time, untouched by the time scale and the frame cap. The small margin absorbs
    // rounding: 60 virtual frames of 1/60 may add up to just under 1, which would otherwise cost
    // an extra frame.
    double end = time_.realtimeSinceStartup + seconds - 1e-9;
    while (time_.realtimeSinceStartup < end && !quitRequested_) Frame();
}

void World::RunPendingStarts() {
    // Start may enable more behaviours, which lands them in pendingStarts_; the batch is moved out
    // first and the loop goes on until no new ones appear.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.Get();
            // One that was disabled before its turn is dropped and queued again by
            // RegisterBehaviour when enabled. Disabling and enabling may leave two entries for it;
            // started_ makes the second do nothing.
            if (b && b->enabledState_ && !b->started_ && !b->destroyed_) {
                b->started_ = true;
                b->Start();
            }
        }
    }
}

void World::ForEachBehaviour(void (Behaviour::*hook)()) {
    ++iterating_;
    // The count is taken up front, so behaviours registered by a hook wait for the next pass.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_) (b->*hook)();
    }
    --iterating_;
    // Passes may nest, and compacting inside one would shift the slots that an outer pass still
    // walks by index, so only the outermost does it.
    if (!iterating_ && behaviourHoles_) CompactBehaviours();
}

void World::RegisterBehaviour(Behaviour& b) {
    // The slot is the position in the calling order, so a behaviour that is disabled and enabled
    // again moves to the end.
    b.updateSlot_ = int(behaviours_.size());
    behaviours_.push_back(&b);
    if (!b.started_) pendingStarts_.emplace_back(&b);
}

void World::UnregisterBehaviour(Behaviour& b) {
    if (b.updateSlot_ < 0) return;
    // Leaves a hole instead of erasing, which keeps the other slots valid during a pass and needs
    // no search.
    behaviours_[size_t(b.updateSlot_)] = nullptr;
    b.updateSlot_ = -1;
    behaviourHoles_ = true;
}

void World::CompactBehaviours() {
    size_t out = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        b->updateSlot_ = int(out);
        // The write position cannot overtake the read position, so packing in place keeps the
        // order.
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
    behaviourHoles_ = false;
}

// ---- lifecycle ---------------------------------------------------------------

void World::Reconcile(SceneObject& object) {
    // While a scene is being built nothing wakes up; LoadSceneNow reconciles its roots afterwards.
    if (activationSuspended_) return;
    // Callbacks may destroy this object, its components or children, or add
    // more; a second visit of anything does nothing.
    Ref<SceneObject> self(&object);
    auto alive = [&] { return bool(self); };
    // Components come before children, so a parent's Awake and OnEnable run ahead of those further
    // down.
    WalkShrinking(object.components_, alive, [&](Component& c) { ReconcileComponent(c); });
    if (!self) return;
    WalkShrinking(object.GetTransform().children_, alive, [&](Transform& child) { Reconcile(child.Owner()); });
}

void World::ReconcileComponent(Component& c) {
    if (activationSuspended_ || c.destroyed_) return;
    SceneObject& o = c.Owner();
    Ref<Component> self(&c);  // a hook may destroy the component or its object
    // Only the object has to be active: a disabled component still gets its Awake, once, but no
    // OnEnable.
    if (o.activeInHierarchy_ && !c.awakened_) {
        c.awakened_ = true;
        c.Awake();
        if (!self) return;
    }
    // Worked out after Awake, which may have deactivated the object or destroyed or disabled the
    // component.
    bool active = o.activeInHierarchy_ && !c.destroyed_;
    bool wanted = active && c.enabled_;
    Behaviour* behaviour = c.behaviour_;
    if (wanted && !c.enabledState_) {
        // Set before OnEnable, so a nested Reconcile started by the hook does not enable it a
        // second time.
        c.enabledState_ = true;
        if (behaviour) RegisterBehaviour(*behaviour);
        c.OnEnable();
    } else if (!wanted && c.enabledState_) {
        c.enabledState_ = false;
        if (behaviour) UnregisterBehaviour(*behaviour);
        c.OnDisable();
    }
    if (!self) return;
    // Deactivating the object stops its routines; disabling the component does not.
    if (!o.activeInHierarchy_ && behaviour) behaviour->StopAllRoutines();
}

// ---- objects -----------------------------------------------------------------

SceneObject& World::NewObject(std::string name, Scene& scene, Transform* parent) {
    if (parent && parent->Owner().destroyed_) {
        Log::Error("Cannot put '" + name + "' under '" + parent->Owner().Name() + "', which is being destroyed; '" +
                   name + "' is made at the root of the scene instead");
        parent = nullptr;
    }
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    // Its index in objects_, which lets DestroyObjectNow remove it without a search; whoever moves
    // an entry has to update this.
    ref.storeSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    Transform& t = ref.GetTransform();
    // Linked directly instead of through SetParent, so no callbacks run yet and callers can finish
    // the object before they reconcile it.
    t.parent_ = parent;
    if (parent)
        parent->children_.push_back(&t);
    else
        scene.roots_.push_back(&t);
    ref.RefreshHierarchy(parent ? parent->Owner().GetScene() : &scene);
    return ref;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    SceneObject& o = NewObject(std::move(name), *activeScene_, parent);
    Reconcile(o);
    return o;
}

SceneObject& World::CreateTemplate(std::string name) { return NewObject(std::move(name), *templates_, nullptr); }

// Needs an active CloneContext, which CloneRoot provides. It fills the map from each original to
// its copy and wakes nothing itself.
SceneObject& World::CloneTree(const SceneObject& source, Scene& scene, Transform* parent) {
    SceneObject& copy = NewObject(source.Name(), scene, parent);
    CloneContext::Active()->Map(source, copy);
    CloneContext::Active()->Map(source.GetTransform(), copy.GetTransform());
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    // NewObject did this before activeSelf_ was copied, so it has to be repeated with the real
    // value.
    copy.RefreshHierarchy(&scene);
    Transform& t = copy.GetTransform();
    const Transform& s = source.GetTransform();
    t.localPosition_ = s.localPosition_;
    t.localRotation_ = s.localRotation_;
    t.localScale_ = s.localScale_;
    copy.components_.reserve(source.components_.size());
    t.children_.reserve(s.Children().size());
    // Starts at 1 because the new object already has its transform, whose pose was copied above.
    for (size_t i = 1; i < source.components_.size(); ++i) {
        const Component& c = *source.components_[i];
        if (c.destroyed_) continue;
        auto clone = c.Clone();
        clone->owner_ = &copy;
        copy.components_.push_back(std::move(clone));
    }
    for (Transform* child : s.Children())
        if (!child->Owner().destroyed_) CloneTree(child->Owner(), scene, &t);
    return copy;
}

const SceneObject& World::SourceOf(const Object& original) {
    if (auto* object = dynamic_cast<const SceneObject*>(&original)) return *object;
    // The cast is unchecked: an original has to be a scene object or a component.
    return static_cast<const Component&>(original).Owner();
}

SceneObject& World::CloneRoot(const Object& original, Object*& copyOfOriginal) {
    const SceneObject& source = SourceOf(original);
    CloneContext context;
    SceneObject& root = CloneTree(source, *activeScene_, nullptr);
    root.SetName(source.Name() + "(Clone)");
    // Runs once the whole tree is copied, since a reference may point to an object that is cloned
    // later than its holder.
    context.Remap();
    copyOfOriginal = context.CopyOf(original);
    return root;
}

// The copy has no parent, so the original's local pose becomes its world pose: an original at
// local (1,0,0) under a parent at (10,0,0) yields a copy at (1,0,0).
void World::PlaceCopy(SceneObject& copy, const SceneObject&) { copy.GetTransform().Invalidate(); }

void World::PlaceCopy(SceneObject& copy, const SceneObject& original, Transform* parent, bool keepWorldPose) {
    if (!parent) return PlaceCopy(copy, original);
    Transform& t = copy.GetTransform();
    t.SetParent(parent, false);
    if (keepWorldPose) {
        const Transform& s = original.GetTransform();
        // Restores position and rotation only; the scale stays the copied local one and so follows
        // the new parent.
        t.SetPositionAndRotation(s.Position(), s.Rotation());
    }
}

void World::PlaceCopy(SceneObject& copy, const SceneObject&, const Vector3& position,
                      const Quaternion& rotation) {
    copy.GetTransform().SetPositionAndRotation(position, rotation);
}

void World::PlaceCopy(SceneObject& copy, const SceneObject& original, const Vector3& position,
                      const Quaternion& rotation, Transform* parent) {
    // Parented first, because the world position and rotation are then converted into that
    // parent's space.
    if (parent) copy.GetTransform().SetParent(parent, false);
    PlaceCopy(copy, original, position, rotation);
}

SceneObject& World::Instantiate(const SceneObject& original) {
    Object* copy = nullptr;
    return InstantiatePlaced(original, copy);
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent, bool keepWorldPose) {
    Object* copy = nullptr;
    return InstantiatePlaced(original, copy, parent, keepWorldPose);
}

SceneObject& World::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation) {
    Object* copy = nullptr;
    return InstantiatePlaced(original, copy, position, rotation);
}

SceneObject& World::Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    Object* copy = nullptr;
    return InstantiatePlaced(original, copy, position, rotation, parent);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    Transform& t = object.GetTransform();
    if (t.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object.Name() + "' has a parent");
        return;
    }
    Scene* scene = object.GetScene();
    if (scene == persistentScene_ || !scene || !scene->IsLoaded()) return;
    // Has to precede RefreshHierarchy, because the old root list is found through the object's
    // current scene. Out of that list, the object is no longer reached when the scene unloads.
    t.LeaveSiblings();
    persistentScene_->roots_.push_back(&t);
    object.RefreshHierarchy(persistentScene_);
}

// ---- destruction -------------------------------------------------------------

bool World::CanDestroy(const Object& object) {
    auto* o = dynamic_cast<const SceneObject*>(&object);
    auto* c = o ? nullptr : dynamic_cast<const Component*>(&object);
    // Something that is neither a scene object nor a component counts as an asset and is refused
    // as well.
    if (o ? o->IsTemplate() : !c || c->Owner().IsTemplate()) {
        Log::Error("Cannot destroy '" + object.Name() + "': assets and templates live as long as the world");
        return false;
    }
    if (c && dynamic_cast<const Transform*>(c)) {
        Log::Error("A Transform cannot be destroyed; destroy its scene object '" + c->Owner().Name() + "' instead");
        return false;
    }
    return true;
}

void World::Destroy(Object& object, float delay) {
    if (!CanDestroy(object)) return;
    if (delay > 0)
        delayedDestroys_.emplace_back(time_.time + delay, RefBase(&object));
    else if (auto* o = dynamic_cast<SceneObject*>(&object))
        pendingObjectDestroys_.emplace_back(o);
    else
        pendingComponentDestroys_.emplace_back(static_cast<Component*>(&object));
}

void World::DestroyImmediate(Object& object) {
    if (!CanDestroy(object)) return;
    if (auto* o = dynamic_cast<SceneObject*>(&object))
        DestroyObjectNow(*o);
    else
        DestroyComponentNow(static_cast<Component&>(object));
}

void World::ProcessDestroys() {
    // Callbacks may queue further objects, so both lists are drained until they stay empty, and a
    // chain of destroys ends in the same call. Entries that are already gone test as null.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& c : components)
            if (c) DestroyComponentNow(*c);
        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        for (auto& o : objects)
            if (o) DestroyObjectNow(*o);
    }
}

// Sends OnDisable and then OnDestroy, the latter only to a component that was awakened. It does
// not free the component; the caller does that.
void World::RetireComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledState_) {
        Ref<Component> self(&c);  // OnDisable may destroy it (or its object) first
        c.enabledState_ = false;
        if (c.behaviour_) UnregisterBehaviour(*c.behaviour_);
        c.OnDisable();
        if (!self || c.destroyed_) return;
    }
    if (c.behaviour_) c.behaviour_->StopAllRoutines();
    // Set before OnDestroy, so a destroy called from that hook returns at once instead of sending
    // it twice.
    c.destroyed_ = true;
    if (c.awakened_) c.OnDestroy();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    Ref<Component> self(&c);
    RetireComponent(c);
    if (!self) return;
    auto& list = c.Owner().components_;
    // Looked up only now, because the callbacks may have shifted the list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyObjectNow(SceneObject& object) {
    if (object.destroyed_) return;
    // The tree is fixed here: it takes no new children from now on, and the
    // ones that leave it during the callbacks still go with it.
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // From here on MayMoveUnder and NewObject refuse this object as a parent.
        o->destroyed_ = true;
        tree.push_back(o);
        auto& children = o->GetTransform().children_;
        for (Transform* child : children) {
            if (child->Owner().destroyed_)
                child->parent_ = nullptr;  // left another dying tree for this one; that teardown frees it
            else
                stack.push_back(&child->Owner());
        }
        std::erase_if(children, [](Transform* child) { return !child->parent_; });
    }
    // Callbacks first, for the whole tree, while every object still exists.
    for (SceneObject* o : tree) o->activeInHierarchy_ = false;
    for (SceneObject* o : tree)
        WalkShrinking(o->components_, [] { return true; }, [&](Component& c) { RetireComponent(c); });
    // Unlink whatever hangs outside the tree now (the root, and children that
    // moved out), then free the tree leaves first.
    for (SceneObject* o : tree) {
        Transform& t = o->GetTransform();
        // Links between two dying objects are left alone, as both are freed below; only lists of
        // surviving parents or scenes need cleaning.
        if (!t.parent_ || !t.parent_->Owner().destroyed_) {
            t.LeaveSiblings();
            t.parent_ = nullptr;
        }
    }
    // A parent entered the list before its children, so going backwards frees the children first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        size_t slot = (*it)->storeSlot_;
        // Fills the gap with the last entry: with five objects, removing slot 2 moves the one from
        // slot 4 there, corrects its storeSlot_, and pop_back frees the dead one.
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->storeSlot_ = slot;
        objects_.pop_back();
    }
}

// ---- scenes ------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    sceneRegistry_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

bool World::IsRegistered(int buildIndex) const {
    if (sceneRegistry_.count(buildIndex)) return true;
    std::string index = std::to_string(buildIndex);
    Log::Error("Scene with build index " + index + " is not registered; register it first with World::RegisterScene(" +
               index + ", name, builder)");
    return false;
}

void World::LoadScene(int buildIndex) {
    // Only notes the request; the load happens at the end of the frame, and of several requests
    // the last one wins.
    if (IsRegistered(buildIndex)) pendingLoad_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    for (const auto& [buildIndex, entry] : sceneRegistry_)
        if (entry.name == name) {
            pendingLoad_ = buildIndex;
            return;
        }
    Log::Error("Scene \"" + std::string(name) +
               "\" is not registered; register it first with World::RegisterScene(buildIndex, \"" +
               std::string(name) + "\", builder)");
}

void World::UnloadScene(Scene& scene) {
    // Last root first: each one then leaves the end of the list, which costs
    // nothing to shorten. The list is read afresh after every teardown, whose
    // callbacks may destroy other roots or make new ones.
    auto& roots = scene.roots_;
    // A root already being destroyed may still be listed; it is stepped over towards the front, so
    // the loop ends even when called from that root's callback.
    for (size_t i = roots.size(); i > 0;) {
        SceneObject& o = roots[--i]->Owner();
        if (o.destroyed_) continue;  // its teardown is already under way
        DestroyObjectNow(o);
        i = roots.size();
    }
}

void World::LoadSceneNow(int buildIndex) {
    if (!IsRegistered(buildIndex)) return;
    auto it = sceneRegistry_.find(buildIndex);
    UnloadScene(*active_);
    // Finishes what was queued earlier or by the teardown before any object of the new scene
    // exists.
    ProcessDestroys();
    active_ = std::make_unique<Scene>(it->second.name, buildIndex, Scene::Kind::Loaded);
    activeScene_ = active_.get();
    time_.levelLoadTime = time_.time;
    // Everything the builder makes exists before the first Awake runs.
    ++activationSuspended_;
    it->second.builder(*active_);
    --activationSuspended_;
    // Copied as Refs because an Awake may add or destroy roots. Roots created through CreateObject
    // at this point reconcile themselves.
    std::vector<Ref<SceneObject>> roots;
    for (Transform* root : active_->Roots()) roots.emplace_back(&root->Owner());
    for (auto& root : roots)
        if (root && !root->destroyed_) Reconcile(*root);
}

// ---- application -------------------------------------------------------------

void World::SetApplicationPaused(bool paused) {
    // Collected first and called afterwards, so a callback may create or destroy objects without
    // disturbing the visit; components destroyed in between are skipped.
    std::vector<Ref<Component>> targets;
    VisitLoaded(false, [&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->enabledState_) targets.emplace_back(c.get());
        return true;
    });
    for (auto& c : targets)
        if (c) c->OnApplicationPause(paused);
}

// ---- shorthands --------------------------------------------------------------

SceneObject& CreateObject(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}
void Destroy(Object& object, float delay) { World::Current().Destroy(object, delay); }
void DontDestroyOnLoad(SceneObject& object) { World::Current().DontDestroyOnLoad(object); }
void LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }

}  // namespace engine
