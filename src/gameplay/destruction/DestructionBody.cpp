/*
 * Runs a structure that loses pieces under impacts, explosions and wear. Start finds the pieces,
 * weighs them and opens the body to damage; collisions wait for a further delay. Each source of
 * damage ends in BreakPiece for the pieces it hits and then a single Settle, which regroups what
 * is left, possibly into new bodies. The pieces list and the piecesByObject_ map describe the same
 * set and have to change together, because hits are found as colliders and traced to pieces
 * through the map.
 */
#include "gameplay/destruction/DestructionBody.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "gameplay/destruction/DestructionBodyKinematic.h"
#include "gameplay/destruction/DestructionClusterization.h"
#include "gameplay/destruction/DestructionManager.h"

namespace Bowsiege {

// Members not named here start at their defaults, so a copy waits out its own start-up delay and
// does not inherit the original's onCollisionEnter callbacks.
DestructionBody::DestructionBody(const DestructionBody& other)
    : Cloneable(other), material(other.material), isCluster(other.isCluster) {}

void DestructionBody::Start() {
    // Without a material initialized_ stays false, which is what keeps collisions and explosions
    // from reading a null material later.
    if (!material) {
        engine::Log::Error("No material assigned for " + Owner().Name());
        SetEnabled(false);
        return;
    }
    rigidbody_ = Owner().GetComponent<engine::Rigidbody>();
    if (!rigidbody_)
        rigidbody_ = &Owner().AddComponent<engine::Rigidbody>();
    // A cluster already got its pieces from AddPieces, so searching its children would list them a
    // second time.
    if (!isCluster)
        RegisterChildPieces();
    SetUpMasses();
    initialized_ = true;
    rigidbody_->ResetCenterOfMass();
    StartRoutine(AllowBreakingAfterGuard());
}

void DestructionBody::RegisterChildPieces() {
    for (engine::Collider* collider : Owner().GetComponentsInChildren<engine::Collider>()) {
        engine::SceneObject& object = collider->Owner();
        DestructionPiece* piece = object.GetComponent<DestructionPiece>();
        if (!piece) {
            piece = &object.AddComponent<DestructionPiece>();
            piece->collider = object.GetComponent<engine::Collider>();
            if (object.GetComponent<DestructionBodyKinematic>()) {
                piece->isKinematic = true;
                rigidbody_->SetIsKinematic(true);
            }
        }
        pieces.emplace_back(piece);
        piecesByObject_.try_emplace(object.GetInstanceID(), piece);
    }
}

void DestructionBody::SetUpMasses() {
    float total = 0;
    for (auto& ref : pieces) {
        DestructionPiece& piece = *ref;
        piece.body = this;
        engine::Vector3 size =
            piece.collider ? piece.collider->GetBounds().Size() : engine::Vector3(0);
        // Volume of the collider's bounding box times density: a 2 x 1 x 0.5 box at density 10
        // weighs 10. A piece without a collider weighs nothing.
        piece.mass = size.x * size.y * size.z * material->density;
        total += piece.mass;
    }
    rigidbody_->SetMass(total);
}

engine::Routine DestructionBody::AllowBreakingAfterGuard() {
    // Real time: a body made during slow motion is guarded as long as any other.
    co_await engine::WaitRealSeconds(BREAK_GUARD_SECONDS);
    // Holds back collisions only; ApplyExplosion and RemovePieceOnDamage do not look at this flag.
    canBreak_ = true;
}

DestructionPiece* DestructionBody::GetPiece(const engine::SceneObject& go) const {
    auto it = piecesByObject_.find(go.GetInstanceID());
    return it == piecesByObject_.end() ? nullptr : it->second.Get();
}

void DestructionBody::SetKinematic(bool kinematic) {
    // Regrouping calls this on a new cluster before its Start has run, so the rigid body may still
    // have to be found or made.
    if (!rigidbody_)
        rigidbody_ = Owner().GetComponent<engine::Rigidbody>();
    if (!rigidbody_)
        rigidbody_ = &Owner().AddComponent<engine::Rigidbody>();
    rigidbody_->SetIsKinematic(kinematic);
}

void DestructionBody::AddPiece(DestructionPiece& piece) {
    DestructionPiece* one = &piece;
    AddPieces({&one, 1});
}

void DestructionBody::AddPieces(std::span<DestructionPiece* const> added) {
    pieces.reserve(pieces.size() + added.size());
    piecesByObject_.reserve(piecesByObject_.size() + added.size());
    std::vector<engine::Transform*> transforms;
    transforms.reserve(added.size());
    for (DestructionPiece* piece : added) {
        pieces.emplace_back(piece);
        piece->body = this;
        transforms.push_back(&piece->GetTransform());
    }
    engine::Transform::SetParents(transforms, &GetTransform(), true);
    for (DestructionPiece* piece : added)
        if (!piecesByObject_.try_emplace(piece->Owner().GetInstanceID(), piece).second)
            engine::Log::Error("'" + piece->Owner().Name() + "' is already a piece of '" +
                               Owner().Name() + "'");
}

void DestructionBody::BreakPiece(DestructionPiece& piece) {
    if (!material)
        return;
    piece.mass *= material->pieceDensity;
    if (DestructionManager* manager = DestructionManager::Instance())
        manager->SpawnDebris(piece.GetTransform().Position());
    // When the piece does not come off it stays registered on its old layer, though its mass has
    // been scaled and its debris shown by now.
    if (!piece.Break(material->fadeOutTime))
        return;
    piece.Owner().SetLayer(material->brokenPiecesLayer);
    // From here GetPiece returns null for this object, so another of its colliders in the same
    // overlap cannot break it twice.
    piecesByObject_.erase(piece.Owner().GetInstanceID());
    // Drops every listing: an object with two colliders is listed twice by RegisterChildPieces.
    std::erase_if(pieces, [&](const engine::Ref<DestructionPiece>& p) { return p == &piece; });
}

void DestructionBody::RemovePieceOnDamage(DestructionPiece& piece) {
    BreakPiece(piece);
    Settle();
}

void DestructionBody::ApplyExplosion(const engine::Vector3& position, float radius, float force,
                                     float damage) {
    if (!initialized_)
        return;  // not started, or without a material: no part in destruction
    std::vector<engine::Ref<engine::Rigidbody>> broken;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(position, radius, 1 << Owner().Layer())) {
        engine::SceneObject& object = collider->Owner();
        float distance = glm::distance(position, object.GetTransform().Position());
        // Damage falls off linearly to the object's position, not to its nearest surface. With
        // radius 4, distance 1 and damage 100, t is 0.25 and 75 is left, so the piece breaks if
        // damageResistance is below 75. A radius of 0 leaves no damage.
        float t = radius > 0 ? engine::math::Clamp01(distance / radius) : 1.0f;
        if (!(material->damageResistance < (1 - t) * damage))
            continue;
        DestructionPiece* piece = GetPiece(object);
        if (!piece)
            continue;
        BreakPiece(*piece);
        if (piece->rigidBody)
            broken.push_back(piece->rigidBody);
    }
    // Pushed once every piece is out: the forces act at the next step all the same, and
    // the physics rebuilds the body once rather than once per piece.
    for (auto& rb : broken)
        if (rb)
            rb->AddExplosionForce(force, position, radius, 0, engine::ForceMode::Force);
    Settle();
}

void DestructionBody::ResetPieces() {
    pieces = {};
    piecesByObject_ = {};
}

void DestructionBody::OnCollisionEnter(const engine::Collision& collision) {
    if (!initialized_ || !canBreak_ || collision.contacts.empty())
        return;
    const engine::ContactPoint& contact = collision.contacts.front();
    const engine::Collider* other = contact.otherCollider.Get();
    // breakLayers is a bit mask: layer 3 is let through when bit 3 is set.
    if (!other || !((material->breakLayers >> other->Owner().Layer()) & 1))
        return;
    float impulse = glm::length(collision.impulse);
    // The stronger the blow, the wider the break: an impulse of 60 with breakThreshold 50 and
    // breakRadiusImpulse 30 breaks pieces within 2 units of the contact.
    if (impulse > material->breakThreshold)
        BreakAround(contact.point, impulse / material->breakRadiusImpulse);
    // Reached even when the blow was too weak to break anything.
    if (!onCollisionEnter.Empty()) {
        onCollisionEnter.Raise(collision);
        onCollisionEnter.Clear();
    }
}

void DestructionBody::BreakAround(const engine::Vector3& point, float radius) {
    // The overlap takes in every layer, so GetPiece is what limits the break to this body's own
    // pieces.
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(point, radius, engine::ALL_LAYERS))
        if (DestructionPiece* piece = GetPiece(collider->Owner()))
            BreakPiece(*piece);
    Settle();
}

void DestructionBody::Settle() {
    // Regrouping comes first because it may hand pieces to other bodies, and both the centre of
    // mass and the empty check depend on what stays here. The first group remains in this body, so
    // it ends up empty only when no piece is left.
    DestructionClusterization::Clusterize(*this);
    if (rigidbody_)
        rigidbody_->ResetCenterOfMass();
    ValidateBody();
}

void DestructionBody::ValidateBody() {
    if (pieces.empty())
        engine::Destroy(Owner());
}

}  // namespace Bowsiege
