#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/destruction/DestructionMaterial.h"
#include "gameplay/destruction/DestructionPiece.h"

namespace Bowsiege {

class DestructionClusterization;

// A destructible structure: one rigid body on this object whose child colliders are
// its pieces. Hard blows, explosions and worn-out pieces break pieces off; after every
// break the rest regroup by contact, and groups that no longer touch fall as bodies
// of their own ("Cluster"). A castle template makes a wall destructible by putting
// this component on the wall's root with a material, and a collider on every piece
// below it (DestructionBodyKinematic on the pieces that hold it to the ground).
class DestructionBody final : public engine::Cloneable<DestructionBody> {
public:
    // Seconds of real time after start-up before collisions may break pieces.
    static constexpr double BREAK_GUARD_SECONDS = 0.5;

    DestructionBody() = default;
    // A copy takes the configuration; it finds its own pieces when it starts.
    DestructionBody(const DestructionBody& other);

    engine::Ref<DestructionMaterial> material;
    // The pieces that make up the body now.
    std::vector<engine::Ref<DestructionPiece>> pieces;
    // Made by regrouping: its pieces are handed to it rather than found below it.
    bool isCluster = false;
    // Called once, with the first collision that reaches a started body from a
    // layer of the material's breakLayers after the callback was added.
    engine::Event<const engine::Collision&> onCollisionEnter;

    engine::Rigidbody* GetRigidbody() const { return rigidbody_.Get(); }
    bool Initialized() const { return initialized_; }
    bool CanBreak() const { return canBreak_; }

    // The piece registered for `go`, or null.
    DestructionPiece* GetPiece(const engine::SceneObject& go) const;
    // Adds a rigid body when there is none.
    void SetKinematic(bool kinematic);
    // Takes the piece into this body, its object under this one keeping its world pose.
    void AddPiece(DestructionPiece& piece);
    // AddPiece for each in turn, their objects moved in one go (Transform::SetParents).
    void AddPieces(std::span<DestructionPiece* const> added);
    // Lightens the piece, shows debris and breaks it off; an anchor stays in the body.
    void BreakPiece(DestructionPiece& piece);
    // Breaks a worn-out piece off and regroups the rest.
    void RemovePieceOnDamage(DestructionPiece& piece);
    // Breaks the pieces on this body's layer whose damage after fall-off with distance
    // beats the material's damageResistance, pushes them, and regroups the rest.
    void ApplyExplosion(const engine::Vector3& position, float radius, float force, float damage);
    // Forgets every piece (the pieces themselves stay as they are).
    void ResetPieces();
    void CopyParameters(DestructionBody& other) const { other.material = material; }

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;

private:
    friend class DestructionClusterization;

    void RegisterChildPieces();
    void SetUpMasses();
    engine::Routine AllowBreakingAfterGuard();
    void BreakAround(const engine::Vector3& point, float radius);
    // Regroups, lets the centre of mass follow and removes an empty body.
    void Settle();
    void ValidateBody();

    engine::Ref<engine::Rigidbody> rigidbody_;
    // Keyed by the piece's scene object.
    std::unordered_map<engine::InstanceId, engine::Ref<DestructionPiece>> piecesByObject_;
    bool initialized_ = false;
    bool canBreak_ = false;
};

}  // namespace Bowsiege
