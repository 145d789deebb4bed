#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// Position, rotation and scale of a scene object, relative to its parent.
// The world matrix is cached and invalidated down the tree on every change.
class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    std::unique_ptr<Component> Clone() const override;

    // World space.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    // The scale relative to the world, exact only without skewing parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // Parent space.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    // Both at once: the children's world matrices are marked stale once.
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);

    Vector3 Forward() const { return Rotation() * math::FORWARD; }
    Vector3 Up() const { return Rotation() * math::UP; }
    Vector3 Right() const { return Rotation() * math::RIGHT; }
    void SetForward(const Vector3& forward) { SetRotation(math::LookRotation(forward)); }

    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    // Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& offset, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = math::UP);
    void LookAt(const Transform& target, const Vector3& up = math::UP) { LookAt(target.Position(), up); }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    Transform& Root();
    // With keepWorldPose the object stays where it is in the world.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    // SetParent for each in turn, except that all of them leave their old sibling lists
    // first, in one pass over each list: one by one, each would search its list, which
    // is quadratic when a body hands half of its thousands of pieces to another.
    static void SetParents(std::span<Transform* const> children, Transform* parent,
                           bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& GetChild(size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child of this name, or null.
    Transform* Find(std::string_view name) const;
    // The first object of this name anywhere below, depth first, or null.
    Transform* FindInDescendants(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Set on every change of this transform or an ancestor; cleared by its user.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }
    // Changes whenever a transform anywhere below this one gets a new local pose or
    // parent; its own pose and its ancestors' leave it alone. Physics uses it to skip
    // re-reading a body's hundreds of pieces while none of them moved relative to it.
    uint64_t DescendantsStamp() const { return descendantsStamp_; }

private:
    friend class SceneObject;
    friend class World;
    void Invalidate();
    // A local pose or parent of this transform changed: marks every ancestor's stamp.
    void StampAncestors();
    std::vector<Transform*>& Siblings() const;
    // Takes this transform out of its parent's children or its scene's roots.
    void LeaveSiblings();
    // Whether SetParent may put this transform under `parent`; logs why not.
    bool MayMoveUnder(const Transform* parent) const;
    // SetParent once out of its siblings: `position`, `rotation` and `scale` are its world
    // pose and `oldScene` its scene from before.
    void JoinParent(Transform* parent, bool keepWorldPose, const Vector3& position,
                    const Quaternion& rotation, const Vector3& scale, Scene* oldScene);

    Vector3 localPosition_{0};
    Quaternion localRotation_ = math::Identity();
    Vector3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1};
    mutable Quaternion worldRotation_ = math::Identity();  // fresh with world_
    mutable bool dirty_ = true;
    bool hasChanged_ = true;
    uint64_t descendantsStamp_ = 0;
    bool leaving_ = false;  // marked while SetParents takes it out of its siblings
};

}  // namespace engine
