/*
 * Ties colliders to the world's physics and does the geometry of boxes, spheres and capsules. A
 * collider is registered from OnEnable to OnDisable; setters store their value and go through
 * ShapeChanged, which marks the shape stale and tells the simulation only while registered.
 * MakeShape and Volume work from a scale handed in, while GetBounds and ClosestPoint read the
 * object's transform directly and need no registration.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::FitMargin;
using physics_detail::ToBt;

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float MIN_SIZE = 1e-4f;
}  // namespace

Collider::Collider() = default;

// Only the configuration is copied. The runtime members start from their defaults, so the copy
// holds no claim on the original's registration and gets its own in OnEnable.
Collider::Collider(const Collider& other)
    : Component(other),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      material_(other.material_) {}

Collider::~Collider() {
    // Normally gone already through OnDisable; a collider destroyed some other way must not linger
    // in Bullet.
    if (system_)
        system_->Impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
    system_ = &GetWorld().System<PhysicsWorld>();
    system_->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (system_)
        system_->Impl().RemoveCollider(*this);
    // Once this is null the destructor does not remove the collider again, and setters only mark
    // the shape stale.
    system_ = nullptr;
}

void Collider::OnTransformParentChanged() {
    if (system_)
        system_->Impl().MarkOwnerDirty(*this);
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (system_)
        system_->Impl().ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetSharedMaterial(PhysicsMaterial* material) {
    material_ = Ref<PhysicsMaterial>(material);
    ShapeChanged();
}

// Starts at the collider's own object. A disabled Rigidbody does not end the search, which goes on
// to the parents.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Rigidbody* rb = t->Owner().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
            return rb;
    return nullptr;
}

// ---- box ----------------------------------------------------------------------

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // Mirroring scales count by size alone, and a flat box keeps a little thickness: size (1, 0,
    // 1) at scale 1 gives half extents (0.5, 0.0001, 0.5), for which FitMargin then shrinks the
    // margin to 0.00005.
    Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(MIN_SIZE));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    FitMargin(*box, half);
    return box;
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = glm::abs(size_ * scale);
    return s.x * s.y * s.z;
}

Bounds BoxCollider::GetBounds() const {
    // Maps the unit cube to the world box. Along each world axis the half size is half the sum of
    // the three edges' absolute parts: a unit cube turned 45 degrees about y reaches 0.5 * (0.707
    // + 0.707) = 0.707 along x and z.
    Matrix4 w = GetTransform().LocalToWorldMatrix() * glm::translate(Matrix4(1), Center()) *
                glm::scale(Matrix4(1), size_);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = 0.5f * (std::abs(w[0][r]) + std::abs(w[1][r]) + std::abs(w[2][r]));
    Bounds b;
    b.center = Vector3(w[3]);
    b.extents = e;
    return b;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& position) const {
    // The lower limit on the size keeps a flat box from making the matrix singular, as it is
    // inverted next. Clamping each axis on its own finds the nearest point as long as the box's
    // edges stay perpendicular in the world.
    Matrix4 w = GetTransform().LocalToWorldMatrix() * glm::translate(Matrix4(1), Center()) *
                glm::scale(Matrix4(1), glm::max(glm::abs(size_), Vector3(MIN_SIZE)));
    Vector3 local = Vector3(glm::inverse(w) * Vector4(position, 1));
    return Vector3(w * Vector4(glm::clamp(local, Vector3(-0.5f), Vector3(0.5f)), 1));
}

// ---- sphere -------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    float r =
        std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(r, MIN_SIZE));
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r =
        std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return 4.0f / 3.0f * PI * r * r * r;
}

float SphereCollider::WorldRadius() const {
    Vector3 s = GetTransform().LossyScale();
    return std::abs(radius_) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

Bounds SphereCollider::GetBounds() const {
    Bounds b;
    b.center = GetTransform().TransformPoint(Center());
    b.extents = Vector3(WorldRadius());
    return b;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& position) const {
    Vector3 c = GetTransform().TransformPoint(Center());
    Vector3 d = position - c;
    float r = WorldRadius(), len = glm::length(d);
    // The division is reached only when len exceeds r, which is never negative, so a position at
    // the centre cannot divide by zero.
    return len <= r ? position : c + d * (r / len);
}

// ---- capsule ------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis later indexes vectors, so it must stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

namespace {
// Radius and full height of a capsule at this scale.
void CapsuleSize(float radius, float height, int axis, const Vector3& scale, float& r, float& h) {
    Vector3 s = glm::abs(scale);
    float across = axis == 0   ? std::max(s.y, s.z)
                   : axis == 1 ? std::max(s.x, s.z)
                               : std::max(s.x, s.y);
    r = std::max(std::abs(radius) * across, MIN_SIZE);
    // The height never drops below the two caps. Radius 0.5 and height 2 along y at scale (2, 1,
    // 1) give r = 1 and h = 2, which is a plain sphere.
    h = std::max(std::abs(height) * s[axis], 2 * r);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    float r, h;
    CapsuleSize(radius_, height_, direction_, scale, r, h);
    // Bullet wants the distance between the cap centres, not the full height; CapsuleSize keeps it
    // from going negative.
    float cylinder = h - 2 * r;
    if (direction_ == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction_ == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, h;
    CapsuleSize(radius_, height_, direction_, scale, r, h);
    return PI * r * r * (h - 2 * r) + 4.0f / 3.0f * PI * r * r * r;
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& radius) const {
    const Transform& t = GetTransform();
    float h;
    CapsuleSize(radius_, height_, direction_, t.LossyScale(), radius, h);
    Vector3 axis(0);
    axis[direction_] = 1;
    Vector3 c = t.TransformPoint(Center());
    // From the middle to a cap centre is half the height less one radius: 0.5 for h = 2 and radius
    // 0.5.
    Vector3 d = t.TransformDirection(axis) * (h * 0.5f - radius);
    a = c - d;
    b = c + d;
}

Bounds CapsuleCollider::GetBounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Bounds box;
    box.SetMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
    return box;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& position) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Picks the nearest point on the segment as a fraction from a to b, held at the ends beyond
    // them. When the capsule has shrunk to a sphere the segment has no length, and t = 0 avoids
    // dividing by zero. From there on it is the sphere's case around q.
    float t = len2 > 0 ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vector3 q = a + ab * t;
    Vector3 d = position - q;
    float len = glm::length(d);
    return len <= r ? position : q + d * (r / len);
}

}  // namespace engine
