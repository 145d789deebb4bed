#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Bowsiege {

class SideController;

// A special power the player applies to a side during its turn. A data asset,
// kept by the world (World::AddAsset).
class PlayerAbility : public engine::Object {
public:
    using Object::Object;

    // Authored names; nothing in the game reads them.
    std::string abilityName;
    std::string saveId;

    virtual void Apply(SideController& side) = 0;
    // The turn is over: what Apply did this turn is forgotten.
    virtual void Remove(SideController& side) = 0;
};

}  // namespace Bowsiege
