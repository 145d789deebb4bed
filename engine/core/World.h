#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class World;

// An engine service that lives as long as its world (physics, rendering,
// tweens, input) and takes part in the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Before anything else in the frame: read input.
    virtual void BeginFrame() {}
    // After fixed updates and physics-step routines: simulate and report contacts.
    virtual void PhysicsStep(float dt) {}
    // After update and frame routines, before late update: tweens.
    virtual void AfterRoutines() {}
    // After late update.
    virtual void Render() {}
    // After every system's Render: draw and show what the frame produced.
    virtual void Present() {}
    // Instead of a frame while the world is suspended: block until something
    // may have changed (the window layer waits for window events here).
    virtual void WaitWhileSuspended() {}
};

// The objects, scenes, clocks and systems of one running game. The latest
// constructed world is the current one, which the free functions below use.
class World {
public:
    explicit World(std::unique_ptr<Clock> clock = MakeVirtualClock());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    TimeState& GetTimeState() { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    // One frame: input, fixed steps, update, routines, tweens, late update,
    // render, end-of-frame routines, deferred destroys and scene loads.
    void Frame();
    void RunFrames(int count);
    // Runs frames until this many seconds of real (clock) time have passed.
    void RunSeconds(double seconds);

    // Objects.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A scene object kept outside every scene, to copy from.
    SceneObject& CreateTemplate(std::string name);
    // Copies are named after the original with "(Clone)" appended; their children keep their names.
    SceneObject& Instantiate(const SceneObject& original);
    SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool keepWorldPose = false);
    SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation);
    SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent);
    // Copies the component's object and returns the matching component of the copy.
    template <class T, class... Place>
        requires std::is_base_of_v<Component, T>
    T& Instantiate(const T& component, Place&&... place) {
        Object* copy = nullptr;
        InstantiatePlaced(component, copy, std::forward<Place>(place)...);
        return *static_cast<T*>(copy);
    }

    // Lifetime rules, for every hook that runs while things are being destroyed:
    // - Destroy takes effect at the end of the frame (or of the first frame after
    //   `delay` seconds), DestroyImmediate at once; both call OnDisable and
    //   OnDestroy for the whole tree before anything is freed.
    // - The tree is fixed when its teardown begins. An object being destroyed
    //   takes no new children: creating, instantiating or re-parenting under it
    //   logs an error and leaves the child at the root (or where it was).
    //   Children may leave it from those callbacks, but go with the tree all the same.
    // - No callback frees what the world is still walking: a hook may destroy
    //   its own component or object, a sibling or a parent, and the walk skips
    //   nothing else. CreateObject, AddComponent and Instantiate return references,
    //   which are gone when the new thing destroys itself at once in Awake.
    // - Assets (AddAsset) and templates, with their children and components,
    //   live as long as the world: Destroy and DestroyImmediate refuse them with
    //   an error, so no copy or reference to them can dangle.
    void Destroy(Object& object, float delay = 0);
    void DestroyImmediate(Object& object);
    // Moves a root object to the scene that outlives scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    // Search of the loaded scenes in hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitLoaded(includeInactive, [&](SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitLoaded(includeInactive, [&](SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    // Assets: loaded data objects that outlive scenes; they live as long as the world.
    template <class T, class... Args>
    T& AddAsset(Args&&... args) {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *asset;
        assets_.push_back(std::move(asset));
        return ref;
    }
    template <class T>
    std::vector<T*> FindAssetsOfType() const {
        std::vector<T*> out;
        for (auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }

    // Scenes.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Replaces the active scene at the end of the frame.
    void LoadScene(int buildIndex);
    // The same for the scene registered under this name (its path).
    void LoadScene(std::string_view name);
    // Replaces the active scene now; for start-up and tests.
    void LoadSceneNow(int buildIndex);
    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return *persistentScene_; }

    // Application lifecycle.
    void SetApplicationPaused(bool paused);
    // Suspended (the window minimised), a frame runs no game code and draws
    // nothing: it only lets the systems wait, and the time spent so is not
    // game time, so the game resumes where it stopped.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool Suspended() const { return suspended_; }
    // Frames a second at most, whatever the target rate (0: no cap); the
    // window layer caps a game whose window has lost the focus.
    void SetFrameRateCap(int fps) { frameRateCap_ = fps; }
    int FrameRateCap() const { return frameRateCap_; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Engine services, created on first use.
    template <class T>
    T& System() {
        auto it = systemsByType_.find(typeid(T));
        if (it != systemsByType_.end()) return *static_cast<T*>(it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        systemsByType_[typeid(T)] = &ref;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Calls visit(object) over the loaded scenes depth first until it returns false.
    template <class F>
    void VisitLoaded(bool includeInactive, F&& visit) {
        for (Scene* scene : {activeScene_, persistentScene_})
            for (Transform* root : std::vector<Transform*>(scene->Roots()))
                if (!VisitTree(root->Owner(), includeInactive, visit)) return;
    }

    // Calls visit(object) over `root` and the objects below it, depth first, until it
    // returns false; false when it did.
    template <class F>
    bool VisitBelow(SceneObject& root, bool includeInactive, F&& visit) {
        return VisitTree(root, includeInactive, visit);
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    template <class F>
    bool VisitTree(SceneObject& o, bool includeInactive, F& visit) {
        if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) return true;
        if (!visit(o)) return false;
        for (Transform* child : o.GetTransform().Children())
            if (!VisitTree(child->Owner(), includeInactive, visit)) return false;
        return true;
    }

    SceneObject& NewObject(std::string name, Scene& scene, Transform* parent);
    SceneObject& CloneTree(const SceneObject& source, Scene& scene, Transform* parent);
    // Copies the tree at the root of the active scene; lifecycle calls wait for the caller.
    SceneObject& CloneRoot(const Object& original, Object*& copyOfOriginal);
    // Copies the original's tree, places the copy, then wakes it: Awake sees the final pose.
    template <class... Place>
    SceneObject& InstantiatePlaced(const Object& original, Object*& copy, Place&&... place) {
        ++activationSuspended_;
        SceneObject& root = CloneRoot(original, copy);
        PlaceCopy(root, SourceOf(original), std::forward<Place>(place)...);
        --activationSuspended_;
        Reconcile(root);
        return root;
    }
    static const SceneObject& SourceOf(const Object& original);
    void PlaceCopy(SceneObject& copy, const SceneObject& original);
    void PlaceCopy(SceneObject& copy, const SceneObject& original, Transform* parent, bool keepWorldPose = false);
    void PlaceCopy(SceneObject& copy, const SceneObject& original, const Vector3& position,
                   const Quaternion& rotation);
    void PlaceCopy(SceneObject& copy, const SceneObject& original, const Vector3& position,
                   const Quaternion& rotation, Transform* parent);

    // Brings every component's lifecycle state in line with its object's.
    void Reconcile(SceneObject& object);
    void ReconcileComponent(Component& component);
    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    void CompactBehaviours();
    void RunPendingStarts();
    void ForEachBehaviour(void (Behaviour::*hook)());

    // Assets, templates and transforms are refused with an error.
    static bool CanDestroy(const Object& object);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RetireComponent(Component& component);
    void ProcessDestroys();
    void UnloadScene(Scene& scene);
    bool IsRegistered(int buildIndex) const;

    void StepFixed();
    template <class F>
    void ForEachSystem(F&& hook);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    RoutineScheduler routines_;
    World* previous_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Object>> assets_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* activeScene_;
    Scene* persistentScene_;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::unordered_map<int, SceneEntry> sceneRegistry_;
    int pendingLoad_ = -1;

    std::vector<Behaviour*> behaviours_;
    bool behaviourHoles_ = false;
    int iterating_ = 0;
    std::vector<Ref<Behaviour>> pendingStarts_;
    int activationSuspended_ = 0;

    std::vector<Ref<SceneObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<std::pair<double, RefBase>> delayedDestroys_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    bool quitRequested_ = false;
    bool suspended_ = false;
    int frameRateCap_ = 0;
};

// Shorthands for the current world.
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(Object& object, float delay = 0);
inline void Destroy(Object* object, float delay = 0) {
    if (object) Destroy(*object, delay);
}
void DontDestroyOnLoad(SceneObject& object);
void LoadScene(int buildIndex);

template <class... Args>
SceneObject& Instantiate(const SceneObject& original, Args&&... args) {
    return World::Current().Instantiate(original, std::forward<Args>(args)...);
}
template <class T, class... Args>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& component, Args&&... args) {
    return World::Current().Instantiate(component, std::forward<Args>(args)...);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindAssetsOfType() {
    return World::Current().FindAssetsOfType<T>();
}

}  // namespace engine
