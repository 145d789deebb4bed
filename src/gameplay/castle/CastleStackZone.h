#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "gameplay/battle/UnitArchetype.h"

namespace Bowsiege {

class Unit;

// A rectangle of seats on a castle module. The zone is a unit square in its
// local x-z plane, so the object's local scale gives its size; the archetype's
// radius is the spacing of the seat grid.
class CastleStackZone final : public engine::Cloneable<CastleStackZone, engine::Component> {
public:
    // Without one (or with a radius that is not positive) the zone has no seats.
    engine::Ref<UnitArchetype> archetype;

    // The unit template seated here, or null.
    Unit* UnitPrefab() const;
    // Columns times rows; a side shorter than the spacing still holds one seat.
    int GetUnitsCount() const;
    // World position of seat `index`, counted along local x first, from the
    // corner at local (-0.5, -0.5) and half a spacing in from it. The zone's
    // position when it has no seats.
    engine::Vector3 GetUnitPlace(int index) const;

private:
    struct Grid {
        int columns = 0;
        int rows = 0;
        float radius = 0;
    };
    Grid SeatGrid() const;
};

}  // namespace Bowsiege
