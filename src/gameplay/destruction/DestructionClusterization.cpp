#include "gameplay/destruction/DestructionClusterization.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace Bowsiege {

std::vector<DestructionBody*> DestructionClusterization::Clusterize(DestructionBody& body) {
    std::vector<IDestructionBodyComponent*> components =
        body.Owner().GetComponents<IDestructionBodyComponent>();
    std::vector<DestructionBody*> result{&body};
    std::vector<DestructionPiece*> leftPieces;
    leftPieces.reserve(body.pieces.size());
    for (auto& piece : body.pieces)
        if (piece)
            leftPieces.push_back(piece.Get());
    if (leftPieces.empty())
        return result;

    // The search runs on the body as it stands (its lookup included); pieces change
    // bodies only once every group is known, so that the physics rebuilds the body
    // once instead of shrinking its compound piece by piece.
    std::vector<Group> groups = FindGroups(body, leftPieces);
    body.ResetPieces();
    if (groups.size() > 1 && body.rigidbody_)
        body.rigidbody_->ResetCenterOfMass();

    for (size_t g = 0; g < groups.size(); ++g) {
        DestructionBody& cluster =
            g == 0 ? body : CreateCluster(result, components, *result.back());
        // An anchor keeps its body kinematic. Set before the pieces come, a new body's
        // rigid body finds no colliders below it to look through: they join it as they come.
        if (std::any_of(groups[g].begin(), groups[g].end(),
                        [](const DestructionPiece* piece) { return piece->isKinematic; }))
            cluster.SetKinematic(true);
        cluster.AddPieces(groups[g]);
    }
    return result;
}

std::vector<DestructionClusterization::Group> DestructionClusterization::FindGroups(
    DestructionBody& body, const std::vector<DestructionPiece*>& leftPieces) {
    const size_t count = leftPieces.size();
    size_t remaining = count;
    for (DestructionPiece* piece : leftPieces) {
        piece->openSetNumber = -1;
        piece->isPieceLeft = true;
    }

    NeighbourQueries queries = AskNeighbours(body, leftPieces);

    struct Open {
        DestructionPiece* piece;
        size_t box;
    };
    std::vector<Group> groups(1);
    // First in, first out: the pieces before `next` have been taken.
    std::vector<Open> openSet{{leftPieces.front(), queries.boxOfLeft.front()}};
    openSet.reserve(count);
    size_t next = 0;
    size_t seedCursor = 0;  // no piece before it is still left
    size_t taken = 0;

    while (next < openSet.size()) {
        const Open open = openSet[next++];
        DestructionPiece* piece = open.piece;
        groups.back().push_back(piece);
        if (piece->isPieceLeft) {
            piece->isPieceLeft = false;
            --remaining;
        }
        piece->openSetNumber = 1;

        const engine::SceneObject* object = &piece->Owner();
        const size_t box = open.box != NO_BOX ? open.box : queries.boxOf.at(piece);
        for (uint32_t listed : queries.found.Listed(box)) {
            const Offered& offered = queries.offered[listed];
            if (offered.object == object)
                continue;
            DestructionPiece* neighbour = offered.piece;
            if (neighbour && neighbour->openSetNumber < 0) {
                neighbour->openSetNumber = 1;
                openSet.push_back({neighbour, offered.box});
            }
        }
        ++taken;

        if (remaining > 0 && taken < count && next == openSet.size()) {
            while (seedCursor < count && !leftPieces[seedCursor]->isPieceLeft) ++seedCursor;
            if (seedCursor == count)
                break;  // a piece listed twice: nothing is left after all
            openSet.push_back({leftPieces[seedCursor], queries.boxOfLeft[seedCursor]});
            groups.emplace_back();
        }
    }
    return groups;
}

DestructionClusterization::NeighbourQueries DestructionClusterization::AskNeighbours(
    DestructionBody& body, const std::vector<DestructionPiece*>& leftPieces) {
    // Nothing moves while the groups are searched, so each piece's box can be asked about
    // up front, all in one batch. Only colliders on the pieces' own objects can lead to a
    // neighbour, so only they are offered to the boxes.
    NeighbourQueries queries;
    std::vector<engine::OverlapBoxQuery> boxes;
    std::vector<engine::Collider*> colliders;
    boxes.reserve(leftPieces.size());
    colliders.reserve(leftPieces.size());
    queries.boxOfLeft.reserve(leftPieces.size());
    queries.boxOf.reserve(leftPieces.size());
    const engine::Vector3 margin(CONTACT_MARGIN);
    for (DestructionPiece* piece : leftPieces) {
        auto [at, added] = queries.boxOf.try_emplace(piece, boxes.size());
        queries.boxOfLeft.push_back(at->second);
        if (!added)
            continue;
        engine::Vector3 halfSize =
            piece->collider ? piece->collider->GetBounds().extents : engine::Vector3(0);
        boxes.push_back({piece->GetTransform().Position(), halfSize + margin});
        for (engine::Collider* collider : piece->Owner().GetComponents<engine::Collider>())
            colliders.push_back(collider);
    }
    // A neighbour counts only while it is a piece of this body.
    queries.offered.reserve(colliders.size());
    for (engine::Collider* collider : colliders) {
        DestructionPiece* piece = body.GetPiece(collider->Owner());
        if (piece && piece->body != &body)
            piece = nullptr;
        auto box = piece ? queries.boxOf.find(piece) : queries.boxOf.end();
        queries.offered.push_back({&collider->Owner(), piece,
                                   box == queries.boxOf.end() ? NO_BOX : box->second});
    }
    queries.found = engine::Physics::OverlapBoxes(boxes, colliders, engine::ALL_LAYERS);
    return queries;
}

DestructionBody& DestructionClusterization::CreateCluster(
    std::vector<DestructionBody*>& result,
    const std::vector<IDestructionBodyComponent*>& components, const DestructionBody& previous) {
    engine::SceneObject& object = engine::CreateObject("Cluster");
    auto& cluster = object.AddComponent<DestructionBody>();
    object.SetLayer(previous.Owner().Layer());
    cluster.ResetPieces();
    for (IDestructionBodyComponent* component : components) component->TransferToOtherBody(cluster);
    result.push_back(&cluster);
    previous.CopyParameters(cluster);
    cluster.isCluster = true;
    return cluster;
}

}  // namespace Bowsiege
