#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/DestructionMaterialDesc.h"
#include "content/UnitDesc.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Bowsiege {

// What a block of masonry is topped with: a wall carries merlons, a tower a roof.
enum class CastleBlockKind { Wall, Tower };

// A destructible block of a castle module: a grid of brick pieces under one
// destructible body, its bottom row anchored to the ground. Positions are in
// the module's space, at the middle of the block's foot.
struct CastleBlockDesc {
    CastleBlockKind kind = CastleBlockKind::Wall;
    engine::Vector3 position{0};
    // Columns (x), rows (up) and depth (z).
    std::array<int, 3> pieces{1, 1, 1};
    engine::Vector3 pieceSize{1};
    engine::ContentRef<DestructionMaterialDesc> material;
    engine::Color stone = engine::colors::Hex("#C9C2B4");
    // The top course and the merlons; the stone colour when absent.
    std::optional<engine::Color> trim;
    // The tower's roof or the wall's merlon caps: the side's colour.
    engine::Color roof = engine::colors::Hex("#3D7FE0");
    // A flag of this colour above the block.
    std::optional<engine::Color> flag;

    int PieceCount() const { return pieces[0] * pieces[1] * pieces[2]; }
    engine::Vector3 Size() const {
        return {float(pieces[0]) * pieceSize.x, float(pieces[1]) * pieceSize.y,
                float(pieces[2]) * pieceSize.z};
    }
};

// A rectangle of seats: its centre in the module's space and its size in x and z.
struct CastleZoneDesc {
    engine::Vector3 position{0};
    engine::Vector2 size{1};
    engine::ContentRef<UnitArchetypeDesc> archetype;
};

// A module that floats under a balloon on a wooden platform at the module's origin.
struct CastleBalloonDesc {
    engine::Vector2 platformSize{4, 2};  // x and z
    float height = 5;                    // of the balloon's centre above the platform
    float radius = 1.5f;
    engine::Color color = engine::colors::Hex("#E0483D");
    engine::Vector3 driftScale{0.6f, 0.4f, 0};
    engine::Vector3 driftSpeed{0.3f, 0.4f, 0};
    float tilt = 3;  // degrees per unit of drift
};

struct CastleModuleDesc {
    engine::Vector3 position{0};
    std::vector<CastleBlockDesc> blocks;
    std::vector<CastleZoneDesc> zones;
    std::optional<CastleBalloonDesc> balloon;
    // Where explosive barrels stand, in the module's space.
    std::vector<engine::Vector3> barrels;
};

// One castle template of content/castles.json.
struct CastleDesc {
    std::vector<CastleModuleDesc> modules;

    int PieceCount() const;
};

// One castle collection of content/collections.json: castles in upgrade order.
struct CastleCollectionDesc {
    std::vector<engine::ContentRef<CastleDesc>> castles;
};

inline constexpr const char* CASTLES_FILE = "castles.json";
inline constexpr const char* COLLECTIONS_FILE = "collections.json";
// Pieces along one side of a block: more would be a slip that stalls the physics.
inline constexpr int MAX_PIECES_PER_SIDE = 40;

// {"modules": [{"position": [x, y, z], "blocks": [block], "zones": [zone],
//   "balloon": balloon, "barrels": [[x, y, z]]}]}
// block: {"kind": "wall" | "tower", "position": [x, y, z], "pieces": [columns, rows, depth],
//   "pieceSize": [x, y, z], "material": a name in destruction.json, "stone": "#RRGGBB",
//   "trim": "#RRGGBB", "roof": "#RRGGBB", "flag": "#RRGGBB"}
// zone: {"position": [x, y, z], "size": [x, z], "archetype": a name in archetypes.json}
// balloon: {"platformSize": [x, z], "height", "radius", "color", "driftScale": [x, y, z],
//   "driftSpeed": [x, y, z], "tilt"}
// A module has blocks or a balloon; a castle has at least one module.
CastleDesc ReadCastle(engine::ContentObject& fields);
// {"castles": [names in castles.json, at least one]}
CastleCollectionDesc ReadCastleCollection(engine::ContentObject& fields);

}  // namespace Bowsiege
