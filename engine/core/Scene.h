/*
 * Holds a scene's name, build index, kind and root transforms, readable by everyone and writable
 * by its friend classes.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Transform;
class Scene;

// Lays out a freshly loaded scene.
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    // Templates is the one kind that IsLoaded rejects, which keeps RefreshHierarchy from marking
    // its objects active.
    enum class Kind { Loaded, Persistent, Templates };
    Scene(std::string name, int buildIndex, Kind kind)
        : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    Kind GetKind() const { return kind_; }
    bool IsLoaded() const { return kind_ != Kind::Templates; }
    const std::vector<Transform*>& Roots() const { return roots_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneObject;
    std::string name_;
    int buildIndex_;
    Kind kind_;
    // Plain pointers: destroying the scene frees none of these transforms.
    std::vector<Transform*> roots_;
};

}  // namespace engine
