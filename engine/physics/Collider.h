#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct Actor;
class PhysicsImpl;
}  // namespace physics_detail

// A shape on a scene object. Colliders below a Rigidbody (down to the next one)
// form that body's compound; colliders without one are static. Each keeps its
// own object's layer for queries and the layer collision matrix.
class Collider : public Component {
public:
    Collider();
    // A fresh, unregistered copy of the configuration.
    Collider(const Collider& other);
    ~Collider() override;

    // A trigger is a shape nothing collides with: bodies pass through it, it adds
    // no mass to its body, and queries skip it unless asked to collide with
    // triggers. Trigger notifications are not supported: nothing reports that
    // something entered, stays in or left a trigger.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // In the object's local space.
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    PhysicsMaterial* SharedMaterial() const { return material_.Get(); }
    void SetSharedMaterial(PhysicsMaterial* material);

    // The nearest enabled Rigidbody on this object or above it, or null (static).
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the shape.
    virtual Bounds GetBounds() const = 0;
    // The point of the shape nearest to `position` (the position itself when inside).
    virtual Vector3 ClosestPoint(const Vector3& position) const = 0;

    void OnTransformParentChanged() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Call after changing anything that shapes the collider.
    void ShapeChanged();

private:
    friend class physics_detail::PhysicsImpl;
    friend struct physics_detail::Actor;

    // The Bullet shape for this world scale, around the collider's centre.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    virtual float Volume(const Vector3& scale) const = 0;
    // Whether the shape's principal axes are the object's axes when centred.
    virtual bool AxisAligned() const { return true; }

    Vector3 center_{0};
    bool isTrigger_ = false;
    Ref<PhysicsMaterial> material_;

    // The instance id, at hand for the contact scan of every step.
    const uint32_t contactId_ = uint32_t(GetInstanceID());
    // Runtime state, owned by the physics world while registered.
    PhysicsWorld* system_ = nullptr;
    physics_detail::Actor* actor_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    Vector3 shapeScale_{0};
    bool shapeDirty_ = true;
    bool ownerDirty_ = false;
    uint32_t queryStamp_ = 0;
    int syncedLayer_ = -1;  // the layer the simulation last saw
    // Where the collider sits in its actor's lists (-1: not there), so that a body
    // losing many pieces at once does not search its lists for each of them.
    int memberSlot_ = -1;
    int childSlot_ = -1;
    int linkSlot_ = -1;
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    // Full size in local units.
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);
    Bounds GetBounds() const override;
    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    Vector3 size_{1};
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Bounds GetBounds() const override;
    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    float WorldRadius() const;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included.
    float Height() const { return height_; }
    void SetHeight(float height);
    // The long axis: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    Bounds GetBounds() const override;
    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    // The world segment between the cap centres and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& radius) const;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
