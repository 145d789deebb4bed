#pragma once

#include "engine/physics/Physics.h"

namespace Bowsiege {

// The game's physics layers. 0, 2, 6 and 12 are fixed numbers the battle
// relies on; the others are where the battle's templates put their objects.
inline constexpr int DEFAULT_LAYER = 0;
// Ray casts skip it: a side's castle sits here during its own turn so that
// its own arrows pass through.
inline constexpr int IGNORE_RAYCAST_LAYER = engine::IGNORE_RAYCAST_LAYER;
// Units and balloons: what falling bodies look for to damage.
inline constexpr int DAMAGEABLE_LAYER = 6;
// The ground segments: what the camera stays above and where volleys land.
inline constexpr int GROUND_LAYER = 8;
// A unit's ragdoll bones, which arrows search to stick in but never stop at.
inline constexpr int RAGDOLL_LAYER = 9;
// Arrows themselves, so that the arrows of one volley do not strike each other.
inline constexpr int ARROW_LAYER = 10;
// Castle modules and their pieces while they stand; a castle switches them
// between this layer and IGNORE_RAYCAST_LAYER at every turn.
inline constexpr int CASTLE_LAYER = DEFAULT_LAYER;
// Chunks knocked out of a castle wall.
inline constexpr int BROKEN_PIECES_LAYER = 11;
// The platform of a popped balloon module, falling on its own.
inline constexpr int POPPED_PLATFORM_LAYER = 12;

static_assert(IGNORE_RAYCAST_LAYER == 2);

constexpr int LayerMask(int layer) { return 1 << layer; }

// What a volley aims at and an explosion pushes.
inline constexpr int UNITS_MASK = LayerMask(DAMAGEABLE_LAYER);
inline constexpr int GROUND_MASK = LayerMask(GROUND_LAYER);
inline constexpr int RAGDOLL_MASK = LayerMask(RAGDOLL_LAYER);
// What stops an arrow: castles, units, ground, debris and popped platforms;
// never the shooting side's own castle, ragdoll bones or other arrows.
inline constexpr int ARROW_HIT_MASK = LayerMask(CASTLE_LAYER) | UNITS_MASK | GROUND_MASK |
                                      LayerMask(BROKEN_PIECES_LAYER) |
                                      LayerMask(POPPED_PLATFORM_LAYER);

}  // namespace Bowsiege
