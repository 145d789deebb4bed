/*
 * Stores each object's pose relative to its parent and works out world poses on demand. Setters
 * write the local values, stamp the ancestors and mark the subtree stale; the next world read
 * pulls the parents up to date and caches the result, so many writes between two reads cost one
 * rebuild. World-space setters convert into the parent's space and go through the local ones.
 * Reparenting leaves one sibling list, joins another, may solve for a local pose that keeps the
 * world pose, and then runs callbacks that can move or destroy objects, hence the repeated checks
 * after them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Only the local pose is copied. The copy has no parent or children and starts with dirty_ set, so
// its first world read computes its own matrix.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

std::unique_ptr<Component> Transform::Clone() const { return std::make_unique<Transform>(*this); }

namespace {
// Tells every component of the moved subtree (physics regroups compound bodies on it).
void NotifyParentChanged(Transform& t) {
    Ref<Transform> self(&t);
    const auto& components = t.Owner().Components();
    // The size is read again each turn and self is tested first, because a callback may add or
    // remove components or destroy the object that owns this list.
    for (size_t i = 0; self && i < components.size(); ++i) components[i]->OnTransformParentChanged();
    if (!self) return;
    // Copied as Refs because a callback may reparent or destroy children during the walk; past
    // this line t is only compared by address.
    std::vector<Ref<Transform>> children(t.Children().begin(), t.Children().end());
    for (auto& child : children)
        if (child && child->Parent() == &t) NotifyParentChanged(*child);
}

// The local scale that keeps a world scale under a parent: the scale part of
// the parent's inverse seen from the new local axes. Exact when the parent's
// scale and the child's axes line up (any turn under a uniform scale, quarter
// turns under a non-uniform one); a skew in between cannot be kept.
Vector3 LocalScaleUnder(const Transform& parent, const Quaternion& local, const Quaternion& world,
                        const Vector3& scale) {
    glm::mat3 parentLinear(parent.LocalToWorldMatrix());
    // A nearly flat parent has no usable inverse, so each axis is divided on its own and a zero
    // axis yields 0. A uniform scale of 0.0001 already has a determinant of about 1e-12.
    if (std::abs(glm::determinant(parentLinear)) < 1e-12f) {
        Vector3 ps = parent.LossyScale();
        return Vector3(ps.x ? scale.x / ps.x : 0, ps.y ? scale.y / ps.y : 0, ps.z ? scale.z / ps.z : 0);
    }
    // Under a turned parent of uniform scale 2 the rotations cancel and m is 0.5 times the
    // identity, so a world scale of 6 becomes a local 3.
    glm::mat3 m = glm::mat3_cast(glm::inverse(local)) * glm::inverse(parentLinear) * glm::mat3_cast(world);
    return Vector3(m[0][0] * scale.x, m[1][1] * scale.y, m[2][2] * scale.z);
}
}  // namespace

// Reading a world matrix refreshes the parents first, so below a dirty child no matrix is fresh
// and the walk can stop there. It still goes on when that child's hasChanged_ was cleared, so that
// the flag is raised again.
void Transform::Invalidate() {
    dirty_ = true;
    hasChanged_ = true;
    for (Transform* child : children_)
        if (!child->dirty_ || !child->hasChanged_) child->Invalidate();
}

// The counter is shared by all transforms, so each write gives a new number. In a chain A, B, C a
// move of C puts the same new stamp on B and A and leaves C's own as it was.
void Transform::StampAncestors() {
    static uint64_t writes = 0;
    ++writes;
    for (Transform* t = parent_; t; t = t->parent_) t->descendantsStamp_ = writes;
}

// A fresh matrix relies on fresh ancestors, so the parent's is requested first. With a parent at
// (10,0,0) of scale 2 and no turn, a local position of (1,0,0) ends up at (12,0,0).
const Matrix4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        // Kept beside the matrix: physics and rendering ask for it many times a frame.
        worldRotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
        dirty_ = false;
    }
    return world_;
}

// Inverted anew on each call; callers that convert many points should keep the result.
Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    LocalToWorldMatrix();
    return worldRotation_;
}

// Solves parent rotation * local = rotation for the local part.
void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    // The world matrix's scale as seen along this object's own axes.
    glm::mat3 m = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(LocalToWorldMatrix());
    return Vector3(m[0][0], m[1][1], m[2][2]);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    StampAncestors();
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized so that rounding from repeated multiplication, as in Rotate, does not build up.
    localRotation_ = glm::normalize(rotation);
    StampAncestors();
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    StampAncestors();
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    StampAncestors();
    Invalidate();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(Rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    // The zero fourth component drops the translation; TransformPoint passes 1 to keep it.
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0));
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(WorldToLocalMatrix() * Vector4(v, 0));
}

void Transform::Translate(const Vector3& offset, bool worldSpace) {
    // A local offset is turned but not scaled, so its length stays in world units even under a
    // scaled parent.
    SetPosition(Position() + (worldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion q = math::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = math::AngleAxis(degrees, axis);
    // The arm from the pivot is turned and added back: half a turn about the origin, with the axis
    // perpendicular to the arm, takes (2,0,0) to (-2,0,0). The object's own rotation then turns by
    // the same amount.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - Position();
    // A target closer than about 1e-6 gives no direction, so the rotation stays.
    if (glm::dot(d, d) > 1e-12f) SetRotation(math::LookRotation(d, up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

std::vector<Transform*>& Transform::Siblings() const {
    if (parent_) return parent_->children_;
    return Owner().GetScene()->roots_;
}

void Transform::LeaveSiblings() {
    // From the back: whole trees and scenes are taken down last child first.
    auto& siblings = Siblings();
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() is one element further on, so it is advanced first to erase the
    // match itself.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
}

bool Transform::MayMoveUnder(const Transform* parent) const {
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Cannot parent '" + Owner().Name() + "' under its own descendant");
        return false;
    }
    if (parent && parent->Owner().destroyed_) {
        Log::Error("Cannot put '" + Owner().Name() + "' under '" + parent->Owner().Name() +
                   "', which is being destroyed; '" + Owner().Name() + "' keeps its place");
        return false;
    }
    return true;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || !MayMoveUnder(parent)) return;
    // Read before anything changes, because these depend on the old parent. LeaveSiblings needs
    // parent_ unchanged too, as it finds the list through it.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    Scene* oldScene = Owner().GetScene();
    LeaveSiblings();
    JoinParent(parent, keepWorldPose, position, rotation, scale, oldScene);
}

void Transform::SetParents(std::span<Transform* const> children, Transform* parent,
                           bool keepWorldPose) {
    struct Move {
        Ref<Transform> child;
        Transform* from;
    };
    std::vector<Move> moves;
    std::vector<std::vector<Transform*>*> lists;
    for (Transform* child : children) {
        // The leaving_ test drops a child listed twice. Those already under the parent keep their
        // place in the order.
        if (!child || child->parent_ == parent || child->leaving_ || !child->MayMoveUnder(parent))
            continue;
        child->leaving_ = true;
        moves.push_back({Ref<Transform>(child), child->parent_});
        std::vector<Transform*>* list = &child->Siblings();
        if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
    }
    for (std::vector<Transform*>* list : lists)
        std::erase_if(*list, [](const Transform* t) { return t->leaving_; });
    // Cleared before the first JoinParent, whose callbacks may call SetParents again and would
    // find these children marked.
    for (Move& move : moves) move.child->leaving_ = false;

    for (Move& move : moves) {
        Transform* child = move.child.Get();
        if (!child) continue;  // destroyed by a callback of an earlier one
        if (child->parent_ != move.from) {
            // Moved by a callback meanwhile, and so back in a sibling list.
            child->SetParent(parent, keepWorldPose);
            continue;
        }
        if (parent && (parent->Owner().destroyed_ || parent->IsChildOf(*child))) {
            // What a callback did meanwhile forbids the move: back where it was, at the end.
            child->Siblings().push_back(child);
            // Called for its log message; the outcome is already known.
            child->MayMoveUnder(parent);
            continue;
        }
        // The pose is read in turn, not up front, so it includes what moving the earlier ones did
        // to this one.
        child->JoinParent(parent, keepWorldPose, child->Position(), child->Rotation(),
                          child->LossyScale(), child->Owner().GetScene());
    }
}

void Transform::JoinParent(Transform* parent, bool keepWorldPose, const Vector3& position,
                           const Quaternion& rotation, const Vector3& scale, Scene* oldScene) {
    // Every object belongs to a scene (templates to the hidden one); unparenting
    // keeps it in its scene, parenting moves it to the parent's.
    StampAncestors();  // the old ones lose it
    parent_ = parent;
    StampAncestors();
    Scene* scene = parent ? parent->Owner().GetScene() : oldScene;
    if (parent)
        parent->children_.push_back(this);
    else
        scene->roots_.push_back(this);

    // Without keepWorldPose the local values stay and the object takes its place relative to the
    // new parent.
    if (keepWorldPose) {
        if (parent) {
            // The rotation comes first because LocalScaleUnder measures along the new local axes.
            localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
            localPosition_ = parent->InverseTransformPoint(position);
            localScale_ = LocalScaleUnder(*parent, localRotation_, rotation, scale);
        } else {
            localPosition_ = position;
            localRotation_ = rotation;
            localScale_ = scale;
        }
    }
    Invalidate();
    Owner().RefreshHierarchy(scene);
    Ref<Transform> self(this);  // waking or sleeping callbacks may destroy it
    Owner().GetWorld().Reconcile(Owner());
    if (self) NotifyParentChanged(*this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->Owner().Name() == name) return child;
    return nullptr;
}

Transform* Transform::FindInDescendants(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->Owner().Name() == name) return child;
        // A child's whole branch is searched before the next child, so a deep match under the
        // first child wins over the second child itself.
        if (Transform* found = child->FindInDescendants(name)) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& siblings = Siblings();
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The index counts in the list without this transform: in A, B, C, moving A to 1 gives B, A,
    // C. Larger values are clamped to the end, which SetAsLastSibling relies on.
    LeaveSiblings();
    auto& siblings = Siblings();
    index = std::clamp(index, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(int(Siblings().size())); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
