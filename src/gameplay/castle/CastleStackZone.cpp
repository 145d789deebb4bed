#include "gameplay/castle/CastleStackZone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "gameplay/battle/Unit.h"

namespace Bowsiege {

using engine::Vector3;

namespace {

// Seats along one side: truncated toward zero, at least one. The upper bound
// only keeps a near-zero spacing from overflowing the count.
int SeatsAlong(float size, float radius) {
    constexpr float MAX_SEATS_ALONG = 65536;
    return int(std::clamp(std::trunc(size / radius), 1.0f, MAX_SEATS_ALONG));
}

}  // namespace

Unit* CastleStackZone::UnitPrefab() const {
    return archetype ? archetype->prefab.Get() : nullptr;
}

CastleStackZone::Grid CastleStackZone::SeatGrid() const {
    if (!archetype || !(archetype->radius > 0))
        return {};
    const Vector3& s = GetTransform().LocalScale();
    float r = archetype->radius;
    return {SeatsAlong(s.x, r), SeatsAlong(s.z, r), r};
}

int CastleStackZone::GetUnitsCount() const {
    Grid grid = SeatGrid();
    return grid.columns * grid.rows;
}

Vector3 CastleStackZone::GetUnitPlace(int index) const {
    const engine::Transform& t = GetTransform();
    Grid grid = SeatGrid();
    if (grid.columns == 0)
        return t.Position();
    const Vector3& s = t.LocalScale();
    int column = index % grid.columns;
    int row = index / grid.columns;
    Vector3 local(-0.5f + float(column) / float(grid.columns) + grid.radius / (2 * s.x), 0,
                  -0.5f + float(row) / float(grid.rows) + grid.radius / (2 * s.z));
    // The zone's world position and rotation with its local scale: parents'
    // scale does not stretch the grid.
    return t.Position() + t.Rotation() * (s * local);
}

}  // namespace Bowsiege
