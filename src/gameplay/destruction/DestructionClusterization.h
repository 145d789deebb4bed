#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "gameplay/destruction/DestructionBody.h"
#include "gameplay/destruction/IDestructionBodyComponent.h"

namespace Bowsiege {

// Regroups a body's pieces by contact after some have broken out. The group of the
// body's first piece stays in the body; every other group of touching pieces moves
// to a new body ("Cluster") on the same layer with the same material. Pieces touch
// when a piece's bounding box, grown by CONTACT_MARGIN on every side and centred on
// the piece's origin, overlaps the other's collider; nothing is kept between runs.
class DestructionClusterization {
public:
    static constexpr float CONTACT_MARGIN = 0.5f;

    // The regrouped body first, then the new bodies in the order they were made.
    static std::vector<DestructionBody*> Clusterize(DestructionBody& body);

private:
    using Group = std::vector<DestructionPiece*>;
    // A collider offered to the boxes, by its place in the list: its object, and the
    // body's piece there with that piece's box (null and NO_BOX for none). Looked up once
    // per collider rather than once for every box that finds it.
    struct Offered {
        const engine::SceneObject* object;
        DestructionPiece* piece;
        size_t box;
    };
    static constexpr size_t NO_BOX = SIZE_MAX;
    // What each piece's neighbour query finds, by the index of the piece's box.
    struct NeighbourQueries {
        engine::OverlapLists found;
        std::vector<Offered> offered;
        std::vector<size_t> boxOfLeft;  // by place in the left pieces
        std::unordered_map<const DestructionPiece*, size_t> boxOf;
    };

    static NeighbourQueries AskNeighbours(DestructionBody& body,
                                          const std::vector<DestructionPiece*>& leftPieces);

    // Breadth first from each seed: the first piece of `leftPieces` not yet taken.
    static std::vector<Group> FindGroups(DestructionBody& body,
                                         const std::vector<DestructionPiece*>& leftPieces);
    static DestructionBody& CreateCluster(std::vector<DestructionBody*>& result,
                                          const std::vector<IDestructionBodyComponent*>& components,
                                          const DestructionBody& previous);
};

}  // namespace Bowsiege
