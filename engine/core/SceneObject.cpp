/*
 * Builds scene objects, owns their components and keeps each object's scene and active flag in
 * step with its parents. SetActive and Attach update the object's own state first and then call on
 * the World to reconcile it.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : Object(std::move(name)), world_(&world) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->owner_ = this;
    // The transform goes in first, so the destructor removes it last.
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Components go in reverse order so that later ones may still read earlier ones.
    while (!components_.empty()) components_.pop_back();
}

bool SceneObject::IsTemplate() const { return scene_ && scene_->GetKind() == Scene::Kind::Templates; }

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + Name() + "' is outside 0..31");
        return;
    }
    if (layer_ != layer)
        ++layerChanges_;
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchy(scene_);
    world_->Reconcile(*this);
}

void SceneObject::RefreshHierarchy(Scene* scene) {
    scene_ = scene;
    Transform* parent = transform_->Parent();
    // A root takes its parent state from the scene, so objects in a Templates scene or in no scene
    // stay inactive.
    bool parentActive = parent ? parent->Owner().activeInHierarchy_ : (scene && scene->IsLoaded());
    activeInHierarchy_ = activeSelf_ && parentActive && !destroyed_;
    // Children read the flag just set on this object, so the recursion must come last.
    for (Transform* child : transform_->Children()) child->Owner().RefreshHierarchy(scene);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    world_->ReconcileComponent(c);
}

}  // namespace engine
